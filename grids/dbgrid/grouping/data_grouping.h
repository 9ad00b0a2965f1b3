#pragma once
// The grid's grouping model, its levels, the look of its group panel, and the two records
// its grouping events fill. Grouping needs a dataset that offers an in-memory table; without
// one the rows stay plain, while the group panel still shows the levels that have a column.

#include <utility>

#include "components/grid/grid_types.h"
#include "grids/axis/grouping/grid_grouping.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/dbgrid/grouping/grouping_events.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/event.h"
#include "platform/rtl/object.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/variant.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;
class TDBGridVdDataGroupsVd;
class TDBGridVdDataGroupLevelVd;

// The look of the band above the titles where the levels show as boxes.
class TDBGridVdGroupingPanelVd : public rtl::TPersistent {
  RTL_CLASS(TDBGridVdGroupingPanelVd, rtl::TPersistent)
  RTL_PUBLISHED(TDBGridVdGroupingPanelVd, rtl::TPersistent, RTL_PROP(Color).Default(gfx::clDefault))
 public:
  explicit TDBGridVdGroupingPanelVd(TDBGridVdDataGroupsVd* ADataGroups) : FDataGroups(ADataGroups) {}
  void Assign(rtl::TPersistent* Source) override;
  [[nodiscard]] TDBGridVdDataGroupsVd* DataGroups() const { return FDataGroups; }
  // clDefault follows the grid style's group-panel colour.
  [[nodiscard]] gfx::TColor Color() const;
  void SetColor(gfx::TColor Value);

 private:
  TDBGridVdDataGroupsVd* FDataGroups;
  gfx::TColor FColor = gfx::clDefault;
};

// A level of the data grid's grouping: the column whose values group the rows, and how its group
// rows look.
class TDBGridVdDataGroupLevelVd : public TGridDataGroupLevelVd {
  RTL_CLASS(TDBGridVdDataGroupLevelVd, TGridDataGroupLevelVd)
  RTL_PUBLISHED(TDBGridVdDataGroupLevelVd, TGridDataGroupLevelVd,
                RTL_PROP(Color).Stored(&TDBGridVdDataGroupLevelVd::IsColorStored), RTL_PROP(ColumnName),
                RTL_PROP(Font).Stored(&TDBGridVdDataGroupLevelVd::IsFontStored), RTL_PROP(ParentColor).Default(true),
                RTL_PROP(ParentFont).Default(true), RTL_PROP(RowHeight).Default(0),
                RTL_PROP(RowHeightStored).Default(false), RTL_PROP(RowLines).Default(0),
                RTL_PROP(RowLinesStored).Default(false), RTL_PROP(SortOrder).Default(soAscVd))
 public:
  // A level in the grouping's level collection; made by its Add.
  explicit TDBGridVdDataGroupLevelVd(rtl::TCollection* Collection) : TGridDataGroupLevelVd(Collection) {}
  void Assign(rtl::TPersistent* Source) override;

  rtl::Variant GetKeyValue() override;
  db::TField* StoredKeyField() override;
  rtl::String GetKeyValueAsText(TGroupDataTreeNodeVd* GroupDataTreeNode) override;
  rtl::String GetGroupRowText(TGroupDataTreeNodeVd* GroupDataTreeNode) override;
  void Changed() override;

  // The grouping the level belongs to.
  [[nodiscard]] TDBGridVdDataGroupsVd* DBGridDataGroups() const;
  // The data grid of the grouping.
  [[nodiscard]] TCustomDBGridVd* DBGrid() const;
  // The column whose values group the rows; nil without one.
  [[nodiscard]] TColumnVd* Column() const;
  void SetColumn(TColumnVd* Value);
  // The column's name; while the grid loads, the name is only kept until Loaded binds it.
  [[nodiscard]] rtl::String ColumnName() const;
  void SetColumnName(const rtl::String& Value);
  // Binds the name a stream gave.
  void Loaded();

  // Whether the form stream stores the colour: the level set its own.
  bool IsColorStored() const { return !ParentColor(); }
  // Whether the form stream stores the font: the level set its own.
  bool IsFontStored() const { return !ParentFont(); }

  // Fired only for a level with a column.
  [[nodiscard]] const TDBGridVdGroupGetKeyValueEvent& OnGetKeyValue() const { return FOnGetKeyValue; }
  void SetOnGetKeyValue(TDBGridVdGroupGetKeyValueEvent Value) { FOnGetKeyValue = std::move(Value); }
  // Called for the text a group row shows for its key.
  [[nodiscard]] const TDBGridVdGroupGetKeyValueAsTextEvent& OnGetKeyValueAsText() const { return FOnGetKeyValueAsText; }
  void SetOnGetKeyValueAsText(TDBGridVdGroupGetKeyValueAsTextEvent Value) { FOnGetKeyValueAsText = std::move(Value); }
  // Called for the whole text of a group row.
  [[nodiscard]] const TDBGridVdGroupGetRowTextEvent& OnGetGroupRowText() const { return FOnGetGroupRowText; }
  void SetOnGetGroupRowText(TDBGridVdGroupGetRowTextEvent Value) { FOnGetGroupRowText = std::move(Value); }

 private:
  rtl::String FColumnName;
  TDBGridVdGroupGetKeyValueEvent FOnGetKeyValue;
  TDBGridVdGroupGetKeyValueAsTextEvent FOnGetKeyValueAsText;
  TDBGridVdGroupGetRowTextEvent FOnGetGroupRowText;
};

// The grid's grouping. Grouping needs a dataset that offers an in-memory table; without one
// the rows stay plain, while the group panel still shows every level that has a column.
class TDBGridVdDataGroupsVd : public TGridDataGroupsVd {
  RTL_CLASS(TDBGridVdDataGroupsVd, TGridDataGroupsVd)
  RTL_PUBLISHED(TDBGridVdDataGroupsVd, TGridDataGroupsVd, RTL_PROP(GroupPanel))
 public:
  // The grouping of AGrid; the grid makes it.
  TDBGridVdDataGroupsVd(TCustomDBGridVd* AGrid, TGridDataGroupsHostVd* AHost)
      : TGridDataGroupsVd(AHost), FDBGrid(AGrid) {}
  void Construct() override;

  // The data grid the grouping belongs to.
  [[nodiscard]] TCustomDBGridVd* DBGrid() const { return FDBGrid; }
  TGridDataGroupLevelsVd* CreateGroupLevels() override;
  bool IsGroupingWorks() override;
  // Only fitted rows and the grid's row-height handler look at the record.
  bool RecordRowHeightReadsRecord() override;
  // Whether rows are grouped (IsGroupingWorks) by at least one active level.
  [[nodiscard]] bool IsGroupingWorksWithLevel() { return IsGroupingWorks() && ActiveGroupLevelsCount() > 0; }
  void ActiveChanged() override;
  void ActiveGroupingStructChanged() override;
  void RebuildActiveGroupLevels() override;
  void LevelSortOrderChanged(rtl::Integer LevelIndex, TSortOrderVd SortOrder) override;
  void Changed() override;
  gfx::TColor DefaultFooterColor() override;
  gfx::TFont* DefaultFooterFont() override;
  // Every level grouping by Column loses it.
  virtual void ColumnRemoved(TColumnVd* Column);
  // Binds the level column names a stream gave, then the footers.
  void Loaded();

  // The level at Index, outermost first.
  [[nodiscard]] TDBGridVdDataGroupLevelVd* GroupLevel(rtl::Integer Index) const;
  // The level at Index among the active ones.
  [[nodiscard]] TDBGridVdDataGroupLevelVd* ActiveGroupLevel(rtl::Integer Index) const;
  // The band above the titles where the levels show as boxes.
  [[nodiscard]] TDBGridVdGroupingPanelVd* GroupPanel() const { return FGroupPanel.get(); }
  void SetGroupPanel(TDBGridVdGroupingPanelVd* Value) { FGroupPanel->Assign(Value); }
  // The band's top in client coordinates, as the panel layout placed it.
  [[nodiscard]] rtl::Integer Top() const { return FTop; }
  void SetTop(rtl::Integer Value) { FTop = Value; }
  // The band's box under the mouse, as an index among the active levels; -1 for none. The
  // grid's hot tracking keeps it, and a rebuild of the active levels forgets it.
  [[nodiscard]] rtl::Integer HotLevelIndex() const { return FHotLevelIndex; }
  void SetHotLevelIndex(rtl::Integer Value) { FHotLevelIndex = Value; }
  // The node of the grid's current row; nil while grouping does not work.
  [[nodiscard]] TGroupDataTreeNodeVd* CurDataNode() const;
  // Whether the group tree was just built over the whole table, within the step that built
  // it: a rebuild asked for in the same step would build the same tree again.
  [[nodiscard]] bool TreeJustBuilt() const { return FTreeJustBuilt; }
  void SetTreeJustBuilt(bool Value) { FTreeJustBuilt = Value; }

 private:
  // The steps both activity changes end with.
  void StructureChanged();

  TCustomDBGridVd* FDBGrid;
  rtl::Owned<TDBGridVdGroupingPanelVd> FGroupPanel;
  rtl::Integer FTop = 0;
  rtl::Integer FHotLevelIndex = -1;
  bool FTreeJustBuilt = false;
};

// Grouping shows group rows between the records: it works with levels and its tree has
// rows to show. False without a grouping, as while the grid is made or freed.
[[nodiscard]] bool GroupRowsShowing(TDBGridVdDataGroupsVd* Grouping);
// Whether the grid's rows are read as the group tree's flat list: grouping works and its
// list has rows. False without a grouping.
[[nodiscard]] bool GroupedInstantReading(TDBGridVdDataGroupsVd* Grouping);
// The grid-wide group footer rows above the column footers: the visible footers of a
// grouping that works; 0 without a grouping.
[[nodiscard]] rtl::Integer GridGroupFooterRowCount(TDBGridVdDataGroupsVd* Grouping);

// What the group-row event may change before a group row is painted.
class TGroupRowParamsVd : public rtl::TObject {
  RTL_CLASS(TGroupRowParamsVd, rtl::TObject)
 public:
  void Construct() override;
  [[nodiscard]] gfx::TColor Color() const { return FColor; }
  void SetColor(gfx::TColor Value) { FColor = Value; }
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] const rtl::String& GroupRowText() const { return FGroupRowText; }
  void SetGroupRowText(const rtl::String& Value) { FGroupRowText = Value; }
  [[nodiscard]] rtl::Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(rtl::Integer Value) { FImageIndex = Value; }
  [[nodiscard]] gfx::TCustomImageList* Images() const { return FImages; }
  void SetImages(gfx::TCustomImageList* Value) { FImages = Value; }
  [[nodiscard]] TGridDrawState State() const { return FState; }
  void SetState(TGridDrawState Value) { FState = Value; }

 private:
  gfx::TColor FColor = gfx::clWindow;
  rtl::Owned<gfx::TFont> FFont;
  rtl::String FGroupRowText;
  rtl::Integer FImageIndex = -1;
  gfx::TCustomImageList* FImages = nullptr;
  TGridDrawState FState;
};

// What the group-footer event may change before a group footer cell is painted.
class TGroupFooterParamsVd : public rtl::TObject {
  RTL_CLASS(TGroupFooterParamsVd, rtl::TObject)
 public:
  void Construct() override;
  [[nodiscard]] gfx::TColor Color() const { return FColor; }
  void SetColor(gfx::TColor Value) { FColor = Value; }
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] const rtl::String& Text() const { return FText; }
  void SetText(const rtl::String& Value) { FText = Value; }
  [[nodiscard]] TGridDrawState State() const { return FState; }
  void SetState(TGridDrawState Value) { FState = Value; }
  [[nodiscard]] const rtl::Variant& Value() const { return FValue; }
  void SetValue(const rtl::Variant& Value) { FValue = Value; }

 private:
  gfx::TColor FColor = gfx::clWindow;
  rtl::Owned<gfx::TFont> FFont;
  rtl::String FText;
  TGridDrawState FState;
  rtl::Variant FValue;
};

}  // namespace vd
