#pragma once
// The data-aware grids' line settings: the base line colours plus whether data lines are
// drawn, a colour scheme, the data-area boundary colour, grid boundaries and the fill of
// the empty space below the rows. The data grid answers the three questions left open.

#include "components/grid/paint/grid_line_colors.h"

namespace vd {

class TCustomDBAxisGridVd;

enum TDBGridLinesColorSchemeVd { glcsDefaultVd, glcsClassicVd, glcsFlatVd, glcsThemedVd };
enum TDrawEmptySpaceStyle { dessNonVd, dessSolidVd, dessGradiendVd };

class TDBAxisGridLineParamsVd : public TGridLineColorsVd {
  RTL_CLASS(TDBAxisGridLineParamsVd, TGridLineColorsVd)
 public:
  explicit TDBAxisGridLineParamsVd(TCustomDBAxisGridVd* AGrid);

  gfx::TColor GetDarkColor() override;
  gfx::TColor GetBrightColor() override;
  gfx::TColor GetVertAreaContraVertColor() override { return TGridLineColorsVd::GetVertAreaContraVertColor(); }
  virtual bool DefaultDataHorzLines();
  virtual bool DefaultDataVertLines();
  virtual void SetDataHorzLines(bool Value);
  virtual void SetDataHorzLinesStored(bool Value);
  virtual void SetDataVertLines(bool Value);
  virtual void SetDataVertLinesStored(bool Value);
  virtual void SetGridBoundaries(bool Value);
  virtual void SetColorScheme(TDBGridLinesColorSchemeVd Value);
  virtual void SetVertEmptySpaceStyle(TDrawEmptySpaceStyle Value);
  virtual TDBGridLinesColorSchemeVd GetActualColorScheme();
  virtual gfx::TColor GetDataBoundaryColor();

  bool DataHorzLines() { return FDataHorzLinesStored ? FDataHorzLines : DefaultDataHorzLines(); }
  bool DataHorzLinesStored() const { return FDataHorzLinesStored; }
  bool DataVertLines() { return FDataVertLinesStored ? FDataVertLines : DefaultDataVertLines(); }
  bool DataVertLinesStored() const { return FDataVertLinesStored; }
  gfx::TColor DataBoundaryColor() const { return FDataBoundaryColor; }
  void SetDataBoundaryColor(gfx::TColor Value);
  bool GridBoundaries() const { return FGridBoundaries; }
  TDBGridLinesColorSchemeVd ColorScheme() const { return FColorScheme; }
  TDrawEmptySpaceStyle VertEmptySpaceStyle() const { return FVertEmptySpaceStyle; }

 private:
  TCustomDBAxisGridVd* AxisGrid() const;
  // The border colour of the style element the actual scheme picks, under a custom style.
  gfx::TColor CustomStyleBorderColor(bool Fixed);

  TDBGridLinesColorSchemeVd FColorScheme = glcsDefaultVd;
  gfx::TColor FDataBoundaryColor = gfx::clDefault;
  bool FDataHorzLines = false;
  bool FDataHorzLinesStored = false;
  bool FDataVertLines = false;
  bool FDataVertLinesStored = false;
  bool FGridBoundaries = false;
  TDrawEmptySpaceStyle FVertEmptySpaceStyle = dessGradiendVd;
};

}  // namespace vd
