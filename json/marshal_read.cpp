// Reading JSON values into typed storage, by the kind of the type.

#include <charconv>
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

// Narrowing drops the high bits and leaves the low ones alone, so -1 stored in two bytes is 0xFFFF
// and reads back as -1 from a signed field. memcpy writes them without needing the field's real
// type.
void StoreOrdinal(void* Value, std::size_t Size, rtl::Int64 v) {
  switch (Size) {
    case 1: {
      const auto b = static_cast<std::uint8_t>(v);
      std::memcpy(Value, &b, 1);
      break;
    }
    case 2: {
      const auto w = static_cast<std::uint16_t>(v);
      std::memcpy(Value, &w, 2);
      break;
    }
    case 4: {
      const auto d = static_cast<std::uint32_t>(v);
      std::memcpy(Value, &d, 4);
      break;
    }
    default:
      std::memcpy(Value, &v, Size < sizeof v ? Size : sizeof v);
      break;
  }
}

// A decimal integer of the given range: an optional sign and digits, nothing else.
bool DecimalText(const rtl::String& Text, rtl::Int64 Min, rtl::Int64 Max, rtl::Int64& Out) {
  // The longest Int64 takes 20 characters with its sign, so the limit only turns away numbers
  // padded with leading zeros.
  if (Text.empty() || Text.size() > 24) return false;
  std::string ascii;
  for (rtl::Char c : Text) {
    // Checked before narrowing, as U+0131 would otherwise lose its high byte and pass as the digit
    // 1.
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  rtl::Int64 v = 0;
  const char* first = ascii.data();
  // from_chars takes a minus but no plus, so the only sign accepted is "-".
  if (*first == '+') return false;
  auto [end, ec] = std::from_chars(first, ascii.data() + ascii.size(), v);
  // An overflow shows in ec, and characters left over, such as the space in "12 ", show in end.
  if (ec != std::errc() || end != ascii.data() + ascii.size() || v < Min || v > Max) return false;
  Out = v;
  return true;
}

// Integer and enumeration values: booleans and integers within the type's bounds, judged
// on the whole 64-bit value so that an out-of-range number never wraps into range.
bool ReadOrdinal(const TTypeInfo* TypeInfo, const IJsonObject& obj, void* Value) {
  switch (ValueKindOf(obj)) {
    case stBoolean:
    case stInt: {
      const rtl::Int64 v = obj->AsInteger();
      // With bounds of 0 to 255, 300 fails here; stored in one byte it would have become 44.
      if (v < TypeInfo->MinValue || v > TypeInfo->MaxValue) return false;
      StoreOrdinal(Value, TypeInfo->Size, v);
      return true;
    }
    case stString: {
      IJsonObject parsed = JsonFromText(obj->AsString());
      // One level of text is unwrapped: "7" becomes an integer and is judged by the same bounds. A
      // text that parses to a text again fails, which ends the recursion.
      if (ValueKindOf(parsed) == stString) return false;
      return ReadOrdinal(TypeInfo, parsed, Value);
    }
    default:
      return false;
  }
}

bool ReadFloat(const TTypeInfo* TypeInfo, const IJsonObject& obj, void* Value) {
  switch (ValueKindOf(obj)) {
    case stDouble:
    case stCurrency:
    case stInt:
      switch (TypeInfo->FloatType) {
        case rtl::ftSingle:
          *static_cast<rtl::Single*>(Value) = static_cast<rtl::Single>(obj->AsDouble());
          break;
        case rtl::ftDouble:
          *static_cast<rtl::Double*>(Value) = obj->AsDouble();
          break;
        case rtl::ftExtended:
          *static_cast<rtl::Extended*>(Value) = obj->AsDouble();
          break;
        case rtl::ftComp:
          *static_cast<rtl::Int64*>(Value) = obj->AsInteger();
          break;
        // Fetched as currency and not through AsDouble, since a decimal such as 0.1 has no exact
        // double.
        case rtl::ftCurr:
          *static_cast<rtl::Currency*>(Value) = obj->AsCurrency();
          break;
      }
      return true;
    case stString: {
      IJsonObject parsed = JsonFromText(obj->AsString());
      if (ValueKindOf(parsed) == stString) return false;
      return ReadFloat(TypeInfo, parsed, Value);
    }
    default:
      return false;
  }
}

// Null empties the string instead of failing. Numbers and booleans are taken by their text, while
// objects and arrays are refused.
bool ReadText(const TTypeInfo* TypeInfo, const IJsonObject& obj, void* Value) {
  rtl::String text;
  switch (ValueKindOf(obj)) {
    case stNull:
      break;
    case stObject:
    case stArray:
      return false;
    default:
      text = obj->AsString();
      break;
  }
  if (TypeInfo->Kind == rtl::tkUString || TypeInfo->Kind == rtl::tkWString)
    *static_cast<rtl::String*>(Value) = std::move(text);
  else
    *static_cast<rtl::AnsiString*>(Value) = rtl::StringToAnsi(text);
  return true;
}

// Stores each simple kind under its own type; null, objects and arrays fail and leave the variant
// as it was.
bool ReadVariant(const IJsonObject& obj, void* Value) {
  auto* v = static_cast<rtl::Variant*>(Value);
  switch (ValueKindOf(obj)) {
    case stBoolean:
      *v = rtl::Variant(obj->AsBoolean());
      return true;
    case stDouble:
      *v = rtl::Variant(obj->AsDouble());
      return true;
    case stCurrency:
      *v = rtl::Variant(obj->AsCurrency());
      return true;
    case stInt:
      *v = rtl::Variant(static_cast<long long>(obj->AsInteger()));
      return true;
    case stString:
      *v = rtl::Variant(obj->AsString());
      return true;
    default:
      return false;
  }
}

// The member for a field, with the field's default standing in for null or absence.
IJsonObject FieldMember(const rtl::TFieldInfo& Field, const IJsonObject& obj) {
  // obj must be an object, which both callers check first. Find's result is not tested, as a
  // missing member counts as null. A default is JSON text, so it is parsed and then goes through
  // the field's normal reading.
  IJsonObject member;
  obj->AsObject()->Find(Field.Name, member);
  if (Field.SODefault && ValueKindOf(member) == stNull) return JsonFromText(*Field.SODefault);
  return member;
}

}  // namespace

bool TJsonRttiContext::FromJson(const TTypeInfo* TypeInfo, const IJsonObject& obj, void* Value) {
  if (TypeInfo == nullptr) return false;
  TSerialFromJson reader = nullptr;
  // A registered converter comes before the kind, even for null, so it alone decides how its type
  // is read. An entry holding a null pointer falls back to the kind.
  if (FSerialFromJson->TryGetValue(TypeInfo, reader) && reader != nullptr) return reader(this, obj, Value);
  return ReadByKind(TypeInfo, obj, Value);
}

bool TJsonRttiContext::ReadFields(const TTypeInfo* TypeInfo, const IJsonObject& obj, rtl::TObject* Instance) {
  if (ValueKindOf(obj) != stObject) return false;
  for (const rtl::TFieldInfo* field : TypeInfo->AllFields()) {
    if (field->FieldType == nullptr) continue;
    // A field with no type is passed over, but a missing member is not: a plain integer field
    // without a default gets null, ReadOrdinal refuses it, and the whole object fails.
    if (!FromJson(field->FieldType, FieldMember(*field, obj), field->Address(Instance))) return false;
  }
  return true;
}

bool TJsonRttiContext::ReadRecord(const TTypeInfo* TypeInfo, const IJsonObject& obj, void* Value) {
  // Cleared first, so nothing of the old value survives beside the new fields, even when a later
  // field fails.
  TypeInfo->Clear(Value);
  for (const rtl::TFieldInfo& field : TypeInfo->Fields) {
    if (ValueKindOf(obj) != stObject || field.FieldType == nullptr) return false;
    if (!FromJson(field.FieldType, FieldMember(field, obj), field.Address(Value))) return false;
  }
  return true;
}

// Next is a reference shared by all levels and walks the elements in storage order. With
// dimensions {2, 3}, level 0 calls level 1 twice and each call moves Next on by three elements, so
// six are filled. Each nested array must have exactly the length of its dimension.
bool TJsonRttiContext::ReadArrayLevel(const TTypeInfo* TypeInfo, const IJsonObject& obj, char*& Next,
                                      std::size_t Level) {
  const rtl::Integer length = TypeInfo->Dimensions[Level];
  if (ValueKindOf(obj) != stArray || obj->AsArray()->Length() != length) return false;
  TJsonArray* items = obj->AsArray();
  const bool innermost = Level + 1 == TypeInfo->Dimensions.size();
  for (rtl::Integer i = 0; i < length; ++i) {
    if (innermost) {
      if (!FromJson(TypeInfo->ElementType, items->GetO(i), Next)) return false;
      Next += TypeInfo->ElementType->Size;
    } else if (!ReadArrayLevel(TypeInfo, items->GetO(i), Next, Level + 1)) {
      return false;
    }
  }
  return true;
}

bool TJsonRttiContext::ReadDynArray(const TTypeInfo* TypeInfo, const IJsonObject& obj, void* Value) {
  switch (ValueKindOf(obj)) {
    case stNull:
      TypeInfo->Clear(Value);
      return true;
    case stArray: {
      TJsonArray* items = obj->AsArray();
      // Sized before the loop because the elements are read in place. One bad element empties the
      // whole array; an empty JSON array succeeds with length 0.
      TypeInfo->SetArrayLength(Value, items->Length());
      for (rtl::Integer i = 0; i < items->Length(); ++i)
        if (!FromJson(TypeInfo->ElementType, items->GetO(i), TypeInfo->ArrayElement(Value, i))) {
          TypeInfo->Clear(Value);
          return false;
        }
      return true;
    }
    default:
      // A lone value stands for an array of one element.
      TypeInfo->SetArrayLength(Value, 1);
      // This holds at each depth: [1, 2] read into an array of integer arrays becomes [[1], [2]].
      if (FromJson(TypeInfo->ElementType, obj, TypeInfo->ArrayElement(Value, 0))) return true;
      TypeInfo->Clear(Value);
      return false;
  }
}

bool TJsonRttiContext::ReadByKind(const TTypeInfo* TypeInfo, const IJsonObject& obj, void* Value) {
  switch (TypeInfo->Kind) {
    case rtl::tkInteger:
    case rtl::tkEnumeration:
      return ReadOrdinal(TypeInfo, obj, Value);
    case rtl::tkChar:
      // Exactly one UTF-16 unit is required, so an empty text fails, and so does a character that
      // needs a surrogate pair.
      if (ValueKindOf(obj) != stString || obj->AsString().size() != 1) return false;
      *static_cast<char*>(Value) = rtl::StringToAnsi(obj->AsString())[0];
      return true;
    case rtl::tkWChar:
      if (ValueKindOf(obj) != stString || obj->AsString().size() != 1) return false;
      *static_cast<rtl::Char*>(Value) = obj->AsString()[0];
      return true;
    case rtl::tkFloat:
      return ReadFloat(TypeInfo, obj, Value);
    case rtl::tkSet: {
      rtl::Int64 bits = 0;
      if (ValueKindOf(obj) == stInt)
        bits = obj->AsInteger();
      else if (ValueKindOf(obj) != stString || !DecimalText(obj->AsString(), INT32_MIN, INT32_MAX, bits))
        return false;
      // Cut to 32 bits without sign extension: "-1" becomes 0xFFFFFFFF, and an eight-byte set gets
      // zeros above bit 31, not ones.
      StoreOrdinal(Value, TypeInfo->Size, static_cast<rtl::Int64>(static_cast<std::uint32_t>(bits)));
      return true;
    }
    case rtl::tkInt64: {
      rtl::Int64 v = 0;
      // Digits in a text are accepted too, so a number past 2^53 can come from a writer that would
      // round it as a double.
      if (ValueKindOf(obj) == stInt)
        v = obj->AsInteger();
      else if (ValueKindOf(obj) != stString || !DecimalText(obj->AsString(), INT64_MIN, INT64_MAX, v))
        return false;
      *static_cast<rtl::Int64*>(Value) = v;
      return true;
    }
    case rtl::tkClass: {
      const TJsonType kind = ValueKindOf(obj);
      if (kind == stNull) {
        TypeInfo->Clear(Value);
        return true;
      }
      if (kind != stObject || TypeInfo->NewInstance == nullptr) return false;
      // A fresh instance replaces what the field held only once it has been read whole.
      rtl::Owned<rtl::TObject> instance(TypeInfo->NewInstance());
      // Nested objects recurse through here. On failure the new instance is freed and the field
      // keeps its old one.
      if (!ReadFields(TypeInfo, obj, instance.get())) return false;
      // release gives up ownership at the moment the field takes the instance over, so it is not
      // freed twice.
      TypeInfo->SetObject(Value, instance.release());
      return true;
    }
    case rtl::tkRecord:
      return ReadRecord(TypeInfo, obj, Value);
    case rtl::tkArray: {
      TypeInfo->Clear(Value);
      char* next = static_cast<char*>(Value);
      return ReadArrayLevel(TypeInfo, obj, next, 0);
    }
    case rtl::tkDynArray:
      return ReadDynArray(TypeInfo, obj, Value);
    case rtl::tkInterface:
      // Of the interface types only IJsonObject can be read; a nil obj is stored as an explicit
      // null value.
      if (TypeInfo != rtl::TypeInfoOf<IJsonObject>()) return false;
      *static_cast<IJsonObject*>(Value) = obj ? obj : TJsonObject::Create(stNull);
      return true;
    case rtl::tkClassRef: {
      if (ValueKindOf(obj) != stString) return false;
      // The text is a type name; the name of a type that is not a class is refused just like an
      // unknown one.
      const TTypeInfo* found = rtl::FindType(obj->AsString());
      if (found == nullptr || found->Kind != rtl::tkClass) return false;
      *static_cast<const rtl::TClass**>(Value) = found->ClassType;
      return true;
    }
    case rtl::tkString:
    case rtl::tkLString:
    case rtl::tkWString:
    case rtl::tkUString:
      return ReadText(TypeInfo, obj, Value);
    case rtl::tkVariant:
      return ReadVariant(obj, Value);
    default:
      // Methods, pointers, procedures and untyped values have nothing to be read into.
      return false;
  }
}

}  // namespace json
