// The component library's start-up: every unit of the foundation starts once, in the one
// written order (the edit unit directly after the tool unit, whose button width it
// reads), and leaves its objects, registrations and hooks in place; the grid unit's end
// frees the default draw style before it takes the style hook away.

#include "components/component_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/base/language_consts.h"
#include "components/base/language_manager.h"
#include "components/base/property_interceptors.h"
#include "components/grid/grid.h"
#include "components/tools/editors/memo_edit_form_hook.h"
#include "components/tools/editors/picture_edit_form_hook.h"
#include "components/tools/dropdown/size_grip.h"
#include "components/tools/vd_manager.h"
#include "components/tools/working_time_calendar.h"
#include "platform/gfx/style.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"

namespace {

// Serves both as filter and as expected result: StartedInOrder keeps the started names found here,
// and the tests compare that result with this list. A listed unit that did not start, started
// twice or started out of turn therefore breaks the equality, while a started unit absent from
// this list goes unnoticed.
const std::vector<std::string> kStartOrder = {"db",
                                              "VoDidVCL",
                                              "LanguageResManVd",
                                              "VoDidLangConsts",
                                              "DropDownFormVd",
                                              "DateTimeCalendarPickersVd",
                                              "SettingsKeepersVd",
                                              "PropFilerVd",
                                              "PictureEditFormsVd",
                                              "MemoEditFormsVd",
                                              "ToolCtrlsVd",
                                              "DBEditsVd",
                                              "GridVd",
                                              "RichEditFormsVd"};

// Walks the names in the order they were started and copies matches without removing repeats, so a
// unit started twice would lengthen the result.
std::vector<std::string> StartedInOrder() {
  std::vector<std::string> started;
  for (const std::string& name : rtl::Units::InitializedNames())
    if (std::find(kStartOrder.begin(), kStartOrder.end(), name) != kStartOrder.end()) started.push_back(name);
  return started;
}

// Counts exact pairs of grid class and scrolling hook class. Demanding one means that a hook
// registered twice answers false, just like a missing one.
bool HasGridStyleHook() {
  const auto hooks = gfx::TStyleManager::StyleHooks();
  return std::count(hooks.begin(), hooks.end(),
                    std::make_pair(vd::TCustomGridVd::StaticClass(), gfx::TScrollingStyleHook::StaticClass())) == 1;
}

TEST(ComponentUnitsTest, EveryUnitStartsOnceInTheWrittenOrder) {
  // Nothing in this test has started the units yet, so start-up must already have happened before
  // the test body runs.
  EXPECT_EQ(StartedInOrder(), kStartOrder);
  // A second start-up finds them all started.
  vd::InitializeComponentUnits();
  EXPECT_EQ(StartedInOrder(), kStartOrder);
}

TEST(ComponentUnitsTest, AfterStartUpTheFoundationsObjectsAndRegistrationsAreInPlace) {
  EXPECT_TRUE(ui::NewStyleControls);
  vd::TLanguageResourceManagerVd* manager = vd::LanguageResourceManagerVd();
  int holders = 0;
  for (int i = 0; i < manager->ResObjectCount(); ++i) {
    const auto* entry = manager->GetResObject(i);
    // Entries are matched by object identity, not by name, so other registered objects are passed
    // over.
    if (entry->RefResObject != vd::VoDidLanguageConsts()) continue;
    ++holders;
    EXPECT_EQ(entry->ExtResourceFileName, u"VoDidLangConsts");
    EXPECT_EQ(entry->DefaultResourceLanguage, u"ENU");
  }
  EXPECT_EQ(holders, 1);
  for (const char16_t* name : {u"TCustomDropDownFormVd", u"TMemoEditWinVd", u"TSizeGripVd", u"TRichEditWinVd"})
    EXPECT_NE(rtl::GetClass(name), nullptr) << rtl::StringToUtf8(name);
  const vd::TPropertyInterceptorRegistryVd* interceptors = vd::PropertyInterceptorRegistryVd();
  ASSERT_NE(interceptors, nullptr);
  bool formPair = false;
  // The two lists are parallel: index i in one belongs to index i in the other. A form class and
  // the interceptor standing at different indexes do not count as a pair.
  for (std::size_t i = 0; i < interceptors->TargetClasses.size(); ++i)
    formPair = formPair || (interceptors->TargetClasses[i] == ui::TCustomForm::StaticClass() &&
                            interceptors->InterceptorClasses[i] == vd::TFormStoragePropertyInterceptor::StaticClass());
  EXPECT_TRUE(formPair);
  EXPECT_TRUE(HasGridStyleHook());
  EXPECT_NE(vd::EditPictureHookVd, nullptr);
  EXPECT_NE(vd::EditMemoHookVd, nullptr);
  EXPECT_NE(vd::VoDidManager(), nullptr);
  EXPECT_NE(vd::WorkingTimeCalendar(), nullptr);
  vd::TGridDrawStyleVd* style = vd::GetGridDefaultDrawStyle();
  // Fatal on null because the next lines dereference the style.
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->SelectionStyle(), vd::gsdsDefaultVd);
  EXPECT_FALSE(style->DrawFocusFrameStored());
}

TEST(ComponentUnitsTest, TheGridUnitsEndFreesTheDrawStyleAndTakesTheHookAway) {
  // This takes down process-wide state that the start-up test also reads, so the unit has to be
  // started again before the test ends.
  vd::FinalizeGridVd();
  EXPECT_EQ(vd::GetGridDefaultDrawStyle(), nullptr);
  EXPECT_FALSE(HasGridStyleHook());
  // Started again (as the other tests need it), once each.
  vd::InitGridVd();
  // The repeated call must add nothing: with two hook entries HasGridStyleHook would answer false
  // below.
  vd::InitGridVd();
  EXPECT_NE(vd::GetGridDefaultDrawStyle(), nullptr);
  EXPECT_TRUE(HasGridStyleHook());
}

}  // namespace
