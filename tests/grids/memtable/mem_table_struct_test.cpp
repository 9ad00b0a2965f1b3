// The structure of the in-memory table: look-ups by name, building from and to the data
// layer's fields, the dataset features' say, change reports, and restructuring with the
// records' values converted by descriptor identity.

#include "grids/memtable/mem_table_struct.h"

#include <gtest/gtest.h>

#include "grids/axis/dataset_features.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/scope.h"
#include "tests/grids/memtable/mem_table_fixture.h"

using namespace vd;
using mt_test::MessageOf;

namespace {

// The table, the structure and the helpers that add fields and records come from the base fixture;
// this class adds only a tally of change reports, which starts at zero in each test.
class MemTableStructTest : public mt_test::MemTableTest {
 protected:
  // Counts the structure's change reports.
  void CountChanges() {
    // Only reports made after this handler is installed are counted, so tests call CountChanges
    // after the edits they want left out of the tally.
    Struct()->SetOnStructChanged([this](rtl::TObject*) { ++Changes; });
  }
  int Changes = 0;
};

TEST_F(MemTableStructTest, FindFieldFoldsEveryLetterWhileFieldIndexFoldsAsciiOnly) {
  // The name is saved before the switch and put back on scope exit, so tests that run later don't
  // inherit the C locale.
  const std::string locale = rtl::UserLocaleName();
  rtl::ScopeExit restore([&] { rtl::SetUserLocaleName(locale); });
  rtl::SetUserLocaleName("");  // the C locale
  TMTDataFieldVd* name = AddField(u"ИМЯ", db::ftString);
  TMTDataFieldVd* code = AddField(u"Code", db::ftString);
  // Even in the C locale FindField matches the Cyrillic name across case. FieldIndex folds just
  // the Latin letters, so the same lookup gives -1, while "cOdE" still finds position 1.
  EXPECT_EQ(Struct()->FindField(u"имя"), name);
  EXPECT_EQ(Struct()->FieldIndex(u"имя"), -1);
  EXPECT_EQ(Struct()->FindField(u"CODE"), code);
  EXPECT_EQ(Struct()->FieldIndex(u"cOdE"), 1);
  EXPECT_EQ(MessageOf<db::EDatabaseError>([&] { Struct()->FieldByName(u"Zzz"); }),
            u"DataStruct: Field 'Zzz' not found");
}

TEST_F(MemTableStructTest, FieldsIndexResolvesListsStrictlyAndSingleNamesLeniently) {
  AddField(u"A", db::ftInteger);
  AddField(u"B", db::ftInteger);
  AddField(u"C", db::ftInteger);
  // The result follows the order of the names in the list, not of the fields: C is at 2 and A at
  // 0, giving {2, 0}. The blank after the semicolon is not part of the name.
  EXPECT_EQ(Struct()->FieldsIndex(u"C; A"), (std::vector<rtl::Integer>{2, 0}));
  EXPECT_EQ(Struct()->FieldsIndex(u"b"), (std::vector<rtl::Integer>{1}));
  // A single unknown name gives an empty result without raising, so a caller has to check for it.
  // The same name inside a list raises.
  EXPECT_TRUE(Struct()->FieldsIndex(u"Zzz").empty());
  EXPECT_EQ(MessageOf<db::EDatabaseError>([&] { Struct()->FieldsIndex(u"A;Zzz"); }),
            u"DataStruct: Field 'Zzz' not found");
}

TEST_F(MemTableStructTest, FieldDefinitionsRoundTripThroughTheStructure) {
  auto dataSet = rtl::MakeOwned<db::TMemoryDataSet>(nullptr);
  db::TFieldDefs* defs = dataSet->FieldDefs();
  // Each definition carries a different attribute through the round trip: auto-increment, required
  // with a size, size with a separate precision, and internally calculated.
  defs->Add(u"Id", db::ftAutoInc);
  defs->Add(u"Name", db::ftString, 30, true);
  db::TFieldDef* price = defs->Add(u"Price", db::ftBCD, 2);
  price->SetPrecision(10);
  defs->Add(u"Total", db::ftFloat)->SetInternalCalcField(true);
  Struct()->BuildStructFromFieldDefs(defs);

  ASSERT_EQ(Struct()->Count(), 4);
  EXPECT_TRUE(Struct()->DataFields(0)->AutoIncrement());
  // The table keeps its own list of auto-increment positions, which building the structure has to
  // fill as well as the descriptor's flag.
  EXPECT_EQ(Table->IncFieldIndexes(), (std::vector<rtl::Integer>{0}));
  // The cast is unchecked, so this line depends on ftBCD being built as a numeric descriptor.
  EXPECT_EQ(static_cast<TMTNumericDataFieldVd*>(Struct()->DataFields(2))->Precision(), 10);

  auto other = rtl::MakeOwned<db::TMemoryDataSet>(nullptr);
  Struct()->BuildFieldDefsFromStruct(other->FieldDefs());
  // This has to be an ASSERT, because the loop below indexes four items in both collections.
  ASSERT_EQ(other->FieldDefs()->Count(), 4);
  for (rtl::Integer i = 0; i < 4; ++i) {
    const db::TFieldDef* a = defs->Items(i);
    const db::TFieldDef* b = other->FieldDefs()->Items(i);
    SCOPED_TRACE(rtl::StringToUtf8(a->Name()));
    EXPECT_EQ(b->Name(), a->Name());
    EXPECT_EQ(b->DataType(), a->DataType());
    EXPECT_EQ(b->Required(), a->Required());
    EXPECT_EQ(b->InternalCalcField(), a->InternalCalcField());
    // Size is compared only for the two types that were given one here, 30 for Name and 2 for
    // Price.
    if (a->DataType() == db::ftString || a->DataType() == db::ftBCD) {
      EXPECT_EQ(b->Size(), a->Size());
    }
  }
  EXPECT_EQ(other->FieldDefs()->Items(2)->Precision(), 10);
}

TEST_F(MemTableStructTest, ChangeFieldTypeKeepsPositionAndIdentity) {
  AddField(u"A", db::ftInteger);
  TMTDataFieldVd* old = AddField(u"B", db::ftInteger);
  AddField(u"C", db::ftInteger);
  old->SetRequired(true);
  // The identity is copied out first because the call below replaces the old descriptor, which
  // must not be read afterwards.
  const std::u16string guid = old->GUID();
  // The lookup ignores case, so "b" finds B, and the new descriptor takes the spelling passed in
  // the call.
  TMTDataFieldVd* changed = Struct()->ChangeFieldType(u"b", TMTStringDataFieldVd::StaticClass());
  ASSERT_EQ(Struct()->Count(), 3);
  EXPECT_EQ(Struct()->DataFields(1), changed);
  EXPECT_EQ(changed->GUID(), guid);
  EXPECT_EQ(changed->FieldName(), u"b");
  EXPECT_TRUE(changed->Required());
  // The numeric column's right alignment was its class's default, not a choice.
  EXPECT_EQ(changed->Alignment(), rtl::taLeftJustify);
  // A replaced descriptor still owned by the structure would make this 4.
  EXPECT_EQ(Struct()->ComponentCount(), 3);
}

TEST_F(MemTableStructTest, AnUpdateBracketReportsOneChange) {
  CountChanges();
  Struct()->BeginUpdate();
  AddField(u"A", db::ftInteger);
  AddField(u"B", db::ftString)->SetRequired(true);
  EXPECT_EQ(Changes, 0);
  // Two additions and a property change were held back by the bracket and come out here as one
  // report.
  Struct()->EndUpdate(true);
  EXPECT_EQ(Changes, 1);
  // Moving a descriptor reports at once, even inside a bracket.
  Struct()->BeginUpdate();
  Struct()->DataFields(1)->SetIndex(0);
  EXPECT_EQ(Changes, 2);
  // Passing false closes the bracket without a report of its own, so the tally stays at the 2
  // reached by the move.
  Struct()->EndUpdate(false);
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(Struct()->DataFields(0)->FieldName(), u"B");
}

TEST_F(MemTableStructTest, AFreeStandingCopyKeepsIdentitiesAndOnlyRemembersChanges) {
  AddField(u"A", db::ftInteger);
  // The caller owns the copy, hence the owning wrapper.
  const auto copy = rtl::Owned<TMTDataStructVd>(Struct()->GetCopy());
  EXPECT_EQ(copy->MemTableData(), nullptr);
  EXPECT_EQ(copy->DataFields(0)->GUID(), Struct()->DataFields(0)->GUID());
  EXPECT_FALSE(copy->IsStructChanged());
  // With no table behind it, the copy records the edit in its own flag, which was still clear just
  // after copying.
  copy->DataFields(0)->SetRequired(true);
  EXPECT_TRUE(copy->IsStructChanged());
}

TEST_F(MemTableStructTest, AFieldCopyKeepsClassSettingsAndIdentityButNumbersInItsNewStructure) {
  AddField(u"A", db::ftInteger);
  TMTDataFieldVd* source = AddField(u"Name", db::ftString, 12);
  source->SetRequired(true);
  const auto other = rtl::MakeOwned<TMTDataStructVd>(nullptr);
  TMTDataFieldVd* copy = other->CreateFieldCopy(source);
  EXPECT_EQ(copy->ClassType(), source->ClassType());
  EXPECT_EQ(copy->FieldName(), u"Name");
  EXPECT_EQ(copy->Size(), 12);
  EXPECT_TRUE(copy->Required());
  EXPECT_EQ(copy->GUID(), source->GUID());
  EXPECT_EQ(copy->DataStruct(), other.get());
  EXPECT_EQ(other->IndexOfField(copy), 0);
  // The id is the new structure's first, not the source's second.
  EXPECT_EQ(source->FieldId(), 1);
  EXPECT_EQ(copy->FieldId(), 0);
  EXPECT_EQ(Struct()->Count(), 2);
}

// Describes every field as a text column named after it.
class TFakeFeatures : public TDatasetFeaturesVd {
 public:
  TFakeFeatures() : TDatasetFeaturesVd(db::TMemoryDataSet::StaticClass()) {}
  // Returning true means the field has been described, so no default column is added beside it.
  // The fixed type and size 7 differ from both source fields, which makes the origin of a column
  // plain.
  bool DescribeMemTableDataField(TMTDataStructVd* DataStruct, db::TField* Field) override {
    DataStruct->BuildDataFieldForDef(u"Fake" + Field->FieldName(), db::ftWideString, 7, 0);
    return true;
  }
};

TEST_F(MemTableStructTest, ARegisteredFeaturesObjectDescribesTheFieldsOfItsDataset) {
  auto dataSet = rtl::MakeOwned<db::TMemoryDataSet>(nullptr);
  dataSet->FieldDefs()->Add(u"Id", db::ftInteger);
  dataSet->FieldDefs()->Add(u"Name", db::ftString, 12);
  dataSet->Open();

  // First build without a registered object, as the baseline: names and sizes come straight from
  // the dataset's fields.
  Struct()->BuildStructFromFields(dataSet->Fields());
  ASSERT_EQ(Struct()->Count(), 2);
  EXPECT_EQ(Struct()->DataFields(1)->FieldName(), u"Name");
  EXPECT_EQ(Struct()->DataFields(1)->Size(), 12);

  auto* features = new TFakeFeatures;
  RegisterDataSetFeatures(features);
  // Without this, the registration would outlast the test and other tests building from a
  // TMemoryDataSet would get the "Fake" columns.
  rtl::ScopeExit unregister([&] { UnregisterDataSetFeatures(features); });
  Struct()->BuildStructFromFields(dataSet->Fields());
  // Still 2 and not 4: building again replaces the earlier fields.
  ASSERT_EQ(Struct()->Count(), 2);
  EXPECT_EQ(Struct()->DataFields(0)->FieldName(), u"FakeId");
  EXPECT_EQ(Struct()->DataFields(1)->DataType(), db::ftWideString);
}

class MemTableRestructureTest : public MemTableStructTest {
 protected:
  // Fields come first because the appended values are matched to them by position: Id 0, Name 1,
  // Code 2. The names are 8 and 2 characters long, so a cut to 5 changes just one of them.
  void SetUp() override {
    AddField(u"Id", db::ftInteger);
    AddField(u"Name", db::ftString, 20);
    AddField(u"Code", db::ftString, 10);
    Append({1, "abcdefgh", "x1"});
    Append({2, "ij", "abc"});
  }
};

TEST_F(MemTableRestructureTest, AssigningACopyConvertsRecordsByIdentity) {
  TMTDataStructVd* copy = Struct()->BeginRestructure();
  copy->DataFields(1)->SetSize(5);
  // Freeing a descriptor takes it out of the copy, so the column added next lands at position 2:
  // Id, Name, Added.
  rtl::Free(copy->DataFields(2));
  copy->BuildDataFieldForDef(u"Added", db::ftFloat, 0, 0);
  copy->DataFields(0)->SetIndex(2);  // Name, Added, Id
  CountChanges();
  Struct()->EndRestructure(copy, true);

  EXPECT_EQ(Changes, 1);
  ASSERT_EQ(Struct()->Count(), 3);
  EXPECT_EQ(Struct()->DataFields(0)->FieldName(), u"Name");
  // Values follow the descriptor's identity and not its position: Name moved from 1 to 0 and was
  // cut to its new size, "abcdefgh" becoming "abcde".
  EXPECT_EQ(Column(0), (std::vector<rtl::Variant>{"abcde", "ij"}));
  // Added matches no old descriptor, so its values start as Null.
  EXPECT_EQ(Column(1), (std::vector<rtl::Variant>{rtl::Variant::Null(), rtl::Variant::Null()}));
  EXPECT_EQ(Column(2), (std::vector<rtl::Variant>{1, 2}));
  EXPECT_EQ(List()->Rec(0)->Data().size(), 3u);
}

TEST_F(MemTableRestructureTest, WideTextIsCutButUnicodeTextStaysWhole) {
  // The two wide columns are added in a restructure of their own, so that values can be stored in
  // them at positions 3 and 4 before the sizes shrink.
  TMTDataStructVd* added = Struct()->BeginRestructure();
  added->BuildDataFieldForDef(u"Wide", db::ftFixedWideChar, 20, 0);
  added->BuildDataFieldForDef(u"Unicode", db::ftWideString, 20, 0);
  Struct()->EndRestructure(added, true);
  List()->SetValue(0, 3, rtl::Variant(u"абвгдеж"));
  List()->SetValue(0, 4, rtl::Variant(u"абвгдеж"));
  EXPECT_EQ(rtl::VarType(List()->GetValue(0, 3)), rtl::varOleStr);
  TMTDataStructVd* copy = Struct()->BeginRestructure();
  copy->DataFields(3)->SetSize(3);
  copy->DataFields(4)->SetSize(3);
  Struct()->EndRestructure(copy, true);
  // Both columns go from 20 to 3 with a seven-letter value. The fixed wide column is cut to three
  // letters, still as wide text, while ftWideString keeps all seven.
  EXPECT_EQ(List()->GetValue(0, 3).AsString(), u"абв");
  EXPECT_EQ(rtl::VarType(List()->GetValue(0, 3)), rtl::varOleStr);
  EXPECT_EQ(List()->GetValue(0, 4).AsString(), u"абвгдеж");
}

TEST_F(MemTableRestructureTest, AConversionThatFailsPartWayChangesNothing) {
  // The first record's code reads as a number, the second's does not.
  List()->SetValue(0, 2, rtl::Variant("12"));
  const std::u16string codeGuid = Struct()->DataFields(2)->GUID();
  TMTDataStructVd* copy = Struct()->BeginRestructure();
  copy->ChangeFieldType(u"Code", TMTNumericDataFieldVd::StaticClass());
  CountChanges();
  EXPECT_THROW(Struct()->EndRestructure(copy, true), rtl::EConvertError);
  // The failed attempt still sends one report, so a listener can't take a report as proof that the
  // structure differs.
  EXPECT_EQ(Changes, 1);
  ASSERT_EQ(Struct()->Count(), 3);
  EXPECT_EQ(Struct()->DataFields(2)->GUID(), codeGuid);
  EXPECT_EQ(Struct()->DataFields(2)->DataType(), db::ftString);
  EXPECT_EQ(Column(2), (std::vector<rtl::Variant>{"12", "abc"}));
  // The type is checked apart from the value, so a number left behind would show even if it
  // compared equal to the text.
  EXPECT_EQ(rtl::VarType(List()->GetValue(0, 2)), rtl::varString);
}

TEST_F(MemTableRestructureTest, AnEditInProgressIsConvertedSoCancelRestoresTheNewLayout) {
  // The same record pointer is used after the restructure, so records must be converted in place
  // and not replaced.
  TMemoryRecordVd* rec = List()->Rec(0);
  rec->Edit();
  rec->SetDataValue(1, dvvValueVd, rtl::Variant("edited"));
  TMTDataStructVd* copy = Struct()->BeginRestructure();
  // With Id gone, Name moves to position 0, which is why the next line sets the size there.
  rtl::Free(copy->DataFields(0));
  copy->DataFields(0)->SetSize(3);
  Struct()->EndRestructure(copy, true);

  // Both sets of values are converted while the edit is open: the edited "edited" becomes "edi"
  // and the stored "abcdefgh" becomes "abc".
  EXPECT_EQ(rec->GetDataValue(0, dvvValueVd), rtl::Variant("edi"));
  EXPECT_EQ(rec->GetDataValue(0, dvvCurValueVd), rtl::Variant("abc"));
  rec->Cancel();
  // Cancel brings back the stored values, which must already have two columns; three would no
  // longer line up with the structure.
  ASSERT_EQ(rec->Data().size(), 2u);
  EXPECT_EQ(rec->GetDataValue(0, dvvValueVd), rtl::Variant("abc"));
  EXPECT_EQ(rec->GetDataValue(1, dvvValueVd), rtl::Variant("x1"));
}

TEST_F(MemTableRestructureTest, RestructureModeEditsACopyAndCommitsIt) {
  TMTDataStructVd* edited = Table->BeginRestruct();
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { Table->BeginRestruct(); }), u"MemTableData already in RestructMode.");
  edited->BuildDataFieldForDef(u"Flag", db::ftBoolean, 0, 0);
  // The new column exists only in the edited copy until the commit, so the live structure still
  // has three.
  EXPECT_EQ(Struct()->Count(), 3);
  Table->CommitRestruct();
  EXPECT_FALSE(Table->RestructMode());
  EXPECT_EQ(Struct()->Count(), 4);
  EXPECT_EQ(Column(0), (std::vector<rtl::Variant>{1, 2}));
  Table->BeginRestruct();
  Table->CancelRestruct();
  // Beginning again without an exception shows that cancelling ended the mode. This call turns it
  // on once more, so it has to be cancelled before the next case.
  EXPECT_NO_THROW(Table->BeginRestruct());

  // A commit whose values do not convert leaves the mode on and the table as it was.
  Table->CancelRestruct();
  Table->BeginRestruct()->ChangeFieldType(u"Code", TMTNumericDataFieldVd::StaticClass());
  EXPECT_THROW(Table->CommitRestruct(), rtl::EConvertError);
  // Since the mode stays on after a failed commit, it must be cancelled or committed before
  // another restructure can begin.
  EXPECT_TRUE(Table->RestructMode());
  EXPECT_EQ(Struct()->DataFields(2)->DataType(), db::ftString);
  EXPECT_EQ(Column(2), (std::vector<rtl::Variant>{"x1", "abc"}));
}

}  // namespace
