// The axis grid's focus, the input method a column asks for, and the border a flat grid
// draws itself in its non-client area.

#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/control_border.h"
#include "components/grid/inplace/inplace_edit.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/dc.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/scope.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

namespace {

bool FocusGridOrEditorFocused(TCustomDBAxisGridVd* Grid) {
  if (Grid->Focused()) return true;
  TInplaceEdit* editor = Grid->InplaceEditor();
  return editor != nullptr && editor->Focused();
}

}  // namespace

// --- Focus.

bool TCustomDBAxisGridVd::AcquireFocus() {
  if (FocusGridOrEditorFocused(this)) return true;
  // A grid that may not or cannot take the focus lets the caller go on as if it had.
  if (!FFocus.AcquireFocus || !CanFocus() || Designing()) return true;
  SetFocus();
  if (FocusGridOrEditorFocused(this)) return true;
  ui::TForm* active = ui::Screen()->ActiveForm();
  if (active != nullptr && active->FormStyle() == ui::fsMDIForm) {
    win::SetFocus(Handle());
    return FocusGridOrEditorFocused(this);
  }
  return false;
}

bool TCustomDBAxisGridVd::IsSelectionActive() {
  if (!HandleAllocated()) return false;
  for (win::HWND wnd = win::GetFocus(); wnd != 0; wnd = win::GetParent(wnd))
    if (wnd == Handle()) return true;
  return false;
}

void TCustomDBAxisGridVd::UpdateSelectionActive() {
  Invalidate();
  FFocus.SelectionActive = IsSelectionActive();
}

void TCustomDBAxisGridVd::RefreshSelectionActive() {
  // A grid on its way out paints nothing more.
  if (!IsDestroying() && IsSelectionActive() != FFocus.SelectionActive) UpdateSelectionActive();
}

void TCustomDBAxisGridVd::DoEnter() {
  TCustomGridVd::DoEnter();
  UpdateSelectionActive();
}

void TCustomDBAxisGridVd::DoExit() {
  TCustomGridVd::DoExit();
  UpdateSelectionActive();
}

// The input method follows the column only when the focus comes from outside the grid;
// from the grid's own editor it is the column's already.
void TCustomDBAxisGridVd::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  // A grid on its way out has no bars left to follow.
  if (Focused && !IsDestroying()) {
    TInplaceEdit* editor = InplaceEditor();
    const bool fromEditor = editor != nullptr && editor->HandleAllocated() && OtherWindow == editor->Handle();
    if (!fromEditor) UpdateIme();
  }
  TCustomGridVd::WindowFocusChanged(Focused, OtherWindow);
  RefreshSelectionActive();
}

// --- The input method, on far-east systems only.

void TCustomDBAxisGridVd::UpdateIme() {
  if (!rtl::SysLocaleFarEast() || FAxisBars->Count() == 0) return;
  SetImeName(FIme.OriginalName);
  SetImeMode(FIme.OriginalMode);
  if (SelectedIndex() >= 0) {
    TAxisBarVd* bar = FAxisBars->AxisBar(SelectedIndex());
    if (bar->IsImeNameStored()) SetImeName(bar->ImeName());
    if (bar->IsImeModeStored()) SetImeMode(bar->ImeMode());
  }
  if (TInplaceEdit* editor = InplaceEditor()) {
    editor->SetImeName(ImeName());
    editor->SetImeMode(ImeMode());
  }
}

void TCustomDBAxisGridVd::ResetIme() {
  if (!rtl::SysLocaleFarEast()) return;
  UpdateIme();
  ui::SetImeName(ImeName());
  ui::SetImeMode(Handle(), ImeMode());
}

// --- The border.

void TCustomDBAxisGridVd::SetBorder(TControlBorderVd* Value) { FFrame.Border->Assign(Value); }

void TCustomDBAxisGridVd::CreateParams(ui::TCreateParams& Params) {
  TCustomGridVd::CreateParams(Params);
  if (FFrame.Border->ExtendedDraw()) {
    Params.Style &= ~win::WS_BORDER;
    Params.ExStyle &= ~win::WS_EX_CLIENTEDGE;
    FFrame.BorderWidth = BorderStyle() == ui::bsSingle ? 1 : 0;
  } else {
    FFrame.BorderWidth = 0;
    Params.Style &= ~win::WS_BORDER;
    Params.ExStyle |= win::WS_EX_CLIENTEDGE;
  }
  Params.Style |= win::WS_CLIPCHILDREN;
}

void TCustomDBAxisGridVd::UpdateFrame() {
  if (!HandleAllocated()) return;
  win::SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                    win::SWP_FRAMECHANGED | win::SWP_NOZORDER | win::SWP_NOMOVE | win::SWP_NOSIZE);
}

void TCustomDBAxisGridVd::WMNCCalcSize(ui::TMessage& Message) {
  TCustomGridVd::Dispatch(Message);
  // Both shapes of the parameter lead with the rectangle to shrink.
  auto* r = reinterpret_cast<gfx::TRect*>(Message.LParam);
  if (r == nullptr || FFrame.Border == nullptr) return;
  const TEdgeBorders sides = FFrame.Border->EdgeBorders();
  if (sides.Contains(ebLeft)) r->Left += FFrame.BorderWidth;
  if (sides.Contains(ebTop)) r->Top += FFrame.BorderWidth;
  if (sides.Contains(ebRight)) r->Right -= FFrame.BorderWidth;
  if (sides.Contains(ebBottom)) r->Bottom -= FFrame.BorderWidth;
}

void TCustomDBAxisGridVd::DrawBorder() {
  if (FFrame.BorderWidth == 0 || FFrame.Border == nullptr || !HandleAllocated()) return;
  win::HDC dc = win::GetWindowDC(Handle());
  if (dc == nullptr) return;
  rtl::ScopeExit release([&] { win::ReleaseDC(Handle(), dc); });
  gfx::TRect r;
  win::GetWindowRect(Handle(), r);
  gfx::OffsetRect(r, -r.Left, -r.Top);
  const TEdgeBorders sides = FFrame.Border->EdgeBorders();
  if (FFrame.Border->Color() == gfx::clDefault) {
    unsigned flags = 0;
    if (sides.Contains(ebLeft)) flags |= gfx::BF_LEFT;
    if (sides.Contains(ebTop)) flags |= gfx::BF_TOP;
    if (sides.Contains(ebRight)) flags |= gfx::BF_RIGHT;
    if (sides.Contains(ebBottom)) flags |= gfx::BF_BOTTOM;
    if (!Ctl3D()) flags |= gfx::BF_MONO;
    gfx::DrawEdge(dc, r, gfx::BDR_SUNKENOUTER, flags);
    return;
  }
  rtl::Owned<gfx::TCanvas> canvas{rtl::Create<gfx::TCanvas>()};
  canvas->SetHandle(dc);
  rtl::ScopeExit detach([&] { canvas->SetHandle(nullptr); });
  canvas->Pen()->SetColor(FFrame.Border->Color());
  const auto line = [&](int X1, int Y1, int X2, int Y2) {
    canvas->MoveTo(X1, Y1);
    canvas->LineTo(X2, Y2);
  };
  if (sides.Contains(ebLeft)) line(r.Left, r.Bottom - 1, r.Left, r.Top - 1);
  if (sides.Contains(ebTop)) line(r.Left, r.Top, r.Right, r.Top);
  if (sides.Contains(ebRight)) line(r.Right - 1, r.Top, r.Right - 1, r.Bottom);
  if (sides.Contains(ebBottom)) line(r.Right - 1, r.Bottom - 1, r.Left - 1, r.Bottom - 1);
}

// Each message is a step over the grid's data: one whose data a handler took away is over
// (grids/axis/data_steps.h). A paint it cut short may not have reached the screen (a double
// buffer is copied at its end), so the grid asks for a whole paint as it now stands.
void TCustomDBAxisGridVd::WndProc(ui::TMessage& Message) {
  if (FDataLink == nullptr) return TCustomGridVd::WndProc(Message);
  const bool whole = FDataLink->Steps().Run([&] { TCustomGridVd::WndProc(Message); },
                                            [this] {
                                              if (HandleAllocated()) Invalidate();
                                            });
  if (!whole) return;
  if (Message.Msg == win::WM_NCPAINT && FFrame.Border != nullptr && FFrame.Border->ExtendedDraw() &&
      !IsControlStyle(ui::csOverrideStylePaint))
    DrawBorder();
}

void TCustomDBAxisGridVd::BroadcastDesignChange() {
  ui::TMessage message{};
  message.Msg = win::CM_CHANGED;
  Broadcast(message);
}

void TCustomDBAxisGridVd::WMNCPaint(ui::TMessage& Message) {
  TCustomGridVd::Dispatch(Message);
  DrawBorder();
}

void TCustomDBAxisGridVd::CMSysColorChange(ui::TMessage& Message) {
  TCustomGridVd::Dispatch(Message);
  ButtonsBitmapCacheVd()->Clear();
}

}  // namespace vd
