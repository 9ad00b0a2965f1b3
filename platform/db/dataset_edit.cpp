// TDataSet: editing, inserting, posting, cancelling and deleting records.

#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/fields.h"

namespace db {

// Takes the active row from browsing into editing or inserting and back, with events and link
// notifications around each step. Edit, Insert, Append and Refresh first pass through
// CheckBrowseMode, which settles a change still pending. Post and Cancel end the change by
// returning to dsBrowse and calling Resync, so the buffer window matches the stored records again.
void TDataSet::CheckCanModify() const {
  if (!CanModify()) DatabaseError(SDataSetReadOnly, this);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode, 0);
  switch (FState) {
    case dsEdit:
    case dsInsert:
      UpdateRecord();
      // Tested only after UpdateRecord, because values the links write there can set FModified and
      // turn a cancel into a post.
      if (FModified)
        Post();
      else
        Cancel();
      break;
    case dsSetKey:
      Post();
      break;
    default:
      break;
  }
}

void TDataSet::UpdateRecord() {
  if (FState != dsEdit && FState != dsInsert && FState != dsSetKey) DatabaseError(SNotEditing, this);
  DataEvent(deUpdateRecord, 0);
}

void TDataSet::Edit() {
  if (FState == dsEdit || FState == dsInsert) return;
  if (FRecordCount == 0) {
    Insert();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  DoEvent(FBeforeEdit);
  UpdateCursorPos();
  InternalEdit();
  if (HasCalcFields()) {
    if (TRecordBuffer* buffer = ActiveBuffer()) GetCalcFields(*buffer);
  }
  SetState(dsEdit);
  DataEvent(deRecordChange, 0);
  DoEvent(FAfterEdit);
}

void TDataSet::InitRecord(TRecordBuffer& Buffer) {
  // Covers the calculated and lookup slots too, so nothing of the buffer's former record shows
  // through.
  Buffer.Values.assign(static_cast<std::size_t>(FSlotCount), rtl::Variant::Null());
  Buffer.Bookmark.clear();
  Buffer.BookmarkFlag = bfInserted;
  InternalInitRecord(Buffer);
}

void TDataSet::BeginInsertAppend() {
  CheckBrowseMode();
  CheckCanModify();
  DoEvent(FBeforeInsert);
  DoBeforeScroll();
}

void TDataSet::EndInsertAppend() {
  SetState(dsInsert);
  try {
    DoEvent(FOnNewRecord);
  } catch (...) {
    UpdateCursorPos();
    SetState(dsBrowse);
    Resync({});
    throw;
  }
  // Values set by OnNewRecord do not count as changes: a new record left untouched is cancelled,
  // not posted, by CheckBrowseMode.
  FModified = false;
  DataEvent(deDataSetChange, 0);
  DoEvent(FAfterInsert);
  DoAfterScroll();
}

void TDataSet::Insert() {
  BeginInsertAppend();
  // Taken before the buffers move, as the active row is the new blank one afterwards.
  const TBookmark before = Bookmark();
  // Index FRecordCount is the first unused buffer, or the spare when the window is full. With 5 of
  // 5 rows filled, buffer 5 becomes the new row and the count stays 5.
  MoveBuffer(FRecordCount, FActiveRecord);
  TRecordBuffer& buffer = *FBuffers[static_cast<std::size_t>(FActiveRecord)];
  InitRecord(buffer);
  if (FRecordCount == 0) {
    buffer.BookmarkFlag = bfBOF;
  } else {
    // Stored before the record it displaced; the flag keeps it from reading as that record.
    buffer.Bookmark = before;
  }
  if (FRecordCount < FBufferCount) ++FRecordCount;
  FCurrentRecord = -1;
  InternalInsert();
  EndInsertAppend();
}

void TDataSet::Append() {
  BeginInsertAppend();
  ClearBuffers();
  TRecordBuffer& buffer = *FBuffers[0];
  InitRecord(buffer);
  // Tells InternalPost to store the record at the end; Insert names a following record instead.
  buffer.BookmarkFlag = bfEOF;
  FRecordCount = 1;
  FBOF = false;
  GetPriorRecords();
  InternalInsert();
  EndInsertAppend();
}

void TDataSet::Post() {
  UpdateRecord();
  if (FState != dsEdit && FState != dsInsert) return;
  DataEvent(deCheckBrowseMode, 0);
  DoEvent(FBeforePost);
  // An edit overwrites the record at the cursor, while an insert finds its place from the buffer's
  // flag and bookmark.
  if (FState == dsEdit) UpdateCursorPos();
  InternalPost();
  SetState(dsBrowse);
  Resync({});
  DoEvent(FAfterPost);
}

void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  DataEvent(deCheckBrowseMode, 0);
  DoEvent(FBeforeCancel);
  UpdateCursorPos();
  if (FState == dsEdit) InternalCancel();
  SetState(dsBrowse);
  Resync({});
  DoEvent(FAfterCancel);
}

void TDataSet::Delete() {
  CheckActive();
  if (FState == dsInsert || FState == dsSetKey) {
    Cancel();
    return;
  }
  if (FRecordCount == 0) DatabaseError(SDataSetEmpty, this);
  DataEvent(deCheckBrowseMode, 0);
  DoEvent(FBeforeDelete);
  DoBeforeScroll();
  UpdateCursorPos();
  InternalDelete();
  SetState(dsBrowse);
  Resync({});
  DoEvent(FAfterDelete);
  DoAfterScroll();
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  UpdateCursorPos();
  InternalRefresh();
  Resync({});
}

void TDataSet::SetFields(const std::vector<rtl::Variant>& Values) {
  if (FState != dsEdit && FState != dsInsert && FState != dsSetKey) DatabaseError(SNotEditing, this);
  // Surplus values are ignored and fields beyond the list keep theirs: 5 values for 3 fields set
  // 3.
  const Integer count = std::min<Integer>(static_cast<Integer>(Values.size()), FieldCount());
  for (Integer i = 0; i < count; ++i) {
    const rtl::Variant& value = Values[static_cast<std::size_t>(i)];
    if (rtl::VarIsEmpty(value)) continue;
    FFields->Fields(i)->SetValue(value);
  }
}

void TDataSet::AppendRecord(const std::vector<rtl::Variant>& Values) {
  Append();
  try {
    SetFields(Values);
    Post();
  } catch (...) {
    // Does nothing if Post had already reached dsBrowse, so an exception from AfterPost leaves the
    // record stored.
    Cancel();
    throw;
  }
}

void TDataSet::InsertRecord(const std::vector<rtl::Variant>& Values) {
  Insert();
  try {
    SetFields(Values);
    Post();
  } catch (...) {
    Cancel();
    throw;
  }
}

}  // namespace db
