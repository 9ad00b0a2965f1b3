/*
 * Decides which selection look and focus frame a grid draws, turning a stored choice or the
 * default into one that the running system offers. A shared style keeps a list of the grids that
 * listen to it and tells each of them when a setting changes. A grid's own parameters come before
 * the shared style and otherwise ask the grid, which passes the question on to its style. One
 * default style is created by InitGridVd and freed by FinalizeGridVd, and its pointer is null
 * outside that span.
 */
#include "components/grid/paint/grid_draw_style.h"

#include "components/grid/grid.h"
#include "platform/gfx/style.h"
#include "platform/sys/process.h"

namespace vd {

namespace {

// Created in InitGridVd and freed in FinalizeGridVd. TGridDrawStyleVd::Destroy also nulls it, so
// the pointer does not outlive a style that is freed earlier.
TGridDrawStyleVd* g_gridDefaultDrawStyle = nullptr;

bool DrawStyleListViewThemingAvailable() { return gfx::StyleServices()->ListViewThemingAvailable(); }

}  // namespace

TGridDrawStyleVd* GetGridDefaultDrawStyle() { return g_gridDefaultDrawStyle; }

void InitGridVd() {
  gfx::TStyleManager::RegisterStyleHook(TCustomGridVd::StaticClass(), gfx::TScrollingStyleHook::StaticClass());
  // The null test lets a second call keep the existing style instead of leaking it.
  if (g_gridDefaultDrawStyle == nullptr) g_gridDefaultDrawStyle = rtl::Create<TGridDrawStyleVd>(nullptr);
}

// Taken out of its variable before it is freed, so that the grids it detaches do not
// attach themselves to it again; the style hook goes after it.
void FinalizeGridVd() {
  TGridDrawStyleVd* style = g_gridDefaultDrawStyle;
  g_gridDefaultDrawStyle = nullptr;
  rtl::Free(style);
  gfx::TStyleManager::UnRegisterStyleHook(TCustomGridVd::StaticClass(), gfx::TScrollingStyleHook::StaticClass());
}

TGridSelectionDrawStyleVd GridBuiltInSelectionStyle() {
  // The order matters: an active custom style wins over the system version, and with style
  // services disabled both tests fail and the classic look is left.
  if (gfx::StyleServicesEnabled() && gfx::TStyleManager::IsCustomStyleActive()) return gsdsGridThemedVd;
  if (gfx::StyleServicesEnabled() && sys::CheckWin32Version(6, 0)) return gsdsListViewThemedVd;
  return gsdsClassicVd;
}

bool GridBuiltInDrawFocusFrame(TGridSelectionDrawStyleVd ActualStyle) {
  return ActualStyle == gsdsClassicVd && !gfx::TStyleManager::IsCustomStyleActive();
}

void TGridDrawStyleVd::Destroy() {
  // Must come before the grids are detached, or a grid falling back to the default could pick up
  // the style being destroyed.
  if (g_gridDefaultDrawStyle == this) g_gridDefaultDrawStyle = nullptr;
  // Detaching a grid may shrink FGrids during the walk, so it runs from the end and checks the
  // index again before reading. With three grids, if the call for index 2 removed two entries,
  // index 1 would be skipped and index 0 still handled.
  for (rtl::Integer i = FGrids.Count() - 1; i >= 0; --i) {
    if (i >= FGrids.Count()) continue;
    static_cast<TCustomGridVd*>(FGrids.Items(i))->SetDrawStyle(nullptr);
  }
  FGrids.Clear();
  rtl::TComponent::Destroy();
}

bool TGridDrawStyleVd::DefaultDrawFocusFrame() { return GridBuiltInDrawFocusFrame(GetActualSelectionStyle()); }

TGridSelectionDrawStyleVd TGridDrawStyleVd::GetDefaultActualSelectionStyle() { return GridBuiltInSelectionStyle(); }

void TGridDrawStyleVd::AddChangeNotification(TCustomGridVd* Grid) {
  // Keeps the list free of duplicates, so Changed reaches a grid once and a single Remove is
  // enough to detach it.
  if (!GridInChangeNotification(Grid)) FGrids.Add(Grid);
}

void TGridDrawStyleVd::RemoveChangeNotification(TCustomGridVd* Grid) { FGrids.Remove(Grid); }

bool TGridDrawStyleVd::GridInChangeNotification(TCustomGridVd* Grid) const { return FGrids.IndexOf(Grid) >= 0; }

void TGridDrawStyleVd::Changed() {
  for (rtl::Integer i = 0; i < FGrids.Count(); ++i) static_cast<TCustomGridVd*>(FGrids.Items(i))->DrawStyleChanged();
}

TGridSelectionDrawStyleVd TGridDrawStyleVd::GetActualSelectionStyle() {
  // The classic and grid themed choices are returned as they stand. The default, and a list view
  // look that the style services cannot theme, go through the virtual default rule instead.
  if (FSelectionStyle == gsdsDefaultVd ||
      (FSelectionStyle == gsdsListViewThemedVd && !DrawStyleListViewThemingAvailable()))
    return GetDefaultActualSelectionStyle();
  return FSelectionStyle;
}

bool TGridDrawStyleVd::IsCustomStyleActive() { return gfx::TStyleManager::IsCustomStyleActive(); }

bool TGridDrawStyleVd::DrawFocusFrame() { return FDrawFocusFrameStored ? FDrawFocusFrame : DefaultDrawFocusFrame(); }

void TGridDrawStyleVd::SetDrawFocusFrame(bool Value) {
  // An equal value ends the call only if it was already stored: the first assignment of false must
  // still set the stored flag, although the field is false from the start.
  if (FDrawFocusFrameStored && FDrawFocusFrame == Value) return;
  FDrawFocusFrameStored = true;
  FDrawFocusFrame = Value;
  Changed();
}

void TGridDrawStyleVd::SetDrawFocusFrameStored(bool Value) {
  if (FDrawFocusFrameStored == Value) return;
  FDrawFocusFrameStored = Value;
  // Reseeded from the derived answer in both directions, so an explicit value set earlier is lost,
  // and switching the flag on alone keeps the derived answer.
  FDrawFocusFrame = DefaultDrawFocusFrame();
  Changed();
}

void TGridDrawStyleVd::SetSelectionStyle(TGridSelectionDrawStyleVd Value) {
  if (FSelectionStyle == Value) return;
  FSelectionStyle = Value;
  Changed();
}

TGridSelectionDrawStyleVd TGridSelectionDrawParamsVd::GetActualSelectionStyle() {
  // An explicit choice stands unless it is the list view look without theming for it; then, as
  // with the default, the grid's draw style answers.
  if (FSelectionStyle != gsdsDefaultVd &&
      (FSelectionStyle != gsdsListViewThemedVd || DrawStyleListViewThemingAvailable()))
    return FSelectionStyle;
  return FGrid->GetSelectionDrawStyle();
}

bool TGridSelectionDrawParamsVd::DefaultDrawFocusFrame() {
  // With a selection style of its own the frame follows the resolved look alone, and no custom
  // style test is made as in GridBuiltInDrawFocusFrame.
  if (FSelectionStyle != gsdsDefaultVd) return GetActualSelectionStyle() == gsdsClassicVd;
  return FGrid->IsDrawFocusFrame();
}

bool TGridSelectionDrawParamsVd::DrawFocusFrame() {
  return FDrawFocusFrameStored ? FDrawFocusFrame : DefaultDrawFocusFrame();
}

void TGridSelectionDrawParamsVd::SetDrawFocusFrame(bool Value) {
  if (FDrawFocusFrameStored && FDrawFocusFrame == Value) return;
  FDrawFocusFrameStored = true;
  FDrawFocusFrame = Value;
  // These parameters belong to a single grid, so it is repainted directly, without a notification
  // list.
  FGrid->Invalidate();
}

void TGridSelectionDrawParamsVd::SetDrawFocusFrameStored(bool Value) {
  if (FDrawFocusFrameStored == Value) return;
  FDrawFocusFrameStored = Value;
  FDrawFocusFrame = DefaultDrawFocusFrame();
  FGrid->Invalidate();
}

void TGridSelectionDrawParamsVd::SetSelectionStyle(TGridSelectionDrawStyleVd Value) {
  if (FSelectionStyle == Value) return;
  FSelectionStyle = Value;
  FGrid->Invalidate();
}

}  // namespace vd
