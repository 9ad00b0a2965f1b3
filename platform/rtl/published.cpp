/*
 * Answers run-time questions about published properties: which ones an object has, whether a value
 * is the default or matches another instance's, and how enumeration names and values map to each
 * other. Class descriptors are chained to their ancestors through Parent; a lookup walks the chain
 * upward, while a full listing recurses to the root first. Descriptors are allocated with new and
 * held by function-local statics, so the raw pointers handed out stay usable for the rest of the
 * run.
 */
#include "platform/rtl/published.h"

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace rtl {

namespace {

bool IsWhiteSpace(Char c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

String TEnumInfo::NameOf(Integer Value) const {
  // Names and Values are parallel, so the loop stops at the shorter one. Where two members share a
  // value, the one declared first gives the name.
  for (std::size_t i = 0; i < Values.size() && i < Names.size(); ++i)
    if (Values[i] == Value) return Names[i];
  return String();
}

bool TEnumInfo::HasValue(Int64 Value) const {
  for (const Integer member : Values)
    if (member == Value) return true;
  return false;
}

std::optional<Integer> TEnumInfo::ValueOf(const String& MemberName) const {
  for (std::size_t i = 0; i < Values.size() && i < Names.size(); ++i)
    if (SameText(Names[i], MemberName)) return Values[i];
  return std::nullopt;
}

const TEnumInfo* BooleanEnumInfo() {
  static const TEnumInfo* info = new TEnumInfo{u"Boolean", {u"False", u"True"}, {0, 1}};
  return info;
}

bool TPropInfo::IsDefaultValue(TObject* Instance) const {
  switch (Kind) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
      return OrdDefault.has_value() && GetOrd(Instance) == *OrdDefault;
    case tkFloat:
      // Negative zero counts as the default; NaN does not, as it compares unequal to 0.
      return GetFloat(Instance) == 0;
    case tkUString:
    case tkLString:
      return GetStr(Instance).empty();
    case tkVariant:
      return VarIsEmpty(GetVariant(Instance));
    case tkClass:
      return GetObject(Instance) == nullptr;
    default:
      return false;
  }
}

bool TPropInfo::SameValue(TObject* Instance, TObject* Other) const {
  switch (Kind) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
      return GetOrd(Instance) == GetOrd(Other);
    case tkFloat:
      // NaN differs even from itself, so two instances both holding NaN are reported as different.
      return GetFloat(Instance) == GetFloat(Other);
    case tkUString:
    case tkLString:
      return GetStr(Instance) == GetStr(Other);
    case tkVariant: {
      const Variant a = GetVariant(Instance);
      const Variant b = GetVariant(Other);
      // Kinds first: Unassigned, Null and a text never equal one another here, whatever
      // the variant comparison would make of them.
      if (a.VarType() != b.VarType()) return false;
      // Both have the same kind here, so one test settles two Unassigned or two Null values
      // without a comparison.
      if (VarIsEmpty(a) || VarIsNull(a)) return true;
      try {
        // A pair whose comparison raises counts as different instead of passing the exception on
        // to the caller.
        return VarCompareValue(a, b) == vrEqual;
      } catch (const Exception&) {
        return false;
      }
    }
    case tkClass:
      return GetObject(Instance) == GetObject(Other);
    default:
      return false;
  }
}

TPropInfo& TPropInfo::Stored(bool Value) {
  StoredProc = [Value](TObject*) { return Value; };
  return *this;
}

std::vector<const TPropInfo*> TPublishedInfo::AllProps() const {
  std::vector<const TPropInfo*> result;
  if (Parent != nullptr) result = Parent->AllProps();
  // The pointers refer to elements of Props, so changing that vector after the list is built could
  // leave them dangling.
  for (const TPropInfo& p : Props) result.push_back(&p);
  return result;
}

const TPropInfo* TPublishedInfo::FindProp(const String& Name) const {
  // Starting at the class itself lets a redeclared property hide an ancestor's of the same name,
  // although AllProps lists both.
  for (const TPublishedInfo* info = this; info != nullptr; info = info->Parent)
    for (const TPropInfo& p : info->Props)
      if (SameText(p.Name, Name)) return &p;
  return nullptr;
}

const TPublishedInfo* GetPublishedInfo(const TObject* Instance) {
  // A null Instance gives nullptr as well, since dynamic_cast of a null pointer is null.
  const auto* persistent = dynamic_cast<const TPersistent*>(Instance);
  return persistent != nullptr ? persistent->PublishedInfo() : nullptr;
}

std::vector<const TPropInfo*> GetPropList(const TObject* Instance) {
  const TPublishedInfo* info = GetPublishedInfo(Instance);
  return info != nullptr ? info->AllProps() : std::vector<const TPropInfo*>{};
}

const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName) {
  const TPublishedInfo* info = GetPublishedInfo(Instance);
  return info != nullptr ? info->FindProp(PropName) : nullptr;
}

namespace detail {

const TEnumInfo* MakeEnumInfo(const char16_t* Name, std::u16string_view NameList, std::vector<Integer> Values) {
  auto* info = new TEnumInfo;
  info->Name = Name;
  info->Values = std::move(Values);
  // The list is the macro's arguments as written: names separated by commas and blanks.
  String current;
  // "taLeftJustify, taCenter" yields two names in the order of Values. The comma stores the first;
  // the last has no comma after it, so it is stored once the loop ends.
  for (Char c : NameList) {
    if (c == u',') {
      info->Names.push_back(current);
      current.clear();
    } else if (!IsWhiteSpace(c)) {
      current += c;
    }
  }
  if (!current.empty()) info->Names.push_back(current);
  return info;
}

void InvalidPropertyValue() { throw EReadError(u"Invalid property value"); }

const TPublishedInfo* DescribePublished(const TClass* ClassType, const TPublishedInfo* Parent,
                                        std::vector<TPropInfo> Props) {
  return new TPublishedInfo{ClassType, Parent, std::move(Props)};
}

}  // namespace detail

const TPublishedInfo* TComponent::StaticPublished() {
  // TPersistent declares no properties, so Parent is nullptr here and Tag comes first in the list
  // of a class that chains to this one.
  static const TPublishedInfo* info =
      detail::DescribePublished(TComponent::StaticClass(), TPersistent::StaticPublished(),
                                {detail::MakeProp<&TComponent::Tag, &TComponent::SetTag>(u"Tag").Default(0)});
  return info;
}

const TPublishedInfo* TComponent::PublishedInfo() const { return StaticPublished(); }

}  // namespace rtl
