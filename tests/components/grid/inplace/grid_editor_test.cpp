// The grid's side of editing: typed characters and Enter at the grid, the focus passing
// between grid and editor, leaving the grid, the font, a cell that refuses its text, the
// grid freed while a form of its editor is active, and the held cell following moves and
// deletions.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "components/grid/grid.h"
#include "components/grid/inplace/inplace_edit.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/components/grid/inplace/inplace_edit_fixture.h"

namespace {

using namespace vd;
using vd_test::TEditGridTest;

class GridEditorTest : public TEditGridTest {};

TEST_F(GridEditorTest, ARefusedCharacterBeeps) {
  Grid->RefusedKeys = u"q";
  ShowEditor();
  const int beeps = win::BeepCount();
  H.Type(u"aqb");
  EXPECT_EQ(Grid->Cell(1, 1), u"ab");
  EXPECT_EQ(win::BeepCount(), beeps + 1);
}

TEST_F(GridEditorTest, ACharacterTypedAtTheGridOpensTheEditorWithIt) {
  Grid->Cells[{1, 1}] = u"old";
  ASSERT_EQ(win::GetFocus(), Grid->Handle());
  H.Type(u"n");
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_TRUE(Grid->EditorShown());
  EXPECT_EQ(Grid->Cell(1, 1), u"n");
  // Backspace opens it too and is typed there.
  Grid->SetEditorMode(false);
  H.Press(win::VK_BACK);
  EXPECT_TRUE(Grid->EditorShown());
  EXPECT_EQ(Grid->Cell(1, 1), u"");

  // Without editing, or on a cell the last load made read-only, a character is only a key.
  Grid->SetEditorMode(false);
  Grid->SetOptions(kGridDefaultOptions - TGridOptionsVd{goEditingVd});
  H.Type(u"x");
  EXPECT_FALSE(Grid->EditorMode());
  Grid->SetOptions(kGridDefaultOptions);
  Grid->Limit = -1;
  Grid->ShowEditor();
  Grid->SetEditorMode(false);
  Grid->SetFocus();
  H.Type(u"x");
  EXPECT_FALSE(Grid->EditorMode());
}

TEST_F(GridEditorTest, EnterAtTheGridTogglesTheEditor) {
  EXPECT_EQ(Grid->Perform(win::CM_WANTSPECIALKEY, win::VK_RETURN, 0), 1);
  H.Press(win::VK_RETURN);
  EXPECT_TRUE(Grid->EditorShown());
  // In the editor Enter reaches the grid first, which closes it.
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_FALSE(Grid->EditorShown());
  EXPECT_EQ(win::GetFocus(), Grid->Handle());

  Grid->SetOptions(kGridDefaultOptions - TGridOptionsVd{goEditingVd});
  EXPECT_EQ(Grid->Perform(win::CM_WANTSPECIALKEY, win::VK_RETURN, 0), 0);
  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Grid->EditorMode());
}

TEST_F(GridEditorTest, F2AtTheGridOpensTheEditor) {
  H.Press(win::VK_F2);
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_TRUE(Grid->EditorShown());
}

TEST_F(GridEditorTest, TheFocusPassesBetweenGridAndEditor) {
  auto* other = Make<ui::TEdit>(0, 250, 100, 20);
  Grid->Cells[{1, 1}] = u"abc";
  Grid->SetOptions(kGridDefaultOptions + TGridOptionsVd{goAlwaysShowEditorVd});
  ShowEditor();
  ASSERT_EQ(win::GetFocus(), Grid->Core()->Handle());

  // From the editor to the grid: the grid leaves the editor where it is.
  win::SetFocus(Grid->Handle());
  EXPECT_EQ(win::GetFocus(), Grid->Handle());
  EXPECT_TRUE(Grid->EditorShown());
  // Moved away by the grid itself, the editor stays too.
  Grid->Log.clear();
  Grid->SetFocusInternally(other);
  EXPECT_TRUE(Grid->EditorShown());
  EXPECT_TRUE(Grid->Log.empty());
  // From elsewhere to the grid: the editor takes the focus on.
  win::SetFocus(Grid->Handle());
  EXPECT_EQ(win::GetFocus(), Grid->Core()->Handle());
  // From the grid to another window: the text goes back and the editor hides.
  win::SetFocus(Grid->Handle());
  Grid->Log.clear();
  win::SetFocus(other->Handle());
  EXPECT_FALSE(Grid->EditorShown());
  EXPECT_EQ(Grid->Log, (std::vector<std::string>{"set 1:1 abc"}));
}

TEST_F(GridEditorTest, LeavingTheGridEndsEditingUnlessTheEditorAlwaysShows) {
  auto* other = Make<ui::TEdit>(0, 250, 100, 20);
  for (bool always : {false, true}) {
    Grid->SetOptions(always ? kGridDefaultOptions + TGridOptionsVd{goAlwaysShowEditorVd} : kGridDefaultOptions);
    Grid->SetFocus();
    ShowEditor();
    other->SetFocus();
    H.Pump();
    EXPECT_EQ(Grid->EditorMode(), always) << always;
    EXPECT_EQ(Grid->EditorShown(), always) << always;
  }
}

TEST_F(GridEditorTest, TheEditorTakesTheGridsFont) {
  ShowEditor();
  gfx::TFont own;
  own.SetSize(20);
  Grid->Editor()->SetFont(&own);
  Grid->Font()->SetName(u"DejaVu Serif");
  Grid->Font()->SetSize(14);
  EXPECT_EQ(Grid->Editor()->Font()->Size(), 14);
  EXPECT_EQ(Grid->Editor()->Font()->Name(), u"DejaVu Serif");
}

TEST_F(GridEditorTest, TheEditorFollowsItsCellWhenTheGridScrolls) {
  Grid->SetRowCount(40);
  Grid->MoveCurrent(1, 3, true, false);
  ShowEditor();
  const auto offset = [&] { return Grid->Editor()->Top() - Grid->CellRect(1, 3).Top; };
  const int before = offset();
  const int top = Grid->Editor()->Top();
  Grid->SetTopRow(2);
  H.Pump();
  EXPECT_TRUE(Grid->EditorShown());
  EXPECT_LT(Grid->Editor()->Top(), top);
  EXPECT_EQ(offset(), before);
  // Scrolled out of view, the cell has no rectangle and the editor hides; back in view it shows.
  Grid->SetTopRow(20);
  H.Pump();
  EXPECT_FALSE(Grid->EditorShown());
  Grid->SetTopRow(1);
  H.Pump();
  EXPECT_TRUE(Grid->EditorShown());
  EXPECT_EQ(offset(), before);
}

TEST_F(GridEditorTest, ACellThatRefusesItsTextStillLosesTheEditor) {
  ShowEditor();
  H.Type(u"abc");
  Grid->RefuseText = true;
  EXPECT_THROW(Grid->HideEditor(), rtl::Exception);
  EXPECT_FALSE(Grid->EditorShown());
  EXPECT_FALSE(Grid->EditorMode());
  // The editor holds no cell any more: nothing is written again.
  Grid->Log.clear();
  Grid->UpdateText();
  EXPECT_TRUE(Grid->Log.empty());
}

// Counts the editors it makes.
class TCountingEditGridVd : public vd_test::TTextGridVd {
 public:
  using TTextGridVd::TTextGridVd;
  int* Made = nullptr;

 protected:
  TInplaceEdit* CreateInplaceEdit() override {
    ++*Made;
    return TTextGridVd::CreateInplaceEdit();
  }
};

// A form the editor owns (as its drop-downs are) goes with the editor and, being active,
// hands the focus back to the grid's form, which gives it to the grid on its way out: the
// grid must make no editor anew.
TEST_F(GridEditorTest, TheGridFreedWhileItsEditorsFormIsActiveMakesNoEditorAgain) {
  int made = 0;
  auto* grid = Make<TCountingEditGridVd>(0, 0, 360, 200);
  grid->Made = &made;
  grid->HandleNeeded();
  grid->MoveCurrent(1, 1, false, false);
  grid->SetFocus();
  grid->ShowEditor();
  H.Pump();
  ASSERT_EQ(made, 1);
  auto* popup = rtl::Create<ui::TForm>(grid->Editor());
  popup->SetBounds(10, 10, 50, 50);
  popup->Show();
  H.Pump();
  ASSERT_EQ(win::GetActiveWindow(), popup->Handle());
  rtl::Free(grid);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(win::GetFocus(), Form->Handle());
}

// --- The held cell. The grid's cells move with their data, as a descendant's would.

class TMovingTextGridVd : public vd_test::TTextGridVd {
 public:
  using TTextGridVd::TTextGridVd;
  void DeleteRow(rtl::Integer Index) override {
    std::map<std::pair<rtl::Integer, rtl::Integer>, rtl::String> moved;
    for (const auto& [cell, text] : Cells)
      if (cell.second != Index) moved[{cell.first, cell.second > Index ? cell.second - 1 : cell.second}] = text;
    Cells = std::move(moved);
    TTextGridVd::DeleteRow(Index);
  }
  void AxisCelMoved(TGridAxisDataVd* Axis, rtl::Integer FromIndex, rtl::Integer ToIndex) override {
    const bool horizontal = Axis == HorzAxis();
    std::map<std::pair<rtl::Integer, rtl::Integer>, rtl::String> moved;
    for (const auto& [cell, text] : Cells) {
      const rtl::Integer i = IndexAfterMove(horizontal ? cell.first : cell.second, FromIndex, ToIndex);
      moved[horizontal ? std::make_pair(i, cell.second) : std::make_pair(cell.first, i)] = text;
    }
    Cells = std::move(moved);
    TTextGridVd::AxisCelMoved(Axis, FromIndex, ToIndex);
  }
};

class HeldCellTest : public TStdTest {
 protected:
  HeldCellTest() {
    Grid = Make<TMovingTextGridVd>(0, 0, 360, 200);
    Grid->SetColCount(7);
    Grid->SetRowCount(8);
    for (rtl::Integer c = 1; c < 7; ++c)
      for (rtl::Integer r = 1; r < 8; ++r)
        Grid->Cells[{c, r}] = rtl::Utf8ToString("c" + std::to_string(c) + "r" + std::to_string(r));
    Grid->HandleNeeded();
    Grid->SetFocus();
    H.Pump();
  }
  // Edits a cell to "edited"; the log starts after the typing.
  void Edit(rtl::Integer ACol, rtl::Integer ARow) {
    Grid->FocusCell(ACol, ARow, true);
    Grid->ShowEditor();
    H.Pump();
    ASSERT_TRUE(Grid->EditorShown());
    H.Type(u"edited");
    ASSERT_EQ(Grid->Cell(ACol, ARow), u"edited");
    Grid->Log.clear();
  }
  TMovingTextGridVd* Grid = nullptr;
};

TEST_F(HeldCellTest, DeletingTheEditedRowLeavesTheRowThatMovesUpAlone) {
  Edit(1, 5);
  Grid->DeleteRow(5);
  Grid->HideEditor();
  EXPECT_EQ(Grid->Cell(1, 5), u"c1r6");
  EXPECT_TRUE(Grid->Log.empty());
}

TEST_F(HeldCellTest, ARowDeletedAboveMovesTheHeldRowUp) {
  Edit(1, 5);
  Grid->DeleteRow(2);
  Grid->HideEditor();
  EXPECT_EQ(Grid->Log, (std::vector<std::string>{"set 1:4 edited"}));
  EXPECT_EQ(Grid->Cell(1, 4), u"edited");
  EXPECT_EQ(Grid->Cell(1, 5), u"c1r6");
}

TEST_F(HeldCellTest, AMovedColumnTakesTheEditedTextWithIt) {
  Edit(3, 1);
  Grid->MoveColumn(3, 5);
  Grid->HideEditor();
  EXPECT_EQ(Grid->Log, (std::vector<std::string>{"set 5:1 edited"}));
  EXPECT_EQ(Grid->Cell(5, 1), u"edited");
  EXPECT_EQ(Grid->Cell(3, 1), u"c4r1");
  // Rows move the same way.
  Edit(2, 2);
  Grid->MoveRow(2, 6);
  Grid->HideEditor();
  EXPECT_EQ(Grid->Log, (std::vector<std::string>{"set 2:6 edited"}));
  EXPECT_EQ(Grid->Cell(2, 2), u"c2r3");
}

TEST_F(HeldCellTest, RowsRemovedPastTheEditedOneWriteNothing) {
  Edit(1, 6);
  Grid->SetRowCount(4);
  Grid->SetRowCount(8);
  Grid->HideEditor();
  for (const std::string& entry : Grid->Log) EXPECT_EQ(entry.find("edited"), std::string::npos) << entry;
  // The same for the columns.
  Edit(5, 1);
  Grid->SetColCount(3);
  Grid->SetColCount(7);
  Grid->HideEditor();
  for (const std::string& entry : Grid->Log) EXPECT_EQ(entry.find("edited"), std::string::npos) << entry;
}

}  // namespace
