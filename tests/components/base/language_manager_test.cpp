/*
 * Drives the language manager through its whole path: a language is put on the list, objects and
 * consumers are registered, and making the language active reads matching resource text into the
 * objects and tells the listeners. Resources come either from files in a folder or from blocks
 * registered in the program, and the tests cover both, along with finding the available languages
 * and choosing one for a locale. The fixture supplies a separate manager, table and temporary
 * folder for each test. Consumers and components that live in a test body are taken off the
 * manager before they go, because the manager outlives them.
 */
#include "components/base/language_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "components/base/language_consts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/published.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/messages.h"
#include "tests/support/temp_dir.h"

// A component with a text of its own that hears of language changes. Outside the
// anonymous namespace so its class name is plainly "TLangProbe" for its resource name.
class TLangProbe : public rtl::TComponent, public vd::ILanguageChangeNotifyVd {
  // Caption is published so that a resource line such as "Caption = 'Russian'" can find the
  // property by name and set it.
  RTL_CLASS(TLangProbe, rtl::TComponent)
  RTL_PUBLISHED(TLangProbe, rtl::TComponent, RTL_PROP(Caption))

 public:
  explicit TLangProbe(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  const rtl::String& Caption() const { return FCaption; }
  void SetCaption(const rtl::String& Value) { FCaption = Value; }
  // Counts the notifications and, if a log is attached, notes its turn among the other listeners.
  void LanguageChanged() override {
    ++Changes;
    if (Log != nullptr) Log->push_back(u"consumer");
  }
  int Changes = 0;
  // Not owned; the test that sets it has to keep the vector alive for as long as the probe can be
  // notified.
  std::vector<rtl::String>* Log = nullptr;

 private:
  rtl::String FCaption = u"Original";
};

namespace {

using rtl::String;
using vd::TLanguageResourceManagerVd;

rtl::TBytes Bytes(const std::string& S) { return rtl::TBytes(S.begin(), S.end()); }

// A manager of its own, a texts table of its own, and a resource folder in a temporary
// directory; the process-wide ones stay untouched.
class LanguageResources : public ::testing::Test {
 protected:
  // The path is joined without a separator, so Dir.Path() must end in one. WriteResFile writes
  // below "Res/" in the same directory, which is why the folder has to be made here first.
  LanguageResources() {
    Manager->SetResourceFolderPath(Dir.Path() + u"Res");
    rtl::CreateDir(Manager->ResourceFolderPath());
  }
  // Blocks are registered globally, not with the manager, so they would remain visible to later
  // tests unless removed by name.
  ~LanguageResources() override {
    for (const String& name : FResources) rtl::UnregisterResource(rtl::RT_RCDATA, name);
  }
  void WriteResFile(const std::string& Name, const std::string& Content) { Dir.Write("Res/" + Name, Content); }
  // Remembers the name as well, so that the destructor can take the block away again.
  void RegisterBlock(const String& Name, const std::string& Content) {
    rtl::RegisterResource(rtl::RT_RCDATA, Name, Bytes(Content));
    FResources.push_back(Name);
  }
  // Copies the language list in its own order, which the expectations compare too.
  std::vector<String> Languages() const {
    std::vector<String> result;
    for (int i = 0; i < Manager->LanguageList()->Count(); ++i) result.push_back(Manager->LanguageList()->Strings(i));
    return result;
  }
  // Every text of the table, by property, in order.
  static std::vector<String> TextsOf(vd::TVoDidLanguageConsts* Table) {
    std::vector<String> texts;
    for (const rtl::TPropInfo* prop : rtl::GetPropList(Table))
      if (prop->Kind == rtl::tkUString) texts.push_back(prop->GetStr(Table));
    return texts;
  }

  TempDir Dir;
  rtl::Owned<TLanguageResourceManagerVd> Manager{rtl::Create<TLanguageResourceManagerVd>()};
  rtl::Owned<vd::TVoDidLanguageConsts> Table{rtl::Create<vd::TVoDidLanguageConsts>(nullptr)};

 private:
  std::vector<String> FResources;
};

// Form text in UTF-8 that sets a single property, Cut. The tests reuse it under several file names
// where just the name of the file matters.
const char kRussianCut[] = "object VoDidLangConsts: TVoDidLanguageConsts\n  Cut = '\xD0\x92\xD1\x8B\xD1\x80\xD0\xB5\xD0\xB7\xD0\xB0\xD1\x82\xD1\x8C'\nend\n";

TEST_F(LanguageResources, AnExternalFileReplacesOnlyTheTextsItSets) {
  // The file name is put together from the external name given at registration, the language and
  // the extension: "VoDidLangConsts" with RUS gives this one.
  WriteResFile("VoDidLangConsts.RUS.dfm", kRussianCut);
  // A language has to be on the list before it can be made active; otherwise the manager raises an
  // error.
  Manager->LanguageList()->Add(u"RUS");
  Manager->AddLocalizableObject(Table.get(), u"TVoDidLanguageConsts", u"ENU", u"VoDidLangConsts");
  // Taken before the switch, so that the comparison at the end shows up any other text the file
  // might have disturbed.
  std::vector<String> before = TextsOf(Table.get());
  Manager->SetActiveLanguageAbbr(u"RUS");
  EXPECT_EQ(Table->Cut(), rtl::Utf8ToString("Вырезать"));
  std::vector<String> after = TextsOf(Table.get());
  ASSERT_EQ(after.size(), 250u);
  before[12] = Table->Cut();  // Language first, then ClearSelectedCells ... Cut twelfth after it
  EXPECT_EQ(after, before);
}

TEST_F(LanguageResources, SettingTheSameLanguageAgainReadsNothing) {
  WriteResFile("VoDidLangConsts.RUS.dfm", kRussianCut);
  Manager->LanguageList()->Add(u"RUS");
  TLangProbe consumer(nullptr);
  Manager->AddChangeNotifyConsumer(&consumer, u"ENU");
  Manager->AddLocalizableObject(Table.get(), u"TVoDidLanguageConsts", u"ENU", u"VoDidLangConsts");
  Manager->SetActiveLanguageAbbr(u"RUS");
  EXPECT_EQ(consumer.Changes, 1);
  // Acts as a marker: if the second switch to RUS read the file again, the Russian text would
  // overwrite this one.
  Table->SetCut(u"changed since");
  Manager->SetActiveLanguageAbbr(u"RUS");
  EXPECT_EQ(consumer.Changes, 1);
  EXPECT_EQ(Table->Cut(), u"changed since");
  try {
    Manager->SetActiveLanguageAbbr(u"XYZ");
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"Language \"XYZ\" is not supported");
  }
  // The refused language must not replace the active one.
  EXPECT_EQ(Manager->ActiveLanguageAbbr(), u"RUS");
  // The consumer is local to this test, while the manager lives until the fixture is destroyed, so
  // the registration must end here.
  Manager->DeleteChangeNotifyConsumer(&consumer);
}

TEST_F(LanguageResources, AMissingFileChangesNothingAndNoLanguageCannotBeRead) {
  Manager->LanguageList()->Add(u"RUS");
  try {
    // No language has been made active yet, so there is no file name to form, and the direct read
    // is an error. A missing file, tried further down, is passed over silently.
    Manager->ReadComponentExternalResource(Table.get(), u"VoDidLangConsts");
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"ActiveLanguage is not defined");
  }
  Manager->AddLocalizableObject(Table.get(), u"TVoDidLanguageConsts", u"ENU", u"VoDidLangConsts");
  const std::vector<String> before = TextsOf(Table.get());
  Manager->SetActiveLanguageAbbr(u"RUS");
  EXPECT_EQ(TextsOf(Table.get()), before);
}

TEST_F(LanguageResources, AnEmbeddedBlockIsReadAndTheComponentTold) {
  // Embedded blocks are found by resource name and language joined with an underscore, so
  // "TLangProbe" with RUS leads to this block.
  RegisterBlock(u"TLangProbe_RUS", "object Probe: TLangProbe\n  Caption = 'Russian'\nend\n");
  Manager->SetResourcePlacement(vd::lrpEmbeddedVd);
  Manager->LanguageList()->Add(u"RUS");
  Manager->LanguageList()->Add(u"ENG");
  TLangProbe probe(nullptr);
  Manager->AddLocalizableObject(&probe, u"TLangProbe", u"ENU", u"Probe");
  // The probe is registered only as a localizable object, not as a consumer, yet it is notified
  // because its own resource was read.
  Manager->SetActiveLanguageAbbr(u"RUS");
  EXPECT_EQ(probe.Caption(), u"Russian");
  EXPECT_EQ(probe.Changes, 1);
  // No block for this language: nothing is read and nobody told.
  Manager->SetActiveLanguageAbbr(u"ENG");
  EXPECT_EQ(probe.Caption(), u"Russian");
  EXPECT_EQ(probe.Changes, 1);
  // Also required because the probe is destroyed before the manager.
  Manager->DeleteLocalizableObject(&probe);
  EXPECT_EQ(Manager->ResObjectCount(), 0);
}

TEST_F(LanguageResources, ExternalLanguagesAreTheInstalledOnesWithAFile) {
  WriteResFile("VoDidLangConsts.RUS.dfm", kRussianCut);
  // The content is the same as for RUS, but XYZ is not a language known to the system, so it must
  // not be listed.
  WriteResFile("VoDidLangConsts.XYZ.dfm", kRussianCut);
  // ENG is a known language, but the file belongs to another base name.
  WriteResFile("Other.ENG.dfm", kRussianCut);
  // The name fits in full, yet this is a directory and must not count as a file.
  rtl::CreateDir(Manager->ResourceFolderPath() + u"/VoDidLangConsts.DEU.dfm");
  Manager->LoadListOfAvailableLanguages(u"VoDidLangConsts");
  EXPECT_EQ(Languages(), std::vector<String>{u"RUS"});

  // Without a folder the current directory's "Res" is searched.
  const String saved = rtl::GetCurrentDir();
  rtl::SetCurrentDir(Dir.Path());
  Manager->SetResourceFolderPath(u"");
  Manager->LoadListOfAvailableLanguages(u"VoDidLangConsts");
  // The empty path has been filled in with the folder that was searched, so the manager remembers
  // it from then on.
  EXPECT_EQ(Manager->ResourceFolderPath(), rtl::GetCurrentDir() + u"/Res");
  EXPECT_EQ(Languages(), std::vector<String>{u"RUS"});
  rtl::SetCurrentDir(saved);
}

// The prefix has 16 characters, and a name counts if exactly three are left after cutting that
// many off the front. "VODIDLANGCONSTS_RUSX" leaves four and the bare prefix none, so both drop
// out, as does OTHER_DEU, which lacks the prefix. The lower-case name still yields "ENG". In
// "XVODIDLANGCONSTS_FR" the cut is one place short of the end of the prefix and leaves "_FR". The
// block contents are a mere "x", as just the names matter here.
TEST_F(LanguageResources, EmbeddedLanguagesAreThreeCharactersPastThePrefix) {
  for (const char16_t* name : {u"VODIDLANGCONSTS_RUS", u"VoDidLangConsts_eng", u"VODIDLANGCONSTS_RUSX",
                               u"VODIDLANGCONSTS_", u"OTHER_DEU", u"XVODIDLANGCONSTS_FR"})
    RegisterBlock(name, "x");
  Manager->SetResourcePlacement(vd::lrpEmbeddedVd);
  Manager->LoadListOfAvailableLanguages(u"VoDidLangConsts");
  EXPECT_EQ(vd::LastEmbeddedLanguagePrefixVd(), u"VODIDLANGCONSTS_");
  // The prefix need only be contained: the last entry gives "_FR".
  EXPECT_EQ(Languages(), (std::vector<String>{u"RUS", u"ENG", u"_FR"}));
}

TEST_F(LanguageResources, AutoselectFallsBackInOrder) {
  struct Case {
    std::vector<String> List;
    rtl::LCID Locale;
    const char16_t* Expected;
  };
  // The low ten bits of a locale number are its primary language: 0x0419 and 0x0819 both give
  // 0x19, which is how the second finds RUS. The last two rows show that without ENU on the list
  // nothing is chosen.
  const Case cases[] = {
      {{u"ENU", u"RUS"}, 0x0419, u"RUS"},  // the locale's own language
      {{u"ENU", u"RUS"}, 0x0819, u"RUS"},  // Russian of Moldova: its primary language
      {{u"ENG"}, 0x0C09, u""},             // the primary language is the first English installed, ENU
      {{u"RUS", u"ENU"}, 0x0407, u"ENU"},  // German is not listed: ENU
      {{u"RUS"}, 0x0407, u""},
      {{}, 0x0407, u""},
  };
  for (const Case& c : cases) {
    Manager->LanguageList()->Clear();
    for (const String& abbr : c.List) Manager->LanguageList()->Add(abbr);
    EXPECT_EQ(Manager->AutoselectLanguage(c.Locale), c.Expected) << std::hex << c.Locale;
  }
}

TEST_F(LanguageResources, AutoselectForTheThreadLocaleAsksTheHandler) {
  // The locale name is process-wide state and is restored at the end.
  const std::string saved = rtl::UserLocaleName();
  rtl::SetUserLocaleName("ru_RU");
  Manager->LanguageList()->Add(u"RUS");
  Manager->LanguageList()->Add(u"ENU");
  EXPECT_EQ(Manager->AutoselectLanguage(), u"RUS");
  String proposed;
  // The handler receives the manager's choice by reference and may replace it; here it notes "RUS"
  // and answers "ENU" instead.
  Manager->SetOnAutoselectLanguage([&](rtl::TObject*, String& Abbr) {
    proposed = Abbr;
    Abbr = u"ENU";
  });
  EXPECT_EQ(Manager->AutoselectLanguage(), u"ENU");
  EXPECT_EQ(proposed, u"RUS");
  rtl::SetUserLocaleName(saved);
}

TEST_F(LanguageResources, NamesAndIndexesOfLanguages) {
  EXPECT_EQ(Manager->GetNativeLanguageName(u"RUS"), rtl::Utf8ToString("русский"));
  // Abbreviations are case-sensitive here, and an unmatched one gives an empty name, not an error.
  EXPECT_EQ(Manager->GetNativeLanguageName(u"rus"), u"");
  EXPECT_EQ(Manager->GetNativeLanguageName(u"XYZ"), u"");
  EXPECT_EQ(Manager->GetSuffixForLocale(0x0809), u"ENG");
  // Unlike AutoselectLanguage, this look-up does not fall back to the primary language, so a
  // locale without a suffix of its own gives an empty text.
  EXPECT_EQ(Manager->GetSuffixForLocale(0x0C09), u"");
  Manager->LanguageList()->Add(u"ENU");
  Manager->LanguageList()->Add(u"RUS");
  EXPECT_EQ(Manager->IndexOfLanguage(u"RUS"), 1);
  EXPECT_EQ(Manager->IndexOfLanguage(u"rus"), -1);
  EXPECT_EQ(Manager->IndexOfLanguage(u"XYZ"), -1);
}

TEST_F(LanguageResources, StreamsAreReadInEveryFormAndAnythingElseRefused) {
  win::headless::THeadless H;
  TLangProbe probe(nullptr);
  const std::string text = "object Probe: TLangProbe\n  Caption = 'From text'\nend\n";
  // The same component is read three times, from a string stream, from bytes with a UTF-8 mark and
  // from the binary form, with a different caption each time so that a read that did nothing would
  // be noticed.
  rtl::TStringStream textStream(rtl::Utf8ToString(text));
  Manager->ReadComponentFromStream(&probe, &textStream);
  EXPECT_EQ(probe.Caption(), u"From text");

  rtl::TBytesStream utf8(Bytes("\xEF\xBB\xBFobject Probe: TLangProbe\n  Caption = '\xC3\xA9t\xC3\xA9'\nend\n"));
  Manager->ReadComponentFromStream(&probe, &utf8);
  EXPECT_EQ(probe.Caption(), rtl::Utf8ToString("été"));

  rtl::TStringStream source(rtl::Utf8ToString("object Probe: TLangProbe\n  Caption = 'From binary'\nend\n"));
  rtl::TMemoryStream binary;
  rtl::ObjectTextToBinary(&source, &binary);
  // Writing left the position at the end; without going back there would be nothing to read.
  binary.SetPosition(0);
  Manager->ReadComponentFromStream(&probe, &binary);
  EXPECT_EQ(probe.Caption(), u"From binary");

  rtl::TBytesStream junk(Bytes("not a form"));
  try {
    Manager->ReadComponentFromStream(&probe, &junk);
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid stream format.");
  }
}

TEST_F(LanguageResources, APropertyErrorReachesTheApplicationOnceAndEarlierTextsStay) {
  win::headless::THeadless H;
  int handled = 0;
  // Property errors during the switch are passed to the application's handler and do not leave
  // SetActiveLanguageAbbr as exceptions, so they are counted here.
  ui::Application()->SetOnException([&](rtl::TObject*, const rtl::Exception&) { ++handled; });
  WriteResFile("VoDidLangConsts.RUS.dfm",
               "object VoDidLangConsts: TVoDidLanguageConsts\n  Cut = 'One'\n  NoSuchText = 'Two'\n"
               "  Copy = 'Three'\nend\n");
  Manager->LanguageList()->Add(u"RUS");
  Manager->AddLocalizableObject(Table.get(), u"TVoDidLanguageConsts", u"ENU", u"VoDidLangConsts");
  Manager->SetActiveLanguageAbbr(u"RUS");
  // The handler captures the local counter and must be gone before the test returns.
  ui::Application()->SetOnException(nullptr);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(Table->Cut(), u"One");
  // Reading stops at the unknown property: Cut, set before it, keeps "One", while Copy, which
  // comes after it, still has its default text and not "Three".
  EXPECT_EQ(Table->Copy(), u"Copy");
}

// A form and controls that log the settings-change message they hear.
template <class Base>
class TIniLogger : public Base {
 public:
  TIniLogger(rtl::TComponent* AOwner, std::vector<String>* Log, const String& Label)
      : Base(AOwner), FLog(Log), FLabel(Label) {}
  // Both parameters must be zero, so a settings change sent with other values is not logged. The
  // label is noted before the base class handles the message.
  void WndProc(ui::TMessage& Message) override {
    if (Message.Msg == win::WM_WININICHANGE && Message.WParam == 0 && Message.LParam == 0) FLog->push_back(FLabel);
    Base::WndProc(Message);
  }

 private:
  // Borrowed from the test, which declares the vector ahead of the form so that it is destroyed
  // later.
  std::vector<String>* FLog;
  String FLabel;
};

TEST_F(LanguageResources, ReloadTellsConsumersThenFormsAndTheirControlsDepthFirst) {
  win::headless::THeadless H;
  std::vector<String> log;
  TLangProbe consumer(nullptr);
  consumer.Log = &log;
  Manager->AddChangeNotifyConsumer(&consumer, u"RUS");
  rtl::Owned<TIniLogger<ui::TForm>> form(rtl::Create<TIniLogger<ui::TForm>>(nullptr, &log, u"form"));
  // The controls get an owner but no parent here, so the broadcast has to reach them through
  // ownership: the form owns a and b, and a owns a1.
  auto* a = rtl::Create<TIniLogger<ui::TCustomControl>>(form.get(), &log, u"a");
  rtl::Create<TIniLogger<ui::TCustomControl>>(a, &log, u"a1");
  rtl::Create<TIniLogger<ui::TCustomControl>>(form.get(), &log, u"b");
  Manager->LanguageList()->Add(u"RUS");
  Manager->SetActiveLanguageAbbr(u"RUS");
  // a1 comes before b, so the components below a are finished before its sibling is visited. The
  // consumer hears of the change ahead of any window.
  EXPECT_EQ(log, (std::vector<String>{u"consumer", u"form", u"a", u"a1", u"b"}));
  Manager->DeleteChangeNotifyConsumer(&consumer);
}

}  // namespace
