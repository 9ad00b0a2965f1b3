#include "grids/dbgrid/parts/filter_row_part.h"

#include <algorithm>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/cell_text.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/scope.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// The width the row detail panel's expand button keeps free left of the first column.
constexpr rtl::Integer kDetailButtonWidth = 18;

bool WindowFocused(ui::TWinControl* Control) {
  return Control != nullptr && Control->HandleAllocated() && Control->Focused();
}

}  // namespace

// --- Painting.

void TDBGridFilterRowVd::DrawCell(const TDBGridPartCellVd& Cell) {
  const bool is3D = FHost->CellHas3DLook(Cell, Cell.State);
  const bool themed = FHost->IsCellDrawnByThemes(Cell, Cell.State, is3D);
  FHost->MarkSubTitleCell(Cell, is3D, themed);
  // A raised cell the theme does not paint keeps its edge for the frame.
  const bool framed = is3D && !themed;
  gfx::TRect fill = Cell.Rect;
  if (framed) gfx::InflateRect(fill, -1, -1);
  FHost->DrawTitleAreaCellBackground(Cell, fill);
  if (framed) FHost->DrawCellFrame3D(Cell.Rect);
}

void TDBGridFilterRowVd::DrawFilterCell(const TDBGridPartCellVd& Cell, const gfx::TRect& FillRect) {
  const TDBGridFilterCellLookVd look = FHost->FilterCellLook(Cell);
  gfx::TCanvas* canvas = FHost->Canvas();
  canvas->Pen()->SetColor(gfx::clBlack);
  gfx::TRect textRect = FillRect;
  const rtl::Integer button = ButtonWidth(look);
  textRect.Right -= button;
  canvas->Font()->Assign(look.Font);
  if (look.FontColor != gfx::clNone) canvas->Font()->SetColor(look.FontColor);
  canvas->Brush()->SetColor(look.Color);
  WriteCellTextVd(canvas, textRect, true, 1, 1, look.Text, look.Alignment, look.Layout, false, false, 1, 1, false, true);
  if (button != 0) DrawButton(Cell, look, FillRect, textRect.Right);
}

rtl::Integer TDBGridFilterRowVd::ButtonWidth(const TDBGridFilterCellLookVd& Look) {
  if (!Look.HasButton) return 0;
  return FHost->Flat() ? DefaultEditButtonWidthVd() + 1 : gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
}

// The button stands at the cell's top right, no higher than the filter's button height; the
// strip below a shorter button is filled.
void TDBGridFilterRowVd::DrawButton(const TDBGridPartCellVd& Cell, const TDBGridFilterCellLookVd& Look,
                                    const gfx::TRect& FillRect, rtl::Integer Left) {
  gfx::TCanvas* canvas = FHost->Canvas();
  gfx::TRect button{Left, FillRect.Top, FillRect.Right, std::min(FillRect.Top + Look.ButtonHeight, FillRect.Bottom)};
  if (FHost->Flat() && !StyleServicesEnabledVd()) {
    --button.Left;
    --button.Right;
  }
  const bool mouseOver = FHost->MouseOverFilterButton(Cell, button);
  const TEditButtonStyleVd style = Look.BackTime == edbtAlwaysVd ? ebsDropDownVd : ebsAltDropDownVd;
  const bool drawBack = Look.BackTime == edbtAlwaysVd || (Look.BackTime == edbtWhenHotVd && mouseOver);
  canvas->FillRect(button);
  FHost->DrawFilterButton(Look, style, button, FillRect, FHost->FilterButtonTransparency(Cell.State, mouseOver),
                          drawBack);
  if (button.Bottom < FillRect.Bottom)
    canvas->FillRect(gfx::TRect{button.Left, button.Bottom, button.Right, FillRect.Bottom});
}

// --- Entering and leaving the row.

bool TDBGridFilterRowVd::RowShownUnderTitles() {
  TSTDBGridVdFilter* gridFilter = FHost->GridFilter();
  return gridFilter != nullptr && gridFilter->Visible() && gridFilter->Location() == stflUnderTitleFilterVd;
}

void TDBGridFilterRowVd::ForgetEditor() {
  FEditor = nullptr;
  FEditMode = false;
  FFilterCol = -1;
}

void TDBGridFilterRowVd::StartEdit(rtl::Integer DataCol) {
  if (!RowShownUnderTitles() || !FHost->ColumnHasFilterCell(DataCol)) return;
  FHost->CheckBrowseMode();
  if (FEditor == nullptr) {
    FEditor = FHost->CreateFilterEditor();
    FHost->SetUpFilterEditor(FEditor);
  }
  FEditor->EditButton()->SetStyle(FHost->GridFilter()->FilterButtonDrawBackTime() != edbtAlwaysVd ? ebsAltDropDownVd
                                                                                                  : ebsDropDownVd);
  if (FEditor->Visible() && FFilterCol != DataCol) HideEditor();
  FFilterCol = DataCol;
  FEditMode = true;
  FHost->HideCellEditor();
  {
    FHost->BeginPaintLock();
    rtl::ScopeExit unlock([this] { FHost->EndPaintLock(); });
    TColumnVd* column = FHost->FilterColumn(DataCol);
    if (column != nullptr && column->STFilter()->Visible()) {
      // Bringing the column into view moves the current cell, which may move the filter
      // column with it.
      FHost->BringColumnIntoView(DataCol);
      FFilterCol = DataCol;
      FHost->InvalidateFilterCell(DataCol);
    }
    if (FHost->HandleAllocated()) FHost->InvalidateFilterAndCurrentRows();
  }
  UpdateEdit(true);
}

void TDBGridFilterRowVd::StopEdit() {
  if (FHost->GridFilter() != nullptr && FHost->GridFilter()->UpdateCount() > 0) return;
  if (FEditMode) {
    FEditMode = false;
    if (FHost->HandleAllocated()) FHost->InvalidateFilterAndCurrentRows();
  }
  HideEditor();
  FHost->RestoreCellEditor(FEditMode);
}

void TDBGridFilterRowVd::HideEditor() {
  if (FEditor == nullptr) return;
  FEditor->SetColumn(nullptr);
  if (!FEditor->Visible()) return;
  FHost->FocusGridFromEditor(FEditor);
  // Hidden before the text is parsed: a text that fails leaves the row as it was.
  FEditor->Hide();
  // A grid that goes has no filter left to keep the text in, and nothing may escape its
  // destruction.
  if (FFilterCol == -1 || FHost->Destroying()) return;
  const rtl::Integer dataCol = FFilterCol;
  rtl::ScopeExit repaint([this, dataCol] {
    if (FHost->HandleAllocated() && dataCol < FHost->FilterColumnCount()) FHost->InvalidateFilterCell(dataCol);
  });
  FHost->UpdateFilterFromEditor(dataCol);
}

void TDBGridFilterRowVd::ColumnRemoved(TColumnVd* Column) {
  if (FEditor == nullptr || FEditor->Column() != Column) return;
  // The editor lets go first: a stopping held off by the filter's update must not leave it
  // on a column that is gone.
  FEditor->SetColumn(nullptr);
  FFilterCol = -1;
  StopEdit();
}

void TDBGridFilterRowVd::CommitEdit() {
  if (FFilterCol != -1) FHost->UpdateFilterFromEditor(FFilterCol);
}

// --- Placing the editor.

gfx::TRect TDBGridFilterRowVd::EditorRect(const TDBGridFilterEditorPlaceVd& Place, TColumnVd* Column) const {
  gfx::TRect rect = Place.EditRect;
  if (Place.RowPanel) {
    const TColumnVdInRowPanelPlacement& p = Column->RowPlacement();
    const gfx::TPoint& o = Place.PanelOrigin;
    rect = gfx::TRect{o.X + p.Left, o.Y + p.Top, o.X + p.Left + p.Width, o.Y + p.Top + p.Height};
  } else if (Place.FirstVisible) {
    rect.Left -= Place.GroupingIndent;
    if (Place.DetailPanelActive) rect.Left -= kDetailButtonWidth;
  }
  rect.Left += 1;
  return rect;
}

void TDBGridFilterRowVd::UpdateEdit(bool RefreshText) {
  TSTDBGridVdFilter* gridFilter = FHost->GridFilter();
  if (gridFilter == nullptr || gridFilter->UpdateCount() >= 1) return;
  if (!RowShownUnderTitles() || !FHost->ColumnHasFilterCell(FFilterCol) || !FEditMode) {
    if (FEditMode) StopEdit();
    return;
  }
  if (FEditor == nullptr) return;
  TColumnVd* column = FHost->FilterColumn(FFilterCol);
  const gfx::TRect rect = EditorRect(FHost->FilterEditorPlace(FFilterCol), column);
  const bool handle = FHost->HandleAllocated();
  if (column->STFilter()->ListTracking().InFilterListBox()) {
    if (handle) FEditor->UpdateLoc(rect);
    return;
  }
  if (!FHost->CanShowFilterEditor()) {
    HideEditor();
    return;
  }
  // An editor not shown yet cannot take the focus: it takes it once it stands in its cell.
  const bool takeFocus = handle && FEditMode && FHost->FilterEditorMayTakeFocus();
  if (takeFocus) FEditor->SetFocus();
  if (RefreshText && FFilterCol != -1) {
    FHost->InitFilterEditor(FFilterCol);
    if (handle) FEditor->SelectAll();
  }
  if (!handle) return;
  FEditor->Move(rect);
  if (takeFocus && !WindowFocused(FEditor)) FEditor->SetFocus();
  FEditor->Perform(win::EM_SCROLLCARET, 0, 0);
}

// --- The keys.

void TDBGridFilterRowVd::EditorKeyDown(win::WORD& Key, ui::TShiftState Shift, const TDBGridFilterEditorTextVd& Text) {
  if (Key == 0 || Text.ListVisible) return;
  rtl::Word key = Key;
  // The arrows walk the way the row reads.
  if (FHost->RightToLeft()) {
    if (key == win::VK_LEFT)
      key = win::VK_RIGHT;
    else if (key == win::VK_RIGHT)
      key = win::VK_LEFT;
  }
  const bool ctrl = Shift.Contains(ui::ssCtrl);
  // A caret with a part of the text selected is inside the text, wherever it stands.
  const bool wholeOrNone = Text.SelLength == 0 || Text.SelLength == Text.Length;
  const bool atStart = wholeOrNone && Text.SelStart == 0;
  const bool atEnd = wholeOrNone && Text.SelStart + Text.SelLength == Text.Length;
  switch (key) {
    case win::VK_TAB:
      if (FHost->TabsMove()) MoveToColumn(Shift.Contains(ui::ssShift) ? -1 : 1, false, Key);
      break;
    case win::VK_LEFT:
      if (ctrl || atStart) MoveToColumn(ctrl ? 1 : -1, ctrl, Key);
      break;
    case win::VK_RIGHT:
      if (ctrl || atEnd) MoveToColumn(ctrl ? -1 : 1, ctrl, Key);
      break;
    case win::VK_HOME:
      if (ctrl || atStart) MoveToColumn(1, true, Key);
      break;
    case win::VK_END:
      if (ctrl || atEnd) MoveToColumn(-1, true, Key);
      break;
    case win::VK_UP:
      if (Shift.Empty()) Key = 0;
      break;
    case win::VK_DOWN:
      if ((Shift.Empty() || Shift == ui::TShiftState{ui::ssCtrl}) && FHost->DataLinkActive()) {
        Key = 0;
        FHost->ReturnToData(FFilterCol, Shift.Empty());
        StopEdit();
      }
      break;
    case win::VK_F2:
      if (FEditor != nullptr) {
        FEditor->SetSelStart(Text.Length);
        FEditor->SetSelLength(0);
      }
      Key = 0;
      break;
    default:
      break;
  }
}

void TDBGridFilterRowVd::MoveToColumn(rtl::Integer Direction, bool ToEnd, rtl::Word& Key) {
  Key = 0;
  const rtl::Integer col = NextFilterColumn(Direction, ToEnd);
  if (col != -1) StartEdit(col);
}

rtl::Integer TDBGridFilterRowVd::NextFilterColumn(rtl::Integer Direction, bool ToEnd) {
  const rtl::Integer count = FHost->FilterColumnCount();
  if (count == 0) return -1;
  // First and last start from beyond the far end; the other moves from the edited column.
  const rtl::Integer start = ToEnd ? (Direction > 0 ? -1 : count) : FFilterCol;
  rtl::Integer col = start + Direction;
  if (col >= count)
    col = 0;
  else if (col < 0)
    col = count - 1;
  if (col == start) return -1;
  for (; col >= 0 && col < count; col += Direction)
    if (FHost->ColumnHasFilterCell(col)) return col;
  return -1;
}

}  // namespace vd
