#pragma once
// Where the registry lives on Linux: one text file per root key in
// $XDG_CONFIG_HOME/<application>/registry/ (else ~/.config/...), read whole and replaced
// atomically on every change. The file lists each key by its full path in brackets with
// its values below, one per line, name=type:data:
//
//   [\Software\Clinic\Grid]
//   =sz:10,1                 the key's unnamed (default) value
//   Count=dword:42
//   TZI=hex:4c ff ff ff ...
//
// "%", "=", "[", "]", "\" and control characters in names and texts are written as %XX.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/types.h"

namespace sys {

using HKEY = std::uintptr_t;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegValue {
  rtl::String Name;
  TRegDataType DataType = rdUnknown;
  rtl::String Text;
  rtl::Cardinal Number = 0;
  rtl::TBytes Bytes;
};

struct TRegKeyNode {
  rtl::String Name;
  std::vector<TRegValue> Values;
  std::vector<std::unique_ptr<TRegKeyNode>> SubKeys;

  TRegKeyNode* FindSubKey(const rtl::String& KeyName) const;
  TRegKeyNode* SubKey(const rtl::String& KeyName);  // found or created
  TRegValue* FindValue(const rtl::String& ValueName);
  bool RemoveSubKey(const rtl::String& KeyName);
  bool RemoveValue(const rtl::String& ValueName);
};

// The segments of a key path; empty segments (doubled or edge "\") are skipped.
std::vector<rtl::String> SplitKeyPath(const rtl::String& Path);

namespace RegistryStore {

// The folder of the store with a trailing "/".
rtl::String Folder();
// Test seam: keeps the store in Folder (created when missing); '' restores the default.
void SetFolderForTest(const rtl::String& Folder);
// The name of a root key ("HKEY_CURRENT_USER"); '' for a value that names no root.
rtl::String RootName(HKEY Root);
// The tree of a root; empty when its file is missing or unreadable.
std::unique_ptr<TRegKeyNode> Load(HKEY Root);
// Serialises changes from several processes: held from the load to the save of a change.
class TWriteLock {
 public:
  TWriteLock();
  ~TWriteLock();
  TWriteLock(const TWriteLock&) = delete;
  TWriteLock& operator=(const TWriteLock&) = delete;

 private:
  int FHandle = -1;
};
// '' on success, else the reason.
rtl::String Save(HKEY Root, const TRegKeyNode& Tree);

}  // namespace RegistryStore
}  // namespace sys
