#pragma once
// The title header: the title row's cells of the data columns, the super titles a multi-level
// header stacks above them, and in each title the image, the text, the sort marker with its
// index and the in-title filter button. The grid's named steps of a title (filling its record,
// the default drawing, the background) stay the grid's to override; the header calls them
// through its host and paints the rest itself.

#include "components/tools/buttons/edit_buttons.h"
#include <vector>

#include "grids/axis/sort_marker_style.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/columns/sort_marker.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "grids/dbgrid/parts/grid_part.h"

namespace gfx {
class TCustomImageList;
}
namespace ui {
class TCustomForm;
}

namespace vd {

class TColumnTitleVd;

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

// What the levels of a multi-level header are measured with.
struct TDBGridTitleLevelsLookVd {
  // A solid fill keeps a frame's pixels inside a column's title.
  bool SolidFill = false;
  // The top band of a header drawn in its fill style has its border line inside it.
  bool BorderInFillStyle = false;
  gfx::TCustomImageList* Images = nullptr;
  // What every band adds to its text's height.
  rtl::Integer VTitleMargin = 0;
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

// A column drag of the ordinary layout as the base grid runs it: the grid column it is from,
// the one it lands before, the grid's columns, the mouse's x, the press's distance from the
// title's leading edge, and the length the move point runs down.
struct TDBGridTitleDragVd {
  rtl::Integer From = -1;
  rtl::Integer To = -1;
  rtl::Integer ColCount = 0;
  bool RightToLeft = false;
  int MouseX = 0;
  int OriginDistance = 0;
  int MoveSize = 0;
};

// The floating title of a column drag, in client coordinates: the title it flies in from, the
// window, the x its move point marks and the move point's length.
struct TDBGridTitleDragGeometryVd {
  gfx::TRect Source;
  gfx::TRect Window;
  int MovePointPos = 0;
  int MoveSize = 0;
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

  // The multi-level header's: whether the titles show in levels, the columns its leaves stand
  // for, the grid column of a data column, and the grid's steps of building and measuring.
  [[nodiscard]] virtual bool TitleLevelsShown() = 0;
  [[nodiscard]] virtual rtl::Integer TitleColumnCount() = 0;
  [[nodiscard]] virtual rtl::Integer GridColOf(rtl::Integer DataCol) = 0;
  [[nodiscard]] virtual TDBGridTitleLevelsLookVd TitleLevelsLook() = 0;
  // Fills the header tree from the columns' captions.
  virtual void CreateFieldTree(TDBGridMultiTitleTreeListVd* Tree) = 0;
  virtual rtl::Integer CalcTitleLevelHeights(TDBGridMultiTitleNodeVd* Node) = 0;

  // What the mouse over the titles is checked against: the grid shows its titles, the
  // indicator's columns before the data columns, a grid column's data column, the row that
  // holds the leaves and a cell's bounds.
  [[nodiscard]] virtual bool TitlesShown() = 0;
  [[nodiscard]] virtual rtl::Integer IndicatorOffset() = 0;
  [[nodiscard]] virtual rtl::Integer DataColOf(rtl::Integer ACol) = 0;
  [[nodiscard]] virtual rtl::Integer LeafRow() = 0;
  [[nodiscard]] virtual gfx::TRect CellBounds(rtl::Integer ACol, rtl::Integer ARow) = 0;
  // In a row panel the title's own part of the master cell CellRect under Pt; False where Pt
  // is on none. Without a row panel Rect stays CellRect.
  virtual bool RowPanelTitleRect(const gfx::TPoint& Pt, const gfx::TRect& CellRect, gfx::TRect& Rect) = 0;
  // Pt is on the filter button standing in CellRect (ButtonRect its rectangle).
  virtual bool PointInFilterButton(const gfx::TPoint& Pt, const gfx::TRect& CellRect, gfx::TRect& ButtonRect,
                                   TColumnVd* Column) = 0;
  virtual void InvalidateTitles() = 0;

  // A title dragged to move its column: the drag as it stands, the title cell of grid column
  // ACol scrolled but not clipped with its lines left out, a grid column's width, and X kept
  // inside the scrolling area along the axis.
  [[nodiscard]] virtual TDBGridTitleDragVd TitleDrag() = 0;
  [[nodiscard]] virtual gfx::TRect TitleCellRect(rtl::Integer ACol) = 0;
  [[nodiscard]] virtual rtl::Integer ColWidth(rtl::Integer ACol) = 0;
  [[nodiscard]] virtual int KeepInScrollingArea(int X) = 0;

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

  // The multi-level header: the tree, made with the grid's own parts, and one entry per
  // column in column order with its leaf in the tree.
  void MakeHeadTree();
  [[nodiscard]] TDBGridMultiTitleTreeListVd* HeadTree() const { return FHeadTree.get(); }
  [[nodiscard]] std::vector<TLeafFieldVd>& LeafFields() { return FLeafFields; }
  // Rebuilds the tree from the columns, or empties it while the header has one level.
  void RebuildHeadTree();
  // The bands under Node measured on ACanvas, whose font the caller puts back.
  rtl::Integer MeasureLevels(TDBGridMultiTitleNodeVd* Node, gfx::TCanvas* ACanvas);

  // The mouse over the titles. LeafAt: the point at client Y is on the leaf of the multi-level
  // title cell ACol, ARow. FilterButtonHitTest: 8 on the filter button of the title cell
  // ACellRect (ButtonRect its rectangle), else 0.
  [[nodiscard]] bool LeafAt(rtl::Integer ACol, rtl::Integer ARow, int Y);
  rtl::Integer FilterButtonHitTest(rtl::Integer ACol, rtl::Integer ARow, const gfx::TPoint& Pt, gfx::TRect& ButtonRect,
                                   TColumnVd* Column, const gfx::TRect& ACellRect);
  // The hot parts the painting reads: the mouse on a leaf, and on the title row, which
  // brings the filter buttons shown for the hot row; a change of the row repaints the titles.
  [[nodiscard]] bool LeafOver() const { return FLeafOver; }
  // Answers whether it changed.
  bool SetLeafOver(bool Value);
  [[nodiscard]] bool MouseInTitleRow() const { return FMouseInTitleRow; }
  void TrackTitleRow(const TGridCoord& Hot, const TGridCoord& OldCell);

  // The floating title of the column drag under way, and where it lands at the drop, in
  // client coordinates.
  [[nodiscard]] TDBGridTitleDragGeometryVd TitleDragGeometry();
  [[nodiscard]] gfx::TRect TitleDragDestination();

  // The in-title filter's drop-down form while it is open; nil while none is.
  [[nodiscard]] ui::TCustomForm* FilterForm() const { return FFilterForm; }
  void SetFilterForm(ui::TCustomForm* Value) { FFilterForm = Value; }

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

  // The height of the dragged column's own part of a multi-level title; 0 without one.
  rtl::Integer DragLeafHeight(rtl::Integer DataCol);
  // The width the dragged title keeps: its column's, else its cell's.
  int DragTitleWidth(TColumnVd* Column, rtl::Integer From);

  // One band of MeasureLevels: Child's own text height with the bands under it.
  rtl::Integer MeasureBand(TDBGridMultiTitleNodeVd* Child, rtl::Integer Index, gfx::TCanvas* ACanvas,
                           const TDBGridTitleLevelsLookVd& Look);

  TDBGridTitleHeaderHostVd* FHost;
  rtl::Owned<TDBGridDrawTitleCellParamsVd> FCellParams;
  rtl::Owned<TDBGridMultiTitleTreeListVd> FHeadTree;
  std::vector<TLeafFieldVd> FLeafFields;
  bool FLeafOver = false;
  bool FMouseInTitleRow = false;
  ui::TCustomForm* FFilterForm = nullptr;
  TDBGridGetDrawTitleParamsEventVd FOnGetTitleParams;
  TDBGridDrawTitleEventVd FOnDrawTitleCell;
  TGetBtnVdParamsEvent FOnGetBtnParams;
};

}  // namespace vd
