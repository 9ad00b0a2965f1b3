#pragma once
// TDataSet: a cursor over records with a window of record buffers that the data links
// read. The base class keeps the states, the buffer window, navigation, editing, bookmarks,
// filtering, Locate/Lookup and the notifications to the data sources; a descendant supplies
// the records through the Internal* and GetRecord operations (TMemoryDataSet is the one
// here).
//
// Field values live in the record buffers as variants. A field reads its value with
// GetFieldData(Field) and writes it with SetFieldData(Field, Value); the buffer read is the
// one the state selects (the active row, the record under calculation or under filter).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/event.h"
#include "platform/rtl/guid.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace db {

using rtl::Integer;
using rtl::String;

class TDataSet;
class TDataSource;
class TField;
class TFields;
class TFieldDefs;
class TFilterExpression;
class TLookupIndex;
struct TLookupIndexes;

// Ordered: code compares states ("dsInsert or later").
enum TDataSetState {
  dsInactive,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  dsCalcFields,
  dsFilter,
  dsNewValue,
  dsOldValue,
  dsCurValue,
  dsBlockRead,
  dsInternalCalc,
  dsOpening
};

enum TDataEvent {
  deFieldChange,
  deRecordChange,
  deDataSetChange,
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
  deCheckBrowseMode,
  dePropertyChange,
  deFieldListChange,
  deFocusControl,
  deParentScroll,
  deConnectChange,
  deReconcileError,
  deDisabledStateChange
};

// A record's identity, opaque to everyone but the dataset that made it; empty = none.
using TBookmark = std::vector<std::uint8_t>;

enum TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };
enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };

enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = rtl::Set<TLocateOption>;

enum TFilterOption { foCaseInsensitive, foNoPartialCompare };
RTL_ENUM_INFO(TFilterOption, foCaseInsensitive, foNoPartialCompare)
using TFilterOptions = rtl::Set<TFilterOption>;

enum TResyncMode { rmExact, rmCenter };
using TResyncModes = rtl::Set<TResyncMode>;

using TDataSetNotifyEvent = rtl::Event<void(TDataSet* DataSet)>;
using TFilterRecordEvent = rtl::Event<void(TDataSet* DataSet, bool& Accept)>;

// The identity of the component library's in-memory table interface. No dataset of the
// platform implements it: QueryInterface answers nil for it on every TDataSet here.
constexpr rtl::TGUID IID_IMemTableVd{0xA8C3C87A, 0xE556, 0x4BDB, {0xB8, 0xA7, 0x5B, 0x33, 0x49, 0x7D, 0x16, 0x24}};

// One buffered row: the values by field slot (data fields first, in field-definition
// order, then calculated and lookup fields), the record's bookmark and its place flag.
struct TRecordBuffer {
  std::vector<rtl::Variant> Values;
  TBookmark Bookmark;
  TBookmarkFlag BookmarkFlag = bfCurrent;
};

// A set of records with a current one: the fields, navigation, editing, filtering and locating that
// every dataset offers and data-aware controls read through a data source.
class TDataSet : public rtl::TComponent {
  RTL_CLASS(TDataSet, rtl::TComponent)
  RTL_PUBLISHED(TDataSet, rtl::TComponent, RTL_PROP(Filter), RTL_PROP(Filtered).Default(false),
                RTL_PROP(FilterOptions).Default(TFilterOptions{}))
 public:
  explicit TDataSet(rtl::TComponent* AOwner);
  ~TDataSet() override;
  void Construct() override;
  // Refuses a free from inside the dataset's own record fetch (see SetActive).
  void BeforeDestruction() override;
  void Destroy() override;

  // --- State ----------------------------------------------------------------------------
  TDataSetState State() const { return FState; }
  bool Active() const { return FState != dsInactive && FState != dsOpening; }
  // Closing from inside the dataset's own record fetch (a filter handler or the calculated
  // fields) raises EDatabaseError: the fetch still reads the buffers a close would free.
  void SetActive(bool Value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  // How many times the dataset was closed: a walk tells a dataset closed and opened again
  // under it from one that stayed open.
  [[nodiscard]] std::uint32_t CloseCount() const { return FCloseCount; }
  bool Modified() const { return FModified; }
  virtual bool CanModify() const { return true; }
  bool IsEmpty() const { return Bof() && Eof(); }
  bool Bof() const { return FBOF; }
  bool Eof() const { return FEOF; }
  // Raises "Cannot perform this operation on a closed dataset" when not active.
  void CheckActive() const;
  void CheckInactive() const;

  // --- Editing --------------------------------------------------------------------------
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  void Refresh();
  // Appends or inserts a record with the values given in field order (Empty skips one).
  void AppendRecord(const std::vector<rtl::Variant>& Values);
  void InsertRecord(const std::vector<rtl::Variant>& Values);
  // Assigns field values in field order, in edit mode (Empty skips one).
  void SetFields(const std::vector<rtl::Variant>& Values);
  // Before navigation: posts a modified record, cancels an unmodified one.
  void CheckBrowseMode();
  // Lets the links write their pending values (deUpdateRecord → UpdateData).
  void UpdateRecord();
  // Puts the cursor of the descendant on the active row.
  void UpdateCursorPos();
  void CursorPosChanged() { FCurrentRecord = -1; }

  // --- Navigation -----------------------------------------------------------------------
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  // Answers the distance actually moved.
  Integer MoveBy(Integer Distance);
  // 1-based; zero or less when unknown.
  virtual Integer RecNo() const { return -1; }
  virtual void SetRecNo(Integer) {}
  virtual Integer RecordCount() const { return -1; }
  virtual bool IsSequenced() const { return false; }

  // --- Bookmarks ------------------------------------------------------------------------
  TBookmark Bookmark() const;
  void SetBookmark(const TBookmark& Value) { GotoBookmark(Value); }
  TBookmark GetBookmark() const { return Bookmark(); }
  // An empty bookmark does nothing; one no longer valid raises "Record not found".
  void GotoBookmark(const TBookmark& Value);
  virtual bool BookmarkValid(const TBookmark& Value) const;
  // 0 for the same record, the sign otherwise gives the record order; empty ones first.
  virtual Integer CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const;

  // --- Controls -------------------------------------------------------------------------
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount != 0; }
  Integer DisableCount() const { return FDisableCount; }

  // --- Fields ---------------------------------------------------------------------------
  TFields* Fields() const { return FFields; }
  TFieldDefs* FieldDefs() const { return FFieldDefs; }
  Integer FieldCount() const;
  // Whether the fields were made from the field definitions at Open.
  bool DefaultFields() const { return FDefaultFields; }
  TField* FindField(const String& FieldName) const;
  // Raises "Field '<name>' not found", naming the dataset.
  TField* FieldByName(const String& FieldName) const;
  // The fields named in a ";" list, in list order; raises for an unknown name.
  void GetFieldList(std::vector<TField*>& List, const String& FieldNames) const;
  // One name: the value; a ";" list: a variant array of the values.
  rtl::Variant FieldValues(const String& FieldName) const { return GetFieldValue(FieldName); }
  void SetFieldValues(const String& FieldName, const rtl::Variant& Value);
  rtl::Variant GetFieldValue(const String& FieldName) const;

  // The value of Field in the buffer the state selects; Null when there is none.
  virtual rtl::Variant GetFieldData(const TField* Field) const;
  // Where GetFieldData as written here reads Field's value: the value in the buffer the
  // state selects, not copied (Unassigned reads as Null there); nullptr where it gives
  // Null for want of a buffer or a slot. For a reader that knows the dataset's class
  // keeps this GetFieldData.
  const rtl::Variant* HeldFieldData(const TField* Field) const {
    const TRecordBuffer* buffer = ActiveBuffer();
    if (buffer == nullptr) return nullptr;
    const Integer slot = FieldSlot(Field);
    if (slot < 0 || static_cast<std::size_t>(slot) >= buffer->Values.size()) return nullptr;
    return &buffer->Values[static_cast<std::size_t>(slot)];
  }
  // Stores Value for Field in the buffer the state selects, marks the record modified
  // and tells the links (deFieldChange). Raises "Dataset not in edit or insert mode"
  // outside the writing states.
  virtual void SetFieldData(TField* Field, const rtl::Variant& Value);

  // --- Locating -------------------------------------------------------------------------
  // KeyValues is one value for one field, a variant array for a ";" list.
  virtual bool Locate(const String& KeyFields, const rtl::Variant& KeyValues, TLocateOptions Options);
  // The ResultFields values of the first record matching the keys (an array for a ";"
  // list); Null when there is none. The position does not move.
  virtual rtl::Variant Lookup(const String& KeyFields, const rtl::Variant& KeyValues, const String& ResultFields);

  // Between these two (they nest), a lookup field of this dataset with one key field and
  // data fields for its result finds its values through an index of its lookup dataset,
  // made on its first lookup, instead of searching that dataset for every record read:
  // for a walk over every record, such as an export, while the lookup datasets stay as
  // they are. The answers are those the search gives.
  void BeginLookupIndexing();
  void EndLookupIndexing();

  // --- Filtering ------------------------------------------------------------------------
  const String& Filter() const { return FFilterText; }
  void SetFilter(const String& Value);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool Value);
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  void SetFilterOptions(TFilterOptions Value);
  const TFilterRecordEvent& OnFilterRecord() const { return FOnFilterRecord; }
  void SetOnFilterRecord(const TFilterRecordEvent& Value);

  // --- Links ----------------------------------------------------------------------------
  // Whether DataSource leads back to this dataset through data sets and their master
  // sources (a link from it would be circular).
  bool IsLinkedTo(TDataSource* DataSource) const;
  // The source this dataset depends on: its master source here.
  virtual TDataSource* DataSource() const { return FMasterSource; }
  TDataSource* MasterSource() const { return FMasterSource; }
  // Raises "Circular datalinks are not allowed" when Value is linked to this dataset.
  void SetMasterSource(TDataSource* Value);

  // Tells the data sources (and through them the links) about an event; also how fields
  // report changes of the field list (deFieldListChange) and of their properties
  // (dePropertyChange, deLayoutChange).
  virtual void DataEvent(TDataEvent Event, std::intptr_t Info);
  // A field's display property changed: the links lay themselves out again.
  void PropertyChanged(TField* Field);
  // A field asks the controls showing it to take the focus.
  void FocusField(TField* Field);

  // The buffer window, as the links see it.
  Integer BufferCount() const { return FBufferCount; }
  Integer BufferedRecordCount() const { return FRecordCount; }
  Integer ActiveRecord() const { return FActiveRecord; }
  // Selects which buffered row the fields read; the links restore it after reading.
  void SetActiveRecord(Integer Value);
  // Recomputes the window size from the largest BufferCount of the links.
  void UpdateBufferCount();

  // --- Events ---------------------------------------------------------------------------
#define DB_DATASET_EVENT(Name)                                \
  const TDataSetNotifyEvent& Name() const { return F##Name; } \
  void Set##Name(const TDataSetNotifyEvent& Value) { F##Name = Value; }
  DB_DATASET_EVENT(BeforeOpen)
  DB_DATASET_EVENT(AfterOpen)
  DB_DATASET_EVENT(BeforeClose)
  DB_DATASET_EVENT(AfterClose)
  DB_DATASET_EVENT(BeforeInsert)
  DB_DATASET_EVENT(AfterInsert)
  DB_DATASET_EVENT(BeforeEdit)
  DB_DATASET_EVENT(AfterEdit)
  DB_DATASET_EVENT(BeforePost)
  DB_DATASET_EVENT(AfterPost)
  DB_DATASET_EVENT(BeforeCancel)
  DB_DATASET_EVENT(AfterCancel)
  DB_DATASET_EVENT(BeforeDelete)
  DB_DATASET_EVENT(AfterDelete)
  DB_DATASET_EVENT(BeforeScroll)
  DB_DATASET_EVENT(AfterScroll)
  DB_DATASET_EVENT(OnNewRecord)
  DB_DATASET_EVENT(OnCalcFields)
#undef DB_DATASET_EVENT

  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  // Streaming: the persistent fields, those owned by Root, are this dataset's children.
  void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;

 protected:
  // --- What a descendant supplies -------------------------------------------------------
  virtual bool IsCursorOpen() const = 0;
  // Opens the cursor; the base makes the default fields and binds them afterwards.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  // Fills FieldDefs when the descendant knows its structure on its own.
  virtual void InternalInitFieldDefs() {}
  // Reads the record before, at or after the cursor into Buffer and moves the cursor
  // there; with a filter active, only accepted records count.
  virtual TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode GetMode) = 0;
  // Puts the cursor on the crack before the first / after the last record.
  virtual void InternalFirst() = 0;
  virtual void InternalLast() = 0;
  // Puts the cursor on the record of Bookmark; raises when it is not valid.
  virtual void InternalGotoBookmark(const TBookmark& Bookmark) = 0;
  // The data-field values of a new record (defaults); the base clears the buffer first.
  virtual void InternalInitRecord(TRecordBuffer&) {}
  virtual void InternalEdit() {}
  virtual void InternalInsert() {}
  // Stores the active buffer: a new record when inserting (before the record its
  // bookmark names, or at the end for bfEOF), else over the record at the cursor.
  virtual void InternalPost() = 0;
  virtual void InternalCancel() {}
  // Removes the record at the cursor; the cursor then stands on the record after it.
  virtual void InternalDelete() = 0;
  virtual void InternalRefresh() {}
  // Called when the filter, its options or its handler change while the dataset is open.
  virtual void FilterChanged() {}

  // --- Helpers for descendants ----------------------------------------------------------
  // Puts the cursor on the record a buffer shows, by its flag and bookmark.
  void InternalSetToRecord(const TRecordBuffer& Buffer);
  // Whether the record in Buffer passes Filter and OnFilterRecord (true when not filtered).
  bool RecordAccepted(TRecordBuffer& Buffer);
  // Whether the record in Buffer passes OnFilterRecord (true when not filtered or without
  // a handler), for a descendant that tested the filter expression on its own.
  bool HandlerAccepts(TRecordBuffer& Buffer);
  // The values of Fields as they answer from Buffer, read the way a filter handler reads a
  // record: nothing moves and no one is told.
  void ReadFieldsFrom(TRecordBuffer& Buffer, const std::vector<TField*>& Fields, std::vector<rtl::Variant>& Values);
  // The filter expression in force; nullptr when there is none.
  const TFilterExpression* FilterExpression() const { return FFilterExpr.get(); }
  // Whether a filter applies (Filtered with a text or a handler).
  bool FilterActive() const { return FFiltered && (FFilterExpr != nullptr || FOnFilterRecord); }
  // Computes the calculated and lookup fields of Buffer.
  void GetCalcFields(TRecordBuffer& Buffer);
  bool HasCalcFields() const { return FCalcFieldCount > 0; }
  // The number of data slots: one per field definition.
  Integer DataSlotCount() const { return FDataSlotCount; }
  // The slot of a field in the record buffers, -1 when it has none.
  Integer FieldSlot(const TField* Field) const;
  void SetModified(bool Value) { FModified = Value; }
  void DoBeforeScroll() { DoEvent(FBeforeScroll); }
  void DoAfterScroll() { DoEvent(FAfterScroll); }
  void Resync(TResyncModes Mode);
  void ClearBuffers();
  TRecordBuffer* ActiveBuffer() const;
  // Makes fields from FieldDefs (one per definition) and binds every field to a slot.
  virtual void CreateFields();
  virtual void BindFields(bool Binding);
  void DestroyFields();

 private:
  friend class TDataSource;
  friend class TDataLink;

  void SetState(TDataSetState Value);
  void FieldsChanged(rtl::TObject* Sender);
  // Changes the state without telling anyone, for calculating and filtering.
  TDataSetState SetTempState(TDataSetState Value);
  void RestoreState(TDataSetState Value) { FState = Value; }
  // Whether a record is being read into a buffer right now, handlers running.
  [[nodiscard]] bool Fetching() const { return FState == dsFilter || FState == dsCalcFields; }
  void OpenCursor();
  void CloseCursor();
  void DoInternalOpen();
  void SetBufferCount(Integer Value);
  void MoveBuffer(Integer CurIndex, Integer NewIndex);
  void ActivateBuffers();
  // Reads the record Mode names into the spare buffer; false when there is none.
  bool ReadSpare(TGetMode Mode);
  bool GetNextRecord();
  bool GetPriorRecord();
  Integer GetNextRecords();
  Integer GetPriorRecords();
  void SetCurrentRecord(Integer Index);
  void InitRecord(TRecordBuffer& Buffer);
  void BeginInsertAppend();
  void EndInsertAppend();
  void DoEvent(const TDataSetNotifyEvent& Handler);
  void CheckCanModify() const;
  void AdjustLinksFirstRecord(Integer Delta);
  void NotifySources(TDataEvent Event, std::intptr_t Info, bool NonVisualOnly);
  void AddDataSource(TDataSource* Source);
  void RemoveDataSource(TDataSource* Source);
  void RebuildFilter();
  // Searches from the first record for one whose key fields match; leaves the cursor on
  // it and the record in Scan when found. The visible buffers are not touched. Scan is the
  // caller's own, as a lookup field of a dataset into itself searches while a record is
  // being read.
  bool SearchRecord(const String& KeyFields, const rtl::Variant& KeyValues, TLocateOptions Options,
                    TRecordBuffer& Scan);
  rtl::Variant ValuesFromBuffer(const TRecordBuffer& Buffer, const std::vector<TField*>& List) const;
  // An index of this dataset's answers to Lookup(KeyFields, …, ResultFields), or nullptr
  // when they cannot be indexed.
  std::unique_ptr<TLookupIndex> MakeLookupIndex(const String& KeyFields, const String& ResultFields);
  // The fields a text of field names stands for: as GetFieldList gives them with AsList,
  // else as GetFieldValue reads them (one name, blanks around it ignored, or a list).
  // While the fields are bound the answer is kept, so a lookup on every record does not
  // search the fields by name (a comparison that ignores case, through the collator)
  // again and again.
  struct TNamedFields {
    String Names;
    bool AsList = false;
    bool List = false;
    std::vector<TField*> Fields;
  };
  std::shared_ptr<const TNamedFields> NamedFields(const String& FieldNames, bool AsList) const;
  // The values of the fields as GetFieldValue gives them.
  static rtl::Variant ValuesOf(const TNamedFields& Named);
  // Field's value for Keys from its index while lookups are indexed, where the index keeps
  // it; nullptr when it must be searched for.
  const rtl::Variant* IndexedLookup(const TField& Field, const rtl::Variant& Keys);

  TDataSetState FState = dsInactive;
  std::uint32_t FCloseCount = 0;
  // Notifications of the sources under way: a handler that hears one may not free the
  // dataset, whose loop over its sources goes on after it.
  int FNotifying = 0;
  // Its own events under way (AfterOpen, AfterPost…): the operation that fires one goes on
  // after the handler, so the handler may not free the dataset either.
  int FInOwnEvent = 0;
  bool FModified = false;
  bool FBOF = true;
  bool FEOF = true;
  bool FDefaultFields = false;
  bool FInternalOpenComplete = false;
  TFields* FFields = nullptr;
  TFieldDefs* FFieldDefs = nullptr;
  std::vector<TDataSource*> FDataSources;
  TDataSource* FMasterSource = nullptr;

  // The buffer window: FBuffers holds FBufferCount rows plus one spare at the end.
  std::vector<std::unique_ptr<TRecordBuffer>> FBuffers;
  Integer FBufferCount = 0;
  Integer FRecordCount = 0;
  Integer FActiveRecord = 0;
  Integer FCurrentRecord = -1;
  // The record under calculation or under filter, selected by the temporary state.
  TRecordBuffer* FTempBuffer = nullptr;
  // Searches under way: while a dataset is searched, the records read for the search do
  // not look values up in it again (a lookup of a dataset into itself would never end).
  Integer FSearchDepth = 0;
  Integer FLookupIndexing = 0;
  std::unique_ptr<TLookupIndexes> FLookupIndexes;

  // Field slots: data fields by their definition's position, the rest after them.
  std::vector<std::pair<const TField*, Integer>> FSlots;
  // FSlots again, placed by a hash of the field's address: a field read on every record
  // finds its slot in one step. A field that lost its place to another is found in FSlots.
  struct TSlotHint {
    const TField* Field = nullptr;
    Integer Slot = -1;
  };
  static constexpr std::size_t kSlotHints = 64;
  std::array<TSlotHint, kSlotHints> FSlotHints{};
  bool FFieldsBound = false;
  // What NamedFields found since the fields were bound; forgotten when they change.
  mutable std::vector<std::shared_ptr<const TNamedFields>> FNamedFields;
  Integer FDataSlotCount = 0;
  Integer FSlotCount = 0;
  Integer FCalcFieldCount = 0;

  Integer FDisableCount = 0;
  TDataSetState FDisableState = dsInactive;
  bool FDisabledChange = false;

  String FFilterText;
  bool FFiltered = false;
  TFilterOptions FFilterOptions;
  TFilterRecordEvent FOnFilterRecord;
  std::unique_ptr<TFilterExpression> FFilterExpr;

  TDataSetNotifyEvent FBeforeOpen, FAfterOpen, FBeforeClose, FAfterClose, FBeforeInsert, FAfterInsert, FBeforeEdit,
      FAfterEdit, FBeforePost, FAfterPost, FBeforeCancel, FAfterCancel, FBeforeDelete, FAfterDelete, FBeforeScroll,
      FAfterScroll, FOnNewRecord, FOnCalcFields;
};

}  // namespace db
