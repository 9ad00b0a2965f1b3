// Field-name lists against an in-memory dataset, and their values as one variant.

#include "components/tools/data/field_list_values.h"

#include <gtest/gtest.h>

#include "components/tools/data/variant_helpers.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/component.h"

namespace {

using namespace vd;

// Each test starts from a fresh open dataset with a single record, ID 1, Name 'one' and Code 11,
// so the literals below refer to that record. The definitions come first because the record lists
// its values by position in their order.
class FieldListValuesTest : public ::testing::Test {
 protected:
  FieldListValuesTest() : Data(rtl::Create<db::TMemoryDataSet>(nullptr)) {
    Data->FieldDefs()->Add(u"ID", db::ftInteger);
    Data->FieldDefs()->Add(u"Name", db::ftString, 10);
    Data->FieldDefs()->Add(u"Code", db::ftInteger);
    Data->AddRecordData({1, u"one", 11});
    Data->Open();
  }
  rtl::Owned<db::TMemoryDataSet> Data;
};

TEST_F(FieldListValuesTest, AnUnknownNameRaisesNamingTheComponent) {
  rtl::Owned<rtl::TComponent> owner(rtl::Create<rtl::TComponent>(nullptr));
  owner->SetName(u"Lookup1");
  TFieldsArrVd fields{Data->FieldByName(u"ID")};
  try {
    FieldNamesToFieldsArrVd(Data.get(), owner.get(), u"ID;x", fields);
    FAIL() << "no error";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Lookup1: Field 'x' not found");
  }
  // ID does resolve before x fails, yet the array must still hold one field, as it did before the
  // call.
  EXPECT_EQ(fields.size(), 1u);
}

TEST_F(FieldListValuesTest, ResolvesNamesInOrderAndReadsTheirValues) {
  TFieldsArrVd fields;
  // The dataset defines ID, Name, Code, so Code coming out first shows that the list decides the
  // order. Blanks around a name are not part of it.
  FieldNamesToFieldsArrVd(Data.get(), nullptr, u"Code; ID ;Name", fields);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0]->FieldName(), u"Code");
  EXPECT_EQ(fields[2]->FieldName(), u"Name");

  rtl::Variant value;
  // Several fields give a one-dimensional variant array counted from 0, so three fields have the
  // bounds 0 to 2.
  GetFieldsArrValueVd(fields, value);
  ASSERT_EQ(rtl::VarArrayDimCount(value), 1);
  EXPECT_EQ(rtl::VarArrayLowBound(value, 1), 0);
  EXPECT_EQ(rtl::VarArrayHighBound(value, 1), 2);
  EXPECT_TRUE(VarEqualsVd(value, rtl::VarArrayOf({11, 1, u"one"})));

  // One field gives its bare value, not an array of one, and no fields give Null. The variable is
  // reused, so each call must replace the former result.
  GetFieldsArrValueVd({fields[2]}, value);
  EXPECT_EQ(rtl::VarToStr(value), u"one");
  GetFieldsArrValueVd({}, value);
  EXPECT_TRUE(rtl::VarIsNull(value));

  TFieldsArrVd list;
  FieldNamesToFieldListVd(Data.get(), nullptr, u"ID;Name", &list);
  EXPECT_EQ(list.size(), 2u);
  // A null list is accepted: the call only has to return.
  FieldNamesToFieldListVd(Data.get(), nullptr, u"ID;Name", nullptr);
}

TEST_F(FieldListValuesTest, SetsOrClearsTheNamedFields) {
  Data->Edit();
  SetDataSetFieldValuesVd(Data.get(), u"ID;Name", rtl::VarArrayOf({5, u"five"}));
  EXPECT_EQ(Data->FieldByName(u"ID")->AsInteger(), 5);
  EXPECT_EQ(Data->FieldByName(u"Name")->AsString(), u"five");
  // A single name takes the value itself, with no array around it.
  SetDataSetFieldValuesVd(Data.get(), u"Code", 9);
  EXPECT_EQ(Data->FieldByName(u"Code")->AsInteger(), 9);

  // Null is not split up among the names but clears each listed field. Name is not listed and
  // keeps its text.
  SetDataSetFieldValuesVd(Data.get(), u"ID;Code", rtl::Variant::Null());
  EXPECT_TRUE(Data->FieldByName(u"ID")->IsNull());
  EXPECT_TRUE(Data->FieldByName(u"Code")->IsNull());
  EXPECT_EQ(Data->FieldByName(u"Name")->AsString(), u"five");
}

}  // namespace
