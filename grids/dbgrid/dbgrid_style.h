#pragma once
// The look every data grid shares: how selected, focused and fixed cells are coloured,
// the sort marker style, and a few timings of the grid's animations. One default instance
// lives for the unit's life; each grid registers with its style and is repainted when a
// property of it changes.

#include "components/base/object_list.h"
#include "components/grid/grid_types.h"
#include "components/tools/cell_drawing.h"
#include "components/tools/edit_buttons.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/sort_marker_style.h"
#include "grids/dbgrid/sort_marker.h"
#include "platform/gfx/color.h"
#include "platform/rtl/component.h"
#include "platform/rtl/published.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace vd {

class TCustomDBGridVd;
class TColumnVd;
class TDBGridDrawTitleCellParamsVd;

enum TGridThemeTitleFillElementVd { gtfeHeaderItemVd, gtfeSplitButtonVd };
RTL_ENUM_INFO(TGridThemeTitleFillElementVd, gtfeHeaderItemVd, gtfeSplitButtonVd)

// One fixed cell as the background painter sees it.
struct TDBGridDrawFixedStateVd {
  gfx::TRect ClipRect{};
  bool DrawByThemesOverLines = false;
  gfx::TColor EndGradientColor = gfx::clDefault;
  gfx::TColor FillColor = gfx::clDefault;
  TGridCellFillStyleVd FillStyle = cfstDefaultVd;
  // In and out: the painter may answer the style's text colour.
  gfx::TColor FontColor = gfx::clDefault;
  bool HorzBorderInFillStyle = false;
  gfx::TColor HorzLineColor = gfx::clDefault;
  bool HotTrack = false;
  bool Pressed = false;
  bool Selected = false;
  gfx::TColor StartGradientColor = gfx::clDefault;
  bool The3DRect = false;
  bool VertBorderInFillStyle = false;
  gfx::TColor VertLineColor = gfx::clDefault;
};

using TDBGridVdGetColorEvent = rtl::Event<void(TCustomDBGridVd* Grid, gfx::TColor& Color)>;

// The display's colour count as the styles last read it: -1 for more than 256 colours.
[[nodiscard]] rtl::Integer DBGridVdDisplayColorCount();
[[nodiscard]] bool DBGridVdTrueColorDisplay();

class TDBGridVdStyle : public rtl::TComponent {
  RTL_CLASS(TDBGridVdStyle, rtl::TComponent)
  RTL_PUBLISHED(
      TDBGridVdStyle, rtl::TComponent, RTL_PROP(DataCellHorzOffset).Default(-1),
      RTL_PROP(DefaultSortMarkerStyle).Default(smstFrameVd), RTL_PROP(FinishLoadingStatusRenderDuration).Default(500),
      RTL_PROP(GradientEnabledInClassicTheme).Default(false), RTL_PROP(InTitleFilterButtonStyle).Default(ebsDropDownVd),
      RTL_PROP(IsDrawFocusRect).Stored(&TDBGridVdStyle::IsDrawFocusRectStored),
      RTL_PROP(LuminateSelection).Default(true), RTL_PROP(SelectionColor).Default(gfx::clDefault),
      RTL_PROP(SelectionFontColor).Default(gfx::clDefault), RTL_PROP(SelectionInactiveColor).Default(gfx::clDefault),
      RTL_PROP(SortMarkerStyle).Default(smstDefaultVd), RTL_PROP(StartLoadingStatusRenderDuration).Default(300),
      RTL_PROP(ThemeTitleFillElement).Default(gtfeHeaderItemVd),
      RTL_PROP(TitleFinishColumnMovingAnimationTime).Default(150),
      RTL_PROP(TitleStartColumnMovingAnimationTime).Default(120))
 public:
  // A style is never its maker's: grids of any form may use it, so it must not go with the
  // form that made it. The unit or the application frees it.
  explicit TDBGridVdStyle(rtl::TComponent* /*AOwner*/ = nullptr) : rtl::TComponent(nullptr) {}
  void Construct() override;
  void Destroy() override;

  // --- Change notification: the registered grids, in order, are told of every change.
  void AddChangeNotification(TCustomDBGridVd* Grid);
  void RemoveChangeNotification(TCustomDBGridVd* Grid);
  [[nodiscard]] bool GridInChangeNotification(TCustomDBGridVd* Grid) const;
  void Changed();

  // --- Colours and measures the grids ask while painting.
  virtual bool DefaultIsDrawFocusRect();
  virtual void StyleWndProc(win::TMessage& Message);
  virtual void UpdateColorDepth();
  virtual gfx::TColor LightenColor(gfx::TColor AColor, gfx::TColor GlassColor, bool Ungray);
  virtual gfx::TColor GetColumnFontColor(TColumnVd* Column, TGridDrawState AState);
  virtual gfx::TColor GetColumnColor(TColumnVd* Column);
  virtual gfx::TColor GetSubtitleRowColor(TCustomDBGridVd* Grid);
  virtual gfx::TColor DefaultGetSubtitleRowColor(TCustomDBGridVd* Grid);
  virtual gfx::TColor GetGroupPanelColor(TCustomDBGridVd* Grid);
  virtual gfx::TColor GetSelectionColor();
  virtual gfx::TColor GetSelectionFontColor();
  virtual gfx::TColor GetSelectionInactiveColor();
  virtual rtl::Integer GetDataCellHorzOffset(TCustomDBGridVd* Grid, TColumnVd* Column);
  virtual TTreeViewGlyphStyleVd GetActualTreeGlyphStyle();
  [[nodiscard]] bool IsCustomStyleActive() const;
  // The background of a fixed cell as AFixedState describes it; InsideRect answers what is
  // left inside its borders. The fill styles' painting comes with the grid's painting; until
  // then the cell is filled with the canvas brush and has no borders.
  virtual void DrawFixedCellBackground(TCustomDBGridVd* Grid, gfx::TCanvas* Canvas, const gfx::TRect& ARect,
                                       bool FillInside, gfx::TRect& InsideRect, TGridDrawState AState,
                                       TDBGridDrawFixedStateVd& AFixedState);

  // --- Properties.
  [[nodiscard]] rtl::Integer DataCellHorzOffset() const { return FDataCellHorzOffset; }
  void SetDataCellHorzOffset(rtl::Integer Value) { FDataCellHorzOffset = Value; }
  [[nodiscard]] TSortMarkerStyleVd DefaultSortMarkerStyle() const { return FDefaultSortMarkerStyle; }
  void SetDefaultSortMarkerStyle(TSortMarkerStyleVd Value) { FDefaultSortMarkerStyle = Value; }
  [[nodiscard]] rtl::Integer FinishLoadingStatusRenderDuration() const { return FFinishLoadingStatusRenderDuration; }
  void SetFinishLoadingStatusRenderDuration(rtl::Integer Value) { FFinishLoadingStatusRenderDuration = Value; }
  [[nodiscard]] bool GradientEnabledInClassicTheme() const { return FGradientEnabledInClassicTheme; }
  void SetGradientEnabledInClassicTheme(bool Value);
  [[nodiscard]] TEditButtonStyleVd InTitleFilterButtonStyle() const { return FInTitleFilterButtonStyle; }
  void SetInTitleFilterButtonStyle(TEditButtonStyleVd Value) { FInTitleFilterButtonStyle = Value; }
  // The stored value once set, else the global grid draw style's focus frame.
  [[nodiscard]] bool IsDrawFocusRect();
  void SetIsDrawFocusRect(bool Value);
  [[nodiscard]] bool IsDrawFocusRectStored() const { return FIsDrawFocusRectStored; }
  [[nodiscard]] bool LuminateSelection() const { return FLuminateSelection; }
  void SetLuminateSelection(bool Value);
  [[nodiscard]] gfx::TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(gfx::TColor Value);
  [[nodiscard]] gfx::TColor SelectionFontColor() const { return FSelectionFontColor; }
  void SetSelectionFontColor(gfx::TColor Value);
  [[nodiscard]] gfx::TColor SelectionInactiveColor() const { return FSelectionInactiveColor; }
  void SetSelectionInactiveColor(gfx::TColor Value) { FSelectionInactiveColor = Value; }
  [[nodiscard]] TSortMarkerStyleVd SortMarkerStyle() const { return FSortMarkerStyle; }
  void SetSortMarkerStyle(TSortMarkerStyleVd Value);
  [[nodiscard]] rtl::Integer StartLoadingStatusRenderDuration() const { return FStartLoadingStatusRenderDuration; }
  void SetStartLoadingStatusRenderDuration(rtl::Integer Value) { FStartLoadingStatusRenderDuration = Value; }
  [[nodiscard]] TGridThemeTitleFillElementVd ThemeTitleFillElement() const { return FThemeTitleFillElement; }
  void SetThemeTitleFillElement(TGridThemeTitleFillElementVd Value) { FThemeTitleFillElement = Value; }
  [[nodiscard]] rtl::Cardinal TitleFinishColumnMovingAnimationTime() const {
    return FTitleFinishColumnMovingAnimationTime;
  }
  void SetTitleFinishColumnMovingAnimationTime(rtl::Cardinal Value) { FTitleFinishColumnMovingAnimationTime = Value; }
  [[nodiscard]] rtl::Cardinal TitleStartColumnMovingAnimationTime() const {
    return FTitleStartColumnMovingAnimationTime;
  }
  void SetTitleStartColumnMovingAnimationTime(rtl::Cardinal Value) { FTitleStartColumnMovingAnimationTime = Value; }
  [[nodiscard]] const TDBGridVdGetColorEvent& OnGetSubtitleRowColor() const { return FOnGetSubtitleRowColor; }
  void SetOnGetSubtitleRowColor(TDBGridVdGetColorEvent Value) { FOnGetSubtitleRowColor = std::move(Value); }

  // The utility window that hears colour changes. It belongs to the window system it was
  // made under: asked for under a later one (or first made without any), it is made anew.
  [[nodiscard]] win::HWND WindowHandle();

  // Stand-ins (wip_titles.cpp) the lead removes when the owners' work lands.
  virtual gfx::TSize GetSortMarkerSize(gfx::TCanvas* Canvas, TSortMarkerStyleVd Style);
  virtual void DrawSortMarker(gfx::TCanvas* Canvas, TSortMarkerStyleVd Style, TColumnVd* Column,
                              TSortMarkerVd Direction, bool Selected, const gfx::TRect& ARect);
  virtual void DrawTitleCellBackground(TCustomDBGridVd* Grid, TColumnVd* Column, gfx::TCanvas* Canvas,
                                       const gfx::TRect& ARect, gfx::TRect& InsideRect, TGridDrawState AState,
                                       TDBGridDrawTitleCellParamsVd* ATitleState, const gfx::TRect& ClipRect);

 private:
  void AllocateWindow();
  void ReleaseWindow();

  rtl::Integer FDataCellHorzOffset = -1;
  TSortMarkerStyleVd FDefaultSortMarkerStyle = smstFrameVd;
  rtl::Integer FFinishLoadingStatusRenderDuration = 500;
  bool FGradientEnabledInClassicTheme = false;
  // Not owning: grids register and unregister themselves.
  rtl::Owned<TObjectListVd> FGrids;
  TEditButtonStyleVd FInTitleFilterButtonStyle = ebsDropDownVd;
  bool FIsDrawFocusRect = true;
  bool FIsDrawFocusRectStored = false;
  bool FLuminateSelection = true;
  TDBGridVdGetColorEvent FOnGetSubtitleRowColor;
  gfx::TColor FSelectionColor = gfx::clDefault;
  gfx::TColor FSelectionFontColor = gfx::clDefault;
  gfx::TColor FSelectionInactiveColor = gfx::clDefault;
  TSortMarkerStyleVd FSortMarkerStyle = smstDefaultVd;
  rtl::Integer FStartLoadingStatusRenderDuration = 300;
  TGridThemeTitleFillElementVd FThemeTitleFillElement = gtfeHeaderItemVd;
  win::HWND FWindowHandle = 0;
  rtl::Cardinal FTitleFinishColumnMovingAnimationTime = 150;
  rtl::Cardinal FTitleStartColumnMovingAnimationTime = 120;
};

}  // namespace vd
