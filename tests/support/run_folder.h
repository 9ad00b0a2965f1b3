#pragma once
// Logging's start-up writes "logging.cfg" beside the executable and opens its log file in the
// current folder: a test executable that starts it runs in a folder of its own, which holds
// both and is removed at exit. Put RunFolderUnit before the logging unit.

#include "platform/rtl/units.h"

void EnterTestRunFolder();
void LeaveTestRunFolder();
inline constexpr rtl::TUnit RunFolderUnit{"test-run-folder", &EnterTestRunFolder, &LeaveTestRunFolder};
