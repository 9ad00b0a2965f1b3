#pragma once
// Settings objects of the data grid that its columns and its painting read: the column
// defaults with their title defaults, the title, indicator and footer parameters, and the
// title filter's grid-wide settings. Most parameters have no value of their own until one is
// set: until then they read a default taken from the grid at the moment of reading.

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

// A parameter object's font follows the grid's font while its ParentFont is set. The grid's
// copy goes in with the font's change notification switched off, so it is not taken for the
// user's change, which ends the following.
void CopyGridFontQuietlyVd(gfx::TFont* Target, gfx::TFont* GridFont);

// How the grid's title cells look: fill, lines, font, images and the multi-level title.
class TDBGridTitleParamsVd : public rtl::TPersistent {
  RTL_CLASS(TDBGridTitleParamsVd, rtl::TPersistent)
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
  [[nodiscard]] bool VertLines() const;
  void SetVertLines(bool Value);
  [[nodiscard]] bool VertLinesStored() const { return FVertLines.Stored(); }
  void SetVertLinesStored(bool Value);
  [[nodiscard]] rtl::Integer VTitleMargin() const { return FVTitleMargin; }
  void SetVTitleMargin(rtl::Integer Value);

  // Copies the grid's font in while ParentFont is set; the grid calls it when its font changes.
  void RefreshDefaultFont();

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
  [[nodiscard]] bool HorzLines() const;
  void SetHorzLines(bool Value);
  [[nodiscard]] bool HorzLinesStored() const { return FHorzLines.Stored(); }
  void SetHorzLinesStored(bool Value);
  [[nodiscard]] rtl::Integer RecNoShowStep() const { return FRecNoShowStep; }
  void SetRecNoShowStep(rtl::Integer Value);
  [[nodiscard]] gfx::TColor VertLineColor() { return GetVertLineColor(); }
  void SetVertLineColor(gfx::TColor Value);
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
  [[nodiscard]] TGridCellFillStyleVd FillStyle() const { return FFillStyle; }
  void SetFillStyle(TGridCellFillStyleVd Value);
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] bool IsFontStored() const { return !FParentFont; }
  [[nodiscard]] gfx::TColor HorzLineColor() { return GetHorzLineColor(); }
  void SetHorzLineColor(gfx::TColor Value);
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
  [[nodiscard]] bool VertLines() const;
  void SetVertLines(bool Value);
  [[nodiscard]] bool VertLinesStored() const { return FVertLines.Stored(); }
  void SetVertLinesStored(bool Value);

  // Copies the grid's font in while ParentFont is set; the grid calls it when its font changes.
  void RefreshDefaultFont();

 private:
  void FontChanged(rtl::TObject* Sender);
  void Repaint();
  void Relayout();

  TCustomDBGridVd* FGrid;
  gfx::TColor FColor = gfx::clDefault;
  TGridCellFillStyleVd FFillStyle = cfstDefaultVd;
  rtl::Owned<gfx::TFont> FFont;
  gfx::TColor FHorzLineColor = gfx::clDefault;
  TStoredDefaultVd<bool> FHorzLines;
  bool FParentFont = true;
  rtl::Integer FRowHeight = 0;
  rtl::Integer FRowLines = 0;
  gfx::TColor FVertLineColor = gfx::clDefault;
  TStoredDefaultVd<bool> FVertLines;
};

enum TSTFilterLocationVd { stflUnderTitleFilterVd, stflInTitleFilterVd };
RTL_ENUM_INFO(TSTFilterLocationVd, stflUnderTitleFilterVd, stflInTitleFilterVd)

// The title filter's grid-wide settings, as far as the columns read them.
class TSTDBGridVdFilter : public rtl::TPersistent {
  RTL_CLASS(TSTDBGridVdFilter, rtl::TPersistent)
 public:
  explicit TSTDBGridVdFilter(TCustomDBGridVd* Grid) : FGrid(Grid) {}

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  [[nodiscard]] TSTFilterLocationVd Location() const { return FLocation; }
  void SetLocation(TSTFilterLocationVd Value);
  // The stored value once set, else Local.
  [[nodiscard]] bool InstantApply() const { return FIsInstantApplyStored ? FInstantApply : FLocal; }
  void SetInstantApply(bool Value) {
    FInstantApply = Value;
    FIsInstantApplyStored = true;
  }
  [[nodiscard]] bool Local() const { return FLocal; }
  void SetLocal(bool Value) { FLocal = Value; }
  void BeginUpdate() { ++FUpateCount; }
  void EndUpdate() {
    if (FUpateCount > 0) --FUpateCount;
  }
  [[nodiscard]] rtl::Integer UpdateCount() const { return FUpateCount; }

 private:
  TCustomDBGridVd* FGrid;
  bool FInstantApply = false;
  bool FIsInstantApplyStored = false;
  bool FLocal = false;
  TSTFilterLocationVd FLocation = stflUnderTitleFilterVd;
  rtl::Integer FUpateCount = 0;
  bool FVisible = false;
};

}  // namespace vd
