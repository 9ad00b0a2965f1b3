#pragma once
// A grid over one record of many field kinds, whose bars let a test hook the cell-parameter
// query, and a customers table to look names up in: what the column's text, write,
// stepping and clipboard tests share.

#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/datetime.h"
#include "tests/grids/axis/axis_grid_fixture.h"

namespace vd_test {

// A value as a test reads it: "Null", or its text.
inline std::string Shown(const rtl::Variant& V) {
  return rtl::VarIsNull(V) ? "Null" : rtl::StringToUtf8(rtl::VarToStr(V));
}

class THookedAxisBarVd : public TTestAxisBarVd {
  RTL_CLASS(THookedAxisBarVd, TTestAxisBarVd)
 public:
  explicit THookedAxisBarVd(rtl::TCollection* Collection) : TTestAxisBarVd(Collection) {}
  void GetColCellParams(bool EditMode, vd::TAxisColCellParamsVd* Params) override {
    vd::TAxisBarVd::GetColCellParams(EditMode, Params);
    if (Hook) Hook(EditMode, Params);
  }
  std::function<void(bool EditMode, vd::TAxisColCellParamsVd* Params)> Hook;
};

class TValueGridVd : public TTestAxisGridVd {
 public:
  explicit TValueGridVd(rtl::TComponent* AOwner) : TTestAxisGridVd(AOwner) {}
  vd::TGridAxisBarsVd* CreateAxisBars() override {
    return rtl::Create<TTestAxisBarsVd>(this, THookedAxisBarVd::StaticClass());
  }
  THookedAxisBarVd* Add(const rtl::String& FieldName) { return static_cast<THookedAxisBarVd*>(AddBar(FieldName)); }
};

// Customers (id, name): (1, Ann), (2, Bob), (3, Cy).
class TCustomerTable {
 public:
  TCustomerTable() {
    DataSet->FieldDefs()->Add(u"id", db::ftInteger);
    DataSet->FieldDefs()->Add(u"name", db::ftString, 20);
    for (auto [id, name] : {std::pair{1, u"Ann"}, std::pair{2, u"Bob"}, std::pair{3, u"Cy"}})
      DataSet->AddRecordData({rtl::Variant(id), rtl::Variant(rtl::String(name))});
    DataSet->Open();
  }
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
};

// One record: i Integer 5, s String "abc", f Float 2.5, m Memo "a\nb", d DateTime
// 2026-03-04 05:06, n FMTBcd 1.25, g Graphic (empty), b Boolean true, l Largeint 7,
// w Word 3, c Currency 4.
class AxisBarValues : public ::testing::Test {
 public:
  AxisBarValues() {
    auto* defs = Data->FieldDefs();
    defs->Add(u"i", db::ftInteger);
    defs->Add(u"s", db::ftString, 20);
    defs->Add(u"f", db::ftFloat);
    defs->Add(u"m", db::ftMemo);
    defs->Add(u"d", db::ftDateTime);
    defs->Add(u"n", db::ftFMTBcd, 4);
    defs->Add(u"g", db::ftGraphic);
    defs->Add(u"b", db::ftBoolean);
    defs->Add(u"l", db::ftLargeint);
    defs->Add(u"w", db::ftWord);
    defs->Add(u"c", db::ftCurrency);
    Data->AddRecordData({rtl::Variant(5), rtl::Variant(rtl::String(u"abc")), rtl::Variant(2.5),
                         rtl::Variant(rtl::String(u"a\nb")), rtl::Variant::FromDate(rtl::EncodeDateTime(2026, 3, 4, 5, 6, 0, 0)),
                         rtl::Variant(rtl::Currency::FromDouble(1.25)), rtl::Variant::Null(), rtl::Variant(true),
                         rtl::Variant(static_cast<rtl::Int64>(7)), rtl::Variant(3), rtl::Variant(rtl::Currency::FromDouble(4))});
    Source->SetDataSet(Data.get());
    Data->Open();
    Grid->SetDataSource(Source.get());
    Grid->AxisBars()->Clear();
  }
  ~AxisBarValues() override {
    rtl::Free(Grid);
    // The unit's shut-down frees the shared parameters; a test leaves none behind.
    rtl::FreeAndNil(vd::SharedColCellParamsVd);
  }

  db::TField* F(const char16_t* Name) const { return Data->FieldByName(Name); }
  // Writes one field of the record and posts it.
  void Put(const char16_t* Name, const rtl::Variant& Value) {
    Data->Edit();
    F(Name)->SetAsVariant(Value);
    Data->Post();
  }
  void LookUpCustomers(vd::TAxisBarVd* Bar, const rtl::String& KeyFields = u"i",
                       const rtl::String& ListKeys = u"id") {
    vd::TDBLookupDataVd* params = Bar->LookupParams();
    params->SetKeyFieldNames(KeyFields);
    params->SetLookupKeyFieldNames(ListKeys);
    params->SetLookupDisplayFieldName(u"name");
    params->SetLookupDataSet(Customers.DataSet.get());
  }
  static void SetLines(rtl::TStrings* Lines, std::initializer_list<const char16_t*> Items) {
    Lines->Clear();
    for (const char16_t* item : Items) Lines->Add(item);
  }

  TCustomerTable Customers;
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TValueGridVd* Grid = rtl::Create<TValueGridVd>(nullptr);
};

}  // namespace vd_test
