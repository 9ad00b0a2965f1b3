// The row detail panel: its settings, the window placed under the current row's own height,
// opening and closing with the centre's and the owner's say, the sign in the first column and
// its hit tests, the editor kept off the panel, the panel's keys, and the window streamed as
// the grid's child.

#include "grids/dbgrid/parts/row_detail.h"

#include <algorithm>
#include <utility>

#include "components/tools/cell_drawing.h"
#include "grids/dbgrid/paint/col_cell_params.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "platform/db/dataset.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/win/keys.h"

namespace vd {

namespace {

// The width of the sign's strip at the first visible column's reading start.
constexpr rtl::Integer kSignWidth = 18;
// The name the grid gives its detail window, which a stream of an inherited form refers to.
constexpr char16_t kRowDetailControlName[] = u"RowDetailData";

TColumnVd* FirstShownColumnOf(TDBGridColumnsVd* Columns) {
  for (rtl::Integer i = 0; i < Columns->Count(); ++i)
    if (Columns->Columns(i)->Visible()) return Columns->Columns(i);
  return nullptr;
}

bool DetailGroupingWorks(TCustomDBGridVd* Grid) {
  TDBGridVdDataGroupsVd* grouping = Grid->DataGrouping();
  return grouping != nullptr && grouping->IsGroupingWorks();
}

}  // namespace

// --- The settings.

TRowDetailPanelVd::TRowDetailPanelVd(TCustomDBGridVd* AGrid)
    : FGrid(AGrid), FColor(AGrid != nullptr ? AGrid->FixedColor() : gfx::clBtnFace) {}

void TRowDetailPanelVd::Assign(rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TRowDetailPanelVd*>(Source); source != nullptr) {
    SetActive(source->Active());
    return;
  }
  rtl::TPersistent::Assign(Source);
}

void TRowDetailPanelVd::Changed() {
  if (FGrid != nullptr) FGrid->UpdateRowDetailPanel();
}

void TRowDetailPanelVd::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  if (!Value) {
    SetVisible(false);
  } else if (FGrid != nullptr && FGrid->ComponentState().Contains(rtl::csDesigning) &&
             !FGrid->ComponentState().Contains(rtl::csLoading)) {
    SetVisible(true);
  }
  if (FGrid == nullptr) return;
  FGrid->UpdateRowDetailPanel();
  FGrid->LayoutChanged();
}

void TRowDetailPanelVd::SetVisible(bool Value) {
  if (FVisible == Value || FGrid == nullptr) return;
  TCustomDBGridVd* grid = FGrid;
  bool allowed = true;
  if (Value) {
    TAxisGridDataLinkVd* link = grid->DataLink();
    db::TDataSet* dataSet = link != nullptr && link->Active() ? link->DataSet() : nullptr;
    // Without a record there is nothing to show details of, whatever the handlers say.
    if (dataSet == nullptr || dataSet->IsEmpty()) return;
  }
  const bool destroying = grid->ComponentState().Contains(rtl::csDestroying);
  if (!destroying) {
    TDBGridVdCenter* centre = grid->CenterOrDefault();
    if (Value) {
      if (centre != nullptr) centre->RowDetailPanelShow(grid, allowed);
      if (grid->OnRowDetailPanelShow()) grid->OnRowDetailPanelShow()(grid, allowed);
    } else {
      if (centre != nullptr) centre->RowDetailPanelHide(grid, allowed);
      if (grid->OnRowDetailPanelHide()) grid->OnRowDetailPanelHide()(grid, allowed);
    }
  }
  if (!allowed) return;
  FVisible = Value;
  grid->UpdateRowDetailPanel();
  if (destroying) return;
  if (Value) grid->ScrollRowDetailPanelInView();
  grid->Invalidate();
  grid->UpdateScrollBars();
}

void TRowDetailPanelVd::SetWidth(rtl::Integer Value) {
  if (FWidth == Value) return;
  FWidth = Value;
  Changed();
}

void TRowDetailPanelVd::SetHeight(rtl::Integer Value) {
  Value = std::max(Value, FMinHeight);
  if (FMaxHeight > 0) Value = std::min(Value, FMaxHeight);
  if (FHeight == Value) return;
  FHeight = Value;
  Changed();
}

void TRowDetailPanelVd::SetMinHeight(rtl::Integer Value) {
  if (FMinHeight == Value) return;
  FMinHeight = Value;
  if (FHeight < FMinHeight) FHeight = FMinHeight;
  Changed();
}

void TRowDetailPanelVd::SetMaxHeight(rtl::Integer Value) {
  if (FMaxHeight == Value) return;
  FMaxHeight = Value;
  Changed();
}

void TRowDetailPanelVd::SetVertSizing(bool Value) {
  if (FVertSizing == Value) return;
  FVertSizing = Value;
  if (FMaxHeight != 0 && FMaxHeight < FHeight) FHeight = FMaxHeight;
  Changed();
}

void TRowDetailPanelVd::SetSizingBarHeight(rtl::Integer Value) {
  if (FSizingBarHeight == Value) return;
  FSizingBarHeight = Value;
  Changed();
}

void TRowDetailPanelVd::SetSizingBarBeveled(bool Value) {
  if (FSizingBarBeveled == Value) return;
  FSizingBarBeveled = Value;
  Changed();
}

void TRowDetailPanelVd::SetActiveControl(ui::TWinControl* Value) {
  if (FActiveControl == Value) return;
  FActiveControl = Value;
  if (Value != nullptr && FGrid != nullptr) Value->FreeNotification(FGrid);
}

void TRowDetailPanelVd::SetBevelEdges(ui::TBevelEdges Value) {
  if (FBevelEdges == Value) return;
  FBevelEdges = Value;
  Changed();
}

void TRowDetailPanelVd::SetBevelInner(ui::TBevelCut Value) {
  if (FBevelInner == Value) return;
  FBevelInner = Value;
  Changed();
}

void TRowDetailPanelVd::SetBevelOuter(ui::TBevelCut Value) {
  if (FBevelOuter == Value) return;
  FBevelOuter = Value;
  Changed();
}

void TRowDetailPanelVd::SetBevelKind(ui::TBevelKind Value) {
  if (FBevelKind == Value) return;
  FBevelKind = Value;
  Changed();
}

void TRowDetailPanelVd::SetBevelWidth(rtl::Integer Value) {
  if (FBevelWidth == Value) return;
  FBevelWidth = Value;
  Changed();
}

void TRowDetailPanelVd::SetBorderStyle(ui::TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  Changed();
}

gfx::TColor TRowDetailPanelVd::Color() const {
  return FParentColor && FGrid != nullptr ? FGrid->Color() : FColor;
}

void TRowDetailPanelVd::SetColor(gfx::TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  FParentColor = false;
  Changed();
}

void TRowDetailPanelVd::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  Changed();
}

bool TRowDetailPanelVd::ParentPopupMenu() const {
  TRowDetailPanelControlVd* control = FGrid != nullptr ? FGrid->RowDetailControl() : nullptr;
  return control == nullptr || control->ParentPopupMenu();
}

void TRowDetailPanelVd::SetParentPopupMenu(bool Value) {
  if (TRowDetailPanelControlVd* control = FGrid != nullptr ? FGrid->RowDetailControl() : nullptr)
    control->SetParentPopupMenu(Value);
}

bool TRowDetailPanelVd::IsColorStored() const {
  return !FParentColor && (FGrid == nullptr || FColor != FGrid->FixedColor());
}

// --- Placing the window.

bool TCustomDBGridVd::CheckRowHaveDetailPanel() {
  TRowDetailPanelVd* panel = RowDetailPanel();
  bool has = panel != nullptr && panel->Active();
  if (FPaintCells.OnCheckRowHaveDetailPanel) FPaintCells.OnCheckRowHaveDetailPanel(this, has);
  return has;
}

rtl::Integer TCustomDBGridVd::RowDetailPanelRowExtraHeight(rtl::Integer DataRow) {
  TRowDetailPanelVd* panel = RowDetailPanel();
  if (panel == nullptr || !panel->Active() || !panel->Visible()) return 0;
  return TopDataOffset() + DataRow == Row() ? panel->Height() : 0;
}

void TCustomDBGridVd::UpdateRowDetailPanel() {
  TRowDetailPanelVd* panel = RowDetailPanel();
  TRowDetailPanelControlVd* control = RowDetailControl();
  if (!HandleAllocated() || panel == nullptr || control == nullptr || FRowDetail.Updating) return;
  // A panel off and closed has nothing to place and has given the row no height.
  if (!panel->Active() && !control->Visible()) return;
  // Measuring the row reads its record, which reports back as a data change.
  rtl::TemporaryChange<bool> updating(FRowDetail.Updating, true);
  const rtl::Integer dataRow = Row() - TopDataOffset();
  const bool onDataRow = dataRow >= 0 && Row() < RowCount() - ContraRowCount();
  const rtl::Integer col = FrozenCols() > 0 ? IndicatorOffset() : LeftCol();
  gfx::TRect r = CellRect(col, Row());
  if (!FRowHeights.WholeGridChanged && onDataRow) r.Bottom = r.Top + DataRowHeight(dataRow);

  const bool designing = ComponentState().Contains(rtl::csDesigning);
  control->SetVertSizing(panel->VertSizing());
  control->SetSizingBarHeight(panel->SizingBarHeight());
  control->SetSizingBarBeveled(panel->SizingBarBeveled());
  control->Constraints()->SetMinHeight(panel->MinHeight());
  control->Constraints()->SetMaxHeight(panel->MaxHeight());
  // Only while the current row is on screen: the top row always counts, also when the row
  // with its panel is taller than the view.
  const bool rowShown = onDataRow && Row() >= TopRow() && Row() <= std::max(LastFullVisibleRow(), TopRow());
  if (panel->Active() && (panel->Visible() || designing) && rowShown) {
    const rtl::Integer top = r.Bottom;
    rtl::Integer left = GetCellTreeElmentsAreaWidth() + ExtraFirstColumnWidth() + kSignWidth;
    left += UseRightToLeftAlignment() ? ClientWidth() - r.Right : r.Left;
    const rtl::Integer width =
        panel->Width() != 0 ? panel->Width() : HorzAxis()->ContraStart() - left - GridLineWidth();
    rtl::Integer height = panel->Height();
    const rtl::Integer room = VertAxis()->ContraStart() - top;
    if (height == 0 || height > room) height = room;
    control->SetBounds(UseRightToLeftAlignment() ? ClientWidth() - left - width : left, top, width, height);
    control->SetBevelEdges(panel->BevelEdges());
    control->SetBevelInner(panel->BevelInner());
    control->SetBevelOuter(panel->BevelOuter());
    control->SetBevelKind(panel->BevelKind());
    control->SetBevelWidth(panel->BevelWidth());
    control->SetBorderStyle(panel->BorderStyle());
    control->SetColor(panel->Color());
    control->SetParentColor(panel->ParentColor());
    control->SetVisible(true);
  } else {
    control->SetVisible(false);
    if (designing && !panel->Active()) control->SetBounds(0, 0, 0, 0);
  }
  if (!FRowHeights.WholeGridChanged && onDataRow) UpdateDataRowHeight(dataRow);
}

void TCustomDBGridVd::ScrollRowDetailPanelInView() {
  const rtl::Integer rolIndex = Row() - FixedRowCount();
  if (rolIndex < 0 || rolIndex >= RolRowCount()) return;
  const rtl::Int64 rowTop = VertAxis()->GetRolLocCelPosArr(rolIndex);
  rtl::Int64 y = rowTop + RowHeights(Row());
  rtl::Int64 horz = 0;
  CalcMaxScrollPositions(horz, y, false, !IsSmoothVertScroll());
  if (VertRolStartVisPos() < y) SetTopPos(std::min(y, rowTop));
}

// --- The sign and its hit tests.

rtl::Integer TCustomDBGridVd::DrawRowDetailPanelSign(rtl::Integer, rtl::Integer ARow, const gfx::TRect& ARect,
                                                     TGridDrawState AState, rtl::Integer DataCol, rtl::Integer DataRow,
                                                     TColCellParamsVd* Params) {
  TRowDetailPanelVd* panel = RowDetailPanel();
  if (panel == nullptr || !panel->Active()) return 0;
  gfx::TCanvas* canvas = Canvas();
  gfx::TColor color = Params != nullptr ? Params->Background() : canvas->Brush()->Color();
  // The strip shows selected with its cell; the font the question may restyle is a copy.
  gfx::TColor selected = color;
  rtl::Owned<gfx::TFont> font(rtl::Create<gfx::TFont>());
  font->Assign(canvas->Font());
  if (HighlightDataCellColor(DataCol, DataRow, Params != nullptr ? Params->Text() : rtl::String(), AState, selected,
                             font.get()))
    color = selected;
  const gfx::TColor saved = canvas->Brush()->Color();
  rtl::ScopeExit restore([canvas, saved] { canvas->Brush()->SetColor(saved); });
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(color);
  const gfx::TRect strip{ARect.Left, ARect.Top, ARect.Left + kSignWidth, ARect.Bottom};
  canvas->FillRect(strip);
  // 4: a lone expanded box (minus), 9: a lone collapsed one (plus).
  const bool open = panel->Visible() && ARow == Row();
  const TTreeViewGlyphStyleVd glyphStyle =
      TreeViewParams() != nullptr ? TreeViewParams()->GetActualGlyphStyle() : tvgsClassicVd;
  DrawTreeElementVd(canvas, strip, open ? 4 : 9, false, 1.0, 1.0, false, true, glyphStyle);
  return kSignWidth;
}

bool TCustomDBGridVd::IsRowDetailSignAtCellPos(ui::TMouseButton, ui::TShiftState, int InCellX, int,
                                               const gfx::TRect& CellRect, TColumnVd* Column, const TGridCoord&, int,
                                               int) {
  if (Column == nullptr || Column != FirstShownColumnOf(Columns())) return false;
  if (!CheckRowHaveDetailPanel()) return false;
  const int x = UseRightToLeftAlignment() ? CellRect.Width() - InCellX : InCellX;
  rtl::Integer start = GetCellTreeElmentsAreaWidth();
  if (!RowPanelActive()) start += ExtraFirstColumnWidth();
  return x >= start && x < start + kSignWidth;
}

bool TCustomDBGridVd::IsRowDetailSignAtPos(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell.Y < TopDataOffset() || cell.X < IndicatorOffset()) return false;
  const rtl::Integer dataRow = cell.Y - TopDataOffset();
  if (cell.Y >= RowCount() - ContraRowCount() || dataRow >= InstantReadRecordCount()) return false;
  TColumnVd* column = nullptr;
  if (RowPanelActive()) {
    column = FirstShownColumnOf(Columns());
  } else {
    const rtl::Integer dataCol = GridColToDataCol(cell.X);
    if (dataCol < 0 || dataCol >= Columns()->Count()) return false;
    column = Columns()->Columns(dataCol);
  }
  auto reading = InstantRead(dataRow);
  if (DetailGroupingWorks(this)) {
    if (TGroupDataTreeNodeVd* node = InstantReadCurDataNode(); node != nullptr && node->NodeType() != dntDataSetRecordVd)
      return false;
  }
  const gfx::TRect r = CellRect(cell.X, cell.Y);
  return IsRowDetailSignAtCellPos(Button, Shift, X - r.Left, Y - r.Top, r, column, cell, X, Y);
}

// --- The editor.

gfx::TRect TCustomDBGridVd::GetEditRect(rtl::Integer ACol, rtl::Integer ARow) {
  gfx::TRect r = TCustomDBAxisGridVd::GetEditRect(ACol, ARow);
  const rtl::Integer dataCol = GridColToDataCol(ACol);
  TColumnVd* first = FirstShownColumnOf(Columns());
  const bool rightToLeft = UseRightToLeftAlignment();
  // Gives up Width at the reading start when something of the cell remains.
  const auto giveUp = [&r, rightToLeft](rtl::Integer Width) {
    if (Width <= 0 || r.Right - r.Left <= Width) return;
    if (rightToLeft)
      r.Right -= Width;
    else
      r.Left += Width;
  };
  const bool dataRow = ARow >= TopDataOffset() && ARow < RowCount() - ContraRowCount();
  // The column's own cell buttons stay clear of the editor.
  if (dataRow && dataCol >= 0 && dataCol < Columns()->Count()) {
    TColumnVd* column = Columns()->Columns(dataCol);
    rtl::Integer left = column->GetCellEditorLeftMargin();
    rtl::Integer right = column->GetCellEditorRightMargin();
    if (rightToLeft) std::swap(left, right);
    const gfx::TRect cell = CellRect(ACol, ARow);
    r.Left = std::max(r.Left, cell.Left + left);
    r.Right = std::min(r.Right, cell.Right - right);
  }
  if (first != nullptr && dataCol == first->Index()) {
    TDBGridVdDataGroupsVd* grouping = DataGrouping();
    if (grouping != nullptr && grouping->IsGroupingWorks() && grouping->ActiveGroupLevelsCount() > 0 &&
        DataLink()->Active() && DataLink()->DataSet() != nullptr && !DataLink()->DataSet()->IsEmpty()) {
      if (rightToLeft)
        r.Right -= ExtraFirstColumnWidth();
      else
        r.Left += ExtraFirstColumnWidth();
      if (dataRow && Options().Contains(dgRowLines)) r.Bottom -= GridLineWidth();
    }
    if (ARow == Row()) giveUp(GetCellTreeElmentsAreaWidth());
    if (RowDetailPanel() != nullptr && RowDetailPanel()->Active()) giveUp(kSignWidth);
  }
  if (ARow == Row() && dataRow && RowDetailPanel() != nullptr && RowDetailPanel()->Active() &&
      RowDetailPanel()->Visible()) {
    const gfx::TRect cell = CellRect(ACol, ARow);
    r.Bottom = std::min(r.Bottom, cell.Top + DataRowHeight(ARow - TopDataOffset()));
  }
  if (r.Left > r.Right) r.Left = r.Right;
  return r;
}

// --- The keys.

bool TCustomDBGridVd::FocusRowDetailPanel() {
  TRowDetailPanelVd* panel = RowDetailPanel();
  TRowDetailPanelControlVd* control = RowDetailControl();
  if (panel == nullptr || control == nullptr || !panel->Visible() || !control->Visible()) return false;
  ui::TWinControl* target = panel->ActiveControl();
  if (target == nullptr || !target->CanFocus()) target = control->FindNextControl(nullptr, true, true, false);
  if (target != nullptr && target->CanFocus()) target->SetFocus();
  return true;
}

bool TCustomDBGridVd::RowDetailPanelCtrlDownKey() {
  TRowDetailPanelVd* panel = RowDetailPanel();
  if (panel == nullptr || !panel->Active()) return false;
  if (CheckRowHaveDetailPanel()) {
    panel->SetVisible(true);
    FocusRowDetailPanel();
  }
  return true;
}

bool TCustomDBGridVd::RowDetailPanelNumKey(rtl::Word Key) {
  TRowDetailPanelVd* panel = RowDetailPanel();
  if (panel == nullptr || !panel->Active() || !CheckRowHaveDetailPanel()) return false;
  switch (Key) {
    case win::VK_MULTIPLY: panel->SetVisible(!panel->Visible()); break;
    case win::VK_ADD: panel->SetVisible(true); break;
    case win::VK_SUBTRACT: panel->SetVisible(false); break;
    default: return false;
  }
  return true;
}

// --- Streaming.

void TCustomDBGridVd::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent*) {
  if (RowDetailControl() != nullptr) Proc(RowDetailControl());
}

void TCustomDBGridVd::ReadState(rtl::TReader* Reader) { HandleReadState(Reader); }

// The stream's detail window is the grid's own, which exists from the grid's creation: the
// reader must not make a second one, nor miss the one an inherited form names. Components of
// other classes go to the hooks the reader had.
void TCustomDBGridVd::HandleReadState(rtl::TReader* Reader) {
  const rtl::TCreateComponentEvent oldCreate = Reader->OnCreateComponent;
  const rtl::TAncestorNotFoundEvent oldAncestor = Reader->OnAncestorNotFound;
  rtl::ScopeExit restore([Reader, &oldCreate, &oldAncestor] {
    Reader->OnCreateComponent = oldCreate;
    Reader->OnAncestorNotFound = oldAncestor;
  });
  Reader->OnCreateComponent = [this, oldCreate](rtl::TReader* AReader, const rtl::TClass* ComponentClass,
                                                rtl::TComponent*& Component) {
    if (ComponentClass != nullptr && ComponentClass->InheritsFrom(TRowDetailPanelControlVd::StaticClass()) &&
        RowDetailControl() != nullptr) {
      Component = RowDetailControl();
      return;
    }
    if (oldCreate) oldCreate(AReader, ComponentClass, Component);
  };
  Reader->OnAncestorNotFound = [this, oldAncestor](rtl::TReader* AReader, const rtl::String& ComponentName,
                                                   const rtl::TClass* ComponentClass, rtl::TComponent*& Component) {
    if (rtl::SameText(ComponentName, kRowDetailControlName) && AReader->Root() != nullptr &&
        RowDetailControl() != nullptr) {
      Component = RowDetailControl();
      return;
    }
    if (oldAncestor) oldAncestor(AReader, ComponentName, ComponentClass, Component);
  };
  TCustomDBAxisGridVd::ReadState(Reader);
}

}  // namespace vd
