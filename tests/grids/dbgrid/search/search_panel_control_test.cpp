// The search strip: its layout at each location and direction, the find editor's keys, the
// buttons' states, the options menu, the hooks a subclass must give, and its pictures.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/base/text_drawing.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "grids/dbgrid/search/search_panel_res.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/menus.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;

// A master that answers as the test says and writes down what the panel asks it to do.
class TTestSearchPanel : public TDBGridSearchPanelControlVd {
 public:
  // While the base constructors run, virtual calls do not reach the overrides below, so FilterOn
  // plays no part in how the buttons are first made. A test that sets it calls
  // ResetVisibleControls afterwards to bring the buttons in line.
  explicit TTestSearchPanel(rtl::TComponent* AOwner) : TDBGridSearchPanelControlVd(AOwner) {}

  bool CancelSearchFilterEnable() override { return CancelEnabled; }
  bool GetMasterControlSearchEditMode() override { return EditMode; }
  // Keeps the value as well as noting the call, so GetMasterControlSearchEditMode answers with it
  // from then on. A second find click therefore notes no further "EditMode+".
  void SetMasterControlSearchEditMode(bool Value) override {
    EditMode = Value;
    Calls.push_back(Value ? "EditMode+" : "EditMode-");
  }
  bool MasterControlFilterEnabled() override { return FilterOn; }
  // Becomes the width of the hit-count box, the one button that is not 21 wide: in the layout
  // table it runs from 173 to 213.
  int GetSearchInfoBoxWidth() override { return 40; }
  rtl::String GetSearchInfoText() override { return InfoText; }
  bool OptionsButtonVisible() override { return true; }
  void AcquireMasterControlFocus() override { Calls.push_back("Focus"); }
  void MasterControlApplySearchFilter() override { Calls.push_back("Apply"); }
  void MasterControlCancelSearchEditorMode() override { Calls.push_back("Cancel"); }
  void MasterControlFindNext() override { Calls.push_back("Next"); }
  void MasterControlFindPrev() override { Calls.push_back("Prev"); }
  bool CanPerformSearchActionInMasterControl() override { return true; }
  // A colour of its own for each border, so that a pixel or a recorded line can be told to be the
  // editor's edge (navy) or the panel's border (maroon).
  gfx::TColor GetFindEditorBorderColor() override { return gfx::clNavy; }
  gfx::TColor GetBorderColor() override { return gfx::clMaroon; }
  void GetPaintColors(gfx::TColor& FromColor, gfx::TColor& ToColor, gfx::TColor& HighlightColor) override {
    FromColor = gfx::clWhite;
    ToColor = gfx::clSilver;
    HighlightColor = gfx::clYellow;
  }
  // Calls the root class's builder by name and so passes over the grid panel's own override. The
  // menu then holds just the "Test" item, which EmptyMenu takes out again to stand for a menu with
  // nothing to show.
  void BuildOptionsPopupMenu(TPopupMenuVd*& Menu) override {
    TSearchPanelControlVd::BuildOptionsPopupMenu(Menu);
    if (EmptyMenu) Menu->Items()->Clear();
  }

  // The answer to whether a filter can be cancelled; with false, the filter button turns disabled
  // once the text is applied.
  bool CancelEnabled = true;
  bool EditMode = false;
  bool FilterOn = false;
  bool EmptyMenu = false;
  rtl::String InfoText;
  // The master's requests in the order they came. Tests compare the whole list, so an extra call
  // or a changed order fails them too.
  std::vector<std::string> Calls;
};

// A 300 by 22 panel on the standard form, measured with the fixed text engine, which the expected
// pixel positions rest on. Tests drive it through the harness and read the outcome from the
// controls and from Calls.
class SearchPanelControl : public TStdTest {
 protected:
  SearchPanelControl() {
    Panel = Make<TTestSearchPanel>(10, 10, 300, 22);
    Panel->HandleNeeded();
    Panel->RealignControls();
  }
  // The active style is global, so it is reset here even when a test ends early on a failed
  // assertion.
  ~SearchPanelControl() override { gfx::TStyleManager::SetActiveStyle(nullptr); }

  TSearchPanelTextEditVd* Editor() const { return Panel->FindEditor(); }
  TNavFindButtonVd* Button(TDBGridVdNavigatorFindBtn Index) const { return Panel->FindButton(Index); }
  int TextHeight() const { return GetFontTextHeightVd(nullptr, Editor()->Font(), false); }
  // Focuses the editor, types Text and clears what that asked of the master.
  void TypeInEditor(const rtl::String& Text) {
    // Focus comes first because entering the editor while it shows its prompt empties it. The pump
    // comes before the clear, so that calls caused by the typing itself are not left for the test
    // to find.
    Editor()->SetFocus();
    H.Type(Text);
    H.Pump();
    Panel->Calls.clear();
  }

  // As a member with an initializer it is in place before the constructor's body makes the panel,
  // so the first layout is already measured with the fixed engine.
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  TTestSearchPanel* Panel = nullptr;
};

// --- Layout.

struct TLayoutCase {
  const char* Name;
  TSearchPanelLocationVd Location;
  // Mirrors the strip: the options button goes to the left edge and the editor to the right of the
  // hit-count box.
  bool RightToLeft;
  // The buttons' left edges from the hit-count box to the options button.
  std::vector<int> ButtonLefts;
  int EditLeft;
  int EditWidth;
};

TEST_F(SearchPanelControl, ButtonsAndEditorAreLaidOutForEachLocationAndDirection) {
  // The editor's height in the side panel, the same text height plus 3 that NeededHeight gives
  // there.
  const int mini = TextHeight() + 3;
  // Centres that height in the 22 pixels of the panel, rounding up to the top when a pixel is left
  // over. With a mini height of 15 it is (22 + 15) / 2 - 15 = 18 - 15 = 3, leaving 3 above and 4
  // below.
  const int miniTop = (22 + mini) / 2 - mini;
  // Left to right, the box at 173 is 40 wide and four buttons of 21 follow, ending at 297, 3 short
  // of the edge; the editor's 3 + 169 = 172 leaves one pixel before the box. Right to left the box
  // ends at 127 and the editor at 296 in both locations, but only at the top does that one-pixel
  // gap remain, hence 128 and 168 against 127 and 169.
  const TLayoutCase cases[] = {
      {"top, left to right", splGridTopVd, false, {173, 213, 234, 255, 276}, 3, 169},
      {"top, right to left", splGridTopVd, true, {87, 66, 45, 24, 3}, 128, 168},
      {"side panel, left to right", splHorzScrollBarExtraPanelVd, false, {173, 213, 234, 255, 276}, 3, 169},
      {"side panel, right to left", splHorzScrollBarExtraPanelVd, true, {87, 66, 45, 24, 3}, 127, 169},
  };
  // The filter button shows only while the master filters, and the table counts on all five
  // buttons being there.
  Panel->FilterOn = true;
  Panel->ResetVisibleControls();
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Panel->SetLocation(c.Location);
    Panel->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    Panel->LayoutControls(Panel->Width(), Panel->Height());
    EXPECT_EQ(Panel->ButtonWidth(), 21);
    for (int i = 0; i < 5; ++i) {
      TNavFindButtonVd* button = Button(static_cast<TDBGridVdNavigatorFindBtn>(i));
      EXPECT_EQ(button->BoundsRect(), gfx::TRect(c.ButtonLefts[static_cast<size_t>(i)], 0,
                                                 c.ButtonLefts[static_cast<size_t>(i)] + (i == 0 ? 40 : 21), 21))
          << "button " << i;
    }
    const bool top = c.Location == splGridTopVd;
    EXPECT_EQ(Editor()->MiniHeight(), !top);
    // At the top the editor runs from 3 to 18, which leaves 3 pixels above and below it within the
    // buttons' height of 21. In the side panel it takes its own needed height instead.
    const int height = top ? 15 : mini;
    const int editTop = top ? 3 : miniTop;
    EXPECT_EQ(Editor()->BoundsRect(), gfx::TRect(c.EditLeft, editTop, c.EditLeft + c.EditWidth, editTop + height));
  }
}

// Against the layout with all buttons, the box moves from 173 to 173 + 21 = 194 and the editor
// grows from 169 to 190. The automatic height is the editor's needed height plus 7 in both
// locations: 5 + 7 = 12 at the top, 3 + 7 = 10 in the side panel.
TEST_F(SearchPanelControl, HiddenButtonsTakeNoRoomAndTheAutoSizesFollowTheFont) {
  Panel->FilterOn = false;
  Panel->ResetVisibleControls();
  EXPECT_FALSE(Button(gnfbCancelSearchFilterVd)->Visible());
  EXPECT_EQ(Button(gnfbCancelSearchFilterVd)->BoundsRect(), gfx::TRect());
  // The hit-count box moves right into the filter button's room.
  EXPECT_EQ(Button(gnfbSearchInfoBoxVd)->Left(), 194);
  EXPECT_EQ(Editor()->Width(), 190);

  EXPECT_EQ(Editor()->NeededHeight(), TextHeight() + 5);
  EXPECT_EQ(Panel->CalcAutoHeight(), TextHeight() + 12);
  Panel->SetLocation(splHorzScrollBarExtraPanelVd);
  EXPECT_EQ(Editor()->NeededHeight(), TextHeight() + 3);
  EXPECT_EQ(Panel->CalcAutoHeight(), TextHeight() + 10);
  EXPECT_EQ(Panel->CalcAutoWidthForHeight(22), 208);
}

// --- Keys.

struct TKeyCase {
  const char* Name;
  const char16_t* Text;
  bool FilterOn;
  win::WORD Key;
  int Shift;
  std::vector<std::string> Calls;
  // False only for Esc, which empties the editor; the other keys must leave the typed text alone.
  bool KeepsText;
};

TEST_F(SearchPanelControl, TheFindEditorsKeysSearchFilterOrLeave) {
  // Enter is decided by the text first, then by the filter, then by Shift: no text cancels even
  // with the filter on, and finding on or back is left to Enter without a filter. Down and Up find
  // even while the filter is on.
  const TKeyCase cases[] = {
      {"Enter with no text cancels", u"", true, win::VK_RETURN, 0, {"Cancel"}, true},
      {"Enter applies the filter", u"ab", true, win::VK_RETURN, 0, {"Apply"}, true},
      {"Enter finds on without a filter", u"ab", false, win::VK_RETURN, 0, {"Next"}, true},
      {"Shift+Enter finds back", u"ab", false, win::VK_RETURN, win::headless::ksShift, {"Prev"}, true},
      {"Down finds on", u"ab", true, win::VK_DOWN, 0, {"Next"}, true},
      {"Up finds back", u"ab", true, win::VK_UP, 0, {"Prev"}, true},
      {"TAB leaves the edit mode", u"ab", true, win::VK_TAB, 0, {"EditMode-"}, true},
      {"Esc cancels and empties", u"ab", true, win::VK_ESCAPE, 0, {"Cancel"}, false},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Panel->FilterOn = c.FilterOn;
    // The cases share one editor, so the text of the case before is taken out first; otherwise the
    // typing would add to it.
    Editor()->SetTextInternally(u"");
    TypeInEditor(c.Text);
    H.Press(c.Key, c.Shift);
    H.Pump();
    EXPECT_EQ(Panel->Calls, c.Calls);
    EXPECT_EQ(Editor()->Text(), c.KeepsText ? rtl::String(c.Text) : rtl::String());
    // Holds for TAB as well: it asks the master to end the edit mode, but the editor gives up the
    // focus only when something else takes it.
    EXPECT_TRUE(Editor()->Focused());
  }
}

TEST_F(SearchPanelControl, EnteringThePromptEmptiesItAndLeavingKeepsWhetherTextIsThere) {
  EXPECT_TRUE(Editor()->IsEmptyState());
  EXPECT_EQ(Editor()->EmptyDataInfo()->Text(), u"Search...");
  // Text put in while the editor still counts as empty is dropped on entry, and dropping it asks
  // nothing of the master.
  Editor()->SetTextInternally(u"left over");
  Editor()->SetFocus();
  EXPECT_EQ(Editor()->Text(), u"");
  EXPECT_TRUE(Panel->Calls.empty());
  H.Type(u"x");
  H.Pump();
  EXPECT_TRUE(Panel->IsSearchingState());
  EXPECT_EQ(Panel->GetSearchingText(), u"x");
  auto* other = Make<TBox>(10, 100, 40, 20);
  other->SetFocus();
  // Whether the editor is empty is settled on leaving it: the typed "x" stays and keeps the prompt
  // away. Searching, however, needs the focus, so that state ends although the text is still
  // there.
  EXPECT_FALSE(Editor()->IsEmptyState());
  EXPECT_FALSE(Panel->IsSearchingState());
  Editor()->SetTextInternally(u"");
  Editor()->SetFocus();
  other->SetFocus();
  EXPECT_TRUE(Editor()->IsEmptyState());
}

TEST_F(SearchPanelControl, TheIdleEditorBlendsIntoThePanelAndTurnsAnEditWhenFocused) {
  // Both sides go through ColorToRGB because system colours are symbolic values; only the resolved
  // colours can be mixed or compared.
  const gfx::TColor idle = MixColorsVd(gfx::ColorToRGB(Panel->Color()), gfx::ColorToRGB(gfx::clWindow), 170);
  EXPECT_EQ(gfx::ColorToRGB(Editor()->Color()), gfx::ColorToRGB(idle));
  Editor()->SetFocus();
  EXPECT_EQ(gfx::ColorToRGB(Editor()->Color()), gfx::ColorToRGB(gfx::clWindow));
  EXPECT_EQ(gfx::ColorToRGB(Editor()->Font()->Color()), gfx::ColorToRGB(gfx::clWindowText));
  Make<TBox>(10, 100, 40, 20)->SetFocus();
  EXPECT_EQ(gfx::ColorToRGB(Editor()->Color()), gfx::ColorToRGB(idle));
}

// --- Buttons.

TEST_F(SearchPanelControl, TheFilterButtonSwapsImageHintAndStateWithTheAppliedText) {
  // Asks the button again at each check, so that a check sees the images as they are then and not
  // as they were at the start of the test.
  auto images = [this] { return Button(gnfbCancelSearchFilterVd)->ButtonImages(); };
  // Made with index + 9; the editor's first report gives the apply look.
  Panel->FilterOn = true;
  Panel->ResetVisibleControls();
  Editor()->SetTextInternally(u"");
  EXPECT_EQ(images()->NormalIndex(), 14);
  EXPECT_EQ(Button(gnfbCancelSearchFilterVd)->Hint(), u"Show records where the text is found");
  EXPECT_EQ(Button(gnfbFindNextVd)->Hint(), u"Find next");
  EXPECT_EQ(Button(gnfbFindPrevVd)->Hint(), u"Find prev");
  EXPECT_EQ(Button(gnfbOptionsVd)->Hint(), u"Show find options");
  EXPECT_FALSE(Button(gnfbFindNextVd)->Enabled());
  EXPECT_FALSE(Button(gnfbFindPrevVd)->Enabled());

  TypeInEditor(u"ab");
  EXPECT_TRUE(Button(gnfbFindNextVd)->Enabled());
  EXPECT_TRUE(Button(gnfbFindPrevVd)->Enabled());

  // The click still goes through with this answer already in place. It shows only after the text
  // is applied, when the button has become the cancel button and may not be pressed.
  Panel->CancelEnabled = false;
  H.Click(At(Button(gnfbCancelSearchFilterVd), 5, 5));
  H.Pump();
  EXPECT_EQ(Panel->Calls, (std::vector<std::string>{"Focus", "EditMode+", "Apply"}));
  EXPECT_TRUE(Editor()->TextAppliedAsFilter());
  EXPECT_EQ(images()->NormalIndex(), 10);
  EXPECT_EQ(images()->DisabledIndex(), 10);
  EXPECT_FALSE(Button(gnfbCancelSearchFilterVd)->Enabled());
  EXPECT_EQ(Button(gnfbCancelSearchFilterVd)->Hint(), u"Cancel filter and clear the search text");

  // Typing again takes the applied state back.
  Panel->CancelEnabled = true;
  H.Type(u"c");
  H.Pump();
  EXPECT_FALSE(Editor()->TextAppliedAsFilter());
  EXPECT_EQ(images()->NormalIndex(), 14);

  // The same button does two things by turns: the first call applies the text as the filter, and
  // the second, finding it applied, cancels and empties the editor.
  Panel->ExecuteFindButton(gnfbCancelSearchFilterVd);
  EXPECT_TRUE(Editor()->TextAppliedAsFilter());
  Panel->Calls.clear();
  Panel->ExecuteFindButton(gnfbCancelSearchFilterVd);
  EXPECT_EQ(Panel->Calls, (std::vector<std::string>{"Cancel"}));
  EXPECT_EQ(Editor()->Text(), u"");
  EXPECT_FALSE(Editor()->TextAppliedAsFilter());
  EXPECT_EQ(images()->NormalIndex(), 14);
}

TEST_F(SearchPanelControl, FindButtonsSwitchTheEditModeOnBeforeSearching) {
  TypeInEditor(u"ab");
  // Makes the first click start outside the edit mode whatever the typing did, so that "EditMode+"
  // must come before "Next". The second click finds the mode on and notes only "Focus" and "Prev".
  Panel->EditMode = false;
  H.Click(At(Button(gnfbFindNextVd), 5, 5));
  H.Pump();
  EXPECT_EQ(Panel->Calls, (std::vector<std::string>{"Focus", "EditMode+", "Next"}));
  Panel->Calls.clear();
  H.Click(At(Button(gnfbFindPrevVd), 5, 5));
  H.Pump();
  EXPECT_EQ(Panel->Calls, (std::vector<std::string>{"Focus", "Prev"}));
  EXPECT_FALSE(Editor()->Modified());
}

// --- The options menu.

TEST_F(SearchPanelControl, TheOptionsMenuOpensForTheLeftButtonOnlyAndOnlyWithItems) {
  TNavFindButtonVd* options = Button(gnfbOptionsVd);
  int popups = 0;
  TPopupMenuVd* menu = GetSearchPanelOptionsMenu();
  // The handler holds a reference to a local counter while the menu is shared and outlives the
  // test, so it is taken off again at the end.
  menu->SetOnPopup([&](rtl::TObject*) { ++popups; });
  // Set before the click because the open menu runs its own message loop inside it: the idle step
  // is what checks that one menu is up and then closes it with Esc.
  H.OnIdle([&] {
    EXPECT_EQ(ui::PopupMenuLevelCount(), 1);
    H.Press(win::VK_ESCAPE);
  });
  H.Click(At(options, 5, 5));
  H.Pump();
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(menu->PopupPoint(), options->ClientToScreen(gfx::TPoint(0, options->Height())));
  ASSERT_EQ(menu->Items()->Count(), 1);
  EXPECT_EQ(menu->Items()->Items(0)->Caption(), u"Test");
  // The button must come back up once the menu has closed, although it was pressed to open it.
  EXPECT_FALSE(options->Down());

  // No menu for the right button, none without items; a menu shown here would find no idle
  // step to close it and fail the test.
  H.Click(At(options, 5, 5), win::mkRight);
  H.Pump();
  Panel->EmptyMenu = true;
  H.Click(At(options, 5, 5));
  H.Pump();
  EXPECT_EQ(popups, 1);
  menu->SetOnPopup({});
}

TEST_F(SearchPanelControl, APanelFreedAfterBuildingTheMenuLeavesNothingBehindInIt) {
  TPopupMenuVd* menu = nullptr;
  Panel->BuildOptionsPopupMenu(menu);
  ASSERT_EQ(menu->Items()->Count(), 1);
  ui::TMenuItem* first = menu->Items()->Items(0);
  // The menu is shared by all panels but the items belong to the panel that built them, so freeing
  // the panel has to take its items out of the menu.
  rtl::Free(Panel);
  EXPECT_EQ(menu->Items()->Count(), 0);

  auto* other = Make<TTestSearchPanel>(10, 40, 300, 22);
  TPopupMenuVd* again = nullptr;
  other->BuildOptionsPopupMenu(again);
  EXPECT_EQ(again, menu);
  ASSERT_EQ(again->Items()->Count(), 1);
  EXPECT_NE(again->Items()->Items(0), first);
  // Building again for the same panel must not add its items a second time.
  other->BuildOptionsPopupMenu(again);
  EXPECT_EQ(again->Items()->Count(), 1);
  // The fixture's pointer still names the freed panel, so it is moved to the living one.
  Panel = other;
}

// --- The hooks.

TEST_F(SearchPanelControl, HooksTheBaseCannotAnswerRaiseNamingThemselves) {
  // Returns the message of what was raised, or a text that matches no expected message, so a hook
  // that stays quiet fails with a readable difference.
  auto message = [](auto&& Call) -> rtl::String {
    try {
      Call();
    } catch (const rtl::Exception& E) {
      return E.Message();
    }
    return u"(nothing raised)";
  };
  // Calls qualified with the class name skip virtual dispatch, so the root class's own bodies run
  // although the object is a test panel whose class may override them.
  TSearchPanelControlVd* base = Panel;
  win::WORD key = 0;
  char16_t ch = 0;
  gfx::TColor a = 0, b = 0, c = 0;
  EXPECT_EQ(message([&] { (void)base->TSearchPanelControlVd::FilterOnTyping(); }),
            u"Method TSearchPanelControlVd.FilterOnTyping is not implemented.");
  EXPECT_EQ(message([&] { base->TSearchPanelControlVd::MasterControlProcessFindEditorKeyDown(key, {}); }),
            u"Method TSearchPanelControlVd.MasterControlProcessFindEditorKeyDown is not implemented.");
  EXPECT_EQ(message([&] { base->TSearchPanelControlVd::ProcessMasterControlSearchPanelFindEditorKeyPress(ch); }),
            u"Method TSearchPanelControlVd.ProcessMasterControlSearchPanelFindEditorKeyPress is not implemented.");
  EXPECT_EQ(message([&] { base->TSearchPanelControlVd::GetPaintColors(a, b, c); }),
            u"Method TSearchPanelControlVd.GetPaintColors is not implemented.");
  // The bare base asks whether its master filters while it makes its buttons.
  EXPECT_EQ(message([&] { rtl::Create<TSearchPanelControlVd>(nullptr); }),
            u"Method TSearchPanelControlVd.MasterControlFilterEnabled is not implemented.");
}

// --- Painting.

std::vector<gfx::TDrawRecord> PaintPanel(TSearchPanelControlVd* Panel) {
  rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Panel->Width(), Panel->Height()));
  gfx::TDrawLog log;
  // Painting goes to a bitmap off the screen while the recorder writes down each drawing call. The
  // recorder is taken off before returning, because the log is destroyed before the bitmap that
  // would still point to it.
  bmp->Canvas()->Handle()->SetRecorder(&log);
  Panel->PaintTo(bmp->Canvas(), 0, 0);
  bmp->Canvas()->Handle()->SetRecorder(nullptr);
  return log.Records();
}

// The face's rows as the gradient draws them, one line each: its colour by row.
std::map<int, gfx::COLORREF> FaceRows(const std::vector<gfx::TDrawRecord>& Records, int Width) {
  // Only horizontal lines from 0 to exactly Width count as face rows. The border's line ends at
  // Width - 1, 299 on a panel 300 wide, and so is not mistaken for one.
  std::map<int, gfx::COLORREF> rows;
  for (const gfx::TDrawRecord& r : Records)
    if (r.Kind == gfx::dkLine && r.Points.size() == 2 && r.Points[0].X == 0 && r.Points[1].X == Width &&
        r.Points[0].Y == r.Points[1].Y)
      rows[r.Points[0].Y] = r.Color;
  return rows;
}

TEST_F(SearchPanelControl, TheFaceIsAGradientOnlyUnderStylesWithTheBorderLineAtTheTop) {
  auto style = std::make_shared<gfx::TTestStyleServices>();
  style->SetCustom(false);
  gfx::TStyleManager::SetActiveStyle(style);
  const auto rgb = [](gfx::TColor C) { return static_cast<gfx::COLORREF>(gfx::ColorToRGB(C)); };
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "styled" : "classic");
    // The style manager shares this object, so switching it here changes the look for the next
    // painting without setting the style again.
    style->SetEnabled(enabled);
    const std::vector<gfx::TDrawRecord> records = PaintPanel(Panel);
    const std::map<int, gfx::COLORREF> rows = FaceRows(records, 300);
    // One row less at the top location: the border line takes the bottom one.
    ASSERT_EQ(rows.size(), 21u);
    // Under a style the rows run from the master's first colour to its second; without one the top
    // row already has the second, the colour the last row has either way.
    EXPECT_EQ(rows.at(0), enabled ? rgb(gfx::clWhite) : rgb(gfx::clSilver));
    EXPECT_EQ(rows.at(20), rgb(gfx::clSilver));
    std::vector<std::vector<gfx::TPoint>> border;
    for (const gfx::TDrawRecord& r : records)
      if (r.Kind == gfx::dkLine && r.Color == rgb(gfx::clMaroon)) border.push_back(r.Points);
    // The bottom line at row 21 comes first, then the right edge from the bottom corner upwards.
    // In the side panel there is no bottom line and the face takes all 22 rows.
    EXPECT_EQ(border, (std::vector<std::vector<gfx::TPoint>>{{{0, 21}, {299, 21}}, {{299, 21}, {299, 0}}}));
  }
  Panel->SetLocation(splHorzScrollBarExtraPanelVd);
  EXPECT_EQ(FaceRows(PaintPanel(Panel), 300).size(), 22u);
}

TEST_F(SearchPanelControl, TheFrameIsDrawnInItsOwnColourUnlessACustomStyleIsActive) {
  H.Pump();
  // The snapshot is the form's whole window.
  const gfx::TPoint screen = Panel->ClientToScreen(gfx::TPoint(0, 0));
  const gfx::TRect form = WindowRect(Form);
  // Snapshot pixels count from the corner of the form's window, frame included, so the panel's
  // screen position is taken relative to that corner and not to the client area.
  const gfx::TPoint at(screen.X - form.Left, screen.Y - form.Top);
  const gfx::COLORREF frame = static_cast<gfx::COLORREF>(gfx::RGB(226, 222, 197));
  Panel->PaintFrame();
  EXPECT_EQ(H.Snapshot(Form->Handle())->Pixel(at.X + 150, at.Y), frame);
  // The editor's one-pixel edge is its border, in the master's editor border colour.
  const gfx::TPoint edit = Editor()->ClientToScreen(gfx::TPoint(0, 0));
  EXPECT_EQ(Editor()->ClientWidth(), Editor()->Width() - 2);
  // The editor's client area starts inside its border, so the row just above client row 0 is the
  // border itself.
  EXPECT_EQ(H.Snapshot(Form->Handle())->Pixel(edit.X - form.Left + 5, edit.Y - form.Top - 1),
            static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clNavy)));

  gfx::TStyleManager::SetActiveStyle(std::make_shared<gfx::TTestStyleServices>());
  // Paints over the frame drawn before; otherwise its pixels would still be there and the check
  // would find the old colour.
  Panel->Repaint();
  Panel->PaintFrame();
  EXPECT_NE(H.Snapshot(Form->Handle())->Pixel(at.X + 150, at.Y), frame);
}

TEST_F(SearchPanelControl, TheGridsOwnStripAnswersEveryHookIdly) {
  // The grid's own class made without a grid: every key, button and painting step has to get by
  // with nobody to answer to.
  auto* strip = Make<TDBGridSearchPanelControlVd>(10, 60, 300, 22);
  strip->HandleNeeded();
  strip->RealignControls();
  EXPECT_FALSE(strip->FindButton(gnfbCancelSearchFilterVd)->Visible());
  strip->FindEditor()->SetFocus();
  H.Type(u"ab");
  // Esc comes last, and it is what leaves the editor empty for the check below.
  for (win::WORD key : {win::VK_DOWN, win::VK_UP, win::VK_RETURN, win::VK_TAB, win::VK_ESCAPE}) {
    H.Press(key);
  }
  H.Pump();
  strip->ExecuteFindButton(gnfbFindNextVd);
  EXPECT_EQ(strip->FindEditor()->Text(), u"");
  PaintPanel(strip);
}

TEST_F(SearchPanelControl, TheHitCountBoxShowsItsMastersTextInGrey) {
  Panel->InfoText = u"2 of 5";
  // Without this flag the test would pass when the text is not drawn at all, since the colour is
  // checked only on a matching record.
  bool shown = false;
  for (const gfx::TDrawRecord& r : PaintPanel(Panel)) {
    if (r.Kind == gfx::dkText && r.Text == u"2 of 5") {
      shown = true;
      EXPECT_EQ(r.Color, static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clGrayText)));
    }
  }
  EXPECT_TRUE(shown);
}

// --- The unit.

TEST_F(SearchPanelControl, TheUnitsEndFreesTheSharedMenuButNotThePanelsItems) {
  TPopupMenuVd* menu = nullptr;
  Panel->BuildOptionsPopupMenu(menu);
  ui::TMenuItem* item = menu->Items()->Items(0);
  // Frees the shared menu and the picture lists. The item belongs to the panel, so it lives on
  // without a parent, and the next build puts the same object into a new menu.
  FinalizeSearchPanelsVd();
  EXPECT_EQ(SearchPanelOptionsMenu(), nullptr);
  EXPECT_EQ(SearchPanelRes(), nullptr);
  EXPECT_EQ(item->Parent(), nullptr);
  EXPECT_EQ(item->Caption(), u"Test");
  // Has to follow, since this test goes on using the panel and later tests need the picture lists
  // too.
  InitSearchPanelsVd();
  ASSERT_NE(SearchPanelRes(), nullptr);
  Panel->BuildOptionsPopupMenu(menu);
  EXPECT_EQ(menu, SearchPanelOptionsMenu());
  EXPECT_EQ(menu->Items()->Items(0), item);
}

// --- Pictures.

TEST(SearchPanelRes, ListsHoldFifteenGlyphsOfTheirSizeAndFollowTheStyle) {
  TSearchPanelRes* res = SearchPanelRes();
  ASSERT_NE(res, nullptr);
  for (gfx::TImageList* list : {res->IMList10(), res->IMList10D(), res->IMList10Bmp(), res->IMList10DBmp()}) {
    EXPECT_EQ(list->Count(), 15);
    EXPECT_EQ(list->Width(), 10);
  }
  for (gfx::TImageList* list : {res->IMList12(), res->IMList12_D()}) {
    EXPECT_EQ(list->Count(), 15);
    EXPECT_EQ(list->Width(), 12);
  }
  // Only the five pictures the buttons show have ink.
  for (gfx::TImageList* list : {res->IMList10(), res->IMList12_D()}) {
    for (int i = 0; i < 15; ++i) {
      const gfx::TSurface& image = list->Image(i);
      int inked = 0;
      for (int y = 0; y < list->Height(); ++y) {
        // The top byte of the pixel is its alpha, so any pixel that is not fully transparent
        // counts as ink.
        for (int x = 0; x < list->Width(); ++x) inked += (image.PixelARGB(x, y) >> 24) != 0 ? 1 : 0;
      }
      // With fifteen glyphs and five of them inked, those are the indexes 10 to 14; the buttons'
      // image indexes, such as 10 and 14 for the filter button, fall in that range.
      EXPECT_EQ(inked > 0, i >= SearchPanelResCancelFilter) << "glyph " << i;
    }
  }
  auto style = std::make_shared<gfx::TTestStyleServices>();
  gfx::TStyleManager::SetActiveStyle(style);
  style->SetEnabled(true);
  EXPECT_EQ(res->GetIMList10(), res->IMList10());
  EXPECT_EQ(res->GetIMList10Disabled(), res->IMList10D());
  // Without styles the getters must hand out the Bmp lists. The choice is made at each call, so a
  // change of style needs no new lists.
  style->SetEnabled(false);
  EXPECT_EQ(res->GetIMList10(), res->IMList10Bmp());
  EXPECT_EQ(res->GetIMList10Disabled(), res->IMList10DBmp());
  // This test has no fixture whose destructor would reset the global style, so it does that
  // itself.
  gfx::TStyleManager::SetActiveStyle(nullptr);
}

}  // namespace
