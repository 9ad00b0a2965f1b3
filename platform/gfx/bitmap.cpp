/*
 * Keeps a picture as 32-bit ARGB pixels in one surface, whatever pixel format the bitmap reports,
 * and edits, loads, saves and draws it. The device context is made on first use over that surface
 * and the canvas draws through it, so canvas drawing and scan lines reach the same pixels. Loops
 * that rewrite the bitmap's own pixels flush the surface first and mark it dirty afterwards. After
 * the surface is resized or reloaded, Resized hands it to the device context again before Changed
 * reports the new picture.
 */
#include "platform/gfx/bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/bmp_codec.h"

namespace gfx {

namespace {

constexpr rtl::Cardinal kOpaqueWhite = 0xFFFFFFFFu;

// To takes the size of From first, so the row copies of four bytes per pixel fit. Both surfaces
// are flushed before their memory is touched directly.
void CopyPixels(const TSurface& From, TSurface& To) {
  To.SetSize(From.Width(), From.Height());
  From.Flush();
  To.Flush();
  for (int y = 0; y < From.Height(); ++y) std::memcpy(To.ScanLine(y), From.ScanLine(y), From.Width() * 4u);
  To.MarkDirty();
}

// Stops at the first pixel whose alpha is below 255. An image without pixels counts as opaque.
bool AllOpaque(const TSurface& Image) {
  for (int y = 0; y < Image.Height(); ++y) {
    const auto* row = reinterpret_cast<const rtl::Cardinal*>(Image.ScanLine(y));
    for (int x = 0; x < Image.Width(); ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

// Undoes premultiplication and swaps the byte order, since a COLORREF has red in its low byte.
// Adding a / 2 rounds to nearest: alpha 128 with a stored 64 gives (64 * 255 + 64) / 128 = 128.
// Alpha 0 gives black instead of dividing by zero, and min caps a channel that is larger than its
// alpha.
COLORREF ToColorRef(rtl::Cardinal ARGB) {
  const rtl::Cardinal a = ARGB >> 24;
  auto un = [a](rtl::Cardinal c) { return a == 0 ? 0u : std::min<rtl::Cardinal>(255, (c * 255 + a / 2) / a); };
  return un(ARGB >> 16 & 0xFF) | un(ARGB >> 8 & 0xFF) << 8 | un(ARGB & 0xFF) << 16;
}

}  // namespace

COLORREF UnpremultipliedPixel(const TSurface& Image, int X, int Y) { return ToColorRef(Image.PixelARGB(X, Y)); }

// The bitmap's canvas draws through the bitmap's own context and tells the bitmap when
// the picture changed.
class TBitmap::TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* Owner) : FOwner(Owner) {}
  void Changed() override {
    TCanvas::Changed();
    FOwner->Changed(FOwner);
  }

 protected:
  // The handle is the bitmap's own context, which DC() creates once and Resized points at the
  // surface again, so the canvas can keep it across size changes.
  void CreateHandle() override { SetHandle(FOwner->DC()); }

 private:
  TBitmap* FOwner;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(rtl::Integer AWidth, rtl::Integer AHeight) { SetSize(AWidth, AHeight); }

// The canvas goes first because its handle is the context held by FDC.
void TBitmap::Destroy() {
  FCanvas.reset();
  FDC.reset();
  TGraphic::Destroy();
}

void TBitmap::Assign(rtl::TPersistent* Source) {
  if (Source == nullptr) {
    FImage.SetSize(0, 0);
    Resized();
    Changed(this);
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
    if (bitmap == this) return;
    // The format fields are copied directly, not through their setters: SetAlphaFormat could
    // premultiply pixels that already are, and SetPixelFormat could reduce them to black and
    // white.
    CopyPixels(bitmap->FImage, FImage);
    FPixelFormat = bitmap->FPixelFormat;
    FAlphaFormat = bitmap->FAlphaFormat;
    FTransparentMode = bitmap->FTransparentMode;
    FTransparentColor = bitmap->FTransparentColor;
    FIgnorePalette = bitmap->FIgnorePalette;
    TGraphic::SetTransparent(bitmap->Transparent());
    Resized();
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

HDC TBitmap::DC() {
  if (!FDC) FDC = std::make_unique<TDeviceContext>(&FImage);
  // Marked on each call, because the caller may draw through the returned context.
  FImage.MarkDirty();
  return FDC.get();
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas.reset(rtl::Create<TBitmapCanvas>(this));
  return FCanvas.get();
}

void TBitmap::SetSize(rtl::Integer AWidth, rtl::Integer AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  const int old_width = FImage.Width(), old_height = FImage.Height();
  if (AWidth == old_width && AHeight == old_height) return;
  FImage.SetSize(AWidth, AHeight);
  FImage.Flush();
  for (int y = 0; y < AHeight; ++y) {
    auto* row = reinterpret_cast<rtl::Cardinal*>(FImage.ScanLine(y));
    // Fills only the area that is new. Growing from 10 x 10 to 12 x 15 whitens columns 10 and 11
    // in rows 0 to 9, and the whole of rows 10 to 14.
    std::fill(row + (y < old_height ? std::min(old_width, AWidth) : 0), row + AWidth, kOpaqueWhite);
  }
  FImage.MarkDirty();
  Resized();
  Changed(this);
}

void TBitmap::Resized() {
  if (FDC) FDC->SetSurface(&FImage);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  FPixelFormat = Value;
  // Only pf1bit alters the pixels; other formats are just recorded, so leaving pf1bit does not
  // bring colours back.
  if (Value == pf1bit) {
    FImage.Flush();
    for (int y = 0; y < FImage.Height(); ++y) {
      auto* row = reinterpret_cast<rtl::Cardinal*>(FImage.ScanLine(y));
      for (int x = 0; x < FImage.Width(); ++x) {
        const COLORREF c = ToColorRef(row[x]);
        // The weights add up to 256, so the shift keeps gray within 0 to 255. Pure green gives 149
        // and turns white; pure red gives 76 and turns black.
        const int gray = (77 * GetRValue(c) + 150 * GetGValue(c) + 29 * GetBValue(c)) >> 8;
        row[x] = gray >= 128 ? kOpaqueWhite : 0xFF000000u;
      }
    }
    FImage.MarkDirty();
  }
  Changed(this);
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value) {
  if (Value == FAlphaFormat) return;
  // Colours written with straight alpha become premultiplied, as drawing expects them.
  if (Value == afDefined && FAlphaFormat == afIgnored) {
    FImage.Flush();
    for (int y = 0; y < FImage.Height(); ++y) {
      auto* row = reinterpret_cast<rtl::Cardinal*>(FImage.ScanLine(y));
      for (int x = 0; x < FImage.Width(); ++x) {
        const rtl::Cardinal p = row[x], a = p >> 24;
        // Adding 127 rounds to nearest: a channel of 100 at alpha 128 becomes 12927 / 255 = 50.
        auto mul = [a](rtl::Cardinal c) { return (c * a + 127) / 255; };
        row[x] = a << 24 | mul(p >> 16 & 0xFF) << 16 | mul(p >> 8 & 0xFF) << 8 | mul(p & 0xFF);
      }
    }
    FImage.MarkDirty();
  }
  FAlphaFormat = Value;
  Changed(this);
}

void TBitmap::SetMonochrome(bool Value) {
  if (Value)
    SetPixelFormat(pf1bit);
  else if (FPixelFormat == pf1bit)
    SetPixelFormat(pfDevice);
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  // Without a fixed colour, the bottom left pixel decides.
  return static_cast<TColor>(ToColorRef(FImage.PixelARGB(0, FImage.Height() - 1)));
}

void TBitmap::SetTransparentColor(TColor Value) {
  FTransparentColor = Value;
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  FTransparentMode = Value;
  // Dropping the colour means a later switch back to tmFixed still reads the corner pixel until a
  // new colour is set.
  if (Value == tmAuto) FTransparentColor = clDefault;
  Changed(this);
}

// The caller may write through the pointer without marking the surface; Draw marks it before using
// it.
std::uint8_t* TBitmap::ScanLine(rtl::Integer Row) {
  if (Row < 0 || Row >= FImage.Height()) throw EInvalidGraphicOperation(u"Scan line index out of range");
  FImage.Flush();
  return FImage.ScanLine(Row);
}

void TBitmap::Mask(TColor TransparentColor) {
  const COLORREF key = static_cast<COLORREF>(ColorToRGB(TransparentColor)) & 0xFFFFFF;
  FImage.Flush();
  for (int y = 0; y < FImage.Height(); ++y) {
    auto* row = reinterpret_cast<rtl::Cardinal*>(FImage.ScanLine(y));
    for (int x = 0; x < FImage.Width(); ++x) row[x] = ToColorRef(row[x]) == key ? kOpaqueWhite : 0xFF000000u;
  }
  FImage.MarkDirty();
  // Set directly, since the pixels are already black and white and need no threshold pass.
  FPixelFormat = pf1bit;
  Changed(this);
}

void TBitmap::LoadFromStream(rtl::TStream* Stream) {
  const TBmpInfo info = ReadBmp(*Stream, FImage);
  switch (info.BitCount) {
    case 1:
      FPixelFormat = pf1bit;
      break;
    case 4:
      FPixelFormat = pf4bit;
      break;
    case 8:
      FPixelFormat = pf8bit;
      break;
    case 16:
      FPixelFormat = pf16bit;
      break;
    case 32:
      FPixelFormat = pf32bit;
      break;
    default:
      FPixelFormat = pf24bit;
  }
  FAlphaFormat = info.HasAlpha ? afDefined : afIgnored;
  Resized();
  Changed(this);
}

// Formats other than pf32bit are written with 24 bits, including pf1bit.
void TBitmap::SaveToStream(rtl::TStream* Stream) { WriteBmp(*Stream, FImage, FPixelFormat == pf32bit ? 32 : 24); }

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect, rtl::Byte Opacity) {
  if (Empty() || ACanvas == nullptr) return;
  FImage.MarkDirty();
  bool alpha = FPixelFormat == pf32bit && FAlphaFormat != afIgnored;
  const TSurface* source = &FImage;
  // Declared outside the branches because source may point to it until the drawing is done.
  TSurface copy;
  if (Transparent()) {
    // Pixels of the transparent colour drop out; the rest keep their alpha, if any.
    const COLORREF key = static_cast<COLORREF>(ColorToRGB(TransparentColor())) & 0xFFFFFF;
    CopyPixels(FImage, copy);
    for (int y = 0; y < copy.Height(); ++y) {
      auto* row = reinterpret_cast<rtl::Cardinal*>(copy.ScanLine(y));
      for (int x = 0; x < copy.Width(); ++x) {
        if (ToColorRef(row[x]) == key)
          row[x] = 0;
        else if (!alpha)
          row[x] |= 0xFF000000u;
      }
    }
    copy.MarkDirty();
    source = &copy;
    alpha = true;
  } else if (!alpha && !AllOpaque(FImage)) {
    CopyPixels(FImage, copy);
    for (int y = 0; y < copy.Height(); ++y) {
      auto* row = reinterpret_cast<rtl::Cardinal*>(copy.ScanLine(y));
      for (int x = 0; x < copy.Width(); ++x) row[x] |= 0xFF000000u;
    }
    copy.MarkDirty();
    source = &copy;
  }
  ACanvas->RequiredState({csHandleValid});
  ACanvas->Changing();
  HDC dest = ACanvas->Handle();
  TDeviceContext from(const_cast<TSurface*>(source));
  // The canvas's CopyMode takes effect only in the opaque case; blending ignores it.
  if (alpha || Opacity < 255) {
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = Opacity;
    blend.AlphaFormat = alpha ? AC_SRC_ALPHA : 0;
    dest->AlphaBlend(Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), &from, 0, 0, Width(), Height(), blend);
  } else {
    dest->StretchBlt(Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), &from, 0, 0, Width(), Height(),
                     static_cast<DWORD>(ACanvas->CopyMode()));
  }
  ACanvas->Changed();
}

void TBitmap::Changed(rtl::TObject* Sender) { TGraphic::Changed(Sender); }

}  // namespace gfx
