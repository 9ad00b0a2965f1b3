#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "logging/rolling_file_appender.h"
#include "platform/rtl/files.h"
#include "tests/logging/appender_fixtures.h"
#include "tests/support/temp_dir.h"

namespace logging {
namespace {

using testing::Event;
using testing::New;

TEST(LogRollingOptions, MaxFileSizeIsA64BitByteCount) {
  struct TCase {
    const char16_t* Value;
    rtl::Int64 Expected;
  };
  for (const TCase& C : {
           TCase{u"10000KB", 10240000},
           TCase{u"1MB", 1048576},
           TCase{u"500", 500},
           TCase{u"10kb", 10485760},
           TCase{u"0KB", 10485760},
           TCase{u"0", 10485760},
           TCase{u"2GB", 2147483648LL},
           TCase{u"4GB", 4294967296LL},
           TCase{u"3000000000", 3000000000LL},
           TCase{u"-5", 10485760},
           TCase{u"KB", 10485760},
           TCase{u"lots", 10485760},
           TCase{u"99999999999GB", 10485760},
       })
    EXPECT_EQ(TLogRollingFileAppender::ParseFileSize(C.Value), C.Expected) << rtl::StringToUtf8(C.Value);

  auto Appender = New<TLogRollingFileAppender>();
  EXPECT_EQ(Appender->MaxFileSize(), 10485760);
  EXPECT_EQ(Appender->MaxBackupIndex(), 1);
  Appender->SetOption(u"maxFileSize", u"4GB");
  EXPECT_EQ(Appender->MaxFileSize(), 4294967296LL);
  Appender->SetOption(u"maxFileSize", u"");
  EXPECT_EQ(Appender->MaxFileSize(), 4294967296LL);
  Appender->SetOption(u"maxBackupIndex", u"3");
  EXPECT_EQ(Appender->MaxBackupIndex(), 3);
  Appender->SetOption(u"maxBackupIndex", u"three");
  EXPECT_EQ(Appender->MaxBackupIndex(), 1);
}

// An appender made by class name starts from Init: the only-once error handler, 10485760
// bytes and one backup, so it neither crashes on its first problem nor rolls at every write.
TEST(LogRollingByName, StartsFromTheInitDefaults) {
  TempDir Dir;
  sys::TDebugOutputCapture Output;
  rtl::RefPtr<TLogRollingFileAppender> Appender(
      static_cast<TLogRollingFileAppender*>(TLogRollingFileAppender::StaticClass()->Create()));
  EXPECT_TRUE(Appender->ErrorHandler());
  EXPECT_FALSE(Appender->Layout());
  EXPECT_EQ(Appender->MaxFileSize(), 10485760);
  EXPECT_EQ(Appender->MaxBackupIndex(), 1);
  EXPECT_EQ(Appender->LockingModel(), u"");
  Appender->SetOption(u"fileName", Dir.File("n.log"));
  Appender->Append(Event(logging::Info, u"no layout"));
  EXPECT_EQ(Output.Texts().size(), 1u);

  Appender->SetLayout(New<testing::TTestLayout>());
  for (int I = 0; I < 3; ++I) Appender->Append(Event(logging::Info, u"entry"));
  EXPECT_EQ(Dir.Read("n.log"), "entry\r\nentry\r\nentry\r\n");
  EXPECT_FALSE(rtl::FileExists(Dir.File("n.log.1")));
}

class LogRollingModel : public ::testing::TestWithParam<const char16_t*> {
 protected:
  TempDir Dir;
  rtl::RefPtr<testing::TTestLayout> Layout = New<testing::TTestLayout>();

  rtl::RefPtr<TLogRollingFileAppender> Open(bool Append, rtl::Int64 MaxFileSize, rtl::Integer MaxBackupIndex) {
    return New<TLogRollingFileAppender>(u"roll", Dir.File("log"), Layout, Append, GetParam(), MaxFileSize,
                                        MaxBackupIndex);
  }
  static String Entry(int I) { return u"e" + rtl::String(1, u'0' + I / 10) + rtl::String(1, u'0' + I % 10); }
  static std::string Entries(int From, int To) {
    std::string Result;
    for (int I = From; I <= To; ++I) Result += rtl::StringToUtf8(Entry(I)) + "\r\n";
    return Result;
  }
};

TEST_P(LogRollingModel, RollOverShiftsEveryBackupAndTheCrossingWriteOpensTheFreshFile) {
  Dir.Write("log", "current\r\n");
  Dir.Write("log.1", "one");
  Dir.Write("log.2", "two");
  Dir.Write("log.3", "three");
  auto Appender = Open(true, 12, 3);
  Appender->Append(Event(logging::Info, u"entry"));
  EXPECT_EQ(Dir.Read("log"), "entry\r\n");
  EXPECT_EQ(Dir.Read("log.1"), "current\r\n");
  EXPECT_EQ(Dir.Read("log.2"), "one");
  EXPECT_EQ(Dir.Read("log.3"), "two");
  EXPECT_FALSE(rtl::FileExists(Dir.File("log.4")));
}

TEST_P(LogRollingModel, SeveralRollsKeepTheNewestEntriesInOrder) {
  auto Appender = Open(false, 20, 3);
  for (int I = 1; I <= 30; ++I) Appender->Append(Event(logging::Info, Entry(I)));
  EXPECT_EQ(Dir.Read("log.3"), Entries(17, 20));
  EXPECT_EQ(Dir.Read("log.2"), Entries(21, 24));
  EXPECT_EQ(Dir.Read("log.1"), Entries(25, 28));
  EXPECT_EQ(Dir.Read("log"), Entries(29, 30));
  EXPECT_FALSE(rtl::FileExists(Dir.File("log.4")));
}

TEST_P(LogRollingModel, BackupIndexZeroNeverRolls) {
  auto Appender = Open(false, 20, 0);
  for (int I = 1; I <= 30; ++I) Appender->Append(Event(logging::Info, Entry(I)));
  EXPECT_EQ(Dir.Read("log"), Entries(1, 30));
  EXPECT_FALSE(rtl::FileExists(Dir.File("log.1")));
}

// Two bytes a letter: two entries of 22 bytes fill a 50-byte file, where counting
// characters (12 each) would have let four in.
TEST_P(LogRollingModel, SizeCountsEncodedBytes) {
  auto Appender = Open(false, 50, 2);
  const String Wide(10, u'ж');
  for (int I = 0; I < 3; ++I) Appender->Append(Event(logging::Info, Wide));
  const std::string Line = rtl::StringToUtf8(Wide) + "\r\n";
  EXPECT_EQ(Dir.Read("log.1"), Line + Line);
  EXPECT_EQ(Dir.Read("log"), Line);
}

// A backup that cannot be moved aside (here a folder stands in its way) must not cost the
// live log its entries.
TEST_P(LogRollingModel, FailedRollOverKeepsTheLiveLog) {
  ASSERT_TRUE(rtl::CreateDir(Dir.File("log.1")));
  auto Appender = Open(false, 12, 1);
  Appender->Append(Event(logging::Info, u"first"));
  Appender->Append(Event(logging::Info, u"second"));
  Appender->Append(Event(logging::Info, u"third"));
  EXPECT_EQ(Dir.Read("log"), "first\r\nsecond\r\nthird\r\n");
}

TEST_P(LogRollingModel, HeaderGoesIntoEachFreshFile) {
  Layout->HeaderText = u"#\r\n";
  auto Appender = Open(false, 12, 2);
  for (int I = 1; I <= 4; ++I) Appender->Append(Event(logging::Info, Entry(I)));
  if (std::u16string(GetParam()) == InterProcessLock) {
    // Emptied in place: the file keeps its handle and gets no second header.
    EXPECT_EQ(Dir.Read("log.2"), "#\r\n" + Entries(1, 1));
    EXPECT_EQ(Dir.Read("log.1"), Entries(2, 3));
    EXPECT_EQ(Dir.Read("log"), Entries(4, 4));
  } else {
    EXPECT_EQ(Dir.Read("log.2"), "#\r\n" + Entries(2, 2));
    EXPECT_EQ(Dir.Read("log.1"), "#\r\n" + Entries(3, 3));
    EXPECT_EQ(Dir.Read("log"), "#\r\n" + Entries(4, 4));
  }
}

// A header larger than the limit neither rolls the fresh file again nor loops.
TEST_P(LogRollingModel, HeaderLargerThanTheLimitDoesNotRollAgain) {
  Layout->HeaderText = u"################\r\n";
  auto Appender = Open(false, 10, 3);
  Appender->Append(Event(logging::Info, Entry(1)));
  Appender->Append(Event(logging::Info, Entry(2)));
  EXPECT_TRUE(rtl::FileExists(Dir.File("log.1")));
  EXPECT_FALSE(rtl::FileExists(Dir.File("log.3")));
  EXPECT_TRUE(Dir.Read("log").ends_with(Entries(2, 2)));
}

// A limit of two billion backups with a tiny file: each roll looks only at the backups
// that exist, so a few rolls finish at once instead of probing every index.
TEST_P(LogRollingModel, HugeBackupIndexCostsOnlyTheExistingBackups) {
  auto Appender = Open(false, 8, 2147483647);
  for (int I = 1; I <= 4; ++I) Appender->Append(Event(logging::Info, Entry(I)));
  EXPECT_EQ(Dir.Read("log.3"), Entries(1, 1));
  EXPECT_EQ(Dir.Read("log.2"), Entries(2, 2));
  EXPECT_EQ(Dir.Read("log.1"), Entries(3, 3));
  EXPECT_EQ(Dir.Read("log"), Entries(4, 4));
  EXPECT_FALSE(rtl::FileExists(Dir.File("log.4")));
}

// A gap in the backups (one deleted by hand) ends the chain that moves: the chain shifts
// into the gap and nothing is overwritten; the backup at the limit is still dropped.
TEST_P(LogRollingModel, RollOverShiftsTheChainIntoAGapAndLosesNothing) {
  Dir.Write("log", "current\r\n");
  Dir.Write("log.1", "one");
  Dir.Write("log.3", "three");
  Dir.Write("log.5", "five");
  auto Appender = Open(true, 12, 5);
  Appender->Append(Event(logging::Info, u"entry"));
  EXPECT_EQ(Dir.Read("log"), "entry\r\n");
  EXPECT_EQ(Dir.Read("log.1"), "current\r\n");
  EXPECT_EQ(Dir.Read("log.2"), "one");
  EXPECT_EQ(Dir.Read("log.3"), "three");
  EXPECT_FALSE(rtl::FileExists(Dir.File("log.4")));
  EXPECT_FALSE(rtl::FileExists(Dir.File("log.5")));
}

INSTANTIATE_TEST_SUITE_P(Models, LogRollingModel, ::testing::Values(ExclusiveLock, InterProcessLock, MinimalLock),
                         [](const auto& Info) { return rtl::StringToUtf8(Info.param); });

// Entries of several writers on one file: "P<writer> <six-digit number> <payload>".
const std::string MultiPayload = " abcdefghijklmnopqrstuvwxyz";

void AppendNumbered(TLogRollingFileAppender& Appender, int Writer, int From, int To) {
  String Message = u"P0 000000" + rtl::Utf8ToString(MultiPayload);
  Message[1] = static_cast<char16_t>(u'0' + Writer);
  for (int I = From; I < To; ++I) {
    for (int D = 8, V = I; D >= 3; --D, V /= 10) Message[D] = static_cast<char16_t>(u'0' + V % 10);
    Appender.Append(Event(logging::Info, Message));
  }
}

rtl::RefPtr<TLogRollingFileAppender> MultiAppender(const TempDir& Dir, rtl::Int64 MaxSize, int Backups) {
  return New<TLogRollingFileAppender>(u"multi", Dir.File("multi.log"), New<testing::TTestLayout>(), true,
                                      InterProcessLock, MaxSize, Backups);
}

// What the log and its backups hold: Seen[writer][number] counts each entry found.
struct TMultiScan {
  std::vector<std::vector<int>> Seen;
  int Total = 0, Bad = 0, Files = 0;
  bool EndsWhole = true;
};

TMultiScan ScanMulti(const TempDir& Dir, int Writers, int Lines, int Backups) {
  TMultiScan Scan;
  Scan.Seen.assign(Writers, std::vector<int>(Lines, 0));
  for (int Index = 0; Index <= Backups; ++Index) {
    const std::string Name = Index == 0 ? "multi.log" : "multi.log." + std::to_string(Index);
    if (!rtl::FileExists(Dir.File(Name))) continue;
    ++Scan.Files;
    const std::string Text = Dir.Read(Name);
    if (!Text.empty() && !Text.ends_with("\r\n")) Scan.EndsWhole = false;
    for (std::size_t Start = 0; Start < Text.size();) {
      const std::size_t End = std::min(Text.find("\r\n", Start), Text.size());
      const std::string Line = Text.substr(Start, End - Start);
      Start = End + 2;
      const int P = Line.size() > 1 ? Line[1] - '0' : -1;
      const bool WellFormed = Line.size() == 9 + MultiPayload.size() && Line[0] == 'P' && P >= 0 && P < Writers &&
                              Line[2] == ' ' && Line.compare(9, std::string::npos, MultiPayload) == 0 &&
                              Line.find_first_not_of("0123456789", 3) == 9;
      if (!WellFormed) {
        ++Scan.Bad;
        continue;
      }
      const int I = std::stoi(Line.substr(3, 6));
      if (I < Lines) ++Scan.Seen[P][I];
      ++Scan.Total;
    }
  }
  return Scan;
}

// Four processes, each with its own appender on one file under the inter-process lock,
// write 100 000 entries each while the file rolls over many times: every entry must be
// found exactly once, whole, across the log and its backups.
TEST(LogRollingProcesses, FourWritersUnderInterProcessLockLoseAndMixNothing) {
  constexpr int Processes = 4;
  constexpr int Lines = 100000;
  constexpr int Backups = 64;
  TempDir Dir;
  Dir.Write("multi.log", "");

  std::vector<pid_t> Children;
  for (int P = 0; P < Processes; ++P) {
    const pid_t Pid = ::fork();
    ASSERT_GE(Pid, 0);
    if (Pid == 0) {
      int Code = 0;
      try {
        AppendNumbered(*MultiAppender(Dir, 1 << 20, Backups), P, 0, Lines);
      } catch (...) {
        Code = 1;
      }
      ::_exit(Code);
    }
    Children.push_back(Pid);
  }
  for (pid_t Pid : Children) {
    int Status = 0;
    ASSERT_EQ(::waitpid(Pid, &Status, 0), Pid);
    ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  }

  const TMultiScan Scan = ScanMulti(Dir, Processes, Lines, Backups);
  int Twice = 0;
  for (const auto& Writer : Scan.Seen)
    for (int Count : Writer) Twice += Count > 1;
  EXPECT_TRUE(Scan.EndsWhole);
  EXPECT_EQ(Scan.Bad, 0);
  EXPECT_EQ(Twice, 0);
  EXPECT_EQ(Scan.Total, Processes * Lines);
  EXPECT_GT(Scan.Files, 5);                                                         // it did roll, many times
  EXPECT_FALSE(rtl::FileExists(Dir.File("multi.log." + std::to_string(Backups))));  // and lost no backup
}

// A writer killed in the middle of its stream, most likely holding the lock: the other
// writer goes on at once and every entry in the files is whole.
TEST(LogRollingProcesses, WriterKilledUnderTheLockLeavesTheOthersWritingWhole) {
  constexpr int Lines = 20000;
  constexpr int Backups = 8;
  TempDir Dir;
  Dir.Write("multi.log", "");
  const pid_t Pid = ::fork();
  ASSERT_GE(Pid, 0);
  if (Pid == 0) {
    try {
      AppendNumbered(*MultiAppender(Dir, 64 << 10, Backups), 0, 0, 999999);
    } catch (...) {
    }
    ::_exit(1);
  }
  // Killed once it has written a good part, some roll-overs included.
  while (!rtl::FileExists(Dir.File("multi.log.2"))) std::this_thread::yield();
  ::kill(Pid, SIGKILL);
  ASSERT_EQ(::waitpid(Pid, nullptr, 0), Pid);

  AppendNumbered(*MultiAppender(Dir, 64 << 10, Backups), 1, 0, Lines);
  const TMultiScan Scan = ScanMulti(Dir, 2, Lines, Backups);
  EXPECT_TRUE(Scan.EndsWhole);
  EXPECT_EQ(Scan.Bad, 0);
  // The survivor's last entries, those the backups still hold, are all there once.
  int Missing = 0;
  for (int I = Lines - 2000; I < Lines; ++I) Missing += Scan.Seen[1][I] != 1;
  EXPECT_EQ(Missing, 0);
}

}  // namespace
}  // namespace logging
