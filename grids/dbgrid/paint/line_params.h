#pragma once
// The data grid's line settings: the axis grid's, with the data lines following the grid's
// row and column line options, the colour scheme following the title fill, and the empty
// space styles tied to the grid's options.

#include "grids/axis/axis_grid_line_params.h"
#include "platform/rtl/published.h"

namespace vd {

class TCustomDBGridVd;

enum TDBGridHorzEmptySpaceStyleVd { deshNonVd, deshExtendTitleWideSpaceVd, deshExtendGridWideSpaceVd };
RTL_ENUM_INFO(TDBGridHorzEmptySpaceStyleVd, deshNonVd, deshExtendTitleWideSpaceVd, deshExtendGridWideSpaceVd)

class TDBGridLineParamsVd : public TDBAxisGridLineParamsVd {
  RTL_CLASS(TDBGridLineParamsVd, TDBAxisGridLineParamsVd)
 public:
  explicit TDBGridLineParamsVd(TCustomDBGridVd* AGrid);

  bool DefaultDataHorzLines() override;
  bool DefaultDataVertLines() override;
  TDBGridLinesColorSchemeVd GetActualColorScheme() override;
  gfx::TColor GetVertAreaContraVertColor() override;
  void SetGridBoundaries(bool Value) override;
  void SetVertEmptySpaceStyle(TDrawEmptySpaceStyle Value) override;

  [[nodiscard]] TDBGridHorzEmptySpaceStyleVd HorzEmptySpaceStyle() const { return FHorzEmptySpaceStyle; }
  void SetHorzEmptySpaceStyle(TDBGridHorzEmptySpaceStyleVd Value);

 private:
  [[nodiscard]] TCustomDBGridVd* DBGrid() const;

  TDBGridHorzEmptySpaceStyleVd FHorzEmptySpaceStyle = deshNonVd;
};

}  // namespace vd
