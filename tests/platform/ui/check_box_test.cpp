// Check boxes and radio buttons: a click and a programmatic change both fire OnClick,
// the grayed cycle, Space, the window's own check messages, the side the box stands
// on, and radio buttons unchecking their siblings.

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace ui;

// Drives check boxes and radio buttons with simulated mouse and key input and with direct property
// calls, then compares the state they show with the names their handlers left in Events. MakeBox
// supplies a captioned box whose handler records "click"; the radio button tests build their own
// controls, because there the parent decides the grouping. Events keeps growing within a test
// unless it is cleared, so the expected counts are running totals and depend on the order of the
// steps. The last test needs no form and only checks the names of the state enumeration.
class CheckBoxTest : public TStdTest {
 protected:
  TCheckBox* MakeBox() {
    auto* box = Make<TCheckBox>(10, 10, 120, 17);
    box->SetCaption(u"Учитывать");
    box->SetOnClick(Record("click"));
    return box;
  }
};

TEST_F(CheckBoxTest, AClickAndAProgrammaticCheckedBothFireOnClick) {
  TCheckBox* box = MakeBox();
  H.Click(box->Handle());
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(Events, std::vector<std::string>{"click"});

  box->SetChecked(false);
  EXPECT_EQ(box->State(), cbUnchecked);
  // A running total: one from the mouse click, one from SetChecked(false).
  EXPECT_EQ(Events.size(), 2u);
  // The same value again is no change and fires nothing.
  box->SetChecked(false);
  EXPECT_EQ(Events.size(), 2u);
  box->SetState(cbChecked);
  EXPECT_EQ(Events.size(), 3u);
  // With clicks disabled the state changes silently.
  box->SetClicksDisabled(true);
  box->SetChecked(false);
  box->SetClicksDisabled(false);
  EXPECT_FALSE(box->Checked());
  // Still 3 after clicks are enabled again, so the silent change is not reported late.
  EXPECT_EQ(Events.size(), 3u);
}

TEST_F(CheckBoxTest, ClicksCycleThroughGrayedOnlyWhenAllowed) {
  struct TCase {
    bool AllowGrayed;
    std::vector<TCheckBoxState> States;
  };
  // States lists what each click leaves, starting from an unchecked box. With graying allowed the
  // fourth click shows the cycle wrapping round to grayed. The check list box has another order:
  // there checked comes before grayed.
  const TCase cases[] = {
      {false, {cbChecked, cbUnchecked, cbChecked}},
      {true, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}},
  };
  for (const TCase& c : cases) {
    TCheckBox* box = MakeBox();
    box->SetAllowGrayed(c.AllowGrayed);
    std::vector<TCheckBoxState> seen;
    for (size_t I = 0; I < c.States.size(); ++I) {
      H.Click(box->Handle());
      seen.push_back(box->State());
    }
    EXPECT_EQ(seen, c.States) << "AllowGrayed " << c.AllowGrayed;
    // MakeBox puts each box at the same spot, so the old one goes before the next case; otherwise
    // two would lie under the same click.
    rtl::Free(box);
  }
}

TEST_F(CheckBoxTest, SpaceTogglesTheFocusedBoxAndAReleaseOutsideDoesNot) {
  TCheckBox* box = MakeBox();
  Form->SetActiveControl(box);
  H.Press(win::VK_SPACE);
  EXPECT_TRUE(box->Checked());
  H.MouseDown(At(box, 5, 5));
  // 300 is well beyond the 120-pixel width, so the button is released off the box. The check set
  // by Space and the count of 1 must both survive.
  H.MoveTo(At(box, 300, 5));
  H.MouseUp(At(box, 300, 5));
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(Events.size(), 1u);
}

TEST_F(CheckBoxTest, TheWindowsCheckMessagesShowAndAnswerTheStateWithoutAClick) {
  TCheckBox* box = MakeBox();
  win::HWND wnd = box->Handle();
  // Nothing here turns AllowGrayed on, yet the message can still set the grayed state.
  win::SendMessage(wnd, win::BM_SETCHECK, win::BST_INDETERMINATE, 0);
  EXPECT_EQ(box->State(), cbGrayed);
  EXPECT_EQ(win::SendMessage(wnd, win::BM_GETCHECK, 0, 0), static_cast<win::LRESULT>(win::BST_INDETERMINATE));
  box->SetChecked(true);
  EXPECT_EQ(win::SendMessage(wnd, win::BM_GETCHECK, 0, 0), static_cast<win::LRESULT>(win::BST_CHECKED));
  // The single "click" comes from SetChecked(true), which turned grayed into checked; BM_SETCHECK
  // added none.
  EXPECT_EQ(Events, std::vector<std::string>{"click"});
}

TEST_F(CheckBoxTest, TheBoxStandsLeftOfTheCaptionOrAtTheRightEdgeWithTheCaptionOnTheLeft) {
  // The box's well is white; the face around it is not.
  constexpr gfx::COLORREF kWhite = 0xFFFFFF;
  auto* panel = Make<TPanel>(0, 0, 400, 300);
  panel->SetBevelOuter(bvNone);
  // The alignment names the caption's side: taRightJustify means caption on the right and box on
  // the left.
  for (TAlignment alignment : {taRightJustify, taLeftJustify}) {
    auto* box = Make<TCheckBox>(20, 20, 120, 17, panel);
    box->SetAlignment(alignment);
    H.Pump();
    std::unique_ptr<gfx::TSurface> image = H.Snapshot(Form->Handle());
    gfx::TPoint origin{};
    win::ClientToScreen(box->Handle(), origin);
    gfx::TRect window{};
    win::GetWindowRect(Form->Handle(), window);
    // The pixels are counted from the window's corner, frame included, so screen positions are
    // made relative to it. Row 8 is the middle of the 17-pixel height; columns 6 and 113 lie
    // equally far from the two ends of the 120-pixel width.
    const int y = origin.Y - window.Top + 8;
    const int left = origin.X - window.Left + 6;
    const int right = origin.X - window.Left + 120 - 7;
    // Both ends are checked each time, so a box drawn at both ends or at neither fails too.
    EXPECT_EQ(image->Pixel(left, y) == kWhite, alignment == taRightJustify);
    EXPECT_EQ(image->Pixel(right, y) == kWhite, alignment == taLeftJustify);
    rtl::Free(box);
  }
}

TEST_F(CheckBoxTest, CheckingARadioButtonUnchecksItsSiblingsAndFiresOnlyItsOwnClick) {
  auto* group = Make<TGroupBox>(10, 10, 200, 120);
  std::vector<TRadioButton*> radios;
  for (int I = 0; I < 3; ++I) {
    auto* radio = Make<TRadioButton>(10, 20 + 25 * I, 150, 17, group);
    radio->SetOnClick(Record(I == 0 ? "r0" : I == 1 ? "r1" : "r2"));
    radios.push_back(radio);
  }
  // A radio button of another parent is another group.
  auto* outside = Make<TRadioButton>(220, 20, 100, 17);
  // Checked beforehand, so that it would visibly lose its mark if the group's changes reached
  // beyond their parent.
  outside->SetChecked(true);
  Events.clear();

  radios[0]->SetChecked(true);
  EXPECT_EQ(Events, std::vector<std::string>{"r0"});
  H.Click(radios[2]->Handle());
  EXPECT_FALSE(radios[0]->Checked());
  EXPECT_FALSE(radios[1]->Checked());
  EXPECT_TRUE(radios[2]->Checked());
  EXPECT_TRUE(outside->Checked());
  // The click on the third button also unchecked the first, yet no second "r0" appears.
  EXPECT_EQ(Events, (std::vector<std::string>{"r0", "r2"}));
  // The checked one is the group's tab stop.
  EXPECT_TRUE(radios[2]->TabStop());
  EXPECT_FALSE(radios[0]->TabStop());
  // Unchecking fires nothing.
  radios[2]->SetChecked(false);
  EXPECT_EQ(Events.size(), 2u);
}

TEST_F(CheckBoxTest, TheAcceleratorFocusesAndTogglesABoxOrChecksARadioButton) {
  TCheckBox* box = MakeBox();
  box->SetCaption(u"&Keep");
  auto* radio = Make<TRadioButton>(10, 40, 150, 17);
  radio->SetCaption(u"&Merge");
  radio->SetOnClick(Record("radio"));
  auto* other = Make<TButton>(10, 70, 75, 25);
  Form->SetActiveControl(other);
  // The focus starts on another button, so one accelerator has to move it and toggle the box as
  // well.
  H.Press('K', win::headless::ksAlt);
  EXPECT_TRUE(box->Focused());
  EXPECT_TRUE(box->Checked());
  H.Press('K', win::headless::ksAlt);
  EXPECT_FALSE(box->Checked());
  H.Press('M', win::headless::ksAlt);
  EXPECT_TRUE(radio->Focused());
  EXPECT_TRUE(radio->Checked());
  EXPECT_EQ(Events, (std::vector<std::string>{"click", "click", "radio"}));
  // A disabled one cannot take the focus and stays as it is.
  radio->SetChecked(false);
  box->SetEnabled(false);
  // The second Alt+K left the box unchecked, so a toggle here would show as checked.
  H.Press('K', win::headless::ksAlt);
  EXPECT_FALSE(box->Checked());
}

TEST_F(CheckBoxTest, TheArrowKeysMoveThroughRadioButtonsAndCheckThem) {
  std::vector<TRadioButton*> radios;
  for (int I = 0; I < 2; ++I) radios.push_back(Make<TRadioButton>(10, 10 + 25 * I, 150, 17));
  radios[0]->SetChecked(true);
  Form->SetActiveControl(radios[0]);
  // One key press does three things: it moves the focus, checks the new button and unchecks the
  // old one.
  H.Press(win::VK_DOWN);
  EXPECT_TRUE(radios[1]->Focused());
  EXPECT_TRUE(radios[1]->Checked());
  EXPECT_FALSE(radios[0]->Checked());
}

}  // namespace

// Forms file a check box's state by name.
TEST(CheckBoxStateNames, AreTheEnumerationsMembers) {
  const rtl::TEnumInfo* info = rtl::EnumInfoOf<ui::TCheckBoxState>();
  // The names stand in the order of their values, and ValueOf goes back from name to value, so
  // renaming or reordering a member shows up here.
  EXPECT_EQ(info->Names, (std::vector<rtl::String>{u"cbUnchecked", u"cbChecked", u"cbGrayed"}));
  EXPECT_EQ(info->ValueOf(u"cbGrayed"), static_cast<rtl::Integer>(ui::cbGrayed));
}
