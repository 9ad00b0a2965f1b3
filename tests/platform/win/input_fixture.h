#pragma once
// The windows the input tests click and type into: frameless recording windows of two
// classes, one taking double-clicks and one not.

#include <gtest/gtest.h>

#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/platform/win/recording_window.h"

class TInputFixture : public win_test::THeadlessTest, public win_test::TRecordingWindows {
 protected:
  using TSeen = win_test::TSeen;

  TInputFixture() : TRecordingWindows(ClassName(true), win::CS_DBLCLKS) { AddClass(ClassName(false)); }

  static const char16_t* ClassName(bool DoubleClicks) {
    return DoubleClicks ? u"InputTestWindow" : u"InputTestPlainWindow";
  }

  // A frameless top-level window (its client area is its whole rectangle, in screen
  // coordinates), owned by Owner when given.
  HWND TopLevel(TRect R, win::DWORD ExStyle = 0, bool DoubleClicks = true, HWND Owner = 0,
                win::DWORD Style = win::WS_POPUP | win::WS_VISIBLE) {
    HWND Wnd = Create(ClassName(DoubleClicks), ExStyle, Style, R, Owner);
    EXPECT_NE(Wnd, 0u);
    return Wnd;
  }

  // A frameless child at R in its parent's client coordinates.
  HWND Child(HWND Parent, TRect R, win::DWORD Style = win::WS_CHILD | win::WS_VISIBLE) {
    HWND Wnd = Create(ClassName(true), 0, Style, R, Parent);
    EXPECT_NE(Wnd, 0u);
    return Wnd;
  }
};
