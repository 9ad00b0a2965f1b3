// Variant storage, kind tests, type names, the custom kind registry and the error texts.

#include "platform/rtl/variant.h"

#include <cstdint>
#include <mutex>
#include <ostream>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant_internal.h"

namespace rtl {

namespace {

// Custom kinds by code. Lookups come from any thread; registration happens at unit start.
struct TCustomTypeRegistry {
  std::mutex Lock;
  // The vector only grows; a null slot is a code whose kind was destroyed, or one passed over when
  // a higher code was requested.
  std::vector<TCustomVariantType*> Types;  // index = code - CFirstUserType
};

// The registry is built on first call, so kinds that are global objects can register from their
// constructors whatever order the units start in. It is complete before such a kind is, and is
// therefore destroyed after it.
TCustomTypeRegistry& CustomTypes() {
  static TCustomTypeRegistry registry;
  return registry;
}

// Walks the code from its highest four bits down and keeps leading zeros, so 0x010F reads "$010F".
String HexCode(TVarType type) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  String s = u"$";
  for (int shift = 12; shift >= 0; shift -= 4) s += digits[(type >> shift) & 0xF];
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Storage

Variant::Variant(Variant&& other) noexcept : FVType(other.FVType), FData(std::move(other.FData)) { other.Clear(); }

Variant& Variant::operator=(Variant&& other) noexcept {
  // Without this test a self-move would end in Clear and lose the value.
  if (this != &other) {
    FVType = other.FVType;
    FData = std::move(other.FData);
    // A moved-from std::variant keeps its old alternative with hollow contents, so the source is
    // reset to Empty to keep its type code and payload in agreement.
    other.Clear();
  }
  return *this;
}

Variant::TCustomRef& Variant::TCustomRef::operator=(const TCustomRef& other) {
  // The clone is made before the old payload is released, so a Clone that throws leaves this
  // reference as it was.
  if (this != &other) FData = other.FData ? other.FData->Clone() : nullptr;
  return *this;
}

void Variant::Clear() {
  // Code and payload change together; assigning monostate also frees any array or custom payload
  // held.
  FVType = varEmpty;
  FData = std::monostate{};
}

Variant Variant::Null() { return Variant(varNull, TData()); }

// A date shares the Double alternative with varDouble; only the type code tells them apart, which
// is why a plain double cannot become a date through a constructor.
Variant Variant::FromDate(TDateTime value) { return Variant(varDate, TData(Double{value})); }

Variant Variant::FromObject(TObject* value) {
  // Only the address is kept, as a number. The variant does not own the object, and clearing or
  // copying the variant leaves the object alone.
  return Variant(varInt64, TData(static_cast<Int64>(reinterpret_cast<std::intptr_t>(value))));
}

Variant Variant::FromCustom(TVarType customType, std::unique_ptr<TCustomVarData> data) {
  // Registration is checked at creation only. A value may outlive its kind, so code that later
  // looks the kind up must be ready for nullptr.
  if (FindCustomVariantType(customType) == nullptr) VarBadTypeError();
  return Variant(customType, TData(TCustomRef(std::move(data))));
}

Variant Variant::FromError(Integer code) { return Variant(varError, TData(Int64{code})); }

const TCustomVarData* Variant::CustomData() const {
  // The answer is also nullptr for a custom value created with an empty payload, which is what the
  // default IsClear tests for.
  const TCustomRef* ref = std::get_if<TCustomRef>(&FData);
  return ref != nullptr ? ref->Get() : nullptr;
}

TCustomVarData* Variant::CustomData() {
  TCustomRef* ref = std::get_if<TCustomRef>(&FData);
  return ref != nullptr ? ref->Get() : nullptr;
}

// A const variant still yields a writable array, because the constness of the owning pointer does
// not reach what it points to. ArrayOf serves both reading and writing this way, so callers must
// respect constness themselves.
TVarArray* Variant::Array() const {
  const TArrayRef* ref = std::get_if<TArrayRef>(&FData);
  return ref != nullptr ? ref->Get() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Kind tests

bool IsStringType(TVarType type) { return type == varOleStr || type == varString || type == varUString; }

// Goes by the type code, not the storage: Currency and the error code are also held as Int64 but
// do not count, while varUInt64 counts although it has its own alternative.
bool IsIntegerType(TVarType type) {
  switch (type) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
      return true;
    default:
      return false;
  }
}

TVarType VarType(const Variant& V) { return V.VarType(); }

bool VarIsNull(const Variant& V) { return V.VarType() == varNull; }

bool VarIsEmpty(const Variant& V) { return V.VarType() == varEmpty; }

bool VarIsClear(const Variant& V) {
  if (V.VarType() == varEmpty) return true;
  // Null is not clear: its code lies below the custom range, so the lookup gives nullptr and the
  // answer is false.
  const TCustomVariantType* custom = FindCustomVariantType(V.VarType());
  return custom != nullptr && custom->IsClear(V);
}

bool VarIsArray(const Variant& V) { return (V.VarType() & varArray) != 0; }

bool VarIsNumeric(const Variant& V) {
  const TVarType type = V.VarType();
  // The second range ends at varInt64 (0x0014), so varUInt64 (0x0015) is not numeric here,
  // although VarIsOrdinal accepts it. Array codes have the 0x2000 bit set and fall outside both
  // ranges.
  if ((type >= varSmallint && type <= varDate) || (type >= varShortInt && type <= varInt64)) return true;
  const TCustomVariantType* custom = FindCustomVariantType(type);
  return custom != nullptr && custom->IsNumeric();
}

bool VarIsOrdinal(const Variant& V) { return IsIntegerType(V.VarType()) || V.VarType() == varBoolean; }

// A date is not a float here although it is stored as a Double, while Currency is one although it
// is stored as an integer.
bool VarIsFloat(const Variant& V) {
  const TVarType type = V.VarType();
  return type == varSingle || type == varDouble || type == varCurrency;
}

bool VarIsStr(const Variant& V) { return IsStringType(V.VarType()); }

bool VarIsError(const Variant& V) { return V.VarType() == varError; }

bool VarIsError(const Variant& V, Integer& AResult) {
  // AResult is left untouched when the variant holds no error.
  if (V.VarType() != varError) return false;
  AResult = static_cast<Integer>(TVariantAccess::Int(V));
  return true;
}

// ---------------------------------------------------------------------------------------
// Type names

String VarTypeAsText(TVarType AType) {
  struct TName {
    TVarType Type;
    const char16_t* Name;
  };
  static constexpr TName names[] = {
      {varEmpty, u"Empty"},       {varNull, u"Null"},
      {varSmallint, u"Smallint"}, {varInteger, u"Integer"},
      {varSingle, u"Single"},     {varDouble, u"Double"},
      {varCurrency, u"Currency"}, {varDate, u"Date"},
      {varOleStr, u"OleStr"},     {varDispatch, u"Dispatch"},
      {varError, u"Error"},       {varBoolean, u"Boolean"},
      {varVariant, u"Variant"},   {varUnknown, u"Unknown"},
      {varShortInt, u"ShortInt"}, {varByte, u"Byte"},
      {varWord, u"Word"},         {varLongWord, u"LongWord"},
      {varInt64, u"Int64"},       {varUInt64, u"UInt64"},
      {varString, u"String"},     {varUString, u"UnicodeString"},
  };
  String prefix;
  if ((AType & varArray) != 0) prefix += u"Array ";
  if ((AType & varByRef) != 0) prefix += u"ByRef ";
  // The flags have to come off before the search, since the table lists bare kinds: 0x2003 gives
  // the prefix "Array " and the base 0x0003, hence "Array Integer".
  const TVarType base = AType & varTypeMask;
  for (const TName& name : names)
    if (name.Type == base) return prefix + name.Name;
  if (const TCustomVariantType* custom = FindCustomVariantType(base)) return prefix + custom->Name();
  // A code that is neither in the table nor registered still gets a readable name: 0x000E becomes
  // "$000E".
  return prefix + HexCode(base);
}

// ---------------------------------------------------------------------------------------
// Errors. The texts are ours; the classes are the classic ones.

void VarCastError(TVarType source, TVarType dest) {
  // Like the helpers below, this leaves only by throwing. Functions such as CastTo and Compare end
  // in such a call with no return statement, so a helper that came back would break them.
  throw EVariantTypeCastError(u"Could not convert variant of type (" + VarTypeAsText(source) + u") into type (" +
                              VarTypeAsText(dest) + u")");
}

void VarOverflowError(TVarType source, TVarType dest) {
  throw EVariantOverflowError(u"Overflow while converting variant of type (" + VarTypeAsText(source) +
                              u") into type (" + VarTypeAsText(dest) + u")");
}

void VarInvalidOp() { throw EVariantInvalidOpError(u"Invalid variant operation"); }

void VarBadTypeError() { throw EVariantBadVarTypeError(u"Invalid variant type"); }

void VarBadIndexError() { throw EVariantBadIndexError(u"Variant or safe array index out of bounds"); }

void VarArrayCreateError() { throw EVariantArrayCreateError(u"Error creating variant or safe array"); }

void VarNotAnArrayError() { throw EVariantNotAnArrayError(u"Variant is not an array"); }

// ---------------------------------------------------------------------------------------
// Custom kinds

TCustomVariantType::TCustomVariantType() {
  TCustomTypeRegistry& registry = CustomTypes();
  std::lock_guard<std::mutex> guard(registry.Lock);
  // Codes are not reused after a kind goes away, so a stale value cannot meet a new kind.
  if (registry.Types.size() > static_cast<std::size_t>(varTypeMask - CFirstUserType))
    throw EVariantError(u"Too many custom variant types have been registered");
  // The vector's size is the next index: with two slots present the new code is 0x0111. The
  // largest size let through above, 0x0EF0, gives the last code, 0x0FFF.
  FVarType = static_cast<TVarType>(CFirstUserType + registry.Types.size());
  registry.Types.push_back(this);
}

TCustomVariantType::TCustomVariantType(TVarType requestedVarType) {
  // Must come before the index is computed, because a code below CFirstUserType would make the
  // subtraction negative and wrap to a huge index.
  if (requestedVarType < CFirstUserType || requestedVarType > varTypeMask)
    throw EVariantError(u"Custom variant type (" + HexCode(requestedVarType) + u") is out of range");
  TCustomTypeRegistry& registry = CustomTypes();
  std::lock_guard<std::mutex> guard(registry.Lock);
  const std::size_t index = requestedVarType - CFirstUserType;
  // Name() runs here with the registry lock held, so an override must not call
  // FindCustomVariantType or VarTypeAsText: they take the same non-recursive mutex.
  if (index < registry.Types.size() && registry.Types[index] != nullptr)
    throw EVariantError(u"Custom variant type (" + HexCode(requestedVarType) + u") is already used by " +
                        registry.Types[index]->Name());
  // Codes in between become null slots. Asking for 0x0112 first makes four slots, and the next
  // automatic code is then 0x0113.
  if (index >= registry.Types.size()) registry.Types.resize(index + 1, nullptr);
  registry.Types[index] = this;
  FVarType = requestedVarType;
}

TCustomVariantType::~TCustomVariantType() {
  TCustomTypeRegistry& registry = CustomTypes();
  std::lock_guard<std::mutex> guard(registry.Lock);
  const std::size_t index = FVarType - CFirstUserType;
  // The slot is emptied rather than erased, since a kind's code is its position and erasing would
  // shift every later kind.
  if (index < registry.Types.size() && registry.Types[index] == this) registry.Types[index] = nullptr;
}

String TCustomVariantType::Name() const { return HexCode(FVarType); }

bool TCustomVariantType::IsClear(const Variant& value) const { return value.CustomData() == nullptr; }

Variant TCustomVariantType::CastTo(const Variant& source, TVarType varType) const {
  VarCastError(source.VarType(), varType);
}

Variant TCustomVariantType::Cast(const Variant& source) const { VarCastError(source.VarType(), FVarType); }

TVariantRelationship TCustomVariantType::Compare(const Variant&, const Variant&) const { VarInvalidOp(); }

Variant TCustomVariantType::BinaryOp(const Variant&, const Variant&, TVarOp) const { VarInvalidOp(); }

// Codes carrying the array or by-reference flag exceed varTypeMask and give nullptr. The lock
// covers the lookup alone, so the kind must stay alive while the caller uses the pointer.
TCustomVariantType* FindCustomVariantType(TVarType varType) {
  if (varType < CFirstUserType || varType > varTypeMask) return nullptr;
  TCustomTypeRegistry& registry = CustomTypes();
  std::lock_guard<std::mutex> guard(registry.Lock);
  const std::size_t index = varType - CFirstUserType;
  return index < registry.Types.size() ? registry.Types[index] : nullptr;
}

// ---------------------------------------------------------------------------------------
// Printing for tests

namespace {

// Calls itself for each element, so nested arrays print nested: an array of Null and Unassigned
// gives "[Null, Empty]".
String PrintableText(const Variant& V) {
  if (VarIsEmpty(V) || VarIsNull(V)) return VarTypeAsText(V.VarType());
  if (VarArrayDimCount(V) == 1) {
    String text = u"[";
    // An empty array has a high bound one below its low bound, so the loop is skipped and the text
    // is "[]".
    for (Integer i = VarArrayLowBound(V, 1); i <= VarArrayHighBound(V, 1); ++i) {
      if (i != VarArrayLowBound(V, 1)) text += u", ";
      text += PrintableText(V[i]);
    }
    return text + u"]";
  }
  // AsString can refuse a kind, such as an array of several dimensions; the printer then still
  // shows the type name instead of throwing.
  try {
    return VarTypeAsText(V.VarType()) + u"(" + V.AsString() + u")";
  } catch (const Exception&) {
    return VarTypeAsText(V.VarType()) + u"(?)";
  }
}

}  // namespace

void PrintTo(const Variant& V, std::ostream* os) { *os << StringToUtf8(PrintableText(V)); }

}  // namespace rtl
