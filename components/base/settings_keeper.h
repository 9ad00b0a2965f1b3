#pragma once
// An in-memory tree of settings: each node maps text keys (exact, letter case counts) to
// a text, an integer or a nested node, and owns them. The data grid keeps its saved
// layout in one; the tree itself knows nothing of grids and has no file format.

#include <vector>

#include "platform/rtl/dictionary.h"
#include "platform/rtl/refptr.h"

namespace vd {

class TStringObject : public rtl::TObject {
 public:
  explicit TStringObject(rtl::String AValue) : Value(std::move(AValue)) {}
  rtl::String ToString() const { return Value; }
  rtl::String Value;
};

class TIntegerObject : public rtl::TObject {
 public:
  explicit TIntegerObject(rtl::Integer AValue) : Value(AValue) {}
  rtl::String ToString() const;
  rtl::Integer Value;
};

// Frees a value when it is removed or replaced, on Clear and with the dictionary.
using TSettingsKeeperDicVd = rtl::TObjectDictionary<rtl::String, rtl::TObject*>;
using TSettingsKeeperPairVd = rtl::TPair<rtl::String, rtl::TObject*>;

class TSettingsKeeperVd : public rtl::TObject {
 public:
  TSettingsKeeperVd();
  // Frees every value, nested nodes with their whole subtrees.
  void Destroy() override;

  // A key already there raises rtl::EListError "Duplicate key" and leaves the node as it
  // was; a text or integer given is then not kept, a nested node stays the caller's.
  void Add(const rtl::String& Key, const rtl::String& Value);
  void Add(const rtl::String& Key, rtl::Integer Value);
  // The node owns Value from here on.
  void Add(const rtl::String& Key, TSettingsKeeperVd* Value);

  // Every pair, in the dictionary's own order, which is not the order of addition.
  std::vector<TSettingsKeeperPairVd> ToArray() const { return FDic->ToArray(); }
  bool TryGetValue(const rtl::String& Key, rtl::TObject*& Value) const;
  // True only for a nested node.
  bool TryGetSubsettingsValue(const rtl::String& Key, TSettingsKeeperVd*& Value) const;
  // An integer, or a text that reads wholly as one (decimal, or hexadecimal after "$").
  bool TryGetIntegerValue(const rtl::String& Key, rtl::Integer& Value) const;
  // Only a text: Value is emptied first, and an integer is not converted.
  bool TryGetStringValue(const rtl::String& Key, rtl::String& Value) const;

 private:
  rtl::Owned<TSettingsKeeperDicVd> FDic;
};

// Orders pairs whose values are nested nodes by their "ColIndex" integers (missing or
// unreadable counts as 0). A value that is no node raises rtl::EInvalidCast.
class TSettingsKeeperVdCollectionByIndexComparer : public rtl::TInterfacedObject,
                                                    public rtl::IComparer<TSettingsKeeperPairVd>,
                                                    public rtl::IEqualityComparer<TSettingsKeeperPairVd> {
 public:
  // The process-wide instance, made on first use.
  static rtl::RefPtr<TSettingsKeeperVdCollectionByIndexComparer> Ordinal();
  // Lets the instance go (the unit's finalization).
  static void FreeOrdinal();

  rtl::Integer Compare(const TSettingsKeeperPairVd& Left, const TSettingsKeeperPairVd& Right) override;
  bool Equals(const TSettingsKeeperPairVd& Left, const TSettingsKeeperPairVd& Right) override;
  rtl::Integer GetHashCode(const TSettingsKeeperPairVd&) override { return 0; }
};

}  // namespace vd
