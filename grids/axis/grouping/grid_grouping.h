#pragma once
// Row grouping of a grid: the group levels, the active levels (those with a column), the
// group and footer defaults, the group row look, and the group key of a record. The group
// data tree (group_data_tree.h) mirrors the records under their groups; group footers
// (group_footers.h) summarize them.

#include <functional>
#include <vector>

#include "grids/axis/axis_grid_data_link.h"
#include "grids/axis/mem_table_intf.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/types.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/event.h"
#include "platform/rtl/published.h"
#include "platform/rtl/variant.h"

namespace vd {

class TAxisBarVd;
class TGridDataGroupsVd;
class TGridDataGroupLevelVd;
class TGridDataGroupFooterVd;
class TGridDataGroupFootersVd;
class TGridDataGroupFooterColumnItemVd;
class TGridDataGroupFootersDefValuesVd;
class TGridGroupDataTreeVd;
class TGroupDataTreeNodeVd;

enum TSortOrderVd { soAscVd, soDescVd };
RTL_ENUM_INFO(TSortOrderVd, soAscVd, soDescVd)

// What grouping asks of its grid; the data grid implements it.
class TGridDataGroupsHostVd {
 public:
  virtual gfx::TColor Color() = 0;
  virtual gfx::TFont* Font() = 0;
  virtual void Invalidate() = 0;
  virtual void LayoutChanged() = 0;
  virtual void RelayoutGroupPanel() = 0;
  // The grid's columns, items of TAxisBarVd.
  virtual rtl::TCollection* Columns() = 0;
  virtual rtl::String GridName() = 0;
  virtual bool IsLoading() = 0;
  virtual bool HasIntMemTable() = 0;
  virtual IMemTableVd* IntMemTable() = 0;
  virtual db::TDataSource* DataSource() = 0;
  virtual rtl::Integer CalcGroupNodeRowHeight(TGroupDataTreeNodeVd* Node) = 0;
  // The data-row height of the record being read.
  virtual rtl::Integer DataRowHeight() = 0;
  virtual void FlatListChanged() = 0;
  virtual void RefreshFlatRowHeight(rtl::Integer FlatIndex) = 0;
  virtual void SelectDataNodeByViewRecNo(rtl::Integer ViewRecNo) = 0;
  // The selected-rows list's answer for the dataset's current row.
  virtual bool CurrentRowSelected() = 0;
  virtual bool InternalUpdatingDatasetPos() = 0;
  virtual void SetInternalUpdatingDatasetPos(bool Value) = 0;
  virtual bool DoDataGroupFooterAggregateValue(TAxisBarVd* Column, TGridDataGroupFooterVd* Footer,
                                               rtl::Variant& AValue, TGroupDataTreeNodeVd* Node,
                                               TGridDataGroupFooterColumnItemVd* Item) = 0;
  virtual bool DoDataGroupFooterFinalizeValue(TAxisBarVd* Column, TGridDataGroupFooterVd* Footer, rtl::Variant& AValue,
                                              TGridDataGroupFooterColumnItemVd* Item) = 0;
  virtual bool DoDataGroupFooterToDisplayText(TAxisBarVd* Column, TGridDataGroupFooterVd* Footer,
                                              const rtl::Variant& AValue, rtl::String& DisplayValue,
                                              TGridDataGroupFooterColumnItemVd* Item) = 0;
  // Frees what a walk of the grid's current steps may still hold, once they are over when the
  // data went during them (a handler closed or freed it), else at once.
  virtual void FreeAfterDataSteps(std::function<void()> Free) { Free(); }
  [[nodiscard]] virtual bool DataWentInSteps() { return false; }
  // The dataset went (a handler of the program freed it): what the grouping began on its
  // table (a record read, a change of structure) has nobody left to end it with.
  [[nodiscard]] bool DataSetGone() {
    db::TDataSource* source = DataSource();
    return source == nullptr || source->DataSet() == nullptr;
  }

 protected:
  ~TGridDataGroupsHostVd() = default;
};

// A colour and a font that follow a parent's until set; shared by the groups, the levels,
// the footers and their column items.
class TGroupingLookVd {
 public:
  TGroupingLookVd();
  ~TGroupingLookVd();
  TGroupingLookVd(const TGroupingLookVd&) = delete;
  TGroupingLookVd& operator=(const TGroupingLookVd&) = delete;

  std::function<gfx::TColor()> ParentColorOf;
  std::function<gfx::TFont*()> ParentFontOf;
  // A repaint-worthy change.
  std::function<void()> Changed;
  // After the font took the parent's again.
  std::function<void()> FontRefreshed;
  // After an outside change to the font object cleared ParentFont.
  std::function<void()> FontChangedOutside;

  gfx::TColor Color() const;
  void SetColor(gfx::TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  gfx::TFont* Font();
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  // Copies the parent font without the change notice.
  void RefreshFont();
  // Copies another look's values.
  void AssignLook(TGroupingLookVd& Source);

 private:
  void FontChanged(rtl::TObject* Sender);

  gfx::TColor FColor = gfx::clWindow;
  bool FParentColor = true;
  gfx::TFont* FFont;
  bool FParentFont = true;
};

// ---- levels ----

// The levels of a grid's grouping, outermost first: Add makes a level.
class TGridDataGroupLevelsVd : public rtl::TCollection {
  RTL_CLASS(TGridDataGroupLevelsVd, rtl::TCollection)
 public:
  TGridDataGroupLevelsVd(TGridDataGroupsVd* DataGroups, const rtl::TClass* ItemClass)
      : rtl::TCollection(ItemClass), FDataGroups(DataGroups) {}
  TGridDataGroupLevelVd* Add();
  TGridDataGroupsVd* DataGroup() const { return FDataGroups; }
  TGridDataGroupsHostVd* Grid() const;
  TGridDataGroupLevelVd* Items(rtl::Integer Index) const;
  void SetDataGroup(rtl::Integer Index, TGridDataGroupLevelVd* Value);

 protected:
  void Update(rtl::TCollectionItem* Item) override;
  rtl::TPersistent* GetOwner() const override;

 private:
  TGridDataGroupsVd* FDataGroups;
};

// A level of a grid's grouping: the column whose values group the rows.
class TGridDataGroupLevelVd : public rtl::TCollectionItem {
  RTL_CLASS(TGridDataGroupLevelVd, rtl::TCollectionItem)
 public:
  explicit TGridDataGroupLevelVd(rtl::TCollection* Collection) : rtl::TCollectionItem(Collection) {}
  void Construct() override;
  void Destroy() override;
  // Copies the settings and the column of another level.
  void Assign(rtl::TPersistent* Source) override;

  virtual gfx::TColor DefaultFooterColor();
  virtual gfx::TFont* DefaultFooterFont();
  virtual void Changed();
  virtual rtl::String GetGroupRowText(TGroupDataTreeNodeVd*) { return {}; }
  virtual rtl::Variant GetKeyValue();
  virtual rtl::String GetKeyValueAsText(TGroupDataTreeNodeVd* GroupDataTreeNode);
  // The field whose stored value GetKeyValue gives unchanged, read as the record's other
  // fields are not needed; nil where the key needs the record read (a key handler, no
  // field, a field that is not stored data).
  virtual db::TField* StoredKeyField();

  TGridDataGroupLevelsVd* GridDataGroupLevels() const { return static_cast<TGridDataGroupLevelsVd*>(Collection()); }
  TGridDataGroupsVd* DataGroups() const;

  gfx::TColor Color() const { return FLook.Color(); }
  void SetColor(gfx::TColor Value) { FLook.SetColor(Value); }
  bool ParentColor() const { return FLook.ParentColor(); }
  void SetParentColor(bool Value) { FLook.SetParentColor(Value); }
  gfx::TFont* Font() { return FLook.Font(); }
  void SetFont(gfx::TFont* Value) { FLook.SetFont(Value); }
  bool ParentFont() const { return FLook.ParentFont(); }
  void SetParentFont(bool Value) { FLook.SetParentFont(Value); }
  void RefreshFont() { FLook.RefreshFont(); }

  TAxisBarVd* Column() const { return FColumn; }
  void SetColumn(TAxisBarVd* Value);
  TSortOrderVd SortOrder() const { return FSortOrder; }
  void SetSortOrder(TSortOrderVd Value);
  const gfx::TRect& GroupPanelRect() const { return FGroupPanelRect; }
  void SetGroupPanelRect(const gfx::TRect& Value) { FGroupPanelRect = Value; }

  bool FooterInGroupRow() const;
  void SetFooterInGroupRow(bool Value);
  bool FooterInGroupRowStored() const { return FFooterInGroupRowStored; }
  void SetFooterInGroupRowStored(bool Value);
  rtl::Integer RowHeight() const;
  void SetRowHeight(rtl::Integer Value);
  bool RowHeightStored() const { return FRowHeightStored; }
  void SetRowHeightStored(bool Value);
  rtl::Integer RowLines() const;
  void SetRowLines(rtl::Integer Value);
  bool RowLinesStored() const { return FRowLinesStored; }
  void SetRowLinesStored(bool Value);

  TGridDataGroupFootersVd* Footers() const { return FFooters.get(); }
  bool ParentFooters() const { return FParentFooters; }
  void SetParentFooters(bool Value) { FParentFooters = Value; }
  TGridDataGroupFootersVd* UsedFooters() const;
  rtl::Integer VisibleFootersCount() const;
  TGridDataGroupFooterVd* GetVisibleFooter(rtl::Integer Index) const;

  void CollapseNodes() { SetNodesExpanded(false); }
  void ExpandNodes() { SetNodesExpanded(true); }
  void ExtractNodes() { SetNodesExpanded(true); }

  rtl::TNotifyEvent OnGetKeyValue;
  rtl::TNotifyEvent OnGetTitleText;

 protected:
  rtl::String GetDisplayName() const override;

 private:
  // The level's place among the active levels, -1 when it has none.
  rtl::Integer ActiveIndex() const;
  void SetNodesExpanded(bool Value);
  void StoredValueChanged();

  TGroupingLookVd FLook;
  TAxisBarVd* FColumn = nullptr;
  bool FFooterInGroupRow = false;
  bool FFooterInGroupRowStored = false;
  rtl::Integer FRowHeight = 0;
  bool FRowHeightStored = false;
  rtl::Integer FRowLines = 0;
  bool FRowLinesStored = false;
  rtl::Owned<TGridDataGroupFootersVd> FFooters;
  bool FParentFooters = true;
  gfx::TRect FGroupPanelRect{};
  TSortOrderVd FSortOrder = soAscVd;
};

// ---- row defaults ----

class TGridDataGroupRowDefValuesVd;

// The line under a group row: its colour and width.
class TGridGroupLinePenVd : public rtl::TPersistent {
  RTL_CLASS(TGridGroupLinePenVd, rtl::TPersistent)
  RTL_PUBLISHED(TGridGroupLinePenVd, rtl::TPersistent, RTL_PROP(Color).Default(gfx::clDefault), RTL_PROP(Width).Default(1))
 public:
  explicit TGridGroupLinePenVd(TGridDataGroupRowDefValuesVd* AOwner) : FOwner(AOwner) {}
  void Assign(rtl::TPersistent* Source) override;
  virtual gfx::TColor GetColor() const { return FColor; }
  virtual rtl::Integer GetWidth() const { return FWidth; }
  virtual void SetColor(gfx::TColor Value);
  virtual void SetWidth(rtl::Integer Value);
  gfx::TColor Color() const { return GetColor(); }
  rtl::Integer Width() const { return GetWidth(); }

 private:
  TGridDataGroupRowDefValuesVd* FOwner;
  gfx::TColor FColor = gfx::clDefault;
  rtl::Integer FWidth = 1;
};

// How group rows look by default: their height, lines, bottom line and footer.
class TGridDataGroupRowDefValuesVd : public rtl::TPersistent {
  RTL_CLASS(TGridDataGroupRowDefValuesVd, rtl::TPersistent)
  RTL_PUBLISHED(TGridDataGroupRowDefValuesVd, rtl::TPersistent, RTL_PROP(BottomLine),
                RTL_PROP(FooterInGroupRow).Default(false), RTL_PROP(RowHeight).Default(0), RTL_PROP(RowLines).Default(0))
 public:
  explicit TGridDataGroupRowDefValuesVd(TGridDataGroupsVd* DataGroups) : FDataGroups(DataGroups) {}
  void Construct() override;
  void Assign(rtl::TPersistent* Source) override;

  TGridDataGroupsVd* DataGroups() const { return FDataGroups; }
  TGridGroupLinePenVd* BottomLine() const { return FBottomLine.get(); }
  void SetBottomLine(TGridGroupLinePenVd* Value) { FBottomLine->Assign(Value); }
  bool FooterInGroupRow() const { return FFooterInGroupRow; }
  void SetFooterInGroupRow(bool Value);
  rtl::Integer RowHeight() const { return FRowHeight; }
  void SetRowHeight(rtl::Integer Value);
  rtl::Integer RowLines() const { return FRowLines; }
  void SetRowLines(rtl::Integer Value);

 private:
  TGridDataGroupsVd* FDataGroups;
  rtl::Owned<TGridGroupLinePenVd> FBottomLine;
  bool FFooterInGroupRow = false;
  rtl::Integer FRowHeight = 0;
  rtl::Integer FRowLines = 0;
};

// ---- the groups ----

// A grid's grouping of rows by the values of columns: its levels, whether it is active, and its
// look.
class TGridDataGroupsVd : public rtl::TPersistent {
  RTL_CLASS(TGridDataGroupsVd, rtl::TPersistent)
  RTL_PUBLISHED(TGridDataGroupsVd, rtl::TPersistent, RTL_PROP(Active).Default(false),
                RTL_PROP(Color).Stored(&TGridDataGroupsVd::IsColorStored), RTL_PROP(DefaultStateExpanded).Default(false),
                RTL_PROP(Font).Stored(&TGridDataGroupsVd::IsFontStored),
                RTL_PROP(Footers).Stored(&TGridDataGroupsVd::IsFootersStored), RTL_PROP(FootersDefValues),
                RTL_PROP(GroupLevels).Stored(&TGridDataGroupsVd::IsGroupLevelsStored),
                RTL_PROP(GroupPanelVisible).Default(false), RTL_PROP(GroupRowDefValues),
                RTL_PROP(ParentColor).Default(true), RTL_PROP(ParentFont).Default(true),
                RTL_PROP(ShiftFolldataGroupRow).Default(true))
 public:
  explicit TGridDataGroupsVd(TGridDataGroupsHostVd* AGrid) : FGrid(AGrid) {}
  void Construct() override;
  void Destroy() override;
  void Assign(rtl::TPersistent* Source) override;

  virtual TGridDataGroupLevelsVd* CreateGroupLevels();
  virtual gfx::TColor DefaultColor();
  virtual gfx::TFont* DefaultFont();
  virtual gfx::TColor DefaultFooterColor() { return DefaultColor(); }
  virtual gfx::TFont* DefaultFooterFont() { return DefaultFont(); }
  virtual void ActiveChanged() {}
  virtual void ActiveGroupingStructChanged() {}
  virtual void Changed();
  // The grid's steps over its data, which a change of the levels runs in
  // (grids/axis/axis_grid_data_link.h); a grid without data has none.
  virtual TDataStepsVd* DataStepsOfGrid() { return nullptr; }
  // Body as a step of those, where there are any.
  void RunAsDataStep(const std::function<void()>& Body);
  virtual void RebuildActiveGroupLevels();
  virtual void LevelSortOrderChanged(rtl::Integer LevelIndex, TSortOrderVd SortOrder);
  virtual bool IsGroupingWorks() { return Active(); }
  // Whether the host's data-row height depends on the record read; where it does not, record
  // rows are measured without reading their records.
  virtual bool RecordRowHeightReadsRecord() { return true; }
  virtual void ColumnsChanged();
  virtual void ColumnsLoaded();
  virtual void FooterStructureChanged();
  virtual void FooterValuesChanged();

  TGridDataGroupsHostVd* Grid() const { return FGrid; }
  [[nodiscard]] bool IsDestroying() const { return FDestroying; }
  bool IsColorStored() const { return !ParentColor(); }
  bool IsFontStored() const { return !ParentFont(); }
  bool IsFootersStored() const;
  bool IsGroupLevelsStored() const;

  bool Active() const { return FActive; }
  void SetActive(bool Value);
  gfx::TColor Color() const { return FLook.Color(); }
  void SetColor(gfx::TColor Value) { FLook.SetColor(Value); }
  bool ParentColor() const { return FLook.ParentColor(); }
  void SetParentColor(bool Value) { FLook.SetParentColor(Value); }
  gfx::TFont* Font() { return FLook.Font(); }
  void SetFont(gfx::TFont* Value) { FLook.SetFont(Value); }
  bool ParentFont() const { return FLook.ParentFont(); }
  void SetParentFont(bool Value) { FLook.SetParentFont(Value); }
  bool DefaultStateExpanded() const { return FDefaultStateExpanded; }
  void SetDefaultStateExpanded(bool Value) { FDefaultStateExpanded = Value; }
  bool GroupPanelVisible() const { return FGroupPanelVisible; }
  void SetGroupPanelVisible(bool Value);
  bool ShiftFolldataGroupRow() const { return FShiftFolldataGroupRow; }
  void SetShiftFolldataGroupRow(bool Value);
  bool ColumsLoaded() const { return FColumsLoaded; }

  TGridDataGroupFootersVd* Footers() const { return FFooters.get(); }
  void SetFooters(TGridDataGroupFootersVd* Value);
  TGridDataGroupFootersDefValuesVd* FootersDefValues() const { return FFootersDefValues.get(); }
  void SetFootersDefValues(TGridDataGroupFootersDefValuesVd* Value);
  TGridDataGroupLevelsVd* GroupLevels() const { return FGroupLevels.get(); }
  void SetGroupLevels(TGridDataGroupLevelsVd* Value);
  TGridDataGroupRowDefValuesVd* GroupRowDefValues() const { return FGroupRowDefValues.get(); }
  void SetGroupRowDefValues(TGridDataGroupRowDefValuesVd* Value);
  TGridGroupDataTreeVd* GroupDataTree() const { return FGroupDataTree.get(); }

  TGridDataGroupLevelVd* GetActiveGroupLevels(rtl::Integer Index) const { return FActiveGroupLevels.at(Index); }
  TAxisBarVd* ActiveGroupColumns(rtl::Integer Index) const { return FActiveGroupColumns.at(Index); }
  rtl::Integer ActiveGroupLevelsCount() const { return static_cast<rtl::Integer>(FActiveGroupLevels.size()); }

  // The full group key of a record: each active level's key, then the view number.
  rtl::Variant GetKeyValueForViewRecNo(rtl::Integer ViewRecNo);
  // The same for the record being read, without starting a read of its own.
  rtl::Variant KeyOfRecordRead(rtl::Integer ViewRecNo);
  // The key values alone of the record being read, one per active level.
  void KeyValuesOfRecordRead(std::vector<rtl::Variant>& Values);
  // The stored fields that give every active level's key, in level order; false, and Fields
  // no use, where a level's key needs its record read.
  bool StoredKeyFields(std::vector<db::TField*>& Fields);
  // The full key of view record ViewRecNo made from its key fields' Values.
  rtl::Variant KeyOfValues(const std::vector<rtl::Variant>& Values, rtl::Integer ViewRecNo) const;
  const rtl::Variant& InsertingKeyValue() const { return FInsertingKeyValue; }
  void SetInsertingKeyValue(const rtl::Variant& KeyValue) { FInsertingKeyValue = KeyValue; }

  // Run by the levels collection whenever a level changed.
  void CheckActiveGroupLevelsChanged();
  // Tells the levels and grid-wide footers that the group font took new values.
  void RefreshChildFonts();

 private:
  TGridDataGroupsHostVd* FGrid;
  bool FActive = false;
  std::vector<TGridDataGroupLevelVd*> FActiveGroupLevels;
  std::vector<TAxisBarVd*> FActiveGroupColumns;
  TGroupingLookVd FLook;
  bool FColumsLoaded = false;
  bool FDefaultStateExpanded = false;
  rtl::Owned<TGridDataGroupFootersVd> FFooters;
  rtl::Owned<TGridDataGroupFootersDefValuesVd> FFootersDefValues;
  rtl::Owned<TGridGroupDataTreeVd> FGroupDataTree;
  rtl::Owned<TGridDataGroupLevelsVd> FGroupLevels;
  bool FGroupPanelVisible = false;
  rtl::Owned<TGridDataGroupRowDefValuesVd> FGroupRowDefValues;
  rtl::Variant FInsertingKeyValue;
  bool FShiftFolldataGroupRow = true;
  bool FDestroying = false;
};

}  // namespace vd
