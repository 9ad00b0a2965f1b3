// Sorting the records by fields: the order must be the one the variant comparison gives,
// equal records keeping theirs, whatever kinds the fields hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "components/tools/data/variant_helpers.h"
#include "platform/rtl/strings.h"
#include "tests/grids/memtable/mem_table_fixture.h"

using namespace vd;

namespace {

class MemTableSortTest : public mt_test::MemTableTest {
 protected:
  // The records in the order a stable sort by the variant comparison over Fields gives.
  std::vector<TMemoryRecordVd*> Expected(const std::vector<rtl::Integer>& Fields) const {
    std::vector<TMemoryRecordVd*> recs;
    for (rtl::Integer i = 0; i < List()->Count(); ++i) recs.push_back(List()->Rec(i));
    std::stable_sort(recs.begin(), recs.end(), [&](TMemoryRecordVd* A, TMemoryRecordVd* B) {
      for (const rtl::Integer f : Fields) {
        const rtl::TVariantRelationship r = CompareVariantsVd(A->Data()[f], B->Data()[f]);
        if (r != rtl::vrEqual) return r == rtl::vrLessThan;
      }
      return false;
    });
    return recs;
  }
  bool IsTextField(rtl::Integer Field) const {
    const rtl::TVarType type = Struct()->DataFields(Field)->VarDataType();
    return type == rtl::varString || type == rtl::varUString || type == rtl::varOleStr;
  }
  // Sorts records of Texts by orders of one or two text fields and the id, against the
  // collator's order.
  void CheckCollatorOrder(const std::vector<rtl::String>& Texts);
  std::vector<TMemoryRecordVd*> Records() const {
    std::vector<TMemoryRecordVd*> recs;
    for (rtl::Integer i = 0; i < List()->Count(); ++i) {
      recs.push_back(List()->Rec(i));
      EXPECT_EQ(List()->Rec(i)->Index(), i);
    }
    return recs;
  }
};

// Every kind a field codes, with Nulls, the extremes, both zeros, negative amounts, and
// texts that differ by case, accent and script or collate equal only by position.
TEST_F(MemTableSortTest, TheOrderIsTheVariantComparisonsWithTiesInPlace) {
  AddField(u"Int", db::ftInteger);
  AddField(u"Big", db::ftLargeint);
  AddField(u"Float", db::ftFloat);
  AddField(u"Cost", db::ftCurrency);
  AddField(u"Day", db::ftDate);
  AddField(u"Paid", db::ftBoolean);
  AddField(u"Name", db::ftString, 20);
  AddField(u"Wide", db::ftWideString, 20);
  AddField(u"Small", db::ftSmallint);
  const rtl::Variant null = rtl::Variant::Null();
  const rtl::Int64 lowest = std::numeric_limits<rtl::Int64>::min();
  Append({3, lowest, -0.0, rtl::Currency::FromDouble(-1.5), rtl::Variant::FromDate(-2), true, "b", u"\u0451\u0436",
          static_cast<short>(2)});
  Append({null, null, null, null, null, null, null, null, null});
  Append({-4, rtl::Int64{1} << 40, 0.0, rtl::Currency::FromDouble(2), rtl::Variant::FromDate(1.5), false, "B",
          u"\u0435", static_cast<short>(-1)});
  Append({3, 0, -1e300, null, rtl::Variant::FromDate(-2), false, "a", u"\u0416", static_cast<short>(2)});
  Append({std::numeric_limits<int>::min(), lowest, 1e-300, rtl::Currency::FromDouble(-1.5), null, true, "\xc3\xa9",
          u"e", null});
  Append({0, -1, 2.5, rtl::Currency::FromDouble(0), rtl::Variant::FromDate(0), null, "a", u"\u0436", null});
  Append({null, lowest, -0.0, null, rtl::Variant::FromDate(1.5), true, "", u"", static_cast<short>(-1)});
  Append({3, 7, 2.5, rtl::Currency::FromDouble(2), rtl::Variant::FromDate(0), false, "b", u"E", null});

  const std::vector<std::vector<rtl::Integer>> sorts = {
      {0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {6, 0}, {5, 7}, {2, 4, 8, 1}, {4, 3, 7, 6, 5}};
  for (const std::vector<rtl::Integer>& fields : sorts) {
    rtl::String names;
    for (const rtl::Integer f : fields) names += (names.empty() ? u"" : u";") + Struct()->DataFields(f)->FieldName();
    SCOPED_TRACE(rtl::StringToUtf8(names));
    const std::vector<TMemoryRecordVd*> expected = Expected(fields);
    List()->SortByFields(names);
    EXPECT_EQ(Records(), expected);
  }
}

// A variant field has no codes: its values are compared as variants, ties in place.
TEST_F(MemTableSortTest, AVariantFieldSortsByTheComparisonItself) {
  AddField(u"Any", db::ftVariant);
  AddField(u"Id", db::ftInteger);
  Append({2.5, 1});
  Append({rtl::Variant::Null(), 2});
  Append({1, 3});
  Append({2.5, 4});
  Append({-7, 5});
  const std::vector<TMemoryRecordVd*> expected = Expected({0});
  List()->SortByFields(u"Any");
  EXPECT_EQ(Records(), expected);
  EXPECT_EQ(Column(1), (std::vector<rtl::Variant>{2, 5, 3, 1, 4}));
}

// The sort tells the indexes and the table that the whole list changed, once; an unknown
// field is refused before anything moves.
TEST_F(MemTableSortTest, TheSortAnnouncesTheWholeListAndRefusesAnUnknownField) {
  AddField(u"Id", db::ftInteger);
  AddField(u"Name", db::ftString, 10);
  Append({1, "c"});
  Append({2, "a"});
  Append({3, "b"});
  Record();
  List()->SortByFields(u"Name");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"7@-1"}));
  EXPECT_EQ(Column(0), (std::vector<rtl::Variant>{2, 3, 1}));
  EXPECT_THROW(List()->SortByFields(u"Name;Nothing"), rtl::Exception);
  EXPECT_EQ(Column(0), (std::vector<rtl::Variant>{2, 3, 1}));
}

// The list's quick sort by a fields order gives the records the very order it gives by
// calling the order for every pair, equal records included, over every kind a field codes,
// Nulls, descending fields, ignored case and a field that has no codes.
TEST_F(MemTableSortTest, AFieldsOrderSortsAsComparingEveryPairDoes) {
  const std::vector<std::pair<const char16_t*, db::TFieldType>> kinds = {
      {u"Int", db::ftInteger},   {u"Small", db::ftSmallint},  {u"Short", db::ftShortint},
      {u"Byte", db::ftByte},     {u"Word", db::ftWord},       {u"Long", db::ftLongWord},
      {u"Big", db::ftLargeint},  {u"Paid", db::ftBoolean},    {u"Float", db::ftFloat},
      {u"Single", db::ftSingle}, {u"Cost", db::ftCurrency},   {u"Bcd", db::ftBCD},
      {u"Day", db::ftDate},      {u"Time", db::ftTime},       {u"Stamp", db::ftDateTime},
      {u"Name", db::ftString},   {u"Wide", db::ftWideString}, {u"Fixed", db::ftFixedWideChar},
      {u"Any", db::ftVariant}};
  for (const auto& [name, type] : kinds)
    AddField(name, type, type == db::ftString || type == db::ftWideString || type == db::ftFixedWideChar ? 10 : 0);
  const std::vector<rtl::Variant> texts = {"a", "A", "b", "\xc3\xa9", "\xc3\x89", "e", "", "ab"};
  std::mt19937 random(5);
  const auto pick = [&random](int N) { return static_cast<int>(random() % static_cast<unsigned>(N)); };
  for (int r = 0; r < 60; ++r) {
    TMemoryRecordVd* rec = List()->NewRecord();
    for (rtl::Integer f = 0; f < Struct()->Count(); ++f) {
      // Few values, so that most records tie with others on a field.
      const rtl::TVarType type = Struct()->DataFields(f)->VarDataType();
      const bool unsignedKind = type == rtl::varByte || type == rtl::varWord || type == rtl::varLongWord;
      const int v = pick(4) - (unsignedKind ? 0 : 1);
      rtl::Variant value;
      if (pick(6) == 0)
        value = rtl::Variant::Null();
      else if (type == rtl::varBoolean)
        value = v > 0;
      else if (IsTextField(f))
        value = texts[static_cast<std::size_t>(pick(static_cast<int>(texts.size())))];
      else if (f == Struct()->Count() - 1)
        value = pick(2) == 0 ? rtl::Variant(v) : rtl::Variant(v + 0.5);
      else
        value = v == 0 ? rtl::Variant(0) : rtl::Variant(v * 2.5);
      rec->SetDataValue(f, dvvValueVd, value);
    }
    List()->AddRecord(rec);
  }
  const rtl::Integer name = Struct()->FieldIndex(u"Name");
  const rtl::Integer fixed = Struct()->FieldIndex(u"Fixed");
  std::vector<std::vector<TMTOrderFieldVd>> orders;
  for (rtl::Integer f = 0; f < Struct()->Count(); ++f) {
    orders.push_back({{f, false, false}});
    orders.push_back({{f, true, false}});
  }
  orders.push_back({{name, false, true}});
  orders.push_back({{fixed, true, true}, {0, false, false}});
  orders.push_back({{name, true, true}, {Struct()->FieldIndex(u"Paid"), true, false}, {1, false, false}});
  orders.push_back(
      {{Struct()->FieldIndex(u"Day"), false, false}, {name, false, false}, {fixed, true, true}, {2, true, false}});
  orders.push_back({{Struct()->FieldIndex(u"Any"), true, false}, {0, false, false}});
  orders.push_back({});
  for (const std::vector<TMTOrderFieldVd>& fields : orders) {
    SCOPED_TRACE(fields.empty() ? std::string("no field")
                                : rtl::StringToUtf8(Struct()->DataFields(fields[0].Field)->FieldName()));
    const TMTFieldsOrderVd order(fields);
    // Each sort starts from the order of attaching.
    const auto restore = [this] {
      List()->SortData(
          [](TMemoryRecordVd* A, TMemoryRecordVd* B, rtl::TObject*) {
            return A->HashCode() < B->HashCode() ? -1 : A->HashCode() > B->HashCode() ? 1 : 0;
          },
          nullptr);
    };
    restore();
    // Through a function of its own the list cannot tell it is a fields order.
    List()->SortData([order](TMemoryRecordVd* A, TMemoryRecordVd* B, rtl::TObject* P) { return order(A, B, P); },
                     nullptr);
    const std::vector<TMemoryRecordVd*> byPairs = Records();
    restore();
    List()->SortData(order, nullptr);
    EXPECT_EQ(Records(), byPairs);
  }
}

// Descending puts Null last; ignoring case ties "a" and "A" but not "a" and "\u00e1";
// the fields order makes the list announce the whole list changed, as any sort does.
TEST_F(MemTableSortTest, AFieldsOrderTurnsDescendingFieldsAndIgnoresCaseWhereAsked) {
  AddField(u"Id", db::ftInteger);
  AddField(u"Name", db::ftWideString, 10);
  Append({1, u"b"});
  Append({2, rtl::Variant::Null()});
  Append({3, u"A"});
  Append({4, u"\u00e1"});
  Append({5, u"a"});
  Record();
  List()->SortData(TMTFieldsOrderVd({{1, true, false}}), nullptr);
  EXPECT_EQ(Column(0), (std::vector<rtl::Variant>{1, 4, 3, 5, 2}));
  List()->SortData(TMTFieldsOrderVd({{1, false, true}, {0, true, false}}), nullptr);
  EXPECT_EQ(Column(0), (std::vector<rtl::Variant>{2, 5, 3, 4, 1}));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"7@-1", "7@-1"}));
}

// The records' keys order texts as the collator does, over texts that differ only by case,
// by accent, by script, by what follows a long common start or not at all, the empty text
// and Null, ascending and descending, case kept or ignored, and two text fields at once;
// the id after them leaves no two records equal, so the order is the only one. The table
// runs twice: as it is, where a field's keys are made from ASCII texts until one that is
// not ASCII makes them again through the collator, and with its ASCII texts alone, whose
// keys are made without the collator throughout.
TEST_F(MemTableSortTest, TheKeysOrderTextsAsTheCollatorDoes) {
  AddField(u"Id", db::ftInteger);
  AddField(u"Name", db::ftWideString, 40);
  AddField(u"Other", db::ftString, 40);
  const std::vector<rtl::String> texts = {u"a",
                                          u"A",
                                          u"\u00e1",
                                          u"\u00c1",
                                          u"ab",
                                          u"aB",
                                          u"Ab",
                                          u"b",
                                          u"",
                                          u"e",
                                          u"E",
                                          u"\u00e9",
                                          u"\u00e9a",
                                          u"ea",
                                          u"\u0435",
                                          u"\u0415",
                                          u"\u0451",
                                          u"\u0401",
                                          u"\u0436",
                                          u"a-b",
                                          u"ab-",
                                          u"stra\u00dfe",
                                          u"strasse",
                                          u"abcdefghijklmnop",
                                          u"abcdefghijklmnoP",
                                          u"abcdefghijklmnoq",
                                          u"abcdefghijklmno",
                                          u"abcdefghijklmnop q",
                                          u"a b",
                                          u"a_b",
                                          u"A-B",
                                          rtl::String(u"a\u0001b", 3),
                                          u"a1",
                                          u"a10",
                                          u"a2",
                                          u"O'Brien",
                                          u"OBrien"};
  std::vector<rtl::String> asciiTexts;
  std::copy_if(texts.begin(), texts.end(), std::back_inserter(asciiTexts), [](const rtl::String& Text) {
    return std::all_of(Text.begin(), Text.end(), [](char16_t C) { return C < 0x80; });
  });
  for (const bool asciiOnly : {false, true}) {
    SCOPED_TRACE(asciiOnly ? "ASCII texts alone" : "ASCII texts first, then others");
    List()->Clear();
    CheckCollatorOrder(asciiOnly ? asciiTexts : texts);
  }
}

void MemTableSortTest::CheckCollatorOrder(const std::vector<rtl::String>& Texts) {
  // Each text three times, in an order of no meaning, with Nulls among them; the first
  // copy in the table's order, so that the ASCII texts at its head come first.
  std::mt19937 random(9);
  int id = 0;
  for (int copy = 0; copy < 3; ++copy) {
    std::vector<rtl::String> shuffled = Texts;
    if (copy != 0) std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (const rtl::String& text : shuffled) {
      const rtl::String& other = Texts[random() % Texts.size()];
      Append({++id, text, id % 7 == 0 ? rtl::Variant::Null() : rtl::Variant(other)});
    }
    Append({++id, rtl::Variant::Null(), u"a"});
  }
  // The collator's order of one field, Null first, turned round where descending.
  const auto collate = [](const rtl::Variant& A, const rtl::Variant& B, const TMTOrderFieldVd& Field) {
    int r = 0;
    if (rtl::VarIsNull(A) || rtl::VarIsNull(B))
      r = rtl::VarIsNull(A) == rtl::VarIsNull(B) ? 0 : rtl::VarIsNull(A) ? -1 : 1;
    else if (A.VarType() == rtl::varInteger)
      r = A.AsInteger() < B.AsInteger() ? -1 : A.AsInteger() > B.AsInteger() ? 1 : 0;
    else
      r = Field.CaseInsensitive ? rtl::AnsiCompareText(A.AsString(), B.AsString())
                                : rtl::AnsiCompareStr(A.AsString(), B.AsString());
    return Field.Descending ? -r : r;
  };
  const std::vector<std::vector<TMTOrderFieldVd>> orders = {
      {{1, false, false}, {0, false, false}}, {{1, true, false}, {0, false, false}},
      {{1, false, true}, {0, true, false}},   {{1, true, true}, {0, false, false}},
      {{2, false, false}, {1, true, false}, {0, false, false}},
      {{2, true, true}, {1, false, true}, {0, true, false}}};
  for (const std::vector<TMTOrderFieldVd>& fields : orders) {
    SCOPED_TRACE(::testing::Message() << "first field " << fields[0].Field << (fields[0].Descending ? " desc" : "")
                                      << (fields[0].CaseInsensitive ? " ignoring case" : ""));
    std::vector<TMemoryRecordVd*> expected = Records();
    std::sort(expected.begin(), expected.end(), [&](TMemoryRecordVd* A, TMemoryRecordVd* B) {
      for (const TMTOrderFieldVd& field : fields) {
        const int r = collate(A->Data()[field.Field], B->Data()[field.Field], field);
        if (r != 0) return r < 0;
      }
      return false;
    });
    List()->SortData(TMTFieldsOrderVd(fields), nullptr);
    EXPECT_EQ(Records(), expected);
    if (fields.size() == 2 && !fields[0].Descending && !fields[0].CaseInsensitive && !fields[1].Descending) {
      List()->SortData(TMTFieldsOrderVd({{0, true, false}}), nullptr);
      List()->SortByFields(u"Name;Id");
      EXPECT_EQ(Records(), expected);
    }
  }
}

}  // namespace
