// The lookup grid's heights, its RowCount, the titles, fitting the control to its columns, the
// vertical scroll bar and the scroll and wheel commands.
//
// The data grid keeps a row's line inside the row's height; the heights here follow the
// lookup list's own reckoning, in which a row's height is its text and the line comes on top:
// a data row is StdDefaultRowHeight plus the line, the title row is TitleRowHeight and its
// line is the one line allowance the whole height adds.
#include <algorithm>

#include "components/grid/layout/grid_axis.h"
#include "grids/addons/dblookup_grid.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "platform/db/dataset.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/scope.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

namespace {

constexpr rtl::Integer kMaxLookupRowCount = 100;

}  // namespace

// --- Heights.

rtl::Integer TDBLookupGridVd::RowLineAllowance() const {
  return TCustomDBGridVd::Options().Contains(dgRowLines) ? GridLineWidth() : 0;
}

// The window's own horizontal scroll bar is no border: the rows reach under it.
rtl::Integer TDBLookupGridVd::GetBorderHeight() {
  if (!HandleAllocated()) return 0;
  rtl::Integer border = Height() - ClientHeight();
  if ((win::GetWindowLong(Handle(), win::GWL_STYLE) & win::WS_HSCROLL) != 0)
    border -= gfx::GetSystemMetrics(gfx::SM_CYHSCROLL);
  return border;
}

rtl::Integer TDBLookupGridVd::GetDataRowHeight() { return StdDefaultRowHeight() + RowLineAllowance(); }

rtl::Integer TDBLookupGridVd::GetSpecRowHeight() { return GetDataRowHeight(); }

rtl::Integer TDBLookupGridVd::GetTitleRowsHeight() { return ShowTitles() ? TitleRowHeight() : 0; }

bool TDBLookupGridVd::SpecRowShowing() const { return FSpecRow != nullptr && FSpecRow->Visible(); }

bool TDBLookupGridVd::RowHeightsFitText() {
  return OptionsVd().Contains(dghAutoFitRowHeight) && ListLink() != nullptr && ListLink()->Active();
}

// --- Whole rows.

bool TDBLookupGridVd::AutoHeight() { return true; }

rtl::Integer TDBLookupGridVd::WholeRowsHeight(rtl::Integer OfferedHeight, rtl::Integer& Rows) {
  FSpecRowHeight = SpecRowShowing() ? GetSpecRowHeight() : 0;
  const rtl::Integer border = GetBorderHeight();
  const rtl::Integer titles = GetTitleRowsHeight();
  const rtl::Integer rowHeight = GetDataRowHeight();
  // No row height is measured yet: nothing to make whole rows of.
  if (rowHeight <= 0) {
    Rows = std::max<rtl::Integer>(1, Rows);
    return OfferedHeight;
  }
  Rows = std::max<rtl::Integer>(1, (OfferedHeight - border - titles - FSpecRowHeight) / rowHeight);
  return titles + border + rowHeight * Rows + FSpecRowHeight + RowLineAllowance();
}

void TDBLookupGridVd::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Rows that fit their text have heights of their own: no count of equal rows makes the
  // height then.
  if (!RowHeightsFitText()) {
    rtl::Integer rows = FRowCount;
    const rtl::Integer whole = WholeRowsHeight(AHeight, rows);
    FRowCount = rows;
    if (AutoHeight()) AHeight = whole;
  }
  TCustomDBGridVd::SetBounds(ALeft, ATop, AWidth, AHeight);
}

rtl::Integer TDBLookupGridVd::AdjustHeight(rtl::Integer OfferedHeight) {
  if (RowHeightsFitText()) return OfferedHeight;
  rtl::Integer rows = FRowCount;
  return WholeRowsHeight(OfferedHeight, rows);
}

bool TDBLookupGridVd::CanResize(int& NewWidth, int& NewHeight) {
  if (AutoHeight()) NewHeight = AdjustHeight(NewHeight);
  TCustomDBGridVd::CanResize(NewWidth, NewHeight);
  return true;
}

rtl::Integer TDBLookupGridVd::CalcAutoHeightForRowCount(rtl::Integer NewRowCount) {
  FSpecRowHeight = SpecRowShowing() ? GetSpecRowHeight() : 0;
  rtl::Integer height = GetTitleRowsHeight() + RowLineAllowance();
  if (RowHeightsFitText()) {
    UpdateAllDataRowHeights();
    // The data grid's rows carry their lines already.
    const rtl::Integer first = FixedRowCount();
    const rtl::Integer last = std::min(first + NewRowCount, TCustomGridVd::RowCount());
    for (rtl::Integer row = first; row < last; ++row) height += RowHeights(row);
  } else {
    height += NewRowCount * GetDataRowHeight();
  }
  return height + GetBorderHeight() + FSpecRowHeight;
}

void TDBLookupGridVd::SetRowCount(rtl::Integer Value) {
  Value = std::clamp<rtl::Integer>(Value, 1, kMaxLookupRowCount);
  // Rows of their own heights leave the count to the owner: it keeps what it asked for.
  if (RowHeightsFitText()) FRowCount = Value;
  SetHeight(CalcAutoHeightForRowCount(Value));
}

bool TDBLookupGridVd::ShowTitles() const { return TCustomDBGridVd::Options().Contains(dgTitles); }

void TDBLookupGridVd::SetShowTitles(bool Value) {
  if (ShowTitles() == Value) return;
  TDBGridOptions options = TCustomDBGridVd::Options();
  if (Value)
    options.Include(dgTitles);
  else
    options.Exclude(dgTitles);
  TCustomDBGridVd::SetOptions(options);
  SetHeight(GetDataRowHeight() * FRowCount + GetBorderHeight() + GetTitleRowsHeight() + FSpecRowHeight);
}

void TDBLookupGridVd::SetUseMultiTitle(bool Value) {
  TCustomDBGridVd::SetUseMultiTitle(Value);
  SetRowCount(FRowCount);
}

// The border is known only now: the height is made of whole rows again with it.
void TDBLookupGridVd::CreateWnd() {
  TCustomDBGridVd::CreateWnd();
  SetRowCount(FRowCount);
}

void TDBLookupGridVd::RecalcRowLayout() {
  if (FInternalHeightSetting) return;
  auto guard = rtl::TemporaryChange<bool>(FInternalHeightSetting, true);
  TCustomDBGridVd::RecalcRowLayout();
  ListLinkDataChanged();
}

// --- The control's width following its columns.

void TDBLookupGridVd::SetAutoFitColWidths(bool Value) {
  if (FLGAutoFitColWidths == Value) return;
  FLGAutoFitColWidths = Value;
  TCustomGridVd::HorzScrollBar()->SetVisible(!Value);
  SetRowCount(FRowCount);
  UpdateScrollBars();
  ListLayoutChanged();
}

// The columns are fitted to the width once, and that fit becomes every column's own width:
// from then on the control's width follows the columns.
void TDBLookupGridVd::ListLayoutChanged() {
  if (FInternalWidthSetting) return;
  {
    auto guard = rtl::TemporaryChange<bool>(FInternalWidthSetting, true);
    if (FLGAutoFitColWidths) {
      TCustomDBGridVd::SetAutoFitColWidths(true);
      TDBGridColumnsVd* columns = Columns();
      for (rtl::Integer i = 0; i < columns->Count(); ++i)
        columns->Columns(i)->SetInitWidth(columns->Columns(i)->Width());
      TCustomDBGridVd::SetAutoFitColWidths(false);
    }
  }
  SetRowCount(FRowCount);
}

bool TDBLookupGridVd::IsAutoFitColWidths() { return FSizeFitting || TCustomDBGridVd::IsAutoFitColWidths(); }

// A resize by the user fits the columns to the new width; one the grid makes itself to follow
// a sized column must not undo that column's new width.
void TDBLookupGridVd::WMSize(ui::TMessage& Message) {
  if (FInternalWidthSetting || !FLGAutoFitColWidths) {
    TCustomDBGridVd::Dispatch(Message);
    return;
  }
  auto guard = rtl::TemporaryChange<bool>(FInternalWidthSetting, true);
  auto fitting = rtl::TemporaryChange<bool>(FSizeFitting, true);
  TCustomDBGridVd::Dispatch(Message);
}

void TDBLookupGridVd::ColWidthsChanged() {
  TCustomDBGridVd::ColWidthsChanged();
  if (FInternalWidthSetting || !HandleAllocated() || GridState() != gsColSizingVd || !FLGAutoFitColWidths) return;
  const rtl::Integer colLine = TCustomDBGridVd::Options().Contains(dgColLines) ? GridLineWidth() : 0;
  rtl::Integer total = 0;
  for (rtl::Integer col = 0; col < FullColCount(); ++col) total += CellWidthWithoutLine(col) + colLine;
  {
    auto guard = rtl::TemporaryChange<bool>(FInternalWidthSetting, true);
    SetColResizedControlWidth(total + Width() - ClientWidth());
  }
  TDBGridColumnsVd* columns = Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) columns->Columns(i)->SetInitWidth(columns->Columns(i)->Width());
}

// The vertical bar's panel and the outer indents lie inside the client area and take their
// room from the columns: the control grows by them too, on either side, so that the columns
// get all of the new width. Right to left the control grows to the left.
void TDBLookupGridVd::SetColResizedControlWidth(rtl::Integer NewControlWidth) {
  NewControlWidth += ClientWidth() + HorzAxis()->GridClientStart() - HorzAxis()->GridClientStop();
  if (UseRightToLeftAlignment())
    SetBounds(Left() + Width() - NewControlWidth, Top(), NewControlWidth, Height());
  else
    SetWidth(NewControlWidth);
}

rtl::Integer TDBLookupGridVd::GetColumnsWidthToFit() {
  const bool colLines = TCustomDBGridVd::Options().Contains(dgColLines);
  TDBGridColumnsVd* columns = Columns();
  rtl::Integer width = 0;
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    if (column->Visible()) width += FLGAutoFitColWidths ? column->InitWidth() : column->Width();
    if (colLines) width += GridLineWidth();
  }
  return width;
}

// The footers are the grid's trailing rows, past its RowCount.
gfx::TRect TDBLookupGridVd::DataRect() {
  const rtl::Integer firstRow = SpecRowShowing() ? TopDataOffset() - 1 : TopDataOffset();
  gfx::TRect rect;
  BoxRect(TGridRect{IndicatorOffset(), firstRow, FullColCount() - 1, TCustomGridVd::RowCount() - 1}, rect);
  return rect;
}

// --- The vertical scroll bar.

// The rows the height holds are the link's buffer: the data grid shows as many rows as
// there are records in it, so fewer records than rows mean that all of them fit.
void TDBLookupGridVd::GetVertScrollBarParams(int& Position, int& Min, int& Max, int& PageSize) {
  if (IsExtendedScrolling() || !HandleAllocated()) {
    TCustomDBGridVd::GetVertScrollBarParams(Position, Min, Max, PageSize);
    return;
  }
  Min = 0;
  TAxisGridDataLinkVd* link = ListLink();
  db::TDataSet* dataSet = link != nullptr ? link->DataSet() : nullptr;
  if (link == nullptr || !link->Active() || dataSet == nullptr) {
    Position = 0;
    Max = 2;
    PageSize = 0;
    return;
  }
  const rtl::Integer rows = link->BufferCount();
  if (dataSet->IsSequenced()) {
    PageSize = rows;
    Max = dataSet->RecordCount() - 1;
    const db::TDataSetState state = dataSet->State();
    const bool numbered = state == db::dsInactive || state == db::dsBrowse || state == db::dsEdit;
    Position = numbered ? dataSet->RecNo() - link->ActiveRecord() - 1 : 0;
    return;
  }
  PageSize = 0;
  if (rows == FRecordCount) {
    Max = 4;
    Position = dataSet->Bof() ? 0 : dataSet->Eof() ? 4 : 2;
  } else {
    Max = 0;
    Position = 0;
  }
}

// The list moves under the rows; the key stays.
void TDBLookupGridVd::VertScrollBarScroll(rtl::Integer ScrollCode, rtl::Integer Pos) {
  BeginListDataChange();
  auto end = rtl::ScopeExit([this] { EndListDataChange(); });
  FSearchText.clear();
  TAxisGridDataLinkVd* link = ListLink();
  if (!link->Active()) return;
  if (IsExtendedScrolling()) {
    TCustomDBGridVd::VertScrollBarScroll(ScrollCode, Pos);
    return;
  }
  db::TDataSet* dataSet = link->DataSet();
  const auto lineUp = [&] { dataSet->MoveBy(-FRecordIndex - 1); };
  const auto lineDown = [&] { dataSet->MoveBy(FRecordCount - FRecordIndex); };
  const auto pageUp = [&] { dataSet->MoveBy(1 - FRecordIndex - FRecordCount); };
  const auto pageDown = [&] { dataSet->MoveBy(2 * FRecordCount - FRecordIndex - 2); };
  switch (ScrollCode) {
    case win::SB_LINEUP: lineUp(); break;
    case win::SB_LINEDOWN: lineDown(); break;
    case win::SB_PAGEUP: pageUp(); break;
    case win::SB_PAGEDOWN: pageDown(); break;
    case win::SB_THUMBPOSITION:
      switch (Pos) {
        case 0: dataSet->First(); break;
        case 1: pageUp(); break;
        case 3: pageDown(); break;
        case 4: dataSet->Last(); break;
        default: break;
      }
      break;
    case win::SB_THUMBTRACK: {
      if (!dataSet->IsSequenced()) break;
      // The top row's record number, read with the top row as the active one.
      const rtl::Integer active = link->ActiveRecord();
      link->SetActiveRecord(0);
      const rtl::Integer top = dataSet->RecNo() - 1;
      if (Pos < top)
        dataSet->MoveBy(Pos - top);
      else if (Pos > top)
        dataSet->MoveBy(link->RecordCount() + Pos - top - 1);
      else
        link->SetActiveRecord(active);
      break;
    }
    case win::SB_TOP: dataSet->First(); break;
    case win::SB_BOTTOM: dataSet->Last(); break;
    default: break;
  }
}

// A wheel over the list scrolls it by a row whether or not it could move.
bool TDBLookupGridVd::DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) {
  BeginListDataChange();
  auto end = rtl::ScopeExit([this] { EndListDataChange(); });
  db::TDataSet* dataSet = ListLink()->DataSet();
  if (dataSet == nullptr || !dataSet->Active()) return true;
  if (!IsExtendedScrolling())
    dataSet->MoveBy(FRecordCount - FRecordIndex);
  else if (Shift.Empty())
    TCustomDBGridVd::DoMouseWheelDown(Shift, MousePos);
  return true;
}

bool TDBLookupGridVd::DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) {
  BeginListDataChange();
  auto end = rtl::ScopeExit([this] { EndListDataChange(); });
  db::TDataSet* dataSet = ListLink()->DataSet();
  if (dataSet == nullptr || !dataSet->Active()) return true;
  if (!IsExtendedScrolling())
    dataSet->MoveBy(-FRecordIndex - 1);
  else if (Shift.Empty())
    TCustomDBGridVd::DoMouseWheelUp(Shift, MousePos);
  return true;
}

}  // namespace vd
