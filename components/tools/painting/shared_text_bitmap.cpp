/*
 * Keeps two global resources for cell painting: a text bitmap counted by its holders, and a
 * tree-view theme handle without a count, so one close ends it for everybody.
 */
#include "components/tools/painting/shared_text_bitmap.h"

namespace vd {

namespace {

gfx::TBitmap* g_sharedTextBitmap = nullptr;
int g_sharedTextBitmapUsers = 0;
gfx::HTHEME g_treeViewTheme = nullptr;

}  // namespace

void AcquireSharedTextBitmapVd() {
  if (g_sharedTextBitmapUsers++ == 0) g_sharedTextBitmap = rtl::Create<gfx::TBitmap>();
}

void ReleaseSharedTextBitmapVd() {
  // A surplus release is ignored, so the count does not fall below zero.
  if (g_sharedTextBitmapUsers == 0) return;
  if (--g_sharedTextBitmapUsers == 0) rtl::FreeAndNil(g_sharedTextBitmap);
}

gfx::TBitmap* SharedTextBitmapVd() { return g_sharedTextBitmap; }

void OpenTreeViewThemeVd() {
  if (g_treeViewTheme == nullptr && gfx::StyleServicesEnabled())
    g_treeViewTheme = gfx::OpenThemeData(nullptr, u"Explorer::Treeview;Treeview");
}

void CloseTreeViewThemeVd() {
  if (g_treeViewTheme != nullptr) gfx::CloseThemeData(g_treeViewTheme);
  g_treeViewTheme = nullptr;
}

gfx::HTHEME TreeViewThemeVd() { return g_treeViewTheme; }

}  // namespace vd
