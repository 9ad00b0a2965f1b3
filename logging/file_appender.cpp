#include "logging/file_appender.h"

#include "logging/boolean_option.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope.h"

namespace logging {

void TLogFileAppender::Construct() {
  TLogStreamAppender::Construct();
  if (!FInitialFileName.empty()) SetOption(u"fileName", FInitialFileName);
}

void TLogFileAppender::Destroy() {
  TLogStreamAppender::Destroy();
  CloseLogFile();
}

void TLogFileAppender::SetOption(const String& Name, const String& Value) {
  sys::TLockGuard guard(FCriticalAppender);
  TLogStreamAppender::SetOption(Name, Value);
  if (Name == u"append") {
    if (Value.empty()) return;
    FAppend = ParseBooleanOption(Value, FAppend);
    SetLogFile(FFileName, false, FAppend);
  } else if (Name == u"fileName") {
    if (!Value.empty()) SetLogFile(Value, false, FAppend);
  } else if (Name == u"lockingModel") {
    if (Value != ExclusiveLock && Value != InterProcessLock) return;
    FLockingModel = Value;
    NoteLockingModel();
    SetLogFile(FFileName, false, FAppend);
  }
}

void TLogFileAppender::NoteLockingModel() {
  FMinimalModel = FLockingModel == MinimalLock;
  FMutexModel = FLockingModel == InterProcessLock || FMinimalModel;
}

rtl::Owned<rtl::TStream> TLogFileAppender::OpenLogStream(const String& AFileName, bool Append, rtl::Word ShareMode) {
  if (Append && rtl::FileExists(AFileName))
    return rtl::Owned<rtl::TStream>(
        rtl::Create<rtl::TFileStream>(AFileName, rtl::fmOpenReadWrite | rtl::fmAppend | ShareMode));
  const String dir = rtl::ExtractFileDir(AFileName);
  if (!dir.empty() && !rtl::DirectoryExists(dir)) rtl::ForceDirectories(dir);
  return rtl::Owned<rtl::TStream>(rtl::Create<rtl::TFileStream>(AFileName, rtl::fmCreate | rtl::fmAppend | ShareMode));
}

void TLogFileAppender::CloseLogFile() {
  sys::TLockGuard guard(FCriticalAppender);
  FStream.reset();
  FMutex.reset();
}

void TLogFileAppender::SetLogFile(const String& AFileName, bool KeepMutex, bool Append) {
  sys::TLockGuard guard(FCriticalAppender);
  if (KeepMutex)
    FStream.reset();
  else
    CloseLogFile();
  FFileName = AFileName;
  // Every model opens its file appending (OpenLogStream), so the kernel puts each write
  // at the end, where other processes may have moved it, in one step with the write.
  FStreamAppends = true;
  if (FFileName.empty()) return;
  if (!KeepMutex) FOpenedSinceSet = false;
  try {
    if (FLockingModel == ExclusiveLock)
      FStream = OpenLogStream(FFileName, Append, rtl::fmShareDenyWrite);
    else if (!IsMinimalLock() || FLockCounter > 0)
      // The minimal model opens at each write; inside a write (a roll-over) the fresh
      // file is opened now, so the header and the entry being written land in it.
      FStream = OpenLogStream(FFileName, Append, rtl::fmShareDenyNone);
    if (!KeepMutex && FLockingModel != ExclusiveLock) {
      // Named after the full path: a relative name would make the lock file and the log
      // file one and the same when the program runs in the lock folder (flock on the log
      // then waits on itself), and two processes naming one file differently would not
      // exclude each other.
      FMutex = rtl::MakeOwned<sys::TNamedMutex>(rtl::ExpandFileName(FFileName));
      if (!FMutex->IsValid()) {
        FMutex.reset();
        ReportError(rtl::Format(u"Could not create the named mutex for \"%s\"", {FFileName}));
      }
    }
    WriteHeader();
  } catch (...) {
    // Nothing half-open stays behind: the appender has no file and writes nothing.
    FStream.reset();
    if (!KeepMutex) FMutex.reset();
    FFileName.clear();
    throw;
  }
}

void TLogFileAppender::BeginFileWrite() {
  if (FLockCounter == 0) {
    const bool locks = UsesMutex() && FMutex;
    if (locks) FMutex->Acquire();
    if (IsMinimalLock()) {
      // A file that fails to open must not keep other processes waiting on the lock.
      rtl::ScopeExit release([&] {
        if (locks) FMutex->Release();
      });
      FStream = OpenLogStream(FFileName, FAppend || FOpenedSinceSet, rtl::fmShareDenyNone);
      FOpenedSinceSet = true;
      release.Release();
    }
  }
  ++FLockCounter;
}

void TLogFileAppender::EndFileWrite() noexcept {
  if (FLockCounter == 0 || --FLockCounter > 0) return;
  if (UsesMutex() && FMutex) FMutex->Release();
  if (IsMinimalLock()) FStream.reset();
}

void TLogFileAppender::WriteEncodedEntry() {
  if (FFileName.empty()) return;
  BeginFileWrite();
  const rtl::ScopeExit endWrite([this]() noexcept { EndFileWrite(); });
  TLogStreamAppender::WriteEncodedEntry();
}

}  // namespace logging
