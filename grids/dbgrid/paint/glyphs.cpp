/*
 * Draws the grid's small marks and the search panel's hits in a cell. The arrow, the drop-down
 * sign and the funnel are lists of short lines relative to an origin, which each method centres in
 * its rectangle and hands to DrawGradientLinesVd with two colours; image lists serve for the edit
 * and insert marks, and for the indicator and drop-down marks when theming is off.
 * DrawSearchHighlights gathers the strings to look for, has their matches marked in the cell text
 * and puts the total in a badge. In a right-to-left grid it works with mirroring switched off and
 * switches it on again at the end.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/cell_text.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/dc.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// A right-pointing arrow, the indicator's mark of the current row.
const std::vector<TGradientLineVd> kArrowLines{{{0, 0}, {1, 0}}, {{0, 1}, {2, 1}}, {{0, 2}, {3, 2}},
                                               {{0, 3}, {4, 3}}, {{0, 4}, {5, 4}}, {{0, 5}, {4, 5}},
                                               {{0, 6}, {3, 6}}, {{0, 7}, {2, 7}}, {{0, 8}, {0, 9}}};
// A triangle pointing down: from 0 to 7 on top, each further line a unit shorter at both ends, to
// 3 to 4 at the bottom.
const std::vector<TGradientLineVd> kDropDownLines{
    {{0, 0}, {7, 0}}, {{1, 1}, {6, 1}}, {{2, 2}, {5, 2}}, {{3, 3}, {4, 3}}};
// Three narrowing lines make the cone and three equal ones the stem. The six rows are the 6 that
// DrawFilterGlyph centres by.
const std::vector<TGradientLineVd> kFunnelLines{{{0, 0}, {5, 0}}, {{1, 1}, {4, 1}}, {{2, 2}, {3, 2}},
                                                {{2, 3}, {3, 3}}, {{2, 4}, {3, 4}}, {{2, 5}, {3, 5}}};

// The colours of the current row's arrow: from the fixed cells' text toward their background
// under a custom style, else the system's darkest shadow.
std::pair<gfx::TColor, gfx::TColor> ArrowColors(TCustomDBGridVd* Grid) {
  if (!Grid->IsCustomStyleActive())
    return {MixColorsByPercentVd(gfx::cl3DDkShadow, gfx::clBlack, 30), gfx::cl3DDkShadow};
  gfx::TColor first = MixColorsByPercentVd(Grid->InternalFixedFontColor(), Grid->InternalFixedColor(), 40);
  gfx::TColor last = MixColorsByPercentVd(Grid->InternalFixedFontColor(), Grid->InternalFixedColor(), 10);
  // The first colour has to be the darker one, as it is in the pair for the system colours. If the
  // mix under the custom style comes out the other way round, the two are exchanged.
  if (first != last && DarkerColorVd(first, last) == last) std::swap(first, last);
  return {first, last};
}

}  // namespace

// Index chooses the mark: 0 the current row's arrow, 1 the same arrow in near white, 2 the edit
// mark, 3 the insert mark, 4 the arrow in the incremental search colour. Any other value draws
// nothing.
void TCustomDBGridVd::DrawIndicatorGlyph(rtl::Integer Index, rtl::Integer YOffset, rtl::Integer XOffset,
                                         const gfx::TRect& Rect) {
  gfx::TCustomImageList* images = IndicatorImages();
  // The image list is needed even for the marks made of lines, because its image size places them.
  // In a cell from 0 to 20 with images 10 wide, x is (0 + 20 - 10) / 2 = 5.
  if (images == nullptr || Index < 0 || Index > 4) return;
  const rtl::Integer x = XOffset + (Rect.Left + Rect.Right - images->Width()) / 2;
  const rtl::Integer y = YOffset + (Rect.Top + Rect.Bottom - images->Height()) / 2;
  if (!StyleServicesEnabledVd()) {
    // Images are not stored in glyph order: glyph 1 is image 5 and glyph 4 is image 6.
    static constexpr rtl::Integer kImageOfGlyph[] = {0, 5, 1, 2, 6};
    images->Draw(Canvas(), x, y, kImageOfGlyph[Index]);
    return;
  }
  switch (Index) {
    case 0: {
      const auto [first, last] = ArrowColors(this);
      DrawGradientLinesVd(Canvas(), {x, y + 1}, kArrowLines, first, last);
      break;
    }
    case 1:
      DrawGradientLinesVd(Canvas(), {x, y + 1}, kArrowLines, MixColorsByPercentVd(gfx::clWhite, gfx::clBlack, 7),
                          gfx::clWhite);
      break;
    case 4:
      DrawGradientLinesVd(Canvas(), {x, y + 1}, kArrowLines, MixColorsByPercentVd(IncSearchColor, gfx::clBlack, 0),
                          MixColorsByPercentVd(IncSearchColor, gfx::clWhite, 0));
      break;
    // The range check above leaves only 2 and 3 for this branch.
    default: {
      TDBGridVdRes* res = DBGridVdRes();
      if (res == nullptr) return;
      // Dark fixed cells under a custom style take the light marks.
      const bool light = IsCustomStyleActive() &&
                         DarkerColorVd(InternalFixedColor(), InternalFixedFontColor()) == InternalFixedColor();
      rtl::Integer image = Index == 2 ? DBGridResEditMark : DBGridResInsertMark;
      if (light) image = Index == 2 ? DBGridResEditMarkStyled : DBGridResInsertMarkStyled;
      res->GetIMList10()->Draw(Canvas(), x, y + 1, image);
      break;
    }
  }
}

void TCustomDBGridVd::DrawDropDownSignGlyph(bool Hot, const gfx::TRect& Rect) {
  if (!StyleServicesEnabledVd()) {
    gfx::TCustomImageList* images = SortMarkerImages();
    if (images == nullptr) return;
    images->Draw(Canvas(), (Rect.Left + Rect.Right - images->Width()) >> 1,
                 (Rect.Top + Rect.Bottom - images->Height()) >> 1, 2);
    return;
  }
  // The line-drawn sign is left out of a rectangle under 7 pixels high; the image drawn without
  // theming has no such limit.
  if (Rect.Height() < 7) return;
  // In a rectangle from 0 to 20 both ways x is (20 - 7) >> 1 = 6, plus 1 gives 7, and y is 6.
  const gfx::TPoint origin{((Rect.Left + Rect.Right - 7) >> 1) + 1, (Rect.Top + Rect.Bottom - 7) >> 1};
  if (Hot) {
    DrawGradientLinesVd(Canvas(), origin, kDropDownLines, MixColorsByPercentVd(gfx::clWhite, gfx::clBlack, 7),
                        gfx::clWhite);
    return;
  }
  const auto [first, last] = ArrowColors(this);
  DrawGradientLinesVd(Canvas(), origin, kDropDownLines, first, last);
}

void TCustomDBGridVd::DrawFilterGlyph(const gfx::TRect& Rect, bool Hot) {
  const gfx::TPoint origin{(Rect.Left + Rect.Right - 6) / 2 + 1, (Rect.Top + Rect.Bottom - 6) / 2};
  const gfx::TColor dark = GridLineParams()->GetDarkColor();
  if (Hot)
    DrawGradientLinesVd(Canvas(), origin, kFunnelLines, MixColorsByPercentVd(gfx::clWhite, dark, 7), gfx::clWhite);
  else
    DrawGradientLinesVd(Canvas(), origin, kFunnelLines, MixColorsByPercentVd(dark, gfx::clBlack, 30), dark);
}

// Returns the number of hits over all strings, and 0 without a search panel. Rect is a copy, since
// a right-to-left grid replaces it with device coordinates.
rtl::Integer TCustomDBGridVd::DrawSearchHighlights(TColumnVd* Column, gfx::TCanvas* ACanvas,
                                                   const TSearchHighlightLayoutVd& Layout, gfx::TRect Rect) {
  TDBGridSearchPanelVd* panel = SearchPanel();
  if (panel == nullptr) return 0;
  const bool rightToLeft = UseRightToLeftAlignment();
  rtl::TAlignment alignment = Layout.Alignment;
  if (rightToLeft) {
    // The text layer lays out right-to-left text by itself: it must see device coordinates.
    gfx::TPoint corners[2] = {{Rect.Left, Rect.Top}, {Rect.Right, Rect.Bottom}};
    gfx::LPtoDP(ACanvas->Handle(), corners, 2);
    // Mirroring turns the left corner into the right one, so the smaller x has to be picked again
    // as Left.
    Rect = gfx::TRect{std::min(corners[0].X, corners[1].X), corners[0].Y, std::max(corners[0].X, corners[1].X),
                      corners[1].Y};
    SetCanvasMirrored(false);
    // With mirroring off, left and right no longer change places by themselves, so a right-to-left
    // column has them exchanged here.
    if (Column != nullptr && Column->UseRightToLeftAlignment()) {
      if (alignment == rtl::taLeftJustify)
        alignment = rtl::taRightJustify;
      else if (alignment == rtl::taRightJustify)
        alignment = rtl::taLeftJustify;
    }
  }
  // Runs on every way out, and after the badge, which is therefore still placed in the unmirrored
  // rectangle.
  rtl::ScopeExit mirrorBack([&] {
    if (rightToLeft) SetCanvasMirrored(true);
  });

  std::vector<rtl::String> strings;
  CallHandler(panel->OnGetHighlightStrings(), this, Column, strings);
  // Without strings of the handler's the panel's own text is looked for, in every column or
  // only in the selected one as its scope says.
  if (strings.empty()) {
    const bool inScope = panel->SearchScope() == gssEntireGridVd ||
                         (panel->SearchScope() == gssCurrentColumnVd && Column != nullptr &&
                          Column->Index() == SelectedIndex());
    if (inScope) strings.push_back(GetSearchingText());
  }
  // The cell the painter is at is the current one on the current row in the selected column,
  // or anywhere on it when whole rows are selected: found text there stands out from the
  // other hits.
  TColCellParamsVd* cell = ColCellParams();
  const bool currentCell = cell != nullptr && cell->Row() == Row() &&
                           (Options().Contains(dgRowSelect) || (Column != nullptr && Column->Index() == SelectedIndex()));
  const gfx::TColor color = currentCell ? panel->GetCurrentCellHighlightColor() : panel->GetHighlightColor();
  rtl::Integer count = 0;
  for (const rtl::String& text : strings) {
    // The panel's own text may be empty, as may a handler's string, and an empty one has nothing
    // to match.
    if (text.empty()) continue;
    // Hits are added up string by string, so a stretch found by two strings counts twice.
    count += HighlightTextMatchesVd(ACanvas, Rect, Layout.DX, Layout.DY, Layout.VerticalCenter, Layout.Text, text,
                                    panel->WholeWords(), panel->CellBeginsWithMode(), !panel->CaseSensitive(), color,
                                    alignment, Layout.WordWrap);
  }
  // The badge uses half the grid font's size, rounded down: 9 gives 4.
  if (count > 0 && !Layout.HideCount) DrawMatchCountBadge(rtl::IntToStr(count), Rect, color, Font()->Size() / 2, Font());
  return count;
}

// Hangs the number in the top right corner of Rect. The canvas keeps the badge's font and brush
// colour afterwards.
void TCustomDBGridVd::DrawMatchCountBadge(const rtl::String& Text, const gfx::TRect& Rect, gfx::TColor Color,
                                          rtl::Integer FontSize, gfx::TFont* AFont) {
  gfx::TCanvas* canvas = Canvas();
  canvas->Font()->Assign(AFont);
  canvas->Font()->SetSize(FontSize);
  canvas->Brush()->SetColor(Color);
  // Measured after the font is set, since the badge is sized by it: 4 pixels more than the text
  // each way, 2 on each side. A text of 10 by 12 in a cell with Right 100 and Top 20 gives 86 to
  // 100 and 20 to 36.
  const gfx::TSize extent = canvas->TextExtent(Text);
  const gfx::TRect badge{Rect.Right - extent.cx - 4, Rect.Top, Rect.Right, Rect.Top + extent.cy + 4};
  WriteCellTextVd(canvas, badge, true, 2, 2, Text, rtl::taCenter, ui::tlCenter, false, false, 0, 0, false, true);
}

}  // namespace vd
