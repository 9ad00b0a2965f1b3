#pragma once
// The least of the data grid that an axis grid needs to lay out and paint its bars: a title
// font of its own, the line settings' answers and the selected bar as the current column
// less the fixed ones. The tests and the benchmark build on it; it needs no test framework.

#include <algorithm>
#include <vector>

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_line_params.h"
#include "grids/axis/col_cell_params.h"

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

// --- Cell painting and place boxes, as the data grid will do them: data cells are
// painted by the default painter with the parameters the bar fills for the row's record,
// and each visible cell's box shows its column's bar (bar i in grid column i + 1).
class TPaintingAxisGridVd : public TTitledAxisGridVd {
 public:
  explicit TPaintingAxisGridVd(rtl::TComponent* AOwner) : TTitledAxisGridVd(AOwner) {}

  vd::TAxisBarVd* BarOfCol(rtl::Integer ACol) const {
    const rtl::Integer index = ACol - FixedColCount();
    return index >= 0 && index < AxisBars()->Count() && ACol < ColCount() ? AxisBars()->AxisBar(index) : nullptr;
  }
  void UpdatePlaceBoxListForCell(rtl::Integer ACol, rtl::Integer ARow, vd::TInCellPlaceBoxVd* Box) override {
    if (LogPlaceBoxCells) PlaceBoxCells.push_back({ACol, ARow});
    UpdateCellPlaceBox(ACol, ARow, ARow >= FixedRowCount() ? BarOfCol(ACol) : nullptr, Box);
  }
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, vd::TGridDrawState State) override {
    vd::TAxisBarVd* bar = BarOfCol(ACol);
    const rtl::Integer record = ARow - FixedRowCount();
    if (bar == nullptr || record < 0 || record >= DataLink()->RecordCount() || !DataLink()->Active()) {
      vd::TCustomDBAxisGridVd::DrawCell(ACol, ARow, ARect, State);
      return;
    }
    const rtl::Integer active = DataLink()->ActiveRecord();
    DataLink()->SetActiveRecord(record);
    vd::TAxisColCellParamsVd* p = GetColCellParamsVd();
    FillParams(bar, p, ACol, ARow, State);
    p->SetDrawCellByThemes(ByThemes);
    DefaultDrawDataCell({ACol, ARow}, {ACol - FixedColCount(), record}, bar, ARect, p);
    DataLink()->SetActiveRecord(active);
  }
  static void FillParams(vd::TAxisBarVd* Bar, vd::TAxisColCellParamsVd* P, rtl::Integer ACol, rtl::Integer ARow,
                         vd::TGridDrawState State) {
    Bar->FillColCellParams(P);
    P->SetCol(ACol);
    P->SetRow(ARow);
    P->SetState(State);
    P->SetHighlight(false);
    P->SetSuppressActiveCellColor(false);
  }

  bool ByThemes = false;
  bool LogPlaceBoxCells = false;
  std::vector<vd::TGridCoord> PlaceBoxCells;
};

}  // namespace vd_test
