#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/filter/filter_edit.h"

#include <algorithm>

#include "grids/dbgrid/dbgrid.h"

namespace vd {

namespace {

// A value of the list: an entry without an item object of its own is a plain value too.
bool FilterEditIsValueItem(rtl::TStrings* Items, rtl::Integer Index) {
  auto* item = dynamic_cast<TCustomListboxItemVd*>(Items->Objects(Index));
  return item == nullptr || item->IsDataItem();
}

}  // namespace

TCustomDBGridVd* TInplaceFilterEditVd::Grid() const { return dynamic_cast<TCustomDBGridVd*>(Owner()); }

gfx::TColor TInplaceFilterEditVd::GetListColor() {
  if (TCustomDBGridVd* grid = Grid()) return grid->Color();
  return TDBComboBoxVd::GetListColor();
}

gfx::TFont* TInplaceFilterEditVd::GetListFont() {
  if (TCustomDBGridVd* grid = Grid()) return grid->Font();
  return TDBComboBoxVd::GetListFont();
}

void TInplaceFilterEditVd::DropDown(TEditButtonVd* EditButton) {
  // Forgetting the choice would clear the text with it; the text is the user's filter.
  const rtl::String text = Text();
  SetItemIndex(-1);
  if (Text() != text) InternalSetText(text);
  // The list form is made by the first drop-down, so its look is set on both sides of it.
  TakeGridSelectionLook();
  TDBComboBoxVd::DropDown(EditButton);
  TakeGridSelectionLook();
}

void TInplaceFilterEditVd::SetUseItemObjects(bool Value) {
  FUseItemObjects = Value;
  if (PopupListbox() != nullptr) PopupListbox()->SetUseItemObjects(Value);
}

void TInplaceFilterEditVd::TakeGridSelectionLook() {
  // A list made before the setting, or by a class that starts without it, takes it now.
  if (FUseItemObjects && PopupListbox() != nullptr) PopupListbox()->SetUseItemObjects(true);
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr || PopupListbox() == nullptr) return;
  TGridSelectionDrawParamsVd* own = grid->SelectionDrawParams();
  TGridSelectionDrawParamsVd* list = PopupListbox()->SelectionDrawParams();
  list->SetSelectionStyle(own->GetActualSelectionStyle());
  list->SetDrawFocusFrame(own->DrawFocusFrame());
}

void TInplaceFilterEditVd::SelectNextValue(bool IsPrior) {
  if (!EditCanModify()) return;
  ItemsListNeeded();
  rtl::TStrings* items = Items();
  const rtl::Integer count = items->Count();
  const rtl::Integer old = ItemIndex();
  rtl::Integer index = old;
  if (!IsPrior) {
    for (rtl::Integer i = std::max<rtl::Integer>(old + 1, 0); i < count; ++i) {
      if (FilterEditIsValueItem(items, i)) {
        index = i;
        break;
      }
    }
  } else {
    const rtl::Integer from = old < 0 ? count - 1 : std::min(old - 1, count - 1);
    rtl::Integer found = -1;
    for (rtl::Integer i = from; i >= 1; --i) {
      if (FilterEditIsValueItem(items, i)) {
        found = i;
        break;
      }
    }
    if (found >= 0)
      index = found;
    else if (old >= count)
      index = -1;
  }
  if (index == old) return;
  InternalSetItemIndex(index);
  SelectAll();
}

void TInplaceFilterEditVd::GetEditRectForText(ui::TRect& Rect) {
  TDBComboBoxVd::GetEditRectForText(Rect);
  Rect.Top += 1;
  const TCustomDBGridVd* grid = Grid();
  if (grid != nullptr ? grid->UseRightToLeftAlignment() : UseRightToLeftAlignment())
    Rect.Left += 1;
  else
    Rect.Right -= 1;
}

bool TInplaceFilterEditVd::DoMouseWheelDown(ui::TShiftState Shift, ui::TPoint MousePos) {
  TDBComboBoxVd::DoMouseWheelDown(Shift, MousePos);
  return true;
}

bool TInplaceFilterEditVd::DoMouseWheelUp(ui::TShiftState Shift, ui::TPoint MousePos) {
  TDBComboBoxVd::DoMouseWheelUp(Shift, MousePos);
  return true;
}

}  // namespace vd
