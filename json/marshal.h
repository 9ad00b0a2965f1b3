#pragma once
// Marshalling: typed values to and from JSON values, driven by the rtl type descriptors.
// Each described field becomes a member named as the field; reading fills each field from
// the member of that name. A value is reached as its descriptor plus the address of its
// storage (a class-typed value is stored as an rtl::Owned<T>).

#include "json/value.h"
#include "json/value_fwd.h"
#include "platform/rtl/dictionary.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/type_info.h"
#include "platform/rtl/types.h"

namespace json {

class TJsonRttiContext;

// Reads obj into the value stored at Value; true when it could be read.
using TSerialFromJson = bool (*)(TJsonRttiContext* ctx, const IJsonObject& obj, void* Value);
// The JSON value for the value stored at Value.
using TSerialToJson = IJsonObject (*)(TJsonRttiContext* ctx, const void* Value, const IJsonObject& index);

class TJsonRttiContext : public rtl::TObject {
  RTL_CLASS(TJsonRttiContext, rtl::TObject)
 public:
  // Registers the preset converters for the boolean, date-time and GUID types.
  TJsonRttiContext();
  void Destroy() override;

  rtl::TDictionary<const rtl::TTypeInfo*, TSerialFromJson>* SerialFromJson() const { return FSerialFromJson.get(); }
  rtl::TDictionary<const rtl::TTypeInfo*, TSerialToJson>* SerialToJson() const { return FSerialToJson.get(); }

  // Reads obj (nil allowed) as a value of the type into Value; true on success. A value
  // that fails to read keeps what it held, except a record or array, which stays as far
  // as it was filled.
  virtual bool FromJson(const rtl::TTypeInfo* TypeInfo, const IJsonObject& obj, void* Value);
  // The JSON value of the value stored at Value; index remembers the objects already
  // converted in one conversion so that a shared object is converted once.
  virtual IJsonObject ToJson(const rtl::TTypeInfo* TypeInfo, const void* Value, const IJsonObject& index);

  // Fills the fields of an existing instance from an stObject value, in field order; the
  // first failing field ends the reading (earlier fields keep what they read).
  bool ReadFields(const rtl::TTypeInfo* TypeInfo, const IJsonObject& obj, rtl::TObject* Instance);
  // An object value for the instance (or the one remembered for it in index).
  IJsonObject ObjectValue(const rtl::TTypeInfo* TypeInfo, const rtl::TObject* Instance, const IJsonObject& index);

 private:
  rtl::Owned<rtl::TDictionary<const rtl::TTypeInfo*, TSerialFromJson>> FSerialFromJson;
  rtl::Owned<rtl::TDictionary<const rtl::TTypeInfo*, TSerialToJson>> FSerialToJson;

  bool ReadByKind(const rtl::TTypeInfo* TypeInfo, const IJsonObject& obj, void* Value);
  bool ReadRecord(const rtl::TTypeInfo* TypeInfo, const IJsonObject& obj, void* Value);
  bool ReadArrayLevel(const rtl::TTypeInfo* TypeInfo, const IJsonObject& obj, char*& Next, std::size_t Level);
  bool ReadDynArray(const rtl::TTypeInfo* TypeInfo, const IJsonObject& obj, void* Value);
  IJsonObject WriteArrayLevel(const rtl::TTypeInfo* TypeInfo, const char*& Next, std::size_t Level,
                              const IJsonObject& index);
};

// The descriptor of an object's own class when it is described, else Fallback.
const rtl::TTypeInfo* DescriptorOf(const rtl::TObject* Object, const rtl::TTypeInfo* Fallback);

// GUID text: optional braces, hyphens at every group boundary or none, white space around.
bool JsonTextToGuid(const rtl::String& Text, rtl::TGUID& Guid);
// The 8-4-4-4-12 upper-case form without braces.
rtl::String GuidToJsonText(const rtl::TGUID& Guid);

// A new instance of T filled from obj; null leaves the instance as constructed. Raises
// rtl::Exception "Invalid object" when obj cannot be read (the instance is freed).
rtl::TObject* CreateFromJson(const rtl::TTypeInfo* TypeInfo, const IJsonObject& obj, TJsonRttiContext* ctx = nullptr);
template <class T>
rtl::Owned<T> CreateFromJson(const IJsonObject& obj, TJsonRttiContext* ctx = nullptr) {
  return rtl::Owned<T>(static_cast<T*>(CreateFromJson(rtl::TypeInfoOf<T>(), obj, ctx)));
}

// The object as an object value (nil for no object); its own class's descriptor is used
// when described, else TypeInfo.
IJsonObject ObjectToJson(const rtl::TObject* Object, const rtl::TTypeInfo* TypeInfo, TJsonRttiContext* ctx = nullptr);
template <class T>
IJsonObject ObjectToJson(const T* Object, TJsonRttiContext* ctx = nullptr) {
  return ObjectToJson(Object, rtl::TypeInfoOf<T>(), ctx);
}

}  // namespace json
