/*
 * Offers a cursor over the stored key trees. The object holds just a root, a path and two flags,
 * with no handle or cached data: an operation on keys or values loads the root's whole tree and
 * walks the path again. Changes take the write lock before loading, alter the tree in memory and
 * save all of it, so that one writer does not save over another's change; a failed save is thrown
 * as ERegistryException. Resolve turns key names into full paths, while value operations use the
 * open path directly.
 */
#include "platform/sys/registry.h"

#include <cstring>

#include "platform/rtl/string_list.h"

namespace sys {
namespace {

// An empty path gives root itself. The result points into the tree, so the caller must keep the
// tree alive while using it; with a temporary from Load it serves only for a null test.
TRegKeyNode* FindPath(TRegKeyNode* root, const std::vector<rtl::String>& path) {
  TRegKeyNode* key = root;
  for (const rtl::String& segment : path) {
    if (key == nullptr) return nullptr;
    key = key->FindSubKey(segment);
  }
  return key;
}

// The reverse of SplitKeyPath: A and B give "A\B", without a leading backslash, which is the form
// FCurrentPath is kept in.
rtl::String JoinPath(const std::vector<rtl::String>& path) {
  rtl::String joined;
  for (const rtl::String& segment : path) joined += (joined.empty() ? u"" : u"\\") + segment;
  return joined;
}

rtl::String Quote(const rtl::String& Name) { return u"'" + Name + u"'"; }

}  // namespace

void TRegistry::SetRootKey(HKEY Value) {
  // The open path belongs to the old root, so it is dropped with it.
  CloseKey();
  FRootKey = Value;
}

std::vector<rtl::String> TRegistry::Resolve(const rtl::String& Key) const {
  std::vector<rtl::String> path;
  // With "Software\Demo" open, "Fonts" becomes Software, Demo, Fonts, while "\Fonts" becomes Fonts
  // alone. An empty Key means the open key itself.
  if (FKeyOpen && (Key.empty() || Key[0] != u'\\')) path = SplitKeyPath(FCurrentPath);
  for (rtl::String& segment : SplitKeyPath(Key)) path.push_back(std::move(segment));
  return path;
}

rtl::String TRegistry::DisplayPath() const { return u"\\" + FCurrentPath; }

bool TRegistry::OpenKey(const rtl::String& Key, bool CanCreate) {
  std::vector<rtl::String> path = Resolve(Key);
  if (CanCreate) {
    // The path is complete already; the leading backslash stops CreateKey from resolving it
    // against the open key a second time.
    if (!CreateKey(u"\\" + JoinPath(path))) return false;
  } else if (FindPath(RegistryStore::Load(FRootKey).get(), path) == nullptr) {
    return false;
  }
  // Reached only on success, so a failed open leaves the former key open. The path keeps the
  // caller's spelling, which is enough because lookups ignore case.
  FCurrentPath = JoinPath(path);
  FKeyOpen = true;
  FReadOnly = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const rtl::String& Key) {
  std::vector<rtl::String> path = Resolve(Key);
  // Load answers an unknown root with an empty tree, in which an empty path would still be found,
  // hence the test of the name first.
  if (RegistryStore::RootName(FRootKey).empty() || FindPath(RegistryStore::Load(FRootKey).get(), path) == nullptr)
    return false;
  FCurrentPath = JoinPath(path);
  FKeyOpen = true;
  FReadOnly = true;
  return true;
}

void TRegistry::RestoreKeyState(const TKeyState& State) {
  // No lookup is made: the path is put back even if its key has been deleted in the meantime.
  FCurrentPath = State.Path;
  FKeyOpen = State.Open;
  FReadOnly = State.ReadOnly;
}

void TRegistry::CloseKey() {
  FCurrentPath.clear();
  FKeyOpen = false;
  FReadOnly = false;
}

bool TRegistry::CreateKey(const rtl::String& Key) {
  if (RegistryStore::RootName(FRootKey).empty()) return false;
  std::vector<rtl::String> path = Resolve(Key);
  // Taken before Load, so that no other writer's change falls between reading the tree and saving
  // it. OpenKey calls this method without holding a lock; a nested TWriteLock would wait for
  // itself.
  RegistryStore::TWriteLock lock;
  auto tree = RegistryStore::Load(FRootKey);
  // A key that exists already needs no save, so the file is left untouched.
  if (FindPath(tree.get(), path) != nullptr) return true;
  TRegKeyNode* key = tree.get();
  for (const rtl::String& segment : path) key = key->SubKey(segment);
  rtl::String error = RegistryStore::Save(FRootKey, *tree);
  if (!error.empty()) throw ERegistryException(u"Failed to create key " + Quote(Key) + u": " + error);
  return true;
}

bool TRegistry::DeleteKey(const rtl::String& Key) {
  std::vector<rtl::String> path = Resolve(Key);
  // An empty path is the root, which has no parent to remove it from.
  if (path.empty()) return false;
  RegistryStore::TWriteLock lock;
  auto tree = RegistryStore::Load(FRootKey);
  // The name is copied because pop_back destroys the element. For A, B, C the remaining A, B leads
  // to the parent, from which C is removed.
  rtl::String name = path.back();
  path.pop_back();
  TRegKeyNode* parent = FindPath(tree.get(), path);
  if (parent == nullptr || !parent->RemoveSubKey(name)) return false;
  rtl::String error = RegistryStore::Save(FRootKey, *tree);
  if (!error.empty()) throw ERegistryException(u"Failed to delete key " + Quote(Key) + u": " + error);
  return true;
}

bool TRegistry::KeyExists(const rtl::String& Key) {
  return FindPath(RegistryStore::Load(FRootKey).get(), Resolve(Key)) != nullptr;
}

void TRegistry::GetKeyNames(rtl::TStrings* Strings) {
  Strings->Clear();
  auto tree = RegistryStore::Load(FRootKey);
  // When the key is gone the list just stays empty. With no key open the path is '' and the root's
  // subkeys are listed.
  if (TRegKeyNode* key = FindPath(tree.get(), SplitKeyPath(FCurrentPath)))
    for (const auto& sub : key->SubKeys) Strings->Add(sub->Name);
}

void TRegistry::GetValueNames(rtl::TStrings* Strings) {
  Strings->Clear();
  auto tree = RegistryStore::Load(FRootKey);
  if (TRegKeyNode* key = FindPath(tree.get(), SplitKeyPath(FCurrentPath)))
    for (const TRegValue& value : key->Values) Strings->Add(value.Name);
}

bool TRegistry::ValueExists(const rtl::String& Name) { return GetDataSize(Name) >= 0; }

rtl::Integer TRegistry::GetDataSize(const rtl::String& Name) {
  auto tree = RegistryStore::Load(FRootKey);
  TRegKeyNode* key = FindPath(tree.get(), SplitKeyPath(FCurrentPath));
  TRegValue* value = key != nullptr ? key->FindValue(Name) : nullptr;
  // This is -1 and not 0 because an empty binary value has size 0, and ValueExists must count it
  // as present.
  if (value == nullptr) return -1;
  switch (value->DataType) {
    case rdString:
    case rdExpandString:
      // Text "abc" gives (3 + 1) * 2 = 8 bytes, an empty text 2.
      return static_cast<rtl::Integer>((value->Text.size() + 1) * sizeof(rtl::Char));
    case rdInteger:
      return 4;
    default:
      return static_cast<rtl::Integer>(value->Bytes.size());
  }
}

bool TRegistry::DeleteValue(const rtl::String& Name) {
  // A read-only key is refused with false here, where WriteValue throws.
  if (FReadOnly) return false;
  RegistryStore::TWriteLock lock;
  auto tree = RegistryStore::Load(FRootKey);
  TRegKeyNode* key = FindPath(tree.get(), SplitKeyPath(FCurrentPath));
  if (key == nullptr || !key->RemoveValue(Name)) return false;
  rtl::String error = RegistryStore::Save(FRootKey, *tree);
  if (!error.empty()) throw ERegistryException(u"Failed to delete value " + Quote(Name) + u": " + error);
  return true;
}

// Accepts either of two types; a caller that wants just one passes it twice. The value is returned
// as a copy because the tree it was found in ends with this call.
TRegValue TRegistry::ReadValue(const rtl::String& Name, TRegDataType Type1, TRegDataType Type2) {
  auto tree = RegistryStore::Load(FRootKey);
  TRegKeyNode* key = FindPath(tree.get(), SplitKeyPath(FCurrentPath));
  TRegValue* value = key != nullptr ? key->FindValue(Name) : nullptr;
  if (value == nullptr)
    throw ERegistryException(u"Registry value " + Quote(Name) + u" not found in key " + Quote(DisplayPath()));
  if (value->DataType != Type1 && value->DataType != Type2)
    throw ERegistryException(u"Invalid data type for " + Quote(Name));
  return *value;
}

rtl::String TRegistry::ReadString(const rtl::String& Name) { return ReadValue(Name, rdString, rdExpandString).Text; }

rtl::Integer TRegistry::ReadInteger(const rtl::String& Name) {
  return static_cast<rtl::Integer>(ReadValue(Name, rdInteger, rdInteger).Number);
}

bool TRegistry::ReadBool(const rtl::String& Name) { return ReadInteger(Name) != 0; }

rtl::Integer TRegistry::ReadBinaryData(const rtl::String& Name, void* Buffer, rtl::Integer BufSize) {
  TRegValue value = ReadValue(Name, rdBinary, rdUnknown);
  auto size = static_cast<rtl::Integer>(value.Bytes.size());
  // Checked before copying, so a refused call leaves Buffer untouched. A null Buffer is accepted
  // for an empty value, for which memcpy is skipped.
  if (BufSize < size || (Buffer == nullptr && size > 0))
    throw ERegistryException(u"Failed to get data for " + Quote(Name) + u": the buffer is too small");
  if (size > 0) std::memcpy(Buffer, value.Bytes.data(), value.Bytes.size());
  return size;
}

void TRegistry::WriteValue(TRegValue Value) {
  if (FReadOnly) throw ERegistryException(u"Failed to set data for " + Quote(Value.Name) + u": the key is read-only");
  if (RegistryStore::RootName(FRootKey).empty())
    throw ERegistryException(u"Failed to set data for " + Quote(Value.Name) + u": unknown root key");
  RegistryStore::TWriteLock lock;
  auto tree = RegistryStore::Load(FRootKey);
  TRegKeyNode* key = tree.get();
  // SubKey creates what is missing, so a key deleted after it was opened comes back with the
  // write.
  for (const rtl::String& segment : SplitKeyPath(FCurrentPath)) key = key->SubKey(segment);
  // An overwritten value keeps its place in the list but takes the new type and data, so text may
  // replace an integer.
  if (TRegValue* existing = key->FindValue(Value.Name)) {
    // The name keeps the spelling it was created with.
    Value.Name = existing->Name;
    *existing = std::move(Value);
  } else {
    key->Values.push_back(std::move(Value));
  }
  rtl::String error = RegistryStore::Save(FRootKey, *tree);
  if (!error.empty()) throw ERegistryException(u"Failed to save the registry: " + error);
}

void TRegistry::WriteString(const rtl::String& Name, const rtl::String& Value) {
  TRegValue value;
  value.Name = Name;
  value.DataType = rdString;
  value.Text = Value;
  WriteValue(std::move(value));
}

void TRegistry::WriteInteger(const rtl::String& Name, rtl::Integer Value) {
  TRegValue value;
  value.Name = Name;
  value.DataType = rdInteger;
  // Stored unsigned; the cast in ReadInteger brings a negative number back.
  value.Number = static_cast<rtl::Cardinal>(Value);
  WriteValue(std::move(value));
}

void TRegistry::WriteBool(const rtl::String& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

void TRegistry::WriteBinaryData(const rtl::String& Name, const void* Buffer, rtl::Integer BufSize) {
  TRegValue value;
  value.Name = Name;
  value.DataType = rdBinary;
  // With a BufSize of 0 or less Buffer is not looked at and an empty value is written.
  if (BufSize > 0) {
    const auto* bytes = static_cast<const rtl::Byte*>(Buffer);
    value.Bytes.assign(bytes, bytes + BufSize);
  }
  WriteValue(std::move(value));
}

}  // namespace sys
