// The display's units in the one order they start in; the reverse is rtl::Units' own.

#include "platform/rtl/units.h"

#include "app/rpc/rpc_unit.h"
#include "app/startup/startup.h"
#include "components/base/units.h"
#include "components/edit/edit_services.h"
#include "components/grid/grid_draw_style.h"
#include "components/tools/drop_down_form.h"
#include "components/tools/memo_edit_form.h"
#include "components/tools/tool_unit.h"
#include "json/json_unit.h"
#include "logging/logging_unit.h"
#include "net/net_unit.h"
#include "platform/db/db_unit.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/win_unit.h"

namespace app {

void InitializeDisplayUnits() {
  rtl::Units::Initialize({rtl::RtlUnit,
                          sys::SysUnit,
                          gfx::GfxUnit,
                          win::WinUnit,
                          ui::UiUnit,
                          db::DbUnit,
                          vd::VoDidVCLUnit,
                          vd::LanguageResManVdUnit,
                          vd::VoDidLangConstsUnit,
                          vd::DropDownFormVdUnit,
                          vd::SettingsKeepersVdUnit,
                          vd::PropFilerVdUnit,
                          vd::MemoEditFormsVdUnit,
                          vd::ToolCtrlsVdUnit,
                          vd::DBEditsVdUnit,
                          vd::GridVdUnit,
                          json::JsonUnit,
                          logging::LoggingUnit,
                          net::NetUnit,
                          RpcUnit});
}

void FinalizeDisplayUnits() { rtl::Units::Finalize(); }

}  // namespace app
