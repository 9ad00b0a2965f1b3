#pragma once
// The program's own cursors: loaded by resource name and put into the screen's table.

#include "platform/rtl/types.h"
#include "platform/win/types.h"

namespace vd {

// The cursor registered under Name; raises rtl::EOutOfResources "Cannot load cursor
// resource" when there is none.
win::HCURSOR LoadCursorVd(win::HINSTANCE Instance, const rtl::String& Name);
// Puts the cursor of that name into the first slot of the screen's table (from 1 up) that
// still shows the default shape and answers the slot. With no slot free it raises an
// exception that names the cursor.
int LoadRegisterCursorVd(const rtl::String& Name);

}  // namespace vd
