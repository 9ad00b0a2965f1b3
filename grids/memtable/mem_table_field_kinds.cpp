/*
 * Implements the descriptors for each family of column types: strings, numbers, dates, blobs,
 * Booleans, interfaces, variants, object references and SQL time stamps. Most families store a
 * small subtype value; a table of dataset field types turns it into DataType(), and AssignDataType
 * searches the same table backwards. AssignProps reads settings from a dataset field,
 * AssignPropsTo writes them to one, and Assign copies another descriptor. In all three the base
 * class handles the shared properties first, and a cast then decides whether the family's own ones
 * apply. Setters report through Changed() only when MTStoreChange says the value is new.
 */
#include <algorithm>

#include "grids/memtable/mem_table_common.h"
#include "grids/memtable/mem_table_fields.h"
#include "platform/rtl/exceptions.h"

namespace vd {

namespace {

constexpr const char16_t* kCannotAssignDataType = u"Can not assign DataType from Field";

[[noreturn]] void RefuseDataType() { throw rtl::Exception(kCannotAssignDataType); }

// The position of FieldType in Types, whose order is that of the subtype enumeration.
template <class E, std::size_t N>
E SubtypeOf(db::TFieldType FieldType, const db::TFieldType (&Types)[N]) {
  // The position found is the subtype: ftWord stands third in kNumericTypes, so it gives 2 and
  // becomes the enumerator whose value is 2.
  const auto it = std::find(std::begin(Types), std::end(Types), FieldType);
  // Without this stop an unlisted type would become a subtype equal to N, and DataType() would
  // then read past the end of the table.
  if (it == std::end(Types)) RefuseDataType();
  return static_cast<E>(it - std::begin(Types));
}

// Entry order is a contract here and in the tables below: DataType() indexes them with the stored
// subtype and SubtypeOf returns positions in them. Adding, moving or removing an entry needs the
// same change in the matching enumeration, or descriptors report another type.
constexpr db::TFieldType kStringTypes[] = {db::ftString, db::ftFixedChar,     db::ftWideString,
                                           db::ftGuid,   db::ftFixedWideChar, db::ftOraInterval};
constexpr db::TFieldType kNumericTypes[] = {db::ftSmallint, db::ftInteger, db::ftWord,     db::ftFloat,  db::ftCurrency,
                                            db::ftBCD,      db::ftAutoInc, db::ftLargeint, db::ftFMTBcd, db::ftLongWord,
                                            db::ftShortint, db::ftByte,    db::ftExtended, db::ftSingle};
constexpr db::TFieldType kDateTimeTypes[] = {db::ftDate, db::ftTime, db::ftDateTime};
constexpr db::TFieldType kInterfaceTypes[] = {db::ftInterface, db::ftIDispatch};
constexpr db::TFieldType kVariantTypes[] = {db::ftVariant, db::ftBytes, db::ftVarBytes};
constexpr db::TFieldType kTimeStampTypes[] = {db::ftTimeStamp, db::ftOraTimeStamp, db::ftTimeStampOffset};

// The longer of the platform's Boolean texts.
constexpr rtl::Integer kBooleanTextWidth =
    std::max(std::char_traits<char16_t>::length(u"True"), std::char_traits<char16_t>::length(u"False"));

}  // namespace

// String descriptors.

void TMTStringDataFieldVd::Construct() {
  // The base runs first and fills in the GUID and the cached variant type. A size still at zero
  // after that becomes 20, so a new string column does not start with no room for text.
  TMTDataFieldVd::Construct();
  if (Size() == 0) SetSize(20);
}
// A GUID written with braces takes 38 characters: 32 hex digits, 4 hyphens and 2 braces.
rtl::Integer TMTStringDataFieldVd::DefaultSize() const { return FStringDataType == fdtGuidVd ? 38 : 20; }
db::TFieldType TMTStringDataFieldVd::DataType() const { return kStringTypes[FStringDataType]; }
// The width follows the size up to a ceiling: a size of 30 gives 30, a size of 250 gives 100.
rtl::Integer TMTStringDataFieldVd::GetDefaultWidth() const { return std::min(Size(), 100); }
bool TMTStringDataFieldVd::CanDinaSize() const { return true; }
void TMTStringDataFieldVd::AssignDataType(db::TFieldType FieldType) {
  // An unsupported type throws inside SubtypeOf, before anything in the descriptor has changed.
  SetStringDataType(SubtypeOf<TStringDataFieldTypesVd>(FieldType, kStringTypes));
  // The setter returns early when the subtype is already the right one, so the cached variant type
  // is refreshed here for that case too.
  DataTypeChanged();
}
void TMTStringDataFieldVd::SetStringDataType(TStringDataFieldTypesVd Value) {
  if (!MTStoreChange(FStringDataType, Value)) return;
  // Only a switch to GUID touches the size. Going from GUID to another string subtype leaves it at
  // 38 until someone sets it.
  if (Value == fdtGuidVd) SetSize(38);
  DataTypeChanged();
  Changed();
}
void TMTStringDataFieldVd::SetFixedChar(bool Value) {
  if (MTStoreChange(FFixedChar, Value)) Changed();
}
void TMTStringDataFieldVd::SetTransliterate(bool Value) {
  if (MTStoreChange(FTransliterate, Value)) Changed();
}
void TMTStringDataFieldVd::AssignProps(db::TField* Field) {
  TMTDataFieldVd::AssignProps(Field);
  // A field of another class gives only the shared properties; the two string flags of the
  // descriptor then keep their values.
  if (auto* field = dynamic_cast<db::TStringField*>(Field)) {
    SetFixedChar(field->FixedChar());
    SetTransliterate(field->Transliterate());
  }
}
void TMTStringDataFieldVd::AssignPropsTo(db::TField* Field) {
  TMTDataFieldVd::AssignPropsTo(Field);
  if (auto* field = dynamic_cast<db::TStringField*>(Field)) {
    field->SetFixedChar(FixedChar());
    field->SetTransliterate(Transliterate());
  }
}
void TMTStringDataFieldVd::Assign(rtl::TPersistent* Source) {
  TMTDataFieldVd::Assign(Source);
  if (auto* source = dynamic_cast<TMTStringDataFieldVd*>(Source)) {
    // The base has copied name, size and the other shared properties by now. Using the setter, not
    // the bare field, also refreshes the cached variant type when the subtype differs.
    SetStringDataType(source->StringDataType());
    SetFixedChar(source->FixedChar());
    SetTransliterate(source->Transliterate());
  }
}

// Numeric descriptors.

void TMTNumericDataFieldVd::Construct() {
  TMTDataFieldVd::Construct();
  // Replaces the left alignment that suits most columns; DefaultAlignment() below must name the
  // same value, as the two are meant to agree.
  SetAlignment(rtl::taRightJustify);
}
// Only the two BCD subtypes have a size, so the other numeric subtypes answer 0.
rtl::Integer TMTNumericDataFieldVd::DefaultSize() const { return CanDinaSize() ? 4 : 0; }
rtl::TAlignment TMTNumericDataFieldVd::DefaultAlignment() const { return rtl::taRightJustify; }
db::TFieldType TMTNumericDataFieldVd::DataType() const { return kNumericTypes[FNumericDataType]; }
rtl::Integer TMTNumericDataFieldVd::GetDefaultWidth() const {
  if (FNumericDataType == fdtLargeintVd) return 15;
  // One character more than the digits: a BCD column with precision 18 is 19 wide. With a
  // precision of zero or less it falls through to 10.
  if (CanDinaSize() && FPrecision > 0) return FPrecision + 1;
  return 10;
}
// For these two subtypes the size carries the scale: AssignProps passes the field's size to
// SetScale, and AssignPropsTo sends Size() back. SetSize raises an error for the other numeric
// subtypes.
bool TMTNumericDataFieldVd::CanDinaSize() const {
  return FNumericDataType == fdtBCDVd || FNumericDataType == fdtFMTBcdVd;
}
void TMTNumericDataFieldVd::AssignDataType(db::TFieldType FieldType) {
  SetNumericDataType(SubtypeOf<TNumericDataFieldTypesVd>(FieldType, kNumericTypes));
  DataTypeChanged();
}
void TMTNumericDataFieldVd::SetNumericDataType(TNumericDataFieldTypesVd Value) {
  if (!MTStoreChange(FNumericDataType, Value)) return;
  // The new subtype must be stored before this line, because CanDinaSize() reads it and SetSize
  // raises when it says no. A size that is not zero is kept, so a scale set earlier survives a
  // change between the BCD subtypes.
  if (CanDinaSize() && Size() == 0) SetSize(4);
  DataTypeChanged();
  Changed();
}
void TMTNumericDataFieldVd::SetDisplayFormat(const rtl::String& Value) {
  if (MTStoreChange(FDisplayFormat, Value)) Changed();
}
void TMTNumericDataFieldVd::SetEditFormat(const rtl::String& Value) {
  if (MTStoreChange(FEditFormat, Value)) Changed();
}
void TMTNumericDataFieldVd::Setcurrency(bool Value) {
  if (MTStoreChange(FCurrency, Value)) Changed();
}
void TMTNumericDataFieldVd::SetMaxValue(rtl::Double Value) {
  if (MTStoreChange(FMaxValue, Value)) Changed();
}
void TMTNumericDataFieldVd::SetMinValue(rtl::Double Value) {
  if (MTStoreChange(FMinValue, Value)) Changed();
}
void TMTNumericDataFieldVd::SetPrecision(rtl::Integer Value) {
  if (MTStoreChange(FPrecision, Value)) Changed();
}
void TMTNumericDataFieldVd::AssignProps(db::TField* Field) {
  TMTDataFieldVd::AssignProps(Field);
  auto* numeric = dynamic_cast<db::TNumericField*>(Field);
  // Fields that are not numeric stop here with the shared properties already copied, and the
  // formats and limits stay as they were.
  if (numeric == nullptr) return;
  SetDisplayFormat(numeric->DisplayFormat());
  SetEditFormat(numeric->EditFormat());
  if (auto* field = dynamic_cast<db::TIntegerField*>(Field)) {
    // Limits are held as doubles whatever the field class, so whole numbers are exact only up to
    // 2^53.
    SetMaxValue(static_cast<rtl::Double>(field->MaxValue()));
    SetMinValue(static_cast<rtl::Double>(field->MinValue()));
  } else if (auto* field = dynamic_cast<db::TFloatField*>(Field)) {
    Setcurrency(field->Currency());
    SetMaxValue(field->MaxValue());
    SetMinValue(field->MinValue());
    SetPrecision(field->Precision());
  } else if (auto* field = dynamic_cast<db::TFMTBCDField*>(Field)) {
    // This class of field takes no part in the limits, in this direction or in AssignPropsTo; the
    // descriptor's own minimum and maximum remain.
    Setcurrency(field->Currency());
    SetPrecision(field->Precision());
    SetScale(field->Size());
  } else if (auto* field = dynamic_cast<db::TBCDField*>(Field)) {
    Setcurrency(field->Currency());
    SetMaxValue(field->MaxValue().ToDouble());
    SetMinValue(field->MinValue().ToDouble());
    SetPrecision(field->Precision());
    SetScale(field->Size());
  }
}
void TMTNumericDataFieldVd::AssignPropsTo(db::TField* Field) {
  TMTDataFieldVd::AssignPropsTo(Field);
  auto* numeric = dynamic_cast<db::TNumericField*>(Field);
  if (numeric == nullptr) return;
  numeric->SetDisplayFormat(DisplayFormat());
  numeric->SetEditFormat(EditFormat());
  if (auto* field = dynamic_cast<db::TIntegerField*>(Field)) {
    // The cast drops a fraction: a stored maximum of 9.5 reaches an integer field as 9.
    field->SetMaxValue(static_cast<rtl::Int64>(MaxValue()));
    field->SetMinValue(static_cast<rtl::Int64>(MinValue()));
  } else if (auto* field = dynamic_cast<db::TFloatField*>(Field)) {
    field->SetCurrency(currency());
    field->SetMaxValue(MaxValue());
    field->SetMinValue(MinValue());
    field->SetPrecision(Precision());
  } else if (auto* field = dynamic_cast<db::TFMTBCDField*>(Field)) {
    field->SetCurrency(currency());
    field->SetPrecision(Precision());
    field->SetSize(Size());
  } else if (auto* field = dynamic_cast<db::TBCDField*>(Field)) {
    field->SetCurrency(currency());
    // The limits of a BCD field are Currency values, so they are converted from double here and
    // back to double in AssignProps.
    field->SetMaxValue(rtl::Currency::FromDouble(MaxValue()));
    field->SetMinValue(rtl::Currency::FromDouble(MinValue()));
    field->SetPrecision(Precision());
    field->SetSize(Size());
  }
}
void TMTNumericDataFieldVd::Assign(rtl::TPersistent* Source) {
  TMTDataFieldVd::Assign(Source);
  if (auto* source = dynamic_cast<TMTNumericDataFieldVd*>(Source)) {
    // The subtype must come before the scale. If an integer descriptor of size 0 takes over a BCD
    // source with scale 2, the base skips the size because this side cannot have one yet, the
    // setter then puts in 4, and only after that is 2 passed on.
    SetNumericDataType(source->NumericDataType());
    SetDisplayFormat(source->DisplayFormat());
    SetEditFormat(source->EditFormat());
    Setcurrency(source->currency());
    SetMaxValue(source->MaxValue());
    SetMinValue(source->MinValue());
    SetPrecision(source->Precision());
    // Tests the subtype just copied, so an integer or floating-point source leaves the scale
    // alone.
    if (CanDinaSize()) SetScale(source->Scale());
  }
}

// Date and time descriptors.

db::TFieldType TMTDateTimeDataFieldVd::DataType() const { return kDateTimeTypes[FDateTimeDataType]; }
// One width serves date, time and date-time columns alike; it does not depend on the display
// format.
rtl::Integer TMTDateTimeDataFieldVd::GetDefaultWidth() const { return 18; }
void TMTDateTimeDataFieldVd::AssignDataType(db::TFieldType FieldType) {
  SetDateTimeDataType(SubtypeOf<TDateTimeDataFieldTypesVd>(FieldType, kDateTimeTypes));
  DataTypeChanged();
}
void TMTDateTimeDataFieldVd::SetDateTimeDataType(TDateTimeDataFieldTypesVd Value) {
  if (!MTStoreChange(FDateTimeDataType, Value)) return;
  // The cached variant type is renewed before Changed() reaches the structure, so a listener that
  // reads the column then finds type and cache in step.
  DataTypeChanged();
  Changed();
}
void TMTDateTimeDataFieldVd::SetDisplayFormat(const rtl::String& Value) {
  if (MTStoreChange(FDisplayFormat, Value)) Changed();
}
void TMTDateTimeDataFieldVd::AssignProps(db::TField* Field) {
  TMTDataFieldVd::AssignProps(Field);
  // The format is taken as it is, even when empty, and so replaces one set on the descriptor
  // before.
  if (auto* field = dynamic_cast<db::TDateTimeField*>(Field)) SetDisplayFormat(field->DisplayFormat());
}
void TMTDateTimeDataFieldVd::AssignPropsTo(db::TField* Field) {
  TMTDataFieldVd::AssignPropsTo(Field);
  if (auto* field = dynamic_cast<db::TDateTimeField*>(Field)) field->SetDisplayFormat(DisplayFormat());
}
void TMTDateTimeDataFieldVd::Assign(rtl::TPersistent* Source) {
  TMTDataFieldVd::Assign(Source);
  if (auto* source = dynamic_cast<TMTDateTimeDataFieldVd*>(Source)) {
    // Copying between two date descriptors may change a date column into a time column; the format
    // follows after the subtype.
    SetDateTimeDataType(source->DateTimeDataType());
    SetDisplayFormat(source->DisplayFormat());
  }
}

// Blob descriptors.

db::TFieldType TMTBlobDataFieldVd::DataType() const { return FBlobType; }
void TMTBlobDataFieldVd::AssignDataType(db::TFieldType FieldType) {
  // Blobs use no table: the test compares positions in the field type enumeration. A type outside
  // the bounds raises nothing, unlike in the table-based families, and the blob type stays as it
  // was.
  if (FieldType >= db::ftBlob && FieldType <= db::ftWideMemo) SetBlobType(FieldType);
  DataTypeChanged();
}
void TMTBlobDataFieldVd::SetBlobType(db::TBlobType Value) {
  if (!MTStoreChange(FBlobType, Value)) return;
  // The blob type decides the variant type: ftBlob maps to a byte array, ftWideMemo to varOleStr
  // and ftMemo to varString, so the cache must follow.
  DataTypeChanged();
  Changed();
}
void TMTBlobDataFieldVd::SetGraphicHeader(bool Value) {
  if (MTStoreChange(FGraphicHeader, Value)) Changed();
}
void TMTBlobDataFieldVd::SetTransliterate(bool Value) {
  if (MTStoreChange(FTransliterate, Value)) Changed();
}
void TMTBlobDataFieldVd::AssignProps(db::TField* Field) {
  TMTDataFieldVd::AssignProps(Field);
  if (auto* field = dynamic_cast<db::TBlobField*>(Field)) {
    // Goes through the setter so that the cached variant type follows the field's blob type.
    SetBlobType(field->BlobType());
    SetGraphicHeader(field->GraphicHeader());
  }
}
void TMTBlobDataFieldVd::AssignPropsTo(db::TField* Field) {
  TMTDataFieldVd::AssignPropsTo(Field);
  if (auto* field = dynamic_cast<db::TBlobField*>(Field)) {
    // The field receives the blob type as well as the header flag, so its kind of blob is changed
    // to match the descriptor.
    field->SetBlobType(BlobType());
    field->SetGraphicHeader(GraphicHeader());
  }
}
void TMTBlobDataFieldVd::Assign(rtl::TPersistent* Source) {
  TMTDataFieldVd::Assign(Source);
  if (auto* source = dynamic_cast<TMTBlobDataFieldVd*>(Source)) {
    SetBlobType(source->BlobType());
    SetGraphicHeader(source->GraphicHeader());
    SetTransliterate(source->Transliterate());
  }
}

// Boolean descriptors.

db::TFieldType TMTBooleanDataFieldVd::DataType() const { return db::ftBoolean; }
// The result is 5, the length of "False"; custom display values do not alter it.
rtl::Integer TMTBooleanDataFieldVd::GetDefaultWidth() const { return kBooleanTextWidth; }
// There is one Boolean type and no subtype to choose, so the argument is ignored and no type is
// refused. Picking the right class is left to the caller.
void TMTBooleanDataFieldVd::AssignDataType(db::TFieldType) { DataTypeChanged(); }
void TMTBooleanDataFieldVd::SetDisplayValues(const rtl::String& Value) {
  if (MTStoreChange(FDisplayValues, Value)) Changed();
}
void TMTBooleanDataFieldVd::AssignProps(db::TField* Field) {
  TMTDataFieldVd::AssignProps(Field);
  if (auto* field = dynamic_cast<db::TBooleanField*>(Field)) SetDisplayValues(field->DisplayValues());
}
void TMTBooleanDataFieldVd::AssignPropsTo(db::TField* Field) {
  TMTDataFieldVd::AssignPropsTo(Field);
  // Empty display values are not sent, so the field keeps the texts it has. AssignProps has no
  // such test: an empty text read from a field does replace the descriptor's own.
  if (auto* field = dynamic_cast<db::TBooleanField*>(Field); field != nullptr && !DisplayValues().empty())
    field->SetDisplayValues(DisplayValues());
}
void TMTBooleanDataFieldVd::Assign(rtl::TPersistent* Source) {
  TMTDataFieldVd::Assign(Source);
  if (auto* source = dynamic_cast<TMTBooleanDataFieldVd*>(Source)) SetDisplayValues(source->DisplayValues());
}

// Interface descriptors.

db::TFieldType TMTInterfaceDataFieldVd::DataType() const { return kInterfaceTypes[FInterfaceDataType]; }
void TMTInterfaceDataFieldVd::AssignDataType(db::TFieldType FieldType) {
  // ftInterface gives subtype 0 and ftIDispatch gives 1; other types are refused.
  SetInterfaceDataType(SubtypeOf<TInterfaceDataFieldTypesVd>(FieldType, kInterfaceTypes));
  DataTypeChanged();
}
void TMTInterfaceDataFieldVd::SetInterfaceDataType(TInterfaceDataFieldTypesVd Value) {
  if (!MTStoreChange(FInterfaceDataType, Value)) return;
  // The two subtypes map to different variant types, varUnknown and varDispatch, so the cache has
  // to be renewed on a switch.
  DataTypeChanged();
  Changed();
}

// Variant and byte descriptors.

db::TFieldType TMTVariantDataFieldVd::DataType() const { return kVariantTypes[FVariantDataType]; }
rtl::Integer TMTVariantDataFieldVd::GetDefaultWidth() const { return 15; }
// Both byte subtypes start from 16, while a plain variant has no size.
rtl::Integer TMTVariantDataFieldVd::DefaultSize() const { return CanDinaSize() ? 16 : 0; }
bool TMTVariantDataFieldVd::CanDinaSize() const { return FVariantDataType != fdtVariant; }
// Must use the same number as DefaultSize(): a size of 16 is left out of the stream and 32 is
// written. If the two differed, a column read back would get the wrong size.
bool TMTVariantDataFieldVd::IsSizeStored() const { return CanDinaSize() && Size() != 16; }
void TMTVariantDataFieldVd::AssignDataType(db::TFieldType FieldType) {
  SetVariantDataType(SubtypeOf<TVariantDataFieldTypesVd>(FieldType, kVariantTypes));
  DataTypeChanged();
}
void TMTVariantDataFieldVd::SetVariantDataType(TVariantDataFieldTypesVd Value) {
  // Stores the subtype first, since both CanDinaSize() and DefaultSize() below depend on it.
  if (!MTStoreChange(FVariantDataType, Value)) return;
  // A byte column is filed without its size when it has the usual one, so it starts there.
  if (CanDinaSize() && Size() == 0) SetSize(DefaultSize());
  DataTypeChanged();
  Changed();
}

// Object reference descriptors.

bool TMTRefObjectFieldVd::CanDinaSize() const { return true; }
// ftUnknown, the one type this class accepts, maps to varError in MTVarTypeForFieldType, so the
// variant type is fixed here instead.
rtl::TVarType TMTRefObjectFieldVd::GetVarDataType() const { return rtl::varUnknown; }
void TMTRefObjectFieldVd::AssignDataType(db::TFieldType FieldType) {
  // There is no subtype to store; the call only confirms that the type fits this class.
  if (FieldType != db::ftUnknown) RefuseDataType();
  DataTypeChanged();
}

// SQL time-stamp descriptors.

db::TFieldType TMTSQLTimeStampDataFieldVd::DataType() const { return kTimeStampTypes[FSQLTimeStampDataFieldType]; }
void TMTSQLTimeStampDataFieldVd::AssignDataType(db::TFieldType FieldType) {
  SetSQLTimeStampDataFieldType(SubtypeOf<TSQLTimeStampDataFieldTypesVd>(FieldType, kTimeStampTypes));
  DataTypeChanged();
}
void TMTSQLTimeStampDataFieldVd::SetSQLTimeStampDataFieldType(TSQLTimeStampDataFieldTypesVd Value) {
  if (!MTStoreChange(FSQLTimeStampDataFieldType, Value)) return;
  // Plain and Oracle time stamps share one variant type, but the one with an offset has its own,
  // so a switch can change the cache.
  DataTypeChanged();
  Changed();
}
void TMTSQLTimeStampDataFieldVd::SetDisplayFormat(const rtl::String& Value) {
  if (MTStoreChange(FDisplayFormat, Value)) Changed();
}
void TMTSQLTimeStampDataFieldVd::AssignProps(db::TField* Field) {
  TMTDataFieldVd::AssignProps(Field);
  // Only a TSQLTimeStampField supplies the format; for other fields the descriptor's format is
  // left alone.
  if (auto* field = dynamic_cast<db::TSQLTimeStampField*>(Field)) SetDisplayFormat(field->DisplayFormat());
}
void TMTSQLTimeStampDataFieldVd::AssignPropsTo(db::TField* Field) {
  TMTDataFieldVd::AssignPropsTo(Field);
  if (auto* field = dynamic_cast<db::TSQLTimeStampField*>(Field)) field->SetDisplayFormat(DisplayFormat());
}
void TMTSQLTimeStampDataFieldVd::Assign(rtl::TPersistent* Source) {
  TMTDataFieldVd::Assign(Source);
  if (auto* source = dynamic_cast<TMTSQLTimeStampDataFieldVd*>(Source)) {
    // Runs after the base copy and before the format, so a source of the offset subtype also
    // changes the variant type cached here.
    SetSQLTimeStampDataFieldType(source->SQLTimeStampDataFieldType());
    SetDisplayFormat(source->DisplayFormat());
  }
}

}  // namespace vd
