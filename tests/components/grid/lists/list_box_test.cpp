// The list box on the grid: its rows and counts, the selected item, painting with and
// without images, special items and the text height.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/grid/lists/list_box.h"
#include "platform/gfx/style.h"
#include "platform/win/keys.h"
#include "tests/components/grid/grid_fixture.h"
#include "tests/components/grid/lists/list_box_fixture.h"

namespace {

using namespace vd;
using vd_test::PaintedTexts;
using vd_test::PaintRecords;

// Checks the list box by painting it, sending it keys and clicks, and reading back its counts and
// its selected item. The evidence of a paint comes in three forms: the indexes the probe collects
// in Drawn, the texts and fills in the drawing log, and the colours in a bitmap. The fixture gives
// each test an empty list of 120 x 100 pixels with its window already created, and Fill adds
// numbered items. Drawn is not cleared between paints, so a test that paints twice finds the
// indexes of both.
class TProbeListbox : public TCustomListboxVd {
 public:
  explicit TProbeListbox(rtl::TComponent* AOwner) : TCustomListboxVd(AOwner) {}
  std::vector<rtl::Integer> Drawn;
  // The index is noted before the inherited drawing, so a row counts as drawn even when it has no
  // text.
  void DrawItem(rtl::Integer Index, const gfx::TRect& ARect, TGridDrawState State) override {
    Drawn.push_back(Index);
    TCustomListboxVd::DrawItem(Index, ARect, State);
  }
};

// A special item that writes what it was asked into a log.
class TLoggingItem : public TCustomListboxItemVd {
 public:
  std::vector<std::string> Log;
  // Replaces whatever string the list holds for the item, so "special" in a paint proves that the
  // object was asked.
  void GetDisplayText(TCustomListboxVd*, rtl::Integer, rtl::String& Text) override {
    Log.push_back("text");
    Text = u"special";
  }
  void DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                TGridDrawState State) override {
    Log.push_back("draw");
    // The inherited drawing is what asks for the display text, hence the order "draw", "text" in
    // the log.
    TCustomListboxItemVd::DrawItem(Sender, ItemIndex, ARect, State);
  }
  void MouseDown(TCustomListboxVd*, rtl::Integer, ui::TMouseButton, ui::TShiftState, int, int) override {
    Log.push_back("down");
  }
  void KeyPress(TCustomListboxVd*, rtl::Integer, bool&, ui::TShiftState, char16_t&) override {
    Log.push_back("key");
  }
};

class ListboxTest : public TStdTest {
 protected:
  ListboxTest() {
    List = Make<TProbeListbox>(0, 0, 120, 100);
    // Without a border the client area starts at the control's edge, so the image tests can count
    // pixels from x = 0.
    List->SetBorderStyle(ui::bsNone);
    List->HandleNeeded();
  }
  void Fill(int N) {
    for (int i = 0; i < N; ++i) List->Items()->Add(rtl::Utf8ToString("item" + std::to_string(i)));
  }
  // Keys go to the focused window, so the list takes the focus first; pumping lets the key be
  // handled before the test looks at the result.
  void PressKey(win::WORD Key) {
    List->SetFocus();
    H.Press(Key);
    H.Pump();
  }
  TProbeListbox* List = nullptr;
};

TEST_F(ListboxTest, AnEmptyListPaintsOneBackgroundRowAndDownSelectsNothing) {
  EXPECT_EQ(List->Count(), 0);
  // The grid keeps one row even with no items, so RowCount and Count differ here.
  EXPECT_EQ(List->RowCount(), 1);
  EXPECT_EQ(List->ItemIndex(), -1);
  const auto records = PaintRecords(List);
  // The spare row is filled as background but never reaches DrawItem, which therefore gets no
  // index without an item.
  EXPECT_TRUE(List->Drawn.empty());
  EXPECT_TRUE(PaintedTexts(records).empty());
  bool rowFilled = false;
  for (const gfx::TDrawRecord& r : records)
    if (r.Kind == gfx::dkFill && r.Rect == List->ItemRect(0)) rowFilled = true;
  EXPECT_TRUE(rowFilled);

  PressKey(win::VK_DOWN);
  EXPECT_EQ(List->ItemIndex(), -1);
  // No index past the items becomes current, so nothing can accept a missing string.
  List->SetItemIndex(0);
  EXPECT_EQ(List->ItemIndex(), -1);
  Fill(2);
  // With two items the valid indexes are 0 and 1, so 2 is the first one past the end.
  List->SetItemIndex(2);
  EXPECT_EQ(List->ItemIndex(), -1);
}

TEST_F(ListboxTest, DownWithNothingSelectedSelectsTheFirstItemInPlace) {
  Fill(20);
  // Row 0 is already the current row while nothing is selected. The first press selects it where
  // it stands, and the second one moves on to row 1.
  PressKey(win::VK_DOWN);
  EXPECT_EQ(List->ItemIndex(), 0);
  EXPECT_EQ(List->TopRow(), 0);
  PressKey(win::VK_DOWN);
  EXPECT_EQ(List->ItemIndex(), 1);
}

TEST_F(ListboxTest, MinusOneUnselectsAndMovesTheCurrentRowToTheTop) {
  Fill(10);
  List->SetItemIndex(3);
  EXPECT_EQ(List->ItemIndex(), 3);
  EXPECT_EQ(List->Row(), 3);
  // Row falls back to 0 while ItemIndex is -1, so Row alone does not tell whether an item is
  // selected.
  List->SetItemIndex(-1);
  EXPECT_EQ(List->ItemIndex(), -1);
  EXPECT_EQ(List->Row(), 0);
  // Nothing selected: neither -1 again nor a value below it changes anything.
  List->SetItemIndex(4);
  List->SetItemIndex(-1);
  List->SetItemIndex(-1);
  List->SetItemIndex(-5);
  EXPECT_EQ(List->ItemIndex(), -1);
  EXPECT_EQ(List->Row(), 0);
  // The current row, once selected, is the item index.
  List->SetItemIndex(0);
  EXPECT_EQ(List->ItemIndex(), 0);
}

TEST_F(ListboxTest, AVirtualListPaintsItsCountWithTextOnlyWhereStringsAre) {
  // The list must be high enough to show ten rows, as the paint below is expected to reach index
  // 9.
  List->SetHeight(200);
  List->Items()->Add(u"a");
  List->Items()->Add(u"b");
  List->Items()->Add(u"c");
  // The refused call raises an error and leaves the count at the three strings.
  EXPECT_EQ(vd_test::ErrorText([&] { List->SetCount(5); }), "Can't assign Count when list is not virtual");
  EXPECT_EQ(List->Count(), 3);
  EXPECT_EQ(List->RowCount(), 3);

  List->SetVirtualItems(true);
  // Going virtual resets the count to 0 although the three strings stay in Items; from here on the
  // caller sets the count.
  EXPECT_EQ(List->Count(), 0);
  List->SetCount(10);
  EXPECT_EQ(List->RowCount(), 10);
  const auto texts = PaintedTexts(PaintRecords(List));
  // All ten rows are drawn, but strings exist for 0 to 2 alone, so the other seven add no text.
  EXPECT_EQ(List->Drawn, (std::vector<rtl::Integer>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ListboxTest, SpecialItemsAreAskedOnlyWhileItemObjectsAreUsed) {
  TLoggingItem item;
  List->Items()->Add(u"plain");
  List->Items()->AddObject(u"own", &item);
  List->SetItemIndex(1);
  EXPECT_EQ(PaintedTexts(PaintRecords(List)), (std::vector<std::string>{"plain", "own"}));
  List->SetFocus();
  H.Type(u"x");
  H.Click(At(List, 10, List->ItemRect(1).Top + 5));
  H.Pump();
  // The same key and click as further down, but with item objects off none of them reaches the
  // object.
  EXPECT_TRUE(item.Log.empty());

  List->SetUseItemObjects(true);
  EXPECT_EQ(PaintedTexts(PaintRecords(List)), (std::vector<std::string>{"plain", "special"}));
  EXPECT_EQ(item.Log, (std::vector<std::string>{"draw", "text"}));
  item.Log.clear();
  // Waits out the double-click time, or the second click at the same point could count as a double
  // click.
  H.Advance(win::GetDoubleClickTime() + 1);
  H.Click(At(List, 10, List->ItemRect(1).Top + 5));
  H.Type(u"x");
  H.Pump();
  std::vector<std::string> input;
  // The click and the key can also cause repaints, which log "draw" and "text", so just the input
  // calls are compared.
  for (const std::string& call : item.Log)
    if (call == "down" || call == "key") input.push_back(call);
  EXPECT_EQ(input, (std::vector<std::string>{"down", "key"}));
}

TEST_F(ListboxTest, ImagesFollowTheItemIndexFromTheLeftEdge) {
  const std::vector<gfx::TColor> colours{0x0000FF, 0x00FF00, 0xFF0000};
  List->SetImageList(vd_test::ColouredImages(Owner, 16, colours));
  List->Items()->Add(u"a");
  List->Items()->Add(u"b");
  List->Items()->Add(u"c");
  rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(List->Width(), List->Height()));
  List->PaintTo(bmp->Canvas(), 0, 0);
  // Row i starts at h * i, and adding h / 2 samples the middle of the row, clear of its edges.
  const int h = List->DefaultRowHeight();
  for (int i = 0; i < 3; ++i) {
    // The image cell is 20 wide from x = 0: the 16 pixel image sits at 2..17.
    EXPECT_EQ(bmp->Canvas()->Pixels(2, h * i + h / 2), colours[i]) << i;
    EXPECT_EQ(bmp->Canvas()->Pixels(17, h * i + h / 2), colours[i]) << i;
    EXPECT_NE(bmp->Canvas()->Pixels(1, h * i + h / 2), colours[i]) << i;
  }
  // The application's answer replaces the item's own index.
  List->SetOnGetImageIndex([](rtl::TObject*, rtl::Integer, int& ImageIndex) { ImageIndex = 2; });
  List->PaintTo(bmp->Canvas(), 0, 0);
  // Row 0 showed colours[0] in the first paint; with the handler answering 2 it must show
  // colours[2].
  EXPECT_EQ(bmp->Canvas()->Pixels(10, h / 2), colours[2]);
}

TEST_F(ListboxTest, RightToLeftPutsTheImageAtTheRightOnAnUnmirroredCanvas) {
  const std::vector<gfx::TColor> colours{0x0000FF, 0x00FF00};
  List->SetImageList(vd_test::ColouredImages(Owner, 16, colours));
  List->Items()->Add(u"a");
  List->Items()->Add(u"b");
  List->SetBiDiMode(ui::bdRightToLeft);
  std::vector<bool> reflected;
  List->SetOnGetImageIndex(
      [&](rtl::TObject*, rtl::Integer, int&) { reflected.push_back(List->CanvasRightToLeftReflected()); });
  rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(List->Width(), List->Height()));
  List->PaintTo(bmp->Canvas(), 0, 0);
  const int h = List->DefaultRowHeight();
  const int right = List->ClientWidth();
  for (int i = 0; i < 2; ++i) {
    // The mirror image of x = 2 is right - 1 - 2, or right - 3: in a client area 120 wide that is
    // pixel 117.
    EXPECT_EQ(bmp->Canvas()->Pixels(right - 3, h * i + h / 2), colours[i]) << i;
    EXPECT_NE(bmp->Canvas()->Pixels(2, h * i + h / 2), colours[i]) << i;
  }
  // One entry for each of the two rows, both false: the image is placed by its coordinates and not
  // by a mirrored canvas.
  EXPECT_EQ(reflected, (std::vector<bool>{false, false}));
}

TEST_F(ListboxTest, TheTextHeightCountsTheInternalLeadingTwice) {
  vd_test::TMetricsTextEngine engine(16, 3, 0);
  // Declared after the engine, the saver is destroyed first, so the engine outlives its use.
  gfx::TTextEngineSaver saver(engine);
  // The height of 16 already includes the internal leading of 3, and the list adds it once more:
  // 16 + 3 = 19.
  EXPECT_EQ(List->GetTextHeight(), 19);
}

TEST_F(ListboxTest, TheOnlyColumnFillsTheClientWidth) {
  List->SetWidth(150);
  EXPECT_EQ(List->ColCount(), 1);
  // Compared with the grid's own client width rather than 150, so the check does not depend on
  // what the border takes.
  EXPECT_EQ(List->ColWidths(0), List->GridClientWidth());
}

}  // namespace
