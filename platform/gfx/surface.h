#pragma once
// A 32-bit image in memory: cairo's ARGB32 image surface, premultiplied alpha, rows of
// pixels whose bytes run B, G, R, A. Everything the canvas draws lands in one of these.

#include <cstddef>
#include <cstdint>

#include "platform/gfx/color.h"
#include "platform/gfx/types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class TDrawRecorder;

// An image in memory that drawing goes into: 32-bit pixels of a width and height.
class TSurface {
 public:
  // The longest side of an image cairo makes. A window larger than that keeps an image of
  // this side: the part beyond it is never drawn.
  static constexpr int kMaxSide = 32767;

  // A cleared (all zero: transparent black) image; sizes below zero count as zero. A side
  // beyond kMaxSide, or no memory for the pixels, raises EOutOfResources: there is never an
  // image without pixels.
  TSurface(int Width = 0, int Height = 0);
  // An image with every pixel ARGB Fill, refused as above; cheaper than a cleared image
  // filled afterwards, as the pixels are written once.
  TSurface(int Width, int Height, rtl::Cardinal Fill);
  ~TSurface();
  TSurface(const TSurface&) = delete;
  TSurface& operator=(const TSurface&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // A new size, refused as in the constructor, with the old pixels kept where they still
  // fit; new pixels are zero.
  void SetSize(int Width, int Height);
  void Clear(rtl::Cardinal ARGB = 0);

  // The colour at (X, Y) as 0x00BBGGRR (alpha left out); 0 outside the image.
  COLORREF Pixel(int X, int Y) const;
  // Sets an opaque pixel; nothing happens outside the image.
  void SetPixel(int X, int Y, COLORREF Color);
  // The raw 0xAARRGGBB value (premultiplied), and its setter.
  rtl::Cardinal PixelARGB(int X, int Y) const;
  void SetPixelARGB(int X, int Y, rtl::Cardinal ARGB);
  // Row Y: Width() pixels, bytes B, G, R, A each. Call MarkDirty() after writing rows
  // when cairo draws from this surface afterwards.
  // Kept inline from a cached pointer: block transfers and the rasteriser ask for a row per
  // pixel run, and cairo's getters cost a call and a status check each.
  std::uint8_t* ScanLine(int Y) { return FData + static_cast<std::ptrdiff_t>(Y) * FStride; }
  const std::uint8_t* ScanLine(int Y) const { return FData + static_cast<std::ptrdiff_t>(Y) * FStride; }
  int Stride() const { return FStride; }

  cairo_surface_t* CairoSurface() const { return FSurface; }
  // Tell cairo that the pixels changed behind its back, and let cairo finish its work
  // before the pixels are read.
  void MarkDirty();
  void Flush() const;

  // The recorder that every device context over this surface reports to.
  TDrawRecorder* Recorder() const { return FRecorder; }
  void SetRecorder(TDrawRecorder* Value) { FRecorder = Value; }

 private:
  int FWidth = 0;
  int FHeight = 0;
  cairo_surface_t* FSurface = nullptr;
  std::uint8_t* FData = nullptr;
  int FStride = 0;
  TDrawRecorder* FRecorder = nullptr;

  void CacheData();
};

}  // namespace gfx
