#pragma once
// The link of an edit control to its field (or, with MultiFields, its fields). A control
// bound to nothing keeps its value in the link itself, so the same control works on a
// dataset and on its own.

#include <functional>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/rtl/variant.h"

namespace ui {
class TControl;
}

namespace vd {

using TFieldsArrVd = std::vector<db::TField*>;

class TFieldDataLinkVd : public db::TDataLink {
  RTL_CLASS(TFieldDataLinkVd, db::TDataLink)
 public:
  TFieldDataLinkVd();

  // Data-independent, or the data source is active.
  bool Active() const;
  // Data-independent, or the field exists and can be modified.
  bool CanModify() const;
  rtl::TComponent* Control() const { return FControl; }
  void SetControl(rtl::TComponent* Value) { FControl = Value; }
  bool DataIndepended() const { return FDataIndepended; }
  // A data source with an active dataset.
  bool DataSetActive() const;
  void SetDataSource(db::TDataSource* Value);
  bool Editing() const { return FEditing; }
  db::TField* Field() const { return FFields.empty() ? nullptr : FFields.front(); }
  const rtl::String& FieldName() const { return FFieldName; }
  void SetFieldName(const rtl::String& Value);
  int FieldsCount() const { return static_cast<int>(FFields.size()); }
  db::TField* GetFieldsField(int Index) const { return FFields[static_cast<std::size_t>(Index)]; }
  bool MultiFields() const { return FMultiFields; }
  void SetMultiFields(bool Value);

  // The control changed the value: it is written at the next UpdateData.
  void Modified() { FModified = true; }
  void SetModified(bool Value) { FModified = Value; }
  bool GetModified() const { return FModified; }

  // The step every bound control takes after the program changed its value: Update puts
  // the value into the field; when the field refuses it, the control shows the field's
  // value again and the refusal goes on to the caller.
  void UpdateOrReset(const std::function<void()>& Update);

  bool Edit() override;
  // Into the link's own store when data-independent, else into the field (no field: nowhere).
  void SetText(const rtl::String& Text);
  void SetValue(const rtl::Variant& Value);
  void DataEvent(db::TDataEvent Event, std::intptr_t Info) override;

  const rtl::TNotifyEvent& OnActiveChange() const { return FOnActiveChange; }
  void SetOnActiveChange(rtl::TNotifyEvent Value) { FOnActiveChange = std::move(Value); }
  const rtl::TNotifyEvent& OnDataChange() const { return FOnDataChange; }
  void SetOnDataChange(rtl::TNotifyEvent Value) { FOnDataChange = std::move(Value); }
  const rtl::TNotifyEvent& OnEditingChange() const { return FOnEditingChange; }
  void SetOnEditingChange(rtl::TNotifyEvent Value) { FOnEditingChange = std::move(Value); }
  const rtl::TNotifyEvent& OnUpdateData() const { return FOnUpdateData; }
  void SetOnUpdateData(rtl::TNotifyEvent Value) { FOnUpdateData = std::move(Value); }

  // The value of a data-independent link; Null after every change of mode.
  rtl::Variant DataIndependentValue = rtl::Variant::Null();

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void FocusControl(db::TField** Field) override;
  void LayoutChanged() override;
  void RecordChanged(db::TField* Field) override;
  void UpdateData() override;
  virtual void RebuildFields();
  virtual bool IsDataIndepended() const;

 private:
  void CheckDataIndepended();
  bool IsLinkedField(const db::TField* Field) const;

  TFieldsArrVd FFields;
  rtl::String FFieldName;
  rtl::TComponent* FControl = nullptr;
  bool FMultiFields = false;
  bool FDataIndepended = true;
  bool FEditing = false;
  bool FModified = false;
  rtl::TNotifyEvent FOnDataChange, FOnEditingChange, FOnUpdateData, FOnActiveChange;
};

// Whether a control bound to Field shows its text from the right: only on middle-east
// systems, for a right-to-left control.
bool DBUseRightToLeftAlignmentVd(const ui::TControl* Control, const db::TField* Field);

}  // namespace vd
