#pragma once
// The most-recently-used texts of an edit control: the control adds each accepted text,
// and while the user types it offers the entries that begin with the typed text.

#include <functional>

#include "platform/rtl/published.h"
#include "platform/rtl/string_list.h"

namespace vd {

enum TMRUListSourceKindVd { lskMRUListItemsVd, lskDataSetFieldValuesVd };
RTL_ENUM_INFO(TMRUListSourceKindVd, lskMRUListItemsVd, lskDataSetFieldValuesVd)

using TMRUListFillAutogenItemsEventVd = rtl::Event<void(rtl::TObject* Sender, rtl::TStrings* AutogenItems)>;
using TFilterMRUItemEventVd = rtl::Event<void(rtl::TObject* Sender, bool& Accept)>;
using TSetCloseUpEventVd = rtl::Event<void(rtl::TObject* Sender, bool Accept)>;
using TSetDropDownEventVd = rtl::Event<void(rtl::TObject* Sender)>;

class TMRUListVd : public rtl::TPersistent {
  RTL_CLASS(TMRUListVd, rtl::TPersistent)
  RTL_PUBLISHED(TMRUListVd, rtl::TPersistent, RTL_PROP(Active).Default(false), RTL_PROP(AutoAdd).Default(true),
                RTL_PROP(CaseSensitive).Default(false), RTL_PROP(Items), RTL_PROP(Limit).Default(100),
                RTL_PROP(ListSourceKind).Default(lskMRUListItemsVd), RTL_PROP(Rows).Default(7))
 public:
  explicit TMRUListVd(rtl::TPersistent* Owner) : FOwner(Owner) {}
  void Construct() override;

  void Assign(rtl::TPersistent* Source) override;
  // Moves an equal entry to the end, or appends S and drops the oldest beyond Limit; a
  // blank text changes nothing.
  void Add(const rtl::String& S);
  // FilteredItems gets the active items that begin with MaskText. False when a key press
  // waits in the queue (looked at every 100 items): the typing goes on, the filter stops.
  bool FilterItemsTo(rtl::TStrings* FilteredItems, const rtl::String& MaskText);
  // The same walk with the owner's own test of each item in place of the prefix test.
  bool FilterItemsTo(rtl::TStrings* FilteredItems, const std::function<bool(const rtl::String& Item)>& Accept);

  virtual void CloseUp(bool Accept);
  virtual void DropDown();
  virtual void PrepareActiveItems();

  bool Active() const { return FActive; }
  void SetActive(bool Value);
  bool AutoAdd() const { return FAutoAdd; }
  void SetAutoAdd(bool Value) { FAutoAdd = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  rtl::TStrings* Items() const { return FItems.get(); }
  void SetItems(rtl::TStrings* Value) { FItems->Assign(Value); }
  rtl::Integer Limit() const { return FLimit; }
  void SetLimit(rtl::Integer Value);
  TMRUListSourceKindVd ListSourceKind() const { return FListSourceKind; }
  void SetListSourceKind(TMRUListSourceKindVd Value) { FListSourceKind = Value; }
  rtl::Integer Rows() const { return FRows; }
  void SetRows(rtl::Integer Value) { FRows = Value; }
  bool DroppedDown() const { return FDroppedDown; }
  void SetDroppedDown(bool Value) { FDroppedDown = Value; }
  rtl::Integer Width() const { return FWidth; }
  void SetWidth(rtl::Integer Value) { FWidth = Value; }
  rtl::TStrings* ActiveItems() const;
  bool CancelIfKeyInQueue() const { return FCancelIfKeyInQueue; }
  void SetCancelIfKeyInQueue(bool Value) { FCancelIfKeyInQueue = Value; }

  void SetOnActiveChanged(rtl::TNotifyEvent Value) { FOnActiveChanged = std::move(Value); }
  void SetOnFillAutogenItems(TMRUListFillAutogenItemsEventVd Value) { FOnFillAutogenItems = std::move(Value); }
  const TFilterMRUItemEventVd& OnFilterItem() const { return FOnFilterItem; }
  void SetOnFilterItem(TFilterMRUItemEventVd Value) { FOnFilterItem = std::move(Value); }
  void SetOnSetCloseUp(TSetCloseUpEventVd Value) { FOnSetCloseUpEvent = std::move(Value); }
  void SetOnSetDropDown(TSetDropDownEventVd Value) { FOnSetDropDown = std::move(Value); }

 protected:
  rtl::TPersistent* GetOwner() const override { return FOwner; }

 private:
  void TrimToLimit();

  bool FActive = false;
  bool FAutoAdd = true;
  rtl::Owned<rtl::TStringList> FAutogenItems;
  bool FCancelIfKeyInQueue = true;
  bool FCaseSensitive = false;
  rtl::Owned<rtl::TStringList> FItems;
  rtl::Integer FLimit = 100;
  TMRUListSourceKindVd FListSourceKind = lskMRUListItemsVd;
  rtl::TPersistent* FOwner;
  rtl::Integer FRows = 7;
  rtl::Integer FWidth = 0;
  rtl::TNotifyEvent FOnActiveChanged;
  TMRUListFillAutogenItemsEventVd FOnFillAutogenItems;
  TFilterMRUItemEventVd FOnFilterItem;
  TSetCloseUpEventVd FOnSetCloseUpEvent;
  TSetDropDownEventVd FOnSetDropDown;
  bool FDroppedDown = false;
};

}  // namespace vd
