/*
 * Converts between BMP bytes in a stream and the premultiplied 32-bit pixels of a surface. Reading
 * goes through headers, masks, palette and then the whole pixel block, and the surface is resized
 * only after all of that has been fetched and checked. Channel and Premultiply turn 16- and 32-bit
 * file pixels into surface pixels. Writing undoes the premultiplication and builds the complete
 * file in memory before one write to the stream.
 */
#include "platform/gfx/bmp_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gfx {

namespace {

// Larger images are refused before anything is allocated for them; no image has a longer
// side than a surface takes.
constexpr int64_t kMaxSide = TSurface::kMaxSide;
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// ReadBmp accepts these three compression values only, and the two that bring masks only with 16
// or 32 bits per pixel.
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_ALPHABITFIELDS = 6;

[[noreturn]] void Invalid() { throw EInvalidGraphic(SInvalidBitmap); }

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened before its shift, so a high byte of 0x80 or more never lands in the sign
// bit of an int. Building from bytes also makes the result independent of host byte order and
// alignment.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Reads exactly Count bytes or reports malformed data.
void ReadExact(rtl::TStream& Stream, void* Buffer, int64_t Count) {
  auto* p = static_cast<uint8_t*>(Buffer);
  // Read may return less than asked, so the loop goes on until Count is used up; zero or a
  // negative result means the data ended early. Chunks are capped at 1 GiB to fit the int that
  // Read takes.
  while (Count > 0) {
    const int chunk = static_cast<int>(std::min<int64_t>(Count, 1 << 30));
    const int got = Stream.Read(p, chunk);
    if (got <= 0) Invalid();
    p += got;
    Count -= got;
  }
}

// A channel given by a bit mask, scaled to 0..255.
struct Channel {
  uint32_t Mask = 0;
  int Shift = 0;
  uint32_t Max = 0;
  explicit Channel(uint32_t mask = 0) : Mask(mask) {
    // A zero mask has no set bit for the loop below to stop at; Max stays 0 and Get answers 0
    // before it would divide by it.
    if (mask == 0) return;
    while (((mask >> Shift) & 1u) == 0) ++Shift;
    Max = mask >> Shift;
  }
  uint8_t Get(uint32_t pixel) const {
    if (Mask == 0) return 0;
    // For mask 0x7C00, Shift is 10 and Max is 31, so a stored 31 gives 255 and a stored 16 gives
    // 16 * 255 / 31 = 131.
    return static_cast<uint8_t>(((pixel & Mask) >> Shift) * 255u / Max);
  }
};

uint32_t Premultiply(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) / 255 =
  // 100.
  auto mul = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
  return static_cast<uint32_t>(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

}  // namespace

TBmpInfo ReadBmp(rtl::TStream& Stream, TSurface& Image) {
  // Offsets in the file count from its first byte, which need not be the start of the stream.
  const int64_t start = Stream.Position();
  const int64_t available = Stream.Size() - start;
  uint8_t file_header[14];
  ReadExact(Stream, file_header, sizeof file_header);
  if (U16(file_header) != BmpSignature) Invalid();
  const uint32_t off_bits = U32(file_header + 10);

  // Zeroed so that fields a shorter header lacks read as 0.
  uint8_t info[124] = {};
  ReadExact(Stream, info, 4);
  const uint32_t info_size = U32(info);
  // The upper limit is the size of info, so the read below cannot overrun it.
  if (info_size != 12 && (info_size < 40 || info_size > 124)) Invalid();
  ReadExact(Stream, info + 4, info_size - 4);

  int64_t width, height;
  int bits;
  uint32_t compression = BI_RGB, colors_used = 0;
  const bool core = info_size == 12;
  if (core) {
    width = U16(info + 4);
    height = U16(info + 6);
    bits = U16(info + 10);
  } else {
    // Signed in this header, unlike the 16-bit sizes of the 12-byte one: a negative height marks
    // rows stored top to bottom. Held in 64 bits, even the smallest 32-bit height can be negated.
    width = static_cast<int32_t>(U32(info + 4));
    height = static_cast<int32_t>(U32(info + 8));
    bits = U16(info + 14);
    compression = U32(info + 16);
    colors_used = U32(info + 32);
  }
  const bool top_down = height < 0;
  height = top_down ? -height : height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) Invalid();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) Invalid();
  const bool fields = compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS;
  if (compression != BI_RGB && !(fields && (bits == 16 || bits == 32))) Invalid();

  // Masks follow a plain info header as separate values; the longer headers hold them.
  Channel red(0x00FF0000), green(0x0000FF00), blue(0x000000FF), alpha(bits == 32 ? 0xFF000000 : 0);
  // Without masks, 16-bit pixels are five bits per channel and the top bit is ignored.
  if (bits == 16) red = Channel(0x7C00), green = Channel(0x03E0), blue = Channel(0x001F), alpha = Channel(0);
  if (fields) {
    uint8_t masks[16] = {};
    const uint8_t* m = info + 40;
    // A 40-byte header ends where the masks begin, so they are read from the stream, which also
    // moves the position on to the palette or pixels.
    if (info_size == 40) {
      const int count = compression == BI_ALPHABITFIELDS ? 16 : 12;
      ReadExact(Stream, masks, count);
      m = masks;
    }
    red = Channel(U32(m)), green = Channel(U32(m + 4)), blue = Channel(U32(m + 8));
    // The alpha mask sits at bytes 52 to 55 of the header, so it counts only when the header
    // reaches 56 bytes or the compression value promises it.
    alpha = Channel(info_size >= 56 || compression == BI_ALPHABITFIELDS ? U32(m + 12) : 0);
  }

  std::vector<uint32_t> palette;
  if (bits <= 8) {
    const uint32_t max_colors = 1u << bits;
    // Zero colours used stands for a full palette, and a larger claim is cut to what the bit depth
    // can index: 300 at 8 bits becomes 256.
    const uint32_t count = colors_used == 0 || colors_used > max_colors ? max_colors : colors_used;
    const int entry = core ? 3 : 4;
    std::vector<uint8_t> raw(static_cast<size_t>(count) * entry);
    ReadExact(Stream, raw.data(), static_cast<int64_t>(raw.size()));
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = raw.data() + i * entry;
      palette.push_back(0xFF000000u | e[2] << 16 | e[1] << 8 | e[0]);
    }
    // Indices past the palette draw black rather than reading beyond it.
    palette.resize(max_colors, 0xFF000000u);
  }

  // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 gives
  // 12 bytes.
  const int64_t stride = (width * bits + 31) / 32 * 4;
  const int64_t data_size = stride * height;
  const int64_t header_end = Stream.Position() - start;
  // An offset that points into the headers or beyond the stream is ignored, and the pixels are
  // taken to follow what has been read.
  const int64_t data_start = off_bits >= header_end && off_bits < available ? off_bits : header_end;
  // Checked before the buffer is allocated, so a short stream cannot cause a large allocation.
  if (data_start + data_size > available) Invalid();
  Stream.SetPosition(start + data_start);
  std::vector<uint8_t> data(static_cast<size_t>(data_size));
  ReadExact(Stream, data.data(), data_size);

  TBmpInfo result;
  result.BitCount = bits;
  // Order matters: entry 0 must be black and entry 1 white. The resize above guarantees both
  // entries exist.
  if (bits == 1) result.Monochrome = (palette[0] & 0xFFFFFF) == 0 && (palette[1] & 0xFFFFFF) == 0xFFFFFF;
  // Files that leave the alpha bytes all zero mean an opaque image.
  if (alpha.Mask != 0) {
    bool any = false;
    for (int64_t y = 0; y < height && !any; ++y)
      for (int64_t x = 0; x < width && !any; ++x) {
        // An alpha mask occurs only with 16 or 32 bits, so a pixel here is a whole 2 or 4 bytes.
        const uint8_t* p = data.data() + y * stride + x * (bits / 8);
        any = alpha.Get(bits == 32 ? U32(p) : U16(p)) != 0;
      }
    result.HasAlpha = any;
  }

  Image.SetSize(static_cast<int>(width), static_cast<int>(height));
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* src = data.data() + row * stride;
    // In a bottom-up file of height 3, file row 0 goes to surface row 2.
    auto* dst = reinterpret_cast<uint32_t*>(Image.ScanLine(static_cast<int>(top_down ? row : height - 1 - row)));
    for (int64_t x = 0; x < width; ++x) {
      uint32_t argb;
      switch (bits) {
        case 1:
          // The leftmost pixel is the highest bit: pixel 9 is bit 6 of byte 1.
          argb = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          // Even pixels are in the high half of the byte, odd ones in the low half.
          argb = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
          break;
        case 8:
          argb = palette[src[x]];
          break;
        case 24:
          argb = 0xFF000000u | src[x * 3 + 2] << 16 | src[x * 3 + 1] << 8 | src[x * 3];
          break;
        default: {
          const uint32_t pixel = bits == 32 ? U32(src + x * 4) : U16(src + x * 2);
          const uint8_t a = result.HasAlpha ? alpha.Get(pixel) : 255;
          argb = Premultiply(a, red.Get(pixel), green.Get(pixel), blue.Get(pixel));
        }
      }
      dst[x] = argb;
    }
  }
  // The rows were written directly through ScanLine, so the surface has to be told that its pixels
  // changed.
  Image.MarkDirty();
  return result;
}

void WriteBmp(rtl::TStream& Stream, const TSurface& Image, int BitCount) {
  if (BitCount != 32) BitCount = 24;
  // Pending drawing has to reach the pixels before ScanLine reads them.
  Image.Flush();
  const uint32_t width = static_cast<uint32_t>(Image.Width());
  const uint32_t height = static_cast<uint32_t>(Image.Height());
  const uint32_t stride = (width * BitCount + 31) / 32 * 4;
  const uint32_t data_size = stride * height;
  std::vector<uint8_t> out;
  out.reserve(54 + data_size);
  Put16(out, BmpSignature);
  Put32(out, 54 + data_size);
  Put32(out, 0);
  // The pixels follow the 14-byte file header and the 40-byte info header directly, as no palette
  // is written.
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, width);
  Put32(out, height);
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(BitCount));
  Put32(out, BI_RGB);
  Put32(out, data_size);
  Put32(out, 3780);  // 96 dots per inch in dots per metre
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  // The test runs before the decrement, so the unsigned counter handles row 0 and ends cleanly.
  // The last row goes first, matching the positive height.
  for (uint32_t row = height; row-- > 0;) {
    const auto* src = reinterpret_cast<const uint32_t*>(Image.ScanLine(static_cast<int>(row)));
    const size_t row_start = out.size();
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t p = src[x];
      const uint32_t a = p >> 24;
      auto un = [a](uint32_t c) {
        // Colour 100 at alpha 128 gives (25500 + 64) / 128 = 199, so a 200 premultiplied on
        // reading may come back one lower. Alpha 0 would divide by zero and is written as black;
        // the cap covers colours greater than their alpha.
        return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a));
      };
      const uint8_t r = un(p >> 16 & 0xFF), g = un(p >> 8 & 0xFF), b = un(p & 0xFF);
      out.push_back(b);
      out.push_back(g);
      out.push_back(r);
      if (BitCount == 32) out.push_back(static_cast<uint8_t>(a));
    }
    // Fills the row with zeros up to the stride; 32-bit rows already have that length.
    out.resize(row_start + stride, 0);
  }
  Stream.WriteBuffer(out.data(), static_cast<rtl::Integer>(out.size()));
}

}  // namespace gfx
