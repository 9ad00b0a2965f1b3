// TMemoryDataSet: records in memory, in stable storage addressed by identity.

#include "platform/db/memory_dataset.h"

#include <algorithm>
#include <cstring>

#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope.h"

namespace db {

// Keeps a table in memory: FStore owns the records by identity, FOrder lists them in record order,
// and FCursor is a position in FOrder. Reads go from GetRecord through ReadAccepted to FillBuffer;
// a post ends in InsertAt or Replace. Whatever changes the records must keep FOrder, the kept
// filter answers and the numbering mark FStaleFrom in step, and move the keeper's stamp once a
// frozen copy was made. FLayout must describe the bytes of the stored records, so it is exchanged
// only while there are none or once InternalOpen has rewritten them.
TRecordLayout TMemoryDataSet::CurrentLayout() const {
  TFieldDefs* defs = FieldDefs();
  std::vector<TFieldType> types(static_cast<std::size_t>(defs->Count()));
  for (Integer i = 0; i < defs->Count(); ++i) types[static_cast<std::size_t>(i)] = defs->Items(i)->DataType();
  return TRecordLayout(types);
}

// Numbers blank auto-increment values and lets given ones push the counter up. With the counter at
// 5, a Null becomes 6; a given 10 then moves the counter to 10, and a given 3 leaves it there.
void TMemoryDataSet::AssignAutoInc(std::vector<rtl::Variant>& Values) {
  TFieldDefs* defs = FieldDefs();
  for (Integer i = 0; i < defs->Count() && static_cast<std::size_t>(i) < Values.size(); ++i) {
    if (defs->Items(i)->DataType() != ftAutoInc) continue;
    rtl::Variant& value = Values[static_cast<std::size_t>(i)];
    if (rtl::VarIsNull(value) || rtl::VarIsEmpty(value))
      value = static_cast<Integer>(++FAutoIncValue);
    else
      FAutoIncValue = std::max<rtl::Int64>(FAutoIncValue, value.AsInt64());
  }
}

// ---- Storage -------------------------------------------------------------------------

TMemoryDataSet::~TMemoryDataSet() {
  // Without a keeper no frozen copy was ever made, and FStore frees the records as a member.
  if (!FKeeper) return;
  // The stamp moves first, so a copy that outlives the dataset answers true from Changed.
  FKeeper->Changed();
  FKeeper->RetireAll(FStore);
}

// Once a keeper exists it decides under its lock whether a copy may still be reading; without one
// the record is freed at once.
void TMemoryDataSet::Retire(TStoredRecordPtr Record) {
  if (FKeeper)
    FKeeper->Retire(std::move(Record));
  else
    Record.reset();
}

std::unique_ptr<TFrozenRecords> TMemoryDataSet::FreezeRecords() {
  if (!FKeeper) FKeeper = std::make_shared<TRecordsKeeper>();
  // Share hands out the order itself, not a duplicate, and marks it as shared: the next change
  // through FOrder copies it first if a frozen copy is still alive.
  return std::make_unique<TFrozenRecords>(FKeeper, FOrder.Share(FKeeper), FLayout);
}

// Reverses what FillBuffer writes: the bookmark is the raw bytes of the record's Id. Ids start at
// 1, so Id 3 is found at FStore[2]. A wrong size, a 0 or an Id past the store gives nullptr, and
// so does a deleted record, whose place is empty.
TMemoryDataSet::TRecord* TMemoryDataSet::FromBookmark(const TBookmark& Bookmark) const {
  std::uint64_t id = 0;
  if (Bookmark.size() != sizeof(id)) return nullptr;
  std::memcpy(&id, Bookmark.data(), sizeof(id));
  if (id == 0 || id > FStore.size()) return nullptr;
  return FStore[id - 1].get();
}

std::size_t TMemoryDataSet::PositionOf(const TRecord& Record) const {
  // Positions below FStaleFrom are right; a record from there on carries a Pos that is at least
  // FStaleFrom, even if outdated. Deleting position 1 of 5 sets the mark to 1 and leaves Pos 2, 3,
  // 4 at places 1, 2, 3; the first question about one of them renumbers all three and moves the
  // mark to 4.
  if (Record.Pos < FStaleFrom) return Record.Pos;
  for (std::size_t i = FStaleFrom; i < FOrder.size(); ++i) FOrder[i]->Pos = i;
  FStaleFrom = FOrder.size();
  return Record.Pos;
}

void TMemoryDataSet::InsertAt(std::size_t Position, TStoredRecordPtr Record) {
  // A delete leaves its place in FStore, so the size grows with each insert and the Id is not
  // handed out twice while the store lasts.
  Record->Id = FStore.size() + 1;
  Record->Pos = Position;
  // Taken before the move below, which leaves Record empty; FOrder holds plain pointers and FStore
  // the ownership.
  TRecord* record = Record.get();
  FStore.push_back(std::move(Record));
  NoteChange();
  FAccepted.Inserted(Position);
  // Asked before the order grows. An append to a fully numbered order keeps it so: with 4 records
  // the mark goes from 4 to 5. If the mark stood at 2 it must stay there, since places 2 and 3 are
  // still to be renumbered.
  const bool fresh = FStaleFrom == FOrder.size();
  if (Position >= FOrder.size()) {
    FOrder.push_back(record);
    if (fresh) FStaleFrom = FOrder.size();
  } else {
    FOrder.insert(Position, record);
    FStaleFrom = std::min(FStaleFrom, Position);
  }
}

// Record must carry the Id of a record still stored. Its position is taken from the old record, so
// order and numbering stay as they are and bookmarks go on naming it.
void TMemoryDataSet::Replace(TStoredRecordPtr Record) {
  TStoredRecordPtr& place = FStore[Record->Id - 1];
  const std::size_t position = PositionOf(*place);
  Record->Pos = position;
  FOrder.set(position, Record.get());
  FAccepted.Changed(position);
  NoteChange();
  // The old record is let go last, when neither FOrder nor FStore refers to it any more.
  TStoredRecordPtr old = std::move(place);
  place = std::move(Record);
  Retire(std::move(old));
}

void TMemoryDataSet::AddRecordData(std::vector<rtl::Variant> Values) {
  // With no record stored, nothing is bound to the old layout, so the field definitions of now are
  // taken. The compiled filter and the kept answers belong to the old layout and go with it.
  if (FOrder.empty()) {
    FLayout = CurrentLayout();
    FRecordFilterFrom = nullptr;
    FAccepted.Forget();
  }
  // Values are fitted to the layout: of 5 values for a width of 3 the last 2 are dropped, and of 2
  // values the third becomes Null.
  if (Values.size() != FLayout.Width()) Values.resize(FLayout.Width(), rtl::Variant::Null());
  AssignAutoInc(Values);
  InsertAt(FOrder.size(), FLayout.Make(Values.data(), Values.size()));
}

void TMemoryDataSet::ReserveRecords(std::size_t Count) {
  FStore.reserve(Count);
  // This room is not sure to last: a change made while a frozen copy lives moves to a copied
  // vector, which need not keep the capacity.
  FOrder.reserve(Count);
}

void TMemoryDataSet::EmptyTable() {
  if (Active()) CheckBrowseMode();
  // The order is emptied before the records go, so it does not point to freed ones. Under a living
  // frozen copy this empties an order of the dataset's own, and the copy keeps its list.
  FOrder.clear();
  NoteChange();
  if (FKeeper)
    FKeeper->RetireAll(FStore);
  else
    FStore.clear();
  FAccepted.Forget();
  FStaleFrom = 0;
  FCursor = -1;
  if (Active()) Resync({});
}

// ---- Cursor --------------------------------------------------------------------------

void TMemoryDataSet::InternalOpen() {
  TFieldDefs* defs = FieldDefs();
  if (defs->Count() == 0) {
    // Persistent data fields describe the structure when no definitions were given.
    for (TField* field : *Fields())
      if (field->FieldKind() == fkData)
        defs->Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
  }
  // Records stored under another structure are brought to this one, each value kept as
  // it was; opening the same structure again touches no record.
  bool same = FLayout.Width() == static_cast<std::size_t>(defs->Count());
  // Stops at the first column whose stored form does not suit the field's type now; the widths
  // were compared before.
  for (Integer i = 0; same && i < defs->Count(); ++i)
    same = FLayout.Keeps(static_cast<std::size_t>(i), defs->Items(i)->DataType());
  if (!same) {
    // All are rewritten before any is replaced: should memory run out, every record is
    // still in the layout it was written in.
    TRecordLayout layout = CurrentLayout();
    std::vector<TStoredRecordPtr> rewritten;
    rewritten.reserve(FOrder.size());
    std::vector<rtl::Variant> values;
    for (TRecord* record : FOrder) {
      FLayout.Read(*record, values);
      rewritten.push_back(layout.Make(values.data(), values.size()));
      // The Id is what Replace finds the place by, and it keeps bookmarks taken before valid.
      rewritten.back()->Id = record->Id;
    }
    for (TStoredRecordPtr& record : rewritten) Replace(std::move(record));
    // Changed only after the loop that reads the old records through FLayout; Replace itself does
    // not decode any record.
    FLayout = std::move(layout);
  }
  // Forces StoredFilter to compile again, as the filter is made for one layout.
  FRecordFilterFrom = nullptr;
  FAccepted.Forget();
  FCursor = -1;
  FCursorOpen = true;
}

// Ends the cursor and drops the filter state; the records and their layout stay for the next open.
void TMemoryDataSet::InternalClose() {
  FCursorOpen = false;
  FCursor = -1;
  FRecordFilter.reset();
  FRecordFilterFrom = nullptr;
  FAccepted.Forget();
}

// Fills the data values, then the calculated ones, which may be worked out from them, and last the
// bookmark that leads back to the record.
void TMemoryDataSet::FillBuffer(TRecordBuffer& Buffer, const TRecord& Record) {
  FLayout.Read(Record, Buffer.Values);
  if (HasCalcFields()) {
    // A lookup field into this same dataset searches it while the record is read: the
    // cursor must come back to where the read stands.
    rtl::TemporaryChange<std::ptrdiff_t> cursor(FCursor, FCursor);
    GetCalcFields(Buffer);
  }
  // In place: the buffers are read over and over while scrolling.
  Buffer.Bookmark.resize(sizeof(Record.Id));
  std::memcpy(Buffer.Bookmark.data(), &Record.Id, sizeof(Record.Id));
  Buffer.BookmarkFlag = bfCurrent;
}

// FCursor runs from -1, before the first record, to the record count, past the last. Next and
// prior step over records the filter refuses and stop at those two ends.
TGetResult TMemoryDataSet::GetRecord(TRecordBuffer& Buffer, TGetMode GetMode) {
  const auto count = static_cast<std::ptrdiff_t>(FOrder.size());
  switch (GetMode) {
    case gmCurrent:
      if (FCursor < 0) return grBOF;
      if (FCursor >= count) return grEOF;
      // The buffer is filled even when the filter refuses the record, and the answer is then
      // grError; the cursor does not move.
      return ReadAccepted(Buffer, *FOrder[static_cast<std::size_t>(FCursor)], true) ? grOK : grError;
    case gmNext:
      for (;;) {
        // With 3 records, a cursor at 2 goes to 3 and reports the end; a further call stays at 3.
        if (FCursor >= count - 1) {
          FCursor = count;
          return grEOF;
        }
        ++FCursor;
        // Reads go on in the same direction (scrolling, searching): the next record is
        // fetched while this one is decoded.
        if (FCursor + 1 < count) __builtin_prefetch(FOrder[static_cast<std::size_t>(FCursor + 1)]);
        if (ReadAccepted(Buffer, *FOrder[static_cast<std::size_t>(FCursor)], false)) return grOK;
      }
    case gmPrior:
      for (;;) {
        // A cursor beyond the end is brought back to the count, so the step down lands on the last
        // record and not outside the order.
        if (FCursor > count) FCursor = count;
        if (FCursor <= 0) {
          FCursor = -1;
          return grBOF;
        }
        --FCursor;
        if (FCursor > 0) __builtin_prefetch(FOrder[static_cast<std::size_t>(FCursor - 1)]);
        if (ReadAccepted(Buffer, *FOrder[static_cast<std::size_t>(FCursor)], false)) return grOK;
      }
  }
  return grError;
}

void TMemoryDataSet::InternalGotoBookmark(const TBookmark& Bookmark) {
  const TRecord* record = FromBookmark(Bookmark);
  if (record == nullptr) DatabaseError(SRecordNotFound, this);
  FCursor = static_cast<std::ptrdiff_t>(PositionOf(*record));
}

// ---- Changes -------------------------------------------------------------------------

void TMemoryDataSet::InternalPost() {
  const TRecordBuffer* buffer = ActiveBuffer();
  if (buffer == nullptr) DatabaseError(SNotEditing, this);
  for (TField* field : *Fields()) {
    // An auto-increment field may be blank here, because AssignAutoInc fills it further down when
    // a record is inserted.
    if (field->FieldKind() == fkData && field->Required() && field->DataType() != ftAutoInc && field->IsNull()) {
      field->FocusControl();
      DatabaseErrorFmt(SFieldRequired, {field->DisplayName()}, this);
    }
  }
  const std::size_t width = FLayout.Width();
  // Takes only the values the layout stores: a buffer of 5 with a width of 3 gives the first 3,
  // and a shorter one is filled up with Null below.
  std::vector<rtl::Variant> values(
      buffer->Values.begin(),
      buffer->Values.begin() + static_cast<std::ptrdiff_t>(std::min(width, buffer->Values.size())));
  values.resize(width, rtl::Variant::Null());
  if (State() == dsInsert) {
    // A new record goes in front of the one its buffer's bookmark names: first for bfBOF, last for
    // bfEOF or when the bookmark names no record.
    std::size_t position = FOrder.size();
    if (buffer->BookmarkFlag == bfBOF) {
      position = 0;
    } else if (buffer->BookmarkFlag != bfEOF) {
      if (const TRecord* before = FromBookmark(buffer->Bookmark)) position = PositionOf(*before);
    }
    AssignAutoInc(values);
    InsertAt(position, FLayout.Make(values.data(), values.size()));
    FCursor = static_cast<std::ptrdiff_t>(position);
    return;
  }
  TRecord* record = FromBookmark(buffer->Bookmark);
  if (record == nullptr) DatabaseError(SRecordNotFound, this);
  TStoredRecordPtr changed = FLayout.Make(values.data(), values.size());
  changed->Id = record->Id;
  // From here record must point to the new version: Replace may free the old one, and the cursor
  // is set from record afterwards.
  record = changed.get();
  Replace(std::move(changed));
  FCursor = static_cast<std::ptrdiff_t>(PositionOf(*record));
}

void TMemoryDataSet::InternalDelete() {
  if (FCursor < 0 || FCursor >= static_cast<std::ptrdiff_t>(FOrder.size())) DatabaseError(SRecordNotFound, this);
  const auto position = static_cast<std::size_t>(FCursor);
  TRecord* record = FOrder[position];
  // The record is still owned by FStore here, so its Id can be read after it has left the order.
  // FCursor is not moved and now stands on the record that followed, or at the end.
  FOrder.erase(position);
  FAccepted.Erased(position);
  FStaleFrom = std::min(FStaleFrom, position);
  NoteChange();
  // Moving the pointer out leaves the place empty, which is how FromBookmark learns that the
  // record is gone.
  Retire(std::move(FStore[record->Id - 1]));
}

// ---- Positions and counts ------------------------------------------------------------

const TRecordFilter* TMemoryDataSet::StoredFilter() {
  const TFilterExpression* expression = FilterExpression();
  if (expression == nullptr) return nullptr;
  // The source is remembered even if Compile gives nullptr, so a filter that cannot be compiled is
  // not tried again for each record. An address alone would not reveal a new expression put where
  // the old one was; FilterChanged clears it for that.
  if (FRecordFilterFrom != expression || FRecordFilterOptions != FilterOptions()) {
    FRecordFilter = TRecordFilter::Compile(*expression, FLayout, FilterOptions());
    FRecordFilterFrom = expression;
    FRecordFilterOptions = FilterOptions();
  }
  return FRecordFilter.get();
}

bool TMemoryDataSet::ReadAccepted(TRecordBuffer& Buffer, const TRecord& Record, bool Always) {
  const TRecordFilter* filter = FilterActive() ? StoredFilter() : nullptr;
  // Either no filter is active or it has no compiled form; RecordAccepted then decides on the
  // filled buffer.
  if (filter == nullptr) {
    FillBuffer(Buffer, Record);
    return RecordAccepted(Buffer);
  }
  // The expression is tested on the stored bytes first: most records of a narrow filter
  // are never read into a buffer.
  const bool accepted = filter->Accepts(Record);
  if (!accepted && !Always) return false;
  FillBuffer(Buffer, Record);
  // The handler is asked last and only about records the expression passed.
  return accepted && HandlerAccepts(Buffer);
}

bool TMemoryDataSet::Accepts(std::size_t Position) {
  const TRecord& record = *FOrder[Position];
  // Counting needs no buffer when no handler looks at the record.
  if (!OnFilterRecord()) {
    if (const TRecordFilter* filter = FilterActive() ? StoredFilter() : nullptr) return filter->Accepts(record);
  }
  return ReadAccepted(FScratch, record, false);
}

const TAcceptedRecords& TMemoryDataSet::Accepted() {
  // Inserts, replacements and deletes report their positions to FAccepted, so the answers of
  // untouched records can be kept; Accepts supplies those that are missing.
  FAccepted.Refresh(FOrder.size(), [this](std::size_t Position) { return Accepts(Position); });
  return FAccepted;
}

void TMemoryDataSet::ReadStoredValues(Integer Position, const std::vector<TField*>& Fields,
                                      std::vector<rtl::Variant>& Values) {
  CheckActive();
  if (Position < 0 || static_cast<std::size_t>(Position) >= FOrder.size()) DatabaseError(SRecordNotFound, this);
  const TRecord& record = *FOrder[static_cast<std::size_t>(Position)];
  // The quick way may give up halfway with Values partly filled; the fields' own reading below
  // then answers the whole request.
  if (ReadStoredIntegers(record, Fields, Values)) return;
  std::vector<rtl::Variant>& slots = FStoredRead.Values;
  if (slots.size() < FLayout.Width()) slots.resize(FLayout.Width());
  for (TField* field : Fields) {
    // A field of another dataset or of another kind gets -1, so no column is decoded for it.
    const Integer slot = field->DataSet() == this && field->FieldKind() == fkData ? FieldSlot(field) : -1;
    if (slot >= 0 && static_cast<std::size_t>(slot) < FLayout.Width())
      slots[static_cast<std::size_t>(slot)] = FLayout.ReadColumn(record, static_cast<std::size_t>(slot));
  }
  ReadFieldsFrom(FStoredRead, Fields, Values);
  // Left behind, a value would answer for a field the next read does not ask for.
  for (TField* field : Fields) {
    const Integer slot = field->DataSet() == this ? FieldSlot(field) : -1;
    if (slot >= 0 && static_cast<std::size_t>(slot) < slots.size()) slots[static_cast<std::size_t>(slot)] = rtl::Variant();
  }
}

// An integer field answers the integer stored as it is, and Null for none: the values of
// such fields come straight from the record, without the round trip through a buffer that
// the fields' own reading takes. A field of any other class, or a stored value of another
// kind, leaves the whole read to the fields.
bool TMemoryDataSet::ReadStoredIntegers(const TRecord& Record, const std::vector<TField*>& Fields,
                                        std::vector<rtl::Variant>& Values) {
  Values.clear();
  for (TField* field : Fields) {
    // The class must be TIntegerField itself, since a descendant may answer differently from the
    // stored value. A field under validation is also left to its own reading.
    if (field == nullptr || field->DataSet() != this || field->FieldKind() != fkData ||
        field->ClassType() != TIntegerField::StaticClass() || field->DataType() != ftInteger || field->Validating())
      return false;
    const Integer slot = FieldSlot(field);
    if (slot < 0 || static_cast<std::size_t>(slot) >= FLayout.Width()) return false;
    rtl::Variant value = FLayout.ReadColumn(Record, static_cast<std::size_t>(slot));
    if (rtl::VarIsEmpty(value) || rtl::VarIsNull(value))
      Values.push_back(rtl::Variant::Null());
    else if (value.VarType() == rtl::varInteger)
      Values.push_back(std::move(value));
    else
      return false;
  }
  return true;
}

Integer TMemoryDataSet::RecNo() const {
  CheckActive();
  const TRecordBuffer* buffer = ActiveBuffer();
  // A buffer that does not stand for a stored record, such as one being inserted, has no number.
  if (buffer == nullptr || buffer->BookmarkFlag != bfCurrent) return -1;
  const TRecord* record = FromBookmark(buffer->Bookmark);
  if (record == nullptr) return -1;
  const std::size_t position = PositionOf(*record);
  if (!FilterActive()) return static_cast<Integer>(position) + 1;
  // Counting up to and including the record gives a number from 1: if positions 0, 2 and 4 pass
  // the filter, the record at 4 is number 3. The const_cast is there because asking may bring the
  // kept answers up to date.
  return static_cast<Integer>(const_cast<TMemoryDataSet*>(this)->Accepted().CountBefore(position + 1));
}

Integer TMemoryDataSet::RecordCount() const {
  CheckActive();
  if (!FilterActive()) return static_cast<Integer>(FOrder.size());
  return static_cast<Integer>(const_cast<TMemoryDataSet*>(this)->Accepted().Count());
}

void TMemoryDataSet::SetRecNo(Integer Value) {
  CheckBrowseMode();
  if (IsEmpty()) return;
  if (Value < 1) Value = 1;
  if (Value == RecNo()) return;
  std::ptrdiff_t target = -1;
  if (!FilterActive()) {
    // Numbers start at 1 and positions at 0; a number past the end means the last record: 10 among
    // 4 records gives position 3.
    target = std::min<std::ptrdiff_t>(Value, static_cast<std::ptrdiff_t>(FOrder.size())) - 1;
  } else {
    target = Accepted().PositionOf(static_cast<std::size_t>(Value));
  }
  // Without a target the method leaves before the scroll events, so neither they nor the cursor
  // are touched.
  if (target < 0) return;
  DoBeforeScroll();
  FCursor = target;
  Resync({rmCenter});
  DoAfterScroll();
}

bool TMemoryDataSet::BookmarkValid(const TBookmark& Value) const { return Active() && FromBookmark(Value) != nullptr; }

Integer TMemoryDataSet::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const {
  if (Bookmark1.empty() || Bookmark2.empty()) return TDataSet::CompareBookmarks(Bookmark1, Bookmark2);
  const TRecord* r1 = FromBookmark(Bookmark1);
  const TRecord* r2 = FromBookmark(Bookmark2);
  if (r1 == nullptr || r2 == nullptr) {
    // With both records gone no order is left to compare, so the base class answers. If only one
    // is gone it comes first: a gone Bookmark1 gives -1, a gone Bookmark2 gives 1.
    if (r1 == nullptr && r2 == nullptr) return TDataSet::CompareBookmarks(Bookmark1, Bookmark2);
    return r1 == nullptr ? -1 : 1;
  }
  const std::size_t p1 = PositionOf(*r1);
  const std::size_t p2 = PositionOf(*r2);
  return p1 == p2 ? 0 : p1 < p2 ? -1 : 1;
}

}  // namespace db
