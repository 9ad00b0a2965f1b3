// Painting: WM_PAINT of a windowed control (PaintWindow, then the graphic children each
// on the same context moved to its origin and clipped to it), double buffering through
// a memory image, background erasing with the control's brush or the parent's
// background, PaintTo, invalidation, and the canvases of TGraphicControl and
// TCustomControl.

#include <algorithm>

#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text.h"
#include "platform/rtl/scope.h"
#include "platform/ui/control_internal.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/window.h"

namespace ui {

namespace detail {

namespace {

std::vector<TControlCanvas*>& CanvasList() {
  static std::vector<TControlCanvas*> List;
  return List;
}

}  // namespace

void AddCanvas(TControlCanvas* Canvas) {
  auto& List = CanvasList();
  if (std::find(List.begin(), List.end(), Canvas) == List.end()) List.push_back(Canvas);
}

void RemoveCanvas(TControlCanvas* Canvas) {
  auto& List = CanvasList();
  List.erase(std::remove(List.begin(), List.end(), Canvas), List.end());
}

TControlCanvas* NewControlCanvas(TControl* Control) {
  auto* Canvas = rtl::Create<TControlCanvas>();
  Canvas->SetControl(Control);
  return Canvas;
}

void FreeDeviceContexts() {
  // FreeHandle removes each canvas from the list.
  while (!CanvasList().empty()) CanvasList().back()->FreeHandle();
}

}  // namespace detail

namespace {

// Moves the logical origin so that (DX, DY) becomes (0, 0).
void MoveWindowOrg(win::HDC DC, int DX, int DY) {
  TPoint P{};
  gfx::GetWindowOrgEx(DC, &P);
  gfx::SetWindowOrgEx(DC, P.X - DX, P.Y - DY, nullptr);
}

void FillWithBrush(win::HDC DC, const TRect& R, gfx::TBrush* Brush) {
  gfx::TBrushObject Object(Brush->Data());
  gfx::FillRect(DC, R, &Object);
}

}  // namespace

// --- WM_PAINT.

void TWinControl::WMPaint(TMessage& Message) {
  if (!FDoubleBuffered || Message.WParam != 0) {
    // A plain windowed control without graphic children leaves its painting to the
    // window's own procedure; a context given with the message is always painted here.
    if (Message.WParam == 0 && !FControlStyle.Contains(csOpaque) && !FControlState.Contains(csCustomPaint) &&
        FControls.empty())
      DefaultHandler(Message);
    else
      PaintHandler(Message);
    return;
  }
  // Double buffered: everything is painted into an image, which is then copied in one go.
  // The paint begins before anything that may fail and ends whatever happened, or the
  // window would ask to be painted for ever.
  win::PAINTSTRUCT PS;
  win::HDC DC = win::BeginPaint(FHandle, PS);
  rtl::ScopeExit restore([&] { win::EndPaint(FHandle, PS); });
  // The image holds only what this paint can show (the update area within what is visible
  // of the window), so that a window larger than the largest image still gets one. It
  // stands in for the whole client area: drawing keeps its client coordinates, and what
  // falls outside the image is cut off.
  const TRect Client = GetClientRect();
  TRect Shown{};
  gfx::GetClipBox(DC, Shown);
  gfx::IntersectRect(Shown, Shown, Client);
  Shown.Right = std::min(Shown.Right, Shown.Left + gfx::TSurface::kMaxSide);
  Shown.Bottom = std::min(Shown.Bottom, Shown.Top + gfx::TSurface::kMaxSide);
  gfx::TSurface Image(std::max(Shown.Width(), 1), std::max(Shown.Height(), 1));
  gfx::TDeviceContext MemDC(&Image);
  MemDC.SetBounds(gfx::Bounds(-Shown.Left, -Shown.Top, Client.Right, Client.Bottom));
  const gfx::TRegion ShownArea(Shown);
  MemDC.SetSystemClip(&ShownArea);
  Perform(win::WM_ERASEBKGND, reinterpret_cast<WPARAM>(&MemDC), reinterpret_cast<LPARAM>(&MemDC));
  TMessage Inner{win::WM_PAINT, reinterpret_cast<WPARAM>(&MemDC), 0, 0};
  PaintHandler(Inner);
  gfx::BitBlt(DC, Shown.Left, Shown.Top, Shown.Width(), Shown.Height(), &MemDC, Shown.Left, Shown.Top, gfx::SRCCOPY);
}

void TWinControl::PaintHandler(TMessage& Message) {
  win::PAINTSTRUCT PS;
  win::HDC DC = reinterpret_cast<win::HDC>(Message.WParam);
  const bool OwnPaint = DC == nullptr;
  if (OwnPaint) DC = win::BeginPaint(FHandle, PS);
  rtl::ScopeExit restore([&] { if (OwnPaint) win::EndPaint(FHandle, PS); });
  if (FControls.empty()) {
    PaintWindow(DC);
  } else {
    // What opaque graphic children cover is left to them.
    const int Saved = gfx::SaveDC(DC);
    bool AllCovered = false;
    for (TControl* C : FControls) {
      if (C->FVisible && C->FControlStyle.Contains(csOpaque)) {
        if (gfx::ExcludeClipRect(DC, C->FLeft, C->FTop, C->FLeft + C->FWidth, C->FTop + C->FHeight) ==
            gfx::NULLREGION) {
          AllCovered = true;
          break;
        }
      }
    }
    if (!AllCovered) PaintWindow(DC);
    gfx::RestoreDC(DC, Saved);
  }
  PaintControls(DC, nullptr);
}

void TWinControl::PaintWindow(win::HDC DC) { (void)DC; }

void TWinControl::PaintControls(win::HDC DC, TControl* First) {
  size_t I = 0;
  if (First != nullptr) {
    auto It = std::find(FControls.begin(), FControls.end(), First);
    if (It != FControls.end()) I = static_cast<size_t>(It - FControls.begin());
  }
  for (; I < FControls.size(); ++I) {
    TControl* C = FControls[I];
    if (!C->FVisible || !gfx::RectVisible(DC, C->BoundsRect())) continue;
    if (FControlState.Contains(csPaintCopy)) C->FControlState.Include(csPaintCopy);
    const int Saved = gfx::SaveDC(DC);
    MoveWindowOrg(DC, C->FLeft, C->FTop);
    gfx::IntersectClipRect(DC, 0, 0, C->FWidth, C->FHeight);
    rtl::ScopeExit restore([&] {
      gfx::RestoreDC(DC, Saved);
      C->FControlState.Exclude(csPaintCopy);
    });
    C->Perform(win::WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
}

// --- The background.

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  auto DC = reinterpret_cast<win::HDC>(Message.WParam);
  if (DC != nullptr) {
    if (FControlStyle.Contains(csParentBackground) && FParent != nullptr) {
      // The parent paints what lies under this control, as if the control were not there.
      const int Saved = gfx::SaveDC(DC);
      MoveWindowOrg(DC, -FLeft, -FTop);
      gfx::IntersectClipRect(DC, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
      FParent->Perform(win::WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
      FParent->PaintWindow(DC);
      gfx::RestoreDC(DC, Saved);
    } else if (!FControlStyle.Contains(csOpaque) &&
               (!FDoubleBuffered || Message.WParam == static_cast<WPARAM>(Message.LParam))) {
      FillWithBrush(DC, GetClientRect(), FBrush.get());
    }
  }
  Message.Result = 1;
}

void TWinControl::SetDoubleBuffered(bool Value) {
  if (FDoubleBuffered == Value) {
    FParentDoubleBuffered = false;
    return;
  }
  FDoubleBuffered = Value;
  FParentDoubleBuffered = false;
  Perform(win::CM_DOUBLEBUFFEREDCHANGED, 0, 0);
}

void TWinControl::SetParentDoubleBuffered(bool Value) {
  if (FParentDoubleBuffered == Value) return;
  FParentDoubleBuffered = Value;
  if (Value && FParent != nullptr) {
    SetDoubleBuffered(FParent->FDoubleBuffered);
    FParentDoubleBuffered = true;
  }
}

void TWinControl::SetParentBackground(bool Value) {
  if (ParentBackground() == Value) return;
  if (Value)
    FControlStyle.Include(csParentBackground);
  else
    FControlStyle.Exclude(csParentBackground);
  Invalidate();
}

// --- Rendering elsewhere.

void TWinControl::PaintTo(win::HDC DC, int X, int Y) {
  FControlState.Include(csPaintCopy);
  const int Saved = gfx::SaveDC(DC);
  rtl::ScopeExit restore([&] {
    gfx::RestoreDC(DC, Saved);
    FControlState.Exclude(csPaintCopy);
  });
  MoveWindowOrg(DC, X, Y);
  gfx::IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  if (FHandle != 0) {
    // The frame the window system would draw: a sunken client edge or a plain border.
    const auto ExStyle = static_cast<win::DWORD>(win::GetWindowLongPtr(FHandle, win::GWL_EXSTYLE));
    const auto Style = static_cast<win::DWORD>(win::GetWindowLongPtr(FHandle, win::GWL_STYLE));
    unsigned Edge = 0;
    unsigned Flags = 0;
    if ((ExStyle & win::WS_EX_CLIENTEDGE) != 0) {
      Edge = gfx::EDGE_SUNKEN;
      Flags = gfx::BF_RECT | gfx::BF_ADJUST;
    } else if ((Style & win::WS_BORDER) != 0) {
      Edge = gfx::BDR_OUTER;
      Flags = gfx::BF_RECT | gfx::BF_ADJUST | gfx::BF_MONO;
    }
    if (Flags != 0) {
      TRect R = gfx::Rect(0, 0, FWidth, FHeight);
      gfx::DrawEdge(DC, R, Edge, Flags);
    }
    // The client area where the window has it.
    TRect Window;
    win::GetWindowRect(FHandle, Window);
    TPoint Origin{0, 0};
    win::ClientToScreen(FHandle, Origin);
    const TRect Client = GetClientRect();
    MoveWindowOrg(DC, Origin.X - Window.Left, Origin.Y - Window.Top);
    gfx::IntersectClipRect(DC, 0, 0, Client.Right, Client.Bottom);
  }
  Perform(win::WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
  Perform(win::WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  for (TWinControl* Child : FWinControls)
    if (Child->FVisible) Child->PaintTo(DC, Child->FLeft, Child->FTop);
}

void TWinControl::PaintTo(gfx::TCanvas* Canvas, int X, int Y) {
  Canvas->Lock();
  rtl::ScopeExit restore([&] { Canvas->Unlock(); });
  PaintTo(Canvas->Handle(), X, Y);
}

// --- Invalidation.

void TWinControl::Invalidate() { Perform(win::CM_INVALIDATE, 0, 0); }

void TWinControl::CMInvalidate(TMessage& Message) {
  if (FHandle == 0) return;
  if (FParent != nullptr) FParent->Perform(win::CM_INVALIDATE, 1, 0);
  // WParam 1: a child's notice, for parents that show their children's backgrounds.
  if (Message.WParam == 0) {
    win::InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
    // Children drawing the parent's background show it changed too.
    for (TWinControl* Child : FWinControls)
      if (Child->FControlStyle.Contains(csParentBackground)) Child->Invalidate();
  }
}

void TWinControl::Update() {
  if (FHandle != 0) win::UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

win::HDC TWinControl::GetDeviceContext(HWND& WindowHandle) {
  WindowHandle = Handle();
  return win::GetDC(WindowHandle);
}

// --- TControlCanvas.

TControlCanvas::~TControlCanvas() = default;

void TControlCanvas::Destroy() {
  FreeHandle();
  gfx::TCanvas::Destroy();
}

void TControlCanvas::SetControl(TControl* Value) {
  if (FControl == Value) return;
  FreeHandle();
  FControl = Value;
}

void TControlCanvas::CreateHandle() {
  if (FControl == nullptr) {
    gfx::TCanvas::CreateHandle();
    return;
  }
  if (FDeviceContext == nullptr) {
    FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
    detail::AddCanvas(this);
  }
  SetHandle(FDeviceContext);
  UpdateTextFlags();
}

void TControlCanvas::FreeHandle() {
  detail::RemoveCanvas(this);
  if (FDeviceContext == nullptr) return;
  SetHandle(nullptr);
  win::ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = 0;
}

void TControlCanvas::UpdateTextFlags() {
  if (FControl == nullptr) return;
  if (FControl->UseRightToLeftReading())
    SetTextFlags(TextFlags() | static_cast<rtl::Integer>(gfx::ETO_RTLREADING));
  else
    SetTextFlags(TextFlags() & ~static_cast<rtl::Integer>(gfx::ETO_RTLREADING));
}

// --- TGraphicControl.

TGraphicControl::TGraphicControl(rtl::TComponent* AOwner) : TControl(AOwner) {
  FCanvas.reset(detail::NewControlCanvas(this));
}

void TGraphicControl::Destroy() {
  FCanvas->FreeHandle();
  TControl::Destroy();
}

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg == win::WM_PAINT)
    WMPaint(Message);
  else
    TControl::Dispatch(Message);
}

void TGraphicControl::Paint() {}

void TGraphicControl::WMPaint(TMessage& Message) {
  auto DC = reinterpret_cast<win::HDC>(Message.WParam);
  if (DC == nullptr || ComponentState().Contains(rtl::csDestroying)) return;
  detail::PaintWithCanvas(FCanvas.get(), DC, [this] { Paint(); });
}

// --- TCustomControl.

TCustomControl::TCustomControl(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  FCanvas.reset(detail::NewControlCanvas(this));
  FControlState.Include(csCustomPaint);
}

void TCustomControl::Destroy() {
  FCanvas->FreeHandle();
  TWinControl::Destroy();
}

void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(win::HDC DC) {
  detail::PaintWithCanvas(FCanvas.get(), DC, [this] { Paint(); });
}

}  // namespace ui
