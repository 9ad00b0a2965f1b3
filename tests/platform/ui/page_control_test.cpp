// The page control: sheets joining it, only the active one showing in the display
// area; the user's switching (tab clicks, Ctrl+Tab) asks OnChanging and fires OnChange,
// the program's fires nothing; captions changed at run time move the tabs; hidden tabs.

#include "platform/ui/page_control.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/text_engine.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/lists.h"
#include "tests/platform/ui/lists_fixture.h"

namespace {

using namespace ui;
using win::headless::ksCtrl;
using win::headless::ksShift;

// Drives a page control with three captioned sheets in a headless window, by setters or by
// injected clicks and keys, then reads back the active page, the tab rectangles and which sheet
// windows show. The handlers set in the constructor append to the Events log, so its content and
// order tell a user's switch from a program's. AllowChange is read at each question, which lets a
// test refuse a switch midway. Sheets keeps creation order; tab indices follow it only while no
// tab is hidden.
class PageControlTest : public TListsTest {
 protected:
  PageControlTest() {
    Pages = Make<TPageControl>(10, 10, 300, 200);
    for (const char16_t* caption : {u"Отделы", u"Специальности", u"Врачи"}) {
      auto* sheet = rtl::Create<TTabSheet>(Owner);
      sheet->SetCaption(caption);
      sheet->SetPageControl(Pages);
      Sheets.push_back(sheet);
    }
    // Set after the sheets have joined, so nothing fired while they join can reach Events.
    Pages->SetOnChanging([this](TObject*, bool& Allow) {
      Events.push_back("changing");
      Allow = AllowChange;
    });
    Pages->SetOnChange(Record("change"));
  }
  // Index counts the visible tabs, not the pages: with the second sheet's tab hidden, ClickTab(1)
  // hits the third sheet. The rectangle is read at each call, so the click follows tabs that have
  // moved.
  void ClickTab(int Index) {
    const TRect r = Pages->TabRect(Index);
    H.Click(Pages->Handle(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }
  // Which sheets show, by index.
  std::vector<int> Showing() {
    // A sheet counts only when its Visible property and its window agree, so a property changed
    // without its window being shown is not reported.
    std::vector<int> result;
    for (int I = 0; I < static_cast<int>(Sheets.size()); ++I)
      if (Sheets[static_cast<size_t>(I)]->Visible() && win::IsWindowVisible(Sheets[static_cast<size_t>(I)]->Handle()))
        result.push_back(I);
    return result;
  }

  TPageControl* Pages = nullptr;
  std::vector<TTabSheet*> Sheets;
  bool AllowChange = true;
};

TEST_F(PageControlTest, SheetsJoinWithTheirPageControlAndOnlyTheActiveOneShowsInTheDisplayArea) {
  EXPECT_EQ(Pages->PageCount(), 3);
  EXPECT_EQ(Pages->Pages(1), Sheets[1]);
  EXPECT_EQ(Sheets[2]->Parent(), Pages);
  EXPECT_EQ(Sheets[2]->PageIndex(), 2);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
  EXPECT_EQ(Showing(), std::vector<int>{0});
  const TRect display = Pages->DisplayRect();
  EXPECT_EQ(Sheets[0]->BoundsRect(), display);
  EXPECT_GT(display.Top, Pages->TabRect(0).Bottom);
  EXPECT_LT(display.Bottom, Pages->ClientHeight());
  EXPECT_THROW(Pages->Pages(3), rtl::EListError);

  Pages->SetActivePageIndex(2);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_EQ(Pages->TabIndex(), 2);
  EXPECT_EQ(Showing(), std::vector<int>{2});
  EXPECT_EQ(Sheets[2]->BoundsRect(), display);
  Pages->SetTabIndex(1);
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
  // An index past the end clears the active page, while Pages(3) above raises.
  Pages->SetActivePageIndex(5);
  EXPECT_EQ(Pages->ActivePage(), nullptr);
  EXPECT_EQ(Pages->TabIndex(), -1);
  EXPECT_TRUE(Showing().empty());
  EXPECT_TRUE(Events.empty());
}

TEST_F(PageControlTest, TheSheetsFillTheDisplayAreaAfterANewSize) {
  Pages->HandleNeeded();
  // One size larger and one smaller than the initial 300 by 200, so the sheets must both grow and
  // shrink.
  for (const TSize size : {TSize{400, 250}, TSize{200, 120}}) {
    Pages->SetBounds(Pages->Left(), Pages->Top(), size.cx, size.cy);
    for (TTabSheet* sheet : Sheets) EXPECT_EQ(sheet->BoundsRect(), Pages->DisplayRect()) << size.cx;
  }
}

TEST_F(PageControlTest, ClickingATabAsksOnChangingThenSwitchesAndFiresOnChange) {
  ClickTab(1);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  EXPECT_EQ(Showing(), std::vector<int>{1});
  EXPECT_EQ(Events, (std::vector<std::string>{"changing", "change"}));

  Events.clear();
  // A click on the tab that is already active neither asks nor fires.
  ClickTab(1);
  EXPECT_TRUE(Events.empty());

  AllowChange = false;
  // The refused click still logs its question, but no "change" follows and the second page stays.
  ClickTab(2);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  EXPECT_EQ(Events, std::vector<std::string>{"changing"});
}

TEST_F(PageControlTest, ACaptionChangedAtRunTimeMovesTheTabsAfterIt) {
  const TRect first = Pages->TabRect(0);
  const TRect second = Pages->TabRect(1);
  Sheets[0]->SetCaption(u"* Отделы");
  // The first tab widens by this much, and the next tab's left end must move by exactly the same
  // amount.
  const int grown = Pages->TabRect(0).Width() - first.Width();
  EXPECT_GT(grown, 0);
  EXPECT_EQ(Pages->TabRect(1).Left, second.Left + grown);
  // The old place of the second tab's left end now belongs to the first tab.
  EXPECT_EQ(Pages->IndexOfTabAt(second.Left + 1, (second.Top + second.Bottom) / 2), 0);
  ClickTab(1);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  Sheets[0]->SetCaption(u"Отделы");
  // With the old caption back, the second tab returns to its exact old rectangle, so repeated
  // changes leave no drift.
  EXPECT_EQ(Pages->TabRect(1), second);
}

TEST_F(PageControlTest, TabCaptionsAreDrawnInTheControlsFontWithinTheirTabs) {
  constexpr gfx::COLORREF kRed = 0x0000FF;
  Pages->Font()->SetColor(kRed);
  Pages->Font()->SetHeight(-30);
  H.Pump();
  std::unique_ptr<gfx::TSurface> image = H.Snapshot(Form->Handle());
  gfx::TPoint origin{};
  // The snapshot covers the whole form window, so a point in the control's client area is found in
  // it by adding the control's screen origin and subtracting the window's corner.
  win::ClientToScreen(Pages->Handle(), origin);
  gfx::TRect window{};
  win::GetWindowRect(Form->Handle(), window);
  const gfx::TTextMetric tm = gfx::CurrentTextEngine().Metrics(Pages->Font()->Description());
  for (int tab = 0; tab < 3; ++tab) {
    SCOPED_TRACE(tab);
    const TRect r = Pages->TabRect(tab);
    // The red ink of the caption inside the tab, as high as the font's letters.
    int top = r.Bottom, bottom = r.Top;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (image->Pixel(origin.X - window.Left + x, origin.Y - window.Top + y) == kRed) {
          top = std::min(top, y);
          // The bottom is exclusive: ink on rows 20 to 40 gives 41 - 20 = 21 rows.
          bottom = std::max(bottom, y + 1);
        }
    // Top and bottom start crossed over, so a tab without any red pixel fails here.
    EXPECT_LT(top, bottom);
    // A caption clipped by its tab, or drawn in a font of another size, would give a different
    // height.
    EXPECT_EQ(bottom - top, tm.tmAscent - tm.tmInternalLeading);
  }
}

TEST_F(PageControlTest, CtrlTabAndCtrlShiftTabTurnThePagesFromAControlInsideAPage) {
  auto* list = Make<TListBox>(5, 5, 100, 60, Sheets[0]);
  list->SetFocus();
  ASSERT_TRUE(list->Focused());
  H.Press(win::VK_TAB, ksCtrl);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  // The focus left the hidden page for the tabs.
  EXPECT_TRUE(Pages->Focused());
  H.Press(win::VK_TAB, ksCtrl);
  // Two presses go from the second page to the third and then wrap round to the first; with Shift
  // the next one wraps back to the third.
  H.Press(win::VK_TAB, ksCtrl);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
  H.Press(win::VK_TAB, ksCtrl | ksShift);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  // Each of the four key presses fired exactly one change.
  EXPECT_EQ(std::count(Events.begin(), Events.end(), "change"), 4);

  // On the focused tabs the arrows move along without wrapping.
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  H.Press(win::VK_LEFT);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
}

TEST_F(PageControlTest, AHiddenTabIsSkippedAndHidingTheActiveTabShowsTheNextPage) {
  Sheets[1]->SetTabVisible(false);
  EXPECT_EQ(Sheets[1]->TabIndex(), -1);
  EXPECT_EQ(Sheets[2]->TabIndex(), 1);
  // Two tabs remain, at indices 0 and 1, so index 2 has no rectangle.
  EXPECT_TRUE(Pages->TabRect(2).IsEmpty());
  ClickTab(1);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  Pages->SetFocus();
  H.Press(win::VK_TAB, ksCtrl);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);

  Sheets[0]->SetTabVisible(false);
  // The second sheet's tab is still hidden, so the next page that can show is the third.
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_EQ(Showing(), std::vector<int>{2});
  Sheets[1]->SetTabVisible(true);
  // The first tab is hidden and the second is back, so the active third sheet moves from tab 0 to
  // tab 1.
  EXPECT_EQ(Pages->TabIndex(), 1);

  // A sheet that goes away takes its tab with it.
  rtl::Free(Sheets[2]);
  // The vector holds plain pointers, so the freed sheet must leave it before anything walks Sheets
  // again.
  Sheets.pop_back();
  EXPECT_EQ(Pages->PageCount(), 2);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
}

}  // namespace
