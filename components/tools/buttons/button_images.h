#pragma once
// One image list and one image index per state of a button; the edit buttons and speed
// buttons take the image they draw from here.

#include "platform/gfx/image_list.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"

namespace vd {

enum TEditButtonStateVd { ebstNormalVd, ebstControlHotVd, ebstHotVd, ebstPressedVd, ebstDisabledVd };

class TButtonImagesVd : public rtl::TPersistent {
  RTL_CLASS(TButtonImagesVd, rtl::TPersistent)
  RTL_PUBLISHED(TButtonImagesVd, rtl::TPersistent, RTL_PROP(NormalImages), RTL_PROP(HotImages), RTL_PROP(PressedImages),
                RTL_PROP(DisabledImages), RTL_PROP(NormalIndex).Default(0), RTL_PROP(HotIndex).Default(0),
                RTL_PROP(PressedIndex).Default(0), RTL_PROP(DisabledIndex).Default(0))
 public:
  // The list of the state; the normal list when that state has none, and for the
  // control-hot state.
  gfx::TCustomImageList* GetStateImages(TEditButtonStateVd State) const;
  // -1 for the control-hot state: a caller draws nothing for an index below 0.
  int GetStateIndex(TEditButtonStateVd State) const;

  gfx::TCustomImageList* NormalImages() const { return FNormalImages; }
  void SetNormalImages(gfx::TCustomImageList* Value) { SetImages(FNormalImages, Value); }
  gfx::TCustomImageList* HotImages() const { return FHotImages; }
  void SetHotImages(gfx::TCustomImageList* Value) { SetImages(FHotImages, Value); }
  gfx::TCustomImageList* PressedImages() const { return FPressedImages; }
  void SetPressedImages(gfx::TCustomImageList* Value) { SetImages(FPressedImages, Value); }
  gfx::TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(gfx::TCustomImageList* Value) { SetImages(FDisabledImages, Value); }
  int NormalIndex() const { return FNormalIndex; }
  void SetNormalIndex(int Value) { SetIndex(FNormalIndex, Value); }
  int HotIndex() const { return FHotIndex; }
  void SetHotIndex(int Value) { SetIndex(FHotIndex, Value); }
  int PressedIndex() const { return FPressedIndex; }
  void SetPressedIndex(int Value) { SetIndex(FPressedIndex, Value); }
  int DisabledIndex() const { return FDisabledIndex; }
  void SetDisabledIndex(int Value) { SetIndex(FDisabledIndex, Value); }

  // From another set of button images through the setters: the lists, then the indexes.
  void Assign(rtl::TPersistent* Source) override;

 protected:
  // An index changed.
  virtual void Changed() {}
  // An image list reference changed.
  virtual void RefComponentChanged(rtl::TComponent* RefComponent) { (void)RefComponent; }

 private:
  void SetImages(gfx::TCustomImageList*& Field, gfx::TCustomImageList* Value);
  void SetIndex(int& Field, int Value);

  int FNormalIndex = 0;
  gfx::TCustomImageList* FHotImages = nullptr;
  int FDisabledIndex = 0;
  gfx::TCustomImageList* FPressedImages = nullptr;
  int FHotIndex = 0;
  gfx::TCustomImageList* FNormalImages = nullptr;
  int FPressedIndex = 0;
  gfx::TCustomImageList* FDisabledImages = nullptr;
};

}  // namespace vd
