/*
 * Drives appenders from a single event up to real files and checks the order of the entry checks,
 * thresholds, error reporting, footers, encoding and locking. A test builds an appender, passes
 * events to Append and compares what came out: texts kept by the recording appender, bytes in a
 * stream or file, or messages caught by TDebugOutputCapture, which must exist before the call
 * whose message is expected. The fixture of the file tests supplies a temporary folder and one
 * layout. Header text and options count from the moment the file is opened, so the order of the
 * setup steps is part of what is tested.
 */
#include "logging/appender.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "logging/file_appender.h"
#include "logging/layout_pattern.h"
#include "logging/ndc.h"
#include "logging/null_appender.h"
#include "logging/ods_appender.h"
#include "logging/rolling_file_appender.h"
#include "logging/stream_appender.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/utf.h"
#include "tests/logging/appender_fixtures.h"
#include "tests/support/temp_dir.h"

namespace logging {
namespace {

using testing::Event;
using testing::New;

TEST(LogBooleanOption, ReadsTheFourWordsInAnyCaseAndKeepsTheDefaultOtherwise) {
  struct TCase {
    const char16_t* Value;
    bool Default;
    bool Expected;
  };
  // The four words are paired with the opposite default, so a parser that merely handed the
  // default back would fail: "no" with true must give false. "1" and " yes" fall back to their
  // default, since digits are not accepted and blanks are not trimmed.
  for (const TCase& C : {TCase{u"true", false, true}, TCase{u"YES", false, true}, TCase{u"False", true, false},
                         TCase{u"no", true, false}, TCase{u"", true, true}, TCase{u"", false, false},
                         TCase{u"1", false, false}, TCase{u" yes", false, false}})
    EXPECT_EQ(ParseBooleanOption(C.Value, C.Default), C.Expected) << rtl::StringToUtf8(C.Value);
}

// The entry order: threshold, then the closed flag, then the layout, then the filters,
// then the layout's text. Each step that refuses keeps the later ones from running.
TEST(LogAppenderEntry, ThresholdComesFirst) {
  sys::TDebugOutputCapture Output;
  auto Appender = New<testing::TRecordingAppender>(u"rec");
  Appender->SetOption(u"threshold", u"error");
  Appender->Close();  // a closed appender would warn; below the threshold nothing is said
  Appender->Append(Event(logging::Warn, u"below"));
  EXPECT_TRUE(Output.Texts().empty());
  // The comparison with the threshold is inclusive: an error event at threshold error gets past
  // the first check and then meets the closed flag, which produces the warning.
  Appender->Append(Event(logging::Error, u"at"));
  EXPECT_EQ(Output.Texts(), (std::vector<String>{u"warn - Not allowed to write to a closed appender\r\n"}));
  EXPECT_EQ(Appender->Texts, (std::vector<String>{u""}));  // only the (empty) footer
}

// Two refusals apply to this event, a closed appender and a missing layout, so the one message
// that appears tells which check runs first. The capture also covers Close, which must stay silent
// without a layout.
TEST(LogAppenderEntry, ClosedComesBeforeTheLayoutCheck) {
  sys::TDebugOutputCapture Output;
  auto Appender = New<testing::TRecordingAppender>(u"rec");
  Appender->SetLayout(nullptr);
  Appender->Close();
  Appender->Append(Event(logging::Error, u"m"));
  EXPECT_EQ(Output.Texts(), (std::vector<String>{u"warn - Not allowed to write to a closed appender\r\n"}));
}

TEST(LogAppenderEntry, LayoutCheckComesBeforeTheFilters) {
  sys::TDebugOutputCapture Output;
  auto Appender = New<testing::TRecordingAppender>(u"rec");
  // An accepting filter is used so that the layout check is the sole reason for the event to be
  // dropped; its counter shows whether it was consulted.
  auto Filter = New<testing::TFixedFilter>(fdAccept);
  Appender->AddFilter(Filter);
  Appender->SetLayout(nullptr);
  Appender->Append(Event(logging::Error, u"m"));
  EXPECT_EQ(Filter->Asked, 0);
  EXPECT_EQ(Output.Texts(), (std::vector<String>{u"error - No layout set for appender named \"rec\"\r\n"}));
}

TEST(LogAppenderEntry, FiltersComeBeforeTheLayoutText) {
  auto Layout = New<testing::TTestLayout>();
  auto Appender = New<testing::TRecordingAppender>(u"rec", Layout);
  auto Filter = New<testing::TFixedFilter>(fdDeny);
  Appender->AddFilter(Filter);
  Appender->Append(Event(logging::Error, u"m"));
  EXPECT_EQ(Filter->Asked, 1);
  // A denied event costs no formatting: the filter was asked once and the layout not at all.
  EXPECT_EQ(Layout->Formats, 0);
  // The same event passes once the filter is gone, which shows that the filter had stopped it and
  // that filters can be removed while the appender is in use.
  Appender->RemoveFilter(Filter);
  Appender->Append(Event(logging::Error, u"m"));
  EXPECT_EQ(Appender->Texts, (std::vector<String>{u"m\r\n"}));
}

TEST(LogAppender, ThresholdOptionNamesALevelExactly) {
  auto Appender = New<testing::TRecordingAppender>(u"rec");
  EXPECT_EQ(Appender->Threshold(), logging::All);
  Appender->SetOption(u"threshold", u"warn");
  EXPECT_EQ(Appender->Threshold(), logging::Warn);
  Appender->SetOption(u"threshold", u"");
  EXPECT_EQ(Appender->Threshold(), logging::Warn);
  // A name that matches no level is not ignored: the threshold drops from warn to all, so a
  // misspelt level lets more events through, not fewer. Capitals count as a mismatch here,
  // although the configurator takes "WARN" as a level for the root logger.
  Appender->SetOption(u"threshold", u"WARN");
  EXPECT_EQ(Appender->Threshold(), logging::All);
}

// A broken layout (or output) must not turn every logging call into an exception: the
// problem goes to the error handler once, the event is dropped, and the appender stays
// in service.
TEST(LogAppender, FormatErrorIsReportedOnceAndTheEventDropped) {
  sys::TDebugOutputCapture Output;
  auto Layout = New<testing::TTestLayout>();
  auto Appender = New<testing::TRecordingAppender>(u"rec", Layout);
  Layout->Fail = true;
  EXPECT_NO_THROW(Appender->Append(Event(logging::Error, u"one")));
  // The second failure leaves no trace of its own. Without that limit a broken layout would put
  // one message in the debug output for each logging call.
  EXPECT_NO_THROW(Appender->Append(Event(logging::Error, u"two")));
  EXPECT_TRUE(Appender->Texts.empty());
  EXPECT_EQ(Output.Texts(), (std::vector<String>{u"error - Appender \"rec\" could not write an entry: Format '%-q' "
                                                 u"invalid or incompatible with argument\r\n"}));
  // With the layout working again the same appender carries on without being reopened. "one" and
  // "two" are lost; they are not queued for later.
  Layout->Fail = false;
  Appender->Append(Event(logging::Error, u"three"));
  EXPECT_EQ(Appender->Texts, (std::vector<String>{u"three\r\n"}));
}

// The error the application is reporting reaches its caller even when the log is broken.
TEST(LogAppender, BrokenAppenderDoesNotReplaceTheCallersError) {
  // Loggers obtained this way belong to the framework's default hierarchy and outlive the test, so
  // whatever is changed on this one has to be undone at the end.
  TLogLogger* Logger = TLogLogger::GetLogger(u"appender.broken");
  auto Layout = New<testing::TTestLayout>();
  Layout->Fail = true;
  Logger->AddAppender(New<testing::TRecordingAppender>(u"rec", Layout));
  // Keeps the event from travelling on to the appenders of the loggers above, which could
  // otherwise add output of their own.
  Logger->SetAdditive(false);
  Logger->SetLevel(logging::Debug);
  sys::TDebugOutputCapture Output;
  try {
    try {
      throw rtl::EConvertError(u"the real problem");
    } catch (const rtl::Exception& E) {
      // The appender fails while the handler is still running. If its exception left this call, it
      // would take the place of the EConvertError and the rethrow below would not be reached.
      Logger->Error(u"while saving", &E);
      throw;
    }
  } catch (const rtl::EConvertError& E) {
    // The text is compared as well as the type, so a different EConvertError raised by the
    // formatting would not pass for the original.
    EXPECT_EQ(E.Message(), u"the real problem");
  }
  // Puts the shared logger back: no appenders, events passed upwards again, and a null level,
  // which makes it take its level from its parent.
  Logger->RemoveAllAppenders();
  Logger->SetAdditive(true);
  Logger->SetLevel(nullptr);
}

TEST(LogAppender, CloseWritesTheFooterOnceAndFreeingCloses) {
  auto Layout = New<testing::TTestLayout>();
  Layout->FooterText = u"</end>";
  auto Appender = New<testing::TRecordingAppender>(u"rec", Layout);
  Appender->Close();
  // A second Close must be harmless, because code may close an appender explicitly and its release
  // closes it again; the footer still appears once.
  Appender->Close();
  EXPECT_TRUE(Appender->Closed());
  EXPECT_EQ(Appender->Texts, (std::vector<String>{u"</end>"}));

  // The file appender lives in an inner block and is not closed by hand. Dropping the last
  // reference has to write the footer, or the file would be left incomplete.
  TempDir Dir;
  { auto File = New<TLogFileAppender>(u"file", Dir.File("f.log"), Layout); }
  EXPECT_EQ(Dir.Read("f.log"), "</end>");
}

TEST(LogAppender, MadeByCodeGetsASimpleLayoutAndByNameNone) {
  auto ByCode = New<TLogNullAppender>(u"null");
  ASSERT_TRUE(ByCode->Layout());
  EXPECT_EQ(ByCode->Layout()->Format(Event(logging::Info, u"m")), u"info - m\r\n");
  EXPECT_TRUE(ByCode->ErrorHandler());

  // Created through the class object, the appender has an error handler but no layout. One must be
  // set before use, or Append answers with the "No layout set" error seen in the entry tests.
  rtl::RefPtr<TLogNullAppender> ByName(static_cast<TLogNullAppender*>(TLogNullAppender::StaticClass()->Create()));
  EXPECT_FALSE(ByName->Layout());
  EXPECT_TRUE(ByName->ErrorHandler());
  EXPECT_EQ(ByName->Threshold(), logging::All);
  EXPECT_EQ(ByName->Name(), u"");
}

TEST(LogODSAppender, WritesEachTextToTheDebugOutput) {
  sys::TDebugOutputCapture Output;
  auto Appender = New<TLogODSAppender>(u"ods");
  Appender->Append(Event(logging::Info, u"first"));
  // Text outside Latin reaches the debug output unchanged, and two events make two separate texts
  // instead of being joined.
  Appender->Append(Event(logging::Fatal, u"второй"));
  EXPECT_EQ(Output.Texts(), (std::vector<String>{u"info - first\r\n", u"fatal - второй\r\n"}));
}

TEST(LogStreamAppender, AppendsUtf8WithoutSignatureAtTheStreamEnd) {
  auto Stream = rtl::MakeOwned<rtl::TMemoryStream>();
  // Ownership of the stream moves to the appender below, so this plain pointer is kept for looking
  // at the bytes. It is valid only as long as the appender holds the stream.
  rtl::TMemoryStream* Memory = Stream.get();
  Memory->WriteBuffer("head|", 5);
  Memory->SetPosition(0);  // the appender writes at the end wherever the position is
  auto Appender =
      New<TLogStreamAppender>(u"stream", New<testing::TTestLayout>(), rtl::Owned<rtl::TStream>(Stream.release()));
  Appender->Append(Event(logging::Info, u"Врач 😀"));
  // A high surrogate without its partner has no UTF-8 form. It is written as the replacement
  // character U+FFFD, bytes EF BF BD, and the entry is neither dropped nor cut short.
  Appender->Append(Event(logging::Info, String(u"lone ") + char16_t(0xD800)));
  const std::string Bytes(static_cast<const char*>(Memory->Memory()), static_cast<std::size_t>(Memory->Size()));
  EXPECT_EQ(Bytes, "head|Врач 😀\r\nlone \xEF\xBF\xBD\r\n");
}

// Pattern entries are encoded straight from their parts; the bytes must be those of the
// layout's text, also where a surrogate pair is split between parts or cut by a precision,
// and through the file appenders' locking and size counting.
TEST(LogStreamAppender, PatternEntriesAreTheUtf8OfTheLayoutsText) {
  // Time is frozen because every entry is formatted three times, by the two appenders and by the
  // direct Format call. With a running clock the %d parts could differ between them.
  rtl::VirtualClock Clock;
  rtl::ScopedClock UseClock(Clock);
  Clock.SetNow(rtl::EncodeDateTime(2024, 3, 5, 7, 8, 9, 45));
  TLogNDC::Remove();
  // The context holds a two-byte letter, so %x contributes non-ASCII text to the comparison.
  TLogNDC::Push(u"ctx ü");
  TempDir Dir;
  auto Memory = rtl::MakeOwned<rtl::TMemoryStream>();
  rtl::TMemoryStream* MemoryStream = Memory.get();
  auto Layout = New<TLogPatternLayout>();
  auto Stream = New<TLogStreamAppender>(u"stream", Layout, rtl::Owned<rtl::TStream>(Memory.release()));
  auto Rolling = New<TLogRollingFileAppender>(u"rolling", Dir.File("r.log"), Layout, false, InterProcessLock);
  // The limit lies far above what 8 patterns times 5 messages can write, so no rollover happens
  // and r.log keeps the whole run.
  Rolling->SetOption(u"maxFileSize", u"1000000");
  TLogLogger* Logger = TLogLogger::GetLogger(u"bytes.тест");
  // The two halves of 😀. Side by side they must become the four bytes F0 9F 98 80; encoded
  // separately they would turn into two replacement characters of three bytes each.
  const String High(1, char16_t(0xD83D));
  const String Low(1, char16_t(0xDE00));
  // The third pattern puts the low half right after %m, so the message ending in the high half
  // completes a pair across two parts. The precision patterns cut 😀 in the middle, and "[%-10"
  // ends inside a specifier.
  const std::vector<String> Patterns = {
      u"%d %p [%c] (%h:%w:%a:%t) - %m%n",
      u"%-12m|%5.2m|%.3c|%x%%%n",
      u"%m" + Low + u"x%n",
      u"%.1m|%.1m",
      u"%.1m",
      u"%C%10p%-4r%0:m%n",
      u"[%-10",
      u"%m%t ü%n",
  };
  const std::vector<String> Messages = {u"GET /api 200", u"Врач 😀", u"a" + High, Low + u"b", u"😀"};
  std::string Expected;
  for (const String& Pattern : Patterns)
    for (const String& Message : Messages) {
      Layout->SetPattern(Pattern);
      const TLogEvent Entry(logging::Info, Logger, Message);
      // Remembers where the stream stood, so that only the bytes of this entry are compared and a
      // mismatch names its pattern and message.
      const size_t Before = static_cast<size_t>(MemoryStream->Size());
      Stream->Append(Entry);
      Rolling->Append(Entry);
      const std::string Text = rtl::StringToUtf8(Layout->Format(Entry));
      // The buffer address is asked for after the write, because a memory stream may move its
      // buffer when it grows.
      const std::string Written(static_cast<const char*>(MemoryStream->Memory()) + Before,
                                static_cast<size_t>(MemoryStream->Size()) - Before);
      EXPECT_EQ(Written, Text) << rtl::StringToUtf8(Pattern) << " / " << rtl::StringToUtf8(Message);
      Expected += Text;
    }
  // The file is read while the rolling appender still has it open, so its entries must have
  // reached the file by the time Append returned.
  EXPECT_EQ(Dir.Read("r.log"), Expected);

  // Another kind of layout on the same appender is used as it is.
  Stream->SetLayout(New<testing::TTestLayout>());
  const size_t Before = static_cast<size_t>(MemoryStream->Size());
  Stream->Append(Event(logging::Info, u"plain"));
  EXPECT_EQ(std::string(static_cast<const char*>(MemoryStream->Memory()) + Before,
                        static_cast<size_t>(MemoryStream->Size()) - Before),
            "plain\r\n");
  // The context outlives the test; left in place, it would show up in the %x of later tests on
  // this thread.
  TLogNDC::Remove();
}

// Gives the file tests a temporary folder and one layout shared by the appenders they open.
// Appenders are locals of the test body, so they are released, and their files closed, before the
// fixture removes the folder. Open passes the layout along, and header text has to be set on it
// beforehand, since the header is written when the file is opened.
class LogFileAppender : public ::testing::Test {
 protected:
  TempDir Dir;
  rtl::RefPtr<testing::TTestLayout> Layout = New<testing::TTestLayout>();

  rtl::RefPtr<TLogFileAppender> Open(const std::string& Name, bool Append, const String& Model) {
    return New<TLogFileAppender>(u"file", Dir.File(Name), Layout, Append, Model);
  }
};

TEST_F(LogFileAppender, AppendKeepsTheFileAndOtherwiseItIsEmptied) {
  for (const char16_t* Model : {ExclusiveLock, InterProcessLock, MinimalLock}) {
    // Rewritten on each pass, so every locking model starts from the same content and not from
    // what the previous one left.
    Dir.Write("a.log", "old\r\n");
    {
      auto Appender = Open("a.log", true, Model);
      Appender->Append(Event(logging::Info, u"new"));
    }
    EXPECT_EQ(Dir.Read("a.log"), "old\r\nnew\r\n") << rtl::StringToUtf8(Model);
    {
      auto Appender = Open("a.log", false, Model);
      Appender->Append(Event(logging::Info, u"fresh"));
    }
    EXPECT_EQ(Dir.Read("a.log"), "fresh\r\n") << rtl::StringToUtf8(Model);
  }
}

// With appending off the minimal model empties the file at its first open only, not at
// every write (each write opens the file again).
TEST_F(LogFileAppender, MinimalLockWithoutAppendKeepsTheEntriesOfTheRun) {
  Dir.Write("m.log", "from an earlier run\r\n");
  Layout->HeaderText = u"[start]\r\n";
  // The header is already set here. It must appear once, above "one", although this model opens
  // the file anew for each of the three writes.
  auto Appender = Open("m.log", false, MinimalLock);
  for (const char16_t* Message : {u"one", u"two", u"three"}) Appender->Append(Event(logging::Info, Message));
  EXPECT_EQ(Dir.Read("m.log"), "[start]\r\none\r\ntwo\r\nthree\r\n");
}

TEST_F(LogFileAppender, HeaderAtOpenFooterAtClose) {
  Layout->HeaderText = u"<table>";
  Layout->FooterText = u"</table>";
  auto Appender = Open("h.log", false, ExclusiveLock);
  Appender->Append(Event(logging::Info, u"row"));
  Appender->Close();
  EXPECT_EQ(Dir.Read("h.log"), "<table>row\r\n</table>");
}

TEST_F(LogFileAppender, CreatesMissingFolders) {
  auto Appender = Open("deep/er/x.log", false, InterProcessLock);
  Appender->Append(Event(logging::Info, u"m"));
  EXPECT_EQ(Dir.Read("deep/er/x.log"), "m\r\n");
}

TEST_F(LogFileAppender, OptionsAsNamedAndOnlyTheTwoLockingModelValues) {
  auto Appender = New<TLogFileAppender>();
  Appender->SetLayout(Layout);
  EXPECT_EQ(Appender->LockingModel(), u"");
  Appender->SetOption(u"append", u"yes");
  EXPECT_TRUE(Appender->OpenAppend());
  // "maybe" is not one of the boolean words, so the current value serves as the default and append
  // stays true; it does not fall back to false.
  Appender->SetOption(u"append", u"maybe");
  EXPECT_TRUE(Appender->OpenAppend());
  Appender->SetOption(u"lockingModel", u"InterProcessLock");
  EXPECT_EQ(Appender->LockingModel(), InterProcessLock);
  // The option is stricter than the constructor: the minimal model can be passed in code but not
  // chosen by name. Case and trailing blanks count, and a refused value leaves the previous model
  // in force.
  for (const char16_t* Ignored : {u"MinimalLock", u"interprocesslock", u"ExclusiveLock "}) {
    Appender->SetOption(u"lockingModel", Ignored);
    EXPECT_EQ(Appender->LockingModel(), InterProcessLock);
  }
  Appender->SetOption(u"lockingModel", u"ExclusiveLock");
  EXPECT_EQ(Appender->LockingModel(), ExclusiveLock);
  // Setting the name opens the file at once, before there is an event to write. Options that
  // affect opening should therefore be set earlier.
  Appender->SetOption(u"fileName", Dir.File("o.log"));
  EXPECT_EQ(Appender->FileName(), Dir.File("o.log"));
  EXPECT_TRUE(rtl::FileExists(Dir.File("o.log")));
  Appender->SetOption(u"fileName", u"");  // an empty name changes nothing
  EXPECT_EQ(Appender->FileName(), Dir.File("o.log"));
}

// "fileName" before "append" first empties the file and then reopens it appending.
TEST_F(LogFileAppender, FileNameBeforeAppendEmptiesFirst) {
  Dir.Write("order.log", "old\r\n");
  auto Appender = New<TLogFileAppender>();
  Appender->SetLayout(Layout);
  Appender->SetOption(u"lockingModel", u"InterProcessLock");
  // Append is still off at this point, so the open triggered by the name erases "old". Turning
  // append on afterwards comes too late to save it.
  Appender->SetOption(u"fileName", Dir.File("order.log"));
  Appender->SetOption(u"append", u"true");
  Appender->Append(Event(logging::Info, u"new"));
  EXPECT_EQ(Dir.Read("order.log"), "new\r\n");
}

// A second writer under the exclusive model, or a file that cannot be made, raises the
// platform's file error to whoever set the name and leaves the appender without a file:
// later events are quietly dropped, the program goes on.
TEST_F(LogFileAppender, FileThatCannotBeOpenedFailsCleanly) {
  auto Holder = Open("x.log", true, ExclusiveLock);
  auto Second = New<TLogFileAppender>();
  Second->SetLayout(Layout);
  // The second writer asks for the shared model and is refused all the same: the exclusive holder
  // decides, not the newcomer.
  Second->SetOption(u"lockingModel", u"InterProcessLock");
  Second->SetOption(u"append", u"true");
  EXPECT_THROW(Second->SetOption(u"fileName", Dir.File("x.log")), rtl::EFOpenError);
  EXPECT_EQ(Second->FileName(), u"");
  EXPECT_NO_THROW(Second->Append(Event(logging::Info, u"dropped")));

  // With append off the file is to be created and not merely opened, so the same conflict surfaces
  // as EFCreateError instead of EFOpenError.
  EXPECT_THROW(Open("x.log", false, ExclusiveLock), rtl::EFCreateError);

  Dir.Write("plain", "a file, not a folder");
  auto Third = New<TLogFileAppender>();
  Third->SetLayout(Layout);
  EXPECT_THROW(Third->SetOption(u"fileName", Dir.File("plain/app_logging.log")), rtl::EFCreateError);
  EXPECT_NO_THROW(Third->Append(Event(logging::Info, u"dropped")));

  // The holder must be unaffected by the refused attempts on its file and keep writing to it.
  Holder->Append(Event(logging::Info, u"kept"));
  EXPECT_EQ(Dir.Read("x.log"), "kept\r\n");
}

TEST_F(LogFileAppender, SharedModelsOpenTogether) {
  auto First = Open("s.log", true, InterProcessLock);
  auto Second = Open("s.log", true, InterProcessLock);
  First->Append(Event(logging::Info, u"1"));
  Second->Append(Event(logging::Info, u"2"));
  // The first appender has to write at the current end of the file, not where its own last write
  // ended. That was offset 3, where the second appender's "2" now stands; writing there would
  // overwrite it.
  First->Append(Event(logging::Info, u"3"));
  EXPECT_EQ(Dir.Read("s.log"), "1\r\n2\r\n3\r\n");
}

// The lock file lives in the lock folder; a log of the same relative name in that folder
// must not be taken for it (its shared flock would make the mutex wait on itself).
TEST_F(LogFileAppender, LogInTheLockFolderDoesNotWaitOnItself) {
  const char* SavedRuntimeDir = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied because setenv may invalidate what getenv returned. After that the pointer
  // serves only to tell whether the variable was set.
  const std::string Saved = SavedRuntimeDir != nullptr ? SavedRuntimeDir : "";
  const String SavedDir = rtl::GetCurrentDir();
  ::setenv("XDG_RUNTIME_DIR", rtl::StringToUtf8(Dir.Path()).c_str(), 1);
  ASSERT_TRUE(rtl::SetCurrentDir(Dir.Path()));
  {
    // The relative name resolves to the lock folder, which is now also the current one. If log and
    // lock file were confused, the test would hang here instead of failing a check.
    auto Appender = New<TLogFileAppender>(u"file", u"app_logging.log", Layout, true, InterProcessLock);
    Appender->Append(Event(logging::Info, u"written"));
  }
  // Current folder and environment belong to the whole process, so both are restored before the
  // result is checked.
  rtl::SetCurrentDir(SavedDir);
  if (SavedRuntimeDir != nullptr)
    ::setenv("XDG_RUNTIME_DIR", Saved.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(Dir.Read("app_logging.log"), "written\r\n");
}

// A write error (here a full device) is reported once and the logging call returns.
TEST_F(LogFileAppender, WriteErrorIsReportedNotRaised) {
  if (!rtl::FileExists(u"/dev/full")) GTEST_SKIP() << "no /dev/full";
  sys::TDebugOutputCapture Output;
  // Opening this device succeeds and writing to it fails with "no space", so the error arises
  // inside Append and not when the name is set.
  auto Appender = New<TLogFileAppender>(u"full", u"/dev/full", Layout, true, InterProcessLock);
  EXPECT_NO_THROW(Appender->Append(Event(logging::Info, u"one")));
  EXPECT_NO_THROW(Appender->Append(Event(logging::Info, u"two")));
  EXPECT_EQ(Output.Texts(),
            (std::vector<String>{u"error - Appender \"full\" could not write an entry: Stream write error\r\n"}));
}

}  // namespace
}  // namespace logging
