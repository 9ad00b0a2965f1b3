// TDataSet: the window of record buffers and moving through the records. The window holds
// at most BufferCount rows around the active one; moving reads only the rows that enter
// it, so the cost of a step does not depend on how many records the dataset has.

#include <algorithm>

#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/scope.h"

namespace db {

// ---- The buffer window ---------------------------------------------------------------

TRecordBuffer* TDataSet::ActiveBuffer() const {
  switch (FState) {
    case dsCalcFields:
    case dsFilter:
    case dsInternalCalc:
      return FTempBuffer;
    case dsInactive:
    case dsOpening:
      return nullptr;
    default:
      break;
  }
  if (FActiveRecord < 0 || FActiveRecord >= FRecordCount) return nullptr;
  return FBuffers[static_cast<std::size_t>(FActiveRecord)].get();
}

void TDataSet::SetActiveRecord(Integer Value) {
  if (Value == FActiveRecord) return;
  FActiveRecord = Value;
}

void TDataSet::ClearBuffers() {
  FRecordCount = 0;
  FActiveRecord = 0;
  FCurrentRecord = -1;
  FBOF = true;
  FEOF = true;
}

void TDataSet::ActivateBuffers() {
  FRecordCount = 1;
  FActiveRecord = 0;
  FCurrentRecord = 0;
  FBOF = false;
  FEOF = false;
}

void TDataSet::MoveBuffer(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  // One buffer moves and the ones between shift by one place: a step through the records
  // does this once, so it is done in one pass rather than by rotate's swaps.
  auto first = FBuffers.begin();
  std::unique_ptr<TRecordBuffer> moving = std::move(FBuffers[static_cast<std::size_t>(CurIndex)]);
  if (CurIndex < NewIndex)
    std::move(first + CurIndex + 1, first + NewIndex + 1, first + CurIndex);
  else
    std::move_backward(first + NewIndex, first + CurIndex, first + CurIndex + 1);
  FBuffers[static_cast<std::size_t>(NewIndex)] = std::move(moving);
}

void TDataSet::UpdateBufferCount() {
  if (!IsCursorOpen() || !FInternalOpenComplete) return;
  Integer count = 1;
  for (TDataSource* source : FDataSources)
    for (TDataLink* link : source->FDataLinks) count = std::max(count, link->BufferCount());
  SetBufferCount(count);
}

void TDataSet::SetBufferCount(Integer Value) {
  if (Value < 1) Value = 1;
  if (Value == FBufferCount && FBuffers.size() == static_cast<std::size_t>(Value) + 1) return;
  if (FRecordCount > Value) {
    // Keep the active row inside the smaller window: rows leave from the top first.
    const Integer drop = std::max(0, FActiveRecord - (Value - 1));
    if (drop > 0) {
      std::rotate(FBuffers.begin(), FBuffers.begin() + drop, FBuffers.begin() + FRecordCount);
      FActiveRecord -= drop;
      FRecordCount -= drop;
      FCurrentRecord = FCurrentRecord >= drop ? FCurrentRecord - drop : -1;
      AdjustLinksFirstRecord(-drop);
    }
    if (FRecordCount > Value) FRecordCount = Value;
    if (FCurrentRecord >= FRecordCount) FCurrentRecord = -1;
  }
  const std::size_t size = static_cast<std::size_t>(Value) + 1;
  // The spare buffer sits right after the rows, wherever the window ends.
  if (FBuffers.size() > size) {
    FBuffers.resize(size);
  } else {
    while (FBuffers.size() < size) FBuffers.push_back(std::make_unique<TRecordBuffer>());
  }
  FBufferCount = Value;
  if (FRecordCount > 0 && FRecordCount < FBufferCount) {
    GetNextRecords();
    const Integer added = GetPriorRecords();
    if (added > 0) AdjustLinksFirstRecord(added);
  }
}

void TDataSet::AdjustLinksFirstRecord(Integer Delta) {
  for (TDataSource* source : FDataSources)
    for (TDataLink* link : source->FDataLinks) {
      if (!link->FActive) continue;
      link->FFirstRecord += Delta;
      link->UpdateRange();
    }
}

void TDataSet::SetCurrentRecord(Integer Index) {
  if (FCurrentRecord == Index) return;
  InternalSetToRecord(*FBuffers[static_cast<std::size_t>(Index)]);
  FCurrentRecord = Index;
}

void TDataSet::InternalSetToRecord(const TRecordBuffer& Buffer) {
  switch (Buffer.BookmarkFlag) {
    case bfBOF:
      InternalFirst();
      break;
    case bfEOF:
      InternalLast();
      break;
    default:
      if (Buffer.Bookmark.empty())
        InternalLast();
      else
        InternalGotoBookmark(Buffer.Bookmark);
      break;
  }
}

void TDataSet::UpdateCursorPos() {
  if (FRecordCount > 0 && FActiveRecord < FRecordCount) SetCurrentRecord(FActiveRecord);
}

bool TDataSet::ReadSpare(TGetMode Mode) {
  TRecordBuffer& spare = *FBuffers[static_cast<std::size_t>(FRecordCount)];
  TGetResult result = grError;
  try {
    result = GetRecord(spare, Mode);
  } catch (...) {
    // The read may have moved the cursor past the record that failed (a calculation
    // raising on it): where the cursor is is no longer known, so the next step places it
    // on its buffer again instead of going on from there and passing that record by.
    CursorPosChanged();
    throw;
  }
  if (result == grOK) return true;
  CursorPosChanged();
  return false;
}

bool TDataSet::GetNextRecord() {
  if (FRecordCount > 0) SetCurrentRecord(FRecordCount - 1);
  if (!ReadSpare(gmNext)) return false;
  if (FRecordCount == 0) {
    ActivateBuffers();
  } else if (FRecordCount < FBufferCount) {
    ++FRecordCount;
  } else {
    MoveBuffer(0, FRecordCount);
  }
  FCurrentRecord = FRecordCount - 1;
  return true;
}

bool TDataSet::GetPriorRecord() {
  if (FRecordCount > 0) SetCurrentRecord(0);
  if (!ReadSpare(gmPrior)) return false;
  if (FRecordCount == 0) {
    ActivateBuffers();
  } else {
    MoveBuffer(FRecordCount, 0);
    if (FRecordCount < FBufferCount) {
      ++FRecordCount;
      ++FActiveRecord;
    }
  }
  FCurrentRecord = 0;
  return true;
}

Integer TDataSet::GetNextRecords() {
  Integer count = 0;
  while (FRecordCount < FBufferCount && GetNextRecord()) ++count;
  return count;
}

Integer TDataSet::GetPriorRecords() {
  Integer count = 0;
  while (FRecordCount < FBufferCount && GetPriorRecord()) ++count;
  return count;
}

void TDataSet::Resync(TResyncModes Mode) {
  TRecordBuffer& spare = *FBuffers[static_cast<std::size_t>(FRecordCount)];
  if (Mode.Contains(rmExact)) {
    CursorPosChanged();
    if (GetRecord(spare, gmCurrent) != grOK) DatabaseError(SRecordNotFound, this);
  } else if (GetRecord(spare, gmCurrent) != grOK && GetRecord(spare, gmNext) != grOK &&
             GetRecord(spare, gmPrior) != grOK) {
    ClearBuffers();
    DataEvent(deDataSetChange, 0);
    return;
  }
  Integer count = Mode.Contains(rmCenter) ? (FBufferCount - 1) / 2 : FActiveRecord;
  MoveBuffer(FRecordCount, 0);
  ActivateBuffers();
  rtl::ScopeExit changed([&] { DataEvent(deDataSetChange, 0); });
  while (count > 0 && GetPriorRecord()) --count;
  GetNextRecords();
  GetPriorRecords();
}

// ---- Moving --------------------------------------------------------------------------

void TDataSet::First() {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  {
    rtl::ScopeExit changed([&] {
      FBOF = true;
      DataEvent(deDataSetChange, 0);
    });
    InternalFirst();
    GetNextRecords();
  }
  DoAfterScroll();
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  {
    rtl::ScopeExit changed([&] {
      FEOF = true;
      DataEvent(deDataSetChange, 0);
    });
    InternalLast();
    GetPriorRecords();
  }
  DoAfterScroll();
}

Integer TDataSet::MoveBy(Integer Distance) {
  CheckBrowseMode();
  Integer result = 0;
  DoBeforeScroll();
  if ((Distance > 0 && !FEOF) || (Distance < 0 && !FBOF)) {
    FBOF = false;
    FEOF = false;
    const Integer oldCount = FRecordCount;
    Integer scroll = 0;
    // The links hear of the move however it ends. Not through a scope guard: a walk over
    // the records steps here once per record, and a guard whose action may raise asks the
    // runtime for the exceptions under way twice per step.
    const auto finish = [&] {
      if (FRecordCount != oldCount)
        DataEvent(deDataSetChange, 0);
      else
        DataEvent(deDataSetScroll, scroll);
    };
    try {
      while (Distance > 0) {
        if (FActiveRecord < FRecordCount - 1) {
          ++FActiveRecord;
        } else {
          const Integer shift = FRecordCount < FBufferCount ? 0 : 1;
          if (!GetNextRecord()) {
            FEOF = true;
            break;
          }
          scroll -= shift;
          if (shift == 0) FActiveRecord = FRecordCount - 1;
        }
        --Distance;
        ++result;
      }
      while (Distance < 0) {
        if (FActiveRecord > 0) {
          --FActiveRecord;
        } else {
          const Integer shift = FRecordCount < FBufferCount ? 0 : 1;
          if (!GetPriorRecord()) {
            FBOF = true;
            break;
          }
          scroll += shift;
          FActiveRecord = 0;
        }
        ++Distance;
        --result;
      }
    } catch (...) {
      try {
        finish();
      } catch (...) {
      }
      throw;
    }
    finish();
    DoAfterScroll();
  }
  return result;
}

// ---- Bookmarks -----------------------------------------------------------------------

TBookmark TDataSet::Bookmark() const {
  if (FState != dsBrowse && FState != dsEdit && FState != dsInsert) return {};
  const TRecordBuffer* buffer = ActiveBuffer();
  if (buffer == nullptr || buffer->BookmarkFlag != bfCurrent) return {};
  return buffer->Bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& Value) {
  if (Value.empty()) return;
  CheckBrowseMode();
  if (!BookmarkValid(Value)) DatabaseError(SRecordNotFound, this);
  DoBeforeScroll();
  InternalGotoBookmark(Value);
  Resync({rmExact, rmCenter});
  DoAfterScroll();
}

bool TDataSet::BookmarkValid(const TBookmark& Value) const { return !Value.empty() && Active(); }

Integer TDataSet::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const {
  if (Bookmark1.empty() || Bookmark2.empty()) {
    if (Bookmark1.empty() && Bookmark2.empty()) return 0;
    return Bookmark1.empty() ? -1 : 1;
  }
  if (Bookmark1 == Bookmark2) return 0;
  return Bookmark1 < Bookmark2 ? -1 : 1;
}

}  // namespace db
