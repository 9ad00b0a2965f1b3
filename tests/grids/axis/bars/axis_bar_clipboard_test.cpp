// A column's value through the clipboard and picture files, and a cell's picture read out
// of its blob field.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "components/grid/inplace/inplace_edit.h"
#include "components/tools/images/graphic_providers.h"
#include "grids/axis/bars/axis_bar.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphic_errors.h"
#include "platform/rtl/streams.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "tests/grids/axis/bars/axis_bar_value_fixture.h"
#include "tests/support/temp_dir.h"

using rtl::String;
using rtl::Variant;
using namespace vd;
using vd_test::AxisBarValues;
using vd_test::THookedAxisBarVd;

namespace {

// The window system comes up before the grid and goes after it.
struct TClipboardHeadless {
  win::headless::THeadless H;
};

// Every picture has the same plain fill, because the tests tell pictures apart by their size. The
// caller owns the result.
rtl::Owned<gfx::TBitmap> ClipBitmap(int Width, int Height) {
  rtl::Owned<gfx::TBitmap> bitmap(rtl::Create<gfx::TBitmap>());
  bitmap->SetSize(Width, Height);
  bitmap->Canvas()->Brush()->SetColor(gfx::clRed);
  bitmap->Canvas()->FillRect(gfx::TRect{0, 0, Width, Height});
  return bitmap;
}

// The bytes are copied into the vector before the local stream goes, so the result does not depend
// on the stream's memory.
std::vector<std::uint8_t> BitmapBytes(int Width, int Height) {
  rtl::TMemoryStream stream;
  ClipBitmap(Width, Height)->SaveToStream(&stream);
  const auto* data = static_cast<const std::uint8_t*>(stream.Memory());
  return {data, data + stream.Size()};
}

// Bases are constructed in the order listed and destroyed in reverse, so TClipboardHeadless must
// stay first for its window system to outlive the grid in AxisBarValues.
class AxisBarClipboard : public TClipboardHeadless, public AxisBarValues {
 public:
  AxisBarClipboard() {
    Grid->SetDrawGraphicData(true);
    Picture = Grid->Add(u"g");
    Text = Grid->Add(u"s");
  }
  // The graphic providers are shared state that outlives the fixture, and one test empties them.
  // Restoring them here works even when an assertion has ended that test early.
  ~AxisBarClipboard() override {
    // Back to what the units register.
    FreeGraphicProvidersVd();
    CreateGraphicProvidersVd();
    RegisterGraphicProviderVd(TBMPGraphicProviderVd::StaticClass());
  }
  db::TBlobField* Blob() const { return static_cast<db::TBlobField*>(F(u"g")); }
  // Stores the bytes in the blob field and posts the record, so the dataset is back in browse
  // state afterwards. That lets a test call it repeatedly, and lets later state checks start from
  // dsBrowse.
  void StoreBytes(const std::vector<std::uint8_t>& Bytes) {
    rtl::TMemoryStream stream;
    stream.WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
    // The blob loads from the stream's current position, which writing has left at the end.
    stream.SetPosition(0);
    Data->Edit();
    Blob()->LoadFromStream(&stream);
    Data->Post();
  }
  // The size of the picture the grid reads for the bar, "empty" without a graphic.
  std::string CellPicture() {
    // The caller owns the picture that LoadFieldPicture returns, hence the owning wrapper here and
    // at the other calls.
    rtl::Owned<gfx::TPicture> picture(Grid->LoadFieldPicture(Picture));
    if (picture->Graphic() == nullptr) return "empty";
    return std::to_string(picture->Width()) + "x" + std::to_string(picture->Height());
  }

  THookedAxisBarVd* Picture = nullptr;
  THookedAxisBarVd* Text = nullptr;
};

TEST_F(AxisBarClipboard, TextGoesOutAndComesBackAndCutClears) {
  Text->CopyValueToClipboard();
  EXPECT_EQ(ui::Clipboard()->AsText(), u"abc");
  ui::Clipboard()->SetAsText(u"pasted");
  // Pasting puts the dataset into edit state by itself and does not post, so the new text can
  // still be cancelled.
  Text->PasteValueFromClipboard();
  EXPECT_EQ(Data->State(), db::dsEdit);
  EXPECT_EQ(F(u"s")->AsString(), u"pasted");
  // Cutting copies first and clears afterwards: the clipboard gets the unposted "pasted", and then
  // the field becomes null.
  Text->CutValueToClipboard();
  EXPECT_EQ(ui::Clipboard()->AsText(), u"pasted");
  EXPECT_TRUE(F(u"s")->IsNull());
  Data->Cancel();
  Grid->Add(u"i")->ClearValue();
  EXPECT_EQ(Data->State(), db::dsEdit);
  EXPECT_TRUE(F(u"i")->IsNull());
  Data->Cancel();
  // A bar without a field has nothing to clear, so the dataset must not be drawn into edit state.
  Grid->Add(u"")->ClearValue();
  EXPECT_EQ(Data->State(), db::dsBrowse);
}

TEST_F(AxisBarClipboard, APictureColumnCopiesAndPastesBitmapsOnly) {
  ASSERT_EQ(Picture->GetBarType(), ctGraphicData);
  // The text serves twice. Copying the empty picture must leave it in place, and as it is no
  // bitmap, the paste after it must not even start an edit.
  ui::Clipboard()->SetAsText(u"kept");
  Picture->CopyValueToClipboard();
  EXPECT_EQ(ui::Clipboard()->AsText(), u"kept") << "an empty picture copies nothing";
  Picture->PasteValueFromClipboard();
  EXPECT_EQ(Data->State(), db::dsBrowse) << "no bitmap to paste";

  StoreBytes(BitmapBytes(20, 10));
  Picture->CopyValueToClipboard();
  EXPECT_TRUE(ui::Clipboard()->HasFormat(win::CF_BITMAP));
  rtl::Owned<gfx::TPicture> copied(rtl::Create<gfx::TPicture>());
  copied->Assign(ui::Clipboard());
  EXPECT_EQ(copied->Width(), 20);

  // The new size differs from the 20x10 picture already stored, so reading 7x3 from the cell means
  // that the paste replaced it.
  ui::Clipboard()->Assign(ClipBitmap(7, 3).get());
  Picture->PasteValueFromClipboard();
  EXPECT_EQ(CellPicture(), "7x3");
  Picture->CutValueToClipboard();
  EXPECT_TRUE(Blob()->IsNull());
  copied->Assign(ui::Clipboard());
  EXPECT_EQ(copied->Width(), 7);
}

TEST_F(AxisBarClipboard, LoadingAPictureFileNeedsAnAcceptedDialog) {
  TempDir dir;
  ClipBitmap(30, 15)->SaveToFile(dir.File("in.bmp"));
  // The answer has to be queued before the call that opens the dialog. Its first value is the
  // outcome: 0 cancels and leaves the cell empty, 1 accepts the file named after it.
  H.AnswerNext({0, {}}, u"Load Picture");
  Picture->LoadFromFileDialog();
  EXPECT_EQ(CellPicture(), "empty");
  H.AnswerNext({1, dir.File("in.bmp")}, u"Load Picture");
  Picture->LoadFromFileDialog();
  EXPECT_EQ(CellPicture(), "30x15");
  // The dialogs answered above are already in the list, so the check is that the count does not
  // grow.
  const std::size_t asked = H.Dialogs().size();
  Text->LoadFromFileDialog();
  EXPECT_EQ(H.Dialogs().size(), asked) << "only a picture column asks";
}

TEST_F(AxisBarClipboard, FieldPicturesByProviderHeaderOrTheFieldItself) {
  EXPECT_EQ(CellPicture(), "empty");
  EXPECT_EQ(rtl::Owned<gfx::TPicture>(Picture->GetPictureFromBlobField())->Graphic(), nullptr);

  StoreBytes(BitmapBytes(20, 10));
  {
    rtl::Owned<gfx::TPicture> picture(Grid->LoadFieldPicture(Picture));
    auto* bitmap = dynamic_cast<gfx::TBitmap*>(picture->Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 20);
    EXPECT_TRUE(bitmap->IgnorePalette());
  }

  // Behind the 8-byte header: count 1, type 0x0100, the length of the rest.
  std::vector<std::uint8_t> bitmap = BitmapBytes(6, 4);
  const auto length = static_cast<std::uint32_t>(bitmap.size());
  // Each number is stored low byte first: 1, 0 is the count and 0, 1 is the type 0x0100. A length
  // of 300, for example, would end the header with 44, 1, 0, 0.
  std::vector<std::uint8_t> headed{1, 0, 0, 1, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                   static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
  headed.insert(headed.end(), bitmap.begin(), bitmap.end());
  StoreBytes(headed);
  EXPECT_EQ(CellPicture(), "6x4");
  Blob()->SetGraphicHeader(false);
  EXPECT_THROW(CellPicture(), gfx::EInvalidGraphic) << "without the header setting the bytes are unknown";
  Blob()->SetGraphicHeader(true);
  // Changing the low byte of the length makes it disagree with the bytes that follow, even if it
  // wraps from 255 to 0. The header is then not recognised and its bytes are taken for the
  // picture.
  headed[4] += 1;
  StoreBytes(headed);
  EXPECT_THROW(CellPicture(), gfx::EInvalidGraphic) << "a wrong length reads the header as picture data";

  // Without providers the picture takes the field as it is.
  FreeGraphicProvidersVd();
  // This sets the providers up again without the bitmap one, which needs its own registration
  // call, as in the fixture's destructor.
  CreateGraphicProvidersVd();
  StoreBytes(BitmapBytes(5, 5));
  EXPECT_EQ(CellPicture(), "5x5");
  // The picture is read while the record is still being edited, so the cleared blob counts before
  // any post; cancelling brings the 5x5 picture back.
  Data->Edit();
  Blob()->Clear();
  EXPECT_EQ(CellPicture(), "empty");
  Data->Cancel();
  // A field that is not a blob gives an empty picture.
  rtl::Owned<gfx::TPicture> none(Grid->LoadFieldPicture(Text));
  EXPECT_EQ(none->Graphic(), nullptr);
}

// The recent list takes a text only if it is active, the in-place editor is showing and the update
// hook leaves the write unhandled. The first two are set up once, and the hook's answer is then
// switched between two writes.
TEST_F(AxisBarClipboard, AWriteWhileTheEditorShowsGoesIntoTheRecentListUnlessTheHookHandlesIt) {
  rtl::Owned<ui::TForm> form(rtl::Create<ui::TForm>(nullptr));
  form->SetBounds(0, 0, 300, 200);
  Grid->SetParent(form.get());
  Grid->SetBounds(0, 0, 280, 180);
  form->Show();
  SetGridOptionsVd(Grid, GetGridOptionsVd(Grid) + TGridOptionsVd{goEditingVd, goAlwaysShowEditorVd});
  // The editor shows over the text, not over the picture.
  Grid->SetSelectedIndex(Text->Index());
  Grid->ShowEditor();
  ASSERT_TRUE(Grid->InplaceEditor() != nullptr && Grid->InplaceEditor()->Showing());
  Text->MRUList()->SetActive(true);
  // The hook reads this variable by reference on each call. While it is true, "first" stays out of
  // the list; once it is false, "second" goes in as the only entry.
  bool handled = true;
  Text->SetOnUpdateData(
      TColCellUpdateDataEventVd([&](rtl::TObject*, String&, Variant&, bool&, bool& Handled) { Handled = handled; }));
  Data->Edit();
  Text->SetValueAsText(u"first");
  EXPECT_EQ(Text->MRUList()->Items()->Count(), 0);
  handled = false;
  Text->SetValueAsText(u"second");
  ASSERT_EQ(Text->MRUList()->Items()->Count(), 1);
  EXPECT_EQ(Text->MRUList()->Items()->Strings(0), u"second");
  Data->Cancel();
  // The form is a local and goes before the fixture's grid, so the grid has to be taken off it
  // first.
  Grid->SetParent(nullptr);
}

TEST_F(AxisBarClipboard, WordWrapNeedsRoomForASecondLineInTheBarsOwnFont) {
  rtl::Owned<ui::TForm> form(rtl::Create<ui::TForm>(nullptr));
  Grid->SetParent(form.get());
  form->Show();
  // With wrapping off even a height of 100 gives no wrap, so the setting is checked as well as the
  // room.
  Text->SetWordWrap(false);
  EXPECT_FALSE(Text->CurLineWordWrap(100));
  Text->SetWordWrap(true);
  EXPECT_TRUE(Text->CurLineWordWrap(40));
  // The bar's text is measured on the grid's own canvas with the bar's font put in for the time
  // being, so the size is noted to see that it is put back.
  const int canvasSize = Grid->Canvas()->Font()->Size();
  rtl::Owned<gfx::TFont> big(rtl::Create<gfx::TFont>());
  big->Assign(Text->Font());
  // At this size a second line no longer fits into the height of 40 that was enough with the font
  // before.
  big->SetSize(40);
  Text->SetFont(big.get());
  EXPECT_FALSE(Text->CurLineWordWrap(40));
  EXPECT_EQ(Grid->Canvas()->Font()->Size(), canvasSize) << "the canvas gets its font back";
  EXPECT_EQ(Text->GetCellHeight(1), Grid->RowHeights(1));
  Grid->SetParent(nullptr);
}

}  // namespace
