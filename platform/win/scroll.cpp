// Scrolling a window's client area: the pixels move inside its top-level window's image
// and what the move could not fill becomes the update area.
//
// The area that scrolls is the scroll rectangle within the clip rectangle within the
// client area; pixels move only from and to what is visible of it. Children stay out of
// it unless they move along (SW_SCROLLCHILDREN), whatever WS_CLIPCHILDREN says, so a
// scroll never smears the parent's pixels over a child that stays where it is.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win/internal.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"

namespace win {

namespace {

using gfx::RGN_AND;
using gfx::RGN_DIFF;
using gfx::RGN_OR;
using gfx::TRegion;

TRegion Moved(TRegion Region, int dx, int dy) {
  Region.Offset(dx, dy);
  return Region;
}

// Copies the pixels of Dest - (dx, dy) to Dest (image coordinates); the sources are read
// before anything is written, so overlapping moves come out right. One rectangle moves in
// place, rows taken in the order that reads each before it is overwritten; several are
// read into one buffer first, as one may overwrite another's source.
void MovePixels(gfx::TSurface& Image, const TRegion& Dest, int dx, int dy) {
  Image.Flush();
  const std::vector<TRect> rects = Dest.Rects();
  auto row = [&](int y) { return reinterpret_cast<rtl::Cardinal*>(Image.ScanLine(y)); };
  if (rects.size() == 1) {
    const TRect& r = rects[0];
    const std::size_t count = static_cast<std::size_t>(r.Right - r.Left);
    const int first = dy > 0 ? r.Bottom - 1 : r.Top;
    const int step = dy > 0 ? -1 : 1;
    for (int y = first; y >= r.Top && y < r.Bottom; y += step)
      std::memmove(row(y) + r.Left, row(y - dy) + r.Left - dx, count * sizeof(rtl::Cardinal));
  } else {
    std::size_t total = 0;
    for (const TRect& r : rects) total += static_cast<std::size_t>(r.Right - r.Left) * (r.Bottom - r.Top);
    std::vector<rtl::Cardinal> pixels;
    pixels.reserve(total);
    for (const TRect& r : rects)
      for (int y = r.Top; y < r.Bottom; ++y)
        pixels.insert(pixels.end(), row(y - dy) + r.Left - dx, row(y - dy) + r.Right - dx);
    const rtl::Cardinal* next = pixels.data();
    for (const TRect& r : rects)
      for (int y = r.Top; y < r.Bottom; ++y) {
        std::copy(next, next + (r.Right - r.Left), row(y) + r.Left);
        next += r.Right - r.Left;
      }
  }
  Image.MarkDirty();
}

}  // namespace

int ScrollWindowEx(HWND Wnd, int dx, int dy, const TRect* Scroll, const TRect* Clip, HRGN UpdateRegion,
                   TRect* UpdateRect, UINT Flags) {
  TWindowRecord* window = CheckWindow(Wnd);
  if (window == nullptr) return gfx::ERROR;
  const TRect client{0, 0, window->Client.Width(), window->Client.Height()};
  TRect area = client;
  if (Scroll != nullptr && !gfx::IntersectRect(area, area, *Scroll)) area = {};
  if (Clip != nullptr && !gfx::IntersectRect(area, area, *Clip)) area = {};
  const TRegion scrolled(area);

  // What is visible of the area, in client coordinates: the pixels that move and the
  // places they may land.
  const TPoint origin = ClientOriginInTopLevel(window);
  TRegion visible = VisibleAreaInTopLevel(window, false, (Flags & SW_SCROLLCHILDREN) == 0);
  visible.Offset(-origin.X, -origin.Y);
  const TRegion source = Intersect(scrolled, visible);
  const TRegion dest = Intersect(Moved(source, dx, dy), source);
  const TRegion uncovered = TRegion::Combine(source, dest, RGN_DIFF);

  if (!dest.IsEmpty() && (dx != 0 || dy != 0)) {
    TWindowRecord* top = TopLevelOf(window);
    if (top->Paint.Image) {
      const TRegion inImage = Moved(dest, origin.X, origin.Y);
      MovePixels(*top->Paint.Image, inImage, dx, dy);
      if (TBackend* backend = Backend()) backend->WindowPainted(top->Handle, inImage.Box());
      NotifyBackend(top, wcPainted);
    }
  }

  // What was waiting to be painted inside the area moves with its pixels.
  if (dx != 0 || dy != 0) {
    TRegion& update = window->Paint.Update;
    const TRegion inside = Intersect(update, scrolled);
    if (!inside.IsEmpty())
      update = TRegion::Combine(TRegion::Combine(update, inside, RGN_DIFF), Intersect(Moved(inside, dx, dy), scrolled),
                                RGN_OR);
  }

  std::vector<HWND> moved;
  if ((Flags & SW_SCROLLCHILDREN) != 0 && (dx != 0 || dy != 0)) {
    const std::vector<HWND> children = window->Children;
    for (HWND h : children) {
      const TWindowRecord* child = FindWindowRecord(h);
      TRect overlap;
      if (child == nullptr || (Scroll != nullptr && !gfx::IntersectRect(overlap, child->Rect, *Scroll))) continue;
      SetWindowPos(h, 0, child->Rect.Left + dx, child->Rect.Top + dy, 0, 0,
                   SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
      moved.push_back(h);
    }
  }

  if ((Flags & SW_INVALIDATE) != 0 && !uncovered.IsEmpty() && (window = FindWindowRecord(Wnd)) != nullptr &&
      InvalidationAllowed(window)) {
    const bool erase = (Flags & SW_ERASE) != 0;
    TRegion region = uncovered;
    InvalidateRgn(Wnd, &region, erase);
    // A child that moved into the uncovered part brought no pixels along: it is drawn
    // there afresh.
    for (HWND h : moved)
      if (const TWindowRecord* child = FindWindowRecord(h); child != nullptr && uncovered.Intersects(child->Rect)) {
        TRegion part = Moved(uncovered, -child->Client.Left, -child->Client.Top);
        RedrawWindow(h, nullptr, &part, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0));
      }
  }

  if (UpdateRegion != nullptr) *UpdateRegion = uncovered;
  if (UpdateRect != nullptr) *UpdateRect = uncovered.Box();
  if (const TScrollObserver& observer = System().ScrollObserver) observer({Wnd, dx, dy, area, uncovered.Box()});
  return uncovered.Kind();
}

bool ScrollWindow(HWND Wnd, int dx, int dy, const TRect* Scroll, const TRect* Clip) {
  // The classic short form: the uncovered part is erased and repainted, and scrolling
  // the whole client area takes the children along.
  const UINT flags = SW_INVALIDATE | SW_ERASE | (Scroll == nullptr ? SW_SCROLLCHILDREN : 0);
  return ScrollWindowEx(Wnd, dx, dy, Scroll, Clip, nullptr, nullptr, flags) != gfx::ERROR;
}

}  // namespace win
