/*
 * Holds the definition of a grid's data grouping and passes its changes on to the tree of group
 * nodes and to the grid. A level's new column travels through the collection's Update to the
 * groups, which compare the levels with the list they last accepted and drop tree nodes from the
 * first difference on. Changed row heights, lines or footer placement rebuild the footers, while a
 * changed colour or font just repaints. Colours and fonts not set locally are fetched through
 * callbacks, from level to groups to grid. Group keys are read from the levels' fields at the
 * record the table currently stands on.
 */
#include "grids/axis/grouping/grid_grouping.h"

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope.h"

namespace vd {

// ---- look ----

TGroupingLookVd::TGroupingLookVd() : FFont(rtl::Create<gfx::TFont>()) {
  // From here on a change to the font object counts as the user's own and ends following the
  // parent, so code that copies a font in must mute this notice first.
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TGroupingLookVd::FontChanged));
}

TGroupingLookVd::~TGroupingLookVd() { rtl::Free(FFont); }

// The parent's colour is asked for at each call and not cached, so a recoloured parent shows up
// without any notice. FColor is the fallback while no callback is wired.
gfx::TColor TGroupingLookVd::Color() const {
  if (FParentColor && ParentColorOf) return ParentColorOf();
  return FColor;
}

// Setting a colour ends following the parent even when the value equals the one already held,
// which is why there is no early return for an equal value.
void TGroupingLookVd::SetColor(gfx::TColor Value) {
  FColor = Value;
  FParentColor = false;
  if (Changed) Changed();
}

// FColor is left alone, so turning the flag off brings back the last colour that was set here.
void TGroupingLookVd::SetParentColor(bool Value) {
  if (Value == FParentColor) return;
  FParentColor = Value;
  if (Changed) Changed();
}

// Catches up lazily: while following the parent, the copy is renewed when the two font handles
// differ. A caller can therefore trigger RefreshFont, and with it FontRefreshed, merely by asking
// for the font.
gfx::TFont* TGroupingLookVd::Font() {
  if (FParentFont) {
    gfx::TFont* parent = ParentFontOf ? ParentFontOf() : nullptr;
    if (parent != nullptr && parent != FFont && parent->Handle() != FFont->Handle()) RefreshFont();
  }
  return FFont;
}

void TGroupingLookVd::RefreshFont() {
  if (!FParentFont) return;
  gfx::TFont* parent = ParentFontOf ? ParentFontOf() : nullptr;
  if (parent == nullptr || parent == FFont) return;
  const rtl::TNotifyEvent notice = FFont->OnChange();
  // With the notice left on, the Assign below would run FontChanged, which clears FParentFont, and
  // the look would stop following its parent at the first refresh.
  FFont->SetOnChange(nullptr);
  auto restore = rtl::ScopeExit([&] { FFont->SetOnChange(notice); });
  FFont->Assign(parent);
  // Runs while this font's own notice is still muted, since the scope exit restores it at the end
  // of the method.
  if (FontRefreshed) FontRefreshed();
}

void TGroupingLookVd::SetParentFont(bool Value) {
  if (Value == FParentFont) return;
  FParentFont = Value;
  if (Value) RefreshFont();
  if (Changed) Changed();
}

void TGroupingLookVd::FontChanged(rtl::TObject*) {
  // The flag is cleared before the callbacks run, because a callback that asks for Font() would
  // otherwise copy the parent's font over the change just made.
  FParentFont = false;
  if (FontChangedOutside) FontChangedOutside();
  if (Changed) Changed();
}

// Copies the raw fields, so a source that follows its parent hands over the flag together with its
// last copied font. Changed is not called; repainting is left to the caller.
void TGroupingLookVd::AssignLook(TGroupingLookVd& Source) {
  FColor = Source.FColor;
  FParentColor = Source.FParentColor;
  const rtl::TNotifyEvent notice = FFont->OnChange();
  FFont->SetOnChange(nullptr);
  FFont->Assign(Source.FFont);
  FFont->SetOnChange(notice);
  // Comes after the font copy and with the notice back in place; the muted Assign has not touched
  // the flag, so the source's setting arrives as it was.
  FParentFont = Source.FParentFont;
}

// ---- levels collection ----

TGridDataGroupLevelVd* TGridDataGroupLevelsVd::Add() {
  return static_cast<TGridDataGroupLevelVd*>(rtl::TCollection::Add());
}

TGridDataGroupsHostVd* TGridDataGroupLevelsVd::Grid() const { return FDataGroups != nullptr ? FDataGroups->Grid() : nullptr; }

TGridDataGroupLevelVd* TGridDataGroupLevelsVd::Items(rtl::Integer Index) const {
  return static_cast<TGridDataGroupLevelVd*>(rtl::TCollection::Items(Index));
}

void TGridDataGroupLevelsVd::SetDataGroup(rtl::Integer Index, TGridDataGroupLevelVd* Value) { SetItems(Index, Value); }

void TGridDataGroupLevelsVd::Update(rtl::TCollectionItem* Item) {
  rtl::TCollection::Update(Item);
  // Levels leaving during the groups' destruction also end up here; the check must not run then,
  // as it would work on a tree that is being taken down.
  if (FDataGroups != nullptr && !FDataGroups->IsDestroying()) FDataGroups->CheckActiveGroupLevelsChanged();
}

rtl::TPersistent* TGridDataGroupLevelsVd::GetOwner() const { return FDataGroups; }

// ---- level ----

void TGridDataGroupLevelVd::Construct() {
  rtl::TCollectionItem::Construct();
  // The groups are looked up at each call instead of being captured, so the look copes with a
  // level that belongs to no groups and falls back to the window colour.
  FLook.ParentColorOf = [this] { return DataGroups() != nullptr ? DataGroups()->Color() : gfx::clWindow; };
  FLook.ParentFontOf = [this] { return DataGroups() != nullptr ? DataGroups()->Font() : nullptr; };
  FLook.Changed = [this] { Changed(); };
  FLook.RefreshFont();
  FFooters.reset(rtl::Create<TGridDataGroupFootersVd>(this, TGridDataGroupFooterVd::StaticClass()));
}

void TGridDataGroupLevelVd::Destroy() {
  // Each footer that goes asks its level for the groups, and the level must still be one
  // of them to answer.
  FFooters.reset();
  rtl::TCollectionItem::Destroy();
}

void TGridDataGroupLevelVd::Assign(rtl::TPersistent* Source) {
  auto* level = dynamic_cast<TGridDataGroupLevelVd*>(Source);
  if (level == nullptr) {
    rtl::TCollectionItem::Assign(Source);
    return;
  }
  // The settings are written straight to the fields, so no footer rebuild runs for each one. The
  // "stored" flags travel with their values; without them a copied level would confuse its own
  // values with the defaults.
  FLook.AssignLook(level->FLook);
  FSortOrder = level->FSortOrder;
  FFooterInGroupRow = level->FFooterInGroupRow;
  FFooterInGroupRowStored = level->FFooterInGroupRowStored;
  FRowHeight = level->FRowHeight;
  FRowHeightStored = level->FRowHeightStored;
  FRowLines = level->FRowLines;
  FRowLinesStored = level->FRowLinesStored;
  FParentFooters = level->FParentFooters;
  FFooters->Assign(level->FFooters.get());
  // The column goes last: setting it reports the item as changed, which may regroup the data, and
  // by then the level must carry its other settings.
  SetColumn(level->Column());
}

TGridDataGroupsVd* TGridDataGroupLevelVd::DataGroups() const {
  return GridDataGroupLevels() != nullptr ? GridDataGroupLevels()->DataGroup() : nullptr;
}

gfx::TColor TGridDataGroupLevelVd::DefaultFooterColor() {
  return DataGroups() != nullptr ? DataGroups()->DefaultFooterColor() : gfx::clWindow;
}

gfx::TFont* TGridDataGroupLevelVd::DefaultFooterFont() {
  return DataGroups() != nullptr ? DataGroups()->DefaultFooterFont() : nullptr;
}

// Repaints and nothing more. This name hides the collection item's own Changed, so code that means
// to notify the collection has to qualify the call, as SetColumn does.
void TGridDataGroupLevelVd::Changed() {
  if (DataGroups() != nullptr && DataGroups()->Grid() != nullptr) DataGroups()->Grid()->Invalidate();
}

rtl::Variant TGridDataGroupLevelVd::GetKeyValue() {
  // Null is also the answer for a level without a column, a column without a field and a dataset
  // that is closed, so callers get a key in each of these cases.
  rtl::Variant result = rtl::Variant::Null();
  if (OnGetKeyValue) {
    // The base level's event cannot hand a key back; the data grid's level passes one.
    OnGetKeyValue(this);
    return result;
  }
  if (FColumn == nullptr) return result;
  db::TField* field = FColumn->Field();
  if (field != nullptr && field->DataSet() != nullptr && field->DataSet()->Active()) result = field->Value();
  return result;
}

// Gives the field whose stored value is the key, or null when the key has to be obtained through
// GetKeyValue: an event is assigned, the field is not a plain data field, or its dataset is
// missing or closed.
db::TField* TGridDataGroupLevelVd::StoredKeyField() {
  if (OnGetKeyValue || FColumn == nullptr) return nullptr;
  db::TField* field = FColumn->Field();
  if (field == nullptr || field->FieldKind() != db::fkData || field->DataSet() == nullptr || !field->DataSet()->Active())
    return nullptr;
  return field;
}

rtl::String TGridDataGroupLevelVd::GetKeyValueAsText(TGroupDataTreeNodeVd* GroupDataTreeNode) {
  return rtl::VarToStr(GroupDataTreeNode->KeyValue());
}

void TGridDataGroupLevelVd::SetColumn(TAxisBarVd* Value) {
  if (Value == FColumn) return;
  FColumn = Value;
  // The notice leads to the collection's Update and from there to the comparison of active levels.
  // Giving a column to a level, or taking it away, is what makes the level join or leave the
  // grouping.
  rtl::TCollectionItem::Changed(false);
}

// The position among levels that have a column, not the index in the collection. With levels A, B
// and C where B has no column, C has collection index 2 but active index 1. A level that takes no
// part gives -1.
rtl::Integer TGridDataGroupLevelVd::ActiveIndex() const {
  TGridDataGroupsVd* groups = DataGroups();
  if (groups == nullptr) return -1;
  for (rtl::Integer i = 0; i < groups->ActiveGroupLevelsCount(); ++i)
    if (groups->GetActiveGroupLevels(i) == this) return i;
  return -1;
}

void TGridDataGroupLevelVd::SetSortOrder(TSortOrderVd Value) {
  if (Value == FSortOrder) return;
  FSortOrder = Value;
  // A level outside the active grouping just remembers the order, as there are no nodes of its own
  // to sort.
  const rtl::Integer p = ActiveIndex();
  if (p >= 0) DataGroups()->LevelSortOrderChanged(p, Value);
}

void TGridDataGroupLevelVd::StoredValueChanged() {
  if (DataGroups() != nullptr) DataGroups()->FooterStructureChanged();
}

// The pattern for the three row settings: a stored value wins, otherwise the groups' default is
// read at each call, so a later change of the default reaches the levels that store nothing.
bool TGridDataGroupLevelVd::FooterInGroupRow() const {
  if (FFooterInGroupRowStored) return FFooterInGroupRow;
  return DataGroups() != nullptr ? DataGroups()->GroupRowDefValues()->FooterInGroupRow() : false;
}

void TGridDataGroupLevelVd::SetFooterInGroupRow(bool Value) {
  if (FFooterInGroupRowStored && Value == FFooterInGroupRow) return;
  if (!FFooterInGroupRowStored) {
    FFooterInGroupRow = FooterInGroupRow();
    FFooterInGroupRowStored = true;
  }
  FFooterInGroupRow = Value;
  StoredValueChanged();
}

void TGridDataGroupLevelVd::SetFooterInGroupRowStored(bool Value) {
  if (Value == FFooterInGroupRowStored) return;
  FFooterInGroupRowStored = Value;
  FFooterInGroupRow = DataGroups() != nullptr ? DataGroups()->GroupRowDefValues()->FooterInGroupRow() : false;
}

rtl::Integer TGridDataGroupLevelVd::RowHeight() const {
  if (FRowHeightStored) return FRowHeight;
  return DataGroups() != nullptr ? DataGroups()->GroupRowDefValues()->RowHeight() : 0;
}

// Setting a value equal to the default still makes it the level's own. With a default of 18,
// SetRowHeight(18) stores 18, and raising the default to 24 later leaves this level at 18.
void TGridDataGroupLevelVd::SetRowHeight(rtl::Integer Value) {
  if (FRowHeightStored && Value == FRowHeight) return;
  if (!FRowHeightStored) {
    // Has to precede the flag: once FRowHeightStored is true, RowHeight() returns the field itself
    // instead of the default.
    FRowHeight = RowHeight();
    FRowHeightStored = true;
  }
  FRowHeight = Value;
  StoredValueChanged();
}

void TGridDataGroupLevelVd::SetRowHeightStored(bool Value) {
  if (Value == FRowHeightStored) return;
  FRowHeightStored = Value;
  // Turning the flag on starts from the present default, whatever the field held before. Turning
  // it off makes the getter ignore the field.
  FRowHeight = DataGroups() != nullptr ? DataGroups()->GroupRowDefValues()->RowHeight() : 0;
}

rtl::Integer TGridDataGroupLevelVd::RowLines() const {
  if (FRowLinesStored) return FRowLines;
  return DataGroups() != nullptr ? DataGroups()->GroupRowDefValues()->RowLines() : 0;
}

void TGridDataGroupLevelVd::SetRowLines(rtl::Integer Value) {
  if (FRowLinesStored && Value == FRowLines) return;
  if (!FRowLinesStored) {
    FRowLines = RowLines();
    FRowLinesStored = true;
  }
  FRowLines = Value;
  StoredValueChanged();
}

void TGridDataGroupLevelVd::SetRowLinesStored(bool Value) {
  if (Value == FRowLinesStored) return;
  FRowLinesStored = Value;
  FRowLines = DataGroups() != nullptr ? DataGroups()->GroupRowDefValues()->RowLines() : 0;
}

// Either the footers shared by the whole grouping or the level's own. Count and index access both
// go through here, so an index is valid just for the set chosen at that moment.
TGridDataGroupFootersVd* TGridDataGroupLevelVd::UsedFooters() const {
  if (FParentFooters && DataGroups() != nullptr) return DataGroups()->Footers();
  return FFooters.get();
}

rtl::Integer TGridDataGroupLevelVd::VisibleFootersCount() const { return UsedFooters()->Count(); }

TGridDataGroupFooterVd* TGridDataGroupLevelVd::GetVisibleFooter(rtl::Integer Index) const {
  return UsedFooters()->Items(Index);
}

void TGridDataGroupLevelVd::SetNodesExpanded(bool Value) {
  const rtl::Integer p = ActiveIndex();
  if (p < 0) return;
  TGridGroupDataTreeVd* tree = DataGroups()->GroupDataTree();
  {
    auto update = rtl::ScopedUpdate(*tree);
    // Tree levels lie one below the active index: the first active level, index 0, has its nodes
    // at tree level 1.
    for (TGroupDataTreeNodeVd* n = tree->GetFirstNodeAtLevel(p + 1); n != nullptr; n = tree->GetNextNodeAtLevel(n, p + 1))
      n->SetExpanded(Value);
  }
  // Done once, after the update scope has closed, so the flat list is built from the final
  // expanded states and not for every node.
  tree->RebuildFlatVisibleList();
}

// Builds names such as Grid1.DataGrouping['City']. Without a grid the first part is missing, and
// without a column or field name the bracketed part is.
rtl::String TGridDataGroupLevelVd::GetDisplayName() const {
  rtl::String name;
  if (GridDataGroupLevels() != nullptr && GridDataGroupLevels()->Grid() != nullptr)
    name = GridDataGroupLevels()->Grid()->GridName() + u".DataGrouping";
  if (FColumn != nullptr && !FColumn->FieldName().empty()) name += u"['" + FColumn->FieldName() + u"']";
  return name;
}

// ---- row defaults ----

void TGridGroupLinePenVd::Assign(rtl::TPersistent* Source) {
  if (auto* pen = dynamic_cast<TGridGroupLinePenVd*>(Source)) {
    SetColor(pen->Color());
    SetWidth(pen->Width());
    return;
  }
  rtl::TPersistent::Assign(Source);
}

void TGridGroupLinePenVd::SetColor(gfx::TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  // A line colour affects drawing alone, so a repaint is enough; the row defaults below go through
  // FooterStructureChanged instead.
  if (FOwner != nullptr && FOwner->DataGroups() != nullptr) FOwner->DataGroups()->Changed();
}

void TGridGroupLinePenVd::SetWidth(rtl::Integer Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  if (FOwner != nullptr && FOwner->DataGroups() != nullptr) FOwner->DataGroups()->Changed();
}

void TGridDataGroupRowDefValuesVd::Construct() {
  rtl::TPersistent::Construct();
  FBottomLine.reset(rtl::Create<TGridGroupLinePenVd>(this));
}

void TGridDataGroupRowDefValuesVd::Assign(rtl::TPersistent* Source) {
  if (auto* defs = dynamic_cast<TGridDataGroupRowDefValuesVd*>(Source)) {
    // Each setter reacts by itself, so up to three footer rebuilds can follow from one Assign;
    // equal values cause none.
    SetFooterInGroupRow(defs->FooterInGroupRow());
    SetRowHeight(defs->RowHeight());
    SetRowLines(defs->RowLines());
    FBottomLine->Assign(defs->BottomLine());
    return;
  }
  rtl::TPersistent::Assign(Source);
}

void TGridDataGroupRowDefValuesVd::SetFooterInGroupRow(bool Value) {
  if (Value == FFooterInGroupRow) return;
  FFooterInGroupRow = Value;
  if (FDataGroups != nullptr) FDataGroups->FooterStructureChanged();
}

void TGridDataGroupRowDefValuesVd::SetRowHeight(rtl::Integer Value) {
  if (Value == FRowHeight) return;
  FRowHeight = Value;
  if (FDataGroups != nullptr) FDataGroups->FooterStructureChanged();
}

void TGridDataGroupRowDefValuesVd::SetRowLines(rtl::Integer Value) {
  if (Value == FRowLines) return;
  FRowLines = Value;
  if (FDataGroups != nullptr) FDataGroups->FooterStructureChanged();
}

// ---- groups ----

void TGridDataGroupsVd::Construct() {
  rtl::TPersistent::Construct();
  // The defaults exist before the levels, and the tree after them. Notices that arrive in between
  // are harmless because the handlers test for a missing tree and return.
  FFootersDefValues.reset(rtl::Create<TGridDataGroupFootersDefValuesVd>(this));
  FGroupRowDefValues.reset(rtl::Create<TGridDataGroupRowDefValuesVd>(this));
  FGroupLevels.reset(CreateGroupLevels());
  FGroupDataTree.reset(rtl::Create<TGridGroupDataTreeVd>(this, TGroupDataTreeNodeVd::StaticClass()));
  FFooters.reset(rtl::Create<TGridDataGroupFootersVd>(this, TGridDataGroupFooterVd::StaticClass()));
  FLook.ParentColorOf = [this] { return DefaultColor(); };
  FLook.ParentFontOf = [this] { return DefaultFont(); };
  FLook.Changed = [this] { Changed(); };
  // Levels and footers hold copies of this font, so both a refresh from the grid and a direct
  // change have to be pushed down to them.
  FLook.FontRefreshed = [this] { RefreshChildFonts(); };
  FLook.FontChangedOutside = [this] { RefreshChildFonts(); };
  // Must follow the wiring and the creation of levels and footers, since a refresh calls
  // RefreshChildFonts, which walks both.
  FLook.RefreshFont();
}

void TGridDataGroupsVd::Destroy() {
  // Set first, because the steps below set off notices; Update, FooterStructureChanged and
  // FooterValuesChanged all test it and then do nothing.
  FDestroying = true;
  if (FGroupDataTree != nullptr) FGroupDataTree->Clear();
  // Levels and footers ask the groups, while they go, whether the groups are going too:
  // they go while the groups can answer, in the order they were made.
  FGroupLevels.reset();
  FGroupDataTree.reset();
  FFooters.reset();
  rtl::TPersistent::Destroy();
}

void TGridDataGroupsVd::Assign(rtl::TPersistent* Source) {
  if (auto* groups = dynamic_cast<TGridDataGroupsVd*>(Source)) {
    // The active flag is set ahead of the levels, so the check that the new levels set off already
    // sees it. Footers, row defaults and look are not carried over by this Assign.
    SetActive(groups->Active());
    SetGroupLevels(groups->GroupLevels());
    SetGroupPanelVisible(groups->GroupPanelVisible());
    return;
  }
  rtl::TPersistent::Assign(Source);
}

TGridDataGroupLevelsVd* TGridDataGroupsVd::CreateGroupLevels() {
  return rtl::Create<TGridDataGroupLevelsVd>(this, TGridDataGroupLevelVd::StaticClass());
}

gfx::TColor TGridDataGroupsVd::DefaultColor() {
  if (FGrid != nullptr) return FGrid->Color();
  // While the look follows its parent, its Color() calls back into this method, so asking it here
  // without a grid would recurse without end. The window colour breaks that circle.
  return FLook.ParentColor() ? gfx::clWindow : FLook.Color();
}

gfx::TFont* TGridDataGroupsVd::DefaultFont() { return FGrid != nullptr ? FGrid->Font() : nullptr; }

void TGridDataGroupsVd::Changed() {
  if (FGrid != nullptr) FGrid->Invalidate();
}

// May be called for every child without harm: one with a font of its own returns from RefreshFont
// at once.
void TGridDataGroupsVd::RefreshChildFonts() {
  if (FGroupLevels != nullptr)
    for (rtl::Integer i = 0; i < FGroupLevels->Count(); ++i) FGroupLevels->Items(i)->RefreshFont();
  if (FFooters != nullptr)
    for (rtl::Integer i = 0; i < FFooters->Count(); ++i) FFooters->Items(i)->RefreshFont();
}

bool TGridDataGroupsVd::IsFootersStored() const { return FFooters->Count() > 0; }
bool TGridDataGroupsVd::IsGroupLevelsStored() const { return FGroupLevels->Count() > 0; }

void TGridDataGroupsVd::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  ActiveChanged();
}

void TGridDataGroupsVd::SetGroupPanelVisible(bool Value) {
  if (Value == FGroupPanelVisible) return;
  FGroupPanelVisible = Value;
  if (FGrid != nullptr) FGrid->RelayoutGroupPanel();
}

void TGridDataGroupsVd::SetShiftFolldataGroupRow(bool Value) {
  if (Value == FShiftFolldataGroupRow) return;
  FShiftFolldataGroupRow = Value;
  if (FGrid != nullptr) FGrid->LayoutChanged();
}

void TGridDataGroupsVd::SetFooters(TGridDataGroupFootersVd* Value) { FFooters->Assign(Value); }
void TGridDataGroupsVd::SetFootersDefValues(TGridDataGroupFootersDefValuesVd* Value) { FFootersDefValues->Assign(Value); }
void TGridDataGroupsVd::SetGroupLevels(TGridDataGroupLevelsVd* Value) { FGroupLevels->Assign(Value); }
void TGridDataGroupsVd::SetGroupRowDefValues(TGridDataGroupRowDefValuesVd* Value) { FGroupRowDefValues->Assign(Value); }

// Keeps two lists of equal length, the levels that have a column and the column each had at this
// moment. The second list is what later reveals that the same level has been given another column.
void TGridDataGroupsVd::RebuildActiveGroupLevels() {
  FActiveGroupLevels.clear();
  FActiveGroupColumns.clear();
  for (rtl::Integer i = 0; i < FGroupLevels->Count(); ++i) {
    TGridDataGroupLevelVd* level = FGroupLevels->Items(i);
    if (level->Column() == nullptr) continue;
    FActiveGroupLevels.push_back(level);
    FActiveGroupColumns.push_back(level->Column());
  }
}

void TGridDataGroupsVd::CheckActiveGroupLevelsChanged() {
  // Notices can come while the groups are still being built or already taken down, when one of the
  // two is missing.
  if (FGroupLevels == nullptr || FGroupDataTree == nullptr) return;
  // Counts the leading active levels that are unchanged. If A, B and C are active and B gets
  // another column, the loop stops with j = 1.
  rtl::Integer j = 0;
  bool differs = false;
  for (rtl::Integer i = 0; i < FGroupLevels->Count(); ++i) {
    TGridDataGroupLevelVd* level = FGroupLevels->Items(i);
    if (level->Column() == nullptr) continue;
    if (j >= ActiveGroupLevelsCount() || FActiveGroupLevels[static_cast<size_t>(j)] != level ||
        FActiveGroupColumns[static_cast<size_t>(j)] != level->Column()) {
      differs = true;
      break;
    }
    ++j;
  }
  // The count matters as well: when the last of three levels loses its column, the loop finds no
  // difference but ends with j = 2 against 3 active levels.
  if (!differs && j == ActiveGroupLevelsCount()) return;
  // The rebuild tells the program (its sort marking), whose handler may take the data away:
  // the change is a step of the grid's, and the table's change of structure is ended only
  // on a table still there.
  const auto change = [&] {
    // The unchanged prefix of j levels sets the limit passed on: j = 1 gives 2, the tree level of
    // the first changed group level. This happens before the list is rebuilt, while the active
    // levels still match the nodes.
    FGroupDataTree->DeleteRecordNodesUpToLevel(j + 1);
    {
      auto update = rtl::ScopedUpdate(*FGroupDataTree);
      IMemTableVd* table = FGrid != nullptr && FGrid->HasIntMemTable() ? FGrid->IntMemTable() : nullptr;
      if (table != nullptr) table->BeginDataGroupingStructChange();
      // Declared after the tree's update scope, so it runs first on the way out: the table ends
      // its structural change before the tree's update closes, even when the rebuild throws.
      auto endTable = rtl::ScopeExit([&] {
        if (table != nullptr && !FGrid->DataSetGone()) table->EndDataGroupingStructChange(true);
      });
      RebuildActiveGroupLevels();
    }
    // Stands outside the block so that the regrouping starts when both the table's change and the
    // tree's update are finished.
    if (Active()) ActiveGroupingStructChanged();
  };
  TDataStepsVd* steps = DataStepsOfGrid();
  if (steps == nullptr) return change();
  steps->Run(change);
}

void TGridDataGroupsVd::LevelSortOrderChanged(rtl::Integer LevelIndex, TSortOrderVd SortOrder) {
  // LevelIndex counts active levels, as ActiveIndex gives it, not positions in the collection.
  FGroupDataTree->ResortLevel(LevelIndex, SortOrder);
}

void TGridDataGroupsVd::ColumnsLoaded() {
  FColumsLoaded = true;
  rtl::TCollection* columns = FGrid != nullptr ? FGrid->Columns() : nullptr;
  if (columns == nullptr) return;
  for (rtl::Integer f = 0; f < FFooters->Count(); ++f) {
    TGridDataGroupFooterColumnItemsVd* items = FFooters->Items(f)->ColumnItems();
    // Items and columns are paired by position, and the shorter list decides: 3 items against 5
    // columns bind the first 3 and leave the other columns without an item.
    for (rtl::Integer i = 0; i < items->Count() && i < columns->Count(); ++i)
      items->Items(i)->BindColumn(static_cast<TAxisBarVd*>(columns->Items(i)));
  }
}

void TGridDataGroupsVd::ColumnsChanged() {
  // Before ColumnsLoaded has bound the loaded items to their columns, matching them against the
  // column list would be premature.
  if (!FColumsLoaded || !Active() || FGrid == nullptr) return;
  bool changed = false;
  for (rtl::Integer f = 0; f < FFooters->Count(); ++f)
    if (FFooters->Items(f)->UpdateColumnItems(FGrid->Columns())) changed = true;
  if (changed) RunAsDataStep([this] { FGroupDataTree->RebuildFooters(); });
}

// The footers rebuilt recalculate their values through the program's handlers.
void TGridDataGroupsVd::FooterStructureChanged() {
  // Setters of the row defaults can arrive here before the tree exists, and footers going away can
  // do so during destruction.
  if (FDestroying || FGroupDataTree == nullptr) return;
  RunAsDataStep([this] { FGroupDataTree->RebuildFooters(); });
}

void TGridDataGroupsVd::FooterValuesChanged() {
  if (FDestroying || !IsGroupingWorks()) return;
  RunAsDataStep([this] {
    // The footer rows stay as they are and just get new values; the row heights follow afterwards,
    // when the new values are in place.
    FGroupDataTree->RecalculateFootersValues();
    FGroupDataTree->UpdateAllDataRowHeights();
  });
}

// A walk the program's own call begins (a footer's value type set, a footer added) calls the
// program's handlers for every group, which may take the data away: it is a step of the
// grid's, ended there, and the grid is drawn again as it then stands.
void TGridDataGroupsVd::RunAsDataStep(const std::function<void()>& Body) {
  TDataStepsVd* steps = DataStepsOfGrid();
  if (steps == nullptr) return Body();
  steps->Run(Body, [this] {
    if (FGrid != nullptr) FGrid->Invalidate();
  });
}

rtl::Variant TGridDataGroupsVd::KeyOfRecordRead(rtl::Integer ViewRecNo) {
  const rtl::Integer n = ActiveGroupLevelsCount();
  // The bounds are inclusive, so there are n + 1 elements: one key per active level and the view
  // record number last. Two levels with keys Paris and 2024 at record 7 give [Paris, 2024, 7]. The
  // table must already stand on that record, because the keys come from its fields.
  rtl::Variant key = rtl::VarArrayCreate({0, n}, rtl::varVariant);
  for (rtl::Integer i = 0; i < n; ++i) key.SetElement(i, FActiveGroupLevels[static_cast<size_t>(i)]->GetKeyValue());
  key.SetElement(n, rtl::Variant(ViewRecNo));
  return key;
}

// Takes the keys alone, without the record number, so that KeyOfValues can build the full key
// later when the table no longer stands on the record.
void TGridDataGroupsVd::KeyValuesOfRecordRead(std::vector<rtl::Variant>& Values) {
  Values.clear();
  for (TGridDataGroupLevelVd* level : FActiveGroupLevels) Values.push_back(level->GetKeyValue());
}

bool TGridDataGroupsVd::StoredKeyFields(std::vector<db::TField*>& Fields) {
  Fields.clear();
  for (TGridDataGroupLevelVd* level : FActiveGroupLevels) {
    db::TField* field = level->StoredKeyField();
    // One level without a stored field rules out the whole set. Fields then holds just the levels
    // before it, so a caller must not use the list after false. With no active levels the result
    // is true and the list empty.
    if (field == nullptr) return false;
    Fields.push_back(field);
  }
  return true;
}

rtl::Variant TGridDataGroupsVd::KeyOfValues(const std::vector<rtl::Variant>& Values, rtl::Integer ViewRecNo) const {
  const rtl::Integer n = ActiveGroupLevelsCount();
  rtl::Variant key = rtl::VarArrayCreate({0, n}, rtl::varVariant);
  // Values needs an entry for each active level, in the same order; at() throws if there are
  // fewer, for instance when the levels have changed since the values were read.
  for (rtl::Integer i = 0; i < n; ++i) key.SetElement(i, Values.at(static_cast<size_t>(i)));
  key.SetElement(n, rtl::Variant(ViewRecNo));
  return key;
}

rtl::Variant TGridDataGroupsVd::GetKeyValueForViewRecNo(rtl::Integer ViewRecNo) {
  IMemTableVd* table = FGrid->IntMemTable();
  // If the table already stands on the record, its fields can be read directly and no reading
  // needs to be opened. The grid and its table must exist when this is called.
  if (table->GetCurrentViewRecNo() == ViewRecNo) return KeyOfRecordRead(ViewRecNo);
  table->BeginRecordReading(ViewRecNo);
  // Ends the reading also when a key event or a field throws, so the table does not stay on the
  // borrowed record.
  auto end = rtl::ScopeExit([&] { table->EndRecordReading(); });
  return KeyOfRecordRead(ViewRecNo);
}

}  // namespace vd
