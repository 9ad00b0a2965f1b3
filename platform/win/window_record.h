#pragma once
// What the window system keeps for each class and each window. Internal to platform/win.

#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "platform/win/input_state.h"
#include "platform/win/paint_state.h"
#include "platform/win/window.h"

namespace win {

struct TWindowClassRecord {
  WNDCLASS Class;
  ATOM Atom = 0;
};

struct TWindowRecord {
  HWND Handle = 0;
  std::shared_ptr<TWindowClassRecord> Class;
  WNDPROC Proc = nullptr;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  // A child window's parent (WS_CHILD); 0 for a top-level window.
  HWND Parent = 0;
  // A top-level window's owner.
  HWND Owner = 0;
  // Message-only windows (HWND_MESSAGE parent, AllocateHWnd) are never shown or hit.
  bool MessageOnly = false;
  // Children in z-order, topmost first.
  std::vector<HWND> Children;

  // The window rectangle: parent client coordinates for a child, screen coordinates for
  // a top-level window. The client rectangle in the same coordinates.
  TRect Rect{};
  TRect Client{};

  rtl::String Text;
  HINSTANCE Instance = 0;
  LONG_PTR Id = 0;
  LONG_PTR UserData = 0;
  std::vector<LONG_PTR> Extra;

  // Lifetime: WM_CREATE has been answered; WM_DESTROY is under way.
  bool Created = false;
  bool Destroying = false;

  // Placement of a top-level window: the normal rectangle (screen) kept while minimised
  // or maximised.
  bool Minimized = false;
  bool Maximized = false;
  TRect NormalRect{};

  // The window region (window coordinates), limiting drawing and hit testing.
  std::optional<gfx::TRegion> Region;

  // Layered attributes (WS_EX_LAYERED).
  COLORREF LayeredKey = 0;
  BYTE LayeredAlpha = 255;
  DWORD LayeredFlags = 0;

  // Window scroll bars: SB_HORZ, SB_VERT.
  SCROLLINFO Scroll[2]{};
  bool ScrollShown[2]{false, false};

  TWindowInputState Input;
  TWindowPaintState Paint;
};

}  // namespace win
