/*
 * A single test takes the tool unit's shared objects through a full life: there at the start, gone
 * after FinalizeToolCtrlsVd, back after InitToolCtrlsVd. All of it is process-wide state, so each
 * step relies on the one before it. The test finishes with the unit started again, the state it
 * needs on entry.
 */
#include "components/tools/tool_unit.h"

#include <gtest/gtest.h>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "components/tools/painting/cache_alpha_bitmap.h"
#include "components/tools/images/graphic_providers.h"
#include "components/tools/windows/popup_menus.h"
#include "components/tools/painting/shared_text_bitmap.h"
#include "components/tools/dropdown/size_grip.h"
#include "components/tools/vd_manager.h"
#include "components/tools/working_time_calendar.h"
#include "platform/rtl/class_registry.h"
#include "platform/gfx/style.h"

namespace {

using namespace vd;

TEST(ToolUnit, StartMakesTheSharedObjectsAndTheEndFreesThem) {
  // The test program started the unit.
  EXPECT_NE(ButtonsBitmapCacheVd(), nullptr);
  EXPECT_EQ(CheckBoxCellSizeVd(), (gfx::TSize{14, 14}));
  EXPECT_EQ(GraphicProviderCountVd(), 1);
  // The two letters that open a Windows bitmap file are enough for the lookup to find a graphic
  // class.
  const std::uint8_t bm[] = {'B', 'M'};
  EXPECT_NE(GetGraphicClassForStreamVd(bm, 2), nullptr);
  EXPECT_NE(PopupListVd(), nullptr);
  EXPECT_NE(SharedTextBitmapVd(), nullptr);
  // Classic painting has no tree theme.
  EXPECT_EQ(TreeViewThemeVd(), nullptr);
  EXPECT_EQ(rtl::GetClass(u"TSizeGripVd"), TSizeGripVd::StaticClass());
  EXPECT_NE(VoDidManager(), nullptr);
  EXPECT_NE(WorkingTimeCalendar(), nullptr);

  // Asked for here so that the end has a cached bitmap to free; without this call the null check
  // on CacheAlphaBitmapVd below could pass with nothing done.
  GetCacheAlphaBitmapVd(4, 4);
  FinalizeToolCtrlsVd();
  EXPECT_EQ(ButtonsBitmapCacheVd(), nullptr);
  EXPECT_FALSE(GraphicProvidersExistVd());
  EXPECT_EQ(PopupListVd(), nullptr);
  EXPECT_EQ(SharedTextBitmapVd(), nullptr);
  EXPECT_EQ(CacheAlphaBitmapVd(), nullptr);
  EXPECT_EQ(rtl::GetClass(u"TSizeGripVd"), nullptr);
  EXPECT_EQ(VoDidManager(), nullptr);
  EXPECT_EQ(WorkingTimeCalendar(), nullptr);
  FinalizeToolCtrlsVd();  // a second end does nothing

  InitToolCtrlsVd();
  InitToolCtrlsVd();  // nor does a second start
  // A second start that registered its provider again would give 2 here.
  EXPECT_EQ(GraphicProviderCountVd(), 1);
  EXPECT_NE(ButtonsBitmapCacheVd(), nullptr);
  EXPECT_EQ(rtl::GetClass(u"TSizeGripVd"), TSizeGripVd::StaticClass());
  // A second start keeps the instances of the first.
  TVoDidManager* manager = VoDidManager();
  TWorkingTimeCalendarVd* calendar = WorkingTimeCalendar();
  InitToolCtrlsVd();
  EXPECT_EQ(VoDidManager(), manager);
  EXPECT_EQ(WorkingTimeCalendar(), calendar);
  // A shared text bitmap held elsewhere outlives the unit's own hold.
  AcquireSharedTextBitmapVd();
  // The release undoes only the acquire above, so the hold the unit took at its start still keeps
  // the bitmap.
  ReleaseSharedTextBitmapVd();
  EXPECT_NE(SharedTextBitmapVd(), nullptr);
}

}  // namespace
