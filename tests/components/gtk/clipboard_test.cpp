// The X clipboard behind the window system's: an edit's copy reaches another program
// (xclip), what another program offers pastes into an edit (malformed text included),
// a picture copied from the image control reads back as a PNG, and what the program
// copied is served after its window has closed until another program takes it.

#include <gtest/gtest.h>

#include <string>

#include "components/edit/image/db_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphic.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/edit.h"
#include "tests/components/gtk/desktop_fixture.h"

namespace {

using rtl::String;

class ClipboardTest : public TDesktopTest {
 protected:
  ui::TEdit* MakeEdit() {
    auto* edit = rtl::Create<ui::TEdit>(Owner);
    edit->SetParent(Form);
    edit->SetBounds(10, 10, 300, 24);
    return edit;
  }
  std::string XclipOut(const std::string& Target = "UTF8_STRING") {
    std::string out;
    EXPECT_EQ(Serve({"xclip", "-o", "-selection", "clipboard", "-t", Target}, &out), 0);
    return out;
  }
};

TEST_F(ClipboardTest, CopyInAnEditReachesAnotherProgramWithLineEndsAndCyrillic) {
  ui::TEdit* edit = MakeEdit();
  edit->SetText(rtl::U("Приём 10:30"));
  edit->SelectAll();
  edit->CopyToClipboard();
  EXPECT_EQ(XclipOut(), "Приём 10:30");
  EXPECT_EQ(XclipOut("text/plain;charset=utf-8"), "Приём 10:30");

  ui::Clipboard()->SetAsText(u"one\r\ntwo");
  EXPECT_EQ(XclipOut(), "one\ntwo") << "X text has LF line ends";
}

TEST_F(ClipboardTest, TextAnotherProgramOffersPastesIntoAnEdit) {
  ui::TEdit* edit = MakeEdit();
  struct TCase {
    const char* Name;
    std::string Bytes;
    const char* Target;
    String Pasted;
  };
  const TCase cases[] = {
      {"UTF-8", "Доктор Ильина", "UTF8_STRING", rtl::U("Доктор Ильина")},
      // Latin-1 bytes where UTF-8 was promised: each bad byte is replaced, the rest kept.
      {"another encoding", "caf\xe9 ok", "UTF8_STRING", u"caf\uFFFD ok"},
      // An encoded lone surrogate (as a careless UTF-16 conversion writes it).
      {"lone surrogate", "a\xed\xa0\x80z", "UTF8_STRING", u"a\uFFFDz"},
      // Offered just after the UTF8_STRING offers above: the new owner's own targets
      // count, not those of the one before.
      {"Latin-1 STRING", "caf\xe9", "STRING", u"caf\u00E9"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    OfferFromXclip(c.Bytes, c.Target);
    edit->SetText(u"");
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), c.Pasted);
  }
}

TEST_F(ClipboardTest, APictureCopiedFromTheImageControlReadsBackAsPng) {
  auto* image = rtl::Create<vd::TDBImageVd>(Owner);
  image->SetParent(Form);
  image->SetBounds(10, 40, 100, 100);
  rtl::Owned<gfx::TBitmap> bitmap(rtl::Create<gfx::TBitmap>());
  bitmap->SetSize(30, 20);
  bitmap->Canvas()->Brush()->SetColor(gfx::clBlue);
  bitmap->Canvas()->FillRect(gfx::TRect{0, 0, 30, 20});
  image->Picture()->SetGraphic(bitmap.get());
  image->CopyToClipboard();

  std::string png;
  ASSERT_EQ(Serve({"xclip", "-o", "-selection", "clipboard", "-t", "image/png"}, &png), 0);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  rtl::TMemoryStream stream;
  stream.Write(png.data(), static_cast<int>(png.size()));
  stream.SetPosition(0);
  rtl::Owned<gfx::TPngImage> read(rtl::Create<gfx::TPngImage>());
  read->LoadFromStream(&stream);
  EXPECT_EQ(read->Width(), 30);
  EXPECT_EQ(read->Height(), 20);

  // And back: a PNG another program offers pastes into the image control.
  image->Picture()->SetGraphic(nullptr);
  OfferFromXclip(png, "image/png");
  image->PasteFromClipboard();
  EXPECT_EQ(image->Picture()->Width(), 30);
}

TEST_F(ClipboardTest, WhatWasCopiedIsServedAfterItsWindowClosesUntilAnotherProgramTakesIt) {
  ui::TEdit* edit = MakeEdit();
  edit->SetText(u"kept");
  edit->SelectAll();
  edit->CopyToClipboard();
  rtl::Free(Form);
  Form = nullptr;
  EXPECT_EQ(XclipOut(), "kept");

  OfferFromXclip("theirs", "UTF8_STRING");
  // Read at once: the server has a new owner, while the loss of ours is still on its
  // way to us, and xclip's window may carry the number of the window the earlier xclip
  // read through (a number this program still knows, as another program's).
  EXPECT_EQ(ui::Clipboard()->AsText(), u"theirs");
  EXPECT_EQ(XclipOut(), "theirs");
}

}  // namespace
