#pragma once
// Footer sums over a dataset: sums, averages and counts computed once by a scan and then
// kept up to date from the dataset's own events, as differences per edit, insert and
// delete. Optionally an ordered list of bookmarks gives record numbers to datasets that
// cannot number their records.

#include "components/tools/data/bookmark_list.h"
#include "platform/db/dataset.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/event.h"
#include "platform/rtl/passkey.h"
#include "platform/rtl/published.h"
#include "platform/rtl/variant.h"

namespace vd {

enum TGroupOperation { goSum, goAvg, goCount };
RTL_ENUM_INFO(TGroupOperation, goSum, goAvg, goCount)

class TDBSumListProducer;

// One sum, average or count the sum list keeps, of a field over the records.
class TDBSum : public rtl::TCollectionItem {
  RTL_CLASS(TDBSum, rtl::TCollectionItem)
  RTL_PUBLISHED(TDBSum, rtl::TCollectionItem, RTL_PROP(FieldName), RTL_PROP(GroupOperation))
 public:
  explicit TDBSum(rtl::TCollection* Collection) : rtl::TCollectionItem(Collection) {}
  void Assign(rtl::TPersistent* Source) override;

  const rtl::String& FieldName() const { return FFieldName; }
  void SetFieldName(const rtl::String& Value);
  TGroupOperation GroupOperation() const { return FGroupOperation; }
  void SetGroupOperation(TGroupOperation Value);
  // A count without field name counts records; anything else needs a field.
  bool TakesPart() const { return !FFieldName.empty() || FGroupOperation == goCount; }

  // The current record's contribution and value as captured when editing or inserting began.
  rtl::Currency Value;
  rtl::Variant VarValue;
  rtl::Integer FNotNullRecordCount = 0;
  rtl::Currency FSumValueAsSum;
  rtl::Currency SumValue;
  // Why SumValue is not the total: a value or the total went past what an amount holds.
  // Empty while the total is good; the footer shows the error rather than a wrong amount.
  rtl::String Error;

 private:
  rtl::String FFieldName;
  TGroupOperation FGroupOperation = goSum;
};

// The sums, averages and counts a sum list keeps.
class TDBSumCollection : public rtl::TCollection {
  RTL_CLASS(TDBSumCollection, rtl::TCollection)
 public:
  explicit TDBSumCollection(TDBSumListProducer* Owner);
  TDBSum* Add() { return static_cast<TDBSum*>(rtl::TCollection::Add()); }
  TDBSum* Items(rtl::Integer Index) const { return static_cast<TDBSum*>(rtl::TCollection::Items(Index)); }
  TDBSum* GetSumByOpAndFName(TGroupOperation AGroupOperation, const rtl::String& AFieldName) const;

 protected:
  void Update(rtl::TCollectionItem* Item) override;
  void Notify(rtl::TCollectionItem* Item, rtl::TCollectionNotification Action) override;
  rtl::TPersistent* GetOwner() const override;

 private:
  TDBSumListProducer* FOwner;
  // The change being told of is one sum taken out, nothing else.
  bool FOnlyExtracted = false;
};

// The bookmarks of the records a sum list sums when only selected records count.
class TSLBookmarkListVd : public TBMListVd {
  RTL_CLASS(TSLBookmarkListVd, TBMListVd)
 public:
  explicit TSLBookmarkListVd(TDBSumListProducer* Producer) : FSumListProducer(Producer) {}
  db::TDataSet* GetDataSet() const override;

 private:
  TDBSumListProducer* FSumListProducer;
};

// Keeps sums and counts of a dataset's records up to date as its data changes: the base of the
// grid's SumList.
class TDBSumListProducer : public rtl::TPersistent {
  RTL_CLASS(TDBSumListProducer, rtl::TPersistent)
 public:
  explicit TDBSumListProducer(rtl::TComponent* AOwner) : FOwner(AOwner) {}
  void Construct() override;
  void Destroy() override;
  void Assign(rtl::TPersistent* Source) override;

  virtual rtl::Integer GetRecNo();
  virtual rtl::Integer IndexOfBookmark(const db::TBookmark& Bookmark);
  virtual void SetRecNo(rtl::Integer Value);
  virtual void HandleAfterCancel(db::TDataSet* DataSet);
  virtual void HandleAfterClose(db::TDataSet* DataSet);
  virtual void HandleAfterEdit(db::TDataSet* DataSet);
  virtual void HandleAfterInsert(db::TDataSet* DataSet);
  virtual void HandleAfterOpen(db::TDataSet* DataSet);
  virtual void HandleAfterPost(db::TDataSet* DataSet);
  virtual void HandleAfterScroll(db::TDataSet* DataSet);
  virtual void HandleBeforeDelete(db::TDataSet* DataSet);
  virtual void RestoreDataSetEvents();
  virtual bool IsSequenced();
  virtual rtl::Integer RecordCount();
  virtual void ClearSumValues();
  virtual void RecalcAll();
  virtual void RecalcAllForIntMemTable();
  virtual void SetDataSetEvents();

  void Activate(bool ARecalcAll);
  void Deactivate(bool AClearSumValues);
  void Loaded();
  void RecalcAllSilent();
  bool BookmarkInVisibleView(const db::TBookmark& Bookmark);

  rtl::TComponent* Owner() const { return FOwner; }
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  db::TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(db::TDataSet* Value);
  bool ExternalRecalc() const { return FExternalRecalc; }
  void SetExternalRecalc(bool Value);
  bool VirtualRecords() const { return FVirtualRecords; }
  void SetVirtualRecords(bool Value);
  bool DesignTimeWork() const { return FDesignTimeWork; }
  void SetDesignTimeWork(bool Value) { FDesignTimeWork = Value; }
  rtl::Integer RecNo() { return GetRecNo(); }
  TDBSumCollection* SumCollection() const { return FSumCollection.get(); }
  void SetSumCollection(TDBSumCollection* Value) { FSumCollection->Assign(Value); }
  TSLBookmarkListVd* VirtualRecList() const { return FVirtualRecList.get(); }
  bool EventsOverloaded() const { return FEventsOverloaded; }
  db::TDataSet* MasterDataset() const { return FMasterDataset; }

  rtl::TNotifyEvent SumListChanged;
  rtl::TNotifyEvent OnAfterRecalcAll;
  rtl::TNotifyEvent OnRecalcAll;
  bool Changing = false;

  // The sums were added, removed or changed: told by their collection.
  void SumCollectionChanged(rtl::Passkey<TDBSumCollection>);
  // One sum was taken out: the others keep their values.
  void SumTakenOut(rtl::Passkey<TDBSumCollection>);

 protected:
  virtual void HandleMasterAfterScroll(db::TDataSet* DataSet);
  // Whether work is held back: the owner loading, or designed without design-time work.
  bool HeldBack() const;
  bool OwnerLoading() const;
  void DoSumListChanged();
  // A descendant that takes the events over without hooking them says so here.
  void SetEventsOverloaded(bool Value) { FEventsOverloaded = Value; }

 private:
  // The record's value of the sum's field: the captured Currency and the Variant itself.
  static rtl::Currency FieldContribution(const db::TField* Field);
  void InsertVirtualBookmark(const db::TBookmark& Bookmark);
  rtl::Integer NormalizedOldRecNo() const;
  bool UsesVirtualList() const;
  // Whether a total has failed: a difference cannot be taken from it, only a new scan.
  bool AnySumFailed() const;

  rtl::TComponent* FOwner;
  db::TDataSet* FDataSet = nullptr;
  bool FActive = true;
  bool FDesignTimeWork = false;
  bool FEventsOverloaded = false;
  bool FExternalRecalc = false;
  bool FVirtualRecords = false;
  rtl::Owned<TSLBookmarkListVd> FVirtualRecList;
  rtl::Integer FOldRecNo = -1;
  bool FTryedInsert = false;
  bool FDataSetChanging = false;
  // A record left a failed total: the scroll that follows the delete sums again.
  bool FRecalcPending = false;
  rtl::String Filter;
  bool Filtered = false;
  db::TDataSet* FMasterDataset = nullptr;
  const rtl::TPropInfo* FMasterPropInfo = nullptr;
  bool FRecalcAllSilently = false;
  rtl::Owned<TDBSumCollection> FSumCollection;
  db::TDataSetNotifyEvent OldAfterCancel;
  db::TDataSetNotifyEvent OldAfterClose;
  db::TDataSetNotifyEvent OldAfterEdit;
  db::TDataSetNotifyEvent OldAfterInsert;
  db::TDataSetNotifyEvent OldAfterOpen;
  db::TDataSetNotifyEvent OldAfterPost;
  db::TDataSetNotifyEvent OldAfterScroll;
  db::TDataSetNotifyEvent OldBeforeDelete;
  db::TDataSetNotifyEvent OldMasterAfterScroll;
};

}  // namespace vd
