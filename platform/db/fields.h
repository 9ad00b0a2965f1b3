#pragma once
// The field family: a TField names one column of its dataset's records and reads and
// writes that column's value in the dataset's current record, as a Variant, through
// TDataSet::GetFieldData / SetFieldData. The classes below add the typed accessors, the
// edit and display texts, validation and the per-type extras. TFields is the dataset's
// ordered list of its fields.
//
// Values kept in a record, by class: strings and memos as UTF-16 text (varUString), the
// integer classes as their own integer kind, floats as varDouble, BCD and currency-scaled
// values as varCurrency, booleans as varBoolean, date and time as varDate, binary and blob
// data as byte arrays (varArray | varByte), GUIDs as their text. An empty field is Null.

#include <string_view>
#include <vector>

#include "platform/db/field_streaming.h"
#include "platform/rtl/alignment.h"
#include "platform/rtl/component.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/event.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace rtl {
class TStream;
}

namespace db {

using rtl::AnsiString;
using rtl::Char;
using rtl::Currency;
using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::TBytes;
using rtl::TDateTime;
using rtl::Variant;

class TDataSet;
class TField;
class TFields;

// The ordinals are fixed: code compares types by position ("ftBlob up to ftWideMemo",
// "ftObject and later"), so members are only ever appended.
enum TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,
  ftFixedWideChar,
  ftWideMemo,
  ftOraTimeStamp,
  ftOraInterval,
  ftLongWord,
  ftShortint,
  ftByte,
  ftExtended,
  ftConnection,
  ftParams,
  ftStream,
  ftTimeStampOffset,
  ftObject,
  ftSingle
};
RTL_ENUM_INFO(TFieldType, ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
              ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo,
              ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray,
              ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp,
              ftFMTBcd, ftFixedWideChar, ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte,
              ftExtended, ftConnection, ftParams, ftStream, ftTimeStampOffset, ftObject, ftSingle)
using TFieldTypes = rtl::Set<TFieldType>;

// The blob kinds are the field types from ftBlob to ftWideMemo.
using TBlobType = TFieldType;

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };
RTL_ENUM_INFO(TFieldKind, fkData, fkCalculated, fkLookup, fkInternalCalc)
using TFieldKinds = rtl::Set<TFieldKind>;

using rtl::taCenter;
using rtl::taLeftJustify;
using rtl::TAlignment;
using rtl::taRightJustify;

enum TAutoRefreshFlag { arNone, arAutoInc, arDefault };
using TAutoGenerateValue = TAutoRefreshFlag;

// BCD values are kept as currency: four decimals, exact, 64-bit.
using TBcd = Currency;

// A field class reference; DefaultFieldClass answers one per field type.
using TFieldClass = const rtl::TClass*;

using TFieldNotifyEvent = rtl::Event<void(TField* Sender)>;
// Text comes in empty; DisplayText tells which text is wanted.
using TFieldGetTextEvent = rtl::Event<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = rtl::Event<void(TField* Sender, const String& Text)>;

// ftSmallint to ftCurrency, ftBCD, ftAutoInc, ftLargeint, ftFMTBcd, ftLongWord to
// ftExtended and ftSingle: the types whose values are numbers.
bool IsNumericFieldType(TFieldType DataType);
// The blob kinds: ftBlob to ftTypedBinary, ftOraBlob, ftOraClob and ftWideMemo.
bool IsBlobFieldType(TFieldType DataType);
// The field class made for a type; nullptr for the types without one (ftUnknown, ftADT,
// ftArray, ftReference, ftDataSet, ftCursor, ftInterface, ftIDispatch, ftConnection,
// ftParams, ftStream, ftObject...).
TFieldClass DefaultFieldClass(TFieldType DataType);
// A new field of class FieldClass owned by Owner; raises EDatabaseError for a class that
// is not a field class.
TField* CreateFieldOfClass(TFieldClass FieldClass, rtl::TComponent* Owner);

// A field of a dataset: the current record's value of one column, read and written in every type it
// converts to, with its name, display text and format.
class TField : public rtl::TComponent {
  RTL_CLASS(TField, rtl::TComponent)
  // What a persistent field carries in a component file, in the order it is written.
  RTL_PUBLISHED(TField, rtl::TComponent, RTL_PROP(FieldKind).Default(fkData), RTL_PROP(FieldName),
                detail::StoredUnlessClassDefault(RTL_PROP(Alignment)), RTL_PROP(DefaultExpression),
                RTL_PROP(DisplayLabel).Stored(&TField::IsDisplayLabelStored),
                RTL_PROP(DisplayWidth).Stored(&TField::IsDisplayWidthStored), RTL_PROP(EditMask), RTL_PROP(KeyFields),
                RTL_PROP_AS(LookupDataSet, &TField::LookupDataSetComponent, &TField::SetLookupDataSetComponent),
                RTL_PROP(LookupKeyFields), RTL_PROP(LookupResultField), RTL_PROP(Origin),
                RTL_PROP(ReadOnly).Default(false), RTL_PROP(Required).Default(false), RTL_PROP(Visible).Default(true))
 public:
  explicit TField(rtl::TComponent* AOwner);
  // Leaves the dataset's field list.
  void Destroy() override;

  // ---- Identity ----
  TDataSet* DataSet() const { return FDataSet; }
  // Leaves the current dataset's fields and joins (appends to) ADataSet's; raises
  // "Duplicate field name" when ADataSet already has a field of this name, and refuses
  // while either dataset is open.
  void SetDataSet(TDataSet* ADataSet);
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value);
  // The DisplayLabel when one was set, else the FieldName.
  String DisplayName() const;
  String DisplayLabel() const { return DisplayName(); }
  // Setting the FieldName itself (or '') clears the label.
  void SetDisplayLabel(const String& Value);
  // The number of the record column behind a data field (1-based), 0 for other kinds.
  Integer FieldNo() const { return FFieldNo; }
  void SetFieldNo(Integer Value) { FFieldNo = Value; }
  // The position in the dataset's fields; -1 without dataset.
  Integer Index() const;
  // Moves the field in the dataset's fields (clamped to the list); the dataset hears a
  // field-list change.
  void SetIndex(Integer Value);
  const String& Origin() const { return FOrigin; }
  void SetOrigin(const String& Value) { FOrigin = Value; }
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind Value);
  bool Calculated() const { return FFieldKind == fkCalculated; }
  void SetCalculated(bool Value) { SetFieldKind(Value ? fkCalculated : fkData); }
  bool Lookup() const { return FFieldKind == fkLookup; }
  void SetLookup(bool Value) { SetFieldKind(Value ? fkLookup : fkData); }

  // ---- Lookup definition ----
  const String& KeyFields() const { return FKeyFields; }
  void SetKeyFields(const String& Value);
  TDataSet* LookupDataSet() const { return FLookupDataSet; }
  void SetLookupDataSet(TDataSet* Value);
  const String& LookupKeyFields() const { return FLookupKeyFields; }
  void SetLookupKeyFields(const String& Value);
  const String& LookupResultField() const { return FLookupResultField; }
  void SetLookupResultField(const String& Value);

  // ---- Layout and rules ----
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // The width set, else the class's default for its type and size.
  Integer DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : GetDefaultWidth(); }
  void SetDisplayWidth(Integer Value);
  bool IsDisplayWidthStored() const { return FDisplayWidth > 0; }
  // Only a label of its own: the FieldName it falls back to is not written again.
  bool IsDisplayLabelStored() const { return !FDisplayLabel.empty(); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool Required() const { return FRequired; }
  void SetRequired(bool Value) { FRequired = Value; }
  // Not read-only, a data or lookup field, and its dataset can modify.
  virtual bool CanModify() const;
  Integer Size() const { return FSize; }
  // Raises "Invalid field size" for a size the class does not take, and refuses while
  // the dataset is open.
  void SetSize(Integer Value);
  TFieldType DataType() const { return FDataType; }
  const String& EditMask() const { return FEditMask; }
  void SetEditMask(const String& Value);
  const String& DefaultExpression() const { return FDefaultExpression; }
  void SetDefaultExpression(const String& Value) { FDefaultExpression = Value; }
  TAutoRefreshFlag AutoGenerateValue() const { return FAutoGenerateValue; }
  void SetAutoGenerateValue(TAutoRefreshFlag Value) { FAutoGenerateValue = Value; }
  virtual bool IsBlob() const { return false; }
  bool IsNumeric() const { return IsNumericFieldType(FDataType); }

  // ---- Values ----
  // Setting Null or Unassigned clears the field.
  Variant Value() const { return AsVariant(); }
  void SetValue(const Variant& V) { SetAsVariant(V); }
  Variant AsVariant() const;
  void SetAsVariant(const Variant& V);
  virtual String AsString() const;
  virtual void SetAsString(const String& Value);
  // 8-bit text: the value's text in UTF-8 (blobs give their bytes as they are).
  virtual AnsiString AsAnsiString() const;
  virtual void SetAsAnsiString(const AnsiString& Value);
  String AsWideString() const { return AsString(); }
  void SetAsWideString(const String& Value) { SetAsString(Value); }
  virtual Integer AsInteger() const;
  virtual void SetAsInteger(Integer Value);
  virtual Int64 AsLargeInt() const;
  virtual void SetAsLargeInt(Int64 Value);
  virtual double AsFloat() const;
  virtual void SetAsFloat(double Value);
  virtual Currency AsCurrency() const;
  virtual void SetAsCurrency(Currency Value);
  virtual TBcd AsBCD() const;
  virtual void SetAsBCD(const TBcd& Value);
  virtual bool AsBoolean() const;
  virtual void SetAsBoolean(bool Value);
  virtual TDateTime AsDateTime() const;
  virtual void SetAsDateTime(TDateTime Value);
  virtual TBytes AsBytes() const;
  virtual void SetAsBytes(const TBytes& Value);
  bool IsNull() const;
  virtual void Clear();

  // The edit text: OnGetText(DisplayText = false) when assigned, else the class's text
  // (numbers in their EditFormat, or DisplayFormat when there is none).
  String Text() const;
  // Through OnSetText when assigned, else converted and validated by the class.
  void SetText(const String& Value);
  // The display text: OnGetText(DisplayText = true) when assigned, else the class's text
  // in its DisplayFormat.
  String DisplayText() const;
  // DisplayText by a shorter way where it gives the same text: the value read where the
  // dataset keeps it, not copied out, and the text made by the field's own class. Text is
  // then that text, kept in Scratch, in the record or in the field, valid until one of
  // them changes. False, nothing read, where only DisplayText can tell: an OnGetText
  // handler, a value under validation, a field or dataset class of the program's own.
  bool HeldDisplayText(String& Scratch, std::u16string_view& Text) const;
  // Whether a typed character may be part of this field's text.
  virtual bool IsValidChar(Char InputChar) const;

  // Asks the controls showing this field to take the focus.
  void FocusControl();
  // Copies another field's value (nullptr clears).
  void Assign(rtl::TPersistent* Source) override;

  const TFieldGetTextEvent& OnGetText() const { return FOnGetText; }
  void SetOnGetText(const TFieldGetTextEvent& Value);
  const TFieldSetTextEvent& OnSetText() const { return FOnSetText; }
  void SetOnSetText(const TFieldSetTextEvent& Value) { FOnSetText = Value; }
  // Runs after the value was written.
  const TFieldNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TFieldNotifyEvent& Value) { FOnChange = Value; }
  // Runs before a value is written; it sees the new value through the field and may
  // raise to refuse it.
  const TFieldNotifyEvent& OnValidate() const { return FOnValidate; }
  void SetOnValidate(const TFieldNotifyEvent& Value) { FOnValidate = Value; }

  // The value a validating handler sees while a write is being checked.
  bool Validating() const { return FValidating; }

  // Streaming: a field is stored as a child of its dataset, and read back into it.
  bool HasParent() const override { return true; }
  rtl::TComponent* GetParentComponent() const override;
  // Joins AParent's fields (a dataset); while that dataset is being read, the field joins
  // once its own properties (its name) have been read.
  void SetParentComponent(rtl::TComponent* AParent) override;

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  void ReadState(rtl::TReader* Reader) override;

  // The value in the dataset's current record: Null when empty or without a dataset.
  Variant GetData() const;
  // Writes a value (already of the class's kind) into the current record, with the
  // OnValidate and OnChange handlers around it.
  void SetData(const Variant& V);
  // Converts a non-null variant to the class's kind and writes it; the base refuses with
  // the access error for "Variant".
  virtual void SetVarValue(const Variant& V);
  // Converts the stored value for AsVariant; the base answers it as stored.
  virtual Variant GetAsVariant() const;
  // The class's text of the value.
  virtual void GetText(String& Text, bool DisplayText) const;
  // Whether this object's class makes its display text in HeldText from the value alone,
  // as GetText makes it: a class of the program's own may make it another way, so each
  // platform class names its exact classes.
  virtual bool HeldTextClass() const { return false; }
  // The display text of Data, the value the current record holds (Null for none), into
  // Scratch or as a view of text that Data or the field keeps; the base makes it in
  // Scratch with TextOf.
  virtual void HeldText(const Variant& Data, String& Scratch, std::u16string_view& Text) const;
  // GetText's text of Data, the value of the current record or one held there; the base,
  // for a class that reads its value itself, answers GetText.
  virtual void TextOf(const Variant& Data, String& Text, bool DisplayText) const;
  // Converts an edit text; the base sets AsString.
  virtual void SetTextValue(const String& Value);
  virtual Integer GetDefaultWidth() const { return 10; }
  // Raises "Invalid field size" for a size this class does not take.
  virtual void CheckTypeSize(Integer Value) const;
  void SetDataType(TFieldType Value) { FDataType = Value; }
  // Takes a type the class can hold (ftFixedChar for a string field, a blob kind for a
  // blob field); other types are left as the class has them.
  virtual void SetFieldType(TFieldType) {}
  // Sets the size without checking, for constructors.
  void InitSize(Integer Value) { FSize = Value; }
  // The class's name as a marker: "(MEMO)" for a memo with a value, "(Memo)" without.
  String GetClassDesc() const;
  // The marker for a field with a value (upper case) or without one.
  String ClassDescOf(bool HasValue) const;
  // Tells the dataset that a property shown by its controls changed.
  void PropertyChanged(bool LayoutAffected);
  // Refuses a change while the dataset is open ("Cannot perform this operation on an
  // open dataset").
  void CheckInactive() const;
  // "Cannot access field '{DisplayName}' as type {TypeName}".
  [[noreturn]] void AccessError(const String& TypeName) const;
  // "{Value} is not a valid value for field '{DisplayName}'. The allowed range is
  // {Min} to {Max}".
  [[noreturn]] void RangeError(const String& Value, const String& Min, const String& Max) const;

 private:
  friend class TFields;
  friend class TFieldDef;

  // LookupDataSet as streaming sees it: a reference to a component, which must be a dataset.
  rtl::TComponent* LookupDataSetComponent() const;
  void SetLookupDataSetComponent(rtl::TComponent* Value);

  TDataSet* FDataSet = nullptr;
  String FFieldName;
  String FDisplayLabel;
  Integer FFieldNo = 0;
  String FOrigin;
  TFieldKind FFieldKind = fkData;
  String FKeyFields;
  TDataSet* FLookupDataSet = nullptr;
  String FLookupKeyFields;
  String FLookupResultField;
  bool FVisible = true;
  Integer FDisplayWidth = 0;
  TAlignment FAlignment = taLeftJustify;
  bool FReadOnly = false;
  bool FRequired = false;
  Integer FSize = 0;
  TFieldType FDataType = ftUnknown;
  String FEditMask;
  String FDefaultExpression;
  TAutoRefreshFlag FAutoGenerateValue = arNone;
  TFieldGetTextEvent FOnGetText;
  TFieldSetTextEvent FOnSetText;
  TFieldNotifyEvent FOnChange;
  TFieldNotifyEvent FOnValidate;
  bool FValidating = false;
  Variant FValidateValue;
  // HeldTextClass, asked once: an object's class does not change. -1 not asked yet.
  mutable signed char FHeldTextClass = -1;

  // The value of the current record where the dataset's class is known to keep it as
  // GetFieldData reads it (Null standing for none); nullptr where GetFieldData must be
  // asked.
  const Variant* HeldData() const;
};

// ---- Text ----

// Text of at most Size characters (Size 0: no limit); longer values are cut to Size.
class TStringField : public TField {
  RTL_CLASS(TStringField, TField)
  RTL_PUBLISHED(TStringField, TField, RTL_PROP(FixedChar).Default(false),
                detail::StoredUnlessClassDefault(RTL_PROP(Size)), RTL_PROP(Transliterate).Default(true))
 public:
  explicit TStringField(rtl::TComponent* AOwner);
  // Whether the column is blank-padded to Size (ftFixedChar / ftFixedWideChar).
  bool FixedChar() const { return FFixedChar; }
  void SetFixedChar(bool Value) { FFixedChar = Value; }
  bool Transliterate() const { return FTransliterate; }
  void SetTransliterate(bool Value) { FTransliterate = Value; }

  String AsString() const override;
  void SetAsString(const String& Value) override;
  Integer AsInteger() const override;
  void SetAsInteger(Integer Value) override;
  Int64 AsLargeInt() const override;
  void SetAsLargeInt(Int64 Value) override;
  double AsFloat() const override;
  void SetAsFloat(double Value) override;
  Currency AsCurrency() const override;
  void SetAsCurrency(Currency Value) override;
  TBcd AsBCD() const override;
  void SetAsBCD(const TBcd& Value) override;
  // True when the text begins with T, t, Y or y; written as "T" / "F".
  bool AsBoolean() const override;
  void SetAsBoolean(bool Value) override;
  TDateTime AsDateTime() const override;
  void SetAsDateTime(TDateTime Value) override;

  // The largest Size a string field takes.
  static constexpr Integer MaxStringSize = 8192;

 protected:
  void SetVarValue(const Variant& V) override;
  Variant GetAsVariant() const override;
  void GetText(String& Text, bool DisplayText) const override;
  bool HeldTextClass() const override;
  void HeldText(const Variant& Data, String& Scratch, std::u16string_view& Text) const override;
  Integer GetDefaultWidth() const override { return Size() > 0 ? Size() : 20; }
  void CheckTypeSize(Integer Value) const override;
  void SetFieldType(TFieldType Value) override;

 private:
  bool FFixedChar = false;
  bool FTransliterate = true;
};

// A string field of UTF-16 text (ftWideString).
class TWideStringField : public TStringField {
  RTL_CLASS(TWideStringField, TStringField)
 public:
  explicit TWideStringField(rtl::TComponent* AOwner);

 protected:
  void SetFieldType(TFieldType Value) override;
};

// A string field that holds a GUID in its text form (ftGuid).
class TGuidField : public TStringField {
  RTL_CLASS(TGuidField, TStringField)
 public:
  explicit TGuidField(rtl::TComponent* AOwner);

 protected:
  // A GUID's text has 38 characters ("{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"), always.
  void CheckTypeSize(Integer Value) const override;
};

// ---- Numbers ----

// Numbers: right-aligned, shown in DisplayFormat and edited in EditFormat (FormatFloat
// pictures); an empty text clears the field.
class TNumericField : public TField {
  RTL_CLASS(TNumericField, TField)
  RTL_PUBLISHED(TNumericField, TField, RTL_PROP(DisplayFormat), RTL_PROP(EditFormat))
 public:
  explicit TNumericField(rtl::TComponent* AOwner);
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& Value);
  const String& EditFormat() const { return FEditFormat; }
  void SetEditFormat(const String& Value);

 protected:
  // The picture for a text: DisplayFormat for display, EditFormat for editing, falling
  // back to DisplayFormat when EditFormat is empty.
  const String& FormatFor(bool DisplayText) const;

 private:
  String FDisplayFormat;
  String FEditFormat;
};

// Whole numbers within [MinValue, MaxValue]; when both limits are 0 the type's own range
// applies.
class TIntegerField : public TNumericField {
  RTL_CLASS(TIntegerField, TNumericField)
  RTL_PUBLISHED(TIntegerField, TNumericField, RTL_PROP(MaxValue).Default(0), RTL_PROP(MinValue).Default(0))
 public:
  explicit TIntegerField(rtl::TComponent* AOwner);
  Int64 MinValue() const { return FMinValue; }
  void SetMinValue(Int64 Value);
  Int64 MaxValue() const { return FMaxValue; }
  void SetMaxValue(Int64 Value);

  String AsString() const override;
  void SetAsString(const String& Value) override;
  Integer AsInteger() const override;
  void SetAsInteger(Integer Value) override;
  Int64 AsLargeInt() const override;
  void SetAsLargeInt(Int64 Value) override;
  double AsFloat() const override;
  void SetAsFloat(double Value) override;
  Currency AsCurrency() const override;
  void SetAsCurrency(Currency Value) override;
  TBcd AsBCD() const override;
  void SetAsBCD(const TBcd& Value) override;
  bool IsValidChar(Char InputChar) const override;

 protected:
  TIntegerField(rtl::TComponent* AOwner, TFieldType DataType, Int64 MinRange, Int64 MaxRange);
  void SetVarValue(const Variant& V) override;
  Variant GetAsVariant() const override;
  void GetText(String& Text, bool DisplayText) const override;
  bool HeldTextClass() const override;
  void TextOf(const Variant& Data, String& Text, bool DisplayText) const override;
  Integer GetDefaultWidth() const override { return FDefaultWidth; }
  // Checks the range and writes the value in the class's variant kind.
  void StoreValue(Int64 Value);
  void SetDefaultWidth(Integer Value) { FDefaultWidth = Value; }

 private:
  Int64 FMinRange;
  Int64 FMaxRange;
  Int64 FMinValue = 0;
  Int64 FMaxValue = 0;
  Integer FDefaultWidth = 11;
};

// A signed 16-bit integer field (ftSmallint).
class TSmallintField : public TIntegerField {
  RTL_CLASS(TSmallintField, TIntegerField)
 public:
  explicit TSmallintField(rtl::TComponent* AOwner);
};

// A signed 8-bit integer field (ftShortint).
class TShortintField : public TIntegerField {
  RTL_CLASS(TShortintField, TIntegerField)
 public:
  explicit TShortintField(rtl::TComponent* AOwner);
};

// An unsigned 8-bit integer field (0 to 255).
class TByteField : public TIntegerField {
  RTL_CLASS(TByteField, TIntegerField)
 public:
  explicit TByteField(rtl::TComponent* AOwner);
};

// An unsigned 16-bit integer field (ftWord).
class TWordField : public TIntegerField {
  RTL_CLASS(TWordField, TIntegerField)
 public:
  explicit TWordField(rtl::TComponent* AOwner);
};

// An unsigned 32-bit integer field (ftLongWord).
class TLongWordField : public TIntegerField {
  RTL_CLASS(TLongWordField, TIntegerField)
 public:
  explicit TLongWordField(rtl::TComponent* AOwner);
};

// A 32-bit integer field whose values the dataset numbers itself.
class TAutoIncField : public TIntegerField {
  RTL_CLASS(TAutoIncField, TIntegerField)
 public:
  explicit TAutoIncField(rtl::TComponent* AOwner);
};

// A 64-bit integer field (ftLargeint).
class TLargeintField : public TIntegerField {
  RTL_CLASS(TLargeintField, TIntegerField)
 public:
  explicit TLargeintField(rtl::TComponent* AOwner);
};

// Floating-point numbers; with Currency set they show as money. Precision is the number
// of significant digits of the general format (15). MinValue = MaxValue = 0: no limits.
class TFloatField : public TNumericField {
  RTL_CLASS(TFloatField, TNumericField)
  RTL_PUBLISHED(TFloatField, TNumericField, detail::StoredUnlessClassDefault(RTL_PROP(Currency)), RTL_PROP(MaxValue),
                RTL_PROP(MinValue), detail::StoredUnlessClassDefault(RTL_PROP(Precision)))
 public:
  explicit TFloatField(rtl::TComponent* AOwner);
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool Value);
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer Value);
  double MinValue() const { return FMinValue; }
  void SetMinValue(double Value) { FMinValue = Value; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double Value) { FMaxValue = Value; }

  String AsString() const override;
  void SetAsString(const String& Value) override;
  Integer AsInteger() const override;
  void SetAsInteger(Integer Value) override;
  Int64 AsLargeInt() const override;
  void SetAsLargeInt(Int64 Value) override;
  double AsFloat() const override;
  void SetAsFloat(double Value) override;
  rtl::Currency AsCurrency() const override;
  void SetAsCurrency(rtl::Currency Value) override;
  TBcd AsBCD() const override;
  void SetAsBCD(const TBcd& Value) override;
  bool IsValidChar(Char InputChar) const override;

 protected:
  void SetVarValue(const Variant& V) override;
  Variant GetAsVariant() const override;
  void GetText(String& Text, bool DisplayText) const override;
  bool HeldTextClass() const override;
  void TextOf(const Variant& Data, String& Text, bool DisplayText) const override;
  Integer GetDefaultWidth() const override;

 private:
  bool FCurrency = false;
  Integer FPrecision = 15;
  double FMinValue = 0;
  double FMaxValue = 0;
};

// A float field that shows its value as money (ftCurrency).
class TCurrencyField : public TFloatField {
  RTL_CLASS(TCurrencyField, TFloatField)
 public:
  explicit TCurrencyField(rtl::TComponent* AOwner);
};

// A float field of single precision (ftSingle).
class TSingleField : public TFloatField {
  RTL_CLASS(TSingleField, TFloatField)
 public:
  explicit TSingleField(rtl::TComponent* AOwner);
};

// A float field of extended precision (ftExtended).
class TExtendedField : public TFloatField {
  RTL_CLASS(TExtendedField, TFloatField)
 public:
  explicit TExtendedField(rtl::TComponent* AOwner);
};

// Exact decimals kept as currency (four decimals). Size is the number of decimals (0..4);
// Precision the number of digits (0: as many as the value has). The limits are amounts.
class TBCDField : public TNumericField {
  RTL_CLASS(TBCDField, TNumericField)
  RTL_PUBLISHED(TBCDField, TNumericField, detail::StoredUnlessClassDefault(RTL_PROP(Currency)), RTL_PROP(MaxValue),
                RTL_PROP(MinValue), detail::StoredUnlessClassDefault(RTL_PROP(Precision)),
                detail::StoredUnlessClassDefault(RTL_PROP(Size)))
 public:
  explicit TBCDField(rtl::TComponent* AOwner);
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool Value);
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer Value);
  rtl::Currency MinValue() const { return FMinValue; }
  void SetMinValue(rtl::Currency Value) { FMinValue = Value; }
  rtl::Currency MaxValue() const { return FMaxValue; }
  void SetMaxValue(rtl::Currency Value) { FMaxValue = Value; }

  String AsString() const override;
  void SetAsString(const String& Value) override;
  Integer AsInteger() const override;
  void SetAsInteger(Integer Value) override;
  Int64 AsLargeInt() const override;
  void SetAsLargeInt(Int64 Value) override;
  double AsFloat() const override;
  void SetAsFloat(double Value) override;
  rtl::Currency AsCurrency() const override;
  void SetAsCurrency(rtl::Currency Value) override;
  TBcd AsBCD() const override;
  void SetAsBCD(const TBcd& Value) override;
  bool IsValidChar(Char InputChar) const override;

 protected:
  TBCDField(rtl::TComponent* AOwner, TFieldType DataType, Integer MaxScale);
  void SetVarValue(const Variant& V) override;
  Variant GetAsVariant() const override;
  void GetText(String& Text, bool DisplayText) const override;
  bool HeldTextClass() const override;
  void TextOf(const Variant& Data, String& Text, bool DisplayText) const override;
  Integer GetDefaultWidth() const override;
  void CheckTypeSize(Integer Value) const override;
  // Checks the limits and the precision and writes the value.
  void StoreValue(rtl::Currency Value);

 private:
  Integer FMaxScale;
  bool FCurrency = false;
  Integer FPrecision = 0;
  rtl::Currency FMinValue;
  rtl::Currency FMaxValue;
};

// As TBCDField; Size (the number of decimals) may be up to 32, but values are kept to
// four decimals.
class TFMTBCDField : public TBCDField {
  RTL_CLASS(TFMTBCDField, TBCDField)
 public:
  explicit TFMTBCDField(rtl::TComponent* AOwner);
};

// ---- Booleans ----

// DisplayValues is "TrueText;FalseText" ("True;False" when empty); either part may be
// empty. Text is matched case-insensitively against the start of either part.
class TBooleanField : public TField {
  RTL_CLASS(TBooleanField, TField)
  RTL_PUBLISHED(TBooleanField, TField, RTL_PROP(DisplayValues))
 public:
  explicit TBooleanField(rtl::TComponent* AOwner);
  const String& DisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const String& Value);
  // The texts a true and a false value show, as DisplayValues gives them.
  const String& TrueText() const { return FTrueText; }
  const String& FalseText() const { return FFalseText; }

  String AsString() const override;
  void SetAsString(const String& Value) override;
  bool AsBoolean() const override;
  void SetAsBoolean(bool Value) override;
  Integer AsInteger() const override;
  void SetAsInteger(Integer Value) override;

 protected:
  void SetVarValue(const Variant& V) override;
  Variant GetAsVariant() const override;
  void GetText(String& Text, bool DisplayText) const override;
  bool HeldTextClass() const override;
  void HeldText(const Variant& Data, String& Scratch, std::u16string_view& Text) const override;
  Integer GetDefaultWidth() const override;

 private:
  String FDisplayValues;
  String FTrueText{u"True"};
  String FFalseText{u"False"};
};

// ---- Date and time ----

// DisplayFormat is a FormatDateTime picture; without one, date-times show as "c", dates
// as the short date and times as the long time.
class TDateTimeField : public TField {
  RTL_CLASS(TDateTimeField, TField)
  RTL_PUBLISHED(TDateTimeField, TField, RTL_PROP(DisplayFormat))
 public:
  explicit TDateTimeField(rtl::TComponent* AOwner);
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& Value);

  String AsString() const override;
  void SetAsString(const String& Value) override;
  TDateTime AsDateTime() const override;
  void SetAsDateTime(TDateTime Value) override;
  double AsFloat() const override;
  void SetAsFloat(double Value) override;

 protected:
  TDateTimeField(rtl::TComponent* AOwner, TFieldType DataType);
  void SetVarValue(const Variant& V) override;
  Variant GetAsVariant() const override;
  void GetText(String& Text, bool DisplayText) const override;
  bool HeldTextClass() const override;
  void TextOf(const Variant& Data, String& Text, bool DisplayText) const override;
  Integer GetDefaultWidth() const override;
  // The text a value has without DisplayFormat.
  virtual String DefaultText(TDateTime Value) const;
  // Reads an edit text.
  virtual TDateTime ParseText(const String& Value) const;
  // Trims the value to what the class keeps (the date, the time of day or both).
  virtual TDateTime Normalize(TDateTime Value) const { return Value; }

 private:
  String FDisplayFormat;
};

// A date-time field stored as an SQL time stamp (ftTimeStamp).
class TSQLTimeStampField : public TDateTimeField {
  RTL_CLASS(TSQLTimeStampField, TDateTimeField)
 public:
  explicit TSQLTimeStampField(rtl::TComponent* AOwner);
};

// A date field (ftDate): the date part of a date-time.
class TDateField : public TDateTimeField {
  RTL_CLASS(TDateField, TDateTimeField)
 public:
  explicit TDateField(rtl::TComponent* AOwner);

 protected:
  String DefaultText(TDateTime Value) const override;
  TDateTime ParseText(const String& Value) const override;
  TDateTime Normalize(TDateTime Value) const override;
};

// A time-of-day field (ftTime): the time part of a date-time.
class TTimeField : public TDateTimeField {
  RTL_CLASS(TTimeField, TDateTimeField)
 public:
  explicit TTimeField(rtl::TComponent* AOwner);

 protected:
  String DefaultText(TDateTime Value) const override;
  TDateTime ParseText(const String& Value) const override;
  TDateTime Normalize(TDateTime Value) const override;
};

// ---- Binary ----

// Fixed (TBytesField, zero-padded to Size) or variable (TVarBytesField) runs of at most
// Size bytes; the text is the class marker ("(BYTES)").
class TBinaryField : public TField {
  RTL_CLASS(TBinaryField, TField)
  RTL_PUBLISHED(TBinaryField, TField, detail::StoredUnlessClassDefault(RTL_PROP(Size)))
 public:
  explicit TBinaryField(rtl::TComponent* AOwner);

  // The bytes as 8-bit characters (Latin-1), one per byte.
  String AsString() const override;
  void SetAsString(const String& Value) override;
  AnsiString AsAnsiString() const override;
  void SetAsAnsiString(const AnsiString& Value) override;
  TBytes AsBytes() const override;
  void SetAsBytes(const TBytes& Value) override;

 protected:
  void SetVarValue(const Variant& V) override;
  void GetText(String& Text, bool DisplayText) const override;
  bool HeldTextClass() const override;
  void HeldText(const Variant& Data, String& Scratch, std::u16string_view& Text) const override;
  void CheckTypeSize(Integer Value) const override;
};

// A fixed-size binary field (ftBytes).
class TBytesField : public TBinaryField {
  RTL_CLASS(TBytesField, TBinaryField)
 public:
  explicit TBytesField(rtl::TComponent* AOwner);
};

// A binary field of varying size up to its Size (ftVarBytes).
class TVarBytesField : public TBinaryField {
  RTL_CLASS(TVarBytesField, TBinaryField)
 public:
  explicit TVarBytesField(rtl::TComponent* AOwner);
};

// ---- Blobs ----

// Binary large objects: the value is all the bytes at once. The text is the class marker
// ("(BLOB)", "(Blob)" when empty); AsString reads the bytes as UTF-8 text.
class TBlobField : public TField {
  RTL_CLASS(TBlobField, TField)
  RTL_PUBLISHED(TBlobField, TField, detail::StoredUnlessClassDefault(RTL_PROP(BlobType)),
                detail::StoredUnlessClassDefault(RTL_PROP(Size)))
 public:
  explicit TBlobField(rtl::TComponent* AOwner);
  TBlobType BlobType() const { return DataType(); }
  // A type from ftBlob up to ftWideMemo (by ordinal); others raise "Invalid field type".
  void SetBlobType(TBlobType Value);
  // Whether a stored picture carries its format header; kept for the graphic classes.
  bool GraphicHeader() const { return FGraphicHeader; }
  void SetGraphicHeader(bool Value) { FGraphicHeader = Value; }
  // How many bytes the value has.
  Integer BlobSize() const;
  bool IsBlob() const override { return true; }

  String AsString() const override;
  void SetAsString(const String& Value) override;
  AnsiString AsAnsiString() const override;
  void SetAsAnsiString(const AnsiString& Value) override;
  TBytes AsBytes() const override;
  void SetAsBytes(const TBytes& Value) override;

  // Writes the whole value at the stream's position.
  void SaveToStream(rtl::TStream* Stream) const;
  // Reads from the stream's position to its end; an empty read clears the field.
  void LoadFromStream(rtl::TStream* Stream);
  // From another blob field (its bytes), a string list (its text), anything that saves
  // itself to a stream (its bytes) or any field (its value).
  void Assign(rtl::TPersistent* Source) override;

 protected:
  TBlobField(rtl::TComponent* AOwner, TFieldType DataType);
  // Into anything that loads itself from a stream: it reads the value's bytes.
  void AssignTo(rtl::TPersistent* Dest) override;
  void SetVarValue(const Variant& V) override;
  void GetText(String& Text, bool DisplayText) const override;
  bool HeldTextClass() const override;
  void HeldText(const Variant& Data, String& Scratch, std::u16string_view& Text) const override;
  void CheckTypeSize(Integer Value) const override;
  void SetFieldType(TFieldType Value) override;
  // The value's bytes in the class's stream form (UTF-8 for memos, UTF-16 for wide ones).
  virtual TBytes StreamBytes() const;
  virtual void SetStreamBytes(const TBytes& Value);

 private:
  bool FGraphicHeader = true;
  // The class's markers without and with a value, made on first use: every record of a
  // blob column shows one of them.
  mutable String FHeldDescs[2];
};

// Text kept whole; AsString is the text. The stream form is UTF-8.
class TMemoField : public TBlobField {
  RTL_CLASS(TMemoField, TBlobField)
 public:
  explicit TMemoField(rtl::TComponent* AOwner);

  String AsString() const override;
  void SetAsString(const String& Value) override;
  AnsiString AsAnsiString() const override;
  void SetAsAnsiString(const AnsiString& Value) override;
  TBytes AsBytes() const override;
  void SetAsBytes(const TBytes& Value) override;

 protected:
  TMemoField(rtl::TComponent* AOwner, TFieldType DataType);
  void SetVarValue(const Variant& V) override;
  TBytes StreamBytes() const override;
  void SetStreamBytes(const TBytes& Value) override;
};

// As TMemoField; the stream form is UTF-16 little-endian.
class TWideMemoField : public TMemoField {
  RTL_CLASS(TWideMemoField, TMemoField)
 public:
  explicit TWideMemoField(rtl::TComponent* AOwner);

 protected:
  TBytes StreamBytes() const override;
  void SetStreamBytes(const TBytes& Value) override;
};

// A blob field that holds a picture (ftGraphic).
class TGraphicField : public TBlobField {
  RTL_CLASS(TGraphicField, TBlobField)
 public:
  explicit TGraphicField(rtl::TComponent* AOwner);
};

// ---- Variants ----

// Any variant value, kept as given.
class TVariantField : public TField {
  RTL_CLASS(TVariantField, TField)
 public:
  explicit TVariantField(rtl::TComponent* AOwner);

  String AsString() const override;
  void SetAsString(const String& Value) override;
  Integer AsInteger() const override;
  void SetAsInteger(Integer Value) override;
  Int64 AsLargeInt() const override;
  void SetAsLargeInt(Int64 Value) override;
  double AsFloat() const override;
  void SetAsFloat(double Value) override;
  Currency AsCurrency() const override;
  void SetAsCurrency(Currency Value) override;
  bool AsBoolean() const override;
  void SetAsBoolean(bool Value) override;
  TDateTime AsDateTime() const override;
  void SetAsDateTime(TDateTime Value) override;

 protected:
  void SetVarValue(const Variant& V) override;
};

// ---- The dataset's list of fields ----

// The fields of one dataset in field order. The list does not own its fields: they are
// components freed by their owner or by Clear.
class TFields : public rtl::TObject {
  RTL_CLASS(TFields, rtl::TObject)
 public:
  explicit TFields(TDataSet* ADataSet) : FDataSet(ADataSet) {}
  // Frees the fields still in the list.
  void Destroy() override;

  TDataSet* DataSet() const { return FDataSet; }
  Integer Count() const { return static_cast<Integer>(FList.size()); }
  // Raises EListError "List index out of bounds (n)" for a bad index.
  TField* Fields(Integer Index) const;
  TField* operator[](Integer Index) const { return Fields(Index); }
  std::vector<TField*>::const_iterator begin() const { return FList.begin(); }
  std::vector<TField*>::const_iterator end() const { return FList.end(); }

  // Appends a field that has no dataset or belongs to this list's dataset (as SetDataSet
  // does); raises "Field name missing" / "Duplicate field name '%s'".
  void Add(TField* Field);
  void Remove(TField* Field);
  // Frees every field in the list.
  void Clear();
  Integer IndexOf(const TField* Field) const;
  // By name, case-insensitively (locale-aware); nullptr when absent.
  TField* FindField(const String& FieldName) const;
  // Raises "Field '%s' not found", naming the dataset.
  TField* FieldByName(const String& FieldName) const;
  // By FieldNo; nullptr when absent.
  TField* FieldByNumber(Integer FieldNo) const;
  // Raises "Field name missing" for '' and "Duplicate field name '%s'" for a name taken.
  void CheckFieldName(const String& FieldName) const;
  // Raises "Field '%s' not found" for the first name of the ";" list that is absent.
  void CheckFieldNames(const String& FieldNames) const;
  // Appends the fields named by the ";" list, in its order; raises "Field '%s' not found",
  // naming the dataset, for an absent one (List keeps the fields found before it).
  void GetFieldList(std::vector<TField*>& List, const String& FieldNames) const;
  // Appends every field name, in field order.
  void GetFieldNames(std::vector<String>& List) const;
  // Moves Field to Index, clamped to the list.
  void SetFieldIndex(TField* Field, Integer Index);

  // Runs when fields are added, removed or moved; the dataset hooks it to tell its links.
  const rtl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const rtl::TNotifyEvent& Value) { FOnChange = Value; }

 protected:
  void Changed();

 private:
  TDataSet* FDataSet;
  std::vector<TField*> FList;
  rtl::TNotifyEvent FOnChange;
};

}  // namespace db
