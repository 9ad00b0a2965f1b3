#include "tests/support/test_units.h"

#include "app/rpc/rpc_unit.h"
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
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/ui_unit.h"
#include "tests/support/headless_gtest.h"
#include "tests/support/run_folder.h"

void InitializeTestUnits() {
  rtl::Units::Initialize({rtl::RtlUnit,
                          sys::SysUnit,
                          RunFolderUnit,
                          gfx::GfxUnit,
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
                          app::RpcUnit});
  InstallHeadlessFailureReporting();
}
