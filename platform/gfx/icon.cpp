// Icons: .ico files hold one or more images, each a PNG file or a device-independent
// bitmap twice as high as the image (the colours, then a one-bit mask where 1 marks a
// transparent pixel). The largest image is kept.

#include <cstring>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/bmp_codec.h"
#include "platform/gfx/graphic.h"

namespace gfx {

// ReadPngInto fills an existing bitmap and WritePngFrom encodes one, so an icon can hold PNG data
// without a TPngImage in between.
void ReadPngInto(rtl::TStream* Stream, TBitmap* Bitmap);
void WritePngFrom(rtl::TStream* Stream, TBitmap* Bitmap);

namespace {

[[noreturn]] void InvalidIcon() { throw EInvalidGraphic(SInvalidIcon); }

// Assembles the value byte by byte, low byte first, so p needs no alignment: 28 00 00 00 in hex
// gives 40. Each byte is widened before its shift so that the top one cannot land in a sign bit.
uint32_t IconU32(const rtl::Byte* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t IconU16(const rtl::Byte* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Appends the low bytes of v in the order IconU32 and IconU16 read them: Put(b, 22, 4) adds 16 00
// 00 00 in hex.
void Put(std::vector<rtl::Byte>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<rtl::Byte>(v >> (8 * i)));
}

// Decodes one image's data (PNG or DIB with its mask) into Bitmap.
void DecodeImage(const std::vector<rtl::Byte>& Data, TBitmap* Bitmap) {
  static const rtl::Byte png[] = {0x89, 'P', 'N', 'G'};
  if (Data.size() >= 4 && std::memcmp(Data.data(), png, 4) == 0) {
    rtl::TBytesStream stream(Data);
    ReadPngInto(&stream, Bitmap);
    return;
  }
  // Every fixed offset read below ends before byte 40, so this test must come before them.
  if (Data.size() < 40) InvalidIcon();
  const uint32_t header_size = IconU32(Data.data());
  if (header_size < 40 || header_size > Data.size()) InvalidIcon();
  const int32_t width = static_cast<int32_t>(IconU32(Data.data() + 4));
  // The stored height counts colours and mask together: a 32 pixel icon stores 64.
  const int32_t height = static_cast<int32_t>(IconU32(Data.data() + 8)) / 2;
  const int bits = IconU16(Data.data() + 14);
  if (width <= 0 || height <= 0 || width > 1024 || height > 1024) InvalidIcon();
  const uint32_t colors = IconU32(Data.data() + 32);
  // Palette entries take four bytes. A count of zero, or one not below the maximum, means a full
  // palette: 4 bits give 16 entries, 64 bytes.
  const uint32_t palette = bits <= 8 ? 4u * (colors != 0 && colors < (1u << bits) ? colors : 1u << bits) : 0u;
  // A file header in front and the true height make the colour part a BMP file.
  std::vector<rtl::Byte> file;
  Put(file, BmpSignature, 2);
  Put(file, static_cast<uint32_t>(14 + Data.size()), 4);
  Put(file, 0, 4);
  // Where the pixels start in the built file. With a 40 byte header and a 4-bit palette that is 14
  // + 40 + 64 = 118.
  Put(file, 14 + header_size + palette, 4);
  file.insert(file.end(), Data.begin(), Data.end());
  // Overwrites the doubled height, which lies 8 bytes into the bitmap header; left as it was, the
  // mask rows would be taken for colour rows.
  std::memcpy(file.data() + 14 + 8, &height, 4);
  rtl::TBytesStream stream(file);
  TSurface& image = Bitmap->Image();
  const TBmpInfo info = ReadBmp(stream, image);
  Bitmap->SetPixelFormat(pf32bit);
  Bitmap->SetAlphaFormat(afPremultiplied);
  // An image with alpha of its own already says what is transparent, so its mask is not applied.
  if (info.HasAlpha) return;
  // Rows are padded to four bytes. For 32 x 32 at 4 bits a colour row is 16 bytes, the mask starts
  // at 40 + 64 + 512 = 616, and its 4 byte rows end at 744.
  const uint64_t color_stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t mask_start = header_size + palette + color_stride * height;
  const uint64_t mask_stride = (static_cast<uint64_t>(width) + 31) / 32 * 4;
  if (mask_start + mask_stride * height > Data.size()) return;  // no mask: all opaque
  image.Flush();
  for (int32_t row = 0; row < height; ++row) {
    const rtl::Byte* bits_row = Data.data() + mask_start + mask_stride * row;
    auto* dst = reinterpret_cast<rtl::Cardinal*>(image.ScanLine(height - 1 - row));
    // The leftmost pixel is the high bit: x = 10 tests bit 5 of byte 1. A set bit clears colour
    // along with alpha, as premultiplied pixels require.
    for (int32_t x = 0; x < width; ++x)
      if ((bits_row[x >> 3] >> (7 - (x & 7)) & 1) != 0) dst[x] = 0;
  }
  image.MarkDirty();
}

}  // namespace

// The icon owns the bitmap and hears its changes, so an edit made through Bitmap() also reaches
// the icon's Changed.
TIcon::TIcon() : FBitmap(rtl::Create<TBitmap>()) {
  FBitmap->SetPixelFormat(pf32bit);
  FBitmap->SetAlphaFormat(afPremultiplied);
  FBitmap->SetOnChange(rtl::TNotifyEvent(this, &TIcon::Changed));
}

void TIcon::Destroy() {
  rtl::FreeAndNil(FBitmap);
  TGraphic::Destroy();
}

// Copies into the existing FBitmap rather than replacing it, so pointers obtained from Bitmap()
// and the change handler stay valid.
void TIcon::Assign(rtl::TPersistent* Source) {
  if (auto* icon = dynamic_cast<TIcon*>(Source)) {
    FBitmap->Assign(icon->FBitmap);
    return;
  }
  TGraphic::Assign(Source);
}

void TIcon::AssignTo(rtl::TPersistent* Dest) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
    bitmap->Assign(FBitmap);
    return;
  }
  TGraphic::AssignTo(Dest);
}

bool TIcon::Empty() const { return FBitmap->Empty(); }
rtl::Integer TIcon::Width() const { return FBitmap->Width(); }
rtl::Integer TIcon::Height() const { return FBitmap->Height(); }
// An icon's size is that of its image; it is not set from outside.
void TIcon::SetWidth(rtl::Integer) { throw EInvalidGraphicOperation(u"Cannot change the size of an icon"); }
void TIcon::SetHeight(rtl::Integer) { throw EInvalidGraphicOperation(u"Cannot change the size of an icon"); }

// Scores the directory entries, then reads and decodes just the best one. The stream ends up
// behind that image's data, which need not be the end of the file.
void TIcon::LoadFromStream(rtl::TStream* Stream) {
  const rtl::Int64 start = Stream->Position();
  const rtl::Int64 size = Stream->Size() - start;
  rtl::Byte header[6];
  if (size < 6 || Stream->Read(header, 6) != 6) InvalidIcon();
  const int count = IconU16(header + 4);
  // The last test makes sure that the whole directory, 16 bytes per image, fits before it is read.
  if (IconU16(header) != 0 || IconU16(header + 2) != 1 || count == 0 || size < 6 + 16 * count) InvalidIcon();
  std::vector<rtl::Byte> entries(16u * count);
  Stream->ReadBuffer(entries.data(), static_cast<int>(entries.size()));
  int best = 0;
  uint64_t best_area = 0;
  for (int i = 0; i < count; ++i) {
    const rtl::Byte* e = entries.data() + 16 * i;
    // One byte cannot hold 256, so 0 stands for it.
    const uint64_t w = e[0] == 0 ? 256 : e[0], h = e[1] == 0 ? 256 : e[1];
    // Area decides and bit depth breaks ties: 32 x 32 scores 65568 at 32 bits but 65544 at 8. On
    // equal scores the earlier entry stays.
    if (w * h * 64 + IconU16(e + 6) > best_area) best_area = w * h * 64 + IconU16(e + 6), best = i;
  }
  const rtl::Byte* e = entries.data() + 16 * best;
  const uint32_t length = IconU32(e + 8), offset = IconU32(e + 12);
  // Testing offset first keeps size - offset from going negative, and subtracting avoids a sum
  // that could overflow.
  if (length == 0 || offset > size || length > size - offset) InvalidIcon();
  std::vector<rtl::Byte> data(length);
  // Offsets count from the icon's first byte, which may lie in the middle of a larger stream.
  Stream->SetPosition(start + offset);
  Stream->ReadBuffer(data.data(), static_cast<int>(length));
  DecodeImage(data, FBitmap);
  Changed(this);
}

// The PNG is encoded into memory first because the directory entry, written ahead of it, needs its
// length.
void TIcon::SaveToStream(rtl::TStream* Stream) {
  rtl::TBytesStream png;
  WritePngFrom(&png, FBitmap);
  const auto length = static_cast<uint32_t>(png.Size());
  std::vector<rtl::Byte> header;
  Put(header, 0, 2);
  Put(header, 1, 2);
  Put(header, 1, 2);
  Put(header, static_cast<uint32_t>(Width() >= 256 ? 0 : Width()), 1);
  Put(header, static_cast<uint32_t>(Height() >= 256 ? 0 : Height()), 1);
  Put(header, 0, 2);
  Put(header, 1, 2);
  Put(header, 32, 2);
  Put(header, length, 4);
  // The image data follows the 6 byte header and the single 16 byte entry, hence 22.
  Put(header, 22, 4);
  Stream->WriteBuffer(header.data(), static_cast<int>(header.size()));
  Stream->WriteBuffer(png.Memory(), static_cast<int>(length));
}

// Goes through DrawGraphic because Draw is protected and cannot be called directly on another kind
// of graphic.
void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect, rtl::Byte Opacity) {
  DrawGraphic(FBitmap, ACanvas, Rect, Opacity);
}

}  // namespace gfx
