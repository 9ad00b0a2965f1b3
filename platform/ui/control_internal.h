#pragma once
// What the control files share among themselves and nobody else needs: the control that
// holds the mouse through its parent's window, the control under the mouse, the map from
// window handles to controls, the canvases that hold a device context until the
// current message ends, painting through a control's canvas, and the single border of a
// window.

#include <typeinfo>
#include <vector>

#include "platform/rtl/scope.h"
#include "platform/ui/controls.h"

namespace ui::detail {

// dynamic_cast<T*>(Control), its answer kept per dynamic type. Every key walks the parent
// chain for the form and every idle pass walks all controls for the windowed ones, and a
// cast that fails over a deep hierarchy with a virtual base searches all of it each time.
// The answer depends on the type alone (an object under construction or destruction has
// the type of the part being built, for typeid as for the cast); a type seen through two
// copies of its type information only takes two entries.
template <class T>
T* ControlAs(TControl* Control) {
  if (Control == nullptr) return nullptr;
  struct TKnown {
    const std::type_info* Type;
    bool Is;
  };
  thread_local std::vector<TKnown> known;
  const std::type_info* type = &typeid(*Control);
  for (const TKnown& k : known)
    if (k.Type == type) return k.Is ? static_cast<T*>(Control) : nullptr;
  T* result = dynamic_cast<T*>(Control);
  known.push_back({type, result != nullptr});
  return result;
}

// The graphic control that captured the mouse: its parent's window holds the capture
// and hands it the mouse messages.
extern TControl* CaptureControl;
// The control the mouse is over, for CM_MOUSEENTER / CM_MOUSELEAVE.
extern TControl* MouseControl;

void RegisterHandle(HWND Wnd, TWinControl* Control);
void UnregisterHandle(HWND Wnd);

// A control going away is forgotten by the capture and mouse tracking.
void ControlDestroying(TControl* Control);
// Stops the program with the message naming the library's start-up when the framework's
// unit has not started, or (WindowSystem) no window system is installed.
void RequireLibraryStarted(bool WindowSystem);
// Moves the mouse tracking to Control (null: none), sending CM_MOUSELEAVE to the old one
// and CM_MOUSEENTER to the new one.
void SetMouseControl(TControl* Control);

// The controls a wheel message passes through now, in the order it reached them. A
// control hands the wheel it does not use on (to its parent, a form to its list, an
// editor to its open list); one it reaches again already had its say, so the message
// ends there instead of going round such a pair for ever.
bool OnWheelRoad(const TControl* Control);
class TWheelRoadStep {
 public:
  explicit TWheelRoadStep(const TControl* Control);
  ~TWheelRoadStep();
  TWheelRoadStep(const TWheelRoadStep&) = delete;
  TWheelRoadStep& operator=(const TWheelRoadStep&) = delete;
};

// Canvases over a window's device context keep it until the outermost message ends.
void AddCanvas(TControlCanvas* Canvas);
void RemoveCanvas(TControlCanvas* Canvas);
void FreeDeviceContexts();

// The topmost control of the parent chain.
TControl* TopControl(TControl* Control);

// A canvas that draws on Control, for a control that paints itself.
TControlCanvas* NewControlCanvas(TControl* Control);

// Runs Paint with Canvas drawing on DC: locked, in the control's reading order, and
// taken off DC again however Paint ends.
template <class TPaint>
void PaintWithCanvas(TControlCanvas* Canvas, win::HDC DC, TPaint&& Paint) {
  Canvas->Lock();
  Canvas->SetHandle(DC);
  Canvas->UpdateTextFlags();
  rtl::ScopeExit restore([&] {
    Canvas->SetHandle(nullptr);
    Canvas->Unlock();
  });
  Paint();
}

// A single border: the sunken client edge for a new-style control in 3D, a plain line
// otherwise.
void AddSingleBorder(TCreateParams& Params, bool Ctl3D);

}  // namespace ui::detail
