#pragma once
// Headless window-system failures (a loop that would hang, an unexpected dialog) become
// test failures with their message; the throw that follows ends the test's wait.

#include <gtest/gtest.h>

#include <string>

#include "platform/win/headless/headless.h"

inline void InstallHeadlessFailureReporting() {
  win::headless::SetFailureHandler([](const std::string& Message) { ADD_FAILURE() << Message; });
}
