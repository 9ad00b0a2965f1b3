#pragma once
// The registry: keys holding named values under a few root keys, kept in a small store of
// files (registry_store.h). Key paths use "\" between names; a leading "\" starts from the
// root, otherwise a path is relative to the open key. Names compare case-insensitively.
// Every change is saved at once; each read sees the store as it is on disk.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"
#include "platform/sys/registry_store.h"

namespace rtl {
class TStrings;
}

namespace sys {

constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
constexpr HKEY HKEY_USERS = 0x80000003;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;

// Raised when a key of the registry store cannot be opened, read or written.
class ERegistryException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

// The library's registry store: keys under a root key, each with named values.
class TRegistry : public rtl::TObject {
 public:
  TRegistry() = default;

  HKEY RootKey() const { return FRootKey; }
  // Closes the open key.
  void SetRootKey(HKEY Value);
  // The open key's path without a leading "\"; '' for the root itself.
  const rtl::String& CurrentPath() const { return FCurrentPath; }

  // Opens Key (creating it and the keys on its way when CanCreate); false when it does
  // not exist and may not be created. Raises ERegistryException when creating fails.
  bool OpenKey(const rtl::String& Key, bool CanCreate);
  // Opens an existing key for reading: writes to it raise until it is closed.
  bool OpenKeyReadOnly(const rtl::String& Key);
  void CloseKey();
  bool CreateKey(const rtl::String& Key);
  // Removes the key with everything below it; false when it did not exist.
  bool DeleteKey(const rtl::String& Key);
  bool KeyExists(const rtl::String& Key);
  // Clear Strings, then list the open key's subkeys or value names.
  void GetKeyNames(rtl::TStrings* Strings);
  void GetValueNames(rtl::TStrings* Strings);

  // Values of the open key (the root when none is open); the name '' is the key's
  // unnamed default value.
  bool ValueExists(const rtl::String& Name);
  bool DeleteValue(const rtl::String& Name);
  // Bytes the value holds (a text counts as UTF-16 with its terminating NUL); -1 when
  // there is no such value.
  rtl::Integer GetDataSize(const rtl::String& Name);

  // Reads raise ERegistryException when the value is missing or of another type.
  rtl::String ReadString(const rtl::String& Name);
  rtl::Integer ReadInteger(const rtl::String& Name);
  bool ReadBool(const rtl::String& Name);
  // Copies the value into Buffer and returns its size; raises when BufSize is too small.
  rtl::Integer ReadBinaryData(const rtl::String& Name, void* Buffer, rtl::Integer BufSize);

  // Writes raise ERegistryException when the key is read-only or the store cannot be saved.
  void WriteString(const rtl::String& Name, const rtl::String& Value);
  void WriteInteger(const rtl::String& Name, rtl::Integer Value);
  void WriteBool(const rtl::String& Name, bool Value);
  void WriteBinaryData(const rtl::String& Name, const void* Buffer, rtl::Integer BufSize);

 protected:
  // The open key, as saved and restored around an operation on a subkey.
  struct TKeyState {
    rtl::String Path;
    bool Open;
    bool ReadOnly;
  };
  TKeyState SaveKeyState() const { return {FCurrentPath, FKeyOpen, FReadOnly}; }
  void RestoreKeyState(const TKeyState& State);

 private:
  // The path of Key as segments from the root.
  std::vector<rtl::String> Resolve(const rtl::String& Key) const;
  TRegValue ReadValue(const rtl::String& Name, TRegDataType Type1, TRegDataType Type2);
  void WriteValue(TRegValue Value);
  rtl::String DisplayPath() const;

  HKEY FRootKey = HKEY_CURRENT_USER;
  rtl::String FCurrentPath;
  bool FKeyOpen = false;
  bool FReadOnly = false;
};

}  // namespace sys
