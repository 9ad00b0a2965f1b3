// A bar's lookup: settings of its own or of a lookup field, the key-field update that must
// recover from an error, and the display value from the cache or from the lookup dataset.

#include <gtest/gtest.h>

#include "platform/db/db_errors.h"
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

class AxisLookup : public ::testing::Test {
 protected:
  AxisLookup() {
    Table.DataSet->AddRecordData({Variant(9), Variant(String(u"nine")), Variant(9.5)});
    Table.DataSet->Open();
    Grid->SetDataSource(Table.Source.get());
    Grid->AxisBars()->Clear();
    Bar = Grid->AddBar(u"a");
  }
  ~AxisLookup() override { rtl::Free(Grid); }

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
  EXPECT_TRUE(rtl::VarIsEmpty(Bar->LookupParams()->GetLookupValue()));
  Bar->LookupParams()->SetLookupCache(false);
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
  EXPECT_EQ(Column().front(), u"Ann");
  Bar->LookupParams()->RefreshLookupListCache();
  EXPECT_EQ(Column().front(), u"Anna");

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
  EXPECT_EQ(Column(), (std::vector<String>{u"first", u"second", u""}));
  params->SetLookupDataSet(nullptr);
}

TEST_F(AxisLookup, AFailedKeyUpdateLeavesTheLookupAbleToRecover) {
  SetUpLookup();
  EXPECT_NE(vd_test::AxisErrorText([&] { Bar->LookupParams()->SetKeyFieldNames(u"nosuch"); }), "no error");
  EXPECT_FALSE(Bar->LookupParams()->LookupActive());
  Bar->LookupParams()->SetKeyFieldNames(u"a");
  EXPECT_TRUE(Bar->LookupParams()->LookupActive());
  EXPECT_EQ(Column().front(), u"Ann");
}

TEST_F(AxisLookup, ALookupIntoTheGridsOwnDataRaisesAndAValidSettingRevivesIt) {
  SetUpLookup();
  EXPECT_EQ(vd_test::AxisErrorText([&] { Bar->LookupParams()->SetLookupDataSet(Table.DataSet.get()); }),
            rtl::StringToUtf8(db::SCircularDataLink));
  Bar->LookupParams()->SetLookupDataSet(Customers.DataSet.get());
  EXPECT_TRUE(Bar->LookupParams()->LookupActive());
  EXPECT_EQ(Column().front(), u"Ann");
}

TEST_F(AxisLookup, KeysOfAnotherKindPaintAnEmptyCellWithoutRaising) {
  Bar->SetFieldName(u"b");
  SetUpLookup(u"b");
  ASSERT_TRUE(Bar->LookupParams()->LookupActive());
  EXPECT_EQ(Column(), (std::vector<String>{u"", u"", u""}));
  // The search itself still says why.
  EXPECT_EQ(
      vd_test::AxisErrorText([&] { Bar->LookupParams()->LookupListCache()->FindKeyValueIndex(Variant(String(u"x"))); }),
      "TMTIndexVd.FindKeyValueIndex: values is not comparable.");
  EXPECT_EQ(Bar->LookupParams()->LookupListCache()->FindKeyValueIndex(Variant(2)), 1);
}

// A lookup field of the grid's dataset defines the settings; a bar bound to it follows the
// field and refuses its own.
class AxisLookupField : public ::testing::Test {
 protected:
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
    Orders->AddRecordData({Variant(2)});
    Source->SetDataSet(Orders.get());
    Orders->Open();
    Grid->SetDataSource(Source.get());
    Grid->AxisBars()->Clear();
    Bar = Grid->AddBar(u"custName");
  }
  ~AxisLookupField() override { rtl::Free(Grid); }

  TCustomers Customers;
  rtl::Owned<db::TMemoryDataSet> Orders{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TTestAxisGridVd* Grid = rtl::Create<TTestAxisGridVd>(nullptr);
  TTestAxisBarVd* Bar = nullptr;
};

TEST_F(AxisLookupField, TheSettingsFollowTheFieldAndRefuseWrites) {
  TDBLookupDataVd* params = Bar->LookupParams();
  ASSERT_TRUE(params->LookupInDataField());
  EXPECT_EQ(params->KeyFieldNames(), u"cust");
  EXPECT_EQ(params->LookupKeyFieldNames(), u"id");
  EXPECT_EQ(params->LookupDisplayFieldName(), u"name");
  EXPECT_EQ(params->LookupDataSet(), Customers.DataSet.get());
  EXPECT_FALSE(params->LookupDataIsStored());
  EXPECT_TRUE(params->LookupActive());
  EXPECT_EQ(Bar->DisplayText(), u"Bob");
  for (auto write : std::initializer_list<std::function<void()>>{
           [&] { params->SetKeyFieldNames(u"x"); }, [&] { params->SetLookupKeyFieldNames(u"x"); },
           [&] { params->SetLookupDisplayFieldName(u"x"); }, [&] { params->SetLookupDataSet(nullptr); }})
    EXPECT_EQ(vd_test::AxisErrorText(write), rtl::StringToUtf8(db::SPropDefByLookup));
  EXPECT_EQ(params->LookupDataSet(), Customers.DataSet.get());
}

TEST_F(AxisLookupField, ACopyTakesTheFieldsSettingsThroughTheGetters) {
  TTestAxisBarVd* plain = Grid->AddBar(u"cust");
  plain->LookupParams()->Assign(Bar->LookupParams());
  TDBLookupDataVd* copy = plain->LookupParams();
  EXPECT_FALSE(copy->LookupInDataField());
  EXPECT_EQ(copy->KeyFieldNames(), u"cust");
  EXPECT_EQ(copy->LookupKeyFieldNames(), u"id");
  EXPECT_EQ(copy->LookupDisplayFieldName(), u"name");
  EXPECT_EQ(copy->LookupDataSet(), Customers.DataSet.get());
  EXPECT_TRUE(copy->LookupActive());
  EXPECT_EQ(plain->DisplayText(), u"Bob");
}

}  // namespace
