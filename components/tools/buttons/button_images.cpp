/*
 * Chooses the image list and the index for a button state, and routes every setter through two
 * helpers that notify only on a real change.
 */
#include "components/tools/buttons/button_images.h"

namespace vd {

gfx::TCustomImageList* TButtonImagesVd::GetStateImages(TEditButtonStateVd State) const {
  gfx::TCustomImageList* images = nullptr;
  switch (State) {
    case ebstHotVd: images = FHotImages; break;
    case ebstPressedVd: images = FPressedImages; break;
    case ebstDisabledVd: images = FDisabledImages; break;
    default: break;
  }
  // Only the list falls back: a hot button without a hot list still uses FHotIndex, now within the
  // normal list.
  return images != nullptr ? images : FNormalImages;
}

int TButtonImagesVd::GetStateIndex(TEditButtonStateVd State) const {
  switch (State) {
    case ebstNormalVd: return FNormalIndex;
    case ebstHotVd: return FHotIndex;
    case ebstPressedVd: return FPressedIndex;
    case ebstDisabledVd: return FDisabledIndex;
    default: return -1;
  }
}

void TButtonImagesVd::SetImages(gfx::TCustomImageList*& Field, gfx::TCustomImageList* Value) {
  if (Field == Value) return;
  Field = Value;
  // Value is null here when a list reference is cleared.
  RefComponentChanged(Value);
}

void TButtonImagesVd::SetIndex(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Changed();
}

void TButtonImagesVd::Assign(rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TButtonImagesVd*>(Source);
  if (source == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  // Each value that differs sends its own notification, so one call can bring up to eight.
  SetNormalImages(source->NormalImages());
  SetHotImages(source->HotImages());
  SetPressedImages(source->PressedImages());
  SetDisabledImages(source->DisabledImages());
  SetNormalIndex(source->NormalIndex());
  SetHotIndex(source->HotIndex());
  SetPressedIndex(source->PressedIndex());
  SetDisabledIndex(source->DisabledIndex());
}

}  // namespace vd
