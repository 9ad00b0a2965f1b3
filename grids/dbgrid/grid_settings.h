#pragma once
// Small settings objects of the data grid: the tree view's glyphs, the background picture's
// area, one search-text highlight request, the indicator title cell's button and menu, and
// the cell popup menu.

#include "components/grid/paint/grid_background.h"
#include "components/tools/painting/cell_drawing.h"
#include "grids/dbgrid/columns/columns_list.h"
#include "platform/gfx/color.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"
#include "platform/ui/menus.h"

namespace vd {

class TCustomDBGridVd;

class TGridTreeViewParamsVd : public rtl::TPersistent {
  RTL_CLASS(TGridTreeViewParamsVd, rtl::TPersistent)
  RTL_PUBLISHED(TGridTreeViewParamsVd, rtl::TPersistent, RTL_PROP(GlyphStyle).Default(tvgsDefaultVd),
                RTL_PROP(ShowTreeLines).Default(true))
 public:
  explicit TGridTreeViewParamsVd(TCustomDBGridVd* Grid) : FGrid(Grid) {}
  void Assign(rtl::TPersistent* Source) override;

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] TTreeViewGlyphStyleVd GlyphStyle() const { return FGlyphStyle; }
  void SetGlyphStyle(TTreeViewGlyphStyleVd Value);
  [[nodiscard]] bool ShowTreeLines() const { return FShowTreeLines; }
  void SetShowTreeLines(bool Value);
  // The set style, else the one the grid's style picks for the visual styles as they are now.
  [[nodiscard]] TTreeViewGlyphStyleVd GetActualGlyphStyle() const;

 private:
  TCustomDBGridVd* FGrid;
  TTreeViewGlyphStyleVd FGlyphStyle = tvgsDefaultVd;
  bool FShowTreeLines = true;
};

class TDBGridBackgroundDataVd : public TGridBackgroundDataVd {
  RTL_CLASS(TDBGridBackgroundDataVd, TGridBackgroundDataVd)
  RTL_PUBLISHED(TDBGridBackgroundDataVd, TGridBackgroundDataVd, RTL_PROP(ExcludeFooter).Default(false),
                RTL_PROP(ExcludeIndicator).Default(false), RTL_PROP(ExcludeTitle).Default(false))
 public:
  explicit TDBGridBackgroundDataVd(TCustomDBGridVd* AGrid);

  // The base area less the title rows, the indicator column and the footer rows as excluded.
  gfx::TRect BoundRect() override;

  [[nodiscard]] bool ExcludeTitle() const { return FExcludeTitle; }
  void SetExcludeTitle(bool Value);
  [[nodiscard]] bool ExcludeIndicator() const { return FExcludeIndicator; }
  void SetExcludeIndicator(bool Value);
  [[nodiscard]] bool ExcludeFooter() const { return FExcludeFooter; }
  void SetExcludeFooter(bool Value);

 private:
  void Exclusion(bool& Field, bool Value);

  bool FExcludeTitle = false;
  bool FExcludeIndicator = false;
  bool FExcludeFooter = false;
};

// One request to highlight a text in the cells of some columns; its requester owns it.
class TGridHighlightTextParamsVd : public rtl::TObject {
  RTL_CLASS(TGridHighlightTextParamsVd, rtl::TObject)
 public:
  void Construct() override;

  [[nodiscard]] TColumnsVdList* ColumnsList() const { return FColumnsList.get(); }
  // Takes the columns of Value as they are now; later changes of Value do not reach here.
  void SetColumnsList(TColumnsVdList* Value);

  rtl::String Text;
  bool CaseInsensitivity = false;
  gfx::TColor Color = 0;

 private:
  rtl::Owned<TColumnsVdList> FColumnsList;
};

class TDBGridVdIndicatorTitle : public rtl::TPersistent {
  RTL_CLASS(TDBGridVdIndicatorTitle, rtl::TPersistent)
  RTL_PUBLISHED(TDBGridVdIndicatorTitle, rtl::TPersistent, RTL_PROP(DropdownMenu),
                RTL_PROP(ShowDropDownSign).Default(false), RTL_PROP(TitleButton).Default(false),
                RTL_PROP(UseGlobalMenu).Default(true))
 public:
  explicit TDBGridVdIndicatorTitle(TCustomDBGridVd* Grid) : FGrid(Grid) {}
  void Assign(rtl::TPersistent* Source) override;

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] ui::TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(ui::TPopupMenu* Value);
  [[nodiscard]] bool ShowDropDownSign() const { return FShowDropDownSign; }
  void SetShowDropDownSign(bool Value);
  [[nodiscard]] bool TitleButton() const { return FTitleButton; }
  void SetTitleButton(bool Value) { FTitleButton = Value; }
  [[nodiscard]] bool UseGlobalMenu() const { return FUseGlobalMenu; }
  void SetUseGlobalMenu(bool Value) { FUseGlobalMenu = Value; }
  // The cell is pressed: the mouse went down on it and is not up yet.
  [[nodiscard]] bool Down() const { return FDown; }
  void SetDown(bool Value) { FDown = Value; }

 private:
  TCustomDBGridVd* FGrid;
  bool FDown = false;
  ui::TPopupMenu* FDropdownMenu = nullptr;
  bool FShowDropDownSign = false;
  bool FTitleButton = false;
  bool FUseGlobalMenu = true;
};

class TDBGridVdPopupMenuParams : public rtl::TPersistent {
  RTL_CLASS(TDBGridVdPopupMenuParams, rtl::TPersistent)
  RTL_PUBLISHED(TDBGridVdPopupMenuParams, rtl::TPersistent, RTL_PROP(BuildMenuOnPopup).Default(false),
                RTL_PROP(UseGlobalMenu).Default(false), RTL_PROP(UseIndicatorMenu).Default(false))
 public:
  explicit TDBGridVdPopupMenuParams(TCustomDBGridVd* Grid) : FGrid(Grid) {}
  void Assign(rtl::TPersistent* Source) override;

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] bool UseGlobalMenu() const { return FUseGlobalMenu; }
  void SetUseGlobalMenu(bool Value) { FUseGlobalMenu = Value; }
  [[nodiscard]] bool UseIndicatorMenu() const { return FUseIndicatorMenu; }
  void SetUseIndicatorMenu(bool Value) { FUseIndicatorMenu = Value; }
  [[nodiscard]] bool BuildMenuOnPopup() const { return FBuildMenuOnPopup; }
  void SetBuildMenuOnPopup(bool Value) { FBuildMenuOnPopup = Value; }

 private:
  TCustomDBGridVd* FGrid;
  bool FUseGlobalMenu = false;
  bool FUseIndicatorMenu = false;
  bool FBuildMenuOnPopup = false;
};

}  // namespace vd
