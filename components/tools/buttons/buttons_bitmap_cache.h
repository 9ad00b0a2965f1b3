#pragma once
// Painted button faces kept by what they show, so a face painted once is copied after.
// The search is linear: it suits the few distinct faces a form shows.

#include <memory>

#include "components/base/object_list.h"
#include "components/tools/buttons/button_painting.h"
#include "platform/gfx/bitmap.h"

namespace vd {

struct TButtonBitmapInfoVd {
  gfx::TPoint Size{};
  TDrawButtonControlStyleVd BitmapType = bcsDropDownVd;
  bool Flat = false;
  bool Pressed = false;
  bool Active = false;
  bool Enabled = false;
  // Only the lower half of the up/down styles points down.
  bool DownDirect = false;
  // Only check boxes have a state.
  ui::TCheckBoxState CheckState = ui::cbUnchecked;
  bool DrawBack = false;
  bool operator==(const TButtonBitmapInfoVd&) const = default;
};

class TButtonBitmapInfoBitmapVd : public rtl::TObject {
 public:
  TButtonBitmapInfoVd BitmapInfo;
  rtl::Owned<gfx::TBitmap> Bitmap;
};

// The entries in order of creation; kept until Clear.
class TButtonsBitmapCache : public TObjectListVd {
  RTL_CLASS(TButtonsBitmapCache, TObjectListVd)
 public:
  void Destroy() override;
  TButtonBitmapInfoBitmapVd* Get(rtl::Integer Index) const {
    return static_cast<TButtonBitmapInfoBitmapVd*>(Items(Index));
  }
  // The face for the key, painted into a new entry the first time it is asked for.
  gfx::TBitmap* GetButtonBitmap(TButtonBitmapInfoVd Info);
  // Frees every entry.
  virtual void Clear();
};

// When true, DrawButtonControlVd copies faces from the cache instead of painting them.
extern bool UseButtonsBitmapCache;
// The process-wide cache of the tool unit; nullptr outside its life.
TButtonsBitmapCache* ButtonsBitmapCacheVd();
void CreateButtonsBitmapCacheVd();
void FreeButtonsBitmapCacheVd();

}  // namespace vd
