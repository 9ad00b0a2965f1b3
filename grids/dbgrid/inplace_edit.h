#pragma once
// The data grid's cell editor: the axis grid's editor, which already asks the grid's columns
// for everything it shows.

#include "grids/axis/editor/axis_inplace_edit.h"

namespace vd {

class TDBGridInplaceEdit : public TDBAxisGridInplaceEdit {
  RTL_CLASS(TDBGridInplaceEdit, TDBAxisGridInplaceEdit)
 public:
  explicit TDBGridInplaceEdit(rtl::TComponent* AOwner) : TDBAxisGridInplaceEdit(AOwner) {}
};

}  // namespace vd
