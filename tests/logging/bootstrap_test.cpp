/*
 * Starts logging the way a program does at launch and checks the files and the root logger that
 * result. A test first puts in place what the start should find, such as an existing
 * bin/logging.cfg, then calls Start, which redirects the executable path and the current folder
 * and runs ConfigureLoggingFromFile. After that it looks at the configuration file beside the
 * executable, the log in the current folder and the captured debug output. The result lands in the
 * framework's default hierarchy, which is shared by the process, so it is reset after each test.
 */
#include "logging/bootstrap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "logging/configurator.h"
#include "logging/hierarchy.h"
#include "logging/layout_pattern.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "logging/rolling_file_appender.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/process.h"
#include "tests/support/temp_dir.h"

namespace logging {
namespace {

// The default configuration as it must stand on disk, line by line.
const char* const DefaultLines[] = {
    "logging.appender.logfile=TLogRollingFileAppender",
    "logging.appender.logfile.maxFileSize=10000KB",
    "logging.appender.logfile.maxBackupIndex=3",
    "logging.appender.logfile.append=true",
    "logging.appender.logfile.lockingModel=InterProcessLock",
    "logging.appender.logfile.fileName=app_logging.log",
    "logging.appender.logfile.layout=TLogPatternLayout",
    "logging.appender.logfile.layout.dateFormat=yyyy-mm-dd hh:nn:ss.zzz",
    "logging.appender.logfile.layout.pattern=%d %p [%c] (%h:%w:%a:%t) - %m%n",
    "",
    "logging.rootLogger=warn,logfile",
};

// Joins the lines with CRLF, the last one included, so a missing final line break in the written
// file counts as a difference.
std::string DefaultFile() {
  std::string Text;
  for (const char* Line : DefaultLines) Text += std::string(Line) + "\r\n";
  return Text;
}

// The program "lives" in bin/ and runs in work/, both in a temporary folder; the
// framework's default hierarchy is configured for the test and reset after it.
class LogBootstrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(Dir.Native("bin"));
    std::filesystem::create_directory(Dir.Native("work"));
  }
  void TearDown() override {
    // Closes the log files while the test's folders still exist.
    TLogBasicConfigurator::ResetConfiguration();
    // The path override ends only after the logs are closed. The temporary folder goes last,
    // because the fixture's members are destroyed after TearDown returns.
    Place.reset();
  }

  // The configuration is looked up beside the pretended executable, while the relative log name
  // resolves in work/. Keeping the two folders apart shows which one a path was built from. The
  // file "app" is not created; its folder is what matters.
  void Start(const std::string& ExecutableFolder = "bin") {
    Place = std::make_unique<sys::ScopedExecutablePath>(Dir.File(ExecutableFolder + "/app"), Dir.File("work"));
    ConfigureLoggingFromFile();
  }

  TLogLogger* Root() const { return TLogLogger::GetRootLogger(); }
  bool Exists(const std::string& Name) const { return std::filesystem::exists(Dir.Native(Name)); }

  TempDir Dir;
  std::unique_ptr<sys::ScopedExecutablePath> Place;
};

TEST_F(LogBootstrapTest, FirstStartWritesTheDefaultConfigurationByteExact) {
  Start();
  const std::string Written = Dir.Read("bin/logging.cfg");
  EXPECT_EQ(Written, DefaultFile());
  // The file is compared with the list above and with the program's own constant, so changing the
  // default text in one place alone is noticed.
  EXPECT_EQ(Written, std::string(DefaultLogConfigText));
  EXPECT_EQ(std::count(Written.begin(), Written.end(), '\n'), 11);
  EXPECT_EQ(DefaultLogConfigPath(), Dir.File("bin/logging.cfg"));
}

TEST_F(LogBootstrapTest, TheDefaultConfigurationWritesWarnAndAboveToTheRollingFile) {
  Start();
  // Created empty while the configuration is applied: the pattern layout has no header.
  ASSERT_TRUE(Exists("work/app_logging.log"));
  EXPECT_EQ(Dir.Read("work/app_logging.log"), "");

  EXPECT_EQ(Root()->Level(), logging::Warn);
  ASSERT_EQ(Root()->Appenders().size(), 1u);
  auto* Rolling = dynamic_cast<TLogRollingFileAppender*>(Root()->Appenders()[0].get());
  ASSERT_NE(Rolling, nullptr);
  EXPECT_EQ(Rolling->Name(), u"logfile");
  EXPECT_EQ(Rolling->FileName(), u"app_logging.log");
  // KB stands for 1024 bytes: 10000 * 1024 = 10240000.
  EXPECT_EQ(Rolling->MaxFileSize(), 10240000);
  EXPECT_EQ(Rolling->MaxBackupIndex(), 3);
  EXPECT_TRUE(Rolling->OpenAppend());
  EXPECT_EQ(Rolling->LockingModel(), u"InterProcessLock");
  auto* Layout = dynamic_cast<TLogPatternLayout*>(Rolling->Layout().get());
  ASSERT_NE(Layout, nullptr);
  EXPECT_EQ(Layout->Pattern(), u"%d %p [%c] (%h:%w:%a:%t) - %m%n");

  TLogLogger* Rest = TLogLogger::GetLogger(u"RestV2");
  // This logger has no level of its own and reports the root's warn, which is why the debug call
  // below leaves nothing in the file.
  EXPECT_EQ(Rest->Level(), logging::Warn);
  Rest->Debug(u"request sent");
  Rest->Error(u"no answer");
  const std::string Log = Dir.Read("work/app_logging.log");
  // The expression has to match the whole file, so a second line, such as one from the debug call,
  // would make it fail too.
  EXPECT_TRUE(std::regex_match(
      Log, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} error \[RestV2\] \(.*:.*:.*:\d+\) - no answer\r\n)")))
      << Log;
}

TEST_F(LogBootstrapTest, AnExistingConfigurationIsUsedAsItStands) {
  std::string Text = DefaultFile();
  // 15 is the length of "rootLogger=warn"; the rest of the text stays identical to the default.
  Text.replace(Text.find("rootLogger=warn"), 15, "rootLogger=debug");
  Dir.Write("bin/logging.cfg", Text);
  Start();
  EXPECT_EQ(Dir.Read("bin/logging.cfg"), Text);
  TLogLogger::GetLogger(u"TfrmDM")->Debug(u"dataset opened");
  EXPECT_NE(Dir.Read("work/app_logging.log").find(" debug [TfrmDM] "), std::string::npos);
}

TEST_F(LogBootstrapTest, AnEmptyConfigurationIsLeftAsItIs) {
  Dir.Write("bin/logging.cfg", "");
  // A level that the start is not expected to produce, so the debug found afterwards must come
  // from Start and cannot be left over from before.
  Root()->SetLevel(logging::Fatal);
  Start();
  EXPECT_EQ(Dir.Read("bin/logging.cfg"), "");
  EXPECT_EQ(Root()->Level(), logging::Debug);
  EXPECT_TRUE(Root()->Appenders().empty());
  EXPECT_FALSE(Exists("work/app_logging.log"));
}

TEST_F(LogBootstrapTest, AnExecutableFolderThatCannotTakeTheFileStillGetsTheDefaultConfiguration) {
  // A "folder" that is a file: nobody, root included, can write beside that executable.
  Dir.Write("blocker", "");
  sys::TDebugOutputCapture Capture;
  Start("blocker");
  ASSERT_FALSE(Capture.Texts().empty());
  // Only the beginning is compared, because the text after the dash gives the reason for the
  // failure and depends on the system.
  EXPECT_TRUE(rtl::StartsStr(
      u"error - Couldn't write default configuration file \"" + Dir.File("blocker/logging.cfg") + u"\" - ",
      Capture.Texts()[0]))
      << rtl::StringToUtf8(Capture.Texts()[0]);
  // The default configuration takes effect although it could not be stored: level, appender and
  // log file in work/ are as on a normal first start.
  EXPECT_EQ(Root()->Level(), logging::Warn);
  TLogLogger::GetLogger(u"THTTPSendEx")->Warn(u"retrying");
  EXPECT_NE(Dir.Read("work/app_logging.log").find(" warn [THTTPSendEx] "), std::string::npos);
}

TEST_F(LogBootstrapTest, ALogFileThatCannotBeCreatedLeavesTheProgramRunningWithoutIt) {
  // Something that is not a file already holds the log's name in the current folder.
  std::filesystem::create_directory(Dir.Native("work/app_logging.log"));
  sys::TDebugOutputCapture Capture;
  Start();
  ASSERT_FALSE(Capture.Texts().empty());
  EXPECT_TRUE(rtl::StartsStr(u"error - Couldn't create appender named \"logfile\" - ", Capture.Texts()[0]))
      << rtl::StringToUtf8(Capture.Texts()[0]);
  EXPECT_EQ(Dir.Read("bin/logging.cfg"), DefaultFile());
  // A failing appender does not undo the rest of the root logger's line. The level is applied, and
  // logging to a root without appenders simply writes nothing.
  EXPECT_EQ(Root()->Level(), logging::Warn);
  EXPECT_TRUE(Root()->Appenders().empty());
  EXPECT_NO_THROW(TLogLogger::GetLogger(u"RestV2")->Error(u"the error the program meant to report"));
}

}  // namespace
}  // namespace logging
