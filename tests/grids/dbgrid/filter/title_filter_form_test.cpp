// The form a title's filter button drops down, through a double of the form: what the grid
// hands it, what an accepted close writes into the column's filter and applies, and the
// queued mark of a close that keeps the closing click from opening the form again.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "components/base/dyn_vars.h"
#include "components/tools/dropdown/drop_down_call_params.h"
#include "components/tools/dropdown/drop_down_form_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/filter/title_filter_form.h"
#include "grids/dbgrid/parts/title_header.h"
#include "platform/rtl/string_list.h"
#include "components/grid/inplace/inplace_edit.h"
#include "platform/ui/edit.h"
#include "platform/ui/forms.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"
#include "tests/grids/dbgrid/filter/title_filter_form_fixture.h"

namespace vd_test {
namespace {

using gfx::TPoint;
using gfx::TRect;

class DBGridTitleFilterForm : public TBoundGridTest<TFormGridVd> {
 protected:
  DBGridTitleFilterForm() {
    TheDouble = rtl::Create<TFilterFormDouble>(Owner);
    SavedFormProc = vd::GetGridFilterDropDownFormProcVd;
    vd::GetGridFilterDropDownFormProcVd = &GetDouble;
    Grid->STFilter()->SetVisible(true);
    Grid->STFilter()->SetLocation(vd::stflInTitleFilterVd);
    Grid->SetOnApplyFilter([this](rtl::TObject*) { Applied.push_back(Column(1)->STFilter()->ExpressionStr()); });
  }
  ~DBGridTitleFilterForm() override {
    if (TheDouble->FDynParams != nullptr) TheDouble->Finish(false);
    vd::GetGridFilterDropDownFormProcVd = SavedFormProc;
    TheDouble = nullptr;
  }
  // The real form's unit may have set it; the next suite finds it as it was.
  decltype(vd::GetGridFilterDropDownFormProcVd) SavedFormProc = nullptr;
  vd::TColumnVd* Column(int DataCol) { return Grid->Columns()->Columns(DataCol); }
  TPoint OnButton(int DataCol) {
    TRect button;
    Grid->PointInTitleFilterButton(TPoint{}, Grid->CellRect(Grid->DataColToGridCol(DataCol), 0), button,
                                   Column(DataCol));
    return At(Grid, (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
  }
  // Whether a close mark for Column waits in the grid's queue.
  bool MarkQueued(vd::TColumnVd* Col) {
    win::MSG msg{};
    return win::PeekMessage(msg, Grid->Handle(), win::WM_USER, win::WM_USER, win::PM_NOREMOVE) &&
           msg.wParam == static_cast<win::WPARAM>(Grid->Handle()) &&
           msg.lParam == reinterpret_cast<win::LPARAM>(Col);
  }

  std::vector<rtl::String> Applied;
};

TEST_F(DBGridTitleFilterForm, TheButtonOpensTheFormAndAcceptingFiltersThenApplies) {
  Column(1)->STFilter()->SetExpressionStr(u"= 1");
  H.Click(OnButton(1));
  ASSERT_EQ(TheDouble->Shown, 1);
  EXPECT_NE(Grid->TitleHeaderPart()->FilterForm(), nullptr);
  EXPECT_EQ(Grid->TitleFilterList().Column, Column(1));
  EXPECT_EQ(TheDouble->FColumn, Column(1));
  EXPECT_EQ(TheDouble->BiDiMode(), Grid->BiDiMode());
  // Under the title cell, on the screen.
  const TRect cell = Grid->CellRect(Grid->DataColToGridCol(1), 0);
  const TPoint topLeft = At(Grid, cell.Left, cell.Top);
  EXPECT_EQ(TheDouble->ShownAt, (TRect{topLeft.X, topLeft.Y, topLeft.X + cell.Width(), topLeft.Y + cell.Height()}));
  // The column's values, with the current expression's value checked, and no commands
  // (those belong to the list under the titles).
  rtl::TStrings* items = TheDouble->BaseList();
  ASSERT_EQ(items->Count(), 4);
  const rtl::Integer one = items->IndexOf(u"1");
  ASSERT_GE(one, 0);
  std::vector<bool> expected(4, false);
  expected[static_cast<size_t>(one)] = true;
  EXPECT_EQ(TheDouble->ChecksWhenShown, expected);
  // The opening's parameters: the column as variable and as the button's object.
  ASSERT_NE(TheDouble->FDynParams, nullptr);
  vd::TDynVarVd* var = TheDouble->FDynParams->FindDynVar(u"Column");
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(var->AsRefObject(), Column(1));
  auto* sys = dynamic_cast<vd::TEditControlDropDownFormSysParams*>(TheDouble->FSysParams);
  ASSERT_NE(sys, nullptr);
  EXPECT_FALSE(sys->FreeFormOnClose());
  EXPECT_EQ(sys->FEditControl, Grid);
  EXPECT_EQ(sys->FEditButtonObj, Column(1));
  EXPECT_TRUE(Applied.empty());

  TheDouble->Check(u"2");
  TheDouble->Finish(true);
  EXPECT_EQ(Grid->TitleHeaderPart()->FilterForm(), nullptr);
  // The checks became the filter before the applying saw it, and it was applied once.
  ASSERT_EQ(Applied.size(), 1u);
  EXPECT_EQ(Applied[0], Column(1)->STFilter()->ExpressionStr());
  EXPECT_NE(Applied[0].find(u"'2'"), rtl::String::npos);
  EXPECT_NE(Applied[0].find(u"'1'"), rtl::String::npos);
}

TEST_F(DBGridTitleFilterForm, ACancelledFormLeavesTheFilterAndAppliesNothing) {
  Column(1)->STFilter()->SetExpressionStr(u"= 1");
  Grid->DropDownTitleFilter(Column(1));
  ASSERT_EQ(TheDouble->Shown, 1);
  TheDouble->Check(u"3");
  TheDouble->Finish(false);
  EXPECT_EQ(Grid->TitleHeaderPart()->FilterForm(), nullptr);
  EXPECT_TRUE(Applied.empty());
  EXPECT_EQ(Column(1)->STFilter()->ExpressionStr(), u"= 1");
}

TEST_F(DBGridTitleFilterForm, TheClosingClickDoesNotOpenTheFormAgain) {
  Grid->DropDownTitleFilter(Column(1));
  ASSERT_EQ(TheDouble->Shown, 1);
  // A press on the button while the form is open only repaints.
  H.MouseDown(OnButton(1));
  H.MouseUp(OnButton(1));
  EXPECT_EQ(TheDouble->Shown, 1);

  // The form closes on a click of the button: the mark it queues stops that click.
  TheDouble->Finish(false);
  ASSERT_TRUE(MarkQueued(Column(1)));
  Grid->DropDownTitleFilter(Column(1));
  EXPECT_EQ(TheDouble->Shown, 1);
  // Another column's button is another form.
  Grid->DropDownTitleFilter(Column(2));
  EXPECT_EQ(TheDouble->Shown, 2);
  TheDouble->Finish(false);
  // Once the marks are handled, the button opens the form again.
  H.Pump();
  EXPECT_FALSE(MarkQueued(Column(1)));
  Grid->DropDownTitleFilter(Column(1));
  EXPECT_EQ(TheDouble->Shown, 3);
}

TEST_F(DBGridTitleFilterForm, TheFormTakesTheSizeTheFilterKeeps) {
  vd::TDropDownFormCallParamsVd* params = Column(0)->STFilter()->DropDownFormParams();
  TheDouble->SetBounds(0, 0, 200, 150);
  params->SetFormWidth(320);
  params->SetFormHeight(-1);
  Grid->DropDownTitleFilter(Column(0));
  ASSERT_EQ(TheDouble->Shown, 1);
  EXPECT_EQ(TheDouble->Width(), 320);
  EXPECT_EQ(TheDouble->Height(), 150);
  EXPECT_EQ(params->OldFormWidth(), 200);
  EXPECT_EQ(params->OldFormHeight(), 150);
}

TEST_F(DBGridTitleFilterForm, CtrlTDropsDownTheSelectedColumnsForm) {
  Grid->SetFocus();
  Grid->SetSelectedIndex(2);
  ASSERT_EQ(vd::ShowTitleFilterListShortCut, ui::scCtrl | 'T');
  H.Press('T', win::headless::ksCtrl);
  ASSERT_EQ(TheDouble->Shown, 1);
  EXPECT_EQ(TheDouble->FColumn, Column(2));
}

TEST_F(DBGridTitleFilterForm, InARowPanelTheButtonOfASubCellOpensTheFormUnderIt) {
  Grid->RowPanel()->SetActive(true);
  Grid->Columns()->RelayoutCellsInRowPanel();
  const rtl::Integer col = Grid->IndicatorOffset();
  const TRect cell = Grid->CellRect(col, 0);
  const vd::TColumnVdInRowPanelPlacement& p = Column(1)->RowPlacement();
  ASSERT_TRUE(Grid->Options().Contains(vd::dgColLines) && Grid->Options().Contains(vd::dgRowLines));
  const int line = Grid->GridLineWidth();
  ASSERT_GT(line, 0);
  // The sub-cell with the lines the panel draws on its right and bottom.
  const TRect sub{cell.Left + p.Left, cell.Top + p.Top, cell.Left + p.Left + p.Width + line,
                  cell.Top + p.Top + p.Height + line};
  TRect button;
  Grid->PointInTitleFilterButton(TPoint{}, TRect{sub.Left, sub.Top, cell.Left + p.Left + p.Width, cell.Top + p.Top + p.Height},
                                 button, Column(1));
  H.Click(At(Grid, (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2));
  ASSERT_EQ(TheDouble->Shown, 1);
  EXPECT_EQ(TheDouble->FColumn, Column(1));
  const TPoint topLeft = At(Grid, sub.Left, sub.Top);
  EXPECT_EQ(TheDouble->ShownAt, (TRect{topLeft.X, topLeft.Y, topLeft.X + sub.Width(), topLeft.Y + sub.Height()}));
}

TEST_F(DBGridTitleFilterForm, TheCellEditorLosingTheFocusClosesTheFormUnlessTheFormTookIt) {
  vd::TDBGridOptions options = Grid->Options();
  options.Include(vd::dgEditing);
  options.Include(vd::dgAlwaysShowEditor);
  Grid->SetOptions(options);
  ui::TEdit* other = Make<ui::TEdit>(0, 160, 80, 20);
  Grid->SetFocus();
  Grid->ShowEditor();
  vd::TInplaceEdit* editor = Grid->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  editor->SetFocus();
  ASSERT_TRUE(editor->Focused());

  // The form opens over the editor and takes the focus: it stays open.
  Grid->DropDownTitleFilter(Column(0));
  TheDouble->SetBounds(50, 50, 150, 120);
  TheDouble->Show();
  TheDouble->SetFocus();
  H.Pump();
  EXPECT_NE(Grid->TitleHeaderPart()->FilterForm(), nullptr);
  TheDouble->Finish(false);
  TheDouble->Hide();

  // The focus goes from the editor to another control while the form is open: it closes.
  Form->SetFocus();
  editor->SetFocus();
  ASSERT_TRUE(editor->Focused());
  H.Pump();
  Grid->DropDownTitleFilter(Column(1));
  ASSERT_NE(Grid->TitleHeaderPart()->FilterForm(), nullptr);
  other->SetFocus();
  EXPECT_EQ(Grid->TitleHeaderPart()->FilterForm(), nullptr);
  EXPECT_EQ(TheDouble->FDynParams, nullptr);
  EXPECT_TRUE(Applied.empty());
}

TEST_F(DBGridTitleFilterForm, AGridThatGoesClosesItsOpenForm) {
  Grid->DropDownTitleFilter(Column(0));
  ASSERT_NE(TheDouble->FDynParams, nullptr);
  rtl::Free(Grid);
  Grid = nullptr;
  // Closed, unaccepted, while the grid was still there to hear it.
  EXPECT_EQ(TheDouble->FDynParams, nullptr);
  EXPECT_TRUE(Applied.empty());
}

}  // namespace
}  // namespace vd_test
