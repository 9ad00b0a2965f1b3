#pragma once
// Settings objects of the data grid that its columns read: the column defaults with their
// title defaults and the title parameters (the title filter's settings: grid_filter.h). Declared
// here with their fields and defaults; what their setters set off beyond storing and
// repainting comes with the grid's option sets.

#include "grids/axis/bars/axis_bar_def_values.h"
#include "grids/axis/sort_marker_style.h"
#include "grids/dbgrid/grid_filter.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/published.h"

namespace vd {

class TCustomDBGridVd;

class TColumnTitleDefValuesVd : public TAxisBarCaptionDefValuesVd {
  RTL_CLASS(TColumnTitleDefValuesVd, TAxisBarCaptionDefValuesVd)
 public:
  explicit TColumnTitleDefValuesVd(TAxisBarDefValuesVd* AxisBarDefValues)
      : TAxisBarCaptionDefValuesVd(AxisBarDefValues) {}
  void Assign(rtl::TPersistent* Source) override;
  [[nodiscard]] bool ShowImageAndText() const { return FShowImageAndText; }
  void SetShowImageAndText(bool Value);

 private:
  bool FShowImageAndText = false;
};

class TColumnDefValuesVd : public TAxisBarDefValuesVd {
  RTL_CLASS(TColumnDefValuesVd, TAxisBarDefValuesVd)
 public:
  explicit TColumnDefValuesVd(TCustomDBAxisGridVd* Grid) : TAxisBarDefValuesVd(Grid) {}
  void Construct() override;
  void Assign(rtl::TPersistent* Source) override;
  TAxisBarCaptionDefValuesVd* CreateTitleDefValues() override;
  [[nodiscard]] TColumnTitleDefValuesVd* Title() const {
    return static_cast<TColumnTitleDefValuesVd*>(TAxisBarDefValuesVd::Title());
  }
  [[nodiscard]] TColumnFooterDefValuesVd* Footer() const { return FFooter.get(); }
  void SetFooter(TColumnFooterDefValuesVd* Value) { FFooter->Assign(Value); }

 private:
  rtl::Owned<TColumnFooterDefValuesVd> FFooter;
};

// The grid's title parameters, as far as the columns read them.
class TDBGridTitleParamsVd : public rtl::TPersistent {
  RTL_CLASS(TDBGridTitleParamsVd, rtl::TPersistent)
 public:
  explicit TDBGridTitleParamsVd(TCustomDBGridVd* Grid) : FGrid(Grid) {}
  void Construct() override;

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] gfx::TCustomImageList* Images() const { return FImages; }
  void SetImages(gfx::TCustomImageList* Value);
  [[nodiscard]] bool MultiTitle() const { return FMultiTitle; }
  void SetMultiTitle(bool Value);
  // The stored style, else the default one.
  [[nodiscard]] TSortMarkerStyleVd SortMarkerStyle() const {
    return FSortMarkerStyleStored ? FSortMarkerStyle : smstDefaultVd;
  }
  void SetSortMarkerStyle(TSortMarkerStyleVd Value);
  [[nodiscard]] bool SortMarkerStyleStored() const { return FSortMarkerStyleStored; }
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] bool ParentFont() const { return FParentFont; }

 private:
  TCustomDBGridVd* FGrid;
  gfx::TCustomImageList* FImages = nullptr;
  bool FMultiTitle = false;
  TSortMarkerStyleVd FSortMarkerStyle = smstDefaultVd;
  bool FSortMarkerStyleStored = false;
  rtl::Owned<gfx::TFont> FFont;
  bool FParentFont = true;
};

}  // namespace vd
