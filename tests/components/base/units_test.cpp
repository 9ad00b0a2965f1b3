/*
 * Checks what the library's units set up at start-up, that initializing them again changes
 * nothing, and that finalizing and restarting them gives new objects. The units act on state
 * shared by the whole process, such as the language manager, the interceptor registry and a global
 * flag, so each test puts back what it changed. The restart test finalizes in the reverse of the
 * initialization order.
 */
#include "components/base/units.h"

#include <gtest/gtest.h>

#include "components/base/language_consts.h"
#include "components/base/language_manager.h"
#include "components/base/property_interceptors.h"
#include "components/base/settings_keeper.h"
#include "platform/rtl/units.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"

namespace {

// Compares by identity, so a component registered twice gives 2 and a doubled start-up can't go
// unnoticed.
int Registrations(vd::TLanguageResourceManagerVd* Manager, rtl::TComponent* Component) {
  int count = 0;
  for (int i = 0; i < Manager->ResObjectCount(); ++i)
    if (Manager->GetResObject(i)->RefResObject == Component) ++count;
  return count;
}

bool HasFormPair() {
  const vd::TPropertyInterceptorRegistryVd* r = vd::PropertyInterceptorRegistryVd();
  // There is no registry object once its unit has been finalized; that counts as having no pair.
  if (r == nullptr) return false;
  // The two lists run in parallel: a pair is the target and the interceptor class at the same
  // index.
  for (size_t i = 0; i < r->TargetClasses.size(); ++i)
    if (r->TargetClasses[i] == ui::TCustomForm::StaticClass() &&
        r->InterceptorClasses[i] == vd::TFormStoragePropertyInterceptor::StaticClass())
      return true;
  return false;
}

TEST(LibraryUnits, StartUpLeavesItsObjectsInPlace) {
  for (const char* unit : {"VoDidVCL", "LanguageResManVd", "VoDidLangConsts", "SettingsKeepersVd", "PropFilerVd"})
    EXPECT_TRUE(rtl::Units::IsInitialized(unit)) << unit;
  EXPECT_TRUE(ui::NewStyleControls);
  EXPECT_EQ(Registrations(vd::LanguageResourceManagerVd(), vd::VoDidLanguageConsts()), 1);
  EXPECT_TRUE(HasFormPair());
}

TEST(LibraryUnits, ASecondInitializationDoesNothing) {
  // Set to the opposite of what start-up leaves, so that a second run of the set-up code would
  // show.
  ui::NewStyleControls = false;
  vd::InitializeVoDidVCL();
  EXPECT_FALSE(ui::NewStyleControls);
  ui::NewStyleControls = true;

  vd::InitializeLanguageResManVd();
  vd::InitializeVoDidLangConsts();
  EXPECT_EQ(Registrations(vd::LanguageResourceManagerVd(), vd::VoDidLanguageConsts()), 1);

  vd::InitializeSettingsKeepersVd();
  // With the pair taken out, a repeated initialization that did its work again would bring it
  // back.
  vd::RemovePropertyInterceptorClassVd(ui::TCustomForm::StaticClass(),
                                       vd::TFormStoragePropertyInterceptor::StaticClass());
  vd::InitializePropFilerVd();
  EXPECT_FALSE(HasFormPair());
  vd::AddPropertyInterceptorClassVd(ui::TCustomForm::StaticClass(), vd::TFormStoragePropertyInterceptor::StaticClass());
}

TEST(LibraryUnits, FinalizationFreesWhatTheUnitsMadeAndAFreshStartMakesItAgain) {
  // A marker in the old table: after the restart the text must read "Cut" again, which shows that
  // the table was made anew.
  vd::VoDidLanguageConsts()->SetCut(u"changed");
  auto comparer = vd::TSettingsKeeperVdCollectionByIndexComparer::Ordinal();
  // One reference is held by the unit and one by the local variable.
  EXPECT_EQ(comparer->RefCount(), 2);

  vd::FinalizePropFilerVd();
  vd::FinalizeSettingsKeepersVd();
  vd::FinalizeVoDidLangConsts();
  vd::FinalizeLanguageResManVd();
  vd::FinalizeVoDidVCL();
  EXPECT_EQ(vd::PropertyInterceptorRegistryVd(), nullptr);
  // The unit has let go and the local reference alone keeps the object alive. That also keeps its
  // address in use, so the comparison with the new comparer further down can't match by chance.
  EXPECT_EQ(comparer->RefCount(), 1);
  EXPECT_EQ(vd::LastEmbeddedLanguagePrefixVd(), u"");
  // A second finalization does nothing either.
  vd::FinalizePropFilerVd();
  vd::FinalizeVoDidLangConsts();

  vd::InitializeVoDidVCL();
  vd::InitializeLanguageResManVd();
  vd::InitializeVoDidLangConsts();
  vd::InitializeSettingsKeepersVd();
  vd::InitializePropFilerVd();
  // The manager and the table are new: one registration, English texts.
  EXPECT_EQ(vd::LanguageResourceManagerVd()->ResObjectCount(), 1);
  EXPECT_EQ(vd::VoDidLanguageConsts()->Cut(), u"Cut");
  EXPECT_NE(vd::TSettingsKeeperVdCollectionByIndexComparer::Ordinal(), comparer);
  EXPECT_TRUE(HasFormPair());
}

}  // namespace
