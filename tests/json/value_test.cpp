/*
 * Exercises JSON values: creation by kind, conversions, arrays, member scans, variants, and the
 * lifetime of values built by hand or parsed from text. Values are held through IJsonObject, a
 * counted reference, and a nil reference is not the same thing as a value of kind stNull. Many
 * checks compare the text of AsJSon, which also fixes the order of members, and that is not the
 * order of insertion. The lifetime tests read JsonLiveCount first and expect the same number at
 * the end, so they must drop their own references before the last check.
 */
#include "json/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "json/json_unit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/variant.h"
#include "platform/sys/debug_output.h"

using namespace json;

namespace {

// The elements of an array value as their compact texts; nil slots as "nil".
std::vector<rtl::String> Texts(const TJsonArray* a) {
  std::vector<rtl::String> out;
  for (rtl::Integer i = 0; i < a->Length(); ++i) {
    // GetO returns nil for an empty slot, while the text of the whole array shows null there.
    // Asking slot by slot tells an empty slot from a stNull value.
    IJsonObject v = a->GetO(i);
    out.push_back(v ? v->AsJSon() : u"nil");
  }
  return out;
}

// The caller has to keep the returned reference while it uses the pointer from AsArray, which
// holds no reference of its own.
IJsonObject IntArray(std::initializer_list<int> items) {
  IJsonObject a = TJsonObject::Create(stArray);
  for (int i : items) a->AsArray()->Add(i);
  return a;
}

}  // namespace

TEST(JsonValue, CreateGivesTheKindAndItsEmptyPayload) {
  struct Case {
    IJsonObject v;
    TJsonType kind;
    rtl::String json;
  };
  // -9007199254740993 is one beyond 2^53 in magnitude, which a double cannot hold, so it shows
  // that integers do not pass through one. A method has no JSON form and gives an empty text.
  const Case cases[] = {
      {TJsonObject::Create(stNull), stNull, u"null"},
      {TJsonObject::Create(stObject), stObject, u"{}"},
      {TJsonObject::Create(stArray), stArray, u"[]"},
      {TJsonObject::Create(stString), stString, u"\"\""},
      {TJsonObject::Create(stInt), stInt, u"0"},
      {TJsonObject::Create(true), stBoolean, u"true"},
      {TJsonObject::Create(12), stInt, u"12"},
      {TJsonObject::Create(rtl::Int64{-9007199254740993}), stInt, u"-9007199254740993"},
      {TJsonObject::Create(1.5), stDouble, u"1.5"},
      {TJsonObject::CreateCurrency(rtl::Currency::FromRaw(15000)), stCurrency, u"1.5"},
      {TJsonObject::Create(u"text"), stString, u"\"text\""},
      {TJsonObject::Create(TJsonMethod()), stMethod, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v->DataType(), c.kind);
    EXPECT_TRUE(c.v->IsType(c.kind));
    EXPECT_EQ(c.v->AsJSon(), c.json);
    // The table owns the only reference, and the loop binds to the row without copying it; a copy
    // would make this 2.
    EXPECT_EQ(c.v->RefCount(), 1);
  }
}

TEST(JsonValue, ConversionsBetweenKinds) {
  // The members go in as a, b and come out as b, a in the expected text below.
  IJsonObject obj = TJsonObject::Create(stObject);
  obj->AsObject()->PutI(u"a", 1);
  obj->AsObject()->PutS(u"b", u"x\"");
  struct Case {
    const char* what;
    IJsonObject v;
    bool b;
    rtl::Int64 i;
    double d;
    rtl::Int64 raw;  // currency in ten-thousandths
    rtl::String s;
  };
  // Halves round to the even integer: 2.5 gives 2 and 3.5 gives 4. Currency keeps four decimals,
  // so 0.00005 becomes raw 0 and 2.00005 becomes 20000. A text gives an integer only when it is a
  // whole number: "1.5" is 0 as integer but 1.5 as double, and "4a2" is 0 in every numeric column.
  // The non-empty texts count as true whatever their number is, and so does an empty object.
  const Case cases[] = {
      {"null", TJsonObject::Create(stNull), false, 0, 0, 0, u""},
      {"true", TJsonObject::Create(true), true, 1, 1, 10000, u"true"},
      {"false", TJsonObject::Create(false), false, 0, 0, 0, u"false"},
      {"2.5 rounds to even", TJsonObject::Create(2.5), true, 2, 2.5, 25000, u"2.5"},
      {"3.5 rounds to even", TJsonObject::Create(3.5), true, 4, 3.5, 35000, u"3.5"},
      {"-2.5", TJsonObject::Create(-2.5), true, -2, -2.5, -25000, u"-2.5"},
      {"double 0", TJsonObject::Create(0.0), false, 0, 0, 0, u"0"},
      {"small double", TJsonObject::Create(0.00005), true, 0, 0.00005, 0, u"0.00005"},
      {"currency 2.5", TJsonObject::CreateCurrency(rtl::Currency::FromRaw(25000)), true, 2, 2.5, 25000, u"2.5"},
      {"currency 3.5", TJsonObject::CreateCurrency(rtl::Currency::FromRaw(35000)), true, 4, 3.5, 35000, u"3.5"},
      {"currency 0.0001", TJsonObject::CreateCurrency(rtl::Currency::FromRaw(1)), true, 0, 0.0001, 1, u"0.0001"},
      {"int", TJsonObject::Create(12), true, 12, 12, 120000, u"12"},
      {"int 0", TJsonObject::Create(0), false, 0, 0, 0, u"0"},
      {"text 42", TJsonObject::Create(u"42"), true, 42, 42, 420000, u"42"},
      {"text -7", TJsonObject::Create(u"-7"), true, -7, -7, -70000, u"-7"},
      {"letter among digits", TJsonObject::Create(u"4a2"), true, 0, 0, 0, u"4a2"},
      {"text 1.5", TJsonObject::Create(u"1.5"), true, 0, 1.5, 15000, u"1.5"},
      {"text 2.00005", TJsonObject::Create(u"2.00005"), true, 0, 2.00005, 20000, u"2.00005"},
      {"empty text", TJsonObject::Create(u""), false, 0, 0, 0, u""},
      {"object", obj, true, 0, 0, 0, u"{\"b\":\"x\\\"\",\"a\":1}"},
      {"array", IntArray({1, 2}), true, 0, 0, 0, u"[1,2]"},
      {"empty object", TJsonObject::Create(stObject), true, 0, 0, 0, u"{}"},
      {"method", TJsonObject::Create(TJsonMethod()), true, 0, 0, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.v->AsBoolean(), c.b);
    EXPECT_EQ(c.v->AsInteger(), c.i);
    // Compared exactly, so the text 2.00005 has to parse to the same double as the literal.
    EXPECT_EQ(c.v->AsDouble(), c.d);
    EXPECT_EQ(c.v->AsCurrency().Raw(), c.raw);
    EXPECT_EQ(c.v->AsString(), c.s);
  }
}

// In C++ the cast of NaN or of an out-of-range double to an integer is undefined, so the
// conversion must test first. NaN becomes 0, and anything too large stops at the nearer end of the
// Int64 range.
TEST(JsonValue, DoubleToIntegerConversionsAreGuarded) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  constexpr rtl::Int64 kMax = std::numeric_limits<rtl::Int64>::max();
  constexpr rtl::Int64 kMin = std::numeric_limits<rtl::Int64>::min();
  EXPECT_EQ(TJsonObject::Create(nan)->AsInteger(), 0);
  EXPECT_EQ(TJsonObject::Create(nan)->AsCurrency().Raw(), 0);
  EXPECT_EQ(TJsonObject::Create(inf)->AsInteger(), kMax);
  EXPECT_EQ(TJsonObject::Create(-inf)->AsInteger(), kMin);
  EXPECT_EQ(TJsonObject::Create(1e30)->AsInteger(), kMax);
  EXPECT_EQ(TJsonObject::Create(1e30)->AsCurrency().Raw(), kMax);
  // Scaling by 10000 would overflow Int64 here, so the product has to stop at the maximum too.
  EXPECT_EQ(TJsonObject::Create(kMax)->AsCurrency().Raw(), kMax);
  EXPECT_EQ(TJsonObject::Create(u"1e30")->AsCurrency().Raw(), kMax);
  // Many number parsers accept "nan"; here it is a text without a number and gives 0.
  EXPECT_EQ(TJsonObject::Create(u"nan")->AsDouble(), 0);
}

TEST(JsonValue, AsArrayAsObjectAsMethodOnlyForTheirKind) {
  int calls = 0;
  // Captures the counter by reference and returns its answer through the third argument, as a
  // TJsonMethod has no return value to use.
  TJsonMethod m = [&calls](const IJsonObject&, const IJsonObject&, IJsonObject& result) {
    ++calls;
    result = TJsonObject::Create(5);
  };
  IJsonObject mv = TJsonObject::Create(m);
  IJsonObject result;
  mv->AsMethod()(nullptr, nullptr, result);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(result->AsInteger(), 5);
  // AsMethod gives back something that compares equal to the method stored, so callers can
  // recognise their own.
  EXPECT_TRUE(mv->AsMethod() == m);
  // Every kind but stMethod, for which AsMethod would not be empty.
  for (TJsonType t : {stNull, stBoolean, stDouble, stCurrency, stInt, stString, stObject, stArray}) {
    IJsonObject v = TJsonObject::Create(t);
    EXPECT_EQ(v->AsArray() != nullptr, t == stArray);
    EXPECT_EQ(v->AsObject() != nullptr, t == stObject);
    EXPECT_FALSE(v->AsMethod());
  }
}

// These functions take nil as an argument, where a call through the reference itself would have no
// object to work on.
TEST(JsonValue, KindOfNilIsNull) {
  EXPECT_EQ(ValueKindOf(nullptr), stNull);
  EXPECT_TRUE(ValueIsKind(nullptr, stNull));
  EXPECT_FALSE(ValueIsKind(nullptr, stObject));
  EXPECT_EQ(ValueKindOf(TJsonObject::Create(u"s")), stString);
  EXPECT_TRUE(ValueIsKind(TJsonObject::Create(stArray), stArray));
}

// Clear resets the payload and leaves the kind: the text becomes empty, 7 becomes 0 and true
// becomes false.
TEST(JsonValue, ClearAndPackByKind) {
  IJsonObject s = TJsonObject::Create(u"abc");
  s->Clear();
  EXPECT_EQ(s->AsString(), u"");
  IJsonObject i = TJsonObject::Create(7);
  i->Clear();
  EXPECT_EQ(i->AsInteger(), 0);
  IJsonObject b = TJsonObject::Create(true);
  b->Clear();
  EXPECT_FALSE(b->AsBoolean());

  // Held separately, so that the test can look at the array after the object has been packed and
  // cleared.
  IJsonObject inner = IntArray({1, 2});
  IJsonObject o = TJsonObject::Create(stObject);
  o->AsObject()->PutO(u"list", inner);
  o->AsObject()->PutO(u"gone", nullptr);
  // With the next line the array is nil, 1, 2, nil. Pack(true) goes down into members, so it must
  // drop both nils here as well as the member "gone".
  inner->AsArray()->Add(nullptr);
  inner->AsArray()->Insert(0, nullptr);
  o->Pack(true);
  EXPECT_EQ(o->AsJSon(), u"{\"list\":[1,2]}");
  EXPECT_EQ(inner->AsArray()->Length(), 2);
  o->Clear(true);
  EXPECT_TRUE(o->AsObject()->IsEmpty());
  // Clear(true) also empties the array that this test still holds, not just the object's reference
  // to it.
  EXPECT_EQ(inner->AsArray()->Length(), 0);
}

TEST(JsonValue, ClearOfAValueContainingItselfEnds) {
  IJsonObject o = TJsonObject::Create(stObject);
  // The object now holds a reference to itself: dropping o alone could not free it, and a
  // recursive walk would go round for ever unless it noticed the value it is already in.
  o->AsObject()->PutO(u"self", o);
  o->AsObject()->PutI(u"x", 1);
  o->Pack(true);
  // Neither member is nil, so packing removes nothing.
  EXPECT_EQ(o->AsObject()->count(), 2);
  o->Clear(true);  // also breaks the cycle, so the value is freed
  EXPECT_TRUE(o->AsObject()->IsEmpty());
  // The mark must be off once the walks are over.
  EXPECT_FALSE(o->Processing());
}

TEST(JsonArray, PutBeyondTheEndGrowsWithNilSlots) {
  IJsonObject v = TJsonObject::Create(stArray);
  TJsonArray* a = v->AsArray();
  // Index 5 in an empty array gives six slots, the first five of them nil.
  a->PutI(5, 9);
  EXPECT_EQ(a->Length(), 6);
  EXPECT_EQ(Texts(a), (std::vector<rtl::String>{u"nil", u"nil", u"nil", u"nil", u"nil", u"9"}));
  a->PutI(100, 1);
  EXPECT_EQ(a->Length(), 101);
  EXPECT_TRUE(a->GetO(99) == nullptr);
  // A negative index is ignored on writing. On reading, an index outside the array gives nil, 0 or
  // an empty text, according to the getter.
  a->PutI(-1, 1);
  EXPECT_EQ(a->Length(), 101);
  EXPECT_TRUE(a->GetO(-1) == nullptr);
  EXPECT_TRUE(a->GetO(a->Length()) == nullptr);
  EXPECT_EQ(a->GetI(-1), 0);
  EXPECT_EQ(a->GetS(1000), u"");
  // GetN puts a stNull value in the place of nil, so its result can be used without a check; GetO
  // on such a slot gives nil.
  EXPECT_TRUE(ValueIsKind(a->GetN(0), stNull));
  EXPECT_TRUE(a->GetN(0) != nullptr);
}

TEST(JsonArray, AddReturnsIndexAndTypedAccess) {
  IJsonObject v = TJsonObject::Create(stArray);
  TJsonArray* a = v->AsArray();
  EXPECT_EQ(a->Add(1), 0);
  EXPECT_EQ(a->Add(u"two"), 1);
  EXPECT_EQ(a->Add(true), 2);
  EXPECT_EQ(a->Add(2.5), 3);
  // Raw 5 is five ten-thousandths, printed as 0.0005 below.
  EXPECT_EQ(a->AddC(rtl::Currency::FromRaw(5)), 4);
  // The explicit empty reference selects the overload for values. It takes up a slot and an index
  // although it holds nothing.
  EXPECT_EQ(a->Add(IJsonObject()), 5);
  EXPECT_EQ(v->AsJSon(), u"[1,\"two\",true,2.5,0.0005,null]");
  EXPECT_EQ(a->GetS(0), u"1");
  EXPECT_EQ(a->GetI(3), 2);
  EXPECT_EQ(a->GetC(4).Raw(), 5);
  EXPECT_TRUE(a->GetB(2));
  EXPECT_EQ(a->GetD(3), 2.5);
  // Unlike the Add of an empty reference above, PutN turns nil into a real stNull value, so GetO
  // no longer returns nil.
  a->PutN(5, nullptr);
  EXPECT_TRUE(ValueIsKind(a->GetO(5), stNull));
  EXPECT_TRUE(a->GetO(5) != nullptr);
}

TEST(JsonArray, DeleteAndInsert) {
  // Full list of 32: deleting the last keeps the others in order.
  IJsonObject v = TJsonObject::Create(stArray);
  TJsonArray* a = v->AsArray();
  for (int i = 0; i < 32; ++i) a->Add(i);
  // Delete hands the removed element over to the caller, so it stays readable after it has left
  // the list.
  IJsonObject last = a->Delete(31);
  EXPECT_EQ(last->AsInteger(), 31);
  EXPECT_EQ(a->Length(), 31);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(a->GetI(i), i);
  // An index outside the list gives nil and removes nothing.
  EXPECT_TRUE(a->Delete(31) == nullptr);
  EXPECT_TRUE(a->Delete(-1) == nullptr);

  // Inserting at the front of a full list grows it and shifts everything.
  a->Add(31);
  a->Insert(0, TJsonObject::Create(-1));
  EXPECT_EQ(a->Length(), 33);
  // Slot 0 holds the new -1 and each old element has moved up by one, so slot 32 holds 31.
  for (int i = 0; i < 33; ++i) EXPECT_EQ(a->GetI(i), i - 1);

  struct Case {
    rtl::Integer index;
    std::vector<rtl::String> after;
  };
  // Index 3 equals the length and appends. Index 5 lies beyond the end, so slots 3 and 4 are
  // filled with nil first. A negative index leaves the list as it was.
  const Case inserts[] = {
      {0, {u"9", u"1", u"2", u"3"}}, {1, {u"1", u"9", u"2", u"3"}},
      {3, {u"1", u"2", u"3", u"9"}}, {5, {u"1", u"2", u"3", u"nil", u"nil", u"9"}},
      {-1, {u"1", u"2", u"3"}},
  };
  for (const Case& c : inserts) {
    IJsonObject l = IntArray({1, 2, 3});
    l->AsArray()->Insert(c.index, TJsonObject::Create(9));
    EXPECT_EQ(Texts(l->AsArray()), c.after) << c.index;
  }
  IJsonObject l = IntArray({1, 2, 3});
  EXPECT_EQ(l->AsArray()->Delete(1)->AsInteger(), 2);
  EXPECT_EQ(Texts(l->AsArray()), (std::vector<rtl::String>{u"1", u"3"}));
}

TEST(JsonArray, ClearAndPack) {
  IJsonObject v = IntArray({1, 2, 3});
  TJsonArray* a = v->AsArray();
  // With the next line the slots are 1, nil, 3, nil, nil, 6; packing closes the gaps and keeps the
  // order.
  a->PutO(1, nullptr);
  a->PutO(5, TJsonObject::Create(6));
  a->Pack();
  EXPECT_EQ(Texts(a), (std::vector<rtl::String>{u"1", u"3", u"6"}));
  // A slot past the new end must not show what stood there before packing.
  EXPECT_TRUE(a->GetO(3) == nullptr);
  IJsonObject kept = a->GetO(0);
  a->Clear();
  EXPECT_EQ(a->Length(), 0);
  // A count of 1 shows that the array let go of its reference when it was cleared.
  EXPECT_EQ(kept->RefCount(), 1);
  EXPECT_EQ(a->Add(1), 0);
}

TEST(JsonArray, SortOrdersByTheComparison) {
  const std::vector<std::vector<int>> inputs = {
      {}, {1}, {2, 1}, {5, 3, 9, 1, 7}, {4, 4, 4, 1, 4}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {1, 2, 3, 4, 5, 6}};
  for (const auto& in : inputs) {
    IJsonObject v = TJsonObject::Create(stArray);
    for (int i : in) v->AsArray()->Add(i);
    // Negative, zero or positive decides the order. The difference can be narrowed to rtl::Integer
    // because the numbers are small; wide Int64 values would need a real comparison.
    v->AsArray()->Sort([](const IJsonObject& x, const IJsonObject& y) {
      return static_cast<rtl::Integer>(x->AsInteger() - y->AsInteger());
    });
    std::vector<int> sorted = in;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> got;
    for (rtl::Integer i = 0; i < v->AsArray()->Length(); ++i) got.push_back(static_cast<int>(v->AsArray()->GetI(i)));
    EXPECT_EQ(got, sorted);
  }
  // Many elements, some equal: descending by text.
  IJsonObject big = TJsonObject::Create(stArray);
  // Only 97 different remainders for 500 elements, so each value occurs several times: elements 0
  // and 97 are both 0.
  for (int i = 0; i < 500; ++i) big->AsArray()->Add((i * 7919) % 97);
  // The operands are swapped against the comparison above, which puts the larger numbers first.
  big->AsArray()->Sort([](const IJsonObject& x, const IJsonObject& y) {
    return static_cast<rtl::Integer>(y->AsInteger() - x->AsInteger());
  });
  for (rtl::Integer i = 1; i < 500; ++i) ASSERT_GE(big->AsArray()->GetI(i - 1), big->AsArray()->GetI(i));
}

TEST(JsonValue, MemberScanWalksInTableOrder) {
  IJsonObject o = TJsonObject::Create(stObject);
  for (const char16_t* n : {u"jsonrpc", u"id", u"params", u"method"}) o->AsObject()->PutS(n, n);
  TJsonObjectIter iter;
  std::vector<rtl::String> keys;
  // MemberScanFirst already stands on a member when it returns true, so the body runs before
  // MemberScanNext is called.
  for (bool more = MemberScanFirst(o, iter); more; more = MemberScanNext(iter)) {
    keys.push_back(iter.key);
    EXPECT_EQ(iter.val->AsString(), iter.key);
  }
  // Closing drops the table position and the value but leaves the last name in key. A further
  // MemberScanNext then answers false instead of walking on.
  MemberScanClose(iter);
  EXPECT_EQ(keys, (std::vector<rtl::String>{u"method", u"params", u"id", u"jsonrpc"}));
  EXPECT_TRUE(iter.Ite == nullptr);
  EXPECT_TRUE(iter.val == nullptr);
  EXPECT_EQ(iter.key, u"jsonrpc");
  EXPECT_FALSE(MemberScanNext(iter));
}

TEST(JsonValue, MemberScanOfNonObjectsAndEmptyObject) {
  TJsonObjectIter iter;
  // A marker that shows whether a refused scan writes to the iterator: for nil and for an array it
  // must not.
  iter.key = u"untouched";
  EXPECT_FALSE(MemberScanFirst(nullptr, iter));
  EXPECT_FALSE(MemberScanFirst(TJsonObject::Create(stArray), iter));
  EXPECT_EQ(iter.key, u"untouched");
  EXPECT_FALSE(MemberScanFirst(TJsonObject::Create(stObject), iter));
  // An empty object leaves no open position behind, although its kind can be scanned.
  EXPECT_TRUE(iter.Ite == nullptr);
}

TEST(JsonValue, EnumeratorByKind) {
  auto collect = [](const IJsonObject& v) {
    std::vector<rtl::String> out;
    TJsonEnumerator e = v->GetEnumerator();
    int guard = 0;
    // The guard stops after nine elements, so an enumerator that never ended would fail the
    // comparison instead of hanging the test.
    while (e.MoveNext() && ++guard < 10) {
      IJsonObject c = e.Current();
      out.push_back(c ? c->AsJSon() : u"nil");
    }
    return out;
  };
  IJsonObject o = TJsonObject::Create(stObject);
  o->AsObject()->PutI(u"a", 1);
  o->AsObject()->PutI(u"b", 2);
  // An object yields the values of its members, not their names, in table order.
  EXPECT_EQ(collect(o), (std::vector<rtl::String>{u"2", u"1"}));
  IJsonObject a = IntArray({3, 4});
  a->AsArray()->Add(IJsonObject());
  EXPECT_EQ(collect(a), (std::vector<rtl::String>{u"3", u"4", u"nil"}));
  EXPECT_TRUE(collect(TJsonObject::Create(5)).empty());
  // MoveNext finds nothing in a scalar, yet Current without any move returns the scalar itself.
  TJsonEnumerator scalar(TJsonObject::Create(5));
  EXPECT_EQ(scalar.Current()->AsInteger(), 5);
}

TEST(JsonValue, FromVariantByTypeCode) {
  struct Case {
    rtl::Variant v;
    TJsonType kind;
    rtl::String json;
  };
  // 4294967295 must not turn into -1, so unsigned types are widened without a sign. The narrow
  // string is read as UTF-8, where the bytes C3 A9 are one character, U+00E9, and characters
  // beyond ASCII are written as escapes.
  const Case cases[] = {
      {rtl::Variant(static_cast<short>(-3)), stInt, u"-3"},
      {rtl::Variant(70000), stInt, u"70000"},
      {rtl::Variant(static_cast<signed char>(-8)), stInt, u"-8"},
      {rtl::Variant(static_cast<unsigned char>(200)), stInt, u"200"},
      {rtl::Variant(static_cast<unsigned short>(65535)), stInt, u"65535"},
      {rtl::Variant(4294967295u), stInt, u"4294967295"},
      {rtl::Variant(rtl::Int64{-5000000000}), stInt, u"-5000000000"},
      {rtl::Variant(1.5f), stDouble, u"1.5"},
      {rtl::Variant(0.1), stDouble, u"0.1"},
      {rtl::Variant(rtl::Currency::FromRaw(12345)), stCurrency, u"1.2345"},
      {rtl::Variant(rtl::String(u"текст")), stString, u"\"\\u0442\\u0435\\u043a\\u0441\\u0442\""},
      {rtl::Variant(std::string("\xC3\xA9")), stString, u"\"\\u00e9\""},
      {rtl::Variant(true), stBoolean, u"true"},
  };
  for (const Case& c : cases) {
    IJsonObject v = JsonFromVariant(c.v);
    ASSERT_TRUE(v != nullptr) << c.v.VarType();
    EXPECT_EQ(v->DataType(), c.kind) << c.v.VarType();
    EXPECT_EQ(v->AsJSon(), c.json) << c.v.VarType();
  }
  // Both the empty and the Null variant give a nil reference, not a value of kind stNull.
  EXPECT_TRUE(JsonFromVariant(rtl::Variant()) == nullptr);
  EXPECT_TRUE(JsonFromVariant(rtl::Variant::Null()) == nullptr);
  try {
    // The unsigned 64-bit type has code 21 and is refused even for a value as small as 1: the type
    // decides, not the number. The message is compared letter for letter.
    JsonFromVariant(rtl::Variant(static_cast<unsigned long long>(1)));
    ADD_FAILURE() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"Unsuported variant data type: 21");
  }
}

TEST(JsonValue, FromVariantDateIsLocalTimeAsUnixMilliseconds) {
  const char* saved = getenv("TZ");
  // Copied before setenv changes the environment, which may invalidate the pointer in saved.
  const std::string old = saved != nullptr ? saved : "";
  setenv("TZ", "Europe/Moscow", 1);
  tzset();
  // 2020-01-01 03:00:00.250 in Moscow (UTC+3) is 2020-01-01 00:00:00.250 UTC.
  const rtl::TDateTime local = 43831 + (3 * 3600 + 0.25) / 86400.0;
  IJsonObject v = JsonFromVariant(rtl::Variant::FromDate(local));
  // Restored before the first assertion, because a failing ASSERT_TRUE leaves the test at once and
  // would pass the Moscow zone on to later tests.
  if (saved != nullptr)
    setenv("TZ", old.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  ASSERT_TRUE(v != nullptr);
  EXPECT_EQ(v->DataType(), stInt);
  // 1577836800 seconds from 1970 to the start of 2020 in UTC, and the 250 milliseconds.
  EXPECT_EQ(v->AsInteger(), 1577836800250);
}

TEST(JsonValue, LiveCountFollowsValuesAndLeaksAreReportedNotRaised) {
  // Other values may be alive in this process, so the counts below are relative to this one.
  const rtl::Integer before = JsonLiveCount();
  {
    IJsonObject o = TJsonObject::Create(stObject);
    o->AsObject()->PutI(u"a", 1);
    IJsonObject a = IntArray({1, 2, 3});
    // Each scalar is a value too: the object and its member, then the array and its three numbers,
    // make 6.
    EXPECT_EQ(JsonLiveCount(), before + 6);

    sys::TDebugOutputCapture capture;
    rtl::Integer reported = -1;
    EXPECT_NO_THROW(reported = ReportLiveJsonValues());
    EXPECT_EQ(reported, before + 6);
    // An assertion, because the next line reads the first text and needs it to exist.
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_NE(capture.Texts()[0].find(rtl::IntToStr(before + 6)), rtl::String::npos);
  }
  EXPECT_EQ(JsonLiveCount(), before);
  // Silence can be expected only when nothing else is alive.
  if (before == 0) {
    sys::TDebugOutputCapture capture;
    EXPECT_EQ(ReportLiveJsonValues(), 0);
    EXPECT_TRUE(capture.Texts().empty());
  }
}

TEST(JsonValue, AnswersItsInterfaceIdentifier) {
  IJsonObject v = TJsonObject::Create(1);
  void* p = nullptr;
  ASSERT_EQ(v->QueryInterface(IID_IJsonObject, &p), rtl::S_OK);
  EXPECT_EQ(p, v.get());
  // A successful query adds a reference for the caller, so the plain pointer in p has to be paid
  // back with _Release or the value would never be freed.
  EXPECT_EQ(v->RefCount(), 2);
  v->_Release();
  EXPECT_NE(v->QueryInterface(rtl::TGUID{1, 2, 3, {}}, &p), rtl::S_OK);
}

// A parsed document's values share the memory of their document, yet each lives as long
// as someone holds it: members taken out outlive the document, values move between
// parsed and built documents both ways, and a document changed after its parse (members
// replaced, deleted, added; elements beyond what the parse made) frees all it holds.
TEST(JsonValue, ParsedValuesOutliveTheirDocumentAndMixWithBuiltOnes) {
  const rtl::Integer before = JsonLiveCount();
  IJsonObject kept;
  IJsonObject built = TJsonObject::Create(stObject);
  {
    IJsonObject doc = JsonFromUtf8(R"({"keep":{"deep":[1,"a long text of the keeper"]},"n":[1,2,3],"s":"x"})");
    ASSERT_TRUE(doc);
    kept = doc->GetO(u"keep");
    // From here the array "n" has two holders, so the Delete below takes it out of the document
    // without ending it.
    built->PutO(u"n", doc->GetO(u"n"));
    doc->PutO(u"s", TJsonObject::Create(u"replaced, a text long enough for the heap"));
    doc->PutO(u"added", TJsonObject::Create(stArray));
    doc->Delete(u"n");
    // Forty more elements outgrow the two that the parse made, so the list needs new room while it
    // still holds parsed values.
    for (int i = 0; i < 40; ++i) kept->GetA(u"deep")->Add(i);
    doc->GetO(u"added")->AsArray()->Add(JsonFromText(u"{\"other\":[true]}"));
    // The array "added" was built by hand, contains a value from a second parsed text and now
    // hangs in both documents; clearing doc leaves kept as its holder.
    kept->AsObject()->PutO(u"fromOther", doc->GetO(u"added"));
    doc->Clear();
  }
  rtl::String deep = u"[1,\"a long text of the keeper\"";
  for (int i = 0; i < 40; ++i) deep += u"," + rtl::IntToStr(i);
  EXPECT_EQ(kept->GetO(u"deep")->AsJSon(), deep + u"]");
  EXPECT_EQ(built->AsJSon(), u"{\"n\":[1,2,3]}");
  EXPECT_EQ(kept->GetO(u"fromOther")->AsJSon(), u"[{\"other\":[true]}]");
  // Both references live outside the inner block, so they must be dropped by hand before the count
  // can return to its start.
  kept = nullptr;
  built = nullptr;
  EXPECT_EQ(JsonLiveCount(), before);
}

// A parsed document nobody reached into is freed whole with its root; every way into it
// (a member or element taken without a new reference, a reference added, a text changed,
// a path walked, the root held twice) keeps what was taken alive and correct.
TEST(JsonValue, WholeDocumentsFreeOnlyWhatNobodyHolds) {
  const rtl::Integer before = JsonLiveCount();
  const std::string text = R"({"list":[{"t":"a text long enough to leave the small buffer"},[1,2],"x"],"s":"text"})";
  // One way of getting something out of a document. What take returns is the only thing still held
  // when the document's own reference ends with the inner block below.
  struct Road {
    const char* name;
    std::function<IJsonObject(const IJsonObject&)> take;
    rtl::String expected;
  };
  const Road roads[] = {
      {"moved out of its list", [](const IJsonObject& d) { return d->GetA(u"list")->Delete(0); },
       u"{\"t\":\"a text long enough to leave the small buffer\"}"},
      {"moved out of its table", [](const IJsonObject& d) { return d->AsObject()->Delete(u"list"); },
       u"[{\"t\":\"a text long enough to leave the small buffer\"},[1,2],\"x\"]"},
      {"raw slot then a reference", [](const IJsonObject& d) { return IJsonObject(d->GetA(u"list")->Item(1)); },
       u"[1,2]"},
      {"a path", [](const IJsonObject& d) { return d->GetO(u"list[0].t"); },
       u"\"a text long enough to leave the small buffer\""},
      {"the root held twice", [](const IJsonObject& d) { return d; },
       u"{\"s\":\"text\",\"list\":[{\"t\":\"a text long enough to leave the small buffer\"},[1,2],\"x\"]}"},
      {"an element added", [](const IJsonObject& d) {
         // Puts two built values into a parsed list, one at the end and one in front, and returns
         // the list that mixes both sorts.
         TJsonArray* list = d->GetA(u"list");
         list->Add(u"added");
         list->Insert(0, TJsonObject::Create(u"first, and long enough for the heap"));
         return d->GetO(u"list");
       },
       u"[\"first, and long enough for the heap\",{\"t\":\"a text long enough to leave the small buffer\"},"
       u"[1,2],\"x\",\"added\"]"},
  };
  for (const Road& road : roads) {
    IJsonObject taken;
    {
      IJsonObject doc = JsonFromUtf8(text);
      ASSERT_TRUE(doc);
      taken = road.take(doc);
    }
    ASSERT_TRUE(taken) << road.name;
    EXPECT_EQ(taken->AsJSon(), road.expected) << road.name;
    // Letting go of the part taken must free whatever it kept alive; the count is checked for each
    // road, so a leak is reported under its name.
    taken = nullptr;
    EXPECT_EQ(JsonLiveCount(), before) << road.name;
  }
  // A text changed in place and a document nobody touched.
  {
    IJsonObject doc = JsonFromUtf8(R"("a root text long enough for the heap")");
    // Clearing replaces the text but not the value, so the root still counts as 1 in the sum
    // below.
    doc->Clear();
    EXPECT_EQ(doc->AsJSon(), u"\"\"");
    IJsonObject untouched = JsonFromUtf8(text);
    // The cleared text is 1. The other document has 9: the root, the list, the object with its
    // text, the inner array with two numbers, "x" and "text".
    EXPECT_EQ(JsonLiveCount(), before + 1 + 9);
  }
  EXPECT_EQ(JsonLiveCount(), before);
}

// The data pointer belongs to its value alone, built or parsed, and goes with it.
TEST(JsonValue, DataPointerStaysWithItsValue) {
  // Only the addresses of these two variables matter, as pointers that can be told apart; they are
  // not read through.
  int a = 0;
  int b = 0;
  IJsonObject built = TJsonObject::Create(stArray);
  IJsonObject doc = JsonFromUtf8(R"({"x":[1,2],"y":"t"})");
  IJsonObject x = doc->GetO(u"x");
  EXPECT_EQ(built->DataPtr(), nullptr);
  EXPECT_EQ(x->DataPtr(), nullptr);
  built->SetDataPtr(&a);
  x->SetDataPtr(&b);
  doc->SetDataPtr(&a);
  EXPECT_EQ(built->DataPtr(), &a);
  EXPECT_EQ(x->DataPtr(), &b);
  EXPECT_EQ(doc->DataPtr(), &a);
  // Setting the pointer of the root does not reach its members.
  EXPECT_EQ(doc->GetO(u"y")->DataPtr(), nullptr);
  x->SetDataPtr(nullptr);
  EXPECT_EQ(x->DataPtr(), nullptr);
  x->SetDataPtr(&a);
  // The value x is still held, so its pointer must survive the end of the document it was parsed
  // in.
  doc = nullptr;
  EXPECT_EQ(x->DataPtr(), &a);
  // A value made later at the same place starts without one.
  built = nullptr;
  x = nullptr;
  // Each value ends with its statement, so the next one may get the same memory and must not
  // inherit a pointer from it.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(TJsonObject::Create(stArray)->DataPtr(), nullptr);
  EXPECT_EQ(JsonFromUtf8("[[1]]")->DataPtr(), nullptr);
}

// Values of one parsed document die on any thread: the document's memory must stay until
// the last of them is gone, whichever thread that is.
TEST(JsonValue, ParsedValuesReleasedOnSeveralThreads) {
  const rtl::Integer before = JsonLiveCount();
  std::string text = "[";
  for (int i = 0; i < 400; ++i) text += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"tags\":[1,2]}";
  text += "]";
  // Repeated because the order in which the threads let go differs from run to run.
  for (int round = 0; round < 20; ++round) {
    IJsonObject doc = JsonFromUtf8(text);
    ASSERT_TRUE(doc);
    std::vector<std::vector<IJsonObject>> parts(4);
    // Neighbouring elements go to different threads, 100 to each, so values that lie close
    // together are released at the same time.
    for (rtl::Integer i = 0; i < doc->AsArray()->Length(); ++i) parts[i % 4].push_back(doc->AsArray()->GetO(i));
    std::vector<std::thread> threads;
    // The threads hold references into parts, which is complete before the first one starts and
    // outlives them all, as they are joined within the round.
    for (auto& part : parts)
      threads.emplace_back([&part] {
        rtl::Int64 sum = 0;
        for (const IJsonObject& v : part) sum += v->GetI(u"id") + v->GetA(u"tags")->GetI(1);
        // Each element adds at least the 2 from its tags, so a sum of zero would mean unreadable
        // values.
        EXPECT_GT(sum, 0);
        part.clear();
      });
    // Dropped while the threads may still be running, so the root can go before, between or after
    // the elements.
    doc = nullptr;
    for (std::thread& t : threads) t.join();
  }
  EXPECT_EQ(JsonLiveCount(), before);
}

// Large documents take their memory in the largest blocks, which the next document reuses
// once the last one is gone: a value kept from an earlier document must not be disturbed.
TEST(JsonValue, LargeDocumentsOneAfterAnother) {
  const rtl::Integer before = JsonLiveCount();
  std::string text = "[";
  for (int i = 0; i < 30000; ++i) text += (i ? "," : "") + std::string("{\"n\":") + std::to_string(i) + ",\"s\":\"text " + std::to_string(i) + "\"}";
  text += "]";
  IJsonObject kept;
  for (int round = 0; round < 3; ++round) {
    IJsonObject doc = JsonFromUtf8(text);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->AsArray()->Length(), 30000);
    EXPECT_EQ(doc->AsArray()->GetO(29999)->GetS(u"s"), u"text 29999");
    // Taken in the first round only. The two later documents are parsed while it is held, and its
    // text is checked again after each of them.
    if (round == 0) kept = doc->AsArray()->GetO(12345);
    EXPECT_EQ(kept->AsJSon(), u"{\"s\":\"text 12345\",\"n\":12345}");
  }
  // The documents end with their rounds, so this is the last reference to any of the values.
  kept = nullptr;
  EXPECT_EQ(JsonLiveCount(), before);
}
