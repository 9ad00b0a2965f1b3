#pragma once
// The overlay the data grid shows while the application loads data: the starts under way,
// the caption and the picture a paint shows. The grid's loading steps write it; its paint and
// its users read it.

#include "platform/gfx/bitmap.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace vd {

struct TDBGridLoadingOverlayVd {
  // Starts not yet finished: only the outermost finish ends the loading state.
  rtl::Integer CallCount = 0;
  bool Showing = false;
  bool ShowText = true;
  rtl::String Text;
  // The overlay, owned; Shown refers to it, or to the frame a fade draws, and is what a
  // paint shows while loading.
  rtl::Owned<gfx::TBitmap> Bitmap;
  gfx::TBitmap* Shown = nullptr;
};

}  // namespace vd
