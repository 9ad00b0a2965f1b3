// Invalidation and the paint cycle's bookkeeping: update regions, the erase and frame
// marks, WM_SETREDRAW, the paint lock, painting now, and which window paints next.
//
// Update regions are kept in client coordinates, cut to the client area. A window
// that is hidden (or inside a hidden or minimised one) or under WM_SETREDRAW(false)
// takes no invalidation: whoever turns drawing back on repaints with RedrawWindow, and
// showing a window invalidates all of it.
//
// Children share the parent's invalidation as the classic rule has it: a parent
// without WS_CLIPCHILDREN draws over its children, so they are invalidated with it
// where the area reaches them; a WS_CLIPCHILDREN parent's children only with
// RDW_ALLCHILDREN.

#include "platform/win/paint.h"

#include <utility>
#include <vector>

#include "platform/win/internal.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"

namespace win {

namespace {

using gfx::RGN_AND;
using gfx::RGN_DIFF;
using gfx::RGN_OR;
using gfx::TRegion;

// Beyond any screen: the whole desktop.
constexpr TRect kEverywhere{-32768, -32768, 32767, 32767};

TRect ClientArea(const TWindowRecord* Window) { return {0, 0, Window->Client.Width(), Window->Client.Height()}; }

void ReportInvalidation(const TWindowRecord* Window, const TRegion& Area, bool Erase) {
  if (const TInvalidateObserver& observer = System().InvalidateObserver) observer({Window->Handle, Area.Box(), Erase});
}

// Whether Region holds every pixel of the one-rectangle region Part. Its bands are sorted and
// touch where they share rows, so the rows of Part must be met band after band without a gap.
bool CoversRectangle(const TRegion& Region, const TRegion& Part) {
  const std::vector<TRegion::TBand>& part = Part.Bands();
  if (part.size() != 1 || part.front().Spans.size() != 1) return false;
  const TRegion::TSpan want = part.front().Spans.front();
  int row = part.front().Top;
  const int bottom = part.front().Bottom;
  for (const TRegion::TBand& band : Region.Bands()) {
    if (band.Bottom <= row) continue;
    if (band.Top > row) return false;
    bool spanned = false;
    for (const TRegion::TSpan& span : band.Spans)
      if (span.X1 <= want.X1 && span.X2 >= want.X2) {
        spanned = true;
        break;
      }
    if (!spanned) return false;
    row = band.Bottom;
    if (row >= bottom) return true;
  }
  return false;
}

// Adds Area (client coordinates) to the update region. A key's move invalidates a cell at a
// time, a score of times a step: an area inside the client and the first area of an empty
// update region take no region arithmetic.
void AddUpdate(TWindowRecord* Window, const TRegion& Area, bool Erase) {
  if (Area.IsEmpty()) return;
  const TRect client = ClientArea(Window);
  const TRect box = Area.Box();
  const bool inside =
      box.Left >= client.Left && box.Top >= client.Top && box.Right <= client.Right && box.Bottom <= client.Bottom;
  const TRegion part = inside ? Area : TRegion::Combine(Area, TRegion(client), RGN_AND);
  if (part.IsEmpty()) return;
  TRegion& update = Window->Paint.Update;
  // The cells a key's move repaints are invalidated again by each step that changed them:
  // a repeat already inside the region leaves it as it is.
  if (update.IsEmpty())
    update = part;
  else if (!CoversRectangle(update, part))
    update = TRegion::Combine(update, part, RGN_OR);
  if (Erase) Window->Paint.Erase = true;
  ReportInvalidation(Window, part, Erase);
}

void RemoveUpdate(TWindowRecord* Window, const TRegion& Area) {
  Window->Paint.Update = TRegion::Combine(Window->Paint.Update, Area, RGN_DIFF);
  if (Window->Paint.Update.IsEmpty()) Window->Paint.Erase = false;
}

bool ChildrenIncluded(const TWindowRecord* Window, UINT Flags) {
  if ((Flags & RDW_ALLCHILDREN) != 0) return true;
  if ((Flags & RDW_NOCHILDREN) != 0) return false;
  return (Window->Style & WS_CLIPCHILDREN) == 0;
}

// RedrawWindow's invalidation and validation over Area (client coordinates), then over
// the children it includes.
void Redraw(TWindowRecord* Window, const TRegion& Area, UINT Flags) {
  if ((Flags & RDW_INVALIDATE) != 0) {
    if (InvalidationAllowed(Window)) {
      AddUpdate(Window, Area, (Flags & RDW_ERASE) != 0);
      if ((Flags & RDW_FRAME) != 0) Window->Paint.FrameDirty = true;
    }
  } else if ((Flags & RDW_VALIDATE) != 0) {
    RemoveUpdate(Window, Area);
    if ((Flags & RDW_NOFRAME) != 0) Window->Paint.FrameDirty = false;
  }
  if ((Flags & RDW_NOERASE) != 0) Window->Paint.Erase = false;
  if (!ChildrenIncluded(Window, Flags)) return;

  const std::vector<HWND> children = Window->Children;
  for (HWND h : children) {
    TWindowRecord* child = FindWindowRecord(h);
    if (child == nullptr || !Area.Intersects(child->Rect)) continue;
    TRegion sub = Area;
    sub.Offset(-child->Client.Left, -child->Client.Top);
    Redraw(child, sub, Flags);
  }
}

bool Paintable(const TWindowRecord* Window) {
  const HWND locked = System().Paint.Locked;
  if (!InvalidationAllowed(Window)) return false;
  for (const TWindowRecord* w = Window; w != nullptr; w = w->Parent != 0 ? FindWindowRecord(w->Parent) : nullptr)
    if (w->Handle == locked) return false;
  return true;
}

// WM_NCPAINT and WM_PAINT now for a window that needs them, then for the children
// Flags includes (RedrawWindow's rule), parents first.
void PaintNow(HWND Wnd, UINT Flags) {
  TWindowRecord* window = FindWindowRecord(Wnd);
  if (window == nullptr || !Paintable(window)) return;
  PaintFrameIfDirty(window);
  window = FindWindowRecord(Wnd);
  if (window == nullptr) return;
  if (!window->Paint.Update.IsEmpty()) SendMessage(Wnd, WM_PAINT, 0, 0);
  window = FindWindowRecord(Wnd);
  if (window == nullptr || !ChildrenIncluded(window, Flags)) return;
  const std::vector<HWND> children = window->Children;
  for (HWND h : children) PaintNow(h, Flags);
}

void EraseTreeNow(HWND Wnd, UINT Flags) {
  TWindowRecord* window = FindWindowRecord(Wnd);
  if (window == nullptr || !Paintable(window)) return;
  PaintFrameIfDirty(window);
  if ((window = FindWindowRecord(Wnd)) != nullptr) EraseNow(window);
  window = FindWindowRecord(Wnd);
  if (window == nullptr || !ChildrenIncluded(window, Flags)) return;
  const std::vector<HWND> children = window->Children;
  for (HWND h : children) EraseTreeNow(h, Flags);
}

HWND SearchToPaint(const TWindowRecord* Window) {
  if ((Window->Style & WS_VISIBLE) == 0 || Window->Paint.RedrawOff || Window->Handle == System().Paint.Locked) return 0;
  if (!Window->Paint.Update.IsEmpty() || Window->Paint.FrameDirty) return Window->Handle;
  for (HWND h : Window->Children)
    if (const TWindowRecord* child = FindWindowRecord(h))
      if (HWND found = SearchToPaint(child)) return found;
  return 0;
}

// The window's rectangle on screen cut to its window region.
TRegion ScreenShape(const TWindowRecord* Window) {
  const TRect rect = ScreenWindowRect(Window);
  TRegion shape(rect);
  if (Window->Region) {
    TRegion region = *Window->Region;
    region.Offset(rect.Left, rect.Top);
    shape = TRegion::Combine(shape, region, RGN_AND);
  }
  return shape;
}

// The part of Screen over the window: its client part into the update region, its
// frame part as a dirty frame; then its children within the client part.
void InvalidateUnder(TWindowRecord* Window, const TRegion& Screen, HWND Except) {
  const TRegion shape = TRegion::Combine(Screen, ScreenShape(Window), RGN_AND);
  if (shape.IsEmpty()) return;
  const TRect client = ScreenClientRect(Window);
  const TRegion inClient = TRegion::Combine(shape, TRegion(client), RGN_AND);
  if (!TRegion::Combine(shape, inClient, RGN_DIFF).IsEmpty()) Window->Paint.FrameDirty = true;
  if (inClient.IsEmpty()) return;
  TRegion update = inClient;
  update.Offset(-client.Left, -client.Top);
  AddUpdate(Window, update, true);

  for (HWND h : Window->Children) {
    TWindowRecord* child = FindWindowRecord(h);
    if (child == nullptr || h == Except || (child->Style & WS_VISIBLE) == 0 || child->Paint.RedrawOff) continue;
    InvalidateUnder(child, inClient, Except);
  }
}

void InvalidateTree(TWindowRecord* Window) {
  AddUpdate(Window, TRegion(ClientArea(Window)), true);
  Window->Paint.FrameDirty = true;
  for (HWND h : Window->Children)
    if (TWindowRecord* child = FindWindowRecord(h);
        child != nullptr && (child->Style & WS_VISIBLE) != 0 && !child->Paint.RedrawOff)
      InvalidateTree(child);
}

}  // namespace

bool InvalidateRect(HWND Wnd, const TRect* R, bool Erase) {
  if (Wnd == 0) {
    // The desktop: every window under the rectangle (screen coordinates).
    InvalidateScreenArea(R != nullptr ? *R : kEverywhere, 0);
    return true;
  }
  TWindowRecord* window = CheckWindow(Wnd);
  if (window == nullptr) return false;
  Redraw(window, TRegion(R != nullptr ? *R : ClientArea(window)), RDW_INVALIDATE | (Erase ? RDW_ERASE : 0));
  return true;
}

bool InvalidateRgn(HWND Wnd, HRGN Region, bool Erase) {
  TWindowRecord* window = CheckWindow(Wnd);
  if (window == nullptr) return false;
  Redraw(window, Region != nullptr ? *Region : TRegion(ClientArea(window)), RDW_INVALIDATE | (Erase ? RDW_ERASE : 0));
  return true;
}

bool ValidateRect(HWND Wnd, const TRect* R) {
  TWindowRecord* window = CheckWindow(Wnd);
  if (window == nullptr) return false;
  Redraw(window, TRegion(R != nullptr ? *R : ClientArea(window)), RDW_VALIDATE | RDW_NOCHILDREN);
  return true;
}

bool ValidateRgn(HWND Wnd, HRGN Region) {
  TWindowRecord* window = CheckWindow(Wnd);
  if (window == nullptr) return false;
  Redraw(window, Region != nullptr ? *Region : TRegion(ClientArea(window)), RDW_VALIDATE | RDW_NOCHILDREN);
  return true;
}

bool GetUpdateRect(HWND Wnd, TRect* R, bool Erase) {
  TWindowRecord* window = CheckWindow(Wnd);
  if (window == nullptr) {
    if (R != nullptr) *R = {};
    return false;
  }
  if (Erase) EraseNow(window);
  window = FindWindowRecord(Wnd);
  const TRect box = window != nullptr ? window->Paint.Update.Box() : TRect{};
  if (R != nullptr) *R = box;
  return !box.IsEmpty();
}

int GetUpdateRgn(HWND Wnd, HRGN Region, bool Erase) {
  TWindowRecord* window = CheckWindow(Wnd);
  if (window == nullptr || Region == nullptr) return gfx::ERROR;
  if (Erase) EraseNow(window);
  window = FindWindowRecord(Wnd);
  *Region = window != nullptr ? window->Paint.Update : TRegion();
  return Region->Kind();
}

bool UpdateWindow(HWND Wnd) {
  if (CheckWindow(Wnd) == nullptr) return false;
  PaintNow(Wnd, RDW_ALLCHILDREN);
  return true;
}

bool RedrawWindow(HWND Wnd, const TRect* Update, HRGN Region, UINT Flags) {
  if (Wnd == 0) {
    // The desktop: each top-level window, with the area given in screen coordinates.
    const std::vector<HWND> tops = System().TopLevels;
    for (HWND h : tops) {
      const TWindowRecord* top = FindWindowRecord(h);
      if (top == nullptr || top->MessageOnly) continue;
      TRegion area = Region != nullptr ? *Region : TRegion(Update != nullptr ? *Update : kEverywhere);
      area.Offset(-top->Client.Left, -top->Client.Top);
      RedrawWindow(h, nullptr, &area, Flags);
    }
    return true;
  }
  TWindowRecord* window = CheckWindow(Wnd);
  if (window == nullptr) return false;
  const TRegion area = Region != nullptr ? *Region : TRegion(Update != nullptr ? *Update : ClientArea(window));
  Redraw(window, area, Flags);
  if ((Flags & RDW_UPDATENOW) != 0)
    PaintNow(Wnd, Flags);
  else if ((Flags & RDW_ERASENOW) != 0)
    EraseTreeNow(Wnd, Flags);
  return true;
}

bool LockWindowUpdate(HWND Wnd) {
  TPaintState& paint = System().Paint;
  if (Wnd == 0) {
    const HWND previous = std::exchange(paint.Locked, 0);
    // What was drawn during the lock went nowhere: the window is drawn afresh.
    if (TWindowRecord* window = FindWindowRecord(previous))
      Redraw(window, TRegion(ClientArea(window)), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return true;
  }
  if (CheckWindow(Wnd) == nullptr || paint.Locked != 0) return false;
  paint.Locked = Wnd;
  return true;
}

HWND FindWindowToPaint(HWND Filter) {
  if (Filter != 0) {
    const TWindowRecord* window = FindWindowRecord(Filter);
    if (window == nullptr || !Paintable(window)) return 0;
    return SearchToPaint(window);
  }
  for (HWND h : System().TopLevels) {
    const TWindowRecord* top = FindWindowRecord(h);
    if (top == nullptr || top->MessageOnly || top->Minimized) continue;
    if (HWND found = SearchToPaint(top)) return found;
  }
  return 0;
}

void PaintFrameIfDirty(TWindowRecord* Window) {
  if (Window == nullptr || !Window->Paint.FrameDirty) return;
  Window->Paint.FrameDirty = false;
  SendMessage(Window->Handle, WM_NCPAINT, 1, 0);
}

void InvalidateScreenArea(const TRect& Screen, HWND Except) {
  // Only what shows needs drawing again: going down the z-order, each top-level window
  // takes what is left of the area over it and hides it from the windows below, unless
  // it is layered and so lets them show through.
  TRegion left(Screen);
  const std::vector<HWND> tops = System().TopLevels;
  for (HWND h : tops) {
    if (left.IsEmpty()) break;
    TWindowRecord* top = FindWindowRecord(h);
    if (top == nullptr || h == Except || top->MessageOnly || top->Minimized || (top->Style & WS_VISIBLE) == 0) continue;
    if (!top->Paint.RedrawOff) InvalidateUnder(top, left, Except);
    if ((top->ExStyle & WS_EX_LAYERED) == 0) left = TRegion::Combine(left, ScreenShape(top), RGN_DIFF);
  }
}

void InvalidateWholeWindow(TWindowRecord* Window) {
  if (Window == nullptr || !InvalidationAllowed(Window)) return;
  InvalidateTree(Window);
}

}  // namespace win
