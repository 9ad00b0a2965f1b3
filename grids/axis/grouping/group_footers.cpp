/*
 * Computes and formats the summary cells of footers and carries setting changes up to the owning
 * groups. AggregateValue folds one record at a time into a variant held by the caller,
 * FinalizeValue turns that running state into the result, and ConvertToDisplayText makes the cell
 * text; in each step the grid may supply its own answer first. Flags that are not stored locally
 * are looked up from item to footer to the shared defaults. Notifications also travel upward:
 * Changed for settings, ValuesChanged when the computed values are affected, VisibleFootersChanged
 * when the set of shown rows may differ.
 */
#include "grids/axis/grouping/group_footers.h"

#include "components/tools/data/field_text.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "platform/db/fields.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace vd {

// ---- footers collection ----

TGridDataGroupFooterVd* TGridDataGroupFootersVd::Add() {
  return static_cast<TGridDataGroupFooterVd*>(rtl::TCollection::Add());
}

TGridDataGroupFooterVd* TGridDataGroupFootersVd::Items(rtl::Integer Index) const {
  return static_cast<TGridDataGroupFooterVd*>(rtl::TCollection::Items(Index));
}

void TGridDataGroupFootersVd::SetFooter(rtl::Integer Index, TGridDataGroupFooterVd* Value) { SetItems(Index, Value); }

// Null means the footers do not belong to a level, which is how callers tell a level's own footers
// from the grid-wide ones.
TGridDataGroupLevelVd* TGridDataGroupFootersVd::GroupLevel() const { return dynamic_cast<TGridDataGroupLevelVd*>(FOwner); }

TGridDataGroupsVd* TGridDataGroupFootersVd::Groups() const { return dynamic_cast<TGridDataGroupsVd*>(FOwner); }

// Reaches the groups from either kind of owner: directly for grid-wide footers, through the level
// for a level's footers. The result can be null, so callers have to check it.
TGridDataGroupsVd* TGridDataGroupFootersVd::GetMasterGroups() const {
  if (TGridDataGroupsVd* groups = Groups()) return groups;
  if (TGridDataGroupLevelVd* level = GroupLevel()) return level->DataGroups();
  return nullptr;
}

TGridDataGroupsHostVd* TGridDataGroupFootersVd::Grid() const {
  TGridDataGroupsVd* groups = GetMasterGroups();
  return groups != nullptr ? groups->Grid() : nullptr;
}

// When a level owns the footers, only that level is told; the groups are called directly just for
// the grid-wide footers.
void TGridDataGroupFootersVd::Changed() {
  if (TGridDataGroupLevelVd* level = GroupLevel())
    level->Changed();
  else if (TGridDataGroupsVd* groups = Groups())
    groups->Changed();
}

void TGridDataGroupFootersVd::ValuesChanged() {
  if (TGridDataGroupsVd* groups = GetMasterGroups()) groups->FooterValuesChanged();
}

// Rebuilds the list from scratch in collection order, so it must run after a footer is added,
// removed, shown or hidden. With three footers of which the second is hidden, VisibleItems(1) is
// the footer at collection index 2.
void TGridDataGroupFootersVd::VisibleFootersChanged() {
  FVisibleFooters.clear();
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (Items(i)->Visible()) FVisibleFooters.push_back(Items(i));
  // The groups are told last, so anything they read back through VisibleItems is already the new
  // list.
  if (TGridDataGroupsVd* groups = GetMasterGroups()) groups->FooterStructureChanged();
}

// ---- column items collection ----

TGridDataGroupFooterColumnItemVd* TGridDataGroupFooterColumnItemsVd::Add() {
  return static_cast<TGridDataGroupFooterColumnItemVd*>(rtl::TCollection::Add());
}

TGridDataGroupFooterColumnItemVd* TGridDataGroupFooterColumnItemsVd::Items(rtl::Integer Index) const {
  return static_cast<TGridDataGroupFooterColumnItemVd*>(rtl::TCollection::Items(Index));
}

void TGridDataGroupFooterColumnItemsVd::SetItem(rtl::Integer Index, TGridDataGroupFooterColumnItemVd* Value) {
  SetItems(Index, Value);
}

// Matches by column address, not by field name, so two columns on the same field keep separate
// items. Gives -1 when no item is bound to the column.
rtl::Integer TGridDataGroupFooterColumnItemsVd::ItemIndexByColumn(const TAxisBarVd* Column) const {
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (Items(i)->Column() == Column) return i;
  return -1;
}

// Copies settings by position and neither adds nor removes items, since items exist one per grid
// column. With two source items and three here, the third keeps its settings. The column bindings
// of the existing items stay as they are, because the item's Assign does not touch them.
void TGridDataGroupFooterColumnItemsVd::Assign(rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TGridDataGroupFooterColumnItemsVd*>(Source);
  if (source == nullptr) {
    rtl::TCollection::Assign(Source);
    return;
  }
  // Held until the method returns, so the whole copy runs inside one update of the collection.
  auto update = rtl::ScopedUpdate(*this);
  for (rtl::Integer i = 0; i < source->Count(); ++i) Items(i)->Assign(source->Items(i));
}

void TGridDataGroupFooterColumnItemsVd::ValuesChanged() {
  if (FOwner != nullptr) FOwner->ValuesChanged();
}

rtl::TPersistent* TGridDataGroupFooterColumnItemsVd::GetOwner() const { return FOwner; }

// ---- footer ----

void TGridDataGroupFooterVd::Construct() {
  rtl::TCollectionItem::Construct();
  // Created before the look is set up, because the FontRefreshed hook below walks this collection.
  FColumnItems.reset(rtl::Create<TGridDataGroupFooterColumnItemsVd>(this, TGridDataGroupFooterColumnItemVd::StaticClass()));
  // The parent is looked up on each call instead of being remembered: a level's default for a
  // level's footer, the groups' default for a grid-wide one, and the plain window color when there
  // is no such owner.
  FLook.ParentColorOf = [this] {
    TGridDataGroupFootersVd* footers = FootersCollection();
    if (footers == nullptr) return gfx::clWindow;
    if (TGridDataGroupLevelVd* level = footers->GroupLevel()) return level->DefaultFooterColor();
    return footers->Groups() != nullptr ? footers->Groups()->DefaultFooterColor() : gfx::clWindow;
  };
  // The return type is spelled out because the lambda returns both nullptr and a font pointer,
  // from which the compiler could not deduce a single type.
  FLook.ParentFontOf = [this]() -> gfx::TFont* {
    TGridDataGroupFootersVd* footers = FootersCollection();
    if (footers == nullptr) return nullptr;
    if (TGridDataGroupLevelVd* level = footers->GroupLevel()) return level->DefaultFooterFont();
    return footers->Groups() != nullptr ? footers->Groups()->DefaultFooterFont() : nullptr;
  };
  FLook.Changed = [this] { Changed(); };
  // Column items take their parent font from this footer, so a refresh here has to be passed down
  // to each of them.
  FLook.FontRefreshed = [this] {
    for (rtl::Integer i = 0; i < FColumnItems->Count(); ++i) FColumnItems->Items(i)->RefreshFont();
  };
  FLook.FontChangedOutside = FLook.FontRefreshed;
  FLook.RefreshFont();
  TGridDataGroupFootersVd* footers = FootersCollection();
  TGridDataGroupsHostVd* grid = footers != nullptr ? footers->Grid() : nullptr;
  // While the grid is loading, or has no columns yet, the footer starts without column items; a
  // later UpdateColumnItems call has to create them.
  if (grid != nullptr && !grid->IsLoading() && grid->Columns() != nullptr) UpdateColumnItems(grid->Columns());
  if (footers != nullptr) footers->VisibleFootersChanged();
}

void TGridDataGroupFooterVd::Destroy() {
  // Fetched before the inherited Destroy, after which the item may no longer know its collection.
  TGridDataGroupFootersVd* footers = FootersCollection();
  rtl::TCollectionItem::Destroy();
  TGridDataGroupsVd* groups = footers != nullptr ? footers->GetMasterGroups() : nullptr;
  // The visible list holds plain pointers, so it is rebuilt once this footer has left the
  // collection; otherwise it could keep a pointer to a dead footer. When the groups themselves are
  // being destroyed the rebuild and its notification are skipped.
  if (footers != nullptr && (groups == nullptr || !groups->IsDestroying())) footers->VisibleFootersChanged();
}

void TGridDataGroupFooterVd::Assign(rtl::TPersistent* Source) {
  auto* footer = dynamic_cast<TGridDataGroupFooterVd*>(Source);
  if (footer == nullptr) {
    rtl::TCollectionItem::Assign(Source);
    return;
  }
  FLook.AssignLook(footer->FLook);
  FColumnItems->Assign(footer->ColumnItems());
  // The flags are copied straight into the fields together with their stored marks, so a value
  // that follows the default in the source goes on following the default here. Using the setters
  // would pin it.
  FShowFunctionName = footer->FShowFunctionName;
  FShowFunctionNameStored = footer->FShowFunctionNameStored;
  FRunTimeCustomizable = footer->FRunTimeCustomizable;
  FRunTimeCustomizableStored = footer->FRunTimeCustomizableStored;
  // Goes through the setter because a change of visibility must also rebuild the collection's
  // visible list.
  SetVisible(footer->Visible());
  Changed();
}

void TGridDataGroupFooterVd::RefreshFont() { FLook.RefreshFont(); }

bool TGridDataGroupFooterVd::UpdateColumnItems(rtl::TCollection* Columns) {
  bool changed = false;
  // Compares addresses only and never looks inside the column, so it can be asked about a pointer
  // that has already left the list.
  auto hasColumn = [&](const TAxisBarVd* column) {
    for (rtl::Integer c = 0; c < Columns->Count(); ++c)
      if (Columns->Items(c) == column) return true;
    return false;
  };
  // Runs from the end, since deleting an item shifts the ones after it: going forward, deleting
  // item 1 would move item 2 into its place and the loop would step over it.
  for (rtl::Integer i = FColumnItems->Count() - 1; i >= 0; --i)
    if (!hasColumn(FColumnItems->Items(i)->Column())) FColumnItems->Delete(i);
  for (rtl::Integer i = 0; i < Columns->Count(); ++i) {
    auto* column = static_cast<TAxisBarVd*>(Columns->Items(i));
    const rtl::Integer at = FColumnItems->ItemIndexByColumn(column);
    // The item already stands at its column's place, so only the remembered field name can be out
    // of date.
    if (at == i) {
      TGridDataGroupFooterColumnItemVd* item = FColumnItems->Items(i);
      if (item->FieldName() != column->FieldName()) {
        item->SetFieldName(column->FieldName());
        changed = true;
      }
    } else if (at < 0) {
      FColumnItems->Add()->BindColumn(column);
      changed = true;
    } else {
      // The existing item is moved instead of being replaced, which keeps the settings made on it.
      FColumnItems->Items(at)->SetIndex(i);
      changed = true;
    }
  }
  return changed;
}

void TGridDataGroupFooterVd::Changed() {
  if (FootersCollection() != nullptr) FootersCollection()->Changed();
}

void TGridDataGroupFooterVd::ValuesChanged() {
  if (FootersCollection() != nullptr) FootersCollection()->ValuesChanged();
}

// Read from the groups' shared defaults, for a level's footers as well; false when no groups can
// be reached.
bool TGridDataGroupFooterVd::DefaultShowFunctionName() {
  TGridDataGroupsVd* groups = FootersCollection() != nullptr ? FootersCollection()->GetMasterGroups() : nullptr;
  return groups != nullptr ? groups->FootersDefValues()->ShowFunctionName() : false;
}

bool TGridDataGroupFooterVd::DefaultRunTimeCustomizable() {
  TGridDataGroupsVd* groups = FootersCollection() != nullptr ? FootersCollection()->GetMasterGroups() : nullptr;
  return groups != nullptr ? groups->FootersDefValues()->RunTimeCustomizable() : false;
}

void TGridDataGroupFooterVd::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  if (FootersCollection() != nullptr) FootersCollection()->VisibleFootersChanged();
}

bool TGridDataGroupFooterVd::ShowFunctionName() {
  return FShowFunctionNameStored ? FShowFunctionName : DefaultShowFunctionName();
}

void TGridDataGroupFooterVd::SetShowFunctionName(bool Value) {
  // Equal values are skipped only when already stored. Setting true while the default is true
  // still stores it, so the footer no longer follows later changes of the default.
  if (FShowFunctionNameStored && Value == FShowFunctionName) return;
  if (!FShowFunctionNameStored) {
    FShowFunctionName = DefaultShowFunctionName();
    FShowFunctionNameStored = true;
  }
  FShowFunctionName = Value;
  Changed();
}

// Switching in either direction resets the value to the current default. Turning the mark off
// discards the footer's own choice, while turning it on pins whatever the default is at that
// moment.
void TGridDataGroupFooterVd::SetShowFunctionNameStored(bool Value) {
  if (Value == FShowFunctionNameStored) return;
  FShowFunctionNameStored = Value;
  FShowFunctionName = DefaultShowFunctionName();
  ValuesChanged();
}

bool TGridDataGroupFooterVd::RunTimeCustomizable() {
  return FRunTimeCustomizableStored ? FRunTimeCustomizable : DefaultRunTimeCustomizable();
}

// Stores the value in the same way as SetShowFunctionName but notifies nobody.
void TGridDataGroupFooterVd::SetRunTimeCustomizable(bool Value) {
  if (FRunTimeCustomizableStored && Value == FRunTimeCustomizable) return;
  if (!FRunTimeCustomizableStored) {
    FRunTimeCustomizable = DefaultRunTimeCustomizable();
    FRunTimeCustomizableStored = true;
  }
  FRunTimeCustomizable = Value;
}

void TGridDataGroupFooterVd::SetRunTimeCustomizableStored(bool Value) {
  if (Value == FRunTimeCustomizableStored) return;
  FRunTimeCustomizableStored = Value;
  FRunTimeCustomizable = DefaultRunTimeCustomizable();
}

// For a grid named Grid1 the first grid-wide footer reads "Grid1.DataGrouping.Footers[0]", while a
// level's footer stops at "Grid1.DataGrouping". Without a grid the name stays empty.
rtl::String TGridDataGroupFooterVd::GetDisplayName() const {
  TGridDataGroupFootersVd* footers = FootersCollection();
  rtl::String name;
  if (footers != nullptr && footers->Grid() != nullptr) {
    name = footers->Grid()->GridName() + u".DataGrouping";
    if (footers->Groups() != nullptr) name += u".Footers[" + rtl::IntToStr(Index()) + u"]";
  }
  return name;
}

// ---- column item ----

void TGridDataGroupFooterColumnItemVd::Construct() {
  rtl::TCollectionItem::Construct();
  // The footer is the parent for both color and font, and it falls back to its own parent in turn.
  // The hooks are set before RefreshFont so that the parent can already be found.
  FLook.ParentColorOf = [this] { return Footer() != nullptr ? Footer()->Color() : gfx::clWindow; };
  FLook.ParentFontOf = [this] { return Footer() != nullptr ? Footer()->Font() : nullptr; };
  FLook.Changed = [this] { Changed(); };
  FLook.RefreshFont();
}

TGridDataGroupFooterVd* TGridDataGroupFooterColumnItemVd::Footer() const {
  auto* items = dynamic_cast<TGridDataGroupFooterColumnItemsVd*>(Collection());
  return items != nullptr ? items->Footer() : nullptr;
}

TGridDataGroupsHostVd* TGridDataGroupFooterColumnItemVd::Grid() const {
  TGridDataGroupFooterVd* footer = Footer();
  return footer != nullptr && footer->FootersCollection() != nullptr ? footer->FootersCollection()->Grid() : nullptr;
}

void TGridDataGroupFooterColumnItemVd::Assign(rtl::TPersistent* Source) {
  auto* item = dynamic_cast<TGridDataGroupFooterColumnItemVd*>(Source);
  if (item == nullptr) {
    rtl::TCollectionItem::Assign(Source);
    return;
  }
  FAlignment = item->FAlignment;
  FLook.AssignLook(item->FLook);
  FDisplayFormat = item->FDisplayFormat;
  FValueType = item->FValueType;
  FShowFunctionName = item->FShowFunctionName;
  FShowFunctionNameStored = item->FShowFunctionNameStored;
  FRunTimeCustomizable = item->FRunTimeCustomizable;
  FRunTimeCustomizableStored = item->FRunTimeCustomizableStored;
  ValuesChanged();
}

// Keeps a copy of the field name beside the pointer; UpdateColumnItems compares the two later to
// notice that the column was given another field.
void TGridDataGroupFooterColumnItemVd::BindColumn(TAxisBarVd* Value) {
  FColumn = Value;
  FFieldName = Value != nullptr ? Value->FieldName() : rtl::String();
}

void TGridDataGroupFooterColumnItemVd::Changed() {
  if (Footer() != nullptr) Footer()->Changed();
}

void TGridDataGroupFooterColumnItemVd::ValuesChanged() {
  if (auto* items = dynamic_cast<TGridDataGroupFooterColumnItemsVd*>(Collection())) items->ValuesChanged();
}

bool TGridDataGroupFooterColumnItemVd::DefaultRunTimeCustomizable() {
  return Footer() != nullptr ? Footer()->RunTimeCustomizable() : false;
}

void TGridDataGroupFooterColumnItemVd::SetAlignment(rtl::TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Changed();
}

// Values already gathered were computed for the old type, so this reports a change of values and
// not just of settings.
void TGridDataGroupFooterColumnItemVd::SetValueType(TGroupFooterValueTypeVd Value) {
  if (Value == FValueType) return;
  FValueType = Value;
  ValuesChanged();
}

// The format is applied only when a value is turned into text, so the gathered values stay valid
// and Changed is enough.
void TGridDataGroupFooterColumnItemVd::SetDisplayFormat(const rtl::String& Value) {
  if (Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  Changed();
}

// AggregateValue writes the text into the value itself for static text items, so a new text makes
// the gathered values stale.
void TGridDataGroupFooterColumnItemVd::SetText(const rtl::String& Value) {
  if (Value == FText) return;
  FText = Value;
  ValuesChanged();
}

// Asks the virtual check instead of the field, so a derived item can decide when its own value
// counts.
bool TGridDataGroupFooterColumnItemVd::ShowFunctionName() {
  if (IsShowFunctionNameStored()) return FShowFunctionName;
  return Footer() != nullptr ? Footer()->ShowFunctionName() : false;
}

void TGridDataGroupFooterColumnItemVd::SetShowFunctionName(bool Value) {
  if (FShowFunctionNameStored && Value == FShowFunctionName) return;
  if (!FShowFunctionNameStored) {
    // Takes over the inherited value before the mark is set; after that ShowFunctionName would
    // answer from the item's own field.
    FShowFunctionName = ShowFunctionName();
    FShowFunctionNameStored = true;
  }
  FShowFunctionName = Value;
  Changed();
}

void TGridDataGroupFooterColumnItemVd::SetShowFunctionNameStored(bool Value) {
  if (Value == FShowFunctionNameStored) return;
  FShowFunctionNameStored = Value;
  FShowFunctionName = Footer() != nullptr ? Footer()->ShowFunctionName() : false;
  ValuesChanged();
}

bool TGridDataGroupFooterColumnItemVd::RunTimeCustomizable() {
  return FRunTimeCustomizableStored ? FRunTimeCustomizable : DefaultRunTimeCustomizable();
}

void TGridDataGroupFooterColumnItemVd::SetRunTimeCustomizable(bool Value) {
  if (FRunTimeCustomizableStored && Value == FRunTimeCustomizable) return;
  if (!FRunTimeCustomizableStored) {
    FRunTimeCustomizable = DefaultRunTimeCustomizable();
    FRunTimeCustomizableStored = true;
  }
  FRunTimeCustomizable = Value;
}

void TGridDataGroupFooterColumnItemVd::SetRunTimeCustomizableStored(bool Value) {
  if (Value == FRunTimeCustomizableStored) return;
  FRunTimeCustomizableStored = Value;
  FRunTimeCustomizable = DefaultRunTimeCustomizable();
}

// True means that the grid supplied the value and the built-in calculation must be skipped. An
// item that cannot reach a grid answers false, so the built-in path runs.
bool TGridDataGroupFooterColumnItemVd::CheckCustomAggregateValue(rtl::Variant& AValue, TGroupDataTreeNodeVd* Node) {
  TGridDataGroupsHostVd* grid = Grid();
  return grid != nullptr && grid->DoDataGroupFooterAggregateValue(FColumn, Footer(), AValue, Node, this);
}

bool TGridDataGroupFooterColumnItemVd::CheckCustomFinalizeValue(rtl::Variant& AValue) {
  TGridDataGroupsHostVd* grid = Grid();
  return grid != nullptr && grid->DoDataGroupFooterFinalizeValue(FColumn, Footer(), AValue, this);
}

bool TGridDataGroupFooterColumnItemVd::CheckCustomConvertToDisplayText(const rtl::Variant& AValue,
                                                                       rtl::String& DisplayValue) {
  TGridDataGroupsHostVd* grid = Grid();
  return grid != nullptr && grid->DoDataGroupFooterToDisplayText(FColumn, Footer(), AValue, DisplayValue, this);
}

// Folds the current record of the column's field into AValue. An Empty variant means no record has
// been seen yet, while Null means records were seen but none had a value, so callers must start
// each group with Empty. For the field values null, 5, null, 3 a sum goes Null, 5, 5, 8, a count
// goes 0, 1, 1, 2 and a maximum goes Null, 5, 5, 5.
void TGridDataGroupFooterColumnItemVd::AggregateValue(rtl::Variant& AValue, TGroupDataTreeNodeVd* Node) {
  db::TField* field = FColumn != nullptr ? FColumn->Field() : nullptr;
  const rtl::Variant v = field != nullptr ? field->Value() : rtl::Variant::Null();
  // Items of type gfvNonVd never reach the grid's event; for the others the event comes first and
  // may replace the calculation.
  if (FValueType != gfvNonVd && CheckCustomAggregateValue(AValue, Node)) return;
  const bool first = rtl::VarIsEmpty(AValue);
  const bool vNull = rtl::VarIsNull(v);
  switch (FValueType) {
    case gfvNonVd:
      AValue = first ? rtl::Variant::Null() : rtl::Variant(rtl::String());
      break;
    case gfvSumVd:
      if (first)
        AValue = v;
      else if (!vNull)
        AValue = rtl::VarIsNull(AValue) ? v : AValue + v;
      break;
    case gfvAvgVd:
      // An average needs two running figures, so AValue becomes an array with the sum in element 0
      // and the count of non-null values in element 1. For null, 5, 3 it goes [Null, 0], [5, 1],
      // [8, 2].
      if (first) {
        AValue = rtl::VarArrayCreate({0, 1}, rtl::varVariant);
        AValue.SetElement(0, v);
        AValue.SetElement(1, rtl::Variant(vNull ? 0 : 1));
      } else if (!vNull) {
        const rtl::Variant sum = AValue.GetElement(0);
        AValue.SetElement(0, rtl::VarIsNull(sum) ? v : sum + v);
        AValue.SetElement(1, AValue.GetElement(1) + rtl::Variant(1));
      }
      break;
    case gfvCountVd:
      if (first)
        AValue = rtl::Variant(vNull ? 0 : 1);
      else if (!vNull)
        AValue = AValue + rtl::Variant(1);
      break;
    case gfvMaxVd:
      if (first)
        AValue = v;
      else if (!vNull && (rtl::VarIsNull(AValue) || AValue < v))
        AValue = v;
      break;
    case gfvMinVd:
      if (first)
        AValue = v;
      else if (!vNull && (rtl::VarIsNull(AValue) || AValue > v))
        AValue = v;
      break;
    case gfvStaticTextVd:
      AValue = rtl::Variant(FText);
      break;
    case gfvCustomVd:
      AValue = rtl::Variant(rtl::String(u"Custom"));
      break;
  }
}

// Call once, after the last record: an average changes here from the [sum, count] array into a
// plain number, so [8, 2] becomes 4. Other types keep their value, except a count over no records,
// which turns from Empty into 0.
void TGridDataGroupFooterColumnItemVd::FinalizeValue(rtl::Variant& AValue) {
  if (FValueType != gfvNonVd && CheckCustomFinalizeValue(AValue)) return;
  if (FValueType == gfvAvgVd && !rtl::VarIsEmpty(AValue)) {
    // Both elements are copied out first, because assigning the result replaces the array they
    // come from.
    const rtl::Variant count = AValue.GetElement(1);
    const rtl::Variant sum = AValue.GetElement(0);
    // A zero count means every value was null, so the result is Null and no division takes place.
    AValue = count != rtl::Variant(0) ? sum / count : rtl::Variant::Null();
  } else if (FValueType == gfvCountVd && rtl::VarIsEmpty(AValue)) {
    AValue = rtl::Variant(0);
  }
}

rtl::Variant TGridDataGroupFooterColumnItemVd::AggrValue(TGroupDataTreeNodeVd* FooterNode) const {
  // Values are stored by item, so the item's own place is the one to read, whatever
  // happened to the grid's columns since.
  const rtl::Integer index = Index();
  if (FooterNode == nullptr || index < 0 || index >= FooterNode->FooterValueCount()) return {};
  return FooterNode->GetFooterValues(index);
}

rtl::String TGridDataGroupFooterColumnItemVd::ConvertToDisplayText(const rtl::Variant& AValue) {
  rtl::String text;
  // Text supplied by the grid is returned as it is, without the function prefix added below.
  if (FValueType != gfvNonVd && CheckCustomConvertToDisplayText(AValue, text)) return text;
  // The item's own format wins over the column's. The result serves sum, maximum and minimum only;
  // an average ignores the column's format and, without one of its own, shows up to four decimals,
  // so 10 / 3 gives 3.3333.
  const rtl::String format =
      !FDisplayFormat.empty() || FColumn == nullptr ? FDisplayFormat : FColumn->DisplayFormat();
  db::TField* field = FColumn != nullptr ? FColumn->Field() : nullptr;
  if (field != nullptr && (FValueType == gfvSumVd || FValueType == gfvMaxVd || FValueType == gfvMinVd))
    text = FieldValueToDisplayTextVd(AValue, field, format);
  else if (field != nullptr && FValueType == gfvAvgVd)
    text = FieldValueToDisplayTextVd(AValue, field, FDisplayFormat.empty() ? rtl::String(u"0.####") : FDisplayFormat);
  else
    text = rtl::VarToStr(AValue);
  if (ShowFunctionName()) {
    // Indexed by the distance from gfvSumVd, so the order must match the enum: gfvAvgVd is 2 and
    // gfvSumVd is 1, which picks entry 1, "Avg = ". The range check below keeps the other types
    // without a prefix.
    static const char16_t* const kFooterPrefixes[] = {u"Sum = ", u"Avg = ", u"Cnt = ", u"Max = ", u"Min = "};
    if (FValueType >= gfvSumVd && FValueType <= gfvMinVd) text = kFooterPrefixes[FValueType - gfvSumVd] + text;
  }
  return text;
}

// Adds the column's field to the footer's name, for example
// "Grid1.DataGrouping.Footers[0][Price]".
rtl::String TGridDataGroupFooterColumnItemVd::GetDisplayName() const {
  TGridDataGroupFooterVd* footer = Footer();
  if (footer == nullptr) return rtl::TCollectionItem::GetDisplayName();
  rtl::String name = footer->DisplayName();
  if (FColumn != nullptr && !FColumn->FieldName().empty()) name += u"[" + FColumn->FieldName() + u"]";
  return name;
}

// ---- defaults ----

void TGridDataGroupFootersDefValuesVd::Assign(rtl::TPersistent* Source) {
  if (auto* defs = dynamic_cast<TGridDataGroupFootersDefValuesVd*>(Source)) {
    // Copied through the setters, so a changed ShowFunctionName is reported to the groups.
    SetShowFunctionName(defs->ShowFunctionName());
    SetRunTimeCustomizable(defs->RunTimeCustomizable());
    return;
  }
  rtl::TPersistent::Assign(Source);
}

void TGridDataGroupFootersDefValuesVd::SetShowFunctionName(bool Value) {
  if (Value == FShowFunctionName) return;
  FShowFunctionName = Value;
  // Footers and items that store no value of their own read this default live, so their cells
  // change with it.
  if (FDataGroups != nullptr) FDataGroups->FooterValuesChanged();
}

}  // namespace vd
