#pragma once
// The component library's units, after the data layer's, in the one order they start. A
// program starts the platform's units first, then these, then the libraries above them.

#include "components/base/units.h"
#include "components/calendar/calendar_draw_style.h"
#include "components/edit/edit_services.h"
#include "components/grid/paint/grid_draw_style.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "components/tools/editors/memo_edit_form.h"
#include "components/tools/editors/picture_edit_form.h"
#include "components/tools/editors/rich_edit_form.h"
#include "components/tools/tool_unit.h"
#include "platform/db/db_unit.h"
#include "platform/rtl/units.h"

namespace vd {

// Started units are skipped and the new ones follow them, so a start-up list may be given
// in parts.
inline void InitializeComponentUnits() {
  rtl::Units::Initialize({db::DbUnit, VoDidVCLUnit, LanguageResManVdUnit, VoDidLangConstsUnit, DropDownFormVdUnit,
                          DateTimeCalendarPickersVdUnit, SettingsKeepersVdUnit, PropFilerVdUnit, PictureEditFormsVdUnit,
                          MemoEditFormsVdUnit, ToolCtrlsVdUnit, DBEditsVdUnit, GridVdUnit, RichEditFormsVdUnit});
}

}  // namespace vd
