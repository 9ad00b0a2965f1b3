/*
 * Fills the glyph lists through the caller's factory and chooses between the themed and the
 * classic 10 x 10 list on each request, so a change of style shows at the next paint.
 */
#include "grids/dbgrid/paint/tool_glyph_lists.h"

#include "components/tools/buttons/button_painting.h"

namespace vd {

gfx::TCustomImageList* TToolGlyphListsVd::GetIMList10() const {
  return StyleServicesEnabledVd() ? FIMList10 : FIMList10Bmp;
}

gfx::TCustomImageList* TToolGlyphListsVd::GetIMList10Disabled() const {
  return StyleServicesEnabledVd() ? FIMList10D : FIMList10DBmp;
}

void TToolGlyphListsVd::MakeLists(const std::function<gfx::TImageList*(int Size, bool Disabled)>& Make) {
  FIMList10 = Make(10, false);
  FIMList10D = Make(10, true);
  FIMList12 = Make(12, false);
  FIMList12_D = Make(12, true);
  FIMList10Bmp = Make(10, false);
  FIMList10DBmp = Make(10, true);
}

}  // namespace vd
