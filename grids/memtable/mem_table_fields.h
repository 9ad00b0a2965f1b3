#pragma once
// Field descriptors of the in-memory table: one column each, with its name, data type,
// size, display attributes and the variant kind its values are held in. A structure
// (mem_table_struct.h) keeps them in field order and owns them as components; records hold
// their values by field position.

#include "platform/db/fields.h"
#include "platform/rtl/alignment.h"
#include "platform/rtl/component.h"
#include "platform/rtl/passkey.h"
#include "platform/rtl/published.h"
#include "platform/rtl/variant.h"

namespace rtl {
class TReader;
class TWriter;
}  // namespace rtl

namespace vd {

class TMTDataStructVd;
class TMemTableDataVd;

class TMTDataFieldVd : public rtl::TComponent {
  RTL_CLASS(TMTDataFieldVd, rtl::TComponent)
  RTL_PUBLISHED(TMTDataFieldVd, rtl::TComponent, RTL_PROP(FieldName), RTL_PROP(Calculated).Default(false))
 public:
  explicit TMTDataFieldVd(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

  // --- mem_table_fields.cpp: identity, defaults, plain properties and copying
  void Construct() override;
  void Destroy() override;

  virtual rtl::Integer DefaultSize() const;
  virtual rtl::TAlignment DefaultAlignment() const;
  // Fixed answers kept for the descriptors' callers outside the engine.
  virtual rtl::String GetHintText() const;
  virtual rtl::String GetCaptionText() const;
  virtual rtl::Integer GetMaxDisplayChars() const;
  virtual rtl::String GetLookupText() const;
  virtual rtl::Integer GetLookupCount() const;
  virtual bool GetCanModify() const;

  virtual rtl::TAlignment Alignment() const;
  virtual bool AutoIncrement() const;
  virtual db::TFieldType DataType() const;
  virtual rtl::String DefaultExpression() const;
  virtual rtl::Integer GetDefaultWidth() const;
  virtual rtl::String DisplayLabel() const;
  // The stored width when above 0, else the default width.
  virtual rtl::Integer DisplayWidth() const;
  virtual rtl::String EditMask() const;
  virtual rtl::String FieldName() const;
  virtual bool ReadOnly() const;
  virtual bool Required() const;
  virtual rtl::Integer Size() const;
  virtual bool Visible() const;

  virtual void SetAlignment(rtl::TAlignment Value);
  virtual void SetAutoIncrement(bool Value);
  virtual void SetDefaultExpression(const rtl::String& Value);
  virtual void SetDisplayLabel(const rtl::String& Value);
  virtual void SetDisplayWidth(rtl::Integer Value);
  virtual void SetEditMask(const rtl::String& Value);
  // Asks the table first, refuses an empty or duplicate name through the structure (a
  // change of letter case alone is no new name), then renames the component after it.
  virtual void SetFieldName(const rtl::String& Value);
  virtual void SetReadOnly(bool Value);
  virtual void SetRequired(bool Value);
  // Raises "Invalid field size" when size does not apply to this descriptor.
  virtual void SetSize(rtl::Integer Value);
  virtual void SetVisible(bool Value);

  // Whether Size applies.
  virtual bool CanDinaSize() const;
  virtual rtl::TVarType GetVarDataType() const;
  // Takes the subtype from a field type; the base knows none.
  virtual void AssignDataType(db::TFieldType FieldType);
  virtual void AssignProps(db::TField* Field);
  virtual void AssignPropsTo(db::TField* Field);

  bool Calculated() const { return FCalculated; }
  void SetCalculated(bool Value);
  // Only a width of its own is stored: the default one follows the descriptor's settings.
  [[nodiscard]] bool IsDisplayWidthStored() const { return FDisplayWidth > 0; }
  [[nodiscard]] rtl::TVarType VarDataType() const { return FVarDataType; }
  [[nodiscard]] rtl::Int64 FieldId() const { return FFieldId; }
  [[nodiscard]] const rtl::String& GUID() const { return FGUID; }
  [[nodiscard]] TMTDataStructVd* DataStruct() const { return FDataStruct; }
  // Leaves the current structure and joins Value at its end.
  void SetDataStruct(TMTDataStructVd* Value);
  [[nodiscard]] rtl::Integer Index() const;
  // Moves the descriptor within its structure and always reports the change.
  void SetIndex(rtl::Integer Value);
  // The structure's side of the membership: the reference alone, the list is its own; the
  // id and identity text it hands out.
  void SetDataStructRef(TMTDataStructVd* Value, rtl::Passkey<TMTDataStructVd>) { FDataStruct = Value; }
  void SetFieldId(rtl::Int64 Value, rtl::Passkey<TMTDataStructVd>) { FFieldId = Value; }
  void SetGUID(const rtl::String& Value, rtl::Passkey<TMTDataStructVd>) { FGUID = Value; }

  void Assign(rtl::TPersistent* Source) override;

  bool HasParent() const override { return true; }
  rtl::TComponent* GetParentComponent() const override;
  void SetParentComponent(rtl::TComponent* AParent) override;

  // --- mem_table_stream.cpp: one value in its stream form
  virtual void WriteDataToWriter(const rtl::Variant& Value, rtl::TWriter* Writer);
  virtual void ReadDataFromReader(rtl::Variant& Value, rtl::TReader* Reader);

 protected:
  // --- mem_table_fields.cpp: identity, defaults, plain properties and copying
  // Tells the structure: it reports a change unless it is between updates.
  void Changed();
  // Recomputes the cached variant kind after the data type changed.
  void DataTypeChanged();

 private:
  void UpdateComponentName();

  rtl::TAlignment FAlignment = rtl::taLeftJustify;
  bool FAutoIncrement = false;
  TMTDataStructVd* FDataStruct = nullptr;
  rtl::String FDefaultExpression;
  rtl::String FDisplayLabel;
  rtl::Integer FDisplayWidth = 0;
  rtl::String FEditMask;
  rtl::Int64 FFieldId = 0;
  rtl::String FFieldName;
  rtl::String FGUID;
  bool FReadOnly = false;
  bool FRequired = false;
  rtl::Integer FSize = 0;
  bool FVisible = true;
  bool FCalculated = false;
  rtl::TVarType FVarDataType = rtl::varEmpty;
};

// The descriptor class for a data type; nullptr for the types the table cannot hold.
const rtl::TClass* MTDataFieldClassForType(db::TFieldType DataType);
// The variant kind the table holds values of a data type in. Time stamps and FMT BCD
// numbers have the runtime library's custom kinds.
rtl::TVarType MTVarTypeForFieldType(db::TFieldType DataType);
// A one-dimensional array of bytes: the form of binary values.
inline constexpr rtl::TVarType kMTByteArrayVarType = rtl::varArray | rtl::varByte;
// Unicode text, which a restructure never cuts.
inline constexpr rtl::TVarType kMTUnicodeStringVarType = rtl::varUString;
// A component name made of the letters, digits and "_" of FieldName, prefixed by the
// class name when that leaves nothing or a leading digit, and numbered past the names the
// structure's other descriptors carry.
rtl::String MTComponentNameForField(const TMTDataFieldVd* Field, const rtl::String& FieldName);

enum TStringDataFieldTypesVd {
  fdtStringVd,
  fdtFixedCharVd,
  fdtWideStringVd,
  fdtGuidVd,
  fdtFixedWideCharVd,
  fdtOraIntervalVd
};
RTL_ENUM_INFO(TStringDataFieldTypesVd, fdtStringVd, fdtFixedCharVd, fdtWideStringVd, fdtGuidVd, fdtFixedWideCharVd,
              fdtOraIntervalVd)

class TMTStringDataFieldVd : public TMTDataFieldVd {
  RTL_CLASS(TMTStringDataFieldVd, TMTDataFieldVd)
  RTL_PUBLISHED(TMTStringDataFieldVd, TMTDataFieldVd, RTL_PROP(Alignment), RTL_PROP(DisplayLabel),
                RTL_PROP(DisplayWidth).Stored(&RtlSelf::IsDisplayWidthStored), RTL_PROP(Required).Default(false),
                RTL_PROP(Visible).Default(true), RTL_PROP(DefaultExpression), RTL_PROP(EditMask),
                RTL_PROP(StringDataType).Default(fdtStringVd), RTL_PROP(FixedChar).Default(false),
                RTL_PROP(Transliterate).Default(true), RTL_PROP(Size))
 public:
  explicit TMTStringDataFieldVd(rtl::TComponent* AOwner) : TMTDataFieldVd(AOwner) {}

  // --- mem_table_field_kinds.cpp: the typed descriptors
  void Construct() override;
  rtl::Integer DefaultSize() const override;
  db::TFieldType DataType() const override;
  rtl::Integer GetDefaultWidth() const override;
  bool CanDinaSize() const override;
  void AssignDataType(db::TFieldType FieldType) override;
  void AssignProps(db::TField* Field) override;
  void AssignPropsTo(db::TField* Field) override;
  void Assign(rtl::TPersistent* Source) override;

  TStringDataFieldTypesVd StringDataType() const { return FStringDataType; }
  void SetStringDataType(TStringDataFieldTypesVd Value);
  bool FixedChar() const { return FFixedChar; }
  void SetFixedChar(bool Value);
  bool Transliterate() const { return FTransliterate; }
  void SetTransliterate(bool Value);

 private:
  TStringDataFieldTypesVd FStringDataType = fdtStringVd;
  bool FFixedChar = false;
  bool FTransliterate = true;
};

enum TNumericDataFieldTypesVd {
  fdtSmallintVd,
  fdtIntegerVd,
  fdtWordVd,
  fdtFloatVd,
  fdtCurrencyVd,
  fdtBCDVd,
  fdtAutoIncVd,
  fdtLargeintVd,
  fdtFMTBcdVd,
  fdtLongWordVd,
  fdtShortintVd,
  fdtByteVd,
  fdtExtendedVd,
  fdtSingleVd
};
RTL_ENUM_INFO(TNumericDataFieldTypesVd, fdtSmallintVd, fdtIntegerVd, fdtWordVd, fdtFloatVd, fdtCurrencyVd, fdtBCDVd,
              fdtAutoIncVd, fdtLargeintVd, fdtFMTBcdVd, fdtLongWordVd, fdtShortintVd, fdtByteVd, fdtExtendedVd,
              fdtSingleVd)

class TMTNumericDataFieldVd : public TMTDataFieldVd {
  RTL_CLASS(TMTNumericDataFieldVd, TMTDataFieldVd)
  RTL_PUBLISHED(TMTNumericDataFieldVd, TMTDataFieldVd, RTL_PROP(Alignment), RTL_PROP(DisplayLabel),
                RTL_PROP(DisplayWidth).Stored(&RtlSelf::IsDisplayWidthStored), RTL_PROP(Required).Default(false),
                RTL_PROP(Visible).Default(true), RTL_PROP(DefaultExpression), RTL_PROP(EditMask),
                RTL_PROP(NumericDataType).Default(fdtIntegerVd), RTL_PROP(AutoIncrement).Default(false),
                RTL_PROP(DisplayFormat), RTL_PROP(EditFormat), RTL_PROP(currency).Default(false), RTL_PROP(MaxValue),
                RTL_PROP(MinValue), RTL_PROP(Precision).Default(15), RTL_PROP(Scale).Stored(&RtlSelf::CanDinaSize))
 public:
  explicit TMTNumericDataFieldVd(rtl::TComponent* AOwner) : TMTDataFieldVd(AOwner) {}

  // --- mem_table_field_kinds.cpp: the typed descriptors
  void Construct() override;
  rtl::Integer DefaultSize() const override;
  rtl::TAlignment DefaultAlignment() const override;
  db::TFieldType DataType() const override;
  rtl::Integer GetDefaultWidth() const override;
  bool CanDinaSize() const override;
  void AssignDataType(db::TFieldType FieldType) override;
  void AssignProps(db::TField* Field) override;
  void AssignPropsTo(db::TField* Field) override;
  void Assign(rtl::TPersistent* Source) override;

  TNumericDataFieldTypesVd NumericDataType() const { return FNumericDataType; }
  void SetNumericDataType(TNumericDataFieldTypesVd Value);
  const rtl::String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const rtl::String& Value);
  const rtl::String& EditFormat() const { return FEditFormat; }
  void SetEditFormat(const rtl::String& Value);
  bool currency() const { return FCurrency; }
  void Setcurrency(bool Value);
  rtl::Double MaxValue() const { return FMaxValue; }
  void SetMaxValue(rtl::Double Value);
  rtl::Double MinValue() const { return FMinValue; }
  void SetMinValue(rtl::Double Value);
  rtl::Integer Precision() const { return FPrecision; }
  void SetPrecision(rtl::Integer Value);
  rtl::Integer Scale() const { return Size(); }
  void SetScale(rtl::Integer Value) { SetSize(Value); }

 private:
  TNumericDataFieldTypesVd FNumericDataType = fdtIntegerVd;
  rtl::String FDisplayFormat;
  rtl::String FEditFormat;
  bool FCurrency = false;
  rtl::Double FMaxValue = 0;
  rtl::Double FMinValue = 0;
  rtl::Integer FPrecision = 15;
};

enum TDateTimeDataFieldTypesVd { fdtDateVd, fdtTimeVd, fdtDateTimeVd };
RTL_ENUM_INFO(TDateTimeDataFieldTypesVd, fdtDateVd, fdtTimeVd, fdtDateTimeVd)

class TMTDateTimeDataFieldVd : public TMTDataFieldVd {
  RTL_CLASS(TMTDateTimeDataFieldVd, TMTDataFieldVd)
  RTL_PUBLISHED(TMTDateTimeDataFieldVd, TMTDataFieldVd, RTL_PROP(Alignment), RTL_PROP(DisplayLabel),
                RTL_PROP(DisplayWidth).Stored(&RtlSelf::IsDisplayWidthStored), RTL_PROP(Required).Default(false),
                RTL_PROP(Visible).Default(true), RTL_PROP(DefaultExpression), RTL_PROP(EditMask),
                RTL_PROP(DateTimeDataType).Default(fdtDateTimeVd), RTL_PROP(DisplayFormat))
 public:
  explicit TMTDateTimeDataFieldVd(rtl::TComponent* AOwner) : TMTDataFieldVd(AOwner) {}

  // --- mem_table_field_kinds.cpp: the typed descriptors
  db::TFieldType DataType() const override;
  rtl::Integer GetDefaultWidth() const override;
  void AssignDataType(db::TFieldType FieldType) override;
  void AssignProps(db::TField* Field) override;
  void AssignPropsTo(db::TField* Field) override;
  void Assign(rtl::TPersistent* Source) override;

  TDateTimeDataFieldTypesVd DateTimeDataType() const { return FDateTimeDataType; }
  void SetDateTimeDataType(TDateTimeDataFieldTypesVd Value);
  const rtl::String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const rtl::String& Value);

 private:
  TDateTimeDataFieldTypesVd FDateTimeDataType = fdtDateTimeVd;
  rtl::String FDisplayFormat;
};

class TMTBlobDataFieldVd : public TMTDataFieldVd {
  RTL_CLASS(TMTBlobDataFieldVd, TMTDataFieldVd)
  RTL_PUBLISHED(TMTBlobDataFieldVd, TMTDataFieldVd, RTL_PROP(Alignment), RTL_PROP(DisplayLabel),
                RTL_PROP(DisplayWidth).Stored(&RtlSelf::IsDisplayWidthStored), RTL_PROP(Required).Default(false),
                RTL_PROP(Visible).Default(true), RTL_PROP(DefaultExpression), RTL_PROP(EditMask),
                RTL_PROP(BlobType).Default(db::ftBlob), RTL_PROP(GraphicHeader).Default(true),
                RTL_PROP(Transliterate).Default(true))
 public:
  explicit TMTBlobDataFieldVd(rtl::TComponent* AOwner) : TMTDataFieldVd(AOwner) {}

  // --- mem_table_field_kinds.cpp: the typed descriptors
  db::TFieldType DataType() const override;
  // Takes any type from ftBlob to ftWideMemo as its blob type and ignores the others.
  void AssignDataType(db::TFieldType FieldType) override;
  void AssignProps(db::TField* Field) override;
  void AssignPropsTo(db::TField* Field) override;
  void Assign(rtl::TPersistent* Source) override;

  db::TBlobType BlobType() const { return FBlobType; }
  void SetBlobType(db::TBlobType Value);
  bool GraphicHeader() const { return FGraphicHeader; }
  void SetGraphicHeader(bool Value);
  bool Transliterate() const { return FTransliterate; }
  void SetTransliterate(bool Value);

 private:
  db::TBlobType FBlobType = db::ftBlob;
  bool FGraphicHeader = true;
  bool FTransliterate = true;
};

class TMTBooleanDataFieldVd : public TMTDataFieldVd {
  RTL_CLASS(TMTBooleanDataFieldVd, TMTDataFieldVd)
  RTL_PUBLISHED(TMTBooleanDataFieldVd, TMTDataFieldVd, RTL_PROP(Alignment), RTL_PROP(DisplayLabel),
                RTL_PROP(DisplayWidth).Stored(&RtlSelf::IsDisplayWidthStored), RTL_PROP(Required).Default(false),
                RTL_PROP(Visible).Default(true), RTL_PROP(DefaultExpression), RTL_PROP(EditMask),
                RTL_PROP(DisplayValues))
 public:
  explicit TMTBooleanDataFieldVd(rtl::TComponent* AOwner) : TMTDataFieldVd(AOwner) {}

  // --- mem_table_field_kinds.cpp: the typed descriptors
  db::TFieldType DataType() const override;
  rtl::Integer GetDefaultWidth() const override;
  // Accepts any type: a Boolean column has no subtype to take.
  void AssignDataType(db::TFieldType FieldType) override;
  void AssignProps(db::TField* Field) override;
  void AssignPropsTo(db::TField* Field) override;
  void Assign(rtl::TPersistent* Source) override;

  const rtl::String& DisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const rtl::String& Value);

 private:
  rtl::String FDisplayValues;
};

enum TInterfaceDataFieldTypesVd { fdtInterfaceVd, fdtIDispatchVd };
RTL_ENUM_INFO(TInterfaceDataFieldTypesVd, fdtInterfaceVd, fdtIDispatchVd)

class TMTInterfaceDataFieldVd : public TMTDataFieldVd {
  RTL_CLASS(TMTInterfaceDataFieldVd, TMTDataFieldVd)
  RTL_PUBLISHED(TMTInterfaceDataFieldVd, TMTDataFieldVd, RTL_PROP(Alignment), RTL_PROP(DisplayLabel),
                RTL_PROP(DisplayWidth).Stored(&RtlSelf::IsDisplayWidthStored), RTL_PROP(Required).Default(false),
                RTL_PROP(Visible).Default(true), RTL_PROP(DefaultExpression),
                RTL_PROP(InterfaceDataType).Default(fdtInterfaceVd))
 public:
  explicit TMTInterfaceDataFieldVd(rtl::TComponent* AOwner) : TMTDataFieldVd(AOwner) {}

  // --- mem_table_field_kinds.cpp: the typed descriptors
  db::TFieldType DataType() const override;
  void AssignDataType(db::TFieldType FieldType) override;

  TInterfaceDataFieldTypesVd InterfaceDataType() const { return FInterfaceDataType; }
  void SetInterfaceDataType(TInterfaceDataFieldTypesVd Value);

 private:
  TInterfaceDataFieldTypesVd FInterfaceDataType = fdtInterfaceVd;
};

enum TVariantDataFieldTypesVd { fdtVariant, fdtBytes, fdtVarBytes };
RTL_ENUM_INFO(TVariantDataFieldTypesVd, fdtVariant, fdtBytes, fdtVarBytes)

class TMTVariantDataFieldVd : public TMTDataFieldVd {
  RTL_CLASS(TMTVariantDataFieldVd, TMTDataFieldVd)
  RTL_PUBLISHED(TMTVariantDataFieldVd, TMTDataFieldVd, RTL_PROP(Alignment), RTL_PROP(DisplayLabel),
                RTL_PROP(DisplayWidth).Stored(&RtlSelf::IsDisplayWidthStored), RTL_PROP(Required).Default(false),
                RTL_PROP(Visible).Default(true), RTL_PROP(DefaultExpression),
                RTL_PROP(VariantDataType).Default(fdtVariant), RTL_PROP(Size).Stored(&RtlSelf::IsSizeStored))
 public:
  explicit TMTVariantDataFieldVd(rtl::TComponent* AOwner) : TMTDataFieldVd(AOwner) {}

  // --- mem_table_field_kinds.cpp: the typed descriptors
  rtl::Integer DefaultSize() const override;
  db::TFieldType DataType() const override;
  rtl::Integer GetDefaultWidth() const override;
  bool CanDinaSize() const override;
  void AssignDataType(db::TFieldType FieldType) override;
  // Size is stored only where it applies and differs from 16.
  [[nodiscard]] bool IsSizeStored() const;

  TVariantDataFieldTypesVd VariantDataType() const { return FVariantDataType; }
  void SetVariantDataType(TVariantDataFieldTypesVd Value);

 private:
  TVariantDataFieldTypesVd FVariantDataType = fdtVariant;
};

// A column of object references, held as interfaces.
class TMTRefObjectFieldVd : public TMTDataFieldVd {
  RTL_CLASS(TMTRefObjectFieldVd, TMTDataFieldVd)
  RTL_PUBLISHED(TMTRefObjectFieldVd, TMTDataFieldVd, RTL_PROP(Alignment), RTL_PROP(DisplayLabel),
                RTL_PROP(DisplayWidth).Stored(&RtlSelf::IsDisplayWidthStored), RTL_PROP(Required).Default(false),
                RTL_PROP(Visible).Default(true))
 public:
  explicit TMTRefObjectFieldVd(rtl::TComponent* AOwner) : TMTDataFieldVd(AOwner) {}

  // --- mem_table_field_kinds.cpp: the typed descriptors
  bool CanDinaSize() const override;
  rtl::TVarType GetVarDataType() const override;
  void AssignDataType(db::TFieldType FieldType) override;
};

enum TSQLTimeStampDataFieldTypesVd { fdtTimeStampVd, fdtOraTimeStampVd, fdtTimeStampOffsetVd };
RTL_ENUM_INFO(TSQLTimeStampDataFieldTypesVd, fdtTimeStampVd, fdtOraTimeStampVd, fdtTimeStampOffsetVd)

class TMTSQLTimeStampDataFieldVd : public TMTDataFieldVd {
  RTL_CLASS(TMTSQLTimeStampDataFieldVd, TMTDataFieldVd)
  RTL_PUBLISHED(TMTSQLTimeStampDataFieldVd, TMTDataFieldVd, RTL_PROP(Alignment), RTL_PROP(DisplayLabel),
                RTL_PROP(DisplayWidth).Stored(&RtlSelf::IsDisplayWidthStored), RTL_PROP(Required).Default(false),
                RTL_PROP(Visible).Default(true), RTL_PROP(DefaultExpression), RTL_PROP(EditMask),
                RTL_PROP(SQLTimeStampDataFieldType).Default(fdtTimeStampVd), RTL_PROP(DisplayFormat))
 public:
  explicit TMTSQLTimeStampDataFieldVd(rtl::TComponent* AOwner) : TMTDataFieldVd(AOwner) {}

  // --- mem_table_field_kinds.cpp: the typed descriptors
  db::TFieldType DataType() const override;
  void AssignDataType(db::TFieldType FieldType) override;
  void AssignProps(db::TField* Field) override;
  void AssignPropsTo(db::TField* Field) override;
  void Assign(rtl::TPersistent* Source) override;

  TSQLTimeStampDataFieldTypesVd SQLTimeStampDataFieldType() const { return FSQLTimeStampDataFieldType; }
  void SetSQLTimeStampDataFieldType(TSQLTimeStampDataFieldTypesVd Value);
  const rtl::String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const rtl::String& Value);

 private:
  TSQLTimeStampDataFieldTypesVd FSQLTimeStampDataFieldType = fdtTimeStampVd;
  rtl::String FDisplayFormat;
};

}  // namespace vd
