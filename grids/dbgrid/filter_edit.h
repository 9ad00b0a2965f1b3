#pragma once
// The combo editor the grid places over the title-filter cell being edited: the column's
// filter text, with a drop-down list of commands and of the column's distinct values.

#include "components/edit/combo_box.h"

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

 private:
  TColumnVd* FColumn = nullptr;
};

}  // namespace vd
