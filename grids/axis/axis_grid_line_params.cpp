/*
 * Holds the settings that decide which lines a data grid draws and in what colour. Setters return
 * early when nothing would change; otherwise they store the value and ask the grid to lay out
 * again or repaint. Whether data lines show is kept as a value plus a stored flag, with an
 * inherited class supplying the default while nothing is stored. Colours are resolved on request:
 * an explicitly set one wins, then a custom style, then the system theme or the actual colour
 * scheme.
 */
#include "grids/axis/axis_grid_line_params.h"

#include "components/tools/painting/color_math.h"
#include "grids/axis/axis_grid.h"
#include "platform/gfx/style.h"
#include "platform/sys/process.h"

namespace vd {

namespace {

// The header colour of the themed scheme where the theme cannot answer it.
constexpr gfx::TColor kThemedHeaderEdgeColor = 0xB8C7CB;

}  // namespace

TDBAxisGridLineParamsVd::TDBAxisGridLineParamsVd(TCustomDBAxisGridVd* AGrid) : TGridLineColorsVd(AGrid) {
  FDataBoundaryColor = gfx::clDefault;
  FVertEmptySpaceStyle = dessGradiendVd;
}

// The cast holds because the constructor accepts only a TCustomDBAxisGridVd.
TCustomDBAxisGridVd* TDBAxisGridLineParamsVd::AxisGrid() const { return static_cast<TCustomDBAxisGridVd*>(Grid()); }

// DataHorzLines() lands here while no value is stored, so an inherited class has to override it;
// changing the stored flag calls it in both directions.
bool TDBAxisGridLineParamsVd::DefaultDataHorzLines() {
  throw rtl::Exception(u"Realize DefaultDataHorzLines in an inherited class");
}

bool TDBAxisGridLineParamsVd::DefaultDataVertLines() {
  throw rtl::Exception(u"Realize DefaultDataVertLines in an inherited class");
}

TDBGridLinesColorSchemeVd TDBAxisGridLineParamsVd::GetActualColorScheme() {
  throw rtl::Exception(u"Realize GetActualColorScheme in an inherited class");
}

void TDBAxisGridLineParamsVd::SetDataHorzLines(bool Value) {
  // An unstored setting is stored even when Value equals the field, because until then the default
  // was answering.
  if (FDataHorzLinesStored && FDataHorzLines == Value) return;
  FDataHorzLinesStored = true;
  FDataHorzLines = Value;
  AxisGrid()->LayoutChanged();
}

// Either direction reloads the default: switching the flag on pins the current default as the
// stored value, switching it off drops the earlier choice.
void TDBAxisGridLineParamsVd::SetDataHorzLinesStored(bool Value) {
  if (FDataHorzLinesStored == Value) return;
  FDataHorzLinesStored = Value;
  FDataHorzLines = DefaultDataHorzLines();
  AxisGrid()->LayoutChanged();
}

void TDBAxisGridLineParamsVd::SetDataVertLines(bool Value) {
  if (FDataVertLinesStored && FDataVertLines == Value) return;
  FDataVertLinesStored = true;
  FDataVertLines = Value;
  AxisGrid()->Invalidate();
}

void TDBAxisGridLineParamsVd::SetDataVertLinesStored(bool Value) {
  if (FDataVertLinesStored == Value) return;
  FDataVertLinesStored = Value;
  FDataVertLines = DefaultDataVertLines();
  AxisGrid()->Invalidate();
}

void TDBAxisGridLineParamsVd::SetGridBoundaries(bool Value) {
  if (FGridBoundaries == Value) return;
  FGridBoundaries = Value;
  AxisGrid()->Invalidate();
}

void TDBAxisGridLineParamsVd::SetColorScheme(TDBGridLinesColorSchemeVd Value) {
  if (FColorScheme == Value) return;
  FColorScheme = Value;
  AxisGrid()->Invalidate();
}

void TDBAxisGridLineParamsVd::SetVertEmptySpaceStyle(TDrawEmptySpaceStyle Value) {
  if (FVertEmptySpaceStyle == Value) return;
  FVertEmptySpaceStyle = Value;
  AxisGrid()->Invalidate();
}

void TDBAxisGridLineParamsVd::SetDataBoundaryColor(gfx::TColor Value) {
  if (FDataBoundaryColor == Value) return;
  FDataBoundaryColor = Value;
  AxisGrid()->Invalidate();
}

// A set colour is returned as it is. Otherwise two equal line colours give the dark colour, while
// differing ones, or clNone for both, go to DarkerColorVd.
gfx::TColor TDBAxisGridLineParamsVd::GetDataBoundaryColor() {
  if (FDataBoundaryColor != gfx::clDefault) return FDataBoundaryColor;
  const gfx::TColor vert = GetDataVertColor();
  const gfx::TColor horz = GetDataHorzColor();
  if (vert == horz && vert != gfx::clNone) return GetDarkColor();
  return DarkerColorVd(vert, horz);
}

gfx::TColor TDBAxisGridLineParamsVd::CustomStyleBorderColor(bool Fixed) {
  gfx::TThemedGrid element = Fixed ? gfx::tgFixedCellNormal : gfx::tgCellNormal;
  switch (GetActualColorScheme()) {
    case glcsClassicVd:
      element = Fixed ? gfx::tgClassicFixedCellNormal : gfx::tgClassicCellNormal;
      break;
    case glcsFlatVd:
      element = Fixed ? gfx::tgGradientFixedCellNormal : gfx::tgGradientCellNormal;
      break;
    default:
      break;
  }
  // Stays clDefault if the style writes no border colour.
  gfx::TColor color = gfx::clDefault;
  gfx::StyleServices()->GetElementColor(gfx::TCustomStyleServices::GetElementDetails(element), gfx::ecBorderColor,
                                        color);
  return color;
}

gfx::TColor TDBAxisGridLineParamsVd::GetBrightColor() {
  if (BrightColorSet()) return TGridLineColorsVd::GetBrightColor();
  if (AxisGrid()->IsCustomStyleActive()) return CustomStyleBorderColor(false);
  if (gfx::StyleServicesEnabled() && GetActualColorScheme() == glcsThemedVd) return gfx::clBtnFace;
  return TGridLineColorsVd::GetBrightColor();
}

gfx::TColor TDBAxisGridLineParamsVd::GetDarkColor() {
  if (DarkColorSet()) return TGridLineColorsVd::GetDarkColor();
  if (AxisGrid()->IsCustomStyleActive()) return CustomStyleBorderColor(true);
  const TDBGridLinesColorSchemeVd scheme = GetActualColorScheme();
  // The theme is asked only for the themed scheme on Windows 6 or later; if the call fails,
  // control falls to the switch and kThemedHeaderEdgeColor.
  if (gfx::StyleServicesEnabled() && sys::CheckWin32Version(6) && scheme == glcsThemedVd) {
    gfx::COLORREF color = 0;
    if (gfx::GetThemeColor(gfx::StyleThemeHandle(gfx::teHeader), gfx::HP_HEADERITEM, gfx::HIS_NORMAL,
                           gfx::TMT_EDGEFILLCOLOR, color) == gfx::S_OK)
      return static_cast<gfx::TColor>(color);
  }
  switch (scheme) {
    case glcsFlatVd:
      return gfx::clGray;
    case glcsThemedVd:
      return kThemedHeaderEdgeColor;
    case glcsClassicVd:
      return gfx::StyleServicesEnabled() ? gfx::cl3DDkShadow : 0;
    default:
      return 0;
  }
}

}  // namespace vd
