#pragma once
// The form a data grid drops down from a title's filter button: what the grid asks of it
// besides showing and closing it (which go through IDropDownFormVd), and the procedure the
// unit providing the form sets so that grids can reach it.

#include <vector>

namespace rtl {
class TStrings;
}

namespace ui {
class TCustomForm;
}

namespace vd {

class TColumnVd;

// A check list of values dropped down as a form: the form implements IDropDownFormVd too,
// is shown without a message loop of its own, and the checks are read back when it closes.
class IFilterDropDownFormVd {
 public:
  [[nodiscard]] virtual ui::TCustomForm* Form() = 0;
  // Every value offered, each with its list-item object once the lists are prepared.
  [[nodiscard]] virtual rtl::TStrings* BaseList() = 0;
  // One check flag per entry of BaseList.
  [[nodiscard]] virtual std::vector<bool>& ListValuesCheckingState() = 0;
  // The entries without an object get the data item, and every flag starts unchecked.
  virtual void InitDataForBaseList() = 0;

 protected:
  ~IFilterDropDownFormVd() = default;
};

// The one a title's filter button drops down, which also knows the column it filters.
class IGridFilterDropDownFormVd : public virtual IFilterDropDownFormVd {
 public:
  // The column whose filter the form shows.
  virtual void SetColumn(TColumnVd* Column) = 0;

 protected:
  ~IGridFilterDropDownFormVd() = default;
};

// The shared plain form, set by the unit that provides it; nil while none does.
using TGetFilterDropDownFormProcVd = IFilterDropDownFormVd* (*)();
extern TGetFilterDropDownFormProcVd GetFilterDropDownFormProcVd;

// The shared form, set by the unit that provides it; nil while none does, and a title's
// filter button then opens nothing.
using TGetGridFilterDropDownFormProcVd = IGridFilterDropDownFormVd* (*)();
extern TGetGridFilterDropDownFormProcVd GetGridFilterDropDownFormProcVd;

}  // namespace vd
