/*
 * Looks up a face by its whole description and paints it into a new bitmap on the first request;
 * an equal key later gets the same bitmap back. The list owns its entries until Clear deletes
 * them, so a returned bitmap is borrowed and must not be used after that. One shared instance is
 * made and freed by the functions at the end.
 */
#include "components/tools/buttons/buttons_bitmap_cache.h"

#include <algorithm>

namespace vd {

bool UseButtonsBitmapCache = false;

namespace {

TButtonsBitmapCache* g_buttonsBitmapCache = nullptr;

}  // namespace

void TButtonsBitmapCache::Destroy() {
  // Clear walks the list to delete the entries, so it has to run before the base teardown.
  Clear();
  TObjectListVd::Destroy();
}

gfx::TBitmap* TButtonsBitmapCache::GetButtonBitmap(TButtonBitmapInfoVd Info) {
  // Clamping comes before the search, so a width of -3 and a width of 0 share one entry.
  Info.Size.X = std::max(Info.Size.X, 0);
  Info.Size.Y = std::max(Info.Size.Y, 0);
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (Get(i)->BitmapInfo == Info) return Get(i)->Bitmap.get();
  auto* entry = new TButtonBitmapInfoBitmapVd;
  entry->BitmapInfo = Info;
  entry->Bitmap = rtl::MakeOwned<gfx::TBitmap>(Info.Size.X, Info.Size.Y);
  Add(entry);
  const gfx::TRect face{0, 0, Info.Size.X, Info.Size.Y};
  gfx::TBitmap* bitmap = entry->Bitmap.get();
  if (Info.BitmapType == bcsCheckboxVd)
    DrawCheckBoxVd(bitmap->Canvas()->Handle(), face, Info.CheckState, Info.Enabled, Info.Flat, Info.Pressed,
                   Info.Active);
  else if (Info.BitmapType <= bcsAltUpDownVd)
    DrawButtonControlStyleVd(bitmap->Canvas(), Info.BitmapType, face, Info.Enabled, Info.Flat, Info.Active,
                             Info.Pressed, Info.DownDirect, Info.DrawBack);
  return bitmap;
}

void TButtonsBitmapCache::Clear() {
  for (rtl::Integer i = 0; i < Count(); ++i) delete Get(i);
  TObjectListVd::Clear();
}

TButtonsBitmapCache* ButtonsBitmapCacheVd() { return g_buttonsBitmapCache; }

void CreateButtonsBitmapCacheVd() {
  if (g_buttonsBitmapCache == nullptr) g_buttonsBitmapCache = rtl::Create<TButtonsBitmapCache>();
}

void FreeButtonsBitmapCacheVd() { rtl::FreeAndNil(g_buttonsBitmapCache); }

}  // namespace vd
