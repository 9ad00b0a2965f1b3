// What is on screen, made from the backing images: a top-level window's image over a
// background with its window region, colour key and constant alpha, and the screen from
// every shown top-level window, bottom to top, over the desktop colour. The caret is
// drawn inverted into the window that owns it while it shows, as the screen shows it.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/gfx/color.h"
#include "platform/gfx/surface.h"
#include "platform/win/backend.h"
#include "platform/win/internal.h"

namespace win {

namespace {

using gfx::RGN_AND;
using gfx::TRegion;

rtl::Cardinal OpaqueFromColorRef(COLORREF Color) {
  return 0xFF000000u | ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF);
}

int Scale(int Value, int By) { return (Value * By + 127) / 255; }

// The caret's pixels in the top-level window's image, when the caret shows there.
TRegion CaretArea(const TWindowRecord* TopLevel) {
  const TInputState& input = System().Input;
  if (input.CaretOwner == 0 || input.CaretHideCount != 0) return {};
  TWindowRecord* owner = FindWindowRecord(input.CaretOwner);
  if (owner == nullptr || TopLevelOf(owner) != TopLevel) return {};
  const TPoint origin = ClientOriginInTopLevel(owner);
  TRegion caret(input.CaretRect);
  caret.Offset(origin.X, origin.Y);
  return TRegion::Combine(caret, VisibleAreaInTopLevel(owner, false, (owner->Style & WS_CLIPCHILDREN) != 0), RGN_AND);
}

// Blends the top-level window's image onto Dest (opaque) with its image origin at At.
void ComposeOnto(gfx::TSurface& Dest, TWindowRecord* TopLevel, TPoint At) {
  if (!TopLevel->Paint.Image || TopLevel->Paint.Image->Width() != std::max(TopLevel->Rect.Width(), 0) ||
      TopLevel->Paint.Image->Height() != std::max(TopLevel->Rect.Height(), 0))
    SizeBackingImage(TopLevel);
  const gfx::TSurface& image = *TopLevel->Paint.Image;
  image.Flush();
  Dest.Flush();

  const bool layered = (TopLevel->ExStyle & WS_EX_LAYERED) != 0;
  const bool keyed = layered && (TopLevel->LayeredFlags & LWA_COLORKEY) != 0;
  const int alpha = layered && (TopLevel->LayeredFlags & LWA_ALPHA) != 0 ? TopLevel->LayeredAlpha : 255;
  const rtl::Cardinal key = OpaqueFromColorRef(TopLevel->LayeredKey) & 0xFFFFFF;

  // The pixels that show: the image within Dest, cut to the window region.
  TRegion shown(TRect{0, 0, image.Width(), image.Height()});
  shown = TRegion::Combine(shown, TRegion(TRect{-At.X, -At.Y, Dest.Width() - At.X, Dest.Height() - At.Y}), RGN_AND);
  if (TopLevel->Region) shown = TRegion::Combine(shown, *TopLevel->Region, RGN_AND);
  const TRegion caret = CaretArea(TopLevel);
  const TRect caretBox = caret.IsEmpty() ? TRect{} : caret.Box();
  // An opaque pixel covers what is under it: a window's opaque runs are copied as they are,
  // and only what is translucent, keyed or under the caret is blended pixel by pixel.
  const bool plain = !keyed && alpha == 255;

  for (const TRect& r : shown.Rects())
    for (int y = r.Top; y < r.Bottom; ++y) {
      const auto* source = reinterpret_cast<const rtl::Cardinal*>(image.ScanLine(y));
      auto* dest = reinterpret_cast<rtl::Cardinal*>(Dest.ScanLine(y + At.Y));
      const bool caretRow = y >= caretBox.Top && y < caretBox.Bottom;
      for (int x = r.Left; x < r.Right; ++x) {
        const rtl::Cardinal s = source[x];
        if (plain && !caretRow && (s >> 24) == 0xFF) {
          int end = x + 1;
          while (end < r.Right && (source[end] >> 24) == 0xFF) ++end;
          std::memcpy(dest + x + At.X, source + x, static_cast<std::size_t>(end - x) * sizeof(rtl::Cardinal));
          x = end - 1;
          continue;
        }
        int a = static_cast<int>(s >> 24);
        int red = static_cast<int>((s >> 16) & 0xFF);
        int green = static_cast<int>((s >> 8) & 0xFF);
        int blue = static_cast<int>(s & 0xFF);
        if (caretRow && caret.Contains(x, y)) {
          // Inverted, premultiplied: a channel c of alpha a becomes a - c.
          red = a - red;
          green = a - green;
          blue = a - blue;
        }
        if (keyed && a != 0) {
          const auto plain = [a](int c) { return static_cast<rtl::Cardinal>(std::min(255, (c * 255 + a / 2) / a)); };
          if (((plain(red) << 16) | (plain(green) << 8) | plain(blue)) == key) continue;
        }
        if (alpha != 255) {
          a = Scale(a, alpha);
          red = Scale(red, alpha);
          green = Scale(green, alpha);
          blue = Scale(blue, alpha);
        }
        const rtl::Cardinal d = dest[x + At.X];
        const int keep = 255 - a;
        const auto over = [keep](int c, rtl::Cardinal under) {
          return static_cast<rtl::Cardinal>(std::min(255, c + Scale(static_cast<int>(under & 0xFF), keep)));
        };
        dest[x + At.X] = 0xFF000000u | (over(red, d >> 16) << 16) | (over(green, d >> 8) << 8) | over(blue, d);
      }
    }
  Dest.MarkDirty();
}

bool OnScreen(const TWindowRecord* TopLevel) {
  return !TopLevel->MessageOnly && !TopLevel->Minimized && (TopLevel->Style & WS_VISIBLE) != 0;
}

}  // namespace

const gfx::TSurface* WindowImage(HWND TopLevel) {
  TWindowRecord* window = FindWindowRecord(TopLevel);
  if (window == nullptr || window->Parent != 0) return nullptr;
  if (!window->Paint.Image) SizeBackingImage(window);
  return window->Paint.Image.get();
}

std::unique_ptr<gfx::TSurface> ComposeWindow(HWND TopLevel, COLORREF Background) {
  TWindowRecord* window = FindWindowRecord(TopLevel);
  if (window == nullptr || window->Parent != 0) return nullptr;
  auto result = std::make_unique<gfx::TSurface>(std::min(window->Rect.Width(), gfx::TSurface::kMaxSide),
                                                std::min(window->Rect.Height(), gfx::TSurface::kMaxSide));
  result->Clear(OpaqueFromColorRef(Background));
  ComposeOnto(*result, window, {0, 0});
  return result;
}

std::unique_ptr<gfx::TSurface> ComposeScreen(const TRect& Area) {
  auto result = std::make_unique<gfx::TSurface>(Area.Width(), Area.Height());
  result->Clear(OpaqueFromColorRef(gfx::GetSysColor(gfx::COLOR_BACKGROUND)));
  const std::vector<HWND> tops = System().TopLevels;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    TWindowRecord* top = FindWindowRecord(*it);
    if (top == nullptr || !OnScreen(top)) continue;
    ComposeOnto(*result, top, {top->Rect.Left - Area.Left, top->Rect.Top - Area.Top});
  }
  return result;
}

}  // namespace win
