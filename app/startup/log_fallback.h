#pragma once
// A log that cannot be written loses every later error: an installed display started from
// "/" by autostart, or a log folder made read-only, would fail silently. When logging.cfg
// names a log file that could not be made, the log goes to the user's state folder
// instead, and the user is told where.

#include "platform/rtl/types.h"

namespace app {

// $XDG_STATE_HOME/clinic-display, or ~/.local/state/clinic-display without it.
rtl::String StateLogFolder();

// Adds, to the root logger, a log in StateLogFolder() in place of the log files the
// configuration could not make, says so on stderr and in that log, and answers the same
// for the user (empty when every log file was made). Runs once per configuration.
rtl::String FallBackFromUnwritableLogs();

}  // namespace app
