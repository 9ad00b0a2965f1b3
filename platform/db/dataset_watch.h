#pragma once
// A walk over a dataset's records (an export, a search) calls the program's handlers
// between its steps, and a handler may close the dataset or free it. The walk holds a watch
// over the dataset and asks it after each handler, so that it stops with a clear error
// instead of reading records that are gone.

#include <cstdint>

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace db {

class TDataSet;

class TDataSetWatch {
 public:
  explicit TDataSetWatch(TDataSet* DataSet);
  ~TDataSetWatch();
  TDataSetWatch(const TDataSetWatch&) = delete;
  TDataSetWatch& operator=(const TDataSetWatch&) = delete;

  // The dataset, nullptr once it was freed.
  [[nodiscard]] TDataSet* DataSet() const;
  [[nodiscard]] bool Freed() const { return DataSet() == nullptr; }
  // Freed, or closed since the watch began (opened again or not).
  [[nodiscard]] bool Lost() const;
  // Raises EDatabaseError naming Operation ("Export") when the dataset was lost.
  void Check(const rtl::String& Operation) const;

 private:
  // The free notification comes to a component; the watch keeps one of its own.
  class TObserver;
  rtl::Owned<TObserver> FObserver;
  bool FWasActive = false;
  std::uint32_t FCloseCount = 0;
};

// A walk's dataset with its controls disabled, given back however the walk ends unless a
// handler freed the dataset on the way (its count went with it). The watch tells the walk's
// other undoings (going back to the record it began on) whether there is still a dataset
// to ask.
class TControlsDisabled {
 public:
  explicit TControlsDisabled(TDataSet* DataSet);
  // The notifications of enabling may raise (a handler's error, a step's end): after a plain
  // exit that goes on to the caller, while an exception already on its way out wins.
  ~TControlsDisabled() noexcept(false);
  TControlsDisabled(const TControlsDisabled&) = delete;
  TControlsDisabled& operator=(const TControlsDisabled&) = delete;
  [[nodiscard]] const TDataSetWatch& Watch() const { return FWatch; }

 private:
  TDataSetWatch FWatch;
  int FUnwinding;
};

}  // namespace db
