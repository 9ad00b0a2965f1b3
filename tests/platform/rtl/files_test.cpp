/*
 * Checks the rtl file routines: splitting and expanding names, creating, copying, renaming and
 * measuring files, searching by mask and reading whole files. The name tables work on strings
 * alone, while the fixture tests work in a temporary folder that they fill through Make and read
 * back through Content. Those helpers use rtl's own whole-file routines, so a fault there shows up
 * in many tests at once. File and search operations report failure by their result, whereas the
 * whole-file calls throw.
 */
#include "platform/rtl/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "tests/support/temp_dir.h"

namespace {

using rtl::String;
using rtl::TBytes;

// Googletest builds a new fixture object for each test, so every test gets its own TempDir and may
// reuse names such as "f" or "src".
class FilesTest : public testing::Test {
 protected:
  String Path(const std::string& name) const { return FDir.File(name); }
  // The bytes are written as given, without conversion. Copying from begin to end keeps embedded
  // zero bytes, which the UTF-16 contents below rely on.
  void Make(const std::string& name, const std::string& content = "x") const {
    rtl::WriteAllBytes(Path(name), TBytes(content.begin(), content.end()));
  }
  std::string Content(const std::string& name) const {
    const TBytes bytes = rtl::ReadAllBytes(Path(name));
    return std::string(bytes.begin(), bytes.end());
  }

  TempDir FDir;
};

// --- names ---

struct NameCase {
  String (*function)(const String&);
  const char* name;
  String input;
  String expected;
};

// ExtractFilePath keeps the last slash and ExtractFileDir drops it, except at the root, where
// "/c.txt" gives "/" for both. An extension is looked for only after the last slash, so "/a.d/b"
// has none, while "b." has the extension ".". ExpandFileName gets absolute names here, which keeps
// the table independent of the current directory, and ".." at the root stays at the root.
TEST(FileNames, PartsOfANameTable) {
  const NameCase cases[] = {
      {rtl::ExtractFilePath, "ExtractFilePath", u"/a/b/c.txt", u"/a/b/"},
      {rtl::ExtractFilePath, "ExtractFilePath", u"c.txt", u""},
      {rtl::ExtractFilePath, "ExtractFilePath", u"/c.txt", u"/"},
      {rtl::ExtractFilePath, "ExtractFilePath", u"/a/b/", u"/a/b/"},
      {rtl::ExtractFileDir, "ExtractFileDir", u"/a/b/c.txt", u"/a/b"},
      {rtl::ExtractFileDir, "ExtractFileDir", u"/c.txt", u"/"},
      {rtl::ExtractFileDir, "ExtractFileDir", u"c.txt", u""},
      {rtl::ExtractFileName, "ExtractFileName", u"/a/b/c.txt", u"c.txt"},
      {rtl::ExtractFileName, "ExtractFileName", u"/a/b/", u""},
      {rtl::ExtractFileName, "ExtractFileName", u"c", u"c"},
      {rtl::ExtractFileExt, "ExtractFileExt", u"/a/b.tar.gz", u".gz"},
      {rtl::ExtractFileExt, "ExtractFileExt", u"/a.d/b", u""},
      {rtl::ExtractFileExt, "ExtractFileExt", u"b.", u"."},
      {rtl::IncludeTrailingPathDelimiter, "Include", u"/a", u"/a/"},
      {rtl::IncludeTrailingPathDelimiter, "Include", u"/a/", u"/a/"},
      {rtl::IncludeTrailingPathDelimiter, "Include", u"", u"/"},
      {rtl::ExcludeTrailingPathDelimiter, "Exclude", u"/a/", u"/a"},
      {rtl::ExcludeTrailingPathDelimiter, "Exclude", u"/a", u"/a"},
      {rtl::ExpandFileName, "ExpandFileName", u"/a/./b/../c", u"/a/c"},
      {rtl::ExpandFileName, "ExpandFileName", u"//a//b/", u"/a/b/"},
      {rtl::ExpandFileName, "ExpandFileName", u"/../..", u"/"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.function(c.input), c.expected) << c.name;
}

// A leading dot starts an extension too, so "/x/.profile" becomes "/x/.bak". The dot in the folder
// part of "/a.d/b" does not count, so ".x" is appended. An empty extension removes just the last
// one: "b.tar.gz" becomes "b.tar".
TEST(FileNames, ChangeFileExtReplacesOnlyTheLastExtensionOfTheNamePart) {
  struct Case {
    String name, ext, expected;
  };
  const Case cases[] = {
      {u"/a/b.txt", u".dfm", u"/a/b.dfm"},
      {u"/a/b", u".dfm", u"/a/b.dfm"},
      {u"/a.d/b", u".x", u"/a.d/b.x"},
      {u"b.tar.gz", u"", u"b.tar"},
      {u"b.txt", u"", u"b"},
      {u"/x/.profile", u".bak", u"/x/.bak"},
      {u"", u".x", u".x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rtl::ChangeFileExt(c.name, c.ext), c.expected) << testing::PrintToString(c.name);
}

TEST_F(FilesTest, ExpandFileNameResolvesAgainstTheCurrentDirectory) {
  // The current directory belongs to the whole process, so it is put back below for the tests that
  // run later.
  const String saved = rtl::GetCurrentDir();
  ASSERT_TRUE(rtl::SetCurrentDir(Path("")));
  // The folder is read back instead of taken from Path, because the system may spell it
  // differently, for example with symbolic links resolved.
  const String here = rtl::GetCurrentDir();
  EXPECT_EQ(rtl::ExpandFileName(u"x/../y.txt"), here + u"/y.txt");
  EXPECT_EQ(rtl::ExpandFileName(u"."), here);
  ASSERT_TRUE(rtl::SetCurrentDir(saved));
  EXPECT_FALSE(rtl::SetCurrentDir(Path("missing")));
}

// --- files and folders ---

TEST_F(FilesTest, ExistenceTellsFilesFromDirectories) {
  Make("f");
  ASSERT_TRUE(rtl::CreateDir(Path("d")));
  EXPECT_TRUE(rtl::FileExists(Path("f")));
  EXPECT_FALSE(rtl::FileExists(Path("d")));
  EXPECT_TRUE(rtl::DirectoryExists(Path("d")));
  EXPECT_FALSE(rtl::DirectoryExists(Path("f")));
  EXPECT_FALSE(rtl::FileExists(Path("none")));
  // DeleteFile refuses a folder, which leaves it in place for RemoveDir.
  EXPECT_FALSE(rtl::DeleteFile(Path("d")));
  EXPECT_TRUE(rtl::RemoveDir(Path("d")));
  EXPECT_TRUE(rtl::DeleteFile(Path("f")));
  EXPECT_FALSE(rtl::DeleteFile(Path("f")));
}

TEST_F(FilesTest, ForceDirectoriesCreatesEveryMissingLevel) {
  EXPECT_TRUE(rtl::ForceDirectories(Path("a/b/c/")));
  EXPECT_TRUE(rtl::DirectoryExists(Path("a/b/c")));
  EXPECT_TRUE(rtl::ForceDirectories(Path("a/b"))) << "an existing folder is success";
  Make("file");
  EXPECT_FALSE(rtl::ForceDirectories(Path("file/sub"))) << "a file is in the way";
  EXPECT_FALSE(rtl::ForceDirectories(u""));
}

TEST_F(FilesTest, CopyFileHonoursFailIfExistsAndNeverEmptiesTheSource) {
  Make("src", "new content");
  Make("dst", "old");
  // The last argument makes an existing target a failure: true keeps "old" in dst, false
  // overwrites it, and true still allows a new name.
  EXPECT_FALSE(rtl::CopyFile(Path("src"), Path("dst"), true));
  EXPECT_EQ(Content("dst"), "old");
  EXPECT_TRUE(rtl::CopyFile(Path("src"), Path("dst"), false));
  EXPECT_EQ(Content("dst"), "new content");
  EXPECT_TRUE(rtl::CopyFile(Path("src"), Path("fresh"), true));
  EXPECT_EQ(Content("fresh"), "new content");

  // Opening a target for writing usually empties it first, so copying a file onto itself would
  // destroy its content. The "./src" spelling shows that comparing the two names as strings is not
  // enough to notice this.
  EXPECT_FALSE(rtl::CopyFile(Path("src"), Path("src"), false));
  EXPECT_FALSE(rtl::CopyFile(Path("src"), Path("./src"), false));
  EXPECT_EQ(Content("src"), "new content");
  EXPECT_FALSE(rtl::CopyFile(Path("missing"), Path("other"), false));
  // A copy that fails for lack of a source must not leave an empty target behind.
  EXPECT_FALSE(rtl::FileExists(Path("other")));
}

TEST_F(FilesTest, RenameFileRefusesToReplaceAnExistingName) {
  Make("a", "A");
  Make("b", "B");
  // The POSIX rename call silently replaces an existing target file, so returning false here takes
  // an extra condition on top of it.
  EXPECT_FALSE(rtl::RenameFile(Path("a"), Path("b")));
  EXPECT_EQ(Content("b"), "B");
  EXPECT_TRUE(rtl::RenameFile(Path("a"), Path("c")));
  EXPECT_FALSE(rtl::FileExists(Path("a")));
  EXPECT_EQ(Content("c"), "A");
}

TEST_F(FilesTest, SizeAndAgeOfAFile) {
  Make("f", "12345");
  EXPECT_EQ(rtl::FileSize(Path("f")), 5);
  EXPECT_EQ(rtl::FileSize(Path("none")), -1);
  ASSERT_EQ(::chmod(FDir.Native("f").c_str(), 0644), 0);
  // UTIME_OMIT leaves the access time alone, so only the second entry, the modification time, is
  // set.
  struct timespec times[2] = {{0, UTIME_OMIT}, {86400 * 366, 0}};  // 1971-01-02 00:00 UTC
  ASSERT_EQ(::utimensat(AT_FDCWD, FDir.Native("f").c_str(), times, 0), 0);
  rtl::TDateTime age = 0;
  // A TDateTime counts days with the time of day as the fraction, and the Unix epoch is day 25569.
  // The expected age is therefore 25569 + 366 + 0.125 = 25935.125.
  ASSERT_TRUE(rtl::FileAge(Path("f"), age));
  // Local time: the test run pins TZ to Moscow (UTC+3 in 1971).
  EXPECT_NEAR(age, 25569.0 + 366 + 3.0 / 24, 1e-9);
  EXPECT_FALSE(rtl::FileAge(Path("none"), age));
}

// --- searching ---

std::vector<std::string> Found(const String& path, rtl::Integer attr) {
  std::vector<std::string> names;
  rtl::TSearchRec rec;
  // Zero means that rec holds an entry; any other result, at the first step or later, ends the
  // loop.
  for (rtl::Integer rc = rtl::FindFirst(path, attr, rec); rc == 0; rc = rtl::FindNext(rec)) {
    names.push_back(rtl::StringToUtf8(rec.Name));
  }
  rtl::FindClose(rec);
  // Directory order is up to the file system, so the names are sorted before they are compared
  // with fixed lists.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FilesTest, FindFirstMatchesAMaskAndSkipsFoldersUnlessAskedFor) {
  for (const char* name : {"base.ENU.dfm", "base.RUS.dfm", "base.DE.dfm", "base.ENGL.dfm", "base.ENU.dfm.bak",
                           "other.ENU.dfm", "Base.FRA.dfm", ".base.ENU.dfm"})
    Make(name);
  ASSERT_TRUE(rtl::CreateDir(Path("base.DIR.dfm")));

  using V = std::vector<std::string>;
  EXPECT_EQ(Found(Path("base.???.dfm"), rtl::faAnyFile & ~rtl::faDirectory), (V{"base.ENU.dfm", "base.RUS.dfm"}));
  EXPECT_EQ(Found(Path("base.???.dfm"), 0), (V{"base.ENU.dfm", "base.RUS.dfm"}));
  // Attributes add kinds of entries to the plain files and do not filter them out, so faDirectory
  // returns the folder as well as both files.
  EXPECT_EQ(Found(Path("base.???.dfm"), rtl::faDirectory), (V{"base.DIR.dfm", "base.ENU.dfm", "base.RUS.dfm"}));
  EXPECT_EQ(Found(Path("*.ENU.*"), 0), (V{"base.ENU.dfm", "base.ENU.dfm.bak", "other.ENU.dfm"}));
  EXPECT_EQ(Found(Path(".*"), rtl::faHidden), (V{".base.ENU.dfm"})) << "\".\" and \"..\" never appear";
}

TEST_F(FilesTest, FindFirstDescribesTheEntryAndReportsMisses) {
  Make("one.txt", "12345");
  rtl::TSearchRec rec;
  ASSERT_EQ(rtl::FindFirst(Path("*.txt"), rtl::faAnyFile, rec), 0);
  EXPECT_EQ(rec.Name, u"one.txt");
  EXPECT_EQ(rec.Size, 5);
  EXPECT_EQ(rec.Attr & rtl::faDirectory, 0);
  // Day 40000 falls in 2009, so this tells a real timestamp from a zero one without knowing the
  // exact time.
  EXPECT_GT(rec.Time, 40000.0);
  EXPECT_NE(rtl::FindNext(rec), 0);
  rtl::FindClose(rec);

  EXPECT_NE(rtl::FindFirst(Path("*.none"), rtl::faAnyFile, rec), 0);
  // A missing folder gives a non-zero result like a mask without matches, not an exception.
  EXPECT_NE(rtl::FindFirst(Path("missing/*"), rtl::faAnyFile, rec), 0);
  rtl::FindClose(rec);
}

// --- whole files ---

TEST_F(FilesTest, ReadFileTextHonoursSignaturesAndDefaultsToUtf8) {
  struct Case {
    const char* label;
    std::string bytes;
  };
  // Every row encodes the same two characters, so one expected string also proves that the
  // signature is not part of the text. The UTF-16 rows pass the length 6 because they contain zero
  // bytes, where a string built from the bare literal would stop.
  const Case cases[] = {
      {"plain utf-8", "\xD0\x96x"},
      {"utf-8 signature", "\xEF\xBB\xBF\xD0\x96x"},
      {"utf-16le signature", std::string("\xFF\xFE\x16\x04x\0", 6)},
      {"utf-16be signature", std::string("\xFE\xFF\x04\x16\0x", 6)},
  };
  for (const auto& c : cases) {
    Make("t.txt", c.bytes);
    EXPECT_EQ(rtl::ReadFileText(Path("t.txt")), u"Жx") << c.label;
  }
  EXPECT_THROW(rtl::ReadFileText(Path("missing.txt")), rtl::EFOpenError);
  EXPECT_THROW(rtl::WriteAllBytes(Path("no/such.bin"), TBytes{1}), rtl::EFCreateError);
}

}  // namespace
