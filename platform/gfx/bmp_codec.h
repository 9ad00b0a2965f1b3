#pragma once
// The BMP file format: reading the classic bit depths into a 32-bit surface and writing
// 24- or 32-bit files. Malformed data raises EInvalidGraphic; nothing is read outside the
// stream's data, whatever the header claims.

#include "platform/gfx/graphic_errors.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/streams.h"

namespace gfx {

constexpr rtl::Word BmpSignature = 0x4D42;  // "BM"

struct TBmpInfo {
  int BitCount = 24;
  // The file gave alpha values; otherwise the image is opaque.
  bool HasAlpha = false;
  // For 1-bit files: whether the palette is black and white, a monochrome mask.
  bool Monochrome = false;
};

// Reads one file from the stream's position into Image (resized to the file's size);
// pixels are stored premultiplied, opaque unless the file carries alpha.
TBmpInfo ReadBmp(rtl::TStream& Stream, TSurface& Image);
// Writes Image as a bottom-up BMP file of BitCount 24 or 32 (alpha unpremultiplied).
void WriteBmp(rtl::TStream& Stream, const TSurface& Image, int BitCount);

}  // namespace gfx
