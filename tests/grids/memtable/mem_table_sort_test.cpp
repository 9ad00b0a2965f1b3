// Sorting the records by fields: the order must be the one the variant comparison gives,
// equal records keeping theirs, whatever kinds the fields hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "components/tools/data/variant_helpers.h"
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

}  // namespace
