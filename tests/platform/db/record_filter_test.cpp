// The filter read from the stored records answers as the expression does over a record
// buffer, for every kind of column and value (Null, values kept in another kind, texts kept
// a byte per character and in UTF-16), and the dataset makes it again whenever the filter
// text, its options or the structure change.

#include "platform/db/record_filter.h"

#include <cmath>
#include <limits>

#include "platform/db/filter_expression.h"
#include "platform/rtl/currency.h"
#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

// T text, W wide text, I integer, L large integer, F float, S single, C currency (a
// float column), B BCD, D date, Flag boolean.
const TFieldType kTypes[] = {ftString, ftWideString, ftInteger, ftLargeint, ftFloat,
                             ftSingle, ftCurrency,   ftBCD,     ftDate,     ftBoolean};
const char16_t* const kNames[] = {u"T", u"W", u"I", u"L", u"F", u"S", u"C", u"B", u"D", u"Flag"};

std::vector<std::vector<rtl::Variant>> Records() {
  const rtl::Variant null = rtl::Variant::Null();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {
      {u"abc", u"Мария", 5, 5LL, 2.5, 2.5f, 2.5, rtl::Currency::FromRaw(30000), rtl::Variant::FromDate(45000.5), true},
      {u"abcabc", u"мария", -3, -3, -1.0, 1.25f, rtl::Currency::FromRaw(20000), rtl::Currency::FromRaw(-5),
       rtl::Variant::FromDate(45000), false},
      {u"", u"", 0, 1LL << 40, nan, 0.0f, 1.0, rtl::Currency::FromRaw(0), 45001.0, 1},
      {null, null, null, null, null, null, null, null, null, null},
      // Kept in another kind than the column's own: a number in a text column, a text in a
      // number column, Empty.
      {42, rtl::Variant(), u"5", u"x", u"2.5", rtl::Variant(), u"1", 3, u"bad", u"true"},
      {u"caf\u00e9 \u00ff\u00b5", u"Ab\u00ff", 7LL, 7, 1e300, -2.0f, 1e-3, rtl::Currency::FromRaw(1), -1.0, false},
      {u"x-ray of the abc", u"\U0001F600 \u00ff", 2147483647, -9, 0.0, 1.5f, 1.0, rtl::Currency::FromRaw(10000),
       rtl::Variant::FromDate(0), true},
  };
}

const char16_t* const kFilters[] = {
    u"T = 'abc'",
    u"T <> 'abc'",
    u"T = 'ab*'",
    u"T <> 'ab*'",
    u"T = ''",
    u"T = '*'",
    u"T = 'CAF\u00c9 \u0178\u039c'",
    u"T = 'caf\u00e9 \u00ff\u00b5'",
    u"T = '42'",
    u"T > 'abc'",
    u"'abc' = T",
    u"T like 'a*c'",
    u"T like '*b*'",
    u"T like 'a_c'",
    u"T like '_'",
    u"T like '%'",
    u"T like ''",
    u"T like 'abc*abc'",
    u"T like '*c*c'",
    u"T like '*bc'",
    u"T like 'ABC*'",
    u"T like '*x-ray*'",
    u"T like '*\u0178*'",
    u"T like '*\u00ff_'",
    u"T like '4*'",
    u"T not like '*b*'",
    u"T is null",
    u"T is not null",
    u"W = 'Мария'",
    u"W like 'м*'",
    u"W like '*\u0178'",
    u"W like '\U0001F600*'",
    u"W <> 'Мария'",
    u"I = 5",
    u"I <> 5",
    u"I > 2.5",
    u"I <= -3",
    u"I >= 2147483647",
    u"L = 1099511627776",
    u"L < 0",
    u"L = 7.0",
    u"F = 2.5",
    u"F <> 2.5",
    u"F > 0",
    u"F >= -1",
    u"S = 1.25",
    u"S < 1",
    u"C = 2",
    u"C > 1.5",
    u"C < 1",
    u"B = 3",
    u"B > 0.5",
    u"B <= 0",
    u"D > 45000",
    u"D = 45000.5",
    u"D < 1",
    u"Flag",
    u"Flag = true",
    u"not Flag",
    u"I is null",
    u"I is not null or T like 'x*'",
    u"(T = 'abc' or I > 3) and not F is null",
    u"T = 'abc' and W like 'М*' and C >= 2.5",
};

// Whether each record passes, as the expression answers over a buffer and as the stored
// filter answers over the stored record.
TEST(RecordFilterTest, AnswersAsTheExpressionOverEveryKindOfValue) {
  const std::vector<TFieldType> types(std::begin(kTypes), std::end(kTypes));
  TRecordLayout layout(types);
  std::vector<TStoredRecordPtr> records;
  for (const std::vector<rtl::Variant>& values : Records())
    records.push_back(layout.Make(values.data(), values.size()));
  const auto slotOf = [](const String& Name) {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
      if (Name == kNames[i]) return static_cast<Integer>(i);
    return Integer{-1};
  };
  const TFilterOptions options[] = {{}, {foCaseInsensitive}, {foNoPartialCompare}};
  for (const char16_t* text : kFilters) {
    const auto expression = TFilterExpression::Parse(text, slotOf);
    for (const TFilterOptions& o : options) {
      const auto filter = TRecordFilter::Compile(*expression, layout, o);
      ASSERT_NE(filter, nullptr);
      for (std::size_t r = 0; r < records.size(); ++r) {
        TRecordBuffer buffer;
        layout.Read(*records[r], buffer.Values);
        EXPECT_EQ(filter->Accepts(*records[r]), expression->Evaluate(buffer, o))
            << rtl::StringToUtf8(text) << ", options " << o.Contains(foCaseInsensitive)
            << o.Contains(foNoPartialCompare) << ", record " << r;
      }
    }
  }
  // A field past the stored columns (a calculated one) leaves the filter to the buffers.
  const auto calculated = TFilterExpression::Parse(u"X = 1", [](const String&) { return Integer{10}; });
  EXPECT_EQ(TRecordFilter::Compile(*calculated, layout, {}), nullptr);
}

class StoredFilterTest : public DataSetTest {
 protected:
  void SetUp() override {
    DataSetTest::SetUp();
    AddPeople({{1, u"Anna", u"Moscow"}, {2, u"anton", u"Tver"}, {3, u"Boris", u"Moscow"}, {4, u"Вера", u"Омск"}});
    DataSet->AddRecordData({5, rtl::Variant::Null(), u"Tver"});
    DataSet->Open();
  }
};

TEST_F(StoredFilterTest, TheFilterIsMadeAgainWhenItsTextOptionsOrStructureChange) {
  DataSet->SetFilter(u"Name like 'an*'");
  DataSet->SetFiltered(true);
  EXPECT_EQ(Ids(), (std::vector<int>{2}));
  DataSet->SetFilterOptions({foCaseInsensitive});
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
  EXPECT_EQ(DataSet->RecordCount(), 2);
  // Changed while filtered: the new text, not the one made ready before.
  DataSet->SetFilter(u"Name <> 'Anna'");
  EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4, 5}));
  DataSet->SetFilter(u"ID > 3");
  EXPECT_EQ(Ids(), (std::vector<int>{4, 5}));
  // The records rewritten for another structure are read by a filter made for it.
  DataSet->Close();
  DataSet->FieldDefs()->Items(0)->SetDataType(ftFloat);
  DataSet->Open();
  EXPECT_EQ(Ids(), (std::vector<int>{4, 5}));
  DataSet->SetFilter(u"ID = 4.0 or ID < 1.5");
  EXPECT_EQ(Ids(), (std::vector<int>{1, 4}));
}

TEST_F(StoredFilterTest, AFieldRenamedIsFoundByItsNewNameOnly) {
  DataSet->SetFilter(u"City = 'Tver'");
  DataSet->SetFiltered(true);
  EXPECT_EQ(Ids(), (std::vector<int>{2, 5}));
  DataSet->Close();
  DataSet->FieldDefs()->Items(2)->SetName(u"Town");
  EXPECT_THROW(DataSet->Open(), EDatabaseError);
  DataSet->Close();
  DataSet->SetFilter(u"Town = 'Moscow'");
  DataSet->Open();
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
  EXPECT_THROW(DataSet->SetFilter(u"City = 'Tver'"), EDatabaseError);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
}

TEST_F(StoredFilterTest, TheHandlerSeesOnlyTheRecordsTheTextAccepts) {
  struct THolder {
    std::vector<String> Seen;
    void Note(TDataSet* DataSet, bool& Accept) {
      Seen.push_back(DataSet->FieldByName(u"Name")->AsString());
      Accept = DataSet->FieldByName(u"ID")->AsInteger() != 3;
    }
  } holder;
  DataSet->SetFilter(u"City = 'Moscow'");
  DataSet->SetOnFilterRecord(TFilterRecordEvent(&holder, &THolder::Note));
  DataSet->SetFiltered(true);
  holder.Seen.clear();
  EXPECT_EQ(DataSet->RecordCount(), 1);
  EXPECT_EQ(holder.Seen, (std::vector<String>{u"Anna", u"Boris"}));
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace db::testing
