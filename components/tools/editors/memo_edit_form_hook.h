#pragma once
// The process-wide memo-edit hook: edit controls and grid cells open the memo editor
// through it without naming the editor's unit, which fills it at start-up.

#include "platform/gfx/types.h"
#include "platform/rtl/types.h"

namespace vd {

// True when the user accepted; Text then holds the edited text. ScreenRect is not used.
using TEditMemoHookVd = bool (*)(rtl::String& Text, const gfx::TRect& ScreenRect, bool ReadOnly);
extern TEditMemoHookVd EditMemoHookVd;

}  // namespace vd
