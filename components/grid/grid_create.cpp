// The grid's life: what it creates, in the order descendants' factories may rely on, and
// how it frees it; and its attachment to a shared draw style.

#include "components/grid/grid.h"
#include "components/grid/grid_scroll_bar_panel.h"
#include "components/grid/inplace_edit.h"
#include "platform/gfx/metrics.h"

namespace vd {

namespace {

template <class T>
T* CreatePlacedPanel(ui::TWinControl* Grid, T* Panel, const rtl::String& Name) {
  if (!Name.empty()) Panel->SetName(Name);
  Panel->SetParent(Grid);
  Panel->SetVisible(false);
  Panel->SetBounds(0, 0, 0, 0);
  Panel->SetParentBackground(false);
  return Panel;
}

}  // namespace

void TCustomGridVd::Construct() {
  TCustomControlVd::Construct();
  ui::TControlStyle style{ui::csCaptureMouse, ui::csOpaque, ui::csDoubleClicks, ui::csGestures};
  if (!ui::NewStyleControls) style.Include(ui::csFramed);
  style.Include(ui::csNeedsBorderPaint);
  SetControlStyle(style);
  UseDefaultDrawStyle();

  FHorzAxis = rtl::Create<TGridAxisDataVd>(this);
  FVertAxis = rtl::Create<TGridAxisDataVd>(this);
  FHorzScrollBar = CreateScrollBar(ui::sbHorizontal);
  FVertScrollBar = CreateScrollBar(ui::sbVertical);
  FScrollBarSize = gfx::GetSystemMetrics(gfx::SM_CYHSCROLL);
  SetDefaultColWidth(50);
  SetDefaultRowHeight(20);

  FCanEditModify = true;
  FOptions = kGridDefaultOptions;
  FDesignOptionsBoost = kGridDesignOptionsBoost;
  FGridLineWidth = 1;
  FFixedColor = gfx::clBtnFace;
  FBorderStyle = ui::bsSingle;
  FEditorMode = false;
  SetColor(gfx::clWindow);
  SetParentColor(false);
  SetTabStop(true);
  FFixedLineColor = 0;

  FGridLineColors = CreateGridLineColors();
  FOutBoundaryData = rtl::Create<TGridOutBoundaryDataVd>(this);
  FMouseDownCell = MouseCoord(-1, -1);
  FGridTimer = rtl::Create<ui::TTimer>(this);
  FGridTimer->SetEnabled(false);
  FGridTimer->SetOnTimer(rtl::TNotifyEvent(this, &TCustomGridVd::GridTimerEvent));

  FHotTrackCell = {-1, -1};
  FHotTrackInCellPos = {-1, -1};
  FOldHotTrackSpot = CreateHotTrackSpot();
  FNewHotTrackSpot = CreateHotTrackSpot();
  FBackgroundData = CreateBackgroundData();
  FSizeGripPostion = sgpBottomRight;

  FHorzScrollBarPanelControl = CreatePlacedPanel(this, CreateHorzScrollBarPanel(), u"HorzScrollBarPanelControl");
  FVertScrollBarPanelControl = CreatePlacedPanel(this, CreateVertScrollBarPanel(), u"VertScrollBarPanelControl");
  FCornerScrollBarPanelControl = CreatePlacedPanel(this, CreateSizeGripPanel(), u"CornerScrollBarPanelControl");
  FExtraSizeGripControl = CreatePlacedPanel(this, rtl::Create<TSizeGripPanelVd>(this), u"");
  FExtraSizeGripControl->SetGripActiveStatus(gasNeverVd);

  SetRolColCount(5);
  SetRolRowCount(5);
  SetFixedColCount(1);
  SetFixedRowCount(1);
  SetBounds(Left(), Top(), ColCount() * DefaultColWidth(), RowCount() * DefaultRowHeight());

  SetTouch({ui::igPan, ui::igPressAndTap});
  SetTouchGestureOptions(kGridTouchGestureOptions);
  FSelectionDrawParams = rtl::Create<TGridSelectionDrawParamsVd>(this);
}

void TCustomGridVd::Destroy() {
  if (FDrawStyle != nullptr) FDrawStyle->RemoveChangeNotification(this);
  FDrawStyle = nullptr;
  rtl::FreeAndNil(FInplaceEdit);
  rtl::FreeAndNil(FSelectionDrawParams);
  rtl::FreeAndNil(FGridTimer);
  rtl::FreeAndNil(FHorzAxis);
  rtl::FreeAndNil(FVertAxis);
  rtl::FreeAndNil(FOutBoundaryData);
  rtl::FreeAndNil(FHorzScrollBar);
  rtl::FreeAndNil(FVertScrollBar);
  rtl::FreeAndNil(FGridLineColors);
  rtl::FreeAndNil(FHorzScrollBarPanelControl);
  rtl::FreeAndNil(FVertScrollBarPanelControl);
  rtl::FreeAndNil(FCornerScrollBarPanelControl);
  rtl::FreeAndNil(FExtraSizeGripControl);
  rtl::FreeAndNil(FOldHotTrackSpot);
  rtl::FreeAndNil(FNewHotTrackSpot);
  TCustomControlVd::Destroy();
  rtl::FreeAndNil(FBackgroundData);
}

void TCustomGridVd::SetDrawStyle(TGridDrawStyleVd* Value) {
  if (FDrawStyle == Value) return;
  if (FDrawStyle != nullptr) FDrawStyle->RemoveChangeNotification(this);
  FDrawStyle = Value;
  if (FDrawStyle != nullptr)
    FDrawStyle->AddChangeNotification(this);
  else
    UseDefaultDrawStyle();
}

void TCustomGridVd::UseDefaultDrawStyle() {
  TGridDrawStyleVd* style = GetGridDefaultDrawStyle();
  if (style == FDrawStyle) return;
  FDrawStyle = style;
  if (style != nullptr)
    style->AddChangeNotification(this);
  else
    DrawStyleChanged();
}

}  // namespace vd
