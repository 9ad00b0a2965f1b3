// The data grid's gates and events: taking the focus, whether the cell editor may show,
// modify and take filter keys, the column and cell events, the indicator cell repainted as
// editing starts or ends, and the cell editor's mask and text.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/gfx/text_engine.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// A grid whose filter-row editing the test switches.
class TGatesGridVd : public TCustomDBGridVd {
  RTL_CLASS(TGatesGridVd, TCustomDBGridVd)
 public:
  explicit TGatesGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  bool FilterEditMode() override { return FilterEditing; }
  bool FilterEditing = false;
};

class EditingGatesTest : public TBoundGridTest<TGatesGridVd> {
 protected:
  EditingGatesTest() { H.Pump(); }
  TColumnVd* Col(int Index) const { return Grid->Columns()->Columns(Index); }
  bool CellInvalidated(int ACol, int ARow) const {
    const gfx::TRect cell = Grid->CellRect(ACol, ARow);
    return std::any_of(H.Invalidations().begin(), H.Invalidations().end(), [&](const win::TInvalidateRecord& r) {
      return r.Wnd == Grid->Handle() && r.Rect.Left <= cell.Left && r.Rect.Top <= cell.Top &&
             r.Rect.Right >= cell.Right && r.Rect.Bottom >= cell.Bottom;
    });
  }
};

TEST_F(EditingGatesTest, AcquireFocusAnswersWhetherTheCallerMayGoOn) {
  TBox* other = AddBox(Form, 320);
  other->SetFocus();
  Grid->SetAcquireFocusAllowed(false);
  EXPECT_TRUE(Grid->AcquireFocus());
  EXPECT_TRUE(other->Focused()) << "the flag off moves no focus";

  Grid->SetAcquireFocusAllowed(true);
  EXPECT_TRUE(Grid->AcquireFocus());
  EXPECT_TRUE(Grid->Focused());
  EXPECT_TRUE(Grid->AcquireFocus()) << "already focused";

  // A focus that does not stay with the grid: no.
  other->SetFocus();
  Grid->SetOnEnter([other](rtl::TObject*) { other->SetFocus(); });
  EXPECT_FALSE(Grid->AcquireFocus());
  EXPECT_TRUE(other->Focused());
}

TEST_F(EditingGatesTest, ColumnDataIsEditableWhenTheColumnMayBeModifiedAndTheGridEdits) {
  struct TCase {
    const char* Name;
    std::function<void()> Setup;
    int DataCol;
    bool Expected;
  } cases[] = {
      {"a writable column", [] {}, 0, true},
      {"without dgEditing", [this] { SetOption(Grid, dgEditing, false); }, 0, false},
      {"a read-only column", [this] { Col(1)->SetReadOnly(true); }, 1, false},
      {"a read-only grid", [this] { Grid->SetReadOnly(true); }, 0, false},
      {"a closed dataset", [this] { Table.DataSet->Close(); }, 0, false},
      {"before the first column", [] {}, -1, false},
      {"past the last column", [] {}, 3, false},
  };
  for (const TCase& c : cases) {
    c.Setup();
    EXPECT_EQ(Grid->CanEditColumnData(c.DataCol), c.Expected) << c.Name;
    SetOption(Grid, dgEditing, true);
    Col(1)->SetReadOnly(false);
    Grid->SetReadOnly(false);
    Table.DataSet->Open();
  }
}

TEST_F(EditingGatesTest, TheEditorModifiesNoCheckBoxColumnAndOtherwiseAsTheCellAllows) {
  Grid->SetSelectedIndex(0);
  EXPECT_TRUE(Grid->CanEditModify());
  Table.DataSet->Cancel();

  Col(1)->SetCheckboxes(true);
  Grid->SetSelectedIndex(1);
  ASSERT_EQ(Grid->SelectedIndex(), 1);
  EXPECT_FALSE(Grid->CanEditModify()) << "a check box column";
  EXPECT_EQ(Table.DataSet->State(), db::dsBrowse) << "and the dataset is not put into editing";

  Grid->SetSelectedIndex(0);
  Grid->SetReadOnly(true);
  EXPECT_FALSE(Grid->CanEditModify()) << "a read-only grid";
}

TEST_F(EditingGatesTest, TheEditorDoesNotShowOverASelectionTheNextMoveClears) {
  SetOption(Grid, dgAlwaysShowEditor, true);
  Grid->SelectionVd()->Clear();
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstNon);
  EXPECT_TRUE(Grid->CanEditShow()) << "no selection";

  Grid->SelectionVd()->Rect()->Select(0, Table.DataSet->Bookmark(), false);
  Grid->SelectionVd()->Rect()->Select(1, Table.DataSet->Bookmark(), true);
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstRectangle);
  EXPECT_FALSE(Grid->CanEditShow()) << "a rectangle, cleared by the next move";
  SetOptionVd(Grid, dghClearSelection, false);
  EXPECT_TRUE(Grid->CanEditShow()) << "a rectangle that stays";

  SetOptionVd(Grid, dghClearSelection, true);
  Grid->SelectionVd()->Clear();
  Grid->SelectedRows()->SetCurrentRowSelected(true);
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstRecordBookmarks);
  EXPECT_FALSE(Grid->CanEditShow()) << "selected rows, cleared by the next move";
  // Where no rectangle may be drawn, a move never clears a selection for one.
  Grid->SetAllowedSelections({gstRecordBookmarks, gstColumns, gstAll});
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstRecordBookmarks);
  EXPECT_TRUE(Grid->CanEditShow()) << "selected rows without rectangles allowed";
  Grid->SetAllowedSelections({gstRecordBookmarks, gstRectangle, gstColumns, gstAll});

  Grid->SelectionVd()->Clear();
  Table.DataSet->Close();
  EXPECT_FALSE(Grid->CanEditShow()) << "without the axis grid's consent";
}

TEST_F(EditingGatesTest, FilterKeysReachTheEditorUnlessTheFilterRowIsEdited) {
  EXPECT_TRUE(Grid->CanEditAcceptFilterKey());
  Grid->FilterEditing = true;
  EXPECT_FALSE(Grid->CanEditAcceptFilterKey());
}

TEST_F(EditingGatesTest, ColumnExitThenEnterAsTheCurrentColumnMovesAndTheCellClickNamesItsColumn) {
  std::vector<std::string> events;
  Grid->SetOnColExit(
      rtl::TNotifyEvent([&](rtl::TObject*) { events.push_back("exit " + std::to_string(Grid->SelectedIndex())); }));
  Grid->SetOnColEnter(
      rtl::TNotifyEvent([&](rtl::TObject*) { events.push_back("enter " + std::to_string(Grid->SelectedIndex())); }));
  Grid->SetSelectedIndex(0);
  events.clear();
  Grid->SetSelectedIndex(2);
  EXPECT_EQ(events, (std::vector<std::string>{"exit 0", "enter 2"}));
  events.clear();
  Grid->SetSelectedIndex(2);
  EXPECT_TRUE(events.empty()) << "no move, no events";

  std::vector<TColumnVd*> clicked;
  Grid->CellClick(Col(1));
  Grid->SetOnCellClick(TDBGridVdClickEvent([&](TColumnVd* Column) { clicked.push_back(Column); }));
  Grid->CellClick(Col(1));
  EXPECT_EQ(clicked, std::vector<TColumnVd*>{Col(1)});
}

TEST_F(EditingGatesTest, EditingChangedRepaintsTheIndicatorOfTheRowLastDrawnCurrent) {
  // The second record is drawn current, on grid row 2; the move back to the first is not
  // painted yet.
  Table.DataSet->First();
  Table.DataSet->Next();
  Grid->Repaint();
  Table.DataSet->First();
  H.ClearInvalidations();
  Grid->EditingChanged();
  EXPECT_TRUE(CellInvalidated(0, 2));
  EXPECT_FALSE(CellInvalidated(0, 1));

  SetOption(Grid, dgIndicator, false);
  H.Pump();
  H.ClearInvalidations();
  Grid->EditingChanged();
  EXPECT_TRUE(H.Invalidations().empty()) << "no indicator, nothing to repaint";
}

// The row last drawn current may be gone by the time the state changes: a record appended
// on the last row of a full page and the dataset then closed. Raising there stopped the
// data source's notice half way, and the links after the grid kept the freed fields.
TEST_F(EditingGatesTest, EditingChangedOnARowThatIsGoneRepaintsNothingAndEveryLinkHearsTheClose) {
  // The last record is drawn current, then the records under it go before a paint.
  Table.DataSet->Last();
  Grid->Repaint();
  const rtl::Integer drawn = Grid->Row();
  while (Table.DataSet->RecordCount() > 1) Table.DataSet->Delete();
  ASSERT_LE(Grid->RowCount(), drawn);
  EXPECT_NO_THROW(Grid->EditingChanged());

  rtl::Owned<db::TDataLink> other{rtl::Create<db::TDataLink>()};
  other->SetDataSource(Table.Source.get());
  Table.DataSet->Append();
  Grid->Repaint();
  EXPECT_NO_THROW(Table.DataSet->Close());
  EXPECT_FALSE(Grid->DataLink()->Active());
  EXPECT_FALSE(other->Active());
  other->SetDataSource(nullptr);
}

TEST_F(EditingGatesTest, TheEditorTakesTheColumnsMaskAndTextOnlyWithAnActiveLink) {
  Col(1)->SetEditMask(u"999");
  Table.DataSet->MoveBy(2);
  const int gridCol = static_cast<int>(Grid->DataColToGridCol(1));
  EXPECT_EQ(rtl::StringToUtf8(Grid->GetEditMask(gridCol, Grid->Row())), "999");
  EXPECT_EQ(rtl::StringToUtf8(Grid->GetEditText(gridCol, Grid->Row())), "2");
  EXPECT_EQ(rtl::StringToUtf8(Grid->GetEditText(0, Grid->Row())), "") << "the indicator column edits nothing";

  Table.DataSet->Close();
  EXPECT_EQ(rtl::StringToUtf8(Grid->GetEditMask(gridCol, Grid->Row())), "");
  EXPECT_EQ(rtl::StringToUtf8(Grid->GetEditText(gridCol, Grid->Row())), "");
}

}  // namespace
}  // namespace vd_test
