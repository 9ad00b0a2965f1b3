// Field access through the dataset: lists of names, FieldValues, the writing states, and
// calculated and lookup fields.

#include "platform/rtl/numbers.h"
#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

class DataSetFieldsTest : public DataSetTest {
 protected:
  void SetUp() override {
    DataSetTest::SetUp();
    AddPeople({{1, u"Anna", u"Moscow"}, {2, u"Boris", u"Tver"}});
    DataSet->Open();
  }
};

TEST_F(DataSetFieldsTest, GetFieldListAnswersTheFieldsOrRaisesForAnUnknownName) {
  std::vector<TField*> list;
  DataSet->GetFieldList(list, u"City; ID");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], DataSet->FieldByName(u"City"));
  EXPECT_EQ(list[1], DataSet->FindField(u"id"));
  std::vector<TField*> bad;
  EXPECT_EQ(DatabaseErrorText([&] { DataSet->GetFieldList(bad, u"Name;x"); }), u"Field 'x' not found");
  EXPECT_EQ(DataSet->FindField(u"x"), nullptr);
  DataSet->SetName(u"People");
  EXPECT_EQ(DatabaseErrorText([&] { DataSet->FieldByName(u"x"); }), u"People: Field 'x' not found");
  // Closed, its default fields are gone: the error names the closed dataset, not the field.
  DataSet->Close();
  EXPECT_EQ(DatabaseErrorText([&] { DataSet->FieldByName(u"City"); }),
            u"People: Cannot perform this operation on a closed dataset");
}

TEST_F(DataSetFieldsTest, FieldValuesReadAndWriteOneOrSeveralFields) {
  EXPECT_EQ(DataSet->FieldValues(u"Name"), rtl::Variant(u"Anna"));
  const rtl::Variant both = DataSet->GetFieldValue(u"Name;City");
  ASSERT_TRUE(rtl::VarIsArray(both));
  EXPECT_EQ(rtl::VarArrayHighBound(both, 1), 1);
  EXPECT_EQ(both[0], rtl::Variant(u"Anna"));
  EXPECT_EQ(both[1], rtl::Variant(u"Moscow"));

  DataSet->Edit();
  DataSet->SetFieldValues(u"Name;City", rtl::VarArrayOf({u"Alla", u"Omsk"}));
  DataSet->SetFieldValues(u"ID", 10);
  DataSet->Post();
  EXPECT_EQ(DataSet->GetFieldValue(u"ID;Name;City")[2], rtl::Variant(u"Omsk"));
  EXPECT_EQ(Id(), 10);
  DataSet->Edit();
  DataSet->SetFieldValues(u"Name;City", rtl::Variant::Null());
  EXPECT_TRUE(DataSet->FieldByName(u"City")->IsNull());
  EXPECT_THROW(DataSet->SetFieldValues(u"Name;City", u"single"), rtl::EVariantError);
}

TEST_F(DataSetFieldsTest, WritingOutsideEditOrInsertRaises) {
  EXPECT_EQ(DatabaseErrorText([&] { DataSet->FieldByName(u"Name")->SetAsString(u"x"); }), SNotEditing);
  EXPECT_EQ(DatabaseErrorText([&] { DataSet->UpdateRecord(); }), SNotEditing);
  EXPECT_EQ(Name(), u"Anna");
  EXPECT_FALSE(DataSet->Modified());
  DataSet->Close();
  EXPECT_TRUE(DataSet->FieldCount() == 0);  // the default fields go with the cursor
}

TEST_F(DataSetFieldsTest, ClosedDatasetRefusesOperations) {
  DataSet->Close();
  const std::function<void()> operations[] = {
      [&] { DataSet->Next(); },
      [&] { DataSet->First(); },
      [&] { DataSet->Edit(); },
      [&] { DataSet->Insert(); },
      [&] { DataSet->Append(); },
      [&] { DataSet->Delete(); },
      [&] { DataSet->Refresh(); },
      [&] { DataSet->RecordCount(); },
      [&] { DataSet->CheckBrowseMode(); },
      [&] { DataSet->Lookup(u"ID", 1, u"Name"); },
  };
  for (const auto& operation : operations) EXPECT_EQ(DatabaseErrorText(operation), SDataSetClosed);
}

TEST_F(DataSetFieldsTest, CalculatedFieldsFollowTheRecordAndTheirSources) {
  DataSet->Close();
  // Persistent fields: the data fields by name, plus one calculated field.
  for (Integer i = 0; i < DataSet->FieldDefs()->Count(); ++i)
    DataSet->FieldDefs()->Items(i)->CreateField(DataSet.get());
  TField* label = rtl::Create<TStringField>(DataSet.get());
  label->SetFieldName(u"Label");
  label->SetSize(60);
  label->SetFieldKind(fkCalculated);
  label->SetDataSet(DataSet.get());
  int calls = 0;
  DataSet->SetOnCalcFields([&](TDataSet* D) {
    ++calls;
    D->FieldByName(u"Label")->SetAsString(D->FieldByName(u"Name")->AsString() + u" of " +
                                          D->FieldByName(u"City")->AsString());
    // Data fields keep their stored values while calculating.
    EXPECT_THROW(D->FieldByName(u"Name")->SetAsString(u"no"), EDatabaseError);
  });
  DataSet->Open();
  EXPECT_FALSE(DataSet->DefaultFields());
  EXPECT_EQ(label->AsString(), u"Anna of Moscow");
  DataSet->Next();
  EXPECT_EQ(label->AsString(), u"Boris of Tver");
  DataSet->Edit();
  DataSet->FieldByName(u"City")->SetAsString(u"Omsk");
  EXPECT_EQ(label->AsString(), u"Boris of Omsk");
  DataSet->Post();
  EXPECT_EQ(DataSet->Lookup(u"ID", 2, u"Label"), rtl::Variant(u"Boris of Omsk"));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
  EXPECT_GT(calls, 0);
  DataSet->SetFiltered(true);
  DataSet->SetFilter(u"Label like '*Omsk'");
  EXPECT_EQ(Ids(), (std::vector<int>{2}));
}

TEST_F(DataSetFieldsTest, LookupFieldsReadTheirValuesFromAnotherDataset) {
  rtl::Owned<TMemoryDataSet> cities{rtl::Create<TMemoryDataSet>(nullptr)};
  cities->FieldDefs()->Add(u"Code", ftString, 10);
  cities->FieldDefs()->Add(u"Title", ftWideString, 40);
  cities->AddRecordData({u"Moscow", u"Москва"});
  cities->AddRecordData({u"Tver", u"Тверь"});
  cities->Open();

  DataSet->Close();
  for (Integer i = 0; i < DataSet->FieldDefs()->Count(); ++i)
    DataSet->FieldDefs()->Items(i)->CreateField(DataSet.get());
  TField* title = rtl::Create<TWideStringField>(DataSet.get());
  title->SetFieldName(u"CityTitle");
  title->SetFieldKind(fkLookup);
  title->SetKeyFields(u"City");
  title->SetLookupDataSet(cities.get());
  title->SetLookupKeyFields(u"Code");
  title->SetLookupResultField(u"Title");
  title->SetDataSet(DataSet.get());
  DataSet->Open();
  EXPECT_EQ(title->AsString(), u"Москва");
  DataSet->Next();
  EXPECT_EQ(title->AsString(), u"Тверь");
  DataSet->Edit();
  DataSet->FieldByName(u"City")->SetAsString(u"Nowhere");
  EXPECT_TRUE(title->IsNull());
  DataSet->Cancel();
  DataSet->Close();
  title->SetLookupDataSet(nullptr);
}

// Lookups answered from an index during a walk give what the search gives, whatever the
// kinds of the keys on either side: texts that read as numbers, integers of several
// sizes, floats, Booleans, blanks and repeated keys (the first record wins).
TEST(DataSetLookupIndexTest, IndexedValuesMatchTheSearchForKeysOfEveryKind) {
  const std::vector<rtl::Variant> integerAndTextKeys = {
      rtl::Variant(5),     rtl::Variant(u"5"),   rtl::Variant(7LL), rtl::Variant::Null(), rtl::Variant(u"x"),
      rtl::Variant(5),     rtl::Variant(u"7"),   rtl::Variant(-3),  rtl::Variant(u""),    rtl::Variant::Null()};
  const std::vector<rtl::Variant> textKeys = {rtl::Variant(u"5"), rtl::Variant(u"x"), rtl::Variant::Null(),
                                              rtl::Variant(u"7"), rtl::Variant(u"5"), rtl::Variant(u"")};
  const std::vector<rtl::Variant> withFloats = [&] {
    std::vector<rtl::Variant> keys = integerAndTextKeys;
    keys.insert(keys.begin() + 2, rtl::Variant(7.0));
    keys.push_back(rtl::Variant(true));
    return keys;
  }();
  // Texts that read as no number are left out: the search itself refuses to compare them
  // with a number.
  const std::vector<rtl::Variant> probes = {rtl::Variant(5),    rtl::Variant(u"5"),   rtl::Variant(7),
                                            rtl::Variant(7.0),  rtl::Variant(5.5),    rtl::Variant(-3LL),
                                            rtl::Variant::Null(), rtl::Variant(9),    rtl::Variant(true),
                                            rtl::Variant(u"7")};
  for (const std::vector<rtl::Variant>* keySet : {&textKeys, &integerAndTextKeys, &withFloats}) {
    const std::vector<rtl::Variant>& keys = *keySet;
    rtl::Owned<TMemoryDataSet> lookup{rtl::Create<TMemoryDataSet>(nullptr)};
    lookup->FieldDefs()->Add(u"K", ftVariant);
    lookup->FieldDefs()->Add(u"Title", ftWideString, 20);
    for (std::size_t i = 0; i < keys.size(); ++i)
      lookup->AddRecordData({keys[i], u"t" + rtl::Utf8ToString(std::to_string(i))});
    lookup->Open();
    // Counts the lookup dataset's records read.
    struct TReads {
      int Count = 0;
      void Accept(TDataSet*, bool& Accept) {
        ++Count;
        Accept = true;
      }
    } reads;
    lookup->SetOnFilterRecord(TFilterRecordEvent(&reads, &TReads::Accept));
    lookup->SetFiltered(true);
    rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
    data->FieldDefs()->Add(u"P", ftVariant);
    for (const rtl::Variant& probe : probes) data->AddRecordData({probe});
    data->FieldDefs()->Items(0)->CreateField(data.get());
    TField* title = rtl::Create<TWideStringField>(data.get());
    title->SetFieldName(u"Found");
    title->SetFieldKind(fkLookup);
    title->SetKeyFields(u"P");
    title->SetLookupDataSet(lookup.get());
    title->SetLookupKeyFields(u"K");
    title->SetLookupResultField(u"Title");
    title->SetDataSet(data.get());
    data->Open();
    const auto walk = [&] {
      std::vector<String> found;
      for (data->First(); !data->Eof(); data->Next()) found.push_back(title->IsNull() ? u"<null>" : title->AsString());
      return found;
    };
    reads.Count = 0;
    const std::vector<String> searched = walk();
    const int searchReads = reads.Count;
    data->BeginLookupIndexing();
    reads.Count = 0;
    const std::vector<String> indexed = walk();
    data->EndLookupIndexing();
    EXPECT_EQ(indexed, searched) << "lookup keys: " << keys.size();
    // Text keys answer every probe from one pass; beside integer keys, only integer and
    // blank probes are answered so, the others searched.
    if (keySet == &textKeys) {
      EXPECT_EQ(reads.Count, static_cast<int>(keys.size()));
    }
    if (keySet == &integerAndTextKeys) {
      EXPECT_LT(reads.Count, searchReads);
    }
    EXPECT_EQ(searched[0], u"t0");
    data->Close();
    title->SetLookupDataSet(nullptr);
  }
}

// While lookups are indexed the key fields are found by name once, not once per record:
// names in another case, with blanks, and a list of two fields give what the search
// gives; and a field that names other key fields while the table is closed is read from
// those once it is open again.
TEST(DataSetLookupIndexTest, KeyFieldsFoundOnceReadAsTheirNamesSay) {
  rtl::Owned<TMemoryDataSet> lookup{rtl::Create<TMemoryDataSet>(nullptr)};
  lookup->FieldDefs()->Add(u"K1", ftInteger);
  lookup->FieldDefs()->Add(u"K2", ftInteger);
  lookup->FieldDefs()->Add(u"Title", ftWideString, 20);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) lookup->AddRecordData({i, j, u"t" + rtl::Utf8ToString(std::to_string(10 * i + j))});
  lookup->Open();
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  data->FieldDefs()->Add(u"Ward", ftInteger);
  data->FieldDefs()->Add(u"Bed", ftInteger);
  for (int r = 0; r < 8; ++r) data->AddRecordData({r % 4, (r * 5) % 3});
  for (Integer i = 0; i < data->FieldDefs()->Count(); ++i) data->FieldDefs()->Items(i)->CreateField(data.get());
  TField* one = rtl::Create<TWideStringField>(data.get());
  one->SetFieldName(u"One");
  one->SetFieldKind(fkLookup);
  one->SetKeyFields(u" wARD ");
  one->SetLookupDataSet(lookup.get());
  one->SetLookupKeyFields(u"K1");
  one->SetLookupResultField(u"Title");
  one->SetDataSet(data.get());
  TField* two = rtl::Create<TWideStringField>(data.get());
  two->SetFieldName(u"Two");
  two->SetFieldKind(fkLookup);
  two->SetKeyFields(u"ward; BED");
  two->SetLookupDataSet(lookup.get());
  two->SetLookupKeyFields(u"K1;K2");
  two->SetLookupResultField(u"Title");
  two->SetDataSet(data.get());
  data->Open();
  const auto walk = [&] {
    std::vector<String> found;
    for (data->First(); !data->Eof(); data->Next()) found.push_back(one->AsString() + u"|" + two->AsString());
    return found;
  };
  const auto rekey = [&](const String& KeyFields) {
    data->Close();
    one->SetKeyFields(KeyFields);
    data->Open();
  };
  const std::vector<String> searched = walk();
  EXPECT_EQ(searched[1], u"t10|t12");
  rekey(u"bed");
  const std::vector<String> rekeyed = walk();
  EXPECT_NE(rekeyed, searched);
  rekey(u" wARD ");
  data->BeginLookupIndexing();
  EXPECT_EQ(walk(), searched);
  rekey(u"bed");
  EXPECT_EQ(walk(), rekeyed);
  data->EndLookupIndexing();
  data->Close();
  one->SetLookupDataSet(nullptr);
  two->SetLookupDataSet(nullptr);
}

// The fields a lookup reads are found by name once while the fields stay bound; what it
// shows must still follow every change: a key edited, the lookup table edited, the lookup
// table closed and opened again with other fields under the same names, the lookup field
// pointed at other fields while closed, the key's name given to another field. The
// calculation handler still runs per record.
TEST(DataSetLookupNamesTest, ALookupFollowsEveryChangeOfItsKeyItsTableAndItsSettings) {
  rtl::Owned<TMemoryDataSet> wards{rtl::Create<TMemoryDataSet>(nullptr)};
  wards->FieldDefs()->Add(u"Id", ftInteger);
  wards->FieldDefs()->Add(u"Title", ftString, 20);
  wards->FieldDefs()->Add(u"Floor", ftString, 20);
  for (int d = 0; d < 4; ++d)
    wards->AddRecordData({d, u"Ward " + rtl::IntToStr(d), u"Floor " + rtl::IntToStr(d + 1)});
  wards->Open();
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  data->FieldDefs()->Add(u"N", ftInteger);
  data->FieldDefs()->Add(u"Dept", ftInteger);
  for (int r = 0; r < 6; ++r) data->AddRecordData({r, r % 4});
  for (Integer i = 0; i < data->FieldDefs()->Count(); ++i) data->FieldDefs()->Items(i)->CreateField(data.get());
  TField* ward = rtl::Create<TStringField>(data.get());
  ward->SetFieldName(u"Ward");
  ward->SetSize(20);
  ward->SetFieldKind(fkLookup);
  ward->SetKeyFields(u"Dept");
  ward->SetLookupDataSet(wards.get());
  ward->SetLookupKeyFields(u"Id");
  ward->SetLookupResultField(u"Title");
  ward->SetDataSet(data.get());
  struct TCalcs {
    int Count = 0;
    void Calc(TDataSet*) { ++Count; }
  } calcs;
  data->SetOnCalcFields(TDataSetNotifyEvent(&calcs, &TCalcs::Calc));
  data->Open();
  const auto walk = [&] {
    String seen;
    for (data->First(); !data->Eof(); data->Next()) seen += (ward->IsNull() ? u"-" : ward->AsString()) + u";";
    return seen;
  };
  const auto bothWays = [&] {
    const String searched = walk();
    data->BeginLookupIndexing();
    const String indexed = walk();
    data->EndLookupIndexing();
    EXPECT_EQ(indexed, searched);
    return searched;
  };
  calcs.Count = 0;
  EXPECT_EQ(bothWays(), u"Ward 0;Ward 1;Ward 2;Ward 3;Ward 0;Ward 1;");
  EXPECT_GE(calcs.Count, 12);

  // The key edited.
  data->First();
  data->Edit();
  data->FieldByName(u"Dept")->SetAsInteger(3);
  EXPECT_EQ(ward->AsString(), u"Ward 3");
  data->Post();
  EXPECT_EQ(bothWays(), u"Ward 3;Ward 1;Ward 2;Ward 3;Ward 0;Ward 1;");

  // The lookup table edited.
  ASSERT_TRUE(wards->Locate(u"Id", 1, {}));
  wards->Edit();
  wards->FieldByName(u"Title")->SetAsString(u"Ward One");
  wards->Post();
  EXPECT_EQ(bothWays(), u"Ward 3;Ward One;Ward 2;Ward 3;Ward 0;Ward One;");

  // The lookup table opened again with its fields in another order and another field
  // under the result's name.
  wards->Close();
  EXPECT_EQ(walk(), u"-;-;-;-;-;-;");
  wards->FieldDefs()->Clear();
  wards->FieldDefs()->Add(u"Title", ftString, 20);
  wards->FieldDefs()->Add(u"Id", ftInteger);
  wards->EmptyTable();
  for (int d = 0; d < 4; ++d) wards->AddRecordData({u"Room " + rtl::IntToStr(d), 3 - d});
  wards->Open();
  EXPECT_EQ(bothWays(), u"Room 0;Room 2;Room 1;Room 0;Room 3;Room 2;");

  // The lookup field pointed at another key and another result while closed.
  data->Close();
  ward->SetKeyFields(u"N");
  ward->SetLookupKeyFields(u"Id");
  ward->SetLookupResultField(u"Title");
  data->Open();
  EXPECT_EQ(bothWays(), u"Room 3;Room 2;Room 1;Room 0;-;-;");

  // The key's name given to another field while closed: that field now reads the key's
  // column, and the lookup reads it through that field.
  data->Close();
  TField* n = data->FieldByName(u"N");
  TField* dept = data->FieldByName(u"Dept");
  n->SetFieldName(u"Swap");
  dept->SetFieldName(u"N");
  n->SetFieldName(u"Dept");
  data->Open();
  EXPECT_EQ(bothWays(), u"Room 3;Room 2;Room 1;Room 0;-;-;");

  data->Close();
  ward->SetLookupDataSet(nullptr);
}

// A search by an integer key matches integers of every size by their numbers, beyond 32
// bits too, and other kinds as before.
// An indexed answer goes into a plain string field whole where it fits it; a text too long
// for the field, a number, a blank and a field of another class take the setter's road:
// both give what the search gives.
TEST(DataSetLookupIndexTest, AnIndexedTextFitsItsFieldAsTheSetterWouldPutIt) {
  rtl::Owned<TMemoryDataSet> wards{rtl::Create<TMemoryDataSet>(nullptr)};
  wards->FieldDefs()->Add(u"Id", ftInteger);
  wards->FieldDefs()->Add(u"Title", ftString, 20);
  wards->FieldDefs()->Add(u"Floor", ftInteger);
  for (int d = 0; d < 3; ++d) wards->AddRecordData({d, u"Ward " + rtl::IntToStr(d), 10 + d});
  wards->AddRecordData({3, rtl::Variant::Null(), rtl::Variant::Null()});
  wards->Open();
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  data->FieldDefs()->Add(u"Dept", ftInteger);
  for (int r = 0; r < 5; ++r) data->AddRecordData({r});
  data->FieldDefs()->Items(0)->CreateField(data.get());
  const auto add = [&](TField* Field, const char16_t* Name, Integer Size, const char16_t* Result) {
    Field->SetFieldName(Name);
    Field->SetSize(Size);
    Field->SetFieldKind(fkLookup);
    Field->SetKeyFields(u"Dept");
    Field->SetLookupDataSet(wards.get());
    Field->SetLookupKeyFields(u"Id");
    Field->SetLookupResultField(Result);
    Field->SetDataSet(data.get());
    return Field;
  };
  TField* whole = add(rtl::Create<TStringField>(data.get()), u"Whole", 20, u"Title");
  TField* cut = add(rtl::Create<TStringField>(data.get()), u"Cut", 4, u"Title");
  TField* floor = add(rtl::Create<TStringField>(data.get()), u"Floor", 10, u"Floor");
  TField* wide = add(rtl::Create<TWideStringField>(data.get()), u"Wide", 20, u"Title");
  data->Open();
  const auto walk = [&] {
    std::vector<String> seen;
    for (data->First(); !data->Eof(); data->Next())
      for (TField* field : {whole, cut, floor, wide})
        seen.push_back(field->IsNull() ? u"-" : field->AsString() + u"/" + rtl::IntToStr(field->Value().VarType()));
    return seen;
  };
  const std::vector<String> searched = walk();
  data->BeginLookupIndexing();
  const std::vector<String> indexed = walk();
  data->EndLookupIndexing();
  EXPECT_EQ(indexed, searched);
  const String text = u"/" + rtl::IntToStr(rtl::varUString);
  EXPECT_EQ(std::vector<String>(indexed.begin() + 4, indexed.begin() + 8),
            (std::vector<String>{u"Ward 1" + text, u"Ward" + text, u"11" + text, u"Ward 1" + text}));
  EXPECT_EQ(std::vector<String>(indexed.begin() + 12, indexed.end()), std::vector<String>(8, u"-"));
  data->Close();
  for (TField* field : {whole, cut, floor, wide}) field->SetLookupDataSet(nullptr);
}

TEST(DataSetLookupNamesTest, IntegerKeysOfEverySizeMatchByTheirNumbers) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  data->FieldDefs()->Add(u"Small", ftSmallint);
  data->FieldDefs()->Add(u"Big", ftLargeint);
  data->FieldDefs()->Add(u"Real", ftFloat);
  data->FieldDefs()->Add(u"Name", ftString, 10);
  constexpr long long kHigh = 1LL << 40;
  data->AddRecordData({1, kHigh + 1, 1.5, u"a"});
  data->AddRecordData({2, 1LL, 2.0, u"b"});
  data->AddRecordData({3, kHigh, 3.0, u"c"});
  data->Open();
  struct TCase {
    const char16_t* Field;
    rtl::Variant Key;
    const char16_t* Found;
  };
  const TCase cases[] = {
      {u"Small", rtl::Variant(static_cast<short>(2)), u"b"},
      {u"Small", rtl::Variant(3LL), u"c"},
      {u"Small", rtl::Variant(static_cast<unsigned char>(1)), u"a"},
      {u"Big", rtl::Variant(kHigh), u"c"},
      {u"Big", rtl::Variant(1), u"b"},
      {u"Big", rtl::Variant(kHigh + 2), nullptr},
      {u"Real", rtl::Variant(2), u"b"},
      {u"Small", rtl::Variant(2.0), u"b"},
      {u"Small", rtl::Variant(u"3"), u"c"},
      {u"Small", rtl::Variant(4), nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << rtl::StringToUtf8(c.Field) << " " << ::testing::PrintToString(c.Key));
    const rtl::Variant found = data->Lookup(c.Field, c.Key, u"Name");
    if (c.Found == nullptr)
      EXPECT_TRUE(rtl::VarIsNull(found));
    else
      EXPECT_EQ(found, rtl::Variant(c.Found));
  }
}

// A table of many fields: each field reads its own value, whichever fields share a place
// in the quick slot table.
TEST(DataSetLookupNamesTest, EachOfManyFieldsReadsItsOwnSlot) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  constexpr int kFields = 150;
  std::vector<rtl::Variant> values;
  for (int f = 0; f < kFields; ++f) {
    data->FieldDefs()->Add(u"F" + rtl::IntToStr(f), ftInteger);
    values.emplace_back(f * 7);
  }
  data->AddRecordData(values);
  data->Open();
  for (int f = 0; f < kFields; ++f) EXPECT_EQ(data->Fields()->Fields(f)->AsInteger(), f * 7) << f;
  EXPECT_EQ(data->GetFieldValue(u" f42 "), rtl::Variant(294));
  // An unknown name raises each time it is asked, not only the first.
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(DatabaseErrorText([&] { data->GetFieldValue(u"Nope"); }).empty());
}

TEST(DataSetSelfLookupTest, ALookupIntoTheSameDatasetKeepsItsPlace) {
  // A tree kept in one table: each row names its parent row, shown through a lookup.
  rtl::Owned<TMemoryDataSet> tree{rtl::Create<TMemoryDataSet>(nullptr)};
  tree->FieldDefs()->Add(u"ID", ftInteger);
  tree->FieldDefs()->Add(u"Parent", ftInteger);
  tree->FieldDefs()->Add(u"Name", ftString, 20);
  for (Integer i = 0; i < tree->FieldDefs()->Count(); ++i) tree->FieldDefs()->Items(i)->CreateField(tree.get());
  TField* parent_name = rtl::Create<TStringField>(tree.get());
  parent_name->SetFieldName(u"ParentName");
  parent_name->SetSize(20);
  parent_name->SetFieldKind(fkLookup);
  parent_name->SetKeyFields(u"Parent");
  parent_name->SetLookupDataSet(tree.get());
  parent_name->SetLookupKeyFields(u"ID");
  parent_name->SetLookupResultField(u"Name");
  parent_name->SetDataSet(tree.get());
  tree->AddRecordData({1, rtl::Variant::Null(), u"root"});
  tree->AddRecordData({2, 1, u"child"});
  tree->AddRecordData({3, 2, u"grandchild"});
  tree->AddRecordData({4, 1, u"second"});
  tree->Open();
  std::vector<String> seen;
  for (tree->First(); !tree->Eof(); tree->Next())
    seen.push_back(tree->FieldByName(u"Name")->AsString() + u"<" + parent_name->AsString());
  EXPECT_EQ(seen, (std::vector<String>{u"root<", u"child<root", u"grandchild<child", u"second<root"}));
  EXPECT_TRUE(tree->Locate(u"Name", u"grandchild", {}));
  EXPECT_EQ(parent_name->AsString(), u"child");
  EXPECT_EQ(tree->Lookup(u"ID", 4, u"ParentName"), rtl::Variant(u"root"));
  tree->Close();
  parent_name->SetLookupDataSet(nullptr);
}

}  // namespace
}  // namespace db::testing
