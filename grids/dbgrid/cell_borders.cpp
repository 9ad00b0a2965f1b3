// Which lines of a cell the grid draws and in which colour. Each area (titles, the filter row,
// the indicator, the data, the footers) follows its own parameters; the outer boundary of the
// grid and the group rows of a grouped view come on top.

#include "components/tools/color_math.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/dbgrid/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/line_params.h"

namespace vd {

namespace {

bool IsVerticalSide(TGridCellBorderTypeVd Side) { return Side == cbtLeftVd || Side == cbtRightVd; }

// Strict, so of two colours with equal luminance neither counts as darker and the callers keep the
// colour already chosen.
bool Darker(gfx::TColor A, gfx::TColor B) { return ColorLuminanceVd(A) < ColorLuminanceVd(B); }

// The darker of two line colours; the dark line colour when neither is set.
gfx::TColor DarkerOrDark(gfx::TColor A, gfx::TColor B, gfx::TColor Dark) {
  const gfx::TColor color = DarkerColorVd(A, B);
  return color == gfx::clNone ? Dark : color;
}

// One cell side and what is known of it while the rules run.
struct TBorderQueryVd {
  rtl::Integer ACol = 0;
  rtl::Integer ARow = 0;
  TGridCellBorderTypeVd Side = cbtTopVd;
  TCellAreaTypeVd Area;
  // Row within the cell's own area, counted from 0; filled by GetCellAreaType along with Area.
  rtl::Integer AreaRow = 0;
  // Both flags stay false outside the footer area, and a footer of one row sets both.
  bool FirstFooterRow = false;
  bool LastFooterRow = false;
  [[nodiscard]] bool Vertical() const { return IsVerticalSide(Side); }
};

// A colour taken from a parameter object only when it is one: clNone leaves the default.
void TakeLineColor(gfx::TColor Value, gfx::TColor& Color, bool& Drawn) {
  if (Value == gfx::clNone) return;
  Color = Value;
  Drawn = true;
}

}  // namespace

// Works in layers, each overriding the one before: the grid's options give the defaults, the
// cell's area applies its own parameters, ApplyCellBoundaryRule puts the outer boundary on top,
// and last the row's node in a grouped view corrects data cells. Moving a layer changes which
// setting wins. The results are the out parameters; Extend is true in every case.
void TCustomDBGridVd::GetCellBorderParams(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType,
                                          bool& Extend, gfx::TColor& Color, bool& Drawn) {
  const bool vertical = IsVerticalSide(BorderType);
  Extend = true;
  // A column of zero width has no vertical sides to show. Color is left as the caller passed it,
  // so it means nothing unless Drawn is true. The range test comes first because ACol may be no
  // valid index for ColWidths.
  if (vertical && ACol >= 0 && ACol < FullColCount() && ColWidths(ACol) == 0) {
    Drawn = false;
    return;
  }
  TDBGridLineParamsVd* lines = GridLineParams();
  TDBGridTitleParamsVd* title = TitleParams();
  TDBGridIndicatorParamsVd* indicator = IndicatorParams();
  TDBGridFooterParamsVd* footer = FooterParams();
  const TDBGridOptions options = Options();
  const gfx::TColor dark = lines->DarkColor();
  // Defaults for what the area rules leave alone: the option for this direction decides Drawn, and
  // fixed rows and columns take the dark colour, the others the bright one.
  Drawn = options.Contains(vertical ? dgColLines : dgRowLines);
  Color = ACol < FixedColCount() || ARow < FixedRowCount() ? dark : lines->BrightColor();

  TBorderQueryVd q;
  q.ACol = ACol;
  q.ARow = ARow;
  q.Side = BorderType;
  rtl::Integer areaCol = 0;
  q.Area = GetCellAreaType(ACol, ARow, q.AreaRow, areaCol);
  if (q.Area.VertType == vctFooterVd) {
    // The footers are the trailing rows after the data.
    const rtl::Integer footerRows = FullRowCount() - DataBox().Bottom - 1;
    // With 12 rows in all and DataBox().Bottom at 9 there are 12 - 9 - 1 = 2 footer rows, so
    // AreaRow 0 is the first and AreaRow 1 the last.
    q.FirstFooterRow = q.AreaRow == 0;
    q.LastFooterRow = q.AreaRow == footerRows - 1;
  }

  // The footer rule: the footer's own lines, and the closing lines of the footer band.
  const auto footerRule = [&](bool IndicatorCell, bool BandEnds) {
    // Reads q and writes Color and Drawn directly, so a call replaces what earlier steps left
    // there. BandEnds asks for the special colour of the band's outer lines; footers of groups
    // inside the data pass false for it.
    if (q.Vertical()) {
      if (footer->VertLines()) {
        TakeLineColor(footer->GetVertLineColor(), Color, Drawn);
      } else {
        Drawn = false;
        Color = indicator->GetVertLineColor();
      }
      if (IndicatorCell && indicator->GetVertLineColor() != gfx::clNone &&
          Darker(indicator->GetHorzLineColor(), title->GetVertLineColor())) {
        Color = indicator->GetVertLineColor();
        Drawn = true;
      }
      return;
    }
    // The top line depends on the grid's row lines or boundaries, not on the footer's HorzLines,
    // so a footer without lines of its own can still be parted from the row above.
    if (q.Side == cbtTopVd) {
      Drawn = options.Contains(dgRowLines) || lines->GridBoundaries();
      Color = footer->GetHorzLineColor();
    } else if (footer->HorzLines()) {
      TakeLineColor(footer->GetHorzLineColor(), Color, Drawn);
    } else {
      Color = footer->GetHorzLineColor();
      Drawn = false;
    }
    // The outer lines of the band take the footer's vertical colour when it is darker than the
    // horizontal one. Only Color changes here; whether the line is drawn was settled above.
    if (BandEnds && ((q.Side == cbtTopVd && q.FirstFooterRow) || (q.Side == cbtBottomVd && q.LastFooterRow)) &&
        Darker(footer->GetVertLineColor(), footer->GetHorzLineColor()))
      Color = footer->GetVertLineColor();
  };

  // The title rule, which the filter row under the titles shares.
  const auto titleRule = [&] {
    // With the border in the fill style just the vertical sides of indicator cells get a line, and
    // that line keeps the default colour.
    if (title->BorderInFillStyle()) {
      Drawn = q.Vertical() && q.Area.HorzType == hctIndicatorVd;
    } else if (q.Vertical()) {
      Drawn = title->VertLines();
      if (Drawn) Color = title->GetVertLineColor();
      if (q.Area.HorzType == hctIndicatorVd && indicator->GetVertLineColor() != gfx::clNone &&
          Darker(indicator->GetHorzLineColor(), title->GetVertLineColor())) {
        Color = indicator->GetVertLineColor();
        Drawn = true;
      }
    } else {
      Color = title->GetHorzLineColor();
      Drawn = title->HorzLines();
    }
  };

  switch (q.Area.VertType) {
    case vctTitleVd:
      titleRule();
      break;
    case vctSubTitleVd: {
      titleRule();
      const gfx::TColor own = q.Vertical() ? STFilter()->GetVertLineColor() : STFilter()->GetHorzLineColor();
      // The filter row can change the colour alone; whether the line is drawn still follows the
      // title's settings.
      if (own != gfx::clNone) Color = own;
      break;
    }
    case vctDataVd:
    case vctAboveFooterVd:
    case vctFooterVd:
      // The indicator column goes by its own parameters in the data and the footers alike; the
      // footer rows then adjust the result below.
      if (q.Area.HorzType == hctIndicatorVd) {
        const bool on = q.Vertical() ? indicator->VertLines() : indicator->HorzLines();
        if (on)
          TakeLineColor(q.Vertical() ? indicator->GetVertLineColor() : indicator->GetHorzLineColor(), Color, Drawn);
        else
          Drawn = false;
        if (q.Area.VertType == vctFooterVd) {
          // With horizontal lines on, the indicator's look carries on into the footer: the band's
          // top line follows the grid's options, its bottom line the footer's HorzLines. With them
          // off, footerRule decides afresh and overwrites Color and Drawn.
          if (indicator->HorzLines()) {
            if (q.Side == cbtTopVd && q.FirstFooterRow) {
              Drawn = options.Contains(dgRowLines) || lines->GridBoundaries();
              Color = indicator->GetHorzLineColor();
            }
            if (q.Side == cbtBottomVd && q.LastFooterRow) Drawn = footer->HorzLines();
            if (Darker(indicator->GetVertLineColor(), indicator->GetHorzLineColor()))
              Color = indicator->GetVertLineColor();
          } else {
            footerRule(true, true);
          }
        }
      } else if (q.Area.VertType == vctDataVd) {
        // In data cells the colour decides: clNone means no line, so the default taken from the
        // options is replaced altogether. The last fixed column keeps its dark line even when the
        // data's vertical lines are off.
        if (q.Vertical())
          Color = ACol == FixedColCount() - 1 ? dark
                  : lines->DataVertLines()    ? lines->GetDataVertColor()
                                              : gfx::clNone;
        else
          Color = lines->DataHorzLines() ? lines->GetDataHorzColor() : gfx::clNone;
        Drawn = Color != gfx::clNone;
      } else {
        // Rows of the kind vctAboveFooterVd come here too; their first and last flags are false,
        // so the band end colours don't touch them.
        footerRule(false, true);
      }
      break;
  }

  // Has to follow the area rules, since it overrides their result. The return value is needed as
  // well: a boundary line in a multi-level title must survive the test below.
  const bool boundary = ApplyCellBoundaryRule(ACol, ARow, BorderType, q.Area, Color, Drawn);

  if (!boundary && q.Vertical() && q.Area.HorzType == hctDataVd && q.Area.VertType == vctTitleVd &&
      IsUseMultiTitle()) {
    // The header's levels draw these lines themselves.
    Drawn = false;
    return;
  }

  // What follows concerns grouped views alone. Top sides are left out, as the line between two
  // rows is settled as the bottom side of the upper one.
  if (q.Area.HorzType != hctDataVd || q.Area.VertType != vctDataVd || BorderType == cbtTopVd) return;
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  if (grouping == nullptr || !grouping->IsGroupingWorks() || grouping->ActiveGroupLevelsCount() == 0 ||
      grouping->GroupDataTree()->FlatVisibleCount() == 0 || !DataLink()->Active())
    return;
  // Selects the row whose node is read next; InstantReadCurDataNode takes no row itself, so the
  // order of the two calls matters.
  auto reading = InstantRead(q.AreaRow);
  TGroupDataTreeNodeVd* node = InstantReadCurDataNode();
  if (node == nullptr) return;
  const TColumnVd* first = nullptr;
  for (rtl::Integer i = 0; i < Columns()->Count() && first == nullptr; ++i)
    if (Columns()->Columns(i)->Visible()) first = Columns()->Columns(i);
  // False for every column when none is visible, because first then stays null.
  const bool firstColumn = first != nullptr && ACol == DataColToGridCol(first->Index());

  switch (node->NodeType()) {
    case dntDataGroupVd:
      // A group row reads as one band across the columns.
      if (BorderType == cbtRightVd) {
        // Inner column lines are dropped. The last visible column closes the band when data lines
        // or boundaries are on, while the very last column, if it is a different one, needs the
        // data lines.
        if (ACol == LastVisibleCol())
          Drawn = lines->DataVertLines() || lines->GridBoundaries();
        else if (ACol == FullColCount() - 1)
          Drawn = lines->DataVertLines();
        else
          Drawn = false;
      } else if (BorderType == cbtBottomVd) {
        Drawn = false;
      }
      break;
    case dntDataGroupFooterVd:
      // This call overwrites the boundary found earlier, so the boundary rule has to run a second
      // time after it.
      footerRule(false, false);
      ApplyCellBoundaryRule(ACol, ARow, BorderType, q.Area, Color, Drawn);
      // A side still without a line gets one if the grid, the data or the footer has lines in that
      // direction; one of the three is enough.
      if (!Drawn)
        Drawn = q.Vertical()
                    ? options.Contains(dgColLines) || lines->DataVertLines() || footer->VertLines()
                    : options.Contains(dgRowLines) || lines->DataHorzLines() || footer->HorzLines();
      if (BorderType == cbtBottomVd && firstColumn) Drawn = false;
      break;
    case dntDataSetRecordVd:
      if (BorderType != cbtBottomVd) break;
      // Guards the read of the next row. With 5 records AreaRow 3 may look at row 4, while AreaRow
      // 4 is the last and takes the other branch.
      if (q.AreaRow < InstantReadRecordCount() - 1) {
        auto below = InstantRead(q.AreaRow + 1);
        TGroupDataTreeNodeVd* next = InstantReadCurDataNode();
        if (next != nullptr && next->NodeType() == dntDataGroupVd) {
          // A record right above a group row gets its bottom line even when data lines are off,
          // since the group row's own sides don't supply it.
          Drawn = true;
          Color = lines->GetDataHorzColor();
        } else if (next != nullptr && next->NodeType() == dntDataGroupFooterVd) {
          // The colour comes from the footer rule, but its decision on Drawn is replaced in the
          // next line, where grid, data or footer lines each suffice.
          footerRule(false, false);
          Drawn = options.Contains(dgRowLines) || lines->DataHorzLines() || footer->HorzLines();
        }
      } else if (!lines->GridBoundaries()) {
        // Without boundaries nothing else is sure to close the list below its last record, so the
        // line is forced.
        Drawn = true;
        Color = lines->GetDataHorzColor();
      }
      // Stands last so that it also cancels the lines forced above: the first visible column has
      // no bottom line under a record.
      if (firstColumn) Drawn = false;
      break;
  }
}

// Returns true when it has chosen a boundary line, and Drawn is then true. On false the earlier
// result mostly stands, except that a data boundary colour of clNone has cleared Drawn.
bool TCustomDBGridVd::ApplyCellBoundaryRule(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType,
                                            const TCellAreaTypeVd& Area, gfx::TColor& Color, bool& Drawn) {
  TDBGridLineParamsVd* lines = GridLineParams();
  const gfx::TColor dark = lines->DarkColor();
  const bool boundaries = lines->GridBoundaries();
  const bool vertical = IsVerticalSide(BorderType);

  // The trailing rows and columns (the footers) count: the boundary goes round them too.
  rtl::Integer lastCol = FullColCount() - 1;
  // Hidden trailing columns are passed over so that the boundary falls on a column with a width.
  // With 6 columns and column 5 at width 0, lastCol is 4. If no column past the fixed ones has a
  // width, the last index stays.
  for (rtl::Integer c = FullColCount() - 1; c >= FixedColCount(); --c)
    if (ColWidths(c) != 0) {
      lastCol = c;
      break;
    }
  rtl::Integer lastRow = FullRowCount() - 1;
  // The same search for rows: a trailing row of height 0 can't carry the bottom boundary.
  for (rtl::Integer r = FullRowCount() - 1; r >= FixedRowCount(); --r)
    if (RowHeights(r) != 0) {
      lastRow = r;
      break;
    }

  // The data area's boundary: its own colour when one is set, else the data lines' colours.
  // Set to clNone it is not drawn at all.
  const auto dataBoundary = [&](gfx::TColor Plain, bool& Applied) {
    const gfx::TColor own = lines->DataBoundaryColor();
    if (own != gfx::clDefault) {
      Color = own;
      if (own == gfx::clNone)
        Drawn = false;
      else
        Applied = true;
      return;
    }
    const gfx::TColor vert = lines->GetDataVertColor();
    const gfx::TColor horz = lines->GetDataHorzColor();
    // When the two data colours differ the darker one wins. When they are equal and set, Plain is
    // used: the bottom boundary passes the dark colour, the vertical one passes the data colour
    // itself.
    Color = vert != horz || vert == gfx::clNone ? DarkerColorVd(vert, horz) : Plain;
    Applied = true;
  };

  bool applied = false;
  // The left side of the first trailing column also counts as a boundary, and column lines in the
  // options are enough to draw it.
  const bool afterLast = BorderType == cbtLeftVd && ACol == ColCount();
  if (vertical && (ACol == lastCol || afterLast)) {
    const bool leftContra = afterLast && Options().Contains(dgColLines);
    // Without automatic column widths the title's own vertical lines, or the footer's horizontal
    // ones, also close the last column; otherwise it takes boundaries or leftContra.
    const bool fixedWidths = !AutoFitColWidths();
    switch (Area.VertType) {
      case vctTitleVd:
        if (boundaries || (fixedWidths && TitleParams()->VertLines()) || leftContra) {
          Color = DarkerOrDark(TitleParams()->GetVertLineColor(), TitleParams()->GetHorzLineColor(), dark);
          applied = true;
        }
        break;
      case vctSubTitleVd:
        if (boundaries || (fixedWidths && TitleParams()->VertLines()) || leftContra) {
          Color = DarkerOrDark(STFilter()->GetVertLineColor(), STFilter()->GetHorzLineColor(), dark);
          applied = true;
        }
        break;
      case vctDataVd:
        if (boundaries || leftContra) {
          // Dark applies while none of the three data colours has been set; a single one set hands
          // the choice to dataBoundary.
          if (lines->DataBoundaryColor() == gfx::clDefault && lines->DataVertColorSet() == gfx::clDefault &&
              lines->DataHorzColorSet() == gfx::clDefault) {
            Color = dark;
            applied = true;
          } else {
            dataBoundary(lines->GetDataVertColor(), applied);
          }
        }
        break;
      case vctAboveFooterVd:
      case vctFooterVd:
        if (boundaries || (fixedWidths && FooterParams()->HorzLines() && ACol == lastCol) || leftContra) {
          Color = DarkerOrDark(FooterParams()->GetVertLineColor(), FooterParams()->GetHorzLineColor(), dark);
          applied = true;
        }
        break;
    }
  } else if (boundaries && !vertical && ARow == lastRow && lines->VertEmptySpaceStyle() == dessNonVd) {
    if (Area.HorzType == hctIndicatorVd) {
      Color = dark;
      applied = true;
    } else {
      dataBoundary(dark, applied);
    }
  }
  // Turns the line on even where the area's own lines are off.
  if (applied) Drawn = true;
  return applied;
}

}  // namespace vd
