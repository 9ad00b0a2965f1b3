#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/centre/dbgrid_style.h"

#include "components/grid/paint/grid_draw_style.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "components/tools/painting/color_math.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/ui/forms.h"
#include "platform/win/backend.h"

namespace vd {

namespace {

rtl::Integer g_displayColorCount = -1;
TDBGridVdStyle* g_defaultStyle = nullptr;

}  // namespace

TDBGridVdStyle* DefaultDBGridVdStyle() { return g_defaultStyle; }
void SetDefaultDBGridVdStyle(TDBGridVdStyle* Value) { g_defaultStyle = Value; }

rtl::Integer DBGridVdDisplayColorCount() { return g_displayColorCount; }

bool DBGridVdTrueColorDisplay() { return g_displayColorCount < 0 || g_displayColorCount > 256; }

// --- Life.

void TDBGridVdStyle::Construct() {
  rtl::TComponent::Construct();
  FGrids.reset(rtl::Create<TObjectListVd>());
  AllocateWindow();
  FLuminateSelection = true;
  FIsDrawFocusRect = true;
  UpdateColorDepth();
}

void TDBGridVdStyle::Destroy() {
  ReleaseWindow();
  if (DefaultDBGridVdStyle() == this) SetDefaultDBGridVdStyle(nullptr);
  // Each grid falls back to the default style; with this one the default, none is left and
  // the grids paint with their built-in colours. Last first, each taken out before it is
  // told, so a grid that was only registered is not moved.
  if (FGrids) {
    while (FGrids->Count() > 0) {
      auto* grid = static_cast<TCustomDBGridVd*>(FGrids->Items(FGrids->Count() - 1));
      FGrids->Delete(FGrids->Count() - 1);
      if (grid->Style() == this) grid->SetStyle(nullptr);
    }
    FGrids.reset();
  }
  rtl::TComponent::Destroy();
}

// --- The utility window.

void TDBGridVdStyle::AllocateWindow() {
  if (!win::WindowSystemInstalled()) return;
  if (FWindowHandle != 0 && win::IsWindow(FWindowHandle)) return;
  // A handle of a window system that is gone names no later window: letting it go only
  // frees its procedure.
  ReleaseWindow();
  FWindowHandle = win::AllocateHWnd([this](win::TMessage& Message) { StyleWndProc(Message); });
}

void TDBGridVdStyle::ReleaseWindow() {
  if (FWindowHandle == 0) return;
  const win::HWND wnd = std::exchange(FWindowHandle, 0);
  try {
    win::DeallocateHWnd(wnd);
  } catch (const std::exception&) {
    // A window system torn down under the style took the window with it.
  }
}

win::HWND TDBGridVdStyle::WindowHandle() {
  AllocateWindow();
  return FWindowHandle;
}

void TDBGridVdStyle::StyleWndProc(win::TMessage& Message) {
  if (Message.Msg != win::WM_SYSCOLORCHANGE) {
    Message.Result = win::DefWindowProc(FWindowHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  try {
    UpdateColorDepth();
  } catch (const std::exception&) {
    if (ui::Application() == nullptr) throw;
    ui::Application()->HandleException(this);
  }
}

void TDBGridVdStyle::UpdateColorDepth() {
  // A memory DC answers the screen's depth and needs no window system, which the unit's
  // default style is made before.
  const gfx::HDC dc = gfx::CreateCompatibleDC(nullptr);
  rtl::ScopeExit release([dc] { gfx::DeleteDC(dc); });
  rtl::Integer count = gfx::GetDeviceCaps(dc, gfx::NUMCOLORS);
  if (count > 1 && gfx::GetDeviceCaps(dc, gfx::BITSPIXEL) > 8) count = -1;
  g_displayColorCount = count;
  // Button faces painted for the old depth would be copied on.
  if (ButtonsBitmapCacheVd() != nullptr) ButtonsBitmapCacheVd()->Clear();
}

// --- Change notification.

void TDBGridVdStyle::AddChangeNotification(TCustomDBGridVd* Grid) {
  if (!GridInChangeNotification(Grid)) FGrids->Add(Grid);
}

void TDBGridVdStyle::RemoveChangeNotification(TCustomDBGridVd* Grid) {
  if (FGrids) FGrids->Remove(Grid);
}

bool TDBGridVdStyle::GridInChangeNotification(TCustomDBGridVd* Grid) const {
  return FGrids && FGrids->IndexOf(Grid) >= 0;
}

void TDBGridVdStyle::Changed() {
  // By index: a grid may leave the list while it is told.
  for (rtl::Integer i = 0; i < FGrids->Count(); ++i)
    static_cast<TCustomDBGridVd*>(FGrids->Items(i))->DrawStyleChanged();
}

// --- Setters.

void TDBGridVdStyle::SetGradientEnabledInClassicTheme(bool Value) {
  if (FGradientEnabledInClassicTheme == Value) return;
  FGradientEnabledInClassicTheme = Value;
  Changed();
}

void TDBGridVdStyle::SetLuminateSelection(bool Value) {
  if (FLuminateSelection == Value) return;
  FLuminateSelection = Value;
  Changed();
}

void TDBGridVdStyle::SetSelectionColor(gfx::TColor Value) {
  if (FSelectionColor == Value) return;
  FSelectionColor = Value;
  Changed();
}

void TDBGridVdStyle::SetSelectionFontColor(gfx::TColor Value) {
  if (FSelectionFontColor == Value) return;
  FSelectionFontColor = Value;
  Changed();
}

void TDBGridVdStyle::SetSortMarkerStyle(TSortMarkerStyleVd Value) {
  if (FSortMarkerStyle == Value) return;
  FSortMarkerStyle = Value;
  Changed();
}

bool TDBGridVdStyle::DefaultIsDrawFocusRect() { return GetGridDefaultDrawStyle()->DrawFocusFrame(); }

bool TDBGridVdStyle::IsDrawFocusRect() { return FIsDrawFocusRectStored ? FIsDrawFocusRect : DefaultIsDrawFocusRect(); }

void TDBGridVdStyle::SetIsDrawFocusRect(bool Value) {
  const bool old = IsDrawFocusRect();
  FIsDrawFocusRect = Value;
  FIsDrawFocusRectStored = true;
  if (old != Value) Changed();
}

// --- Colours.

gfx::TColor TDBGridVdStyle::GetSelectionColor() {
  return FSelectionColor == gfx::clDefault ? gfx::clHighlight : FSelectionColor;
}

gfx::TColor TDBGridVdStyle::GetSelectionFontColor() {
  return FSelectionFontColor == gfx::clDefault ? gfx::clHighlightText : FSelectionFontColor;
}

gfx::TColor TDBGridVdStyle::GetSelectionInactiveColor() {
  return FSelectionInactiveColor == gfx::clDefault ? ColorToGrayVd(GetSelectionColor()) : FSelectionInactiveColor;
}

gfx::TColor TDBGridVdStyle::LightenColor(gfx::TColor AColor, gfx::TColor GlassColor, bool Ungray) {
  return BlendLightColorsVd(AColor, GlassColor, Ungray);
}

gfx::TColor TDBGridVdStyle::GetColumnColor(TColumnVd* Column) {
  const gfx::TColor color = Column->Color();
  if (!IsCustomStyleActive()) return color;
  const gfx::TColor styleColor = gfx::StyleServices()->GetStyleColor(gfx::scGrid);
  // A column outside a grid has no grid colour to match: its own colour counts as set.
  TCustomDBGridVd* grid = Column->Grid();
  if (grid != nullptr && color == grid->Color()) return styleColor;
  return MixColorsVd(styleColor, color, 85);
}

gfx::TColor TDBGridVdStyle::GetColumnFontColor(TColumnVd* Column, TGridDrawState AState) {
  const gfx::TColor color = Column->Font()->Color();
  if (!IsCustomStyleActive()) return color;
  const gfx::TColor styleColor = gfx::StyleServices()->GetStyleFontColor(
      AState.Contains(gdSelected) ? gfx::sfGridItemSelected : gfx::sfGridItemNormal);
  TCustomDBGridVd* grid = Column->Grid();
  if (grid != nullptr && color == grid->Font()->Color()) return styleColor;
  return MixColorsVd(styleColor, color, 85);
}

gfx::TColor TDBGridVdStyle::DefaultGetSubtitleRowColor(TCustomDBGridVd* Grid) {
  return MixColorsVd(Grid->Color(), Grid->FixedColor(), 8);
}

gfx::TColor TDBGridVdStyle::GetSubtitleRowColor(TCustomDBGridVd* Grid) {
  gfx::TColor color = DefaultGetSubtitleRowColor(Grid);
  CallGridHandler(Grid, FOnGetSubtitleRowColor, Grid, color);
  return color;
}

gfx::TColor TDBGridVdStyle::GetGroupPanelColor(TCustomDBGridVd* Grid) {
  return MixColorsVd(Grid->FixedColor(), Grid->GridLineColors()->BrightColor(), 128);
}

rtl::Integer TDBGridVdStyle::GetDataCellHorzOffset(TCustomDBGridVd*, TColumnVd*) {
  return FDataCellHorzOffset < 0 ? 3 : FDataCellHorzOffset;
}

TTreeViewGlyphStyleVd TDBGridVdStyle::GetActualTreeGlyphStyle() {
  return StyleServicesEnabledVd() ? tvgsThemedVd : tvgsClassicVd;
}

bool TDBGridVdStyle::IsCustomStyleActive() const { return gfx::TStyleManager::IsCustomStyleActive(); }

}  // namespace vd
