/*
 * Checks two handlers that receive an appender's own failures: one writes the first failure to the
 * debug output and drops the rest, the other swaps the failing appender for a backup in the
 * loggers it was given. The reports are read back through a debug output capture, so most checks
 * compare the exact text with its CRLF ending. The fallback tests share a fixture that sets up one
 * named logger and puts its settings back afterwards.
 */
#include "logging/error_handler.h"

#include <gtest/gtest.h>

#include "logging/error_handler_fallback.h"
#include "logging/hierarchy.h"
#include "tests/logging/appender_fixtures.h"

namespace logging {
namespace {

using testing::Event;
using testing::New;

TEST(LogErrorHandler, OnlyOnceReportsTheFirstErrorAndSwallowsTheRest) {
  sys::TDebugOutputCapture Output;
  auto Handler = New<TLogOnlyOnceErrorHandler>();
  EXPECT_FALSE(Handler->SeenError());
  // The code lands in parentheses before the exception's text, giving "(28) Stream write error".
  // The later calls differ in message and code and still add nothing, so it is the handler's
  // state, not repeated text, that silences them.
  Handler->Error(u"disk full", rtl::EWriteError(u"Stream write error"), 28);
  Handler->Error(u"second");
  Handler->Error(u"third", rtl::EWriteError(u"again"), 5);
  EXPECT_TRUE(Handler->SeenError());
  EXPECT_EQ(Output.Texts(), (std::vector<String>{u"error - disk full - (28) Stream write error\r\n"}));
}

TEST(LogErrorHandler, TwoAppenderProblemsGiveOneInternalEntry) {
  sys::TDebugOutputCapture Output;
  auto Appender = New<testing::TRecordingAppender>(u"rec");
  // With no layout each Append reports a problem to the handler the appender starts with. Two
  // appends leave one entry, so that handler is of the only-once kind.
  Appender->SetLayout(nullptr);
  Appender->Append(Event(logging::Warn, u"one"));
  Appender->Append(Event(logging::Warn, u"two"));
  EXPECT_TRUE(Appender->Texts.empty());
  EXPECT_EQ(Output.Texts(), (std::vector<String>{u"error - No layout set for appender named \"rec\"\r\n"}));
}

TEST(LogErrorHandler, SettersReportAtDebug) {
  // Needed for the debug entries to show: the last fallback test calls setters without this object
  // and captures only its error.
  testing::TInternalDebugging Debugging;
  sys::TDebugOutputCapture Output;
  auto Handler = New<TLogOnlyOnceErrorHandler>();
  auto Appender = New<testing::TRecordingAppender>(u"main");
  auto Backup = New<testing::TRecordingAppender>(u"spare");
  TLogLogger* Logger = TLogLogger::GetLogger(u"handler.setters");
  Handler->SetAppender(Appender.get());
  Handler->SetBackupAppender(Backup);
  Handler->SetLogger(Logger);
  EXPECT_EQ(Handler->Appender(), Appender.get());
  EXPECT_EQ(Handler->BackupAppender().get(), Backup.get());
  EXPECT_EQ(Handler->Logger(), Logger);
  EXPECT_EQ(Output.Texts(), (std::vector<String>{
                                u"debug - Setting appender \"main\" in error handler\r\n",
                                u"debug - Setting backup appender \"spare\" in error handler\r\n",
                                u"debug - Setting logger \"handler.setters\" in error handler\r\n",
                            }));
}

class LogFallbackErrorHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    Logger = TLogLogger::GetLogger(u"handler.fallback");
    Logger->SetAdditive(false);
    Logger->SetLevel(logging::Debug);
    Layout = New<testing::TTestLayout>();
    Primary = New<testing::TRecordingAppender>(u"primary", Layout);
    // Backup is not given the fixture's Layout, so making Layout fail later breaks Primary alone.
    Backup = New<testing::TRecordingAppender>(u"backup");
    Logger->AddAppender(Primary);
  }
  // The logger is found by name and not owned by the fixture, so its appenders, additivity and
  // level must be undone by hand or they would stay on it for later users of the name.
  void TearDown() override {
    Logger->RemoveAllAppenders();
    Logger->SetAdditive(true);
    Logger->SetLevel(nullptr);
  }

  TLogLogger* Logger = nullptr;
  rtl::RefPtr<testing::TTestLayout> Layout;
  rtl::RefPtr<testing::TRecordingAppender> Primary;
  rtl::RefPtr<testing::TRecordingAppender> Backup;
};

TEST_F(LogFallbackErrorHandler, ListsEachLoggerOnceAndSwapsTheAppenderOnEveryError) {
  testing::TInternalDebugging Debugging;
  sys::TDebugOutputCapture Output;
  TLogLogger* Other = TLogLogger::GetLogger(u"handler.fallback.other");
  auto Handler = New<TLogFallbackErrorHandler>();
  Handler->SetAppender(Primary.get());
  Handler->SetBackupAppender(Backup);
  Handler->SetLogger(Logger);
  Handler->SetLogger(Logger);
  Handler->SetLogger(Other);
  EXPECT_EQ(Handler->Loggers(), (std::vector<TLogLogger*>{Logger, Other}));
  // The loggers live in the list only; the single-logger getter stays null even after three
  // SetLogger calls.
  EXPECT_EQ(Handler->Logger(), nullptr);

  Handler->Error(u"broken", rtl::EWriteError(u"Stream write error"), 5);
  EXPECT_FALSE(Logger->IsAppender(Primary));
  EXPECT_TRUE(Logger->IsAppender(Backup));
  // Other never had Primary attached, yet it gets Backup too: being in the handler's list is
  // enough.
  EXPECT_TRUE(Other->IsAppender(Backup));
  const std::vector<String> Texts = Output.Texts();
  // Searched for rather than compared as a whole list, since other debug entries can sit in the
  // same capture.
  EXPECT_NE(std::find(Texts.begin(), Texts.end(), u"debug - Fallback on error broken - (5) Stream write error\r\n"),
            Texts.end());
  EXPECT_NE(std::find(Texts.begin(), Texts.end(),
                      u"debug - Fallback replacing \"primary\" with \"backup\" in logger \"handler.fallback\"\r\n"),
            Texts.end());
  // TearDown only clears the fixture's logger, so Backup would otherwise stay attached to this
  // one.
  Other->RemoveAllAppenders();
}

// The appender that fails hands its own event over to nobody, but the next event already
// goes to the backup; the failing appender may lose its last reference meanwhile.
TEST_F(LogFallbackErrorHandler, FailingAppenderIsReplacedWhileItIsWriting) {
  auto Handler = New<TLogFallbackErrorHandler>();
  Handler->SetAppender(Primary.get());
  Handler->SetBackupAppender(Backup);
  Handler->SetLogger(Logger);
  // Must come before the first entry; otherwise the appender's starting handler would take the
  // report and no swap would happen.
  Primary->SetErrorHandler(Handler);
  Layout->Fail = true;
  Primary = nullptr;  // the logger now holds the only reference

  Logger->Warn(u"lost");
  Logger->Warn(u"kept");
  EXPECT_TRUE(Logger->IsAppender(Backup));
  EXPECT_EQ(Logger->Appenders().size(), 1u);
  EXPECT_EQ(Backup->Texts, (std::vector<String>{u"warn - kept\r\n"}));
}

TEST_F(LogFallbackErrorHandler, WithoutAppenderOrBackupReportsAndChangesNothing) {
  sys::TDebugOutputCapture Output;
  auto Handler = New<TLogFallbackErrorHandler>();
  Handler->SetLogger(Logger);
  Handler->SetAppender(Primary.get());
  // Only the backup is missing here. The handler then writes the message as a plain error entry
  // and keeps Primary, so the logger is not left without an appender.
  Handler->Error(u"no backup");
  EXPECT_TRUE(Logger->IsAppender(Primary));
  EXPECT_EQ(Output.Texts(), (std::vector<String>{u"error - no backup\r\n"}));
}

TEST(LogErrorHandlerByName, FallbackHasItsLoggerListAndOnlyOnceStartsUnseen) {
  rtl::RefPtr<TLogFallbackErrorHandler> Fallback(
      static_cast<TLogFallbackErrorHandler*>(TLogFallbackErrorHandler::StaticClass()->Create()));
  // Create takes no constructor arguments, so the list must be usable straight after creation,
  // with no further set-up before the first SetLogger.
  Fallback->SetLogger(TLogLogger::GetLogger(u"handler.byname"));
  EXPECT_EQ(Fallback->Loggers().size(), 1u);
  rtl::RefPtr<TLogOnlyOnceErrorHandler> Once(
      static_cast<TLogOnlyOnceErrorHandler*>(TLogOnlyOnceErrorHandler::StaticClass()->Create()));
  EXPECT_FALSE(Once->SeenError());
}

}  // namespace
}  // namespace logging
