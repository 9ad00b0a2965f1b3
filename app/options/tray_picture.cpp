#include "app/options/tray_picture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/rtl/object.h"
#include "platform/ui/tray_icon.h"

namespace app {

namespace {

constexpr int kIconSize = 48;

void RoundedRectangle(cairo_t* Cr, double X, double Y, double W, double H, double R) {
  cairo_new_sub_path(Cr);
  cairo_arc(Cr, X + W - R, Y + R, R, -M_PI / 2, 0);
  cairo_arc(Cr, X + W - R, Y + H - R, R, 0, M_PI / 2);
  cairo_arc(Cr, X + R, Y + H - R, R, M_PI / 2, M_PI);
  cairo_arc(Cr, X + R, Y + R, R, M_PI, 3 * M_PI / 2);
  cairo_close_path(Cr);
}

}  // namespace

void DrawProgramPicture(gfx::TBitmap* Bitmap, int Size) {
  Bitmap->SetSize(Size, Size);
  gfx::TSurface& image = Bitmap->Image();
  cairo_t* cr = cairo_create(image.CairoSurface());
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // Whole pixels at the small sizes, so the edges stay sharp.
  const double s = Size;
  const double margin = std::max(1.0, std::round(s / 16));
  const double page = s - 2 * margin;
  const double radius = std::max(1.0, std::round(s / 12));
  const double band = std::round(page * 0.28);

  // The sheet, with a dark outline.
  RoundedRectangle(cr, margin, margin, page, page, radius);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.16, 0.23, 0.36);
  cairo_set_line_width(cr, std::max(1.0, s / 32));
  cairo_stroke(cr);
  // The blue top of the page.
  cairo_save(cr);
  RoundedRectangle(cr, margin, margin, page, page, radius);
  cairo_clip(cr);
  cairo_rectangle(cr, margin, margin, page, band);
  cairo_set_source_rgb(cr, 0.10, 0.36, 0.72);
  cairo_fill(cr);
  cairo_restore(cr);
  // Two rings on the top, from 22 px up (smaller, they would blur the band).
  if (Size >= 22) {
    cairo_set_source_rgb(cr, 0.85, 0.89, 0.95);
    for (double x : {margin + page * 0.3, margin + page * 0.7}) {
      cairo_arc(cr, x, margin + band * 0.45, std::max(1.0, s / 20), 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  // The red cross on the sheet.
  const double below = margin + band;
  const double room = margin + page - below;
  const double arm = std::max(2.0, std::round(room * 0.26));
  const double length = std::round(room * 0.72);
  const double cx = margin + page / 2, cy = below + room / 2;
  cairo_set_source_rgb(cr, 0.86, 0.11, 0.14);
  cairo_rectangle(cr, std::round(cx - arm / 2), std::round(cy - length / 2), arm, length);
  cairo_rectangle(cr, std::round(cx - length / 2), std::round(cy - arm / 2), length, arm);
  cairo_fill(cr);
  cairo_destroy(cr);
  image.MarkDirty();
}

void SetProgramIcon(ui::TTrayIcon* TrayIcon) {
  rtl::Owned<gfx::TIcon> picture(rtl::Create<gfx::TIcon>());
  DrawProgramPicture(picture->Bitmap(), kIconSize);
  TrayIcon->SetIcon(picture.get());
}

}  // namespace app
