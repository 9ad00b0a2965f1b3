// TCustomDBGridVd: the keys of the filter row's editor. The grid sees them first, as the
// editor's holder: the arrows at the text's edges, Home, End and Tab walk along the filter
// cells, Up stays in the row and Down goes back to the data. An open list keeps every key.

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "platform/db/data_source.h"
#include "platform/win/keys.h"

namespace vd {

void TCustomDBGridVd::EditorKeyDown(ui::TControl* Editor, win::WORD& Key, ui::TShiftState Shift) {
  TCustomDBAxisGridVd::EditorKeyDown(Editor, Key, Shift);
  TInplaceFilterEditVd* edit = FFilterRow.FilterEdit;
  if (Key == 0 || edit == nullptr || Editor != edit || edit->ListVisible()) return;
  rtl::Word key = Key;
  // The arrows walk the way the row reads.
  if (UseRightToLeftAlignment()) {
    if (key == win::VK_LEFT)
      key = win::VK_RIGHT;
    else if (key == win::VK_RIGHT)
      key = win::VK_LEFT;
  }
  const bool ctrl = Shift.Contains(ui::ssCtrl);
  const auto length = static_cast<int>(edit->Text().size());
  const int selStart = edit->SelStart();
  const int selLength = edit->SelLength();
  // A caret with a part of the text selected is inside the text, wherever it stands.
  const bool wholeOrNone = selLength == 0 || selLength == length;
  const bool atStart = wholeOrNone && selStart == 0;
  const bool atEnd = wholeOrNone && selStart + selLength == length;
  switch (key) {
    case win::VK_TAB:
      if (Options().Contains(dgTabs)) MoveFilterEditToColumn(Shift.Contains(ui::ssShift) ? -1 : 1, false, Key);
      break;
    case win::VK_LEFT:
      if (ctrl)
        MoveFilterEditToColumn(1, true, Key);
      else if (atStart)
        MoveFilterEditToColumn(-1, false, Key);
      break;
    case win::VK_RIGHT:
      if (ctrl)
        MoveFilterEditToColumn(-1, true, Key);
      else if (atEnd)
        MoveFilterEditToColumn(1, false, Key);
      break;
    case win::VK_HOME:
      if (ctrl || atStart) MoveFilterEditToColumn(1, true, Key);
      break;
    case win::VK_END:
      if (ctrl || atEnd) MoveFilterEditToColumn(-1, true, Key);
      break;
    case win::VK_UP:
      if (Shift.Empty()) Key = 0;
      break;
    case win::VK_DOWN:
      if ((Shift.Empty() || Shift == ui::TShiftState{ui::ssCtrl}) && DataLink()->Active()) {
        Key = 0;
        SetSelectedIndex(FFilterRow.FilterCol);
        if (Shift.Empty() && DataLink()->ActiveRecord() > 0) DataLink()->MoveBy(-DataLink()->ActiveRecord());
        StopFilterEdit();
      }
      break;
    case win::VK_F2:
      edit->SetSelStart(length);
      edit->SetSelLength(0);
      Key = 0;
      break;
    default:
      break;
  }
}

void TCustomDBGridVd::EditorKeyPress(ui::TControl* Editor, char16_t& Key) {
  TCustomDBAxisGridVd::EditorKeyPress(Editor, Key);
  if (Editor != nullptr && Editor == FFilterRow.FilterEdit && Key == u'\t') Key = 0;
}

void TCustomDBGridVd::MoveFilterEditToColumn(rtl::Integer Direction, bool ToEnd, rtl::Word& Key) {
  Key = 0;
  TDBGridColumnsVd* columns = Columns();
  const rtl::Integer count = columns != nullptr ? columns->Count() : 0;
  if (count == 0) return;
  // First and last start from beyond the far end; the other moves from the edited column.
  const rtl::Integer start = ToEnd ? (Direction > 0 ? -1 : count) : FFilterRow.FilterCol;
  rtl::Integer col = start + Direction;
  if (col >= count)
    col = 0;
  else if (col < 0)
    col = count - 1;
  if (col == start) return;
  for (; col >= 0 && col < count; col += Direction) {
    if (ColumnHasFilterCell(col)) {
      StartFilterEdit(col);
      return;
    }
  }
}

}  // namespace vd
