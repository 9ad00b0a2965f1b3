/*
 * Holds the grid's selection, which is of one kind at a time: record rows, a rectangle of cells,
 * whole columns, everything or nothing. TDBGridVdSelection keeps the kind and passes each question
 * to the part that stores it; when a part gains content it first has the selection drop another
 * kind, then sets its own. Changes come back through SelectionChanged, which waits while an update
 * is open, and end in the grid's DoSelectionChanged, where panels, group rows and the user's
 * handler are told. Rectangle corners and selected rows are bookmarks, so they have to be matched
 * with rows on screen before they can be painted or measured.
 */
#include "grids/dbgrid/data/selection.h"

#include <algorithm>

#include "grids/axis/grouping/grid_grouping.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/parts/filter_row_part.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "platform/db/data_source.h"
#include "platform/rtl/scope.h"
#include "platform/win/paint.h"

namespace vd {

namespace {

// No grid counts the same as one being destroyed, so callers need no null test of their own before
// using the grid.
bool GridDestroying(const TCustomDBGridVd* Grid) {
  return Grid == nullptr || Grid->ComponentState().Contains(rtl::csDestroying);
}

// A record selection of a grouped grid shows on its group rows too.
void GroupedSelectionChanged(TCustomDBGridVd* Grid) {
  TDBGridVdDataGroupsVd* grouping = Grid->DataGrouping();
  TDBGridVdSelection* selection = Grid->SelectionVd();
  if (grouping != nullptr && grouping->Active() && selection != nullptr &&
      selection->SelectionType() == gstRecordBookmarks)
    Grid->Invalidate();
}

// The data row (from 0) that shows the bookmark's record while the grid scrolls the
// in-memory table's view: its view record, or its node's place in the group rows; -1 when
// no row shows it.
rtl::Integer ViewDataRowOfBookmark(TCustomDBGridVd* Grid, const db::TBookmark& Bookmark) {
  IMemTableVd* table = Grid->IntMemTable();
  if (table == nullptr) return -1;
  const rtl::Integer viewRecNo = table->GetViewRecNoOfBookmark(Bookmark);
  if (viewRecNo < 0) return -1;
  TDBGridVdDataGroupsVd* grouping = Grid->DataGrouping();
  // With grouping at work, group rows take up places too and collapsed records take none, so the
  // view record number is not the row number.
  if (grouping != nullptr && grouping->IsGroupingWorks())
    return grouping->GroupDataTree()->IndexOfVisibleRecordViewNo(viewRecNo);
  return viewRecNo;
}

}  // namespace

// --- The column selection.

TDBGridVdSelection* TDBGridVdSelectionCols::GridSelection() const {
  return FGrid != nullptr ? FGrid->SelectionVd() : nullptr;
}

bool TDBGridVdSelectionCols::Active() const { return !GridDestroying(FGrid) && GridSelection() != nullptr; }

void TDBGridVdSelectionCols::ListChanged() {
  if (Active()) GridSelection()->SelectionChanged();
}

// Keeps the list sorted by column index: adding column 5 to 1, 4, 6 puts it before 6. It does not
// look for duplicates, so callers check IndexOf first.
void TDBGridVdSelectionCols::AddInOrder(TColumnVd* AColumn) {
  for (rtl::Integer i = 0; i < Count(); ++i) {
    if (Column(i)->Index() > AColumn->Index()) {
      Insert(i, AColumn);
      ListChanged();
      return;
    }
  }
  Add(AColumn);
  ListChanged();
}

void TDBGridVdSelectionCols::RemoveColumn(TColumnVd* AColumn) {
  if (Remove(AColumn) >= 0) ListChanged();
}

void TDBGridVdSelectionCols::InvalidateColumn(TColumnVd* AColumn) {
  if (Active()) FGrid->InvalidateCol(FGrid->DataColToGridCol(AColumn->Index()));
}

void TDBGridVdSelectionCols::Clear() {
  // Without a live grid the list is simply emptied; there is nothing to repaint and nobody to
  // tell.
  if (!Active()) {
    TColumnsVdList::Clear();
    return;
  }
  // Taken before the list is emptied, because it decides below whether there is a change to
  // announce.
  const bool held = Count() > 0;
  for (rtl::Integer i = 0; i < Count(); ++i) InvalidateColumn(Column(i));
  TColumnsVdList::Clear();
  FAnchor = nullptr;
  TDBGridVdSelection* selection = GridSelection();
  // Setting the kind announces the change by itself. When the selection's own Clear calls this
  // method the kind is already gstNon, so the change has to be announced separately, and only if
  // columns were held.
  if (selection->SelectionType() != gstNon)
    selection->SetSelectionType(gstNon);
  else if (held)
    selection->SelectionChanged();
}

void TDBGridVdSelectionCols::Select(TColumnVd* ACol, bool AddSel) {
  TDBGridVdSelection* selection = GridSelection();
  if (selection->SelectionType() != gstColumns) selection->Clear();
  // This Clear also resets the kind and the anchor, which is why both are set again further down.
  if (!AddSel) Clear();
  if (IndexOf(ACol) < 0) AddInOrder(ACol);
  FAnchor = ACol;
  // With the anchor and the shift column the same, the next SelectShift starts a new range from
  // here.
  FShiftCol = ACol;
  selection->SetSelectionType(gstColumns);
  FShiftSelectedCols->Clear();
}

void TDBGridVdSelectionCols::InvertSelect(TColumnVd* ACol) {
  TDBGridVdSelection* selection = GridSelection();
  if (selection->SelectionType() != gstColumns) selection->Clear();
  if (IndexOf(ACol) < 0)
    AddInOrder(ACol);
  else
    RemoveColumn(ACol);
  // The column becomes the anchor even if it was just deselected. SelectShift then finds an
  // unselected anchor and deselects the range instead of selecting it.
  FAnchor = ACol;
  FShiftCol = ACol;
  selection->SetSelectionType(Count() > 0 ? gstColumns : gstNon);
  FShiftSelectedCols->Clear();
}

void TDBGridVdSelectionCols::TouchShifted(TColumnVd* AColumn) {
  InvalidateColumn(AColumn);
  GridSelection()->SelectionChanged();
}

// Moves the free end of a range from the previous shift column to ACol while the anchor stays put,
// walking only the columns whose state may change. The anchor's own state sets the direction: a
// selected anchor spreads selection, an unselected one spreads deselection.
void TDBGridVdSelectionCols::SelectShift(TColumnVd* ACol) {
  TDBGridVdSelection* selection = GridSelection();
  if (selection->SelectionType() != gstColumns) selection->Clear();
  if (FAnchor == nullptr) {
    Select(ACol, true);
    FAnchor = ACol;
  } else {
    TDBGridColumnsVd* columns = FGrid->Columns();
    // Here a is the anchor, s the previous end and t the new end. With a = 2 and s = 5, t = 8
    // extends over 5 to 8, t = 3 gives back 5 and 4, and t = 0 gives back 5 to 3 and then extends
    // over 2 to 0.
    const rtl::Integer a = FAnchor->Index();
    // A shift column that left the grid leaves the walk to start at the anchor.
    const rtl::Integer s = FShiftCol != nullptr ? FShiftCol->Index() : a;
    const rtl::Integer t = ACol->Index();
    rtl::Integer first = t;
    rtl::Integer last = t;
    rtl::Integer step = 1;
    bool selecting = true;
    // The index at which giving back turns into extending, used when the new end lies on the other
    // side of the anchor; -1 matches no column.
    rtl::Integer flip = -1;
    if (a < s && t > s) {
      first = s;
      last = t;
    } else if (a < s && t < s) {
      first = s;
      step = -1;
      selecting = false;
      if (t < a) {
        flip = a;
        last = t;
      } else {
        // The new end stays in the range, so the walk stops one column short of it.
        last = t + 1;
      }
    } else if (a > s && t < s) {
      first = s;
      last = t;
      step = -1;
    } else if (a > s && t > s) {
      first = s;
      selecting = false;
      if (t > a) {
        flip = a;
        last = t;
      } else {
        last = t - 1;
      }
    } else if (a == s) {
      first = a;
      last = t;
      step = t < a ? -1 : 1;
    }
    // There is no condition in the header because the step may go either way and last is to be
    // handled too. The cases above must choose a step that leads from first to last, or the loop
    // would not end.
    for (rtl::Integer i = first;; i += step) {
      if (i == flip) selecting = !selecting;
      // Looked up by the anchor's membership in the list; the i != a tests below keep the walk
      // from removing the anchor and so changing this answer halfway.
      const bool anchorSelected = IndexOf(FAnchor) >= 0;
      TColumnVd* k = columns->Columns(i);
      const bool listed = IndexOf(k) >= 0;
      if (selecting && anchorSelected) {
        // A hidden column is not selected, but it is still noted as passed by the shift walk.
        if (!listed && k->Visible()) AddInOrder(k);
        FShiftSelectedCols->Add(k);
        TouchShifted(k);
      } else if (selecting) {
        if (listed && i != a) RemoveColumn(k);
        FShiftSelectedCols->Add(k);
        TouchShifted(k);
      } else if (anchorSelected) {
        if (listed && i != a) {
          // Only columns noted by an earlier shift walk are given back; a listed column without a
          // note stays selected.
          if (FShiftSelectedCols->IndexOf(k) >= 0) {
            RemoveColumn(k);
            FShiftSelectedCols->Remove(k);
          }
          TouchShifted(k);
        }
      } else if (!listed && k->Visible()) {
        if (FShiftSelectedCols->IndexOf(k) >= 0) {
          AddInOrder(k);
          FShiftSelectedCols->Remove(k);
        }
        TouchShifted(k);
      }
      if (i == last) break;
    }
  }
  FShiftCol = ACol;
  // A range that spreads deselection can empty the list, and an empty column selection counts as
  // none.
  selection->SetSelectionType(Count() > 0 ? gstColumns : gstNon);
}

void TDBGridVdSelectionCols::Refresh() {
  TDBGridColumnsVd* columns = FGrid != nullptr ? FGrid->Columns() : nullptr;
  // Walked from the end, since Delete shifts the entries behind the removed one.
  for (rtl::Integer i = Count() - 1; i >= 0; --i) {
    bool present = false;
    for (rtl::Integer c = 0; columns != nullptr && c < columns->Count() && !present; ++c)
      present = columns->Columns(c) == Column(i);
    if (!present) {
      Delete(i);
      ListChanged();
    }
  }
  // Sorted after the removals, so that Index is read only from columns the grid still has. Moved
  // columns have new indexes, and AddInOrder depends on the list being in order.
  Sort([](void* Item1, void* Item2) {
    const rtl::Integer i1 = static_cast<TColumnVd*>(static_cast<rtl::TObject*>(Item1))->Index();
    const rtl::Integer i2 = static_cast<TColumnVd*>(static_cast<rtl::TObject*>(Item2))->Index();
    return i1 < i2 ? -1 : i1 > i2 ? 1 : 0;
  });
}

// Runs from the lowest to the highest selected column over the full height of the grid. Selected
// columns 2 and 5 give a rectangle that also takes in 3 and 4.
TGridRect TDBGridVdSelectionCols::SelectionToGridRect() const {
  rtl::Integer low = -1;
  rtl::Integer high = -1;
  for (rtl::Integer i = 0; i < Count(); ++i) {
    const rtl::Integer index = Column(i)->Index();
    low = low < 0 ? index : std::min(low, index);
    high = std::max(high, index);
  }
  return TGridRect{FGrid->DataColToGridCol(low), 0, FGrid->DataColToGridCol(high), FGrid->FullRowCount() - 1};
}

// The pointers to the column are dropped before RemoveColumn, which announces the change, so a
// handler cannot come across them.
void TDBGridVdSelectionCols::ColumnRemoving(TColumnVd* AColumn) {
  if (FAnchor == AColumn) FAnchor = nullptr;
  if (FShiftCol == AColumn) FShiftCol = nullptr;
  FShiftSelectedCols->Remove(AColumn);
  RemoveColumn(AColumn);
}

// --- The rectangle selection.

void TDBGridVdSelectionRect::CheckLinkActive(const rtl::String& Message) const {
  db::TDataSource* source = FGrid != nullptr ? FGrid->DataSource() : nullptr;
  if (source == nullptr || source->DataSet() == nullptr || !FGrid->DataLink()->Active())
    throw EInvalidGridOperationVd(Message);
}

// Negative, zero or positive as Row1 comes before, at or after Row2 in the dataset's own order.
rtl::Integer TDBGridVdSelectionRect::CompareRows(const db::TBookmark& Row1, const db::TBookmark& Row2) const {
  db::TDataSource* source = FGrid->DataSource();
  if (source != nullptr && source->DataSet() != nullptr) return source->DataSet()->CompareBookmarks(Row1, Row2);
  // Without a dataset only "no row" and equal rows can be told apart.
  if (Row1 == Row2) return 0;
  return Row1.empty() ? -1 : 1;
}

// The anchor may lie below the shift cell, as after dragging upwards, so the corners are sorted on
// each call rather than when stored.
db::TBookmark TDBGridVdSelectionRect::TopRow() const {
  CheckLinkActive(u"Error in TDBGridVdSelectionRect.GetTopRow");
  return CompareRows(FAnchor.Row, FShiftCell.Row) <= 0 ? FAnchor.Row : FShiftCell.Row;
}

db::TBookmark TDBGridVdSelectionRect::BottomRow() const {
  CheckLinkActive(u"Error in TDBGridVdSelectionRect.GetBottomRow");
  return CompareRows(FAnchor.Row, FShiftCell.Row) < 0 ? FShiftCell.Row : FAnchor.Row;
}

rtl::Integer TDBGridVdSelectionRect::LeftCol() const {
  CheckLinkActive(u"Error in TDBGridVdSelectionRect.GetLeftCol");
  return std::min(FAnchor.Col, FShiftCell.Col);
}

rtl::Integer TDBGridVdSelectionRect::RightCol() const {
  CheckLinkActive(u"Error in TDBGridVdSelectionRect.GetRightCol");
  return std::max(FAnchor.Col, FShiftCell.Col);
}

// Empties the corners without touching the selection's kind, which the selection's own Clear has
// reset before calling this.
void TDBGridVdSelectionRect::Clear() {
  FAnchor = TDBCell{};
  FShiftCell = TDBCell{};
  if (FGrid == nullptr) return;
  FGrid->Invalidate();
  if (FGrid->SelectionVd() != nullptr) FGrid->SelectionVd()->SelectionChanged();
}

void TDBGridVdSelectionRect::Assign(TDBGridVdSelectionRect* Rect) {
  Clear();
  FAnchor = Rect->FAnchor;
  FShiftCell = Rect->FShiftCell;
}

bool TDBGridVdSelectionRect::DataCellSelected(rtl::Integer DataCol, const db::TBookmark& DataRow) const {
  CheckLinkActive(u"Error in function TDBGridVdSelectionRect.CellSelected");
  // Both ends are included, in rows as well as in columns.
  return CompareRows(TopRow(), DataRow) <= 0 && CompareRows(DataRow, BottomRow()) <= 0 && LeftCol() <= DataCol &&
         DataCol <= RightCol();
}

void TDBGridVdSelectionRect::Select(rtl::Integer ACol, const db::TBookmark& ARow, bool AddSel) {
  TDBGridVdSelection* selection = FGrid->SelectionVd();
  // If the kind is gstNon this leaves the corners alone, so an anchor set by an earlier one-cell
  // Select is still there to extend from.
  if (selection->SelectionType() != gstRectangle) selection->Clear();
  TDBCell oldAnchor = FAnchor;
  TDBCell oldShift = FShiftCell;
  // An anchor column of -1 means that no anchor has been set, and then extending starts a new
  // rectangle at the given cell.
  if (FAnchor.Col != -1 && AddSel) {
    FShiftCell.Col = ACol;
  } else {
    FAnchor = TDBCell{ACol, ARow};
    FShiftCell.Col = ACol;
  }
  FShiftCell.Row = ARow;

  const auto sameRow = [this](const db::TBookmark& Row1, const db::TBookmark& Row2) {
    return CompareRows(Row1, Row2) == 0;
  };
  // A rectangle of a single cell is no selection, so the kind goes back to gstNon, but both
  // corners keep their cell as the start of a later extension.
  const bool oneCell = FAnchor.Col == FShiftCell.Col && sameRow(FAnchor.Row, FShiftCell.Row);
  if (!oneCell)
    selection->SetSelectionType(gstRectangle);
  else if (selection->SelectionType() == gstRectangle)
    selection->SetSelectionType(gstNon);

  // A row that was one cell, or becomes one, also repaints the cells that a row-wide
  // highlight of it would have covered.
  const bool oldOneCell = oldAnchor.Col == oldShift.Col && sameRow(oldAnchor.Row, oldShift.Row);
  const bool oldInRow = oldAnchor.Col != oldShift.Col && sameRow(oldAnchor.Row, oldShift.Row);
  const bool newInRow = FAnchor.Col != FShiftCell.Col && sameRow(FAnchor.Row, FShiftCell.Row);
  if ((oldOneCell && newInRow) || (oldInRow && oneCell)) {
    oldAnchor.Col = 0;
    oldShift.Col = FGrid->Columns()->Count() - 1;
  }

  if (!FGrid->HandleAllocated()) return;
  const gfx::TRect oldRect = CellRangeRect(oldAnchor, oldShift);
  const gfx::TRect newRect = CellRangeRect(FAnchor, FShiftCell);
  // Only the area in which the old and new rectangles differ is repainted, without erasing the
  // background first.
  for (const gfx::TRect& strip : ChangedStrips(oldRect, newRect))
    if (!gfx::IsRectEmpty(strip)) win::InvalidateRect(FGrid->Handle(), &strip, false);
  if (oldAnchor.Col != FAnchor.Col || oldAnchor.Row != FAnchor.Row || oldShift.Col != FShiftCell.Col ||
      oldShift.Row != FShiftCell.Row)
    selection->SelectionChanged();
}

// Turns two corner cells, given in any order, into the pixels they cover on screen. An end that
// has scrolled out of the link's buffer is cut off at the edge of the view.
gfx::TRect TDBGridVdSelectionRect::CellRangeRect(const TDBCell& Cell1, const TDBCell& Cell2) const {
  const rtl::Integer col1 = std::min(Cell1.Col, Cell2.Col);
  const rtl::Integer col2 = std::max(Cell1.Col, Cell2.Col);
  const bool inOrder = CompareRows(Cell1.Row, Cell2.Row) <= 0;
  const db::TBookmark& row1 = inOrder ? Cell1.Row : Cell2.Row;
  const db::TBookmark& row2 = inOrder ? Cell2.Row : Cell1.Row;
  TAxisGridDataLinkVd* link = FGrid->DataLink();
  db::TDataSet* dataSet = FGrid->DataSource() != nullptr ? FGrid->DataSource()->DataSet() : nullptr;
  if (dataSet == nullptr || !link->Active()) return gfx::TRect{0, 0, 0, 0};
  rtl::Integer top = -1;
  rtl::Integer bottom = -1;
  // Scrolling the in-memory table's view, every record has a row of its own that the table
  // names; the link buffers only the current record.
  if (FGrid->ViewScrolling()) {
    top = ViewDataRowOfBookmark(FGrid, row1);
    bottom = ViewDataRowOfBookmark(FGrid, row2);
  } else {
    const rtl::Integer saved = link->ActiveRecord();
    rtl::ScopeExit restore([link, saved] { link->SetActiveRecord(saved); });
    const rtl::Integer count = link->RecordCount();
    // Each call moves the link's active record, which the guard above puts back at the end.
    const auto bookmarkAt = [&](rtl::Integer Index) {
      link->SetActiveRecord(Index);
      return dataSet->Bookmark();
    };
    // A first row above the buffer starts the rectangle at row 0. If the row lies above by two
    // records and the last row is buffered at index 3, the result covers data rows 0 to 3.
    if (count == 0 || CompareRows(row1, bookmarkAt(0)) < 0) {
      top = 0;
    } else {
      // Stays at count when the row is not found in the buffer, which places the top just below
      // the buffered records.
      top = count;
      for (rtl::Integer i = 0; i < count; ++i)
        if (CompareRows(bookmarkAt(i), row1) == 0) {
          top = i;
          break;
        }
    }
    // A last row before the buffer's end that is not found leaves bottom at -1, so a range wholly
    // above the view gives an empty rectangle below. A last row beyond the buffer reaches down to
    // the last visible row.
    if (count > 0 && CompareRows(row2, bookmarkAt(count - 1)) <= 0) {
      for (rtl::Integer i = 0; i < count; ++i)
        if (CompareRows(bookmarkAt(i), row2) == 0) {
          bottom = i;
          break;
        }
    } else {
      bottom = FGrid->VisibleRowCount() - 1;
    }
  }
  if (col1 < 0 || top < 0 || bottom < 0) return gfx::TRect{0, 0, 0, 0};
  return FGrid->GetCellsRect(FGrid->DataColToGridCol(col1), top + FGrid->TopDataOffset(), FGrid->DataColToGridCol(col2),
                             bottom + FGrid->TopDataOffset());
}

// Returns what has to be repainted when R1 becomes R2: both rectangles whole if they do not meet,
// otherwise up to four strips around their intersection. Growing 0,0,30,20 to 0,0,50,20 leaves
// just 30,0,50,20; the other three come out empty.
std::array<gfx::TRect, 4> TDBGridVdSelectionRect::ChangedStrips(const gfx::TRect& R1, const gfx::TRect& R2) {
  std::array<gfx::TRect, 4> strips{};
  gfx::TRect x;
  if (!gfx::IntersectRect(x, R1, R2)) {
    strips[0] = R1;
    strips[1] = R2;
    return strips;
  }
  gfx::TRect u;
  gfx::UnionRect(u, R1, R2);
  // Right and bottom edges count as inside here, because the points tested are corners of the
  // union and lie on those edges.
  const auto covered = [&](const gfx::TPoint& P) {
    const auto in = [&P](const gfx::TRect& R) {
      return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
    };
    return in(R1) || in(R2);
  };
  // Takes three points along one side of the union and returns the stretch that either rectangle
  // reaches, as a line without thickness. If neither P1 nor P2 is covered, that side has no strip.
  const auto strip = [&](const gfx::TPoint& P1, const gfx::TPoint& P2, const gfx::TPoint& P3) {
    if (covered(P1)) return gfx::Rect(P1, covered(P3) ? P3 : P2);
    if (covered(P2)) return gfx::Rect(P2, P3);
    return gfx::TRect{};
  };
  // The sides are taken in turn so that each strip includes one corner of the union: left has the
  // top left, top the top right, right the bottom right and bottom the bottom left.
  strips[0] = strip({u.Left, u.Top}, {u.Left, x.Top}, {u.Left, x.Bottom});
  strips[1] = strip({x.Left, u.Top}, {x.Right, u.Top}, {u.Right, u.Top});
  strips[2] = strip({u.Right, x.Top}, {u.Right, x.Bottom}, {u.Right, u.Bottom});
  strips[3] = strip({u.Left, u.Bottom}, {x.Left, u.Bottom}, {x.Right, u.Bottom});
  // Gives each line its thickness by pulling one edge to the intersection. A side without a strip
  // must be left alone, or it would turn into a rectangle reaching from the origin.
  if (strips[0] != gfx::TRect{}) strips[0].Right = x.Left;
  if (strips[1] != gfx::TRect{}) strips[1].Bottom = x.Top;
  if (strips[2] != gfx::TRect{}) strips[2].Left = x.Right;
  if (strips[3] != gfx::TRect{}) strips[3].Top = x.Bottom;
  return strips;
}

TGridRect TDBGridVdSelectionRect::SelectionToGridRect() const {
  TGridRect result{-1, -1, -1, -1};
  result.Left = FGrid->DataColToGridCol(LeftCol());
  result.Right = FGrid->DataColToGridCol(RightCol());
  TAxisGridDataLinkVd* link = FGrid->DataLink();
  if (!link->Active()) return result;
  const db::TBookmark topRow = TopRow();
  const db::TBookmark bottomRow = BottomRow();
  db::TDataSet* dataSet = FGrid->DataSource()->DataSet();
  rtl::Integer top = -1;
  rtl::Integer bottom = -1;
  if (FGrid->ViewScrolling()) {
    top = ViewDataRowOfBookmark(FGrid, topRow);
    bottom = ViewDataRowOfBookmark(FGrid, bottomRow);
  } else {
    const rtl::Integer saved = link->ActiveRecord();
    rtl::ScopeExit restore([link, saved] { link->SetActiveRecord(saved); });
    for (rtl::Integer i = 0; i < link->RecordCount(); ++i) {
      link->SetActiveRecord(i);
      const db::TBookmark row = dataSet->Bookmark();
      // Takes the first buffered row not before the top and the last not after the bottom, which
      // cuts the selection to the buffer. With records 5 to 20 selected and 10 to 19 buffered, the
      // result is data rows 0 to 9.
      if (top < 0 && CompareRows(row, topRow) >= 0) top = i;
      if (CompareRows(row, bottomRow) <= 0) bottom = i;
    }
  }
  // If either end finds no row, the rectangle keeps -1 for both its top and its bottom.
  if (top >= 0 && bottom >= 0) {
    result.Top = top + FGrid->TopDataOffset();
    result.Bottom = bottom + FGrid->TopDataOffset();
  }
  return result;
}

// --- The selection.

TDBGridVdSelection::TDBGridVdSelection(TCustomDBGridVd* AGrid)
    : FGrid(AGrid),
      FColumns(rtl::Create<TDBGridVdSelectionCols>(AGrid)),
      FRect(rtl::Create<TDBGridVdSelectionRect>(AGrid)),
      FBMList(rtl::Create<TBookmarkListVd>(AGrid)) {}

// The selection's own list serves only when there is no grid; otherwise the rows are the grid's,
// shared with SelectedRows.
TBookmarkListVd* TDBGridVdSelection::Rows() const { return FGrid != nullptr ? FGrid->SelectedRows() : FBMList.get(); }

void TDBGridVdSelection::Clear() {
  const TDBGridVdSelectionType kind = FSelectionType;
  // Reset before the parts are emptied, so that whatever they call back into already finds no
  // selection.
  FSelectionType = gstNon;
  // Runs after the switch, when the old selection is gone, and also when there was nothing to
  // clear.
  rtl::ScopeExit showEditor([this] {
    // Filter-row editing keeps its own editor.
    if (!GridDestroying(FGrid) && FGrid->Options().Contains(dgAlwaysShowEditor) && !FGrid->FilterEditMode())
      FGrid->ShowEditor();
  });
  switch (kind) {
    case gstRecordBookmarks:
      if (Rows() != nullptr) Rows()->Clear();
      break;
    case gstRectangle:
      FRect->Clear();
      break;
    case gstColumns:
      FColumns->Clear();
      break;
    case gstAll:
      if (FGrid != nullptr) {
        // Selecting everything is stored in no part, so there is none to announce the change or
        // repaint for it.
        FGrid->DoSelectionChanged();
        FGrid->Invalidate();
      }
      break;
    case gstNon:
      break;
  }
}

void TDBGridVdSelection::SelectAll() {
  if (FSelectionType == gstAll) return;
  if (FSelectionType != gstNon) Clear();
  FSelectionType = gstAll;
  if (FGrid == nullptr) return;
  FGrid->Invalidate();
  FGrid->DoSelectionChanged();
}

bool TDBGridVdSelection::DataCellSelected(rtl::Integer DataCol, const db::TBookmark& DataRow) {
  switch (FSelectionType) {
    case gstRecordBookmarks:
      return Rows() != nullptr && Rows()->Contains(DataRow);
    case gstRectangle:
      // A negative column is no data column. A rectangle or column selection does not cover it,
      // while a selected record covers its row at any column.
      return DataCol >= 0 && FRect->DataCellSelected(DataCol, DataRow);
    case gstColumns: {
      if (DataCol < 0 || FGrid == nullptr || DataCol >= FGrid->Columns()->Count()) return false;
      return FColumns->IndexOf(FGrid->Columns()->Columns(DataCol)) >= 0;
    }
    case gstAll:
      return true;
    case gstNon:
      break;
  }
  return false;
}

TGridRect TDBGridVdSelection::SelectionToGridRect() const {
  switch (FSelectionType) {
    case gstRecordBookmarks:
      return Rows()->SelectionToGridRect();
    case gstRectangle:
      return FRect->SelectionToGridRect();
    case gstColumns:
      return FColumns->SelectionToGridRect();
    case gstAll:
      return TGridRect{0, 0, FGrid->ColCount() - 1, FGrid->RowCount() - 1};
    case gstNon:
      break;
  }
  return TGridRect{-1, -1, -1, -1};
}

// Copies kind and content from another selection. Content of a different kind is cleared first;
// for the same kind the branch below replaces what is there.
void TDBGridVdSelection::AssignFrom(TDBGridVdSelection* Selection, bool AsBaseRef) {
  if (FSelectionType != Selection->SelectionType()) Clear();
  switch (Selection->SelectionType()) {
    case gstRecordBookmarks:
      if (AsBaseRef)
        Rows()->AssignAsBaseRef(Selection->Rows());
      else
        Rows()->Assign(Selection->Rows());
      break;
    case gstRectangle:
      // References cannot stand in for corner cells: a rectangle stays behind.
      if (!AsBaseRef) FRect->Assign(Selection->Rect());
      break;
    case gstColumns: {
      TDBGridVdSelectionCols* source = Selection->Columns();
      // The base list's Clear is called by name, since the overriding one would reset the kind and
      // announce a change before the new columns are in.
      FColumns->TColumnsVdList::Clear();
      for (rtl::Integer i = 0; i < source->Count(); ++i) FColumns->Add(source->Column(i));
      SelectionChanged();
      break;
    }
    case gstAll:
      SelectAll();
      break;
    case gstNon:
      break;
  }
  // Set directly and last, because the steps above do not all set it: copying columns does not,
  // and neither does taking references, which adds no bookmarks.
  FSelectionType = Selection->SelectionType();
}

void TDBGridVdSelection::Assign(TDBGridVdSelection* Selection) { AssignFrom(Selection, false); }

void TDBGridVdSelection::AssignAsBaseRef(TDBGridVdSelection* Selection) { AssignFrom(Selection, true); }

void TDBGridVdSelection::EndUpdate() {
  --FUpdateCount;
  // Only the end of the outermost update announces, and several changes made meanwhile are
  // reported as one.
  if (FUpdateCount == 0 && FSelectionChanged) SelectionChanged();
}

void TDBGridVdSelection::Refresh() {
  if (FSelectionType == gstRecordBookmarks) {
    if (FGrid != nullptr) FGrid->SelectedRows()->Refresh(true);
  } else if (FSelectionType == gstColumns && FColumns->Count() == 0) {
    FSelectionType = gstNon;
    if (FGrid != nullptr) FGrid->Invalidate();
  }
}

// An emptied row or column selection becomes no selection. The field is set without an
// announcement, so a caller that changed the content has to announce it, as ListChanged does right
// after calling this.
void TDBGridVdSelection::UpdateState() {
  const bool empty = (FSelectionType == gstRecordBookmarks && Rows() != nullptr && Rows()->Count() == 0) ||
                     (FSelectionType == gstColumns && FColumns->Count() == 0);
  if (!empty) return;
  FSelectionType = gstNon;
  if (FGrid != nullptr) FGrid->Invalidate();
}

void TDBGridVdSelection::SetSelectionType(TDBGridVdSelectionType Value) {
  if (FSelectionType == Value) return;
  FSelectionType = Value;
  if (FGrid == nullptr) return;
  // Goes straight to the grid, so a change of kind is announced even while an update is open; only
  // SelectionChanged waits.
  FGrid->DoSelectionChanged();
  FGrid->InvalidateEditor();
}

// Clears the selection whichever way the link changes, after the selected rows have been told of
// the new state.
void TDBGridVdSelection::SetLinkActive(bool Value) {
  if (FGrid != nullptr) FGrid->SelectedRows()->SetLinkActive(Value);
  Clear();
}

void TDBGridVdSelection::SelectionChanged() {
  if (FGrid == nullptr || Updating()) {
    // Noted for EndUpdate to announce when the last open update closes.
    FSelectionChanged = true;
    return;
  }
  FGrid->DoSelectionChanged();
  FSelectionChanged = false;
}

// --- The selected rows' side: while the grid's selected rows hold any, the selection is a
// row-bookmark one, and it announces every change of them.

void TBookmarkListVd::ListChanged() {
  TBMListVd::ListChanged();
  TDBGridVdSelection* selection = Grid() != nullptr ? Grid()->SelectionVd() : nullptr;
  if (selection == nullptr) return;
  // The first row to arrive replaces another kind of selection. Clear empties only the part
  // belonging to the old kind, so the rows just added survive it.
  if (selection->SelectionType() != gstRecordBookmarks && Count() > 0) {
    selection->Clear();
    selection->SetSelectionType(gstRecordBookmarks);
  }
  selection->UpdateState();
  selection->SelectionChanged();
}

void TBookmarkListVd::UpdateState() {
  TDBGridVdSelection* selection = Grid() != nullptr ? Grid()->SelectionVd() : nullptr;
  if (selection != nullptr) selection->UpdateState();
}

// --- The grid's side.

void TCustomDBGridVd::DoSelectionChanged() {
  if (ComponentState().Contains(rtl::csDestroying)) return;
  // The navigator in the horizontal panel shows the selected rows' count and the selection's
  // sums.
  for (TDBGridVdScrollBarPanelControl* panel : {HorzScrollBarPanelControl(), VertScrollBarPanelControl()})
    if (panel != nullptr && panel->Visible()) panel->GridSelectionChanged();
  GroupedSelectionChanged(this);
  // The user's handler comes last, when the panels and group rows have already been told.
  CallHandler(FSelectionState->OnSelectionChanged, this);
}

void TCustomDBGridVd::AxisBarRemoving(TAxisBarVd* Bar) {
  // Bars that are not columns need only the base grid's handling; for a column, the rest drops the
  // pointers to it that are kept here.
  TCustomDBAxisGridVd::AxisBarRemoving(Bar);
  auto* column = dynamic_cast<TColumnVd*>(Bar);
  if (column == nullptr) return;
  if (TColumnsVdList* marked = SortMarkedColumns()) marked->Remove(column);
  // A level grouping by the column, or a title dragged over the group panel, would keep it
  // after it is freed. A grid that goes has freed its grouping already, and has no filter
  // editing left to end.
  if (!ComponentState().Contains(rtl::csDestroying)) {
    if (TDBGridVdDataGroupsVd* groups = DataGrouping()) {
      if (FParts->GroupPanel->MovingColumn() == column) FParts->GroupPanel->SetMovingColumn(nullptr);
      groups->ColumnRemoved(column);
    }
    // A column that goes ends the editing on it; the text typed for it has no filter left
    // to go to.
    if (FParts->FilterRow != nullptr) FParts->FilterRow->ColumnRemoved(column);
  }
  // The search filter keeps a selection of its own, which can hold the same column and so has to
  // let go of it too.
  for (TDBGridVdSelection* selection : {SelectionVd(), SearchFilterSelection()}) {
    if (selection == nullptr) continue;
    selection->Columns()->ColumnRemoving(column);
    // A column selection left empty is no selection, as a rebuild of the layout would find.
    if (selection->SelectionType() == gstColumns) selection->UpdateState();
  }
}

TDBGridVdSelection* TCustomDBGridVd::SearchFilterSelection() const {
  return FSelectionState->SearchFilterSelection.get();
}

const rtl::TNotifyEvent& TCustomDBGridVd::OnSelectionChanged() const {
  return FSelectionState->OnSelectionChanged;
}

void TCustomDBGridVd::SetOnSelectionChanged(rtl::TNotifyEvent Value) {
  FSelectionState->OnSelectionChanged = std::move(Value);
}

}  // namespace vd
