// Field lists and names: ";" lists, lookups that raise, the database error prefix, the
// field order, field definitions and the notices fields send to the dataset's links.

#include "platform/db/field_lists.h"

#include <gtest/gtest.h>

#include "tests/platform/db/field_test_support.h"

namespace db {
namespace {

using test::FieldTest;

// Checks how field names are split, looked up and kept unique, and how fields behave as part of a
// dataset's structure. The first two tests call free functions; the rest work on the fixture's
// FTable, adding fields directly or through its field definitions. Much of what is compared is
// error text, where the name in front tells which component raised it. The later tests follow a
// change outwards, from a field or definition to the links, the update handler or a field that
// refers to another dataset.
TEST(FieldLists, ExtractFieldNameSplitsOnSemicolonAndTrimsBlanks) {
  const struct {
    const char16_t* List;
    std::vector<String> Names;
  } cases[] = {
      {u"a", {u"a"}},
      {u"a;b", {u"a", u"b"}},
      {u" a ; b;c ", {u"a", u"b", u"c"}},
      {u"a;;b", {u"a", u"", u"b"}},
      {u"a;", {u"a"}},
      {u"", {}},
      {u"Имя; Фамилия", {u"Имя", u"Фамилия"}},
  };
  // An empty name between two semicolons is kept, but a semicolon at the end starts no further
  // name: a;;b gives three names and a; gives one.
  for (const auto& c : cases) EXPECT_EQ(SplitFieldNames(c.List), c.Names) << rtl::StringToUtf8(c.List);
  Integer pos = 1;
  EXPECT_EQ(ExtractFieldName(u"ab ; cd", pos), u"ab");
  // Positions count from 1. The semicolon is character 4, so the next call starts at 5 and trims
  // the blank found there.
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(ExtractFieldName(u"ab ; cd", pos), u"cd");
  EXPECT_EQ(pos, 9);
  EXPECT_TRUE(IsFieldNameList(u"a;b"));
  EXPECT_FALSE(IsFieldNameList(u"a"));
}

TEST(DatabaseErrors, AComponentsNamePrefixesTheMessage) {
  rtl::Owned<rtl::TComponent> named(rtl::Create<rtl::TComponent>(nullptr));
  named->SetName(u"Orders");
  // A component without a name adds no prefix, so its message reads the same as one raised with no
  // component.
  rtl::Owned<rtl::TComponent> unnamed(rtl::Create<rtl::TComponent>(nullptr));
  EXPECT_EQ(test::DatabaseErrorOf([] { DatabaseError(SNotEditing); }), u"Dataset not in edit or insert mode");
  EXPECT_EQ(test::DatabaseErrorOf([&] { DatabaseError(SDataSetClosed, named.get()); }),
            u"Orders: Cannot perform this operation on a closed dataset");
  EXPECT_EQ(test::DatabaseErrorOf([&] { DatabaseErrorFmt(SFieldNotFound, {u"x"}, unnamed.get()); }),
            u"Field 'x' not found");
  EXPECT_EQ(test::DatabaseErrorOf([&] { DatabaseErrorFmt(SDuplicateFieldName, {u"Id"}, named.get()); }),
            u"Orders: Duplicate field name 'Id'");
}

TEST_F(FieldTest, FieldListsAndLookupsRaiseFieldNotFound) {
  OpenEditing({{u"a", ftInteger}, {u"b", ftString, 5}});
  std::vector<TField*> list;
  // The list follows the order of the names asked for, not that of the dataset, and names match
  // whatever their case.
  FTable->Fields()->GetFieldList(list, u"B; a");
  EXPECT_EQ(list, (std::vector<TField*>{FTable->FieldByName(u"b"), FTable->FieldByName(u"a")}));
  list.clear();
  EXPECT_EQ(test::DatabaseErrorOf([&] { FTable->Fields()->GetFieldList(list, u"a;x"); }),
            u"Table: Field 'x' not found");
  EXPECT_EQ(test::DatabaseErrorOf([&] { FTable->Fields()->FieldByName(u"nope"); }), u"Table: Field 'nope' not found");
  EXPECT_EQ(test::DatabaseErrorOf([&] { FTable->Fields()->CheckFieldNames(u"a;b;c"); }), u"Table: Field 'c' not found");
  EXPECT_EQ(FTable->Fields()->FindField(u"A"), FTable->FieldByName(u"a"));

  rtl::Owned<rtl::TComponent> control(rtl::Create<rtl::TComponent>(nullptr));
  control->SetName(u"Edit1");
  // Here the error carries the name of the control and not of the dataset, which points to the
  // control whose field name is wrong.
  EXPECT_EQ(GetFieldProperty(FTable.get(), control.get(), u"b"), FTable->FieldByName(u"b"));
  EXPECT_EQ(test::DatabaseErrorOf([&] { GetFieldProperty(FTable.get(), control.get(), u"z"); }),
            u"Edit1: Field 'z' not found");
}

TEST_F(FieldTest, FieldNamesMustBeGivenAndUnique) {
  auto* first = AddField<TIntegerField>(u"Id", ftInteger);
  rtl::Owned<TIntegerField> second(rtl::Create<TIntegerField>(nullptr));
  // The name is checked when the field joins a dataset; until then a field may go without one.
  EXPECT_EQ(test::DatabaseErrorOf([&] { second->SetDataSet(FTable.get()); }), u"Table: Field name missing");
  second->SetFieldName(u"ID");
  EXPECT_EQ(test::DatabaseErrorOf([&] { second->SetDataSet(FTable.get()); }), u"Table: Duplicate field name 'ID'");
  second->SetFieldName(u"Other");
  second->SetDataSet(FTable.get());
  // The same check guards a rename of a field already attached, and it ignores case: id clashes
  // with Id.
  EXPECT_EQ(test::DatabaseErrorOf([&] { second->SetFieldName(u"id"); }), u"Table: Duplicate field name 'id'");
  // A field may change the case of its own name, so the search for duplicates has to leave out the
  // field itself.
  first->SetFieldName(u"ID");
  EXPECT_EQ(first->FieldName(), u"ID");
  EXPECT_EQ(FTable->FieldCount(), 2);
  // Leaving the dataset takes the field off its list but does not free it; second still belongs to
  // this test.
  second->SetDataSet(nullptr);
  EXPECT_EQ(FTable->FieldCount(), 1);
}

TEST_F(FieldTest, ChangingAFieldOfAnOpenDatasetsStructureIsRefused) {
  auto* name = AddField<TStringField>(u"Name", ftString, 10);
  OpenAndAppend();
  const String open = u"Table: Cannot perform this operation on an open dataset";
  EXPECT_EQ(test::DatabaseErrorOf([&] { name->SetSize(20); }), open);
  EXPECT_EQ(test::DatabaseErrorOf([&] { name->SetFieldName(u"Title"); }), open);
  EXPECT_EQ(test::DatabaseErrorOf([&] { name->SetFieldKind(fkCalculated); }), open);
  EXPECT_EQ(test::DatabaseErrorOf([&] { name->SetDataSet(nullptr); }), open);
  // The label does not touch the structure of the record, so it may change while the dataset is
  // open, unlike the four properties above.
  name->SetDisplayLabel(u"Full name");
  EXPECT_EQ(name->DisplayName(), u"Full name");
}

TEST_F(FieldTest, FreeingAFieldOfAnOpenDatasetClosesItAndLeavesItsList) {
  auto* gone = AddField<TIntegerField>(u"Gone", ftInteger);
  AddField<TIntegerField>(u"Kept", ftInteger);
  FTable->Open();
  // Detaching a field from an open dataset is refused, but freeing one goes through, and the
  // dataset closes because of it.
  rtl::Free(gone);
  EXPECT_FALSE(FTable->Active());
  EXPECT_EQ(FTable->FieldCount(), 1);
  EXPECT_EQ(FTable->FindField(u"Gone"), nullptr);
}

TEST_F(FieldTest, SizesOutsideWhatTheClassTakesAreInvalid) {
  // The owner frees all the fields made below. None of them joins a dataset, which is why the
  // expected message has no name in front.
  rtl::Owned<rtl::TComponent> owner(rtl::Create<rtl::TComponent>(nullptr));
  const String invalid = u"Invalid field size";
  auto* text = rtl::Create<TStringField>(owner.get());
  EXPECT_EQ(test::DatabaseErrorOf([&] { text->SetSize(-1); }), invalid);
  // The limit itself is left untested here; one above it is refused, as is anything negative,
  // while 0 is accepted for text.
  EXPECT_EQ(test::DatabaseErrorOf([&] { text->SetSize(TStringField::MaxStringSize + 1); }), invalid);
  text->SetSize(0);
  auto* number = rtl::Create<TIntegerField>(owner.get());
  // The size of an integer field follows from its type, so even a 4 is refused.
  EXPECT_EQ(test::DatabaseErrorOf([&] { number->SetSize(4); }), invalid);
  auto* bcd = rtl::Create<TBCDField>(owner.get());
  EXPECT_EQ(bcd->Size(), 4);
  // For decimal fields the size counts the digits after the point. TBCDField starts at 4 and
  // refuses 5, while TFMTBCDField takes 8.
  EXPECT_EQ(test::DatabaseErrorOf([&] { bcd->SetSize(5); }), invalid);
  rtl::Create<TFMTBCDField>(owner.get())->SetSize(8);
  auto* bytes = rtl::Create<TBytesField>(owner.get());
  EXPECT_EQ(test::DatabaseErrorOf([&] { bytes->SetSize(0); }), invalid);
  auto* guid = rtl::Create<TGuidField>(owner.get());
  // A GUID in braces takes 38 characters: 32 digits, 4 hyphens and 2 braces. The 36 of the form
  // without braces is refused.
  EXPECT_EQ(guid->Size(), 38);
  EXPECT_EQ(test::DatabaseErrorOf([&] { guid->SetSize(36); }), invalid);
  rtl::Create<TMemoField>(owner.get())->SetSize(100);
}

TEST_F(FieldTest, DisplayLabelDefaultsToTheFieldName) {
  auto* field = AddField<TIntegerField>(u"Qty", ftInteger);
  EXPECT_EQ(field->DisplayLabel(), u"Qty");
  field->SetDisplayLabel(u"Quantity");
  EXPECT_EQ(field->DisplayName(), u"Quantity");
  // An empty label is not shown as a blank: the field goes back to its name.
  field->SetDisplayLabel(u"");
  EXPECT_EQ(field->DisplayLabel(), u"Qty");
  EXPECT_EQ(field->Alignment(), taRightJustify);
  EXPECT_EQ(AddField<TStringField>(u"Name", ftString, 8)->Alignment(), taLeftJustify);
}

TEST_F(FieldTest, DefaultWidthsFollowTypeAndSizeUntilOneIsSet) {
  auto* name = AddField<TStringField>(u"Name", ftString, 25);
  auto* small = AddField<TSmallintField>(u"Small", ftSmallint);
  auto* flag = AddField<TBooleanField>(u"Flag", ftBoolean);
  auto* day = AddField<TDateField>(u"Day", ftDate);
  EXPECT_EQ(name->DisplayWidth(), 25);
  // Six characters hold the longest 16-bit value, -32768.
  EXPECT_EQ(small->DisplayWidth(), 6);
  EXPECT_EQ(flag->DisplayWidth(), 5);
  flag->SetDisplayValues(u"Ja;Nein");
  // The width follows the longer of the two texts: Nein has 4 letters and Ja has 2.
  EXPECT_EQ(flag->DisplayWidth(), 4);
  EXPECT_EQ(day->DisplayWidth(), 10);
  name->SetDisplayWidth(7);
  EXPECT_EQ(name->DisplayWidth(), 7);
  // A width set by hand replaces the one worked out from the size, 25 here, and is marked as worth
  // storing.
  EXPECT_TRUE(name->IsDisplayWidthStored());
}

// Records the events a data source passes to its links.
class TRecordingLink : public TDataLink {
 public:
  std::vector<TDataEvent> Events;
  // The event is noted before the base class handles it, so the list keeps the order of arrival
  // even if the handling raises further events.
  void DataEvent(TDataEvent Event, std::intptr_t Info) override {
    Events.push_back(Event);
    TDataLink::DataEvent(Event, Info);
  }
};

TEST_F(FieldTest, WritableIndexReordersTheFieldsAndTellsTheLinks) {
  auto* a = AddField<TIntegerField>(u"A", ftInteger);
  auto* b = AddField<TIntegerField>(u"B", ftInteger);
  auto* c = AddField<TIntegerField>(u"C", ftInteger);
  rtl::Owned<TDataSource> source(rtl::Create<TDataSource>(nullptr));
  source->SetDataSet(FTable.get());
  TRecordingLink link;
  link.SetDataSource(source.get());
  FTable->Open();
  // Forgets what attaching and opening sent, so that only the reordering is compared.
  link.Events.clear();

  c->SetIndex(0);
  EXPECT_EQ((std::vector<TField*>(FTable->Fields()->begin(), FTable->Fields()->end())),
            (std::vector<TField*>{c, a, b}));
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(link.Events, (std::vector<TDataEvent>{deFieldListChange}));
  // An index out of range is clamped: 99 becomes 2, the last of three places, and -5 becomes 0.
  a->SetIndex(99);
  EXPECT_EQ(a->Index(), 2);
  b->SetIndex(-5);
  EXPECT_EQ(b->Index(), 0);

  link.Events.clear();
  a->SetDisplayLabel(u"First");
  a->SetVisible(false);
  a->SetDisplayFormat(u"0.0");
  // The label and the visibility are told as property changes, the display format as a change of
  // the dataset. Each setter sends exactly one event.
  EXPECT_EQ(link.Events, (std::vector<TDataEvent>{dePropertyChange, dePropertyChange, deDataSetChange}));
  link.SetDataSource(nullptr);
}

TEST_F(FieldTest, FieldDefsMakeFieldsWithTheirNameTypeSizeAndAttributes) {
  TFieldDefs* defs = FTable->FieldDefs();
  defs->Add(u"Id", ftAutoInc, 0, true);
  defs->Add(u"Code", ftFixedChar, 4);
  defs->Add(u"Price", ftBCD, 2)->SetPrecision(10);
  TFieldDef* total = defs->Add(u"Total", ftFloat);
  total->SetInternalCalcField(true);
  total->SetPrecision(7);
  EXPECT_EQ(test::DatabaseErrorOf([&] { defs->Add(u"", ftInteger); }), u"Table: Field name missing");
  // Definitions follow the same rules as fields: a name is needed, and ID clashes with Id.
  EXPECT_EQ(test::DatabaseErrorOf([&] { defs->Add(u"ID", ftInteger); }), u"Table: Duplicate field name 'ID'");
  EXPECT_EQ(test::DatabaseErrorOf([&] { defs->Find(u"Nope"); }), u"Table: Field 'Nope' not found");
  EXPECT_EQ(defs->Find(u"price")->Size(), 2);

  rtl::Owned<rtl::TComponent> owner(rtl::Create<rtl::TComponent>(nullptr));
  TField* id = defs->Items(0)->CreateField(owner.get());
  EXPECT_EQ(id->ClassName(), u"TAutoIncField");
  EXPECT_TRUE(id->Required());
  // Field numbers start at 1, while the definitions are indexed from 0.
  EXPECT_EQ(id->FieldNo(), 1);
  // The component given to CreateField only owns the field. The dataset it joins is the one the
  // definitions belong to.
  EXPECT_EQ(id->DataSet(), FTable.get());
  EXPECT_EQ(id->AutoGenerateValue(), arAutoInc);
  auto* code = static_cast<TStringField*>(defs->Items(1)->CreateField(owner.get()));
  EXPECT_EQ(code->DataType(), ftFixedChar);
  EXPECT_TRUE(code->FixedChar());
  EXPECT_EQ(code->Size(), 4);
  auto* price = static_cast<TBCDField*>(defs->Items(2)->CreateField(owner.get()));
  EXPECT_EQ(price->Precision(), 10);
  EXPECT_EQ(price->Size(), 2);
  auto* totalField = static_cast<TFloatField*>(defs->Items(3)->CreateField(owner.get()));
  // The flag on the definition turns into the kind of the field made from it.
  EXPECT_EQ(totalField->FieldKind(), fkInternalCalc);
  EXPECT_EQ(totalField->Precision(), 7);
  EXPECT_EQ(FTable->FieldCount(), 4);

  // A failed creation leaves nothing behind.
  defs->Add(u"Raw", ftBytes, 0);
  // The definition itself takes a size of 0; the field class refuses it only when the field is
  // made. The message has no dataset name in front, unlike those raised by the definitions above.
  EXPECT_EQ(test::DatabaseErrorOf([&] { defs->Find(u"Raw")->CreateField(owner.get()); }), u"Invalid field size");
  defs->Add(u"Thing", ftADT);
  EXPECT_EQ(test::DatabaseErrorOf([&] { defs->Find(u"Thing")->CreateField(owner.get()); }), u"Invalid field type");
  EXPECT_EQ(FTable->FieldCount(), 4);
  // The owner is counted as well as the dataset: a field that failed halfway but stayed with its
  // owner would make a fifth component here.
  EXPECT_EQ(owner->ComponentCount(), 4);
}

TEST_F(FieldTest, FieldDefsReportTheirChangesOncePerUpdate) {
  TFieldDefs* defs = FTable->FieldDefs();
  Integer updates = 0;
  defs->SetOnUpdate([&](rtl::TObject*) { ++updates; });
  // Set to true first, so that finding it false afterwards shows that changing the definitions
  // clears it.
  defs->SetUpdated(true);
  defs->BeginUpdate();
  defs->Add(u"A", ftInteger);
  defs->Add(u"B", ftString, 5);
  // The two additions are reported together when the update ends, so the handler runs once and not
  // twice.
  defs->EndUpdate();
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(defs->Updated());
  defs->Clear();
  EXPECT_EQ(defs->Count(), 0);
}

TEST_F(FieldTest, ALookupDatasetThatGoesAwayIsForgotten) {
  auto* field = AddField<TStringField>(u"Name", ftString, 10);
  TMemoryDataSet* other = rtl::Create<TMemoryDataSet>(nullptr);
  field->SetLookupDataSet(other);
  field->SetFieldKind(fkLookup);
  EXPECT_TRUE(field->Lookup());
  EXPECT_EQ(field->LookupDataSet(), other);
  // The field only refers to this dataset and does not own it. It has to drop its pointer here, or
  // the next read would reach freed memory.
  rtl::Free(other);
  EXPECT_EQ(field->LookupDataSet(), nullptr);
  // A field may not look values up in the dataset it belongs to itself.
  EXPECT_EQ(test::DatabaseErrorOf([&] { field->SetLookupDataSet(FTable.get()); }),
            u"Circular datalinks are not allowed");
}

TEST_F(FieldTest, CanModifyNeedsAWritableDataFieldOfAWritableDataset) {
  auto* data = AddField<TIntegerField>(u"Data", ftInteger);
  auto* calc = rtl::Create<TIntegerField>(FTable.get());
  calc->SetFieldName(u"Calc");
  // The kind has to be set before OpenAndAppend, since an open dataset refuses to change it.
  calc->SetFieldKind(fkCalculated);
  calc->SetDataSet(FTable.get());
  OpenAndAppend();
  EXPECT_TRUE(data->CanModify());
  EXPECT_FALSE(calc->CanModify());
  data->SetReadOnly(true);
  EXPECT_FALSE(data->CanModify());
  data->SetReadOnly(false);
  FTable->Cancel();
  // The field's own read-only flag was taken back above, so the refusal now comes from the dataset
  // alone.
  FTable->SetReadOnly(true);
  EXPECT_FALSE(data->CanModify());
}

}  // namespace
}  // namespace db
