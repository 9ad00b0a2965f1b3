#pragma once
// A file written whole or not at all, for contents written piece by piece through a stream:
// they go to a temporary file beside it, which replaces the file only once all of it is
// written and on disk. Until then, and after any failure, the file is as it was.

#include "platform/rtl/types.h"

namespace sys {

class TFileReplacement {
 public:
  // Creates the temporary file beside FileName (beside the target of a symbolic link);
  // raises rtl::EFCreateError with the reason when it cannot.
  explicit TFileReplacement(const rtl::String& FileName);
  // Removes the temporary file unless Commit replaced the file with it.
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // Where the new contents are written; the caller closes its stream before Commit.
  [[nodiscard]] const rtl::String& TempFileName() const { return FTempFileName; }
  // Flushes the temporary file to disk and renames it over the file, whose permissions it
  // takes; raises rtl::EWriteError with the reason when that fails, the file untouched.
  void Commit();

 private:
  rtl::String FFileName;
  rtl::String FTempFileName;
  bool FCommitted = false;
};

}  // namespace sys
