#pragma once
// The image lists a tool window's buttons draw from: glyphs at 10 x 10 and 12 x 12, each with
// a greyed list for the disabled look, and the 10 x 10 pair again for painting without style
// services. The search strips' pictures and the grid's own share this shape.

#include <functional>

#include "platform/gfx/image_list.h"
#include "platform/rtl/component.h"

namespace vd {

class TToolGlyphListsVd : public rtl::TComponent {
  RTL_CLASS(TToolGlyphListsVd, rtl::TComponent)
 public:
  explicit TToolGlyphListsVd(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

  [[nodiscard]] gfx::TImageList* IMList10() const { return FIMList10; }
  [[nodiscard]] gfx::TImageList* IMList10D() const { return FIMList10D; }
  [[nodiscard]] gfx::TImageList* IMList12() const { return FIMList12; }
  [[nodiscard]] gfx::TImageList* IMList12_D() const { return FIMList12_D; }
  [[nodiscard]] gfx::TImageList* IMList10Bmp() const { return FIMList10Bmp; }
  [[nodiscard]] gfx::TImageList* IMList10DBmp() const { return FIMList10DBmp; }

  // The themed lists while style services are enabled, the classic ones otherwise.
  [[nodiscard]] gfx::TCustomImageList* GetIMList10() const;
  [[nodiscard]] gfx::TCustomImageList* GetIMList10Disabled() const;

 protected:
  // Makes the six lists with Make(Size, Disabled), which gives each this component as its
  // owner. The classic lists hold the same pictures as the themed ones; only the choice
  // between them follows the style.
  void MakeLists(const std::function<gfx::TImageList*(int Size, bool Disabled)>& Make);

 private:
  gfx::TImageList* FIMList10 = nullptr;
  gfx::TImageList* FIMList10D = nullptr;
  gfx::TImageList* FIMList12 = nullptr;
  gfx::TImageList* FIMList12_D = nullptr;
  gfx::TImageList* FIMList10Bmp = nullptr;
  gfx::TImageList* FIMList10DBmp = nullptr;
};

}  // namespace vd
