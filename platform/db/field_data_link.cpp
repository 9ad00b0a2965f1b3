// TFieldDataLink: a link bound to one field of the dataset, by name.

#include "platform/db/data_source.h"
#include "platform/db/field_lists.h"
#include "platform/db/fields.h"

namespace db {

void TFieldDataLink::SetFieldName(const String& Value) {
  if (Value == FFieldName) return;
  FFieldName = Value;
  UpdateField();
}

// FField is stored before the two calls because EditingChanged asks CanModify, which reads it. The
// nullptr passed to RecordChanged gets past its field filter, so OnDataChange runs even when the
// link has just lost its field.
void TFieldDataLink::SetField(TField* Value) {
  if (Value == FField) return;
  FField = Value;
  EditingChanged();
  RecordChanged(nullptr);
}

void TFieldDataLink::UpdateField() {
  TField* field = nullptr;
  if (Active() && !FFieldName.empty()) {
    field =
        FControl != nullptr ? GetFieldProperty(DataSet(), FControl, FFieldName) : DataSet()->FieldByName(FFieldName);
  }
  SetField(field);
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && FField != nullptr && FField->CanModify(); }

bool TFieldDataLink::Edit() {
  if (CanModify()) TDataLink::Edit();
  return FEditing;
}

void TFieldDataLink::SetFieldEditing(bool Value) {
  if (Value == FEditing) return;
  FEditing = Value;
  FModified = false;
  if (FOnEditingChange) FOnEditingChange(this);
}

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (FOnActiveChange) FOnActiveChange(this);
}

void TFieldDataLink::EditingChanged() { SetFieldEditing(TDataLink::Editing() && CanModify()); }

void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::RecordChanged(TField* Field) {
  if (Field != nullptr && Field != FField) return;
  if (FOnDataChange) FOnDataChange(this);
  // Cleared after the handler, so a modified mark set while the handler refreshes the control does
  // not count as an edit.
  FModified = false;
}

// The mark is cleared once the handler has returned; if the handler raises, FModified stays true
// and the next call tries again.
void TFieldDataLink::UpdateData() {
  if (!FModified) return;
  if (FField != nullptr && FOnUpdateData) FOnUpdateData(this);
  FModified = false;
}

}  // namespace db
