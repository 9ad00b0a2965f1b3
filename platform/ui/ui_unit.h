#pragma once
// The framework's unit: the application and screen objects. They live as long as the
// process runs the framework; each test installs its own window system (headless) under
// them.

#include "platform/rtl/units.h"

namespace ui {

void InitializeUi();
void FinalizeUi();
inline constexpr rtl::TUnit UiUnit{"ui", &InitializeUi, &FinalizeUi};

}  // namespace ui
