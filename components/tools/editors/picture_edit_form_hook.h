#pragma once
// The process-wide picture-edit hook: image controls and grid cells open the picture
// editor through it without naming the editor's unit, which fills it at start-up.

#include "platform/gfx/graphic.h"

namespace vd {

// True when the user accepted; Picture then holds the edited picture.
using TEditPictureHookVd = bool (*)(gfx::TPicture* Picture);
extern TEditPictureHookVd EditPictureHookVd;

}  // namespace vd
