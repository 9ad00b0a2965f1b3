/*
 * Places and shows the floating drag forms, and draws the move line as two arrowheads joined by a
 * stem. StartShow sets the direction and size, MoveToFor only shifts the window, and Paint draws
 * from the client size and the stored direction. One shared move line is kept in a global pointer,
 * which its own Destroy clears.
 */
#include "components/tools/windows/grid_drag_form.h"

#include <vector>

#include "platform/gfx/canvas.h"

namespace vd {

namespace {

TGridMoveLineVd* g_gridMoveLine = nullptr;

}  // namespace

void TGridDragFormVd::SetAlphaBlendValue(rtl::Byte Value) {
  TPopupInactiveFormVd::SetAlphaBlendValue(Value);
  if (Value != 255) SetAlphaBlend(true);
}

void TGridDragFormVd::MoveToFor(ui::TPoint NewPos) { SetBounds(NewPos.X, NewPos.Y, Width(), Height()); }

void TGridDragFormVd::MoveToFor(ui::TPoint NewPos, int NewWidth, int NewHeight) {
  SetBounds(NewPos.X, NewPos.Y, NewWidth, NewHeight);
}

void TGridDragFormVd::StartShow(ui::TPoint Pos, int Width, int Height) {
  SetBounds(Pos.X, Pos.Y, Width, Height);
  Show();
}

void TGridDragFormVd::StartShow(ui::TPoint Pos, int Height) { StartShow(Pos, Width(), Height); }

void TGridMoveLineVd::Construct() {
  TGridDragFormVd::Construct();
  SetColor(gfx::clWhite);
  // 7 pixels is the width of an arrowhead's base, which Paint counts on across the line.
  SetBounds(Left(), Top(), 7, 7);
  FLineColor = gfx::clRed;
  FIsVert = true;
  // 255 stores full opacity without switching blending on.
  SetAlphaBlendValue(255);
  // White is see-through: only the arrows show.
  SetTransparentColorValue(gfx::clWhite);
  SetTransparentColor(true);
  SetDropShadow(false);
}

void TGridMoveLineVd::Destroy() {
  // The application owns the line and may destroy it first; clearing the pointer lets
  // GetGridMoveLine make a new one and not return a dead one.
  if (g_gridMoveLine == this) g_gridMoveLine = nullptr;
  TGridDragFormVd::Destroy();
}

void TGridMoveLineVd::MoveToFor(ui::TPoint NewPos) {
  TGridDragFormVd::MoveToFor(ui::TPoint(NewPos.X - 3, NewPos.Y - 4));
}

void TGridMoveLineVd::StartShow(ui::TPoint Pos, bool AIsVert, int ALength, TCustomControlVd* Grid) {
  (void)Grid;
  // Paint reads the direction, so it is stored before the window is shown.
  FIsVert = AIsVert;
  // The extra 8 pixels of length hold the two arrowheads of 4 each. A vertical line of length 20
  // at Y 100 gets a window 28 high that starts at 96.
  const ui::TPoint topLeft(Pos.X - 3, Pos.Y - 4);
  if (AIsVert)
    TGridDragFormVd::StartShow(topLeft, 7, ALength + 8);
  else
    TGridDragFormVd::StartShow(topLeft, ALength + 8, 7);
}

void TGridMoveLineVd::Paint() {
  gfx::TCanvas* canvas = Canvas();
  // White would not show as a line colour, since it is the transparent colour.
  canvas->Pen()->SetColor(FLineColor);
  const ui::TRect client = ClientRect();
  const int w = client.Width();
  const int h = client.Height();
  // Each segment is a two-point polyline: its end point stays undrawn.
  auto segment = [canvas](int x0, int y0, int x1, int y1) {
    canvas->Polyline({ui::TPoint(x0, y0), ui::TPoint(x1, y1)});
  };
  if (FIsVert) {
    // Rows 0 to 3 are 7, 5, 3 and 1 pixels wide, an arrowhead pointing down. With a height of 28
    // the stem runs from row 4 to 23, and rows 24 to 27 widen from 1 to 7 again.
    for (int i = 0; i < 4; ++i) segment(i, i, 7 - i, i);
    segment(3, 4, 3, h - 4);
    segment(3, h - 4, 4, h - 4);
    for (int i = 1; i < 4; ++i) segment(3 - i, h - 4 + i, 4 + i, h - 4 + i);
  } else {
    // The same figure with x and y swapped.
    for (int i = 0; i < 4; ++i) segment(i, i, i, 7 - i);
    segment(4, 3, w - 4, 3);
    segment(w - 4, 3, w - 4, 4);
    for (int i = 1; i < 4; ++i) segment(w - 4 + i, 3 - i, w - 4 + i, 4 + i);
  }
}

TGridMoveLineVd* GetGridMoveLine() {
  if (g_gridMoveLine == nullptr) g_gridMoveLine = rtl::Create<TGridMoveLineVd>(ui::Application());
  return g_gridMoveLine;
}

}  // namespace vd
