// The grid's life: what it creates, in the order descendants' factories may rely on, and
// how it frees it; and its attachment to a shared draw style.

#include "components/grid/grid.h"
#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "components/grid/inplace/inplace_edit.h"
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

  FHorzAxis.reset(rtl::Create<TGridAxisDataVd>(this));
  FVertAxis.reset(rtl::Create<TGridAxisDataVd>(this));
  FScrollBars.Horz.reset(CreateScrollBar(ui::sbHorizontal));
  FScrollBars.Vert.reset(CreateScrollBar(ui::sbVertical));
  FScrollBars.Size = gfx::GetSystemMetrics(gfx::SM_CYHSCROLL);
  SetDefaultColWidth(50);
  SetDefaultRowHeight(20);

  FEditor.CanModify = true;
  FOptions = kGridDefaultOptions;
  FDesignOptionsBoost = kGridDesignOptionsBoost;
  FLook.GridLineWidth = 1;
  FLook.FixedColor = gfx::clBtnFace;
  FLook.BorderStyle = ui::bsSingle;
  FEditor.Mode = false;
  SetColor(gfx::clWindow);
  SetParentColor(false);
  SetTabStop(true);
  FLook.FixedLineColor = 0;

  FLook.GridLineColors.reset(CreateGridLineColors());
  FLook.OutBoundaryData.reset(rtl::Create<TGridOutBoundaryDataVd>(this));
  FMouse.DownCell = MouseCoord(-1, -1);
  FGridTimer = rtl::Create<ui::TTimer>(this);
  FGridTimer->SetEnabled(false);
  FGridTimer->SetOnTimer(rtl::TNotifyEvent(this, &TCustomGridVd::GridTimerEvent));

  FHotTrack.Cell = {-1, -1};
  FHotTrack.InCellPos = {-1, -1};
  FHotTrack.OldSpot.reset(CreateHotTrackSpot());
  FHotTrack.NewSpot.reset(CreateHotTrackSpot());
  FLook.BackgroundData.reset(CreateBackgroundData());
  FScrollBars.SizeGripPostion = sgpBottomRight;

  FScrollBars.HorzPanel = CreatePlacedPanel(this, CreateHorzScrollBarPanel(), u"HorzScrollBarPanelControl");
  FScrollBars.VertPanel = CreatePlacedPanel(this, CreateVertScrollBarPanel(), u"VertScrollBarPanelControl");
  FScrollBars.CornerPanel = CreatePlacedPanel(this, CreateSizeGripPanel(), u"CornerScrollBarPanelControl");
  FScrollBars.ExtraSizeGrip = CreatePlacedPanel(this, rtl::Create<TSizeGripPanelVd>(this), u"");
  FScrollBars.ExtraSizeGrip->SetGripActiveStatus(gasNeverVd);

  SetRolColCount(5);
  SetRolRowCount(5);
  SetFixedColCount(1);
  SetFixedRowCount(1);
  SetBounds(Left(), Top(), ColCount() * DefaultColWidth(), RowCount() * DefaultRowHeight());

  SetTouch({ui::igPan, ui::igPressAndTap});
  SetTouchGestureOptions(kGridTouchGestureOptions);
  FLook.SelectionDrawParams.reset(rtl::Create<TGridSelectionDrawParamsVd>(this));
}

// The parts the grid alone frees go with it (Owned); its timer and panels go with the
// components it owns.
void TCustomGridVd::Destroy() {
  // Marked before the editor goes, so that the editor's gates refuse it from then on.
  rtl::TComponent::Destroying();
  // A shared style outlives the grid: it must not notify it any more.
  if (FLook.DrawStyle != nullptr) FLook.DrawStyle->RemoveChangeNotification(this);
  FLook.DrawStyle = nullptr;
  // The editor, a component the grid owns, goes before the grid's window does: its window
  // losing the focus then would have it write its text back into a grid half taken down.
  rtl::FreeAndNil(FEditor.Edit);
  TCustomControlVd::Destroy();
}

void TCustomGridVd::SetDrawStyle(TGridDrawStyleVd* Value) {
  if (FLook.DrawStyle == Value) return;
  if (FLook.DrawStyle != nullptr) FLook.DrawStyle->RemoveChangeNotification(this);
  FLook.DrawStyle = Value;
  if (FLook.DrawStyle != nullptr)
    FLook.DrawStyle->AddChangeNotification(this);
  else
    UseDefaultDrawStyle();
}

void TCustomGridVd::UseDefaultDrawStyle() {
  TGridDrawStyleVd* style = GetGridDefaultDrawStyle();
  if (style == FLook.DrawStyle) return;
  FLook.DrawStyle = style;
  if (style != nullptr)
    style->AddChangeNotification(this);
  else
    DrawStyleChanged();
}

}  // namespace vd
