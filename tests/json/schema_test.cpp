/*
 * Runs the schema validator over small JSON values and checks which violations it reports, at
 * which path and in which order. Value, rules and named rules are mostly given as JSON text; a
 * helper parses the value, turns each callback report into "Error@path" and returns the list with
 * the overall result. A table covers most rules this way. A member holding a null pointer cannot
 * be written in JSON text, so it is put by hand in a test of its own, and the last test passes
 * parsed rules directly.
 */
#include "json/schema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/value.h"
#include "platform/rtl/utf.h"

using namespace json;

namespace {

// Indexed by the numeric value of TJsonValidateError, so the order must follow that enum. A
// different order would put false names in the reports, and a value past the ninth entry would
// read outside the array.
const char* const ErrorNames[] = {"RuleMalformated", "FieldIsRequired", "InvalidDataType",
                                  "FieldNotFound",   "UnexpectedField", "DuplicateEntry",
                                  "ValueNotInEnum",  "InvalidLength",   "InvalidRange"};

struct TOutcome {
  bool ok;
  std::vector<std::string> reports;  // "Error@path", in the order reported
};

// A value that does not parse is recorded as a failure and gives ok false with no reports, which
// keeps Validate from being called on a null pointer.
TOutcome ValidateText(const char16_t* value, const char16_t* rules, const char16_t* defs = u"") {
  IJsonObject v = JsonFromText(value);
  EXPECT_TRUE(v) << rtl::StringToUtf8(value);
  TOutcome out{false, {}};
  if (!v) return out;
  out.ok = v->Validate(rules, defs, [&](void*, TJsonValidateError e, const rtl::String& path) {
    out.reports.push_back(std::string(ErrorNames[e]) + "@" + rtl::StringToUtf8(path));
  });
  return out;
}

struct TSchemaCase {
  const char* what;
  // The bounds min and max include their limit, minex and maxex exclude it: 10 passes max 10 but
  // fails maxex 10. A bound that cannot be compared with the value, such as an object against 1,
  // raises no report, while a range or length that is not itself an object makes the rule
  // malformed.
  const char16_t* rules;
  // An array of rules that inherit refers to by name; empty text means none. A rule named inside
  // the rules themselves can be inherited too. Mappings add up along the chain, so a rule for y
  // beside an inherited x still demands x, and the nearest rule for the same member wins. A circle
  // of inherited names is reported as malformed.
  const char16_t* defs;
  // The parsed kind decides, not the numeric value: 1 is an integer and fails float, while 1.25 is
  // a currency and passes. An enumeration compares more loosely, so the integer 2 matches the text
  // "2".
  const char16_t* value;
  std::vector<std::string> reports;  // empty: the value passes
};

const TSchemaCase SchemaCases[] = {
    // Member rules of a map.
    {"member of the right type", uR"({"type":"map","mapping":{"a":{"type":"int"}}})", u"", uR"({"a":1})", {}},
    {"member of the wrong type",
     uR"({"type":"map","mapping":{"a":{"type":"int"}}})",
     u"",
     uR"({"a":"x"})",
     {"InvalidDataType@.a"}},
    {"member missing", uR"({"type":"map","mapping":{"a":{"type":"int"}}})", u"", uR"({})", {"FieldNotFound@.a"}},
    {"member not in the mapping",
     uR"({"type":"map","mapping":{"a":{"type":"int"}}})",
     u"",
     uR"({"a":1,"b":2})",
     {"UnexpectedField@.b"}},
    {"every violation reported, in member order",
     uR"({"type":"map","mapping":{"a":{"type":"int"},"b":{"type":"int"}}})",
     u"",
     uR"({"a":"x","b":"y"})",
     {"InvalidDataType@.b", "InvalidDataType@.a"}},
    {"map rule against a number", uR"({"type":"map"})", u"", u"5", {"RuleMalformated@"}},
    {"empty object against a map member", uR"({"type":"map","mapping":{"a":{"type":"map"}}})", u"", uR"({"a":{}})", {}},
    // Sequences and uniqueness.
    {"repeated text in a unique sequence",
     uR"({"type":"seq","sequence":{"type":"str","unique":true}})",
     u"",
     uR"(["x","y","x"])",
     {"DuplicateEntry@[2]"}},
    {"empty texts are not compared",
     uR"({"type":"seq","sequence":{"type":"str","unique":true}})",
     u"",
     uR"(["",""])",
     {}},
    {"element of the wrong type",
     uR"({"type":"seq","sequence":{"type":"int"}})",
     u"",
     uR"([1,"a",3])",
     {"InvalidDataType@[1]"}},
    {"sequence without element rule", uR"({"type":"seq"})", u"", uR"([1,"a",{}])", {}},
    {"sequence rule against an object", uR"({"type":"seq"})", u"", uR"({})", {"RuleMalformated@"}},
    {"element rule not an object", uR"({"type":"seq","sequence":5})", u"", uR"([1])", {"RuleMalformated@"}},
    {"unique member across elements",
     uR"({"type":"seq","sequence":{"type":"map","mapping":{"id":{"type":"int","unique":true},"n":{"type":"str"}}}})",
     u"",
     uR"([{"id":1,"n":"a"},{"id":2,"n":"a"},{"id":1,"n":"b"}])",
     {"DuplicateEntry@[2].id"}},
    {"sequence too long", uR"({"type":"seq","length":{"max":1}})", u"", uR"([1,2])", {"InvalidLength@"}},
    {"nested paths",
     uR"({"type":"map","mapping":{"list":{"type":"seq","sequence":{"type":"map","mapping":{"n":{"type":"str"}}}}}})",
     u"",
     uR"({"list":[{"n":"a"},{"n":1}]})",
     {"InvalidDataType@.list[1].n"}},
    // Kinds of the simple types.
    {"float rejects an integer", uR"({"type":"float"})", u"", u"1", {"InvalidDataType@"}},
    {"float takes a currency value", uR"({"type":"float"})", u"", u"1.25", {}},
    {"number takes an integer", uR"({"type":"number"})", u"", u"1", {}},
    {"bool rejects a text", uR"({"type":"bool"})", u"", uR"("true")", {"InvalidDataType@"}},
    {"text takes a number", uR"({"type":"text"})", u"", u"12", {}},
    {"scalar rejects an array", uR"({"type":"scalar"})", u"", u"[]", {"InvalidDataType@"}},
    {"any takes anything", uR"({"type":"any"})", u"", uR"({"a":[1]})", {}},
    {"unknown type", uR"({"type":"string"})", u"", uR"("a")", {"RuleMalformated@"}},
    {"missing type", uR"({})", u"", uR"("a")", {"RuleMalformated@"}},
    // Length, range and enumeration.
    {"text too short", uR"({"type":"str","length":{"min":2}})", u"", uR"("a")", {"InvalidLength@"}},
    {"text at the exclusive maximum", uR"({"type":"str","length":{"maxex":3}})", u"", uR"("abc")", {"InvalidLength@"}},
    {"text length within bounds", uR"({"type":"str","length":{"minex":0,"max":3}})", u"", uR"("abc")", {}},
    {"length of a number's text", uR"({"type":"text","length":{"max":3}})", u"", u"12345", {"InvalidLength@"}},
    {"length not an object", uR"({"type":"str","length":5})", u"", uR"("a")", {"RuleMalformated@"}},
    {"integer at the exclusive maximum", uR"({"type":"int","range":{"maxex":10}})", u"", u"10", {"InvalidRange@"}},
    {"integer at the inclusive maximum", uR"({"type":"int","range":{"max":10}})", u"", u"10", {}},
    {"integer below the minimum", uR"({"type":"number","range":{"min":1.5}})", u"", u"1", {"InvalidRange@"}},
    {"integer at the exclusive minimum", uR"({"type":"int","range":{"minex":1}})", u"", u"1", {"InvalidRange@"}},
    {"length and range both reported",
     uR"({"type":"str","length":{"max":1},"range":{"max":"b"}})",
     u"",
     uR"("cc")",
     {"InvalidLength@", "InvalidRange@"}},
    {"range bound that cannot be compared", uR"({"type":"int","range":{"min":{}}})", u"", u"1", {}},
    {"range not an object", uR"({"type":"int","range":[1]})", u"", u"1", {"RuleMalformated@"}},
    {"value in the enumeration", uR"({"type":"str","enum":["a","b"]})", u"", uR"("b")", {}},
    {"value not in the enumeration", uR"({"type":"str","enum":["a","b"]})", u"", uR"("c")", {"ValueNotInEnum@"}},
    {"enumeration compared as text", uR"({"type":"int","enum":["1","2"]})", u"", u"2", {}},
    {"enumeration not an array", uR"({"type":"str","enum":"a"})", u"", uR"("a")", {"RuleMalformated@"}},
    // Named rules and inheritance.
    {"inherits type and mapping from defs",
     uR"({"inherit":"point"})",
     uR"([{"name":"point","type":"map","mapping":{"x":{"type":"int"}}}])",
     uR"({"x":"s"})",
     {"InvalidDataType@.x"}},
    {"own mapping added to the inherited one",
     uR"({"inherit":"point","mapping":{"y":{"type":"int"}}})",
     uR"([{"name":"point","type":"map","mapping":{"x":{"type":"int"}}}])",
     uR"({"y":1})",
     {"FieldNotFound@.x"}},
    {"nearest mapping rule wins",
     uR"({"inherit":"point","mapping":{"x":{"type":"str"}}})",
     uR"([{"name":"point","type":"map","mapping":{"x":{"type":"int"}}}])",
     uR"({"x":"s"})",
     {}},
    {"rule named inside the rules", uR"({"type":"seq","sequence":{"name":"item","type":"int"}})", u"", uR"([1])", {}},
    {"inherits from a rule named inside a mapping",
     uR"({"type":"map","mapping":{"a":{"name":"num","type":"int"},"b":{"inherit":"num"}}})",
     u"",
     uR"({"a":1,"b":"x"})",
     {"InvalidDataType@.b"}},
    {"unknown rule to inherit from", uR"({"inherit":"nothing"})", u"", u"1", {"RuleMalformated@"}},
    {"rule inheriting from itself", uR"({"name":"loop","inherit":"loop"})", u"", u"1", {"RuleMalformated@"}},
    {"rules inheriting from each other",
     uR"({"inherit":"a"})",
     uR"([{"name":"a","inherit":"b"},{"name":"b","inherit":"a"}])",
     u"1",
     {"RuleMalformated@"}},
    {"defs element not an object", uR"({"type":"any"})", u"[1]", u"1", {"RuleMalformated@"}},
    {"rules not an object", u"[]", u"", u"1", {"RuleMalformated@"}},
    // Names and texts with dots and brackets are plain names, not paths.
    {"member name holding a dot",
     uR"({"type":"map","mapping":{"x.y":{"type":"int"}}})",
     u"",
     uR"({"x.y":"s"})",
     {"InvalidDataType@.x.y"}},
    {"rule name holding path characters",
     uR"({"inherit":"v1.0[2]"})",
     uR"([{"name":"v1.0[2]","type":"int"}])",
     uR"("s")",
     {"InvalidDataType@"}},
    {"unique texts holding path characters",
     uR"({"type":"seq","sequence":{"type":"str","unique":true}})",
     u"",
     uR"(["a[0]","b.c","a[0]","b.c"])",
     {"DuplicateEntry@[2]", "DuplicateEntry@[3]"}},
    {"unique member texts holding path characters",
     uR"({"type":"seq","sequence":{"type":"map","mapping":{"k":{"type":"str","unique":true}}}})",
     u"",
     uR"([{"k":"]x"},{"k":"]x"}])",
     {"DuplicateEntry@[1].k"}},
};

TEST(SchemaTest, RulesAndErrorPathsAsTable) {
  for (const TSchemaCase& c : SchemaCases) {
    // Names the row in each failure, including one raised inside ValidateText, since all rows
    // share the same source lines.
    SCOPED_TRACE(c.what);
    const TOutcome out = ValidateText(c.value, c.rules, c.defs);
    // Comparing whole lists catches missing, extra and misordered reports alike.
    EXPECT_EQ(out.reports, c.reports);
    EXPECT_EQ(out.ok, c.reports.empty());
  }
}

// A member holding nil (not JSON null, which is a value) is what "required" guards.
TEST(SchemaTest, NilMemberAgainstRequiredAndEnumeration) {
  IJsonObject v = TJsonObject::Create(stObject);
  v->AsObject()->PutO(u"a", nullptr);
  // A nil member is reported when required is true; with false, neither its type nor the
  // enumeration raises a report. The setting has to be a boolean: the number 1 makes the rule
  // malformed, reported under the bare name required and not under the path .a.
  const struct {
    const char16_t* rules;
    std::vector<std::string> reports;
  } cases[] = {
      {uR"({"type":"map","mapping":{"a":{"type":"int","required":true}}})", {"FieldIsRequired@.a"}},
      {uR"({"type":"map","mapping":{"a":{"type":"int","required":false,"enum":[1]}}})", {}},
      {uR"({"type":"map","mapping":{"a":{"type":"int","required":1}}})", {"RuleMalformated@required"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.rules));
    std::vector<std::string> reports;
    const bool ok = v->Validate(c.rules, u"", [&](void*, TJsonValidateError e, const rtl::String& path) {
      reports.push_back(std::string(ErrorNames[e]) + "@" + rtl::StringToUtf8(path));
    });
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(ok, c.reports.empty());
  }
}

TEST(SchemaTest, NullIsAValueOfItsOwnKind) {
  // JSON null counts as present, so required is met, and the member then fails because null is not
  // an int. The check after it shows that a map rule does accept null.
  EXPECT_EQ(ValidateText(uR"({"a":null})", uR"({"type":"map","mapping":{"a":{"type":"int","required":true}}})").reports,
            std::vector<std::string>{"InvalidDataType@.a"});
  EXPECT_TRUE(ValidateText(uR"({"a":null})", uR"({"type":"map","mapping":{"a":{"type":"map"}}})").ok);
}

TEST(SchemaTest, MalformedDefsStopBeforeValidating) {
  // The first named rule is well formed, the second is a text. The value is an object and would
  // also fail type int, so the single malformed report shows that the run ended before the value
  // was checked.
  const TOutcome out = ValidateText(uR"({"a":1})", uR"({"type":"int"})", uR"([{"name":"n","type":"int"},"x"])");
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.reports, std::vector<std::string>{"RuleMalformated@"});
}

TEST(SchemaTest, ValueFormPassesSenderAndWorksWithoutCallback) {
  IJsonObject v = JsonFromText(uR"({"a":"x"})");
  IJsonObject rules = JsonFromText(uR"({"type":"map","mapping":{"a":{"type":"int"}}})");
  int marker = 0;
  void* seen = nullptr;
  // The last argument reaches the callback as sender, and comparing addresses shows it arrives
  // unchanged. The null second argument stands for no named rules.
  EXPECT_FALSE(v->Validate(
      rules, nullptr, [&](void* sender, TJsonValidateError, const rtl::String&) { seen = sender; }, &marker));
  EXPECT_EQ(seen, &marker);
  // Without a callback a violation shows only in the result; the passing value after it proves
  // that the result is not simply false whenever the callback is left out.
  EXPECT_FALSE(v->Validate(rules, nullptr));
  EXPECT_TRUE(JsonFromText(uR"({"a":1})")->Validate(rules, nullptr));
}

}  // namespace
