#pragma once
// TBitmap: a picture held as a 32-bit surface (premultiplied B, G, R, A rows) with a
// canvas to draw on it, the classic pixel format, alpha format and transparency
// settings, and BMP files.

#include <cstdint>
#include <memory>

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/surface.h"

namespace gfx {

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
// How drawing treats the alpha bytes: ignored (opaque), or as defined alpha over colours
// that are premultiplied. Setting afDefined premultiplies the colours, as the classic
// bitmap does; afPremultiplied takes them as they are.
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
  RTL_CLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  TBitmap(rtl::Integer AWidth, rtl::Integer AHeight);
  void Destroy() override;
  void Assign(rtl::TPersistent* Source) override;

  // The canvas over the pixels, made on first use; drawing on it changes the bitmap.
  TCanvas* Canvas();
  // The context the canvas draws through.
  HDC DC();

  bool Empty() const override { return FImage.Width() == 0 || FImage.Height() == 0; }
  rtl::Integer Width() const override { return FImage.Width(); }
  void SetWidth(rtl::Integer Value) override { SetSize(Value, Height()); }
  rtl::Integer Height() const override { return FImage.Height(); }
  void SetHeight(rtl::Integer Value) override { SetSize(Width(), Value); }
  // Pixels kept where they still fit; new ones are opaque white.
  void SetSize(rtl::Integer AWidth, rtl::Integer AHeight) override;

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // pf1bit turns the pixels black and white; other formats keep them.
  void SetPixelFormat(TPixelFormat Value);
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat Value);
  bool Monochrome() const { return FPixelFormat == pf1bit; }
  void SetMonochrome(bool Value);
  bool IgnorePalette() const { return FIgnorePalette; }
  void SetIgnorePalette(bool Value) { FIgnorePalette = Value; }

  // In tmAuto, the colour of the bottom-left pixel; in tmFixed, the colour set.
  TColor TransparentColor() const;
  // Sets the colour and switches to tmFixed; clDefault goes back to tmAuto.
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);

  // Row Row of the pixels: Width() pixels of bytes B, G, R, A. Write through it, then
  // call Modified-worthy drawing or Changed so cairo sees the pixels.
  std::uint8_t* ScanLine(rtl::Integer Row);
  TSurface& Image() { return FImage; }
  const TSurface& Image() const { return FImage; }

  // Makes the bitmap a monochrome mask of itself: white where the pixel is TransparentColor,
  // black elsewhere.
  void Mask(TColor TransparentColor);

  void LoadFromStream(rtl::TStream* Stream) override;
  // A 32-bit file for pf32bit bitmaps, a 24-bit one otherwise.
  void SaveToStream(rtl::TStream* Stream) override;

 protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect, rtl::Byte Opacity) override;
  void Changed(rtl::TObject* Sender) override;

 private:
  class TBitmapCanvas;
  friend class TBitmapCanvas;

  void Resized();

  TSurface FImage;
  std::unique_ptr<TDeviceContext> FDC;
  rtl::Owned<TCanvas> FCanvas;
  TPixelFormat FPixelFormat = pfDevice;
  TAlphaFormat FAlphaFormat = afIgnored;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
  bool FIgnorePalette = false;
};

// The pixel's colour as 0x00BBGGRR, unpremultiplied.
COLORREF UnpremultipliedPixel(const TSurface& Image, int X, int Y);

}  // namespace gfx
