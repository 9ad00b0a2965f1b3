#include "logging/rolling_file_appender.h"

#include <limits>
#include <string>
#include <utility>

#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace logging {

namespace {

String Backup(const String& FileName, rtl::Integer Index) { return FileName + u'.' + rtl::IntToStr(Index); }

}  // namespace

void TLogRollingFileAppender::Init() {
  TLogFileAppender::Init();
  FMaxFileSize = FInitialMaxFileSize;
  FMaxBackupIndex = FInitialMaxBackupIndex;
}

rtl::Int64 TLogRollingFileAppender::ParseFileSize(const String& Value) {
  String count = Value;
  int shift = 0;
  if (Value.size() >= 2) {
    const String unit = Value.substr(Value.size() - 2);
    shift = unit == u"KB" ? 10 : unit == u"MB" ? 20 : unit == u"GB" ? 30 : 0;
    if (shift != 0) count.resize(Value.size() - 2);
  }
  rtl::Int64 size = 0;
  // Zero, negative or too large for 64 bits: none is a size a file can be limited to.
  if (!rtl::TryStrToInt64(count, size) || size <= 0 || size > (std::numeric_limits<rtl::Int64>::max() >> shift))
    return DefaultMaxFileSize;
  return size << shift;
}

void TLogRollingFileAppender::SetOption(const String& Name, const String& Value) {
  sys::TLockGuard guard(FCriticalAppender);
  TLogFileAppender::SetOption(Name, Value);
  if (Value.empty()) return;
  if (Name == u"maxFileSize")
    FMaxFileSize = ParseFileSize(Value);
  else if (Name == u"maxBackupIndex")
    FMaxBackupIndex = rtl::StrToIntDef(Value, 1);
}

void TLogRollingFileAppender::WriteEncodedEntry() {
  if (FFileName.empty()) return;
  BeginFileWrite();
  const rtl::ScopeExit endWrite([this]() noexcept { EndFileWrite(); });
  // Other processes append under the shared models, so their size is read afresh; the
  // exclusive model counts in memory after the first read.
  if (FStream && (FCurrentSize == 0 || UsesMutex()))
    FCurrentSize = FStream->Seek(0, rtl::soEnd);  // every write goes to the end anyway
  const rtl::Int64 sizeBefore = FCurrentSize;
  FCurrentSize += static_cast<rtl::Int64>(FEncoded.size());
  // An empty file is not rolled over for one entry larger than the limit: that would
  // only push a real backup out for an empty one.
  if (FStream && FCurrentSize > FMaxFileSize && sizeBefore > 0 && !FRollingOver) {
    FCurrentSize = 0;
    // The header written into the fresh file goes through here and reuses the buffer.
    std::string entry = std::move(FEncoded);
    RollOver();
    FEncoded = std::move(entry);
    // The header of a fresh file is counted along with the entry about to follow it.
    FCurrentSize = FStream ? FStream->Seek(0, rtl::soEnd) + static_cast<rtl::Int64>(FEncoded.size()) : 0;
  }
  WriteEncoded(FEncoded);
}

void TLogRollingFileAppender::RollOver() {
  sys::TLockGuard guard(FCriticalAppender);
  const rtl::Integer n = FMaxBackupIndex;
  if (n <= 0) return;
  rtl::TemporaryChange rolling(FRollingOver, true);
  // The backups form an unbroken chain from 1, as roll-overs make them: only that chain is
  // shifted, so a roll costs what exists rather than the limit (which may be a billion).
  // A file beyond a gap someone made stays where it is; the chain moves into the gap.
  rtl::Integer last = 0;
  while (last < n - 1 && rtl::FileExists(Backup(FFileName, last + 1))) ++last;
  rtl::DeleteFile(Backup(FFileName, n));
  for (rtl::Integer i = last; i >= 1; --i) rtl::RenameFile(Backup(FFileName, i), Backup(FFileName, i + 1));
  if (FLockingModel == InterProcessLock) {
    // Other processes keep this file open: it is copied away and emptied in place.
    if (FStream && rtl::CopyFile(FFileName, Backup(FFileName, 1), true)) FStream->SetSize(0);
    return;
  }
  FStream.reset();
  rtl::RenameFile(FFileName, Backup(FFileName, 1));
  // Reopened appending: after a good rename that makes a fresh file; after a failed one
  // the live log keeps what it holds instead of being emptied.
  SetLogFile(FFileName, true, true);
}

}  // namespace logging
