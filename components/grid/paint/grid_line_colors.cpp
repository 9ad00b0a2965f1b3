/*
 * Works out the line colours that were not set by hand. Each base colour comes from its stored
 * value, else from the border of a themed fixed cell under a custom style, else from the system's
 * silver or gray. The cell and boundary getters then choose between the base colours and the area
 * colours by comparing the index with the grid's fixed, frozen and data counts. Nothing derived is
 * cached here, so an answer follows the grid's current colour, counts and style.
 */
#include "components/grid/paint/grid_line_colors.h"

#include "components/grid/grid.h"
#include "platform/gfx/style.h"

namespace vd {

void TGridLineColorsVd::Store(gfx::TColor& Field, gfx::TColor Value) {
  if (Field == Value) return;
  Field = Value;
  FGrid->Invalidate();
}

gfx::TColor TGridLineColorsVd::ThemedBorderColor() {
  gfx::TColor color = gfx::clDefault;
  // Flat selects which fixed cell element is asked, so the lines match the face of the fixed
  // cells.
  const auto details = gfx::TCustomStyleServices::GetElementDetails(FGrid->Flat() ? gfx::tgFixedCellNormal
                                                                                   : gfx::tgGradientFixedCellNormal);
  gfx::StyleServices()->GetElementColor(details, gfx::ecBorderColor, color);
  return color;
}

gfx::TColor TGridLineColorsVd::GetBrightColor() {
  if (FBrightColor != gfx::clDefault) return FBrightColor;
  if (gfx::TStyleManager::IsCustomStyleActive()) return ThemedBorderColor();
  const gfx::TCustomStyleServices* style = gfx::StyleServices();
  const gfx::TColor silver = style->GetSystemColor(gfx::clSilver);
  // Silver lines would vanish on a silver grid, so gray takes over there. ColorToRGB comes first
  // because the grid's colour may be a symbolic system colour.
  return gfx::ColorToRGB(FGrid->Color()) == silver ? style->GetSystemColor(gfx::clGray) : silver;
}

gfx::TColor TGridLineColorsVd::GetDarkColor() {
  if (FDarkColor != gfx::clDefault) return FDarkColor;
  if (gfx::TStyleManager::IsCustomStyleActive()) return ThemedBorderColor();
  return gfx::StyleServices()->GetSystemColor(gfx::clGray);
}

gfx::TColor TGridLineColorsVd::GetCellLineColor(rtl::Integer ACol, rtl::Integer ARow) {
  const TCustomGridVd& g = *FGrid;
  // The fixed counts include the frozen cells. With 3 fixed columns of which 1 is frozen, columns
  // 0 and 1 are dark here and column 2 is treated as data.
  if (ACol < g.FixedColCount() - g.FrozenColCount() || ARow < g.FixedRowCount() - g.FrozenRowCount())
    return GetDarkColor();
  // Indices from ColCount or RowCount upwards are trailing cells. With 5 columns and 10 rows, cell
  // (2, 10) takes the VertAreaContra colour, (5, 3) the HorzAreaContra colour, and the corner (5,
  // 10) the VertAreaContra colour again.
  const bool dataCol = ACol < g.ColCount();
  const bool dataRow = ARow < g.RowCount();
  if (dataCol && dataRow) return GetBrightColor();
  if (dataCol) return GetVertAreaContraVertColor();
  if (dataRow) return GetHorzAreaContraHorzColor();
  return GetVertAreaContraVertColor();
}

gfx::TColor TGridLineColorsVd::GetColContraBoundaryColor(rtl::Integer ACol) {
  // ColCount is one past the last data column, so the first trailing column gets the border
  // colour.
  return ACol == FGrid->ColCount() ? GetVertAreaContraBorderColor() : GetBrightColor();
}

gfx::TColor TGridLineColorsVd::GetRowContraBoundaryColor(rtl::Integer ARow) {
  return ARow == FGrid->RowCount() ? GetHorzAreaContraBorderColor() : GetBrightColor();
}

gfx::TColor TGridLineColorsVd::GetColFrozenBoundaryColor(rtl::Integer ACol) {
  // The boundary is the last fixed column, and it counts only while something is frozen: with 3
  // fixed columns of which 1 is frozen, it is column 2.
  return FGrid->FrozenColCount() > 0 && ACol == FGrid->FixedColCount() - 1 ? GetVertAreaFrozenBorderColor()
                                                                            : GetBrightColor();
}

gfx::TColor TGridLineColorsVd::GetRowFrozenBoundaryColor(rtl::Integer ARow) {
  return FGrid->FrozenRowCount() > 0 && ARow == FGrid->FixedRowCount() - 1 ? GetDarkColor() : GetBrightColor();
}

}  // namespace vd
