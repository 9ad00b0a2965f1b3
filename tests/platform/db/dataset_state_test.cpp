// Dataset states, navigation and the Before/After events.

#include <utility>

#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

// Checks how the dataset changes state, moves, and reports both to its event handlers and links.
// For the order of events, RecordEvents hangs a noting handler on each event, the operations
// append to the shared Events list, and TakeEvents empties it between steps; RecordEvents
// therefore has to run before the first operation to be seen. The navigation tests compare the
// distance moved, the record number and Bof or Eof at the edges. The last tests call Close or Free
// from inside the dataset's own callbacks, expect a refusal by name, and then check that the
// dataset is still usable.
class DataSetStateTest : public DataSetTest {
 protected:
  std::vector<std::string> Events;

  // Every event handler notes its name.
  void RecordEvents() {
    // The handler keeps Name as a bare pointer, which holds because the callers below pass string
    // literals.
    auto note = [this](const char* Name) {
      return TDataSetNotifyEvent([this, Name](TDataSet*) { Events.push_back(Name); });
    };
    DataSet->SetBeforeOpen(note("BeforeOpen"));
    DataSet->SetAfterOpen(note("AfterOpen"));
    DataSet->SetBeforeClose(note("BeforeClose"));
    DataSet->SetAfterClose(note("AfterClose"));
    DataSet->SetBeforeInsert(note("BeforeInsert"));
    DataSet->SetAfterInsert(note("AfterInsert"));
    DataSet->SetBeforeEdit(note("BeforeEdit"));
    DataSet->SetAfterEdit(note("AfterEdit"));
    DataSet->SetBeforePost(note("BeforePost"));
    DataSet->SetAfterPost(note("AfterPost"));
    DataSet->SetBeforeCancel(note("BeforeCancel"));
    DataSet->SetAfterCancel(note("AfterCancel"));
    DataSet->SetBeforeDelete(note("BeforeDelete"));
    DataSet->SetAfterDelete(note("AfterDelete"));
    DataSet->SetBeforeScroll(note("BeforeScroll"));
    DataSet->SetAfterScroll(note("AfterScroll"));
    DataSet->SetOnNewRecord(note("OnNewRecord"));
  }
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> result;
    // Swapping empties Events in the same step, so each check sees only what happened since the
    // one before.
    result.swap(Events);
    return result;
  }
};

using Lines = std::vector<std::string>;

TEST_F(DataSetStateTest, StatesKeepTheClassicOrder) {
  EXPECT_LT(dsInactive, dsBrowse);
  EXPECT_LT(dsBrowse, dsEdit);
  EXPECT_LT(dsEdit, dsInsert);
  EXPECT_LT(dsInsert, dsSetKey);
  EXPECT_LT(dsSetKey, dsCalcFields);
  // The numbers themselves are pinned here: a value slipped in earlier would shift them even if
  // the relative order above still held.
  EXPECT_EQ(static_cast<int>(dsOpening), 12);
  EXPECT_EQ(static_cast<int>(deDisabledStateChange), 14);
}

TEST_F(DataSetStateTest, EventsRunInOrderAroundEachOperation) {
  AddRows(3);
  RecordEvents();
  DataSet->Open();
  // Opening ends with AfterScroll but has no BeforeScroll, as there is no record to leave yet.
  EXPECT_EQ(TakeEvents(), (Lines{"BeforeOpen", "AfterOpen", "AfterScroll"}));
  DataSet->Next();
  EXPECT_EQ(TakeEvents(), (Lines{"BeforeScroll", "AfterScroll"}));
  DataSet->Edit();
  EXPECT_EQ(TakeEvents(), (Lines{"BeforeEdit", "AfterEdit"}));
  DataSet->FieldByName(u"Name")->SetAsString(u"N");
  DataSet->Post();
  EXPECT_EQ(TakeEvents(), (Lines{"BeforePost", "AfterPost"}));
  DataSet->Insert();
  // OnNewRecord comes before AfterInsert, so the defaults it sets are in place when AfterInsert is
  // heard. The scroll pair wraps around both.
  EXPECT_EQ(TakeEvents(), (Lines{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
  DataSet->Cancel();
  // Dropping the new record fires no scroll events, although the cursor goes back to an existing
  // record, the one Delete then removes.
  EXPECT_EQ(TakeEvents(), (Lines{"BeforeCancel", "AfterCancel"}));
  DataSet->Delete();
  // The scroll events interleave with the delete events: BeforeScroll comes before AfterDelete,
  // and AfterScroll closes the sequence.
  EXPECT_EQ(TakeEvents(), (Lines{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
  DataSet->Close();
  EXPECT_EQ(TakeEvents(), (Lines{"BeforeClose", "AfterClose"}));
}

TEST_F(DataSetStateTest, EventHandlersAreReadableAndComparedByIdentity) {
  struct THolder {
    void Opened(TDataSet*) {}
  } holder;
  // Two handlers built separately from the same object and method compare equal, and an event with
  // no handler tests as false.
  const TDataSetNotifyEvent handler(&holder, &THolder::Opened);
  DataSet->SetAfterOpen(handler);
  EXPECT_TRUE(DataSet->AfterOpen() == TDataSetNotifyEvent(&holder, &THolder::Opened));
  EXPECT_FALSE(DataSet->BeforeOpen());
  // A handler saved, replaced and put back is the same handler.
  const TDataSetNotifyEvent saved = DataSet->AfterOpen();
  DataSet->SetAfterOpen(nullptr);
  DataSet->SetAfterOpen(saved);
  EXPECT_TRUE(DataSet->AfterOpen() == handler);
}

TEST_F(DataSetStateTest, NewRecordHandlerSetsDefaultsWithoutMarkingTheRecordModified) {
  AddRows(1);
  DataSet->SetOnNewRecord([](TDataSet* D) { D->FieldByName(u"City")->SetAsString(u"Default"); });
  DataSet->Open();
  DataSet->Append();
  EXPECT_EQ(DataSet->FieldByName(u"City")->AsString(), u"Default");
  // Values written by OnNewRecord do not count as a change. If they did, the CheckBrowseMode below
  // would post a record nobody filled in.
  EXPECT_FALSE(DataSet->Modified());
  // An unmodified insert is cancelled by the next move.
  DataSet->CheckBrowseMode();
  EXPECT_EQ(DataSet->State(), dsBrowse);
  EXPECT_EQ(DataSet->RecordCount(), 1);
  DataSet->Append();
  DataSet->FieldByName(u"ID")->SetAsInteger(2);
  EXPECT_TRUE(DataSet->Modified());
  DataSet->First();  // posts the modified one
  EXPECT_EQ(DataSet->RecordCount(), 2);
  // The city was never touched after Append, yet it is posted along with the ID that marked the
  // record modified.
  EXPECT_EQ(DataSet->Lookup(u"ID", 2, u"City"), rtl::Variant(u"Default"));
}

TEST_F(DataSetStateTest, EditIsANoOpWhileEditingAndInsertsIntoAnEmptyDataset) {
  DataSet->Open();
  EXPECT_TRUE(DataSet->IsEmpty());
  DataSet->Edit();  // nothing to edit: a new record
  EXPECT_EQ(DataSet->State(), dsInsert);
  DataSet->FieldByName(u"ID")->SetAsInteger(1);
  // Edit during an insert keeps the insert going, with the ID typed so far.
  DataSet->Edit();
  EXPECT_EQ(DataSet->State(), dsInsert);
  EXPECT_TRUE(DataSet->Modified());
  DataSet->Post();
  EXPECT_FALSE(DataSet->IsEmpty());
  DataSet->Edit();
  DataSet->FieldByName(u"Name")->SetAsString(u"kept");
  // A second Edit that loaded the record again would lose the text typed since the first.
  DataSet->Edit();
  EXPECT_EQ(Name(), u"kept");
  EXPECT_TRUE(DataSet->Modified());
}

TEST_F(DataSetStateTest, MoveByAnswersTheDistanceMovedAndSetsBofEof) {
  AddRows(5);
  DataSet->Open();
  EXPECT_TRUE(DataSet->Bof());
  EXPECT_EQ(DataSet->MoveBy(-1), 0);
  EXPECT_EQ(DataSet->MoveBy(3), 3);
  EXPECT_EQ(DataSet->RecNo(), 4);
  // From record 4 of 5 only one step is left, so asking for 10 answers 1 and sets Eof. In the same
  // way -10 from record 5 answers -4 and sets Bof.
  EXPECT_EQ(DataSet->MoveBy(10), 1);
  EXPECT_TRUE(DataSet->Eof());
  EXPECT_EQ(Id(), 5);
  EXPECT_EQ(DataSet->MoveBy(1), 0);
  EXPECT_EQ(DataSet->MoveBy(-10), -4);
  EXPECT_TRUE(DataSet->Bof());
  EXPECT_EQ(DataSet->MoveBy(0), 0);
  EXPECT_FALSE(DataSet->IsEmpty());
}

TEST_F(DataSetStateTest, RecNoReadsAndMovesAndRecordCountCountsRecords) {
  AddRows(8);
  DataSet->Open();
  EXPECT_EQ(DataSet->RecordCount(), 8);
  EXPECT_TRUE(DataSet->IsSequenced());
  DataSet->SetRecNo(6);
  EXPECT_EQ(Id(), 6);
  EXPECT_EQ(DataSet->RecNo(), 6);
  // Numbers out of range are clamped and not refused: 100 lands on record 8, and 0 on record 1.
  DataSet->SetRecNo(100);
  EXPECT_EQ(Id(), 8);
  DataSet->SetRecNo(0);
  EXPECT_EQ(Id(), 1);
  DataSet->Append();
  EXPECT_LE(DataSet->RecNo(), 0);  // the new record has no number yet
  DataSet->Cancel();
  // Append was called on record 1, but the cancel lands on record 8, the last one, and not where
  // the cursor stood before.
  EXPECT_EQ(DataSet->RecNo(), 8);
}

TEST_F(DataSetStateTest, DeleteLandsOnTheNextRecordOrThePriorOneAtTheEnd) {
  AddRows(3);
  DataSet->Open();
  DataSet->Next();
  // Of records 1, 2 and 3, deleting 2 lands on 3. Deleting 3, now the last, falls back to 1, and
  // deleting 1 leaves the dataset empty.
  DataSet->Delete();
  EXPECT_EQ(Id(), 3);
  DataSet->Delete();
  EXPECT_EQ(Id(), 1);
  DataSet->Delete();
  EXPECT_TRUE(DataSet->IsEmpty());
  EXPECT_EQ(DatabaseErrorText([&] { DataSet->Delete(); }), SDataSetEmpty);
}

TEST_F(DataSetStateTest, RefreshRereadsRecordsAddedMeanwhile) {
  AddRows(2);
  Attach(5);
  DataSet->Open();
  // The open dataset does not see these rows yet. The link has room for five records, so its count
  // of 2 comes from what was read and not from its size.
  AddRows(2);
  EXPECT_EQ(Link->RecordCount(), 2);
  Link->Take();
  DataSet->Refresh();
  EXPECT_EQ(Link->Take(), (Lines{"CheckBrowseMode", "DataSetChanged"}));
  EXPECT_EQ(Link->RecordCount(), 4);
  EXPECT_EQ(Id(), 1);
}

TEST_F(DataSetStateTest, FailedOpenLeavesTheDatasetClosed) {
  DataSet->SetAfterOpen([](TDataSet*) {});
  DataSet->SetBeforeOpen([](TDataSet*) { throw EDatabaseError(u"refused"); });
  EXPECT_THROW(DataSet->Open(), EDatabaseError);
  EXPECT_FALSE(DataSet->Active());
  DataSet->SetBeforeOpen(nullptr);
  // With BeforeOpen out of the way the opening gets as far as the fields, where one whose name the
  // data lacks stops it. The dataset has to end up inactive after this failure too.
  TField* orphan = rtl::Create<TIntegerField>(DataSet.get());
  orphan->SetFieldName(u"Missing");
  orphan->SetDataSet(DataSet.get());
  EXPECT_EQ(DatabaseErrorText([&] { DataSet->Open(); }), u"Field 'Missing' not found");
  EXPECT_FALSE(DataSet->Active());
  EXPECT_EQ(DataSet->State(), dsInactive);
}

TEST_F(DataSetStateTest, NoDatasetAnswersTheMemTableInterface) {
  // Starts as a pointer that is not null and is never followed, so the last check proves that a
  // refusal writes null.
  void* intf = reinterpret_cast<void*>(1);
  EXPECT_EQ(DataSet->QueryInterface(IID_IMemTableVd, &intf), rtl::E_NOINTERFACE);
  EXPECT_EQ(intf, nullptr);
}

// A handler of the dataset's own record fetch (the record filter, the calculated fields)
// that closes or frees the dataset is refused: the fetch still reads the buffers a close
// would free. The refusal names the dataset, and the dataset stays open and readable.
TEST_F(DataSetStateTest, CloseOrFreeFromItsOwnRecordFetchIsRefused) {
  AddRows(4);
  DataSet->SetName(u"People");
  // Persistent fields with one calculated field, so that the calculation runs.
  for (Integer i = 0; i < DataSet->FieldDefs()->Count(); ++i) DataSet->FieldDefs()->Items(i)->CreateField(DataSet.get());
  // The definitions above give only data fields, so the calculated one is made by hand. Its name
  // has to be set before SetDataSet, which refuses a field without one.
  TField* label = rtl::Create<TStringField>(DataSet.get());
  label->SetFieldName(u"Label");
  label->SetFieldKind(fkCalculated);
  label->SetDataSet(DataSet.get());
  enum TWhere { kFilter, kCalc };
  struct Case {
    TWhere Where;
    bool Free;
    const char16_t* Expected;
  };
  const Case cases[] = {
      {kFilter, false, u"People: Cannot close a dataset from its own record filter or calculated fields"},
      {kFilter, true, u"People: Cannot free a dataset from its own record filter or calculated fields"},
      {kCalc, false, u"People: Cannot close a dataset from its own record filter or calculated fields"},
      {kCalc, true, u"People: Cannot free a dataset from its own record filter or calculated fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Where == kFilter ? "filter" : "calc") + (c.Free ? " free" : " close"));
    // The handlers of the previous round refer to its locals, which are gone by now, so both are
    // taken off before the next Open could call them.
    DataSet->Close();
    DataSet->SetFiltered(false);
    DataSet->SetOnFilterRecord(nullptr);
    DataSet->SetOnCalcFields(nullptr);
    std::vector<String> refusals;
    bool once = true;
    auto takeAway = [&](TDataSet* D) {
      // The handler runs for record after record. The flag is spent before the attempt, so later
      // or nested calls return at once and each round gathers exactly one refusal.
      if (!std::exchange(once, false)) return;
      // The error is caught here, inside the handler, so the fetch that called it carries on and
      // Open can finish.
      refusals.push_back(DatabaseErrorText([&] { c.Free ? rtl::Free(D) : D->Close(); }));
    };
    if (c.Where == kFilter) {
      DataSet->SetOnFilterRecord([&](TDataSet* D, bool& Accept) {
        takeAway(D);
        Accept = true;
      });
      DataSet->SetFiltered(true);
    } else {
      DataSet->SetOnCalcFields(takeAway);
    }
    DataSet->Open();
    EXPECT_EQ(refusals, std::vector<String>{c.Expected});
    ASSERT_TRUE(DataSet->Active());
    // Reading all the records again shows that the refused call left no gap in what was fetched.
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
  }
  // A refusal the handler lets through leaves the move it came from; the dataset stays
  // usable, and a close outside the fetch goes through.
  DataSet->SetOnCalcFields(nullptr);
  DataSet->SetFiltered(false);
  DataSet->SetOnFilterRecord([](TDataSet* D, bool& Accept) {
    Accept = true;
    if (D->FieldByName(u"ID")->AsInteger() == 3) D->Close();
  });
  // This handler does not catch the refusal, so it comes out of whichever call first fetches the
  // record with ID 3, SetFiltered or Ids. Both are inside the lambda for that reason.
  EXPECT_FALSE(DatabaseErrorText([&] {
                 DataSet->SetFiltered(true);
                 Ids();
               }).empty());
  EXPECT_TRUE(DataSet->Active());
  DataSet->SetFiltered(false);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
  DataSet->Close();
  EXPECT_FALSE(DataSet->Active());
}

// A handler that hears the dataset's change through a data source may not free the dataset:
// the dataset's loop over its sources goes on after the handler. The refusal names it, and
// the dataset stays open; a free after the change goes through.
TEST_F(DataSetStateTest, FreeFromItsOwnChangeNotificationIsRefused) {
  AddRows(3);
  DataSet->SetName(u"People");
  DataSet->Open();
  rtl::Owned<TDataSource> source{rtl::Create<TDataSource>(nullptr)};
  source->SetDataSet(DataSet.get());
  std::vector<String> refusals;
  source->SetOnDataChange([&](rtl::TObject*, TField*) {
    // Catching the refusal here lets Next run to its end. The test for an empty list keeps later
    // notices from trying again.
    if (refusals.empty()) refusals.push_back(DatabaseErrorText([&] { rtl::Free(DataSet.get()); }));
  });
  DataSet->Next();
  EXPECT_EQ(refusals, std::vector<String>{u"People: Cannot free a dataset while it tells its controls of a change"});
  ASSERT_TRUE(DataSet->Active());
  EXPECT_EQ(DataSet->FieldByName(u"ID")->AsInteger(), 2);
  // The handler refers to refusals, which is declared after source and so destroyed before it.
  // Taking the handler off first keeps a late notice from reaching a dead list.
  source->SetOnDataChange(nullptr);
}

// Nor may a handler of the dataset's own events free it: the open, the post or the move that
// fires the event goes on after it. The refusal reaches the caller and the dataset stays.
TEST_F(DataSetStateTest, FreeFromItsOwnEventIsRefused) {
  AddRows(3);
  DataSet->SetName(u"People");
  std::vector<String> refusals;
  // The refusal is not caught in the handler, so it travels through the event to the caller of
  // Open, Next or Post, where it is recorded.
  const TDataSetNotifyEvent freeIt = [&](TDataSet* D) { rtl::Free(D); };
  DataSet->SetAfterOpen(freeIt);
  refusals.push_back(DatabaseErrorText([&] { DataSet->Open(); }));
  // Each handler comes off before the next step, so that a refusal can only come from the event
  // under test.
  DataSet->SetAfterOpen(nullptr);
  ASSERT_TRUE(DataSet->Active());
  DataSet->SetAfterScroll(freeIt);
  refusals.push_back(DatabaseErrorText([&] { DataSet->Next(); }));
  DataSet->SetAfterScroll(nullptr);
  DataSet->SetAfterPost(freeIt);
  DataSet->Edit();
  DataSet->FieldByName(u"ID")->SetAsInteger(20);
  refusals.push_back(DatabaseErrorText([&] { DataSet->Post(); }));
  DataSet->SetAfterPost(nullptr);
  const String refusal = u"People: Cannot free a dataset from one of its own events";
  EXPECT_EQ(refusals, (std::vector<String>{refusal, refusal, refusal}));
  // AfterPost runs once the record is stored, so the refusal raised there does not take back the
  // new ID.
  EXPECT_EQ(DataSet->FieldByName(u"ID")->AsInteger(), 20);
  EXPECT_EQ(DataSet->RecordCount(), 3);
}

}  // namespace
}  // namespace db::testing
