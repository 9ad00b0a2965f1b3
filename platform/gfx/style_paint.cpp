#include "platform/gfx/style_paint.h"

#include <algorithm>

namespace gfx::paint {

void FillSolid(HDC DC, const TRect& R, COLORREF Color) {
  TBrushData brush;
  brush.Color = Color & 0xFFFFFF;
  DC->FillRect(R, brush);
}

void FrameSolid(HDC DC, const TRect& R, COLORREF Color) {
  TBrushData brush;
  brush.Color = Color & 0xFFFFFF;
  DC->FrameRect(R, brush);
}

void DrawArrow(HDC DC, const TRect& Area, TArrowDirection Direction, int Rows, COLORREF Color) {
  if (Rows < 1) return;
  const int base = 2 * Rows - 1;
  const bool vertical = Direction == adUp || Direction == adDown;
  const int w = vertical ? base : Rows, h = vertical ? Rows : base;
  const int left = Area.Left + (Area.Width() - w) / 2, top = Area.Top + (Area.Height() - h) / 2;
  // Line i from the tip: 2i + 1 pixels, indented Rows - 1 - i from the base's ends.
  for (int i = 0; i < Rows; ++i) {
    const int indent = Rows - 1 - i;
    switch (Direction) {
      case adUp:
        FillSolid(DC, {left + indent, top + i, left + base - indent, top + i + 1}, Color);
        break;
      case adDown:
        FillSolid(DC, {left + indent, top + indent, left + base - indent, top + indent + 1}, Color);
        break;
      case adLeft:
        FillSolid(DC, {left + i, top + indent, left + i + 1, top + base - indent}, Color);
        break;
      case adRight:
        FillSolid(DC, {left + indent, top + indent, left + indent + 1, top + base - indent}, Color);
        break;
    }
  }
}

int ArrowRowsFor(const TRect& R) {
  const int inner = std::min(R.Width(), R.Height()) - 4;
  return std::max(1, (inner + 1) / 3);
}

void DrawCheckMark(HDC DC, const TRect& Box, const TRect& Clip, COLORREF Color) {
  // Seven columns three pixels tall, falling to the third column and rising after it.
  constexpr int kDrop[7] = {2, 3, 4, 3, 2, 1, 0};
  const int left = Box.Left + (Box.Width() - 7) / 2, top = Box.Top + (Box.Height() - 7) / 2;
  for (int c = 0; c < 7; ++c) {
    TRect r{left + c, top + kDrop[c], left + c + 1, top + kDrop[c] + 3};
    TRect inside;
    if (IntersectRect(inside, r, Clip)) FillSolid(DC, inside, Color);
  }
}

void DrawCross(HDC DC, const TRect& Area, int Size, COLORREF Color) {
  if (Size < 1) return;
  const int left = Area.Left + (Area.Width() - (Size + 1)) / 2, top = Area.Top + (Area.Height() - Size) / 2;
  for (int i = 0; i < Size; ++i) {
    FillSolid(DC, {left + i, top + i, left + i + 2, top + i + 1}, Color);
    FillSolid(DC, {left + Size - 1 - i, top + i, left + Size + 1 - i, top + i + 1}, Color);
  }
}

void DrawGripRidges(HDC DC, const TRect& R, bool Left, bool Top, COLORREF Light, COLORREF Shadow) {
  const int side = std::min(R.Width(), R.Height());
  const int ridges = std::min(3, side / 4);
  // Diagonal d holds the pixels d steps from the corner pixel; each ridge is two shadow
  // diagonals with a light one on the side away from the corner.
  for (int d = 1; d < 4 * ridges; ++d) {
    const int m = d % 4;
    if (m == 0) continue;
    const COLORREF color = m == 3 ? Light : Shadow;
    for (int dx = 0; dx <= d; ++dx) {
      const int dy = d - dx;
      const int x = Left ? R.Left + dx : R.Right - 1 - dx;
      const int y = Top ? R.Top + dy : R.Bottom - 1 - dy;
      FillSolid(DC, {x, y, x + 1, y + 1}, color);
    }
  }
}

}  // namespace gfx::paint
