// The display's units in the one order they start in; the reverse is rtl::Units' own.

#include "platform/rtl/units.h"

#include "app/rpc/rpc_unit.h"
#include "app/startup/startup.h"
#include "components/component_units.h"
#include "json/json_unit.h"
#include "logging/logging_unit.h"
#include "net/net_unit.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/win_unit.h"

namespace app {

void InitializeDisplayUnits() {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, win::WinUnit, ui::UiUnit});
  vd::InitializeComponentUnits();
  rtl::Units::Initialize({json::JsonUnit, logging::LoggingUnit, net::NetUnit, RpcUnit});
}

void FinalizeDisplayUnits() { rtl::Units::Finalize(); }

}  // namespace app
