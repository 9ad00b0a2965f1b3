#pragma once
// Published properties: what component streaming knows of a class. Each descriptor names a
// property, tells its kind, reads and writes it on an instance, and carries the default
// value and the stored test that decide whether it is written. A class declares its own
// properties after RTL_CLASS; subclasses inherit them (ancestors' properties come first).
//
//   class TWidget : public rtl::TComponent {
//     RTL_CLASS(TWidget, rtl::TComponent)
//     RTL_PUBLISHED(TWidget, rtl::TComponent,
//                   RTL_PROP(Count).Default(0),
//                   RTL_PROP(Caption).Stored(&TWidget::IsCaptionStored),
//                   RTL_PROP(Align).Default(alNone),
//                   RTL_PROP_READONLY(Items))   // a collection: read into, never replaced
//    public:
//     Integer Count() const;  void SetCount(Integer Value);  ...
//
// RTL_PROP(X) binds the getter X() and the setter SetX(v); RTL_PROP_AS(X, Getter, Setter)
// names other accessors. The value type gives the kind:
//   bool                                   tkEnumeration (the Boolean type, False/True)
//   a plain enum with RTL_ENUM_INFO        tkEnumeration, streamed by member name
//   rtl::Set<E> of such an enum            tkSet (members 0..63)
//   integers up to 32 bits / 64 bits       tkInteger / tkInt64; Char tkWChar, char tkChar
//   float, double, long double, Currency   tkFloat
//   String / AnsiString                    tkUString / tkLString
//   Variant                                tkVariant
//   a pointer to a TPersistent descendant  tkClass: a collection is streamed with its
//       items, a component is a reference by name (unless it is a sub-component), any
//       other persistent object has its own properties streamed as "Prop.SubProp".
//
// What is written: a property whose stored test passes and whose value differs from the
// ancestor's (when writing against an ancestor) or else from its default. Ordinals and sets
// have no default unless Default() gives one (then they are always written); strings
// default to empty, floats to 0, variants to Unassigned, objects to nil.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/set.h"
#include "platform/rtl/type_info.h"
#include "platform/rtl/types.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"

namespace rtl {

// The member names of an enumeration, for streaming by name.
struct TEnumInfo {
  String Name;
  std::vector<String> Names;
  std::vector<Integer> Values;

  // The name of Value; empty when the enumeration has no member of that value.
  String NameOf(Integer Value) const;
  // The value of a member name (ASCII case-insensitive), or nullopt.
  std::optional<Integer> ValueOf(const String& MemberName) const;
  // Whether some member has that value.
  bool HasValue(Int64 Value) const;
};

// False and True.
const TEnumInfo* BooleanEnumInfo();

// Describes an enumeration declared at namespace scope; put it right after the enumeration,
// in the same namespace:  RTL_ENUM_INFO(TAlignment, taLeftJustify, taRightJustify, taCenter)
#define RTL_ENUM_INFO(Enum, ...)                                                                                   \
  [[maybe_unused]] inline const ::rtl::TEnumInfo* RtlEnumInfo(Enum*) {                                             \
    static const ::rtl::TEnumInfo* info = ::rtl::detail::MakeEnumInfo(u"" #Enum, u"" #__VA_ARGS__, {__VA_ARGS__}); \
    return info;                                                                                                   \
  }

namespace detail {

const TEnumInfo* MakeEnumInfo(const char16_t* Name, std::u16string_view NameList, std::vector<Integer> Values);
template <class E>
const TEnumInfo* MakeEnumInfo(const char16_t* Name, const char16_t* NameList, std::initializer_list<E> Values) {
  std::vector<Integer> values;
  for (E e : Values) values.push_back(static_cast<Integer>(e));
  return MakeEnumInfo(Name, std::u16string_view(NameList), std::move(values));
}

}  // namespace detail

template <class E>
const TEnumInfo* EnumInfoOf() {
  static_assert(
      requires { RtlEnumInfo(static_cast<E*>(nullptr)); },
      "describe the enumeration with RTL_ENUM_INFO before publishing a property of it");
  return RtlEnumInfo(static_cast<E*>(nullptr));
}

// One published property. The accessors of the property's kind are set: ordinal (integers,
// characters, enumerations as their value, Booleans as 0/1, sets as a bit mask of their
// members), float, string, variant or object. A property without a setter is read-only:
// streaming reads into its object (class kind) but never assigns it.
struct TPropInfo {
  String Name;
  TTypeKind Kind = tkUnknown;
  // The value's descriptor from type_info.h, where the value type has one (integers,
  // characters, Boolean, floats, strings).
  const TTypeInfo* PropType = nullptr;
  // tkEnumeration and tkSet: the member names.
  const TEnumInfo* EnumType = nullptr;
  // tkFloat: the precision the value is kept in (ftCurr for Currency).
  TFloatType FloatType = ftExtended;
  // tkClass: the declared class of the object.
  const TClass* PropClass = nullptr;

  Int64 (*GetOrd)(TObject* Instance) = nullptr;
  void (*SetOrd)(TObject* Instance, Int64 Value) = nullptr;
  Extended (*GetFloat)(TObject* Instance) = nullptr;
  void (*SetFloat)(TObject* Instance, Extended Value) = nullptr;
  String (*GetStr)(TObject* Instance) = nullptr;
  void (*SetStr)(TObject* Instance, const String& Value) = nullptr;
  Variant (*GetVariant)(TObject* Instance) = nullptr;
  void (*SetVariant)(TObject* Instance, const Variant& Value) = nullptr;
  TObject* (*GetObject)(TObject* Instance) = nullptr;
  // Raises EReadError "Invalid property value" for an object not of PropClass.
  void (*SetObject)(TObject* Instance, TObject* Value) = nullptr;

  // The ordinal default (Default()); none means the property is always written.
  std::optional<Int64> OrdDefault;
  // The stored test; empty means stored.
  std::function<bool(TObject* Instance)> StoredProc;

  bool IsWritable() const {
    return SetOrd != nullptr || SetFloat != nullptr || SetStr != nullptr || SetVariant != nullptr ||
           SetObject != nullptr;
  }
  bool IsStored(TObject* Instance) const { return !StoredProc || StoredProc(Instance); }
  // Whether the value on Instance is the property's default (see the header comment).
  bool IsDefaultValue(TObject* Instance) const;
  // Whether the value on Instance equals the value on Other (an instance of the same class).
  // Objects compare by identity here; the writer compares collections and sub-objects by
  // their streamed form.
  bool SameValue(TObject* Instance, TObject* Other) const;

  // Declaration helpers, chained after RTL_PROP.
  template <class V>
  TPropInfo& Default(V Value);
  TPropInfo& Stored(bool Value);
  template <class C>
  TPropInfo& Stored(bool (C::*Test)() const);
};

// The properties one class declares, with the declaring ancestor's list behind it.
struct TPublishedInfo {
  const TClass* ClassType = nullptr;
  const TPublishedInfo* Parent = nullptr;
  std::vector<TPropInfo> Props;

  // Ancestors' properties first, each class's in declaration order.
  std::vector<const TPropInfo*> AllProps() const;
  // The property of that name (ASCII case-insensitive), the class's own first; or nullptr.
  const TPropInfo* FindProp(const String& Name) const;
};

// The published properties of an object, through TPersistent::PublishedInfo; an object
// that is not persistent has none.
const TPublishedInfo* GetPublishedInfo(const TObject* Instance);
std::vector<const TPropInfo*> GetPropList(const TObject* Instance);
const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName);

namespace detail {

template <class T>
struct IsRtlSet : std::false_type {};
template <class E>
struct IsRtlSet<Set<E>> : std::true_type {
  using Element = E;
};

[[noreturn]] void InvalidPropertyValue();

// A member value of E as E. Only values the enumeration declares are ever converted: any
// other integer has no defined value of the type, so it raises "Invalid property value".
template <class E>
E EnumFromOrdinal(Int64 Ord) {
  if (!EnumInfoOf<E>()->HasValue(Ord)) InvalidPropertyValue();
  return static_cast<E>(static_cast<std::underlying_type_t<E>>(Ord));
}

template <class V>
Int64 OrdinalOf(const V& Value) {
  if constexpr (IsRtlSet<V>::value) {
    using E = typename IsRtlSet<V>::Element;
    UInt64 mask = 0;
    for (const Integer member : EnumInfoOf<E>()->Values)
      if (member >= 0 && member < 64 && Value.Contains(EnumFromOrdinal<E>(member))) mask |= UInt64{1} << member;
    return static_cast<Int64>(mask);
  } else {
    return static_cast<Int64>(Value);
  }
}

template <class V>
V FromOrdinal(Int64 Ord) {
  if constexpr (IsRtlSet<V>::value) {
    V result;
    const auto mask = static_cast<UInt64>(Ord);
    for (unsigned i = 0; i < 64; ++i)
      if ((mask >> i & 1u) != 0) result.Include(EnumFromOrdinal<typename IsRtlSet<V>::Element>(i));
    return result;
  } else if constexpr (std::is_same_v<V, bool>) {
    return Ord != 0;
  } else if constexpr (std::is_enum_v<V>) {
    return EnumFromOrdinal<V>(Ord);
  } else {
    return static_cast<V>(Ord);
  }
}

template <class M>
struct GetterTraits;
template <class C, class R>
struct GetterTraits<R (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct GetterTraits<R (C::*)()> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};

template <class C>
C* As(TObject* Instance) {
  return static_cast<C*>(Instance);
}

template <class>
inline constexpr bool kNotPublishable = false;

// Fills the kind, the descriptors and the accessors of a property from its getter and
// setter; Setter is nullptr for a read-only property.
template <auto Getter, auto Setter>
TPropInfo MakeProp(const char16_t* Name) {
  using Traits = GetterTraits<decltype(Getter)>;
  using C = typename Traits::Class;
  using V = typename Traits::Value;
  constexpr bool kHasSetter = !std::is_same_v<decltype(Setter), std::nullptr_t>;
  TPropInfo p;
  p.Name = Name;
  if constexpr (std::is_same_v<V, bool> || std::is_enum_v<V> || IsRtlSet<V>::value || std::is_integral_v<V>) {
    if constexpr (std::is_same_v<V, bool>) {
      p.Kind = tkEnumeration;
      p.PropType = BooleanTypeInfo();
      p.EnumType = BooleanEnumInfo();
    } else if constexpr (std::is_enum_v<V>) {
      p.Kind = tkEnumeration;
      p.EnumType = EnumInfoOf<V>();
    } else if constexpr (IsRtlSet<V>::value) {
      p.Kind = tkSet;
      p.EnumType = EnumInfoOf<typename IsRtlSet<V>::Element>();
    } else if constexpr (std::is_same_v<V, Char>) {
      p.Kind = tkWChar;
      p.PropType = TypeInfoOf<Char>();
    } else if constexpr (std::is_same_v<V, char>) {
      p.Kind = tkChar;
      p.PropType = TypeInfoOf<char>();
    } else if constexpr (sizeof(V) <= 4) {
      p.Kind = tkInteger;
      p.PropType = TypeInfoOf<V>();
    } else {
      p.Kind = tkInt64;
      p.PropType = TypeInfoOf<std::conditional_t<std::is_signed_v<V>, Int64, UInt64>>();
    }
    p.GetOrd = [](TObject* o) -> Int64 { return OrdinalOf<V>((As<C>(o)->*Getter)()); };
    if constexpr (kHasSetter) p.SetOrd = [](TObject* o, Int64 v) { (As<C>(o)->*Setter)(FromOrdinal<V>(v)); };
  } else if constexpr (std::is_floating_point_v<V> || std::is_same_v<V, Currency>) {
    p.Kind = tkFloat;
    if constexpr (std::is_same_v<V, Currency>) {
      p.FloatType = ftCurr;
      p.GetFloat = [](TObject* o) -> Extended { return (As<C>(o)->*Getter)().ToExtended(); };
      if constexpr (kHasSetter)
        p.SetFloat = [](TObject* o, Extended v) { (As<C>(o)->*Setter)(Currency::FromDouble(v)); };
    } else {
      p.PropType = TypeInfoOf<V>();
      p.FloatType = p.PropType->FloatType;
      p.GetFloat = [](TObject* o) -> Extended { return static_cast<Extended>((As<C>(o)->*Getter)()); };
      if constexpr (kHasSetter) p.SetFloat = [](TObject* o, Extended v) { (As<C>(o)->*Setter)(static_cast<V>(v)); };
    }
  } else if constexpr (std::is_same_v<V, String>) {
    p.Kind = tkUString;
    p.PropType = TypeInfoOf<String>();
    p.GetStr = [](TObject* o) -> String { return (As<C>(o)->*Getter)(); };
    if constexpr (kHasSetter) p.SetStr = [](TObject* o, const String& v) { (As<C>(o)->*Setter)(v); };
  } else if constexpr (std::is_same_v<V, AnsiString>) {
    p.Kind = tkLString;
    p.PropType = TypeInfoOf<AnsiString>();
    p.GetStr = [](TObject* o) -> String { return AnsiToString((As<C>(o)->*Getter)()); };
    if constexpr (kHasSetter) p.SetStr = [](TObject* o, const String& v) { (As<C>(o)->*Setter)(StringToAnsi(v)); };
  } else if constexpr (std::is_same_v<V, Variant>) {
    p.Kind = tkVariant;
    p.GetVariant = [](TObject* o) -> Variant { return (As<C>(o)->*Getter)(); };
    if constexpr (kHasSetter) p.SetVariant = [](TObject* o, const Variant& v) { (As<C>(o)->*Setter)(v); };
  } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TPersistent, std::remove_pointer_t<V>>) {
    using O = std::remove_pointer_t<V>;
    p.Kind = tkClass;
    p.PropClass = O::StaticClass();
    p.GetObject = [](TObject* o) -> TObject* { return (As<C>(o)->*Getter)(); };
    if constexpr (kHasSetter)
      p.SetObject = [](TObject* o, TObject* v) {
        O* typed = dynamic_cast<O*>(v);
        if (v != nullptr && typed == nullptr) InvalidPropertyValue();
        (As<C>(o)->*Setter)(typed);
      };
  } else {
    static_assert(kNotPublishable<V>, "this value type cannot be published");
  }
  return p;
}

const TPublishedInfo* DescribePublished(const TClass* ClassType, const TPublishedInfo* Parent,
                                        std::vector<TPropInfo> Props);

}  // namespace detail

template <class V>
TPropInfo& TPropInfo::Default(V Value) {
  OrdDefault = detail::OrdinalOf<V>(Value);
  return *this;
}

template <class C>
TPropInfo& TPropInfo::Stored(bool (C::*Test)() const) {
  StoredProc = [Test](TObject* Instance) { return (detail::As<C>(Instance)->*Test)(); };
  return *this;
}

// Declares the published properties of the enclosing class; put it after RTL_CLASS. Base
// is the direct base class (its published properties, if any, come first).
#define RTL_PUBLISHED(Self, Base, ...)                                                                    \
 public:                                                                                                  \
  static const ::rtl::TPublishedInfo* StaticPublished() {                                                 \
    using RtlSelf = Self;                                                                                 \
    static const ::rtl::TPublishedInfo* info =                                                            \
        ::rtl::detail::DescribePublished(RtlSelf::StaticClass(), Base::StaticPublished(), {__VA_ARGS__}); \
    return info;                                                                                          \
  }                                                                                                       \
  const ::rtl::TPublishedInfo* PublishedInfo() const override { return StaticPublished(); }               \
                                                                                                          \
 private:

// The property X read by X() and written by SetX(v).
#define RTL_PROP(Name) ::rtl::detail::MakeProp<&RtlSelf::Name, &RtlSelf::Set##Name>(u"" #Name)
// The property X read by X() only.
#define RTL_PROP_READONLY(Name) ::rtl::detail::MakeProp<&RtlSelf::Name, nullptr>(u"" #Name)
// The property X with the accessors given (member pointers; Setter may be nullptr).
#define RTL_PROP_AS(Name, Getter, Setter) ::rtl::detail::MakeProp<Getter, Setter>(u"" #Name)

}  // namespace rtl
