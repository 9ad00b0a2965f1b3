// The list box: the program's selection changes fire nothing, the user's fire OnClick;
// the selection stays on its line as lines come and go; keys, wheel and scroll bar move
// the view; owner drawing measures and draws the items; multiple selection.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/lists.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/platform/ui/lists_fixture.h"

namespace {

using namespace ui;
using win::headless::ksCtrl;
using win::headless::ksShift;

// Drives a list box with injected clicks, keys, wheel turns and window messages, then checks its
// selection, its view and the events it fired. Each test builds its own list; those using MakeList
// get handlers that append "click" and "dblclick" to Events, so that log shows both which events
// came and in what order. Most expected numbers follow from a view of exactly seven rows: with 20
// items the last possible top item is 20 - 7 = 13.
class ListBoxTest : public TListsTest {
 protected:
  // A list of Count lines "item 0"... with room for seven whole rows.
  TListBox* MakeList(int Count) {
    // The 4 extra pixels go to the frame, as the 60-pixel list below with its 56-pixel client area
    // shows. Changing this height shifts the page size and top indexes expected throughout.
    auto* list = Make<TListBox>(10, 10, 150, 7 * Row + 4);
    for (int I = 0; I < Count; ++I) list->Items()->Add(u"item " + rtl::IntToStr(I));
    list->SetOnClick(Record("click"));
    list->SetOnDblClick(Record("dblclick"));
    return list;
  }
  void ClickRow(TListBox* List, int RowOnScreen, int Shift = 0) {
    // Aims at the middle of a row counted from the top of the view, so in a scrolled list row 0 is
    // the item at TopIndex, not item 0.
    H.Click(List->Handle(), TPoint{20, RowOnScreen * Row + Row / 2}, win::mkLeft, Shift);
  }
};

TEST_F(ListBoxTest, SettingItemIndexFiresNothingAndAnIndexOutOfRangeSelectsNothing) {
  TListBox* list = MakeList(3);
  struct {
    int Set;
    // Valid and invalid indexes alternate, so each -1 has to clear a real selection instead of
    // finding none.
    int Expected;
  } cases[] = {{1, 1}, {3, -1}, {2, 2}, {-5, -1}, {0, 0}, {100, -1}};
  for (const auto& c : cases) {
    list->SetItemIndex(c.Set);
    EXPECT_EQ(list->ItemIndex(), c.Expected) << "set " << c.Set;
    for (int I = 0; I < list->Count(); ++I) EXPECT_EQ(list->Selected(I), I == c.Expected) << "set " << c.Set;
  }
  // Lets queued messages run first, so that a notification arriving late would be caught too.
  H.Pump();
  EXPECT_TRUE(Events.empty());
  // Asking about a line that does not exist raises, whereas setting such an index just deselects.
  EXPECT_THROW(list->Selected(3), rtl::EListError);
}

TEST_F(ListBoxTest, AClickOnAnItemSelectsItAndFiresOnClickAndADoubleClickFiresOnDblClick) {
  TListBox* list = MakeList(3);
  ClickRow(list, 1);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_TRUE(list->Focused());
  EXPECT_EQ(Events, std::vector<std::string>{"click"});

  // Below the last item there is nothing to select.
  Events.clear();
  // Row 5 lies inside the seven-row view but past the three items.
  ClickRow(list, 5);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_TRUE(Events.empty());

  Events.clear();
  H.DoubleClick(list->Handle(), TPoint{20, 2 * Row + 2});
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(Events, (std::vector<std::string>{"click", "dblclick"}));
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndFireOnClickOnlyWhenItMoves) {
  TListBox* list = MakeList(20);
  list->SetFocus();
  struct {
    win::WORD Key;
    int Expected;
    // Page Down from 1 goes to 1 + 6 = 7, which becomes the bottom row, so the top is 1. Page Up
    // from 19 goes to 13, already the top row, so the view stays.
    int TopIndex;
  } steps[] = {
      {win::VK_DOWN, 0, 0},  {win::VK_DOWN, 1, 0},   {win::VK_NEXT, 7, 1},
      {win::VK_END, 19, 13}, {win::VK_DOWN, 19, 13}, {win::VK_PRIOR, 13, 13},
      {win::VK_UP, 12, 12},  {win::VK_HOME, 0, 0},   {win::VK_UP, 0, 0},
  };
  int clicks = 0;
  // Nothing is selected at first, so the first Down lands on item 0 and counts as a move.
  int previous = -1;
  for (const auto& s : steps) {
    H.Press(s.Key);
    if (s.Expected != previous) ++clicks;
    previous = s.Expected;
    EXPECT_EQ(list->ItemIndex(), s.Expected) << "key " << s.Key;
    EXPECT_EQ(list->TopIndex(), s.TopIndex) << "key " << s.Key;
    // Events is never cleared here, so the running total exposes a missing or surplus click at the
    // very key that caused it.
    EXPECT_EQ(static_cast<int>(Events.size()), clicks) << "key " << s.Key;
  }
}

TEST_F(ListBoxTest, TypingALetterMovesToTheNextItemStartingWithIt) {
  TListBox* list = Make<TListBox>(10, 10, 150, 100);
  AddLines(list->Items(), {u"Apple", u"banana", u"Avocado", u"cherry"});
  list->SetFocus();
  H.Type(u"a");
  EXPECT_EQ(list->ItemIndex(), 0);
  // The search starts after the current item, passes "banana" and finds "Avocado".
  H.Type(u"a");
  EXPECT_EQ(list->ItemIndex(), 2);
  // Case is ignored and the search wraps past the end, from 2 back to 0.
  H.Type(u"A");
  EXPECT_EQ(list->ItemIndex(), 0);
  H.Type(u"z");
  EXPECT_EQ(list->ItemIndex(), 0);
}

TEST_F(ListBoxTest, TheSelectionStaysOnItsLineAsLinesComeGoAndAreSorted) {
  TListBox* list = Make<TListBox>(10, 10, 150, 100);
  AddLines(list->Items(), {u"delta", u"alpha", u"charlie"});
  // The id marks "charlie", to show after the sort that the object travelled with its line.
  list->Items()->SetObjects(2, Id(30));
  list->SetItemIndex(2);
  list->Items()->Insert(0, u"bravo");
  EXPECT_EQ(list->ItemIndex(), 3);
  // Removes "delta", which stands before the selected line, so the index drops by one.
  list->Items()->Delete(1);
  EXPECT_EQ(list->ItemIndex(), 2);
  list->SetSorted(true);
  EXPECT_EQ(Lines(list->Items()), (std::vector<std::string>{"alpha", "bravo", "charlie"}));
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(IdOf(list->Items()->Objects(2)), 30);
  // A sorted list puts added lines in their place.
  EXPECT_EQ(list->Items()->Add(u"Able"), 0);
  EXPECT_EQ(list->ItemIndex(), 3);
  // This time the selected line itself goes, and the selection does not pass to a neighbour.
  list->Items()->Delete(3);
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(1);
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_TRUE(Events.empty());
}

TEST_F(ListBoxTest, TheScrollBarAndTheWheelScrollTheViewWithoutChangingTheSelection) {
  TListBox* list = MakeList(20);
  // Scroll data and messages need a window, so its handle is created before the first use.
  list->HandleNeeded();
  win::SCROLLINFO info;
  info.fMask = win::SIF_ALL;
  ASSERT_TRUE(win::GetScrollInfo(list->Handle(), win::SB_VERT, info));
  EXPECT_EQ(info.nMin, 0);
  // The range runs to the last index, not the count; with a page of 7 the furthest position is 19
  // - 7 + 1 = 13.
  EXPECT_EQ(info.nMax, 19);
  EXPECT_EQ(info.nPage, 7u);
  EXPECT_NE(win::GetWindowLongPtr(list->Handle(), win::GWL_STYLE) & win::WS_VSCROLL, 0);

  win::SendMessage(list->Handle(), win::WM_VSCROLL, win::SB_PAGEDOWN, 0);
  EXPECT_EQ(list->TopIndex(), 7);
  win::SendMessage(list->Handle(), win::WM_VSCROLL, win::SB_LINEUP, 0);
  EXPECT_EQ(list->TopIndex(), 6);
  win::SendMessage(list->Handle(), win::WM_VSCROLL, win::SB_BOTTOM, 0);
  EXPECT_EQ(list->TopIndex(), 13);
  EXPECT_EQ(win::GetScrollPos(list->Handle(), win::SB_VERT), 13);

  list->SetFocus();
  // One notch moves three lines, 13 to 10; two notches back would reach 16 but stop at 13.
  H.Wheel(list->Handle(), win::WHEEL_DELTA);
  EXPECT_EQ(list->TopIndex(), 10);
  H.Wheel(list->Handle(), -2 * win::WHEEL_DELTA);
  EXPECT_EQ(list->TopIndex(), 13);
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_TRUE(Events.empty());

  // The rows under the pointer are those of the scrolled view.
  ClickRow(list, 0);
  EXPECT_EQ(list->ItemIndex(), 13);
  EXPECT_EQ(list->ItemAtPos({20, 6 * Row + 1}, true), 19);
  EXPECT_EQ(list->ItemRect(14), gfx::Rect(0, Row, list->ClientWidth(), 2 * Row));

  // A short list needs no bar.
  while (list->Count() > 3) list->Items()->Delete(list->Count() - 1);
  // Deleting from the end leaves the old top of 13 without items, so the view has to move back as
  // well.
  EXPECT_EQ(list->TopIndex(), 0);
  EXPECT_EQ(win::GetWindowLongPtr(list->Handle(), win::GWL_STYLE) & win::WS_VSCROLL, 0);
}

TEST_F(ListBoxTest, ANewHeightKeepsTheViewFilledAndTheBarOnlyWhileItemsAreHidden) {
  TListBox* list = MakeList(20);
  list->HandleNeeded();
  win::SendMessage(list->Handle(), win::WM_VSCROLL, win::SB_BOTTOM, 0);
  ASSERT_EQ(list->TopIndex(), 13);
  const auto hasBar = [list] { return (win::GetWindowLongPtr(list->Handle(), win::GWL_STYLE) & win::WS_VSCROLL) != 0; };
  // Ten rows now fit, so the top falls from 13 to 20 - 10 = 10.
  list->SetHeight(10 * Row + 4);
  EXPECT_EQ(list->TopIndex(), 10) << "no empty rows below the last item";
  EXPECT_TRUE(hasBar());
  list->SetHeight(20 * Row + 4);
  EXPECT_EQ(list->TopIndex(), 0);
  EXPECT_FALSE(hasBar());
  list->SetHeight(7 * Row + 4);
  EXPECT_TRUE(hasBar());
}

TEST_F(ListBoxTest, VariableOwnerDrawnItemsAreMeasuredOnceAndDrawnWithTheirStates) {
  auto* list = Make<TListBox>(10, 10, 150, 60);
  list->SetStyle(lbOwnerDrawVariable);
  std::vector<int> measured;
  list->SetOnMeasureItem([&](TWinControl*, int Index, int& Height) {
    measured.push_back(Index);
    // The heights are 10, 15, 20, 25 and 30 pixels for items 0 to 4.
    Height = 10 + 5 * Index;
  });
  struct Drawn {
    int Index;
    TRect Rect;
    TOwnerDrawState State;
  };
  std::vector<Drawn> drawn;
  list->SetOnDrawItem([&](TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    drawn.push_back({Index, Rect, State});
  });
  AddLines(list->Items(), {u"a", u"b", u"c", u"d", u"e"});
  list->SetItemIndex(1);
  list->SetFocus();
  // Drops earlier drawing, so that drawn[0] is the first item of the repaint below.
  drawn.clear();
  list->Repaint();

  // 10 + 15 + 20 pixels fill the 56-pixel client area up to the fourth item.
  const int width = list->ClientWidth();
  EXPECT_EQ(list->ItemRect(2), gfx::Rect(0, 25, width, 45));
  EXPECT_EQ(list->ItemAtPos({5, 30}, true), 2);
  // Item 3 spans 45 to 70, so it is hit although only its upper part shows.
  EXPECT_EQ(list->ItemAtPos({5, 55}, true), 3);
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].Index, 0);
  EXPECT_EQ(drawn[1].Rect, gfx::Rect(0, 10, width, 25));
  EXPECT_TRUE(drawn[1].State.Contains(odSelected));
  EXPECT_TRUE(drawn[1].State.Contains(odFocused));
  EXPECT_FALSE(drawn[0].State.Contains(odSelected));

  // Bringing the last item into view scrolls as far as the heights ask.
  list->SetItemIndex(4);
  // Items 3 and 4 take 25 + 30 = 55 of the 56 pixels; item 2 would need 20 more.
  EXPECT_EQ(list->TopIndex(), 3);
  // The order of measuring does not matter, but an item measured twice would still show as a
  // duplicate.
  std::sort(measured.begin(), measured.end());
  EXPECT_EQ(measured, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ListBoxTest, ExtendedMultipleSelectionWithShiftAndCtrl) {
  TListBox* list = MakeList(6);
  list->SetMultiSelect(true);
  auto selected = [&] {
    std::vector<int> result;
    for (int I = 0; I < list->Count(); ++I)
      if (list->Selected(I)) result.push_back(I);
    return result;
  };
  ClickRow(list, 1);
  ClickRow(list, 3, ksShift);
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
  ClickRow(list, 5, ksCtrl);
  ClickRow(list, 2, ksCtrl);
  EXPECT_EQ(selected(), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(list->SelCount(), 3);
  EXPECT_EQ(list->ItemIndex(), 2);
  ClickRow(list, 4);
  EXPECT_EQ(selected(), std::vector<int>{4});
  H.Press(win::VK_DOWN, ksShift);
  EXPECT_EQ(selected(), (std::vector<int>{4, 5}));
  // Five clicks and one key press, with one event each, even for the click that deselected a line.
  EXPECT_EQ(Events.size(), 6u);

  // Programmatic selection of single lines fires nothing.
  Events.clear();
  list->SetSelected(0, true);
  list->ClearSelection();
  EXPECT_EQ(list->SelCount(), 0);
  EXPECT_TRUE(Events.empty());
}

}  // namespace
