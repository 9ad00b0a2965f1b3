#include "grids/dbgrid/grid_params.h"

#include "grids/dbgrid/dbgrid.h"

namespace vd {

// --- Column defaults.

void TColumnTitleDefValuesVd::Assign(rtl::TPersistent* Source) {
  TAxisBarCaptionDefValuesVd::Assign(Source);
  if (auto* src = dynamic_cast<TColumnTitleDefValuesVd*>(Source)) SetShowImageAndText(src->ShowImageAndText());
}

void TColumnTitleDefValuesVd::SetShowImageAndText(bool Value) {
  if (FShowImageAndText == Value) return;
  FShowImageAndText = Value;
  if (Grid() != nullptr) Grid()->Invalidate();
}

void TColumnDefValuesVd::Construct() {
  TAxisBarDefValuesVd::Construct();
  FFooter.reset(rtl::Create<TColumnFooterDefValuesVd>());
}

void TColumnDefValuesVd::Assign(rtl::TPersistent* Source) {
  TAxisBarDefValuesVd::Assign(Source);
  if (auto* src = dynamic_cast<TColumnDefValuesVd*>(Source)) FFooter->Assign(src->Footer());
}

TAxisBarCaptionDefValuesVd* TColumnDefValuesVd::CreateTitleDefValues() {
  return rtl::Create<TColumnTitleDefValuesVd>(this);
}

// --- Title parameters.

void TDBGridTitleParamsVd::Construct() {
  rtl::TPersistent::Construct();
  FFont.reset(rtl::Create<gfx::TFont>());
  if (FGrid != nullptr) FFont->Assign(FGrid->Font());
}

void TDBGridTitleParamsVd::SetImages(gfx::TCustomImageList* Value) {
  FImages = Value;
  // The list may go before the grid: the grid then takes it out of here.
  if (FImages != nullptr && FGrid != nullptr) FImages->FreeNotification(FGrid);
  if (FGrid != nullptr) FGrid->LayoutChanged();
}

void TDBGridTitleParamsVd::SetMultiTitle(bool Value) {
  if (FMultiTitle == Value) return;
  FMultiTitle = Value;
  if (FGrid != nullptr) FGrid->LayoutChanged();
}

void TDBGridTitleParamsVd::SetSortMarkerStyle(TSortMarkerStyleVd Value) {
  if (FSortMarkerStyleStored && FSortMarkerStyle == Value) return;
  FSortMarkerStyleStored = true;
  FSortMarkerStyle = Value;
  if (FGrid != nullptr) FGrid->Invalidate();
}

}  // namespace vd
