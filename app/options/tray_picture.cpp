#include "app/options/tray_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/pen_brush.h"
#include "platform/rtl/object.h"
#include "platform/ui/tray_icon.h"

namespace app {

namespace {

constexpr int kIconSize = 48;

constexpr gfx::TColor kSheetColor = gfx::RGB(255, 255, 255);
constexpr gfx::TColor kOutlineColor = gfx::RGB(41, 59, 92);
constexpr gfx::TColor kTopColor = gfx::RGB(26, 92, 184);
constexpr gfx::TColor kRingColor = gfx::RGB(217, 227, 242);
constexpr gfx::TColor kCrossColor = gfx::RGB(219, 28, 36);

// Fills with Colour and draws no outline.
void PlainFill(gfx::TCanvas* Canvas, gfx::TColor Colour) {
  Canvas->Brush()->SetStyle(gfx::bsSolid);
  Canvas->Brush()->SetColor(Colour);
  Canvas->Pen()->SetStyle(gfx::psClear);
}

}  // namespace

void DrawProgramPicture(gfx::TBitmap* Bitmap, int Size) {
  Bitmap->SetSize(Size, Size);
  // Transparent around the page: the shapes below are opaque.
  Bitmap->Image().Clear(0);
  gfx::TCanvas* canvas = Bitmap->Canvas();
  // Whole pixels, so the edges stay sharp at the small sizes.
  const int margin = std::max(1, static_cast<int>(std::lround(Size / 16.0)));
  const int page = Size - 2 * margin;
  const int corner = 2 * std::max(1, static_cast<int>(std::lround(Size / 12.0)));
  const int band = static_cast<int>(std::lround(page * 0.28));
  const int right = margin + page, bottom = margin + page;

  // The sheet; its top is the blue band, rounded with the sheet's corners and squared off
  // where it meets the white.
  PlainFill(canvas, kSheetColor);
  canvas->RoundRect(margin, margin, right, bottom, corner, corner);
  PlainFill(canvas, kTopColor);
  canvas->RoundRect(margin, margin, right, std::min(bottom, margin + band + corner), corner, corner);
  PlainFill(canvas, kSheetColor);
  canvas->FillRect(gfx::TRect{margin, margin + band, right, std::min(bottom - corner / 2, margin + band + corner)});
  // The dark outline over both.
  canvas->Brush()->SetStyle(gfx::bsClear);
  canvas->Pen()->SetStyle(gfx::psSolid);
  canvas->Pen()->SetColor(kOutlineColor);
  canvas->Pen()->SetWidth(std::max(1, Size / 32));
  canvas->RoundRect(margin, margin, right, bottom, corner, corner);
  // Two rings on the top, from 22 px up (smaller, they would blur the band).
  if (Size >= 22) {
    PlainFill(canvas, kRingColor);
    const int ring = std::max(1, static_cast<int>(std::lround(Size / 20.0)));
    const int ringY = margin + static_cast<int>(std::lround(band * 0.45));
    for (const double at : {0.3, 0.7}) {
      const int ringX = margin + static_cast<int>(std::lround(page * at));
      canvas->Ellipse(ringX - ring, ringY - ring, ringX + ring + 1, ringY + ring + 1);
    }
  }
  // The red cross on the sheet.
  const int below = margin + band;
  const int room = bottom - below;
  const int arm = std::max(2, static_cast<int>(std::lround(room * 0.26)));
  const int length = static_cast<int>(std::lround(room * 0.72));
  const int cx = margin + page / 2, cy = below + room / 2;
  PlainFill(canvas, kCrossColor);
  canvas->FillRect(gfx::TRect{cx - arm / 2, cy - length / 2, cx - arm / 2 + arm, cy - length / 2 + length});
  canvas->FillRect(gfx::TRect{cx - length / 2, cy - arm / 2, cx - length / 2 + length, cy - arm / 2 + arm});
}

void SetProgramIcon(ui::TTrayIcon* TrayIcon) {
  rtl::Owned<gfx::TIcon> picture(rtl::Create<gfx::TIcon>());
  DrawProgramPicture(picture->Bitmap(), kIconSize);
  TrayIcon->SetIcon(picture.get());
}

}  // namespace app
