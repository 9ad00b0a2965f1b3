/*
 * Manages the grid's columns as a collection: it drops cached pointers to columns that leave,
 * finds the next column for keyboard movement, and lays out and resizes the cells of a row panel.
 * RelayoutCellsInRowPanel gives each column its placement, and the horizontal and vertical
 * searches as well as ScaleWidths read those placements. They therefore need a layout that matches
 * the current widths and visibility. The methods that change widths here end by laying the panel
 * out again.
 */
#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/columns.h"

#include <algorithm>
#include <vector>

#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/row_panel_part.h"

namespace vd {

namespace {

// Halves to the even neighbour, so that scaled edges do not all drift the same way.
rtl::Integer RoundEven(double Value) { return static_cast<rtl::Integer>(rtl::Round(Value)); }

// Both ends count, so spans that merely touch overlap: one from 0 with width 50 overlaps one
// starting at 50, but not one starting at 51.
bool SpansOverlap(const TColumnVdInRowPanelPlacement& A, const TColumnVdInRowPanelPlacement& B) {
  return (A.Left >= B.Left && A.Left <= B.Left + B.Width) || (B.Left >= A.Left && B.Left <= A.Left + A.Width);
}

}  // namespace

// --- The collection.

TDBGridColumnsVd::TDBGridColumnsVd(TCustomDBGridVd* Grid, const rtl::TClass* ColumnClass)
    : TBaseColumnsVd(Grid, ColumnClass), FDBGrid(Grid) {}

void TDBGridColumnsVd::Notify(rtl::TCollectionItem* Item, rtl::TCollectionNotification Action) {
  // Any notification other than an addition may mean the column is going away, so the cached
  // pointers to it are cleared before the base class reacts. Otherwise they could outlive the
  // column.
  if (Action != rtl::cnAdded) {
    if (FUpDownBaseColumn == Item) FUpDownBaseColumn = nullptr;
    for (TColumnVd** end : {&FVisibleEnds.FirstScroll, &FVisibleEnds.FirstFrozen, &FVisibleEnds.FirstContra,
                            &FVisibleEnds.LastScroll, &FVisibleEnds.LastFrozen, &FVisibleEnds.LastContra})
      if (*end == Item) *end = nullptr;
  }
  TBaseColumnsVd::Notify(Item, Action);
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

// Follows collection order unless the row panel asks for left-to-right tabbing. The search does
// not wrap: with no further stop it returns ForColumn, which callers can take as "stay here".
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

// Looks first along the line of ForColumn, meaning columns with the same Top, and goes on to other
// lines only if TillTheLastCol is set. Returns ForColumn when nothing fits, never null.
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
      // Keeps the closest column on that side: from a column at 0, with others at 60 and 120, the
      // one at 60 wins whatever the collection order.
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

// Picks the nearest line above or below that has a visible column overlapping the reference span.
// Returns ForColumn when there is none.
TColumnVd* TDBGridColumnsVd::GetNextVertColumn(TColumnVd* ForColumn, bool GoForward) {
  const TColumnVdInRowPanelPlacement& from = ForColumn->RowPlacement();
  // The horizontal span comes from the base column if one is set, while the vertical position
  // comes from ForColumn. Repeated moves thus keep to the starting column's span instead of
  // drifting with each column passed.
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
    // Within the same line the leftmost overlapping column wins.
    if (nearer || (p.Top == b.Top && p.Left < b.Left)) best = column;
  }
  return best != nullptr ? best : ForColumn;
}

// Repeats the upward move until the search returns its own argument. Each move reaches a smaller
// Top, so the loop ends.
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

// Takes the first stop in collection order, even when tabbing runs left to right; null if no
// visible column is a stop.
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
      // The last stop by position is the rightmost one in the lowest line, whatever its index in
      // the collection.
      if (best == nullptr || p.Top > best->RowPlacement().Top ||
          (p.Top == best->RowPlacement().Top && p.Left > best->RowPlacement().Left))
        best = column;
    }
    return best;
  }
  // Starts just before the right-pinned columns, which Tab skips: with 6 columns and 2 of them
  // pinned, at index 3.
  for (rtl::Integer i = Count() - FDBGrid->ContraColCount() - 1; i >= 0; --i)
    if (Columns(i)->Visible() && IsTabStop(Columns(i))) return Columns(i);
  return nullptr;
}

// --- The row panel's placements and widths.

void TDBGridColumnsVd::RelayoutCellsInRowPanel() {
  TCustomDBGridVd* grid = FDBGrid;
  const TDBGridOptions options = grid->Options();
  const rtl::Integer line = grid->GridLineWidth();
  const rtl::Integer rowLine = options.Contains(dgRowLines) ? line : 0;
  const rtl::Integer colLine = options.Contains(dgColLines) ? line : 0;
  const rtl::Integer lineHeight = grid->InRowPanelLineHeight();
  const rtl::Integer step = lineHeight + rowLine;
  const rtl::Integer extra = grid->ExtraFirstColumnWidth();
  // The next free horizontal position of every line reached so far.
  std::vector<rtl::Integer> nextFree(1, 0);
  rtl::Integer masterWidth = 0;
  rtl::Integer masterHeight = 0;
  for (rtl::Integer i = 0; i < Count(); ++i) {
    TColumnVd* column = Columns(i);
    const rtl::Integer first = column->InRowLinePos();
    const rtl::Integer lines = column->InRowLineHeight();
    const size_t end = static_cast<size_t>(first + lines);
    // Lines reached for the first time start at 0; those already in use keep their position.
    if (nextFree.size() < end) nextFree.resize(end, 0);
    rtl::Integer x = 0;
    for (size_t l = static_cast<size_t>(first); l < end; ++l) x = std::max(x, nextFree[l]);
    const bool visible = column->Visible();
    // A hidden column still gets a placement, but takes no room: the next column on its lines may
    // start at the same position.
    const rtl::Integer width = visible ? column->Width() : 0;
    TColumnVdInRowPanelPlacement p;
    p.Left = x;
    p.Top = first * step;
    p.Width = width;
    p.Height = lines * step - rowLine;
    p.DataCellLeft = x;
    p.DataCellWidth = width;
    // The grouping and tree area lies inside the title and footer sub-cells, left of the
    // data sub-cell.
    if (p.Left == 0) {
      p.Width += extra;
      p.DataCellLeft += extra;
    }
    column->SetRowPlacement(p);
    if (visible) {
      for (size_t l = static_cast<size_t>(first); l < end; ++l) nextFree[l] = x + width + colLine;
      masterWidth = std::max(masterWidth, p.Left + width);
      masterHeight = std::max(masterHeight, p.Top + p.Height);
    }
  }
  grid->RowPanelPart()->SetMasterCellWidth(masterWidth);
  // At least one line high, even when no column is visible.
  grid->RowPanelPart()->SetMasterCellHeight(std::max(masterHeight, lineHeight));
}

// Rescales the columns from a panel width of Divisor to one of Denominator.
void TDBGridColumnsVd::ScaleWidths(rtl::Integer Divisor, rtl::Integer Denominator) {
  // A panel of hidden columns without lines measures 0: there is nothing to scale from.
  if (Divisor <= 0) return;
  // The vertical line the grid draws between columns: the base grid's own lines stay off in
  // a data grid, which draws them by dgColLines.
  const rtl::Integer g = FDBGrid->Options().Contains(dgColLines) ? FDBGrid->GridLineWidth() : 0;
  const double div = Divisor;
  const double den = Denominator;
  // Every edge is scaled from the placements as they stand, before any width moves them.
  std::vector<rtl::Integer> widths(static_cast<size_t>(Count()));
  for (rtl::Integer i = 0; i < Count(); ++i) {
    TColumnVd* column = Columns(i);
    const rtl::Integer w = column->Width();
    const rtl::Integer l = column->RowPlacement().Left;
    // The width is the difference of two rounded edges, so rounding errors do not add up. Without
    // column lines, two columns of 50 scaled from 100 to 101 have edges at 0, 50 and 101, giving
    // widths of 50 and 51.
    widths[static_cast<size_t>(i)] = RoundEven((w + l + g) / div * den) - RoundEven(den * (l / div)) - g;
  }
  // SetWidth applies each column's own limits, so the result can miss Denominator. The placements
  // are stale until the layout below.
  for (rtl::Integer i = 0; i < Count(); ++i) Columns(i)->SetWidth(widths[static_cast<size_t>(i)]);
  RelayoutCellsInRowPanel();
}

// Works line by line, counting a column in the line it starts on. Columns that do not fit
// themselves keep their width, and the others share what is left of GridWidth in proportion to
// their present widths.
void TDBGridColumnsVd::FixupAutoFitColWidths(rtl::Integer GridWidth) {
  const rtl::Integer line = FDBGrid->GridLineWidth();
  rtl::Integer lastLine = 0;
  for (rtl::Integer i = 0; i < Count(); ++i) lastLine = std::max(lastLine, Columns(i)->InRowLinePos());
  for (rtl::Integer j = 0; j <= lastLine; ++j) {
    rtl::Integer rest = GridWidth;
    rtl::Integer sum = 0;
    for (rtl::Integer i = 0; i < Count(); ++i) {
      TColumnVd* column = Columns(i);
      if (column->InRowLinePos() != j) continue;
      if (column->AutoFitColWidth())
        sum += column->Width() + line;
      else
        rest -= column->Width() + line;
    }
    // A line without fitting columns is left as it is; this also keeps the division below from a
    // zero sum.
    if (sum <= 0) continue;
    double taken = 0;
    for (rtl::Integer i = 0; i < Count(); ++i) {
      TColumnVd* column = Columns(i);
      if (column->InRowLinePos() != j || !column->AutoFitColWidth()) continue;
      const rtl::Integer w = column->Width();
      // Rounds running totals rather than single widths. With no grid line, a rest of 100 and
      // three columns of 10, the edges fall at 33, 67 and 100, giving 33, 34 and 33. If the fixed
      // columns exceed GridWidth, the rest is negative, and SetWidth ignores a negative width.
      rtl::Integer width = RoundEven(rest * (taken + w) / sum) - RoundEven(rest * taken / sum);
      // A column squeezed to nothing could never be found or widened again.
      if (width == 0) width = 1;
      column->SetWidth(width);
      // Adds the width from before SetWidth, since sum was built from the old widths and the
      // shares must use the same scale.
      taken += w;
    }
  }
  RelayoutCellsInRowPanel();
}

}  // namespace vd
