// Field descriptors of the in-memory table: the class, variant kind, width and size rule
// of every field type, component names made from field names, renaming and copying.

#include "grids/memtable/mem_table_fields.h"

#include <gtest/gtest.h>

#include "platform/db/db_errors.h"
#include "platform/rtl/variant_fmt_bcd.h"
#include "platform/rtl/variant_sql_timestamp.h"
#include "tests/components/streamed_text.h"
#include "tests/grids/memtable/mem_table_fixture.h"

using namespace vd;
using mt_test::MessageOf;

namespace {

// One row of the table that drives the first two tests. The first walks the rows by position, the
// second pairs each row with each descriptor class. In a refused row the class is null and the
// other values are placeholders that no check reads.
struct TTypeCase {
  db::TFieldType DataType;
  const rtl::TClass* FieldClass;  // nullptr: refused
  rtl::TVarType VarType;
  // The width a descriptor reports when it has been given a data type and nothing else: no size,
  // precision or width of its own.
  rtl::Integer DefaultWidth;
  // What CanDinaSize must answer once the type is assigned, that is, whether the column takes a
  // size.
  bool Sized;
};

// These class pointers are set at run time, in the order they are written, so they must stay above
// kTypeCases, which copies them. Placed below it, they would still be null when the rows are
// filled and the rows would read as refused.
const rtl::TClass* const kString = TMTStringDataFieldVd::StaticClass();
const rtl::TClass* const kNumeric = TMTNumericDataFieldVd::StaticClass();
const rtl::TClass* const kBoolean = TMTBooleanDataFieldVd::StaticClass();
const rtl::TClass* const kDateTime = TMTDateTimeDataFieldVd::StaticClass();
const rtl::TClass* const kVariant = TMTVariantDataFieldVd::StaticClass();
const rtl::TClass* const kBlob = TMTBlobDataFieldVd::StaticClass();
const rtl::TClass* const kInterface = TMTInterfaceDataFieldVd::StaticClass();
const rtl::TClass* const kTimeStamp = TMTSQLTimeStampDataFieldVd::StaticClass();
const rtl::TClass* const kRefObject = TMTRefObjectFieldVd::StaticClass();
// An array kind is the array flag combined with the kind of its elements, so this is an array of
// bytes.
constexpr rtl::TVarType kBytes = rtl::varArray | rtl::varByte;
// The custom kinds take their codes when the runtime library starts, after this table is
// made: the table names them by these stand-ins.
constexpr rtl::TVarType kSQLTimeStampKind = 0xFFF0;
// The three codes must differ from each other and from every kind used in the table, because
// KindCode tells them apart by value alone.
constexpr rtl::TVarType kSQLTimeStampOffsetKind = 0xFFF1;
constexpr rtl::TVarType kFMTBcdKind = 0xFFF2;

// Turns a table entry into the kind to compare with. It is called from the test body, when the
// custom kinds already have their codes; an ordinary kind such as varInteger comes back unchanged.
rtl::TVarType KindCode(rtl::TVarType Kind) {
  switch (Kind) {
    case kSQLTimeStampKind:
      return rtl::VarSQLTimeStamp();
    case kSQLTimeStampOffsetKind:
      return rtl::VarSQLTimeStampOffset();
    case kFMTBcdKind:
      return rtl::VarFMTBcd();
    default:
      return Kind;
  }
}

// Every field type in declared order. The widths are those of a fresh descriptor: a
// string one has Size 20 (38 for a GUID), a BCD one Precision 15.
const TTypeCase kTypeCases[] = {
    {db::ftUnknown, kRefObject, rtl::varUnknown, 10, true},
    {db::ftString, kString, rtl::varString, 20, true},
    {db::ftSmallint, kNumeric, rtl::varSmallint, 10, false},
    {db::ftInteger, kNumeric, rtl::varInteger, 10, false},
    {db::ftWord, kNumeric, rtl::varInteger, 10, false},
    {db::ftBoolean, kBoolean, rtl::varBoolean, 5, false},
    {db::ftFloat, kNumeric, rtl::varDouble, 10, false},
    {db::ftCurrency, kNumeric, rtl::varCurrency, 10, false},
    {db::ftBCD, kNumeric, rtl::varCurrency, 16, true},
    {db::ftDate, kDateTime, rtl::varDate, 18, false},
    {db::ftTime, kDateTime, rtl::varDate, 18, false},
    {db::ftDateTime, kDateTime, rtl::varDate, 18, false},
    {db::ftBytes, kVariant, kBytes, 15, true},
    {db::ftVarBytes, kVariant, kBytes, 15, true},
    {db::ftAutoInc, kNumeric, rtl::varInteger, 10, false},
    {db::ftBlob, kBlob, kBytes, 10, false},
    {db::ftMemo, kBlob, rtl::varString, 10, false},
    {db::ftGraphic, kBlob, kBytes, 10, false},
    {db::ftFmtMemo, kBlob, rtl::varString, 10, false},
    {db::ftParadoxOle, kBlob, kBytes, 10, false},
    {db::ftDBaseOle, kBlob, kBytes, 10, false},
    {db::ftTypedBinary, kBlob, kBytes, 10, false},
    {db::ftCursor, nullptr, 0, 0, false},
    {db::ftFixedChar, kString, rtl::varString, 20, true},
    {db::ftWideString, kString, rtl::varUString, 20, true},
    {db::ftLargeint, kNumeric, rtl::varInt64, 15, false},
    {db::ftADT, nullptr, 0, 0, false},
    {db::ftArray, nullptr, 0, 0, false},
    {db::ftReference, nullptr, 0, 0, false},
    {db::ftDataSet, nullptr, 0, 0, false},
    {db::ftOraBlob, kBlob, kBytes, 10, false},
    {db::ftOraClob, kBlob, rtl::varString, 10, false},
    {db::ftVariant, kVariant, rtl::varVariant, 15, false},
    {db::ftInterface, kInterface, rtl::varUnknown, 10, false},
    {db::ftIDispatch, kInterface, rtl::varDispatch, 10, false},
    {db::ftGuid, kString, rtl::varString, 38, true},
    {db::ftTimeStamp, kTimeStamp, kSQLTimeStampKind, 10, false},
    {db::ftFMTBcd, kNumeric, kFMTBcdKind, 16, true},
    {db::ftFixedWideChar, kString, rtl::varOleStr, 20, true},
    {db::ftWideMemo, kBlob, rtl::varOleStr, 10, false},
    {db::ftOraTimeStamp, kTimeStamp, kSQLTimeStampKind, 10, false},
    {db::ftOraInterval, kString, rtl::varString, 20, true},
    {db::ftLongWord, kNumeric, rtl::varLongWord, 10, false},
    {db::ftShortint, kNumeric, rtl::varShortInt, 10, false},
    {db::ftByte, kNumeric, rtl::varByte, 10, false},
    {db::ftExtended, kNumeric, rtl::varDouble, 10, false},
    {db::ftConnection, nullptr, 0, 0, false},
    {db::ftParams, nullptr, 0, 0, false},
    {db::ftStream, nullptr, 0, 0, false},
    {db::ftTimeStampOffset, kTimeStamp, kSQLTimeStampOffsetKind, 10, false},
    {db::ftObject, nullptr, 0, 0, false},
    {db::ftSingle, kNumeric, rtl::varSingle, 10, false},
};

// The null pointer only tells RtlEnumInfo which enumeration is meant. The name serves both as
// trace text and as part of the expected refusal message.
std::string TypeName(db::TFieldType DataType) {
  return rtl::StringToUtf8(db::RtlEnumInfo(static_cast<db::TFieldType*>(nullptr))->NameOf(DataType));
}

// Adds nothing to the fixture but a suite name. GoogleTest constructs a new fixture for each test,
// so each starts with its own table and field names cannot clash between tests.
class MemTableFieldsTest : public mt_test::MemTableTest {};

TEST_F(MemTableFieldsTest, EveryFieldTypeHasItsDescriptorVariantKindWidthAndSizeRule) {
  // Checked together with the position test in the loop: the count catches a row missing at the
  // end, the position one skipped, doubled or swapped.
  ASSERT_EQ(std::size(kTypeCases), 52u);
  for (std::size_t i = 0; i < std::size(kTypeCases); ++i) {
    const TTypeCase& c = kTypeCases[i];
    SCOPED_TRACE(TypeName(c.DataType));
    // A row's position must equal the ordinal of its type, so ftString has to be row 1 and
    // ftSingle row 51. It stops the test at once, since every later row would be off as well.
    ASSERT_EQ(c.DataType, static_cast<db::TFieldType>(i));
    EXPECT_EQ(MTDataFieldClassForType(c.DataType), c.FieldClass);
    if (c.FieldClass == nullptr) {
      const std::u16string message = MessageOf<db::EDatabaseError>([&] { AddField(u"X", c.DataType); });
      EXPECT_EQ(message,
                u"Data type " + rtl::Utf8ToString(TypeName(c.DataType)) + u" is not supported by the in-memory table");
      continue;
    }
    // The descriptor is left in the structure on purpose, as the count after the loop includes it.
    TMTDataFieldVd* field = static_cast<TMTDataFieldVd*>(Struct()->CreateField(c.FieldClass));
    field->AssignDataType(c.DataType);
    EXPECT_EQ(field->DataType(), c.DataType);
    EXPECT_EQ(field->VarDataType(), KindCode(c.VarType));
    EXPECT_EQ(field->DisplayWidth(), c.DefaultWidth);
    EXPECT_EQ(field->CanDinaSize(), c.Sized);
  }
  // Of the 52 rows 9 are refused, which leaves 43 descriptors. A refused AddField that left a
  // half-made descriptor behind would show up here.
  EXPECT_EQ(Struct()->Count(), 43);
}

// A descriptor takes exactly the types of its own row, except that a blob one takes any
// type from ftBlob to ftWideMemo and ignores the rest, and a Boolean one takes anything.
TEST_F(MemTableFieldsTest, AssignDataTypeAcceptsTheTypesOfItsClass) {
  for (const rtl::TClass* cls :
       {kString, kNumeric, kBoolean, kDateTime, kVariant, kBlob, kInterface, kTimeStamp, kRefObject}) {
    SCOPED_TRACE(rtl::StringToUtf8(cls->ClassName()));
    for (const TTypeCase& c : kTypeCases) {
      SCOPED_TRACE(TypeName(c.DataType));
      TMTDataFieldVd* field = Struct()->CreateField(cls);
      // The descriptor is new for each pair, so this is the type its class starts with and not one
      // left by an earlier row.
      const db::TFieldType before = field->DataType();
      bool raised = false;
      try {
        field->AssignDataType(c.DataType);
      } catch (const rtl::Exception& e) {
        raised = true;
        EXPECT_EQ(e.Message(), u"Can not assign DataType from Field");
      }
      // The range goes by ordinal, 15 to 39, and so takes in types that are not blobs. A blob
      // descriptor accepts ftLargeint (25), which the table gives to the numeric class, but keeps
      // its old type when offered ftOraTimeStamp (40).
      const bool inBlobRange = c.DataType >= db::ftBlob && c.DataType <= db::ftWideMemo;
      if (cls == kBoolean) {
        EXPECT_FALSE(raised);
      } else if (cls == kBlob) {
        EXPECT_FALSE(raised);
        EXPECT_EQ(field->DataType(), inBlobRange ? c.DataType : before);
      } else {
        // Rows with a null class differ from every class in the list, so the unsupported types
        // must raise here too.
        EXPECT_EQ(raised, c.FieldClass != cls);
        EXPECT_EQ(field->DataType(), raised ? before : c.DataType);
      }
      rtl::Free(field);
    }
  }
  // The base class belongs to no row and refuses even ftInteger, with a message worded differently
  // from that of the concrete classes.
  const auto base = rtl::MakeOwned<TMTDataFieldVd>(nullptr);
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { base->AssignDataType(db::ftInteger); }),
            u"Can't assign DataType from Field");
}

TEST_F(MemTableFieldsTest, ComponentNamesComeFromFieldNames) {
  EXPECT_EQ(AddField(u"Order ID", db::ftInteger)->Name(), u"OrderID");
  // A component name cannot begin with a digit, so the class name without its T goes in front.
  EXPECT_EQ(AddField(u"2nd", db::ftString)->Name(), u"MTStringDataFieldVd2nd");
  // Another field name that filters to the same text is numbered past the first.
  EXPECT_EQ(AddField(u"Order-ID", db::ftInteger)->Name(), u"OrderID2");
  EXPECT_EQ(AddField(u"Order.ID", db::ftInteger)->Name(), u"OrderID3");
  // No letter of this name passes the filter, which leaves the class name alone; the next such
  // field gets the number 2.
  EXPECT_EQ(AddField(u"Имя", db::ftString)->Name(), u"MTStringDataFieldVd");
  EXPECT_EQ(AddField(u"Фамилия", db::ftString)->Name(), u"MTStringDataFieldVd2");
}

TEST_F(MemTableFieldsTest, SizeOnADescriptorWithoutSizeIsRefusedAndChangesNothing) {
  auto* field = static_cast<TMTNumericDataFieldVd*>(AddField(u"Qty", db::ftInteger));
  Record();
  // Drops whatever was announced while the recorders were being attached, so that the log holds
  // only what the refused call causes.
  Log.clear();
  EXPECT_EQ(MessageOf<db::EDatabaseError>([&] { field->SetScale(2); }), u"Invalid field size");
  EXPECT_EQ(field->Size(), 0);
  EXPECT_TRUE(Log.empty());
  // A BCD column takes a size, and its width follows its precision.
  field->SetNumericDataType(fdtBCDVd);
  // The size a column gets by becoming BCD, as none was given.
  EXPECT_EQ(field->Size(), 4);
  field->SetPrecision(10);
  // The width is the precision plus one: 10 gives 11, as the default 15 gives the 16 in the table.
  EXPECT_EQ(field->DisplayWidth(), 11);
  auto* text = static_cast<TMTStringDataFieldVd*>(AddField(u"Note", db::ftString, 250));
  // A string's width follows its size only up to a limit: 20 gives 20, but 250 gives 100.
  EXPECT_EQ(text->DisplayWidth(), 100);
}

TEST_F(MemTableFieldsTest, RenamingByLetterCaseSkipsTheDuplicateCheck) {
  TMTDataFieldVd* price = AddField(u"Price", db::ftFloat);
  AddField(u"Qty", db::ftInteger);
  // Names compare without regard to case, so a duplicate check here would find the field itself.
  price->SetFieldName(u"price");
  EXPECT_EQ(price->FieldName(), u"price");
  EXPECT_EQ(price->Name(), u"price");
  // The message quotes the name asked for, not the spelling of the field already there.
  EXPECT_EQ(MessageOf<db::EDatabaseError>([&] { price->SetFieldName(u"QTY"); }), u"Duplicate field name 'QTY'");
  EXPECT_EQ(MessageOf<db::EDatabaseError>([&] { price->SetFieldName(u""); }), u"Field name missing");
  EXPECT_EQ(price->FieldName(), u"price");
}

TEST_F(MemTableFieldsTest, EveryChangeOfADescriptorIsReportedOnce) {
  TMTDataFieldVd* field = AddField(u"Name", db::ftString);
  Record();
  Log.clear();
  field->SetRequired(true);
  field->SetRequired(true);
  field->SetDisplayLabel(u"Name");
  field->SetCalculated(true);
  // Four calls leave three entries, since setting Required to the value it already has is no
  // change. A label equal to the field name still counts as one.
  EXPECT_EQ(Log, (mt_test::TLog{"Nstruct", "Nstruct", "Nstruct"}));
}

TEST_F(MemTableFieldsTest, AssignCopiesTheDefaultWidthOfASourceWithoutOne) {
  auto* source = static_cast<TMTStringDataFieldVd*>(AddField(u"Name", db::ftString, 30));
  source->SetStringDataType(fdtFixedCharVd);
  source->SetRequired(true);
  const auto copy = rtl::MakeOwned<TMTStringDataFieldVd>(nullptr);
  copy->Assign(source);
  copy->SetSize(50);
  // Assign stored the source's default width, 30, as the copy's own. Without that the width would
  // have followed the new size to 50.
  EXPECT_EQ(copy->DisplayWidth(), 30);
  EXPECT_EQ(copy->FieldName(), u"Name");
  EXPECT_EQ(copy->DataType(), db::ftFixedChar);
  EXPECT_TRUE(copy->Required());
  // The GUID identifies one descriptor and is not copied with the properties.
  EXPECT_NE(copy->GUID(), source->GUID());
  // A descriptor of another class takes the common properties only.
  const auto numeric = rtl::MakeOwned<TMTNumericDataFieldVd>(nullptr);
  numeric->Assign(source);
  EXPECT_EQ(numeric->FieldName(), u"Name");
  // The string type means nothing to a numeric descriptor, which keeps the type it started with.
  EXPECT_EQ(numeric->DataType(), db::ftInteger);
}

}  // namespace

namespace {

// The unit registered the descriptor classes, so a read makes them by name.
TEST_F(MemTableFieldsTest, AStructureFilesItsDescriptorsAsChildrenWithTheirStoredProperties) {
  auto* name = static_cast<TMTStringDataFieldVd*>(AddField(u"Name", db::ftWideString, 30));
  name->SetRequired(true);
  auto* price = static_cast<TMTNumericDataFieldVd*>(AddField(u"Price", db::ftBCD, 2));
  price->SetPrecision(10);
  // Precision 10 alone would give 11, so 12 is a width of the column's own and has to be written.
  price->SetDisplayWidth(12);
  auto* bytes = static_cast<TMTVariantDataFieldVd*>(Struct()->CreateField(kVariant));
  bytes->SetFieldName(u"Raw");
  bytes->SetVariantDataType(fdtBytes);
  // No size was set; 16 comes with the fdtBytes type, which is why it can be left out of the text
  // below.
  EXPECT_EQ(bytes->Size(), 16);

  const std::string text = vd_test::StreamedText(Struct());
  EXPECT_NE(text.find("StringDataType = fdtWideStringVd"), std::string::npos) << text;
  EXPECT_NE(text.find("Scale = 2"), std::string::npos) << text;
  EXPECT_NE(text.find("DisplayWidth = 12"), std::string::npos) << text;
  // A width of its own only, and the byte column's usual size is not written.
  EXPECT_EQ(text.find("DisplayWidth = 30"), std::string::npos) << text;
  EXPECT_EQ(text.find("Size = 16"), std::string::npos) << text;

  const auto copy = rtl::MakeOwned<TMTDataStructVd>(nullptr);
  copy->SetName(u"DataStruct");  // a root read keeps its own name
  const vd_test::TFiledTwice filed = vd_test::FileAndReadBack(Struct(), copy.get());
  EXPECT_TRUE(filed.SameBytes) << filed.First << "\n---\n" << filed.Second;
  // Stops the test on a wrong count, because the lines below reach for descriptors 0 to 2.
  ASSERT_EQ(copy->Count(), 3);
  EXPECT_EQ(copy->DataFields(0)->DataType(), db::ftWideString);
  EXPECT_EQ(copy->DataFields(0)->Size(), 30);
  EXPECT_TRUE(copy->DataFields(0)->Required());
  EXPECT_EQ(copy->DataFields(1)->DataType(), db::ftBCD);
  EXPECT_EQ(static_cast<TMTNumericDataFieldVd*>(copy->DataFields(1))->Precision(), 10);
  EXPECT_EQ(copy->DataFields(1)->Size(), 2);
  EXPECT_EQ(copy->DataFields(2)->VarDataType(), bytes->VarDataType());
  // The size was not in the text, so it must come back from the type.
  EXPECT_EQ(copy->DataFields(2)->Size(), 16);
  // Each descriptor read must point to the structure that now holds it, not to the one it was
  // written from.
  EXPECT_EQ(copy->DataFields(2)->DataStruct(), copy.get());
}

}  // namespace
