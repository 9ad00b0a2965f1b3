// The field-type table: which class serves a type, and the type families.

#include "platform/db/db_errors.h"
#include "platform/db/fields.h"

namespace db {

// Decides by the type alone, without a field. Dates, times, ftBoolean and ftVariant fall to the
// default and do not count as numeric, even though a date field can be read through AsFloat.
bool IsNumericFieldType(TFieldType DataType) {
  switch (DataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftExtended:
    case ftSingle:
      return true;
    default:
      return false;
  }
}

// ftBytes and ftVarBytes stay outside this family; DefaultFieldClass gives them classes of their
// own.
bool IsBlobFieldType(TFieldType DataType) {
  switch (DataType) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob:
    case ftWideMemo:
      return true;
    default:
      return false;
  }
}

// Several types may share one class: ftMemo and ftOraClob both give TMemoField. The exact type
// therefore cannot be worked out backwards from the class.
TFieldClass DefaultFieldClass(TFieldType DataType) {
  switch (DataType) {
    case ftString:
    case ftFixedChar:
    case ftOraInterval:
      return TStringField::StaticClass();
    case ftWideString:
    case ftFixedWideChar:
      return TWideStringField::StaticClass();
    case ftSmallint:
      return TSmallintField::StaticClass();
    case ftInteger:
      return TIntegerField::StaticClass();
    case ftWord:
      return TWordField::StaticClass();
    case ftLongWord:
      return TLongWordField::StaticClass();
    case ftShortint:
      return TShortintField::StaticClass();
    case ftByte:
      return TByteField::StaticClass();
    case ftAutoInc:
      return TAutoIncField::StaticClass();
    case ftLargeint:
      return TLargeintField::StaticClass();
    case ftBoolean:
      return TBooleanField::StaticClass();
    case ftFloat:
      return TFloatField::StaticClass();
    case ftCurrency:
      return TCurrencyField::StaticClass();
    case ftExtended:
      return TExtendedField::StaticClass();
    case ftSingle:
      return TSingleField::StaticClass();
    case ftBCD:
      return TBCDField::StaticClass();
    case ftFMTBcd:
      return TFMTBCDField::StaticClass();
    case ftDate:
      return TDateField::StaticClass();
    case ftTime:
      return TTimeField::StaticClass();
    case ftDateTime:
      return TDateTimeField::StaticClass();
    // The constructor of TSQLTimeStampField sets ftTimeStamp itself, so a field made for either of
    // the other two types starts out as ftTimeStamp as well.
    case ftTimeStamp:
    case ftOraTimeStamp:
    case ftTimeStampOffset:
      return TSQLTimeStampField::StaticClass();
    case ftBytes:
      return TBytesField::StaticClass();
    case ftVarBytes:
      return TVarBytesField::StaticClass();
    case ftBlob:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftStream:
      return TBlobField::StaticClass();
    case ftMemo:
    case ftOraClob:
      return TMemoField::StaticClass();
    case ftWideMemo:
      return TWideMemoField::StaticClass();
    case ftGraphic:
      return TGraphicField::StaticClass();
    case ftGuid:
      return TGuidField::StaticClass();
    case ftVariant:
      return TVariantField::StaticClass();
    // A type without a class is no error at this point. The caller gets nullptr and can test for
    // it, or hand it to CreateFieldOfClass, which raises SInvalidFieldType.
    default:
      return nullptr;
  }
}

TField* CreateFieldOfClass(TFieldClass FieldClass, rtl::TComponent* Owner) {
  // The null test must come first, since the second test calls through the pointer. DatabaseError
  // does not return, so nothing below runs with a class that is missing or not a field class.
  if (FieldClass == nullptr || !FieldClass->InheritsFrom(TField::StaticClass())) DatabaseError(SInvalidFieldType);
  // CreateComponent's result needs no run-time check here: the class was just shown to descend
  // from TField.
  return static_cast<TField*>(FieldClass->CreateComponent(Owner));
}

}  // namespace db
