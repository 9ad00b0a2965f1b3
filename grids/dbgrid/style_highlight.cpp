// The style's colours of highlighted cells: the selection, the focused look, the current
// cell, the hot-tracked row and cell, the search panel's found cell, and the selected title,
// indicator and footer cells.

#include "components/grid/inplace_edit.h"
#include "components/tools/button_painting.h"
#include "components/tools/color_math.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/search_panel.h"
#include "grids/dbgrid/selection.h"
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

}  // namespace

bool TDBGridVdStyle::HighlightDataCellColor(TCustomDBGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow,
                                            rtl::Integer DataCol, rtl::Integer /*DataRow*/,
                                            const rtl::String& /*Value*/, TGridDrawState& AState, bool Selected,
                                            gfx::TColor& AColor, gfx::TFont* AFont) {
  const gfx::TColor origColor = AColor;
  const TDBGridOptions options = Grid->Options();
  const TDBGridVdOptions optionsVd = Grid->OptionsVd();
  const bool alwaysShowSelection = options.Contains(dgAlwaysShowSelection);
  const THighlightPlaceVd place = HighlightPlace(Grid, ACol, ARow);
  TDBGridSearchPanelVd* searchPanel = Grid->SearchPanel();
  const bool searching = searchPanel != nullptr && searchPanel->Active();
  const bool trueColor = DBGridVdTrueColorDisplay();
  const bool customStyle = IsCustomStyleActive();

  bool highlight = false;
  bool focusedLook = false;
  if (Grid->DataLink()->Active() && Selected) {
    AState.Include(gdSelected);
    highlight = true;
  } else {
    focusedLook = Grid->Focused() && optionsVd.Contains(dghHighlightFocus) && !Grid->FilterEditMode();
    TInplaceEdit* editor = Grid->InplaceEditor();
    const bool editorFocused = editor != nullptr && editor->Focused();
    // The rest of the current row shows in the focused look; its current cell is painted as
    // the current cell.
    if (optionsVd.Contains(dghRowHighlight) && place.CurrentRow && Grid->SelectionVd()->SelectionType() == gstNon &&
        DataCol != Grid->SelectedIndex() && (focusedLook || alwaysShowSelection || editorFocused)) {
      focusedLook = true;
      AState.Include(gdSelected);
    }
    if (AState.Contains(gdSelected) ||
        (place.CurrentRow && place.RowSelect && (AState.Contains(gdSelected) || AState.Contains(gdRowSelected))))
      highlight = (alwaysShowSelection || focusedLook) && (Grid->UpdateLock() == 0 || place.RowSelect);
  }

  // Asked once the state is complete: a cell just made selected may be drawn by the theme.
  const bool themed = Grid->IsThemedSelectionStyle(AState);
  auto selectionColors = [&](gfx::TColor& SelColor, gfx::TColor& SelFontColor) {
    if (!themed) {
      SelColor = GetSelectionColor();
      SelFontColor = GetSelectionFontColor();
      if (customStyle) {
        const gfx::TThemedElementDetails details =
            gfx::TCustomStyleServices::GetElementDetails(gfx::tgClassicCellSelected);
        gfx::StyleServices()->GetElementColor(details, gfx::ecFillColor, SelColor);
        gfx::StyleServices()->GetElementColor(details, gfx::ecTextColor, SelFontColor);
      }
    } else if (sys::CheckWin32Version(6) && StyleServicesEnabledVd()) {
      // The theme paints the selection over the cell: the cell itself only leans toward it.
      SelColor = Selected ? MixColorsVd(origColor, GetSelectionColor(), kOneThird) : origColor;
      gfx::TColor text = gfx::clNone;
      const gfx::TThemedElementDetails details = gfx::TCustomStyleServices::GetElementDetails(gfx::tgCellSelected);
      SelFontColor = gfx::StyleServices()->GetElementColor(details, gfx::ecTextColor, text) && text != gfx::clNone
                         ? text
                         : GetSelectionFontColor();
    } else {
      SelColor = GetSelectionColor();
      SelFontColor = GetSelectionFontColor();
    }
  };
  const bool hotTrack = optionsVd.Contains(dghHotTrack);
  const bool rowHighlight = optionsVd.Contains(dghRowHighlight);
  // Grid::CanHotTrackCell is public on the base grid; a descendant may narrow its access.
  auto canHotTrack = [&] { return static_cast<TCustomGridVd*>(Grid)->CanHotTrackCell(ACol, ARow); };

  if (highlight) {
    gfx::TColor selColor = gfx::clNone;
    gfx::TColor selFontColor = gfx::clNone;
    selectionColors(selColor, selFontColor);
    if (ui::ContainsFocus(Grid)) {
      if (place.CurrentCell && !searching) {
        AColor = selColor;
        if (!themed) AFont->SetColor(selFontColor);
      } else if (LuminateSelection() && trueColor) {
        if (!place.CurrentCell) {
          AColor = NearestDisplayColor(Grid, LightenColor(AColor, selColor, true));
          const bool hotColumn = place.RowSelect || (ACol == Grid->HotTrackCell().X && ACol != Grid->Col());
          if (hotTrack && rowHighlight && place.HotRow && hotColumn) AColor = MixColorsVd(AColor, selColor, kOneThird);
        }
        if (place.CurrentCell && searching && place.HotRow && canHotTrack())
          AColor = NearestDisplayColor(Grid, LightenColor(AColor, selColor, true));
        if (searching) AColor = MixColorsVd(AColor, GetSelectionInactiveColor(), kOneThird);
      } else {
        // Without luminating, the other selected cells take the selection's own colours, as
        // the selected fixed cells do; left as they were the selection would not show.
        AColor = selColor;
        if (!themed) AFont->SetColor(selFontColor);
      }
    } else if (place.CurrentCell && (focusedLook || alwaysShowSelection)) {
      if (!themed || customStyle) AFont->SetColor(selFontColor);
      if (!themed) {
        AColor = GetSelectionInactiveColor();
        if (hotTrack && place.HotCell) AColor = MixColorsVd(AColor, LightenColor(AColor, selColor, true), kTwoThirds);
      }
    } else if (trueColor) {
      AColor = NearestDisplayColor(Grid, LightenColor(AColor, gfx::clBtnShadow, false));
      if (hotTrack && place.HotCell) AColor = MixColorsVd(AColor, LightenColor(AColor, selColor, true), kTwoThirds);
    } else {
      AColor = gfx::clBtnFace;
    }
    if (searching && searchPanel->FoundColumnIndex() >= 0 && place.CurrentRow &&
        DataCol == searchPanel->FoundColumnIndex()) {
      AColor = MixColorsVd(selColor, GetSelectionInactiveColor(), kTwoThirds);
      AFont->SetColor(selFontColor);
    }
  } else if (trueColor && hotTrack && place.HotRow && canHotTrack() &&
             Grid->GridColToDataCol(Grid->HotTrackCell().X) >= 0) {
    gfx::TColor selColor = gfx::clNone;
    gfx::TColor selFontColor = gfx::clNone;
    selectionColors(selColor, selFontColor);
    const bool hotCell = ACol == Grid->HotTrackCell().X;
    if (rowHighlight || place.RowSelect) {
      // The hot row glows faintly, and its hot cell fully unless the whole row is one cell.
      AColor = NearestDisplayColor(Grid, LightenColor(AColor, selColor, true));
      if (place.RowSelect || !hotCell) AColor = MixColorsVd(AColor, origColor, kTwoThirds);
    } else if (hotCell) {
      AColor = NearestDisplayColor(Grid, LightenColor(AColor, selColor, true));
    }
  }
  return highlight;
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
