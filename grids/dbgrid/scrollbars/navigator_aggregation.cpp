// The aggregation field: the selected cells' sum, count, average, minimum and maximum,
// read record by record through the dataset's in-memory table, and the menu that copies
// one of the values.

#include <vector>

#include "components/base/language_consts.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/tools/data/variant_helpers.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/scope.h"
#include "platform/ui/menus.h"

namespace vd {

namespace {

// These are positions in the array GetGridAggrInfo fills. The labels in GetSelectionInfoPanelText
// are listed in the same order, so a change here must be made there too.
enum { kAggSum, kAggCount, kAggAverage, kAggMin, kAggMax };

// The records a selection covers: a run of view numbers, or a list of them.
struct TAggregationRows {
  std::vector<rtl::Integer> List;
  rtl::Integer First = 0;
  // One below First, so that a run nobody fills in is empty and the reading loop does not execute.
  rtl::Integer Last = -1;
  bool IsList = false;
};

// To is inclusive and cut off at the column count: From 1 and To 9 in a grid of four columns
// visits 1, 2 and 3. From is used as given, so it must not be negative.
void AddVisibleColumns(TCustomDBGridVd* Grid, rtl::Integer From, rtl::Integer To, std::vector<TColumnVd*>& Columns) {
  for (rtl::Integer i = From; i <= To && i < Grid->Columns()->Count(); ++i) {
    TColumnVd* column = Grid->Columns()->Columns(i);
    if (column->Visible()) Columns.push_back(column);
  }
}

}  // namespace

void TDBGridVdNavigatorPanel::GetGridAggrInfo(rtl::Variant (&ResultArr)[5]) {
  // Null means "no such value" and is left out of the text. The count starts at 0 instead, so
  // every early return below yields a count of 0 and nothing else.
  for (rtl::Variant& value : ResultArr) value = rtl::Variant::Null();
  ResultArr[kAggCount] = 0;
  TCustomDBGridVd* grid = Grid();
  IMemTableVd* table = grid != nullptr ? grid->IntMemTable() : nullptr;
  if (table == nullptr) return;
  TDBGridVdSelection* selection = grid->SelectionVd();
  TAggregationRows rows;
  std::vector<TColumnVd*> columns;
  switch (selection->SelectionType()) {
    case gstRectangle:
      rows.First = table->GetViewRecNoOfBookmark(selection->Rect()->TopRow());
      rows.Last = table->GetViewRecNoOfBookmark(selection->Rect()->BottomRow());
      // A corner whose bookmark is not in the view gives a negative number. Last is then put one
      // below First to make the run empty: First 5 and Last -1 become 5 and 4.
      if (rows.First < 0 || rows.Last < 0) rows.Last = rows.First - 1;
      AddVisibleColumns(grid, selection->Rect()->LeftCol(), selection->Rect()->RightCol(), columns);
      break;
    case gstColumns:
      rows.Last = table->GetViewRecordCount() - 1;
      // Selected columns are taken as they stand; the visibility test of AddVisibleColumns is not
      // applied to them.
      for (rtl::Integer i = 0; i < selection->Columns()->Count(); ++i) columns.push_back(selection->Columns()->Column(i));
      break;
    case gstAll:
      rows.Last = table->GetViewRecordCount() - 1;
      AddVisibleColumns(grid, 0, grid->Columns()->Count() - 1, columns);
      break;
    case gstRecordBookmarks: {
      // Selected records need not be adjacent, so their view numbers are collected one by one,
      // leaving out bookmarks with no place in the view.
      rows.IsList = true;
      TBookmarkListVd* selected = grid->SelectedRows();
      for (rtl::Integer i = 0; i < selected->Count(); ++i) {
        const rtl::Integer viewRecNo = table->GetViewRecNoOfBookmark(selected->GetItem(i));
        if (viewRecNo >= 0) rows.List.push_back(viewRecNo);
      }
      AddVisibleColumns(grid, 0, grid->Columns()->Count() - 1, columns);
      break;
    }
    case gstNon: return;
  }
  if (columns.empty()) return;

  // A table that reads by moving its dataset must not have every control follow it.
  db::TDataSet* dataSet = grid->DataLink()->DataSet();
  if (dataSet != nullptr) dataSet->DisableControls();
  // Undoes DisableControls on every way out, including an exception while a record is read. The
  // two calls must stay paired, since the dataset counts them.
  auto enable = rtl::ScopeExit([dataSet] {
    if (dataSet != nullptr) dataSet->EnableControls();
  });
  rtl::Integer count = 0;
  rtl::Integer numericCount = 0;
  rtl::Currency sum;
  rtl::Currency minimum;
  rtl::Currency maximum;
  auto readRecord = [&](rtl::Integer ViewRecNo) {
    table->BeginRecordReading(ViewRecNo);
    // Set up after BeginRecordReading has returned, so each reading that began is ended even if
    // fetching a field's value throws.
    auto end = rtl::ScopeExit([table] { table->EndRecordReading(); });
    for (TColumnVd* column : columns) {
      db::TField* field = column->Field();
      const rtl::Variant value = field != nullptr ? field->Value() : rtl::Variant::Null();
      if (rtl::VarIsNull(value) || rtl::VarIsEmpty(value)) continue;
      // An empty string counts as no value, just like Null, so blank text cells do not raise the
      // count.
      if (value.VarType() == rtl::varUString && rtl::VarToStr(value).empty()) continue;
      // Every filled cell is counted, but just numeric ones go on to the sums. Cells holding 10,
      // "abc", Null and 4 give count 3 and numericCount 2, hence sum 14, average 7, minimum 4 and
      // maximum 10.
      ++count;
      if (!VarIsNumericVd(value)) continue;
      const rtl::Currency number = value.AsCurrency();
      // The first number seeds all three. Starting the minimum from zero instead would report 0
      // for the cells 5 and 8.
      if (numericCount == 0) {
        sum = number;
        minimum = number;
        maximum = number;
      } else {
        sum += number;
        if (number < minimum) minimum = number;
        if (maximum < number) maximum = number;
      }
      ++numericCount;
    }
  };
  if (rows.IsList) {
    for (rtl::Integer viewRecNo : rows.List) readRecord(viewRecNo);
  } else {
    for (rtl::Integer viewRecNo = rows.First; viewRecNo <= rows.Last; ++viewRecNo) readRecord(viewRecNo);
  }
  ResultArr[kAggCount] = count;
  // With no numeric cell the other four results stay Null, which also keeps the division below
  // from having a zero divisor.
  if (numericCount == 0) return;
  ResultArr[kAggSum] = sum;
  ResultArr[kAggAverage] = sum / rtl::Currency(numericCount);
  ResultArr[kAggMin] = minimum;
  ResultArr[kAggMax] = maximum;
}

rtl::String TDBGridVdNavigatorPanel::GetSelectionInfoPanelText() {
  // Cleared before any return, so that SelectionInfoMouseUp cannot match a click against the
  // values of an earlier selection.
  FSelectionInfoPanelDataVd.clear();
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr || grid->SelectionVd()->SelectionType() == gstNon || grid->IntMemTable() == nullptr) return {};
  rtl::Variant values[5];
  GetGridAggrInfo(values);
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  const rtl::String* labels[5] = {&texts->GridSelectionInfo_Sum(), &texts->GridSelectionInfo_Cnt(),
                                  &texts->GridSelectionInfo_Evg(), &texts->GridSelectionInfo_Min(),
                                  &texts->GridSelectionInfo_Max()};
  rtl::Owned<gfx::TBitmap> measure(rtl::Create<gfx::TBitmap>());
  gfx::TCanvas* canvas = measure->Canvas();
  canvas->Font()->Assign(grid->Font());
  rtl::String text;
  for (int i = 0; i < 5; ++i) {
    if (rtl::VarIsNull(values[i])) continue;
    if (!text.empty()) text += u"   ";
    text += u" " + *labels[i] + u": ";
    TSelectionInfoPanelDataItemVd item;
    item.Text = rtl::VarToStr(values[i]);
    // Both offsets measure the whole text built so far, not the single item, so they are distances
    // from the start of the text. If the text up to the value is 40 pixels wide and the value 20,
    // Start is 40 and Finish 60.
    item.Start = canvas->TextWidth(text);
    text += item.Text;
    item.Finish = canvas->TextWidth(text);
    FSelectionInfoPanelDataVd.push_back(item);
  }
  if (!text.empty()) text += u" ";
  return text;
}

void TDBGridVdNavigatorPanel::SelectionInfoMouseUp(rtl::TObject*, ui::TMouseButton, ui::TShiftState, int X, int Y) {
  TDBGridVdRes* res = DBGridVdRes();
  if (res == nullptr) return;
  for (const TSelectionInfoPanelDataItemVd& item : FSelectionInfoPanelDataVd) {
    // Both ends belong to the value. A click on a label or on the gap between two values matches
    // no item and opens no menu.
    if (X < item.Start || X > item.Finish) continue;
    // The menu item carries the clicked value in its hint, set before the menu opens so that it is
    // there when the item is chosen.
    res->Copy1()->SetHint(item.Text);
    // X and Y are relative to the selection field, while the menu is placed in screen coordinates.
    const gfx::TPoint at = FSelectionInfoPanel->ClientToScreen(gfx::TPoint{X, Y});
    res->PopupMenu1()->Popup(at.X, at.Y);
    return;
  }
}

}  // namespace vd
