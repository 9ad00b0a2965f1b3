#include "components/edit/edit_buttons_box.h"
#include "components/tools/buttons/edit_buttons.h"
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
  FFocus.AcquireFocus = true;
  FColumnDefValues.reset(CreateAxisBarDefValues());
  FAxisBars.reset(CreateAxisBars());
  FVisibleAxisBars.reset(CreateVisibleAxisBars());
  FEditRights.AllowedOperations = {alopInsertVd, alopUpdateVd, alopDeleteVd, alopAppendVd};
  SetRowCount(2);
  SetColCount(2);
  FDataLink.reset(CreateDataLink());
  SetColor(gfx::clWindow);
  SetParentColor(false);
  FFocus.UserChange = true;
  FLook.DefaultDrawing = true;
  FLook.Interlinear = 4;
  FColCellParamsVd.reset(CreateColCellParams());
  FDummiFont.reset(rtl::Create<gfx::TFont>());
  FDynProps.reset(rtl::Create<TDynVarsVd>(this));
  FFrame.Border.reset(rtl::Create<TControlBorderVd>(this));
  FCellPlaceBoxVisibleList.reset(rtl::Create<TCellPlaceBoxVisibleListVd>(this));
}

void TCustomDBAxisGridVd::Destroy() {
  // Marked before anything is let go, so that layout, fields and focus stand still while
  // the parts below go; a grid that failed to construct is destroyed without a mark.
  rtl::TComponent::Destroying();
  // Its button controls are the grid's components too: it must let them go before the
  // grid frees its components.
  rtl::FreeAndNil(FEditor.ButtonsBox);
  // Detaching the link calls back into the grid (LinkActive), which must find its bars and
  // link still there; after it no dataset event reaches the grid while its parts go. A grid
  // that failed before its link was made has no dataset to let go.
  if (FDataLink != nullptr) SetDataSource(nullptr);
  // Each bar that goes tells the grid, which must still be whole to hear it.
  FAxisBars.reset();
  // The visible cells' boxes hold in-cell controls that are the grid's components: they
  // let go of them before the grid frees its components.
  FCellPlaceBoxVisibleList.reset();
  // The base's teardown still calls the notification and frame overrides, which find the
  // link and the frame gone and leave the fields and the window alone.
  FDataLink.reset();
  FFrame.Border.reset();
  TCustomGridVd::Destroy();
}

void TCustomDBAxisGridVd::CreateWnd() {
  {
    auto update = rtl::ScopedUpdate(*this);
    TCustomGridVd::CreateWnd();
  }
  FEditor.ButtonWidth = Flat() ? DefaultEditButtonWidthVd() : gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  FIme.OriginalName = ImeName();
  FIme.OriginalMode = ImeMode();
  if (Designing()) BroadcastDesignChange();
}

TAxisBarDefValuesVd* TCustomDBAxisGridVd::CreateAxisBarDefValues() { return rtl::Create<TAxisBarDefValuesVd>(this); }

TAxisBarsVdList* TCustomDBAxisGridVd::CreateVisibleAxisBars() { return rtl::Create<TAxisBarsVdList>(); }

TGridAxisBarsVd* TCustomDBAxisGridVd::CreateAxisBars() {
  return rtl::Create<TGridAxisBarsVd>(this, TAxisBarVd::StaticClass());
}

TAxisColCellParamsVd* TCustomDBAxisGridVd::CreateColCellParams() { return rtl::Create<TAxisColCellParamsVd>(); }

TAxisGridDataLinkVd* TCustomDBAxisGridVd::CreateDataLink() { return rtl::Create<TAxisGridDataLinkVd>(this); }

TGridLineColorsVd* TCustomDBAxisGridVd::CreateGridLineColors() { return rtl::Create<TDBAxisGridLineParamsVd>(this); }

void SetGridOptionsVd(TCustomGridVd* Grid, TGridOptionsVd Options) { Grid->SetOptions(Options); }

TGridOptionsVd GetGridOptionsVd(TCustomGridVd* Grid) { return Grid->Options(); }

}  // namespace vd
