#pragma once
// Which graphic class reads a stream of bytes, so a blob field holding a picture loads
// into a picture object. Providers are asked through their class, latest registered first.

#include <cstddef>
#include <cstdint>

#include "platform/db/fields.h"
#include "platform/gfx/graphic.h"
#include "platform/rtl/class_ops.h"

namespace vd {

class TGraphicProviderVd : public rtl::TPersistent {
 public:
  struct TClassOps : rtl::TClassOps {
    // The graphic class that reads data beginning with Start (Count bytes available),
    // nullptr when the provider does not know it.
    virtual const rtl::TClass* GetImageClassForStream(const std::uint8_t* Start, std::size_t Count) const {
      (void)Start;
      (void)Count;
      return nullptr;
    }
  };
  RTL_CLASS_WITH_OPS(TGraphicProviderVd, rtl::TPersistent, TClassOps)
};

// Bitmap files: the letters "BM" first.
class TBMPGraphicProviderVd : public TGraphicProviderVd {
 public:
  struct TClassOps : TGraphicProviderVd::TClassOps {
    const rtl::TClass* GetImageClassForStream(const std::uint8_t* Start, std::size_t Count) const override;
  };
  RTL_CLASS_WITH_OPS(TBMPGraphicProviderVd, TGraphicProviderVd, TClassOps)
};

// The registry, alive from the tool unit's start to its end.
void CreateGraphicProvidersVd();
void FreeGraphicProvidersVd();
bool GraphicProvidersExistVd();
// At the front, unless registered already.
void RegisterGraphicProviderVd(const rtl::TClass* ProviderClass);
const rtl::TClass* GetGraphicClassForStreamVd(const std::uint8_t* Start, std::size_t Count);
int GraphicProviderCountVd();

// A new graphic read from the blob field, or nullptr for no field or one that is not a
// blob. Data no graphic can read leaves the graphic empty; other load errors pass on.
rtl::Owned<gfx::TGraphic> LoadGraphicFromFieldVd(db::TField* Field);
// The picture takes a copy of what the field holds; nothing there clears it.
void LoadPictureFromFieldVd(db::TField* Field, gfx::TPicture* Picture);
rtl::Owned<gfx::TPicture> PictureFromFieldVd(db::TField* Field);

}  // namespace vd
