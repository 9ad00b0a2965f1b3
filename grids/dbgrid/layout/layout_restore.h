#pragma once
// The bracket both readers of a stored layout open (layout_persistence.cpp, which defines it,
// and layout_settings.cpp). Only the grid's own files include it. It needs nothing but the
// grid's public operations, so it names the grid without including its header.

#include <functional>

#include "platform/rtl/scope.h"

namespace vd {

class TCustomDBGridVd;

// A restore's bracket: one update of the grid and of its columns, automatic fitting off;
// all come back when the returned guard goes, also when the reading fails.
[[nodiscard]] rtl::ScopeExit<std::function<void()>> BeginLayoutRestoreVd(TCustomDBGridVd& Grid);

}  // namespace vd
