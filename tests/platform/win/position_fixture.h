#pragma once
// Windows for the placement, frame and default-procedure tests: recording windows of one
// class, plain or framed by the style a test gives.

#include <gtest/gtest.h>

#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/platform/win/recording_window.h"

class TPositionFixture : public win_test::THeadlessTest, public win_test::TRecordingWindows {
 protected:
  using TSeen = win_test::TSeen;

  TPositionFixture() : TRecordingWindows(u"PositionTestWindow") {}

  HWND TopLevel(TRect R, win::DWORD Style = win::WS_POPUP | win::WS_VISIBLE, win::DWORD ExStyle = 0) {
    HWND Wnd = Create(u"PositionTestWindow", ExStyle, Style, R, 0);
    EXPECT_NE(Wnd, 0u);
    return Wnd;
  }

  HWND Child(HWND Parent, TRect R, win::DWORD Style = win::WS_CHILD | win::WS_VISIBLE, win::DWORD ExStyle = 0) {
    HWND Wnd = Create(u"PositionTestWindow", ExStyle, Style, R, Parent);
    EXPECT_NE(Wnd, 0u);
    return Wnd;
  }
};
