// TFieldDataLinkVd: the field link of an edit control, with its data-independent store.

#include "components/edit/field_data_link.h"

#include "platform/db/dataset.h"
#include "platform/db/field_lists.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/scope.h"
#include "platform/ui/controls.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

// Holds an edit control's field list, or the value itself while the link has neither data source
// nor field name. Changes of source, name, layout or activity lead to RebuildFields, which looks
// the fields up, brings the editing state up to date and has the control reload through
// OnDataChange. User edits travel the other way: Edit opens editing, the control calls Modified,
// and UpdateData calls OnUpdateData only when that flag is set. RecordChanged and UpdateData both
// end by clearing the flag.
TFieldDataLinkVd::TFieldDataLinkVd() { SetVisualControl(true); }

bool TFieldDataLinkVd::Active() const { return FDataIndepended || db::TDataLink::Active(); }

bool TFieldDataLinkVd::CanModify() const {
  if (FDataIndepended) return true;
  const db::TField* field = Field();
  return field != nullptr && field->CanModify();
}

bool TFieldDataLinkVd::DataSetActive() const {
  db::TDataSet* dataset = DataSet();
  return dataset != nullptr && dataset->Active();
}

// The base call comes first because CheckDataIndepended reads DataSource() to decide the mode.
void TFieldDataLinkVd::SetDataSource(db::TDataSource* Value) {
  if (Value == DataSource()) return;
  db::TDataLink::SetDataSource(Value);
  CheckDataIndepended();
}

void TFieldDataLinkVd::SetFieldName(const rtl::String& Value) {
  if (Value == FFieldName) return;
  FFieldName = Value;
  RebuildFields();
  // Naming a field on an unbound link flips the mode here, after the first rebuild; LayoutChanged
  // then rebuilds again, so the control's last reload sees the bound mode.
  CheckDataIndepended();
}

void TFieldDataLinkVd::SetMultiFields(bool Value) {
  if (Value == FMultiFields) return;
  FMultiFields = Value;
  RebuildFields();
}

bool TFieldDataLinkVd::IsDataIndepended() const { return DataSource() == nullptr && FFieldName.empty(); }

void TFieldDataLinkVd::CheckDataIndepended() {
  const bool independent = IsDataIndepended();
  if (independent == FDataIndepended) return;
  FDataIndepended = independent;
  // Emptied on each flip, so a value typed while unbound doesn't reach a field bound later, nor
  // does an old one return.
  DataIndependentValue = rtl::Variant::Null();
  if (!FDataIndepended) {
    LayoutChanged();
    return;
  }
  // Without source and name the rebuild finds no field; the control reloads once, from
  // the emptied store.
  FFields.clear();
  EditingChanged();
  RecordChanged(nullptr);
}

bool TFieldDataLinkVd::IsLinkedField(const db::TField* Field) const {
  for (const db::TField* field : FFields)
    if (field == Field) return true;
  return false;
}

void TFieldDataLinkVd::RebuildFields() {
  // Filled apart from FFields, so a lookup that throws leaves the present list as it was. Without
  // an active link, a dataset or a name it stays empty, and Field() then gives nullptr.
  TFieldsArrVd fields;
  db::TDataSet* dataset = DataSet();
  if (db::TDataLink::Active() && dataset != nullptr && !FFieldName.empty()) {
    if (FMultiFields) {
      if (FControl != nullptr) {
        for (const rtl::String& name : db::SplitFieldNames(FFieldName))
          fields.push_back(db::GetFieldProperty(dataset, FControl, name));
      } else {
        dataset->GetFieldList(fields, FFieldName);
      }
    } else {
      fields.push_back(FControl != nullptr ? db::GetFieldProperty(dataset, FControl, FFieldName)
                                           : dataset->FieldByName(FFieldName));
    }
  }
  FFields = std::move(fields);
  EditingChanged();
  RecordChanged(nullptr);
  // A window's right alignment is fixed when it is made: a field that changes it needs a
  // new window.
  auto* control = dynamic_cast<ui::TWinControl*>(FControl);
  // A control being destroyed must not get a new window, and one without a handle has no alignment
  // to correct yet.
  if (control != nullptr && !control->ComponentState().Contains(rtl::csDestroying) &&
      control->UseRightToLeftReading() && control->HandleAllocated()) {
    const bool right = (win::GetWindowLong(control->Handle(), win::GWL_EXSTYLE) & win::WS_EX_RIGHT) != 0;
    if (right != DBUseRightToLeftAlignmentVd(control, Field())) control->Perform(win::CM_RECREATEWND, 0, 0);
  }
}

void TFieldDataLinkVd::UpdateOrReset(const std::function<void()>& Update) {
  // Reset runs only if Update throws, since Release disarms it on success. The exception isn't
  // caught here, so the caller still gets it.
  rtl::ScopeExit reset([this] { Reset(); });
  Update();
  reset.Release();
}

bool TFieldDataLinkVd::Edit() {
  if (FDataIndepended) {
    // No dataset will report a state change for an unbound link, so the flag is set and the event
    // raised here. CanModify ignores ReadOnly in this mode, hence the separate test.
    if (!FEditing && !ReadOnly()) {
      FEditing = true;
      FModified = false;
      if (FOnEditingChange) FOnEditingChange(this);
    }
  } else if (CanModify()) {
    db::TDataLink::Edit();
  }
  return FEditing;
}

void TFieldDataLinkVd::SetText(const rtl::String& Text) {
  if (FDataIndepended) {
    DataIndependentValue = rtl::Variant(Text);
    RecordChanged(nullptr);
    return;
  }
  db::TField* field = Field();
  if (field == nullptr) return;
  if (field->IsBlob())
    field->SetAsString(Text);
  else
    field->SetText(Text);
}

void TFieldDataLinkVd::SetValue(const rtl::Variant& Value) {
  if (FDataIndepended) {
    DataIndependentValue = Value;
    // Shows the stored value in the control and clears the modified flag.
    RecordChanged(nullptr);
    return;
  }
  if (FFields.size() > 1) {
    if (rtl::VarIsNull(Value)) {
      for (db::TField* field : FFields) field->SetAsVariant(rtl::Variant::Null());
    } else {
      // Elements are matched by position from the array's own lower bound: with bound 1 and two
      // fields, elements 1 and 2 are used. A value that isn't Null must be an array with at least
      // one element per field.
      const rtl::Integer low = rtl::VarArrayLowBound(Value, 1);
      for (std::size_t i = 0; i < FFields.size(); ++i)
        FFields[i]->SetAsVariant(Value.GetElement(low + static_cast<rtl::Integer>(i)));
    }
  } else if (db::TField* field = Field()) {
    field->SetAsVariant(Value);
  }
}

void TFieldDataLinkVd::ActiveChanged() {
  RebuildFields();
  if (FOnActiveChange) FOnActiveChange(this);
}

void TFieldDataLinkVd::EditingChanged() {
  const bool editing = db::TDataLink::Editing() && CanModify();
  if (editing == FEditing) return;
  FEditing = editing;
  FModified = false;
  if (FOnEditingChange) FOnEditingChange(this);
}

void TFieldDataLinkVd::LayoutChanged() { RebuildFields(); }

void TFieldDataLinkVd::RecordChanged(db::TField* Field) {
  // nullptr stands for the whole record and passes; a change to a field outside the list is
  // ignored.
  if (Field != nullptr && !IsLinkedField(Field)) return;
  if (FOnDataChange) FOnDataChange(this);
  // Cleared after the handler, because loading a value into the control can itself call Modified,
  // and that isn't a user's edit.
  FModified = false;
}

void TFieldDataLinkVd::UpdateData() {
  if (FDataIndepended) {
    if (FModified && FOnUpdateData) FOnUpdateData(this);
    // An unbound link has no post or cancel to end its editing, so it ends with the update.
    FEditing = false;
  } else if (FModified && Field() != nullptr && FOnUpdateData) {
    FOnUpdateData(this);
  }
  FModified = false;
}

void TFieldDataLinkVd::DataEvent(db::TDataEvent Event, std::intptr_t Info) {
  db::TDataLink::DataEvent(Event, Info);
  if (Event != db::deDisabledStateChange) return;
  // Zero drops the field pointers without a new lookup and without telling the control.
  if (Info != 0)
    RebuildFields();
  else
    FFields.clear();
}

void TFieldDataLinkVd::FocusControl(db::TField** Field) {
  if (Field == nullptr || *Field == nullptr || !IsLinkedField(*Field)) return;
  auto* control = dynamic_cast<ui::TWinControl*>(FControl);
  // A control that can't take the focus leaves *Field set, so the request stays unanswered.
  if (control == nullptr || !control->CanFocus()) return;
  *Field = nullptr;
  control->SetFocus();
}

bool DBUseRightToLeftAlignmentVd(const ui::TControl* Control, const db::TField*) {
  return rtl::SysLocaleMiddleEast() && Control != nullptr && Control->BiDiMode() == ui::bdRightToLeft;
}

}  // namespace vd
