/*
 * Lets a walk over a dataset find out, between its steps, that the dataset was freed or closed
 * under it. A small component asks for the dataset's free notification and drops its pointer when
 * that arrives, while the watch compares the close count and active state with those taken at its
 * start. The controls guard asks the same watch before it enables controls again.
 */
#include "platform/db/dataset_watch.h"

#include <exception>

#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/component.h"

namespace db {

class TDataSetWatch::TObserver : public rtl::TComponent {
  RTL_CLASS(TObserver, rtl::TComponent)
 public:
  explicit TObserver(TDataSet* DataSet) : rtl::TComponent(nullptr), FDataSet(DataSet) {}
  void Construct() override {
    rtl::TComponent::Construct();
    if (FDataSet != nullptr) FDataSet->FreeNotification(this);
  }
  [[nodiscard]] TDataSet* Watched() const { return FDataSet; }
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override {
    rtl::TComponent::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == FDataSet) FDataSet = nullptr;
  }

 private:
  TDataSet* FDataSet;
};

TDataSetWatch::TDataSetWatch(TDataSet* DataSet)
    : FObserver(rtl::Create<TObserver>(DataSet)),
      FWasActive(DataSet != nullptr && DataSet->Active()),
      FCloseCount(DataSet != nullptr ? DataSet->CloseCount() : 0) {}

// Freeing the observer takes its free notification off a dataset still there.
TDataSetWatch::~TDataSetWatch() = default;

TDataSet* TDataSetWatch::DataSet() const { return FObserver->Watched(); }

bool TDataSetWatch::Lost() const {
  const TDataSet* data = DataSet();
  // A dataset closed and reopened is active again, so only the count tells: 3 at the start and 4
  // now means lost.
  return data == nullptr || data->CloseCount() != FCloseCount || (FWasActive && !data->Active());
}

void TDataSetWatch::Check(const rtl::String& Operation) const {
  if (Freed()) DatabaseErrorFmt(SWalkDataSetFreed, {Operation});
  if (Lost()) DatabaseErrorFmt(SWalkDataSetClosed, {Operation}, DataSet());
}

TControlsDisabled::TControlsDisabled(TDataSet* DataSet) : FWatch(DataSet), FUnwinding(std::uncaught_exceptions()) {
  DataSet->DisableControls();
}

TControlsDisabled::~TControlsDisabled() noexcept(false) {
  TDataSet* data = FWatch.DataSet();
  if (data == nullptr) return;
  // Equal counts mean a plain exit, even for a guard made during an unwinding (1 and 1). With 0 at
  // the start and 1 now an exception is passing, and a second one leaving this destructor would
  // end the program.
  if (std::uncaught_exceptions() == FUnwinding) {
    data->EnableControls();
    return;
  }
  try {
    data->EnableControls();
  } catch (...) {
  }
}

}  // namespace db
