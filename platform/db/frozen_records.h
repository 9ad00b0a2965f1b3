#pragma once
// The in-memory dataset's records as they stood at one moment, for a reader on another
// thread while the dataset goes on changing on its own. The copy holds the record order and
// the layout; the records themselves are the dataset's, which never changes a stored record
// in place: a post stores a new one. While any copy lives, the records the dataset lets go
// of are kept, unchanged, and freed with the last copy. The reader learns from Changed that
// what it reads is no longer the dataset's data.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/db/record_store.h"

namespace db {

// What a dataset and the frozen copies of its records share.
class TRecordsKeeper {
 public:
  // Frees Record now, or keeps it while a frozen copy lives. Neither throws.
  void Retire(TStoredRecordPtr Record) noexcept;
  // The same for every record of a dataset that goes; Records is left empty.
  void RetireAll(std::vector<TStoredRecordPtr>& Records) noexcept;
  // Every change of the records moves the stamp.
  void Changed() { FStamp.fetch_add(1, std::memory_order_release); }
  [[nodiscard]] std::uint64_t Stamp() const { return FStamp.load(std::memory_order_acquire); }

  void AddReader();
  void RemoveReader();

 private:
  std::mutex FLock;
  int FReaders = 0;
  std::vector<TStoredRecordPtr> FRetired;
  // Whole stores of datasets that went while a copy still named their records.
  std::vector<std::vector<TStoredRecordPtr>> FOrphans;
  std::atomic<std::uint64_t> FStamp{0};
};

class TFrozenRecords {
 public:
  TFrozenRecords(std::shared_ptr<TRecordsKeeper> Keeper, std::vector<const TStoredRecord*> Order,
                 TRecordLayout Layout);
  ~TFrozenRecords();
  TFrozenRecords(const TFrozenRecords&) = delete;
  TFrozenRecords& operator=(const TFrozenRecords&) = delete;

  // The records in record order, whatever the dataset's filter.
  [[nodiscard]] std::size_t Count() const { return FOrder.size(); }
  [[nodiscard]] const TStoredRecord& Record(std::size_t Position) const { return *FOrder[Position]; }
  [[nodiscard]] const TRecordLayout& Layout() const { return FLayout; }
  // The dataset's records changed (or the dataset went) after the copy was made.
  [[nodiscard]] bool Changed() const { return FKeeper->Stamp() != FStamp; }

 private:
  std::shared_ptr<TRecordsKeeper> FKeeper;
  std::vector<const TStoredRecord*> FOrder;
  TRecordLayout FLayout;
  std::uint64_t FStamp;
};

}  // namespace db
