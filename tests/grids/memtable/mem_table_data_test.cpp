// The in-memory table's own duties that the records list and the structure lean on:
// auto-increment values, calculated fields computed before the indexes hear of a record,
// the notificators' binding, and the relays to them.

#include "grids/memtable/mem_table_data.h"

#include <gtest/gtest.h>

#include "platform/rtl/class_registry.h"
#include "platform/rtl/units.h"
#include "tests/grids/memtable/mem_table_fixture.h"

using namespace vd;

namespace {

// Drives the table through the fixture's helpers and checks what reaches its records, its index
// and its notificators. Fields are added before records, and values are read back by record and
// then field position. The index and the notificators write what they are told into logs, so the
// tests can check the order and number of announcements as well as the final state.
class MemTableDataTest : public mt_test::MemTableTest {};

TEST_F(MemTableDataTest, AutoIncrementFieldsShareOneValuePerRecord) {
  AddField(u"Id", db::ftAutoInc);
  AddField(u"Name", db::ftString);
  AddField(u"Copy", db::ftInteger)->SetAutoIncrement(true);
  Append({});
  Append({});
  // The counter starts at -1 and steps by -1; both auto-increment fields of a record get the same
  // draw, so two records use two values, not four.
  EXPECT_EQ(Column(0), (std::vector<rtl::Variant>{-1, -2}));
  EXPECT_EQ(Column(2), (std::vector<rtl::Variant>{-1, -2}));
  EXPECT_TRUE(rtl::VarIsNull(List()->GetValue(0, 1)));
  // Fetched records come with their own values.
  TMemoryRecordVd* fetched = List()->NewRecord();
  fetched->SetDataValue(0, dvvValueVd, rtl::Variant(7));
  List()->FetchRecord(fetched);
  EXPECT_EQ(List()->GetValue(2, 0), rtl::Variant(7));
  // CurValue is the next value to hand out: -1 and -2 are used, and the fetched 7 drew nothing.
  EXPECT_EQ(Table->AutoIncrement()->CurValue(), -3);
}

TEST_F(MemTableDataTest, InitValueMovesTheCounterOnlyUntilAValueWasDrawn) {
  TAutoIncrementVd* counter = Table->AutoIncrement();
  counter->SetInitValue(100);
  EXPECT_EQ(counter->Promote(), 100);
  counter->SetInitValue(200);
  // Promote handed out 100 and stepped to 99; the new initial value waits for Reset.
  EXPECT_EQ(counter->CurValue(), 99);
  counter->Reset();
  EXPECT_EQ(counter->CurValue(), 200);
  TAutoIncrementVd other;
  other.SetStep(5);
  other.SetInitValue(1);
  Table->SetAutoIncrement(&other);
  // SetAutoIncrement copies the settings into the table's own counter, so the pointer taken
  // earlier stays valid.
  EXPECT_EQ(counter->Step(), 5);
  EXPECT_EQ(counter->InitValue(), 1);
  // The counter stood at its first value, so it follows the copied one.
  EXPECT_EQ(counter->CurValue(), 1);
}

TEST_F(MemTableDataTest, ATableIsEmptyExactlyWhenItHasNoFields) {
  EXPECT_TRUE(Table->IsEmpty());
  AddField(u"Id", db::ftInteger);
  EXPECT_FALSE(Table->IsEmpty());
  Append({1});
  Table->ResetRecords();
  // Resetting drops the records but keeps the fields, which is why a record can be appended again
  // below.
  EXPECT_FALSE(Table->IsEmpty());
  Append({1});
  Table->DestroyTable();
  EXPECT_TRUE(Table->IsEmpty());
  EXPECT_EQ(List()->Count(), 0);
}

TEST_F(MemTableDataTest, CalculatedFieldsAreStoredBeforeTheIndexesHearOfTheRecord) {
  AddField(u"Qty", db::ftInteger);
  AddField(u"Price", db::ftInteger);
  AddField(u"Total", db::ftInteger)->SetCalculated(true);
  AddField(u"Note", db::ftString);
  Record();
  std::vector<rtl::Variant> totalsSeen;
  // This hook runs while the index is being notified, so it sees the total exactly as an index
  // would.
  Index->Refuse = [&](TMemoryRecordVd* Rec, rtl::Integer Kind) {
    if (Kind == kMTKindAttached || Kind == kMTKindChanged) totalsSeen.push_back(Rec->GetDataValue(2, dvvValueVd));
  };
  Table->SetOnFieldCalculation([](TMemoryRecordVd* Rec, TVariantArrayVd& Values) {
    Values[2] = Rec->GetDataValue(0, dvvValueVd) * Rec->GetDataValue(1, dvvValueVd);
    Values[3] = rtl::Variant("ignored");  // not a calculated field
  });
  Append({2, 3});
  List()->SetValue(0, 1, rtl::Variant(5));
  // Appending gives 2 * 3 = 6; setting Price to 5 gives 2 * 5 = 10.
  EXPECT_EQ(totalsSeen, (std::vector<rtl::Variant>{6, 10}));
  EXPECT_TRUE(rtl::VarIsNull(List()->GetValue(0, 3)));

  // A new handler recomputes every record and then rebuilds the indexes.
  Log.clear();
  Table->SetOnFieldCalculation([](TMemoryRecordVd*, TVariantArrayVd&) {});
  // The empty handler leaves the total unset, so the old 10 does not survive.
  EXPECT_TRUE(rtl::VarIsNull(List()->GetValue(0, 2)));
  EXPECT_EQ(Log, (mt_test::TLog{"I7@-1"}));
}

TEST_F(MemTableDataTest, BindingANotificatorAnnouncesTheChangeToItself) {
  mt_test::TLog log;
  auto* notificator = rtl::Create<mt_test::TRecordingNotificator>(nullptr);
  notificator->Log = &log;
  notificator->SetMemTableData(Table);
  notificator->SetMemTableData(Table);
  // One binding logs this pair; repeating it with the same table adds nothing.
  EXPECT_EQ(log, (mt_test::TLog{"N6@-1", "N7@-1"}));
  EXPECT_EQ(Table->NotificatorCount(), 1);
  notificator->Fetchable = 3;
  // Ten are requested, but the result is the three the notificator can supply; with none bound it
  // is 0.
  EXPECT_EQ(Table->FetchRecords(10), 3);
  AddField(u"Id", db::ftInteger);
  EXPECT_EQ(log.back(), "Nstruct");
  rtl::Free(notificator);
  EXPECT_EQ(Table->NotificatorCount(), 0);
  EXPECT_EQ(Table->FetchRecords(10), 0);
}

TEST_F(MemTableDataTest, AFreedTableUnbindsItsNotificators) {
  mt_test::TLog log;
  auto notificator = rtl::MakeOwned<mt_test::TRecordingNotificator>(nullptr);
  notificator->SetMemTableData(Table);
  // Attached after binding, so the log holds only what the unbinding announces.
  notificator->Log = &log;
  rtl::FreeAndNil(Table);
  EXPECT_EQ(notificator->MemTableData(), nullptr);
  EXPECT_EQ(log, (mt_test::TLog{"N6@-1", "N7@-1"}));
}

}  // namespace

namespace {

// Needs no table: it checks the class registry that streaming looks names up in, and a failure
// prints the missing name.
TEST(MemTableDataUnitTest, StreamedTablesFindTheirClassesByName) {
  EXPECT_TRUE(rtl::Units::IsInitialized("MemTableDataVd"));
  for (const char16_t* name :
       {u"TMemTableDataVd", u"TMTDataStructVd", u"TRecordsListVd", u"TMTDataFieldVd", u"TMTStringDataFieldVd",
        u"TMTNumericDataFieldVd", u"TMTDateTimeDataFieldVd", u"TMTBlobDataFieldVd", u"TMTBooleanDataFieldVd",
        u"TMTInterfaceDataFieldVd", u"TMTVariantDataFieldVd", u"TMTRefObjectFieldVd", u"TMTSQLTimeStampDataFieldVd"})
    EXPECT_NE(rtl::GetClass(name), nullptr) << rtl::StringToUtf8(name);
}

}  // namespace
