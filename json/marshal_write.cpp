// Writing typed storage as JSON values, by the kind of the type.

#include <cstdint>
#include <cstring>
#include <string>

#include "json/marshal.h"
#include "json/member_table.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"

namespace json {

namespace {

using rtl::TTypeInfo;

// An ordinal of 1, 2 or 4 bytes as the signed 32-bit number its bits make.
rtl::Int64 LoadSigned32(const void* Value, std::size_t Size) {
  // Starting from zero makes the narrow sizes zero-extend: one byte 0xFF gives 255, while four
  // bytes of 0xFF give -1.
  std::uint32_t bits = 0;
  switch (Size) {
    case 1: {
      std::uint8_t b = 0;
      std::memcpy(&b, Value, 1);
      bits = b;
      break;
    }
    case 2: {
      std::uint16_t w = 0;
      std::memcpy(&w, Value, 2);
      bits = w;
      break;
    }
    default:
      // The copy is capped at the four bytes of bits, so a larger Size cannot write past it, and a
      // smaller one leaves the remaining bytes zero.
      std::memcpy(&bits, Value, Size < sizeof bits ? Size : sizeof bits);
      break;
  }
  return static_cast<std::int32_t>(bits);
}

// FloatType picks the storage type, because formats of equal width hold different things: ftComp
// is a 64-bit integer and stays one, and ftCurr keeps its own kind instead of passing through a
// double. An extended is rounded to what a double can hold.
IJsonObject FloatValue(const TTypeInfo* TypeInfo, const void* Value) {
  switch (TypeInfo->FloatType) {
    case rtl::ftSingle:
      return TJsonObject::Create(static_cast<double>(*static_cast<const rtl::Single*>(Value)));
    case rtl::ftExtended:
      return TJsonObject::Create(static_cast<double>(*static_cast<const rtl::Extended*>(Value)));
    case rtl::ftComp:
      return TJsonObject::Create(*static_cast<const rtl::Int64*>(Value));
    case rtl::ftCurr:
      return TJsonObject::CreateCurrency(*static_cast<const rtl::Currency*>(Value));
    default:
      return TJsonObject::Create(*static_cast<const rtl::Double*>(Value));
  }
}

// The text under which an object is remembered during one conversion: its address.
rtl::String IdentityText(const rtl::TObject* Instance) {
  // Decimal digits are plain ASCII, so widening each char to one UTF-16 unit is a complete
  // conversion. The text identifies the object only while it lives, as its address may be reused
  // afterwards.
  const std::string digits = std::to_string(reinterpret_cast<std::uintptr_t>(Instance));
  return rtl::String(digits.begin(), digits.end());
}

}  // namespace

// Nested types come back through here with the same index, so objects reached by several routes in
// one conversion are recognised. A missing type, a null reference or an unsupported kind gives
// nil, which the containers below pass on as the member or element.
IJsonObject TJsonRttiContext::ToJson(const TTypeInfo* TypeInfo, const void* Value, const IJsonObject& index) {
  if (TypeInfo == nullptr) return IJsonObject();
  TSerialToJson writer = nullptr;
  // This lookup comes before the switch so that a registered writer overrides the handling of any
  // kind; a null writer falls through to it.
  if (FSerialToJson->TryGetValue(TypeInfo, writer) && writer != nullptr) return writer(this, Value, index);
  switch (TypeInfo->Kind) {
    case rtl::tkInteger:
    case rtl::tkEnumeration:
    case rtl::tkSet:
      return TJsonObject::Create(LoadSigned32(Value, TypeInfo->Size));
    case rtl::tkChar:
      return TJsonObject::Create(rtl::AnsiToString(std::string(1, *static_cast<const char*>(Value))));
    case rtl::tkWChar:
      return TJsonObject::Create(rtl::String(1, *static_cast<const rtl::Char*>(Value)));
    case rtl::tkFloat:
      return FloatValue(TypeInfo, Value);
    case rtl::tkClass: {
      const rtl::TObject* instance = TypeInfo->GetObject(Value);
      if (instance == nullptr) return IJsonObject();
      return ObjectValue(DescriptorOf(instance, TypeInfo), instance, index);
    }
    case rtl::tkUString:
    case rtl::tkWString:
      return TJsonObject::Create(*static_cast<const rtl::String*>(Value));
    case rtl::tkString:
    case rtl::tkLString:
      return TJsonObject::Create(rtl::AnsiToString(*static_cast<const rtl::AnsiString*>(Value)));
    case rtl::tkVariant:
      return JsonFromVariant(*static_cast<const rtl::Variant*>(Value));
    case rtl::tkArray: {
      // WriteArrayLevel advances this cursor through the whole storage, so it must be a local copy
      // of the start address.
      const char* next = static_cast<const char*>(Value);
      return WriteArrayLevel(TypeInfo, next, 0, index);
    }
    case rtl::tkRecord: {
      // A record lies inside its owner and gets no entry in the index. Fields without type
      // information are left out, but a field whose value comes back nil still keeps its name.
      IJsonObject result = TJsonObject::Create(stObject);
      for (const rtl::TFieldInfo& field : TypeInfo->Fields)
        if (field.FieldType != nullptr)
          result->AsObject()->PutO(field.Name, ToJson(field.FieldType, field.Address(const_cast<void*>(Value)), index));
      return result;
    }
    case rtl::tkInterface:
      if (TypeInfo != rtl::TypeInfoOf<IJsonObject>()) return IJsonObject();
      return *static_cast<const IJsonObject*>(Value);
    case rtl::tkInt64:
      return TJsonObject::Create(*static_cast<const rtl::Int64*>(Value));
    case rtl::tkDynArray: {
      IJsonObject result = TJsonObject::Create(stArray);
      void* storage = const_cast<void*>(Value);
      const rtl::Integer length = TypeInfo->ArrayLength(storage);
      for (rtl::Integer i = 0; i < length; ++i)
        result->AsArray()->Add(ToJson(TypeInfo->ElementType, TypeInfo->ArrayElement(storage, i), index));
      return result;
    }
    case rtl::tkClassRef: {
      const rtl::TClass* cls = *static_cast<const rtl::TClass* const*>(Value);
      if (cls == nullptr) return IJsonObject();
      const TTypeInfo* described = rtl::FindClassType(cls);
      return TJsonObject::Create(described != nullptr ? described->Name : cls->ClassName());
    }
    default:
      return IJsonObject();
  }
}

// Next is one cursor shared by all levels and moved only by the innermost one, so elements are
// read in storage order. For dimensions 2 and 3 with 4-byte elements, the first inner array reads
// offsets 0, 4 and 8, the second 12, 16 and 20. Level must be below the number of dimensions.
IJsonObject TJsonRttiContext::WriteArrayLevel(const TTypeInfo* TypeInfo, const char*& Next, std::size_t Level,
                                              const IJsonObject& index) {
  IJsonObject result = TJsonObject::Create(stArray);
  const bool innermost = Level + 1 == TypeInfo->Dimensions.size();
  for (rtl::Integer i = 0; i < TypeInfo->Dimensions[Level]; ++i) {
    if (innermost) {
      result->AsArray()->Add(ToJson(TypeInfo->ElementType, Next, index));
      Next += TypeInfo->ElementType->Size;
    } else {
      result->AsArray()->Add(WriteArrayLevel(TypeInfo, Next, Level + 1, index));
    }
  }
  return result;
}

IJsonObject TJsonRttiContext::ObjectValue(const TTypeInfo* TypeInfo, const rtl::TObject* Instance,
                                          const IJsonObject& index) {
  const rtl::String identity = IdentityText(Instance);
  IJsonObject seen;
  if (index && index->AsObject()->Find(identity, seen)) return seen;
  IJsonObject result = TJsonObject::Create(stObject);
  // The result is registered while still empty, before its fields are visited. A field that leads
  // back to the same instance then finds it above and gets this same value instead of recursing
  // without end. With a nil index nothing is remembered.
  if (index) index->AsObject()->PutO(identity, result);
  void* address = const_cast<rtl::TObject*>(Instance);
  for (const rtl::TFieldInfo* field : TypeInfo->AllFields())
    if (field->FieldType != nullptr)
      result->AsObject()->PutO(field->Name, ToJson(field->FieldType, field->Address(address), index));
  return result;
}

}  // namespace json
