/*
 * Wraps the dlopen family, with a replaceable hook ahead of the real loader. The hook is
 * process-wide behind a mutex, while the last load error is kept per thread, so a caller must ask
 * for it on the thread that loaded.
 */
#include "platform/sys/dynlib.h"

#include <dlfcn.h>
#include <link.h>

#include <mutex>

#include "platform/rtl/utf.h"
#include "platform/sys/process.h"

namespace sys {
namespace {

constexpr std::size_t MaxModuleFileName = 1024;

std::mutex& LoadHookLock() {
  static std::mutex lock;
  return lock;
}

TLoadLibraryHook& LoadHook() {
  static TLoadLibraryHook hook;
  return hook;
}

thread_local rtl::String LastLoadError;

}  // namespace

HMODULE LoadLibrary(const rtl::String& Name) {
  TLoadLibraryHook hook;
  {
    std::lock_guard<std::mutex> guard(LoadHookLock());
    // Copied so that the hook runs unlocked and may install another one.
    hook = LoadHook();
  }
  if (hook) {
    // The hook is asked before the empty-name check, so it sees empty names too.
    HMODULE module = hook(Name);
    LastLoadError = module != nullptr ? rtl::String() : Name + u": refused by the load hook";
    return module;
  }
  if (Name.empty()) {
    // dlopen(NULL) would hand back the main program, which no caller means by an empty name.
    LastLoadError = u"empty library name";
    return nullptr;
  }
  HMODULE module = dlopen(rtl::StringToUtf8(Name).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* reason = dlerror();
    LastLoadError = rtl::Utf8ToString(reason != nullptr ? reason : "unknown loader error");
  } else {
    LastLoadError.clear();
  }
  return module;
}

void* GetProcAddress(HMODULE Module, const char* Name) {
  if (Module == nullptr || Name == nullptr) return nullptr;
  return dlsym(Module, Name);
}

bool FreeLibrary(HMODULE Module) {
  if (Module == nullptr) return false;
  return dlclose(Module) == 0;
}

rtl::String GetModuleFileName(HMODULE Module) {
  // As on the classic platform, the nil module stands for the executable itself.
  if (Module == nullptr) return GetExecutablePath();
  link_map* map = nullptr;
  // The link map belongs to the loader, so its path is copied and nothing is freed.
  if (dlinfo(Module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) return {};
  rtl::String path = rtl::Utf8ToString(map->l_name);
  if (path.size() > MaxModuleFileName) path.resize(MaxModuleFileName);
  return path;
}

rtl::String GetLastLoadError() { return LastLoadError; }

TLoadLibraryHook SetLoadLibraryHook(TLoadLibraryHook NewHook) {
  std::lock_guard<std::mutex> guard(LoadHookLock());
  TLoadLibraryHook previous = std::move(LoadHook());
  LoadHook() = std::move(NewHook);
  return previous;
}

}  // namespace sys
