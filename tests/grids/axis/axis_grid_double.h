#pragma once
// The least of the data grid that an axis grid needs to lay out and paint its bars: a title
// font of its own, the line settings' answers and the selected bar as the current column
// less the fixed ones. The tests and the benchmark build on it; it needs no test framework.

#include <algorithm>

#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_line_params.h"

namespace vd_test {

class TTestLineParamsVd : public vd::TDBAxisGridLineParamsVd {
 public:
  explicit TTestLineParamsVd(vd::TCustomDBAxisGridVd* AGrid) : vd::TDBAxisGridLineParamsVd(AGrid) {}
  bool DefaultDataHorzLines() override { return DataLinesDefault; }
  bool DefaultDataVertLines() override { return DataLinesDefault; }
  vd::TDBGridLinesColorSchemeVd GetActualColorScheme() override { return Scheme; }

  bool DataLinesDefault = true;
  vd::TDBGridLinesColorSchemeVd Scheme = vd::glcsDefaultVd;
};

class TTitledAxisGridVd : public vd::TCustomDBAxisGridVd {
 public:
  explicit TTitledAxisGridVd(rtl::TComponent* AOwner) : vd::TCustomDBAxisGridVd(AOwner) {}
  void Construct() override {
    FTitleFont = rtl::Create<gfx::TFont>();
    vd::TCustomDBAxisGridVd::Construct();
  }
  void Destroy() override {
    vd::TCustomDBAxisGridVd::Destroy();
    rtl::FreeAndNil(FTitleFont);
  }

  vd::TGridLineColorsVd* CreateGridLineColors() override { return rtl::Create<TTestLineParamsVd>(this); }
  TTestLineParamsVd* LineParams() const { return static_cast<TTestLineParamsVd*>(GridLineColors()); }
  rtl::Integer GetSelectedIndex() override { return Col() - FixedColCount(); }
  void SetSelectedIndex(rtl::Integer Value) override { SetCol(Value + FixedColCount()); }
  gfx::TFont* GetTitleFont() override { return FTitleFont; }
  void SetTitleFont(gfx::TFont* Value) override { FTitleFont->Assign(Value); }

 private:
  gfx::TFont* FTitleFont = nullptr;
};

}  // namespace vd_test
