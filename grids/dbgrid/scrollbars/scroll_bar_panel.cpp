/*
 * Puts a navigator strip on a grid's scroll-bar panel and divides the panel's width between strip
 * and bar. Construct makes the strip for both kinds of panel but shows it only on a horizontal
 * one. Selection changes and the strip's own width changes both end in Resize, which runs the base
 * layout and then divides the width anew.
 */
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"

#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/scrollbars/navigator.h"

namespace vd {

void TDBGridVdScrollBarPanelControl::Construct() {
  TGridScrollBarPanelControlVd::Construct();
  FExtraPanel = rtl::Create<TDBGridVdNavigatorPanel>(this);
  FExtraPanel->SetParent(this);
  FExtraPanel->SetOnWidthChange([this](rtl::TObject*) { Resize(); });
  FExtraPanel->SetVisible(Kind() == ui::sbHorizontal);
  FExtraPanel->SetFlat(true);
  if (TDBGridVdRes* res = DBGridVdRes()) {
    FExtraPanel->SetImages(res->GetIMList10());
    FExtraPanel->SetDisabledImages(res->GetIMList10Disabled());
  }
  FExtraPanel->SetParentColor(true);
  FExtraPanel->SetDoubleBuffered(true);
  SetParentBackground(false);
  SetBevelOuter(ui::bvNone);
  SetBevelInner(ui::bvNone);
}

void TDBGridVdScrollBarPanelControl::GridSelectionChanged() {
  if (Kind() == ui::sbHorizontal) FExtraPanel->UpdateInfo();
  Resize();
}

void TDBGridVdScrollBarPanelControl::DataSetChanged() { FExtraPanel->RefreshButtonStates(); }

void TDBGridVdScrollBarPanelControl::Resize() {
  TGridScrollBarPanelControlVd::Resize();
  if (!HandleAllocated() || FExtraPanel == nullptr || !FExtraPanel->Visible()) return;
  ui::TScrollBar* bar = ScrollBar();
  if (!UseRightToLeftAlignment()) {
    FExtraPanel->SetBounds(0, 0, FExtraPanel->Width(), Height());
    FExtraPanel->ResetWidth();
    const int navWidth = FExtraPanel->Width();
    // Relies on the base layout having just restored the bar's width: a bar of 300 beside a strip
    // of 120 starts at 120 and is 180 wide.
    bar->SetBounds(navWidth, bar->Top(), bar->Width() - navWidth, bar->Height());
  } else {
    FExtraPanel->ResetWidth();
    const int navWidth = FExtraPanel->Width();
    bar->SetBounds(0, bar->Top(), ClientWidth() - navWidth, bar->Height());
    FExtraPanel->SetBounds(bar->Width(), 0, navWidth, Height());
  }
}

}  // namespace vd
