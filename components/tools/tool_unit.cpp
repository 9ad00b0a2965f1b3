// A second start finds the unit started and does nothing, and so does a second end.

#include "components/tools/tool_unit.h"

#include <utility>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "components/tools/painting/cache_alpha_bitmap.h"
#include "components/tools/buttons/edit_buttons.h"
#include "components/tools/images/graphic_providers.h"
#include "components/tools/windows/popup_menus.h"
#include "components/tools/painting/shared_text_bitmap.h"
#include "components/tools/dropdown/size_grip.h"
#include "components/tools/vd_manager.h"
#include "components/tools/working_time_calendar.h"
#include "platform/rtl/class_registry.h"

namespace vd {

namespace {

// Set from the start to the end of the unit; it pairs the two routines below.
bool g_toolCtrlsStarted = false;

}  // namespace

void InitToolCtrlsVd() {
  // The exchange sets the flag and answers its old value in one step, before any of the work below
  // runs.
  if (std::exchange(g_toolCtrlsStarted, true)) return;
  InitDefaultEditButtonWidthVd();
  CreateButtonsBitmapCacheVd();
  MeasureCheckBoxMetricsVd();
  CreateGraphicProvidersVd();
  CreatePopupListVd();
  OpenTreeViewThemeVd();
  RegisterGraphicProviderVd(TBMPGraphicProviderVd::StaticClass());
  AcquireSharedTextBitmapVd();
  rtl::RegisterClass(TSizeGripVd::StaticClass());
  // The setter hands back the instance it replaces, and that one is freed here, so a manager
  // installed before the start does not leak. The calendar below follows the same pattern.
  rtl::Free(SetVoDidManager(rtl::Create<TVoDidManager>()));
  rtl::Free(SetWorkingTimeCalendar(rtl::Create<TWorkingTimeCalendarVd>(nullptr)));
}

void FinalizeToolCtrlsVd() {
  if (!std::exchange(g_toolCtrlsStarted, false)) return;
  FreeButtonsBitmapCacheVd();
  FreePopupListVd();
  FreeGraphicProvidersVd();
  CloseTreeViewThemeVd();
  ReleaseSharedTextBitmapVd();
  // Has no counterpart among the calls in InitToolCtrlsVd.
  FreeCacheAlphaBitmapVd();
  // The null is installed before the old manager is freed, so code that asks for the manager
  // during its destruction gets null and not a half-destroyed object.
  rtl::Free(SetVoDidManager(nullptr));
  rtl::Free(SetWorkingTimeCalendar(nullptr));
  // Nothing the unit made outlasts it.
  rtl::UnRegisterClass(TSizeGripVd::StaticClass());
}

}  // namespace vd
