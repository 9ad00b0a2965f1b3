/*
 * Creates the font each parameter record owns; SetFont assigns into it, so it must exist first.
 */
#include "grids/dbgrid/data_grouping.h"

namespace vd {

void TGroupRowParamsVd::Construct() {
  rtl::TObject::Construct();
  FFont.reset(rtl::Create<gfx::TFont>());
}

void TGroupFooterParamsVd::Construct() {
  rtl::TObject::Construct();
  FFont.reset(rtl::Create<gfx::TFont>());
}

}  // namespace vd
