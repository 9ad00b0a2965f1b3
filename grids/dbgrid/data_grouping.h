#pragma once
// The grid's grouping model and the two records its grouping events fill. Grouping needs a
// dataset that offers an in-memory table and the grid's group display; until both are there
// the grid's grouping never works and its rows stay plain.

#include "components/grid/grid_types.h"
#include "grids/axis/grouping/grid_grouping.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/object.h"
#include "platform/rtl/variant.h"

namespace vd {

class TCustomDBGridVd;

class TDBGridVdDataGroupsVd : public TGridDataGroupsVd {
  RTL_CLASS(TDBGridVdDataGroupsVd, TGridDataGroupsVd)
 public:
  TDBGridVdDataGroupsVd(TCustomDBGridVd* AGrid, TGridDataGroupsHostVd* AHost)
      : TGridDataGroupsVd(AHost), FDBGrid(AGrid) {}
  [[nodiscard]] TCustomDBGridVd* DBGrid() const { return FDBGrid; }
  // The grid's group display is not built yet, so no row is ever a group's.
  bool IsGroupingWorks() override { return false; }
  [[nodiscard]] bool IsGroupingWorksWithLevel() { return IsGroupingWorks() && ActiveGroupLevelsCount() > 0; }

 private:
  TCustomDBGridVd* FDBGrid;
};

// What the group-row event may change before a group row is painted.
class TGroupRowParamsVd : public rtl::TObject {
  RTL_CLASS(TGroupRowParamsVd, rtl::TObject)
 public:
  void Construct() override;
  [[nodiscard]] gfx::TColor Color() const { return FColor; }
  void SetColor(gfx::TColor Value) { FColor = Value; }
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] const rtl::String& GroupRowText() const { return FGroupRowText; }
  void SetGroupRowText(const rtl::String& Value) { FGroupRowText = Value; }
  [[nodiscard]] rtl::Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(rtl::Integer Value) { FImageIndex = Value; }
  [[nodiscard]] gfx::TCustomImageList* Images() const { return FImages; }
  void SetImages(gfx::TCustomImageList* Value) { FImages = Value; }
  [[nodiscard]] TGridDrawState State() const { return FState; }
  void SetState(TGridDrawState Value) { FState = Value; }

 private:
  gfx::TColor FColor = gfx::clWindow;
  rtl::Owned<gfx::TFont> FFont;
  rtl::String FGroupRowText;
  rtl::Integer FImageIndex = -1;
  gfx::TCustomImageList* FImages = nullptr;
  TGridDrawState FState;
};

// What the group-footer event may change before a group footer cell is painted.
class TGroupFooterParamsVd : public rtl::TObject {
  RTL_CLASS(TGroupFooterParamsVd, rtl::TObject)
 public:
  void Construct() override;
  [[nodiscard]] gfx::TColor Color() const { return FColor; }
  void SetColor(gfx::TColor Value) { FColor = Value; }
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] const rtl::String& Text() const { return FText; }
  void SetText(const rtl::String& Value) { FText = Value; }
  [[nodiscard]] TGridDrawState State() const { return FState; }
  void SetState(TGridDrawState Value) { FState = Value; }
  [[nodiscard]] const rtl::Variant& Value() const { return FValue; }
  void SetValue(const rtl::Variant& Value) { FValue = Value; }

 private:
  gfx::TColor FColor = gfx::clWindow;
  rtl::Owned<gfx::TFont> FFont;
  rtl::String FText;
  TGridDrawState FState;
  rtl::Variant FValue;
};

}  // namespace vd
