#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/columns.h"

#include <algorithm>

#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/parts/row_panel.h"

namespace vd {

namespace {

bool SpansOverlap(const TColumnVdInRowPanelPlacement& A, const TColumnVdInRowPanelPlacement& B) {
  return (A.Left >= B.Left && A.Left <= B.Left + B.Width) || (B.Left >= A.Left && B.Left <= A.Left + A.Width);
}

}  // namespace

// --- The collection.

TDBGridColumnsVd::TDBGridColumnsVd(TCustomDBGridVd* Grid, const rtl::TClass* ColumnClass)
    : TBaseColumnsVd(Grid, ColumnClass), FDBGrid(Grid) {}

void TDBGridColumnsVd::Notify(rtl::TCollectionItem* Item, rtl::TCollectionNotification Action) {
  if (Action != rtl::cnAdded) {
    if (FUpDownBaseColumn == Item) FUpDownBaseColumn = nullptr;
    for (TColumnVd** end : {&FVisibleEnds.FirstScroll, &FVisibleEnds.FirstFrozen, &FVisibleEnds.FirstContra,
                            &FVisibleEnds.LastScroll, &FVisibleEnds.LastFrozen, &FVisibleEnds.LastContra})
      if (*end == Item) *end = nullptr;
  }
  TBaseColumnsVd::Notify(Item, Action);
}

bool TDBGridColumnsVd::ExistFooterValueType(TFooterValueType AFooterValueType) const {
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (Columns(i)->Footer()->ValueType() == AFooterValueType) return true;
  return false;
}

void TDBGridColumnsVd::ActiveChanged() {
  TBaseColumnsVd::ActiveChanged();
  for (rtl::Integer i = 0; i < Count(); ++i) Columns(i)->ResetFieldValueList();
}

TColumnVd* TDBGridColumnsVd::FirstVisibleColumn() const {
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (Columns(i)->Visible()) return Columns(i);
  return nullptr;
}

// --- Navigation.

bool TDBGridColumnsVd::IsTabStop(TColumnVd* Column) const { return Column->IsEditable(); }

bool TDBGridColumnsVd::LeftToRightTabs() const {
  return FDBGrid->RowPanelActive() && FDBGrid->RowPanel()->TabNavigationType() == rpntLeftToRightPriorityVd;
}

TColumnVd* TDBGridColumnsVd::GetNextTabColumn(TColumnVd* ForColumn, bool GoForward) {
  if (LeftToRightTabs()) return GetNextHorzColumn(ForColumn, GoForward, true, true);
  // The right-pinned columns never take the focus by Tab.
  const rtl::Integer limit = Count() - FDBGrid->ContraColCount();
  const rtl::Integer start = ForColumn->Index();
  const rtl::Integer step = GoForward ? 1 : -1;
  for (rtl::Integer i = start + step; i >= 0 && i < limit && i != start; i += step)
    if (IsTabStop(Columns(i))) return Columns(i);
  return ForColumn;
}

TColumnVd* TDBGridColumnsVd::GetNextHorzColumn(TColumnVd* ForColumn, bool GoForward, bool TillTheLastCol,
                                               bool CheckTabStop) {
  const TColumnVdInRowPanelPlacement& from = ForColumn->RowPlacement();
  auto candidate = [&](TColumnVd* Column) {
    return Column != ForColumn && Column->Visible() && (!CheckTabStop || IsTabStop(Column));
  };
  TColumnVd* best = nullptr;
  for (rtl::Integer i = 0; i < Count(); ++i) {
    TColumnVd* column = Columns(i);
    const TColumnVdInRowPanelPlacement& p = column->RowPlacement();
    if (!candidate(column) || p.Top != from.Top) continue;
    if (GoForward) {
      if (p.DataCellLeft > from.DataCellLeft && (best == nullptr || p.Left < best->RowPlacement().Left)) best = column;
    } else if (p.Left < from.Left && (best == nullptr || p.Left > best->RowPlacement().Left)) {
      best = column;
    }
  }
  if (best != nullptr || !TillTheLastCol) return best != nullptr ? best : ForColumn;
  // Past the line's end: the top-left column of the lines below, or the bottom-right one of
  // the lines above.
  for (rtl::Integer i = 0; i < Count(); ++i) {
    TColumnVd* column = Columns(i);
    const TColumnVdInRowPanelPlacement& p = column->RowPlacement();
    if (!candidate(column) || (GoForward ? p.Top <= from.Top : p.Top >= from.Top)) continue;
    if (best == nullptr) {
      best = column;
      continue;
    }
    const TColumnVdInRowPanelPlacement& b = best->RowPlacement();
    const bool better = GoForward ? p.Top <= b.Top && p.Left <= b.Left : p.Top >= b.Top && p.Left >= b.Left;
    if (better && (p.Top != b.Top || p.Left != b.Left)) best = column;
  }
  return best != nullptr ? best : ForColumn;
}

TColumnVd* TDBGridColumnsVd::GetNextVertColumn(TColumnVd* ForColumn, bool GoForward) {
  const TColumnVdInRowPanelPlacement& from = ForColumn->RowPlacement();
  const TColumnVdInRowPanelPlacement& ref =
      (FUpDownBaseColumn != nullptr ? FUpDownBaseColumn : ForColumn)->RowPlacement();
  TColumnVd* best = nullptr;
  for (rtl::Integer i = 0; i < Count(); ++i) {
    TColumnVd* column = Columns(i);
    const TColumnVdInRowPanelPlacement& p = column->RowPlacement();
    if (column == ForColumn || !column->Visible() || !SpansOverlap(p, ref)) continue;
    if (GoForward ? p.Top <= from.Top + from.Height : p.Top >= from.Top) continue;
    if (best == nullptr) {
      best = column;
      continue;
    }
    const TColumnVdInRowPanelPlacement& b = best->RowPlacement();
    const bool nearer = GoForward ? p.Top < b.Top : p.Top > b.Top;
    if (nearer || (p.Top == b.Top && p.Left < b.Left)) best = column;
  }
  return best != nullptr ? best : ForColumn;
}

TColumnVd* TDBGridColumnsVd::GetTopColumn(TColumnVd* Column) {
  for (TColumnVd* next = GetNextVertColumn(Column, false); next != Column; next = GetNextVertColumn(Column, false))
    Column = next;
  return Column;
}

TColumnVd* TDBGridColumnsVd::GetBottomColumn(TColumnVd* Column) {
  for (TColumnVd* next = GetNextVertColumn(Column, true); next != Column; next = GetNextVertColumn(Column, true))
    Column = next;
  return Column;
}

TColumnVd* TDBGridColumnsVd::GetFirstTabColumn() {
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (Columns(i)->Visible() && IsTabStop(Columns(i))) return Columns(i);
  return nullptr;
}

TColumnVd* TDBGridColumnsVd::GetLastTabColumn() {
  if (LeftToRightTabs()) {
    TColumnVd* best = nullptr;
    for (rtl::Integer i = 0; i < Count(); ++i) {
      TColumnVd* column = Columns(i);
      if (!column->Visible() || !IsTabStop(column)) continue;
      const TColumnVdInRowPanelPlacement& p = column->RowPlacement();
      if (best == nullptr || p.Top > best->RowPlacement().Top ||
          (p.Top == best->RowPlacement().Top && p.Left > best->RowPlacement().Left))
        best = column;
    }
    return best;
  }
  for (rtl::Integer i = Count() - FDBGrid->ContraColCount() - 1; i >= 0; --i)
    if (Columns(i)->Visible() && IsTabStop(Columns(i))) return Columns(i);
  return nullptr;
}

}  // namespace vd
