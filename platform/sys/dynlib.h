#pragma once
// Dynamic libraries by name and their entry points by name, over dlopen/dlsym. OpenSSL
// and the other optional libraries are loaded this way at run time, never linked.

#include <functional>

#include "platform/rtl/types.h"

namespace sys {

using HMODULE = void*;

// Loads the library with RTLD_NOW | RTLD_LOCAL; nullptr on failure, with the loader's
// reason kept for GetLastLoadError on the calling thread.
HMODULE LoadLibrary(const rtl::String& Name);
// nullptr when the module is nil or does not export the name.
void* GetProcAddress(HMODULE Module, const char* Name);
bool FreeLibrary(HMODULE Module);
// The full path of a loaded module, at most 1024 characters; nil gives the executable's
// path; '' when it cannot be told.
rtl::String GetModuleFileName(HMODULE Module);
rtl::String GetLastLoadError();

// Test seam: while set, LoadLibrary asks the hook instead of the loader, so tests can
// force a library to be missing (or stand in another). Returns the previous hook; an
// empty function restores the real loader.
using TLoadLibraryHook = std::function<HMODULE(const rtl::String& Name)>;
TLoadLibraryHook SetLoadLibraryHook(TLoadLibraryHook Hook);

}  // namespace sys
