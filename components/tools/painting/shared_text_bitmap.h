#pragma once
// The off-screen bitmap that cell text is drawn into when the device cannot show the
// brush colour purely, and the tree-view theme the tree glyphs are drawn with.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/style.h"

namespace vd {

// Counted: the bitmap is made by the first acquisition and freed by the last release.
void AcquireSharedTextBitmapVd();
void ReleaseSharedTextBitmapVd();
// nullptr while nobody holds it.
gfx::TBitmap* SharedTextBitmapVd();

// Opened only while styles are enabled; nullptr otherwise.
void OpenTreeViewThemeVd();
void CloseTreeViewThemeVd();
gfx::HTHEME TreeViewThemeVd();

}  // namespace vd
