// TCustomDBGridVd: the keys of the filter row's editor. The grid sees them first, as the
// editor's holder, and hands them to the filter row, which walks the editor along the cells.

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/parts/filter_row_part.h"
#include "platform/db/data_source.h"
#include "platform/win/keys.h"

namespace vd {

void TCustomDBGridVd::EditorKeyDown(ui::TControl* Editor, win::WORD& Key, ui::TShiftState Shift) {
  TCustomDBAxisGridVd::EditorKeyDown(Editor, Key, Shift);
  TInplaceFilterEditVd* edit = FilterEdit();
  if (Key == 0 || edit == nullptr || Editor != edit) return;
  FParts->FilterRow->EditorKeyDown(
      Key, Shift, {static_cast<int>(edit->Text().size()), edit->SelStart(), edit->SelLength(), edit->ListVisible()});
}

void TCustomDBGridVd::EditorKeyPress(ui::TControl* Editor, char16_t& Key) {
  TCustomDBAxisGridVd::EditorKeyPress(Editor, Key);
  if (Editor != nullptr && Editor == FilterEdit() && Key == u'\t') Key = 0;
}

void TCustomDBGridVd::MoveFilterEditToColumn(rtl::Integer Direction, bool ToEnd, rtl::Word& Key) {
  FParts->FilterRow->MoveToColumn(Direction, ToEnd, Key);
}

}  // namespace vd
