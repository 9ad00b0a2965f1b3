#pragma once
// A column of the data grid: the axis grid's bar with widths of its own, a title that sorts,
// footers and a title filter.

#include "grids/axis/bars/axis_bar.h"

namespace vd {

class TCustomDBGridVd;

// Where a column sits inside a row panel (several columns laid out in one row cell).
struct TColumnVdInRowPanelPlacement {
  rtl::Integer Left = 0;
  rtl::Integer Top = 0;
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  rtl::Integer DataCellLeft = 0;
  rtl::Integer DataCellWidth = 0;
};

class TColumnVd : public TBaseColumnVd {
  RTL_CLASS(TColumnVd, TBaseColumnVd)
 public:
  // --- column.h: widths, stored only until the column lands.
  explicit TColumnVd(rtl::TCollection* Collection) : TBaseColumnVd(Collection) {}
  bool AutoFitColWidth() override { return FWidths.AutoFitColWidth; }
  rtl::Integer Width() override { return FWidths.Width; }
  rtl::Integer MinWidth() override { return FWidths.MinWidth; }
  rtl::Integer MaxWidth() override { return FWidths.MaxWidth; }
  void SetAutoFitColWidth(bool Value) override { FWidths.AutoFitColWidth = Value; }
  void SetMaxWidth(rtl::Integer Value) override { FWidths.MaxWidth = Value; }
  void SetMinWidth(rtl::Integer Value) override { FWidths.MinWidth = Value; }
  void SetWidth(rtl::Integer Value) override { FWidths.Width = Value; }
  [[nodiscard]] const TColumnVdInRowPanelPlacement& RowPlacement() const { return FRowPlacement; }
  void SetRowPlacement(const TColumnVdInRowPanelPlacement& Value) { FRowPlacement = Value; }

 private:
  struct TWidthsVd {
    bool AutoFitColWidth = false;
    rtl::Integer Width = 64;
    rtl::Integer MinWidth = 0;
    rtl::Integer MaxWidth = 0;
  };
  TWidthsVd FWidths;
  TColumnVdInRowPanelPlacement FRowPlacement;
};

}  // namespace vd
