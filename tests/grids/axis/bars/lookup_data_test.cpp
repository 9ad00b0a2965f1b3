// A bar's lookup: settings of its own or of a lookup field, the key-field update that must
// recover from an error, and the display value from the cache or from the lookup dataset.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/db/db_errors.h"
#include "platform/rtl/strings.h"
#include "tests/grids/axis/bars/axis_bar_value_fixture.h"
#include "tests/grids/axis/axis_grid_fixture.h"

using rtl::String;
using rtl::Variant;
using namespace vd;
using vd_test::TAxisTable;
using vd_test::TTestAxisBarVd;
using vd_test::TTestAxisGridVd;

namespace {

using TCustomers = vd_test::TCustomerTable;

// The grid's records and the customers are separate datasets, joined only when a test calls
// SetUpLookup or fills in the lookup settings itself. Until then the bar shows field a plainly.
class AxisLookup : public ::testing::Test {
 protected:
  AxisLookup() {
    // No customer has the key 9, so this last record gives the tests a miss: it is the third,
    // empty text in most of the expected columns.
    Table.DataSet->AddRecordData({Variant(9), Variant(String(u"nine")), Variant(9.5)});
    Table.DataSet->Open();
    Grid->SetDataSource(Table.Source.get());
    Grid->AxisBars()->Clear();
    Bar = Grid->AddBar(u"a");
  }
  // The bar refers to both datasets, so the grid is freed here, before the members below are
  // destroyed.
  ~AxisLookup() override { rtl::Free(Grid); }

  // The dataset is set last, when all three field names are already in place. A test passes
  // another KeyField to look up by a field whose values do not suit the customers' ids.
  void SetUpLookup(const String& KeyField = u"a") {
    TDBLookupDataVd* params = Bar->LookupParams();
    params->SetKeyFieldNames(KeyField);
    params->SetLookupKeyFieldNames(u"id");
    params->SetLookupDisplayFieldName(u"name");
    params->SetLookupDataSet(Customers.DataSet.get());
  }
  // The display value at each record of the grid's dataset.
  std::vector<String> Column() {
    std::vector<String> texts;
    // The walk leaves the dataset at its end, not where it stood. A test that goes on to read a
    // single value has to move to a record first.
    for (Table.DataSet->First(); !Table.DataSet->Eof(); Table.DataSet->Next()) texts.push_back(Bar->DisplayText());
    return texts;
  }

  TCustomers Customers;
  TAxisTable Table;
  TTestAxisGridVd* Grid = rtl::Create<TTestAxisGridVd>(nullptr);
  TTestAxisBarVd* Bar = nullptr;
};

TEST_F(AxisLookup, TheCacheAnswersKnownKeysAndUnassignedForOthersAndTheDatasetItsNull) {
  SetUpLookup();
  ASSERT_TRUE(Bar->LookupParams()->LookupActive());
  EXPECT_EQ(Bar->GetBarType(), ctLookupField);
  EXPECT_EQ(Bar->LookupParams()->LookupListCache()->Count(), 3);
  EXPECT_EQ(Column(), (std::vector<String>{u"Ann", u"Bob", u""}));
  Table.DataSet->Last();
  // For key 9 the cache answers Unassigned, while the dataset search further down answers Null.
  // Both come out as an empty text, so the column looks the same with and without the cache.
  EXPECT_TRUE(rtl::VarIsEmpty(Bar->LookupParams()->GetLookupValue()));
  Bar->LookupParams()->SetLookupCache(false);
  // Turning the cache off also empties it, so no old pairs are left to answer from.
  EXPECT_EQ(Bar->LookupParams()->LookupListCache()->Count(), 0);
  EXPECT_TRUE(rtl::VarIsNull(Bar->LookupParams()->GetLookupValue()));
  EXPECT_EQ(Column(), (std::vector<String>{u"Ann", u"Bob", u""}));
}

TEST_F(AxisLookup, TheCacheKeepsItsValuesUntilRefreshedAndFollowsTheListOpeningAndClosing) {
  SetUpLookup();
  Customers.DataSet->First();
  Customers.DataSet->Edit();
  Customers.DataSet->FieldByName(u"name")->SetAsString(u"Anna");
  Customers.DataSet->Post();
  // The cache holds copies of the names, so a posted edit stays unseen until
  // RefreshLookupListCache reads the dataset again.
  EXPECT_EQ(Column().front(), u"Ann");
  Bar->LookupParams()->RefreshLookupListCache();
  EXPECT_EQ(Column().front(), u"Anna");

  // Nothing is called on the lookup itself here: closing the list dataset alone empties the cache
  // and makes the lookup inactive, and opening it fills the cache again with its 3 entries.
  Customers.DataSet->Close();
  EXPECT_FALSE(Bar->LookupParams()->LookupActive());
  EXPECT_EQ(Bar->LookupParams()->LookupListCache()->Count(), 0);
  Customers.DataSet->Open();
  EXPECT_TRUE(Bar->LookupParams()->LookupActive());
  EXPECT_EQ(Bar->LookupParams()->LookupListCache()->Count(), 3);
}

TEST_F(AxisLookup, TwoKeyFieldsKeyTheCacheByPairs) {
  rtl::Owned<db::TMemoryDataSet> pairs{rtl::Create<db::TMemoryDataSet>(nullptr)};
  pairs->FieldDefs()->Add(u"k1", db::ftInteger);
  pairs->FieldDefs()->Add(u"k2", db::ftString, 10);
  pairs->FieldDefs()->Add(u"text", db::ftString, 10);
  // The records are out of key order and share single parts: 1 occurs twice in k1 and "two" twice
  // in k2. Only a search by both parts tells "first" from "mixed".
  pairs->AddRecordData({Variant(2), Variant(String(u"two")), Variant(String(u"second"))});
  pairs->AddRecordData({Variant(1), Variant(String(u"one")), Variant(String(u"first"))});
  pairs->AddRecordData({Variant(1), Variant(String(u"two")), Variant(String(u"mixed"))});
  pairs->Open();
  TDBLookupDataVd* params = Bar->LookupParams();
  params->SetKeyFieldNames(u"a;b");
  params->SetLookupKeyFieldNames(u"k1;k2");
  params->SetLookupDisplayFieldName(u"text");
  params->SetLookupDataSet(pairs.get());
  ASSERT_TRUE(params->LookupActive());
  // The pair 1 and "one" finds "first", 2 and "two" finds "second", and 9 and "nine" has no entry.
  EXPECT_EQ(Column(), (std::vector<String>{u"first", u"second", u""}));
  // The local dataset is freed when the test body ends, before the fixture frees the grid, so the
  // lookup must let go of it here.
  params->SetLookupDataSet(nullptr);
}

TEST_F(AxisLookup, AFailedKeyUpdateLeavesTheLookupAbleToRecover) {
  SetUpLookup();
  // The unknown name raises and leaves the lookup inactive. Setting a valid name must be enough to
  // revive it, without repeating the other settings.
  EXPECT_NE(vd_test::AxisErrorText([&] { Bar->LookupParams()->SetKeyFieldNames(u"nosuch"); }), "no error");
  EXPECT_FALSE(Bar->LookupParams()->LookupActive());
  Bar->LookupParams()->SetKeyFieldNames(u"a");
  EXPECT_TRUE(Bar->LookupParams()->LookupActive());
  EXPECT_EQ(Column().front(), u"Ann");
}

TEST_F(AxisLookup, ALookupIntoTheGridsOwnDataRaisesAndAValidSettingRevivesIt) {
  SetUpLookup();
  // The dataset offered is the one the bar's own grid shows. After the error, setting the
  // customers again restores the lookup with the field names it already had.
  EXPECT_EQ(vd_test::AxisErrorText([&] { Bar->LookupParams()->SetLookupDataSet(Table.DataSet.get()); }),
            rtl::StringToUtf8(db::SCircularDataLink));
  Bar->LookupParams()->SetLookupDataSet(Customers.DataSet.get());
  EXPECT_TRUE(Bar->LookupParams()->LookupActive());
  EXPECT_EQ(Column().front(), u"Ann");
}

TEST_F(AxisLookup, KeysOfAnotherKindPaintAnEmptyCellWithoutRaising) {
  // Field b holds text such as "nine", which cannot be compared with the customers' ids. The
  // cell's display swallows that error, whereas a direct search of the cache raises it.
  Bar->SetFieldName(u"b");
  SetUpLookup(u"b");
  ASSERT_TRUE(Bar->LookupParams()->LookupActive());
  EXPECT_EQ(Column(), (std::vector<String>{u"", u"", u""}));
  // The search itself still says why.
  EXPECT_EQ(
      vd_test::AxisErrorText([&] { Bar->LookupParams()->LookupListCache()->FindKeyValueIndex(Variant(String(u"x"))); }),
      "TMTIndexVd.FindKeyValueIndex: values is not comparable.");
  // Positions count from 0 in key order, so key 2 is at 1. The search that raised just before has
  // left the cache usable.
  EXPECT_EQ(Bar->LookupParams()->LookupListCache()->FindKeyValueIndex(Variant(2)), 1);
}

// The cache's hash answers what the sorted search answers: keys that compare equal across
// kinds, Null keys, the pair a duplicated key lands on, and keys it cannot hash.
struct TCacheCase {
  const char* Name;
  // Pairs are added in the order given, which need not be sorted. Text serves both as the value
  // stored and as the value expected for a key.
  std::vector<std::pair<Variant, const char16_t*>> Pairs;
  // Tells whether SortData is expected to build a hash for these keys. Where it is false, lookups
  // must still work through the sorted search.
  bool Hashed;
  std::vector<std::pair<Variant, const char16_t*>> Asked;  // nullptr: Unassigned
};

// Makes a Variant that holds a String. Cases that write Variant("abc") instead pass narrow text,
// to show that both forms find the same key.
Variant Text(const char16_t* S) { return Variant(String(S)); }

TEST(LookupCache, TheHashAnswersAsTheComparisonOfKeys) {
  const Variant null = Variant::Null();
  // Some numbers are chosen to catch a lossy conversion. 705032704 is 5000000000 minus 2 to the
  // 32nd, which a key cut to 32 bits would match; 65529 is 65536 minus 7, the unsigned 16-bit
  // pattern of -7. Currency is raw in ten-thousandths, so 22500 is 2.25 and must be found by that
  // float. For the duplicated key, four entries stand at positions 0 to 3, and halving that range
  // lands first on 1, which holds "b".
  const std::vector<TCacheCase> cases = {
      {"integer keys",
       {{Variant(3), u"three"}, {Variant(1), u"one"}, {Variant(2), u"two"}},
       true,
       {{Variant(2), u"two"},
        {Variant(2.0), u"two"},
        {Variant(2.0f), u"two"},
        {Variant(static_cast<short>(2)), u"two"},
        {Variant(static_cast<unsigned char>(2)), u"two"},
        {Variant(2LL), u"two"},
        {Variant(2ULL), u"two"},
        {Variant(rtl::Currency(2)), u"two"},
        {Variant::FromDate(2.0), u"two"},
        // Text meeting a number is read as one, as the comparison does.
        {Text(u"2"), u"two"},
        {Text(u"x"), nullptr},
        {Variant(2.5), nullptr},
        {Variant(4), nullptr},
        {Variant(true), nullptr},
        {null, nullptr},
        {Variant(), nullptr},
        {rtl::VarArrayOf({Variant(2)}), nullptr}}},
      // Integers are held whole, however wide: a key is not cut to 32 bits on its way to
      // the comparison.
      {"wide integer keys",
       {{Variant(5000000000LL), u"wide"}, {Variant(-7), u"minus seven"}},
       true,
       {{Variant(5000000000LL), u"wide"},
        {Variant(5000000000.0), u"wide"},
        {Variant(705032704), nullptr},
        {Variant(-7LL), u"minus seven"},
        {Variant(static_cast<signed char>(-7)), u"minus seven"},
        {Variant(static_cast<unsigned short>(65529)), nullptr}}},
      {"float and currency keys",
       {{Variant(1.5), u"one and a half"},
        {Variant(rtl::Currency::FromRaw(22500)), u"two and a quarter"},
        {Variant(-0.0), u"zero"}},
       true,
       {{Variant(rtl::Currency::FromRaw(15000)), u"one and a half"},
        {Variant(2.25), u"two and a quarter"},
        {Variant(0), u"zero"},
        {Variant(0.0), u"zero"},
        {Variant(1), nullptr}}},
      {"Null keys",
       {{null, u"nobody"}, {Variant(1), u"one"}},
       true,
       {{null, u"nobody"}, {Variant(1), u"one"}, {Variant(), nullptr}, {Variant(0), nullptr}}},
      {"a duplicated key answers the pair the search lands on",
       {{Variant(1), u"a"}, {Variant(1), u"b"}, {Variant(1), u"c"}, {Variant(2), u"d"}},
       true,
       {{Variant(1), u"b"}, {Variant(1.0), u"b"}, {Variant(2), u"d"}}},
      {"text keys",
       {{Text(u"abc"), u"lower"}, {Text(u"Abc"), u"capital"}, {Text(u"\u00e9t\u00e9"), u"summer"}, {null, u"none"}},
       true,
       {{Text(u"abc"), u"lower"},
        {Variant("abc"), u"lower"},
        {Text(u"Abc"), u"capital"},
        {Text(u"ABC"), nullptr},
        {Text(u"e\u0301te\u0301"), rtl::AnsiSameStr(u"\u00e9t\u00e9", u"e\u0301te\u0301") ? u"summer" : nullptr},
        {null, u"none"},
        {Variant(1), nullptr}}},
      {"Boolean keys",
       {{Variant(true), u"yes"}, {Variant(false), u"no"}},
       true,
       // A number meets a Boolean as -1 or 0, through the sorted search.
       {{Variant(true), u"yes"}, {Variant(false), u"no"}, {Variant(0), u"no"}, {Variant(1), nullptr}}},
      {"two-part keys",
       {{rtl::VarArrayOf({Variant(1), Text(u"x")}), u"1x"},
        {rtl::VarArrayOf({Variant(1), null}), u"1-"},
        {rtl::VarArrayOf({Variant(2), Text(u"x")}), u"2x"}},
       true,
       {{rtl::VarArrayOf({Variant(1.0), Text(u"x")}), u"1x"},
        {rtl::VarArrayOf({Variant(1), null}), u"1-"},
        {rtl::VarArrayOf({Variant(2), Variant("x")}), u"2x"},
        {rtl::VarArrayOf({Variant(2), Text(u"y")}), nullptr},
        {rtl::VarArrayOf({Variant(1)}), nullptr},
        {Variant(1), nullptr}}},
      // Kinds that convert into each other only one way have no common hash: the sorted
      // search answers them as before.
      {"keys of mixed kinds", {{Variant(1), u"one"}, {Text(u"a"), u"a"}}, false, {{Variant(1), u"one"}}},
      {"a NaN key", {{Variant(std::nan("")), u"nan"}, {Variant(1.0), u"one"}}, false, {}},
      {"no keys", {}, false, {{Variant(1), nullptr}}},
  };
  for (const TCacheCase& c : cases) {
    rtl::Owned<TLookupListVd> cache(rtl::Create<TLookupListVd>());
    for (const auto& [key, text] : c.Pairs) cache->Add(key, Text(text));
    // The hash is built by the sort, so both checks that follow depend on this call having been
    // made after the last Add.
    cache->SortData();
    // Checked apart from the answers, because a cache that silently fell back to the sorted search
    // would still give the right values. For the NaN key this flag is all that is tested, as
    // nothing is asked.
    EXPECT_EQ(cache->Hashed(), c.Hashed) << c.Name;
    for (std::size_t i = 0; i < c.Asked.size(); ++i) {
      const Variant value = cache->ValueOfKey(c.Asked[i].first);
      // A miss must come back as Unassigned, not as Null or an empty text, so that it differs from
      // a key that was found with an empty value.
      if (c.Asked[i].second == nullptr)
        EXPECT_TRUE(rtl::VarIsEmpty(value)) << c.Name << " #" << i;
      else
        EXPECT_EQ(rtl::VarToStr(value), c.Asked[i].second) << c.Name << " #" << i;
    }
  }
}

TEST(LookupCache, AddingAfterTheSortDropsTheHashUntilTheNextSort) {
  rtl::Owned<TLookupListVd> cache(rtl::Create<TLookupListVd>());
  cache->Add(Variant(2), Text(u"two"));
  cache->SortData();
  ASSERT_TRUE(cache->Hashed());
  // Key 1 belongs before key 2 but is added after the sort, so the earlier order no longer holds,
  // and a hash kept from it would not know the new pair.
  cache->Add(Variant(1), Text(u"one"));
  EXPECT_FALSE(cache->Hashed());
  cache->SortData();
  EXPECT_TRUE(cache->Hashed());
  EXPECT_EQ(rtl::VarToStr(cache->ValueOfKey(Variant(1))), u"one");
  cache->Clear();
  EXPECT_FALSE(cache->Hashed());
  // An emptied cache answers a lookup with Unassigned rather than raising.
  EXPECT_TRUE(rtl::VarIsEmpty(cache->ValueOfKey(Variant(1))));
}

// Another lookup dataset, reopened or edited and refreshed, is what the cache answers from.
TEST_F(AxisLookup, TheCacheFollowsTheLookupDatasetAfterItChanges) {
  SetUpLookup();
  EXPECT_EQ(Column(), (std::vector<String>{u"Ann", u"Bob", u""}));
  rtl::Owned<db::TMemoryDataSet> others{rtl::Create<db::TMemoryDataSet>(nullptr)};
  // The ids are floats here, so the grid's record with key 9 must find the key 9.0, a match across
  // number kinds.
  others->FieldDefs()->Add(u"id", db::ftFloat);
  others->FieldDefs()->Add(u"name", db::ftString, 20);
  others->AddRecordData({Variant(2.0), Text(u"Two")});
  others->AddRecordData({Variant(9.0), Text(u"Nine")});
  others->Open();
  Bar->LookupParams()->SetLookupDataSet(others.get());
  // Asserted first, so that the texts checked next are known to come from a cache that has its
  // hash.
  ASSERT_TRUE(Bar->LookupParams()->LookupListCache()->Hashed());
  // The new list has 2 and 9 but not 1, so the first record now misses and the last one hits. An
  // entry left over from the customers would show as "Ann".
  EXPECT_EQ(Column(), (std::vector<String>{u"", u"Two", u"Nine"}));

  // The last record, 9, is replaced by a new one with id 1. Closing and reopening then refills the
  // cache, so the first record hits and the last misses again.
  others->Last();
  others->Delete();
  others->Append();
  others->FieldByName(u"id")->SetAsFloat(1);
  others->FieldByName(u"name")->SetAsString(u"One");
  others->Post();
  others->Close();
  others->Open();
  EXPECT_EQ(Column(), (std::vector<String>{u"One", u"Two", u""}));

  Bar->LookupParams()->SetLookupDataSet(Customers.DataSet.get());
  EXPECT_EQ(Column(), (std::vector<String>{u"Ann", u"Bob", u""}));
  // As with any local list dataset, the lookup has to drop it before the test body ends and frees
  // it; the same call here leaves the bar without a lookup dataset.
  Bar->LookupParams()->SetLookupDataSet(nullptr);
}

// A lookup field of the grid's dataset defines the settings; a bar bound to it follows the
// field and refuses its own.
class AxisLookupField : public ::testing::Test {
 protected:
  // Both fields are created by hand and attached before the dataset opens. Only cust has a field
  // definition, since custName stores nothing: its value comes from the customers through cust.
  AxisLookupField() {
    Orders->FieldDefs()->Add(u"cust", db::ftInteger);
    auto* cust = rtl::Create<db::TIntegerField>(Orders.get());
    cust->SetFieldName(u"cust");
    cust->SetDataSet(Orders.get());
    auto* name = rtl::Create<db::TStringField>(Orders.get());
    name->SetFieldName(u"custName");
    name->SetSize(20);
    name->SetFieldKind(db::fkLookup);
    name->SetKeyFields(u"cust");
    name->SetLookupDataSet(Customers.DataSet.get());
    name->SetLookupKeyFields(u"id");
    name->SetLookupResultField(u"name");
    name->SetDataSet(Orders.get());
    // One value is enough, as only cust is stored. Key 2 leads to "Bob", the text both tests
    // expect.
    Orders->AddRecordData({Variant(2)});
    Source->SetDataSet(Orders.get());
    Orders->Open();
    Grid->SetDataSource(Source.get());
    Grid->AxisBars()->Clear();
    Bar = Grid->AddBar(u"custName");
  }
  ~AxisLookupField() override { rtl::Free(Grid); }

  // Members are destroyed in reverse order, so the customers outlive Orders, whose lookup field
  // refers to them.
  TCustomers Customers;
  rtl::Owned<db::TMemoryDataSet> Orders{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TTestAxisGridVd* Grid = rtl::Create<TTestAxisGridVd>(nullptr);
  TTestAxisBarVd* Bar = nullptr;
};

TEST_F(AxisLookupField, TheSettingsFollowTheFieldAndRefuseWrites) {
  TDBLookupDataVd* params = Bar->LookupParams();
  // The test sets nothing on the bar's lookup. Each value read below was given to the field
  // custName in the fixture, and none counts as the bar's own to store.
  ASSERT_TRUE(params->LookupInDataField());
  EXPECT_EQ(params->KeyFieldNames(), u"cust");
  EXPECT_EQ(params->LookupKeyFieldNames(), u"id");
  EXPECT_EQ(params->LookupDisplayFieldName(), u"name");
  EXPECT_EQ(params->LookupDataSet(), Customers.DataSet.get());
  EXPECT_FALSE(params->LookupDataIsStored());
  EXPECT_TRUE(params->LookupActive());
  EXPECT_EQ(Bar->DisplayText(), u"Bob");
  // All four setters must raise the same error, even the one that would only clear the dataset.
  // The check after the loop shows that the refused nullptr changed nothing.
  for (auto write : std::initializer_list<std::function<void()>>{
           [&] { params->SetKeyFieldNames(u"x"); }, [&] { params->SetLookupKeyFieldNames(u"x"); },
           [&] { params->SetLookupDisplayFieldName(u"x"); }, [&] { params->SetLookupDataSet(nullptr); }})
    EXPECT_EQ(vd_test::AxisErrorText(write), rtl::StringToUtf8(db::SPropDefByLookup));
  EXPECT_EQ(params->LookupDataSet(), Customers.DataSet.get());
}

TEST_F(AxisLookupField, ACopyTakesTheFieldsSettingsThroughTheGetters) {
  // This bar is bound to the stored field cust, so it has no lookup field to follow, and the
  // copied settings become its own.
  TTestAxisBarVd* plain = Grid->AddBar(u"cust");
  plain->LookupParams()->Assign(Bar->LookupParams());
  TDBLookupDataVd* copy = plain->LookupParams();
  EXPECT_FALSE(copy->LookupInDataField());
  EXPECT_EQ(copy->KeyFieldNames(), u"cust");
  EXPECT_EQ(copy->LookupKeyFieldNames(), u"id");
  EXPECT_EQ(copy->LookupDisplayFieldName(), u"name");
  EXPECT_EQ(copy->LookupDataSet(), Customers.DataSet.get());
  EXPECT_TRUE(copy->LookupActive());
  // Without the copy this cell would show the key 2; with it, the bar's own lookup turns the key
  // into the name.
  EXPECT_EQ(plain->DisplayText(), u"Bob");
}

}  // namespace
