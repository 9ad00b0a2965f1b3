#pragma once
// The data grid's small pictures: 10 x 10 glyphs at the places the grid reads them — the
// indicator's edit and insert marks (themed, and under a custom style) and the mark of a
// filtered column. One instance lives for the grid unit's life.

#include <memory>

#include "platform/gfx/image_list.h"
#include "platform/rtl/object.h"

namespace vd {

// Where each glyph stands in the 10 x 10 list.
inline constexpr rtl::Integer DBGridResInsertMark = 4;
inline constexpr rtl::Integer DBGridResEditMark = 6;
inline constexpr rtl::Integer DBGridResInsertMarkStyled = 15;
inline constexpr rtl::Integer DBGridResEditMarkStyled = 16;
inline constexpr rtl::Integer DBGridResFilteredColumn = 17;

class TDBGridVdRes {
 public:
  TDBGridVdRes();
  TDBGridVdRes(const TDBGridVdRes&) = delete;
  TDBGridVdRes& operator=(const TDBGridVdRes&) = delete;

  [[nodiscard]] gfx::TCustomImageList* GetIMList10() const { return FIMList10.get(); }

 private:
  rtl::Owned<gfx::TImageList> FIMList10;
};

// Nil outside the grid unit's life.
TDBGridVdRes* DBGridVdRes();
// The grid unit's start makes the one instance and its end frees it.
void MakeDBGridVdRes();
void FreeDBGridVdRes();

}  // namespace vd
