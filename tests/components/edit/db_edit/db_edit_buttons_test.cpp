// The edit's buttons box: sizes, separators, the side it sits on, and which button acts
// by default.

#include <gtest/gtest.h>

#include "components/edit/db_edit/db_edit.h"
#include "components/edit/edit_services.h"
#include "components/tools/buttons/button_painting.h"
#include "platform/gfx/metrics.h"
#include "platform/win/messages.h"
#include "tests/components/edit/db_edit/db_edit_fixture.h"

namespace {

using namespace vd;
using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;

// Builds an edit with MakeWithButton, changes one setting, and reads the buttons box straight
// after, with no message pump in between, so the box must have its new layout as soon as a setter
// returns. Text margins are read back from the edit window itself, which shows that the box and
// the text area agree.
class DBEditButtonsTest : public DBEditTest {
 protected:
  // An edit whose client area is ClientHeight pixels high, its main button shown.
  TProbeEdit* MakeWithButton(int ClientHeight, int ButtonWidth, bool Flat = false) {
    TProbeEdit* edit = MakeEdit();
    edit->SetAutoSize(false);
    edit->SetFlat(Flat);
    // The difference between Height and ClientHeight is the frame. It is measured after SetFlat,
    // so whatever frame that setting leaves is counted: with a frame of 4 pixels, a ClientHeight
    // of 20 needs a Height of 24.
    edit->SetHeight(ClientHeight + (edit->Height() - edit->ClientHeight()));
    edit->EditButton()->SetWidth(ButtonWidth);
    edit->EditButton()->SetVisible(true);
    return edit;
  }
  static TEditButtonsBoxVd* Box(TProbeEdit* Edit) { return Edit->ButtonsBox(); }
};

TEST_F(DBEditButtonsTest, ButtonHeightsAndWidths) {
  // At width 17 a client height of 20 stays under the limit of 26, so the button fills the client
  // area. Width 0 asks for a default: the system scroll bar width in a framed edit,
  // DefaultEditButtonWidth in a flat one.
  struct {
    int ClientHeight, Width;
    bool Flat;
    int ExpectedWidth, ExpectedHeight;
  } const cases[] = {
      // 30 exceeds Round(17 * 1.5) = 26: the button's own height rule.
      {30, 17, false, 17, DefaultButtonHeightVd(17, false)},
      {20, 17, false, 17, 20},
      {20, 0, false, gfx::GetSystemMetrics(gfx::SM_CXVSCROLL), 20},
      {12, 0, true, DefaultEditButtonWidth, 12},
  };
  for (const auto& c : cases) {
    TProbeEdit* edit = MakeWithButton(c.ClientHeight, c.Width, c.Flat);
    const TEditButtonControlLineRec& line = Box(edit)->BtnCtlList().at(0);
    EXPECT_EQ(line.EditButtonControl->Width(), c.ExpectedWidth) << c.ClientHeight << " " << c.Width;
    EXPECT_EQ(Box(edit)->ButtonHeight(), c.ExpectedHeight) << c.ClientHeight << " " << c.Width;
    rtl::Free(edit);
  }
}

TEST_F(DBEditButtonsTest, AnInvisibleOnlyButtonLeavesTheTextTheWholeWidth) {
  TProbeEdit* edit = MakeWithButton(17, 15);
  ui::TRect r{};
  // EM_GETRECT fills r with the text's formatting rectangle in client coordinates, so r.Right is
  // where the text must stop.
  edit->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  EXPECT_EQ(r.Right, edit->ClientWidth() - 15);
  EXPECT_TRUE(Box(edit)->Visible());
  edit->EditButton()->SetVisible(false);
  EXPECT_FALSE(Box(edit)->Visible());
  edit->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  EXPECT_EQ(r.Right, edit->ClientWidth());
  // A password edit shows a single line, and its text keeps off the buttons all the same.
  edit->SetPasswordChar(u'*');
  edit->EditButton()->SetVisible(true);
  edit->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  EXPECT_EQ(r.Right, edit->ClientWidth() - 15);
}

TEST_F(DBEditButtonsTest, AFlatUnthemedRowHasSeparatorsAndGivesUpAPixel) {
  // The widths below hold only without themes, so a themed run stops here.
  ASSERT_FALSE(StyleServicesEnabledVd());
  TProbeEdit* edit = MakeWithButton(17, 15, true);
  edit->EditButtons()->Add()->SetWidth(12);
  const auto& lines = Box(edit)->BtnCtlList();
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    EXPECT_TRUE(line.ButtonLine->Visible());
    EXPECT_EQ(line.ButtonLine->Width(), 1);
  }
  // The second button starts after the first one's 15 pixels and its 1 pixel separator.
  EXPECT_EQ(lines[1].EditButtonControl->Left(), 16);
  // 15 + 1 + 12 + 1 makes 29, less the pixel given up, so 28; without separators the row is
  // plainly 27.
  EXPECT_EQ(Box(edit)->ButtonsWidth(), 15 + 1 + 12 + 1 - 1);
  edit->SetFlat(false);
  EXPECT_FALSE(Box(edit)->BtnCtlList()[0].ButtonLine->Visible());
  EXPECT_EQ(Box(edit)->ButtonsWidth(), 15 + 12);
}

TEST_F(DBEditButtonsTest, RightToLeftPutsTheRowAtTheLeft) {
  TProbeEdit* edit = MakeWithButton(17, 15);
  EXPECT_EQ(Box(edit)->Left(), edit->ClientWidth() - 15);
  edit->RightToLeft = true;
  // RightToLeft is a plain field that UseRightToLeftAlignment reads, so setting it moves nothing
  // until the window is made again.
  edit->RecreateWnd();
  EXPECT_EQ(Box(edit)->Left(), 0);
  ui::TRect r{};
  edit->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  EXPECT_EQ(r.Left, 15);
}

TEST_F(DBEditButtonsTest, TheDefaultActionButton) {
  TProbeEdit* edit = MakeEdit();
  TEditButtonVd* extra = edit->EditButtons()->Add();
  edit->HandleNeeded();
  // The main button acts by default while shown; an extra one while nothing else acts.
  EXPECT_EQ(edit->GetFirstDefaultActionEditButton(), extra);
  edit->EditButton()->SetVisible(true);
  EXPECT_EQ(edit->GetFirstDefaultActionEditButton(), edit->EditButton());
  edit->EditButton()->SetVisible(false);
  // A click handler takes the extra button out of the default choice, and with the main button
  // hidden nothing is left. An explicit SetDefaultAction(true) brings it back despite the handler.
  extra->SetOnClick([](rtl::TObject*, bool&) {});
  EXPECT_EQ(edit->GetFirstDefaultActionEditButton(), nullptr);
  extra->SetDefaultAction(true);
  EXPECT_EQ(edit->GetFirstDefaultActionEditButton(), extra);
}

}  // namespace
