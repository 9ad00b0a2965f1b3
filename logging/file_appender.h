#pragma once
// Writes to a file under one of three locking models:
//   "ExclusiveLock"    the file is kept open; other openers may read it but not write it.
//   "InterProcessLock" the file is kept open, shared; a named mutex held around each write
//                      keeps the entries of several processes whole.
//   "MinimalLock"      the file is opened for each write and closed after it, under the
//                      same named mutex.
// The locks of the exclusive and shared opens are flock locks on the file itself (see
// rtl::TFileStream); a conflict raises the platform's file-open error to whoever set the
// file name. The named mutex (sys::TNamedMutex) is named after the log file's full path.

#include "logging/stream_appender.h"
#include "platform/rtl/object.h"
#include "platform/sys/named_mutex.h"

namespace logging {

inline constexpr const rtl::Char* ExclusiveLock = u"ExclusiveLock";
inline constexpr const rtl::Char* InterProcessLock = u"InterProcessLock";
inline constexpr const rtl::Char* MinimalLock = u"MinimalLock";

class TLogFileAppender : public TLogStreamAppender {
  RTL_CLASS(TLogFileAppender, TLogStreamAppender)
 public:
  // Made by class name: no file and no locking model until the options give them (an
  // appender without a model opens its file shared and writes without the mutex).
  TLogFileAppender() = default;
  // Opens the file at once, as the option "fileName" does; raises the file error when it
  // cannot be opened or created.
  TLogFileAppender(const String& AName, const String& AFileName, const rtl::RefPtr<ILogLayout>& ALayout = nullptr,
                   bool AAppend = false, const String& ALockingModel = ExclusiveLock)
      : TLogStreamAppender(AName, ALayout, nullptr),
        FAppend(AAppend),
        FLockingModel(ALockingModel),
        FInitialFileName(AFileName) {
    NoteLockingModel();
  }

  bool OpenAppend() const { return FAppend; }
  const String& FileName() const { return FFileName; }
  const String& LockingModel() const { return FLockingModel; }

  // "append": a Boolean word (anything else keeps the setting), then the file is set
  // again; "fileName": a non-empty name opens that file; "lockingModel": only
  // "ExclusiveLock" and "InterProcessLock", exactly, change the model and set the file
  // again. A file that cannot be opened raises its error here; the appender is then left
  // without a file and writes nothing.
  void SetOption(const String& Name, const String& Value) override;

 protected:
  void Construct() override;
  void Destroy() override;
  // Nothing without a file name; otherwise the text between BeginFileWrite and
  // EndFileWrite, which runs even when the write fails. Runs under the appender's lock
  // (WriteText, Append), as the two below do.
  void WriteEncodedEntry() override;

  // The first of nested calls opens the file (minimal model) and takes the mutex (shared
  // models); the last one releases and closes them again.
  virtual void BeginFileWrite();
  virtual void EndFileWrite() noexcept;

  // Closes the current file (and, without KeepMutex, the mutex), then opens AFileName under
  // the current model and writes the header. Append says whether existing content stays.
  void SetLogFile(const String& AFileName, bool KeepMutex, bool Append);
  void CloseLogFile();
  bool UsesMutex() const { return FMutexModel; }
  bool IsMinimalLock() const { return FMinimalModel; }
  // The two answers above from FLockingModel, after every change of it: each entry asks
  // them, and a text comparison per entry is wasted work.
  void NoteLockingModel();
  // Opens the file in ShareMode, every write going to its end: kept when Append is set and
  // it exists, otherwise created (with missing folders) or emptied.
  static rtl::Owned<rtl::TStream> OpenLogStream(const String& AFileName, bool Append, rtl::Word ShareMode);

  bool FAppend = false;
  String FFileName;
  String FLockingModel;
  rtl::Integer FLockCounter = 0;
  rtl::Owned<sys::TNamedMutex> FMutex;

 private:
  // The file name given to the code constructor, opened by Construct.
  String FInitialFileName;
  bool FMinimalModel = false;
  bool FMutexModel = false;
  // Under the minimal model the file is opened at every write; with appending off only
  // the first of those opens (after the file was set) empties it.
  bool FOpenedSinceSet = false;
};

}  // namespace logging
