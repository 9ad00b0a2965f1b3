// Persistent fields in component files: a dataset's fields are written as its children
// and read back by class name into the dataset being read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"

namespace db {
namespace {

using rtl::Owned;

// A root like a data module: its children are the components it owns that have no parent
// of their own (a field's parent is its dataset).
class TTestModule : public rtl::TComponent {
  RTL_CLASS(TTestModule, rtl::TComponent)
 public:
  using TComponent::TComponent;
  // WriteComponent reaches the components through this. A field is owned by the module too, but
  // its parent is its dataset, so it is left out here and written inside that dataset's block.
  // Without the HasParent check a field would also appear directly under the root.
  void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override {
    (void)Root;
    // Walks in the order the components are held, which for these tests puts Doctors before
    // Patients and a dataset added by a test after both.
    for (Integer i = 0; i < ComponentCount(); ++i)
      if (!Components(i)->HasParent()) Proc(Components(i));
  }
};

// Never registered.
class TUnregisteredField : public TStringField {
  // Gives the class its own name in the stream. That name is what the reader looks up, and what
  // the error message quotes.
  RTL_CLASS(TUnregisteredField, TStringField)
 public:
  using TStringField::TStringField;
};

// Makes a persistent field the way a designed form holds it: owned by the dataset's owner, joined
// to the dataset. The dataset must itself have an owner, since the field takes the same one. The
// returned pointer is borrowed.
template <class T>
T* AddField(TDataSet* DataSet, const char16_t* Name, const char16_t* FieldName) {
  T* field = rtl::Create<T>(DataSet->Owner());
  field->SetName(Name);
  field->SetFieldName(FieldName);
  // Joining appends the field to the dataset's list, so the order of AddField calls becomes the
  // field order that the tests expect after reading.
  field->SetDataSet(DataSet);
  return field;
}

// Leaves the stream at its start, so that ReadComponent can follow directly.
void Write(rtl::TComponent* Root, rtl::TMemoryStream& Stream) {
  rtl::WriteComponent(&Stream, Root);
  Stream.SetPosition(0);
}

// Turns the binary form into its text form for searching. The stream is rewound before the
// conversion and again after it, so a test may take the text first and still read the components
// from the same stream.
std::string Text(rtl::TMemoryStream& Binary) {
  rtl::TMemoryStream text;
  Binary.SetPosition(0);
  rtl::ObjectBinaryToText(&Binary, &text);
  Binary.SetPosition(0);
  // The length is passed explicitly because the memory of a stream is not a terminated string.
  return std::string(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
}

// Class names in field order, so one comparison checks both the classes and their sequence.
std::vector<std::string> FieldClasses(const TDataSet* DataSet) {
  std::vector<std::string> classes;
  for (TField* field : *DataSet->Fields()) classes.push_back(rtl::StringToUtf8(field->ClassName()));
  return classes;
}

class FieldStreamingTest : public ::testing::Test {
 protected:
  // Doctors keeps plain fields, while those of Patients carry changed properties of several kinds:
  // a boolean, strings, integers, enumerations and a reference to another component. The round
  // trip and the text search both rely on exactly these values.
  FieldStreamingTest() {
    FDoctors->SetName(u"Doctors");
    AddField<TIntegerField>(FDoctors, u"DoctorsId", u"Id");
    AddField<TStringField>(FDoctors, u"DoctorsName", u"Name");

    FPatients->SetName(u"Patients");
    AddField<TIntegerField>(FPatients, u"PatientsId", u"Id")->SetVisible(false);
    auto* name = AddField<TStringField>(FPatients, u"PatientsName", u"Name");
    name->SetDisplayLabel(u"Patient name");
    name->SetSize(40);
    name->SetDisplayWidth(25);
    auto* fee = AddField<TFloatField>(FPatients, u"PatientsFee", u"Fee");
    fee->SetDisplayFormat(u"0.00");
    fee->SetAlignment(taLeftJustify);
    auto* doctor = AddField<TWideStringField>(FPatients, u"PatientsDoctor", u"Doctor");
    // The lookup takes the patient's Id, finds the row of Doctors with the same Id and shows its
    // Name. With Id 7 in both tables the field reads as the name of doctor 7.
    doctor->SetFieldKind(fkLookup);
    doctor->SetLookupDataSet(FDoctors);
    doctor->SetKeyFields(u"Id");
    doctor->SetLookupKeyFields(u"Id");
    doctor->SetLookupResultField(u"Name");
  }

  // Must stay ahead of the two datasets: members are initialised in declaration order, and both
  // initialisers use the module as owner. The dataset pointers are borrowed from it.
  Owned<TTestModule> FModule{rtl::Create<TTestModule>(nullptr)};
  TMemoryDataSet* FDoctors = rtl::Create<TMemoryDataSet>(FModule.get());
  TMemoryDataSet* FPatients = rtl::Create<TMemoryDataSet>(FModule.get());
};

TEST_F(FieldStreamingTest, FieldsComeBackWithTheirClassesOrderAndProperties) {
  // The filter is set while the table is closed. It is compared as properties after reading, then
  // shown at work once records are added.
  FPatients->SetFilter(u"Fee > 10");
  FPatients->SetFiltered(true);
  FPatients->SetFilterOptions(TFilterOptions{foCaseInsensitive});
  rtl::TMemoryStream stream;
  Write(FModule.get(), stream);
  Owned<TTestModule> target(rtl::Create<TTestModule>(nullptr));
  rtl::ReadComponent(&stream, target.get());

  auto* patients = dynamic_cast<TMemoryDataSet*>(target->FindComponent(u"Patients"));
  auto* doctors = dynamic_cast<TMemoryDataSet*>(target->FindComponent(u"Doctors"));
  ASSERT_NE(patients, nullptr);
  ASSERT_NE(doctors, nullptr);
  EXPECT_EQ(FieldClasses(patients),
            (std::vector<std::string>{"TIntegerField", "TStringField", "TFloatField", "TWideStringField"}));
  EXPECT_EQ(FieldClasses(doctors), (std::vector<std::string>{"TIntegerField", "TStringField"}));
  EXPECT_EQ(patients->Filter(), u"Fee > 10");
  EXPECT_TRUE(patients->Filtered());
  EXPECT_EQ(patients->FilterOptions(), TFilterOptions{foCaseInsensitive});

  // The fields belong to the root and have their dataset as parent.
  TField* id = patients->Fields()->Fields(0);
  // AddField gave the source field the source module as owner, so the copy must belong to the
  // module being read, not to its dataset.
  EXPECT_EQ(id->Owner(), target.get());
  EXPECT_EQ(id->Name(), u"PatientsId");
  EXPECT_EQ(id->GetParentComponent(), patients);
  EXPECT_FALSE(id->Visible());

  auto* name = dynamic_cast<TStringField*>(patients->FieldByName(u"Name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->DisplayLabel(), u"Patient name");
  EXPECT_EQ(name->Size(), 40);
  EXPECT_EQ(name->DisplayWidth(), 25);
  EXPECT_TRUE(name->Visible());

  auto* fee = dynamic_cast<TFloatField*>(patients->FieldByName(u"Fee"));
  ASSERT_NE(fee, nullptr);
  EXPECT_EQ(fee->DisplayFormat(), u"0.00");
  EXPECT_EQ(fee->Alignment(), taLeftJustify);
  // Precision was not set and is not in the stream, so the 15 comes from the start value of
  // TFloatField.
  EXPECT_EQ(fee->Precision(), 15);

  TField* doctor = patients->FieldByName(u"Doctor");
  EXPECT_EQ(doctor->FieldKind(), fkLookup);
  // The stream holds the reference by name, as LookupDataSet = Doctors. It has to resolve to the
  // copy in the target module, not to the dataset in the fixture.
  EXPECT_EQ(doctor->LookupDataSet(), doctors);
  EXPECT_EQ(doctor->KeyFields(), u"Id");
  EXPECT_EQ(doctor->LookupKeyFields(), u"Id");
  EXPECT_EQ(doctor->LookupResultField(), u"Name");

  // What was read works: the tables open on their persistent fields and the lookup finds.
  doctors->Open();
  doctors->AppendRecord({7, u"Dr. Petrova"});
  patients->Open();
  // Three values for four fields: the lookup field is last and gets its value from Doctors.
  patients->AppendRecord({7, u"Ann", 12.5});
  patients->AppendRecord({8, u"Bob", 9.5});
  // The filter that was read is in force: 12.5 passes Fee > 10 and 9.5 does not, so one of the two
  // records counts.
  EXPECT_EQ(patients->RecordCount(), 1);
  patients->First();
  EXPECT_EQ(patients->FieldByName(u"Doctor")->AsString(), u"Dr. Petrova");
  EXPECT_EQ(patients->FieldByName(u"Fee")->DisplayText(), u"12.50");
}

TEST_F(FieldStreamingTest, OnlyChangedPropertiesAreWritten) {
  rtl::TMemoryStream stream;
  Write(FModule.get(), stream);
  const std::string text = Text(stream);

  // Each text is searched in the whole form, so it may stand in either dataset's block.
  for (const char* written :
       {"object Patients: TMemoryDataSet", "object PatientsId: TIntegerField", "FieldName = 'Id'", "Visible = False",
        "DisplayLabel = 'Patient name'", "Size = 40", "DisplayWidth = 25", "DisplayFormat = '0.00'",
        "Alignment = taLeftJustify", "FieldKind = fkLookup", "LookupDataSet = Doctors", "KeyFields = 'Id'",
        "LookupKeyFields = 'Id'", "LookupResultField = 'Name'"})
    EXPECT_NE(text.find(written), std::string::npos) << written << " missing from\n" << text;
  // One occurrence anywhere fails the test. 'Visible = True' and the label 'Id' are defaults too:
  // a field without a label of its own falls back on its field name, so neither is stored.
  for (const char* untouched :
       {"fkData", "Required", "ReadOnly", "Transliterate", "FixedChar", "Precision", "Currency", "MinValue", "MaxValue",
        "EditFormat", "EditMask", "Origin", "Visible = True", "DisplayLabel = 'Id'", "Filtered"})
    EXPECT_EQ(text.find(untouched), std::string::npos) << untouched << " written in\n" << text;
}

// Each class starts with its own alignment, size, precision, currency flag or blob type:
// those are defaults, and only a change from them is written.
TEST_F(FieldStreamingTest, ClassStartValuesAreDefaults) {
  // A module of its own keeps the changed properties of the fixture's fields out of the searched
  // text.
  Owned<TTestModule> module(rtl::Create<TTestModule>(nullptr));
  auto* table = rtl::Create<TMemoryDataSet>(module.get());
  table->SetName(u"Table");
  auto* single = AddField<TSingleField>(table, u"TableSingle", u"Single");
  auto* money = AddField<TCurrencyField>(table, u"TableMoney", u"Money");
  auto* guid = AddField<TGuidField>(table, u"TableGuid", u"Guid");
  auto* memo = AddField<TMemoField>(table, u"TableMemo", u"Memo");
  auto* bcd = AddField<TBCDField>(table, u"TableBcd", u"Bcd");
  auto* bytes = AddField<TBytesField>(table, u"TableBytes", u"Bytes");
  auto* text = AddField<TStringField>(table, u"TableText", u"Text");
  {
    rtl::TMemoryStream stream;
    Write(module.get(), stream);
    const std::string form = Text(stream);
    for (const char* untouched : {"Alignment = ", "Precision = ", "Currency = ", "Size = ", "BlobType = "})
      EXPECT_EQ(form.find(untouched), std::string::npos) << untouched << " written in\n" << form;
  }

  // The same number can be a default in one class and a change in another: 15 is the start value
  // of TFloatField, yet for TSingleField it has to be written. Likewise False is a change for the
  // currency flag of TCurrencyField.
  single->SetPrecision(15);
  money->SetCurrency(false);
  memo->SetBlobType(ftWideMemo);
  bcd->SetSize(2);
  bytes->SetSize(8);
  text->SetAlignment(taRightJustify);
  rtl::TMemoryStream stream;
  Write(module.get(), stream);
  const std::string form = Text(stream);
  for (const char* changed : {"Precision = 15", "Currency = False", "BlobType = ftWideMemo", "Size = 2", "Size = 8",
                              "Alignment = taRightJustify"})
    EXPECT_NE(form.find(changed), std::string::npos) << changed << " missing from\n" << form;

  Owned<TTestModule> target(rtl::Create<TTestModule>(nullptr));
  rtl::ReadComponent(&stream, target.get());
  auto* read = dynamic_cast<TDataSet*>(target->FindComponent(u"Table"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(dynamic_cast<TSingleField*>(read->FieldByName(u"Single"))->Precision(), 15);
  EXPECT_FALSE(dynamic_cast<TCurrencyField*>(read->FieldByName(u"Money"))->Currency());
  // The size of the GUID field was left alone and is not stored, so both sides get it from the
  // class.
  EXPECT_EQ(read->FieldByName(u"Guid")->Size(), guid->Size());
  EXPECT_EQ(dynamic_cast<TBlobField*>(read->FieldByName(u"Memo"))->BlobType(), ftWideMemo);
  EXPECT_EQ(read->FieldByName(u"Bcd")->Size(), 2);
  EXPECT_EQ(read->FieldByName(u"Bytes")->Size(), 8);
  EXPECT_EQ(read->FieldByName(u"Text")->Alignment(), taRightJustify);
}

// The fields a dataset makes from its definitions when it opens are its own, not the
// root's: they are not stored.
TEST_F(FieldStreamingTest, DefaultFieldsAreNotWritten) {
  Owned<TTestModule> module(rtl::Create<TTestModule>(nullptr));
  auto* table = rtl::Create<TMemoryDataSet>(module.get());
  table->SetName(u"Table");
  table->FieldDefs()->Add(u"Id", ftInteger);
  table->Open();
  // Makes sure that a field exists when the module is written. Without it the expected text would
  // also match a table that had made none.
  ASSERT_EQ(table->FieldCount(), 1);

  rtl::TMemoryStream stream;
  Write(module.get(), stream);
  // Comparing the whole text shows that neither the definitions nor the open state leave a trace.
  // The root has no name, so its line holds the class alone.
  EXPECT_EQ(Text(stream), "object TTestModule\n  object Table: TMemoryDataSet\n  end\nend\n");
}

TEST_F(FieldStreamingTest, AnUnregisteredFieldClassRaisesClassNotFound) {
  auto* notes = rtl::Create<TMemoryDataSet>(FModule.get());
  notes->SetName(u"Notes");
  // A field read before the failing one goes with the dataset the failed read frees.
  AddField<TIntegerField>(notes, u"NotesId", u"Id");
  // Writing needs no registration, so the stream is complete. The class is looked up when the
  // field is read, after NotesId has already been made.
  AddField<TUnregisteredField>(notes, u"NotesText", u"Text");
  rtl::TMemoryStream stream;
  Write(FModule.get(), stream);

  Owned<TTestModule> target(rtl::Create<TTestModule>(nullptr));
  try {
    rtl::ReadComponent(&stream, target.get());
    // FAIL returns from the test, so the checks below run only after the expected exception.
    FAIL() << "no error";
  } catch (const rtl::EClassNotFound& e) {
    EXPECT_EQ(e.Message(), u"Class TUnregisteredField not found");
  }
  // The dataset being read when the error came is not kept; what was read before it is.
  EXPECT_EQ(target->FindComponent(u"Notes"), nullptr);
  EXPECT_EQ(target->FindComponent(u"NotesId"), nullptr);
  EXPECT_EQ(target->FindComponent(u"NotesText"), nullptr);
  // Patients comes before Notes in the stream and was finished when the error arose, so it stays
  // with its four fields.
  ASSERT_NE(target->FindComponent(u"Patients"), nullptr);
  EXPECT_EQ(static_cast<TDataSet*>(target->FindComponent(u"Patients"))->FieldCount(), 4);
}

}  // namespace
}  // namespace db
