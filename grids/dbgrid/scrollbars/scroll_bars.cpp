// The data grid's scroll-bar settings, the extra panel of the horizontal bar, and what the
// grid keeps in step between them and its scroll-bar panels.

#include "grids/dbgrid/scrollbars/scroll_bars.h"

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"

namespace vd {

// --- The extra panel.

TCustomDBGridVd* TDBGridVdScrollBarPanel::Grid() const {
  return FScrollBar == nullptr ? nullptr : dynamic_cast<TCustomDBGridVd*>(FScrollBar->Grid());
}

TDBGridVdNavigatorPanel* TDBGridVdScrollBarPanel::Navigator() const {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) return nullptr;
  TDBGridVdScrollBarPanelControl* panel = grid->HorzScrollBarPanelControl();
  return panel == nullptr ? nullptr : panel->ExtraPanel();
}

void TDBGridVdScrollBarPanel::Assign(rtl::TPersistent* Source) {
  if (auto* other = dynamic_cast<TDBGridVdScrollBarPanel*>(Source)) {
    SetVisible(other->Visible());
    SetNavigatorButtons(other->NavigatorButtons());
    SetVisibleItems(other->VisibleItems());
    return;
  }
  rtl::TPersistent::Assign(Source);
}

// The bar that comes or goes with the panel changes the data area's height, so the rows
// are laid out again too: a grid left with the rows of the old height would read records
// it no longer shows, and a reading that resyncs the dataset in the middle of a paint would
// take rows from under the painter.
void TDBGridVdScrollBarPanel::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) return;
  grid->UpdateBoundaries();
  if (grid->HandleAllocated()) grid->LayoutChanged();
}

TNavButtonSetVd TDBGridVdScrollBarPanel::NavigatorButtons() const {
  TDBGridVdNavigatorPanel* nav = Navigator();
  return nav != nullptr ? nav->VisibleButtons() : AllNavButtonsVd;
}

void TDBGridVdScrollBarPanel::SetNavigatorButtons(TNavButtonSetVd Value) {
  if (TDBGridVdNavigatorPanel* nav = Navigator()) nav->SetVisibleButtons(Value);
}

TGridSBItemsVd TDBGridVdScrollBarPanel::VisibleItems() const {
  TDBGridVdNavigatorPanel* nav = Navigator();
  return nav != nullptr ? nav->VisibleItems() : AllGridSBItemsVd;
}

void TDBGridVdScrollBarPanel::SetVisibleItems(TGridSBItemsVd Value) {
  if (TDBGridVdNavigatorPanel* nav = Navigator()) nav->SetVisibleItems(Value);
}

// --- The bars.

void THorzDBGridVdScrollBar::Construct() {
  TGridScrollBarVd::Construct();
  SetSmoothStep(true);
  FExtraPanel.reset(rtl::Create<TDBGridVdScrollBarPanel>(this));
}

bool THorzDBGridVdScrollBar::IsScrollBarNeeded() {
  if (FExtraPanel->Visible()) return true;
  return TGridScrollBarVd::IsScrollBarNeeded();
}

bool THorzDBGridVdScrollBar::IsKeepMaxSizeInDefault() {
  auto* grid = dynamic_cast<TCustomDBGridVd*>(Grid());
  return Kind() == ui::sbHorizontal && grid != nullptr && grid->HorzScrollBar() != nullptr &&
         grid->HorzScrollBar()->ExtraPanel()->Visible() && grid->VertScrollBar() != nullptr &&
         grid->VertScrollBar()->Size() == 0;
}

rtl::Integer THorzDBGridVdScrollBar::ActualScrollBarBoxSize() {
  if (!IsKeepMaxSizeInDefault() && Grid()->VertScrollBar() != nullptr) {
    const rtl::Integer vertSize = Grid()->VertScrollBar()->Size();
    if (vertSize != 0 && vertSize < ActualSize()) return vertSize;
  }
  return TGridScrollBarVd::ActualScrollBarBoxSize();
}

bool TVertDBGridVdScrollBar::IsScrollBarNeeded() {
  auto* grid = dynamic_cast<TCustomDBGridVd*>(Grid());
  if (VisibleMode() == sbAutoShowVd && grid != nullptr && grid->KeepsRecNoScrollBar()) return true;
  return TGridScrollBarVd::IsScrollBarNeeded();
}

// --- The grid.

TGridScrollBarVd* TCustomDBGridVd::CreateScrollBar(ui::TScrollBarKind AKind) {
  if (AKind == ui::sbHorizontal) return rtl::Create<THorzDBGridVdScrollBar>(this, AKind);
  return rtl::Create<TVertDBGridVdScrollBar>(this, AKind);
}

THorzDBGridVdScrollBar* TCustomDBGridVd::HorzScrollBar() const {
  return static_cast<THorzDBGridVdScrollBar*>(TCustomDBAxisGridVd::HorzScrollBar());
}

void TCustomDBGridVd::SetHorzScrollBar(THorzDBGridVdScrollBar* Value) { TCustomDBAxisGridVd::SetHorzScrollBar(Value); }

TVertDBGridVdScrollBar* TCustomDBGridVd::VertScrollBar() const {
  return static_cast<TVertDBGridVdScrollBar*>(TCustomDBAxisGridVd::VertScrollBar());
}

void TCustomDBGridVd::SetVertScrollBar(TVertDBGridVdScrollBar* Value) { TCustomDBAxisGridVd::SetVertScrollBar(Value); }

TDBGridVdScrollBarPanelControl* TCustomDBGridVd::HorzScrollBarPanelControl() const {
  return static_cast<TDBGridVdScrollBarPanelControl*>(TCustomDBAxisGridVd::HorzScrollBarPanelControl());
}

TDBGridVdScrollBarPanelControl* TCustomDBGridVd::VertScrollBarPanelControl() const {
  return static_cast<TDBGridVdScrollBarPanelControl*>(TCustomDBAxisGridVd::VertScrollBarPanelControl());
}

// The navigator strip follows the extra panel's switch, shows the grid's records and draws
// its frame in the grid's line colour. A hidden strip follows no dataset: it would work out
// its buttons and the selection's sums at every change for nobody. Nor does it take a source
// on its way out: the source's last changes lay the grid out while it lets go of its links,
// and a link added then would never let it finish.
void TCustomDBGridVd::UpdateScrollBarPanels() {
  TCustomDBAxisGridVd::UpdateScrollBarPanels();
  TDBGridVdScrollBarPanelControl* panel = HorzScrollBarPanelControl();
  if (DataLink() == nullptr || panel == nullptr || HorzScrollBar() == nullptr) return;
  TDBGridVdNavigatorPanel* nav = panel->ExtraPanel();
  const bool shown = HorzScrollBar()->ExtraPanel()->Visible();
  nav->SetVisible(shown);
  db::TDataSource* source = shown ? DataSource() : nullptr;
  if (source != nullptr && source->ComponentState().Contains(rtl::csDestroying)) source = nullptr;
  nav->SetDataSource(source);
  if (GridLineParams() != nullptr) nav->SetBorderColor(GridLineParams()->GetBrightColor());
}

void TCustomDBGridVd::NavigatorPanelButtonClick(TNavigateBtnVd AButton, bool& Processed) {
  CallHandler(FScrollBarsVd->OnNavigatorPanelButtonClick, this, AButton, Processed);
}

const TDBGridVdNavigatorPanelButtonClickEvent& TCustomDBGridVd::OnNavigatorPanelButtonClick() const {
  return FScrollBarsVd->OnNavigatorPanelButtonClick;
}

void TCustomDBGridVd::SetOnNavigatorPanelButtonClick(TDBGridVdNavigatorPanelButtonClickEvent Value) {
  FScrollBarsVd->OnNavigatorPanelButtonClick = std::move(Value);
}

}  // namespace vd
