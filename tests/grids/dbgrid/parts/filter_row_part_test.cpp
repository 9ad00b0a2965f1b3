// The filter row for a host with no grid behind it: a cell's frame and background, a column's
// filter cell with its text beside a drop-down button whose look follows the draw-back time and
// the mouse, where the editor stands, and the keys that walk it along the row or leave it.

#include "grids/dbgrid/parts/filter_row_part.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/metrics.h"
#include "platform/win/keys.h"
#include "tests/grids/dbgrid/parts/fake_part_host.h"

namespace vd_test {
namespace {

using namespace vd;

// Stands in for the grid: the part's questions are answered from public fields a test sets
// beforehand or from fixed values, and its drawing calls are appended to vectors the test reads
// afterwards. Nothing empties those vectors between calls, so a test that draws more than once
// clears them itself or counts the total.
class TFakeFilterRowHostVd : public TFakePartHostVd<TDBGridFilterRowHostVd> {
 public:
  // The base class gives its own font size 10, so a size of 9 on the canvas proves that the
  // filter's font was used.
  TFakeFilterRowHostVd() { FFilterFont->SetSize(9); }

  TDBGridFilterCellLookVd FilterCellLook(const TDBGridPartCellVd&) override {
    TDBGridFilterCellLookVd look = Look;
    look.Font = FFilterFont.get();
    return look;
  }
  bool MarkSubTitleCell(const TDBGridPartCellVd&, bool Is3D, bool Themed) override {
    Marked.push_back({Is3D, Themed});
    return false;
  }
  void DrawTitleAreaCellBackground(const TDBGridPartCellVd&, const gfx::TRect& FillRect) override {
    BackgroundFills.push_back(FillRect);
  }
  void DrawCellFrame3D(const gfx::TRect& Rect) override { Frames.push_back(Rect); }
  bool MouseOverFilterButton(const TDBGridPartCellVd&, const gfx::TRect&) override { return MouseOver; }
  // Two values that can't be confused, 0 with the mouse over and 80 without, let a test tell from
  // the recorded button which answer the part passed on.
  rtl::Integer FilterButtonTransparency(TGridDrawState, bool Over) override { return Over ? 0 : 80; }
  void DrawFilterButton(const TDBGridFilterCellLookVd&, TEditButtonStyleVd Style, const gfx::TRect& Button,
                        const gfx::TRect&, rtl::Integer Transparency, bool DrawBack) override {
    Buttons.push_back({Style, Button, Transparency, DrawBack});
  }

  // No grid filter: an editing the keys start stops at once, and the test sees where it was
  // asked to start from the columns asked about.
  TSTDBGridVdFilter* GridFilter() override { return nullptr; }
  rtl::Integer FilterColumnCount() override { return static_cast<rtl::Integer>(HasFilterCell.size()); }
  TColumnVd* FilterColumn(rtl::Integer) override { return nullptr; }
  bool ColumnHasFilterCell(rtl::Integer DataCol) override {
    // The range is checked before indexing, so an index of -1 or one past the end counts as a
    // column without a filter cell.
    return DataCol >= 0 && DataCol < FilterColumnCount() && HasFilterCell[static_cast<size_t>(DataCol)];
  }
  bool HandleAllocated() override { return false; }
  bool Destroying() override { return false; }
  TInplaceFilterEditVd* CreateFilterEditor() override { return nullptr; }
  void SetUpFilterEditor(TInplaceFilterEditVd*) override {}
  void CheckBrowseMode() override {}
  void HideCellEditor() override {}
  void RestoreCellEditor(bool) override {}
  void BeginPaintLock() override {}
  void EndPaintLock() override {}
  void BringColumnIntoView(rtl::Integer) override {}
  void InvalidateFilterCell(rtl::Integer) override {}
  void InvalidateFilterAndCurrentRows() override {}
  void FocusGridFromEditor(TInplaceFilterEditVd*) override {}
  bool CanShowFilterEditor() override { return true; }
  void UpdateFilterFromEditor(rtl::Integer) override {}
  void InitFilterEditor(rtl::Integer) override {}
  bool FilterEditorMayTakeFocus() override { return false; }
  TDBGridFilterEditorPlaceVd FilterEditorPlace(rtl::Integer) override { return {}; }
  bool RightToLeft() override { return ReadsRightToLeft; }
  bool TabsMove() override { return Tabs; }
  bool DataLinkActive() override { return Active; }
  void ReturnToData(rtl::Integer DataCol, bool ToFirstInView) override { Returns.push_back({DataCol, ToFirstInView}); }

  // Five columns with gaps at 1 and 4: one gap lies between filter cells, the other at the end, so
  // a walk has to skip the first and can run off the row at the second.
  std::vector<bool> HasFilterCell{true, false, true, true, false};
  bool ReadsRightToLeft = false;
  bool Tabs = true;
  bool Active = true;
  struct TReturn {
    rtl::Integer DataCol;
    bool ToFirstInView;
  };
  std::vector<TReturn> Returns;

  TDBGridFilterCellLookVd Look;
  bool MouseOver = false;
  struct TMark {
    bool Is3D;
    bool Themed;
  };
  std::vector<TMark> Marked;
  std::vector<gfx::TRect> BackgroundFills;
  std::vector<gfx::TRect> Frames;
  struct TButton {
    TEditButtonStyleVd Style;
    gfx::TRect Rect;
    rtl::Integer Transparency;
    bool DrawBack;
  };
  std::vector<TButton> Buttons;

 private:
  rtl::Owned<gfx::TFont> FFilterFont{rtl::Create<gfx::TFont>()};
};

class FilterRowPartTest : public ::testing::Test {
 protected:
  static constexpr gfx::TRect kRect{10, 20, 110, 40};
  static TDBGridPartCellVd Cell() { return TDBGridPartCellVd{2, 1, {hctDataVd, vctSubTitleVd}, {}, kRect, 0, 1}; }
  bool TextWritten(const rtl::String& Text) const {
    for (const auto& t : Host.Log.OfKind(gfx::dkText))
      if (t.Text == Text) return true;
    return false;
  }

  // Declared before FilterRow, which takes its address: members are built in this order and
  // destroyed in reverse, so the host outlives the part.
  TFakeFilterRowHostVd Host;
  rtl::Owned<TDBGridFilterRowVd> FilterRow{rtl::Create<TDBGridFilterRowVd>(&Host)};
};

// A raised cell that no theme paints is filled one pixel short on each side, {10, 20, 110, 40}
// becoming {11, 21, 109, 39}, and gets a frame. A themed one is filled whole and gets no frame,
// just like a cell that isn't raised.
TEST_F(FilterRowPartTest, ARaisedCellKeepsItsEdgeForTheFrameUnlessTheThemePaintsIt) {
  struct TCase {
    bool Is3D;
    bool Themed;
    gfx::TRect Fill;
    bool Framed;
  } cases[] = {
      {false, false, kRect, false},
      {true, false, gfx::TRect{11, 21, 109, 39}, true},
      {true, true, kRect, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Is3D) + std::to_string(c.Themed));
    Host.BackgroundFills.clear();
    Host.Frames.clear();
    Host.Marked.clear();
    Host.Is3D = c.Is3D;
    Host.Themed = c.Themed;
    FilterRow->DrawCell(Cell());
    ASSERT_EQ(Host.Marked.size(), 1u);
    EXPECT_EQ(Host.Marked[0].Is3D, c.Is3D);
    EXPECT_EQ(Host.Marked[0].Themed, c.Themed);
    ASSERT_EQ(Host.BackgroundFills.size(), 1u);
    EXPECT_EQ(Host.BackgroundFills[0], c.Fill);
    EXPECT_EQ(Host.Frames.size(), c.Framed ? 1u : 0u);
  }
}

TEST_F(FilterRowPartTest, TheTextTakesTheWholeCellWithoutAButton) {
  Host.Look.Text = u"> 5";
  Host.Look.Color = gfx::clYellow;
  FilterRow->DrawFilterCell(Cell(), kRect);
  EXPECT_TRUE(TextWritten(u"> 5"));
  EXPECT_TRUE(Host.Buttons.empty());
  EXPECT_EQ(Host.Canvas()->Font()->Size(), 9) << "the grid filter's font";
  EXPECT_EQ(Host.Canvas()->Brush()->Color(), gfx::clYellow);
}

TEST_F(FilterRowPartTest, AFontColourOfTheStyleReplacesTheFilterFontsOwn) {
  Host.Look.FontColor = gfx::clRed;
  FilterRow->DrawFilterCell(Cell(), kRect);
  EXPECT_EQ(Host.Canvas()->Font()->Color(), gfx::clRed);
}

TEST_F(FilterRowPartTest, TheButtonStandsAtTheTopRightNoHigherThanTheFiltersButtonHeight) {
  Host.Look.HasButton = true;
  Host.Look.ButtonHeight = 12;
  FilterRow->DrawFilterCell(Cell(), kRect);
  ASSERT_EQ(Host.Buttons.size(), 1u);
  const rtl::Integer width = gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  // With the cell's top at 20 and a height of 12 the button ends at 32, which leaves 32 to 40 for
  // the strip checked next.
  EXPECT_EQ(Host.Buttons[0].Rect, (gfx::TRect{kRect.Right - width, kRect.Top, kRect.Right, kRect.Top + 12}));
  // The strip under the shorter button is filled too.
  bool stripFilled = false;
  for (const auto& f : Host.Fills())
    stripFilled = stripFilled || f.Rect == gfx::TRect{kRect.Right - width, kRect.Top + 12, kRect.Right, kRect.Bottom};
  EXPECT_TRUE(stripFilled);

  // A button taller than the cell stops at its bottom.
  Host.Buttons.clear();
  // 20 + 50 would reach 70, past the cell's bottom at 40, so the lower of the two wins.
  Host.Look.ButtonHeight = 50;
  FilterRow->DrawFilterCell(Cell(), kRect);
  ASSERT_EQ(Host.Buttons.size(), 1u);
  EXPECT_EQ(Host.Buttons[0].Rect.Bottom, kRect.Bottom);
}

// Three results with separate causes. The style depends on the draw-back time alone, and only
// edbtAlwaysVd gives ebsDropDownVd here. The back is drawn for edbtAlwaysVd, or for edbtWhenHotVd
// under the mouse. The transparency follows the mouse alone, so edbtNeverVd with the mouse over
// still gives 0.
TEST_F(FilterRowPartTest, TheButtonsLookFollowsTheDrawBackTimeAndTheMouse) {
  struct TCase {
    TEditButtonDrawBackTimeVd BackTime;
    bool MouseOver;
    TEditButtonStyleVd Style;
    bool DrawBack;
    rtl::Integer Transparency;
  } cases[] = {
      {edbtAlwaysVd, false, ebsDropDownVd, true, 80},     {edbtAlwaysVd, true, ebsDropDownVd, true, 0},
      {edbtWhenHotVd, false, ebsAltDropDownVd, false, 80}, {edbtWhenHotVd, true, ebsAltDropDownVd, true, 0},
      {edbtNeverVd, true, ebsAltDropDownVd, false, 0},
  };
  Host.Look.HasButton = true;
  Host.Look.ButtonHeight = 20;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.BackTime) + (c.MouseOver ? " over" : ""));
    Host.Buttons.clear();
    Host.Look.BackTime = c.BackTime;
    Host.MouseOver = c.MouseOver;
    FilterRow->DrawFilterCell(Cell(), kRect);
    ASSERT_EQ(Host.Buttons.size(), 1u);
    EXPECT_EQ(Host.Buttons[0].Style, c.Style);
    EXPECT_EQ(Host.Buttons[0].DrawBack, c.DrawBack);
    EXPECT_EQ(Host.Buttons[0].Transparency, c.Transparency);
  }
}

TEST_F(FilterRowPartTest, TheEditorCoversTheIndentsLeftOfTheFirstColumn) {
  TDBGridFilterEditorPlaceVd place;
  place.EditRect = gfx::TRect{50, 20, 120, 38};
  EXPECT_EQ(FilterRow->EditorRect(place, nullptr), (gfx::TRect{51, 20, 120, 38})) << "one pixel in from the left";
  place.GroupingIndent = 16;
  place.DetailPanelActive = true;
  EXPECT_EQ(FilterRow->EditorRect(place, nullptr).Left, 51) << "only the first column reaches over them";
  place.FirstVisible = true;
  // 51 - 16 - 18 is 17: the 16 is GroupingIndent, and the other 18 come with the active detail
  // panel.
  EXPECT_EQ(FilterRow->EditorRect(place, nullptr).Left, 51 - 16 - 18);
}

// A plain move first takes one step, wrapping at either end, then walks on in the same direction
// to a filter cell and gives -1 if it runs off the row. From 3 forward it steps to 4, which has
// none, and runs off: -1. From 0 back the step wraps to 4 and the walk reaches 3. With ToEnd set,
// 3 forward lands on 0 instead.
TEST_F(FilterRowPartTest, AMoveWrapsOneStepThenWalksToTheNextFilterCell) {
  // Columns 0, 2 and 3 have filter cells.
  struct TCase {
    rtl::Integer From;
    rtl::Integer Direction;
    bool ToEnd;
    rtl::Integer Lands;
  } cases[] = {
      {0, 1, false, 2},  {2, 1, false, 3},  {3, 1, false, -1}, {2, -1, false, 0}, {0, -1, false, 3},
      {3, 1, true, 0},   {0, -1, true, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + (c.Direction > 0 ? " forward" : " back") + (c.ToEnd ? " to end" : ""));
    FilterRow->SetFilterCol(c.From);
    EXPECT_EQ(FilterRow->NextFilterColumn(c.Direction, c.ToEnd), c.Lands);
  }
  // Past the last column the one step wraps round to the first.
  Host.HasFilterCell = {true, false, true, true, true};
  FilterRow->SetFilterCol(4);
  EXPECT_EQ(FilterRow->NextFilterColumn(1, false), 0);
  // A grid of one column has nowhere to go.
  Host.HasFilterCell = {true};
  FilterRow->SetFilterCol(0);
  // The step wraps from 0 to 0, the very cell being left, and that counts as no move.
  EXPECT_EQ(FilterRow->NextFilterColumn(1, false), -1);
}

// EditorKeyDown takes the key by reference and sets it to 0 when the part has used it up;
// otherwise the key is left as it was. Plain Left is at the edge with the caret at 0 and nothing
// or everything selected, so {3, 0, 3} leaves the cell and {3, 0, 2} doesn't.
TEST_F(FilterRowPartTest, KeysAtTheTextsEdgesLeaveTheCellAndOthersStayInIt) {
  struct TCase {
    const char* Name;
    win::WORD Key;
    ui::TShiftState Shift;
    // In order: the text's length, the caret or selection start, the selected length and whether
    // the drop-down list is open.
    TDBGridFilterEditorTextVd Text;
    bool UsedUp;
  } cases[] = {
      {"left at the start", win::VK_LEFT, {}, {3, 0, 0, false}, true},
      {"left inside", win::VK_LEFT, {}, {3, 1, 0, false}, false},
      {"left with a part selected", win::VK_LEFT, {}, {3, 0, 2, false}, false},
      {"left with all selected", win::VK_LEFT, {}, {3, 0, 3, false}, true},
      {"ctrl left inside", win::VK_LEFT, {ui::ssCtrl}, {3, 1, 0, false}, true},
      {"right at the end", win::VK_RIGHT, {}, {3, 3, 0, false}, true},
      {"right inside", win::VK_RIGHT, {}, {3, 1, 0, false}, false},
      {"home inside", win::VK_HOME, {}, {3, 1, 0, false}, false},
      {"end at the end", win::VK_END, {}, {3, 3, 0, false}, true},
      {"tab", win::VK_TAB, {}, {3, 1, 0, false}, true},
      {"up", win::VK_UP, {}, {3, 1, 0, false}, true},
      {"shift up", win::VK_UP, {ui::ssShift}, {3, 1, 0, false}, false},
      {"f2", win::VK_F2, {}, {3, 1, 0, false}, true},
      {"left with the list open", win::VK_LEFT, {}, {3, 0, 0, true}, false},
      {"a letter", win::WORD{'A'}, {}, {3, 0, 0, false}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Set anew for each case, so that no key depends on what the one before it did; column 2 has
    // filter cells on both sides, at 0 and 3.
    FilterRow->SetFilterCol(2);
    win::WORD key = c.Key;
    FilterRow->EditorKeyDown(key, c.Shift, c.Text);
    EXPECT_EQ(key == 0, c.UsedUp);
  }
  Host.Tabs = false;
  win::WORD tab = win::VK_TAB;
  FilterRow->EditorKeyDown(tab, {}, {3, 1, 0, false});
  EXPECT_EQ(tab, win::VK_TAB) << "without tabs between cells Tab is the grid's";
  // Right to left, Right reads as Left: at the text's start it leaves the cell.
  Host.ReadsRightToLeft = true;
  win::WORD right = win::VK_RIGHT;
  // Caret 0 of 3 is no edge for Right when reading left to right, where it leaves the cell at 3,
  // so the 0 expected here comes from the mirroring.
  FilterRow->EditorKeyDown(right, {}, {3, 0, 0, false});
  EXPECT_EQ(right, 0);
}

TEST_F(FilterRowPartTest, DownGoesBackToTheDataOnTheEditedColumn) {
  FilterRow->SetFilterCol(2);
  win::WORD key = win::VK_DOWN;
  FilterRow->EditorKeyDown(key, {}, {3, 1, 0, false});
  EXPECT_EQ(key, 0);
  // The first call set key to 0, so it has to be loaded again before the next press.
  key = win::VK_DOWN;
  FilterRow->EditorKeyDown(key, {ui::ssCtrl}, {3, 1, 0, false});
  ASSERT_EQ(Host.Returns.size(), 2u);
  EXPECT_EQ(Host.Returns[0].DataCol, 2);
  EXPECT_TRUE(Host.Returns[0].ToFirstInView);
  EXPECT_FALSE(Host.Returns[1].ToFirstInView) << "Ctrl+Down keeps the record";
  // Without data, or with another modifier, Down is the editor's.
  Host.Active = false;
  key = win::VK_DOWN;
  FilterRow->EditorKeyDown(key, {}, {3, 1, 0, false});
  EXPECT_EQ(key, win::VK_DOWN);
  Host.Active = true;
  key = win::VK_DOWN;
  FilterRow->EditorKeyDown(key, {ui::ssShift}, {3, 1, 0, false});
  EXPECT_EQ(key, win::VK_DOWN);
  // Still the two from above: the refused presses left the key alone and sent nothing to
  // ReturnToData either.
  EXPECT_EQ(Host.Returns.size(), 2u);
}

}  // namespace
}  // namespace vd_test
