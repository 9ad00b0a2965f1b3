#pragma once
// Whole-file reads and atomic replacement for the settings stores (INI files, registry):
// the new contents go to a temporary file in the same folder, are flushed to disk and
// then renamed over the old file, so a crash leaves either the old file or the new one,
// never half of either.

#include <functional>
#include <string>

#include "platform/rtl/types.h"

namespace sys {

enum TFileReadResult { frOk, frMissing, frFailed };

// Reads the whole file into Bytes. frMissing when it does not exist; frFailed (with the
// reason in Error) when it exists but cannot be read.
TFileReadResult ReadWholeFile(const rtl::String& FileName, std::string& Bytes, rtl::String& Error);

// Replaces the file's contents by Bytes, keeping its permissions (a new file gets 0666
// less the umask); a symbolic link keeps pointing at its target, which is replaced.
// Returns '' on success, else the reason; the old file is then untouched and the
// temporary file removed.
rtl::String SaveFileAtomically(const rtl::String& FileName, const std::string& Bytes);

// Removes what a save cut short by a crash left beside the file: regular files named as its
// temporary files are (the file's name, ".tmp" and twelve hex digits) that are more than a
// minute old, so a save running right now keeps its own. Nothing else is touched. Saving
// does this first; a settings store calls it when it loads the file.
void RemoveStaleTempFiles(const rtl::String& FileName);

// Test seam: called after the temporary file is written and flushed, right before the
// rename. A hook that throws stands for a crash at that moment: the rename does not
// happen, the temporary file is removed and the exception goes on to the caller.
using TBeforeReplaceHook = std::function<void(const rtl::String& TempFileName, const rtl::String& FileName)>;
TBeforeReplaceHook SetBeforeReplaceHookForTest(TBeforeReplaceHook Hook);

}  // namespace sys
