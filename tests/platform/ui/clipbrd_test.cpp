// The clipboard object: text in and out (Unicode first, the ANSI text as fallback),
// handles of any format, nested opening making several puts one change, pictures as
// CF_BITMAP, and the error when someone else holds the clipboard.

#include "platform/ui/clipbrd.h"

#include <cstring>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphic.h"
#include "platform/win/clipboard.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;

// Puts text, raw memory blocks and pictures on the clipboard through the shared Clipboard() object
// and reads them back, checking the formats that result. A put made on its own replaces what was
// there, while puts between Open and its matching Close collect side by side. Block prepares the
// memory for the tests that hand over a raw handle. Some steps call the window system directly, to
// hold the clipboard from outside the object or to look into a stored block.
class ClipboardTest : public TAppTest {
 protected:
  ClipboardTest() { Application()->Handle(); }

  // Copies the text with its closing zero, so "a;b" takes 4 bytes and can be read back as a C
  // string. The block is moveable, as the clipboard requires, and the callers do not free it after
  // passing it to SetAsHandle.
  static win::HGLOBAL Block(const std::string& Bytes) {
    const win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, Bytes.size() + 1);
    std::memcpy(win::GlobalLock(block), Bytes.c_str(), Bytes.size() + 1);
    win::GlobalUnlock(block);
    return block;
  }
};

TEST_F(ClipboardTest, TextGoesInAsUnicodeAndComesBack) {
  Clipboard()->SetAsText(u"Приём 08:00-12:00");
  EXPECT_EQ(Clipboard()->AsText(), u"Приём 08:00-12:00");
  EXPECT_TRUE(Clipboard()->HasFormat(win::CF_UNICODETEXT));
  // The window system makes the ANSI text from it.
  EXPECT_TRUE(Clipboard()->HasFormat(win::CF_TEXT));
  EXPECT_FALSE(Clipboard()->HasFormat(win::CF_BITMAP));
  EXPECT_FALSE(Clipboard()->IsOpen());
}

TEST_F(ClipboardTest, AnAnsiTextIsReadWhenThatIsAllThereIs) {
  Clipboard()->SetAsHandle(win::CF_TEXT, Block("plain text"));
  EXPECT_EQ(Clipboard()->AsText(), u"plain text");
}

TEST_F(ClipboardTest, AnEmptyClipboardReadsAsEmptyText) {
  // Gives Clear something to remove.
  Clipboard()->SetAsText(u"x");
  Clipboard()->Clear();
  EXPECT_EQ(Clipboard()->FormatCount(), 0);
  EXPECT_EQ(Clipboard()->AsText(), u"");
}

TEST_F(ClipboardTest, PutsInsideOneOpeningAddUpAndTheFirstEmptiesTheClipboard) {
  const win::UINT csv = win::RegisterClipboardFormat(u"Csv");
  Clipboard()->SetAsText(u"old");
  Clipboard()->Open();
  Clipboard()->Open();
  // This first put drops "old"; the text put next joins it, which is why the formats later read
  // csv at 0 and Unicode text at 1.
  Clipboard()->SetAsHandle(csv, Block("a;b"));
  Clipboard()->SetAsText(u"a b");
  Clipboard()->Close();
  // Two openings need two closings: the first Close only undoes the inner Open.
  EXPECT_TRUE(Clipboard()->IsOpen());
  Clipboard()->Close();
  EXPECT_FALSE(Clipboard()->IsOpen());
  Clipboard()->Close();  // unbalanced: ignored

  EXPECT_EQ(Clipboard()->AsText(), u"a b");
  ASSERT_NE(Clipboard()->GetAsHandle(csv), 0u);
  EXPECT_STREQ(static_cast<const char*>(win::GlobalLock(Clipboard()->GetAsHandle(csv))), "a;b");
  win::GlobalUnlock(Clipboard()->GetAsHandle(csv));
  EXPECT_EQ(Clipboard()->Formats(0), csv);
  EXPECT_EQ(Clipboard()->Formats(1), win::CF_UNICODETEXT);
  // An index equal to the count is one past the end and gives 0 instead of an error.
  EXPECT_EQ(Clipboard()->Formats(Clipboard()->FormatCount()), 0u);

  // A put in a later opening starts afresh.
  Clipboard()->SetAsText(u"new");
  EXPECT_FALSE(Clipboard()->HasFormat(csv));
}

TEST_F(ClipboardTest, AClipboardHeldByAnotherWindowCannotBeOpened) {
  auto* other = MakeForm();
  // Opened by a direct call, so the Clipboard() object does not count itself as open.
  ASSERT_TRUE(win::OpenClipboard(other->Handle()));
  try {
    Clipboard()->SetAsText(u"x");
    ADD_FAILURE() << "no error";
  } catch (const EClipboardException& E) {
    EXPECT_EQ(E.Message(), u"Cannot open clipboard: Access is denied.");
  }
  // The failed attempt must not leave an opening behind, or later puts would join it.
  EXPECT_FALSE(Clipboard()->IsOpen());
  win::CloseClipboard();
  Clipboard()->SetAsText(u"now");
  EXPECT_EQ(Clipboard()->AsText(), u"now");
}

TEST_F(ClipboardTest, APictureTravelsAsABitmap) {
  auto source = rtl::MakeOwned<gfx::TBitmap>();
  source->SetSize(3, 2);
  // Opposite corners get different colours, so a mirrored or shifted copy would not pass.
  source->Canvas()->SetPixels(0, 0, gfx::clRed);
  source->Canvas()->SetPixels(2, 1, gfx::clBlue);
  auto picture = rtl::MakeOwned<gfx::TPicture>();
  picture->SetGraphic(source.get());

  Clipboard()->Assign(picture.get());
  EXPECT_TRUE(Clipboard()->HasFormat(win::CF_BITMAP));

  auto pasted = rtl::MakeOwned<gfx::TPicture>();
  pasted->Assign(Clipboard());
  ASSERT_NE(dynamic_cast<gfx::TBitmap*>(pasted->Graphic()), nullptr);
  EXPECT_EQ(pasted->Width(), 3);
  EXPECT_EQ(pasted->Height(), 2);
  auto into = rtl::MakeOwned<gfx::TBitmap>();
  into->Assign(Clipboard());
  // A COLORREF keeps red in its lowest byte: 0x0000FF is red and 0xFF0000 is blue.
  EXPECT_EQ(gfx::UnpremultipliedPixel(into->Image(), 0, 0), gfx::COLORREF(0x0000FF));
  EXPECT_EQ(gfx::UnpremultipliedPixel(into->Image(), 2, 1), gfx::COLORREF(0xFF0000));
}

TEST_F(ClipboardTest, NoPictureLeavesTheDestinationAsItWas) {
  Clipboard()->SetAsText(u"text only");
  auto into = rtl::MakeOwned<gfx::TBitmap>();
  into->SetSize(5, 5);
  into->Assign(Clipboard());
  EXPECT_EQ(into->Width(), 5);
}

}  // namespace
