#include "components/edit/db_edit/db_edit.h"
#include "components/tools/buttons/button_painting.h"
#include "grids/dbgrid/creation_steps.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"

namespace vd {

void TCustomDBGridVd::TCreationStepsVd::AttachStyle() {
  G.FStyle = DefaultDBGridVdStyle();
  if (G.FStyle != nullptr)
    G.FStyle->AddChangeNotification(&G);
  else
    G.DrawStyleChanged();
}

void TCustomDBGridVd::TCreationStepsVd::DetachStyle() {
  if (G.FStyle == nullptr) return;
  G.FStyle->RemoveChangeNotification(&G);
  G.FStyle = nullptr;
}

void TCustomDBGridVd::SetStyle(TDBGridVdStyle* Value) {
  if (Value == FStyle) return;
  if (FStyle != nullptr) FStyle->RemoveChangeNotification(this);
  FStyle = Value;
  if (FStyle != nullptr) {
    FStyle->AddChangeNotification(this);
    return;
  }
  TDBGridVdStyle* fallback = DefaultDBGridVdStyle();
  if (fallback == nullptr) {
    DrawStyleChanged();
    return;
  }
  FStyle = fallback;
  FStyle->AddChangeNotification(this);
}

// --- What the title, indicator and footer parameters answer from the grid's style: the fill
// style a fixed area paints with and the title's sort marker, when no value of their own is
// set. They read the style at the moment of asking, so a grid follows its style's changes.

namespace {

TGridCellFillStyleVd DefaultFixedFillStyle(TCustomDBGridVd* Grid, bool Is3D) {
  const bool styled = StyleServicesEnabledVd();
  if (Grid->Flat()) return Is3D && styled ? cfstGradientVd : cfstSolidVd;
  return Is3D && styled ? cfstThemedVd : cfstSolidVd;
}

// A set gradient needs styled painting or a style that allows it in the classic theme.
TGridCellFillStyleVd ClassicGradientOrSolid(TCustomDBGridVd* Grid, TGridCellFillStyleVd Style) {
  if (Style != cfstGradientVd || StyleServicesEnabledVd()) return Style;
  const TDBGridVdStyle* style = Grid->Style();
  return style != nullptr && style->GradientEnabledInClassicTheme() ? cfstGradientVd : cfstSolidVd;
}

}  // namespace

TSortMarkerStyleVd TDBGridTitleParamsVd::DefaultSortMarkerStyle() const {
  return FGrid->Style() != nullptr ? FGrid->Style()->SortMarkerStyle() : smstDefaultVd;
}

TGridCellFillStyleVd TDBGridTitleParamsVd::GetActualFillStyle() {
  const bool fixed3D = FGrid->OptionsVd().Contains(dghFixed3D);
  if (FFillStyle == cfstDefaultVd) return DefaultFixedFillStyle(FGrid, fixed3D);
  TGridCellFillStyleVd style = FFillStyle;
  if (style == cfstThemedVd && !StyleServicesEnabledVd()) style = fixed3D ? cfstGradientVd : cfstSolidVd;
  return ClassicGradientOrSolid(FGrid, style);
}

TGridCellFillStyleVd TDBGridIndicatorParamsVd::GetActualFillStyle() {
  if (FFillStyle == cfstDefaultVd) return DefaultFixedFillStyle(FGrid, FGrid->OptionsVd().Contains(dghFixed3D));
  return ClassicGradientOrSolid(FGrid, FFillStyle);
}

TGridCellFillStyleVd TDBGridFooterParamsVd::GetActualFillStyle() {
  if (FFillStyle == cfstDefaultVd) return DefaultFixedFillStyle(FGrid, FGrid->OptionsVd().Contains(dghFooter3D));
  return ClassicGradientOrSolid(FGrid, FFillStyle);
}

}  // namespace vd
