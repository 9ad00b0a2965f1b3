/*
 * Exercises TIniFile against real files in a temporary folder: most tests seed exact bytes, call
 * the class and compare the bytes or values that result. A write is saved at once, so the file can
 * be checked right after it with no flush. Saving edits the existing text, which keeps comments,
 * order and line breaks, and goes through a temporary file beside the original that then replaces
 * it. Later tests break that path at different points and check that the original survives.
 */
#include "platform/sys/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/rtl/string_list.h"
#include "platform/sys/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace {

using rtl::String;

std::vector<String> Lines(rtl::TStrings& list) {
  std::vector<String> lines;
  for (rtl::Integer i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  return lines;
}

// Tests compare the saved file with this text byte for byte, so a change here has to be repeated
// in their expectations. It mixes blanks around "=", comments inside and between sections, and
// CRLF line ends.
const char* const SampleIni =
    "; settings written by hand\r\n"
    "[Main]\r\n"
    "REST.url = http://clinic.local/\r\n"
    "; the clinic we show\r\n"
    "Clinic.Id=7\r\n"
    "Hand.Edited=keep me\r\n"
    "\r\n"
    "; viewer settings follow\r\n"
    "[Viewer]\r\n"
    "Slide.Interval=10\r\n";

class IniFileTest : public testing::Test {
 protected:
  // Declared before FFileName, whose initializer calls it.
  TempDir FDir;
  String FFileName = FDir.File("app.ini");
};

TEST_F(IniFileTest, WritesKeepOrderCommentsUnknownKeysAndLineBreaks) {
  FDir.Write("app.ini", SampleIni);
  sys::TIniFile ini(FFileName);
  ini.WriteString(u"main", u"clinic.id", u"12");         // replaced where it stands, file spelling kept
  ini.WriteString(u"Main", u"Viewer.Monitor", u"1");     // appended after the section's last key
  ini.WriteString(u"Options", u"Options.Left", u"-20");  // new section at the end
  // The new key goes after Hand.Edited and not after the blank line and comment, which stay with
  // [Viewer]. Added lines take the file's CRLF.
  EXPECT_EQ(FDir.Read("app.ini"),
            "; settings written by hand\r\n"
            "[Main]\r\n"
            "REST.url = http://clinic.local/\r\n"
            "; the clinic we show\r\n"
            "Clinic.Id=12\r\n"
            "Hand.Edited=keep me\r\n"
            "Viewer.Monitor=1\r\n"
            "\r\n"
            "; viewer settings follow\r\n"
            "[Viewer]\r\n"
            "Slide.Interval=10\r\n"
            "[Options]\r\n"
            "Options.Left=-20\r\n");
}

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase) {
  FDir.Write("app.ini", SampleIni);
  sys::TIniFile ini(FFileName);
  EXPECT_EQ(ini.ReadString(u"MAIN", u"clinic.id", u"?"), u"7");
  EXPECT_EQ(ini.ReadString(u"main", u"REST.URL", u"?"), u"http://clinic.local/");
  EXPECT_EQ(ini.ReadString(u"Main", u"Missing", u"default"), u"default");
  EXPECT_EQ(ini.ReadString(u"Nowhere", u"Clinic.Id", u"default"), u"default");
  EXPECT_TRUE(ini.ValueExists(u"VIEWER", u"slide.interval"));
  EXPECT_TRUE(ini.SectionExists(u"viewer"));
  EXPECT_FALSE(ini.SectionExists(u"Options"));
}

TEST_F(IniFileTest, SectionReadsInFileOrder) {
  // Holds a byte order mark, a repeated key and an empty value. The mark must not hide the first
  // header, the first b wins in both listings, and c is listed although it is empty. Values come
  // back without their quotes and the blanks around "=".
  FDir.Write("app.ini", "\xEF\xBB\xBF[Main]\nb=2\na = \"quoted\"\nb=shadowed\nc=\n[Other]\nx=1\n");
  sys::TIniFile ini(FFileName);
  rtl::TStringList list;
  ini.ReadSectionValues(u"main", &list);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"b=2", u"a=quoted", u"c="}));
  ini.ReadSection(u"Main", &list);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"b", u"a", u"c"}));
  ini.ReadSections(&list);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"Main", u"Other"}));
}

TEST_F(IniFileTest, MissingFileOrSectionReadsEmptyAndFirstWriteCreatesTheFile) {
  sys::TIniFile ini(FFileName);
  rtl::TStringList list;
  // Shows that the list is emptied even when there is no file to read.
  list.Add(u"stale");
  ini.ReadSectionValues(u"Main", &list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(std::filesystem::exists(FDir.Native("app.ini")));
  ini.WriteString(u"Main", u"Clinic.Id", u"3");
  EXPECT_EQ(FDir.Read("app.ini"), "[Main]\nClinic.Id=3\n");
}

TEST_F(IniFileTest, QuotedValuesReadBackAsWritten) {
  struct Case {
    String Value;
    std::string Stored;
  };
  // Reading strips one matching outer pair of quotes and the blanks at the ends, so writing adds a
  // pair of double quotes where a value would lose something. 'single' is stored inside such a
  // pair. A lone quote or two different quotes form no pair and are stored as they are.
  const Case cases[] = {
      {u"plain", "plain"},
      {u"'single'", "\"'single'\""},
      {u"\"double\"", "\"\"double\"\""},
      {u"\"", "\""},
      {u"'mixed\"", "'mixed\""},
      {u"\"a\" and \"b\"", "\"\"a\" and \"b\"\""},
      {u"  padded ", "\"  padded \""},
      {u"", ""},
      {u"10,1", "10,1"},
  };
  sys::TIniFile ini(FFileName);
  for (const Case& c : cases) {
    ini.WriteString(u"S", u"K", c.Value);
    EXPECT_EQ(FDir.Read("app.ini"), "[S]\nK=" + c.Stored + "\n") << rtl::StringToUtf8(c.Value);
    EXPECT_EQ(ini.ReadString(u"S", u"K", u"?"), c.Value);
  }
  // Replaces the file behind the open object, whose next reads must show the new content. Single
  // quotes are stripped as well, and of two pairs only the outer one goes.
  FDir.Write("app.ini", "[S]\nA='one pair'\nB=\"\"two pairs\"\"\n");
  EXPECT_EQ(ini.ReadString(u"S", u"A", u""), u"one pair");
  EXPECT_EQ(ini.ReadString(u"S", u"B", u""), u"\"two pairs\"");
}

TEST_F(IniFileTest, TypedValues) {
  // Both $ and 0x introduce hexadecimal. 12a is refused as a whole and not read as 12. As a flag,
  // a number other than zero is true, so -1 counts as true.
  FDir.Write("app.ini", "[S]\nHex=$1F\nCHex=0x10\nBad=12a\nNeg=-5\nYes=-1\nNo=0\nWord=True\n");
  sys::TIniFile ini(FFileName);
  EXPECT_EQ(ini.ReadInteger(u"S", u"Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger(u"S", u"CHex", 0), 16);
  EXPECT_EQ(ini.ReadInteger(u"S", u"Bad", 99), 99);
  EXPECT_EQ(ini.ReadInteger(u"S", u"Neg", 0), -5);
  EXPECT_TRUE(ini.ReadBool(u"S", u"Yes", false));
  EXPECT_FALSE(ini.ReadBool(u"S", u"No", true));
  EXPECT_TRUE(ini.ReadBool(u"S", u"Word", true));  // not a number: the default
  EXPECT_FALSE(ini.ReadBool(u"S", u"Word", false));
  ini.WriteBool(u"S", u"Flag", true);
  ini.WriteInteger(u"S", u"Count", -42);
  EXPECT_EQ(ini.ReadString(u"S", u"Flag", u""), u"1");
  EXPECT_EQ(ini.ReadInteger(u"S", u"Count", 0), -42);
}

TEST_F(IniFileTest, EraseSectionAndDeleteKeyKeepTheRest) {
  FDir.Write("app.ini", SampleIni);
  sys::TIniFile ini(FFileName);
  ini.DeleteKey(u"Main", u"HAND.EDITED");
  // Takes the header and its keys, but the comment above the header belongs to the text before it
  // and stays. Erasing a section that does not exist changes nothing.
  ini.EraseSection(u"viewer");
  ini.EraseSection(u"NotThere");
  EXPECT_EQ(FDir.Read("app.ini"),
            "; settings written by hand\r\n"
            "[Main]\r\n"
            "REST.url = http://clinic.local/\r\n"
            "; the clinic we show\r\n"
            "Clinic.Id=7\r\n"
            "\r\n"
            "; viewer settings follow\r\n");
}

TEST_F(IniFileTest, FailedSaveRaisesWithTheFileName) {
  FDir.Write("plain-file", "x");
  // One parent folder is missing and the other is a plain file. Neither target exists, so there is
  // nothing to load and the error can only come from saving.
  std::vector<String> fileNames{FDir.File("missing-folder/app.ini"), FDir.File("plain-file/app.ini")};
  // Permissions do not stop root, so the read-only folder counts only for other users.
  std::filesystem::create_directory(FDir.Native("read-only"));
  // Without write permission on the folder, no file can be created in it.
  std::filesystem::permissions(FDir.Native("read-only"), std::filesystem::perms(0555));
  if (geteuid() != 0) fileNames.push_back(FDir.File("read-only/app.ini"));
  for (const String& fileName : fileNames) {
    sys::TIniFile ini(fileName);
    try {
      ini.WriteString(u"Main", u"Clinic.Id", u"1");
      ADD_FAILURE() << "no exception for " << rtl::StringToUtf8(fileName);
    } catch (const sys::EIniFileException& e) {
      EXPECT_NE(e.Message().find(fileName), String::npos) << e.what();
    }
  }
}

// A read that fails falls back to the default, but a write must raise. Taking the failure for an
// empty file would replace the existing content with the single new key.
TEST_F(IniFileTest, WriteToAnUnreadableFileRaisesInsteadOfReplacingIt) {
  std::filesystem::create_directory(FDir.Native("app.ini"));  // exists, but read(2) fails
  sys::TIniFile ini(FFileName);
  EXPECT_EQ(ini.ReadString(u"Main", u"Clinic.Id", u"none"), u"none");
  EXPECT_THROW(ini.WriteString(u"Main", u"Clinic.Id", u"1"), sys::EIniFileException);
  EXPECT_TRUE(std::filesystem::is_directory(FDir.Native("app.ini")));
}

TEST_F(IniFileTest, NamesAndValuesThatWouldBreakTheFileAreRefused) {
  FDir.Write("app.ini", SampleIni);
  sys::TIniFile ini(FFileName);
  // Each name would read back differently: "=" ends the key early, "]" ends the header, a leading
  // "[" or ";" turns the key into a header or comment, a line break starts a new line, and blanks
  // at the ends are trimmed.
  const std::pair<String, String> badNames[] = {{u"Main", u""},        {u"Main", u"a=b"},   {u"Main", u"x\ny"},
                                                {u"", u"Key"},         {u"Ma]in", u"Key"},  {u"Main", u"[Key"},
                                                {u"Main", u" padded"}, {u"Main", u";note"}, {u"Ma\r\nin", u"Key"}};
  for (const auto& [section, key] : badNames)
    EXPECT_THROW(ini.WriteString(section, key, u"v"), sys::EIniFileException) << rtl::StringToUtf8(key);
  // Unrefused, the second line of this value would open a section of its own.
  EXPECT_THROW(ini.WriteString(u"Main", u"Key", u"line\r\n[Injected]"), sys::EIniFileException);
  EXPECT_EQ(FDir.Read("app.ini"), SampleIni);
}

TEST_F(IniFileTest, SaveInterruptedBeforeTheRenameLeavesTheOriginalIntact) {
  FDir.Write("app.ini", SampleIni);
  struct Crash {};
  String seenTemp;
  // The hook runs once the temporary file is written and before it replaces the original. Throwing
  // there imitates a save cut short at its last step.
  auto previous = sys::SetBeforeReplaceHookForTest([&](const String& temp, const String&) {
    seenTemp = temp;
    throw Crash();
  });
  sys::TIniFile ini(FFileName);
  EXPECT_THROW(ini.WriteString(u"Main", u"Clinic.Id", u"99"), Crash);
  // Removed before the write below, which shows that the same object can still save after the
  // failure.
  sys::SetBeforeReplaceHookForTest(previous);

  EXPECT_NE(seenTemp.find(FDir.Path()), String::npos) << "the temporary file lies beside the original";
  EXPECT_EQ(FDir.Read("app.ini"), SampleIni);
  EXPECT_EQ(FDir.EntryCount(), 1u) << "no temporary file is left behind";
  ini.WriteString(u"Main", u"Clinic.Id", u"99");
  EXPECT_EQ(ini.ReadString(u"Main", u"Clinic.Id", u""), u"99");
}

TEST_F(IniFileTest, SaveKeepsPermissionsAndWritesThroughASymbolicLink) {
  FDir.Write("real.ini", "[Main]\nA=1\n");
  std::filesystem::permissions(FDir.Native("real.ini"), std::filesystem::perms(0640));
  // Replacing app.ini itself would turn the link into a plain file and leave real.ini at its old
  // value, so the save has to work on the link's target. The new file must also take over the 0640
  // mode.
  std::filesystem::create_symlink(FDir.Native("real.ini"), FDir.Native("app.ini"));
  sys::TIniFile(FFileName).WriteString(u"Main", u"A", u"2");
  EXPECT_TRUE(std::filesystem::is_symlink(FDir.Native("app.ini")));
  EXPECT_EQ(FDir.Read("real.ini"), "[Main]\nA=2\n");
  EXPECT_EQ(std::filesystem::status(FDir.Native("real.ini")).permissions(), std::filesystem::perms(0640));
}

// Section names are trimmed before lookup, so the second write finds [Main] and adds no second
// header. A name of blanks alone trims to nothing and is refused.
TEST_F(IniFileTest, SectionNamesWithBlanksAtTheEndsAreTheTrimmedSection) {
  sys::TIniFile ini(FFileName);
  ini.WriteString(u" Main ", u"A", u"1");
  ini.WriteString(u" Main ", u"A", u"2");
  ini.WriteString(u"Main\t", u"B", u"3");
  EXPECT_EQ(FDir.Read("app.ini"), "[Main]\nA=2\nB=3\n");
  EXPECT_EQ(ini.ReadString(u" Main ", u"A", u""), u"2");
  EXPECT_TRUE(ini.SectionExists(u"  Main"));
  EXPECT_THROW(ini.WriteString(u"   ", u"A", u"1"), sys::EIniFileException);
}

TEST_F(IniFileTest, StaleTemporaryFilesOfTheFileGoOnTheNextLoadOrSave) {
  // What crashed saves of app.ini left, beside files that only look alike.
  const std::string stale[] = {"app.ini.tmp0123456789ab", "app.ini.tmpffffffffffff"};
  const std::string kept[] = {
      "app.ini.tmp0123456789ac",   // fresh: a save may be running now
      "other.ini.tmp0123456789ab",  // another file's
      "app.ini.tmp0123456789a",     // too short
      "app.ini.tmp0123456789abc",   // too long
      "app.ini.tmp0123456789AB",    // not our digits
      "app.ini.bak",
  };
  // Sets the modification time five minutes back, which is old enough to count as abandoned. It
  // has to follow the write, which would make the file fresh again.
  const auto age = [&](const std::string& name) {
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    std::filesystem::last_write_time(FDir.Native(name), old);
  };
  const auto plant = [&] {
    for (const std::string& name : stale) {
      FDir.Write(name, "[Main]\nA=");
      age(name);
    }
    for (const std::string& name : kept) {
      FDir.Write(name, "x");
      if (name != "app.ini.tmp0123456789ac") age(name);
    }
    // A folder of the pattern is not a file a save made.
    std::filesystem::create_directory(FDir.Native("app.ini.tmpaaaaaaaaaaaa"));
    // Aged like the stale files, so that it survives for being a folder and not for being new.
    std::filesystem::last_write_time(FDir.Native("app.ini.tmpaaaaaaaaaaaa"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  };
  const auto entries = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FDir.Native("")))
      names.insert(entry.path().filename().string());
    return names;
  };
  // What must remain: the look-alikes, the file itself and the folder. Comparing whole sets
  // catches both a leftover and a wrongly removed file.
  std::set<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert({"app.ini", "app.ini.tmpaaaaaaaaaaaa"});

  FDir.Write("app.ini", "[Main]\nA=1\n");
  plant();
  EXPECT_EQ(sys::TIniFile(FFileName).ReadString(u"Main", u"A", u""), u"1");
  EXPECT_EQ(entries(), expected) << "loading cleans";

  // The load above has removed the stale files, so they are planted again for the save.
  plant();
  sys::TIniFile(FFileName).WriteString(u"Main", u"A", u"2");
  EXPECT_EQ(entries(), expected) << "saving cleans";
  EXPECT_EQ(FDir.Read("app.ini"), "[Main]\nA=2\n");
}

}  // namespace
