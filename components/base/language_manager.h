#pragma once
// Language resources: the list of languages there are, the active one, and the objects
// re-read from a language resource when it changes. Resources are text or binary form
// files in a resource folder, or RCDATA blocks of the executable's resource table.

#include "components/base/object_list.h"
#include "platform/rtl/component.h"
#include "platform/rtl/event.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"

namespace vd {

// A component that wants to hear that the language changed.
class ILanguageChangeNotifyVd : public virtual rtl::IInterface {
 public:
  virtual void LanguageChanged() = 0;

 protected:
  ~ILanguageChangeNotifyVd() = default;
};

enum TLanguageResourcePlacementVd { lrpExternalVd, lrpEmbeddedVd };

// The sender and the proposed abbreviation, which the handler may change.
using TAutoselectResourceLanguageVd = rtl::Event<void(rtl::TObject* Sender, rtl::String& LanguageAbbr)>;

// One object re-read from its language resource.
class TResObjectVd : public rtl::TObject {
 public:
  rtl::TComponent* RefResObject = nullptr;
  rtl::String ResourceName;
  // The base name of the external file.
  rtl::String ExtResourceFileName;
  // The language the component's own texts are in.
  rtl::String DefaultResourceLanguage;
};

class TLanguageResourceManagerVd : public rtl::TPersistent {
  RTL_CLASS(TLanguageResourceManagerVd, rtl::TPersistent)
 public:
  TLanguageResourceManagerVd();
  void Destroy() override;

  // Three-letter abbreviations, compared without regard to case.
  rtl::TStringList* LanguageList() const { return FLanguageList.get(); }
  const rtl::String& ActiveLanguageAbbr() const { return FActiveLanguageAbbr; }
  // The same value again does nothing; one not in the list raises
  // 'Language "<value>" is not supported'; else every object is read anew.
  void SetActiveLanguageAbbr(const rtl::String& Value);
  const TAutoselectResourceLanguageVd& OnAutoselectLanguage() const { return FOnAutoselectLanguage; }
  void SetOnAutoselectLanguage(TAutoselectResourceLanguageVd Value) { FOnAutoselectLanguage = std::move(Value); }
  const rtl::String& ResourceFolderPath() const { return FResourceFolderPath; }
  void SetResourceFolderPath(const rtl::String& Value) { FResourceFolderPath = Value; }
  TLanguageResourcePlacementVd ResourcePlacement() const { return FResourcePlacement; }
  void SetResourcePlacement(TLanguageResourcePlacementVd Value) { FResourcePlacement = Value; }
  int ResObjectCount() const { return FLocObjects->Count(); }
  TResObjectVd* GetResObject(int Index) const { return static_cast<TResObjectVd*>(FLocObjects->Items(Index)); }

  // --- Languages (language_lists.cpp).
  // Fills the list from the embedded resources or the files of the resource folder.
  void LoadListOfAvailableLanguages(const rtl::String& BaseFileName);
  // The locale's own language when listed, else its primary language's, else "ENU" when
  // listed, else empty.
  rtl::String AutoselectLanguage(rtl::LCID Locale);
  // The same for the calling thread's locale, then OnAutoselectLanguage may change it.
  rtl::String AutoselectLanguage();
  // Exact comparison; -1 when absent.
  int IndexOfLanguage(const rtl::String& LanguageAbbr) const;
  // Of the installed system languages; empty when none matches.
  rtl::String GetNativeLanguageName(const rtl::String& LanguageAbbr) const;
  rtl::String GetSuffixForLocale(rtl::LCID Locale) const;

  // --- Localizable objects and consumers.
  void AddLocalizableObject(rtl::TComponent* Component, const rtl::String& ResourceName,
                            const rtl::String& DefaultResourceLanguage, const rtl::String& ExtResourceFileName);
  void DeleteLocalizableObject(rtl::TComponent* Component);
  void AddChangeNotifyConsumer(rtl::TComponent* Component, const rtl::String& DefaultResourceLanguage);
  void DeleteChangeNotifyConsumer(rtl::TComponent* Component);
  void NotifyConsumerChange(rtl::TComponent* Component);
  void NotifyAllConsumersChange();

  // --- Reading.
  void ReadObjectResource(TResObjectVd* ResObject);
  // Reads the RCDATA block of that name into the component, when there is one, and tells
  // the component; answers whether there was.
  bool ReadComponentResource(rtl::TComponent* Component, const rtl::String& ResourceName);
  // The file <folder>/<FileBaseName>.<active language>.dfm, when there is one.
  void ReadComponentExternalResource(rtl::TComponent* Component, const rtl::String& FileBaseName);
  // The block <class name>_<active language>.
  void ReadComponentEmbeddedResource(rtl::TComponent* Component);
  // Binary or text form; an error while reading a text form goes to the application's
  // exception handler and what was read before it stays.
  void ReadComponentFromStream(rtl::TComponent* Component, rtl::TStream* Stream);

 protected:
  // Reads every object anew, tells the consumers, then every form and the controls it
  // owns that settings changed (WM_WININICHANGE), depth first.
  virtual void ReloadLocalizableObjects();

 private:
  rtl::Owned<rtl::TStringList> FLanguageList;
  rtl::Owned<TObjectListVd> FLocObjects;
  rtl::Owned<TObjectListVd> FChangeNotifyConsumers;
  rtl::String FActiveLanguageAbbr;
  TAutoselectResourceLanguageVd FOnAutoselectLanguage;
  rtl::String FResourceFolderPath;
  TLanguageResourcePlacementVd FResourcePlacement = lrpExternalVd;
};

// The one manager, made on first use.
TLanguageResourceManagerVd* LanguageResourceManagerVd();
// Frees the manager and forgets the unit's texts (the unit's finalization).
void FreeLanguageResourceManagerVd();
// The prefix the last embedded language search looked for.
const rtl::String& LastEmbeddedLanguagePrefixVd();

}  // namespace vd
