#pragma once
// A file appender that rolls its file over by size: past MaxFileSize bytes the file
// becomes name.1, name.1 becomes name.2 and so on up to name.MaxBackupIndex, whose old
// content is dropped. The entry that crosses the limit opens the fresh file. Sizes count
// encoded bytes and are 64-bit, so "4GB" means four gigabytes. A roll-over shifts the
// unbroken chain of backups from name.1, so its cost follows the backups that exist, not
// MaxBackupIndex.

#include "logging/file_appender.h"

namespace logging {

inline constexpr rtl::Int64 DefaultMaxFileSize = 10485760;
inline constexpr rtl::Integer DefaultMaxBackupIndex = 1;

class TLogRollingFileAppender : public TLogFileAppender {
  RTL_CLASS(TLogRollingFileAppender, TLogFileAppender)
 public:
  TLogRollingFileAppender() = default;
  // Sets the limits, then opens the file as the option "fileName" does.
  TLogRollingFileAppender(const String& AName, const String& AFileName, const rtl::RefPtr<ILogLayout>& ALayout,
                          bool AAppend, const String& ALockingModel, rtl::Int64 AMaxFileSize = DefaultMaxFileSize,
                          rtl::Integer AMaxBackupIndex = DefaultMaxBackupIndex)
      : TLogFileAppender(AName, AFileName, ALayout, AAppend, ALockingModel),
        FInitialMaxFileSize(AMaxFileSize),
        FInitialMaxBackupIndex(AMaxBackupIndex) {}

  rtl::Int64 MaxFileSize() const { return FMaxFileSize; }
  rtl::Integer MaxBackupIndex() const { return FMaxBackupIndex; }

  // MaxFileSize 10485760 and MaxBackupIndex 1 (or the constructor's), also for an appender
  // made by class name, which would otherwise roll at every write.
  void Init() override;
  // "maxFileSize": a byte count, or a count followed by "KB", "MB" or "GB" (upper case);
  // a value that is not a positive count gives 10485760. "maxBackupIndex": a count, 1
  // when the value is not one; 0 or less never rolls.
  void SetOption(const String& Name, const String& Value) override;

  // The byte count a "maxFileSize" value stands for.
  static rtl::Int64 ParseFileSize(const String& Value);

 protected:
  void WriteEncodedEntry() override;
  virtual void RollOver();

  rtl::Int64 FMaxFileSize = DefaultMaxFileSize;
  rtl::Integer FMaxBackupIndex = DefaultMaxBackupIndex;
  rtl::Int64 FCurrentSize = 0;

 private:
  rtl::Int64 FInitialMaxFileSize = DefaultMaxFileSize;
  rtl::Integer FInitialMaxBackupIndex = DefaultMaxBackupIndex;
  // A header larger than the limit must not roll the fresh file over again.
  bool FRollingOver = false;
};

}  // namespace logging
