/*
 * Makes bare popup windows that float over a grid during a drag without taking the focus.
 * CreateParams sets the window styles, CreateWnd then applies the opacity and transparent colour
 * to the new window, and StartShow places and shows it. The shared drag box is made on first use
 * and fills itself with grey.
 */
#include "components/tools/windows/grid_drag_win.h"

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/forms.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

namespace {

TGridDragBoxVd* g_gridDragBox = nullptr;

}  // namespace

void TGridDragWinVd::Construct() {
  ui::TCustomControl::Construct();
  SetColor(gfx::cl3DDkShadow);
  FAlphaBlendValue = 200;
  SetBorderWidth(0);
  SetVisible(false);
  // The application's window becomes the parent, so the drag window needs no form to hold it.
  if (ui::Application() != nullptr) SetParentWindow(ui::Application()->Handle());
}

void TGridDragWinVd::CreateParams(ui::TCreateParams& Params) {
  ui::TCustomControl::CreateParams(Params);
  // Replaces the inherited style completely, so no child, border or caption bits survive. Of the
  // inherited extended styles only the right-to-left ones are kept below.
  Params.Style = win::WS_POPUP;
  Params.WindowClass.style |= win::CS_SAVEBITS;
  constexpr win::DWORD kRightToLeftStyles = win::WS_EX_RTLREADING | win::WS_EX_RIGHT | win::WS_EX_LEFTSCROLLBAR;
  Params.ExStyle = (ui::NewStyleControls ? win::WS_EX_TOOLWINDOW : 0) | (Params.ExStyle & kRightToLeftStyles) |
                   win::WS_EX_LAYERED;
}

void TGridDragWinVd::CreateWnd() {
  ui::TCustomControl::CreateWnd();
  if (ComponentState().Contains(rtl::csDesigning)) return;
  const win::HWND wnd = Handle();
  const auto exStyle = static_cast<win::DWORD>(win::GetWindowLong(wnd, win::GWL_EXSTYLE));
  // An opaque window without a transparent colour needs no layering. Once the layered style is
  // gone, the window and its children must be redrawn.
  if (FAlphaBlendValue == 255 && FTransparentColorValue == gfx::clNone) {
    win::SetWindowLong(wnd, win::GWL_EXSTYLE, exStyle & ~win::WS_EX_LAYERED);
    win::RedrawWindow(wnd, nullptr, nullptr, win::RDW_ERASE | win::RDW_INVALIDATE | win::RDW_FRAME | win::RDW_ALLCHILDREN);
    return;
  }
  win::SetWindowLong(wnd, win::GWL_EXSTYLE, exStyle | win::WS_EX_LAYERED);
  win::DWORD flags = 0;
  // Each flag makes Windows use one of the two values passed below; without its flag a value is
  // ignored. The default opacity of 200 with no transparent colour sets only the alpha flag.
  if (FAlphaBlendValue != 255) flags |= win::LWA_ALPHA;
  if (FTransparentColorValue != gfx::clNone) flags |= win::LWA_COLORKEY;
  win::SetLayeredWindowAttributes(wnd, static_cast<gfx::COLORREF>(FTransparentColorValue), FAlphaBlendValue, flags);
}

void TGridDragWinVd::MoveToFor(ui::TPoint NewPos) { SetBounds(NewPos.X, NewPos.Y, Width(), Height()); }

void TGridDragWinVd::MoveToFor(ui::TPoint NewPos, int NewWidth, int NewHeight) {
  SetBounds(NewPos.X, NewPos.Y, NewWidth, NewHeight);
}

void TGridDragWinVd::StartShow(ui::TPoint Pos, int Width, int Height) {
  SetBounds(Pos.X, Pos.Y, Width, Height);
  SetVisible(true);
  // Raises the window above the others without activating it, so the focus stays where the drag
  // began. The zeros are ignored because of the no-move and no-size flags.
  win::SetWindowPos(Handle(), win::HWND_TOPMOST, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

void TGridDragWinVd::StartShow(ui::TPoint Pos, int Height) { StartShow(Pos, Width(), Height); }

// The window stays visible in name but has no area. A move that keeps the size leaves it hidden,
// so it comes back only through a call that gives width and height.
void TGridDragWinVd::TemporaryHide() { SetBounds(Left(), Top(), 0, 0); }

// Showing must go through StartShow, which also places the window and keeps it from being
// activated.
void TGridDragWinVd::Show() { throw rtl::Exception(u"Show is not supported. Use StartShow"); }

void TGridDragBoxVd::Destroy() {
  // Keeps GetGridDragBox from answering a destroyed box; the next call makes a new one.
  if (g_gridDragBox == this) g_gridDragBox = nullptr;
  TGridDragWinVd::Destroy();
}

void TGridDragBoxVd::Paint() {
  Canvas()->Brush()->SetColor(gfx::RGB(128, 128, 128));
  Canvas()->FillRect(ClientRect());
}

TGridDragBoxVd* GetGridDragBox() {
  if (g_gridDragBox == nullptr) {
    g_gridDragBox = rtl::Create<TGridDragBoxVd>(ui::Application());
    // Without a transparent colour the box is blended evenly, and no grey pixel drops out.
    g_gridDragBox->SetTransparentColorValue(gfx::clNone);
  }
  return g_gridDragBox;
}

}  // namespace vd
