/*
 * Remembers the record the grid stands on and where its row sits, then brings both back, either by
 * bookmark or by key values. It also decides which selections and edits are allowed, and keeps the
 * trailing column count, the row colours and the indicator title's menu hook. A save has to come
 * before its restore, because the two communicate through the record and the offset held in
 * FPosition. ViewScrolling picks the method: over an in-memory table's view the offset is counted
 * in grid rows, otherwise it is counted in records of the link's buffer.
 */
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"

namespace vd {

namespace {

constexpr char16_t kContraColCountNegativeText[] = u"Grid index out of range";
constexpr char16_t kContraColCountTooLargeText[] = u"Contra column count must be less than scrollable column count";
constexpr char16_t kContraColCountRowPanelText[] =
    u"ContraColCount is not suppored when RowPanel mode is Activated (See RowPanel.Active property).";

}  // namespace

// Both the table and the centre have to agree. The answer also fixes what a data row number means:
// a row of the table's view when true, an index into the link's buffer when false.
bool TCustomDBGridVd::ViewScrolling() const {
  const TDBGridVdCenter* centre = CenterOrDefault();
  return GetIntMemTable() != nullptr && centre != nullptr && centre->TryUseViewScroll();
}

// The distance from the buffer's middle record to the active one, negative when the active record
// lies above the middle. With 10 records and record 7 active it is 7 - 5 + 1 = 3, so the middle is
// record 4; with 11 records it is 7 - 5 + 0 = 2, so the middle is record 5.
rtl::Integer TCustomDBGridVd::TDataViewStepsVd::BufferMiddleOffset() const {
  const rtl::Integer count = G.DataLink()->RecordCount();
  return G.DataLink()->ActiveRecord() - count / 2 + (count + 1) % 2;
}

// --- Bookmarks and key values.

// Outside the view of an in-memory table the saved record is the one in the middle of the
// buffer, not the current one: going back to a bookmark centres its record in the buffer, so
// the middle record brings the current one back to its row as well.
void TCustomDBGridVd::SaveBookmark() {
  if (!DataLink()->Active()) return;
  db::TDataSet* data = DataLink()->DataSet();
  if (ViewScrolling()) {
    FPosition->LockedBookmark = data->Bookmark();
    FPosition->LookedOffset = Row() - TopRow();
    return;
  }
  FPosition->LookedOffset = TDataViewStepsVd(*this).BufferMiddleOffset();
  const rtl::Integer active = DataLink()->ActiveRecord();
  const rtl::Integer anchor = active - FPosition->LookedOffset;
  // With one or two records the middle works out as index 0, which fails this test, so the current
  // record itself is saved with an offset of 0.
  if (anchor >= 1 && anchor <= DataLink()->RecordCount() - 1) {
    DataLink()->SetActiveRecord(anchor);
    // The link is only borrowed to read another record's bookmark; the active record is put back
    // even if reading the bookmark throws.
    rtl::ScopeExit back([this, active] { DataLink()->SetActiveRecord(active); });
    FPosition->LockedBookmark = data->Bookmark();
  } else {
    FPosition->LookedOffset = 0;
    FPosition->LockedBookmark = data->Bookmark();
  }
}

void TCustomDBGridVd::RestoreBookmark() {
  if (!DataLink()->Active()) return;
  // A bookmark that no longer leads to a record in view leaves the grid where it is.
  if (!BookmarkInVisibleView(FPosition->LockedBookmark)) return;
  if (DataLink()->ActiveRecord() >= DataLink()->RecordCount()) return;
  db::TDataSet* data = DataLink()->DataSet();
  if (ViewScrolling()) {
    TDataViewStepsVd(*this).ViewPositionBack(&FPosition->LockedBookmark);
    return;
  }
  data->GotoBookmark(FPosition->LockedBookmark);
  // GotoBookmark brings back the middle record, and the saved offset then steps to the record that
  // was current. In the example of 10 records this goes to record 4 and moves on by 3.
  data->MoveBy(FPosition->LookedOffset);
}

// The record's row goes back to its place in the view, as far as the rows reach; the steps
// between paint nothing, and the grid is painted afresh however they end.
void TCustomDBGridVd::TDataViewStepsVd::ViewPositionBack(const db::TBookmark* Bookmark) {
  // Declared before the paint lock so that it is destroyed after it: the repaint is asked for once
  // the lock has been released.
  rtl::ScopeExit repaint([this] { G.Invalidate(); });
  auto paintLock = rtl::ScopedPaintLock(G);
  // A null bookmark means that the caller has already put the dataset on the record, as
  // RestoreVertPos does with Locate.
  if (Bookmark != nullptr) G.DataLink()->DataSet()->GotoBookmark(*Bookmark);
  // If the row was 3 below the top when saved and the record now stands on row 40, the top row
  // becomes 37.
  G.SafeSetTopRow(G.Row() - G.FPosition->LookedOffset);
}

bool TCustomDBGridVd::BookmarkInVisibleView(const db::TBookmark& Bookmark) {
  if (!DataLink()->Active()) return false;
  if (IMemTableVd* table = IntMemTable()) return table->IsBookmarkInVisibleView(Bookmark);
  return DataLink()->DataSet()->BookmarkValid(Bookmark);
}

// Shares LookedOffset with SaveBookmark, so a save of one kind replaces the offset that a pending
// restore of the other kind would use.
void TCustomDBGridVd::SaveVertPos(const rtl::String& KeyFieldNames) {
  if (!DataLink()->Active()) return;
  db::TDataSet* data = DataLink()->DataSet();
  if (ViewScrolling()) {
    FPosition->LookedKeyValue = data->FieldValues(KeyFieldNames);
    FPosition->LookedOffset = Row() - TopRow();
    return;
  }
  FPosition->LookedOffset = TDataViewStepsVd(*this).BufferMiddleOffset();
  // Here the dataset itself moves to the middle record and back, where SaveBookmark only switches
  // the link's active record. The key values must be read between the two moves.
  data->MoveBy(-FPosition->LookedOffset);
  FPosition->LookedKeyValue = data->FieldValues(KeyFieldNames);
  data->MoveBy(FPosition->LookedOffset);
}

void TCustomDBGridVd::RestoreVertPos(const rtl::String& KeyFieldNames) {
  if (!DataLink()->Active()) return;
  db::TDataSet* data = DataLink()->DataSet();
  // When no record has the saved key the method stops before using the offset, which means
  // something only relative to the record found.
  if (!data->Locate(KeyFieldNames, FPosition->LookedKeyValue, db::TLocateOptions{})) return;
  if (ViewScrolling()) {
    TDataViewStepsVd(*this).ViewPositionBack(nullptr);
    return;
  }
  data->MoveBy(FPosition->LookedOffset);
}

// Gives a record number counted from 1 for a data row counted from 0, so row 4 of a scrolled view
// is record 5. Zero means that the link is inactive.
rtl::Integer TCustomDBGridVd::DataRowToRecNo(rtl::Integer DataRow) {
  if (!DataLink()->Active()) return 0;
  if (ViewScrolling()) return DataRow + 1;
  const rtl::Integer active = DataLink()->ActiveRecord();
  DataLink()->SetActiveRecord(DataRow);
  // The result is worked out before this runs, so RecNo still reads the record of DataRow.
  rtl::ScopeExit back([this, active] { DataLink()->SetActiveRecord(active); });
  return DataLink()->DataSet()->RecNo();
}

// --- Selection kinds and editing.

bool TCustomDBGridVd::IsSelectionAllowed(TDBGridVdSelectionType SelectionType) const {
  // Having no selection needs no permission. The other kinds need multi-select as well as their
  // own entry in AllowedSelections, and row select further rules out rectangles and columns, which
  // pick out parts of a row.
  if (SelectionType == gstNon) return true;
  if (!Options().Contains(dgMultiSelect) || !AllowedSelections().Contains(SelectionType)) return false;
  if (SelectionType == gstRecordBookmarks || SelectionType == gstAll) return true;
  return !Options().Contains(dgRowSelect);
}

bool TCustomDBGridVd::CanEditByAllowedOperations() {
  if (!DataLink()->Active()) return false;
  const TDBGridVdAllowedOperations allowed = AllowedOperations();
  // Without the right to update, only a record that is being inserted may still be edited.
  if (!allowed.Contains(alopUpdateVd) && DataLink()->DataSet()->State() != db::dsInsert) return false;
  // An active record index at or past the record count means that there is no record to edit, as
  // in an empty dataset, so the right to insert or append is needed instead.
  return DataLink()->ActiveRecord() < DataLink()->RecordCount() || allowed.Contains(alopInsertVd) ||
         allowed.Contains(alopAppendVd);
}

// --- Trailing columns.

// The limit counts data columns, not the base grid's: the base grid's scrolling count already
// lacks the trailing columns laid out, so it would refuse a count the layout can give.
void TCustomDBGridVd::SetContraColCount(rtl::Integer Value) {
  if (Value == FPosition->ContraColCount) return;
  // While the component loads, the value is stored unchecked, and the design-time message is held
  // back too.
  const bool loading = ComponentState().Contains(rtl::csLoading);
  if (!loading) {
    if (Value < 0) throw EInvalidGridOperationVd(kContraColCountNegativeText);
    const bool columnsKnown = DataLink()->Active() || (Columns() != nullptr && Columns()->State() == csCustomized);
    // At least one unfrozen column must remain outside the trailing ones. With 10 columns and 2
    // frozen, 7 is accepted and 8 is refused.
    if (columnsKnown && Value >= Columns()->Count() - FrozenCols())
      throw EInvalidGridOperationVd(kContraColCountTooLargeText);
  }
  // Stored before the layout is rebuilt. The row panel message that follows is only a notice, and
  // the count stays set.
  FPosition->ContraColCount = Value;
  LayoutChanged();
  if (!loading && ComponentState().Contains(rtl::csDesigning) && RowPanelActive() && Value > 0)
    ui::ShowMessage(kContraColCountRowPanelText);
}

// --- Row colours.

gfx::TColor TCustomDBGridVd::EvenRowColor() const {
  // Until a colour has been set, even rows follow the grid's own colour.
  return FCreate->EvenRowColorStored ? FPosition->EvenRowColor : Color();
}

void TCustomDBGridVd::SetEvenRowColor(gfx::TColor Value) {
  // Compared with the colour in effect, before the stored flag changes it. Setting the grid's own
  // colour therefore repaints nothing, yet from then on even rows no longer follow Color.
  const bool changed = Value != EvenRowColor();
  FPosition->EvenRowColor = Value;
  FCreate->EvenRowColorStored = true;
  if (changed) Invalidate();
}

gfx::TColor TCustomDBGridVd::OddRowColor() const { return FCreate->OddRowColorStored ? FPosition->OddRowColor : Color(); }

void TCustomDBGridVd::SetOddRowColor(gfx::TColor Value) {
  const bool changed = Value != OddRowColor();
  FPosition->OddRowColor = Value;
  FCreate->OddRowColorStored = true;
  if (changed) Invalidate();
}

// --- The indicator title's menu.

void TCustomDBGridVd::BuildIndicatorTitleMenu(ui::TPopupMenu*& PopupMenu) {
  // A handler replaces the default menu entirely; one that wants the default items as well has to
  // call DefaultBuildIndicatorTitleMenu itself.
  if (FPosition->OnBuildIndicatorTitleMenu)
    CallHandler(FPosition->OnBuildIndicatorTitleMenu, this, PopupMenu);
  else
    DefaultBuildIndicatorTitleMenu(PopupMenu);
}

void TCustomDBGridVd::DefaultBuildIndicatorTitleMenu(ui::TPopupMenu*& PopupMenu) {
  if (TDBGridVdCenter* centre = CenterOrDefault()) centre->BuildIndicatorTitleMenu(this, PopupMenu);
}

// --- What forwards to the parameter objects.

gfx::TCustomImageList* TCustomDBGridVd::TitleImages() const { return TitleParams()->Images(); }

void TCustomDBGridVd::SetTitleImages(gfx::TCustomImageList* Value) {
  if (TitleParams()->Images() != Value) TitleParams()->SetImages(Value);
}

void TCustomDBGridVd::SetEditButtonsShowOptions(TEditButtonsShowOptionsVd Value) {
  if (Value == FPosition->EditButtonsShowOptions) return;
  FPosition->EditButtonsShowOptions = Value;
  Invalidate();
}

rtl::Integer TCustomDBGridVd::ContraColCount() const {
  return FPosition->ContraColCount;
}

bool TCustomDBGridVd::EvenRowColorStored() const {
  return FCreate->EvenRowColorStored;
}

bool TCustomDBGridVd::OddRowColorStored() const {
  return FCreate->OddRowColorStored;
}

const TDBGridVdBuildIndicatorTitleMenu& TCustomDBGridVd::OnBuildIndicatorTitleMenu() const {
  return FPosition->OnBuildIndicatorTitleMenu;
}

void TCustomDBGridVd::SetOnBuildIndicatorTitleMenu(TDBGridVdBuildIndicatorTitleMenu Value) {
  FPosition->OnBuildIndicatorTitleMenu = std::move(Value);
}

TEditButtonsShowOptionsVd TCustomDBGridVd::EditButtonsShowOptions() const {
  return FPosition->EditButtonsShowOptions;
}

}  // namespace vd
