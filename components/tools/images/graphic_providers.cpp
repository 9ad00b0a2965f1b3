/*
 * Finds the graphic class that can read a block of bytes and uses it to turn a blob field into a
 * graphic or a picture. Registered provider classes sit in one shared list, which must be created
 * before a registration can take effect. Loading copies the blob into memory, steps over a known
 * header, then asks the providers, next the drawing layer, and settles for a bitmap when neither
 * names a class.
 */
#include "components/tools/images/graphic_providers.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphic_errors.h"
#include "platform/rtl/streams.h"

namespace vd {

const rtl::TClass* TBMPGraphicProviderVd::TClassOps::GetImageClassForStream(const std::uint8_t* Start,
                                                                            std::size_t Count) const {
  // The length is tested first, so an empty or one-byte block is not read past its end.
  if (Count >= 2 && Start[0] == 'B' && Start[1] == 'M') return gfx::TBitmap::StaticClass();
  return nullptr;
}

namespace {

// Null means there is no registry: registering then does nothing, look-ups answer nullptr and the
// count is 0.
std::vector<const rtl::TClass*>* g_graphicProviders = nullptr;

std::uint32_t ReadLittleEndian(const std::uint8_t* P, int Bytes) {
  std::uint32_t value = 0;
  // Starts at the last byte, the most significant one: bytes 00 01 give 0x01, then 0x0100.
  for (int i = Bytes - 1; i >= 0; --i) value = value << 8 | P[i];
  return value;
}

}  // namespace

void CreateGraphicProvidersVd() {
  if (g_graphicProviders == nullptr) g_graphicProviders = new std::vector<const rtl::TClass*>;
}

void FreeGraphicProvidersVd() {
  delete g_graphicProviders;
  g_graphicProviders = nullptr;
}

bool GraphicProvidersExistVd() { return g_graphicProviders != nullptr; }

void RegisterGraphicProviderVd(const rtl::TClass* ProviderClass) {
  if (g_graphicProviders == nullptr) return;
  auto& list = *g_graphicProviders;
  // The front is asked first, so a later provider overrules earlier ones. Registering a class
  // again leaves it at its old place.
  if (std::find(list.begin(), list.end(), ProviderClass) == list.end()) list.insert(list.begin(), ProviderClass);
}

const rtl::TClass* GetGraphicClassForStreamVd(const std::uint8_t* Start, std::size_t Count) {
  if (g_graphicProviders == nullptr) return nullptr;
  for (const rtl::TClass* provider : *g_graphicProviders)
    if (const auto* ops = rtl::ClassOps<TGraphicProviderVd::TClassOps>(provider))
      if (const rtl::TClass* graphicClass = ops->GetImageClassForStream(Start, Count)) return graphicClass;
  return nullptr;
}

int GraphicProviderCountVd() {
  return g_graphicProviders != nullptr ? static_cast<int>(g_graphicProviders->size()) : 0;
}

rtl::Owned<gfx::TGraphic> LoadGraphicFromFieldVd(db::TField* Field) {
  auto* blob = dynamic_cast<db::TBlobField*>(Field);
  if (blob == nullptr || !blob->IsBlob()) return nullptr;
  rtl::TMemoryStream stream;
  blob->SaveToStream(&stream);
  stream.SetPosition(0);
  const auto* data = static_cast<const std::uint8_t*>(stream.Memory());
  auto size = static_cast<std::size_t>(stream.Size());
  if (blob->GraphicHeader() && size >= 8) {
    // The 8-byte header some tools put before a stored picture: 1, 0x0100, the length.
    if (ReadLittleEndian(data, 2) == 1 && ReadLittleEndian(data + 2, 2) == 0x0100 &&
        ReadLittleEndian(data + 4, 4) == size - 8) {
      // A 108-byte blob whose header says 100 passes the test. The providers look at data and size
      // while the graphic loads from the stream, so the pointer and the stream position must move
      // together.
      data += 8;
      size -= 8;
      stream.SetPosition(8);
    }
  }
  const rtl::TClass* graphicClass = GetGraphicClassForStreamVd(data, size);
  // Kinds no provider names (a PNG an image control stored) go by the drawing layer's
  // signatures, so a stored picture comes back as it went in.
  if (graphicClass == nullptr) graphicClass = gfx::FindGraphicClassForStream(&stream);
  if (graphicClass == nullptr) graphicClass = gfx::TBitmap::StaticClass();
  rtl::Owned<gfx::TGraphic> graphic(static_cast<gfx::TGraphic*>(graphicClass->Create()));
  try {
    graphic->LoadFromStream(&stream);
  } catch (const gfx::EInvalidGraphic&) {
    // Data no graphic reads leaves the graphic empty.
  }
  if (auto* bitmap = dynamic_cast<gfx::TBitmap*>(graphic.get())) bitmap->SetIgnorePalette(true);
  return graphic;
}

void LoadPictureFromFieldVd(db::TField* Field, gfx::TPicture* Picture) {
  const rtl::Owned<gfx::TGraphic> graphic = LoadGraphicFromFieldVd(Field);
  Picture->SetGraphic(graphic.get());
}

rtl::Owned<gfx::TPicture> PictureFromFieldVd(db::TField* Field) {
  auto picture = rtl::MakeOwned<gfx::TPicture>();
  LoadPictureFromFieldVd(Field, picture.get());
  return picture;
}

}  // namespace vd
