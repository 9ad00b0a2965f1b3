// PNG images through cairo's reader and the one PNG writer; the pixels live in a 32-bit bitmap.

#include <cairo.h>

#include <algorithm>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/png_writer.h"

namespace gfx {

namespace {

// The reader needs exactly Length bytes, while a stream may hand over fewer per call, so this
// loops until all have come. An end of data before that is a read error. Exceptions stop here
// because they must not unwind through cairo's C code.
cairo_status_t ReadFromStream(void* Closure, unsigned char* Data, unsigned int Length) {
  auto* stream = static_cast<rtl::TStream*>(Closure);
  try {
    while (Length > 0) {
      const int got = stream->Read(Data, static_cast<int>(Length));
      if (got <= 0) return CAIRO_STATUS_READ_ERROR;
      Data += got;
      Length -= static_cast<unsigned>(got);
    }
  } catch (...) {
    return CAIRO_STATUS_READ_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Reads a PNG file into Bitmap as a 32-bit bitmap with defined alpha; malformed data
// raises EInvalidGraphic.
void ReadPngInto(rtl::TStream* Stream, TBitmap* Bitmap) {
  // On failure cairo answers a surface in an error state, not null, so the status has to be asked.
  // Bitmap is not touched before this check, so malformed data leaves its old picture in place.
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(ReadFromStream, Stream);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    throw EInvalidGraphic(SInvalidImage);
  }
  const int width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
  // The format is read here because png is destroyed before the alpha fix-up below.
  const bool alpha = cairo_image_surface_get_format(png) != CAIRO_FORMAT_RGB24;
  Bitmap->SetPixelFormat(pf32bit);
  Bitmap->SetAlphaFormat(alpha ? afPremultiplied : afIgnored);
  Bitmap->SetSize(width, height);
  TSurface& image = Bitmap->Image();
  image.Clear(0);
  cairo_t* cr = cairo_create(image.CairoSurface());
  // SOURCE copies colour and alpha as they are, where the default operator would blend them over
  // the target.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  // Drawing must be finished before the loop below touches the pixels directly; MarkDirty
  // afterwards tells cairo that they changed behind its back.
  image.Flush();
  if (!alpha)
    for (int y = 0; y < height; ++y) {
      // Makes each pixel opaque by setting its top byte: 0x00123456 becomes 0xFF123456.
      auto* row = reinterpret_cast<rtl::Cardinal*>(image.ScanLine(y));
      for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
    }
  image.MarkDirty();
  Bitmap->SetModified(true);
}

// An empty bitmap raises EInvalidGraphic before anything is written. Later failures, whether from
// the encoder or the stream, raise the same EWriteError.
void WritePngFrom(rtl::TStream* Stream, TBitmap* Bitmap) {
  if (Bitmap->Empty()) throw EInvalidGraphic(SInvalidImage);
  // The stream's own failure must not unwind through cairo.
  const TPngSink toStream = [Stream](const std::uint8_t* Data, std::size_t Length) {
    try {
      // WriteBuffer reports trouble by raising, so coming back from it counts as success.
      Stream->WriteBuffer(Data, static_cast<int>(Length));
      return true;
    } catch (...) {
      return false;
    }
  };
  std::string error;
  if (!WritePng(Bitmap->Image(), toStream, error)) throw rtl::EWriteError(u"Stream write error");
}

// The image owns this bitmap and keeps all its pixels in it. The change handler is connected last,
// so setting the formats here does not reach Changed.
TPngImage::TPngImage() : FBitmap(rtl::Create<TBitmap>()) {
  FBitmap->SetPixelFormat(pf32bit);
  FBitmap->SetAlphaFormat(afPremultiplied);
  FBitmap->SetOnChange(rtl::TNotifyEvent(this, &TPngImage::Changed));
}

void TPngImage::Destroy() {
  rtl::FreeAndNil(FBitmap);
  TGraphic::Destroy();
}

// Only the pixels' holder is assigned; FBitmap stays the same object and keeps its place as this
// image's own.
void TPngImage::Assign(rtl::TPersistent* Source) {
  if (auto* png = dynamic_cast<TPngImage*>(Source)) {
    FBitmap->Assign(png->FBitmap);
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
    FBitmap->Assign(bitmap);
    return;
  }
  TGraphic::Assign(Source);
}

// The reverse direction: a bitmap takes its contents from FBitmap, and other targets are left to
// the base class.
void TPngImage::AssignTo(rtl::TPersistent* Dest) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
    bitmap->Assign(FBitmap);
    return;
  }
  TGraphic::AssignTo(Dest);
}

bool TPngImage::Empty() const { return FBitmap->Empty(); }
rtl::Integer TPngImage::Width() const { return FBitmap->Width(); }
void TPngImage::SetWidth(rtl::Integer Value) { FBitmap->SetWidth(Value); }
rtl::Integer TPngImage::Height() const { return FBitmap->Height(); }
void TPngImage::SetHeight(rtl::Integer Value) { FBitmap->SetHeight(Value); }

void TPngImage::LoadFromStream(rtl::TStream* Stream) { ReadPngInto(Stream, FBitmap); }

void TPngImage::SaveToStream(rtl::TStream* Stream) { WritePngFrom(Stream, FBitmap); }

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Rect, rtl::Byte Opacity) {
  DrawGraphic(FBitmap, ACanvas, Rect, Opacity);
}

}  // namespace gfx
