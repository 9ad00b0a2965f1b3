/*
 * Pins down how a text path such as a.b[0].c is walked over a JSON value to read, put, delete,
 * call or format, and how whole values are cloned, merged and compared. Most tests parse a
 * literal, act on it and compare the text it is written as. Getters answer a failed path with null
 * or a default, so the reason for a failure is read from the tokenizer by a direct walk. Within a
 * test, later checks build on what earlier puts and deletes left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "json/parser.h"
#include "json/value.h"
#include "platform/rtl/utf.h"

using namespace json;

namespace {

IJsonObject Json(const char16_t* text) {
  IJsonObject v = TJsonObject::ParseString(text, false, false);
  EXPECT_TRUE(v) << rtl::StringToUtf8(text);
  return v;
}

// "nil" stands for a null pointer and so differs from "null", the text of a JSON null; it also
// keeps failure messages printable when a value is missing.
std::string Text(const IJsonObject& v) { return v ? rtl::StringToUtf8(v->AsJSon(false, false)) : "nil"; }

// The error a walk of path over v ends with.
TJsonTokenizerError WalkError(const IJsonObject& v, const rtl::String& path, TJsonFindOptions options = {},
                              const IJsonObject& put = nullptr) {
  TJsonTokenizer tok;
  ParseEx(tok, path.c_str(), -1, false, v.get(), options, put);
  return tok.err;
}

}  // namespace

TEST(JsonPath, PutCreatesTheMissingObjectsAndGetFindsThem) {
  IJsonObject o = TJsonObject::Create(stObject);
  o->PutI(u"a.b.c", 1);
  EXPECT_EQ(Text(o), R"({"a":{"b":{"c":1}}})");
  EXPECT_EQ(o->GetI(u"a.b.c"), 1);
  // Reading creates nothing: a.x is missing, and the walk below still fails at .y for want of an
  // object.
  EXPECT_EQ(o->GetO(u"a.x.y"), nullptr);
  EXPECT_EQ(WalkError(o, u"a.x.y"), teEvalObject);
  // The error names the kind the failing step needed: c is the number 1, so .d finds no object,
  // while b is an object and can be neither indexed nor called.
  EXPECT_EQ(WalkError(o, u"a.b.c.d"), teEvalObject);
  EXPECT_EQ(WalkError(o, u"a.b[0]"), teEvalArray);
  EXPECT_EQ(WalkError(o, u"a.b(1)"), teEvalMethod);
}

TEST(JsonPath, TypedGettersOfMissingAndConvertedMembers) {
  IJsonObject o = Json(
      uR"({"n": 5, "t": true, "s": "42", "bad": "4x2", "d": 2.5, "e": 3.5, "c": 2.5, "z": null,
                           "o": {"k": "a/b"}, "w": "Иван"})");
  // The parser turns a plain 2.5 into a currency, so d and e are put again as doubles while c
  // stays a currency; the rounding checks below then cover both kinds.
  o->PutD(u"d", 2.5);
  o->PutD(u"e", 3.5);
  EXPECT_EQ(o->GetI(u"missing"), 0);
  EXPECT_EQ(o->GetS(u"missing"), u"");
  EXPECT_EQ(o->GetO(u"missing"), nullptr);
  EXPECT_FALSE(o->GetB(u"missing"));
  EXPECT_EQ(o->GetD(u"missing"), 0.0);
  EXPECT_EQ(o->GetC(u"missing"), rtl::Currency());
  EXPECT_TRUE(o->GetN(u"missing")->IsType(stNull));
  EXPECT_EQ(o->GetA(u"missing"), nullptr);
  EXPECT_FALSE(o->GetM(u"missing"));

  EXPECT_EQ(o->GetI(u"s"), 42);
  EXPECT_EQ(o->GetI(u"bad"), 0);
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Truncation would give 3 for the
  // second, rounding up 3 for the first.
  EXPECT_EQ(o->GetI(u"d"), 2);
  EXPECT_EQ(o->GetI(u"e"), 4);
  EXPECT_EQ(o->GetI(u"c"), 2);
  EXPECT_EQ(o->GetC(u"c"), rtl::Currency::FromRaw(25000));
  EXPECT_EQ(o->GetS(u"n"), u"5");
  EXPECT_EQ(o->GetS(u"t"), u"true");
  EXPECT_EQ(o->GetS(u"z"), u"");
  EXPECT_EQ(o->GetS(u"o"), uR"({"k":"a/b"})");
  EXPECT_EQ(o->GetS(u"w"), u"Иван");
  EXPECT_TRUE(o->GetB(u"t"));
}

TEST(JsonPath, PutsOfEachKind) {
  IJsonObject o = TJsonObject::Create(stObject);
  o->PutB(u"b", true);
  o->PutD(u"d", 0.25);
  o->PutC(u"c", rtl::Currency::FromRaw(12345));
  o->PutS(u"s", u"x");
  o->PutO(u"o", TJsonObject::Create(stArray));
  o->PutN(u"n", nullptr);
  o->PutN(u"m", TJsonObject::Create(rtl::Int64{3}));
  EXPECT_TRUE(o->GetO(u"b")->IsType(stBoolean));
  EXPECT_TRUE(o->GetO(u"d")->IsType(stDouble));
  EXPECT_TRUE(o->GetO(u"c")->IsType(stCurrency));
  EXPECT_EQ(o->GetS(u"c"), u"1.2345");
  EXPECT_TRUE(o->GetO(u"o")->IsType(stArray));
  EXPECT_TRUE(o->GetO(u"n")->IsType(stNull));
  EXPECT_EQ(o->GetI(u"m"), 3);
}

TEST(JsonPath, PutReplacesInPlaceAndStopsAtASpace) {
  IJsonObject o = Json(uR"({"method": "m", "params": 1, "id": 2, "jsonrpc": "2.0"})");
  const IJsonObject params = o->GetO(u"params");
  o->PutI(u"params", 9);
  EXPECT_EQ(Text(o), R"({"method":"m","params":9,"id":2,"jsonrpc":"2.0"})");
  EXPECT_EQ(o->AsObject()->count(), 4);

  IJsonObject p = TJsonObject::Create(stObject);
  // The space ends the path, so the name is a and the rest is dropped.
  p->PutS(u"a b", u"v");
  EXPECT_EQ(Text(p), R"({"a":"v"})");
}

TEST(JsonPath, ArrayPaths) {
  IJsonObject o = Json(uR"({"list": [1, 2]})");
  // On a put, empty brackets append; on a read, as just below, they mean the last element.
  o->PutS(u"list[]", u"v");
  EXPECT_EQ(Text(o), R"({"list":[1,2,"v"]})");
  EXPECT_EQ(Text(o->GetO(u"list[]")), R"("v")");
  EXPECT_EQ(Text(o->GetO(u"list[0]")), "1");
  EXPECT_EQ(o->GetO(u"list[-1]"), nullptr);
  EXPECT_EQ(WalkError(o, u"list[-1]"), teEvalInt);
  EXPECT_EQ(WalkError(o, u"list[\"0\"]"), teEvalInt);
  EXPECT_EQ(WalkError(o, u"list[1.5]"), teEvalInt);
  // 4294967296 is 2 to the power of 32, so cutting it to 32 bits would leave 0.
  EXPECT_EQ(WalkError(o, u"list[4294967296]"), teEvalInt);  // no wrap onto element 0
  EXPECT_EQ(WalkError(o, u"list[0"), teEvalArray);
  EXPECT_EQ(o->GetO(u"list[7]"), nullptr);
  EXPECT_EQ(o->GetI(u"list[ 1 ]"), 2);

  // The list holds three elements here, so index 4 leaves slot 3 empty; it is written as null but
  // read back as a null pointer.
  o->PutI(u"list[4]", 5);  // extends the list with a nil slot
  EXPECT_EQ(Text(o->GetO(u"list")), R"([1,2,"v",null,5])");
  EXPECT_EQ(o->GetA(u"list")->Length(), 5);
  EXPECT_EQ(o->GetA(u"list")->GetO(3), nullptr);

  o->PutS(u"rows[0].name", u"a");  // rows and its first object are created
  o->PutS(u"rows[].name", u"b");   // a new object is appended for the last step
  o->PutI(u"grid[0][1]", 7);
  EXPECT_EQ(Text(o->GetO(u"rows")), R"([{"name":"a"},{"name":"b"}])");
  EXPECT_EQ(o->GetS(u"rows[0].name"), u"a");
  EXPECT_EQ(o->GetS(u"rows[].name"), u"b");
  EXPECT_EQ(Text(o->GetO(u"grid")), R"([[null,7]])");
  EXPECT_EQ(o->GetI(u"grid[0][1]"), 7);

  EXPECT_EQ(Text(o->Delete(u"list[0]")), "1");
  EXPECT_EQ(Text(o->GetO(u"list")), R"([2,"v",null,5])");

  // A path on an array value starts with an index.
  IJsonObject a = Json(u"[10, 20]");
  EXPECT_EQ(a->GetI(u"1"), 20);
  EXPECT_EQ(a->GetO(u"2"), nullptr);
  a->PutI(u"3", 40);
  EXPECT_EQ(Text(a), "[10,20,null,40]");
  EXPECT_EQ(Text(a->Delete(u"0")), "10");
  EXPECT_EQ(Text(a), "[20,null,40]");
}

TEST(JsonPath, DeleteRemovesAndReturnsTheMember) {
  IJsonObject o = Json(uR"({"a": {"b": {"x": 1}, "c": 2}})");
  EXPECT_EQ(Text(o->Delete(u"a.b")), R"({"x":1})");
  EXPECT_EQ(Text(o), R"({"a":{"c":2}})");
  EXPECT_EQ(o->Delete(u"a.missing"), nullptr);
  EXPECT_EQ(o->Delete(u"nothing.here"), nullptr);
  EXPECT_EQ(Text(o), R"({"a":{"c":2}})");
}

TEST(JsonPath, ForcePathCreatesWithTheGivenKind) {
  IJsonObject o = TJsonObject::Create(stObject);
  // The kind applies to the last step only; the missing x before it becomes an object.
  const IJsonObject y = o->ForcePath(u"x.y", stArray);
  ASSERT_TRUE(y);
  EXPECT_TRUE(y->IsType(stArray));
  EXPECT_EQ(Text(o), R"({"x":{"y":[]}})");
  EXPECT_EQ(o->ForcePath(u"x.y", stObject), y);  // an existing member is returned as it is
  EXPECT_TRUE(o->ForcePath(u"z")->IsType(stObject));
}

TEST(JsonPath, EscapedNamesAndNamesOfEveryCharacter) {
  IJsonObject o = TJsonObject::Create(stObject);
  // The path text is a\.b: the backslash makes the dot part of the name instead of a step.
  o->PutI(u"a\\.b", 1);
  o->PutI(u"имя", 2);
  o->PutI(u"2nd", 3);
  EXPECT_EQ(o->AsObject()->GetI(u"a.b"), 1);
  EXPECT_EQ(o->GetI(u"a\\.b"), 1);
  EXPECT_EQ(o->GetI(u"имя"), 2);
  EXPECT_EQ(o->GetI(u"2nd"), 3);
}

TEST(JsonPath, FormatFillsPlaceholders) {
  IJsonObject o = Json(uR"({"name": "Bob", "age": 42, "a": {"b": "deep"}})");
  struct Case {
    rtl::String text;
    rtl::String expected;
  };
  // The text between two marks is a path, so a.b reaches a nested member. Two marks in a row are
  // an empty placeholder and yield nothing, not a literal percent sign. A placeholder without its
  // closing mark is dropped up to the end of the text, even when its name exists, as in "Hello
  // %name".
  const Case cases[] = {
      {u"Hello %name%!", u"Hello Bob!"}, {u"%name% is %age%", u"Bob is 42"},       {u"%a.b%", u"deep"},
      {u"100%% sure", u"100 sure"},      {u"no placeholders", u"no placeholders"}, {u"Hi %missing%.", u"Hi ."},
      {u"Hello %name", u"Hello "},       {u"%name%, then %open", u"Bob, then "},
  };
  for (const Case& c : cases) EXPECT_EQ(o->Format(c.text), c.expected) << rtl::StringToUtf8(c.text);
  EXPECT_EQ(o->Format(u"<name>", u'<', u'>'), u"Bob");
}

TEST(JsonPath, MethodValuesAreCalledWithTheirHolder) {
  IJsonObject o = Json(uR"({"base": 100, "inner": {"base": 5}})");
  // Adds the arguments to the base of whatever object is passed as This, so the sums below reveal
  // the holder. It takes an array, a single value or nothing.
  const TJsonMethod add = [](const IJsonObject& This, const IJsonObject& Params, IJsonObject& Result) {
    rtl::Int64 sum = This->GetI(u"base");
    if (Params && Params->IsType(stArray)) {
      for (rtl::Integer i = 0; i < Params->AsArray()->Length(); ++i) sum += Params->AsArray()->GetI(i);
    } else if (Params) {
      sum += Params->AsInteger();
    }
    Result = TJsonObject::Create(sum);
  };
  o->PutM(u"add", add);
  o->PutM(u"inner.add", add);
  EXPECT_TRUE(o->GetM(u"add"));
  EXPECT_TRUE(o->GetO(u"add")->IsType(stMethod));
  EXPECT_EQ(Text(o), R"({"inner":{"base":5},"base":100})");  // methods are not written

  EXPECT_EQ(o->GetI(u"add()"), 100);
  EXPECT_EQ(o->GetI(u"add(1)"), 101);
  // The holder gives 100, the arguments 1 and 2, and base looked up from the start another 100, in
  // total 203.
  EXPECT_EQ(o->GetI(u"add(1, 2, base)"), 203);  // a name inside is a path from the start
  // This is inner here, so its own base counts: 5 + 1 = 6.
  EXPECT_EQ(o->GetI(u"inner.add(1)"), 6);
  EXPECT_EQ(Text(o->call(u"add", TJsonObject::Create(rtl::Int64{7}))), "107");
  EXPECT_EQ(Text(o->call(u"inner.add", u"[1, 2]")), "8");
  EXPECT_EQ(WalkError(o, u"add(1 2)"), teEvalMethod);
  EXPECT_EQ(WalkError(o, u"base(1)"), teEvalMethod);
  // The result of a call is no place to store into, so the put fails although add() itself can be
  // called.
  EXPECT_EQ(WalkError(o, u"add()", {foCreatePath, foPutValue}, TJsonObject::Create(1)), teEvalMethod);
  EXPECT_EQ(o->call(u"base"), o->GetO(u"base"));  // not a method: the value itself
}

TEST(JsonPath, CloneCopiesDeeplyAndKeepsNilMembers) {
  IJsonObject o = Json(uR"({"a": [1, {"b": "x"}], "c": 1.5, "d": 2.25e0, "t": true, "n": null})");
  o->AsObject()->PutO(u"nil", nullptr);
  const IJsonObject c = o->Clone();
  EXPECT_NE(c, o);
  EXPECT_EQ(Text(c), Text(o));
  // GetO gives null for a missing member as well, so Exists is needed to tell that the nil member
  // was copied.
  EXPECT_TRUE(c->AsObject()->Exists(u"nil"));
  EXPECT_EQ(c->AsObject()->GetO(u"nil"), nullptr);
  EXPECT_TRUE(c->GetO(u"c")->IsType(stCurrency));
  EXPECT_TRUE(c->GetO(u"d")->IsType(stDouble));
  c->PutS(u"a[1].b", u"changed");
  EXPECT_EQ(o->GetS(u"a[1].b"), u"x");

  // A value that contains itself is copied once, the inner occurrence left nil.
  IJsonObject self = TJsonObject::Create(stArray);
  self->AsArray()->Add(self);
  const IJsonObject copy = self->Clone();
  EXPECT_EQ(copy->AsArray()->Length(), 1);
  EXPECT_EQ(copy->AsArray()->GetO(0), nullptr);
  // Breaks the cycle, since an array holding a counted reference to itself would not be released.
  self->AsArray()->Clear();
}

TEST(JsonPath, MergeBySameKinds) {
  IJsonObject a = Json(uR"({"o": {"x": 1, "y": 2}, "s": "text", "l": [1, {"k": 1}], "n": 5})");
  const IJsonObject b = Json(uR"({"o": {"y": 3, "z": 4}, "s": 7, "l": [9, {"m": 2}, 3], "new": {"q": 1}})");
  a->Merge(b);
  EXPECT_EQ(Text(a->GetO(u"o")), Text(Json(uR"({"x": 1, "y": 3, "z": 4})")));
  EXPECT_EQ(Text(a->GetO(u"s")), "7");  // a member of another kind is replaced
  // Lists merge by index: 1 gives way to 9, the two objects are joined, and 3 is appended.
  EXPECT_EQ(Text(a->GetO(u"l")), Text(Json(uR"([9, {"k": 1, "m": 2}, 3])")));
  EXPECT_EQ(a->GetI(u"n"), 5);
  EXPECT_NE(a->GetO(u"new"), b->GetO(u"new"));  // copied, not shared

  IJsonObject r = TJsonObject::Create(stObject);
  r->Merge(b, true);
  EXPECT_EQ(r->GetO(u"new"), b->GetO(u"new"));  // shared by reference

  IJsonObject s = TJsonObject::Create(u"old");
  // At the top level a value of another kind is ignored, whereas inside an object it replaces the
  // member.
  s->Merge(TJsonObject::Create(rtl::Int64{1}));
  EXPECT_EQ(s->AsString(), u"old");
  s->Merge(TJsonObject::Create(u"new"));
  EXPECT_EQ(s->AsString(), u"new");
  s->Merge(IJsonObject());
  EXPECT_EQ(s->AsString(), u"new");

  IJsonObject t = Json(uR"({"a": 1})");
  t->Merge(uR"({"b": [true]})");
  EXPECT_EQ(Text(t), R"({"b":[true],"a":1})");
}

TEST(JsonPath, CompareByKinds) {
  struct Case {
    IJsonObject a;
    IJsonObject b;
    TJsonCompareResult expected;
  };
  const auto I = [](rtl::Int64 v) { return TJsonObject::Create(v); };
  const auto D = [](double v) { return TJsonObject::Create(v); };
  const auto C = [](rtl::Int64 raw) { return TJsonObject::CreateCurrency(rtl::Currency::FromRaw(raw)); };
  const auto S = [](const char16_t* v) { return TJsonObject::Create(v); };
  const auto B = [](bool v) { return TJsonObject::Create(v); };
  // Numbers, currencies and booleans compare by value, with true as 1. When one side is a text,
  // both compare as text: "10" is less than 9 because the character 1 sorts before 9. The cases
  // with an object, an array, JSON null, a null pointer or NaN give cpError, even for two empty
  // objects.
  const Case cases[] = {
      {I(1), D(1.0), cpEqu},
      {I(1), I(2), cpLess},
      {I(INT64_MAX), I(INT64_MIN), cpGreat},  // exact, no overflowing difference
      {C(15000), D(1.5), cpEqu},
      {C(15000), I(1), cpGreat},
      {B(true), I(1), cpEqu},
      {B(false), B(true), cpLess},
      {D(0.5), B(true), cpLess},
      {S(u"10"), I(9), cpLess},
      {I(9), S(u"10"), cpGreat},
      {S(u"b"), S(u"a"), cpGreat},
      {S(u"a"), S(u"a"), cpEqu},
      {B(true), S(u"true"), cpEqu},
      {Json(u"{}"), Json(u"{}"), cpError},
      {Json(u"[]"), I(1), cpError},
      {I(1), TJsonObject::Create(stNull), cpError},
      {I(1), nullptr, cpError},
      {D(std::nan("")), D(1), cpError},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a->Compare(c.b), c.expected) << Text(c.a) << " vs " << Text(c.b);
  // The text is parsed before comparing: as a number 1.0 equals 1, while the texts "1" and "1.0"
  // would differ.
  EXPECT_EQ(TJsonObject::Create(rtl::Int64{1})->Compare(u"1.0"), cpEqu);
  // The explicit length keeps the zero character inside both strings. The comparison ends there,
  // so the differing b and c are not reached.
  EXPECT_EQ(TJsonObject::Create(rtl::String(u"a\0b", 3))->Compare(TJsonObject::Create(rtl::String(u"a\0c", 3))), cpEqu);
}
