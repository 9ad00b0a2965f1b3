// Which lines of a cell the grid draws and in which colour. Each area (titles, the filter row,
// the indicator, the data, the footers) follows its own parameters; the outer boundary of the
// grid and the group rows of a grouped view come on top.

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/painting/color_math.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/line_params.h"

namespace vd {

namespace {

bool IsVerticalSide(TGridCellBorderTypeVd Side) { return Side == cbtLeftVd || Side == cbtRightVd; }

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
  rtl::Integer AreaRow = 0;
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

// The side a rule looks at, the parameters it reads and the answer it writes.
struct TBorderRuleVd {
  TBorderQueryVd Q;
  TDBGridLineParamsVd* Lines = nullptr;
  TDBGridTitleParamsVd* Title = nullptr;
  TDBGridIndicatorParamsVd* Indicator = nullptr;
  TDBGridFooterParamsVd* Footer = nullptr;
  TSTDBGridVdFilter* Filter = nullptr;
  TDBGridOptions Options;
  gfx::TColor& Color;
  bool& Drawn;
};

TBorderRuleVd BorderRuleOf(TCustomDBGridVd& Grid, const TBorderQueryVd& Q, gfx::TColor& Color, bool& Drawn) {
  return TBorderRuleVd{Q,
                       Grid.GridLineParams(),
                       Grid.TitleParams(),
                       Grid.IndicatorParams(),
                       Grid.FooterParams(),
                       Grid.STFilter(),
                       Grid.Options(),
                       Color,
                       Drawn};
}

// The footer rule: the footer's own lines, and the closing lines of the footer band.
void ApplyFooterBorderRule(const TBorderRuleVd& R, bool IndicatorCell, bool BandEnds) {
  const TBorderQueryVd& q = R.Q;
  if (q.Vertical()) {
    if (R.Footer->VertLines()) {
      TakeLineColor(R.Footer->GetVertLineColor(), R.Color, R.Drawn);
    } else {
      R.Drawn = false;
      R.Color = R.Indicator->GetVertLineColor();
    }
    if (IndicatorCell && R.Indicator->GetVertLineColor() != gfx::clNone &&
        Darker(R.Indicator->GetHorzLineColor(), R.Title->GetVertLineColor())) {
      R.Color = R.Indicator->GetVertLineColor();
      R.Drawn = true;
    }
    return;
  }
  if (q.Side == cbtTopVd) {
    R.Drawn = R.Options.Contains(dgRowLines) || R.Lines->GridBoundaries();
    R.Color = R.Footer->GetHorzLineColor();
  } else if (R.Footer->HorzLines()) {
    TakeLineColor(R.Footer->GetHorzLineColor(), R.Color, R.Drawn);
  } else {
    R.Color = R.Footer->GetHorzLineColor();
    R.Drawn = false;
  }
  if (BandEnds && ((q.Side == cbtTopVd && q.FirstFooterRow) || (q.Side == cbtBottomVd && q.LastFooterRow)) &&
      Darker(R.Footer->GetVertLineColor(), R.Footer->GetHorzLineColor()))
    R.Color = R.Footer->GetVertLineColor();
}

// The title rule, which the filter row under the titles shares.
void ApplyTitleBorderRule(const TBorderRuleVd& R) {
  const TBorderQueryVd& q = R.Q;
  if (R.Title->BorderInFillStyle()) {
    R.Drawn = q.Vertical() && q.Area.HorzType == hctIndicatorVd;
  } else if (q.Vertical()) {
    R.Drawn = R.Title->VertLines();
    if (R.Drawn) R.Color = R.Title->GetVertLineColor();
    if (q.Area.HorzType == hctIndicatorVd && R.Indicator->GetVertLineColor() != gfx::clNone &&
        Darker(R.Indicator->GetHorzLineColor(), R.Title->GetVertLineColor())) {
      R.Color = R.Indicator->GetVertLineColor();
      R.Drawn = true;
    }
  } else {
    R.Color = R.Title->GetHorzLineColor();
    R.Drawn = R.Title->HorzLines();
  }
}

// The indicator column beside the data and the footers: its own lines, and in the footer
// rows the lines that open and close the footer band.
void ApplyIndicatorBorderRule(const TBorderRuleVd& R) {
  const TBorderQueryVd& q = R.Q;
  TDBGridIndicatorParamsVd* indicator = R.Indicator;
  const bool on = q.Vertical() ? indicator->VertLines() : indicator->HorzLines();
  if (on)
    TakeLineColor(q.Vertical() ? indicator->GetVertLineColor() : indicator->GetHorzLineColor(), R.Color, R.Drawn);
  else
    R.Drawn = false;
  if (q.Area.VertType != vctFooterVd) return;
  if (!indicator->HorzLines()) {
    ApplyFooterBorderRule(R, true, true);
    return;
  }
  if (q.Side == cbtTopVd && q.FirstFooterRow) {
    R.Drawn = R.Options.Contains(dgRowLines) || R.Lines->GridBoundaries();
    R.Color = indicator->GetHorzLineColor();
  }
  if (q.Side == cbtBottomVd && q.LastFooterRow) R.Drawn = R.Footer->HorzLines();
  if (Darker(indicator->GetVertLineColor(), indicator->GetHorzLineColor())) R.Color = indicator->GetVertLineColor();
}

// The data cells' lines; the edge before the first data column is the fixed columns' dark
// line.
void ApplyDataBorderRule(const TBorderRuleVd& R, rtl::Integer FixedColCount) {
  TDBGridLineParamsVd* lines = R.Lines;
  if (R.Q.Vertical())
    R.Color = R.Q.ACol == FixedColCount - 1 ? lines->DarkColor()
              : lines->DataVertLines()      ? lines->GetDataVertColor()
                                            : gfx::clNone;
  else
    R.Color = lines->DataHorzLines() ? lines->GetDataHorzColor() : gfx::clNone;
  R.Drawn = R.Color != gfx::clNone;
}

// Each area's parameters decide its side.
void ApplyAreaBorderRule(const TBorderRuleVd& R, rtl::Integer FixedColCount) {
  switch (R.Q.Area.VertType) {
    case vctTitleVd:
      ApplyTitleBorderRule(R);
      break;
    case vctSubTitleVd: {
      ApplyTitleBorderRule(R);
      const gfx::TColor own = R.Q.Vertical() ? R.Filter->GetVertLineColor() : R.Filter->GetHorzLineColor();
      if (own != gfx::clNone) R.Color = own;
      break;
    }
    case vctDataVd:
    case vctAboveFooterVd:
    case vctFooterVd:
      if (R.Q.Area.HorzType == hctIndicatorVd)
        ApplyIndicatorBorderRule(R);
      else if (R.Q.Area.VertType == vctDataVd)
        ApplyDataBorderRule(R, FixedColCount);
      else
        ApplyFooterBorderRule(R, false, true);
      break;
  }
}

}  // namespace

// The rules that override the area rules for some cells: the grid's outer boundary and the
// group rows of a grouped view.
class TCustomDBGridVd::TCellBorderRulesVd {
 public:
  explicit TCellBorderRulesVd(TCustomDBGridVd& Grid) : G(Grid) {}
  // The grid's outer boundary over a side the area rules decided: the right edge of the last
  // column that shows and the bottom edge of the last row. Answers whether it took the side
  // over.
  bool ApplyCellBoundaryRule(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType,
                             const TCellAreaTypeVd& Area, gfx::TColor& Color, bool& Drawn);
  // The lines of a grouped view's data cells over what the area rules decided: a group row
  // reads as one band, and a group footer and the record before a group close their block.
  void ApplyGroupRowBorderRule(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType,
                               const TCellAreaTypeVd& Area, rtl::Integer AreaRow, gfx::TColor& Color, bool& Drawn);

 private:
  TCustomDBGridVd& G;
};

void TCustomDBGridVd::GetCellBorderParams(rtl::Integer ACol, rtl::Integer ARow, TGridCellBorderTypeVd BorderType,
                                          bool& Extend, gfx::TColor& Color, bool& Drawn) {
  const bool vertical = IsVerticalSide(BorderType);
  Extend = true;
  if (vertical && ACol >= 0 && ACol < FullColCount() && ColWidths(ACol) == 0) {
    Drawn = false;
    return;
  }
  Drawn = Options().Contains(vertical ? dgColLines : dgRowLines);
  Color = ACol < FixedColCount() || ARow < FixedRowCount() ? GridLineParams()->DarkColor()
                                                           : GridLineParams()->BrightColor();

  TBorderQueryVd q;
  q.ACol = ACol;
  q.ARow = ARow;
  q.Side = BorderType;
  rtl::Integer areaCol = 0;
  q.Area = GetCellAreaType(ACol, ARow, q.AreaRow, areaCol);
  if (q.Area.VertType == vctFooterVd) {
    // The footers are the trailing rows after the data.
    const rtl::Integer footerRows = FullRowCount() - DataBox().Bottom - 1;
    q.FirstFooterRow = q.AreaRow == 0;
    q.LastFooterRow = q.AreaRow == footerRows - 1;
  }
  ApplyAreaBorderRule(BorderRuleOf(*this, q, Color, Drawn), FixedColCount());

  TCellBorderRulesVd rules(*this);
  const bool boundary = rules.ApplyCellBoundaryRule(ACol, ARow, BorderType, q.Area, Color, Drawn);

  if (!boundary && q.Vertical() && q.Area.HorzType == hctDataVd && q.Area.VertType == vctTitleVd &&
      IsUseMultiTitle()) {
    // The header's levels draw these lines themselves.
    Drawn = false;
    return;
  }

  if (q.Area.HorzType != hctDataVd || q.Area.VertType != vctDataVd || BorderType == cbtTopVd) return;
  rules.ApplyGroupRowBorderRule(ACol, ARow, BorderType, q.Area, q.AreaRow, Color, Drawn);
}

void TCustomDBGridVd::TCellBorderRulesVd::ApplyGroupRowBorderRule(rtl::Integer ACol, rtl::Integer ARow,
                                                                  TGridCellBorderTypeVd BorderType,
                                                                  const TCellAreaTypeVd& Area, rtl::Integer AreaRow,
                                                                  gfx::TColor& Color, bool& Drawn) {
  TDBGridVdDataGroupsVd* grouping = G.DataGrouping();
  if (grouping == nullptr || !grouping->IsGroupingWorks() || grouping->ActiveGroupLevelsCount() == 0 ||
      grouping->GroupDataTree()->FlatVisibleCount() == 0 || !G.DataLink()->Active())
    return;
  // The rule asks a row's node only, never its record: through the table's view the flat
  // list tells the node without reading the record; otherwise no read changes the node.
  TGridGroupDataTreeVd* tree = grouping->GroupDataTree();
  const auto nodeAt = [&](rtl::Integer DataRow) -> TGroupDataTreeNodeVd* {
    if (!G.ViewScrolling()) return G.InstantReadCurDataNode();
    return DataRow >= 0 && DataRow < tree->FlatVisibleCount() ? tree->FlatVisibleItem(DataRow) : nullptr;
  };
  TGroupDataTreeNodeVd* node = nodeAt(AreaRow);
  if (node == nullptr) return;
  const TColumnVd* first = nullptr;
  for (rtl::Integer i = 0; i < G.Columns()->Count() && first == nullptr; ++i)
    if (G.Columns()->Columns(i)->Visible()) first = G.Columns()->Columns(i);
  const bool firstColumn = first != nullptr && ACol == G.DataColToGridCol(first->Index());
  // A data cell is no footer row: the footer rule runs here without the band's ends.
  TBorderQueryVd q;
  q.ACol = ACol;
  q.ARow = ARow;
  q.Side = BorderType;
  q.Area = Area;
  q.AreaRow = AreaRow;
  const TBorderRuleVd rule = BorderRuleOf(G, q, Color, Drawn);
  TDBGridLineParamsVd* lines = rule.Lines;
  TDBGridFooterParamsVd* footer = rule.Footer;
  const TDBGridOptions options = rule.Options;

  switch (node->NodeType()) {
    case dntDataGroupVd:
      // A group row reads as one band across the columns.
      if (BorderType == cbtRightVd) {
        if (ACol == G.LastVisibleCol())
          Drawn = lines->DataVertLines() || lines->GridBoundaries();
        else if (ACol == G.FullColCount() - 1)
          Drawn = lines->DataVertLines();
        else
          Drawn = false;
      } else if (BorderType == cbtBottomVd) {
        Drawn = false;
      }
      break;
    case dntDataGroupFooterVd:
      ApplyFooterBorderRule(rule, false, false);
      ApplyCellBoundaryRule(ACol, ARow, BorderType, Area, Color, Drawn);
      if (!Drawn)
        Drawn = q.Vertical()
                    ? options.Contains(dgColLines) || lines->DataVertLines() || footer->VertLines()
                    : options.Contains(dgRowLines) || lines->DataHorzLines() || footer->HorzLines();
      if (BorderType == cbtBottomVd && firstColumn) Drawn = false;
      break;
    case dntDataSetRecordVd:
      if (BorderType != cbtBottomVd) break;
      if (AreaRow < G.InstantReadRecordCount() - 1) {
        TGroupDataTreeNodeVd* next = nodeAt(AreaRow + 1);
        if (next != nullptr && next->NodeType() == dntDataGroupVd) {
          Drawn = true;
          Color = lines->GetDataHorzColor();
        } else if (next != nullptr && next->NodeType() == dntDataGroupFooterVd) {
          ApplyFooterBorderRule(rule, false, false);
          Drawn = options.Contains(dgRowLines) || lines->DataHorzLines() || footer->HorzLines();
        }
      } else if (!lines->GridBoundaries()) {
        Drawn = true;
        Color = lines->GetDataHorzColor();
      }
      if (firstColumn) Drawn = false;
      break;
  }
}

bool TCustomDBGridVd::TCellBorderRulesVd::ApplyCellBoundaryRule(rtl::Integer ACol, rtl::Integer ARow,
                                                                TGridCellBorderTypeVd BorderType,
                                                                const TCellAreaTypeVd& Area, gfx::TColor& Color,
                                                                bool& Drawn) {
  TDBGridLineParamsVd* lines = G.GridLineParams();
  const gfx::TColor dark = lines->DarkColor();
  const bool boundaries = lines->GridBoundaries();
  const bool vertical = IsVerticalSide(BorderType);

  // The trailing rows and columns (the footers) count: the boundary goes round them too.
  rtl::Integer lastCol = G.FullColCount() - 1;
  for (rtl::Integer c = G.FullColCount() - 1; c >= G.FixedColCount(); --c)
    if (G.ColWidths(c) != 0) {
      lastCol = c;
      break;
    }
  rtl::Integer lastRow = G.FullRowCount() - 1;
  for (rtl::Integer r = G.FullRowCount() - 1; r >= G.FixedRowCount(); --r)
    if (G.RowHeights(r) != 0) {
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
    Color = vert != horz || vert == gfx::clNone ? DarkerColorVd(vert, horz) : Plain;
    Applied = true;
  };

  bool applied = false;
  const bool afterLast = BorderType == cbtLeftVd && ACol == G.ColCount();
  if (vertical && (ACol == lastCol || afterLast)) {
    const bool leftContra = afterLast && G.Options().Contains(dgColLines);
    const bool fixedWidths = !G.AutoFitColWidths();
    switch (Area.VertType) {
      case vctTitleVd:
        if (boundaries || (fixedWidths && G.TitleParams()->VertLines()) || leftContra) {
          Color = DarkerOrDark(G.TitleParams()->GetVertLineColor(), G.TitleParams()->GetHorzLineColor(), dark);
          applied = true;
        }
        break;
      case vctSubTitleVd:
        if (boundaries || (fixedWidths && G.TitleParams()->VertLines()) || leftContra) {
          Color = DarkerOrDark(G.STFilter()->GetVertLineColor(), G.STFilter()->GetHorzLineColor(), dark);
          applied = true;
        }
        break;
      case vctDataVd:
        if (boundaries || leftContra) {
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
        if (boundaries || (fixedWidths && G.FooterParams()->HorzLines() && ACol == lastCol) || leftContra) {
          Color = DarkerOrDark(G.FooterParams()->GetVertLineColor(), G.FooterParams()->GetHorzLineColor(), dark);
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
  if (applied) Drawn = true;
  return applied;
}

}  // namespace vd
