#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/search/grid_search_panel.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <typeinfo>
#include <vector>

#include "components/base/platform_helpers.h"
#include "components/tools/text/text_search.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/db_utils.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/search/search_hit_count.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/rtl/numbers.h"
#include "platform/sys/thread.h"
#include "platform/ui/menus.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

// Partial counts show at most this often (milliseconds).
constexpr rtl::Cardinal kPartialCountInterval = 500;

std::vector<TColumnVd*> VisibleColumns(TCustomDBGridVd* Grid) {
  std::vector<TColumnVd*> result;
  TDBGridColumnsVd* columns = Grid->Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i)
    if (TColumnVd* column = columns->Columns(i); column->Visible()) result.push_back(column);
  return result;
}

// Makes the table's view row Row the one the columns read while it lives. The grid's instant
// reading counts rows of the table's view only while no group tree stands between; otherwise
// the table is asked directly, so that a row is always a record of the view.
class TViewRowReading {
 public:
  TViewRowReading(TCustomDBGridVd* Grid, IMemTableVd* Table, rtl::Integer Row)
      : FGrid(Grid),
        FTable(Table),
        FThroughGrid(Grid->ViewScrolling() && !GroupedInstantReading(Grid->DataGrouping())) {
    if (FThroughGrid)
      FGrid->InstantReadEnter(Row);
    else
      FTable->BeginRecordReading(Row);
  }
  ~TViewRowReading() {
    if (FThroughGrid)
      FGrid->InstantReadLeave();
    else
      FTable->EndRecordReading();
  }
  TViewRowReading(const TViewRowReading&) = delete;
  TViewRowReading& operator=(const TViewRowReading&) = delete;

 private:
  TCustomDBGridVd* FGrid;
  IMemTableVd* FTable;
  bool FThroughGrid;
};

// The field classes whose display text is made from the stored value alone, by rules the
// hit count knows: only these classes, as a derived one may show otherwise.
bool PlainTextField(const db::TField* Field) {
  const std::type_info& type = typeid(*Field);
  return type == typeid(db::TStringField) || type == typeid(db::TWideStringField);
}

bool PlainIntegerField(const db::TField* Field) {
  const std::type_info& type = typeid(*Field);
  return type == typeid(db::TIntegerField) || type == typeid(db::TSmallintField) ||
         type == typeid(db::TShortintField) || type == typeid(db::TByteField) || type == typeid(db::TWordField) ||
         type == typeid(db::TLongWordField) || type == typeid(db::TAutoIncField) ||
         type == typeid(db::TLargeintField);
}

bool PlainFloatField(const db::TField* Field) {
  const std::type_info& type = typeid(*Field);
  return type == typeid(db::TFloatField) || type == typeid(db::TCurrencyField) || type == typeid(db::TSingleField) ||
         type == typeid(db::TExtendedField);
}

bool PlainAmountField(const db::TField* Field) {
  const std::type_info& type = typeid(*Field);
  return type == typeid(db::TBCDField) || type == typeid(db::TFMTBCDField);
}

bool PlainDateTimeField(const db::TField* Field) {
  const std::type_info& type = typeid(*Field);
  return type == typeid(db::TDateTimeField) || type == typeid(db::TSQLTimeStampField) ||
         type == typeid(db::TDateField) || type == typeid(db::TTimeField);
}

// The cell test is the grid's own only in the grid's own class: a derived one may replace
// any of its steps.
bool GridKeepsCellTest(const TCustomDBGridVd* Grid) { return typeid(*Grid) == typeid(TCustomDBGridVd); }

// How a cell of Field shows under a column's display format Picture: numbers through the
// float picture (an FMT amount through the amount picture), dates through the date picture,
// and nothing at all for any other field. False where the field's class may read its value
// otherwise.
bool ColumnPictureForm(const db::TField* Field, const rtl::String& Picture, TCellTextFormVd& Form,
                       bool& ShowsNothing) {
  ShowsNothing = false;
  Form.Picture = Picture;
  if (dynamic_cast<const db::TFMTBCDField*>(Field) != nullptr) {
    Form.Kind = TCellTextFormVd::ctAmount;
    return typeid(*Field) == typeid(db::TFMTBCDField);
  }
  if (dynamic_cast<const db::TNumericField*>(Field) != nullptr) {
    if (PlainIntegerField(Field)) Form.Kind = TCellTextFormVd::ctIntegerAsDouble;
    else if (PlainFloatField(Field)) Form.Kind = TCellTextFormVd::ctFloat;
    else if (typeid(*Field) == typeid(db::TBCDField)) Form.Kind = TCellTextFormVd::ctAmountAsDouble;
    else return false;
    return true;
  }
  if (dynamic_cast<const db::TDateTimeField*>(Field) != nullptr) {
    Form.Kind = TCellTextFormVd::ctDateTime;
    return PlainDateTimeField(Field);
  }
  ShowsNothing = true;
  return true;
}

// How the field's own display text is made of its value, without a handler; false for a
// class whose text the hit count does not know. Settings give the default date pictures.
bool FieldTextForm(const db::TField* Field, const rtl::TFormatSettings& Settings, TCellTextFormVd& Form) {
  if (PlainTextField(Field)) return true;
  if (PlainIntegerField(Field)) {
    Form.Picture = dynamic_cast<const db::TNumericField*>(Field)->DisplayFormat();
    if (!Form.Picture.empty()) Form.Kind = TCellTextFormVd::ctInteger;
    return true;
  }
  if (PlainFloatField(Field)) {
    const auto* number = dynamic_cast<const db::TFloatField*>(Field);
    Form.Kind = TCellTextFormVd::ctFloat;
    Form.Picture = number->DisplayFormat();
    Form.Currency = number->Currency();
    Form.Precision = number->Precision();
    return true;
  }
  if (PlainAmountField(Field)) {
    const auto* amount = dynamic_cast<const db::TBCDField*>(Field);
    Form.Kind = TCellTextFormVd::ctAmount;
    Form.Picture = amount->DisplayFormat();
    Form.Currency = amount->Currency();
    return true;
  }
  if (PlainDateTimeField(Field)) {
    Form.Kind = TCellTextFormVd::ctDateTime;
    Form.Picture = dynamic_cast<const db::TDateTimeField*>(Field)->DisplayFormat();
    if (Form.Picture.empty()) {
      const std::type_info& type = typeid(*Field);
      Form.Picture = type == typeid(db::TDateField)   ? Settings.ShortDateFormat
                     : type == typeid(db::TTimeField) ? Settings.LongTimeFormat
                                                      : rtl::String(u"c");
    }
    return true;
  }
  if (typeid(*Field) == typeid(db::TBooleanField)) {
    const auto* flag = dynamic_cast<const db::TBooleanField*>(Field);
    Form.Kind = TCellTextFormVd::ctBoolean;
    Form.TrueText = flag->TrueText();
    Form.FalseText = flag->FalseText();
    return true;
  }
  return false;
}

// The grid's cell test taken off the grid for the count from a frozen copy; nil when only
// the grid can decide the cells: a handler or an override of the test, or text-search hooks
// of the program's own. Cells of lookups, key lists, text handlers and field or column
// classes of the program's own are left to the grid one by one.
std::unique_ptr<TSearchHitCountPlanVd> MakeHitCountPlan(TCustomDBGridVd* Grid) {
  if (Grid == nullptr || !GridKeepsCellTest(Grid) || !Grid->DataSetActive()) return nullptr;
  // The text search goes through the hooks only while they are the grid utilities' own.
  if (TextPrepareHookVd != nullptr || (TextPosHookVd != nullptr && TextPosHookVd != &DefaultTextPosVd) ||
      (TextSearchHookVd != nullptr && TextSearchHookVd != &DefaultTextSearchVd))
    return nullptr;
  TDBGridSearchPanelVd* panel = Grid->SearchPanel();
  if (panel != nullptr && panel->OnCheckCellHitSearch()) return nullptr;
  const bool acceptAll = panel == nullptr || panel->SearchingText().empty();
  // The settings of this moment: a change while the count runs is the next count's.
  const rtl::TFormatSettings& settings = rtl::FormatSettings();
  auto plan = acceptAll ? std::make_unique<TSearchHitCountPlanVd>(rtl::String(), false, false, false, settings)
                        : std::make_unique<TSearchHitCountPlanVd>(panel->SearchingText(), panel->CaseSensitive(),
                                                                  panel->WholeWords(), panel->CellBeginsWithMode(),
                                                                  settings);
  for (TColumnVd* column : VisibleColumns(Grid)) {
    rtl::Integer fieldIndex = -1;
    TCellTextFormVd form;
    if (!acceptAll) {
      const bool inScope = panel->SearchScope() != gssCurrentColumnVd || column->Index() == Grid->SelectedIndex();
      if (inScope && !StoredValueDecides(Grid, column, settings, fieldIndex, form)) {
        plan->AddGridCell();
        continue;
      }
    }
    plan->AddCell(fieldIndex, std::move(form));
  }
  return plan;
}

// The user is typing on: a key-down waits for the window that has the focus.
bool KeyDownWaitingForFocus() {
  const win::HWND focus = win::GetFocus();
  win::MSG msg{};
  return focus != 0 && win::PeekMessage(msg, focus, win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_NOREMOVE);
}

}  // namespace

bool StoredValueDecides(TCustomDBGridVd* Grid, TColumnVd* Column, const rtl::TFormatSettings& Settings,
                        rtl::Integer& FieldIndex, TCellTextFormVd& Form) {
  FieldIndex = -1;
  Form = {};
  // The grid's own column classes; a column derived further may make its text otherwise.
  if (typeid(*Column) != typeid(TDBGridColumnVd) && typeid(*Column) != typeid(TColumnVd)) return false;
  if (TDBLookupDataVd* lookup = Column->LookupParams(); lookup != nullptr && lookup->LookupActive()) return false;
  db::TField* field = Column->Field();
  // No text: the search never matches the cell.
  if (field == nullptr || !BarKindOfVd(Column).HasText) return true;
  if (Column->IsKeyListStored()) return false;
  if (field->FieldKind() != db::fkData || field->FieldNo() < 1) return false;
  if (Grid->DrawMemoText() && field->IsBlob()) return false;
  if (!Column->DisplayFormat().empty()) {
    // The column's picture speaks before the field and its text handler.
    bool showsNothing = false;
    if (!ColumnPictureForm(field, Column->DisplayFormat(), Form, showsNothing)) return false;
    if (showsNothing) return true;
  } else if (field->OnGetText() || !FieldTextForm(field, Settings, Form)) {
    return false;
  }
  FieldIndex = field->FieldNo() - 1;
  return true;
}

// Counts the matching cells of every row of the grid's table. Where the table offers a
// frozen copy of its view and the grid's cell test can be taken off the grid, the thread
// counts from the copy and touches nothing of the main thread's but for the cells only the
// grid can decide, which the main thread counts a run of rows at a time; a change of the
// table's data meanwhile makes it take a new copy and count again. Otherwise the grid is
// only ever touched on the main thread: runs of rows are counted there through Synchronize.
class TSearchResultThread : public sys::TThread {
 public:
  explicit TSearchResultThread(TCustomDBGridVd* Grid) : sys::TThread(true), FGrid(Grid) {
    FColCount = static_cast<rtl::Integer>(VisibleColumns(Grid).size());
    IMemTableVd* table = Grid->IntMemTable();
    FRowCount = table != nullptr ? table->GetViewRecordCount() : 0;
    if (table != nullptr) Freeze(table);
  }

  [[nodiscard]] rtl::Integer ColCount() const { return FColCount; }
  [[nodiscard]] rtl::Integer RowCount() const { return FRowCount; }
  // -1 until the count is done, and when it was stopped; then the count.
  [[nodiscard]] rtl::Integer FoundCells() const { return FFoundCells; }
  // The count reads a frozen copy of the table and not the grid.
  [[nodiscard]] bool CountsFrozenView() const { return FView != nullptr; }
  void SetOnUpdateHitCount(rtl::TNotifyEvent Value) { FOnUpdateHitCount = std::move(Value); }

  // The count of the rows from Row up to End, asked of the main thread, of the visible
  // columns Columns marks (nil: all of them). The run ends early where a partial count is
  // due (Shown is when the last one was), and after the row in hand when a key is typed
  // meanwhile; FRunDone tells how many rows it counted.
  rtl::Integer GetRunHitCount(rtl::Integer Row, rtl::Integer End, rtl::Cardinal Shown,
                              const std::vector<bool>* Columns = nullptr) {
    FCurRow = Row;
    FCurEnd = End;
    FCurShown = Shown;
    FCurColumns = Columns;
    FRunDone = 0;
    FDoGetHitCountAtResult = 0;
    Synchronize([this] { DoGetHitCountAt(); });
    return FDoGetHitCountAtResult;
  }

  // Main thread.
  void DoGetHitCountAt() {
    if (Terminated() || FGrid->ComponentState().Contains(rtl::csDestroying)) return;
    const std::vector<TColumnVd*> columns = VisibleColumns(FGrid);
    for (rtl::Integer row = FCurRow; row < FCurEnd; ++row) {
      // Once stopped the count is thrown away, and the grid may already be on its way out.
      if (Terminated() || FGrid->ComponentState().Contains(rtl::csDestroying)) return;
      // Unsigned: the tick count wraps every 49.7 days.
      if (row > FCurRow && GetTickCountVd() - FCurShown > kPartialCountInterval) return;
      ++FRunDone;
      IMemTableVd* table = FGrid->IntMemTable();
      if (table == nullptr || row >= table->GetViewRecordCount()) continue;
      // A key typed meanwhile changes the text: this count is wasted, and the key should not
      // wait for it. The row in hand is still counted.
      if (KeyDownWaitingForFocus()) Terminate();
      const TViewRowReading reading(FGrid, table, row);
      for (std::size_t i = 0; i < columns.size(); ++i) {
        if (FCurColumns != nullptr && (i >= FCurColumns->size() || !(*FCurColumns)[i])) continue;
        bool accept = false;
        FGrid->CheckCellHitSearchPanelData(columns[i], accept);
        if (accept) ++FDoGetHitCountAtResult;
      }
    }
  }

 protected:
  void Execute() override {
    rtl::Cardinal shown = GetTickCountVd();
    rtl::Integer sum = 0;
    rtl::Integer row = 0;
    while (row < FRowCount) {
      // Unsigned: the tick count wraps every 49.7 days.
      if (GetTickCountVd() - shown > kPartialCountInterval) {
        FFoundCells = sum;
        Synchronize([this] {
          if (FOnUpdateHitCount) FOnUpdateHitCount(this);
        });
        shown = GetTickCountVd();
      }
      if (FView != nullptr) {
        rtl::Integer end = std::min(row + kFrozenRun, FRowCount);
        // The grid's cells first, a short run of rows at once; the thread then counts its
        // own cells of the rows the main thread got through.
        if (FPlan->HasGridCells()) {
          sum += GetRunHitCount(row, std::min(row + kSynchronizedRun, FRowCount), shown, &FPlan->GridCells());
          // A run the main thread could not even begin (the grid going) ends the count.
          end = FRunDone > 0 ? row + FRunDone : FRowCount;
          if (FRunDone == 0) row = FRowCount;
        }
        for (; row < end; ++row) {
          const rtl::Integer found = FPlan->CountRecord(*FView, row);
          sum += found >= 0 ? found : GetRunHitCount(row, row + 1, GetTickCountVd(), &FPlan->OwnCells());
        }
        if (FView->Changed() && !Terminated()) {
          Synchronize([this] { Refreeze(); });
          sum = 0;
          row = 0;
        }
      } else {
        sum += GetRunHitCount(row, std::min(row + kSynchronizedRun, FRowCount), shown);
        // A run the main thread could not even begin (the grid going) ends the count.
        row = FRunDone > 0 ? row + FRunDone : FRowCount;
      }
      if (Terminated()) {
        FFoundCells = -1;
        return;
      }
    }
    FFoundCells = sum;
    SetReturnValue(1);
  }

 private:
  // Rows counted from a frozen copy between two looks at a stop or a change.
  static constexpr rtl::Integer kFrozenRun = 4096;
  // Rows counted per call into the main thread: short enough that a key waits for none.
  static constexpr rtl::Integer kSynchronizedRun = 64;

  // Main thread: the copy and the cell test together, or neither.
  void Freeze(IMemTableVd* Table) {
    FView.reset();
    FPlan = MakeHitCountPlan(FGrid);
    if (FPlan != nullptr) FView = Table->FreezeView();
    if (FView == nullptr) {
      FPlan.reset();
      return;
    }
    FRowCount = FView->RecordCount();
  }

  // Main thread: the table changed under the count, which starts again on what it is now.
  void Refreeze() {
    if (Terminated() || FGrid->ComponentState().Contains(rtl::csDestroying)) return;
    IMemTableVd* table = FGrid->IntMemTable();
    if (table == nullptr) {
      Terminate();
      return;
    }
    FColCount = static_cast<rtl::Integer>(VisibleColumns(FGrid).size());
    FRowCount = table->GetViewRecordCount();
    Freeze(table);
  }

  rtl::Integer FColCount = 0;
  rtl::Integer FCurRow = 0;
  rtl::Integer FCurEnd = 0;
  rtl::Cardinal FCurShown = 0;
  const std::vector<bool>* FCurColumns = nullptr;
  rtl::Integer FRunDone = 0;
  rtl::Integer FDoGetHitCountAtResult = 0;
  TCustomDBGridVd* FGrid;
  rtl::TNotifyEvent FOnUpdateHitCount;
  rtl::Integer FRowCount = 0;
  std::atomic<rtl::Integer> FFoundCells{-1};
  std::unique_ptr<TSearchHitCountPlanVd> FPlan;
  std::unique_ptr<TMemTableFrozenViewVd> FView;
};

// --- The panel.

void TDBGridSearchPanelControlVd::Destroy() {
  FDestroying = true;
  if (FSearchResultThread != nullptr) {
    // Freeing a thread terminates it and waits; its pending calls see the stop and do nothing.
    FSearchResultThread->Terminate();
    rtl::Free(FSearchResultThread);
    FSearchResultThread = nullptr;
  }
  TSearchPanelControlVd::Destroy();
}

TCustomDBGridVd* TDBGridSearchPanelControlVd::Grid() const { return dynamic_cast<TCustomDBGridVd*>(Owner()); }

// The search settings reach the grid's window through here: only this file knows it as the
// strip of the panel control it derives from.
TSearchPanelControlVd* TDBGridSearchPanelVd::Control() const {
  return FGrid != nullptr ? FGrid->SearchPanelControl() : nullptr;
}

sys::TThread* TDBGridSearchPanelControlVd::SearchResultThread() const { return FSearchResultThread; }

bool TDBGridSearchPanelControlVd::SearchResultFromFrozenView() const {
  return FSearchResultThread != nullptr && FSearchResultThread->CountsFrozenView();
}

void TDBGridSearchPanelControlVd::ShowFoundCells(rtl::Integer Value) {
  FFoundCells = Value;
  RealignControls();
  if (TNavFindButtonVd* box = FindButton(gnfbSearchInfoBoxVd)) box->Invalidate();
}

void TDBGridSearchPanelControlVd::UpdateFoundInfoInThread() {
  if (FSearchResultThread != nullptr) {
    FSearchResultThread->Terminate();
    FSearchResultThread->WaitFor();
    rtl::Free(FSearchResultThread);
    FSearchResultThread = nullptr;
  }
  TCustomDBGridVd* grid = Grid();
  if (FindEditor() == nullptr || FindEditor()->Text().empty()) {
    UpdateFoundInfoNoThread();
    // A count of a table the grid no longer holds would stay on show.
    if (FFoundCells != -1) ShowFoundCells(-1);
    return;
  }
  if (grid == nullptr || grid->IntMemTable() == nullptr) {
    if (FFoundCells != -1) ShowFoundCells(-1);
    return;
  }
  FSearchResultFinished = false;
  auto* thread = rtl::Create<TSearchResultThread>(grid);
  thread->SetOnTerminate(rtl::TNotifyEvent(this, &TDBGridSearchPanelControlVd::SearchResultThreadTerminated));
  thread->SetOnUpdateHitCount(
      rtl::TNotifyEvent(this, &TDBGridSearchPanelControlVd::SearchResultThreadUpdateHitCount));
  FSearchResultThread = thread;
  thread->Start();
}

void TDBGridSearchPanelControlVd::UpdateFoundInfoNoThread() {
  TCustomDBGridVd* grid = Grid();
  IMemTableVd* table = grid != nullptr ? grid->IntMemTable() : nullptr;
  if (table == nullptr) return;
  rtl::Integer found = -1;
  if (FindEditor() != nullptr && !FindEditor()->Text().empty()) {
    found = 0;
    const rtl::Integer columns = static_cast<rtl::Integer>(VisibleColumns(grid).size());
    const rtl::Integer rows = table->GetViewRecordCount();
    for (rtl::Integer row = 0; row < rows; ++row)
      for (rtl::Integer col = 0; col < columns; ++col) found += GetHitCountAt(row, col);
  }
  FFoundCells = found;
  RealignControls();
  grid->Invalidate();
}

rtl::Integer TDBGridSearchPanelControlVd::GetHitCountAt(rtl::Integer Row, rtl::Integer Col) {
  TCustomDBGridVd* grid = Grid();
  IMemTableVd* table = grid != nullptr ? grid->IntMemTable() : nullptr;
  if (table == nullptr) return 0;
  const std::vector<TColumnVd*> columns = VisibleColumns(grid);
  if (Col < 0 || Col >= static_cast<rtl::Integer>(columns.size())) return 0;
  const TViewRowReading reading(grid, table, Row);
  bool accept = false;
  grid->CheckCellHitSearchPanelData(columns[static_cast<size_t>(Col)], accept);
  return accept ? 1 : 0;
}

void TDBGridSearchPanelControlVd::SearchResultThreadUpdateHitCount(rtl::TObject* Sender) {
  auto* thread = dynamic_cast<TSearchResultThread*>(Sender);
  if (FDestroying || thread == nullptr) return;
  ShowFoundCells(thread->FoundCells());
}

void TDBGridSearchPanelControlVd::SearchResultThreadTerminated(rtl::TObject* Sender) {
  auto* thread = dynamic_cast<TSearchResultThread*>(Sender);
  if (FDestroying || thread == nullptr) return;
  FFoundCells = thread->FoundCells();
  if (FFoundCells == -1) return;
  FSearchResultFinished = true;
  ShowFoundCells(FFoundCells);
}

// --- The hooks.

int TDBGridSearchPanelControlVd::GetSearchInfoBoxWidth() {
  if (!HandleAllocated() || FFoundCells == -1) return 0;
  gfx::TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  return canvas->TextWidth(rtl::IntToStr(FFoundCells)) + 2 * canvas->TextWidth(u"0");
}

bool TDBGridSearchPanelControlVd::CancelSearchFilterEnable() {
  TCustomDBGridVd* grid = Grid();
  return grid != nullptr && grid->SearchEditorMode();
}

TSearchPanelTextEditVd* TDBGridSearchPanelControlVd::CreateFindEditor() {
  return rtl::Create<TDBGridSearchPanelTextEditVd>(this);
}

bool TDBGridSearchPanelControlVd::GetMasterControlSearchEditMode() {
  TCustomDBGridVd* grid = Grid();
  return grid != nullptr && grid->SearchEditorMode();
}

void TDBGridSearchPanelControlVd::SetMasterControlSearchEditMode(bool Value) {
  if (TCustomDBGridVd* grid = Grid()) grid->SetSearchEditorMode(Value);
}

rtl::String TDBGridSearchPanelControlVd::GetSearchInfoText() {
  if (FFoundCells == -1) return {};
  if (FSearchResultFinished) return rtl::IntToStr(FFoundCells);
  return u"(" + rtl::IntToStr(FFoundCells) + u")";
}

bool TDBGridSearchPanelControlVd::OptionsButtonVisible() {
  TCustomDBGridVd* grid = Grid();
  return grid != nullptr && grid->SearchPanel() != nullptr && !grid->SearchPanel()->OptionsPopupMenuItems().Empty();
}

bool TDBGridSearchPanelControlVd::MasterControlFilterEnabled() { return FilterEnabled(); }

bool TDBGridSearchPanelControlVd::FilterEnabled() {
  TCustomDBGridVd* grid = Grid();
  return grid != nullptr && grid->SearchPanel() != nullptr && grid->SearchPanel()->FilterEnabled();
}

bool TDBGridSearchPanelControlVd::FilterOnTyping() {
  TCustomDBGridVd* grid = Grid();
  return grid != nullptr && grid->SearchPanel() != nullptr && grid->SearchPanel()->FilterOnTyping();
}

void TDBGridSearchPanelControlVd::AcquireMasterControlFocus() {
  if (TCustomDBGridVd* grid = Grid()) grid->AcquireFocus();
}

void TDBGridSearchPanelControlVd::BuildOptionsPopupMenu(TPopupMenuVd*& Menu) {
  TSearchPanelControlVd::BuildOptionsPopupMenu(Menu);
  TCustomDBGridVd* grid = Grid();
  if (Menu == nullptr || grid == nullptr) return;
  Menu->Items()->Clear();
  if (TDBGridVdCenter* centre = grid->CenterOrDefault()) {
    ui::TPopupMenu* menu = Menu;
    centre->BuildSearchPanelOptionsPopupMenu(grid, menu);
  }
}

void TDBGridSearchPanelControlVd::FindEditorUserChanged() {
  TCustomDBGridVd* grid = Grid();
  TSearchPanelTextEditVd* editor = FindEditor();
  if (grid == nullptr || editor == nullptr) return;
  TDBGridSearchPanelVd* panel = grid->SearchPanel();
  if (panel == nullptr) return;
  grid->CallHandler(panel->OnSearchEditChange(), grid, editor->Text());
  panel->StoreSearchingText(editor->Text());
  if (!editor->Text().empty()) {
    editor->Invalidate();
    if (FilterEnabled() && FilterOnTyping()) ApplySearchFilter();
    panel->RestartFind(0);
  } else if (FilterEnabled() && FilterOnTyping()) {
    // ClearSearchFilter counts anew itself.
    ClearSearchFilter();
    return;
  }
  UpdateFoundInfo();
}

void TDBGridSearchPanelControlVd::MasterControlApplySearchFilter() {
  TCustomDBGridVd* grid = Grid();
  if (grid != nullptr && FindEditor() != nullptr) grid->ApplySearchFilter(FindEditor()->Text());
}

void TDBGridSearchPanelControlVd::MasterControlCancelSearchEditorMode() {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) return;
  if (grid->SearchPanel() != nullptr && FindEditor() != nullptr)
    grid->SearchPanel()->StoreSearchingText(FindEditor()->Text());
  SetMasterControlSearchEditMode(false);
  ClearSearchFilter();
}

void TDBGridSearchPanelControlVd::ClearSearchFilter() {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) return;
  grid->CancelSearchFilter();
  UpdateFoundInfo();
}

void TDBGridSearchPanelControlVd::MasterControlFindNext() {
  TCustomDBGridVd* grid = Grid();
  if (grid != nullptr && grid->SearchPanel() != nullptr) grid->SearchPanel()->FindNext();
}

void TDBGridSearchPanelControlVd::MasterControlFindPrev() {
  TCustomDBGridVd* grid = Grid();
  if (grid != nullptr && grid->SearchPanel() != nullptr) grid->SearchPanel()->FindPrev();
}

void TDBGridSearchPanelControlVd::MasterControlRestartFind() {
  TCustomDBGridVd* grid = Grid();
  if (grid != nullptr && grid->SearchPanel() != nullptr) grid->SearchPanel()->RestartFind(0);
}

void TDBGridSearchPanelControlVd::MasterControlProcessFindEditorKeyDown(win::WORD& Key, ui::TShiftState Shift) {
  TCustomDBGridVd* grid = Grid();
  if (grid != nullptr && grid->SearchPanel() != nullptr)
    grid->CallHandler(grid->SearchPanel()->OnSearchEditKeyDown(), grid, Key, Shift);
}

void TDBGridSearchPanelControlVd::ProcessMasterControlSearchPanelFindEditorKeyPress(char16_t& Key) {
  TCustomDBGridVd* grid = Grid();
  if (grid != nullptr && grid->SearchPanel() != nullptr)
    grid->CallHandler(grid->SearchPanel()->OnSearchEditKeyPress(), grid, Key);
}

void TDBGridSearchPanelControlVd::MasterControlProcessFindEditorKeyUp(win::WORD& Key, ui::TShiftState Shift) {
  TCustomDBGridVd* grid = Grid();
  if (grid != nullptr && grid->SearchPanel() != nullptr)
    grid->CallHandler(grid->SearchPanel()->OnSearchEditKeyUp(), grid, Key, Shift);
}

bool TDBGridSearchPanelControlVd::CanPerformSearchActionInMasterControl() {
  TCustomDBGridVd* grid = Grid();
  db::TDataSource* source = grid != nullptr ? grid->DataSource() : nullptr;
  return source != nullptr && source->State() != db::dsInactive;
}

gfx::TColor TDBGridSearchPanelControlVd::GetFindEditorBorderColor() { return GetBorderColor(); }

gfx::TColor TDBGridSearchPanelControlVd::GetBorderColor() {
  TCustomDBGridVd* grid = Grid();
  return grid != nullptr ? grid->GridLineParams()->GetDarkColor() : gfx::clBtnShadow;
}

void TDBGridSearchPanelControlVd::GetPaintColors(gfx::TColor& FromColor, gfx::TColor& ToColor,
                                                 gfx::TColor& HighlightColor) {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) {
    FromColor = gfx::clBtnFace;
    ToColor = gfx::clBtnFace;
    HighlightColor = gfx::clHighlight;
    return;
  }
  grid->UpdateInternalColors();
  FromColor = grid->InternalColor();
  ToColor = grid->InternalFixedColor();
  if (FindEditor() != nullptr && FindEditor()->Focused()) {
    HighlightColor = gfx::StyleServices()->GetSystemColor(gfx::clHighlight);
    const gfx::TColor blend = BlendLightColorsVd(grid->InternalColor(), HighlightColor, true);
    const gfx::TColor shown =
        HandleAllocated()
            ? static_cast<gfx::TColor>(gfx::GetNearestColor(Canvas()->Handle(), gfx::ColorToRGB(blend)))
            : blend;
    FromColor = shown;
    ToColor = shown;
  }
}

}  // namespace vd
