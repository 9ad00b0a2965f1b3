/*
 * Binds the axis-grid grouping model to a data grid: each level takes its column from the grid,
 * and changes to levels or activity flow back as table events, relayout and repaint. A level
 * builds its key and texts from its column, then lets event handlers replace them. Column names
 * read from a stream wait as plain text until Loaded turns them into columns. Activity and
 * structure changes run inside the grid's DataSteps, and a flag held during that step tells that
 * the tree was just built. The free functions at the end answer layout questions and accept a null
 * grouping.
 */
#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/grouping/data_grouping.h"

#include "grids/axis/axis_grid_data_link.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace vd {

void TGroupRowParamsVd::Construct() {
  rtl::TObject::Construct();
  // SetFont copies into this object instead of replacing it, so the font has to exist before a
  // handler or the painter touches the params.
  FFont.reset(rtl::Create<gfx::TFont>());
}

void TGroupFooterParamsVd::Construct() {
  rtl::TObject::Construct();
  FFont.reset(rtl::Create<gfx::TFont>());
}

// --- The group panel's look.

void TDBGridVdGroupingPanelVd::Assign(rtl::TPersistent* Source) {
  if (auto* panel = dynamic_cast<TDBGridVdGroupingPanelVd*>(Source)) {
    // Copies the raw field, not Color(): a source left at clDefault stays clDefault here and goes
    // on following the style, instead of freezing the colour resolved at this moment.
    SetColor(panel->FColor);
    return;
  }
  rtl::TPersistent::Assign(Source);
}

// Resolves clDefault at each call, so a style change shows without touching the field. Without a
// grid or a style the button face colour stands in.
gfx::TColor TDBGridVdGroupingPanelVd::Color() const {
  if (FColor != gfx::clDefault) return FColor;
  TCustomDBGridVd* grid = FDataGroups != nullptr ? FDataGroups->DBGrid() : nullptr;
  if (grid == nullptr || grid->Style() == nullptr) return gfx::clBtnFace;
  return grid->Style()->GetGroupPanelColor(grid);
}

void TDBGridVdGroupingPanelVd::SetColor(gfx::TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  if (FDataGroups != nullptr && FDataGroups->DBGrid() != nullptr) FDataGroups->DBGrid()->Invalidate();
}

// --- A level.

TDBGridVdDataGroupsVd* TDBGridVdDataGroupLevelVd::DBGridDataGroups() const {
  // The checked cast gives null when the level's grouping is of another kind or absent; DBGrid()
  // passes that null on, which is why its callers test it.
  return dynamic_cast<TDBGridVdDataGroupsVd*>(DataGroups());
}

TCustomDBGridVd* TDBGridVdDataGroupLevelVd::DBGrid() const {
  TDBGridVdDataGroupsVd* groups = DBGridDataGroups();
  return groups != nullptr ? groups->DBGrid() : nullptr;
}

TColumnVd* TDBGridVdDataGroupLevelVd::Column() const {
  // The cast is unchecked and relies on SetColumn of this class accepting nothing but a TColumnVd.
  return static_cast<TColumnVd*>(TGridDataGroupLevelVd::Column());
}

void TDBGridVdDataGroupLevelVd::SetColumn(TColumnVd* Value) { TGridDataGroupLevelVd::SetColumn(Value); }

// A bound column answers with its present name, so a renamed column is followed; the kept text
// counts only while no column is bound.
rtl::String TDBGridVdDataGroupLevelVd::ColumnName() const {
  if (Column() != nullptr) return Column()->Name();
  return FColumnName;
}

void TDBGridVdDataGroupLevelVd::SetColumnName(const rtl::String& Value) {
  TCustomDBGridVd* grid = DBGrid();
  // With no grid there is nothing to search, and during loading the columns may not be complete
  // yet, so the name waits for Loaded.
  if (grid == nullptr || grid->ComponentState().Contains(rtl::csLoading)) {
    FColumnName = Value;
    return;
  }
  // Drops a name kept earlier, or ColumnName() would report it again once the level has no column.
  FColumnName.clear();
  SetColumn(grid->Columns()->FindColumnByName(Value));
}

void TDBGridVdDataGroupLevelVd::Loaded() {
  if (FColumnName.empty()) return;
  const rtl::String name = FColumnName;
  FColumnName.clear();
  TCustomDBGridVd* grid = DBGrid();
  SetColumn(grid != nullptr ? grid->Columns()->FindColumnByName(name) : nullptr);
}

void TDBGridVdDataGroupLevelVd::Assign(rtl::TPersistent* Source) {
  auto* level = dynamic_cast<TDBGridVdDataGroupLevelVd*>(Source);
  if (level == nullptr) {
    TGridDataGroupLevelVd::Assign(Source);
    return;
  }
  // Copies the parent flag rather than the inherited colour, so the target follows its own parent
  // and IsColorStored stays false for it; the font below works alike.
  if (level->ParentColor())
    SetParentColor(true);
  else
    SetColor(level->Color());
  if (level->ParentFont())
    SetParentFont(true);
  else
    SetFont(level->Font());
  SetSortOrder(level->SortOrder());
  SetRowHeightStored(level->RowHeightStored());
  // The height is copied only when the source stores one; otherwise the target keeps its number,
  // with the stored flag off. Row lines follow the same rule.
  if (level->RowHeightStored()) SetRowHeight(level->RowHeight());
  SetRowLinesStored(level->RowLinesStored());
  if (level->RowLinesStored()) SetRowLines(level->RowLines());
  FOnGetKeyValue = level->FOnGetKeyValue;
  FOnGetKeyValueAsText = level->FOnGetKeyValueAsText;
  FOnGetGroupRowText = level->FOnGetGroupRowText;
  // Last: binding the column may regroup, and the level is then complete.
  SetColumnName(level->ColumnName());
}

// The column speaks for all levels grouping by it, the level for itself: the level's event
// has the last word.
rtl::Variant TDBGridVdDataGroupLevelVd::GetKeyValue() {
  // The key passes through in order: the base value, then the column's handler, then the level's.
  // A level without a column returns the base value and fires neither.
  rtl::Variant key = TGridDataGroupLevelVd::GetKeyValue();
  TColumnVd* column = Column();
  if (column == nullptr) return key;
  CallGridHandler(DBGrid(), column->OnGroupGetKeyValue(), DBGrid(), column, key);
  CallGridHandler(DBGrid(), FOnGetKeyValue, DBGrid(), this, key);
  return key;
}

// The column's and the level's key handlers may give another key than the field's.
db::TField* TDBGridVdDataGroupLevelVd::StoredKeyField() {
  // Must test the same handlers that GetKeyValue calls: if a further one could change the key
  // there but were left out here, the field's value would be taken for a key that differs.
  if (FOnGetKeyValue || (Column() != nullptr && Column()->OnGroupGetKeyValue())) return nullptr;
  return TGridDataGroupLevelVd::StoredKeyField();
}

rtl::String TDBGridVdDataGroupLevelVd::GetKeyValueAsText(TGroupDataTreeNodeVd* GroupDataTreeNode) {
  TColumnVd* column = Column();
  if (column == nullptr) return rtl::VarToStr(GroupDataTreeNode->KeyValue());
  // The handlers receive the column's display text as the starting value and may replace it; the
  // node's key goes along for reference. Without a column the key itself is turned into text.
  rtl::String text = column->DisplayText();
  const rtl::Variant& key = GroupDataTreeNode->KeyValue();
  CallGridHandler(DBGrid(), column->OnGroupGetKeyValueAsText(), DBGrid(), column, GroupDataTreeNode, key, text);
  CallGridHandler(DBGrid(), FOnGetKeyValueAsText, DBGrid(), GroupDataTreeNode, key, text);
  return text;
}

// With a column titled City, a display value of Paris and a count of 3, the text is "City: Paris
// (3)". Without a column it is "Paris (3)" and no handler is called. The grid's handler runs
// first, so the level's can override it.
rtl::String TDBGridVdDataGroupLevelVd::GetGroupRowText(TGroupDataTreeNodeVd* GroupDataTreeNode) {
  TColumnVd* column = Column();
  rtl::String text;
  if (column != nullptr) text = column->Title()->Caption() + u": ";
  // Count() leaves the footer nodes out: the rows of the group are its subgroups or records.
  text += GroupDataTreeNode->DisplayValue() + u" (" + rtl::IntToStr(GroupDataTreeNode->Count()) + u")";
  if (column == nullptr) return text;
  TCustomDBGridVd* grid = DBGrid();
  if (grid != nullptr) grid->CallHandler(grid->OnDataGroupGetRowText(), grid, GroupDataTreeNode, text);
  CallGridHandler(grid, FOnGetGroupRowText, grid, GroupDataTreeNode, text);
  return text;
}

void TDBGridVdDataGroupLevelVd::Changed() {
  // Reaches the grid through the column, so a change to a level without a column repaints nothing.
  TCustomDBGridVd* grid = Column() != nullptr ? Column()->Grid() : nullptr;
  if (grid == nullptr) return;
  grid->Invalidate();
  grid->UpdateAllDataRowHeights();
}

// --- The groups.

void TDBGridVdDataGroupsVd::Construct() {
  TGridDataGroupsVd::Construct();
  // The panel keeps a plain pointer back to this grouping, which owns it and so outlives it.
  FGroupPanel.reset(rtl::Create<TDBGridVdGroupingPanelVd>(this));
}

TGridDataGroupLevelsVd* TDBGridVdDataGroupsVd::CreateGroupLevels() {
  // Naming the level class here is what makes the static casts in GroupLevel and ActiveGroupLevel
  // valid.
  return rtl::Create<TGridDataGroupLevelsVd>(this, TDBGridVdDataGroupLevelVd::StaticClass());
}

TDBGridVdDataGroupLevelVd* TDBGridVdDataGroupsVd::GroupLevel(rtl::Integer Index) const {
  return static_cast<TDBGridVdDataGroupLevelVd*>(GroupLevels()->Items(Index));
}

TDBGridVdDataGroupLevelVd* TDBGridVdDataGroupsVd::ActiveGroupLevel(rtl::Integer Index) const {
  return static_cast<TDBGridVdDataGroupLevelVd*>(GetActiveGroupLevels(Index));
}

bool TDBGridVdDataGroupsVd::RecordRowHeightReadsRecord() {
  // Without a grid the answer is the cautious one: the height may depend on the record.
  return FDBGrid == nullptr || FDBGrid->OptionsVd().Contains(dghAutoFitRowHeight) ||
         static_cast<bool>(FDBGrid->OnGetRowHeight());
}

// Does not ask for levels; IsGroupingWorksWithLevel adds that. The null tests come before the
// calls that need the grid and the link.
bool TDBGridVdDataGroupsVd::IsGroupingWorks() {
  return Active() && FDBGrid != nullptr && FDBGrid->HasIntMemTable() && FDBGrid->DataLink() != nullptr &&
         FDBGrid->DataLink()->Active();
}

// A designer would be told here that the dataset offers no in-memory table; no form designer
// runs in this program, so nothing is shown.
// Grouping switched on or off, or its levels changed, builds the tree: a step of the grid's,
// as the handlers it calls (row heights, keys, sort marking) may take the data away.
void TDBGridVdDataGroupsVd::ActiveChanged() {
  if (FDBGrid == nullptr) return;
  FDBGrid->DataSteps().Run([this] {
    // The table's change builds the tree over the whole table; the link's answer that
    // follows would only build the same tree again.
    const bool builds = FDBGrid->HasIntMemTable() && IsGroupingWorks() && GroupDataTree()->UpdateCount() == 0;
    if (FDBGrid->HasIntMemTable()) FDBGrid->HandleMemTableEvent(0, 4, 0);
    {
      // Or-ing keeps a flag that an enclosing step already set. With updates pending on the tree,
      // builds is false, so the link's answer is not told that the tree is fresh. The old value
      // returns at the end of the block, before StructureChanged runs handlers.
      rtl::TemporaryChange<bool> fresh(FTreeJustBuilt, FTreeJustBuilt || builds);
      FDBGrid->LinkActive(FDBGrid->DataLink()->Active());
    }
    StructureChanged();
  });
}

void TDBGridVdDataGroupsVd::ActiveGroupingStructChanged() {
  if (FDBGrid == nullptr) return;
  FDBGrid->DataSteps().Run([this] {
    FDBGrid->HandleMemTableEvent(0, 4, 0);
    StructureChanged();
  });
}

// Uses the grid unchecked: both callers have returned already when there is none. The panel is
// laid out first, so the handler sees it in its new shape.
void TDBGridVdDataGroupsVd::StructureChanged() {
  FDBGrid->RelayoutGroupPanel();
  FDBGrid->CallHandler(FDBGrid->OnActiveGroupingStructChanged(), FDBGrid);
}

void TDBGridVdDataGroupsVd::RebuildActiveGroupLevels() {
  TGridDataGroupsVd::RebuildActiveGroupLevels();
  // The base list is rebuilt in any case, but a grid being destroyed must not be asked for its
  // link, sort marks or panel.
  if (FDBGrid == nullptr || FDBGrid->ComponentState().Contains(rtl::csDestroying)) return;
  // The index points into the list just replaced and could now name another level or none.
  FHotLevelIndex = -1;
  if (FDBGrid->DataLink()->Active()) FDBGrid->SortMarkingChanged();
  // The panel shows every level with a column, also while grouping is off; when it is on,
  // the structure change that follows lays the panel out.
  if (!Active()) FDBGrid->RelayoutGroupPanel();
}

void TDBGridVdDataGroupsVd::LevelSortOrderChanged(rtl::Integer LevelIndex, TSortOrderVd SortOrder) {
  TGridDataGroupsVd::LevelSortOrderChanged(LevelIndex, SortOrder);
  if (FDBGrid != nullptr && FDBGrid->DataLink()->Active()) FDBGrid->SortMarkingChanged();
  // The box shows the level's order with its sort marker.
  if (FDBGrid != nullptr) FDBGrid->Invalidate();
}

void TDBGridVdDataGroupsVd::Changed() {
  if (FDBGrid == nullptr) return;
  FDBGrid->Invalidate();
  FDBGrid->UpdateAllDataRowHeights();
}

gfx::TColor TDBGridVdDataGroupsVd::DefaultFooterColor() {
  // The grid's column footer settings serve as the default for group footers, here and for the
  // font below; the base default applies when they are absent.
  if (FDBGrid == nullptr || FDBGrid->FooterParams() == nullptr) return TGridDataGroupsVd::DefaultFooterColor();
  return FDBGrid->FooterParams()->Color();
}

gfx::TFont* TDBGridVdDataGroupsVd::DefaultFooterFont() {
  if (FDBGrid == nullptr || FDBGrid->FooterParams() == nullptr) return TGridDataGroupsVd::DefaultFooterFont();
  return FDBGrid->FooterParams()->Font();
}

void TDBGridVdDataGroupsVd::ColumnRemoved(TColumnVd* Column) {
  // Runs through to the end because several levels may group by the same column. The levels stay
  // in the collection without a column.
  for (rtl::Integer i = 0; i < GroupLevels()->Count(); ++i)
    if (GroupLevel(i)->Column() == Column) GroupLevel(i)->SetColumn(nullptr);
}

void TDBGridVdDataGroupsVd::Loaded() {
  for (rtl::Integer i = 0; i < GroupLevels()->Count(); ++i) GroupLevel(i)->Loaded();
  ColumnsLoaded();
}

TGroupDataTreeNodeVd* TDBGridVdDataGroupsVd::CurDataNode() const {
  // IsGroupingWorks is a non-const virtual, hence the cast to call it from a const method.
  auto* self = const_cast<TDBGridVdDataGroupsVd*>(this);
  if (FDBGrid == nullptr || !self->IsGroupingWorks()) return nullptr;
  return FDBGrid->CurGroupDataNode();
}

bool GroupRowsShowing(TDBGridVdDataGroupsVd* Grouping) {
  // Levels alone are not enough: an empty visible list means there are no group rows to show.
  return Grouping != nullptr && Grouping->IsGroupingWorksWithLevel() &&
         Grouping->GroupDataTree()->FlatVisibleCount() > 0;
}

bool GroupedInstantReading(TDBGridVdDataGroupsVd* Grouping) {
  // Unlike GroupRowsShowing, this asks for no active level: a tree list with rows is read even
  // when nothing groups them.
  return Grouping != nullptr && Grouping->IsGroupingWorks() && Grouping->GroupDataTree()->FlatVisibleCount() > 0;
}

rtl::Integer GridGroupFooterRowCount(TDBGridVdDataGroupsVd* Grouping) {
  // Footers count only while grouping works: two visible footers give 2 rows, and 0 once grouping
  // is switched off.
  if (Grouping == nullptr || !Grouping->IsGroupingWorks()) return 0;
  return Grouping->Footers()->VisibleItemsCount();
}

}  // namespace vd
