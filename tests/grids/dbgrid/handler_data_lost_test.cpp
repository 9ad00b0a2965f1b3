// A program's handler that closes or frees the grid's dataset from an event the grid fires,
// at the step that fires it (a paint, a key, a click, an edit posted, a filter typed, a cell
// button or navigator button pressed, a footer's sums, a grouping change, an export): the
// step ends there, nothing reads a record, a column or a group node that went with the data
// (the sanitizers watch), no internal error reaches the user, and the grid paints on as it
// now stands.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grids/addons/dbgrid_clipboard.h"
#include "grids/addons/dbgrid_imp_exp.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/cell_buttons.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_detail_panel.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;
using vd_test::TMemTableDataSet;

enum TTakeAway { kClose, kFree };

// Open to the cases' steps, which are plain functions over the fixture.
class HandlerDataLost : public TStdTest {
 public:
  using TStdTest::H;
  HandlerDataLost() {
    ui::Application()->SetOnException(
        [this](rtl::TObject*, const rtl::Exception& E) { Reported.push_back(rtl::StringToUtf8(E.Message())); });
  }
  ~HandlerDataLost() override { Clear(); }

  // A table of 40 records (n, g: one of four groups scattered over the records, v) under a
  // grid with a column per field; Table gives it the in-memory table's interface.
  void Build(bool Table) {
    Clear();
    Data = Table ? rtl::Create<TMemTableDataSet>(nullptr) : rtl::Create<db::TMemoryDataSet>(nullptr);
    Data->SetName(u"Visits");
    Data->FieldDefs()->Add(u"n", db::ftInteger);
    Data->FieldDefs()->Add(u"g", db::ftWideString, 10);
    Data->FieldDefs()->Add(u"v", db::ftInteger);
    for (int r = 0; r < 40; ++r)
      Data->AddRecordData({Variant(r), Variant(u"G" + rtl::Utf8ToString(std::to_string(r * 7 % 4))), Variant(r * 10)});
    Source->SetDataSet(Data);
    Data->Open();
    Grid = Make<TCustomDBGridVd>(0, 0, 380, 280);
    for (const char16_t* name : {u"n", u"g", u"v"}) Grid->Columns()->Add()->SetFieldName(name);
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
    Grid->SetFocus();
    H.Pump();
  }
  void Clear() {
    if (Grid != nullptr) rtl::Free(Grid);
    Grid = nullptr;
    if (Data != nullptr) rtl::Free(Data);
    Data = nullptr;
  }
  // Takes the dataset away the first time it is called once armed.
  std::function<void()> TakeAway(TTakeAway How) {
    return [this, How] {
      ++Calls;
      if (!Armed || Data == nullptr) return;
      Armed = false;
      if (How == kClose) return Data->Close();
      rtl::Free(Data);
      Data = nullptr;
    };
  }
  TColumnVd* Column(int I) const { return Grid->Columns()->Columns(I); }
  TDBGridVdDataGroupLevelVd* AddLevel(int ColumnIndex) {
    auto* level = static_cast<TDBGridVdDataGroupLevelVd*>(Grid->DataGrouping()->GroupLevels()->Add());
    level->SetColumn(Column(ColumnIndex));
    return level;
  }
  void Group() {
    AddLevel(1);
    Grid->DataGrouping()->SetActive(true);
    H.Pump();
  }
  // A click in the middle of the data cell of column Col in data row Row.
  void ClickCell(int Col, int Row) {
    const gfx::TRect r = Grid->CellRect(Grid->IndicatorOffset() + Col, Grid->TopDataOffset() + Row);
    H.Click(Grid->ClientToScreen(gfx::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
  }
  // A click DX pixels into the data cell of column Col in data row Row, at mid height.
  void ClickCellAt(int Col, int Row, int DX) {
    const gfx::TRect r = Grid->CellRect(Grid->IndicatorOffset() + Col, Grid->TopDataOffset() + Row);
    H.Click(Grid->ClientToScreen(gfx::TPoint{r.Left + DX, (r.Top + r.Bottom) / 2}));
  }
  // A click in the middle of column Col's title.
  void ClickTitle(int Col) {
    const gfx::TRect r = Grid->CellRect(Grid->IndicatorOffset() + Col, Grid->TopDataOffset() - 1);
    H.Click(Grid->ClientToScreen(gfx::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
  }
  TDBGridVdNavigatorPanel* Navigator() const { return Grid->HorzScrollBarPanelControl()->ExtraPanel(); }
  void Repaint() {
    Grid->Invalidate();
    H.Pump();
  }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  db::TMemoryDataSet* Data = nullptr;
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TCustomDBGridVd* Grid = nullptr;
  std::vector<std::string> Reported;
  bool Armed = false;
  int Calls = 0;
};

using TFire = std::function<void()>;

struct TCase {
  const char* Event;
  const char* Step;
  bool Table;  // over the in-memory table's interface (grouping needs it)
  // Sets the grid up for the step, before anything is armed.
  std::function<void(HandlerDataLost&)> Setup;
  // Gives the grid a handler of the program that calls Fire.
  std::function<void(HandlerDataLost&, TFire)> Arm;
  // The step.
  std::function<void(HandlerDataLost&)> Act;
};

void NoSetup(HandlerDataLost&) {}

// Every handler below is wrapped as the program's: whatever it is given, it calls Fire.
#define FIRE [Fire](auto&&...) { Fire(); }

TEST_F(HandlerDataLost, EveryStepEndsCleanlyWhenItsHandlerTakesTheDataAway) {
  const auto down = [](HandlerDataLost& T) { T.H.Press(win::VK_DOWN); };
  const auto shiftDown = [](HandlerDataLost& T) { T.H.Press(win::VK_DOWN, win::headless::ksShift); };
  const auto paint = [](HandlerDataLost& T) { T.Repaint(); };
  const auto multiSelect = [](HandlerDataLost& T) {
    T.Grid->SetOptions(T.Grid->Options() + TDBGridOptions{dgMultiSelect});
    T.H.Pump();
  };
  const auto footerSums = [](HandlerDataLost& T) {
    T.Grid->SetFooterRowCount(1);
    T.Column(2)->Footer()->SetValueType(fvtSum);
    T.Grid->SumList()->SetActive(true);
    T.H.Pump();
  };
  const auto recalc = [](HandlerDataLost& T) { T.Grid->SumList()->RecalcAll(); };
  const auto group = [](HandlerDataLost& T) { T.Group(); };
  // Not a message: the layout it asks for measures the rows outside any step of the grid's.
  const auto rowPanel = [](HandlerDataLost& T) {
    T.Grid->RowPanel()->SetActive(true);
    T.H.Pump();
  };
  const auto typeAndPost = [](HandlerDataLost& T) {
    T.H.Type(u"7");
    T.H.Press(win::VK_RETURN);
  };
  const auto detailPanel = [](HandlerDataLost& T) {
    T.Grid->RowDetailPanel()->SetActive(true);
    T.H.Pump();
  };
  // A button of 12 pixels at the left of column 1's cells.
  const auto cellButton = [](HandlerDataLost& T) {
    TDBGridCellButtonVd* button = T.Column(1)->CellButtons()->Add();
    button->SetHorzPlacement(ebhpLeftVd);
    button->SetWidth(12);
    T.Grid->LayoutChanged();
    T.H.Pump();
  };
  const auto clickButton = [](HandlerDataLost& T) { T.ClickCellAt(1, 2, 6); };
  const auto navigator = [](HandlerDataLost& T) {
    T.Grid->HorzScrollBar()->ExtraPanel()->SetVisible(true);
    T.H.Pump();
  };
  const auto indicatorButton = [](HandlerDataLost& T) {
    T.Grid->IndicatorTitle()->SetTitleButton(true);
    T.H.Pump();
  };
  const auto clickIndicator = [](HandlerDataLost& T) {
    const gfx::TRect r = T.Grid->CellRect(0, 0);
    T.H.Click(T.Grid->ClientToScreen(gfx::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
  };
  const auto navigatorNext = [](HandlerDataLost& T) { T.Navigator()->NavButtons(nbNextVd)->Click(); };
  const TCase cases[] = {
      {"OnSelectionChanged", "Shift+Down", false, multiSelect,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnSelectionChanged(FIRE); }, shiftDown},
      {"OnSelectedRowsItemChanged", "Ctrl+A", false, multiSelect,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnSelectedRowsItemChanged(FIRE); },
       [](HandlerDataLost& T) { T.H.Press('A', win::headless::ksCtrl); }},
      {"OnSelectedRowsItemChanged", "the program clearing the rows selected", false,
       [](HandlerDataLost& T) {
         T.Grid->SetOptions(T.Grid->Options() + TDBGridOptions{dgMultiSelect});
         T.H.Pump();
         T.Grid->SelectedRows()->SelectAll();
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnSelectedRowsItemChanged(FIRE); },
       [](HandlerDataLost& T) { T.Grid->SelectedRows()->Clear(); }},
      {"OnSelectedRowsItemChanged", "Shift+Ctrl+End", false, multiSelect,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnSelectedRowsItemChanged(FIRE); },
       [](HandlerDataLost& T) { T.H.Press(win::VK_END, win::headless::ksShift | win::headless::ksCtrl); }},
      {"column's OnGetCellParams", "Ctrl+C over every cell selected", false,
       [](HandlerDataLost& T) {
         // The grid copies through the procedure the import-export unit puts in place (other
         // tests put in their own).
         InitDBGridVdImpExp();
         T.Grid->SetEditActions(T.Grid->EditActions() + TGridEditActionsVd{geaCopyVd});
         T.Grid->SelectionVd()->SelectAll();
         T.H.Pump();
       },
       [](HandlerDataLost& T, TFire Fire) {
         // The repaint that the new handler asks for comes first, so that the copy is what
         // takes the data away.
         T.Column(1)->SetOnGetCellParams(FIRE);
         T.H.Pump();
       },
       [](HandlerDataLost& T) { T.H.Press('C', win::headless::ksCtrl); }},
      {"OnDrawColumnCell", "Down", false, NoSetup,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnDrawColumnCell(FIRE); }, down},
      {"OnDrawColumnCell", "Down typed in the open editor", false,
       [](HandlerDataLost& T) {
         T.H.Press(win::VK_F2);
         ASSERT_TRUE(T.Grid->EditorMode());
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnDrawColumnCell(FIRE); }, down},
      {"OnAdvDrawDataCell", "Down", false, NoSetup,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnAdvDrawDataCell(FIRE); }, down},
      {"OnDrawDataCell", "Down", false,
       [](HandlerDataLost& T) {
         // The event is the dataset's own columns' alone.
         T.Grid->Columns()->SetState(csDefault);
         T.H.Pump();
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnDrawDataCell(FIRE); }, down},
      {"OnDrawFooterCell", "Down", false,
       [](HandlerDataLost& T) {
         T.Grid->SetFooterRowCount(1);
         T.H.Pump();
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnDrawFooterCell(FIRE); }, down},
      {"grid's OnGetCellParams", "Down", false, NoSetup,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnGetCellParams(FIRE); }, down},
      {"column's OnGetCellParams", "Down", false, NoSetup,
       [](HandlerDataLost& T, TFire Fire) { T.Column(1)->SetOnGetCellParams(FIRE); }, down},
      {"column's OnGetCellParams", "the columns fitted to their texts", false, NoSetup,
       [](HandlerDataLost& T, TFire Fire) { T.Column(1)->SetOnGetCellParams(FIRE); },
       [](HandlerDataLost& T) { T.Grid->OptimizeAllColsWidth(-1, 0); }},
      {"OnCheckRowHaveDetailPanel", "Down", false,
       [](HandlerDataLost& T) {
         T.Grid->RowDetailPanel()->SetActive(true);
         T.H.Pump();
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnCheckRowHaveDetailPanel(FIRE); }, down},
      {"OnColEnter", "a click on another column", false, NoSetup,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnColEnter(FIRE); },
       [](HandlerDataLost& T) { T.ClickCell(2, 3); }},
      {"OnColExit", "a click on another column", false, NoSetup,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnColExit(FIRE); },
       [](HandlerDataLost& T) { T.ClickCell(2, 3); }},
      {"OnSumListRecalcAll", "the sums recalculated", false, footerSums,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnSumListRecalcAll(FIRE); }, recalc},
      {"OnSumListAfterRecalcAll", "the sums recalculated", false, footerSums,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnSumListAfterRecalcAll(FIRE); }, recalc},
      {"OnSumListRecalcAll", "the program giving the grid its dataset", false,
       [](HandlerDataLost& T) {
         T.Grid->SetFooterRowCount(1);
         T.Column(2)->Footer()->SetValueType(fvtSum);
         T.Grid->SumList()->SetActive(true);
         T.Source->SetDataSet(nullptr);
         T.H.Pump();
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnSumListRecalcAll(FIRE); },
       [](HandlerDataLost& T) {
         T.Source->SetDataSet(T.Data);
         T.H.Pump();
       }},
      {"OnSumListRecalcAll", "the table's sums recalculated", true, footerSums,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnSumListRecalcAll(FIRE); }, recalc},
      {"OnDataGroupGetRowText", "a paint", true, group,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnDataGroupGetRowText(FIRE); }, paint},
      {"OnDataGroupGetRowParams", "a paint", true, group,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnDataGroupGetRowParams(FIRE); }, paint},
      {"a level's OnGetGroupRowText", "a paint", true, group,
       [](HandlerDataLost& T, TFire Fire) {
         static_cast<TDBGridVdDataGroupLevelVd*>(T.Grid->DataGrouping()->GroupLevels()->Items(0))
             ->SetOnGetGroupRowText(FIRE);
       },
       paint},
      {"OnGetRowHeight", "grouping switched on", true, NoSetup,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnGetRowHeight(FIRE); }, group},
      {"OnDataGroupGetRowParams", "the program switching the row panel on, grouped", true, group,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnDataGroupGetRowParams(FIRE); }, rowPanel},
      {"OnGetRowHeight", "the program switching the row panel on, grouped", true, group,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnGetRowHeight(FIRE); }, rowPanel},
      {"OnDataGroupFooterAggregateValue", "the program giving a group footer a sum, grouped", true,
       [](HandlerDataLost& T) {
         T.Group();
         T.Grid->DataGrouping()->Footers()->Add();
         T.H.Pump();
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnDataGroupFooterAggregateValue(FIRE); },
       [](HandlerDataLost& T) {
         T.Grid->DataGrouping()->Footers()->Items(0)->ColumnItems()->Items(2)->SetValueType(gfvSumVd);
         T.H.Pump();
       }},
      {"OnDataGroupFooterAggregateValue", "the program adding a group footer, grouped", true,
       [](HandlerDataLost& T) {
         T.Group();
         T.Grid->DataGrouping()->Footers()->Add()->ColumnItems()->Items(2)->SetValueType(gfvSumVd);
         T.H.Pump();
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnDataGroupFooterAggregateValue(FIRE); },
       [](HandlerDataLost& T) {
         T.Grid->DataGrouping()->Footers()->Add();
         T.H.Pump();
       }},
      {"a level's OnGetKeyValue", "grouping switched on", true, NoSetup,
       [](HandlerDataLost& T, TFire Fire) { T.AddLevel(1)->SetOnGetKeyValue(FIRE); },
       [](HandlerDataLost& T) {
         T.Grid->DataGrouping()->SetActive(true);
         T.H.Pump();
       }},
      {"a level's OnGetKeyValue", "the table's change of all its records, told to the grouped grid", true, group,
       [](HandlerDataLost& T, TFire Fire) {
         static_cast<TDBGridVdDataGroupLevelVd*>(T.Grid->DataGrouping()->GroupLevels()->Items(0))
             ->SetOnGetKeyValue(FIRE);
       },
       [](HandlerDataLost& T) { T.Grid->HandleMemTableEvent(0, 4, 0); }},
      {"a column's OnGroupGetKeyValue", "grouping switched on", true, NoSetup,
       [](HandlerDataLost& T, TFire Fire) { T.Column(1)->SetOnGroupGetKeyValue(FIRE); }, group},
      {"OnSortMarkingChanged", "a group level added", true,
       [](HandlerDataLost& T) {
         vd_test::SetOptionVd(T.Grid, dghAutoSortMarking, true);
         T.Group();
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnSortMarkingChanged(FIRE); },
       [](HandlerDataLost& T) {
         T.AddLevel(0);
         T.H.Pump();
       }},
      {"OnTitleBtnClick", "a click on a title button", false,
       [](HandlerDataLost& T) {
         T.Column(1)->Title()->SetTitleButton(true);
         T.H.Pump();
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnTitleBtnClick(FIRE); },
       [](HandlerDataLost& T) { T.ClickTitle(1); }},
      {"a column's OnUpdateData", "a typed value posted with Enter", false, NoSetup,
       [](HandlerDataLost& T, TFire Fire) { T.Column(0)->SetOnUpdateData(FIRE); }, typeAndPost},
      {"a pick-list column's OnNotInList", "a typed text not in the list posted with Enter", false,
       [](HandlerDataLost& T) {
         T.Column(1)->PickList()->Add(u"G0");
         T.Column(1)->PickList()->Add(u"G1");
         T.Grid->SetSelectedIndex(1);
         T.H.Pump();
       },
       [](HandlerDataLost& T, TFire Fire) { T.Column(1)->SetOnNotInList(FIRE); }, typeAndPost},
      {"OnApplyFilter", "a value typed into the filter row and Enter", false,
       [](HandlerDataLost& T) {
         T.Grid->STFilter()->SetLocation(stflUnderTitleFilterVd);
         T.Grid->STFilter()->SetVisible(true);
         T.H.Pump();
         T.Grid->StartFilterEdit(0);
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnApplyFilter(FIRE); }, typeAndPost},
      {"OnRowDetailPanelShow", "Ctrl+Down", false, detailPanel,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnRowDetailPanelShow(FIRE); },
       [](HandlerDataLost& T) { T.H.Press(win::VK_DOWN, win::headless::ksCtrl); }},
      {"OnRowDetailPanelShow", "a click on the row's sign", false, detailPanel,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnRowDetailPanelShow(FIRE); },
       [](HandlerDataLost& T) { T.ClickCellAt(0, 3, 9); }},
      {"OnRowDetailPanelHide", "Ctrl+Up", false,
       [](HandlerDataLost& T) {
         T.Grid->RowDetailPanel()->SetActive(true);
         T.Grid->RowDetailPanel()->SetVisible(true);
         T.H.Pump();
       },
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnRowDetailPanelHide(FIRE); },
       [](HandlerDataLost& T) { T.H.Press(win::VK_UP, win::headless::ksCtrl); }},
      {"a cell button's OnDown", "a press on the button", false, cellButton,
       [](HandlerDataLost& T, TFire Fire) { T.Column(1)->CellButtons()->CellButton(0)->SetOnDown(FIRE); }, clickButton},
      {"a cell button's OnClick", "a click on the button", false, cellButton,
       [](HandlerDataLost& T, TFire Fire) { T.Column(1)->CellButtons()->CellButton(0)->SetOnClick(FIRE); },
       clickButton},
      {"a cell button's OnMouseClick", "a click on the button", false, cellButton,
       [](HandlerDataLost& T, TFire Fire) { T.Column(1)->CellButtons()->CellButton(0)->SetOnMouseClick(FIRE); },
       clickButton},
      {"the navigator's BeforeAction", "a click on its Next button", false, navigator,
       [](HandlerDataLost& T, TFire Fire) { T.Navigator()->SetBeforeAction(FIRE); }, navigatorNext},
      {"OnNavigatorPanelButtonClick", "a click on the navigator's Next button", false, navigator,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnNavigatorPanelButtonClick(FIRE); }, navigatorNext},
      {"OnBuildIndicatorTitleMenu", "a click on the indicator's title button", false, indicatorButton,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnBuildIndicatorTitleMenu(FIRE); }, clickIndicator},
      {"OnIndicatorTitleMouseDown", "a click on the indicator's title button", false, indicatorButton,
       [](HandlerDataLost& T, TFire Fire) { T.Grid->SetOnIndicatorTitleMouseDown(FIRE); }, clickIndicator},
  };
  for (const TCase& c : cases)
    for (TTakeAway how : {kClose, kFree}) {
      SCOPED_TRACE(std::string(c.Event) + " at " + c.Step + (c.Table ? " (table)" : "") +
                   (how == kClose ? ": close" : ": free"));
      Build(c.Table);
      c.Setup(*this);
      Calls = 0;
      c.Arm(*this, TakeAway(how));
      Armed = true;
      c.Act(*this);
      EXPECT_GE(Calls, 1) << "the handler never ran";
      EXPECT_FALSE(Armed) << "the handler never took the data away";
      EXPECT_FALSE(Grid->DataLink()->Active());
      // The grid paints on as it now stands, its handlers still in place.
      Repaint();
      EXPECT_EQ(Reported, std::vector<std::string>{});
      Reported.clear();
      if (Data != nullptr) {
        EXPECT_FALSE(Data->ControlsDisabled());
        // Opened again, the table shows under the grid with its records.
        Data->Open();
        H.Pump();
        EXPECT_TRUE(Grid->DataLink()->Active());
        Repaint();
        EXPECT_EQ(Reported, std::vector<std::string>{});
      }
    }
}

// The walks the program asks for stop with the error they always gave: an export (or a copy
// to the clipboard) whose column's own cell handler takes the data away; a selection of
// every row whose row handler does; a search filter typed while the record's
// detail panel is shown, whose hiding handler closes the data (the filter ends quietly) or
// frees it (refused from inside the dataset's notification).
TEST_F(HandlerDataLost, AWalkThatLosesItsDataStopsWithItsError) {
  for (TTakeAway how : {kClose, kFree}) {
    SCOPED_TRACE(how == kClose ? "close" : "free");
    Build(false);
    Column(1)->SetOnGetCellParams([Fire = TakeAway(how)](auto&&...) { Fire(); });
    Armed = true;
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    std::string error;
    try {
      ExportGridToStream(TDBGridVdExportAsText::StaticClass(), Grid, stream.get(), true);
    } catch (const db::EDatabaseError& E) {
      error = rtl::StringToUtf8(E.Message());
    }
    EXPECT_EQ(error, how == kClose ? "Visits: Export stopped: its dataset was closed while it ran"
                                   : "Export stopped: its dataset was freed while it ran");
    Repaint();
    EXPECT_EQ(Reported, std::vector<std::string>{});
  }
  // A copy to the clipboard is the same export, six times over, inside a walk of its own.
  for (TTakeAway how : {kClose, kFree}) {
    SCOPED_TRACE(how == kClose ? "copy, close" : "copy, free");
    Build(false);
    Column(1)->SetOnGetCellParams([Fire = TakeAway(how)](auto&&...) { Fire(); });
    Armed = true;
    std::string error;
    try {
      CopyGridSelectionToClipboard(Grid, true);
    } catch (const db::EDatabaseError& E) {
      error = rtl::StringToUtf8(E.Message());
    }
    EXPECT_EQ(error, how == kClose ? "Visits: Export stopped: its dataset was closed while it ran"
                                   : "Export stopped: its dataset was freed while it ran");
    if (Data != nullptr) {
      EXPECT_FALSE(Data->ControlsDisabled());
    }
    Repaint();
    EXPECT_EQ(Reported, std::vector<std::string>{});
  }
  // The program selecting every row, its row handler taking the data away.
  for (TTakeAway how : {kClose, kFree}) {
    SCOPED_TRACE(how == kClose ? "select all, close" : "select all, free");
    Build(false);
    Grid->SetOptions(Grid->Options() + TDBGridOptions{dgMultiSelect});
    H.Pump();
    Grid->SetOnSelectedRowsItemChanged([Fire = TakeAway(how)](auto&&...) { Fire(); });
    Armed = true;
    std::string error;
    try {
      Grid->SelectedRows()->SelectAll();
    } catch (const db::EDatabaseError& E) {
      error = rtl::StringToUtf8(E.Message());
    }
    EXPECT_EQ(error, how == kClose ? "Visits: Select all stopped: its dataset was closed while it ran"
                                   : "Select all stopped: its dataset was freed while it ran");
    if (Data != nullptr) {
      EXPECT_FALSE(Data->ControlsDisabled());
    }
    Repaint();
    EXPECT_EQ(Reported, std::vector<std::string>{});
  }
  for (TTakeAway how : {kClose, kFree}) {
    SCOPED_TRACE(how == kClose ? "search filter, close" : "search filter, free");
    Build(false);
    Grid->RowDetailPanel()->SetActive(true);
    Grid->RowDetailPanel()->SetVisible(true);
    H.Pump();
    Grid->SetOnRowDetailPanelHide([Fire = TakeAway(how)](auto&&...) { Fire(); });
    Armed = true;
    TDBGridSearchPanelVd* panel = Grid->SearchPanel();
    panel->SetEnabled(true);
    panel->SetSearchingText(u"3");
    std::string error;
    try {
      panel->ApplySearchFilter();
    } catch (const rtl::Exception& E) {
      error = rtl::StringToUtf8(E.Message());
    }
    Repaint();
    EXPECT_EQ(Reported, std::vector<std::string>{});
    if (how == kClose) {
      EXPECT_EQ(error, "");
      EXPECT_FALSE(Grid->DataLink()->Active());
      continue;
    }
    // The panel hides as the filter tells the dataset's controls of the change, and the
    // dataset refuses to go from inside its own notification: the filter stops with that.
    EXPECT_EQ(error, "Visits: Cannot free a dataset while it tells its controls of a change");
    ASSERT_NE(Data, nullptr);
    EXPECT_TRUE(Grid->DataLink()->Active());
  }
}

// A dataset freed while the grid shows it takes its footer's count with it: the footer
// shows what it shows without data, not the count of the records that went.
TEST_F(HandlerDataLost, AFreedDataSetLeavesNoCountInTheFooter) {
  Build(false);
  Grid->SetFooterRowCount(1);
  Column(0)->Footer()->SetValueType(fvtCount);
  Grid->SumList()->SetActive(true);
  H.Pump();
  EXPECT_EQ(Grid->GetFooterValue(0, Column(0)), u"40");
  rtl::Free(Data);
  Data = nullptr;
  H.Pump();
  EXPECT_EQ(Grid->GetFooterValue(0, Column(0)), u"0");
  Repaint();
  EXPECT_EQ(Reported, std::vector<std::string>{});
}

// Opening the dataset rebuilds the grid's default columns, and a column freed gives its
// footer's sum back. A sum handler that frees the dataset used to run there, inside the
// column's freeing: the dataset's refusal (it is telling its controls of the open) could not
// travel through it and ended the program. Taking a sum out now recalculates nothing; the
// sums of the open are recalculated once, where an error can reach the program.
TEST_F(HandlerDataLost, DefaultColumnsRebuiltOnOpenRunNoSumHandlerAsTheyGo) {
  Build(false);
  Data->Close();
  Grid->Columns()->Clear();
  H.Pump();
  // Without fields to show, the grid shows one column of none: the open takes it out.
  ASSERT_EQ(Grid->Columns()->Count(), 1);
  Grid->SetFooterRowCount(1);
  Column(0)->Footer()->SetValueType(fvtCount);
  Grid->SumList()->SetActive(true);
  H.Pump();
  int recalcs = 0;
  Grid->SetOnSumListRecalcAll([&recalcs, Fire = TakeAway(kFree)](auto&&...) {
    ++recalcs;
    Fire();
  });
  Armed = true;
  std::string error;
  try {
    Data->Open();
  } catch (const rtl::Exception& E) {
    error = rtl::StringToUtf8(E.Message());
  }
  // The one recalculation is the open's, from the dataset's own AfterOpen: the dataset
  // refuses to go from there, and the open reaches the program with that.
  EXPECT_EQ(recalcs, 1);
  EXPECT_EQ(error, "Visits: Cannot free a dataset from one of its own events");
  ASSERT_NE(Data, nullptr);
  EXPECT_TRUE(Grid->DataLink()->Active());
  EXPECT_EQ(Grid->Columns()->Count(), 3);
  Repaint();
  EXPECT_EQ(Reported, std::vector<std::string>{});
}

// A group row's handler that closes the table in the middle of a paint: the groups the close
// takes out outlive the paint that holds them, and no reading keeps one once it is over. The
// grid then shows the table read through its link, where a data row names no group node.
TEST_F(HandlerDataLost, AGroupRowClosedUnderAPaintLeavesNoNodeBehind) {
  Build(true);
  Group();
  Grid->SetOnDataGroupGetRowText([Fire = TakeAway(kClose)](auto&&...) { Fire(); });
  Armed = true;
  Repaint();
  ASSERT_FALSE(Armed);
  EXPECT_EQ(Grid->InstantReadCurDataNode(), nullptr);
  EXPECT_EQ(Grid->DataGrouping()->GroupDataTree()->FlatVisibleCount(), 0);
  Grid->SetTryUseMemTableInt(false);
  Data->Open();
  H.Pump();
  Repaint();
  EXPECT_EQ(Reported, std::vector<std::string>{});
  EXPECT_EQ(Grid->InstantReadCurDataNode(), nullptr);
}

#undef FIRE

// The redraw after a loss may lose the data again: it ends there, once, and the step ends as
// any lost step does (quietly when outermost, ending the enclosing step when nested).
TEST(DataSteps, ALossDuringTheRedrawAfterALossEndsThere) {
  TDataStepsVd steps;
  int redraws = 0;
  const auto lose = [&steps] {
    steps.DataGone();
    steps.Check();
  };
  const auto redraw = [&] {
    ++redraws;
    lose();
  };
  EXPECT_FALSE(steps.Run(lose, redraw));
  EXPECT_EQ(redraws, 1);
  EXPECT_FALSE(steps.InStep());
  // An error the second loss raises is the loss showing too.
  EXPECT_FALSE(steps.Run(lose, [&] {
    steps.DataGone();
    throw rtl::Exception(u"Cannot perform this operation on a closed dataset");
  }));
  bool outerRedrawn = false;
  EXPECT_FALSE(steps.Run([&] { steps.Run(lose, redraw); }, [&] { outerRedrawn = true; }));
  EXPECT_EQ(redraws, 2);
  EXPECT_TRUE(outerRedrawn);
  // What was freed under the steps waits for the outermost to end.
  bool freed = false;
  steps.Run([&] {
    steps.FreeAfterSteps([&] { freed = true; });
    EXPECT_FALSE(freed);
    lose();
  }, redraw);
  EXPECT_TRUE(freed);
}

}  // namespace
