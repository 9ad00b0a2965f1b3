#pragma once
// Settings objects of the data grid that its columns and its painting read: the column
// defaults with their title defaults and the title, indicator and footer parameters (the title
// filter's grid-wide settings: grid_filter.h). Most parameters without a value of their own
// read a default taken from the grid at the moment of reading, so they follow the grid's
// changes until a value is set. What they read from the grid's style (the actual fill styles
// and the title's sort marker) is answered in centre/style_link.cpp.

#include <vector>

#include "components/tools/buttons/edit_buttons.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/axis_bar_def_values.h"
#include "grids/axis/sort_marker_style.h"
#include "grids/dbgrid/stored_default.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/published.h"
#include "platform/ui/menus.h"

namespace vd {

class TCustomDBGridVd;

class TColumnTitleDefValuesVd : public TAxisBarCaptionDefValuesVd {
  RTL_CLASS(TColumnTitleDefValuesVd, TAxisBarCaptionDefValuesVd)
  RTL_PUBLISHED(TColumnTitleDefValuesVd, TAxisBarCaptionDefValuesVd,
                RTL_PROP(Alignment).Stored(&TAxisBarCaptionDefValuesVd::IsAlignmentStored),
                RTL_PROP(Color).Stored(&TAxisBarCaptionDefValuesVd::IsColorStored),
                RTL_PROP(EndEllipsis).Default(false), RTL_PROP(Orientation).Default(tohHorizontal),
                RTL_PROP(ShowImageAndText).Default(false), RTL_PROP(TitleButton).Default(false),
                RTL_PROP(ToolTips).Default(false))
 public:
  explicit TColumnTitleDefValuesVd(TAxisBarDefValuesVd* AxisBarDefValues)
      : TAxisBarCaptionDefValuesVd(AxisBarDefValues) {}
  void Assign(rtl::TPersistent* Source) override;
  [[nodiscard]] bool ShowImageAndText() const { return FShowImageAndText; }
  void SetShowImageAndText(bool Value);

 private:
  bool FShowImageAndText = false;
};

class TColumnDefValuesVd : public TCustomColumnDefValuesVd {
  RTL_CLASS(TColumnDefValuesVd, TCustomColumnDefValuesVd)
  RTL_PUBLISHED(TColumnDefValuesVd, TCustomColumnDefValuesVd, RTL_PROP(AlwaysShowEditButton).Default(false),
                RTL_PROP(AutoDropDown).Default(false), RTL_PROP(DblClickNextVal).Default(false),
                RTL_PROP(DropDownShowTitles).Default(false), RTL_PROP(DropDownSizing).Default(false),
                RTL_PROP(EditButtonDrawBackTime).Default(edbtAlwaysVd), RTL_PROP(EndEllipsis).Default(false),
                RTL_PROP(HighlightRequired).Default(false), RTL_PROP(Layout).Default(ui::tlTop),
                RTL_PROP(ToolTips).Default(false), RTL_PROP(Title), RTL_PROP(Footer))
 public:
  explicit TColumnDefValuesVd(TCustomDBAxisGridVd* Grid) : TCustomColumnDefValuesVd(Grid) {}
  void Construct() override;
  void Assign(rtl::TPersistent* Source) override;
  TAxisBarCaptionDefValuesVd* CreateTitleDefValues() override;
  [[nodiscard]] TColumnTitleDefValuesVd* Title() const {
    return static_cast<TColumnTitleDefValuesVd*>(TCustomColumnDefValuesVd::Title());
  }
  void SetTitle(TColumnTitleDefValuesVd* Value) { TCustomColumnDefValuesVd::SetTitle(Value); }
  [[nodiscard]] TColumnFooterDefValuesVd* Footer() const { return FFooter.get(); }
  void SetFooter(TColumnFooterDefValuesVd* Value) { FFooter->Assign(Value); }

 private:
  rtl::Owned<TColumnFooterDefValuesVd> FFooter;
};

// A parameter object's font follows the grid's font while its ParentFont is set. The grid's
// copy goes in with the font's change notification switched off, so it is not taken for the
// user's change, which ends the following.
void CopyGridFontQuietlyVd(gfx::TFont* Target, gfx::TFont* GridFont);

// How the grid's title cells look: fill, lines, font, images and the multi-level title.
class TDBGridTitleParamsVd : public rtl::TPersistent {
  RTL_CLASS(TDBGridTitleParamsVd, rtl::TPersistent)
  RTL_PUBLISHED(TDBGridTitleParamsVd, rtl::TPersistent, RTL_PROP(BorderInFillStyle).Default(false),
                RTL_PROP(Color).Stored(&TDBGridTitleParamsVd::ColorStored), RTL_PROP(ColorStored).Default(false),
                RTL_PROP(FillStyle).Default(cfstDefaultVd), RTL_PROP(Font).Stored(&TDBGridTitleParamsVd::IsFontStored),
                RTL_PROP_AS(HorzLineColor, &TDBGridTitleParamsVd::KeptHorzLineColor,
                            &TDBGridTitleParamsVd::SetHorzLineColor)
                    .Default(gfx::clDefault),
                RTL_PROP(HorzLines).Stored(&TDBGridTitleParamsVd::HorzLinesStored),
                RTL_PROP(HorzLinesStored).Default(false), RTL_PROP(Images), RTL_PROP(MultiTitle).Default(false),
                RTL_PROP(ParentFont).Default(true), RTL_PROP(PopupMenu), RTL_PROP(RowHeight).Default(0),
                RTL_PROP(RowLines).Default(0), RTL_PROP(SecondColor).Stored(&TDBGridTitleParamsVd::SecondColorStored),
                RTL_PROP(SecondColorStored).Default(false),
                RTL_PROP(SortMarkerStyle).Stored(&TDBGridTitleParamsVd::SortMarkerStyleStored),
                RTL_PROP(SortMarkerStyleStored).Default(false),
                RTL_PROP_AS(VertLineColor, &TDBGridTitleParamsVd::KeptVertLineColor,
                            &TDBGridTitleParamsVd::SetVertLineColor)
                    .Default(gfx::clDefault),
                RTL_PROP(VertLines).Stored(&TDBGridTitleParamsVd::VertLinesStored),
                RTL_PROP(VertLinesStored).Default(false), RTL_PROP(VTitleMargin).Default(10))
 public:
  explicit TDBGridTitleParamsVd(TCustomDBGridVd* Grid) : FGrid(Grid) {}
  void Construct() override;
  void Assign(rtl::TPersistent* Source) override;

  virtual gfx::TColor GetVertLineColor();
  virtual gfx::TColor GetHorzLineColor();
  virtual gfx::TColor DefaultHorzLineColor();
  virtual gfx::TColor DefaultVertLineColor();
  virtual TGridCellFillStyleVd GetActualFillStyle();
  virtual gfx::TColor DefaultSecondColor();

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] bool BorderInFillStyle() const { return FBorderInFillStyle; }
  void SetBorderInFillStyle(bool Value);
  [[nodiscard]] gfx::TColor Color() const;
  void SetColor(gfx::TColor Value);
  [[nodiscard]] bool ColorStored() const { return FColor.Stored(); }
  void SetColorStored(bool Value);
  [[nodiscard]] TGridCellFillStyleVd FillStyle() const { return FFillStyle; }
  void SetFillStyle(TGridCellFillStyleVd Value);
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] bool IsFontStored() const { return !FParentFont; }
  [[nodiscard]] gfx::TColor HorzLineColor() { return GetHorzLineColor(); }
  void SetHorzLineColor(gfx::TColor Value);
  // The colour as set, clDefault while it follows the line parameters: what a stream keeps.
  [[nodiscard]] gfx::TColor KeptHorzLineColor() const { return FHorzLineColor; }
  [[nodiscard]] bool HorzLines() const;
  void SetHorzLines(bool Value);
  [[nodiscard]] bool HorzLinesStored() const { return FHorzLines.Stored(); }
  void SetHorzLinesStored(bool Value);
  [[nodiscard]] gfx::TCustomImageList* Images() const { return FImages; }
  void SetImages(gfx::TCustomImageList* Value);
  [[nodiscard]] bool MultiTitle() const { return FMultiTitle; }
  void SetMultiTitle(bool Value);
  [[nodiscard]] bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  [[nodiscard]] ui::TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(ui::TPopupMenu* Value);
  [[nodiscard]] rtl::Integer RowHeight() const { return FRowHeight; }
  void SetRowHeight(rtl::Integer Value);
  [[nodiscard]] rtl::Integer RowLines() const { return FRowLines; }
  void SetRowLines(rtl::Integer Value);
  [[nodiscard]] gfx::TColor SecondColor();
  void SetSecondColor(gfx::TColor Value);
  [[nodiscard]] bool SecondColorStored() const { return FSecondColor.Stored(); }
  void SetSecondColorStored(bool Value);
  [[nodiscard]] TSortMarkerStyleVd SortMarkerStyle() const;
  void SetSortMarkerStyle(TSortMarkerStyleVd Value);
  [[nodiscard]] bool SortMarkerStyleStored() const { return FSortMarkerStyle.Stored(); }
  void SetSortMarkerStyleStored(bool Value);
  [[nodiscard]] gfx::TColor VertLineColor() { return GetVertLineColor(); }
  void SetVertLineColor(gfx::TColor Value);
  [[nodiscard]] gfx::TColor KeptVertLineColor() const { return FVertLineColor; }
  [[nodiscard]] bool VertLines() const;
  void SetVertLines(bool Value);
  [[nodiscard]] bool VertLinesStored() const { return FVertLines.Stored(); }
  void SetVertLinesStored(bool Value);
  [[nodiscard]] rtl::Integer VTitleMargin() const { return FVTitleMargin; }
  void SetVTitleMargin(rtl::Integer Value);

  // Copies the grid's font in while ParentFont is set; the grid calls it when its font changes.
  void RefreshDefaultFont();
  // Set while the grid itself updates the font, so that the update is not taken for the
  // user's and the font keeps following the grid's.
  [[nodiscard]] bool SelfChangingFont() const { return FSelfChangingFont; }
  void SetSelfChangingFont(bool Value) { FSelfChangingFont = Value; }

 private:
  [[nodiscard]] gfx::TColor DefaultColor() const;
  [[nodiscard]] TSortMarkerStyleVd DefaultSortMarkerStyle() const;
  void FontChanged(rtl::TObject* Sender);
  void Repaint();
  void Relayout();
  // The line switches change the multi-level title's geometry, and only its.
  void LinesChanged();

  TCustomDBGridVd* FGrid;
  bool FBorderInFillStyle = false;
  TStoredDefaultVd<gfx::TColor> FColor;
  TGridCellFillStyleVd FFillStyle = cfstDefaultVd;
  rtl::Owned<gfx::TFont> FFont;
  gfx::TColor FHorzLineColor = gfx::clDefault;
  TStoredDefaultVd<bool> FHorzLines;
  gfx::TCustomImageList* FImages = nullptr;
  bool FMultiTitle = false;
  bool FParentFont = true;
  bool FSelfChangingFont = false;
  ui::TPopupMenu* FPopupMenu = nullptr;
  rtl::Integer FRowHeight = 0;
  rtl::Integer FRowLines = 0;
  TStoredDefaultVd<gfx::TColor> FSecondColor;
  TStoredDefaultVd<TSortMarkerStyleVd> FSortMarkerStyle;
  gfx::TColor FVertLineColor = gfx::clDefault;
  TStoredDefaultVd<bool> FVertLines;
  rtl::Integer FVTitleMargin = 10;
};

// How the indicator column's cells look.
class TDBGridIndicatorParamsVd : public rtl::TPersistent {
  RTL_CLASS(TDBGridIndicatorParamsVd, rtl::TPersistent)
  RTL_PUBLISHED(TDBGridIndicatorParamsVd, rtl::TPersistent,
                RTL_PROP(Color).Stored(&TDBGridIndicatorParamsVd::ColorStored), RTL_PROP(ColorStored).Default(false),
                RTL_PROP(FillStyle).Default(cfstDefaultVd),
                RTL_PROP_AS(HorzLineColor, &TDBGridIndicatorParamsVd::KeptHorzLineColor,
                            &TDBGridIndicatorParamsVd::SetHorzLineColor)
                    .Default(gfx::clDefault),
                RTL_PROP(HorzLines).Stored(&TDBGridIndicatorParamsVd::HorzLinesStored),
                RTL_PROP(HorzLinesStored).Default(false), RTL_PROP(RecNoShowStep).Default(1),
                RTL_PROP_AS(VertLineColor, &TDBGridIndicatorParamsVd::KeptVertLineColor,
                            &TDBGridIndicatorParamsVd::SetVertLineColor)
                    .Default(gfx::clDefault),
                RTL_PROP(VertLines).Stored(&TDBGridIndicatorParamsVd::VertLinesStored),
                RTL_PROP(VertLinesStored).Default(false))
 public:
  explicit TDBGridIndicatorParamsVd(TCustomDBGridVd* Grid) : FGrid(Grid) {}
  void Assign(rtl::TPersistent* Source) override;

  virtual gfx::TColor GetVertLineColor();
  virtual gfx::TColor GetHorzLineColor();
  virtual gfx::TColor DefaultHorzLineColor();
  virtual gfx::TColor DefaultVertLineColor();
  virtual TGridCellFillStyleVd GetActualFillStyle();

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] gfx::TColor Color() const;
  void SetColor(gfx::TColor Value);
  [[nodiscard]] bool ColorStored() const { return FColor.Stored(); }
  void SetColorStored(bool Value);
  [[nodiscard]] TGridCellFillStyleVd FillStyle() const { return FFillStyle; }
  void SetFillStyle(TGridCellFillStyleVd Value);
  [[nodiscard]] gfx::TColor HorzLineColor() { return GetHorzLineColor(); }
  void SetHorzLineColor(gfx::TColor Value);
  // The colour as set, clDefault while it follows the line parameters: what a stream keeps.
  [[nodiscard]] gfx::TColor KeptHorzLineColor() const { return FHorzLineColor; }
  [[nodiscard]] bool HorzLines() const;
  void SetHorzLines(bool Value);
  [[nodiscard]] bool HorzLinesStored() const { return FHorzLines.Stored(); }
  void SetHorzLinesStored(bool Value);
  [[nodiscard]] rtl::Integer RecNoShowStep() const { return FRecNoShowStep; }
  void SetRecNoShowStep(rtl::Integer Value);
  [[nodiscard]] gfx::TColor VertLineColor() { return GetVertLineColor(); }
  void SetVertLineColor(gfx::TColor Value);
  [[nodiscard]] gfx::TColor KeptVertLineColor() const { return FVertLineColor; }
  [[nodiscard]] bool VertLines() const;
  void SetVertLines(bool Value);
  [[nodiscard]] bool VertLinesStored() const { return FVertLines.Stored(); }
  void SetVertLinesStored(bool Value);

 private:
  void Repaint();

  TCustomDBGridVd* FGrid;
  TStoredDefaultVd<gfx::TColor> FColor;
  TGridCellFillStyleVd FFillStyle = cfstDefaultVd;
  gfx::TColor FHorzLineColor = gfx::clDefault;
  TStoredDefaultVd<bool> FHorzLines;
  rtl::Integer FRecNoShowStep = 1;
  gfx::TColor FVertLineColor = gfx::clDefault;
  TStoredDefaultVd<bool> FVertLines;
};

// How the footer rows look.
class TDBGridFooterParamsVd : public rtl::TPersistent {
  RTL_CLASS(TDBGridFooterParamsVd, rtl::TPersistent)
  RTL_PUBLISHED(
      TDBGridFooterParamsVd, rtl::TPersistent,
      RTL_PROP_AS(Color, &TDBGridFooterParamsVd::KeptColor, &TDBGridFooterParamsVd::SetColor).Default(gfx::clDefault),
      RTL_PROP(FillStyle).Default(cfstDefaultVd), RTL_PROP(Font).Stored(&TDBGridFooterParamsVd::IsFontStored),
      RTL_PROP_AS(HorzLineColor, &TDBGridFooterParamsVd::KeptHorzLineColor, &TDBGridFooterParamsVd::SetHorzLineColor)
          .Default(gfx::clDefault),
      RTL_PROP(HorzLines).Stored(&TDBGridFooterParamsVd::HorzLinesStored), RTL_PROP(HorzLinesStored).Default(false),
      RTL_PROP(ParentFont).Default(true), RTL_PROP(RowHeight).Default(0), RTL_PROP(RowLines).Default(0),
      RTL_PROP_AS(VertLineColor, &TDBGridFooterParamsVd::KeptVertLineColor, &TDBGridFooterParamsVd::SetVertLineColor)
          .Default(gfx::clDefault),
      RTL_PROP(VertLines).Stored(&TDBGridFooterParamsVd::VertLinesStored), RTL_PROP(VertLinesStored).Default(false))
 public:
  explicit TDBGridFooterParamsVd(TCustomDBGridVd* Grid) : FGrid(Grid) {}
  void Construct() override;
  void Assign(rtl::TPersistent* Source) override;

  virtual gfx::TColor DefaultHorzLineColor();
  virtual gfx::TColor DefaultVertLineColor();
  virtual TGridCellFillStyleVd GetActualFillStyle();
  virtual gfx::TColor GetColor();
  virtual gfx::TColor GetHorzLineColor();
  virtual gfx::TColor GetVertLineColor();

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] gfx::TColor Color() { return GetColor(); }
  void SetColor(gfx::TColor Value);
  // The colour as set, clDefault while it follows the grid: what a stream keeps.
  [[nodiscard]] gfx::TColor KeptColor() const { return FColor; }
  [[nodiscard]] TGridCellFillStyleVd FillStyle() const { return FFillStyle; }
  void SetFillStyle(TGridCellFillStyleVd Value);
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] bool IsFontStored() const { return !FParentFont; }
  [[nodiscard]] gfx::TColor HorzLineColor() { return GetHorzLineColor(); }
  void SetHorzLineColor(gfx::TColor Value);
  // The colour as set, clDefault while it follows the line parameters: what a stream keeps.
  [[nodiscard]] gfx::TColor KeptHorzLineColor() const { return FHorzLineColor; }
  [[nodiscard]] bool HorzLines() const;
  void SetHorzLines(bool Value);
  [[nodiscard]] bool HorzLinesStored() const { return FHorzLines.Stored(); }
  void SetHorzLinesStored(bool Value);
  [[nodiscard]] bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  [[nodiscard]] rtl::Integer RowHeight() const { return FRowHeight; }
  void SetRowHeight(rtl::Integer Value);
  [[nodiscard]] rtl::Integer RowLines() const { return FRowLines; }
  void SetRowLines(rtl::Integer Value);
  [[nodiscard]] gfx::TColor VertLineColor() { return GetVertLineColor(); }
  void SetVertLineColor(gfx::TColor Value);
  [[nodiscard]] gfx::TColor KeptVertLineColor() const { return FVertLineColor; }
  [[nodiscard]] bool VertLines() const;
  void SetVertLines(bool Value);
  [[nodiscard]] bool VertLinesStored() const { return FVertLines.Stored(); }
  void SetVertLinesStored(bool Value);

  // Copies the grid's font in while ParentFont is set; the grid calls it when its font changes.
  void RefreshDefaultFont();
  // Set while the grid itself updates the font, so that the update is not taken for the
  // user's and the font keeps following the grid's.
  [[nodiscard]] bool SelfChangingFont() const { return FSelfChangingFont; }
  void SetSelfChangingFont(bool Value) { FSelfChangingFont = Value; }
  // One height per footer row, without its line, as the grid last measured them.
  [[nodiscard]] const std::vector<rtl::Integer>& CalculatedRowHeights() const { return FCalculatedRowHeights; }
  void SetCalculatedRowHeights(std::vector<rtl::Integer> Value) { FCalculatedRowHeights = std::move(Value); }

 private:
  void FontChanged(rtl::TObject* Sender);
  void Repaint();
  void Relayout();

  TCustomDBGridVd* FGrid;
  std::vector<rtl::Integer> FCalculatedRowHeights;
  gfx::TColor FColor = gfx::clDefault;
  TGridCellFillStyleVd FFillStyle = cfstDefaultVd;
  rtl::Owned<gfx::TFont> FFont;
  gfx::TColor FHorzLineColor = gfx::clDefault;
  TStoredDefaultVd<bool> FHorzLines;
  bool FParentFont = true;
  bool FSelfChangingFont = false;
  rtl::Integer FRowHeight = 0;
  rtl::Integer FRowLines = 0;
  gfx::TColor FVertLineColor = gfx::clDefault;
  TStoredDefaultVd<bool> FVertLines;
};

}  // namespace vd
