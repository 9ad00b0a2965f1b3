#pragma once
// The combo editor the grid places over the title-filter cell being edited: the column's
// filter text, with a drop-down list of commands and of the column's distinct values.
// The list's items act on the filter themselves, so the editor keeps out of their way:
// typing never moves the list's selection, stepping lands on values only, and a list
// that is changing the filter is not closed under it. Setting, posting and applying the
// value, typing held to the list and taking the focus are the combo's own.

#include "components/edit/combo_box/combo_box.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;

class TInplaceFilterEditVd : public TDBComboBoxVd {
  RTL_CLASS(TInplaceFilterEditVd, TDBComboBoxVd)
 public:
  using TDBComboBoxVd::TDBComboBoxVd;

  // The column whose filter is edited; nil while the editor is bound to none.
  [[nodiscard]] TColumnVd* Column() const { return FColumn; }
  void SetColumn(TColumnVd* Value) { FColumn = Value; }
  // The grid that owns the editor, nil for another owner.
  [[nodiscard]] TCustomDBGridVd* Grid() const;

  // Closes only while no list item is changing the column's filter: a value ticked in the
  // list leaves it open.
  void CloseUp(bool Accept) override;
  // The grid's colour and font, as the filter row shows them.
  gfx::TColor GetListColor() override;
  gfx::TFont* GetListFont() override;
  void UpdateItemIndexFromText() override {}
  void SyncPopupListItemIndex() override {}
  // Opens with nothing chosen (the typed text stays) and with the grid's selection look.
  void DropDown(TEditButtonVd* EditButton) override;
  // Up and Down in the closed editor step over the commands to the next value; a backward
  // step never lands on the first item.
  void SelectNextValue(bool IsPrior) override;
  // The list hands each item's object to the item's painting and clicks; the list is made
  // by the first drop-down and takes the setting then.
  [[nodiscard]] bool UseItemObjects() const { return FUseItemObjects; }
  void SetUseItemObjects(bool Value);

 protected:
  // One pixel off the top, and off the side away from the reading start.
  void GetEditRectForText(ui::TRect& Rect) override;
  // The wheel stays here, so the grid under the editor does not scroll.
  bool DoMouseWheelDown(ui::TShiftState Shift, ui::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, ui::TPoint MousePos) override;

 private:
  void TakeGridSelectionLook();

  TColumnVd* FColumn = nullptr;
  bool FUseItemObjects = false;
};

}  // namespace vd
