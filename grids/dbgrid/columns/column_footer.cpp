/*
 * Resolves the look of a grid column's footer and keeps its aggregate in step with the grid's sum
 * list. Alignment, colour, font and tooltips come from the footer itself when flagged in
 * FAssignedValues, and are otherwise looked up from the field or the grid at each read. Changing
 * the value type or field name runs ColumnFootersEnsureSumValue, which adds, retunes or frees the
 * TDBSum items that SumValue later reads. Most setters then report to the column through
 * ColumnChanged.
 */
#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column_footer.h"

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "platform/rtl/scope.h"

namespace vd {

void TColumnFooterVd::Construct() {
  rtl::TCollectionItem::Construct();
  // A footer made without a collection leaves FColumn alone here; CreateApart fills it in after
  // creation.
  if (auto* footers = dynamic_cast<TColumnFootersVd*>(Collection())) FColumn = footers->Column();
  FFont.reset(rtl::Create<gfx::TFont>());
  RefreshDefaultFont();
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TColumnFooterVd::FontChanged));
  InvalidateGridFooter();
}

void TColumnFooterVd::Destroy() {
  InvalidateGridFooter();
  // DBSum looks the item up in its collection first, so an item already removed from there is not
  // freed a second time.
  if (TDBSum* sum = DBSum()) rtl::Free(sum);
  FDBSum = nullptr;
  rtl::TCollectionItem::Destroy();
}

TColumnFooterVd* TColumnFooterVd::CreateApart(TColumnVd* Column) {
  TColumnFooterVd* footer = rtl::Create<TColumnFooterVd>(static_cast<rtl::TCollection*>(nullptr));
  // The column is still being made and has no font to give yet: the first read takes the
  // default.
  footer->FColumn = Column;
  return footer;
}

void TColumnFooterVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TColumnFooterVd*>(Source);
  if (src == nullptr) {
    rtl::TCollectionItem::Assign(Source);
    return;
  }
  // Alignment, colour and font are copied only when the source has them assigned. Otherwise this
  // footer keeps its own state, and one that follows the defaults goes on following them.
  if (src->FAssignedValues.Contains(cvFooterAlignment)) SetAlignment(src->Alignment());
  if (src->FAssignedValues.Contains(cvFooterColor)) SetColor(src->Color());
  if (src->FAssignedValues.Contains(cvFooterFont)) SetFont(src->Font());
  SetEndEllipsis(src->EndEllipsis());
  SetValueType(src->ValueType());
  SetFieldName(src->FieldName());
  SetValue(src->Value());
  SetWordWrap(src->WordWrap());
  SetDisplayFormat(src->DisplayFormat());
  SetToolTips(src->ToolTips());
}

void TColumnFooterVd::ColumnChanged(bool AllItems) {
  if (FColumn != nullptr) FColumn->Changed(AllItems);
}

// Runs when FFont is edited in place, so changing one attribute is enough to make the whole font
// count as assigned and stop following the default.
void TColumnFooterVd::FontChanged(rtl::TObject*) {
  FAssignedValues.Include(cvFooterFont);
  ColumnChanged(true);
}

void TColumnFooterVd::InvalidateGridFooter() const {
  TCustomDBGridVd* grid = FColumn != nullptr ? FColumn->Grid() : nullptr;
  // A grid that is being destroyed is not asked to repaint.
  if (grid != nullptr && !grid->ComponentState().Contains(rtl::csDestroying)) grid->InvalidateFooter();
}

rtl::TAlignment TColumnFooterVd::DefaultAlignment() const {
  db::TField* field = FColumn != nullptr ? FColumn->BoundField() : nullptr;
  return field != nullptr ? field->Alignment() : rtl::taLeftJustify;
}

gfx::TColor TColumnFooterVd::DefaultColor() const {
  TCustomDBGridVd* grid = FColumn != nullptr ? FColumn->Grid() : nullptr;
  return grid != nullptr && grid->FooterParams() != nullptr ? grid->FooterParams()->Color() : gfx::clWindow;
}

// Within a grid only the footer parameters supply the font; the column's own font serves when
// there is no grid. Null tells RefreshDefaultFont to keep what FFont holds.
gfx::TFont* TColumnFooterVd::DefaultFont() const {
  if (FColumn == nullptr) return nullptr;
  TCustomDBGridVd* grid = FColumn->Grid();
  if (grid != nullptr) return grid->FooterParams() != nullptr ? grid->FooterParams()->Font() : nullptr;
  return FColumn->Font();
}

bool TColumnFooterVd::DefaultToolTips() const {
  TCustomDBGridVd* grid = FColumn != nullptr ? FColumn->Grid() : nullptr;
  TColumnDefValuesVd* defValues = grid != nullptr ? grid->ColumnDefValues() : nullptr;
  return defValues != nullptr && defValues->Footer() != nullptr && defValues->Footer()->ToolTips();
}

void TColumnFooterVd::RefreshDefaultFont() const {
  gfx::TFont* def = DefaultFont();
  if (def == nullptr || def == FFont.get()) return;
  const rtl::TNotifyEvent onChange = FFont->OnChange();
  // The handler is detached during the copy. Otherwise FontChanged would flag the default as
  // assigned, and a mere read of Font would notify the column. The scope guard puts the handler
  // back even if Assign throws.
  FFont->SetOnChange(rtl::TNotifyEvent());
  auto rehook = rtl::ScopeExit([&] { FFont->SetOnChange(onChange); });
  FFont->Assign(def);
}

gfx::TFont* TColumnFooterVd::Font() const {
  // An unassigned font is copied afresh at each read, so later changes to the grid's footer font
  // show up here.
  if (!FAssignedValues.Contains(cvFooterFont)) RefreshDefaultFont();
  return FFont.get();
}

void TColumnFooterVd::RestoreDefaults() {
  // Read before the flags are cleared, since it decides whether the column gets the wider
  // notification that a font change needs.
  const bool fontAssigned = FAssignedValues.Contains(cvFooterFont);
  FAssignedValues = TColumnFooterValues();
  RefreshDefaultFont();
  ColumnChanged(fontAssigned);
}

rtl::TAlignment TColumnFooterVd::Alignment() const {
  return FAssignedValues.Contains(cvFooterAlignment) ? FAlignment : DefaultAlignment();
}

void TColumnFooterVd::SetAlignment(rtl::TAlignment Value) {
  // An equal value is skipped only if it is already assigned. After RestoreDefaults FAlignment may
  // still hold taRightJustify, and setting taRightJustify again must still raise the flag.
  if (FAssignedValues.Contains(cvFooterAlignment) && FAlignment == Value) return;
  FAlignment = Value;
  FAssignedValues.Include(cvFooterAlignment);
  ColumnChanged(false);
}

gfx::TColor TColumnFooterVd::Color() const { return FAssignedValues.Contains(cvFooterColor) ? FColor : DefaultColor(); }

void TColumnFooterVd::SetColor(gfx::TColor Value) {
  if (FAssignedValues.Contains(cvFooterColor) && FColor == Value) return;
  FColor = Value;
  FAssignedValues.Include(cvFooterColor);
  ColumnChanged(false);
}

bool TColumnFooterVd::ToolTips() const {
  return FAssignedValues.Contains(cvFooterToolTips) ? FToolTips : DefaultToolTips();
}

void TColumnFooterVd::SetToolTips(bool Value) {
  if (FAssignedValues.Contains(cvFooterToolTips) && FToolTips == Value) return;
  FToolTips = Value;
  FAssignedValues.Include(cvFooterToolTips);
}

void TColumnFooterVd::SetDisplayFormat(const rtl::String& Value) {
  if (FDisplayFormat == Value) return;
  FDisplayFormat = Value;
  ColumnChanged(false);
}

void TColumnFooterVd::SetEndEllipsis(bool Value) {
  FEndEllipsis = Value;
  ColumnChanged(false);
}

void TColumnFooterVd::SetFieldName(const rtl::String& Value) {
  FFieldName = Value;
  ColumnFootersEnsureSumValue();
  ColumnChanged(false);
}

void TColumnFooterVd::SetValue(const rtl::String& Value) {
  FValue = Value;
  ColumnChanged(false);
}

void TColumnFooterVd::SetValueType(TFooterValueType Value) {
  if (FValueType == Value) return;
  FValueType = Value;
  // The type decides whether a sum item should exist at all, so the items are brought up to date
  // before the column is told.
  ColumnFootersEnsureSumValue();
  ColumnChanged(false);
}

void TColumnFooterVd::SetWordWrap(bool Value) {
  FWordWrap = Value;
  ColumnChanged(false);
}

// --- The footer's item of the grid's sum list.

TDBSumCollection* TColumnFooterVd::SumCollection() const {
  TCustomDBGridVd* grid = FColumn != nullptr ? FColumn->Grid() : nullptr;
  return grid != nullptr && grid->SumList() != nullptr ? grid->SumList()->SumCollection() : nullptr;
}

TDBSum* TColumnFooterVd::DBSum() const {
  // The remembered item is only compared by address with those in FSumOwner, never read, so a
  // pointer to a replaced item yields null.
  if (FDBSum == nullptr || FSumOwner == nullptr) return nullptr;
  // A sum list assigned over the grid's replaces every item, this footer's among them.
  for (rtl::Integer i = 0; i < FSumOwner->Count(); ++i)
    if (FSumOwner->Items(i) == FDBSum) return FDBSum;
  return nullptr;
}

// Needs a non-null FColumn, which EnsureSumValue has established by finding a sum collection.
// Counting uses no field. An fvtAvg footer with no field name of its own, on a column bound to
// Price, gets goAvg over Price.
void TColumnFooterVd::SetUpSum(TDBSum* Sum) const {
  if (FValueType == fvtCount) {
    Sum->SetGroupOperation(goCount);
    Sum->SetFieldName(rtl::String());
    return;
  }
  Sum->SetGroupOperation(FValueType == fvtAvg ? goAvg : goSum);
  Sum->SetFieldName(!FFieldName.empty() ? FFieldName : FColumn->FieldName());
}

void TColumnFooterVd::EnsureSumValue() {
  TDBSumCollection* sums = SumCollection();
  if (sums == nullptr) return;
  // If the grid now has a different collection, the old item is forgotten, not freed, and a new
  // one is added below when needed.
  FDBSum = sums == FSumOwner ? DBSum() : nullptr;
  const bool aggregate = FValueType == fvtSum || FValueType == fvtAvg || FValueType == fvtCount;
  if (FDBSum != nullptr) {
    if (aggregate) {
      SetUpSum(FDBSum);
    } else {
      TDBSum* sum = FDBSum;
      // Cleared before the free, so code that runs while the item goes away finds no item through
      // this footer.
      FDBSum = nullptr;
      rtl::Free(sum);
    }
    return;
  }
  if (!aggregate) return;
  // The update bracket spans both adding and setting up, so the collection's update ends only once
  // the item has its operation and field.
  sums->BeginUpdate();
  auto endUpdate = rtl::ScopeExit([sums] { sums->EndUpdate(); });
  FDBSum = sums->Add();
  FSumOwner = sums;
  SetUpSum(FDBSum);
}

// Gives Null both when the footer has no live item and when its total failed.
rtl::Variant TColumnFooterVd::SumValue() const {
  TDBSum* sum = DBSum();
  // A failed total has no value to give.
  return sum != nullptr && sum->Error.empty() ? rtl::Variant(sum->SumValue) : rtl::Variant::Null();
}

void TColumnFooterVd::ColumnFootersEnsureSumValue() {
  if (FColumn == nullptr) {
    EnsureSumValue();
    return;
  }
  // Covers the column's single footer and its whole footer collection, not just the one that
  // changed. Repeating this is harmless, as an existing item is only set up again.
  if (TColumnFooterVd* footer = FColumn->Footer()) footer->EnsureSumValue();
  if (TColumnFootersVd* footers = FColumn->Footers()) {
    for (rtl::Integer i = 0; i < footers->Count(); ++i) footers->GetFooter(i)->EnsureSumValue();
  }
}

rtl::TPersistent* TColumnFootersVd::GetOwner() const { return FColumn; }

// A question of the footers, answered here with them: the collection's own file needs no
// footer class.
bool TDBGridColumnsVd::ExistFooterValueType(TFooterValueType AFooterValueType) const {
  // Asks just the single Footer of each column; entries in Footers are not looked at. With no
  // columns the answer is false.
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (Columns(i)->Footer()->ValueType() == AFooterValueType) return true;
  return false;
}

}  // namespace vd
