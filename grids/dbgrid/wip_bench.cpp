#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::StartInplaceSearch(const rtl::String& /*ss*/, rtl::Integer /*TimeOut*/,
                                         TLocateTextDirectionVd /*InpsDirection*/) {}

}  // namespace vd
