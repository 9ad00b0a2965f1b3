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

namespace db {
class TDataSet;
}

namespace vd {

class TCustomDBAxisGridVd;
class TAxisBarVd;
class TBaseColumnVd;

// What a layout of the bars rests on beside the bars themselves: the link's state and its
// dataset's fields. A bar is laid out alone only over a layout made on the same basis.
struct TAxisBarsLayoutBasisVd {
  bool Active = false;
  db::TDataSet* DataSet = nullptr;
  bool DataSetActive = false;
  bool DataSetDefaultFields = true;
  rtl::Integer DataSetFieldCount = 0;
  bool operator==(const TAxisBarsLayoutBasisVd&) const = default;
};

enum TDBGridBarsState { csDefault, csCustomized };
RTL_ENUM_INFO(TDBGridBarsState, csDefault, csCustomized)

// A grid's columns: the collection the data grid's TDBGridColumnsVd builds on.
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

  // The layout's append path. A bar added at the end while the grid's last layout stands is
  // laid out alone; whatever could move the other bars or change what a layout makes of
  // them sends the next layout through every bar.
  // The bar whose construction asked for the layout that runs now, while it runs.
  TAxisBarVd* AppendedBar() const { return FLayoutMark.Appended; }
  void SetAppendedBar(TAxisBarVd* Bar) { FLayoutMark.Appended = Bar; }
  // Whether Bar, the last bar, can be laid out alone over the last layout, on Basis.
  bool CanLayOutAppended(TAxisBarVd* Bar, const TAxisBarsLayoutBasisVd& Basis) const;
  // A layout through every bar, made on Basis; MapInStep when the data link's field map
  // lists the bars' field names in the bars' order.
  void LayoutDone(const TAxisBarsLayoutBasisVd& Basis, bool MapInStep);
  // The last bar was laid out alone.
  void AppendLaidOut() { FLayoutMark.LaidOut = Count(); }
  // The bars moved or went: the next layout goes through all of them.
  void ForgetLayout();
  // A bar became one a layout treats apart (hidden, unstored, bound otherwise than a
  // layout binds it): the next layout goes through all of them.
  void ForgetAppend() { FLayoutMark.LaidOut = -1; }
  // A bar's field or field name changed outside a layout: its entry in the field map follows
  // the name, and a bar bound otherwise than a layout would bind it ends the append path.
  void BarFieldChanged(TAxisBarVd* Bar);
  // Bar's position, looked for at the end first, where bars are added.
  rtl::Integer IndexOfBar(const TAxisBarVd* Bar) const;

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
  // How far the grid's last layout still holds: the bars it covered (-1 when they are not
  // all stored and visible, or when something moved since), whether the field map still
  // follows the bars' names, and what the layout rested on.
  struct TLayoutMark {
    rtl::Integer LaidOut = -1;
    bool MapInStep = false;
    TAxisBarsLayoutBasisVd Basis;
    TAxisBarVd* Appended = nullptr;
  } FLayoutMark;
};

// The collection base of the data grid's columns: its items typed as columns.
class TBaseColumnsVd : public TGridAxisBarsVd {
  RTL_CLASS(TBaseColumnsVd, TGridAxisBarsVd)
 public:
  TBaseColumnsVd(TCustomDBAxisGridVd* Grid, const rtl::TClass* ColumnClass) : TGridAxisBarsVd(Grid, ColumnClass) {}
  TBaseColumnVd* Column(rtl::Integer Index) const;
  // The item at Index takes Value's settings; it stays the same object.
  void SetColumn(rtl::Integer Index, TBaseColumnVd* Value);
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
