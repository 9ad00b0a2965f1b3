// How a bar moves its value through the clipboard and picture files.

#include "grids/axis/axis_bar.h"
#include "grids/axis/axis_grid.h"

namespace vd {

void TAxisBarVd::CopyValueToClipboard() {}
void TAxisBarVd::CutValueToClipboard() {}
void TAxisBarVd::PasteValueFromClipboard() {}
void TAxisBarVd::ClearValue() {}
void TAxisBarVd::LoadFromFileDialog() {}
void TAxisBarVd::SaveToFileDialog() {}
gfx::TPicture* TAxisBarVd::GetPictureFromBlobField() { return nullptr; }

}  // namespace vd
