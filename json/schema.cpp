// Schema validation: a value is walked together with its rule tree; every violation is
// reported and the walk goes on, so one call lists all of them.

#include "json/schema.h"

#include <unordered_set>
#include <vector>

#include "json/value.h"
#include "platform/rtl/numbers.h"

namespace json {

namespace {

// Checks a value against a tree of rules, which are themselves JSON objects, and reports
// violations through a callback with the path where they occur. Validate first registers the named
// rules from defs and then those inside the main rule, because a rule may inherit from another by
// name. Check then picks a test by the rule's type and recurses through CheckMap and CheckSeq.
// Settings are looked up along the chain of inheritance at the moment they are needed. The names
// registered and the flag that something was reported are the state shared by the whole walk.
enum TRuleType { rtUnknown, rtStr, rtInt, rtFloat, rtNumber, rtText, rtBool, rtMap, rtSeq, rtScalar, rtAny };

// Names must match exactly, including case. An unlisted name gives rtUnknown, which Check reports
// as a malformed rule.
TRuleType RuleTypeOf(const rtl::String& name) {
  static const struct {
    const rtl::Char* name;
    TRuleType code;
  } types[] = {{u"str", rtStr},   {u"int", rtInt}, {u"float", rtFloat}, {u"number", rtNumber}, {u"text", rtText},
               {u"bool", rtBool}, {u"map", rtMap}, {u"seq", rtSeq},     {u"scalar", rtScalar}, {u"any", rtAny}};
  for (const auto& t : types)
    if (name == t.name) return t.code;
  return rtUnknown;
}

// A member of a rule by its plain name; nil when the rule is not an object.
IJsonObject Member(const IJsonObject& obj, const rtl::String& name) {
  if (ValueKindOf(obj) != stObject) return nullptr;
  return obj->AsObject()->GetO(name);
}

// True for nil as well as for a null value. Callers rely on that and dereference the value right
// after a negative answer.
bool IsNull(const IJsonObject& v) { return ValueKindOf(v) == stNull; }

// The element or member text uniqueness compares; nil counts as empty (not compared).
rtl::String TextOf(const IJsonObject& v) { return v ? v->AsString() : rtl::String(); }

class TValidator {
 public:
  TValidator(const TJsonOnValidateError& callback, void* sender)
      : FCallback(callback), FSender(sender), FNames(TJsonObject::Create(stObject)) {}

  // The flag is set even without a callback, so the overall result does not depend on anyone
  // listening.
  void Report(TJsonValidateError error, const rtl::String& path) const {
    FReported = true;
    if (FCallback) FCallback(FSender, error, path);
  }
  bool Reported() const { return FReported; }

  // Named rules are kept under their name as a plain member name: a name holding dots or
  // brackets must be found again exactly as written.
  void Register(const IJsonObject& rule) {
    IJsonObject name = Member(rule, u"name");
    if (ValueKindOf(name) == stString) FNames->AsObject()->PutO(name->AsString(), rule);
    switch (DataTypeOf(rule)) {
      case rtMap: {
        IJsonObject mapping = Member(rule, u"mapping");
        if (ValueKindOf(mapping) != stObject) break;
        TJsonObjectIter it;
        if (MemberScanFirst(mapping, it)) {
          do {
            if (ValueKindOf(it.val) == stObject) Register(it.val);
          } while (MemberScanNext(it));
          MemberScanClose(it);
        }
        break;
      }
      case rtSeq: {
        IJsonObject sequence = Member(rule, u"sequence");
        if (ValueKindOf(sequence) == stObject) Register(sequence);
        break;
      }
      default:
        break;
    }
  }

  // Nil stands for an absent value and is judged by "required" alone. A null value is present and
  // goes on to the test of its type.
  bool Check(const IJsonObject& v, const IJsonObject& rule, const rtl::String& path) {
    if (!v) {
      if (InheritedBool(rule, u"required")) {
        Report(veFieldIsRequired, path);
        return false;
      }
      // Nothing to compare with an enumeration: an absent value that may be absent passes.
      return true;
    }
    bool ok;
    const TJsonType kind = v->DataType();
    switch (DataTypeOf(rule)) {
      case rtStr:
        ok = Scalar(rule, v, path, kind == stString, true);
        break;
      case rtInt:
        ok = Scalar(rule, v, path, kind == stInt, false);
        break;
      case rtFloat:
        ok = Scalar(rule, v, path, kind == stDouble || kind == stCurrency, false);
        break;
      case rtNumber:
        ok = Scalar(rule, v, path, kind == stDouble || kind == stCurrency || kind == stInt, false);
        break;
      case rtBool:
        ok = Scalar(rule, v, path, kind == stBoolean, false);
        break;
      case rtText:
        // Numbers are accepted here and measured by their text: the integer 12345 has length 5.
        ok = Scalar(rule, v, path, kind == stDouble || kind == stCurrency || kind == stInt || kind == stString, true);
        break;
      case rtScalar:
        ok = Scalar(rule, v, path,
                    kind == stBoolean || kind == stDouble || kind == stCurrency || kind == stInt || kind == stString,
                    true);
        break;
      case rtAny:
        // Accepts every kind, yet an "enum" on the rule still applies below.
        ok = true;
        break;
      case rtMap:
        ok = CheckMap(v, rule, path);
        break;
      case rtSeq:
        ok = CheckSeq(v, rule, path);
        break;
      default:
        Report(veRuleMalformated, path);
        ok = false;
        break;
    }
    // The enumeration is consulted only after the type's own test has passed, for maps and
    // sequences too.
    return ok && Enumeration(rule, v, path);
  }

 private:
  // The rule a rule inherits from, or nil. Chains are walked at most as many steps as
  // there are named rules, so a rule inheriting from itself cannot loop.
  IJsonObject Parent(const IJsonObject& rule) const {
    IJsonObject inherit = Member(rule, u"inherit");
    if (ValueKindOf(inherit) != stString) return nullptr;
    return FNames->AsObject()->GetO(inherit->AsString());
  }

  // The rule and its ancestors, nearest first.
  std::vector<IJsonObject> Chain(const IJsonObject& rule) const {
    std::vector<IJsonObject> chain;
    // One more than the named rules, since the starting rule may have no name. If A inherits B and
    // B inherits A, the limit is 3 and the chain is A, B, A; the repeat changes nothing because
    // lookups take the first hit.
    const std::size_t limit = static_cast<std::size_t>(FNames->AsObject()->count()) + 1;
    for (IJsonObject r = rule; r && chain.size() < limit; r = Parent(r)) chain.push_back(r);
    return chain;
  }

  // The nearest definition is taken whole and not combined with those further up. A child with
  // range {"min":5} under a parent with {"min":0,"max":10} has no upper bound. A null value also
  // ends the search, and the callers then treat the setting as absent, so a child can switch off
  // what it inherits.
  IJsonObject Inherited(const IJsonObject& rule, const rtl::String& name) const {
    for (const IJsonObject& r : Chain(rule))
      if (IJsonObject v = Member(r, name)) return v;
    return nullptr;
  }

  // Missing and null count as false. A value of another kind is reported with the setting's name
  // in place of a path, and also counts as false.
  bool InheritedBool(const IJsonObject& rule, const rtl::String& name) const {
    IJsonObject v = Inherited(rule, name);
    if (IsNull(v)) return false;
    if (v->DataType() == stBoolean) return v->AsBoolean();
    Report(veRuleMalformated, name);
    return false;
  }

  TRuleType DataTypeOf(const IJsonObject& rule) const {
    IJsonObject type = Inherited(rule, u"type");
    return ValueKindOf(type) == stString ? RuleTypeOf(type->AsString()) : rtUnknown;
  }

  // The rule for a member: the nearest mapping along the chain that names it.
  IJsonObject MappingRule(const IJsonObject& rule, const rtl::String& name) const {
    // The inner call gives nil for a rule without a mapping, and the outer one passes that on, so
    // the search moves to the next ancestor.
    for (const IJsonObject& r : Chain(rule))
      if (IJsonObject m = Member(Member(r, u"mapping"), name)) return m;
    return nullptr;
  }

  // Every member name of the mappings along the chain with its nearest rule, in the order
  // first met.
  std::vector<std::pair<rtl::String, IJsonObject>> MappingNames(const IJsonObject& rule) const {
    std::vector<std::pair<rtl::String, IJsonObject>> names;
    std::unordered_set<rtl::String> seen;
    for (const IJsonObject& r : Chain(rule)) {
      IJsonObject mapping = Member(r, u"mapping");
      if (ValueKindOf(mapping) != stObject) continue;
      TJsonObjectIter it;
      if (!MemberScanFirst(mapping, it)) continue;
      do {
        // The value is tested before the name is marked as seen, so a nil rule does not hide one
        // from a further ancestor.
        if (it.val && seen.insert(it.key).second) names.emplace_back(it.key, it.val);
      } while (MemberScanNext(it));
      MemberScanClose(it);
    }
    return names;
  }

  // A value of a simple type: the kind, then the length of its text when the type asks
  // for it, and the range; both of the latter are reported.
  bool Scalar(const IJsonObject& rule, const IJsonObject& v, const rtl::String& path, bool kindMatches,
              bool withLength) const {
    if (!kindMatches) {
      Report(veInvalidDataType, path);
      return false;
    }
    // Length is worked out first and kept, and Range is called before the two are joined. Written
    // the other way round, a wrong length would keep the range from being reported.
    const bool lengthOk = !withLength || Length(rule, static_cast<rtl::Int64>(v->AsString().size()), path);
    return Range(rule, v, path) && lengthOk;
  }

  // Serves both texts, where n is the number of characters units in the string, and sequences,
  // where it is the number of elements.
  bool Length(const IJsonObject& rule, rtl::Int64 n, const rtl::String& path) const {
    IJsonObject length = Inherited(rule, u"length");
    if (IsNull(length)) return true;
    if (length->DataType() != stObject) {
      Report(veRuleMalformated, u"");
      return false;
    }
    bool ok = true;
    // An absent bound is no limit. Each bound is tested by itself, so one length can be reported
    // more than once.
    auto bound = [&](const rtl::Char* name, auto violates) {
      IJsonObject b = Member(length, name);
      if (b && violates(n, b->AsInteger())) {
        Report(veInvalidLength, path);
        ok = false;
      }
    };
    bound(u"min", [](rtl::Int64 x, rtl::Int64 b) { return x < b; });
    bound(u"max", [](rtl::Int64 x, rtl::Int64 b) { return x > b; });
    // The "ex" forms exclude the bound itself: length 5 passes "max" 5 but violates "maxex" 5.
    bound(u"minex", [](rtl::Int64 x, rtl::Int64 b) { return x <= b; });
    bound(u"maxex", [](rtl::Int64 x, rtl::Int64 b) { return x >= b; });
    return ok;
  }

  bool Range(const IJsonObject& rule, const IJsonObject& v, const rtl::String& path) const {
    IJsonObject range = Inherited(rule, u"range");
    if (IsNull(range)) return true;
    if (range->DataType() != stObject) {
      Report(veRuleMalformated, u"");
      return false;
    }
    bool ok = true;
    auto bound = [&](const rtl::Char* name, TJsonCompareResult bad1, TJsonCompareResult bad2) {
      IJsonObject b = Member(range, name);
      if (!b) return;
      // The bound is on the left, so cpGreat means that the bound is above the value. For "min"
      // 10, the value 7 gives cpGreat and is reported, while 10 gives cpEqu and passes. A pair
      // that cannot be compared gives cpError, which matches none of the bounds and is not
      // reported.
      const TJsonCompareResult c = b->Compare(v);
      if (c == bad1 || c == bad2) {
        Report(veInvalidRange, path);
        ok = false;
      }
    };
    // Only one outcome is wrong for an inclusive bound, so it is passed twice.
    bound(u"min", cpGreat, cpGreat);
    bound(u"max", cpLess, cpLess);
    bound(u"minex", cpEqu, cpGreat);
    bound(u"maxex", cpLess, cpEqu);
    return ok;
  }

  bool Enumeration(const IJsonObject& rule, const IJsonObject& v, const rtl::String& path) const {
    IJsonObject e = Inherited(rule, u"enum");
    if (IsNull(e)) return true;
    if (e->DataType() != stArray) {
      Report(veRuleMalformated, u"");
      return false;
    }
    // Values are matched by their text and not by kind, so the integer 1 is found in a list that
    // holds the string "1".
    const rtl::String text = v->AsString();
    TJsonArray* list = e->AsArray();
    for (rtl::Integer i = 0; i < list->Length(); ++i)
      if (TJsonObject* item = list->Item(i); item && item->AsString() == text) return true;
    Report(veValueNotInEnum, path);
    return false;
  }

  // Works in two passes: the first takes the value's members and looks for their rules, the second
  // takes the names in the rules and looks for them in the value. A null value passes without
  // either.
  bool CheckMap(const IJsonObject& v, const IJsonObject& rule, const rtl::String& path) {
    if (v->DataType() == stNull) return true;
    if (v->DataType() != stObject) {
      Report(veRuleMalformated, path);
      return false;
    }
    bool ok = true;
    TJsonObjectIter it;
    if (MemberScanFirst(v, it)) {
      do {
        // The root's path is empty, so paths begin with a dot, as in ".items[2].id".
        const rtl::String memberPath = path + u"." + it.key;
        IJsonObject memberRule = MappingRule(rule, it.key);
        if (ValueKindOf(memberRule) == stObject) {
          // Check stands before ok so that it runs for the remaining members after one has failed.
          ok = Check(it.val, memberRule, memberPath) && ok;
        } else {
          Report(veUnexpectedField, memberPath);
          ok = false;
        }
      } while (MemberScanNext(it));
      MemberScanClose(it);
    }
    for (const auto& [name, memberRule] : MappingNames(rule)) {
      // Presence is asked for whatever the member's own rule says; "required" comes into play in
      // Check, for a nil value.
      if (!v->AsObject()->Exists(name)) {
        Report(veFieldNotFound, path + u"." + name);
        ok = false;
      }
    }
    return ok;
  }

  bool CheckSeq(const IJsonObject& v, const IJsonObject& rule, const rtl::String& path) {
    if (v->DataType() != stArray) {
      Report(veRuleMalformated, path);
      return false;
    }
    TJsonArray* items = v->AsArray();
    // Without a "sequence" rule the elements are not looked at, and only their number is checked.
    IJsonObject element = Inherited(rule, u"sequence");
    bool ok = true;
    if (!IsNull(element)) {
      if (element->DataType() != stObject) {
        Report(veRuleMalformated, path);
        return false;
      }
      for (rtl::Integer i = 0; i < items->Length(); ++i)
        ok = Check(items->GetO(i), element, ElementPath(path, i)) && ok;
      if (InheritedBool(element, u"unique")) {
        // The seen texts are kept as plain texts: no character in them has a meaning.
        std::unordered_set<rtl::String> seen;
        for (rtl::Integer i = 0; i < items->Length(); ++i) {
          // Equality is that of the texts: the integer 1 and the string "1" are duplicates. Nil
          // and empty elements may repeat.
          const rtl::String text = TextOf(items->GetO(i));
          if (!text.empty() && !seen.insert(text).second) {
            Report(veDuplicateEntry, ElementPath(path, i));
            ok = false;
          }
        }
      }
      // For elements that are maps, "unique" can also stand on single members, which needs a
      // comparison across the elements.
      if (DataTypeOf(element) == rtMap) ok = UniqueMembers(items, element, path) && ok;
    }
    // The number of elements is compared only once the elements themselves have passed.
    return ok && Length(rule, items->Length(), path);
  }

  bool UniqueMembers(TJsonArray* items, const IJsonObject& element, const rtl::String& path) const {
    bool ok = true;
    for (const auto& [name, memberRule] : MappingNames(element)) {
      if (ValueKindOf(memberRule) != stObject || !InheritedBool(memberRule, u"unique")) continue;
      // A fresh set for each member name, so equal texts under different names do not clash. If
      // elements 0 and 1 both have id 7, the second is reported as "[1].id" below the sequence's
      // path.
      std::unordered_set<rtl::String> seen;
      for (rtl::Integer i = 0; i < items->Length(); ++i) {
        // An element that is not an object gives nil here and takes no part in the comparison.
        const rtl::String text = TextOf(Member(items->GetO(i), name));
        if (!text.empty() && !seen.insert(text).second) {
          Report(veDuplicateEntry, ElementPath(path, i) + u"." + name);
          ok = false;
        }
      }
    }
    return ok;
  }

  static rtl::String ElementPath(const rtl::String& path, rtl::Integer i) {
    return path + u"[" + rtl::IntToStr(i) + u"]";
  }

  TJsonOnValidateError FCallback;
  void* FSender;
  IJsonObject FNames;
  // A malformed boolean is reported without failing the value it guards; the overall
  // result must still say that something was wrong.
  mutable bool FReported = false;
};

}  // namespace

bool TJsonObject::Validate(const rtl::String& rules, const rtl::String& defs, const TJsonOnValidateError& callback,
                           void* sender) {
  return Validate(JsonFromText(rules), JsonFromText(defs), callback, sender);
}

bool TJsonObject::Validate(const IJsonObject& rules, const IJsonObject& defs, const TJsonOnValidateError& callback,
                           void* sender) {
  TValidator validator(callback, sender);
  // Definitions of any other kind, nil included, are passed over without a report.
  if (ValueKindOf(defs) == stArray) {
    TJsonArray* list = defs->AsArray();
    // The whole list is checked before the first rule is registered; one entry that is not an
    // object ends the validation.
    for (rtl::Integer i = 0; i < list->Length(); ++i) {
      if (ValueKindOf(list->GetO(i)) != stObject) {
        validator.Report(veRuleMalformated, u"");
        return false;
      }
    }
    for (rtl::Integer i = 0; i < list->Length(); ++i) validator.Register(list->GetO(i));
  }
  if (ValueKindOf(rules) != stObject) {
    validator.Report(veRuleMalformated, u"");
    return false;
  }
  // Comes after defs, so that types inherited from them are known when the nested rules are
  // searched for names.
  validator.Register(rules);
  const bool ok = validator.Check(IJsonObject(this), rules, u"");
  // The flag covers what Check lets pass, such as a "required" that is not a boolean.
  return ok && !validator.Reported();
}

}  // namespace json
