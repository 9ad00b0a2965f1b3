#pragma once
// The title header: the title row's cells of the data columns, the super titles a multi-level
// header stacks above them, and in each title the image, the text, the sort marker with its
// index and the in-title filter button. The grid's named steps of a title (filling its record,
// the default drawing, the background) stay the grid's to override; the header calls them
// through its host and paints the rest itself.

#include "components/tools/edit_buttons.h"
#include "grids/axis/sort_marker_style.h"
#include "grids/dbgrid/columns/sort_marker.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "grids/dbgrid/parts/grid_part.h"

namespace gfx {
class TCustomImageList;
}

namespace vd {

class TColumnTitleVd;
class TDBGridMultiTitleNodeVd;

// The header's settings, as the grid gives them for one paint of a title.
struct TDBGridTitleHeaderLookVd {
  // The lines a multi-level header draws itself, the grid's lines not running through it.
  gfx::TColor VertLineColor = gfx::clDefault;
  gfx::TColor HorzLineColor = gfx::clDefault;
  // The title parameters' font and images.
  gfx::TFont* Font = nullptr;
  gfx::TCustomImageList* Images = nullptr;
  // The titles' gradient fill shows: it runs to the cell's edge, as a theme does.
  bool GradientFill = false;
  // The titles wrap (a multi-level header, a set title height or line count): a pressed
  // title moves further.
  bool TallTitles = false;
  TSortMarkerStyleVd SortMarkerStyle = smstDefaultVd;
  // The index beside the marker shows in this font while more than one column is
  // sort-marked; nil otherwise.
  gfx::TFont* SortIndexFont = nullptr;
  // The last column the user can see, whose right border is the grid's edge.
  rtl::Integer LastVisibleColumn = -1;
  bool AutoFitColWidths = false;
  bool GridBoundaries = false;
  // The in-place editor's button height; 0 leaves a filter button the cell's height.
  rtl::Integer ButtonHeight = 0;
};

// The in-title filter of one column as the grid knows it now.
struct TDBGridTitleFilterStateVd {
  // The grid shows filter buttons in its titles and the column takes part.
  bool InTitleButtons = false;
  bool Filtered = false;
  bool Designing = false;
  TDBGridFilterButtonDrawTimeVd DrawTime = fbdtAlwaysVd;
  // The title filter's drop-down form is open, and for this column.
  bool ListOpen = false;
  bool ListOpenHere = false;
  // The mouse is on no cell's edit button but the title's own.
  bool OnTitleButton = false;
  // The mouse is in the hot row of the titles.
  bool MouseInTrackRow = false;
  bool GridIdle = false;
  // Where the filter button's face is drawn; unset, the transparency decides alone.
  bool DrawBackTimeStored = false;
  TEditButtonDrawBackTimeVd DrawBackTime = edbtAlwaysVd;
  // A filtered column shows its glyph from these; nil shows the drop-down look.
  gfx::TCustomImageList* FilteredGlyphs = nullptr;
  rtl::Integer FilteredGlyphIndex = -1;
  // The drop-down look the style gives a filter button.
  TEditButtonStyleVd ButtonStyle = ebsDropDownVd;
};

// What the title header asks of the grid beyond what every part does.
class TDBGridTitleHeaderHostVd : public virtual TDBGridPartHostVd {
 public:
  // The grid these title events name as their sender.
  [[nodiscard]] virtual TCustomDBGridVd* EventGrid() = 0;
  [[nodiscard]] virtual TDBGridTitleHeaderLookVd TitleHeaderLook() = 0;
  [[nodiscard]] virtual TDBGridTitleFilterStateVd TitleFilterState(TColumnVd* Column) = 0;
  // The data column's column, nil past the last; its leaf in a multi-level header, nil
  // while the header has one level.
  [[nodiscard]] virtual TColumnVd* TitleColumn(rtl::Integer DataCol) = 0;
  [[nodiscard]] virtual TDBGridMultiTitleNodeVd* TitleLeaf(rtl::Integer DataCol) = 0;
  // The width of the grid line under the cell; 0 where none shows.
  [[nodiscard]] virtual rtl::Integer BottomLineWidth(const TDBGridPartCellVd& Cell) = 0;

  // The grid's steps of a title, which an overriding grid may change.
  virtual void FillTitleDrawParams(const TDBGridPartCellVd& Cell, TDBGridDrawTitleCellParamsVd* Params) = 0;
  virtual void FillSuperTitleDrawParams(const gfx::TRect& ARect, TDBGridMultiTitleNodeVd* Node,
                                        TGridDrawState InitState, TDBGridDrawTitleCellParamsVd* Params) = 0;
  virtual void DoGetTitleParams(TDBGridDrawTitleCellParamsVd* Params) = 0;
  virtual void DefaultDrawTitleCell(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                    TDBGridDrawTitleCellParamsVd* Params) = 0;

  // What a title's content is painted with, on the canvas it is painted on.
  virtual void DrawTitleImage(gfx::TCustomImageList* Images, gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                              rtl::Integer ImageIndex, rtl::TAlignment Alignment) = 0;
  // Vertical text reads from bottom to top, in one line.
  virtual void WriteTitleText(TColumnVd* Column, gfx::TCanvas* ACanvas, const gfx::TRect& ARect, rtl::Integer DX,
                              rtl::Integer DY, const rtl::String& Text, TDBGridDrawTitleCellParamsVd* Params,
                              bool Vertical) = 0;
  // The style's sort marker; without a style it has no size and is not drawn.
  [[nodiscard]] virtual gfx::TSize SortMarkerSize(gfx::TCanvas* ACanvas, TSortMarkerStyleVd Style) = 0;
  virtual void DrawSortMarker(gfx::TCanvas* ACanvas, TSortMarkerStyleVd Style, TColumnVd* Column,
                              TSortMarkerVd Marker, bool Selected, const gfx::TRect& ARect) = 0;
  // The colour of the sort index on a title that is not highlighted.
  [[nodiscard]] virtual gfx::TColor SortIndexColor() = 0;
  virtual void DrawFilterButton(TColumnVd* Column, gfx::TCanvas* ACanvas, TEditButtonStyleVd Look,
                                const gfx::TRect& Button, const gfx::TRect& ClipRect, bool Hot, gfx::TColor FillColor,
                                rtl::Integer Transparency, gfx::TCustomImageList* Glyphs, rtl::Integer GlyphIndex,
                                bool DrawFace) = 0;
};

class TDBGridTitleHeaderVd : public TDBGridPartVd {
  RTL_CLASS(TDBGridTitleHeaderVd, TDBGridPartVd)
 public:
  explicit TDBGridTitleHeaderVd(TDBGridTitleHeaderHostVd* Host);

  // A title row's cell of a data column; with a multi-level header also the super titles
  // above it not painted yet in this paint.
  void DrawCell(const TDBGridPartCellVd& Cell) override;
  // The image, text, sort marker and filter button inside ARect.
  void DrawContent(gfx::TCanvas* ACanvas, TColumnVd* Column, TDBGridDrawTitleCellParamsVd* Params,
                   const gfx::TRect& ARect);
  // The column's title shows its filter button in State.
  [[nodiscard]] bool FilterButtonDue(TColumnVd* Column, TGridDrawState State);

  // The one record the header fills for every title it paints or measures.
  [[nodiscard]] TDBGridDrawTitleCellParamsVd* CellParams() const { return FCellParams.get(); }

  // The title events; the button event fires while the grid fills a column's record.
  void GetTitleParams(TDBGridDrawTitleCellParamsVd* Params);
  void GetBtnParams(TColumnVd* Column, gfx::TFont* AFont, gfx::TColor& Background, TSortMarkerVd& Marker,
                    bool IsDown);
  [[nodiscard]] const TDBGridGetDrawTitleParamsEventVd& OnGetTitleParams() const { return FOnGetTitleParams; }
  void SetOnGetTitleParams(TDBGridGetDrawTitleParamsEventVd Value) { FOnGetTitleParams = std::move(Value); }
  [[nodiscard]] const TDBGridDrawTitleEventVd& OnDrawTitleCell() const { return FOnDrawTitleCell; }
  void SetOnDrawTitleCell(TDBGridDrawTitleEventVd Value) { FOnDrawTitleCell = std::move(Value); }
  [[nodiscard]] const TGetBtnVdParamsEvent& OnGetBtnParams() const { return FOnGetBtnParams; }
  void SetOnGetBtnParams(TGetBtnVdParamsEvent Value) { FOnGetBtnParams = std::move(Value); }

 private:
  // One title cell's content as its drawing steps share it.
  struct TContentVd {
    gfx::TCanvas* Canvas = nullptr;
    TColumnVd* Column = nullptr;
    TColumnTitleVd* Title = nullptr;
    TDBGridDrawTitleCellParamsVd* Params = nullptr;
    TDBGridTitleHeaderLookVd Look;
    gfx::TRect TextRect{};
    // The width a title that shows only its image keeps for it.
    rtl::Integer Reserved = 0;
    // How far a pressed title moves its content.
    rtl::Integer Shift = 0;
    TSortMarkerVd Marker = smNoneVd;
    gfx::TRect MarkerArea{};
    bool DrawMarker = false;
    bool DrawIndex = false;
    rtl::Integer IndexWidth = 0;
    rtl::String IndexText;
  };
  // The record's own event, else the grid's default drawing.
  void DrawByEvents(const gfx::TRect& ARect, TDBGridDrawTitleCellParamsVd* Params);
  // The leaf's right border inside the header's own lines.
  void DrawLeafBorder(const TDBGridPartCellVd& Cell, const gfx::TRect& LeafRect,
                      const TDBGridTitleHeaderLookVd& Look);
  // The super titles above Leaf, whose cell is LeafRect, each once per paint.
  void DrawSuperTitles(TDBGridMultiTitleNodeVd* Leaf, const gfx::TRect& LeafRect);
  void DrawSuperTitle(TDBGridMultiTitleNodeVd* Node, const gfx::TRect& Band);
  // The filter button's place at the right edge of a title cell.
  [[nodiscard]] gfx::TRect FilterButtonRect(const gfx::TRect& ARect, bool The3D, rtl::Integer ButtonHeight);
  void PlaceSortMarker(TContentVd& T);
  void DrawImage(TContentVd& T);
  void DrawSortMarker(const TContentVd& T);
  void DrawFilterButton(const TContentVd& T, const gfx::TRect& Button, const gfx::TRect& ARect);

  TDBGridTitleHeaderHostVd* FHost;
  rtl::Owned<TDBGridDrawTitleCellParamsVd> FCellParams;
  TDBGridGetDrawTitleParamsEventVd FOnGetTitleParams;
  TDBGridDrawTitleEventVd FOnDrawTitleCell;
  TGetBtnVdParamsEvent FOnGetBtnParams;
};

}  // namespace vd
