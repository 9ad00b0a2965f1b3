// The grid's side of the indicator: its overridable operations, which the indicator part
// answers, and what the part reads of the grid.

#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "platform/db/dataset.h"
#include "grids/dbgrid/dbgrid_state.h"

namespace vd {

// DataRow takes the AreaRow place in the cell, and IndicatorRow later reads it from there as the
// data row.
void TCustomDBGridVd::DrawIndicatorCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                        TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer DataRow,
                                        rtl::Integer AreaCol) {
  FParts->Indicator->DrawCell({ACol, ARow, AreaType, AState, ARect, DataRow, AreaCol});
}

// --- What the indicator reads.

TDBGridIndicatorLookVd TCustomDBGridVd::TPartHostVd::IndicatorLook() {
  TDBGridIndicatorParamsVd* params = FGrid->IndicatorParams();
  TDBGridIndicatorLookVd look;
  look.Color = params->Color();
  look.FillStyle = params->GetActualFillStyle();
  look.RecNoShowStep = params->RecNoShowStep();
  look.ShowMark = FGrid->Options().Contains(dgIndicator);
  look.ShowRecNo = FGrid->OptionsVd().Contains(dghShowRecNo);
  look.ShowCheckBoxes = FGrid->IndicatorOptions().Contains(gioShowRowselCheckboxesVd);
  // The width is asked of the grid only when the check boxes are shown; otherwise it is 0.
  look.CheckBoxWidth = look.ShowCheckBoxes ? FGrid->RowselCheckboxesWidth() : 0;
  return look;
}

TDBGridIndicatorTitleLookVd TCustomDBGridVd::TPartHostVd::IndicatorTitleLook() {
  TDBGridTitleParamsVd* titles = FGrid->TitleParams();
  TDBGridIndicatorTitleLookVd look;
  // An active custom style overrides the colour set in the title parameters, but the fill style
  // and second colour still come from those parameters.
  look.Color = FGrid->IsCustomStyleActive() ? FGrid->InternalFixedColor() : titles->Color();
  look.FillStyle = titles->GetActualFillStyle();
  look.SecondColor = titles->SecondColor();
  look.Pressed = FGrid->IndicatorTitle()->Down() && FGrid->Pressed();
  look.ShowDropDownSign = FGrid->IndicatorTitle()->ShowDropDownSign();
  // SelectionVd may be nil, which counts as not selected. Only a selection of everything marks the
  // title; a partial one does not.
  look.Selected = FGrid->SelectionVd() != nullptr && FGrid->SelectionVd()->SelectionType() == gstAll;
  return look;
}

TDBGridIndicatorDataVd TCustomDBGridVd::TPartHostVd::IndicatorData() {
  TDBGridIndicatorDataVd data;
  data.Active = FGrid->DataLink()->Active();
  // The data set is reached only through an active link. Without one, State keeps the default of
  // TDBGridIndicatorDataVd.
  if (data.Active) data.State = FGrid->DataLink()->DataSet()->State();
  data.Searching = FGrid->InplaceSearch().Searching;
  return data;
}

// Current and CheckBoxHot are worked out for any row, the other fields only for a row that has a
// record. With five records, rows 0 to 4 are read, while -1 and 5 keep the defaults.
TDBGridIndicatorRowVd TCustomDBGridVd::TPartHostVd::IndicatorRow(const TDBGridPartCellVd& Cell) {
  TDBGridIndicatorRowVd row;
  const rtl::Integer dataRow = Cell.AreaRow;
  row.Current = FGrid->IsCurrentDataRow(dataRow);
  if (dataRow >= 0 && dataRow < FGrid->InstantReadRecordCount()) {
    // Nothing uses this variable by name, but its scope matters: the node, bookmark and record
    // number below are all taken for the row being read, so they must stay inside this block.
    auto read = FGrid->InstantRead(dataRow);
    TGroupDataTreeNodeVd* node = FGrid->InstantReadCurDataNode();
    row.GroupRow = node != nullptr && node->NodeType() == dntDataGroupVd;
    if (row.GroupRow) {
      // A group row has no record of its own to look up, so it counts as selected only when
      // everything is.
      row.Selected = FGrid->SelectionVd() != nullptr && FGrid->SelectionVd()->SelectionType() == gstAll;
      // With no record selected every group is unchecked: its records, a whole table's in a
      // large group, are not read one by one to tell so.
      TBookmarkListVd* selected = FGrid->SelectedRows();
      if (selected != nullptr && selected->Count() > 0) row.ChildSelection = node->ChildSelectionState();
    } else {
      // The bookmark is that of the row being read, and -1 stands in for the data column, since
      // the indicator belongs to none.
      row.Selected = FGrid->IsCellSelected(Cell.ACol, Cell.ARow, FGrid->DataLink()->DataSet()->Bookmark(), -1);
      row.RecNo = FGrid->SumList()->RecNo();
    }
  }
  const TGridCoord hotCell = FGrid->HotTrackCell();
  // The hot cell is compared in grid coordinates, ACol and ARow, not in the data row used above.
  // Being over the cell is not enough: EditButton must also be 1.
  row.CheckBoxHot = hotCell.X == Cell.ACol && hotCell.Y == Cell.ARow && FGrid->FHotTracking->EditButton == 1;
  return row;
}

// The total comes from the same SumList that gives RecNo in IndicatorRow, not from the
// InstantReadRecordCount that bounds the rows there.
rtl::Integer TCustomDBGridVd::TPartHostVd::RecordCount() { return FGrid->SumList()->RecordCount(); }

void TCustomDBGridVd::TPartHostVd::DrawIndicatorGlyph(rtl::Integer Index, const gfx::TRect& Rect) {
  FGrid->DrawIndicatorGlyph(Index, 0, 0, Rect);
}

void TCustomDBGridVd::TPartHostVd::DrawDropDownSignGlyph(bool Hot, const gfx::TRect& Rect) {
  FGrid->DrawDropDownSignGlyph(Hot, Rect);
}

void TCustomDBGridVd::TPartHostVd::CenterCheckBoxRect(gfx::TRect& Rect) { FGrid->CenterCheckBoxRect(Rect); }

}  // namespace vd
