#pragma once
// TDataSource connects a dataset to the data links of controls; TDataLink is a control's
// view of a dataset: its notifications and its window of buffered rows. A link without a
// data source still answers Edit, UpdateRecord, RecordChanged and EditingChanged, so editors
// that hold their own value can share the code of bound ones.

#include <cstdint>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/rtl/component.h"
#include "platform/rtl/event.h"
#include "platform/rtl/persistent.h"

namespace db {

class TDataLink;

using TDataChangeEvent = rtl::Event<void(rtl::TObject* Sender, TField* Field)>;

// What data-aware controls bind to: it hands on a dataset's changes to every link to it.
class TDataSource : public rtl::TComponent {
  RTL_CLASS(TDataSource, rtl::TComponent)
 public:
  explicit TDataSource(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  void Destroy() override;

  TDataSet* DataSet() const { return FDataSet; }
  // Raises "Circular datalinks are not allowed" when ADataSet depends on this source.
  void SetDataSet(TDataSet* ADataSet);
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool Value) { FAutoEdit = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TDataSetState State() const { return FState; }
  // Puts a browsing dataset into dsEdit, only when AutoEdit is on.
  void Edit();
  // Whether ADataSet leads back to this source through master sources.
  bool IsLinkedTo(TDataSet* ADataSet) const;

  Integer DataLinkCount() const { return static_cast<Integer>(FDataLinks.size()); }
  TDataLink* DataLinks(Integer Index) const { return FDataLinks[static_cast<std::size_t>(Index)]; }

  const rtl::TNotifyEvent& OnStateChange() const { return FOnStateChange; }
  void SetOnStateChange(const rtl::TNotifyEvent& Value) { FOnStateChange = Value; }
  const TDataChangeEvent& OnDataChange() const { return FOnDataChange; }
  void SetOnDataChange(const TDataChangeEvent& Value) { FOnDataChange = Value; }
  const rtl::TNotifyEvent& OnUpdateData() const { return FOnUpdateData; }
  void SetOnUpdateData(const rtl::TNotifyEvent& Value) { FOnUpdateData = Value; }

  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  friend class TDataSet;
  friend class TDataLink;

  void AddDataLink(TDataLink* Link);
  void RemoveDataLink(TDataLink* Link);
  // With NonVisualOnly (controls disabled) only the links that are not visual controls
  // hear the event, and the source's own handlers stay silent.
  void DataEvent(TDataEvent Event, std::intptr_t Info, bool NonVisualOnly = false);
  void NotifyLinkTypes(TDataEvent Event, std::intptr_t Info, bool LinkType);
  void NotifyDataLinks(TDataEvent Event, std::intptr_t Info);
  void UpdateState();
  void SetState(TDataSetState Value);

  TDataSet* FDataSet = nullptr;
  bool FAutoEdit = true;
  bool FEnabled = true;
  TDataSetState FState = dsInactive;
  std::vector<TDataLink*> FDataLinks;
  rtl::TNotifyEvent FOnStateChange;
  TDataChangeEvent FOnDataChange;
  rtl::TNotifyEvent FOnUpdateData;
};

// A control's tie to a data source: notifications of the dataset's changes and a window of
// its buffered records.
class TDataLink : public rtl::TPersistent {
  RTL_CLASS(TDataLink, rtl::TPersistent)
 public:
  TDataLink() = default;
  // Leaves the data source without notifications; a holder that needs its overrides
  // to hear the detach calls SetDataSource(nullptr) itself first.
  ~TDataLink() override;
  void Destroy() override;

  TDataSource* DataSource() const { return FDataSource; }
  // Raises when DataSourceFixed is set.
  void SetDataSource(TDataSource* ADataSource);
  bool DataSourceFixed() const { return FDataSourceFixed; }
  void SetDataSourceFixed(bool Value) { FDataSourceFixed = Value; }
  // Inline: a grid asks for it several times for every cell it reads.
  TDataSet* DataSet() const { return FDataSource != nullptr ? FDataSource->DataSet() : nullptr; }
  bool Active() const { return FActive; }
  bool Editing() const { return FEditing; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Whether the dataset is in edit mode with changes in the active record.
  bool Modified() const;
  // A visual control's link is silenced while the dataset's controls are disabled.
  bool VisualControl() const { return FVisualControl; }
  void SetVisualControl(bool Value) { FVisualControl = Value; }

  Integer BufferCount() const { return FBufferCount; }
  void SetBufferCount(Integer Value);
  // The row the fields read, relative to the link's first buffered row. Writing it is how
  // other buffered rows are read; the writer restores it.
  Integer ActiveRecord() const;
  void SetActiveRecord(Integer Value);
  // The dataset buffer shown as the link's first row.
  Integer FirstRecord() const { return FFirstRecord; }
  // The buffered rows this link sees (at most BufferCount).
  Integer RecordCount() const;
  // Moves the dataset; answers the distance moved.
  Integer MoveBy(Integer Distance);

  // When not read-only and with a source: the source's Edit; answers Editing.
  virtual bool Edit();
  // Lets the owner write its pending value (UpdateData), without hearing its own change.
  void UpdateRecord();
  // Makes the owner read its value again.
  void Reset() { RecordChanged(nullptr); }
  // Actions are framework components (the framework sits above this layer); a link
  // that handles none answers false.
  virtual bool ExecuteAction(rtl::TComponent*) { return false; }
  virtual bool UpdateAction(rtl::TComponent*) { return false; }

  // Dispatches a dataset event to the virtual notifications below.
  virtual void DataEvent(TDataEvent Event, std::intptr_t Info);

 protected:
  virtual void ActiveChanged() {}
  // The records changed: by default the record changed too.
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  // The dataset moved and the link's window moved by Distance rows.
  virtual void DataSetScrolled(Integer) { DataSetChanged(); }
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void EditingChanged() {}
  // A field's value changed, or with nullptr the whole record.
  virtual void RecordChanged(TField*) {}
  // Post is coming: write the pending value.
  virtual void UpdateData() {}
  // Navigation is coming.
  virtual void CheckBrowseMode() {}
  // The field asks for the focus; set Field to nullptr to take it.
  virtual void FocusControl(TField**) {}

  void SetEditingState(bool Value);

 private:
  friend class TDataSource;
  friend class TDataSet;

  void UpdateState();
  void SetActiveState(bool Value);
  void UpdateRange();
  void Detach(bool Notify);

  TDataSource* FDataSource = nullptr;
  bool FDataSourceFixed = false;
  bool FActive = false;
  bool FEditing = false;
  bool FReadOnly = false;
  bool FUpdating = false;
  bool FVisualControl = false;
  Integer FBufferCount = 1;
  Integer FFirstRecord = 0;
};

// A data link to one field of the dataset, for a control that shows and edits one value.
class TFieldDataLink : public TDataLink {
  RTL_CLASS(TFieldDataLink, TDataLink)
 public:
  TFieldDataLink() = default;

  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value);
  TField* Field() const { return FField; }
  // The control named in errors about a missing field.
  rtl::TComponent* Control() const { return FControl; }
  void SetControl(rtl::TComponent* Value) { FControl = Value; }
  bool CanModify() const;
  bool Editing() const { return FEditing; }
  bool Modified() const { return FModified; }
  // The owner's value changed and must be written at the next UpdateData.
  void SetModified() { FModified = true; }
  bool Edit() override;

  const rtl::TNotifyEvent& OnDataChange() const { return FOnDataChange; }
  void SetOnDataChange(const rtl::TNotifyEvent& Value) { FOnDataChange = Value; }
  const rtl::TNotifyEvent& OnEditingChange() const { return FOnEditingChange; }
  void SetOnEditingChange(const rtl::TNotifyEvent& Value) { FOnEditingChange = Value; }
  const rtl::TNotifyEvent& OnUpdateData() const { return FOnUpdateData; }
  void SetOnUpdateData(const rtl::TNotifyEvent& Value) { FOnUpdateData = Value; }
  const rtl::TNotifyEvent& OnActiveChange() const { return FOnActiveChange; }
  void SetOnActiveChange(const rtl::TNotifyEvent& Value) { FOnActiveChange = Value; }

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

 private:
  void UpdateField();
  void SetField(TField* Value);
  void SetFieldEditing(bool Value);

  String FFieldName;
  TField* FField = nullptr;
  rtl::TComponent* FControl = nullptr;
  bool FEditing = false;
  bool FModified = false;
  rtl::TNotifyEvent FOnDataChange, FOnEditingChange, FOnUpdateData, FOnActiveChange;
};

}  // namespace db
