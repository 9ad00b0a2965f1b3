// The field-type enumeration's fixed ordinals, the class made for each type and the
// numeric family.

#include <gtest/gtest.h>

#include "platform/db/db_errors.h"
#include "platform/db/fields.h"

namespace db {
namespace {

// Code compares types by position, so every ordinal is pinned.
static_assert(ftUnknown == 0 && ftString == 1 && ftSmallint == 2 && ftInteger == 3 && ftWord == 4);
// Together these lines cover 0 to 51 without a gap, and a moved or inserted type stops the build
// instead of failing a test.
static_assert(ftBoolean == 5 && ftFloat == 6 && ftCurrency == 7 && ftBCD == 8 && ftDate == 9);
static_assert(ftTime == 10 && ftDateTime == 11 && ftBytes == 12 && ftVarBytes == 13 && ftAutoInc == 14);
static_assert(ftBlob == 15 && ftMemo == 16 && ftGraphic == 17 && ftFmtMemo == 18 && ftParadoxOle == 19);
static_assert(ftDBaseOle == 20 && ftTypedBinary == 21 && ftCursor == 22 && ftFixedChar == 23);
static_assert(ftWideString == 24 && ftLargeint == 25 && ftADT == 26 && ftArray == 27 && ftReference == 28);
static_assert(ftDataSet == 29 && ftOraBlob == 30 && ftOraClob == 31 && ftVariant == 32 && ftInterface == 33);
static_assert(ftIDispatch == 34 && ftGuid == 35 && ftTimeStamp == 36 && ftFMTBcd == 37);
static_assert(ftFixedWideChar == 38 && ftWideMemo == 39 && ftOraTimeStamp == 40 && ftOraInterval == 41);
static_assert(ftLongWord == 42 && ftShortint == 43 && ftByte == 44 && ftExtended == 45 && ftConnection == 46);
static_assert(ftParams == 47 && ftStream == 48 && ftTimeStampOffset == 49 && ftObject == 50 && ftSingle == 51);
// Field kinds, automatic value kinds and alignments are pinned in the same way.
static_assert(fkData == 0 && fkCalculated == 1 && fkLookup == 2 && fkInternalCalc == 3);
static_assert(arNone == 0 && arAutoInc == 1 && arDefault == 2);
static_assert(taLeftJustify == 0 && taRightJustify == 1 && taCenter == 2);

// Some types share a class: fixed-length strings use the class of their variable-length
// counterpart. Types such as ftFmtMemo and ftStream are in neither list, so this test settles
// nothing about them.
TEST(FieldTypes, DefaultFieldClassServesEachTypeWithItsClass) {
  const struct {
    TFieldType Type;
    const char16_t* ClassName;
  } cases[] = {
      {ftString, u"TStringField"},
      {ftFixedChar, u"TStringField"},
      {ftWideString, u"TWideStringField"},
      {ftFixedWideChar, u"TWideStringField"},
      {ftSmallint, u"TSmallintField"},
      {ftInteger, u"TIntegerField"},
      {ftWord, u"TWordField"},
      {ftLongWord, u"TLongWordField"},
      {ftShortint, u"TShortintField"},
      {ftByte, u"TByteField"},
      {ftAutoInc, u"TAutoIncField"},
      {ftLargeint, u"TLargeintField"},
      {ftBoolean, u"TBooleanField"},
      {ftFloat, u"TFloatField"},
      {ftCurrency, u"TCurrencyField"},
      {ftExtended, u"TExtendedField"},
      {ftSingle, u"TSingleField"},
      {ftBCD, u"TBCDField"},
      {ftFMTBcd, u"TFMTBCDField"},
      {ftDate, u"TDateField"},
      {ftTime, u"TTimeField"},
      {ftDateTime, u"TDateTimeField"},
      {ftTimeStamp, u"TSQLTimeStampField"},
      {ftBytes, u"TBytesField"},
      {ftVarBytes, u"TVarBytesField"},
      {ftBlob, u"TBlobField"},
      {ftMemo, u"TMemoField"},
      {ftWideMemo, u"TWideMemoField"},
      {ftGraphic, u"TGraphicField"},
      {ftGuid, u"TGuidField"},
      {ftVariant, u"TVariantField"},
  };
  for (const auto& c : cases) {
    const TFieldClass cls = DefaultFieldClass(c.Type);
    // Ends the test at the first type without a class, because the next lines use the pointer. The
    // streamed type prints as its ordinal.
    ASSERT_NE(cls, nullptr) << c.Type;
    EXPECT_EQ(cls->ClassName(), c.ClassName) << c.Type;
    EXPECT_TRUE(cls->InheritsFrom(TField::StaticClass()));
  }
  // For a type with no field class the answer is a null pointer, not an exception, so a caller has
  // to check for it.
  for (TFieldType none : {ftUnknown, ftADT, ftArray, ftReference, ftDataSet, ftCursor, ftInterface, ftIDispatch,
                          ftConnection, ftParams, ftObject})
    EXPECT_EQ(DefaultFieldClass(none), nullptr) << none;
}

// The type comes from the class alone, so the list holds types that are their class's own.
// ftFixedChar would not fit: it is served by TStringField, whose fields report ftString.
TEST(FieldTypes, FieldsMadeFromTheirClassCarryTheirType) {
  rtl::Owned<rtl::TComponent> owner(rtl::Create<rtl::TComponent>(nullptr));
  for (TFieldType type : {ftString, ftInteger, ftSmallint, ftFloat, ftCurrency, ftBCD, ftBoolean, ftDate, ftMemo,
                          ftWideMemo, ftGraphic, ftBytes, ftFMTBcd, ftSingle, ftGuid, ftVariant}) {
    // The owner frees the fields, so the loop keeps no pointers.
    TField* field = CreateFieldOfClass(DefaultFieldClass(type), owner.get());
    EXPECT_EQ(field->DataType(), type);
  }
  // A class that is not a field is refused with a database error.
  EXPECT_THROW(CreateFieldOfClass(rtl::TComponent::StaticClass(), owner.get()), EDatabaseError);
}

TEST(FieldTypes, NumericTypesAreTheNumberKinds) {
  // Runs over the ordinals as integers, which works because they have no gaps and ftSingle is the
  // last. A type added after it needs a new upper bound here.
  for (int t = ftUnknown; t <= ftSingle; ++t) {
    const auto type = static_cast<TFieldType>(t);
    // Written out by hand so that the function is checked against an independent list. Currency,
    // both BCD types and auto-increment count as numbers; booleans, dates and times do not.
    const bool numeric = type == ftSmallint || type == ftInteger || type == ftWord || type == ftFloat ||
                         type == ftCurrency || type == ftBCD || type == ftAutoInc || type == ftLargeint ||
                         type == ftFMTBcd || type == ftLongWord || type == ftShortint || type == ftByte ||
                         type == ftExtended || type == ftSingle;
    EXPECT_EQ(IsNumericFieldType(type), numeric) << t;
  }
}

}  // namespace
}  // namespace db
