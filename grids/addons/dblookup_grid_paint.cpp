// The lookup grid's key row colours, its special row drawn in the row under the titles, and
// the column font colour.
#include "grids/addons/dblookup_grid.h"

#include "components/tools/data/variant_helpers.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/style.h"
#include "platform/sys/process.h"

namespace vd {

// --- The key row.

// The key row is the selected one: the data grid's own selection (current row, selected
// records) shows nothing in a lookup list.
bool TDBLookupGridVd::HighlightDataCellColor(rtl::Integer DataCol, rtl::Integer DataRow, const rtl::String& Value,
                                             TGridDrawState AState, gfx::TColor& AColor, gfx::TFont* AFont) {
  if (!ListLink()->Active() || FKeyFields.empty() || UpdateLock() != 0) return false;
  rtl::Variant key;
  GetFieldsArrValueVd(FKeyFields, key);
  if (!VarEqualsVd(key, FKeyValue)) return false;
  HighlightLookupGridCellColor(DataCol, DataRow, AFont, AColor, AState, Value, true);
  return true;
}

void TDBLookupGridVd::HighlightLookupGridCellColor(rtl::Integer /*DataCol*/, rtl::Integer /*DataRow*/,
                                                   gfx::TFont* AFont, gfx::TColor& BackColor, TGridDrawState State,
                                                   const rtl::String& /*Text*/, bool IsKeyCell) {
  if (!IsKeyCell) return;
  State.Include(gdSelected);
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  if (!IsThemedSelectionStyle(State)) {
    BackColor = style->GetSystemColor(gfx::clHighlight);
    AFont->SetColor(IsCustomStyleActive() ? style->GetStyleFontColor(gfx::sfListItemTextSelected)
                                          : style->GetSystemColor(gfx::clHighlightText));
  } else if (gfx::StyleServicesEnabled() && sys::CheckWin32Version(6, 0)) {
    // The themed selection paints the background; the text takes the colour that reads on it.
    gfx::TColor text = gfx::clNone;
    const bool hasText = style->GetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tgCellSelected),
                                                gfx::ecTextColor, text) &&
                         text != gfx::clNone;
    AFont->SetColor(hasText ? gfx::clWindowText : gfx::clHighlightText);
  } else {
    BackColor = gfx::clHighlight;
    AFont->SetColor(gfx::clHighlightText);
  }
}

// The key row's text colour is HighlightLookupGridCellColor's alone.
gfx::TColor TDBLookupGridVd::ColumnFontColorFromStyle(TColumnVd* Column, TGridDrawState State) {
  State.Exclude(gdSelected);
  return TCustomDBGridVd::ColumnFontColorFromStyle(Column, State);
}

// --- The special row, the row just above the data rows.

rtl::Integer TDBLookupGridVd::UnderTitleFilterRowCount() const {
  return TCustomDBGridVd::UnderTitleFilterRowCount() + (SpecRowShowing() ? 1 : 0);
}

bool TDBLookupGridVd::IsSpecRow(rtl::Integer ARow) const { return SpecRowShowing() && ARow == TopDataOffset() - 1; }

bool TDBLookupGridVd::CellHas3DLook(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State) {
  if (IsSpecRow(ARow)) return false;
  return TCustomDBGridVd::CellHas3DLook(ACol, ARow, State);
}

void TDBLookupGridVd::DrawSubTitleCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                       TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                       rtl::Integer DataCol) {
  if (!IsSpecRow(ARow) || DataCol < 0 || DataCol >= Columns()->Count()) {
    TCustomDBGridVd::DrawSubTitleCell(ACol, ARow, AreaType, AState, ARect, AreaRow, DataCol);
    return;
  }
  TDBLookupGridColumnVd* column = LookupColumn(DataCol);
  TGridColumnSpecCellVd* cell = column->SpecCell();
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  gfx::TCanvas* canvas = Canvas();
  canvas->Font()->Assign(FSpecRow->Font());
  canvas->Font()->SetColor(style->GetSystemColor(canvas->Font()->Color()));
  const rtl::String text = cell->Text();
  const rtl::TAlignment alignment = column->Alignment();
  gfx::TColor background = style->GetSystemColor(cell->Color());
  bool fillPending = true;
  const bool selected = FSpecRow->Selected();
  TGridDrawState state = AState;
  if (selected) {
    state.Include(gdSelected);
    HighlightLookupGridCellColor(DataCol, AreaRow, canvas->Font(), background, state, text, true);
  }
  canvas->Brush()->SetColor(background);
  if (selected && IsThemedSelectionStyle(state)) {
    canvas->FillRect(ARect);
    DrawThemedSelection(ACol, ARow, state, ARect);
    fillPending = false;
  }
  gfx::TCustomImageList* images = column->ImageList();
  if (images != nullptr && cell->ImageIndex() >= 0) {
    if (fillPending) canvas->FillRect(ARect);
    DrawClipImage(images, nullptr, canvas, ARect, cell->ImageIndex(), 0, alignment, ARect);
  } else {
    WriteCellText(column, canvas, ARect, fillPending, 2, 2, text, alignment, ui::tlTop, false, column->EndEllipsis(),
                  0, 0);
  }
  if (!selected) return;
  canvas->Font()->SetColor(gfx::clWindowText);
  canvas->Brush()->SetColor(gfx::clWindow);
  // Each cell draws its part of the one frame around the whole row.
  gfx::TRect row;
  BoxRect(TGridRect{IndicatorOffset(), ARow, FullColCount() - 1, ARow}, row);
  DrawFocusRectangle(canvas, row, ARect);
}

}  // namespace vd
