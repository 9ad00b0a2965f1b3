/*
 * Holds the values a grid's bars and their titles fall back on. Title alignment and colour each
 * carry a mark in FAssignedValues: the getter returns the own value once marked and otherwise asks
 * the grid, or uses a fixed value when there is no grid. Setters store the value and then ask the
 * grid for a repaint or a new layout. The column set creates its title set in Construct, which
 * must run before Title or Assign is used, and the title set reaches the grid through it.
 */
#include "grids/axis/bars/axis_bar_def_values.h"

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"

namespace vd {

// --- Title defaults.

TCustomDBAxisGridVd* TAxisBarCaptionDefValuesVd::Grid() const { return FColumnDefValues->Grid(); }

rtl::TAlignment TAxisBarCaptionDefValuesVd::Alignment() const {
  if (FAssignedValues.Contains(cvdpTitleAlignmentVd)) return FAlignment;
  return Grid() != nullptr ? Grid()->GetDefaultTitleAlignment() : rtl::taLeftJustify;
}

void TAxisBarCaptionDefValuesVd::SetAlignment(rtl::TAlignment Value) {
  // Both tests are needed: a first call with taLeftJustify equals the field's initial value, yet
  // must still be marked as assigned so that it stops following the grid.
  if (FAssignedValues.Contains(cvdpTitleAlignmentVd) && FAlignment == Value) return;
  FAlignment = Value;
  FAssignedValues.Include(cvdpTitleAlignmentVd);
  // Alignment and orientation ask for a new layout; colour and end ellipsis only need a repaint.
  if (Grid() != nullptr) Grid()->LayoutChanged();
}

gfx::TColor TAxisBarCaptionDefValuesVd::Color() const {
  if (FAssignedValues.Contains(cvdpTitleColorVd)) return FColor;
  return Grid() != nullptr ? Grid()->GetDefaultTitleColor() : gfx::clBtnFace;
}

void TAxisBarCaptionDefValuesVd::SetColor(gfx::TColor Value) {
  if (FAssignedValues.Contains(cvdpTitleColorVd) && FColor == Value) return;
  FColor = Value;
  FAssignedValues.Include(cvdpTitleColorVd);
  if (Grid() != nullptr) Grid()->Invalidate();
}

void TAxisBarCaptionDefValuesVd::SetEndEllipsis(bool Value) {
  if (FEndEllipsis == Value) return;
  FEndEllipsis = Value;
  if (Grid() != nullptr) Grid()->Invalidate();
}

void TAxisBarCaptionDefValuesVd::SetOrientation(TTextOrientationVd Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  if (Grid() != nullptr) Grid()->LayoutChanged();
}

bool TAxisBarCaptionDefValuesVd::IsAlignmentStored() const {
  // An assigned value equal to the grid's current default counts as not stored. Without a grid
  // there is nothing to compare with, so the mark alone decides.
  return FAssignedValues.Contains(cvdpTitleAlignmentVd) &&
         (Grid() == nullptr || FAlignment != Grid()->GetDefaultTitleAlignment());
}

bool TAxisBarCaptionDefValuesVd::IsColorStored() const {
  return FAssignedValues.Contains(cvdpTitleColorVd) && (Grid() == nullptr || FColor != Grid()->GetDefaultTitleColor());
}

void TAxisBarCaptionDefValuesVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TAxisBarCaptionDefValuesVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  // A value the source merely inherits is not copied, so it does not become a fixed value here;
  // this object keeps its own value and mark.
  if (src->FAssignedValues.Contains(cvdpTitleAlignmentVd)) SetAlignment(src->Alignment());
  if (src->FAssignedValues.Contains(cvdpTitleColorVd)) SetColor(src->Color());
  SetEndEllipsis(src->EndEllipsis());
  FTitleButton = src->TitleButton();
  FToolTips = src->ToolTips();
  SetOrientation(src->Orientation());
}

// --- Column defaults.

void TAxisBarDefValuesVd::Construct() {
  rtl::TPersistent::Construct();
  // Created here and not in the constructor because CreateTitleDefValues is virtual, and a call
  // from the constructor would not reach a derived class's override.
  FTitle.reset(CreateTitleDefValues());
  FLayout = ui::tlTop;
}

TAxisBarCaptionDefValuesVd* TAxisBarDefValuesVd::CreateTitleDefValues() {
  return rtl::Create<TAxisBarCaptionDefValuesVd>(this);
}

void TAxisBarDefValuesVd::InvalidateGrid() {
  if (FGrid != nullptr) FGrid->Invalidate();
}

void TAxisBarDefValuesVd::SetAlwaysShowEditButton(bool Value) {
  if (FAlwaysShowEditButton == Value) return;
  FAlwaysShowEditButton = Value;
  InvalidateGrid();
}

void TAxisBarDefValuesVd::SetEditButtonDrawBackTime(TEditButtonDrawBackTimeVd Value) {
  if (FEditButtonDrawBackTime == Value) return;
  FEditButtonDrawBackTime = Value;
  InvalidateGrid();
}

void TAxisBarDefValuesVd::SetEndEllipsis(bool Value) {
  if (FEndEllipsis == Value) return;
  FEndEllipsis = Value;
  InvalidateGrid();
}

void TAxisBarDefValuesVd::SetHighlightRequired(bool Value) {
  if (FHighlightRequired == Value) return;
  FHighlightRequired = Value;
  InvalidateGrid();
}

void TAxisBarDefValuesVd::SetLayout(ui::TTextLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  InvalidateGrid();
}

void TAxisBarDefValuesVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TAxisBarDefValuesVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  // Copies into the existing title object, so its link back to this set, and through it to the
  // grid, stays unchanged.
  FTitle->Assign(src->Title());
  SetAlwaysShowEditButton(src->AlwaysShowEditButton());
  SetEndEllipsis(src->EndEllipsis());
  FAutoDropDown = src->AutoDropDown();
  FDblClickNextVal = src->DblClickNextVal();
  FToolTips = src->ToolTips();
  FDropDownSizing = src->DropDownSizing();
  FDropDownShowTitles = src->DropDownShowTitles();
}

void TColumnFooterDefValuesVd::Assign(rtl::TPersistent* Source) {
  if (auto* src = dynamic_cast<TColumnFooterDefValuesVd*>(Source)) {
    FToolTips = src->ToolTips();
    return;
  }
  rtl::TPersistent::Assign(Source);
}

// The cast is unchecked, so the list must hold nothing but bars.
TAxisBarVd* TAxisBarsVdList::AxisBar(rtl::Integer Index) const { return static_cast<TAxisBarVd*>(Items(Index)); }

void TAxisBarsVdList::SetAxisBar(rtl::Integer Index, TAxisBarVd* Value) { SetItems(Index, Value); }

}  // namespace vd
