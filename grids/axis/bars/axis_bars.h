#pragma once
// The collection of a grid's bars: whether they were made from the dataset's fields or
// defined by the user, rebuilding them from the fields, restoring their defaults, finding
// them by name, and storing the whole set in a stream or a file through component
// streaming, carried by a TColumnsWrapper.

#include "platform/rtl/collection.h"
#include "platform/rtl/component.h"
#include "platform/rtl/published.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"

namespace vd {

class TCustomDBAxisGridVd;
class TAxisBarVd;

enum TDBGridBarsState { csDefault, csCustomized };
RTL_ENUM_INFO(TDBGridBarsState, csDefault, csCustomized)

class TGridAxisBarsVd : public rtl::TCollection {
  RTL_CLASS(TGridAxisBarsVd, rtl::TCollection)
 public:
  TGridAxisBarsVd(TCustomDBAxisGridVd* Grid, const rtl::TClass* ColumnClass)
      : rtl::TCollection(ColumnClass), FGrid(Grid) {}

  void Assign(rtl::TPersistent* Source) override;
  TAxisBarVd* Add();
  // A bar the grid made from a field: not stored.
  TAxisBarVd* AddDefaultBar();
  void AddAllBars(bool DeleteExisting);
  void RebuildBars() { AddAllBars(true); }
  void RestoreDefaults();
  void LoadFromFile(const rtl::String& FileName);
  // The stream is read whole into a scratch collection first, so a damaged one leaves the
  // bars as they were; the bars read are then taken over as they are.
  void LoadFromStream(rtl::TStream* S);
  // An existing file is replaced.
  void SaveToFile(const rtl::String& FileName);
  void SaveToStream(rtl::TStream* S);
  // Case-sensitive.
  TAxisBarVd* FindBarByName(const rtl::String& ColumnName) const;
  void GetBarNames(rtl::TStrings* List) const;
  bool CheckItemInList(TAxisBarVd* AxisBar) const;

  TDBGridBarsState State() const;
  void SetState(TDBGridBarsState Value);
  TAxisBarVd* AxisBar(rtl::Integer Index) const;
  void SetAxisBar(rtl::Integer Index, TAxisBarVd* Value);
  TCustomDBAxisGridVd* Grid() const { return FGrid; }

  virtual bool KeepExistingBars();
  virtual bool IsDefaultState();
  virtual void ItemListChanged(rtl::TCollectionItem* Item, rtl::Integer Code);
  virtual void ActiveChanged();

 protected:
  void Notify(rtl::TCollectionItem* Item, rtl::TCollectionNotification Action) override;
  void Update(rtl::TCollectionItem*) override {}
  rtl::TPersistent* GetOwner() const override;

 private:
  TCustomDBAxisGridVd* FGrid;
};

// A component that only carries a bar collection through component streaming.
class TColumnsWrapper : public rtl::TComponent {
  RTL_CLASS(TColumnsWrapper, rtl::TComponent)
  RTL_PUBLISHED(TColumnsWrapper, rtl::TComponent, RTL_PROP(AxisBars))
 public:
  explicit TColumnsWrapper(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  TGridAxisBarsVd* AxisBars() const { return FAxisBars; }
  void SetAxisBars(TGridAxisBarsVd* Value) { FAxisBars = Value; }

 private:
  TGridAxisBarsVd* FAxisBars = nullptr;
};

}  // namespace vd
