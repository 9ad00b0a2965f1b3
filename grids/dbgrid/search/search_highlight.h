#pragma once
// What the grid needs to paint the search matches in a cell: the cell text as the cell lays
// it out, and the handler that may name the strings to look for.

#include <vector>

#include "platform/rtl/alignment.h"
#include "platform/rtl/event.h"
#include "platform/rtl/types.h"

namespace vd {

class TCustomDBGridVd;
class TColumnVd;

// The cell text and its layout in the cell, as the cell painter wrote it.
struct TSearchHighlightLayoutVd {
  rtl::String Text;
  int DX = 0;
  int DY = 0;
  bool VerticalCenter = false;
  rtl::TAlignment Alignment = rtl::taLeftJustify;
  bool WordWrap = false;
  // The caller shows the count itself, or not at all.
  bool HideCount = false;
};

// Strings filled by the handler are looked for in place of the search text.
using TDBGridGetHighlightStringsEventVd =
    rtl::Event<void(TCustomDBGridVd* Grid, TColumnVd* Column, std::vector<rtl::String>& Strings)>;

}  // namespace vd
