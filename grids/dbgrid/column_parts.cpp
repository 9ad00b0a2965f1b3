/*
 * Implements the parts a column owns: footers, title filter and lookup cache refresh. A footer
 * value set explicitly is recorded in FAssignedValues, and only then does it win over the default.
 * Most setters pass the change on through the owning column, which may be absent. The lookup part
 * reaches its column through its axis bar and acts only if that bar is a data grid column.
 */
#include "grids/dbgrid/column_parts.h"

#include "grids/dbgrid/column.h"
#include "grids/dbgrid/dbgrid.h"

namespace vd {

// --- Footers.

void TColumnFooterVd::Construct() {
  rtl::TCollectionItem::Construct();
  // The column comes from the owning footer collection; a footer made outside one keeps nil here
  // until CreateApart fills it in.
  if (auto* footers = dynamic_cast<TColumnFootersVd*>(Collection())) FColumn = footers->Column();
  FFont.reset(rtl::Create<gfx::TFont>());
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TColumnFooterVd::FontChanged));
}

TColumnFooterVd* TColumnFooterVd::CreateApart(TColumnVd* Column) {
  TColumnFooterVd* footer = rtl::Create<TColumnFooterVd>(static_cast<rtl::TCollection*>(nullptr));
  // Set after creation, because with no collection Construct has nowhere to take the column from.
  footer->FColumn = Column;
  return footer;
}

void TColumnFooterVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TColumnFooterVd*>(Source);
  if (src == nullptr) {
    rtl::TCollectionItem::Assign(Source);
    return;
  }
  // Alignment, colour and font are copied only where the source has its own. Copying a default
  // would pin it here, and this footer would stop following its own column.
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

void TColumnFooterVd::FontChanged(rtl::TObject*) {
  // Editing the font object in place lands here too, so any change to it makes the font the
  // footer's own, without going through SetFont.
  FAssignedValues.Include(cvFooterFont);
  ColumnChanged(true);
}

rtl::TAlignment TColumnFooterVd::Alignment() const {
  if (FAssignedValues.Contains(cvFooterAlignment)) return FAlignment;
  // Without an alignment of its own the footer follows the bound field, so a right-aligned field
  // gives a right-aligned footer; with no column or field it is left-aligned.
  db::TField* field = FColumn != nullptr ? FColumn->BoundField() : nullptr;
  return field != nullptr ? field->Alignment() : rtl::taLeftJustify;
}

void TColumnFooterVd::SetAlignment(rtl::TAlignment Value) {
  // Equality alone is not enough to return. FAlignment starts as left, so setting left over a
  // right-aligned field must still mark the value as assigned, or the field's alignment would keep
  // winning.
  if (FAssignedValues.Contains(cvFooterAlignment) && FAlignment == Value) return;
  FAlignment = Value;
  FAssignedValues.Include(cvFooterAlignment);
  ColumnChanged(false);
}

void TColumnFooterVd::SetColor(gfx::TColor Value) {
  // As with the alignment, a colour equal to the stored one still has to be recorded when it was
  // not assigned before.
  if (FAssignedValues.Contains(cvFooterColor) && FColor == Value) return;
  FColor = Value;
  FAssignedValues.Include(cvFooterColor);
  ColumnChanged(false);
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
  ColumnChanged(false);
}

void TColumnFooterVd::SetValue(const rtl::String& Value) {
  FValue = Value;
  ColumnChanged(false);
}

void TColumnFooterVd::SetValueType(TFooterValueType Value) {
  if (FValueType == Value) return;
  FValueType = Value;
  ColumnChanged(false);
}

void TColumnFooterVd::SetWordWrap(bool Value) {
  FWordWrap = Value;
  ColumnChanged(false);
}

rtl::TPersistent* TColumnFootersVd::GetOwner() const { return FColumn; }

// --- The column's title filter.

void TSTColumnFilterVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TSTColumnFilterVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  SetDataField(src->DataField());
  SetVisible(src->Visible());
  SetKeyField(src->KeyField());
  SetListField(src->ListField());
}

void TSTColumnFilterVd::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  // The filter may exist without a column, in which case the flag is just stored.
  if (FColumn != nullptr) FColumn->Changed(false);
}

rtl::TPersistent* TSTColumnFilterVd::GetOwner() const { return FColumn; }

// --- The lookup's cache.

bool TDBGridColumnLookupDataVd::LookupValuesCached() const {
  // The cast gives nil for a bar that is not a data grid column, and such a lookup counts as not
  // cached.
  auto* column = dynamic_cast<TColumnVd*>(AxisBar());
  return column != nullptr && column->Grid() != nullptr && column->Grid()->HasIntMemTable();
}

void TDBGridColumnLookupDataVd::RefreshLookupData() {
  // The list cache is refreshed before the column's own cache is rebuilt, so the rebuild does not
  // start while the list is still the old one.
  RefreshLookupListCache();
  if (auto* column = dynamic_cast<TColumnVd*>(AxisBar())) column->RebuildLookupCache();
}

}  // namespace vd
