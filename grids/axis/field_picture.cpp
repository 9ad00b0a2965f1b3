// Reading a cell's picture out of its blob field.

#include <cstdint>

#include "components/tools/images/graphic_providers.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/streams.h"

namespace vd {

namespace {

std::uint32_t PictureHeaderWord(const std::uint8_t* Data, int Bytes) {
  std::uint32_t value = 0;
  for (int i = Bytes - 1; i >= 0; --i) value = (value << 8) | Data[i];
  return value;
}

}  // namespace

gfx::TPicture* TCustomDBAxisGridVd::LoadFieldPicture(TAxisBarVd* Bar) {
  // The caller owns the picture once it is whole; a failed read frees it here.
  rtl::Owned<gfx::TPicture> picture{rtl::Create<gfx::TPicture>()};
  db::TField* field = Bar->Field();
  auto* blob = dynamic_cast<db::TBlobField*>(field);
  if (blob == nullptr || !blob->IsBlob()) return picture.release();
  if (GraphicProviderCountVd() < 1) {
    if (!blob->IsNull()) picture->Assign(blob);
    return picture.release();
  }
  rtl::TMemoryStream stream;
  blob->SaveToStream(&stream);
  stream.SetPosition(0);
  const auto* data = static_cast<const std::uint8_t*>(stream.Memory());
  const auto size = static_cast<std::size_t>(stream.Size());
  const rtl::TClass* graphicClass = GetGraphicClassForStreamVd(data, size);
  if (graphicClass == nullptr && blob->GraphicHeader() && size > 7) {
    // Some tools store a picture behind an 8-byte header: count 1, type 0x0100 and the
    // length of what follows.
    if (PictureHeaderWord(data, 2) == 1 && PictureHeaderWord(data + 2, 2) == 0x0100 &&
        PictureHeaderWord(data + 4, 4) + 8 == size) {
      stream.SetPosition(8);
      graphicClass = GetGraphicClassForStreamVd(data + 8, size - 8);
    } else {
      stream.SetPosition(0);
    }
  }
  if (graphicClass != nullptr) {
    rtl::Owned<gfx::TGraphic> graphic(static_cast<gfx::TGraphic*>(graphicClass->Create()));
    graphic->LoadFromStream(&stream);
    picture->SetGraphic(graphic.get());
  } else if (!blob->IsNull()) {
    picture->Assign(blob);
  }
  if (auto* bitmap = dynamic_cast<gfx::TBitmap*>(picture->Graphic())) bitmap->SetIgnorePalette(true);
  return picture.release();
}

}  // namespace vd
