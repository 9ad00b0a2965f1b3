/*
 * Tests the settings store from both ends: through its getters and setters, and through the text
 * of the ini file it reads and writes. Each test gets its own temporary directory and points the
 * executable path there, so the store works on that directory's viewer.ini. The store is one
 * shared object, built and loaded by the first GetInstance after the last was freed, so a test
 * writes the file before that call and frees the store to see later edits. Tests of the saved text
 * set values, call Save and compare the file, and often reload to prove that the values came from
 * disk.
 */
#include "app/settings/params_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "logging/level.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/object.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "tests/app/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using app::TParamsManager;

// [Other] repeats Clinic.Id with 99, so a lookup that ignored sections could give 99 where 1 is
// expected, and a save that did so could alter the wrong line.
constexpr const char* kSample =
    "; display settings\n"
    "[Main]\n"
    "REST.url=http://127.0.0.1:18080/api\n"
    "Clinic.Id=1\n"
    "Clinic.Department.List=10,20\n"
    "Viewer.Schedule.Time.Begin=08:00:00\n"
    "Viewer.Monitor.Visible=-1\n"
    "Custom.Key=1\n"
    "\n"
    "[Other]\n"
    "Clinic.Id=99\n";

// The executable "is" <dir>/viewer, so the store's file is <dir>/viewer.ini.
class ParamsManagerTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the store goes while its directory and
  // executable path are still in place, and the next test starts without it.
  void TearDown() override { FreeStore(); }

  // With no store alive, GetInstance builds one just to have it freed, so this can be called at
  // any time, at the cost of one more load.
  static void FreeStore() { rtl::Free(TParamsManager::GetInstance()); }
  // A fresh store that reads the file as it is now.
  static TParamsManager* Reloaded() {
    // Pointers from earlier GetInstance calls dangle after this; callers must go on with the
    // returned one.
    FreeStore();
    return TParamsManager::GetInstance();
  }
  void WriteIni(const std::string& Text) const { Dir.Write("viewer.ini", Text); }
  std::string ReadIni() const { return Dir.Read("viewer.ini"); }

  TempDir Dir;
  // Declared after Dir because its initialiser uses Dir, and so destroyed before it.
  sys::ScopedExecutablePath Exe{Dir.File("viewer"), Dir.Path()};
};

TEST_F(ParamsManagerTest, GetInstanceLoadsOnceAndFreeingItClearsTheReference) {
  WriteIni(kSample);
  TParamsManager* first = TParamsManager::GetInstance();
  EXPECT_EQ(TParamsManager::GetInstance(), first);
  EXPECT_EQ(first->GetParamsInt(u"Clinic.Id"), 1);
  WriteIni("[Main]\nClinic.Id=5\n");
  EXPECT_EQ(first->GetParamsInt(u"Clinic.Id"), 1) << "the file is read only when the store is made";
  // Reloaded frees the object that first points to, so first must not be used from here on.
  EXPECT_EQ(Reloaded()->GetParamsInt(u"Clinic.Id"), 5);
}

TEST_F(ParamsManagerTest, RoundTripKeepsKeysInPlaceAndHandAddedKeysAndOtherSections) {
  WriteIni(kSample);
  TParamsManager* params = TParamsManager::GetInstance();
  // Clinic.Id stands in both sections; only the line in [Main] may change, and the 99 under
  // [Other] must stay.
  params->SetParamsInt(u"Clinic.Id", 2);
  params->SetParamsTime(u"Viewer.Schedule.Time.Begin", rtl::EncodeTime(9, 30, 0, 0));
  params->SetParamsBool(u"Viewer.Monitor.Visible", false);
  // This key is not in the sample. It is expected after Custom.Key, the last key of [Main], and
  // before the blank line, so the gap between the sections survives.
  params->SetParamsInt(u"Viewer.Slide.Number", 3);
  // Differs in letter case from the file's REST.url. The value must land on that line, which keeps
  // the file's spelling, and no second key may appear.
  params->SetParamsStr(u"rest.URL", u"https://clinic.example/api/");
  params->Save();

  EXPECT_EQ(ReadIni(),
            "; display settings\n"
            "[Main]\n"
            "REST.url=https://clinic.example/api/\n"
            "Clinic.Id=2\n"
            "Clinic.Department.List=10,20\n"
            "Viewer.Schedule.Time.Begin=09:30:00\n"
            "Viewer.Monitor.Visible=0\n"
            "Custom.Key=1\n"
            "Viewer.Slide.Number=3\n"
            "\n"
            "[Other]\n"
            "Clinic.Id=99\n");

  TParamsManager* again = Reloaded();
  EXPECT_EQ(again->GetParamsStr(u"Custom.Key"), u"1");
  EXPECT_EQ(again->GetParamsInt(u"Viewer.Slide.Number"), 3);
  const std::string saved = ReadIni();
  again->Save();
  EXPECT_EQ(ReadIni(), saved) << "a second save changes nothing";
}

TEST_F(ParamsManagerTest, KeysAreFoundInAnyLetterCase) {
  WriteIni(kSample);
  TParamsManager* params = TParamsManager::GetInstance();
  EXPECT_EQ(params->GetParamsInt(u"clinic.id"), 1);
  EXPECT_EQ(params->GetParamsStr(u"REST.URL"), u"http://127.0.0.1:18080/api");
}

// A cleared list must not come back at the next start from the value still in the file.
TEST_F(ParamsManagerTest, KeySetToEmptyTextIsSavedEmpty) {
  WriteIni(kSample);
  TParamsManager::GetInstance()->SetParamsStr(u"Clinic.Department.List", u"");
  EXPECT_EQ(TParamsManager::GetInstance()->GetParamsStr(u"Clinic.Department.List"), u"");
  TParamsManager::GetInstance()->Save();
  // An absent key reads as empty text too, so the reload below could not tell a line saved empty
  // from a line that was dropped. Looking into the file can.
  EXPECT_NE(ReadIni().find("Clinic.Department.List=\n"), std::string::npos) << ReadIni();
  EXPECT_EQ(Reloaded()->GetParamsStr(u"Clinic.Department.List"), u"");
}

// Unusable text falls back to the type's default instead of throwing: 0 for integers, 07:00 for
// times, false for booleans. "12a" is not cut down to 12, and "25:00" has the right form but an
// hour out of range.
TEST_F(ParamsManagerTest, MissingOrBadValuesReadAsDefaults) {
  WriteIni(
      "[Main]\n"
      "Int.Bad=12a\n"
      "Int.Empty=\n"
      "Time.Bad=noon\n"
      "Time.Range=25:00\n"
      "Bool.Bad=yes\n");
  TParamsManager* params = TParamsManager::GetInstance();
  const rtl::TDateTime seven = rtl::EncodeTime(7, 0, 0, 0);
  for (const char16_t* key : {u"Int.Bad", u"Int.Empty", u"Absent"})
    EXPECT_EQ(params->GetParamsInt(key), 0) << rtl::StringToUtf8(key);
  for (const char16_t* key : {u"Time.Bad", u"Time.Range", u"Absent"})
    EXPECT_DOUBLE_EQ(params->GetParamsTime(key), seven) << rtl::StringToUtf8(key);
  for (const char16_t* key : {u"Bool.Bad", u"Absent"})
    EXPECT_FALSE(params->GetParamsBool(key)) << rtl::StringToUtf8(key);
  EXPECT_EQ(params->GetParamsStr(u"Absent"), u"");
  // With neither window key the window is 07:00 to 07:00.
  EXPECT_DOUBLE_EQ(params->GetParamsTime(u"Viewer.Schedule.Time.Begin"), seven);
  EXPECT_DOUBLE_EQ(params->GetParamsTime(u"Viewer.Schedule.Time.End"), seven);
}

// No file is written here, so the store starts empty, and each text is set in memory and parsed
// from there.
TEST_F(ParamsManagerTest, TimesAreReadInTheTolerantForms) {
  TParamsManager* params = TParamsManager::GetInstance();
  struct {
    const char16_t* Text;
    int H, M, S;
  } const cases[] = {
      {u"08:00:00", 8, 0, 0}, {u"8:00", 8, 0, 0}, {u"8:05:30", 8, 5, 30}, {u"20:00", 20, 0, 0}, {u"0:00:00", 0, 0, 0},
  };
  for (const auto& c : cases) {
    params->SetParamsStr(u"T", c.Text);
    const rtl::TDateTime value = params->GetParamsTime(u"T");
    EXPECT_DOUBLE_EQ(value, rtl::EncodeTime(c.H, c.M, c.S, 0)) << rtl::StringToUtf8(c.Text);
    // A time of day is a fraction of one day, so 20:00 is 20/24, about 0.83. A value of 1 or more
    // would carry a date part.
    EXPECT_LT(value, 1.0);
  }
}

TEST_F(ParamsManagerTest, TimesFollowTheLongTimeFormatOfTheFormatSettings) {
  TParamsManager* params = TParamsManager::GetInstance();
  params->SetParamsTime(u"Viewer.Schedule.Time.End", rtl::EncodeTime(20, 0, 0, 0));
  EXPECT_EQ(params->GetParamsStr(u"Viewer.Schedule.Time.End"), u"20:00:00");

  rtl::TFormatSettingsSaver saver;
  // The settings are changed in place through the returned reference, and from here the store must
  // both write and parse with the dot: 08:05 becomes "08.05.00" and reads back as the same time.
  rtl::FormatSettings().TimeSeparator = u'.';
  params->SetParamsTime(u"Viewer.Schedule.Time.End", rtl::EncodeTime(8, 5, 0, 0));
  EXPECT_EQ(params->GetParamsStr(u"Viewer.Schedule.Time.End"), u"08.05.00");
  EXPECT_DOUBLE_EQ(params->GetParamsTime(u"Viewer.Schedule.Time.End"), rtl::EncodeTime(8, 5, 0, 0));
}

TEST_F(ParamsManagerTest, BooleansAreWrittenMinusOneOrZeroAndReadFromWordsOrNumbers) {
  TParamsManager* params = TParamsManager::GetInstance();
  params->SetParamsBool(u"Viewer.Monitor.Visible", true);
  EXPECT_EQ(params->GetParamsStr(u"Viewer.Monitor.Visible"), u"-1");
  EXPECT_TRUE(params->GetParamsBool(u"Viewer.Monitor.Visible"));
  // True is stored as the text "-1", so the same key read as an integer gives -1, not 1.
  EXPECT_EQ(params->GetParamsInt(u"Viewer.Monitor.Visible"), -1);
  params->SetParamsBool(u"Viewer.Monitor.Visible", false);
  EXPECT_EQ(params->GetParamsStr(u"Viewer.Monitor.Visible"), u"0");

  // The words true and false count in any letter case; other text is taken as a number, and
  // nonzero means true. "0.5" is true, so the number is not cut to an integer first, while "yes"
  // and "on" are neither word nor number and read as false.
  struct {
    const char16_t* Text;
    bool Expected;
  } const cases[] = {
      {u"True", true}, {u"true", true}, {u"TRUE", true}, {u"False", false}, {u"fALSE", false},
      {u"1", true},    {u"-1", true},   {u"2", true},    {u"0", false},     {u"", false},
      {u"yes", false}, {u"on", false},  {u"0.5", true},  {u"0.0", false},
  };
  for (const auto& c : cases) {
    params->SetParamsStr(u"Clinic.Schedule.Time.End.Skip", c.Text);
    EXPECT_EQ(params->GetParamsBool(u"Clinic.Schedule.Time.End.Skip"), c.Expected) << rtl::StringToUtf8(c.Text);
  }
}

TEST_F(ParamsManagerTest, ValuesWithQuotesOrEdgeBlanksComeBackUnchanged) {
  TParamsManager* params = TParamsManager::GetInstance();
  // Values that an ini reader could damage: blanks it might trim, quotes it might strip, a second
  // "=" after the one that ends the key, and letters outside ASCII. They are stored under K0 to
  // K4.
  const rtl::String values[] = {u" padded ", u"\"quoted\"", u"'single'", u"a=b", u"Поликлиника № 3"};
  for (size_t i = 0; i < std::size(values); ++i) params->SetParamsStr(u"K" + rtl::IntToStr(rtl::Integer(i)), values[i]);
  params->Save();
  TParamsManager* again = Reloaded();
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(again->GetParamsStr(u"K" + rtl::IntToStr(rtl::Integer(i))), values[i]);
}

TEST_F(ParamsManagerTest, FileWithoutMainSectionReadsDefaultsAndSaveCreatesIt) {
  WriteIni("[Other]\nClinic.Id=4\n");
  TParamsManager* params = TParamsManager::GetInstance();
  // The 4 stands under [Other], so it must not be found: only [Main] is searched.
  EXPECT_EQ(params->GetParamsInt(u"Clinic.Id"), 0);
  params->SetParamsInt(u"Options.Left", 100);
  params->Save();
  // The new section goes after the existing text, which stays as it was.
  EXPECT_EQ(ReadIni(), "[Other]\nClinic.Id=4\n[Main]\nOptions.Left=100\n");
}

TEST_F(ParamsManagerTest, MissingFileGivesEmptyStoreAndSaveWritesOneFile) {
  TParamsManager* params = TParamsManager::GetInstance();
  EXPECT_EQ(params->GetParamsStr(u"REST.url"), u"");
  params->SetParamsInt(u"Options.Top", 5);
  params->SetParamsInt(u"Options.Left", 6);
  params->Save();
  // New keys are written in the order they were set, not sorted: Top was set before Left.
  EXPECT_EQ(ReadIni(), "[Main]\nOptions.Top=5\nOptions.Left=6\n");
  EXPECT_EQ(Dir.EntryCount(), 1u) << "no temporary file stays behind";
}

// An installed program's folder need not be writable: the variable names the file.
TEST_F(ParamsManagerTest, TheSettingsVariableNamesTheFileReadAndWritten) {
  WriteIni("[Main]\nClinic.Id=1\n");
  Dir.Write("elsewhere.ini", "[Main]\nClinic.Id=7\n");
  ::setenv("CLINIC_DISPLAY_SETTINGS", rtl::StringToUtf8(Dir.File("elsewhere.ini")).c_str(), 1);
  // The store is built after the variable is set and saved before it is unset, so the test holds
  // whichever of the two moments looks up the name. The ids 7 and 1 tell which file was read.
  TParamsManager* params = Reloaded();
  EXPECT_EQ(params->GetParamsInt(u"Clinic.Id"), 7);
  params->SetParamsInt(u"Clinic.Id", 8);
  params->Save();
  ::unsetenv("CLINIC_DISPLAY_SETTINGS");
  EXPECT_EQ(Dir.Read("elsewhere.ini"), "[Main]\nClinic.Id=8\n");
  EXPECT_EQ(ReadIni(), "[Main]\nClinic.Id=1\n");
  EXPECT_EQ(Reloaded()->GetParamsInt(u"Clinic.Id"), 1);
}

TEST_F(ParamsManagerTest, FailedSaveIsLoggedAsAnError) {
  apptest::LogCapture log(u"TParamsManager", logging::Error);
  {
    // The executable's folder does not exist, so the file cannot be written there.
    sys::ScopedExecutablePath elsewhere(Dir.File("gone/viewer"), Dir.Path());
    // Must be made inside this scope, so that the store takes its file name from the missing
    // folder; it is freed before the scope ends.
    TParamsManager* params = Reloaded();
    params->SetParamsInt(u"Options.Left", 1);
    EXPECT_NO_THROW(params->Save());
    FreeStore();
  }
  // One message in all: loading from the missing folder is no error, only the failed save is.
  // ASSERT, because the next line reads element 0.
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_NE(log.Messages()[0].find(u"gone/viewer.ini"), rtl::String::npos) << rtl::StringToUtf8(log.Messages()[0]);
}

TEST_F(ParamsManagerTest, UnreadableFileIsLoggedAndNotReplaced) {
  // A directory under the file's name exists but cannot be read as a file, and unlike permission
  // bits this holds for root too.
  std::filesystem::create_directory(Dir.Native("viewer.ini"));
  apptest::LogCapture log(u"TParamsManager", logging::Error);
  TParamsManager* params = Reloaded();
  EXPECT_EQ(params->GetParamsInt(u"Clinic.Id"), 0);
  params->SetParamsInt(u"Clinic.Id", 1);
  params->Save();
  // A store that could not take in what stands under the name must not write its own few keys over
  // it.
  EXPECT_TRUE(std::filesystem::is_directory(Dir.Native("viewer.ini")));
  EXPECT_EQ(log.Containing(u"cannot read").size(), 1u);
}

TEST_F(ParamsManagerTest, KeyTheFileCannotHoldIsLoggedAndTheOthersAreSaved) {
  apptest::LogCapture log(u"TParamsManager", logging::Error);
  TParamsManager* params = TParamsManager::GetInstance();
  // A line that starts with "[" looks like a section header, and a line break in a value would
  // split it over two lines, so neither pair could be read back. Save leaves both out, logs each
  // once and still writes Clinic.Id.
  params->SetParamsStr(u"[Broken", u"1");
  params->SetParamsStr(u"Multi.Line", u"a\nb");
  params->SetParamsInt(u"Clinic.Id", 3);
  params->Save();
  EXPECT_EQ(ReadIni(), "[Main]\nClinic.Id=3\n");
  EXPECT_EQ(log.Containing(u"[Broken").size(), 1u);
  EXPECT_EQ(log.Containing(u"Multi.Line").size(), 1u);
}

}  // namespace
