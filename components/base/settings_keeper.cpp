/*
 * Keeps named settings in memory as a tree of nodes whose dictionaries own their values. Text and
 * integers are boxed in small objects so that one dictionary can hold them beside nested nodes,
 * and the typed getters tell them apart again by dynamic_cast. The comparer works on pairs taken
 * from such a node, reading "ColIndex" from each pair's nested node, so a list of column nodes can
 * be put in order.
 */
#include "components/base/settings_keeper.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace vd {

namespace {

rtl::RefPtr<TSettingsKeeperVdCollectionByIndexComparer>& OrdinalInstance() {
  static rtl::RefPtr<TSettingsKeeperVdCollectionByIndexComparer> instance;
  return instance;
}

// The pair's value must itself be a node, and a null value fails the cast and raises too.
rtl::Integer ColIndexOf(const TSettingsKeeperPairVd& Pair) {
  auto* node = dynamic_cast<TSettingsKeeperVd*>(Pair.Value);
  if (node == nullptr) throw rtl::EInvalidCast(u"Invalid class typecast");
  rtl::Integer index = 0;
  // Whatever a failed read leaves in index, the pair then counts as column 0.
  if (!node->TryGetIntegerValue(u"ColIndex", index)) index = 0;
  return index;
}

}  // namespace

rtl::String TIntegerObject::ToString() const { return rtl::IntToStr(Value); }

TSettingsKeeperVd::TSettingsKeeperVd()
    : FDic(rtl::Create<TSettingsKeeperDicVd>(rtl::TDictionaryOwnerships{rtl::doOwnsValues})) {}

void TSettingsKeeperVd::Destroy() {
  FDic.reset();
  rtl::TObject::Destroy();
}

void TSettingsKeeperVd::Add(const rtl::String& Key, const rtl::String& Value) {
  // The local owner frees the box if Add raises on a duplicate key. Only after Add has succeeded
  // is it released, because from then on the dictionary frees it.
  rtl::Owned<TStringObject> value(rtl::Create<TStringObject>(Value));
  FDic->Add(Key, value.get());
  value.release();
}

void TSettingsKeeperVd::Add(const rtl::String& Key, rtl::Integer Value) {
  rtl::Owned<TIntegerObject> value(rtl::Create<TIntegerObject>(Value));
  FDic->Add(Key, value.get());
  value.release();
}

void TSettingsKeeperVd::Add(const rtl::String& Key, TSettingsKeeperVd* Value) { FDic->Add(Key, Value); }

bool TSettingsKeeperVd::TryGetValue(const rtl::String& Key, rtl::TObject*& Value) const {
  return FDic->TryGetValue(Key, Value);
}

bool TSettingsKeeperVd::TryGetSubsettingsValue(const rtl::String& Key, TSettingsKeeperVd*& Value) const {
  rtl::TObject* found = nullptr;
  // A missing key and a value of another kind both give null, so the caller's pointer never keeps
  // an old node.
  Value = FDic->TryGetValue(Key, found) ? dynamic_cast<TSettingsKeeperVd*>(found) : nullptr;
  return Value != nullptr;
}

bool TSettingsKeeperVd::TryGetIntegerValue(const rtl::String& Key, rtl::Integer& Value) const {
  rtl::TObject* found = nullptr;
  if (!FDic->TryGetValue(Key, found)) return false;
  if (auto* number = dynamic_cast<TIntegerObject*>(found)) {
    Value = number->Value;
    return true;
  }
  // A text "12" gives 12 just as a stored integer does; a nested node falls through to false.
  if (auto* text = dynamic_cast<TStringObject*>(found)) return rtl::TryStrToInt(text->Value, Value);
  return false;
}

bool TSettingsKeeperVd::TryGetStringValue(const rtl::String& Key, rtl::String& Value) const {
  Value.clear();
  rtl::TObject* found = nullptr;
  if (!FDic->TryGetValue(Key, found)) return false;
  auto* text = dynamic_cast<TStringObject*>(found);
  if (text == nullptr) return false;
  Value = text->Value;
  return true;
}

rtl::RefPtr<TSettingsKeeperVdCollectionByIndexComparer> TSettingsKeeperVdCollectionByIndexComparer::Ordinal() {
  auto& instance = OrdinalInstance();
  if (!instance) instance = rtl::RefPtr<TSettingsKeeperVdCollectionByIndexComparer>(
                     rtl::Create<TSettingsKeeperVdCollectionByIndexComparer>());
  return instance;
}

// Drops only the reference held here: a caller still holding one keeps the comparer alive, and a
// later Ordinal makes a new one.
void TSettingsKeeperVdCollectionByIndexComparer::FreeOrdinal() { OrdinalInstance() = nullptr; }

rtl::Integer TSettingsKeeperVdCollectionByIndexComparer::Compare(const TSettingsKeeperPairVd& Left,
                                                                 const TSettingsKeeperPairVd& Right) {
  // Ascending order: ColIndex 2 against 5 gives -3, so the left pair comes first.
  return ColIndexOf(Left) - ColIndexOf(Right);
}

bool TSettingsKeeperVdCollectionByIndexComparer::Equals(const TSettingsKeeperPairVd& Left,
                                                        const TSettingsKeeperPairVd& Right) {
  // Keys play no part: two differently named nodes with the same ColIndex are equal here.
  return Compare(Left, Right) == 0;
}

}  // namespace vd
