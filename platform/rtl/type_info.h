#pragma once
// Type descriptors: what reflection-driven code (JSON marshalling, streaming) needs to know
// about a type without knowing it at compile time: its kind, ordinal bounds, float
// precision, array shape, and for records and classes their fields in declaration order,
// each readable and writable on an instance through the descriptor.
//
// A record or class describes itself with RTL_TYPE_INFO in its body:
//   class TToken : public rtl::TObject {
//     RTL_CLASS(TToken, rtl::TObject)
//     RTL_TYPE_INFO(TToken, RTL_FIELD(FUser), RTL_FIELD_AS(FCreated, rtl::DateTimeTypeInfo()))
//     ...
// Descriptors are made on first use, registered by name, and live for the whole process.
// A class-typed field is an rtl::Owned<T>; an interface-typed field is an rtl::RefPtr<T>.

#include <cstddef>
#include <limits>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/guid.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/types.h"

namespace rtl {

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray,
  tkUString,
  tkClassRef,
  tkPointer,
  tkProcedure
};

enum TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };

enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TTypeInfo;

// One field of a record or class. Instance is the address of the record, or the object as
// a TObject* (so inherited fields work on it too).
struct TFieldInfo {
  String Name;
  const TTypeInfo* FieldType = nullptr;
  // The JSON text of the field's default value, when the field carries one.
  std::optional<String> SODefault;
  // Where the field lives in an instance.
  void* (*Address)(void* Instance) = nullptr;
  // The C++ type of the field's storage, which typed access must name exactly.
  const std::type_info* StorageType = nullptr;

  // Typed access; raises EInvalidCast when V is not the field's C++ type.
  template <class V>
  const V& Get(const void* Instance) const {
    return *static_cast<const V*>(CheckedAddress(const_cast<void*>(Instance), typeid(V)));
  }
  template <class V>
  void Set(void* Instance, V Value) const {
    *static_cast<V*>(CheckedAddress(Instance, typeid(V))) = std::move(Value);
  }

 private:
  void* CheckedAddress(void* Instance, const std::type_info& Requested) const;
};

struct TTypeInfo {
  // The name lookups use; for types described with RTL_TYPE_INFO, the C++ class name.
  String Name;
  TTypeKind Kind = tkUnknown;
  std::size_t Size = 0;

  // Ordinals (tkInteger, tkChar, tkWChar, tkEnumeration, tkInt64). Unsigned kinds keep
  // their bounds as non-negative values; a UInt64 upper bound reads as -1.
  TOrdType OrdType = otSLong;
  Int64 MinValue = 0;
  Int64 MaxValue = 0;
  bool IsUnsigned = false;

  TFloatType FloatType = ftDouble;

  // tkArray: the element type and the length of each dimension, outermost first; the
  // elements are stored contiguously. tkDynArray (a std::vector): the element type.
  const TTypeInfo* ElementType = nullptr;
  std::vector<Integer> Dimensions;
  Integer (*ArrayLength)(const void* Storage) = nullptr;
  void (*SetArrayLength)(void* Storage, Integer Length) = nullptr;
  void* (*ArrayElement)(void* Storage, Integer Index) = nullptr;

  // tkRecord and tkClass: the fields declared by this type, in declaration order.
  std::vector<TFieldInfo> Fields;

  // Resets a value of this type stored at Storage to its zero (empty, 0, no object).
  void (*Clear)(void* Storage) = nullptr;

  // tkClass: the class; a new zero-initialised instance (nullptr when the class has no
  // default constructor); whether an object is of this class; and access to an Owned<T>
  // holding the object.
  const TClass* ClassType = nullptr;
  TObject* (*NewInstance)() = nullptr;
  bool (*IsInstance)(const TObject* Obj) = nullptr;
  TObject* (*GetObject)(const void* Storage) = nullptr;
  // Frees the object held and takes Obj; raises EInvalidCast when Obj is not of the class.
  void (*SetObject)(void* Storage, TObject* Obj) = nullptr;

  // The field of that name (case-sensitive), or nullptr; own fields first, then the
  // fields of described ancestors.
  const TFieldInfo* FindField(const String& FieldName) const;
  // tkClass: own fields, then those of each described ancestor class in turn.
  std::vector<const TFieldInfo*> AllFields() const;
};

// Makes Info findable by name. A second registration under a taken name is ignored.
void RegisterType(const TTypeInfo* Info);
// The registered descriptor of that name (ASCII case-insensitive), or nullptr.
const TTypeInfo* FindType(const String& QualifiedName);
// The registered descriptor of exactly that class, or nullptr.
const TTypeInfo* FindClassType(const TClass* AClass);

// Identities that marshalling treats specially. TDateTime is a double in C++, so a
// date-time field names its descriptor with RTL_FIELD_AS.
const TTypeInfo* BooleanTypeInfo();
const TTypeInfo* DateTimeTypeInfo();
const TTypeInfo* GUIDTypeInfo();

template <class T>
struct TypeInfoTraits;

// The descriptor of T, made and registered on first use.
template <class T>
const TTypeInfo* TypeInfoOf() {
  return TypeInfoTraits<std::remove_cv_t<T>>::Get();
}

namespace detail {

const TTypeInfo* Remember(TTypeInfo* Info);

template <class T>
void ClearValue(void* Storage) {
  *static_cast<T*>(Storage) = T{};
}

template <class T>
const TTypeInfo* Ordinal(const char16_t* Name, TTypeKind Kind, TOrdType OrdType) {
  static const TTypeInfo* info = [&] {
    auto* t = new TTypeInfo;
    t->Name = Name;
    t->Kind = Kind;
    t->Size = sizeof(T);
    t->OrdType = OrdType;
    t->IsUnsigned = std::is_unsigned_v<T>;
    t->MinValue = static_cast<Int64>(std::numeric_limits<T>::min());
    t->MaxValue = static_cast<Int64>(std::numeric_limits<T>::max());
    t->Clear = &ClearValue<T>;
    return Remember(t);
  }();
  return info;
}

template <class T>
const TTypeInfo* Simple(const char16_t* Name, TTypeKind Kind, TFloatType FloatType = ftDouble) {
  static const TTypeInfo* info = [&] {
    auto* t = new TTypeInfo;
    t->Name = Name;
    t->Kind = Kind;
    t->Size = sizeof(T);
    t->FloatType = FloatType;
    t->Clear = &ClearValue<T>;
    return Remember(t);
  }();
  return info;
}

// Binds a member pointer known at compile time to a plain function pointer.
template <auto Member>
struct FieldAccess;
template <class Self, class M, M Self::*Member>
struct FieldAccess<Member> {
  using Storage = M;
  static void* Address(void* Instance) {
    if constexpr (std::is_base_of_v<TObject, Self>)
      return &(static_cast<Self*>(static_cast<TObject*>(Instance))->*Member);
    else
      return &(static_cast<Self*>(Instance)->*Member);
  }
};

template <auto Member>
TFieldInfo MakeFieldOf(const char16_t* Name, const TTypeInfo* Type, std::optional<String> Default) {
  using Access = FieldAccess<Member>;
  TFieldInfo f;
  f.Name = Name;
  f.FieldType = Type;
  f.SODefault = std::move(Default);
  f.Address = &Access::Address;
  f.StorageType = &typeid(typename Access::Storage);
  return f;
}

template <class Self>
const TTypeInfo* Describe(String Name, std::vector<TFieldInfo> Fields) {
  auto* t = new TTypeInfo;
  t->Name = std::move(Name);
  t->Size = sizeof(Self);
  t->Fields = std::move(Fields);
  if constexpr (std::is_base_of_v<TObject, Self>) {
    t->Kind = tkClass;
    t->ClassType = Self::StaticClass();
    if constexpr (std::is_default_constructible_v<Self> && !std::is_abstract_v<Self>)
      t->NewInstance = []() -> TObject* { return Create<Self>(); };
    t->IsInstance = [](const TObject* Obj) { return dynamic_cast<const Self*>(Obj) != nullptr; };
    t->GetObject = [](const void* Storage) -> TObject* { return static_cast<const Owned<Self>*>(Storage)->get(); };
    t->SetObject = [](void* Storage, TObject* Obj) {
      Self* typed = dynamic_cast<Self*>(Obj);
      if (Obj != nullptr && typed == nullptr)
        throw EInvalidCast(u"Invalid class typecast: " + Obj->ClassName() + u" is not " + ClassNameOf(typeid(Self)));
      auto* held = static_cast<Owned<Self>*>(Storage);
      // Handing back the object already held must not free it.
      if (held->get() != typed) held->reset(typed);
    };
    t->Clear = [](void* Storage) { static_cast<Owned<Self>*>(Storage)->reset(); };
  } else {
    t->Kind = tkRecord;
    t->Clear = &ClearValue<Self>;
  }
  return Remember(t);
}

template <class>
inline constexpr bool kNotDescribed = false;

}  // namespace detail

// Records and classes described with RTL_TYPE_INFO; other TObject classes get a
// descriptor without fields.
template <class T>
struct TypeInfoTraits {
  static const TTypeInfo* Get() {
    if constexpr (requires { typename T::RtlDescribed; } && std::is_same_v<typename T::RtlDescribed, T>) {
      return T::StaticTypeInfo();
    } else if constexpr (std::is_base_of_v<TObject, T>) {
      static const TTypeInfo* info = detail::Describe<T>(ClassNameOf(typeid(T)), {});
      return info;
    } else {
      static_assert(detail::kNotDescribed<T>, "no type descriptor for this type: describe it with RTL_TYPE_INFO");
      return nullptr;
    }
  }
};

#define RTL_ORDINAL_TYPE_INFO(Type, Name, Kind, OrdType)                                 \
  template <>                                                                            \
  struct TypeInfoTraits<Type> {                                                          \
    static const TTypeInfo* Get() { return detail::Ordinal<Type>(Name, Kind, OrdType); } \
  };
RTL_ORDINAL_TYPE_INFO(ShortInt, u"ShortInt", tkInteger, otSByte)
RTL_ORDINAL_TYPE_INFO(Byte, u"Byte", tkInteger, otUByte)
RTL_ORDINAL_TYPE_INFO(SmallInt, u"SmallInt", tkInteger, otSWord)
RTL_ORDINAL_TYPE_INFO(Word, u"Word", tkInteger, otUWord)
RTL_ORDINAL_TYPE_INFO(Integer, u"Integer", tkInteger, otSLong)
RTL_ORDINAL_TYPE_INFO(Cardinal, u"Cardinal", tkInteger, otULong)
RTL_ORDINAL_TYPE_INFO(Int64, u"Int64", tkInt64, otSLong)
RTL_ORDINAL_TYPE_INFO(UInt64, u"UInt64", tkInt64, otULong)
RTL_ORDINAL_TYPE_INFO(char, u"AnsiChar", tkChar, otUByte)
RTL_ORDINAL_TYPE_INFO(Char, u"Char", tkWChar, otUWord)
#undef RTL_ORDINAL_TYPE_INFO

template <>
struct TypeInfoTraits<bool> {
  static const TTypeInfo* Get() { return BooleanTypeInfo(); }
};
template <>
struct TypeInfoTraits<Single> {
  static const TTypeInfo* Get() { return detail::Simple<Single>(u"Single", tkFloat, ftSingle); }
};
template <>
struct TypeInfoTraits<Double> {
  static const TTypeInfo* Get() { return detail::Simple<Double>(u"Double", tkFloat, ftDouble); }
};
template <>
struct TypeInfoTraits<Extended> {
  static const TTypeInfo* Get() { return detail::Simple<Extended>(u"Extended", tkFloat, ftExtended); }
};
template <>
struct TypeInfoTraits<String> {
  static const TTypeInfo* Get() { return detail::Simple<String>(u"string", tkUString); }
};
template <>
struct TypeInfoTraits<AnsiString> {
  static const TTypeInfo* Get() { return detail::Simple<AnsiString>(u"AnsiString", tkLString); }
};
template <>
struct TypeInfoTraits<TGUID> {
  static const TTypeInfo* Get() { return GUIDTypeInfo(); }
};
template <>
struct TypeInfoTraits<const TClass*> {
  static const TTypeInfo* Get() { return detail::Simple<const TClass*>(u"TClass", tkClassRef); }
};

// A class-typed field: its single owner.
template <class T>
struct TypeInfoTraits<Owned<T>> {
  static const TTypeInfo* Get() { return TypeInfoOf<T>(); }
};

// An interface-typed field.
template <class T>
struct TypeInfoTraits<RefPtr<T>> {
  static const TTypeInfo* Get() {
    static const TTypeInfo* info = [] {
      auto* t = new TTypeInfo;
      t->Name = ClassNameOf(typeid(T));
      t->Kind = tkInterface;
      t->Size = sizeof(RefPtr<T>);
      t->Clear = [](void* Storage) { static_cast<RefPtr<T>*>(Storage)->reset(); };
      return detail::Remember(t);
    }();
    return info;
  }
};

// A dynamic array.
template <class E>
struct TypeInfoTraits<std::vector<E>> {
  static const TTypeInfo* Get() {
    static const TTypeInfo* info = [] {
      using V = std::vector<E>;
      auto* t = new TTypeInfo;
      t->ElementType = TypeInfoOf<E>();
      t->Name = u"TArray<" + t->ElementType->Name + u">";
      t->Kind = tkDynArray;
      t->Size = sizeof(V);
      t->Clear = &detail::ClearValue<V>;
      t->ArrayLength = [](const void* Storage) { return static_cast<Integer>(static_cast<const V*>(Storage)->size()); };
      t->SetArrayLength = [](void* Storage, Integer Length) {
        static_cast<V*>(Storage)->resize(static_cast<std::size_t>(Length < 0 ? 0 : Length));
      };
      t->ArrayElement = [](void* Storage, Integer Index) -> void* {
        return &(*static_cast<V*>(Storage))[static_cast<std::size_t>(Index)];
      };
      return detail::Remember(t);
    }();
    return info;
  }
};

// A static array; nested arrays become further dimensions over the innermost element.
template <class E, std::size_t N>
struct TypeInfoTraits<E[N]> {
  static const TTypeInfo* Get() {
    static const TTypeInfo* info = [] {
      auto* t = new TTypeInfo;
      t->Kind = tkArray;
      t->Size = sizeof(E[N]);
      t->Dimensions.push_back(static_cast<Integer>(N));
      const TTypeInfo* inner = TypeInfoOf<E>();
      if constexpr (std::is_array_v<E>) {
        t->Dimensions.insert(t->Dimensions.end(), inner->Dimensions.begin(), inner->Dimensions.end());
        inner = inner->ElementType;
      }
      t->ElementType = inner;
      String dims;
      for (Integer d : t->Dimensions) dims += u"[" + String(IntDigits(d)) + u"]";
      t->Name = inner->Name + dims;
      t->Clear = [](void* Storage) {
        for (E& e : *static_cast<E(*)[N]>(Storage)) {
          if constexpr (std::is_array_v<E>)
            TypeInfoOf<E>()->Clear(&e);
          else
            e = E{};
        }
      };
      return detail::Remember(t);
    }();
    return info;
  }

 private:
  static String IntDigits(Integer v) {
    String r;
    do {
      r.insert(r.begin(), static_cast<Char>(u'0' + v % 10));
      v /= 10;
    } while (v > 0);
    return r;
  }
};

// Describes the enclosing record or class; put it in the class body after RTL_CLASS.
#define RTL_TYPE_INFO(Self, ...)                                                                      \
 public:                                                                                              \
  using RtlDescribed = Self;                                                                          \
  static const ::rtl::TTypeInfo* StaticTypeInfo() {                                                   \
    using RtlSelf = Self;                                                                             \
    static const ::rtl::TTypeInfo* info = ::rtl::detail::Describe<RtlSelf>(u"" #Self, {__VA_ARGS__}); \
    return info;                                                                                      \
  }                                                                                                   \
                                                                                                      \
 private:

// A field described by its own C++ type.
#define RTL_FIELD(Name) RTL_FIELD_AS(Name, ::rtl::TypeInfoOf<decltype(RtlSelf::Name)>())
// A field with an explicit descriptor (a TDateTime, whose C++ type is double).
#define RTL_FIELD_AS(Name, TypeInfo) ::rtl::detail::MakeFieldOf<&RtlSelf::Name>(u"" #Name, TypeInfo, std::nullopt)
// A field with an SODefault attribute: the JSON text of its default value.
#define RTL_FIELD_DEFAULT(Name, JsonText) \
  ::rtl::detail::MakeFieldOf<&RtlSelf::Name>(u"" #Name, ::rtl::TypeInfoOf<decltype(RtlSelf::Name)>(), JsonText)

}  // namespace rtl
