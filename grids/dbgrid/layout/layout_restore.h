#pragma once
// The bracket both readers of a stored layout open (layout_persistence.cpp, which defines it,
// and layout_settings.cpp), and the form a value takes in an ini store. Only the grid's own
// files include it. It needs nothing but the grid's public operations, so it names the grid
// without including its header.

#include <functional>

#include "platform/rtl/scope.h"
#include "platform/rtl/types.h"

namespace sys {
class TCustomIniFile;
}

namespace vd {

class TCustomDBGridVd;

// A restore's bracket: one update of the grid and of its columns, automatic fitting off;
// all come back when the returned guard goes, also when the reading fails.
[[nodiscard]] rtl::ScopeExit<std::function<void()>> BeginLayoutRestoreVd(TCustomDBGridVd& Grid);

// A value as a TCustomIniFile other than TIniFile gets it: one that begins and ends with the
// same quote character is wrapped in one more pair of double quotes. TIniFile wraps such
// values itself, so they are handed to it as they are.
[[nodiscard]] rtl::String IniLayoutValueVd(sys::TCustomIniFile* ACustIni, const rtl::String& Value);

}  // namespace vd
