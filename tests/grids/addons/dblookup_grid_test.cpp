// The lookup grid: binding to the list and to the edited table, the key and the selected
// item, and the incremental search.
#include "grids/addons/dblookup_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/db/db_errors.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/scope.h"
#include "tests/grids/addons/lookup_grid_fixture.h"
#include "grids/dbgrid/columns/columns.h"

namespace vd_test {
namespace {

// Counts the reactions an equal write must not start.
class TCountingLookupGrid : public vd::TDBLookupGridVd {
  RTL_CLASS(TCountingLookupGrid, vd::TDBLookupGridVd)
 public:
  explicit TCountingLookupGrid(rtl::TComponent* AOwner) : vd::TDBLookupGridVd(AOwner) {}
  // Each override counts the call and then hands it to the base, so the grid reacts just as an
  // uncounted one would.
  void KeyValueChanged() override {
    ++KeyChanges;
    vd::TDBLookupGridVd::KeyValueChanged();
  }
  void UpdateDataFields() override {
    ++DataFieldUpdates;
    vd::TDBLookupGridVd::UpdateDataFields();
  }
  void UpdateListFields() override {
    ++ListFieldUpdates;
    vd::TDBLookupGridVd::UpdateListFields();
  }
  int KeyChanges = 0;
  int DataFieldUpdates = 0;
  int ListFieldUpdates = 0;
};

// Adds a way to compare database errors by their text. The tests for searching and for columns
// build on it in turn.
class LookupGridTest : public TLookupGridTest {
 protected:
  // The message of the database error Action raises; empty when it raises none.
  template <class F>
  static std::string DatabaseErrorOf(F Action) {
    // Just db::EDatabaseError is caught. An exception of another type leaves the helper and fails
    // the test, so it cannot pass for "no error".
    try {
      Action();
    } catch (const db::EDatabaseError& E) {
      return rtl::StringToUtf8(E.Message());
    }
    return {};
  }
};

// No edited table is bound here, so the key comes from SetKeyValue alone. Setting it has to move
// the list's own cursor to the record with Id 4, and the text is then read from that record.
TEST_F(LookupGridTest, AKeyValueSelectsItsRecordAndItsText) {
  auto* grid = MakeListGrid();
  ASSERT_TRUE(grid->ListActive());
  grid->SetKeyValue(4);
  EXPECT_EQ(ListId(), rtl::Variant(4));
  EXPECT_EQ(grid->SelectedItem(), u"Carter");
  EXPECT_TRUE(grid->KeyRowVisible());
  // Row counts from the top of the grid, RecordIndex from the first data row. With one row above
  // the data and the record at index 3, Row would be 4.
  EXPECT_EQ(grid->Row(), grid->TopDataOffset() + grid->RecordIndex());
}

TEST_F(LookupGridTest, TheGridKnowsWhereTheListStandsAfterEveryMove) {
  auto* grid = MakeListGrid();
  List->First();
  EXPECT_EQ(grid->RecordIndex(), 0);
  // The grid's count has to be the link's count, because RecordIndex is a position among the
  // link's records.
  EXPECT_EQ(grid->ListRecordCount(), grid->ListLink()->RecordCount());
  EXPECT_GT(grid->ListRecordCount(), 1);
  // No key and the list at its start: nothing is selected.
  EXPECT_FALSE(grid->KeySelected());
  // Two steps from index 0 give index 2. The selection then comes from the list's position alone,
  // since the key is still Null when it is checked below.
  List->Next();
  List->Next();
  EXPECT_EQ(grid->RecordIndex(), grid->ListLink()->ActiveRecord());
  EXPECT_EQ(grid->RecordIndex(), 2);
  EXPECT_TRUE(grid->KeySelected());
  // The key does not follow a move of the list it did not make.
  EXPECT_TRUE(rtl::VarIsNull(grid->KeyValue()));
  // Closing must put both the index and the count back to 0, or the grid would go on naming a row
  // of a list that has no records open.
  List->Close();
  EXPECT_FALSE(grid->ListActive());
  EXPECT_EQ(grid->RecordIndex(), 0);
  EXPECT_EQ(grid->ListRecordCount(), 0);
  List->Open();
  EXPECT_TRUE(grid->ListActive());
}

// The index picks from the semicolon-separated names, counting from 0: "Name;Fee" with 1 gives
// Fee. An index out of range, such as 2 or -1 here, falls back to the first name, and an empty
// list field falls back to the key field, Id.
TEST_F(LookupGridTest, ListFieldAndItsIndexChooseTheShownAndSearchedField) {
  struct TCase {
    const char16_t* ListField;
    int Index;
    const char16_t* Expected;
  };
  const TCase cases[] = {
      {u"Name", 0, u"Name"},       {u"Name;Fee", 1, u"Fee"}, {u"Name;Fee", 2, u"Name"},
      {u"Name;Fee", -1, u"Name"}, {u"", 0, u"Id"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.ListField) + " / " + std::to_string(c.Index));
    auto* grid = MakeGrid();
    // The index is given before there is a list or a field to apply it to, so the grid has to keep
    // it until SetListField resolves the names.
    grid->SetListFieldIndex(c.Index);
    grid->SetListSource(ListSource.get());
    grid->SetKeyField(u"Id");
    grid->SetListField(c.ListField);
    ASSERT_NE(grid->CurListField(), nullptr);
    EXPECT_EQ(grid->CurListField()->FieldName(), c.Expected);
    EXPECT_EQ(grid->KeyField(), u"Id");
    // The key fields depend on KeyField alone. Whatever the list field and its index choose, there
    // is one key field, Id.
    ASSERT_EQ(grid->KeyFields().size(), 1u);
    EXPECT_EQ(grid->KeyFields()[0]->FieldName(), u"Id");
  }
}

// No list is bound in this test: the array key is built from the edited record alone, in the order
// in which DataField names the fields.
TEST_F(LookupGridTest, TwoDataFieldsMakeTheKeyAnArrayOfBoth) {
  OpenVisits({{rtl::Variant(3), rtl::Variant(7)}});
  auto* grid = MakeGrid();
  grid->SetDataSource(VisitsSource.get());
  grid->SetDataField(u"DoctorId;RoomId");
  EXPECT_FALSE(grid->LookupMode());
  EXPECT_EQ(grid->MasterFieldNames(), u"DoctorId;RoomId");
  ASSERT_TRUE(rtl::VarIsArray(grid->KeyValue()));
  EXPECT_EQ(grid->KeyValue()[0], rtl::Variant(3));
  EXPECT_EQ(grid->KeyValue()[1], rtl::Variant(7));
  // The key follows the master fields of the edited record.
  Visits->Edit();
  // The new value is neither posted nor followed by a move. The change of the field by itself must
  // refresh the key, from 7 to 8 in its second element.
  Visits->FieldByName(u"RoomId")->SetValue(8);
  EXPECT_EQ(grid->KeyValue()[1], rtl::Variant(8));
}

// Key fields and data fields pair up by position: Id with DoctorId, Fee with RoomId. The visit (3,
// 30) therefore finds the doctor with Id 3 and Fee 30, Abbott.
TEST_F(LookupGridTest, AKeyOfTwoFieldsLocatesByBothAndOnlyByAsManyValues) {
  OpenVisits({{rtl::Variant(3), rtl::Variant(30)}});
  auto* grid = MakeListGrid();
  grid->SetKeyField(u"Id;Fee");
  grid->SetDataSource(VisitsSource.get());
  grid->SetDataField(u"DoctorId;RoomId");
  EXPECT_EQ(ListId(), rtl::Variant(3));
  EXPECT_EQ(grid->SelectedItem(), u"Abbott");
  EXPECT_TRUE(grid->KeyRowVisible());
  struct TCase {
    const char* Name;
    rtl::Variant Key;
    const char16_t* Item;
  };
  // A key matches when it has one value for each key field and one record holds them all. Id 5
  // goes with Fee 50, so (5, 60) finds nothing. A key with too few or too many values finds
  // nothing either, even though its leading 5 is an Id in the list.
  const TCase cases[] = {
      {"both values of a record", rtl::VarArrayOf({rtl::Variant(5), rtl::Variant(50)}), u"Abel"},
      {"values of no one record", rtl::VarArrayOf({rtl::Variant(5), rtl::Variant(60)}), u""},
      {"one value for two fields", rtl::Variant(5), u""},
      {"three values for two fields", rtl::VarArrayOf({rtl::Variant(5), rtl::Variant(50), rtl::Variant(1)}), u""},
  };
  // A second grid without an edited table takes the keys directly, so none of them is written into
  // the visit.
  auto* unbound = MakeListGrid();
  unbound->SetKeyField(u"Id;Fee");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    unbound->SetKeyValue(c.Key);
    EXPECT_EQ(unbound->SelectedItem(), c.Item);
  }
}

// Doctor is a lookup field whose key is kept in DoctorId. Naming it as the data field gives the
// grid its list, key and shown field, with no list property set by the test.
TEST_F(LookupGridTest, ALookupFieldBindsTheListUntilTheDataFieldNamesAnotherField) {
  OpenVisits({{rtl::Variant(5), rtl::Variant(1)}});
  auto* grid = MakeGrid();
  grid->SetDataSource(VisitsSource.get());
  grid->SetDataField(u"Doctor");
  ASSERT_TRUE(grid->LookupMode());
  EXPECT_TRUE(grid->ListActive());
  // ListSource and KeyField go on reading as unset although the list link has a data set. The
  // binding made through the lookup field is kept apart from the properties a user sets.
  EXPECT_EQ(grid->ListSource(), nullptr);
  EXPECT_EQ(grid->KeyField(), u"");
  EXPECT_EQ(grid->ListLink()->DataSet(), List.get());
  // The master field is the one that stores the key, DoctorId, not the lookup field named in
  // DataField.
  EXPECT_EQ(grid->MasterFieldNames(), u"DoctorId");
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(5));
  EXPECT_EQ(grid->SelectedItem(), u"Abel");
  // The lookup field's result field, Name, gets a column without ListField being set.
  ASSERT_EQ(grid->Columns()->Count(), 1);
  EXPECT_EQ(grid->Columns()->Columns(0)->FieldName(), u"Name");

  // The key the user picks goes into the edited record, and comes back from it.
  grid->SelectKeyValue(2);
  EXPECT_EQ(Visits->FieldByName(u"DoctorId")->Value(), rtl::Variant(2));
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(2));
  EXPECT_EQ(grid->SelectedItem(), u"Baker");

  // DoctorId is an ordinary field, so the list goes away with the lookup binding. The key stays 2
  // because it is read from the same field of the same visit as before.
  grid->SetDataField(u"DoctorId");
  EXPECT_FALSE(grid->LookupMode());
  EXPECT_FALSE(grid->ListActive());
  EXPECT_EQ(grid->ListLink()->DataSource(), nullptr);
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(2));
}

// Only a data field that is one lookup field and nothing more binds the list through it;
// any other makes the grid leave that binding.
TEST_F(LookupGridTest, LookupModeIsOneLookupFieldAlone) {
  OpenVisits({{rtl::Variant(5), rtl::Variant(1)}});
  struct TCase {
    const char16_t* DataField;
    bool Lookup;
  };
  // The position of the lookup field makes no difference: paired with RoomId, before or after it,
  // it no longer binds a list.
  const TCase cases[] = {
      {u"Doctor", true}, {u"Doctor;RoomId", false}, {u"RoomId;Doctor", false}, {u"DoctorId", false}, {u"", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.DataField));
    // Each data field is tried on a fresh grid and on one that was in lookup mode just before. The
    // second pass shows whether a list link left from the earlier binding survives.
    for (const bool fromLookup : {false, true}) {
      auto* grid = MakeGrid();
      grid->SetDataSource(VisitsSource.get());
      if (fromLookup) grid->SetDataField(u"Doctor");
      grid->SetDataField(c.DataField);
      EXPECT_EQ(grid->LookupMode(), c.Lookup) << (fromLookup ? "after the lookup field" : "at first");
      EXPECT_EQ(grid->ListActive(), c.Lookup);
      EXPECT_EQ(grid->ListLink()->DataSet(), c.Lookup ? List.get() : nullptr);
    }
  }
}

TEST_F(LookupGridTest, AnEqualWriteStartsNothing) {
  OpenVisits({{rtl::Variant(5), rtl::Variant(1)}});
  auto* grid = MakeListGrid<TCountingLookupGrid>();
  grid->SetDataSource(VisitsSource.get());
  grid->SetDataField(u"DoctorId");
  // Binding the grid runs these same reactions, so the counters start from 0 only after the setup
  // is done.
  grid->KeyChanges = grid->DataFieldUpdates = grid->ListFieldUpdates = 0;
  // The key is already 5, read from the visit, and the three names below are the ones the grid was
  // bound with. All four writes are therefore equal ones.
  grid->SetKeyValue(5);
  grid->SetDataField(u"DoctorId");
  grid->SetKeyField(u"Id");
  grid->SetListField(u"Name");
  EXPECT_EQ(grid->KeyChanges, 0);
  EXPECT_EQ(grid->DataFieldUpdates, 0);
  EXPECT_EQ(grid->ListFieldUpdates, 0);
  // Each real change starts its own.
  grid->SetListField(u"Name;Fee");
  grid->SetKeyValue(6);
  // One new list field must mean exactly one list update. For the key there is just a lower bound:
  // the change from 5 to 6 has to react, and further reactions on the way are left open.
  EXPECT_EQ(grid->ListFieldUpdates, 1);
  EXPECT_GE(grid->KeyChanges, 1);
}

TEST_F(LookupGridTest, WhetherTheKeyCanBeChanged) {
  OpenVisits({{rtl::Variant(5), rtl::Variant(1)}});
  struct TCase {
    const char* Name;
    bool List;
    bool ReadOnly;
    const char16_t* DataField;  // nullptr: no edited source
    bool MasterReadOnly;
    bool Expected;
  };
  // The key can change when there is a list, the grid is not read-only, and either no edited
  // source is bound or its master fields can all be written. A source with an empty data field has
  // no master field to write to, and one read-only field of two, RoomId here, is enough to refuse.
  const TCase cases[] = {
      {"no list", false, false, nullptr, false, false},
      {"read-only grid", true, true, nullptr, false, false},
      {"no edited source", true, false, nullptr, false, true},
      {"edited source without data field", true, false, u"", false, false},
      {"master field read-only", true, false, u"DoctorId;RoomId", true, false},
      {"master fields writable", true, false, u"DoctorId;RoomId", false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The field belongs to the fixture's table and is shared by the cases, so the flag is written
    // each time. The last case needs it cleared after the one before has set it.
    Visits->FieldByName(u"RoomId")->SetReadOnly(c.MasterReadOnly);
    auto* grid = c.List ? MakeListGrid() : MakeGrid();
    grid->SetReadOnly(c.ReadOnly);
    // A null data field leaves the grid without an edited source, while an empty one binds the
    // source and names no field. The two give opposite answers, so they must not be merged.
    if (c.DataField != nullptr) {
      grid->SetDataSource(VisitsSource.get());
      grid->SetDataField(c.DataField);
    }
    EXPECT_EQ(grid->CanModifyKey(), c.Expected);
  }
}

TEST_F(LookupGridTest, TheDatabaseErrorsReachTheCaller) {
  OpenVisits({{rtl::Variant(5), rtl::Variant(1)}});
  // The list's own source is also given as the edited source. That alone raises nothing; the
  // circle is refused once a data field is named.
  auto* circular = MakeListGrid();
  circular->SetDataSource(ListSource.get());
  EXPECT_EQ(DatabaseErrorOf([&] { circular->SetDataField(u"Fee"); }), "Circular datalinks are not allowed");

  // In lookup mode the key field and the list source come from the lookup field, so writing either
  // one is refused.
  auto* lookup = MakeGrid();
  lookup->SetDataSource(VisitsSource.get());
  lookup->SetDataField(u"Doctor");
  EXPECT_EQ(DatabaseErrorOf([&] { lookup->SetKeyField(u"Id"); }), "Property already defined by lookup field");
  EXPECT_EQ(DatabaseErrorOf([&] { lookup->SetListSource(ListSource.get()); }),
            "Property already defined by lookup field");

  auto* fixed = MakeGrid();
  // With the edited link's source marked as fixed, the grid refuses a list source of its own.
  fixed->LookupDataLink()->SetDataSourceFixed(true);
  EXPECT_EQ(DatabaseErrorOf([&] { fixed->SetListSource(ListSource.get()); }), "Operation not allowed in a DBCtrlGrid");

  auto* missing = MakeListGrid();
  // The message quotes the whole list field as it was given, not just the missing name Room.
  EXPECT_EQ(DatabaseErrorOf([&] { missing->SetListField(u"Name;Room"); }), "Field 'Name;Room' not found");
  // The grid stays usable, its list inactive until the name is mended.
  EXPECT_FALSE(missing->ListActive());
  missing->SetListField(u"Name");
  EXPECT_TRUE(missing->ListActive());
}

// With ShowIfNotInKeyList set, the unknown key 999 selects the special row. Without it nothing is
// selected and the item text is empty.
TEST_F(LookupGridTest, AKeyAbsentFromTheListSelectsTheSpecialRowOnlyWhenItShowsForSuch) {
  for (bool showIfNotInKeyList : {true, false}) {
    SCOPED_TRACE(showIfNotInKeyList);
    auto* grid = MakeListGrid();
    grid->SpecRow()->SetCellsText(u"(nobody)");
    grid->SpecRow()->SetShowIfNotInKeyList(showIfNotInKeyList);
    grid->SpecRow()->SetVisible(true);
    // A known key comes first so that the list stands away from its start. Afterwards 7 means the
    // list was left where it was and 1 means it was sent back; from record 1 the two could not be
    // told apart.
    grid->SetKeyValue(7);
    ASSERT_EQ(grid->SelectedItem(), u"Evans");
    grid->SetKeyValue(999);
    EXPECT_EQ(grid->SpecRow()->Selected(), showIfNotInKeyList);
    EXPECT_EQ(grid->SelectedItem(), showIfNotInKeyList ? u"(nobody)" : u"");
    // Without the special row to show for it the list goes back to its first record.
    EXPECT_EQ(ListId(), rtl::Variant(showIfNotInKeyList ? 7 : 1));
    // In both passes no data row may claim the key, even when the list still stands on Evans.
    EXPECT_FALSE(grid->KeyRowVisible());
  }
}

TEST_F(LookupGridTest, TheSpecialRowsValueIsAKeyOfItsOwn) {
  auto* grid = MakeListGrid();
  grid->SpecRow()->SetCellsText(u"(nobody)");
  // Showing for unknown keys is switched off, so the special row can be selected below only
  // because the key equals its own Value, 0.
  grid->SpecRow()->SetShowIfNotInKeyList(false);
  grid->SpecRow()->SetValue(0);
  grid->SpecRow()->SetVisible(true);
  grid->SetKeyValue(0);
  EXPECT_TRUE(grid->SpecRow()->Selected());
  EXPECT_EQ(grid->SelectedItem(), u"(nobody)");
  // A key found in the list has to take the selection away from the special row again.
  grid->SetKeyValue(2);
  EXPECT_FALSE(grid->SpecRow()->Selected());
  EXPECT_EQ(grid->SelectedItem(), u"Baker");
}

// A list that counts its searches.
class TCountingListVd : public db::TMemoryDataSet {
  RTL_CLASS(TCountingListVd, db::TMemoryDataSet)
 public:
  explicit TCountingListVd(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner) {}
  // Counts the call before passing it on, so a search that finds nothing is counted like one that
  // succeeds.
  bool Locate(const rtl::String& KeyFields, const rtl::Variant& KeyValues, db::TLocateOptions Options) override {
    ++Locates;
    return db::TMemoryDataSet::Locate(KeyFields, KeyValues, Options);
  }
  int Locates = 0;
};

// One search per key matters because a search may walk the whole list. The special row is visible
// here, and working out whether it is selected must not cost a second search.
TEST_F(LookupGridTest, OneKeyOrOneTypedCharacterSearchesTheListOnce) {
  rtl::Owned<TCountingListVd> list{rtl::Create<TCountingListVd>(nullptr)};
  rtl::Owned<db::TDataSource> source{rtl::Create<db::TDataSource>(nullptr)};
  list->FieldDefs()->Add(u"Id", db::ftInteger);
  list->FieldDefs()->Add(u"Name", db::ftString, 40);
  // The Ids run from 1 to 200 with the names "Doctor 1" to "Doctor 200". Key 150 is therefore
  // present and 1000 is not.
  for (int i = 0; i < 200; ++i)
    list->AddRecordData({rtl::Variant(i + 1), rtl::Variant(u"Doctor " + rtl::Utf8ToString(std::to_string(i + 1)))});
  source->SetDataSet(list.get());
  list->Open();
  auto* grid = MakeGrid();
  grid->SpecRow()->SetVisible(true);
  grid->SetListSource(source.get());
  grid->SetKeyField(u"Id");
  grid->SetListField(u"Name");
  struct TCase {
    const char* Name;
    std::function<void()> Action;
    rtl::Variant Key;
  };
  // The cases run in order on one grid. A missing key is kept as the grid's key after a single
  // failed search. The typed "d" matches every name regardless of case, and the first record wins,
  // which gives key 1.
  const TCase cases[] = {
      {"a key of the list", [&] { grid->SetKeyValue(150); }, rtl::Variant(150)},
      {"a key missing from it", [&] { grid->SetKeyValue(1000); }, rtl::Variant(1000)},
      {"a typed character", [&] { grid->ProcessSearchKey(U'd'); }, rtl::Variant(1)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Binding the list and the case before may have searched as well, so the count starts again
    // for each action.
    list->Locates = 0;
    c.Action();
    EXPECT_EQ(list->Locates, 1);
    EXPECT_EQ(grid->KeyValue(), c.Key);
  }
  // The source and the list are locals that end with this test, and the grid is not freed here. It
  // lets go of them first.
  grid->SetListSource(nullptr);
}

// --- The incremental search.

class LookupGridSearchTest : public LookupGridTest {
 protected:
  // Sends the characters one after another without moving the test clock, so they all join one
  // search text.
  void Type(vd::TDBLookupGridVd* Grid, const std::u32string& Text) {
    for (char32_t c : Text) Grid->ProcessSearchKey(c);
  }
};

// The pause is measured from the previous key, not from the first: "e" comes 2010 after the first
// "a" and still extends the text. A pause of exactly 2000 goes on, while 2001 starts again.
TEST_F(LookupGridSearchTest, CharactersWithinTwoSecondsSearchOnAndLaterOnesStartAgain) {
  auto* grid = MakeListGrid();
  struct TStep {
    std::uint64_t Pause;
    char32_t Key;
    const char16_t* Text;
    int Id;
  };
  // "Adams" 1, "Baker" 2, "Abbott" 3, "Carter" 4, "Abel" 5.
  const TStep steps[] = {
      {0, U'a', u"a", 1},    {2000, U'B', u"aB", 3}, {10, U'e', u"aBe", 5}, {10, U'x', u"aBe", 5},
      {2001, U'b', u"b", 2}, {0, 8, u"", 2},         {0, U'c', u"c", 4},    {0, 27, u"", 4},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(rtl::StringToUtf8(s.Text));
    // The clock moves before the key is sent, so Pause is the time since the key of the step
    // before.
    H.Advance(s.Pause);
    grid->ProcessSearchKey(s.Key);
    EXPECT_EQ(grid->SearchText(), s.Text);
    EXPECT_EQ(grid->KeyValue(), rtl::Variant(s.Id));
    EXPECT_EQ(ListId(), rtl::Variant(s.Id));
  }
}

TEST_F(LookupGridSearchTest, TheTickDifferenceHoldsAcrossTheWrap) {
  auto* grid = MakeListGrid();
  grid->ProcessSearchKey(U'a');
  // The last search key seen just before the tick wrapped, the next one just after it.
  vd::SearchTickCount = 0xFFFFFF00u + static_cast<std::uint32_t>(rtl::GetTickCount());
  grid->ProcessSearchKey(U'b');
  EXPECT_EQ(grid->SearchText(), u"ab");
}

TEST_F(LookupGridSearchTest, TheSearchTextStopsAtThirtyTwoCharacters) {
  // The three names are 30, 32 and 33 characters long, and each one begins with the whole of the
  // name before it.
  List->AppendRecord({rtl::Variant(100), rtl::Variant(rtl::String(30, u'q')), rtl::Variant(0)});
  List->AppendRecord({rtl::Variant(101), rtl::Variant(rtl::String(30, u'q') + u"rs"), rtl::Variant(0)});
  List->AppendRecord({rtl::Variant(102), rtl::Variant(rtl::String(30, u'q') + u"rst"), rtl::Variant(0)});
  auto* grid = MakeListGrid();
  // This types 33 characters. The 33rd, "t", must be ignored, so the search rests on the first
  // record starting with the 32 kept, Id 101. Had the "t" been taken, the key would be 102.
  Type(grid, std::u32string(30, U'q') + U"rst");
  EXPECT_EQ(grid->SearchText(), rtl::String(30, u'q') + u"rs");
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(101));
}

TEST_F(LookupGridSearchTest, ANumericListFieldIgnoresEveryKey) {
  auto* grid = MakeListGrid(u"Fee");
  grid->SetKeyValue(3);
  // A text is put in place beforehand so that an ignored key can be seen: a taken "4" would give
  // "44", and Backspace or Escape would empty it.
  grid->SetSearchText(u"4");
  for (char32_t key : {U'4', char32_t{8}, char32_t{27}}) {
    grid->ProcessSearchKey(key);
    EXPECT_EQ(grid->SearchText(), u"4");
    EXPECT_EQ(grid->KeyValue(), rtl::Variant(3));
  }
}

// The key is refused before anything is collected: the search text stays empty as well as the key
// Null.
TEST_F(LookupGridSearchTest, AGridThatCannotChangeTheKeyDoesNotSearch) {
  auto* grid = MakeListGrid();
  grid->SetReadOnly(true);
  grid->ProcessSearchKey(U'c');
  EXPECT_EQ(grid->SearchText(), u"");
  EXPECT_TRUE(rtl::VarIsNull(grid->KeyValue()));
}

// --- The columns and their cells of the special row.

class LookupGridColumnsTest : public LookupGridTest {
 protected:
  vd::TDBLookupGridVd* MakeThreeColumnGrid() {
    auto* grid = MakeListGrid(u"Name;Fee;Id");
    // EXPECT is used because the googletest ASSERT macros return without a value and cannot stand
    // in a function that returns one.
    EXPECT_EQ(grid->Columns()->Count(), 3);
    return grid;
  }
  // Index is the column's present position, so after a move the same index gives the cell of
  // another column.
  static vd::TGridColumnSpecCellVd* Cell(vd::TDBLookupGridVd* Grid, int Index) {
    return Grid->LookupColumn(Index)->SpecCell();
  }
};

TEST_F(LookupGridColumnsTest, ACellFollowsTheSpecialRowUntilGivenValuesOfItsOwn) {
  auto* grid = MakeThreeColumnGrid();
  grid->SpecRow()->SetCellsText(u"a;b;c");
  grid->SpecRow()->SetColor(gfx::clYellow);
  // The same cell object is kept through the whole test. Its text changes from "b" to "y" without
  // being fetched again, so what it follows is the special row's present state.
  vd::TGridColumnSpecCellVd* cell = Cell(grid, 1);
  EXPECT_EQ(cell->Text(), u"b");
  EXPECT_EQ(cell->Color(), gfx::clYellow);
  EXPECT_EQ(cell->ImageIndex(), -1);
  grid->SpecRow()->SetCellsText(u"x;y;z");
  EXPECT_EQ(cell->Text(), u"y");
  // Reading the font copies the special row's without making it the cell's own.
  grid->SpecRow()->Font()->SetSize(14);
  EXPECT_EQ(cell->Font()->Size(), 14);
  EXPECT_FALSE(cell->FontAssigned());

  // Each write makes that one value the cell's own. For the font, changing the object that Font()
  // returns is enough, with no separate assignment.
  cell->SetText(u"own");
  cell->SetColor(gfx::clAqua);
  cell->Font()->SetSize(9);
  grid->SpecRow()->SetCellsText(u"p;q;r");
  grid->SpecRow()->SetColor(gfx::clLime);
  grid->SpecRow()->Font()->SetSize(20);
  EXPECT_EQ(cell->Text(), u"own");
  EXPECT_EQ(cell->Color(), gfx::clAqua);
  EXPECT_EQ(cell->Font()->Size(), 9);
  EXPECT_TRUE(cell->TextAssigned() && cell->ColorAssigned() && cell->FontAssigned());
}

TEST_F(LookupGridColumnsTest, AssigningACellCopiesItsTextAndColourAndOnlyAnAssignedFont) {
  auto* grid = MakeThreeColumnGrid();
  grid->SpecRow()->SetCellsText(u"a;b;c");
  grid->SpecRow()->SetColor(gfx::clYellow);
  vd::TGridColumnSpecCellVd* source = Cell(grid, 0);
  vd::TGridColumnSpecCellVd* target = Cell(grid, 2);
  // The source cell has no values of its own yet. Its text "a" and the yellow are what it shows
  // from the special row, and the target receives them as assigned values. The font is left out
  // because the source has none assigned.
  target->Assign(source);
  EXPECT_EQ(target->Text(), u"a");
  EXPECT_EQ(target->Color(), gfx::clYellow);
  EXPECT_TRUE(target->TextAssigned());
  EXPECT_TRUE(target->ColorAssigned());
  EXPECT_FALSE(target->FontAssigned());
  // The copies are the target's own now: the special row no longer reaches them.
  grid->SpecRow()->SetCellsText(u"x;y;z");
  EXPECT_EQ(target->Text(), u"a");

  // Once the source has a font of its own, the same Assign carries it over.
  source->Font()->SetSize(15);
  target->Assign(source);
  EXPECT_TRUE(target->FontAssigned());
  EXPECT_EQ(target->Font()->Size(), 15);
}

// ListFieldIndex has to follow the searched field, not the position. With index 1 on "Name;Fee;Id"
// the search is on Fee; moving Name from 0 to 2 gives "Fee;Id;Name", and the index must become 0.
TEST_F(LookupGridColumnsTest, MovingAColumnKeepsTheListFieldAndTheSpecialRowTextsWithIt) {
  struct TCase {
    const char* Name;
    int ListFieldIndex;
    int From;
    int To;
    const char16_t* ListField;
    int ExpectedIndex;
  };
  // Columns Name, Fee, Id.
  const TCase cases[] = {
      {"the first to the end, searching the fees", 1, 0, 2, u"Fee;Id;Name", 0},
      {"the first to the end, searching the names", 0, 0, 2, u"Fee;Id;Name", 2},
      {"the last to the front, searching the fees", 1, 2, 0, u"Id;Name;Fee", 2},
      {"the middle to the front, searching the ids", 2, 1, 0, u"Fee;Name;Id", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* grid = MakeThreeColumnGrid();
    grid->SetListFieldIndex(c.ListFieldIndex);
    // The grid already has "Name;Fee;Id", and writing an equal value starts nothing. Going through
    // another order first makes the second write a real change, so the fields are resolved again
    // with the new index.
    grid->SetListField(u"Fee;Id;Name");
    grid->SetListField(u"Name;Fee;Id");
    const rtl::String searched = grid->CurListField()->FieldName();
    // Texts holding the separator and quotes travel whole with their columns.
    grid->SpecRow()->SetCellsText(u"\"Dr; none\";\"say \"\"no\"\"\";-");
    // These are the cell texts once parsed: quotes round a text protect the semicolon inside it,
    // and a doubled quote within them stands for one.
    const rtl::String texts[] = {u"Dr; none", u"say \"no\"", u"-"};
    grid->Columns()->Columns(c.From)->SetIndex(c.To);
    EXPECT_EQ(grid->ListField(), c.ListField);
    EXPECT_EQ(grid->ListFieldIndex(), c.ExpectedIndex);
    ASSERT_NE(grid->CurListField(), nullptr);
    EXPECT_EQ(grid->CurListField()->FieldName(), searched);
    std::vector<rtl::String> expected(std::begin(texts), std::end(texts));
    const rtl::String moved = expected[static_cast<size_t>(c.From)];
    // Taking the text out before putting it back makes To its final position. From 0 to 2, the
    // texts 0, 1, 2 become 1, 2 and then 1, 2, 0.
    expected.erase(expected.begin() + c.From);
    expected.insert(expected.begin() + c.To, moved);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(grid->SpecRow()->GetCellText(i), expected[static_cast<size_t>(i)]);
      EXPECT_EQ(Cell(grid, i)->Text(), expected[static_cast<size_t>(i)]);
      // Columns and list fields must stay in step at every position, or a column would show one
      // field while the list field at its index named another.
      EXPECT_EQ(grid->Columns()->Columns(i)->FieldName(), grid->ListFields()->Items(i)->FieldName());
    }
  }
}

TEST_F(LookupGridColumnsTest, ColumnsMadeByHandShowTheirOwnFields) {
  auto* grid = MakeGrid();
  // Columns that exist before the list is bound are kept, so the binding creates none: the count
  // stays 2 although ListField has a single name.
  grid->Columns()->Add()->SetFieldName(u"Fee");
  grid->Columns()->Add()->SetFieldName(u"Name");
  grid->SetListSource(ListSource.get());
  grid->SetKeyField(u"Id");
  grid->SetListField(u"Name");
  ASSERT_EQ(grid->Columns()->Count(), 2);
  EXPECT_EQ(grid->Columns()->Columns(0)->Field(), List->FieldByName(u"Fee"));
  EXPECT_EQ(grid->Columns()->Columns(1)->Field(), List->FieldByName(u"Name"));
  // The searched field comes from ListField, not from the first column, which shows Fee.
  EXPECT_EQ(grid->CurListField(), List->FieldByName(u"Name"));
  // A hand-made column moves without rewriting the list fields, its special-row text along.
  grid->SpecRow()->SetCellsText(u"fee;name");
  grid->Columns()->Columns(0)->SetIndex(1);
  EXPECT_EQ(grid->ListField(), u"Name");
  EXPECT_EQ(grid->SpecRow()->CellsText(), u"name;fee");
  EXPECT_EQ(grid->Columns()->Columns(0)->FieldName(), u"Name");
}

TEST_F(LookupGridColumnsTest, AnAutomaticColumnKeepsTheWidthItIsGiven) {
  auto* grid = MakeThreeColumnGrid();
  // The field's width is remembered to show that sizing a column does not write through to the
  // shared field. Nor does it turn the automatic column into a stored one.
  const rtl::Integer displayWidth = List->FieldByName(u"Fee")->DisplayWidth();
  grid->Columns()->Columns(1)->SetWidth(77);
  EXPECT_EQ(grid->Columns()->Columns(1)->Width(), 77);
  EXPECT_EQ(List->FieldByName(u"Fee")->DisplayWidth(), displayWidth);
  EXPECT_FALSE(grid->Columns()->Columns(1)->Stored());
}

// --- Construction, options, the edited link's reactions and the messages.

TEST_F(LookupGridTest, ANewGridIsAFlatRowSelectingListWithoutAKey) {
  auto* grid = MakeGrid();
  // The qualified call reads the data grid's option set. An unqualified Options() on this class
  // gives the lookup grid's own, smaller set, checked two lines below.
  EXPECT_EQ(grid->TCustomDBGridVd::Options(), (vd::TDBGridOptions{vd::dgColLines, vd::dgRowSelect}));
  EXPECT_TRUE(grid->OptionsVd().Contains(vd::dghTraceColSizing));
  EXPECT_EQ(grid->Options(), vd::TDBLookupGridVdOptions{vd::dlgColLinesVd});
  EXPECT_TRUE(rtl::VarIsNull(grid->KeyValue()));
  EXPECT_FALSE(grid->TabStop());
  EXPECT_FALSE(grid->ReadOnly());
  EXPECT_TRUE(grid->Flat());
  EXPECT_TRUE(grid->DrawMemoText());
  EXPECT_EQ(grid->VTitleMargin(), 5);
  EXPECT_TRUE(grid->IsControlStyle(ui::csReplicatable));
  EXPECT_FALSE(grid->ParentColor());
  EXPECT_FALSE(grid->AutoFitColWidths());
  EXPECT_FALSE(grid->ListActive());
  EXPECT_EQ(grid->SelectedItem(), u"");
}

// Fails its making where asked: in the axis grid's part before the list's link is made, in
// the data grid's part after it, or after the lookup grid's own part.
enum class TMakingFailure { None, BeforeListLink, AfterListLink, AfterLookupPart };
// A namespace variable rather than a member: the overrides below run while the grid is still being
// made, before a test holds a pointer through which it could set anything.
TMakingFailure MakingFailure = TMakingFailure::None;

// A type of its own, so that EXPECT_THROW is not met by an error the library itself raises.
struct TMakingFailed {};

class TFailingLookupGrid : public vd::TDBLookupGridVd {
  RTL_CLASS(TFailingLookupGrid, vd::TDBLookupGridVd)
 public:
  explicit TFailingLookupGrid(rtl::TComponent* AOwner) : vd::TDBLookupGridVd(AOwner) {}
  void Construct() override {
    vd::TDBLookupGridVd::Construct();
    // Thrown after the inherited Construct has finished, so everything the lookup grid sets up has
    // to be taken down again.
    if (MakingFailure == TMakingFailure::AfterLookupPart) throw TMakingFailed();
  }
  // The base calls this creation method in the middle of its making, which gives a point to fail
  // while the grid is half built.
  vd::TAxisBarDefValuesVd* CreateAxisBarDefValues() override {
    if (MakingFailure == TMakingFailure::BeforeListLink) throw TMakingFailed();
    return vd::TDBLookupGridVd::CreateAxisBarDefValues();
  }
  vd::TDBGridSearchPanelVd* CreateSearchPanel() override {
    if (MakingFailure == TMakingFailure::AfterListLink) throw TMakingFailed();
    return vd::TDBLookupGridVd::CreateSearchPanel();
  }
};

// A grid leaves its owner as it goes, by itself or undone by a failed making, when the
// list's link is already gone or not made yet.
TEST_F(LookupGridTest, AGridGoesFromItsOwnerAloneAndAfterAFailedMaking) {
  const rtl::Integer owned = Form->ComponentCount();
  for (const TMakingFailure failure : {TMakingFailure::None, TMakingFailure::BeforeListLink,
                                       TMakingFailure::AfterListLink, TMakingFailure::AfterLookupPart}) {
    SCOPED_TRACE(static_cast<int>(failure));
    MakingFailure = failure;
    // Resets the variable however the pass ends, so no later grid of this class fails by a setting
    // left behind.
    auto end = rtl::ScopeExit([] { MakingFailure = TMakingFailure::None; });
    if (failure != TMakingFailure::None) {
      // The failed Create returns no pointer, so the test cannot free the grid. The count below
      // shows whether the undone grid took itself off the form.
      EXPECT_THROW(rtl::Create<TFailingLookupGrid>(Form), TMakingFailed);
    } else {
      // The grid that succeeds is bound to both sources before it is freed, so its end has to undo
      // live links as well.
      auto* grid = rtl::Create<TFailingLookupGrid>(Form);
      grid->SetParent(Form);
      grid->SetListSource(ListSource.get());
      grid->SetKeyField(u"Id");
      grid->SetListField(u"Name");
      grid->SetDataSource(VisitsSource.get());
      rtl::Free(grid);
    }
    EXPECT_EQ(Form->ComponentCount(), owned);
  }
  // The sources the freed grid was bound to serve the next one.
  auto* grid = MakeListGrid();
  grid->SetKeyValue(4);
  EXPECT_EQ(grid->SelectedItem(), u"Carter");
}

TEST_F(LookupGridTest, OptionsMapOntoTheDataGridsOptionSets) {
  using vd::dgColLines, vd::dgColumnResize, vd::dgRowLines, vd::dghAutoFitRowHeight, vd::dghAutoSortMarking,
      vd::dghMultiSortMarking;
  struct TCase {
    vd::TDBLookupGridVdOption Own;
    bool InOptions;  // else in OptionsVd
    // The options belong to two different enums, so the member is kept as an int, and InOptions
    // tells which type to cast it back to.
    int Member;
  };
  const TCase cases[] = {
      {vd::dlgColumnResizeVd, true, dgColumnResize},         {vd::dlgColLinesVd, true, dgColLines},
      {vd::dlgRowLinesVd, true, dgRowLines},                 {vd::dlgAutoSortMarkingVd, false, dghAutoSortMarking},
      {vd::dlgMultiSortMarkingVd, false, dghMultiSortMarking}, {vd::dlgAutoFitRowHeightVd, false, dghAutoFitRowHeight},
  };
  auto* grid = MakeGrid();
  auto has = [grid](const TCase& C) {
    return C.InOptions ? grid->TCustomDBGridVd::Options().Contains(static_cast<vd::TDBGridOption>(C.Member))
                       : grid->OptionsVd().Contains(static_cast<vd::TDBGridVdOption>(C.Member));
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Own));
    grid->SetOptions(vd::TDBLookupGridVdOptions{c.Own});
    // Each single option must switch its own member on and the members of the other five off, so a
    // leftover from the pass before would show.
    for (const TCase& other : cases) EXPECT_EQ(has(other), other.Own == c.Own);
    // What the lookup options do not name stays as it was.
    EXPECT_TRUE(grid->TCustomDBGridVd::Options().Contains(vd::dgRowSelect));
    EXPECT_TRUE(grid->OptionsVd().Contains(vd::dghTraceColSizing));
  }
  // An equal set leaves a change made behind its back alone.
  vd::TDBGridOptions options = grid->TCustomDBGridVd::Options();
  options.Include(dgColLines);
  grid->TCustomDBGridVd::SetOptions(options);
  // The last case left just the row-height option, so the lookup set does not name column lines,
  // which were switched on directly. Mapping the equal set again would clear them; returning early
  // keeps them.
  grid->SetOptions(grid->Options());
  EXPECT_TRUE(grid->TCustomDBGridVd::Options().Contains(dgColLines));
}

TEST_F(LookupGridTest, TheKeyFollowsTheEditedTableOpeningAndClosing) {
  OpenVisits({{rtl::Variant(6), rtl::Variant(1)}, {rtl::Variant(9), rtl::Variant(2)}});
  auto* grid = MakeListGrid();
  grid->SetDataSource(VisitsSource.get());
  grid->SetDataField(u"DoctorId");
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(6));
  Visits->Next();
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(9));
  EXPECT_EQ(grid->SelectedItem(), u"Garcia");
  // Closing drops the resolved fields and the key, and without a master field the key cannot be
  // changed. The name in DataField has to stay, as it is all there is to bind by on reopening.
  Visits->Close();
  EXPECT_EQ(grid->Field(), nullptr);
  EXPECT_TRUE(grid->MasterFields().empty());
  EXPECT_TRUE(rtl::VarIsNull(grid->KeyValue()));
  EXPECT_FALSE(grid->CanModifyKey());
  // The table opens at its first record, so the key is 6 again and not the 9 it held before
  // closing.
  Visits->Open();
  ASSERT_NE(grid->Field(), nullptr);
  EXPECT_EQ(grid->Field()->FieldName(), u"DoctorId");
  EXPECT_EQ(grid->KeyValue(), rtl::Variant(6));
}

TEST_F(LookupGridTest, AFieldAskedToTakeTheFocusGivesItToTheGrid) {
  OpenVisits({{rtl::Variant(6), rtl::Variant(1)}});
  auto* grid = MakeListGrid();
  grid->SetDataSource(VisitsSource.get());
  grid->SetDataField(u"DoctorId");
  // The focus goes to another control first. Otherwise the grid might already hold it and the
  // check would prove nothing.
  AddBox(Form, 300)->SetFocus();
  ASSERT_FALSE(grid->Focused());
  Visits->FieldByName(u"DoctorId")->FocusControl();
  EXPECT_TRUE(grid->Focused());
}

TEST_F(LookupGridTest, SourcesThatGoAwayLeaveTheGrid) {
  OpenVisits({{rtl::Variant(6), rtl::Variant(1)}});
  auto* grid = MakeListGrid();
  grid->SetDataSource(VisitsSource.get());
  grid->SetDataField(u"DoctorId");
  // The source is destroyed while the grid is still bound to it. The grid must drop its pointer to
  // this one and keep the list source, which goes separately below.
  VisitsSource.reset();
  EXPECT_EQ(grid->DataSource(), nullptr);
  EXPECT_EQ(grid->ListSource(), ListSource.get());
  ListSource.reset();
  EXPECT_EQ(grid->ListSource(), nullptr);
  EXPECT_FALSE(grid->ListActive());
  // Painting has no result to compare: it must simply run without reaching for the sources that
  // are gone.
  grid->Repaint();
}

TEST_F(LookupGridTest, TheGridsAnswersToItsMessages) {
  auto* grid = MakeListGrid();
  // These flags tell the dialog manager to leave the arrow keys and typed characters to the grid,
  // which needs them for moving and searching.
  EXPECT_EQ(grid->Perform(win::WM_GETDLGCODE, 0, 0), win::DLGC_WANTARROWS | win::DLGC_WANTCHARS);

  // Gaining the focus clears the search text, so a search left from an earlier visit is not
  // continued.
  grid->SetSearchText(u"ab");
  grid->SetFocus();
  EXPECT_TRUE(grid->HasFocus());
  EXPECT_EQ(grid->SearchText(), u"");
  AddBox(Form, 300)->SetFocus();
  EXPECT_FALSE(grid->HasFocus());

  grid->SetHint(u"Pick a doctor");
  ui::THintInfo info;
  info.HintControl = grid;
  // The message carries the address of the hint record, and the grid answers by filling HintStr in
  // it.
  grid->Perform(win::CM_HINTSHOW, 0, reinterpret_cast<win::LPARAM>(&info));
  EXPECT_EQ(info.HintStr, u"Pick a doctor");
}

TEST_F(LookupGridTest, AMemoListFieldShowsItsTextWhileMemoTextIsDrawn) {
  rtl::Owned<db::TMemoryDataSet> notes{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> source{rtl::Create<db::TDataSource>(nullptr)};
  notes->FieldDefs()->Add(u"Id", db::ftInteger);
  notes->FieldDefs()->Add(u"Notes", db::ftMemo);
  notes->AddRecordData({rtl::Variant(1), rtl::Variant(u"Sees children")});
  notes->AddRecordData({rtl::Variant(2), rtl::Variant(u"Mornings only")});
  source->SetDataSet(notes.get());
  notes->Open();
  // The two passes below differ only if the memo's display text is not its content. Were they
  // equal, the test could not tell drawn memo text from the field's own display text.
  ASSERT_NE(notes->FieldByName(u"Notes")->DisplayText(), u"Sees children");
  for (bool drawMemoText : {true, false}) {
    SCOPED_TRACE(drawMemoText);
    auto* grid = MakeGrid();
    grid->SetDrawMemoText(drawMemoText);
    grid->SetListSource(source.get());
    grid->SetKeyField(u"Id");
    grid->SetListField(u"Notes");
    grid->SetKeyValue(2);
    EXPECT_EQ(grid->SelectedItem(),
              drawMemoText ? rtl::String(u"Mornings only") : notes->FieldByName(u"Notes")->DisplayText());
  }
  // The source and data set are locals, while both grids made in the loop are still there. Each
  // lets go of the list before it is destroyed.
  for (vd::TDBLookupGridVd* grid : Grids) grid->SetListSource(nullptr);
}

}  // namespace
}  // namespace vd_test
