#include "platform/sys/sockets.h"
#include "platform/sys/sync.h"

namespace sys {
namespace {

// The binding's state: a reference count under one lock, made on first use and kept for
// the life of the process.
struct TSocketLibrary {
  TCriticalSection Lock;
  rtl::Integer RefCount = 0;
  bool LoadFails = false;
};

TSocketLibrary& Library() {
  static TSocketLibrary library;
  return library;
}

}  // namespace

bool LoadSocketLibrary(const rtl::String& /*Stack*/) {
  // The calls are part of the C library on POSIX: there is nothing to load, but the
  // count keeps "load once, unload when every user is done" as callers expect.
  TSocketLibrary& lib = Library();
  TLockGuard guard(lib.Lock);
  if (lib.RefCount > 0) {
    ++lib.RefCount;
    return true;
  }
  if (lib.LoadFails) return false;
  ++lib.RefCount;
  return true;
}

bool UnloadSocketLibrary() {
  TSocketLibrary& lib = Library();
  TLockGuard guard(lib.Lock);
  if (lib.RefCount > 0) --lib.RefCount;
  return true;
}

rtl::Integer SocketLibraryRefCount() {
  TSocketLibrary& lib = Library();
  TLockGuard guard(lib.Lock);
  return lib.RefCount;
}

bool SocketLibraryLoaded() { return SocketLibraryRefCount() > 0; }

bool SetSocketLibraryLoadFailure(bool Fail) {
  TSocketLibrary& lib = Library();
  TLockGuard guard(lib.Lock);
  const bool previous = lib.LoadFails;
  lib.LoadFails = Fail;
  return previous;
}

}  // namespace sys
