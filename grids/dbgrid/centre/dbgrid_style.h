#pragma once
// The look every data grid shares: how selected, focused and fixed cells are coloured,
// the sort marker style, and a few timings of the grid's animations. One default instance
// lives for the unit's life; each grid registers with its style and is repainted when a
// property of it changes.

#include "components/base/object_list.h"
#include "components/grid/grid_types.h"
#include "components/tools/painting/cell_drawing.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/sort_marker_style.h"
#include "grids/dbgrid/paint/cell_area.h"
#include "grids/dbgrid/columns/sort_marker.h"
#include "platform/gfx/color.h"
#include "platform/gfx/style.h"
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
  // --- dbgrid_style.cpp: life and change notification: the registered grids, in order, are told of every change.
  void Construct() override;
  void Destroy() override;
  void AddChangeNotification(TCustomDBGridVd* Grid);
  void RemoveChangeNotification(TCustomDBGridVd* Grid);
  [[nodiscard]] bool GridInChangeNotification(TCustomDBGridVd* Grid) const;
  void Changed();

  // --- style_highlight.cpp: the colours of selected, focused, hot-tracked and searched data cells, and of
  // selected title, indicator and footer cells. Each answers whether the cell shows highlighted.
  // Selected: the cell lies in the grid's selection. AColor comes in as the cell's own colour.
  virtual bool HighlightDataCellColor(TCustomDBGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow, rtl::Integer DataCol,
                                      rtl::Integer DataRow, const rtl::String& Value, TGridDrawState& AState,
                                      bool Selected, gfx::TColor& AColor, gfx::TFont* AFont);
  virtual bool HighlightNonDataCellColor(TCustomDBGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow, gfx::TFont* AFont,
                                         gfx::TColor& AColor, bool Selected, TGridDrawState AState,
                                         const TCellAreaTypeVd& AreaType, rtl::Integer AreaCol, rtl::Integer AreaRow);

  // --- dbgrid_style.cpp: the colours and measures the grids ask while painting, the property writers and the
  // utility window.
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

  // Properties.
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

  // --- style_drawing.cpp: sort markers, and the backgrounds of title and other fixed cells.
  // The marker styles resolve alike everywhere: the default style is DefaultSortMarkerStyle,
  // and the theme's arrow needs the newer themed drawing (6.0), else the frame stands in.
  virtual gfx::TSize GetSortMarkerSize(gfx::TCanvas* Canvas, TSortMarkerStyleVd Style);
  // The grid whose colours the marker takes is the column's.
  virtual void DrawSortMarker(gfx::TCanvas* Canvas, TSortMarkerStyleVd Style, TColumnVd* Column,
                              TSortMarkerVd Direction, bool Selected, const gfx::TRect& ARect);
  // The colours DrawSortMarker draws with; clDefault where the style draws no colour of ours.
  virtual void GetSortMarkerColors(TSortMarkerStyleVd Style, TColumnVd* Column, TSortMarkerVd Direction, bool Selected,
                                   gfx::TColor& FrameBrightColor, gfx::TColor& FrameDarkColor, gfx::TColor& FillColor);
  virtual void DrawSortMarkerNew(gfx::TCanvas* Canvas, TSortMarkerStyleVd Style, TSortMarkerVd Direction, bool Selected,
                                 const gfx::TRect& ARect, gfx::TColor FrameBrightColor, gfx::TColor FrameDarkColor,
                                 gfx::TColor FillColor);
  [[nodiscard]] gfx::TThemedElementDetails GetThemeTitleFillElement(bool AIsDown, bool AIsSelected);
  void GetThemeTitleFillRect(gfx::TRect& AFillRect, bool IncVerBoundary, bool IncHorzBoundary);
  // All clNone but under a custom style, which answers its fixed-cell element's colours.
  virtual void GetCustomStyleFixedColors(gfx::TColor& AFillColor, gfx::TColor& ATextColor, gfx::TColor& AStartColor,
                                         gfx::TColor& AEndColor, TGridCellFillStyleVd FillStyle, bool IsTrack,
                                         bool IsPressed);
  virtual void GetDefaultFixedGradientColor(gfx::TColor& AStartColor, gfx::TColor& AEndColor, bool IsTrack,
                                            bool IsPressed);
  // An empty ClipRect clips to ARect.
  virtual void DrawCustomStyleCellBackground(TCustomDBGridVd* Grid, gfx::TCanvas* Canvas, const gfx::TRect& ARect,
                                             TGridCellFillStyleVd FillStyle, gfx::TColor AColor, TGridDrawState AState,
                                             rtl::Integer ACol, rtl::Integer ARow, bool CellPressed,
                                             const gfx::TRect& ClipRect);
  // The background of a fixed cell as AFixedState describes it; InsideRect answers what is
  // left inside its borders.
  virtual void DrawFixedCellBackground(TCustomDBGridVd* Grid, gfx::TCanvas* Canvas, const gfx::TRect& ARect,
                                       bool FillInside, gfx::TRect& InsideRect, TGridDrawState AState,
                                       TDBGridDrawFixedStateVd& AFixedState);
  // InsideRect answers the rectangle the title's foreground goes into.
  virtual void DrawTitleCellBackground(TCustomDBGridVd* Grid, TColumnVd* Column, gfx::TCanvas* Canvas,
                                       const gfx::TRect& ARect, gfx::TRect& InsideRect, TGridDrawState AState,
                                       TDBGridDrawTitleCellParamsVd* ATitleState, const gfx::TRect& ClipRect);

 private:
  // --- dbgrid_style.cpp: the utility window.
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

// The style every grid starts attached to: put in place by the data grid's unit, nil outside
// its life; a default style that is freed takes itself out.
TDBGridVdStyle* DefaultDBGridVdStyle();
void SetDefaultDBGridVdStyle(TDBGridVdStyle* Value);

}  // namespace vd
