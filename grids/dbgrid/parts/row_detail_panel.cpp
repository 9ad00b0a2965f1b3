/*
 * Joins the row detail panel's settings and its window to the grid; both are asked from the host
 * when needed and not kept, since either may be nil. Update is the centre: it measures the current
 * row without the panel, places or hides the window beneath it, then has the grid set that row's
 * height again. The keys and the sizing bar write to the settings and leave the window's bounds
 * alone. Drawing the sign and testing a point against it share one strip width, so they must
 * change together. While a form is read, ReadState offers the grid's existing window to the
 * reader.
 */
#include "grids/dbgrid/parts/row_detail_panel.h"

#include <algorithm>

#include "grids/dbgrid/paint/col_cell_params.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/win/keys.h"

namespace vd {

namespace {

// The name the grid gives its detail window, which a stream of an inherited form refers to.
constexpr char16_t kDetailWindowName[] = u"RowDetailData";

// The sign's lone node boxes among the tree elements.
constexpr int kOpenSignBox = 4;
constexpr int kClosedSignBox = 9;

}  // namespace

// --- Placing the window.

void TDBGridRowDetailVd::Update() {
  TRowDetailPanelSettingsVd* panel = FHost->DetailPanel();
  TRowDetailPanelControlVd* control = FHost->DetailControl();
  if (!FHost->WindowExists() || panel == nullptr || control == nullptr || FUpdating) return;
  // The window knows the settings only through the part: its sizing bar writes the height here.
  control->SetOnSizingBarDrag(TRowDetailSizingBarDragEventVd(this, &TDBGridRowDetailVd::SizingBarDragged));
  // A panel off and closed has nothing to place and has given the row no height.
  if (!panel->Active() && !control->Visible()) return;
  // Measuring the row reads its record, which reports back as a data change.
  rtl::TemporaryChange<bool> updating(FUpdating, true);
  const TDBGridRowDetailRowVd row = FHost->CurrentRow();
  gfx::TRect cell = FHost->CurrentRowCell();
  // The cell may already include the panel's height, so its bottom is worked out again from the
  // row's own height. With a top of 40, an own height of 20 and a panel of 100, the bottom becomes
  // 60; left at 160, the window would be pushed below the space made for it.
  if (!FHost->WholeGridChanged() && row.OnDataRow) cell.Bottom = cell.Top + FHost->DataRowHeight(row.DataRow);

  const bool designing = FHost->Designing();
  TakeFrameSettings(panel, control);
  const bool rowShown = row.OnDataRow && FHost->CurrentRowShown();
  // At design time an active panel is shown even when its settings say closed. A current row that
  // is off screen or not a data row hides the window without changing the settings, so a later
  // Update can show it again.
  if (panel->Active() && (panel->Visible() || designing) && rowShown) {
    Place(panel, control, cell);
  } else {
    control->SetVisible(false);
    if (designing && !panel->Active()) control->SetBounds(0, 0, 0, 0);
  }
  // Done on the hiding path too, so that a row whose panel has just closed loses the extra height.
  if (!FHost->WholeGridChanged() && row.OnDataRow) FHost->UpdateDataRowHeight(row.DataRow);
}

// Runs before Place, so the height limits are already on the window when its bounds are set.
void TDBGridRowDetailVd::TakeFrameSettings(TRowDetailPanelSettingsVd* Panel, TRowDetailPanelControlVd* Control) {
  Control->SetVertSizing(Panel->VertSizing());
  Control->SetSizingBarHeight(Panel->SizingBarHeight());
  Control->SetSizingBarBeveled(Panel->SizingBarBeveled());
  Control->Constraints()->SetMinHeight(Panel->MinHeight());
  Control->Constraints()->SetMaxHeight(Panel->MaxHeight());
}

void TDBGridRowDetailVd::Place(TRowDetailPanelSettingsVd* Panel, TRowDetailPanelControlVd* Control,
                               const gfx::TRect& RowCell) {
  const TDBGridRowDetailLayoutVd layout = FHost->DetailLayout();
  const rtl::Integer top = RowCell.Bottom;
  // Left is a distance from the reading start, which is the right edge in a right-to-left grid.
  // There, with a client width of 600, a cell ending at 588 and no tree or indent, it is 18 + 12 =
  // 30; a panel 200 wide then starts at 600 - 30 - 200 = 370.
  rtl::Integer left = layout.TreeAreaWidth + layout.ExtraFirstColumnWidth + kSignWidth;
  left += layout.RightToLeft ? layout.ClientWidth - RowCell.Right : RowCell.Left;
  const rtl::Integer width =
      Panel->Width() != 0 ? Panel->Width() : layout.ScrollAreaRight - left - layout.GridLineWidth;
  rtl::Integer height = Panel->Height();
  const rtl::Integer room = layout.FooterTop - top;
  // A height of 0 means all the room down to the footers, and a larger one is cut to it: 200 asked
  // with 150 free gives 150. The setting itself keeps its 200.
  if (height == 0 || height > room) height = room;
  Control->SetBounds(layout.RightToLeft ? layout.ClientWidth - left - width : left, top, width, height);
  Control->SetBevelEdges(Panel->BevelEdges());
  Control->SetBevelInner(Panel->BevelInner());
  Control->SetBevelOuter(Panel->BevelOuter());
  Control->SetBevelKind(Panel->BevelKind());
  Control->SetBevelWidth(Panel->BevelWidth());
  Control->SetBorderStyle(Panel->BorderStyle());
  Control->SetColor(Panel->Color());
  Control->SetParentColor(Panel->ParentColor());
  // Shown last, so the window appears with its bounds and frame already in place.
  Control->SetVisible(true);
}

void TDBGridRowDetailVd::SizingBarDragged(rtl::TObject*, rtl::Integer Height) {
  if (TRowDetailPanelSettingsVd* panel = FHost->DetailPanel()) panel->SetHeight(Height);
}

// --- The rows' panels.

bool TDBGridRowDetailVd::RowHasPanel() {
  TRowDetailPanelSettingsVd* panel = FHost->DetailPanel();
  // The grid's hook gets the answer by reference and can turn it either way, so this may differ
  // from Active. The key handlers therefore test Active on their own first.
  bool has = panel != nullptr && panel->Active();
  FHost->DoCheckRowHaveDetailPanel(has);
  return has;
}

rtl::Integer TDBGridRowDetailVd::RowExtraHeight(rtl::Integer DataRow) {
  TRowDetailPanelSettingsVd* panel = FHost->DetailPanel();
  if (panel == nullptr || !panel->Active() || !panel->Visible()) return 0;
  // This is the full setting, not the height Place may have cut at the footers. With a Height of
  // 120 and data row 3 current, row 3 gets 120 and row 4 gets 0.
  return DataRow == FHost->CurrentRow().DataRow ? panel->Height() : 0;
}

rtl::Integer TDBGridRowDetailVd::SignWidth() {
  TRowDetailPanelSettingsVd* panel = FHost->DetailPanel();
  return panel != nullptr && panel->Active() ? kSignWidth : 0;
}

// --- The sign and its hit tests.

gfx::TColor TDBGridRowDetailVd::SignColor(const TDBGridPartCellVd& Cell, TColCellParamsVd* Params) {
  gfx::TCanvas* canvas = FHost->Canvas();
  const gfx::TColor color = Params != nullptr ? Params->Background() : canvas->Brush()->Color();
  // The font the question may restyle is a copy: the cell's text keeps its own.
  gfx::TColor selected = color;
  rtl::Owned<gfx::TFont> font(rtl::Create<gfx::TFont>());
  font->Assign(canvas->Font());
  const rtl::String text = Params != nullptr ? Params->Text() : rtl::String();
  // The answer decides, not the variable: on False the plain background is used whatever the call
  // left in the other colour.
  return FHost->HighlightDataCellColor(Cell.AreaCol, Cell.AreaRow, text, Cell.State, selected, font.get()) ? selected
                                                                                                           : color;
}

rtl::Integer TDBGridRowDetailVd::DrawSign(const TDBGridPartCellVd& Cell, TColCellParamsVd* Params) {
  TRowDetailPanelSettingsVd* panel = FHost->DetailPanel();
  if (panel == nullptr || !panel->Active()) return 0;
  gfx::TCanvas* canvas = FHost->Canvas();
  // Asked before the brush is changed, because without Params the colour is read from that same
  // brush.
  const gfx::TColor color = SignColor(Cell, Params);
  const gfx::TColor saved = canvas->Brush()->Color();
  rtl::ScopeExit restore([canvas, saved] { canvas->Brush()->SetColor(saved); });
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(color);
  const gfx::TRect strip{Cell.Rect.Left, Cell.Rect.Top, Cell.Rect.Left + kSignWidth, Cell.Rect.Bottom};
  canvas->FillRect(strip);
  // One panel serves the whole grid, so no row but the current one can show the open sign.
  const bool open = panel->Visible() && Cell.ARow == FHost->CurrentRow().GridRow;
  DrawTreeElementVd(canvas, strip, open ? kOpenSignBox : kClosedSignBox, false, 1.0, 1.0, false, true,
                    FHost->TreeGlyphStyle());
  return kSignWidth;
}

bool TDBGridRowDetailVd::IsSignAtCellPos(int InCellX, const gfx::TRect& CellRect, TColumnVd* Column) {
  if (Column == nullptr || Column != FHost->FirstShownColumn()) return false;
  // Asked after the column test, so the owner is not questioned for cells that cannot hold the
  // sign. The answer concerns the record being read, which the caller must have entered.
  if (!RowHasPanel()) return false;
  const TDBGridRowDetailLayoutVd layout = FHost->DetailLayout();
  // Counted from the reading start: in a right-to-left cell 100 wide, a point at 90 becomes 10.
  // With a tree area of 10 and an indent of 5 the sign covers 15 to 32, or 10 to 27 in row panel
  // mode.
  const int x = layout.RightToLeft ? CellRect.Width() - InCellX : InCellX;
  rtl::Integer start = layout.TreeAreaWidth;
  if (!layout.RowPanelActive) start += layout.ExtraFirstColumnWidth;
  return x >= start && x < start + kSignWidth;
}

bool TDBGridRowDetailVd::IsSignAtPos(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  const TDBGridRowDetailHitCellVd hit = FHost->HitCell(X, Y);
  if (!hit.DataCell) return false;
  // The owner's say and the group test read the row's record.
  FHost->ReadRowEnter(hit.DataRow);
  // Ends the reading on each way out below, including an exception from the owner's handler.
  rtl::ScopeExit leave([this] { FHost->ReadRowLeave(); });
  if (FHost->ReadingGroupRow()) return false;
  // Goes through the grid's overridable test instead of this class's own, so a derived grid can
  // have its say.
  return FHost->IsSignAtCellPos(Button, Shift, X - hit.Rect.Left, Y - hit.Rect.Top, hit.Rect, hit.Column, hit.Cell, X,
                                Y);
}

// --- The keys.

bool TDBGridRowDetailVd::Focus() {
  TRowDetailPanelSettingsVd* panel = FHost->DetailPanel();
  TRowDetailPanelControlVd* control = FHost->DetailControl();
  if (panel == nullptr || control == nullptr || !panel->Visible() || !control->Visible()) return false;
  ui::TWinControl* target = panel->ActiveControl();
  // Used when no ActiveControl is set or it cannot take the focus now: the search starts from the
  // window's first control, goes forward and accepts tab stops, nested ones included.
  if (target == nullptr || !target->CanFocus()) target = control->FindNextControl(nullptr, true, true, false);
  if (target != nullptr && target->CanFocus()) target->SetFocus();
  // True even if no control could take the focus, since the answer is about the panel being open.
  return true;
}

bool TDBGridRowDetailVd::CtrlDownKey() {
  TRowDetailPanelSettingsVd* panel = FHost->DetailPanel();
  if (panel == nullptr || !panel->Active()) return false;
  if (RowHasPanel()) {
    // Opening comes first because Focus refuses a panel whose settings or window are not visible.
    panel->SetVisible(true);
    Focus();
  }
  return true;
}

bool TDBGridRowDetailVd::NumKey(rtl::Word Key) {
  TRowDetailPanelSettingsVd* panel = FHost->DetailPanel();
  // Unlike Ctrl+Down, a row without a panel leaves the key unclaimed, so it can still be typed.
  if (panel == nullptr || !panel->Active() || !RowHasPanel()) return false;
  switch (Key) {
    case win::VK_MULTIPLY:
      panel->SetVisible(!panel->Visible());
      break;
    case win::VK_ADD:
      panel->SetVisible(true);
      break;
    case win::VK_SUBTRACT:
      panel->SetVisible(false);
      break;
    default:
      return false;
  }
  return true;
}

// --- Streaming.

// The stream's detail window is the grid's own, which exists from the grid's creation: the
// reader must not make a second one, nor miss the one an inherited form names. Components of
// other classes go to the hooks the reader had.
void TDBGridRowDetailVd::ReadState(rtl::TReader* Reader) {
  const rtl::TCreateComponentEvent oldCreate = Reader->OnCreateComponent;
  const rtl::TAncestorNotFoundEvent oldAncestor = Reader->OnAncestorNotFound;
  // The reader outlives this call while the handlers below hold this object, so the old hooks are
  // put back even when reading throws.
  rtl::ScopeExit restore([Reader, &oldCreate, &oldAncestor] {
    Reader->OnCreateComponent = oldCreate;
    Reader->OnAncestorNotFound = oldAncestor;
  });
  Reader->OnCreateComponent = [this, oldCreate](rtl::TReader* AReader, const rtl::TClass* ComponentClass,
                                                rtl::TComponent*& Component) {
    TRowDetailPanelControlVd* control = FHost->DetailControl();
    // Classes derived from the window's class match as well. Setting Component tells the reader to
    // use this object and not create its own.
    if (ComponentClass != nullptr && ComponentClass->InheritsFrom(TRowDetailPanelControlVd::StaticClass()) &&
        control != nullptr) {
      Component = control;
      return;
    }
    if (oldCreate) oldCreate(AReader, ComponentClass, Component);
  };
  Reader->OnAncestorNotFound = [this, oldAncestor](rtl::TReader* AReader, const rtl::String& ComponentName,
                                                   const rtl::TClass* ComponentClass, rtl::TComponent*& Component) {
    TRowDetailPanelControlVd* control = FHost->DetailControl();
    // The name is compared without regard to case.
    if (rtl::SameText(ComponentName, kDetailWindowName) && AReader->Root() != nullptr && control != nullptr) {
      Component = control;
      return;
    }
    if (oldAncestor) oldAncestor(AReader, ComponentName, ComponentClass, Component);
  };
  FHost->ReadOwnState(Reader);
}

}  // namespace vd
