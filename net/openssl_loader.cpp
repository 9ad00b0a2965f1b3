/*
 * Loads the crypto and SSL libraries at run time and fills one shared table of function pointers,
 * through which OpenSSL is called. A load opens both libraries, binds the table, runs OpenSSL's
 * own initialisation and only then publishes the Loaded flag; unloading takes the same steps back.
 * One lock covers loading, unloading, names, paths and handles, while the flag alone lets later
 * load calls return without it. Changed library names take effect at the next real load, not on
 * libraries already open.
 */
#include "net/openssl_loader.h"

#include <type_traits>

#include "net/openssl_loader_table.h"
#include "platform/sys/sync.h"

namespace net {

namespace openssl {

// Written only under LoaderLock. Code that reads it without the lock must first have seen Loaded
// as true.
TEntryPoints Entry;
std::atomic<bool> Loaded{false};

}  // namespace openssl

namespace {

using namespace openssl;

// Serialises loading and unloading, and guards the settings below; lives for the whole
// program so a late wrapper call still finds it.
sys::TCriticalSection& LoaderLock() {
  // Allocated on first use and not deleted, so no static destructor can take it away at program
  // end.
  static sys::TCriticalSection* lock = new sys::TCriticalSection;
  return *lock;
}

// Outside the lock both handles are set or both are null; a half-finished load is undone before
// the lock is released.
struct TLoaderState {
  rtl::String SSLName = u"libssl.so.3";
  rtl::String SSLName2;
  rtl::String UtilName = u"libcrypto.so.3";
  rtl::String SSLLibFile;
  rtl::String SSLUtilFile;
  sys::HMODULE SSLLibHandle = nullptr;
  sys::HMODULE SSLUtilHandle = nullptr;
};

TLoaderState& State() {
  static TLoaderState* state = new TLoaderState;
  return *state;
}

void BindEntryPoints(sys::HMODULE ssl, sys::HMODULE crypto) {
  // The slot's own type drives the cast, so one lambda serves every signature. A table row without
  // a name, or a symbol the library does not export, leaves a null slot, which is why calls test
  // the pointer first.
  auto bind = [&](auto& slot, TLibrary lib, const char* name) {
    using T = std::remove_reference_t<decltype(slot)>;
    slot = name ? reinterpret_cast<T>(sys::GetProcAddress(lib == libSSL ? ssl : crypto, name)) : nullptr;
  };
#define NET_OPENSSL_BIND(Lib, Member, Name, ...) bind(Entry.p##Member, Lib, Name);
  NET_OPENSSL_ENTRY_POINTS(NET_OPENSSL_BIND)
#undef NET_OPENSSL_BIND
}

// The start-up calls of the old generation, as OpenSSL 3 spells them: SSL and crypto
// error texts, then every cipher and digest.
void InitialiseLibraries() {
  // Calls go straight to Entry: Loaded is still false at this point, so a wrapper that loads on
  // demand would start the load again.
  if (Entry.pOPENSSL_init_ssl) {
    Entry.pOPENSSL_init_ssl(0, nullptr);
    Entry.pOPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
  }
  if (Entry.pOPENSSL_init_crypto)
    Entry.pOPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
  if (Entry.pRAND_screen) Entry.pRAND_screen();
  // No locking callback to install: OpenSSL 3 guards its shared state itself, and its
  // table entries for the old callback stay empty.
}

}  // namespace

bool LoadTlsLibraries() {
  if (Loaded.load(std::memory_order_acquire)) return true;
  sys::TLockGuard guard(LoaderLock());
  // Another thread may have finished the load while this one waited for the lock.
  if (Loaded.load(std::memory_order_acquire)) return true;
  TLoaderState& st = State();
  // Crypto comes first because the SSL library depends on it; without it the SSL names are not
  // tried.
  st.SSLUtilHandle = sys::LoadLibrary(st.UtilName);
  if (st.SSLUtilHandle) {
    st.SSLLibHandle = sys::LoadLibrary(st.SSLName);
    if (!st.SSLLibHandle && !st.SSLName2.empty()) st.SSLLibHandle = sys::LoadLibrary(st.SSLName2);
  }
  if (!st.SSLUtilHandle || !st.SSLLibHandle) {
    // One library may have opened without the other. Releasing it and clearing both handles lets a
    // later call start over, perhaps with other names.
    if (st.SSLLibHandle) sys::FreeLibrary(st.SSLLibHandle);
    if (st.SSLUtilHandle) sys::FreeLibrary(st.SSLUtilHandle);
    st.SSLLibHandle = nullptr;
    st.SSLUtilHandle = nullptr;
    return false;
  }
  BindEntryPoints(st.SSLLibHandle, st.SSLUtilHandle);
  st.SSLLibFile = sys::GetModuleFileName(st.SSLLibHandle);
  st.SSLUtilFile = sys::GetModuleFileName(st.SSLUtilHandle);
  InitialiseLibraries();
  // Must stay the last step: the release store pairs with the acquire load above, so a thread that
  // sees true also sees the filled table.
  Loaded.store(true, std::memory_order_release);
  return true;
}

bool UnloadTlsLibraries() {
  sys::TLockGuard guard(LoaderLock());
  TLoaderState& st = State();
  if (Loaded.load(std::memory_order_acquire)) {
    // The clean-up entries point into the libraries, so they run before the handles are freed.
    if (Entry.pEVP_cleanup) Entry.pEVP_cleanup();
    if (Entry.pCRYPTO_cleanup_all_ex_data) Entry.pCRYPTO_cleanup_all_ex_data();
    if (Entry.pERR_remove_state) Entry.pERR_remove_state(0);
  }
  // Cleared before the libraries go, so new callers take the slow path and wait at the lock.
  Loaded.store(false, std::memory_order_release);
  if (st.SSLLibHandle) sys::FreeLibrary(st.SSLLibHandle);
  if (st.SSLUtilHandle) sys::FreeLibrary(st.SSLUtilHandle);
  st.SSLLibHandle = nullptr;
  st.SSLUtilHandle = nullptr;
  Entry = TEntryPoints{};
  return true;
}

bool TlsLibrariesLoaded() { return Loaded.load(std::memory_order_acquire); }

// UnloadTlsLibraries takes the same lock again on this thread, so LoaderLock has to be re-entrant.
void FinalizeTlsLibraries() {
  sys::TLockGuard guard(LoaderLock());
  UnloadTlsLibraries();
  TLoaderState& st = State();
  st.SSLName.clear();
  st.SSLName2.clear();
  st.UtilName.clear();
  st.SSLLibFile.clear();
  st.SSLUtilFile.clear();
}

// Getters return by value: the copy is made while the guard is still held, so a setter on another
// thread cannot change it halfway.
#define NET_OPENSSL_SETTING(Getter, Setter, Field) \
  rtl::String Getter() {                           \
    sys::TLockGuard guard(LoaderLock());           \
    return State().Field;                          \
  }                                                \
  void Setter(const rtl::String& Value) {          \
    sys::TLockGuard guard(LoaderLock());           \
    State().Field = Value;                         \
  }

NET_OPENSSL_SETTING(DLLSSLName, SetDLLSSLName, SSLName)
NET_OPENSSL_SETTING(DLLSSLName2, SetDLLSSLName2, SSLName2)
NET_OPENSSL_SETTING(DLLUtilName, SetDLLUtilName, UtilName)
#undef NET_OPENSSL_SETTING

rtl::String SSLLibFile() {
  sys::TLockGuard guard(LoaderLock());
  return State().SSLLibFile;
}

rtl::String SSLUtilFile() {
  sys::TLockGuard guard(LoaderLock());
  return State().SSLUtilFile;
}

sys::HMODULE SSLLibHandle() {
  // The handle is a snapshot; an unload after the return makes it stale.
  sys::TLockGuard guard(LoaderLock());
  return State().SSLLibHandle;
}

sys::HMODULE SSLUtilHandle() {
  sys::TLockGuard guard(LoaderLock());
  return State().SSLUtilHandle;
}

}  // namespace net
