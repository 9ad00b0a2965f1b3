// TCustomDBGridVd: the handler of the title-filter editor's key presses.

#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// The item object of the entry chosen in the open list of Edit, nil for a plain entry.
TPopupListboxItemVd* FilterEditChosenItem(TInplaceFilterEditVd* Edit, rtl::Integer& Index) {
  TPopupListboxFormVd* list = Edit->PopupListbox();
  if (list == nullptr) return nullptr;
  Index = list->ItemIndex();
  rtl::TStrings* items = Edit->Items();
  if (Index < 0 || Index >= items->Count()) return nullptr;
  return dynamic_cast<TPopupListboxItemVd*>(items->Objects(Index));
}

}  // namespace

void TCustomDBGridVd::FilterEditKeyPress(rtl::TObject* Sender, char16_t& Key) {
  if (Key == u'\r') {
    Key = 0;
    InternalApplyFilter();
    return;
  }
  if (Key != u' ' || ui::KeyboardStateToShiftState() != ui::TShiftState{ui::ssCtrl}) return;
  auto* edit = dynamic_cast<TInplaceFilterEditVd*>(Sender);
  if (edit == nullptr || edit->Column() == nullptr || !edit->ListVisible()) return;
  rtl::Integer index = -1;
  TPopupListboxItemVd* item = FilterEditChosenItem(edit, index);
  if (item == nullptr) return;
  Key = 0;
  TPopupListboxFormVd* list = edit->PopupListbox();
  // A command is run by the close itself, and the list it would keep open is gone.
  if (item->CloseOnExecute(list->ListGrid(), index)) {
    edit->CloseUp(true);
    return;
  }
  item->Execute(list->ListGrid(), index);
  edit->Column()->STFilter()->ListTracking().SetEnterNotClearData(true);
  if (list->ItemIndex() != index && index < list->Count()) list->SetItemIndex(index);
}

}  // namespace vd
