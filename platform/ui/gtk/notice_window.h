#pragma once
// A window of the window system that a GTK-side object keeps so that what GTK's signals
// tell it reaches the framework from the message loop, never from inside a signal
// handler (where a control's handler could open a modal loop or free the object).
//
// The window is made on demand and only while a window system is installed. A handle
// kept from an earlier window system may name somebody else's window by now, so the
// window is recognised by the owner mark it carries rather than by its handle alone.

#include <exception>
#include <functional>
#include <utility>

#include "platform/ui/controls.h"
#include "platform/win/backend.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace ui::gtk {

class TNoticeWindow {
 public:
  // Handler gets every message of the window; what it leaves is the default procedure's.
  explicit TNoticeWindow(std::function<bool(TMessage&)> Handler) : FHandler(std::move(Handler)) {}
  ~TNoticeWindow() {
    try {
      if (Owns()) win::DeallocateHWnd(FWindow);
    } catch (const std::exception&) {
    }
  }
  TNoticeWindow(const TNoticeWindow&) = delete;
  TNoticeWindow& operator=(const TNoticeWindow&) = delete;

  bool Owns() const {
    return FWindow != 0 && win::WindowSystemInstalled() && win::IsWindow(FWindow) &&
           win::GetWindowLongPtr(FWindow, win::GWLP_USERDATA) == reinterpret_cast<win::LONG_PTR>(this);
  }

  // Makes the window when there is none of the installed window system yet.
  void Ensure() {
    if (Owns() || !win::WindowSystemInstalled()) return;
    FWindow = win::AllocateHWnd([this](TMessage& Message) {
      if (!FHandler(Message)) Message.Result = win::DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
    });
    win::SetWindowLongPtr(FWindow, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
  }

  // Queues a notice; dropped when there is no window of the installed system.
  void Post(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0) {
    if (Owns()) win::PostMessage(FWindow, Msg, WParam, LParam);
  }

 private:
  std::function<bool(TMessage&)> FHandler;
  HWND FWindow = 0;
};

}  // namespace ui::gtk
