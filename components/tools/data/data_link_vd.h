#pragma once
// A data link that hands every data event on to a handler, after its own handling.

#include "platform/db/data_source.h"

namespace vd {

using TDataEventVd = rtl::Event<void(db::TDataEvent Event, std::intptr_t Info)>;

class TDataLinkVd : public db::TDataLink {
  RTL_CLASS(TDataLinkVd, db::TDataLink)
 public:
  TDataLinkVd() = default;
  void DataEvent(db::TDataEvent Event, std::intptr_t Info) override;

  const TDataEventVd& OnDataEvent() const { return FOnDataEvent; }
  void SetOnDataEvent(TDataEventVd Value) { FOnDataEvent = std::move(Value); }

 private:
  TDataEventVd FOnDataEvent;
};

}  // namespace vd
