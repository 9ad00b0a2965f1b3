#pragma once
// Field definitions: what a dataset knows of its record columns before any TField exists.
// A dataset makes its default fields from them, one per definition, through CreateField.

#include "platform/db/fields.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/event.h"
#include "platform/rtl/set.h"

namespace db {

class TFieldDefs;

enum TFieldAttribute { faHiddenCol, faReadonly, faRequired, faLink, faUnNamed, faFixed };
using TFieldAttributes = rtl::Set<TFieldAttribute>;

// The definition of a field a dataset makes: its name, type, size and attributes.
class TFieldDef : public rtl::TCollectionItem {
  RTL_CLASS(TFieldDef, rtl::TCollectionItem)
 public:
  explicit TFieldDef(rtl::TCollection* Collection) : rtl::TCollectionItem(Collection) {}

  TFieldDefs* FieldDefs() const;
  const String& Name() const { return FName; }
  void SetName(const String& Value);
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType Value);
  Integer Size() const { return FSize; }
  void SetSize(Integer Value);
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer Value);
  TFieldAttributes Attributes() const { return FAttributes; }
  void SetAttributes(TFieldAttributes Value);
  // faRequired in Attributes.
  bool Required() const { return FAttributes.Contains(faRequired); }
  void SetRequired(bool Value);
  // The definition of an internally calculated column: its field is fkInternalCalc.
  bool InternalCalcField() const { return FInternalCalcField; }
  void SetInternalCalcField(bool Value);
  // The number set, else the position + 1.
  Integer FieldNo() const { return FFieldNo > 0 ? FFieldNo : Index() + 1; }
  void SetFieldNo(Integer Value) { FFieldNo = Value; }
  // DefaultFieldClass(DataType).
  TFieldClass FieldClass() const { return DefaultFieldClass(FDataType); }
  // A field of FieldClass owned by Owner, with this definition's name, type, size,
  // precision and attributes, joined to the definitions' dataset (when there is one).
  // Raises "Invalid field type" for a type without a field class and "Invalid field size"
  // for a size the class does not take; nothing half-made survives a failure.
  TField* CreateField(rtl::TComponent* Owner) const;

  void Assign(rtl::TPersistent* Source) override;

 protected:
  String GetDisplayName() const override { return FName; }

 private:
  String FName;
  TFieldType FDataType = ftUnknown;
  Integer FSize = 0;
  Integer FPrecision = 0;
  TFieldAttributes FAttributes;
  bool FInternalCalcField = false;
  Integer FFieldNo = 0;
};

// A dataset's field definitions, its structure: Add(Name, Type, Size) defines a field.
class TFieldDefs : public rtl::TOwnedCollection {
  RTL_CLASS(TFieldDefs, rtl::TOwnedCollection)
 public:
  // ADataSet may be nullptr for definitions kept apart from any dataset.
  explicit TFieldDefs(TDataSet* ADataSet);

  TDataSet* DataSet() const { return FDataSet; }
  TFieldDef* Items(Integer Index) const { return static_cast<TFieldDef*>(rtl::TCollection::Items(Index)); }
  TFieldDef* operator[](Integer Index) const { return Items(Index); }
  // A new, empty definition at the end.
  TFieldDef* AddFieldDef();
  // Raises "Field name missing" for '' and "Duplicate field name '%s'" for a name taken
  // (both naming the dataset).
  TFieldDef* Add(const String& Name, TFieldType DataType, Integer Size = 0, bool Required = false);
  // Case-insensitive; -1 when absent.
  Integer IndexOf(const String& Name) const;
  // nullptr when absent.
  TFieldDef* FindDef(const String& Name) const;
  // Raises "Field '%s' not found", naming the dataset.
  TFieldDef* Find(const String& Name) const;
  // Whether the definitions describe the dataset's current structure; any change of a
  // definition clears it.
  bool Updated() const { return FUpdated; }
  void SetUpdated(bool Value) { FUpdated = Value; }

  // Runs after definitions changed (once per outermost EndUpdate).
  const rtl::TNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(const rtl::TNotifyEvent& Value) { FOnUpdate = Value; }

 protected:
  void Update(rtl::TCollectionItem* Item) override;

 private:
  TDataSet* FDataSet;
  bool FUpdated = false;
  rtl::TNotifyEvent FOnUpdate;
};

}  // namespace db
