#pragma once
// Hints: THintWindow, the small topmost window that shows a hint and never takes the
// activation or the mouse, and the application's hint logic (application_hints.cpp):
// the control under the mouse with ShowHint gets its hint after the application's
// HintPause, shown below the pointer, hidden after HintHidePause, when the mouse leaves
// the control (or the hint's cursor rectangle), or on a key or a mouse button.
//
// The control is asked twice, as classic controls expect: CM_HINTSHOWPAUSE (WParam 1
// when a hint shows already, LParam an int* holding the proposed pause, which it may
// change), then CM_HINTSHOW (LParam a THintInfo* it may edit; an answer of 1 means no
// hint).

#include "platform/rtl/component.h"
#include "platform/ui/controls.h"
#include "platform/win/types.h"

namespace ui {

class THintWindow : public TCustomControl {
  RTL_CLASS(THintWindow, TCustomControl)
 public:
  explicit THintWindow(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;

  // Shows Hint in the screen rectangle Rect (the window's outer bounds), moved inside
  // the monitor it falls on, topmost and without activation.
  virtual void ActivateHint(TRect Rect, const String& Hint);
  // Data is what the hint info's HintData carried; the plain window ignores it.
  virtual void ActivateHintData(TRect Rect, const String& Hint, void* Data);
  // The window rectangle at (0, 0) that shows Hint word-wrapped within MaxWidth in the
  // window's font, margins included.
  virtual TRect CalcHintRect(int MaxWidth, const String& Hint, void* Data);
  // Messages that end a hint: keys, mouse buttons and the wheel, activation, commands.
  virtual bool IsHintMsg(const win::MSG& Msg) const { return EndsHint(Msg); }
  // The rule of the plain window, for when there is no window yet.
  static bool EndsHint(const win::MSG& Msg);
  // Destroys the window; the next activation makes a new one.
  void ReleaseHandle();

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
};

// What CM_HINTSHOW hands the control: the control may change any of it.
struct THintInfo {
  TControl* HintControl = nullptr;
  // The class of window to show the hint in (a THintWindow class).
  const rtl::TClass* HintWindowClass = nullptr;
  // Screen point of the hint window's top-left corner.
  TPoint HintPos{};
  int HintMaxWidth = 0;
  TColor HintColor = gfx::clInfoBk;
  // The area of HintControl (client coordinates) the hint belongs to: leaving it hides
  // the hint and asks again.
  TRect CursorRect{};
  // The pointer in HintControl's client coordinates.
  TPoint CursorPos{};
  // Above 0: ask again after this many milliseconds (the hint may change).
  int ReshowTimeout = 0;
  // Milliseconds the hint stays; 0 or less: until the mouse leaves.
  int HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};

// The text before the first "|", or all of it.
String GetShortHint(const String& Hint);
// The text after the first "|", or all of it.
String GetLongHint(const String& Hint);

// The class of hint window the application makes (THintWindow unless set); a class
// that is not a THintWindow class is refused.
const rtl::TClass* HintWindowClass();
void SetHintWindowClass(const rtl::TClass* Class);

// --- The application's hint logic, driven by the message loop (application_loop.cpp):
// each message taken off the queue, and idle time.
void HintMessage(const win::MSG& Msg);
void HintIdle();
// Hides the hint and forgets the control it was for.
void CancelHint();
// The hint window of the application showing now, or null.
THintWindow* ActiveHintWindow();
// Frees the hint logic's window and state (the application going away).
void ReleaseHints();

}  // namespace ui
