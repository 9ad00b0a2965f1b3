// The style's colours of highlighted cells: the selection, the focused look, the current
// cell, the hot-tracked row and cell, the search panel's found cell, and the selected title,
// indicator and footer cells.

#include "components/grid/inplace/inplace_edit.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/search/search_panel.h"
#include "grids/dbgrid/data/selection.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/sys/process.h"
#include "platform/ui/controls.h"

namespace vd {

namespace {

// A third and two thirds of the way from one colour to another.
constexpr rtl::Double kOneThird = 85.33;
constexpr rtl::Double kTwoThirds = 170.67;

gfx::TColor NearestDisplayColor(TCustomDBGridVd* Grid, gfx::TColor Color) {
  const auto rgb = static_cast<gfx::COLORREF>(gfx::ColorToRGB(Color));
  return static_cast<gfx::TColor>(gfx::GetNearestColor(Grid->Canvas()->Handle(), rgb));
}

// The cell's place against the grid's current and hot cells, read once per cell.
struct THighlightPlaceVd {
  bool RowSelect = false;
  bool CurrentRow = false;
  // The current cell, or any cell of the current row with row selection.
  bool CurrentCell = false;
  bool HotRow = false;
  // The hot cell, or any cell of the hot row with row selection.
  bool HotCell = false;
};

THighlightPlaceVd HighlightPlace(TCustomDBGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow) {
  THighlightPlaceVd place;
  place.RowSelect = Grid->Options().Contains(dgRowSelect);
  place.CurrentRow = ARow == Grid->Row();
  place.CurrentCell = place.CurrentRow && (place.RowSelect || ACol == Grid->Col());
  const TGridCoord hot = Grid->HotTrackCell();
  place.HotRow = hot.Y >= 0 && ARow == hot.Y;
  place.HotCell = place.HotRow && (place.RowSelect || ACol == hot.X);
  return place;
}

// Whether a data cell shows as selected, and whether it takes the focused look.
struct THighlightStateVd {
  bool Highlight = false;
  bool FocusedLook = false;
};

// A selected record highlights its cells at once; otherwise the cell's state, the current
// row and the focus decide. Completes AState with what the cell shows.
THighlightStateVd DataCellHighlightState(TCustomDBGridVd* Grid, const THighlightPlaceVd& Place, rtl::Integer DataCol,
                                         bool Selected, TGridDrawState& AState) {
  THighlightStateVd s;
  if (Grid->DataLink()->Active() && Selected) {
    AState.Include(gdSelected);
    s.Highlight = true;
    return s;
  }
  const TDBGridVdOptions optionsVd = Grid->OptionsVd();
  const bool alwaysShowSelection = Grid->Options().Contains(dgAlwaysShowSelection);
  s.FocusedLook = Grid->Focused() && optionsVd.Contains(dghHighlightFocus) && !Grid->FilterEditMode();
  TInplaceEdit* editor = Grid->InplaceEditor();
  const bool editorFocused = editor != nullptr && editor->Focused();
  // The rest of the current row shows in the focused look; its current cell is painted as
  // the current cell.
  if (optionsVd.Contains(dghRowHighlight) && Place.CurrentRow && Grid->SelectionVd()->SelectionType() == gstNon &&
      DataCol != Grid->SelectedIndex() && (s.FocusedLook || alwaysShowSelection || editorFocused)) {
    s.FocusedLook = true;
    AState.Include(gdSelected);
  }
  if (AState.Contains(gdSelected) ||
      (Place.CurrentRow && Place.RowSelect && (AState.Contains(gdSelected) || AState.Contains(gdRowSelected))))
    s.Highlight = (alwaysShowSelection || s.FocusedLook) && (Grid->UpdateLock() == 0 || Place.RowSelect);
  return s;
}

// What the colour steps of a data cell read: the cell, its place and the grid's options.
struct THighlightCellVd {
  TDBGridVdStyle& Style;
  TCustomDBGridVd* Grid = nullptr;
  rtl::Integer ACol = 0;
  rtl::Integer ARow = 0;
  rtl::Integer DataCol = 0;
  bool Selected = false;
  gfx::TColor OrigColor = gfx::clNone;
  THighlightPlaceVd Place{};
  THighlightStateVd State{};
  TDBGridSearchPanelVd* SearchPanel = nullptr;
  bool Searching = false;
  bool TrueColor = false;
  bool CustomStyle = false;
  bool AlwaysShowSelection = false;
  bool Themed = false;
  bool HotTrack = false;
  bool RowHighlight = false;
};

void HighlightSelectionColors(const THighlightCellVd& C, gfx::TColor& SelColor, gfx::TColor& SelFontColor) {
  TDBGridVdStyle& style = C.Style;
  if (!C.Themed) {
    SelColor = style.GetSelectionColor();
    SelFontColor = style.GetSelectionFontColor();
    if (C.CustomStyle) {
      const gfx::TThemedElementDetails details =
          gfx::TCustomStyleServices::GetElementDetails(gfx::tgClassicCellSelected);
      gfx::StyleServices()->GetElementColor(details, gfx::ecFillColor, SelColor);
      gfx::StyleServices()->GetElementColor(details, gfx::ecTextColor, SelFontColor);
    }
  } else if (sys::CheckWin32Version(6) && StyleServicesEnabledVd()) {
    // The theme paints the selection over the cell: the cell itself only leans toward it.
    SelColor = C.Selected ? MixColorsVd(C.OrigColor, style.GetSelectionColor(), kOneThird) : C.OrigColor;
    gfx::TColor text = gfx::clNone;
    const gfx::TThemedElementDetails details = gfx::TCustomStyleServices::GetElementDetails(gfx::tgCellSelected);
    SelFontColor = gfx::StyleServices()->GetElementColor(details, gfx::ecTextColor, text) && text != gfx::clNone
                       ? text
                       : style.GetSelectionFontColor();
  } else {
    SelColor = style.GetSelectionColor();
    SelFontColor = style.GetSelectionFontColor();
  }
}

// Grid::CanHotTrackCell is public on the base grid; a descendant may narrow its access.
bool HighlightCanHotTrack(const THighlightCellVd& C) {
  return static_cast<TCustomGridVd*>(C.Grid)->CanHotTrackCell(C.ACol, C.ARow);
}

// A selected cell: the selection's colours while the grid holds the focus, the inactive look
// otherwise; the search panel's found cell stands out in either.
void ApplySelectedCellColor(const THighlightCellVd& C, gfx::TColor& AColor, gfx::TFont* AFont) {
  TDBGridVdStyle& style = C.Style;
  TCustomDBGridVd* grid = C.Grid;
  const THighlightPlaceVd& place = C.Place;
  gfx::TColor selColor = gfx::clNone;
  gfx::TColor selFontColor = gfx::clNone;
  HighlightSelectionColors(C, selColor, selFontColor);
  if (ui::ContainsFocus(grid)) {
    if (place.CurrentCell && !C.Searching) {
      AColor = selColor;
      if (!C.Themed) AFont->SetColor(selFontColor);
    } else if (style.LuminateSelection() && C.TrueColor) {
      if (!place.CurrentCell) {
        AColor = NearestDisplayColor(grid, style.LightenColor(AColor, selColor, true));
        const bool hotColumn = place.RowSelect || (C.ACol == grid->HotTrackCell().X && C.ACol != grid->Col());
        if (C.HotTrack && C.RowHighlight && place.HotRow && hotColumn)
          AColor = MixColorsVd(AColor, selColor, kOneThird);
      }
      if (place.CurrentCell && C.Searching && place.HotRow && HighlightCanHotTrack(C))
        AColor = NearestDisplayColor(grid, style.LightenColor(AColor, selColor, true));
      if (C.Searching) AColor = MixColorsVd(AColor, style.GetSelectionInactiveColor(), kOneThird);
    } else {
      // Without luminating, the other selected cells take the selection's own colours, as
      // the selected fixed cells do; left as they were the selection would not show.
      AColor = selColor;
      if (!C.Themed) AFont->SetColor(selFontColor);
    }
  } else if (place.CurrentCell && (C.State.FocusedLook || C.AlwaysShowSelection)) {
    if (!C.Themed || C.CustomStyle) AFont->SetColor(selFontColor);
    if (!C.Themed) {
      AColor = style.GetSelectionInactiveColor();
      if (C.HotTrack && place.HotCell)
        AColor = MixColorsVd(AColor, style.LightenColor(AColor, selColor, true), kTwoThirds);
    }
  } else if (C.TrueColor) {
    AColor = NearestDisplayColor(grid, style.LightenColor(AColor, gfx::clBtnShadow, false));
    if (C.HotTrack && place.HotCell)
      AColor = MixColorsVd(AColor, style.LightenColor(AColor, selColor, true), kTwoThirds);
  } else {
    AColor = gfx::clBtnFace;
  }
  if (C.Searching && C.SearchPanel->FoundColumnIndex() >= 0 && place.CurrentRow &&
      C.DataCol == C.SearchPanel->FoundColumnIndex()) {
    AColor = MixColorsVd(selColor, style.GetSelectionInactiveColor(), kTwoThirds);
    AFont->SetColor(selFontColor);
  }
}

// Whether an unselected cell glows as part of the hot row.
bool HotTrackedCellDue(const THighlightCellVd& C) {
  return C.TrueColor && C.HotTrack && C.Place.HotRow && HighlightCanHotTrack(C) &&
         C.Grid->GridColToDataCol(C.Grid->HotTrackCell().X) >= 0;
}

// The hot row glows faintly, and its hot cell fully unless the whole row is one cell.
void ApplyHotTrackedCellColor(const THighlightCellVd& C, gfx::TColor& AColor) {
  gfx::TColor selColor = gfx::clNone;
  gfx::TColor selFontColor = gfx::clNone;
  HighlightSelectionColors(C, selColor, selFontColor);
  const bool hotCell = C.ACol == C.Grid->HotTrackCell().X;
  if (C.RowHighlight || C.Place.RowSelect) {
    AColor = NearestDisplayColor(C.Grid, C.Style.LightenColor(AColor, selColor, true));
    if (C.Place.RowSelect || !hotCell) AColor = MixColorsVd(AColor, C.OrigColor, kTwoThirds);
  } else if (hotCell) {
    AColor = NearestDisplayColor(C.Grid, C.Style.LightenColor(AColor, selColor, true));
  }
}

}  // namespace

bool TDBGridVdStyle::HighlightDataCellColor(TCustomDBGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow,
                                            rtl::Integer DataCol, rtl::Integer /*DataRow*/,
                                            const rtl::String& /*Value*/, TGridDrawState& AState, bool Selected,
                                            gfx::TColor& AColor, gfx::TFont* AFont) {
  THighlightCellVd c{*this};
  c.Grid = Grid;
  c.ACol = ACol;
  c.ARow = ARow;
  c.DataCol = DataCol;
  c.Selected = Selected;
  c.OrigColor = AColor;
  c.AlwaysShowSelection = Grid->Options().Contains(dgAlwaysShowSelection);
  c.Place = HighlightPlace(Grid, ACol, ARow);
  c.SearchPanel = Grid->SearchPanel();
  c.Searching = c.SearchPanel != nullptr && c.SearchPanel->Active();
  c.TrueColor = DBGridVdTrueColorDisplay();
  c.CustomStyle = IsCustomStyleActive();
  c.State = DataCellHighlightState(Grid, c.Place, DataCol, Selected, AState);
  // Asked once the state is complete: a cell just made selected may be drawn by the theme.
  c.Themed = Grid->IsThemedSelectionStyle(AState);
  c.HotTrack = Grid->OptionsVd().Contains(dghHotTrack);
  c.RowHighlight = Grid->OptionsVd().Contains(dghRowHighlight);

  if (c.State.Highlight)
    ApplySelectedCellColor(c, AColor, AFont);
  else if (HotTrackedCellDue(c))
    ApplyHotTrackedCellColor(c, AColor);
  return c.State.Highlight;
}

bool TDBGridVdStyle::HighlightNonDataCellColor(TCustomDBGridVd* Grid, rtl::Integer /*ACol*/, rtl::Integer /*ARow*/,
                                               gfx::TFont* AFont, gfx::TColor& AColor, bool Selected,
                                               TGridDrawState /*AState*/, const TCellAreaTypeVd& AreaType,
                                               rtl::Integer /*AreaCol*/, rtl::Integer /*AreaRow*/) {
  if (!Selected) return false;
  const bool indicator = AreaType.HorzType == hctIndicatorVd;
  const bool header =
      (indicator && AreaType.VertType != vctAboveFooterVd) ||
      (!indicator && (AreaType.VertType == vctTitleVd || AreaType.VertType == vctSubTitleVd)) ||
      (!indicator && AreaType.VertType == vctFooterVd && Grid->FooterParams()->Color() == Grid->FixedColor());
  if (header) {
    if (IsCustomStyleActive()) {
      AColor = MixColorsVd(0x404040, Grid->InternalFixedColor(), 63);
      AFont->SetColor(Grid->InternalFixedFontColor());
    } else {
      AColor = MixColorsVd(0x404040, gfx::clHighlight, 63);
      AFont->SetColor(gfx::clWhite);
    }
  } else if (ui::ContainsFocus(Grid)) {
    if (LuminateSelection() && DBGridVdTrueColorDisplay()) {
      AColor = LightenColor(AColor, gfx::clHighlight, true);
    } else {
      AColor = gfx::clHighlight;
      AFont->SetColor(gfx::clHighlightText);
    }
  } else {
    AColor = DBGridVdTrueColorDisplay() ? LightenColor(AColor, gfx::clBtnShadow, false) : gfx::clBtnFace;
  }
  return true;
}

}  // namespace vd
