#include "components/edit/edit_buttons_box.h"
#include "components/tools/edit_buttons.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/place_boxes.h"
#include "grids/axis/axis_grid_line_params.h"
#include "grids/axis/control_border.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/scope.h"

namespace vd {

void TCustomDBAxisGridVd::Construct() {
  TCustomGridVd::Construct();
  FAcquireFocus = true;
  FColumnDefValues = CreateAxisBarDefValues();
  FAxisBars = CreateAxisBars();
  FVisibleAxisBars = rtl::Create<TAxisBarsVdList>();
  FAllowedOperations = {alopInsertVd, alopUpdateVd, alopDeleteVd, alopAppendVd};
  SetRowCount(2);
  SetColCount(2);
  FDataLink = CreateDataLink();
  SetColor(gfx::clWindow);
  SetParentColor(false);
  FUserChange = true;
  FDefaultDrawing = true;
  FInterlinear = 4;
  FColCellParamsVd = CreateColCellParams();
  FDummiFont = rtl::Create<gfx::TFont>();
  FDynProps = rtl::Create<TDynVarsVd>(this);
  FBorder = rtl::Create<TControlBorderVd>(this);
  FCellPlaceBoxVisibleList = rtl::Create<TCellPlaceBoxVisibleListVd>(this);
}

void TCustomDBAxisGridVd::Destroy() {
  // Marked before anything is let go, so that layout, fields and focus stand still while
  // the parts below go; a grid that failed to construct is destroyed without a mark.
  rtl::TComponent::Destroying();
  // Its button controls are the grid's components too: it must let them go before the
  // grid frees its components.
  rtl::FreeAndNil(FEditButtonsBox);
  SetDataSource(nullptr);
  FIntMemTable = nullptr;
  rtl::FreeAndNil(FColCellParamsVd);
  rtl::FreeAndNil(FAxisBars);
  rtl::FreeAndNil(FColumnDefValues);
  rtl::FreeAndNil(FVisibleAxisBars);
  rtl::FreeAndNil(FDataLink);
  rtl::FreeAndNil(FDynProps);
  rtl::FreeAndNil(FBorder);
  rtl::FreeAndNil(FCellPlaceBoxVisibleList);
  TCustomGridVd::Destroy();
  rtl::FreeAndNil(FHintFont);
  rtl::FreeAndNil(FDummiFont);
}

void TCustomDBAxisGridVd::CreateWnd() {
  {
    auto update = rtl::ScopedUpdate(*this);
    TCustomGridVd::CreateWnd();
  }
  FInplaceEditorButtonWidth = Flat() ? DefaultEditButtonWidthVd() : gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  FOriginalImeName = ImeName();
  FOriginalImeMode = ImeMode();
  if (Designing()) BroadcastDesignChange();
}

TAxisBarDefValuesVd* TCustomDBAxisGridVd::CreateAxisBarDefValues() { return rtl::Create<TAxisBarDefValuesVd>(this); }

TGridAxisBarsVd* TCustomDBAxisGridVd::CreateAxisBars() {
  return rtl::Create<TGridAxisBarsVd>(this, TAxisBarVd::StaticClass());
}

TAxisColCellParamsVd* TCustomDBAxisGridVd::CreateColCellParams() { return rtl::Create<TAxisColCellParamsVd>(); }

TAxisGridDataLinkVd* TCustomDBAxisGridVd::CreateDataLink() { return rtl::Create<TAxisGridDataLinkVd>(this); }

TGridLineColorsVd* TCustomDBAxisGridVd::CreateGridLineColors() { return rtl::Create<TDBAxisGridLineParamsVd>(this); }

void TCustomDBAxisGridVd::SetAxisBars(TGridAxisBarsVd* Value) { FAxisBars->Assign(Value); }

void TCustomDBAxisGridVd::SetDrawMemoText(bool Value) {
  if (FDrawMemoText == Value) return;
  FDrawMemoText = Value;
  LayoutChanged();
}

void TCustomDBAxisGridVd::SetDrawGraphicData(bool Value) {
  if (FDrawGraphicData == Value) return;
  FDrawGraphicData = Value;
  LayoutChanged();
}

void TCustomDBAxisGridVd::SetAllowedOperations(TDBGridVdAllowedOperations Value) {
  if (FAllowedOperations == Value) return;
  FAllowedOperations = Value;
  if (!IsDestroying()) FDataLink->LayoutChanged();
}

void SetGridOptionsVd(TCustomGridVd* Grid, TGridOptionsVd Options) { Grid->SetOptions(Options); }

TGridOptionsVd GetGridOptionsVd(TCustomGridVd* Grid) { return Grid->Options(); }

}  // namespace vd
