// Each unit's body runs once until the unit is finalized, whoever calls it: a second
// initialization finds the unit started and does nothing, and so does a second
// finalization.

#include "components/base/units.h"

#include <utility>

#include "components/base/language_consts.h"
#include "components/base/language_manager.h"
#include "components/base/property_interceptors.h"
#include "components/base/settings_keeper.h"
#include "components/base/text_drawing.h"
#include "platform/ui/controls.h"

namespace vd {

namespace {

// One flag per unit, true between its initialization and its finalization.
bool g_voDidVCLStarted = false;
bool g_languageResManStarted = false;
bool g_voDidLangConstsStarted = false;
bool g_settingsKeepersStarted = false;
bool g_propFilerStarted = false;

}  // namespace

void InitializeVoDidVCL() {
  if (std::exchange(g_voDidVCLStarted, true)) return;
  ui::NewStyleControls = true;
}

void FinalizeVoDidVCL() {
  if (!std::exchange(g_voDidVCLStarted, false)) return;
  // Has nothing to free if no caller ever asked for the screen canvas.
  FreeScreenDCCanvasVd();
}

// Only the flag is set, since the manager is made on first use; without it the finalization would
// return before freeing the manager.
void InitializeLanguageResManVd() { g_languageResManStarted = true; }

void FinalizeLanguageResManVd() {
  if (!std::exchange(g_languageResManStarted, false)) return;
  FreeLanguageResourceManagerVd();
}

void InitializeVoDidLangConsts() {
  if (std::exchange(g_voDidLangConstsStarted, true)) return;
  // Registers the table under its class name, language and unit name; the same object is the key
  // for removing it later.
  LanguageResourceManagerVd()->AddLocalizableObject(VoDidLanguageConsts(), u"TVoDidLanguageConsts", u"ENU",
                                                    u"VoDidLangConsts");
}

void FinalizeVoDidLangConsts() {
  if (!std::exchange(g_voDidLangConstsStarted, false)) return;
  // The table leaves the manager before it is freed, so the manager keeps no pointer to a dead
  // object. The manager is needed here, so this unit must be finalized before the language
  // resource manager's.
  LanguageResourceManagerVd()->DeleteLocalizableObject(VoDidLanguageConsts());
  FreeVoDidLanguageConsts();
}

void InitializeSettingsKeepersVd() { g_settingsKeepersStarted = true; }

void FinalizeSettingsKeepersVd() {
  if (!std::exchange(g_settingsKeepersStarted, false)) return;
  TSettingsKeeperVdCollectionByIndexComparer::FreeOrdinal();
}

void InitializePropFilerVd() {
  if (std::exchange(g_propFilerStarted, true)) return;
  // Classes are registered, not objects: the first is the class intercepted, the second the
  // interceptor.
  AddPropertyInterceptorClassVd(ui::TCustomForm::StaticClass(), TFormStoragePropertyInterceptor::StaticClass());
}

void FinalizePropFilerVd() {
  if (!std::exchange(g_propFilerStarted, false)) return;
  FreePropertyInterceptorRegistryVd();
}

}  // namespace vd
