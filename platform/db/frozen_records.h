#pragma once
// The in-memory dataset's records as they stood at one moment, for a reader on another
// thread while the dataset goes on changing on its own. The copy shares the record order
// with the dataset, which works on an order of its own from its next change on, and holds
// the layout; the records themselves are the dataset's, which never changes a stored record
// in place: a post stores a new one. While any copy lives, the records the dataset lets go
// of are kept, unchanged, and freed with the last copy. Making a copy thus costs the same
// whatever the number of records. The reader learns from Changed that what it reads is no
// longer the dataset's data.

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
  [[nodiscard]] bool HasReaders();

 private:
  std::mutex FLock;
  int FReaders = 0;
  std::vector<TStoredRecordPtr> FRetired;
  // Whole stores of datasets that went while a copy still named their records.
  std::vector<std::vector<TStoredRecordPtr>> FOrphans;
  std::atomic<std::uint64_t> FStamp{0};
};

using TRecordOrderItems = std::vector<TStoredRecord*>;

// The dataset's record order. Once shared with a frozen copy it is never changed again: the
// next change while a copy lives works on a copy of its own.
class TRecordOrder {
 public:
  [[nodiscard]] std::size_t size() const { return FItems->size(); }
  [[nodiscard]] bool empty() const { return FItems->empty(); }
  TStoredRecord* operator[](std::size_t Position) const { return (*FItems)[Position]; }
  [[nodiscard]] TRecordOrderItems::const_iterator begin() const { return FItems->begin(); }
  [[nodiscard]] TRecordOrderItems::const_iterator end() const { return FItems->end(); }

  void push_back(TStoredRecord* Record) { Own().push_back(Record); }
  void insert(std::size_t Position, TStoredRecord* Record) {
    TRecordOrderItems& items = Own();
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(Position), Record);
  }
  void erase(std::size_t Position) {
    TRecordOrderItems& items = Own();
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(Position));
  }
  void set(std::size_t Position, TStoredRecord* Record) { Own()[Position] = Record; }
  void clear() { Own().clear(); }
  void reserve(std::size_t Count) { Own().reserve(Count); }

  // The order as it is now, for a copy that Keeper counts among its readers.
  std::shared_ptr<const TRecordOrderItems> Share(const std::shared_ptr<TRecordsKeeper>& Keeper) {
    FKeeper = Keeper;
    return FItems;
  }

 private:
  TRecordOrderItems& Own();

  std::shared_ptr<TRecordOrderItems> FItems{std::make_shared<TRecordOrderItems>()};
  // Set while FItems was handed out; then a change asks whether a copy still reads it.
  std::shared_ptr<TRecordsKeeper> FKeeper;
};

// The dataset's records in record order as they stood when it was made, with their layout.
class TFrozenRecords {
 public:
  TFrozenRecords(std::shared_ptr<TRecordsKeeper> Keeper, std::shared_ptr<const TRecordOrderItems> Order,
                 TRecordLayout Layout);
  ~TFrozenRecords();
  TFrozenRecords(const TFrozenRecords&) = delete;
  TFrozenRecords& operator=(const TFrozenRecords&) = delete;

  // The records in record order, whatever the dataset's filter.
  [[nodiscard]] std::size_t Count() const { return FOrder->size(); }
  [[nodiscard]] const TStoredRecord& Record(std::size_t Position) const { return *(*FOrder)[Position]; }
  [[nodiscard]] const TRecordLayout& Layout() const { return FLayout; }
  // The dataset's records changed (or the dataset went) after the copy was made.
  [[nodiscard]] bool Changed() const { return FKeeper->Stamp() != FStamp; }

 private:
  std::shared_ptr<TRecordsKeeper> FKeeper;
  std::shared_ptr<const TRecordOrderItems> FOrder;
  TRecordLayout FLayout;
  std::uint64_t FStamp;
};

}  // namespace db
