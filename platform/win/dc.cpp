// Device contexts over the backing images: where a window lies in its top-level window's
// image, what of it can be drawn, and the contexts handed out by GetDC, GetWindowDC,
// GetDCEx and BeginPaint.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/gfx/metrics.h"
#include "platform/gfx/surface.h"
#include "platform/win/cursor.h"
#include "platform/win/internal.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/queue.h"

namespace win {

namespace {

using gfx::RGN_AND;
using gfx::RGN_DIFF;
using gfx::TRegion;

// Unpainted image pixels: opaque white.
constexpr rtl::Cardinal kBlankPixel = 0xFFFFFFFF;

// The window's rectangle in its top-level window's image, cut to its window region.
TRegion ShapeInTopLevel(const TWindowRecord* Window) {
  const TRect r = WindowRectInTopLevel(Window);
  TRegion shape(r);
  if (Window->Region) {
    TRegion region = *Window->Region;
    region.Offset(r.Left, r.Top);
    shape = Intersect(shape, region);
  }
  return shape;
}

bool UnderPaintLock(const TWindowRecord* Window) {
  const HWND locked = System().Paint.Locked;
  if (locked == 0) return false;
  for (const TWindowRecord* w = Window; w != nullptr; w = w->Parent != 0 ? FindWindowRecord(w->Parent) : nullptr)
    if (w->Handle == locked) return true;
  return false;
}

// Whether the window may be drawn at all.
bool Drawable(const TWindowRecord* Window) { return InvalidationAllowed(Window) && !UnderPaintLock(Window); }

void EnsureImage(TWindowRecord* TopLevel) {
  const gfx::TSurface* image = TopLevel->Paint.Image.get();
  if (image == nullptr || image->Width() != std::max(TopLevel->Rect.Width(), 0) ||
      image->Height() != std::max(TopLevel->Rect.Height(), 0))
    SizeBackingImage(TopLevel);
}

// A context over the window's top-level image. Area is the window's client (or window)
// rectangle in the image; Clip is what may be drawn, in image coordinates.
HDC HandOut(TWindowRecord* Window, bool WindowArea, TRegion Clip, bool FromBeginPaint) {
  TWindowRecord* top = TopLevelOf(Window);
  EnsureImage(top);
  const TRect area = WindowArea ? WindowRectInTopLevel(Window) : ClientRectInTopLevel(Window);
  const TRect image{0, 0, top->Paint.Image->Width(), top->Paint.Image->Height()};
  Clip = Intersect(Clip, TRegion(image));

  TDCRecord record;
  record.Wnd = Window->Handle;
  record.WindowDC = WindowArea;
  record.FromBeginPaint = FromBeginPaint;
  record.Dirty = Clip.Box();
  record.DC = std::make_unique<gfx::TDeviceContext>(top->Paint.Image.get());
  // An empty area would mean the whole image to the context: the clip, empty then too,
  // keeps it from drawing anywhere.
  record.DC->SetBounds(area);
  Clip.Offset(-area.Left, -area.Top);
  record.DC->SetSystemClip(&Clip);
  HDC dc = record.DC.get();
  System().Paint.DCs.emplace(dc, std::move(record));
  return dc;
}

HDC ScreenDC() {
  TPaintState& paint = System().Paint;
  const std::vector<TMonitorDesc>& monitors = System().Monitors;
  const TRect screen =
      !monitors.empty() ? monitors.front().Bounds
                        : TRect{0, 0, gfx::GetSystemMetrics(gfx::SM_CXSCREEN), gfx::GetSystemMetrics(gfx::SM_CYSCREEN)};
  if (!paint.ScreenImage) paint.ScreenImage = std::make_unique<gfx::TSurface>();
  if (paint.ScreenImage->Width() != screen.Width() || paint.ScreenImage->Height() != screen.Height()) {
    paint.ScreenImage->SetSize(screen.Width(), screen.Height());
    paint.ScreenImage->Clear(kBlankPixel);
  }
  TDCRecord record;
  record.DC = std::make_unique<gfx::TDeviceContext>(paint.ScreenImage.get());
  HDC dc = record.DC.get();
  paint.DCs.emplace(dc, std::move(record));
  return dc;
}

// The back end shows what changed of the top-level window.
void ReportPainted(const TDCRecord& Record) {
  if (Record.Orphan || Record.Wnd == 0 || Record.Dirty.IsEmpty()) return;
  TWindowRecord* window = FindWindowRecord(Record.Wnd);
  if (window == nullptr) return;
  TWindowRecord* top = TopLevelOf(window);
  if (TBackend* backend = Backend()) backend->WindowPainted(top->Handle, Record.Dirty);
  NotifyBackend(top, wcPainted);
}

// The window went away under the context: it keeps working, on a scrap image of its
// own, so a caller still holding it draws nowhere instead of into freed memory.
void Orphan(TDCRecord& Record) {
  Record.Orphan = true;
  Record.DC->SetSurface(nullptr);
  Record.DC->SetBounds({});
  const TRegion nothing;
  Record.DC->SetSystemClip(&nothing);
}

// The update region of the window in its image, within what can be drawn of it.
TRegion UpdateClip(TWindowRecord* Window, const TRegion& Update) {
  TRegion clip = VisibleAreaInTopLevel(Window, false, (Window->Style & WS_CLIPCHILDREN) != 0);
  TRegion update = Update;
  const TPoint origin = ClientOriginInTopLevel(Window);
  update.Offset(origin.X, origin.Y);
  return Intersect(clip, update);
}

// Regions handed to GetDCEx: none, or one whose pointer is a real region (WM_NCPAINT's
// wParam of 1, "the whole window", is not one).
bool RealRegion(HRGN Region) { return reinterpret_cast<std::uintptr_t>(Region) > 1; }

}  // namespace

TRect WindowRectInTopLevel(const TWindowRecord* Window) {
  if (Window->Parent == 0) return {0, 0, Window->Rect.Width(), Window->Rect.Height()};
  const TWindowRecord* parent = FindWindowRecord(Window->Parent);
  return OffsetBy(Window->Rect, parent != nullptr ? ClientOriginInTopLevel(parent) : TPoint{});
}

TRect ClientRectInTopLevel(const TWindowRecord* Window) {
  const TPoint origin = ClientOriginInTopLevel(Window);
  return gfx::Bounds(origin.X, origin.Y, Window->Client.Width(), Window->Client.Height());
}

bool InvalidationAllowed(const TWindowRecord* Window) {
  const TWindowRecord* w = Window;
  while (true) {
    if ((w->Style & WS_VISIBLE) == 0 || w->Paint.RedrawOff) return false;
    if (w->Parent == 0) break;
    w = FindWindowRecord(w->Parent);
    if (w == nullptr) return false;
  }
  return !w->Minimized && !w->MessageOnly;
}

gfx::TRegion VisibleAreaInTopLevel(const TWindowRecord* Window, bool WindowArea, bool ClipChildren, bool ClipSiblings) {
  if (!Drawable(Window)) return {};
  TRegion area(WindowArea ? WindowRectInTopLevel(Window) : ClientRectInTopLevel(Window));
  area = Intersect(area, ShapeInTopLevel(Window));
  if (ClipChildren)
    for (HWND h : Window->Children)
      if (const TWindowRecord* child = FindWindowRecord(h); child != nullptr && (child->Style & WS_VISIBLE) != 0)
        area = Subtract(area, ShapeInTopLevel(child));

  bool clipSiblings = ClipSiblings || (Window->Style & WS_CLIPSIBLINGS) != 0;
  const TWindowRecord* w = Window;
  while (w->Parent != 0) {
    const TWindowRecord* parent = FindWindowRecord(w->Parent);
    if (parent == nullptr) return {};
    // Children are kept topmost first: the siblings before this one are above it.
    if (clipSiblings)
      for (HWND h : parent->Children) {
        if (h == w->Handle) break;
        if (const TWindowRecord* sibling = FindWindowRecord(h);
            sibling != nullptr && (sibling->Style & WS_VISIBLE) != 0)
          area = Subtract(area, ShapeInTopLevel(sibling));
      }
    area = Intersect(area, TRegion(ClientRectInTopLevel(parent)));
    if (parent->Region) area = Intersect(area, ShapeInTopLevel(parent));
    w = parent;
    clipSiblings = (w->Style & WS_CLIPSIBLINGS) != 0;
  }
  return Intersect(area, TRegion(TRect{0, 0, w->Rect.Width(), w->Rect.Height()}));
}

void SizeBackingImage(TWindowRecord* TopLevel) {
  if (TopLevel == nullptr || TopLevel->Parent != 0) return;
  // A window larger than the largest image keeps an image of the largest side: what lies
  // beyond it is never drawn.
  const int width = std::clamp(TopLevel->Rect.Width(), 0, gfx::TSurface::kMaxSide);
  const int height = std::clamp(TopLevel->Rect.Height(), 0, gfx::TSurface::kMaxSide);
  auto& image = TopLevel->Paint.Image;
  if (!image) {
    image = std::make_unique<gfx::TSurface>(width, height, kBlankPixel);
    return;
  }
  const int oldWidth = image->Width();
  const int oldHeight = image->Height();
  if (oldWidth == width && oldHeight == height) return;
  image->SetSize(width, height);
  // The part the image grew by is blank, like a new image.
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<rtl::Cardinal*>(image->ScanLine(y));
    std::fill(row + (y < oldHeight ? std::min(oldWidth, width) : 0), row + width, kBlankPixel);
  }
  image->MarkDirty();
}

void ForgetWindowPaint(HWND Wnd) {
  TPaintState& paint = System().Paint;
  TWindowRecord* window = FindWindowRecord(Wnd);
  const gfx::TSurface* image = window != nullptr ? window->Paint.Image.get() : nullptr;
  for (auto& [dc, record] : paint.DCs)
    if (!record.Orphan && (record.Wnd == Wnd || (image != nullptr && dc->Surface() == image))) Orphan(record);
  if (paint.Locked == Wnd) paint.Locked = 0;
  if (window != nullptr) {
    window->Paint.Update = {};
    window->Paint.Erase = false;
    window->Paint.FrameDirty = false;
    window->Paint.Image.reset();
  }
}

void EraseNow(TWindowRecord* Window) {
  if (!Window->Paint.Erase || Window->Paint.Update.IsEmpty()) return;
  const HWND wnd = Window->Handle;
  HDC dc = HandOut(Window, false, UpdateClip(Window, Window->Paint.Update), false);
  const LRESULT erased = SendMessage(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(wnd, dc);
  if (erased != 0)
    if (TWindowRecord* window = FindWindowRecord(wnd)) window->Paint.Erase = false;
}

HDC BeginPaint(HWND Wnd, PAINTSTRUCT& Paint) {
  Paint = {};
  TWindowRecord* window = CheckWindow(Wnd);
  if (window == nullptr) return nullptr;
  PaintFrameIfDirty(window);
  window = FindWindowRecord(Wnd);
  if (window == nullptr) return nullptr;

  const bool caretHidden = System().Input.CaretOwner == Wnd && HideCaret(Wnd);
  // Validated before the erase, so that what WM_ERASEBKGND invalidates stays for the
  // next paint.
  const TRegion update = std::exchange(window->Paint.Update, TRegion());
  const bool erase = std::exchange(window->Paint.Erase, false);

  HDC dc = HandOut(window, false, UpdateClip(window, update), true);
  System().Paint.DCs.at(dc).CaretHidden = caretHidden;
  Paint.hdc = dc;
  Paint.rcPaint = update.Box();
  if (erase) Paint.fErase = SendMessage(Wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

bool EndPaint(HWND Wnd, const PAINTSTRUCT& Paint) {
  TPaintState& paint = System().Paint;
  auto found = paint.DCs.find(Paint.hdc);
  if (found == paint.DCs.end()) return true;
  const bool showCaret = found->second.CaretHidden && !found->second.Orphan;
  const HWND owner = found->second.Wnd;
  ReleaseDC(Wnd, Paint.hdc);
  if (showCaret && IsWindow(owner)) ShowCaret(owner);
  return true;
}

HDC GetDC(HWND Wnd) { return GetDCEx(Wnd, nullptr, 0); }

HDC GetWindowDC(HWND Wnd) { return GetDCEx(Wnd, nullptr, DCX_WINDOW); }

HDC GetDCEx(HWND Wnd, HRGN Clip, DWORD Flags) {
  if (Wnd == 0) return ScreenDC();
  TWindowRecord* window = CheckWindow(Wnd);
  if (window == nullptr) return nullptr;
  const bool windowArea = (Flags & DCX_WINDOW) != 0;
  // A window DC reaches the frame; the window's own children lie in its client area.
  const bool clipChildren = !windowArea && ((Flags & DCX_CLIPCHILDREN) != 0 || (window->Style & WS_CLIPCHILDREN) != 0);
  TRegion visible = VisibleAreaInTopLevel(window, windowArea, clipChildren, (Flags & DCX_CLIPSIBLINGS) != 0);
  if (RealRegion(Clip) && (Flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) != 0) {
    // The region is in screen coordinates, as WM_NCPAINT hands it out.
    TRegion region = *Clip;
    const TWindowRecord* top = TopLevelOf(window);
    region.Offset(-top->Rect.Left, -top->Rect.Top);
    visible = (Flags & DCX_INTERSECTRGN) != 0 ? Intersect(visible, region) : Subtract(visible, region);
  }
  return HandOut(window, windowArea, std::move(visible), false);
}

int ReleaseDC(HWND Wnd, HDC DC) {
  (void)Wnd;
  TPaintState& paint = System().Paint;
  auto found = paint.DCs.find(DC);
  if (found == paint.DCs.end()) return 0;
  TDCRecord record = std::move(found->second);
  paint.DCs.erase(found);
  ReportPainted(record);
  return 1;
}

HWND WindowFromDC(HDC DC) {
  const TPaintState& paint = System().Paint;
  auto found = paint.DCs.find(DC);
  if (found == paint.DCs.end() || found->second.Orphan) return 0;
  return found->second.Wnd;
}

}  // namespace win
