/*
 * Switches the active language and brings registered objects into line with it. A new value is
 * checked against the language list and stored, then the registered objects are re-read, the
 * consumers notified and the screen's forms messaged. Each object goes through ReadObjectResource,
 * which picks an embedded block or an external file by the placement setting; both ways end in
 * ReadComponentFromStream. Placement, folder and language list therefore have to be in place
 * before a language is made active.
 */
#include "components/base/language_manager.h"

#include "components/base/language_internal.h"
#include "components/base/platform_helpers.h"
#include "platform/rtl/files.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/resources.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

TLanguageResourceManagerVd* g_manager = nullptr;

// A component without the notification interface is passed over silently.
void TellLanguageChanged(rtl::TComponent* Component) {
  ILanguageChangeNotifyVd* consumer = nullptr;
  if (rtl::Supports(Component, consumer)) consumer->LanguageChanged();
}

}  // namespace

TLanguageResourceManagerVd::TLanguageResourceManagerVd()
    : FLanguageList(rtl::Create<rtl::TStringList>()),
      FLocObjects(rtl::Create<TObjectListVd>()),
      FChangeNotifyConsumers(rtl::Create<TObjectListVd>()) {}

void TLanguageResourceManagerVd::Destroy() {
  // The list does not own its entries; the manager made them and frees them.
  for (int i = FLocObjects->Count() - 1; i >= 0; --i) rtl::Free(FLocObjects->Items(i));
  // Drops the pointers to the entries just freed before the base class and the list itself are
  // torn down.
  FLocObjects->Clear();
  rtl::TPersistent::Destroy();
}

void TLanguageResourceManagerVd::SetActiveLanguageAbbr(const rtl::String& Value) {
  if (Value == FActiveLanguageAbbr) return;
  if (FLanguageList->IndexOf(Value) < 0) throw rtl::Exception(u"Language \"" + Value + u"\" is not supported");
  // Stored before the reload because the readers build block and file names from this field.
  FActiveLanguageAbbr = Value;
  ReloadLocalizableObjects();
}

void TLanguageResourceManagerVd::ReloadLocalizableObjects() {
  // With no active language the objects keep their present texts, but consumers and forms are
  // still told.
  if (!FActiveLanguageAbbr.empty())
    for (int i = 0; i < ResObjectCount(); ++i) ReadObjectResource(GetResObject(i));
  NotifyAllConsumersChange();
  ui::TScreen* screen = ui::Screen();
  if (screen == nullptr) return;
  for (int i = 0; i < screen->FormCount(); ++i) {
    ui::TForm* form = screen->Forms(i);
    form->Perform(win::WM_WININICHANGE, 0, 0);
    // Perform reaches only the form itself, so its controls need this separate broadcast.
    BroadcastToComponentsVd(form, ui::TControl::StaticClass(), win::WM_WININICHANGE, 0, 0);
  }
}

void TLanguageResourceManagerVd::AddLocalizableObject(rtl::TComponent* Component, const rtl::String& ResourceName,
                                                      const rtl::String& DefaultResourceLanguage,
                                                      const rtl::String& ExtResourceFileName) {
  auto* entry = rtl::Create<TResObjectVd>();
  // The entry keeps a plain pointer that later reloads use, so DeleteLocalizableObject must be
  // called before the component is destroyed.
  entry->RefResObject = Component;
  entry->ResourceName = ResourceName;
  entry->DefaultResourceLanguage = DefaultResourceLanguage;
  entry->ExtResourceFileName = ExtResourceFileName;
  FLocObjects->Add(entry);
  // A component already in the active language needs no reading: with default "ENU" it is read at
  // once under "RUS", but not under "ENU".
  if (!FActiveLanguageAbbr.empty() && FActiveLanguageAbbr != DefaultResourceLanguage) ReadObjectResource(entry);
}

void TLanguageResourceManagerVd::DeleteLocalizableObject(rtl::TComponent* Component) {
  // Going backwards keeps the indices still to visit valid after a deletion, and going on after a
  // match removes a component registered more than once.
  for (int i = FLocObjects->Count() - 1; i >= 0; --i) {
    TResObjectVd* entry = GetResObject(i);
    if (entry->RefResObject != Component) continue;
    FLocObjects->Delete(i);
    rtl::Free(entry);
  }
}

void TLanguageResourceManagerVd::AddChangeNotifyConsumer(rtl::TComponent* Component,
                                                         const rtl::String& DefaultResourceLanguage) {
  FChangeNotifyConsumers->Add(Component);
  // A late registrant has missed the earlier change, so it is told now unless its own texts are
  // already in the active language.
  if (!FActiveLanguageAbbr.empty() && FActiveLanguageAbbr != DefaultResourceLanguage) NotifyConsumerChange(Component);
}

void TLanguageResourceManagerVd::DeleteChangeNotifyConsumer(rtl::TComponent* Component) {
  FChangeNotifyConsumers->Remove(Component);
}

void TLanguageResourceManagerVd::NotifyConsumerChange(rtl::TComponent* Component) { TellLanguageChanged(Component); }

void TLanguageResourceManagerVd::NotifyAllConsumersChange() {
  for (int i = 0; i < FChangeNotifyConsumers->Count(); ++i)
    NotifyConsumerChange(static_cast<rtl::TComponent*>(FChangeNotifyConsumers->Items(i)));
}

void TLanguageResourceManagerVd::ReadObjectResource(TResObjectVd* ResObject) {
  if (FResourcePlacement == lrpEmbeddedVd)
    ReadComponentEmbeddedResource(ResObject->RefResObject);
  else
    ReadComponentExternalResource(ResObject->RefResObject, ResObject->ExtResourceFileName);
}

bool TLanguageResourceManagerVd::ReadComponentResource(rtl::TComponent* Component, const rtl::String& ResourceName) {
  // Looking the block up first lets a missing translation answer false, leaving the component as
  // it was.
  if (rtl::FindResource(rtl::RT_RCDATA, ResourceName) == nullptr) return false;
  rtl::TResourceStream stream(ResourceName, rtl::RT_RCDATA);
  ReadComponentFromStream(Component, &stream);
  // The external reader makes no such call; components read from files hear of a change through
  // the consumer list.
  TellLanguageChanged(Component);
  return true;
}

void TLanguageResourceManagerVd::ReadComponentEmbeddedResource(rtl::TComponent* Component) {
  // For class TMainForm and language "RUS" the block is "TMainForm_RUS"; a missing one is ignored.
  ReadComponentResource(Component, Component->ClassName() + u"_" + FActiveLanguageAbbr);
}

void TLanguageResourceManagerVd::ReadComponentExternalResource(rtl::TComponent* Component,
                                                               const rtl::String& FileBaseName) {
  if (FActiveLanguageAbbr.empty()) throw rtl::Exception(u"ActiveLanguage is not defined");
  // Folder "/App/Res", base name "Main" and language "RUS" give "/App/Res/Main.RUS.dfm". The
  // folder must have been set, or filled in by LoadListOfAvailableLanguages.
  const rtl::String fileName = FResourceFolderPath + u"/" + FileBaseName + u"." + FActiveLanguageAbbr + u".dfm";
  if (!rtl::FileExists(fileName)) return;
  rtl::TFileStream stream(fileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
  ReadComponentFromStream(Component, &stream);
}

void TLanguageResourceManagerVd::ReadComponentFromStream(rtl::TComponent* Component, rtl::TStream* Stream) {
  rtl::ReadComponentFromStream(Component, Stream, [this](const rtl::Exception&) {
    ui::Application()->HandleException(this);
  });
}

TLanguageResourceManagerVd* LanguageResourceManagerVd() {
  if (g_manager == nullptr) g_manager = rtl::Create<TLanguageResourceManagerVd>();
  return g_manager;
}

// Registrations, language list and active language go with the manager; one made later starts
// empty.
void FreeLanguageResourceManagerVd() {
  rtl::FreeAndNil(g_manager);
  language_detail::LastEmbeddedPrefix().clear();
}

const rtl::String& LastEmbeddedLanguagePrefixVd() { return language_detail::LastEmbeddedPrefix(); }

}  // namespace vd
