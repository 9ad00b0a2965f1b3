// The title filter list's items inside an open list: how each kind draws, what the sort
// items and the commands do, and how clicks, drags and choices check the values and write
// the column's filter. The list is the drop-down form of a filter editor that a grid owns,
// driven here directly with the mouse.

#include "grids/dbgrid/filter/filter_list_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/tools/buttons/button_painting.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "platform/gfx/style_test.h"
#include "tests/components/grid/lists/list_box_fixture.h"
#include "tests/grids/dbgrid/filter_list_fixture.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace {

using namespace vd;
using vd_test::TFilterListTest;

// A style that notes each sort marker it draws.
class TMarkerNotingStyle : public TDBGridVdStyle {
  RTL_CLASS(TMarkerNotingStyle, TDBGridVdStyle)
 public:
  // One noted call, holding the arguments the tests compare: the marker style, the direction and
  // the rectangle. The column and the selected flag are not kept.
  struct TMarker {
    TSortMarkerStyleVd Style;
    TSortMarkerVd Direction;
    gfx::TRect Rect;
  };
  // Notes the call first and then hands it on unchanged to the base style, so a paint with this
  // style still draws its markers and the records of that paint stay complete.
  void DrawSortMarker(gfx::TCanvas* Canvas, TSortMarkerStyleVd Style, TColumnVd* Column, TSortMarkerVd Direction,
                      bool Selected, const gfx::TRect& ARect) override {
    Markers.push_back({Style, Direction, ARect});
    TDBGridVdStyle::DrawSortMarker(Canvas, Style, Column, Direction, Selected, ARect);
  }
  std::vector<TMarker> Markers;
};

// The list of column "s" as the centre fills it, in a shown drop-down form of a filter editor
// the grid owns.
class FilterListItems : public TFilterListTest {
 protected:
  // The form is created with the editor as its owner, after the editor has its column. The shared
  // items are given only the list, and from it they must find Column(0).
  FilterListItems() {
    Editor = rtl::Create<TInplaceFilterEditVd>(Grid);
    Editor->SetColumn(Column(0));
    Form = rtl::Create<TPopupListboxFormVd>(Editor);
  }
  // The active style is global, so it is put back here for the tests that follow. Doing it in the
  // destructor covers a test that returns early on a failed ASSERT as well.
  ~FilterListItems() override { gfx::TStyleManager::SetActiveStyle(nullptr); }

  // Commands, then the values; every value unchecked.
  void Open(const std::vector<rtl::String>& Values = {u"a", u"b", u"c"}) {
    GiveValues(Column(0), Values);
    Grid->DefaultFillSTFilterListValues(Column(0), Items.get());
    // One flag for each item, commands included, so an item's index in the list is also its index
    // in the checking state. The flags are assigned after the fill because only then is the count
    // known.
    Filter()->ListTracking().ListValuesCheckingState().assign(static_cast<std::size_t>(Items->Count()), false);
    Form->SetItemHeight(18);
    Form->SetExtItems(Items.get());
    Form->SetCount(Items->Count());
    Form->SetUseItemObjects(true);
    Form->SetBounds(300, 300, 160, 0);
    // Asks for as many rows as there are items, so that the tests can reach each item by its
    // rectangle without scrolling.
    Form->SetRowCount(Items->Count());
    Form->HandleNeeded();
    Form->Show();
    H.Pump();
  }
  TCustomListboxVd* List() const { return Form->ListGrid(); }
  TSTColumnFilterVd* Filter() const { return Column(0)->STFilter(); }
  rtl::Integer IndexOf(const char16_t* Text) const { return Items->IndexOf(Text); }
  // A point at half the item's height, 40 pixels in from its left edge, in client coordinates.
  // ItemPoint turns it into screen coordinates for the calls that move or click the mouse.
  gfx::TPoint ClientPoint(rtl::Integer Index) {
    const gfx::TRect r = List()->ItemRect(Index);
    return gfx::TPoint{r.Left + 40, r.Top + r.Height() / 2};
  }
  gfx::TPoint ItemPoint(rtl::Integer Index) { return List()->ClientToScreen(ClientPoint(Index)); }
  // The clock moves one millisecond past the double-click time after the click, so the next click
  // counts as a new single click and not as the second half of a double click.
  void ClickItem(rtl::Integer Index) {
    H.Click(ItemPoint(Index));
    H.Advance(win::GetDoubleClickTime() + 1);
  }
  // Unlike a click, the drag takes the list's handle and client points. It also waits out the
  // double-click time, since the next drag may press on the item where this one ended.
  void DragItems(rtl::Integer From, rtl::Integer To) {
    H.Drag(List()->Handle(), ClientPoint(From), ClientPoint(To));
    H.Advance(win::GetDoubleClickTime() + 1);
  }
  // The indexes of the checked items.
  std::vector<rtl::Integer> Checked() const {
    // The flags are walked from first to last, so the indexes come out ascending, whatever the
    // order in which the values were checked.
    std::vector<rtl::Integer> checked;
    for (std::size_t i = 0; i < Filter()->ListTracking().ListValuesCheckingState().size(); ++i)
      if (Filter()->ListTracking().ListValuesCheckingState()[i]) checked.push_back(static_cast<rtl::Integer>(i));
    return checked;
  }
  // The part of an item kept for its check box or marker: the full height, and the check box
  // cell's width plus 2 pixels from the left edge. This holds for a left-to-right list only.
  gfx::TRect Box(rtl::Integer Index) {
    const gfx::TRect r = List()->ItemRect(Index);
    return gfx::TRect{r.Left, r.Top, r.Left + CheckBoxCellSizeVd().cx + 2, r.Bottom};
  }

  rtl::Owned<rtl::TStringList> Items{rtl::Create<rtl::TStringList>()};
  TInplaceFilterEditVd* Editor = nullptr;
  TPopupListboxFormVd* Form = nullptr;
};

// --- Drawing.

TEST_F(FilterListItems, EachKindDrawsItsBoxAndThenItsText) {
  Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghAutoSortMarking});
  Column(0)->Title()->SetTitleButton(true);
  auto* style = rtl::Create<TMarkerNotingStyle>();
  Grid->SetStyle(style);
  // Takes the style off the grid before freeing it, so the grid is not left pointing at a freed
  // style. The guard also runs when an ASSERT below ends the test early.
  rtl::ScopeExit freeStyle([this, style] {
    Grid->SetStyle(nullptr);
    rtl::Free(style);
  });
  Grid->TitleParams()->SetSortMarkerStyle(smst3DFrameVd);
  // One empty value and one plain value. The line at index 2 leaves indexes 0 and 1 to the two
  // sort items, which the marker loop below relies on.
  Open({u"", u"a"});
  const rtl::Integer line = IndexOf(u"-");
  const rtl::Integer all = IndexOf(u"(All)");
  ASSERT_EQ(line, 2);
  // Showing the form may already have painted the list. Clearing here leaves just the markers of
  // the one paint that is recorded next.
  style->Markers.clear();
  const auto records = vd_test::PaintRecords(List());

  // The line: one button-shadow line across the middle of the item.
  const gfx::TRect lineRect = List()->ItemRect(line);
  // Integer division picks the row: an item from 36 to 54 has its line at 45. The comparison below
  // takes in the lines of the whole list, so a second one in this colour under another item would
  // fail too.
  const rtl::Integer middle = (lineRect.Top + lineRect.Bottom) / 2;
  std::vector<std::vector<gfx::TPoint>> lines;
  for (const gfx::TDrawRecord& r : records) {
    if (r.Kind == gfx::dkLine && r.Color == vd_test::Rgb(gfx::clBtnShadow)) lines.push_back(r.Points);
  }
  EXPECT_EQ(lines, (std::vector<std::vector<gfx::TPoint>>{{{lineRect.Left, middle}, {lineRect.Right, middle}}}));

  // The sort items: the title's marker style, centred in each box.
  ASSERT_EQ(style->Markers.size(), 2u);
  for (rtl::Integer i = 0; i < 2; ++i) {
    const auto& marker = style->Markers[static_cast<std::size_t>(i)];
    const gfx::TRect box = Box(i);
    EXPECT_EQ(marker.Style, smst3DFrameVd);
    EXPECT_EQ(marker.Direction, i == 0 ? smUpVd : smDownVd);
    // Centred means that the gaps on both sides are equal, give or take one pixel for an odd
    // remainder: a marker 10 wide in a box 19 wide leaves 9, split into 4 and 5.
    EXPECT_LE(std::abs((marker.Rect.Left - box.Left) - (box.Right - marker.Rect.Right)), 1) << i;
    EXPECT_LE(std::abs((marker.Rect.Top - box.Top) - (box.Bottom - marker.Rect.Bottom)), 1) << i;
  }

  // A command's box is only filled with the list's colour.
  const gfx::TRect allBox = Box(all);
  int fills = 0;
  for (const gfx::TDrawRecord& r : records) {
    if (r.Kind == gfx::dkFill && r.Rect == allBox && r.Color == vd_test::Rgb(List()->Color())) ++fills;
    const bool inBox = r.Rect.Left >= allBox.Left && r.Rect.Right <= allBox.Right && r.Rect.Top >= allBox.Top &&
                       r.Rect.Bottom <= allBox.Bottom;
    if (r.Kind == gfx::dkLine || r.Kind == gfx::dkElement || r.Kind == gfx::dkText) {
      // A record whose rectangle is all zeros says nothing about where it was drawn, so it is let
      // through. Any other line, element or text lying wholly inside the box fails.
      EXPECT_FALSE(inBox && !(r.Rect == gfx::TRect{})) << r.Kind;
    }
  }
  EXPECT_EQ(fills, 1);

  // Every text follows its box; an empty value reads "(Empty)".
  const std::vector<std::string> texts = vd_test::PaintedTexts(records);
  // Two are expected although only one value is empty: the other is the caption of an item among
  // the commands.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "(Empty)"), 2);
  for (const gfx::TDrawRecord& r : records) {
    if (r.Kind == gfx::dkText && !r.Text.empty()) {
      EXPECT_GE(r.Points[0].X, Box(0).Right) << rtl::StringToUtf8(r.Text);
    }
  }
}

// The element each value's check box is drawn with, by item.
std::vector<rtl::String> CheckBoxElements(const std::vector<gfx::TDrawRecord>& Records, TCustomListboxVd* List,
                                          const std::vector<rtl::Integer>& Indexes) {
  // Matches an element to an item by its name's prefix and by lying within the item's top and
  // bottom; the horizontal place is not looked at. If several match, the last one drawn counts,
  // and an item without a check box gives an empty name, so the result has one entry per index.
  std::vector<rtl::String> names;
  for (rtl::Integer index : Indexes) {
    const gfx::TRect item = List->ItemRect(index);
    rtl::String name;
    for (const gfx::TDrawRecord& r : Records)
      if (r.Kind == gfx::dkElement && r.Name.rfind(u"tbCheckBox", 0) == 0 && r.Rect.Top >= item.Top &&
          r.Rect.Bottom <= item.Bottom)
        name = r.Name;
    names.push_back(name);
  }
  return names;
}

TEST_F(FilterListItems, AValuesCheckBoxShowsCheckedHotAndPressed) {
  auto theme = std::make_shared<gfx::TTestStyleServices>();
  gfx::TStyleManager::SetActiveStyle(theme);
  Open();
  const rtl::Integer a = IndexOf(u"a");
  // Three values get one state each: a is checked through its flag, b lies under the mouse, and c
  // is made the pressed one.
  Filter()->ListTracking().ListValuesCheckingState()[static_cast<std::size_t>(a)] = true;
  H.MoveTo(ItemPoint(a + 1));
  // The press is set up through the tracking and not with the mouse, which has to stay over b to
  // keep it hot. Both the pressed index and the hover index name c.
  Filter()->ListTracking().SetPopupListboxDownIndex(a + 2);
  Filter()->ListTracking().SetPopupListboxDragHoverIndex(a + 2);
  const auto records = vd_test::PaintRecords(List());
  EXPECT_EQ(
      CheckBoxElements(records, List(), {a, a + 1, a + 2}),
      (std::vector<rtl::String>{u"tbCheckBoxCheckedNormal", u"tbCheckBoxUncheckedHot", u"tbCheckBoxUncheckedPressed"}));
  // A pressed value shows as selected.
  bool highlighted = false;
  for (const gfx::TDrawRecord& r : records) {
    if (r.Kind == gfx::dkFill && r.Rect == Box(a + 2) && r.Color == vd_test::Rgb(gfx::clHighlight)) highlighted = true;
  }
  EXPECT_TRUE(highlighted);
  // The commands draw no check box.
  EXPECT_EQ(CheckBoxElements(records, List(), {IndexOf(u"(All)")}), std::vector<rtl::String>{rtl::String()});
}

TEST_F(FilterListItems, ARightToLeftListHasTheCheckBoxAtTheRight) {
  auto theme = std::make_shared<gfx::TTestStyleServices>();
  // Unchecked boxes are filled with red, so their place can be read from the pixels of a painted
  // bitmap.
  theme->SetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tbCheckBoxUncheckedNormal), gfx::ecFillColor,
                         gfx::clRed);
  gfx::TStyleManager::SetActiveStyle(theme);
  Open();
  const rtl::Integer a = IndexOf(u"a");
  const gfx::TRect item = List()->ItemRect(a);
  const int y = (item.Top + item.Bottom) / 2;
  // The red columns of the item's middle row, in client coordinates.
  auto redColumns = [&] {
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(List()->Width(), List()->Height()));
    List()->PaintTo(bmp->Canvas(), 0, 0);
    // The bitmap holds the whole control with its border, while the columns are counted in client
    // coordinates. Half of the width difference is the border on one side: with 160 against 158 it
    // is 1, and client column 0 is read at bitmap column 1.
    const int border = (List()->Width() - List()->ClientWidth()) / 2;
    std::vector<int> xs;
    for (int x = 0; x < List()->ClientWidth(); ++x)
      if (bmp->Canvas()->Pixels(x + border, y + border) == gfx::clRed) xs.push_back(x);
    return xs;
  };
  const int boxWidth = CheckBoxCellSizeVd().cx + 2;
  const std::vector<int> leftToRight = redColumns();
  ASSERT_FALSE(leftToRight.empty());
  EXPECT_LT(leftToRight.back(), boxWidth);
  Form->SetBiDiMode(ui::bdRightToLeft);
  List()->SetBiDiMode(ui::bdRightToLeft);
  const std::vector<int> rightToLeft = redColumns();
  ASSERT_FALSE(rightToLeft.empty());
  // Mirrored onto the item's far end (the column and the grid line give a pixel or two).
  EXPECT_GE(rightToLeft.front(), List()->ClientWidth() - boxWidth - 2);
  EXPECT_LT(rightToLeft.back(), List()->ClientWidth());
  // As many red columns as before show that the box has moved whole and was neither cut off nor
  // stretched.
  EXPECT_EQ(rightToLeft.size(), leftToRight.size());
}

// --- Sorting.

// A sort item whose list is a grouping level's.
class TLevelSortItem : public TPopupListboxItemVdSort {
 public:
  // Only the lookup of the level is replaced; Execute is the inherited one, so the test below runs
  // the sort item's own code on a level.
  TLevelSortItem(TSortMarkerVd State, TGridDataGroupLevelVd* Level) : TPopupListboxItemVdSort(State), FLevel(Level) {}
  TGridDataGroupLevelVd* GetGroupLevel(TCustomListboxVd*) override { return FLevel; }

 private:
  TGridDataGroupLevelVd* FLevel;
};

TEST_F(FilterListItems, SortItemsMarkTheColumnAndSortWithAutomaticMarking) {
  Open();
  auto* centre = rtl::Create<TDBGridVdCenter>();
  // Detaches the centre from the grid before freeing it, also when the test ends early.
  rtl::ScopeExit freeCentre([this, centre] {
    Grid->SetCenter(nullptr);
    rtl::Free(centre);
  });
  Grid->SetCenter(centre);
  std::vector<std::string> calls;
  centre->SetOnApplySorting([&](rtl::TObject*) { calls.push_back("centre sorts"); });

  // Without automatic marking the marker alone changes.
  FilterListSortAscItem()->Execute(List(), 0);
  EXPECT_EQ(Column(0)->Title()->SortMarker(), smUpVd);
  EXPECT_TRUE(calls.empty());

  Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghAutoSortMarking});
  FilterListSortDescItem()->Execute(List(), 0);
  EXPECT_EQ(Column(0)->Title()->SortMarker(), smDownVd);
  EXPECT_EQ(calls, std::vector<std::string>{"centre sorts"});

  Grid->SetOnSortMarkingChanged([&](rtl::TObject*) { calls.push_back("grid's handler"); });
  FilterListSortAscItem()->Execute(List(), 0);
  EXPECT_EQ(Column(0)->Title()->SortMarker(), smUpVd);
  // The centre is named once, from the descending run before. With a handler of its own, the grid
  // calls that handler and the centre's sorting is not run a second time.
  EXPECT_EQ(calls, (std::vector<std::string>{"centre sorts", "grid's handler"}));
  EXPECT_TRUE(FilterListSortAscItem()->CloseOnExecute(List(), 0));
}

TEST_F(FilterListItems, OnAGroupingLevelsListSortItemsOrderTheLevel) {
  Open();
  TGridDataGroupLevelVd* level = Grid->DataGrouping()->GroupLevels()->Add();
  TLevelSortItem desc(smDownVd, level);
  TLevelSortItem asc(smUpVd, level);
  desc.Execute(List(), 0);
  EXPECT_EQ(level->SortOrder(), soDescVd);
  asc.Execute(List(), 0);
  EXPECT_EQ(level->SortOrder(), soAscVd);
  // The column's title keeps no marker: for a grouping level the order goes to the level alone.
  EXPECT_EQ(Column(0)->Title()->SortMarker(), smNoneVd);
}

// --- The commands.

bool g_dialogAnswer = false;
int g_dialogRuns = 0;
// Stands in for the dialog behind a function pointer. It counts its runs and writes a new
// expression only when it is to answer OK, so a cancelled run leaves the column's filter as it
// was.
bool FakeFilterDialog(TColumnVd* Column) {
  ++g_dialogRuns;
  if (g_dialogAnswer) Column->STFilter()->SetExpressionStr(u"=b");
  return g_dialogAnswer;
}

TEST_F(FilterListItems, CommandsSetTheTextAndApplyAsTheSettingsSay) {
  Open();
  auto* centre = rtl::Create<TDBGridVdCenter>();
  // The capture saves the current dialog pointer before the fake one is set, and the guard puts it
  // back, since the pointer outlives the test.
  rtl::ScopeExit freeCentre([this, centre, dialog = ExecuteSimpleFilterDialog] {
    Grid->SetCenter(nullptr);
    rtl::Free(centre);
    ExecuteSimpleFilterDialog = dialog;
  });
  Grid->SetCenter(centre);
  ExecuteSimpleFilterDialog = &FakeFilterDialog;
  enum TDialog { kNoDialog, kOK, kCancel };
  // Each row starts from "=a". The rows for all values apply under either setting, while the
  // dialog applies when accepted under instant apply, but not under the close-up setting alone.
  // The apply command applies once by itself and once more with the close-up setting, hence 2;
  // clearing stays at 1 even with both settings on.
  struct {
    TPopupListboxItemVdSpecType Type;
    bool InstantApply, CloseUpApplies;
    TDialog Dialog;
    const char16_t* Expression;
    int Applies;
  } const cases[] = {
      {ptFilterSpecItemClearFilter, false, false, kNoDialog, u"", 1},
      {ptFilterSpecItemClearFilter, true, true, kNoDialog, u"", 1},
      {ptFilterSpecItemAll, false, false, kNoDialog, u"", 0},
      {ptFilterSpecItemAll, true, false, kNoDialog, u"", 1},
      {ptFilterSpecItemAll, false, true, kNoDialog, u"", 1},
      {ptFilterSpecItemEmpties, false, false, kNoDialog, u"=Null", 0},
      {ptFilterSpecItemNotEmties, false, true, kNoDialog, u"<>Null", 1},
      {ptFilterSpecItemDialog, true, true, kCancel, u"=a", 0},
      {ptFilterSpecItemDialog, true, false, kOK, u"=b", 1},
      {ptFilterSpecItemDialog, false, true, kOK, u"=b", 0},
      {ptFilterApply, false, false, kNoDialog, u"=a", 1},
      {ptFilterApply, false, true, kNoDialog, u"=a", 2},
  };
  for (const auto& c : cases) {
    Filter()->SetExpressionStr(u"=a");
    Column(1)->STFilter()->SetExpressionStr(u"=2");
    Grid->STFilter()->SetInstantApply(c.InstantApply);
    centre->SetFilterEditCloseUpApplyFilter(c.CloseUpApplies);
    g_dialogAnswer = c.Dialog == kOK;
    g_dialogRuns = 0;
    // Set to zero last, right before the command runs, so that applications caused by the setup
    // above are not counted.
    Applies = 0;
    FilterListSpecItem(c.Type)->Execute(List(), 0);
    // Names the failing row: the type, then the two settings and the dialog as digits. Instant
    // apply without the close-up setting and with an accepted dialog ends in "101".
    const std::string where = std::to_string(c.Type) + " " + std::to_string(c.InstantApply) +
                              std::to_string(c.CloseUpApplies) + std::to_string(c.Dialog);
    EXPECT_EQ(rtl::StringToUtf8(Filter()->ExpressionStr()), rtl::StringToUtf8(c.Expression)) << where;
    EXPECT_EQ(Applies, c.Applies) << where;
    EXPECT_EQ(g_dialogRuns, c.Dialog == kNoDialog ? 0 : 1) << where;
    // Only clearing reaches the other columns.
    EXPECT_EQ(Column(1)->STFilter()->ExpressionStr().empty(), c.Type == ptFilterSpecItemClearFilter) << where;
    EXPECT_TRUE(FilterListSpecItem(c.Type)->CloseOnExecute(List(), 0));
  }
}

TEST_F(FilterListItems, WithoutADialogTheCustomCommandChangesNothing) {
  Open();
  // The exchange sets the pointer to null and hands the old one to the guard in a single step, so
  // it is restored however the test ends.
  rtl::ScopeExit restore(
      [dialog = std::exchange(ExecuteSimpleFilterDialog, nullptr)] { ExecuteSimpleFilterDialog = dialog; });
  // With instant apply on, a command that went ahead without a dialog would show up in Applies.
  Grid->STFilter()->SetInstantApply(true);
  Filter()->SetExpressionStr(u"=a");
  FilterListSpecItem(ptFilterSpecItemDialog)->Execute(List(), 0);
  EXPECT_EQ(Filter()->ExpressionStr(), u"=a");
  EXPECT_EQ(Applies, 0);
}

// --- The values.

TEST_F(FilterListItems, ClickedValuesAreCheckedOneAfterAnotherAndTheListStaysOpen) {
  Open();
  const rtl::Integer a = IndexOf(u"a");
  // The three values lie next to each other in the list, so a, a + 1 and a + 2 are "a", "b" and
  // "c".
  for (rtl::Integer i = a; i < a + 3; ++i) ClickItem(i);
  EXPECT_EQ(Checked(), (std::vector<rtl::Integer>{a, a + 1, a + 2}));
  EXPECT_EQ(Filter()->ExpressionStr(), u"in ('a','b','c')");
  EXPECT_FALSE(Form->IsMouseUpCloseListbox());
  EXPECT_EQ(Form->ItemIndex(), a + 2);
  // No press is left over: -1 is the value once the mouse button is up again.
  EXPECT_EQ(Filter()->ListTracking().PopupListboxDownIndex(), -1);
  // A second click takes the value out again.
  ClickItem(a + 1);
  EXPECT_EQ(Filter()->ExpressionStr(), u"in ('a','c')");
}

TEST_F(FilterListItems, AValueChosenInAFreshListBecomesTheOnlyOneChecked) {
  Open();
  const rtl::Integer a = IndexOf(u"a");
  Filter()->SetExpressionStr(u"=a");
  // Open has cleared all the flags, so they are set here from the expression "=a". Without a value
  // checked beforehand, the test could not show that the choice replaces it.
  Filter()->SetCheckedValuesFromFilter(Items.get(), Filter()->ListTracking().ListValuesCheckingState());
  ASSERT_EQ(Checked(), std::vector<rtl::Integer>{a});
  // Closing the list on a chosen item executes it without EnterNotClearData.
  Form->SetItemIndex(a + 1);
  FilterListDataItem()->Execute(List(), Form->ItemIndex());
  EXPECT_EQ(Checked(), std::vector<rtl::Integer>{a + 1});
  EXPECT_EQ(Filter()->ExpressionStr(), u"='b'");
}

TEST_F(FilterListItems, ADragChecksOrUnchecksTheValuesItPassesOnly) {
  Open();
  const rtl::Integer a = IndexOf(u"a");
  DragItems(a, a + 2);
  EXPECT_EQ(Checked(), (std::vector<rtl::Integer>{a, a + 1, a + 2}));
  EXPECT_FALSE(Form->IsMouseUpCloseListbox());
  // The value a drag starts on decides what it does. "c" is checked, so this drag unchecks "c" and
  // "b" and leaves "a".
  DragItems(a + 2, a + 1);
  EXPECT_EQ(Checked(), std::vector<rtl::Integer>{a});

  // Up over the commands: their captions must not become values of the filter.
  const rtl::Integer all = IndexOf(u"(All)");
  // Starts on the unchecked "b", so it checks. "a" is already checked and stays so when passed,
  // which shows that a drag sets the values and does not toggle them.
  DragItems(a + 1, all);
  EXPECT_EQ(Checked(), (std::vector<rtl::Integer>{a, a + 1}));
  EXPECT_EQ(Filter()->ExpressionStr(), u"in ('a','b')");
  EXPECT_FALSE(Form->IsMouseUpCloseListbox());
  EXPECT_EQ(Filter()->ListTracking().PopupListboxDownIndex(), -1);
}

TEST_F(FilterListItems, TheFilterIsOutOfTheListAgainAfterAFailingSet) {
  Open();
  const rtl::Integer a = IndexOf(u"a");
  std::vector<bool> inList;
  // The hook looks at the flag while the filter is being set. The single true proves that the mode
  // was on when the repaint threw, so the false at the end means it was ended by the failure's way
  // out.
  Grid->OnFailingInvalidate = [&] { inList.push_back(Filter()->ListTracking().InFilterListBox()); };
  Grid->ThrowOnInvalidate = true;
  EXPECT_THROW(FilterListDataItem()->Execute(List(), a), rtl::Exception);
  EXPECT_EQ(inList, std::vector<bool>{true});
  EXPECT_FALSE(Filter()->ListTracking().InFilterListBox());
}

TEST(FilterListSharedItems, TheUnitMakesOneOfEachKindAndFreesThem) {
  EXPECT_EQ(FilterListSortAscItem()->SortState(), smUpVd);
  EXPECT_EQ(FilterListSortDescItem()->SortState(), smDownVd);
  for (TPopupListboxItemVdSpecType type : {ptFilterSpecItemClearFilter, ptFilterSpecItemAll, ptFilterSpecItemEmpties,
                                           ptFilterSpecItemNotEmties, ptFilterSpecItemDialog, ptFilterApply}) {
    ASSERT_NE(FilterListSpecItem(type), nullptr);
    EXPECT_EQ(FilterListSpecItem(type)->Type(), type);
  }
  ASSERT_NE(FilterListLineItem(), nullptr);
  ASSERT_NE(FilterListDataItem(), nullptr);

  // Frees the shared items, after which their accessors return null. A pointer taken from an
  // accessor before this call must not be used after it.
  FinalizeDBGridVd();
  EXPECT_EQ(FilterListLineItem(), nullptr);
  EXPECT_EQ(FilterListSortAscItem(), nullptr);
  EXPECT_EQ(FilterListSortDescItem(), nullptr);
  EXPECT_EQ(FilterListSpecItem(ptFilterApply), nullptr);
  EXPECT_EQ(FilterListDataItem(), nullptr);
  // The items are shared by the whole process, so they have to be made again for tests that run
  // later. The checks in between are EXPECTs, which lets this line run even if one of them fails.
  InitDBGridVd();
  EXPECT_NE(FilterListDataItem(), nullptr);
  EXPECT_NE(FilterListSpecItem(ptFilterSpecItemClearFilter), nullptr);
}

TEST_F(FilterListItems, OnlyValuesAreDataAndKeepTheListOpen) {
  Open();
  // The line is the odd case: it is no value, yet it does not close the list either, so closing
  // cannot be told from IsDataItem alone.
  struct {
    TDBGridFilterPopupListboxItemVd* Item;
    bool Data, Closes;
  } const cases[] = {
      {FilterListLineItem(), false, false},
      {FilterListSortAscItem(), false, true},
      {FilterListSpecItem(ptFilterSpecItemAll), false, true},
      {FilterListDataItem(), true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Item->IsDataItem(), c.Data);
    EXPECT_EQ(c.Item->CloseOnExecute(List(), 0), c.Closes);
    EXPECT_EQ(c.Item->GetColumn(List()), Column(0));
    // In a column's list there is no grouping level, and that is why the sort items there turn to
    // the column's title.
    EXPECT_EQ(c.Item->GetGroupLevel(List()), nullptr);
  }
}

}  // namespace
