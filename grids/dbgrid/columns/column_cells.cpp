#include <typeinfo>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/painting/cell_text.h"
#include "components/tools/data/field_text.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "platform/gfx/graphic_errors.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// Room for the image before the text of a data cell, and the gap after it.
constexpr rtl::Integer kCellImageGap = 5;
constexpr rtl::Integer kMeasuredImageGap = 4;
// The sign that opens a row's detail panel.
constexpr rtl::Integer kDetailPanelSignWidth = 18;

bool IsFirstVisibleColumn(TCustomDBGridVd* Grid, TColumnVd* Column) {
  TAxisBarsVdList* visible = Grid->VisibleAxisBars();
  return visible != nullptr && visible->Count() > 0 && visible->AxisBar(0) == Column;
}

}  // namespace

// All columns of a row panel share the panel's one grid cell, so the cell under the mouse
// says nothing of which of them holds the link: the grid's hot cell names the panel's column
// instead, and only that column's link is underlined. The centre speaks before the column,
// so a column's own event has the last word on its cells.
void TColumnVd::GetColCellParams(bool EditMode, TAxisColCellParamsVd* ColCellParamsVd) {
  TCustomDBGridVd* grid = Grid();
  if (grid != nullptr && grid->RowPanelActive()) {
    const TGridCoord hot = grid->HotTrackCell();
    gfx::TFont* font = ColCellParamsVd->Font();
    if (font != nullptr && hot.X == grid->IndicatorOffset() + Index() && hot.Y == ColCellParamsVd->Row() &&
        grid->IsMouseOverLink()) {
      gfx::TFontStyles style = font->Style();
      style.Include(gfx::fsUnderline);
      font->SetStyle(style);
    }
  } else {
    TBaseColumnVd::GetColCellParams(EditMode, ColCellParamsVd);
  }
  auto* params = dynamic_cast<TColCellParamsVd*>(ColCellParamsVd);
  if (params == nullptr) return;
  // A column outside a grid has no centre to ask.
  if (grid != nullptr) {
    if (TDBGridVdCenter* center = grid->CenterOrDefault()) center->GetColCellParams(grid, this, EditMode, params);
  }
  CallGridHandler(grid, FOnGetCellParams, this, EditMode, params);
}

// Only the column's own handler, a centre of a kind of its own or a column kind with a
// GetColCellParams of its own can overturn the rules' answer: TColumnVd's GetColCellParams
// (the grid's columns and the plain ones keep it) only underlines a link, and the plain
// centre does nothing. Without them, filling the whole record for every painted cell
// bought nothing.
bool TColumnVd::CanModifyCell() {
  TCustomDBGridVd* grid = Grid();
  const TDBGridVdCenter* centre = grid != nullptr ? grid->CenterOrDefault() : nullptr;
  const std::type_info& kind = typeid(*this);
  const bool plainKind = kind == typeid(TDBGridColumnVd) || kind == typeid(TColumnVd);
  const bool hooked = static_cast<bool>(FOnGetCellParams) || !plainKind ||
                      (centre != nullptr && typeid(*centre) != typeid(TDBGridVdCenter));
  return hooked ? CanModify(false) : ModifyAllowedByRules();
}

// Display and edit requests get the same text: what the cell shows once its hooks had their
// say. The grid's own cell-parameter event joins them with the grid's events.
rtl::String TColumnVd::GetTextValue(bool IsDisplayText) {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) return TBaseColumnVd::GetTextValue(IsDisplayText);
  // The process's record, or one of the grid's own outside the unit's life.
  rtl::Owned<TAxisColCellParamsVd> own;
  TAxisColCellParamsVd* params = TextValueCellParams();
  if (params == nullptr) {
    own.reset(grid->CreateColCellParams());
    params = own.get();
  }
  FillColCellParams(params);
  params->SetFont(grid->Canvas()->Font());
  // The shared record must not keep the font of a grid that may go.
  rtl::ScopeExit forget([params] { params->SetFont(nullptr); });
  GetColCellParams(false, params);
  return params->Text();
}

rtl::TAlignment TColumnVd::DefaultAlignment() {
  TDBGridColumnLookupDataVd* lookup = LookupParams();
  if (lookup != nullptr && lookup->LookupActive() && lookup->LookupDisplayField() != nullptr)
    return lookup->LookupDisplayField()->Alignment();
  return TBaseColumnVd::DefaultAlignment();
}

bool TColumnVd::IsAlwaysShowEditButton(rtl::Integer, rtl::Integer ARow) {
  TCustomDBGridVd* grid = Grid();
  return grid != nullptr ? grid->IsDrawEditButton(this, ARow) : AlwaysShowEditButton();
}

rtl::Integer TColumnVd::GetCellHeight(rtl::Integer Row) {
  const rtl::Integer height = TBaseColumnVd::GetCellHeight(Row);
  TCustomDBGridVd* grid = Grid();
  return grid != nullptr && grid->Options().Contains(dgRowLines) ? height - 1 : height;
}

// In a row panel a cell wraps when it spans more than one line of the panel.
bool TColumnVd::CurLineWordWrap(rtl::Integer RowHeight) {
  if (!WordWrap()) return false;
  TCustomDBGridVd* grid = Grid();
  if (grid != nullptr && grid->RowPanelActive()) return InRowLineHeight() > 1;
  return TBaseColumnVd::CurLineWordWrap(RowHeight);
}

// The first column's grid cell also holds the tree's elements, the row detail panel's sign
// and, while rows are grouped, the grouping indent: the text starts after all of them.
void TColumnVd::SetTextArea(gfx::TRect& R) {
  TCustomDBGridVd* grid = Grid();
  if (AlwaysShowEditButton()) R.Right -= EditButtonsWidth();
  if (grid != nullptr && IsFirstVisibleColumn(grid, this)) {
    R.Left += grid->GetCellTreeElmentsAreaWidth();
    if (grid->RowDetailPanel() != nullptr && grid->RowDetailPanel()->Active()) R.Left += kDetailPanelSignWidth;
    TDBGridVdDataGroupsVd* grouping = grid->DataGrouping();
    if (grouping != nullptr && grouping->IsGroupingWorksWithLevel()) R.Left += grid->ExtraFirstColumnWidth();
  }
  if (ImageList() != nullptr && ShowImageAndText()) R.Left += ImageList()->Width() + kCellImageGap;
}

rtl::Integer TColumnVd::CalcRowHeight() {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) return 0;
  const rtl::Integer standard = grid->StdDefaultRowHeight();
  if (!grid->OptionsVd().Contains(dghAutoFitRowHeight) || grid->IntMemTable() == nullptr) return standard;
  rtl::Integer height = 0;
  if (BarKindOfVd(this).Drawing == TBarKindDrawingVd::Picture && grid->DrawGraphicData()) {
    try {
      rtl::Owned<gfx::TPicture> picture(grid->LoadFieldPicture(this));
      if (picture != nullptr) {
        const rtl::Integer pw = picture->Width();
        const rtl::Integer ph = picture->Height();
        const rtl::Integer w = Width();
        if (w == 0)
          height = 0;
        else if (w < pw)
          height = static_cast<rtl::Integer>(rtl::Round(static_cast<double>(ph) / (static_cast<double>(pw) / w)));
        else
          height = ph;
      }
    } catch (const gfx::EInvalidGraphic&) {
      return standard;
    }
  } else if (WordWrap() && grid->HandleAllocated()) {
    rtl::Owned<TAxisColCellParamsVd> params(grid->CreateColCellParams());
    FillColCellParams(params.get());
    gfx::TCanvas* canvas = grid->Canvas();
    rtl::Owned<gfx::TFont> saved(rtl::Create<gfx::TFont>());
    saved->Assign(canvas->Font());
    rtl::ScopeExit restore([canvas, &saved] { canvas->Font()->Assign(saved.get()); });
    canvas->Font()->Assign(Font());
    params->SetFont(canvas->Font());
    GetColCellParams(false, params.get());
    rtl::Integer available = Width() - GetDataCellHorzOffset();
    if (AlwaysShowEditButton()) available -= EditButtonsWidth();
    if (IsFirstVisibleColumn(grid, this)) available -= grid->GetCellTreeElmentsAreaWidth();
    if (ShowImageAndText() && ImageList() != nullptr) available -= ImageList()->Width() + kMeasuredImageGap;
    gfx::TSize size;
    GetWrappedTextExtentVd(canvas, available, params->Text(), size, true);
    height = size.cy;
  }
  if (height <= standard) return standard;
  height += 1;
  if (!grid->Flat()) height += 2;
  if (grid->Options().Contains(dgRowLines)) height += grid->GridLineWidth();
  return height;
}

void TColumnVd::DropDownBoxApplyTextFilter(db::TDataSet* DataSet, const rtl::String& FieldName,
                                           TLSAutoFilterTypeVd Operation, const rtl::String& FilterText) {
  if (FOnDropDownBoxApplyTextFilter) {
    CallGridHandler(Grid(), FOnDropDownBoxApplyTextFilter, Grid(), this, DataSet, FieldName, Operation, FilterText);
    return;
  }
  TBaseColumnVd::DropDownBoxApplyTextFilter(DataSet, FieldName, Operation, FilterText);
}

// --- A lookup column's text.

rtl::String TColumnVd::DisplayText() {
  // The lookup's own flag first: most columns have none, and finding the grid's class costs
  // more than the whole test.
  TDBGridColumnLookupDataVd* lookup = LookupParams();
  if (lookup == nullptr || !lookup->LookupActive()) return TBaseColumnVd::DisplayText();
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr || !grid->DataLink()->Active()) return TBaseColumnVd::DisplayText();
  rtl::Variant value;
  // Asked for every record of an export: the grid found above serves, and the value is
  // read into its place rather than handed back through a copy of its own.
  IMemTableVd* table = CachingMemTableOf(grid);
  const db::TDataSetState state = grid->DataLink()->DataSet()->State();
  const bool cachedState =
      state == db::dsBrowse || state == db::dsEdit || state == db::dsInsert || state == db::dsCalcFields;
  const rtl::Integer index = table != nullptr && cachedState ? table->GetCurrentRecordIndex() : -1;
  std::vector<rtl::Variant>& cache = lookup->LookupValues();
  if (index == -1) {
    GetLookupValueForRecord(-1, value);
  } else if (index < 0 || index >= static_cast<rtl::Integer>(cache.size())) {
    value = rtl::Variant::Null();
  } else {
    if (rtl::VarIsEmpty(cache[index])) FillLookupCacheEntry(index);
    value = cache[index];
  }
  return FieldValueToDisplayTextVd(value, lookup->LookupDisplayField(), DisplayFormat());
}

}  // namespace vd
