#pragma once
// Invalidation and painting state. Internal to platform/win.

#include <map>
#include <memory>

#include "platform/gfx/dc.h"
#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "platform/win/types.h"

namespace win {

// Per window.
struct TWindowPaintState {
  // The update region, client coordinates.
  gfx::TRegion Update;
  bool Erase = false;
  // The frame needs WM_NCPAINT.
  bool FrameDirty = false;
  // WM_SETREDRAW(false) is in force.
  bool RedrawOff = false;
  // A top-level window's backing image, the size of its window rectangle. Pixels no
  // paint has reached yet are opaque white, so what an unpainted area shows never
  // depends on what was there before.
  std::unique_ptr<gfx::TSurface> Image;
};

struct TDCRecord {
  HWND Wnd = 0;
  bool WindowDC = false;
  bool FromBeginPaint = false;
  std::unique_ptr<gfx::TDeviceContext> DC;
  // BeginPaint hid the caret of the window; EndPaint shows it again.
  bool CaretHidden = false;
  // What the context can reach of its top-level window's image (window coordinates of
  // the top-level window): reported to the back end as painted when it is released.
  TRect Dirty{};
  // The window went away while the context was out: the context draws on a scrap image
  // of its own and its release reports nothing.
  bool Orphan = false;
};

struct TPaintState {
  // DCs handed out by GetDC / GetWindowDC / BeginPaint, by handle.
  std::map<HDC, TDCRecord> DCs;
  HWND Locked = 0;
  // A screen image for GetDC(0).
  std::unique_ptr<gfx::TSurface> ScreenImage;
};

}  // namespace win
