// TFrozenRecords: the record order of one moment, and the records it names kept alive.

#include "platform/db/frozen_records.h"

#include <utility>

namespace db {

void TRecordsKeeper::Retire(TStoredRecordPtr Record) noexcept {
  std::unique_lock<std::mutex> guard(FLock);
  if (FReaders > 0) {
    try {
      FRetired.push_back(std::move(Record));
    } catch (...) {
      // Out of memory: a reader may still be reading the record, so it is never freed.
      static_cast<void>(Record.release());
    }
    return;
  }
  guard.unlock();
  Record.reset();
}

void TRecordsKeeper::RetireAll(std::vector<TStoredRecordPtr>& Records) noexcept {
  std::vector<TStoredRecordPtr> records;
  records.swap(Records);
  std::unique_lock<std::mutex> guard(FLock);
  if (FReaders > 0) {
    try {
      FOrphans.push_back(std::move(records));
    } catch (...) {
      // Out of memory: a reader may still be reading them, so they are never freed.
      for (TStoredRecordPtr& record : records) static_cast<void>(record.release());
    }
    return;
  }
  guard.unlock();
  records.clear();
}

void TRecordsKeeper::AddReader() {
  const std::lock_guard<std::mutex> guard(FLock);
  ++FReaders;
}

void TRecordsKeeper::RemoveReader() {
  std::vector<TStoredRecordPtr> retired;
  std::vector<std::vector<TStoredRecordPtr>> orphans;
  {
    const std::lock_guard<std::mutex> guard(FLock);
    if (--FReaders > 0) return;
    retired.swap(FRetired);
    orphans.swap(FOrphans);
  }
  // Freed outside the lock: the dataset's thread may be retiring meanwhile.
}

bool TRecordsKeeper::HasReaders() {
  const std::lock_guard<std::mutex> guard(FLock);
  return FReaders > 0;
}

TRecordOrderItems& TRecordOrder::Own() {
  if (FKeeper) {
    // A copy that still reads the order keeps it as it is; one that went leaves it to us.
    // Its going passed the keeper's lock after its last read, and so does this question.
    if (FKeeper->HasReaders()) FItems = std::make_shared<TRecordOrderItems>(*FItems);
    FKeeper.reset();
  }
  return *FItems;
}

TFrozenRecords::TFrozenRecords(std::shared_ptr<TRecordsKeeper> Keeper, std::shared_ptr<const TRecordOrderItems> Order,
                               TRecordLayout Layout)
    : FKeeper(std::move(Keeper)), FOrder(std::move(Order)), FLayout(std::move(Layout)), FStamp(FKeeper->Stamp()) {
  FKeeper->AddReader();
}

TFrozenRecords::~TFrozenRecords() { FKeeper->RemoveReader(); }

}  // namespace db
