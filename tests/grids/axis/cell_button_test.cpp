// Cell buttons pressed on the virtual clock: auto-repeat, the halves of up/down buttons,
// the pressed look, disabled buttons, menus and their repress guard, forms still closing,
// release inside and outside, the shortcut's press at the current cell, and list steps.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/menus.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "grids/axis/bars/axis_bar_drop_down_params.h"
#include "tests/grids/axis/axis_paint_fixture.h"
#include "tests/grids/axis/stand_in_drop_down_form.h"

using namespace vd;
using gfx::TRect;
using vd_test::AxisPaintTest;
using vd_test::TTestCellButtonVd;

namespace {

// Records where it was asked to show instead of showing, and what the button looked like.
class TRecordingMenu : public ui::TPopupMenu {
 public:
  using ui::TPopupMenu::TPopupMenu;
  void Popup(int X, int Y) override {
    Shown.push_back({X, Y});
    if (WhileShown) WhileShown();
  }
  std::vector<gfx::TPoint> Shown;
  std::function<void()> WhileShown;
};

class CellButtons : public AxisPaintTest {
 protected:
  CellButtons() {
    Bars({u"a"});
    Button = static_cast<TTestCellButtonVd*>(Grid->Bar(0)->CellButtons()->Add());
    Button->SetWidth(14);
    Button->SetDefaultAction(true);
    Button->Clock = [this] { return H.Clock().MonotonicMs() - Start; };
    Button->SetOnClick([this](rtl::TObject*, bool&) { Grid->ButtonLog.push_back("click"); });
    Button->SetOnMouseClick([this](TCustomDBAxisGridVd*, TAxisBarVd*, TCellButtonVd*, ui::TMouseButton,
                                   ui::TShiftState, const gfx::TPoint&, TCellButtonMouseParamsVd* P, bool&) {
      Grid->ButtonLog.push_back("mouse click " + std::to_string(P->Cell.X) + "," + std::to_string(P->Cell.Y));
    });
    Button->SetOnDraw([this](TCustomDBAxisGridVd*, TAxisBarVd*, TCellButtonVd*, gfx::TCanvas*, const TGridCoord& Cell,
                             const TGridCoord&, const TRect&, TCellButtonDrawParamsVd* P, bool&) {
      Drawn.push_back({Cell.Y, P->DownButton, P->Pressed, P->Enabled, P->DrawButtonBack, P->Transparency,
                       P->ImageList});
    });
  }
  TInCellPlaceBoxVd* Box(rtl::Integer Row = 1) {
    return Grid->GetCellPlaceBox(1, Row)->FindChildBoxByControl(Button);
  }
  void Press(int Y, rtl::Integer Row = 1) {
    Grid->SetPressedCell({1, Row});
    Button->InCellMouseDown(1, Row, 3, Y, {}, ui::mbLeft, Box(Row));
  }
  void Release(int X = 3, int Y = 3, rtl::Integer Row = 1) {
    Button->InCellMouseUp(1, Row, X, Y, {}, ui::mbLeft, Box(Row));
  }
  std::vector<std::uint64_t> StepTimes() const {
    std::vector<std::uint64_t> out;
    for (const auto& s : Button->Steps) out.push_back(s.first);
    return out;
  }
  struct TDrawn {
    rtl::Integer Row, Down;
    bool Pressed, Enabled, Back;
    rtl::Integer Transparency;
    gfx::TCustomImageList* Images;
  };
  // How the button of the first row was drawn last.
  TDrawn DrawnFirstRow() {
    Drawn.clear();
    Paint();
    for (const TDrawn& d : Drawn)
      if (d.Row == 1) return d;
    return TDrawn{};
  }

  TTestCellButtonVd* Button = nullptr;
  std::uint64_t Start = H.Clock().MonotonicMs();
  std::vector<TDrawn> Drawn;
};

TEST_F(CellButtons, HoldingTheUpperHalfStepsAtOnceThenAfter400AndEvery100UntilRelease) {
  Button->SetStyle(ebsUpDownVd);
  Press(2);
  H.Advance(650);
  Release();
  H.Advance(500);
  EXPECT_EQ(StepTimes(), (std::vector<std::uint64_t>{0, 400, 500, 600}));
  for (const auto& s : Button->Steps) EXPECT_EQ(s.second, 1.0);
  EXPECT_EQ(Button->UpDownButtonNum(), 0);
}

// A release the grid takes elsewhere, or a cancelled mode, ends the press for the grid; the
// button must not go on stepping the value by itself.
TEST_F(CellButtons, ARepeatStopsOnceTheGridNoLongerHoldsThePress) {
  Button->SetStyle(ebsUpDownVd);
  const struct {
    const char* How;
    std::function<void()> End;
  } cases[] = {
      {"released outside the data area", [this] { Grid->SetMouseDownInCellPlaceBox(nullptr); }},
      {"mode cancelled", [this] { Grid->Perform(win::WM_CANCELMODE, 0, 0); }},
  };
  for (const auto& c : cases) {
    Button->Steps.clear();
    Press(2);
    H.Advance(450);
    ASSERT_EQ(Button->Steps.size(), 2u) << c.How;
    c.End();
    H.Advance(1000);
    EXPECT_EQ(Button->Steps.size(), 2u) << c.How;
    EXPECT_FALSE(Button->Timer()->Enabled()) << c.How;
    EXPECT_EQ(Button->UpDownButtonNum(), 0) << c.How;
  }
}

TEST_F(CellButtons, TheHalvesOfAnUpDownButtonStepUpDownAndOnTheMiddleLineDown) {
  Button->SetStyle(ebsUpDownVd);
  // The button is 16 high: rows 0-7 are the upper half, 8 the middle line, 9-15 the lower.
  struct {
    int Y;
    rtl::Integer Half;
    double Step;
  } const cases[] = {{7, 1, 1}, {8, 0, -1}, {9, 2, -1}};
  for (const auto& c : cases) {
    Button->Steps.clear();
    Press(c.Y);
    EXPECT_EQ(Button->UpDownButtonNum(), c.Half) << c.Y;
    EXPECT_EQ(DrawnFirstRow().Down, c.Half) << c.Y;
    Release();
    ASSERT_EQ(Button->Steps.size(), 1u);
    EXPECT_EQ(Button->Steps[0].second, c.Step) << c.Y;
  }
}

TEST_F(CellButtons, ListBarsStepByOneWhateverTheIncrement) {
  Button->SetStyle(ebsUpDownVd);
  TAxisBarVd* bar = Grid->Bar(0);
  bar->SetIncrement(2);
  auto images = rtl::MakeOwned<gfx::TImageList>(nullptr, 8, 8);
  struct {
    const char* Kind;
    std::function<void()> Setup;
    double Up, Down;
  } const cases[] = {
      {"number", [] {}, 2, -2},
      {"key list", [&] {
         bar->SetImageList(images.get());
         bar->KeyList()->Add(u"1");
         bar->KeyList()->Add(u"2");
       }, 1, -1},
      {"pick list", [&] {
         bar->SetImageList(nullptr);
         bar->KeyList()->Clear();
         bar->PickList()->Add(u"1");
       }, 1, -1},
  };
  for (const auto& c : cases) {
    c.Setup();
    Button->Steps.clear();
    Press(2);
    Release();
    Press(12);
    Release();
    ASSERT_EQ(Button->Steps.size(), 2u) << c.Kind;
    EXPECT_EQ(Button->Steps[0].second, c.Up) << c.Kind;
    EXPECT_EQ(Button->Steps[1].second, c.Down) << c.Kind;
  }
}

TEST_F(CellButtons, ANotPressableButtonReportsThePressButIsDrawnUp) {
  Button->SetStyle(ebsEllipsisVd);
  Press(3);
  TDrawn d = DrawnFirstRow();
  EXPECT_TRUE(d.Pressed);
  EXPECT_EQ(d.Down, 1);
  Button->SetPressable(false);
  d = DrawnFirstRow();
  EXPECT_TRUE(d.Pressed);
  EXPECT_EQ(d.Down, 0);
  // Another cell's press is not this one's.
  Grid->SetPressedCell({1, 2});
  EXPECT_FALSE(DrawnFirstRow().Pressed);
}

TEST_F(CellButtons, ADisabledButtonIgnoresPressesAndShowsItsDisabledImages) {
  auto normal = rtl::MakeOwned<gfx::TImageList>(nullptr, 8, 8);
  auto disabled = rtl::MakeOwned<gfx::TImageList>(nullptr, 8, 8);
  Button->Images()->SetNormalImages(normal.get());
  Button->Images()->SetDisabledImages(disabled.get());
  Button->SetStyle(ebsUpDownVd);
  EXPECT_EQ(DrawnFirstRow().Images, normal.get());
  for (int way = 0; way < 2; ++way) {
    if (way == 0)
      Button->SetOnGetEnabledState([](TCustomDBAxisGridVd*, TAxisBarVd*, TCellButtonVd*, bool& E) { E = false; });
    else
      Table.DataSet->Close();
    Press(2);
    EXPECT_TRUE(Button->Steps.empty());
    EXPECT_EQ(Grid->MouseDownInCellPlaceBox(), nullptr);
    EXPECT_TRUE(Grid->ButtonLog.empty());
    if (way == 0) {
      const TDrawn d = DrawnFirstRow();
      EXPECT_FALSE(d.Enabled);
      EXPECT_EQ(d.Images, disabled.get());
      Button->SetOnGetEnabledState(nullptr);
    }
  }
}

TEST_F(CellButtons, AMenuClosedByAPressOnItsButtonIsNotReopenedWithin100Ms) {
  auto* menu = rtl::Create<TRecordingMenu>(Owner);
  Button->SetDropdownMenu(menu);
  Button->SetStyle(ebsDropDownVd);
  std::vector<std::pair<bool, rtl::Integer>> whileShown;
  menu->WhileShown = [&] { whileShown.push_back({Button->PersistentDown(), DrawnFirstRow().Down}); };
  Press(3);
  ASSERT_EQ(menu->Shown.size(), 1u);
  // Below the button, from its left edge, on the screen.
  const TRect cell = Grid->CellRect(1, 1);
  EXPECT_EQ(menu->Shown[0], Grid->ClientToScreen({cell.Left + Box()->CtrlClientRect().Left, cell.Bottom - 1}));
  // Drawn down on the current row while the menu shows.
  ASSERT_EQ(whileShown.size(), 1u);
  EXPECT_TRUE(whileShown[0].first);
  EXPECT_EQ(whileShown[0].second, 1);
  EXPECT_FALSE(Button->PersistentDown());
  EXPECT_TRUE(Button->WaitingForRepress());
  // The menu took the press: no default action.
  EXPECT_TRUE(Grid->ButtonLog.empty());
  // The press that closed the menu, at once: no second menu.
  H.Advance(50);
  Press(3);
  EXPECT_EQ(menu->Shown.size(), 1u);
  H.Advance(60);
  EXPECT_FALSE(Button->WaitingForRepress());
  Press(3);
  EXPECT_EQ(menu->Shown.size(), 2u);
}

TEST_F(CellButtons, APressThatOpensTheCellsFormKeepsTheButtonDownOnTheCurrentRowUntilItCloses) {
  Button->SetStyle(ebsEllipsisVd);
  auto* form = rtl::Create<vd_test::TParamsStandInForm>(Owner);
  dynamic_cast<TAxisBarDropDownFormCallParamsVd*>(Button->DropDownFormParams())->SetDropDownForm(form);
  Grid->SetRow(1);
  Press(3);
  EXPECT_TRUE(Button->PersistentDown());
  // The form took the press: no default action.
  EXPECT_TRUE(Grid->ButtonLog.empty());
  Release(14, 3);
  Grid->SetPressedCell({-1, -1});
  EXPECT_EQ(DrawnFirstRow().Down, 1);
  form->Finish(false);
  EXPECT_FALSE(Button->PersistentDown());
  EXPECT_EQ(DrawnFirstRow().Down, 0);
  H.Pump();
}

TEST_F(CellButtons, NoRepressGuardStartsWhileARepeatRuns) {
  Button->SetStyle(ebsUpDownVd);
  Press(2);
  Button->StartRepressGuard(Box());
  EXPECT_FALSE(Button->WaitingForRepress());
  H.Advance(450);
  EXPECT_EQ(Button->Steps.size(), 2u);
  Release();
}

TEST_F(CellButtons, APressWhileTheCellsFormIsStillClosingDoesNotActAgain) {
  Button->SetStyle(ebsEllipsisVd);
  TInCellPlaceBoxVd* box = Box();
  win::PostMessage(Grid->Handle(), win::WM_USER, reinterpret_cast<win::WPARAM>(Grid->Handle()),
                   reinterpret_cast<win::LPARAM>(box));
  EXPECT_TRUE(Grid->IsDropDownCloseQueued(box));
  EXPECT_FALSE(Grid->IsDropDownCloseQueued(Box(2)));
  Press(3);
  Release();
  EXPECT_EQ(Grid->ButtonLog, (std::vector<std::string>{"click", "mouse click 1,1"}));
  H.Pump();
  EXPECT_FALSE(Grid->IsDropDownCloseQueued(box));
}

TEST_F(CellButtons, AReleaseInsideClicksThenTellsTheOwnerThenActsAndOutsideNothing) {
  Button->SetStyle(ebsEllipsisVd);
  Press(3);
  Release(13, 15);
  EXPECT_EQ(Grid->ButtonLog,
            (std::vector<std::string>{"default down", "click", "mouse click 1,1", "default click"}));
  Grid->ButtonLog.clear();
  Press(3);
  Release(14, 3);
  Release(3, -1);
  EXPECT_EQ(Grid->ButtonLog, (std::vector<std::string>{"default down"}));
}

TEST_F(CellButtons, TheShortcutActsAtTheCurrentCellBroughtIntoViewFirst) {
  Button->SetStyle(ebsEllipsisVd);
  Grid->SetRowCount(60);
  Grid->SetRow(1);
  Button->DoDownUpAction();
  EXPECT_EQ(Grid->ButtonLog, (std::vector<std::string>{"default down", "click", "mouse click 1,1", "default click"}));

  // The current cell scrolled out of view: the buffer holds no box for it, and any box
  // taken by slot would be another cell's.
  Grid->ButtonLog.clear();
  Grid->SetRow(50);
  Grid->SetTopRow(1);
  ASSERT_GT(50, Grid->VertAxis()->RolLastVisCel() + Grid->FixedRowCount());
  Button->DoDownUpAction();
  EXPECT_EQ(Grid->ButtonLog, (std::vector<std::string>{"default down", "click", "mouse click 1,50", "default click"}));
  EXPECT_LE(Grid->TopRow(), 50);
  EXPECT_GE(Grid->VertAxis()->RolLastVisCel() + Grid->FixedRowCount(), 50);

  // A button that has no place in the cell does nothing.
  Grid->ButtonLog.clear();
  Button->SetVisible(false);
  Grid->Invalidate();
  Button->DoDownUpAction();
  EXPECT_TRUE(Grid->ButtonLog.empty());
}

TEST_F(CellButtons, TheBackgroundAndTransparencyFollowWhenTheButtonBackIsDrawn) {
  Grid->ButtonTransparency = 40;
  struct {
    TEditButtonDrawBackTimeVd Time;
    bool Back;
    rtl::Integer Transparency;
  } const cases[] = {{edbtAlwaysVd, true, 40}, {edbtNeverVd, false, 0}, {edbtWhenHotVd, false, 0}};
  for (const auto& c : cases) {
    Button->SetDrawBackTime(c.Time);
    const TDrawn d = DrawnFirstRow();
    EXPECT_EQ(d.Back, c.Back) << c.Time;
    EXPECT_EQ(d.Transparency, c.Transparency) << c.Time;
  }
  // Down on the current row while its menu or form is open: opaque, with its back.
  Button->SetDrawBackTime(edbtWhenHotVd);
  Button->SetPersistentDown(true);
  Grid->SetRow(1);
  const TDrawn d = DrawnFirstRow();
  EXPECT_EQ(d.Down, 1);
  EXPECT_TRUE(d.Back);
  EXPECT_EQ(d.Transparency, 0);
}

TEST_F(CellButtons, AnEditButtonShownInTheCellIsTranslucentOnlyWithItsBackAlways) {
  Grid->ButtonTransparency = 40;
  Grid->Bar(0)->SetAlwaysShowEditButton(true);
  TEditButtonVd* edit = Grid->Bar(0)->EditButtons()->Add();
  edit->SetWidth(12);
  struct {
    TEditButtonDrawBackTimeVd Time;
    int Blends;
  } const cases[] = {{edbtAlwaysVd, 1}, {edbtNeverVd, 0}, {edbtWhenHotVd, 0}};
  Button->SetDrawBackTime(edbtNeverVd);
  for (const auto& c : cases) {
    edit->SetDrawBackTime(c.Time);
    int blends = 0;
    for (const gfx::TDrawRecord& r : Inside(Paint(), TRect{80, 20, 160, 40}))
      blends += r.Kind == gfx::dkAlphaBlend && r.Flags == 153;
    EXPECT_EQ(blends, c.Blends) << c.Time;
  }
  // With the mouse over it, even a button whose back is always drawn paints opaque.
  edit->SetDrawBackTime(edbtAlwaysVd);
  TRect r = Grid->GetCellPlaceBox(1, 1)->FindChildBoxByControl(edit)->CtrlClientRect();
  gfx::OffsetRect(r, 80, 20);
  for (int dy : {1, 0}) H.MoveTo(At(Grid, r.Left + 2, r.Top + 2 + dy));
  ASSERT_TRUE(Grid->IsMouseInRect(r));
  int blends = 0;
  for (const gfx::TDrawRecord& rec : Inside(Paint(), TRect{80, 20, 160, 40})) blends += rec.Kind == gfx::dkAlphaBlend;
  EXPECT_EQ(blends, 0);
}

}  // namespace

// The button's timer calls back into it: a button taken away while it repeats takes the timer
// with it, so that no later tick reaches the freed button.
TEST_F(CellButtons, AButtonTakenAwayWhileItRepeatsLeavesNoTickBehind) {
  Button->SetStyle(ebsUpDownVd);
  Press(2);
  H.Advance(450);
  ASSERT_NE(Button->Timer(), nullptr);
  ASSERT_TRUE(Button->Timer()->Enabled());
  rtl::Free(Button);
  Button = nullptr;
  H.Advance(500);
  EXPECT_EQ(Grid->Bar(0)->CellButtons()->Count(), 0);
}

TEST_F(CellButtons, AButtonTakenAwayIsNeitherDrawnNorPressedAgain) {
  Button->SetStyle(ebsUpDownVd);
  ASSERT_EQ(DrawnFirstRow().Row, 1);
  Press(2);
  rtl::Free(Button);
  Button = nullptr;
  Drawn.clear();
  Paint();
  EXPECT_TRUE(Drawn.empty());
  Grid->Perform(win::WM_CANCELMODE, 0, 0);
}
