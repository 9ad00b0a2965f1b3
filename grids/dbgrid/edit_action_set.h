#pragma once
// What the data grid's edit actions share with their users: the edit actions a grid answers
// for itself.

#include "platform/rtl/published.h"
#include "platform/rtl/set.h"

namespace vd {

// The standard edit actions; a grid answers only those its EditActions hold, and leaves the
// others to its data link.
enum TGridEditActionVd { geaCutVd, geaCopyVd, geaPasteVd, geaDeleteVd, geaSelectAllVd };
RTL_ENUM_INFO(TGridEditActionVd, geaCutVd, geaCopyVd, geaPasteVd, geaDeleteVd, geaSelectAllVd)
using TGridEditActionsVd = rtl::Set<TGridEditActionVd>;

}  // namespace vd
