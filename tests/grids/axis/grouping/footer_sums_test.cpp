// Footer sums over a dataset: the scan, the differences applied from the dataset's events,
// chaining with the dataset's own handlers, the master's scrolls, virtual records and the
// in-memory table's path.

#include "grids/axis/grouping/footer_sums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"

using namespace vd;

namespace {

// A memory dataset that offers the in-memory table interface, through the table double.
class TFooterSumsDataSet : public db::TMemoryDataSet, public vd_test::TMemTableDouble {
 public:
  explicit TFooterSumsDataSet(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner), vd_test::TMemTableDouble(this) {}
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override {
    return db::TMemoryDataSet::QueryInterface(IID, Obj);
  }
  // The counters do nothing and answer -1, so releasing an interface never frees the dataset; the
  // Owned pointer in the test decides its lifetime.
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }
};

// A dataset that numbers its records only without a filter: filtered, it leaves the
// numbering to the producer's virtual records.
class TUnnumberedWhenFilteredDataSet : public db::TMemoryDataSet {
 public:
  explicit TUnnumberedWhenFilteredDataSet(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner) {}
  // Worked out on each call, so switching the filter on or off changes the answer at once, even on
  // an open dataset.
  bool IsSequenced() const override { return !FilterActive(); }
};

// Expected values go through the same rounding to four decimals as the sums: 11.0 / 3 becomes
// 3.6667, which a comparison in double would miss.
rtl::Currency FooterCurr(double Value) { return rtl::Currency::FromDouble(Value); }

class FooterSumsTest : public ::testing::Test {
 protected:
  FooterSumsTest() {
    DataSet->FieldDefs()->Add(u"k", db::ftInteger);
    DataSet->FieldDefs()->Add(u"v", db::ftFloat);
  }
  // The producer goes first, while the dataset it has hooked and the Log its notices may write to
  // still exist.
  ~FooterSumsTest() override { Producer.reset(); }

  // Numbers k from 1 on each call, so k equals the record number until a test inserts or deletes.
  // The records are added before the dataset is opened.
  void Fill(const std::vector<rtl::Variant>& Values) {
    rtl::Integer k = 1;
    for (const rtl::Variant& v : Values) DataSet->AddRecordData({rtl::Variant(k++), v});
    DataSet->Open();
  }
  // On a producer that already has its dataset, changing a sum recalculates at once, so this call
  // can raise; the missing-field test relies on that.
  TDBSum* AddSum(TGroupOperation Op, const char16_t* Field) {
    TDBSum* sum = Producer->SumCollection()->Add();
    sum->SetGroupOperation(Op);
    sum->SetFieldName(Field);
    return sum;
  }
  void Start() {
    Producer->SetDataSet(DataSet.get());
    Producer->RecalcAll();
  }
  // Goes through the dataset and not the producer, so the sums can follow only by way of the
  // hooked events. The dataset is left on the edited record.
  void Edit(rtl::Integer RecNo, const rtl::Variant& Value) {
    DataSet->SetRecNo(RecNo);
    DataSet->Edit();
    DataSet->FieldByName(u"v")->SetValue(Value);
    DataSet->Post();
  }

  // Owns the producer and lets a test switch the loading state that the producer looks at when it
  // is deactivated.
  rtl::Owned<rtl::TComponent> Owner{rtl::Create<rtl::TComponent>(nullptr)};
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<TUnnumberedWhenFilteredDataSet>(nullptr)};
  rtl::Owned<TDBSumListProducer> Producer{rtl::Create<TDBSumListProducer>(Owner.get())};
  std::vector<std::string> Log;
};

TEST_F(FooterSumsTest, EveryAdditionIsRoundedToFourDecimals) {
  // Each value rounds to 0.0000 before it is added, so the total is 0. Added in double they make
  // 0.00008, which would round up to 0.0001.
  Fill({0.00004, 0.00004});
  TDBSum* sum = AddSum(goSum, u"v");
  Start();
  EXPECT_EQ(sum->SumValue, FooterCurr(0));  // 0.0001 had the sum been kept in double
}

TEST_F(FooterSumsTest, AverageFollowsDeletesAndEdits) {
  Fill({1.0, rtl::Variant::Null(), 4.0});
  TDBSum* avg = AddSum(goAvg, u"v");
  Start();
  // Null is left out of the divisor: (1 + 4) / 2 = 2.5. Deleting the 4 leaves 1 / 1, and setting
  // the 1 to Null leaves no values at all, which must give 0 and not a division by zero.
  EXPECT_EQ(avg->SumValue, FooterCurr(2.5));
  DataSet->SetRecNo(3);
  DataSet->Delete();
  EXPECT_EQ(avg->SumValue, FooterCurr(1));
  Edit(1, rtl::Variant::Null());
  EXPECT_EQ(avg->SumValue, FooterCurr(0));
  EXPECT_EQ(avg->FNotNullRecordCount, 0);
  Edit(2, 3.0);
  EXPECT_EQ(avg->SumValue, FooterCurr(3));
}

TEST_F(FooterSumsTest, CountsWithAndWithoutFieldName) {
  Fill({1.0, rtl::Variant::Null(), 4.0});
  // With a field name only non-Null values are counted, 2 of the 3; with an empty name the records
  // themselves are, so edits move the first count and leave the second alone.
  TDBSum* named = AddSum(goCount, u"v");
  TDBSum* records = AddSum(goCount, u"");
  Start();
  EXPECT_EQ(named->SumValue, FooterCurr(2));
  EXPECT_EQ(records->SumValue, FooterCurr(3));
  Edit(2, 5.0);
  EXPECT_EQ(named->SumValue, FooterCurr(3));
  Edit(2, rtl::Variant::Null());
  EXPECT_EQ(named->SumValue, FooterCurr(2));
  // Whatever the field held when the insertion began, a non-Null value counts once.
  DataSet->Insert();
  DataSet->FieldByName(u"v")->SetValue(7.0);
  DataSet->Post();
  EXPECT_EQ(named->SumValue, FooterCurr(3));
  EXPECT_EQ(records->SumValue, FooterCurr(4));
}

TEST_F(FooterSumsTest, ADeleteFromEditSubtractsWhatWasCounted) {
  Fill({1.0, rtl::Variant::Null(), 4.0});
  TDBSum* sum = AddSum(goSum, u"v");
  TDBSum* avg = AddSum(goAvg, u"v");
  TDBSum* count = AddSum(goCount, u"v");
  Start();
  // Record 3 goes first so that record 2 keeps its number. The unposted 100 was never counted: the
  // first delete must take off the stored 4, and the second nothing, since its stored value was
  // Null. That leaves the 1 of the first record.
  for (rtl::Integer recNo : {3, 2}) {
    DataSet->SetRecNo(recNo);
    DataSet->Edit();
    DataSet->FieldByName(u"v")->SetValue(100.0);
    DataSet->Delete();
  }
  EXPECT_EQ(sum->SumValue, FooterCurr(1));
  EXPECT_EQ(avg->SumValue, FooterCurr(1));
  EXPECT_EQ(avg->FNotNullRecordCount, 1);
  EXPECT_EQ(count->SumValue, FooterCurr(1));
}

// A value or a total past what an amount holds fails its sums, which keep the error instead
// of a wrong amount or an exception out of the dataset's open, post or delete; counts go on.
// Once the value is gone the sums are good again.
TEST_F(FooterSumsTest, ASumPastWhatAnAmountHoldsKeepsItsErrorUntilTheValueGoes) {
  // An amount is a 64-bit integer with four decimals, so it ends at 922337203685477.5807. The last
  // case lies just past that, while the others are far outside on either side.
  const struct {
    const char* What;
    double Big;
  } cases[] = {
      {"1e308", 1e308},
      {"-1e308", -1e308},
      {"the largest double", 1.7976931348623157e308},
      {"the first value past an amount", 922337203685477.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // The producer stays attached from the case before, so the old sums are removed before the
    // dataset is closed, emptied and filled again.
    Producer->SumCollection()->Clear();
    DataSet->Close();
    DataSet->EmptyTable();
    Fill({1.0, c.Big, 2.0});
    TDBSum* sum = AddSum(goSum, u"v");
    TDBSum* avg = AddSum(goAvg, u"v");
    TDBSum* count = AddSum(goCount, u"v");
    ASSERT_NO_THROW(Start());
    EXPECT_EQ(rtl::StringToUtf8(sum->Error), "Floating point overflow");
    EXPECT_EQ(rtl::StringToUtf8(avg->Error), "Floating point overflow");
    // A failed sum reads 0 next to its error and not a partial total. The count does not depend on
    // the size of the values, so it still finds all 3.
    EXPECT_EQ(sum->SumValue, FooterCurr(0));
    EXPECT_EQ(count->Error, u"");
    EXPECT_EQ(count->SumValue, FooterCurr(3));

    ASSERT_NO_THROW(Edit(1, 4.0));
    EXPECT_FALSE(sum->Error.empty()) << "another record's edit leaves the value that failed";
    // Replacing the value that failed clears the error and gives a correct total: 4 + 5 + 2 = 11,
    // with an average of 11 / 3. The edit of record 1 made while the sum had failed is included.
    ASSERT_NO_THROW(Edit(2, 5.0));
    EXPECT_EQ(sum->Error, u"");
    EXPECT_EQ(sum->SumValue, FooterCurr(11));
    EXPECT_EQ(avg->SumValue, FooterCurr(11.0 / 3));

    // The same failure, now reached through a post and not a scan, and ended by a delete: 4 + 2 =
    // 6, an average of 3 and a count of 2.
    ASSERT_NO_THROW(Edit(2, c.Big));
    EXPECT_FALSE(sum->Error.empty());
    EXPECT_FALSE(avg->Error.empty());
    DataSet->SetRecNo(2);
    ASSERT_NO_THROW(DataSet->Delete());
    EXPECT_EQ(sum->Error, u"");
    EXPECT_EQ(sum->SumValue, FooterCurr(6));
    EXPECT_EQ(avg->SumValue, FooterCurr(3));
    EXPECT_EQ(count->SumValue, FooterCurr(2));
  }
}

// Values an amount holds whose total does not: the addition fails the sum, not the scan.
TEST_F(FooterSumsTest, ATotalPastWhatAnAmountHoldsFailsItsSumOnly) {
  // The full total would be 9e14, which fits, but the running total reaches 1.8e15 after the
  // second record, past the limit of about 9.22e14. The sum fails there even though the third
  // value would bring it back into range.
  Fill({9e14, 9e14, -9e14});
  TDBSum* sum = AddSum(goSum, u"v");
  TDBSum* count = AddSum(goCount, u"");
  ASSERT_NO_THROW(Start());
  EXPECT_EQ(rtl::StringToUtf8(sum->Error), "Floating point overflow");
  EXPECT_EQ(count->SumValue, FooterCurr(3));
  // Now 9e14 + 1 - 9e14 = 1, and no step leaves the range, so the sum recovers.
  ASSERT_NO_THROW(Edit(2, 1.0));
  EXPECT_EQ(sum->Error, u"");
  EXPECT_EQ(sum->SumValue, FooterCurr(1));
  // A post that takes the total past the range fails it there.
  ASSERT_NO_THROW(Edit(3, 9e14));
  EXPECT_EQ(rtl::StringToUtf8(sum->Error), "Floating point overflow");
}

TEST_F(FooterSumsTest, FilterChangeIsNoticedAtTheNextScroll) {
  Fill({1.0, 2.0, 4.0});
  TDBSum* sum = AddSum(goSum, u"v");
  Start();
  // The filter text alone changes nothing while filtering is off, so the sum stays at 1 + 2 + 4 =
  // 7. Once it is on, the move to the first record triggers the recalculation: 2 + 4 = 6, then 4
  // under the narrower filter.
  DataSet->SetFilter(u"k > 1");
  EXPECT_EQ(sum->SumValue, FooterCurr(7));
  DataSet->SetFiltered(true);
  DataSet->First();
  EXPECT_EQ(sum->SumValue, FooterCurr(6));
  DataSet->SetFilter(u"k > 2");
  DataSet->First();
  EXPECT_EQ(sum->SumValue, FooterCurr(4));
}

TEST_F(FooterSumsTest, CloseClearsAndReopenRecalculates) {
  Fill({1.0, 2.0});
  TDBSum* sum = AddSum(goSum, u"v");
  Start();
  DataSet->Close();
  EXPECT_EQ(sum->SumValue, FooterCurr(0));
  // No call to RecalcAll here: the producer stays hooked through the close and scans again from
  // the dataset's open event.
  DataSet->Open();
  EXPECT_EQ(sum->SumValue, FooterCurr(3));
}

TEST_F(FooterSumsTest, HandlerOrderWithTheDatasetsOwnHandlers) {
  Fill({1.0, 2.0});
  AddSum(goSum, u"v");
  // Builds a handler that only logs its name. These are installed before Start, so the producer
  // finds them in place when it hooks the dataset and has to call them itself.
  auto saved = [&](const char* Name) {
    return db::TDataSetNotifyEvent([this, Name](db::TDataSet*) { Log.push_back(std::string("saved ") + Name); });
  };
  DataSet->SetAfterPost(saved("AfterPost"));
  DataSet->SetBeforeDelete(saved("BeforeDelete"));
  DataSet->SetAfterScroll(saved("AfterScroll"));
  DataSet->SetAfterOpen(saved("AfterOpen"));
  DataSet->SetAfterClose(saved("AfterClose"));
  DataSet->SetAfterEdit(saved("AfterEdit"));
  Producer->SumListChanged = [&](rtl::TObject*) { Log.push_back("notice"); };
  Start();

  struct Case {
    const char* Name;
    std::function<void()> Action;
    std::vector<std::string> Expected;
  };
  // The cases run in order on one dataset, each starting where the last one ended: the post leaves
  // record 1 current, the delete removes it, and the filter, close and open then work with the
  // single record left. Reordering them would change the expected logs. For a post, the notice
  // comes between the dataset's own AfterEdit and AfterPost handlers.
  const Case cases[] = {
      {"post", [&] { Edit(1, 5.0); }, {"saved AfterEdit", "notice", "saved AfterPost"}},
      {"delete", [&] { DataSet->Delete(); }, {"saved BeforeDelete", "notice", "saved AfterScroll"}},
      {"scroll after a filter change",
       [&] {
         DataSet->SetFilter(u"k > 0");
         DataSet->SetFiltered(true);
       },
       {"saved AfterScroll", "notice", "saved AfterScroll", "saved AfterScroll", "saved AfterScroll", "notice"}},
      {"close", [&] { DataSet->Close(); }, {"notice", "notice", "saved AfterClose"}},
      // The scan's own scrolls reach the saved handler but start no recalculation.
      {"open",
       [&] { DataSet->Open(); },
       {"notice", "saved AfterScroll", "saved AfterScroll", "saved AfterScroll", "notice", "saved AfterOpen",
        "saved AfterScroll"}},
  };
  for (const Case& c : cases) {
    Log.clear();
    c.Action();
    EXPECT_EQ(Log, c.Expected) << c.Name;
  }
}

TEST_F(FooterSumsTest, TheDatasetsAfterEditRunsAlsoWhileInactive) {
  Fill({1.0});
  int edits = 0;
  DataSet->SetAfterEdit([&](db::TDataSet*) { ++edits; });
  Start();
  // While its owner is loading, deactivating the producer does not unhook it. The dataset's own
  // AfterEdit handler can then be reached only through the producer, which must still pass the
  // event on, exactly once.
  Owner->IncludeState(rtl::csLoading);
  Producer->SetActive(false);  // the owner is loading: the handlers stay hooked
  EXPECT_TRUE(Producer->EventsOverloaded());
  DataSet->Edit();
  EXPECT_EQ(edits, 1);
  DataSet->Cancel();
  Owner->ExcludeState(rtl::csLoading);
}

TEST_F(FooterSumsTest, UnhookingPutsTheHandlersBack) {
  Fill({1.0});
  const db::TDataSetNotifyEvent own([](db::TDataSet*) {});
  DataSet->SetAfterPost(own);
  Start();
  // The producer's handler has taken the place of the dataset's own. After deactivation the very
  // same handler is back, and AfterEdit, which was empty before, is empty again.
  EXPECT_FALSE(DataSet->AfterPost() == own);
  Producer->SetActive(false);
  EXPECT_TRUE(DataSet->AfterPost() == own);
  EXPECT_FALSE(DataSet->AfterEdit());

  // Not onto a dataset being destroyed.
  Producer->SetActive(true);
  // With the destroying state set, the restore must only forget the hooks: the dataset's own
  // handler is not written back, yet the producer no longer counts itself as hooked.
  DataSet->IncludeState(rtl::csDestroying);
  Producer->RestoreDataSetEvents();
  EXPECT_FALSE(DataSet->AfterPost() == own);
  EXPECT_FALSE(Producer->EventsOverloaded());
  // Cleared again so that the fixture's teardown meets an ordinary dataset.
  DataSet->ExcludeState(rtl::csDestroying);
}

TEST_F(FooterSumsTest, TheMastersScrollRecalculates) {
  auto master = rtl::MakeOwned<db::TMemoryDataSet>(nullptr);
  master->FieldDefs()->Add(u"id", db::ftInteger);
  master->AddRecordData({rtl::Variant(1)});
  master->AddRecordData({rtl::Variant(2)});
  master->Open();
  auto masterSource = rtl::MakeOwned<db::TDataSource>(nullptr);
  masterSource->SetDataSet(master.get());
  // Linked before Start, so the producer finds the master when it attaches and can hook its
  // AfterScroll as well.
  DataSet->SetMasterSource(masterSource.get());
  Fill({1.0});
  AddSum(goSum, u"v");
  int recalcs = 0;
  Producer->OnRecalcAll = [&](rtl::TObject*) { ++recalcs; };
  Start();
  EXPECT_EQ(Producer->MasterDataset(), master.get());
  // Attaching has already recalculated, so the counter restarts here and the 1 below belongs to
  // the master's move alone.
  recalcs = 0;
  master->Next();
  EXPECT_EQ(recalcs, 1);
  Producer->SetActive(false);
  EXPECT_FALSE(master->AfterScroll());
  // The master and its source are locals and go before the fixture's dataset, so the link is cut
  // while both ends still exist.
  DataSet->SetMasterSource(nullptr);
}

TEST_F(FooterSumsTest, AMissingFieldStopsTheScanCleanly) {
  Fill({1.0});
  int notices = 0;
  Producer->SumListChanged = [&](rtl::TObject*) { ++notices; };
  Producer->SetDataSet(DataSet.get());
  // Attaching may give notices of its own; only those of the failing recalculation are to be
  // counted.
  notices = 0;
  try {
    AddSum(goSum, u"nope");
    FAIL() << "no raise";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(e.Message().find(u"nope"), rtl::String::npos);
  }
  // The scan disables the controls and marks the producer as changing; both must be undone when it
  // ends in an exception, or the dataset would stay frozen for its viewers.
  EXPECT_FALSE(DataSet->ControlsDisabled());
  EXPECT_FALSE(Producer->Changing);
  EXPECT_GE(notices, 2);  // the clearing, then the closing notice
}

TEST_F(FooterSumsTest, ExternalRecalcSkipsTheScan) {
  Fill({1.0, 2.0});
  TDBSum* sum = AddSum(goSum, u"v");
  Start();
  int before = 0;
  int after = 0;
  Producer->OnRecalcAll = [&](rtl::TObject*) { ++before; };
  Producer->OnAfterRecalcAll = [&](rtl::TObject*) { ++after; };
  // Switching this on recalculates once: OnRecalcAll is called so that someone else can supply the
  // sums, the old total of 3 is cleared to 0, and neither the scan nor the closing event follows.
  Producer->SetExternalRecalc(true);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(sum->SumValue, FooterCurr(0));
}

TEST_F(FooterSumsTest, VirtualRecordsOnAnUnsequencedDataset) {
  // The filter leaves k 1, 2, 4 and 5 and makes the dataset unsequenced, so the record count and
  // numbers have to come from the producer's list of bookmarks.
  Fill({1.0, 2.0, 3.0, 4.0, 5.0});
  DataSet->SetFilter(u"k <> 3");
  DataSet->SetFiltered(true);
  ASSERT_FALSE(DataSet->IsSequenced());
  AddSum(goCount, u"");
  Producer->SetVirtualRecords(true);
  Start();
  EXPECT_TRUE(Producer->IsSequenced());
  EXPECT_EQ(Producer->RecordCount(), 4);
  DataSet->Last();
  EXPECT_EQ(Producer->RecNo(), 4);
  Producer->SetRecNo(2);
  EXPECT_EQ(DataSet->FieldByName(u"k")->AsInteger(), 2);

  // Inserted before k 4 (the third visible record): it takes the third place.
  DataSet->Locate(u"k", rtl::Variant(4), {});
  // The visible order becomes 1, 2, 9, 4, 5: the new record is third and k 5 moves from fourth to
  // fifth.
  DataSet->Insert();
  DataSet->FieldByName(u"k")->SetValue(9);
  DataSet->Post();
  EXPECT_EQ(Producer->RecordCount(), 5);
  EXPECT_EQ(Producer->RecNo(), 3);
  DataSet->Locate(u"k", rtl::Variant(5), {});
  EXPECT_EQ(Producer->RecNo(), 5);
  // Each neighbouring pair must be strictly ascending in bookmark order, which also rules out a
  // bookmark entered twice.
  for (rtl::Integer i = 1; i < Producer->RecordCount(); ++i)
    EXPECT_LT(DataSet->CompareBookmarks(Producer->VirtualRecList()->GetItem(i - 1), Producer->VirtualRecList()->GetItem(i)), 0);

  // Removing k 2 leaves 1, 9, 4, 5, so the record with k 9 moves up from third to second.
  DataSet->Locate(u"k", rtl::Variant(2), {});
  DataSet->Delete();
  EXPECT_EQ(Producer->RecordCount(), 4);
  DataSet->Locate(u"k", rtl::Variant(9), {});
  EXPECT_EQ(Producer->RecNo(), 2);
}

// A dataset that hands out the new record's bookmark at insert time: the producer sees it
// in AfterInsert, with the record in the middle of the bookmark order.
TEST_F(FooterSumsTest, ARecordWithABookmarkAtInsertTakesItsSortedPlace) {
  Fill({1.0, 2.0, 3.0, 4.0, 5.0});
  DataSet->SetFilter(u"k <> 3");
  DataSet->SetFiltered(true);
  AddSum(goCount, u"");
  Producer->SetVirtualRecords(true);
  Start();
  DataSet->Locate(u"k", rtl::Variant(4), {});
  const db::TBookmark middle = DataSet->Bookmark();
  // Taking the bookmark of k 4 out by hand leaves 1, 2 and 5 in the list, so to the producer the
  // record looks newly inserted when the handler is called directly below. It must go back between
  // 2 and 5, as third of four.
  ASSERT_TRUE(Producer->VirtualRecList()->DeleteBookmark(middle));
  DataSet->Last();
  EXPECT_EQ(Producer->RecNo(), 3);  // the search starts far from the start
  DataSet->Locate(u"k", rtl::Variant(4), {});
  Producer->HandleAfterInsert(DataSet.get());
  EXPECT_EQ(Producer->RecordCount(), 4);
  EXPECT_EQ(Producer->RecNo(), 3);
  DataSet->Last();
  EXPECT_EQ(Producer->RecNo(), 4);
}

TEST_F(FooterSumsTest, TheInMemoryPathAsksTheTable) {
  auto table = rtl::MakeOwned<TFooterSumsDataSet>(nullptr);
  table->FieldDefs()->Add(u"v", db::ftFloat);
  table->AddRecordData({rtl::Variant(1.0)});
  table->Open();
  TDBSum* sum = AddSum(goSum, u"v");
  TDBSum* count = AddSum(goCount, u"v");
  TDBSum* avg = AddSum(goAvg, u"v");
  AddSum(goSum, u"");  // takes no part
  // Answers for the sum, the count and the average. The Null count must be read as 0, and the sum
  // without a field name must cause no request at all.
  table->AggregateAnswer = {rtl::Variant(12.5), rtl::Variant::Null(), rtl::Variant(2.25)};
  Producer->SetDataSet(table.get());
  // Attaching the dataset may already have asked the table, so the log is emptied to hold one
  // recalculation only: a fetch, then one aggregate for each of the three sums with a field.
  table->Log.clear();
  Producer->RecalcAll();
  EXPECT_EQ(table->Log, (std::vector<std::string>{"fetch -1", "aggregate v 0", "aggregate v 1", "aggregate v 2"}));
  EXPECT_EQ(sum->SumValue, FooterCurr(12.5));
  EXPECT_EQ(count->SumValue, FooterCurr(0));
  EXPECT_EQ(avg->SumValue, FooterCurr(2.25));
  // A total the table gives past what an amount holds fails its sum alone.
  table->AggregateAnswer = {rtl::Variant(1e308), rtl::Variant::Null(), rtl::Variant(2.25)};
  ASSERT_NO_THROW(Producer->RecalcAll());
  EXPECT_EQ(rtl::StringToUtf8(sum->Error), "Floating point overflow");
  EXPECT_EQ(sum->SumValue, FooterCurr(0));
  EXPECT_EQ(avg->Error, u"");
  EXPECT_EQ(avg->SumValue, FooterCurr(2.25));
  // The table is a local and the producer belongs to the fixture, so it is detached before the
  // table is destroyed.
  Producer->SetDataSet(nullptr);
}

}  // namespace
