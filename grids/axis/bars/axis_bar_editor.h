#pragma once
// Whether a grid's in-place editor is on screen, which the bar's text and write rules ask.

#include "components/grid/inplace/inplace_edit.h"
#include "grids/axis/axis_grid.h"

namespace vd {

// The grid's in-place editor when it is visible and showing, else nullptr.
inline TInplaceEdit* ShownInplaceEditorVd(TCustomDBAxisGridVd* Grid) {
  TInplaceEdit* editor = Grid != nullptr ? Grid->InplaceEditor() : nullptr;
  return editor != nullptr && editor->Visible() && editor->Showing() ? editor : nullptr;
}

}  // namespace vd
