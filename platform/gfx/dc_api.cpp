// The classic call shapes over TDeviceContext: a null context fails as the classic calls
// do, answering zero or false.

#include "platform/gfx/dc.h"

namespace gfx {

// Free functions that take a context handle, check the pointers they are given and hand the work
// to the matching member of the context; apart from a few locals they hold no state of their own.
// Where the member's result is not passed back, success means only that the call was made, not
// that a pixel changed. The setters with a Previous argument copy the old value out before they
// overwrite it. The failure value varies with the kind of answer, so that it stands apart from
// ordinary results: 0 or false, 0xFFFFFFFF for colours and layouts, ERROR or -1 for clipping.
int FillRect(HDC DC, const TRect& R, HBRUSH Brush) {
  if (DC == nullptr || Brush == nullptr) return 0;
  DC->FillRect(R, Brush->Data());
  return 1;
}

int FrameRect(HDC DC, const TRect& R, HBRUSH Brush) {
  if (DC == nullptr || Brush == nullptr) return 0;
  DC->FrameRect(R, Brush->Data());
  return 1;
}

bool Rectangle(HDC DC, int Left, int Top, int Right, int Bottom) {
  if (DC == nullptr) return false;
  DC->Rectangle(Left, Top, Right, Bottom);
  return true;
}

bool RoundRect(HDC DC, int Left, int Top, int Right, int Bottom, int Width, int Height) {
  if (DC == nullptr) return false;
  DC->RoundRect(Left, Top, Right, Bottom, Width, Height);
  return true;
}

bool Ellipse(HDC DC, int Left, int Top, int Right, int Bottom) {
  if (DC == nullptr) return false;
  DC->Ellipse(Left, Top, Right, Bottom);
  return true;
}

bool Polygon(HDC DC, const TPoint* Points, int Count) {
  // A single point is refused here: Count 1 answers false and the context is never called.
  if (DC == nullptr || Points == nullptr || Count < 2) return false;
  DC->Polygon(Points, Count);
  return true;
}

bool Polyline(HDC DC, const TPoint* Points, int Count) {
  if (DC == nullptr || Points == nullptr || Count < 2) return false;
  DC->Polyline(Points, Count);
  return true;
}

bool PolyPolyline(HDC DC, const TPoint* Points, const DWORD* Counts, int Lines) {
  // Only the pointers are checked; Lines and the entries of Counts reach the context as given.
  if (DC == nullptr || Points == nullptr || Counts == nullptr) return false;
  DC->PolyPolyline(Points, Counts, Lines);
  return true;
}

bool MoveToEx(HDC DC, int X, int Y, TPoint* Previous) {
  if (DC == nullptr) return false;
  // Must run before MoveTo, which replaces the position: moving from (3, 4) to (10, 20) hands back
  // (3, 4). Callers with no use for the old position pass null.
  if (Previous != nullptr) *Previous = DC->PenPos();
  DC->MoveTo(X, Y);
  return true;
}

bool LineTo(HDC DC, int X, int Y) {
  if (DC == nullptr) return false;
  DC->LineTo(X, Y);
  return true;
}

bool DrawFocusRect(HDC DC, const TRect& R) {
  if (DC == nullptr) return false;
  DC->DrawFocusRect(R);
  return true;
}

bool DrawEdge(HDC DC, TRect& R, unsigned Edge, unsigned Flags) { return DC != nullptr && DC->DrawEdge(R, Edge, Flags); }

// The failure value cannot be mistaken for a colour: white is 0x00FFFFFF, with the top byte clear.
COLORREF GetPixel(HDC DC, int X, int Y) { return DC != nullptr ? DC->GetPixel(X, Y) : 0xFFFFFFFF; }

COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color) {
  return DC != nullptr ? DC->SetPixel(X, Y, Color) : 0xFFFFFFFF;
}

bool PatBlt(HDC DC, int X, int Y, int Width, int Height, DWORD Rop) {
  // The context runs this as a BitBlt with no source, so an operation that needs source pixels
  // draws nothing, though the answer is still true.
  if (DC == nullptr) return false;
  DC->PatBlt(X, Y, Width, Height, Rop);
  return true;
}

bool BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc, DWORD Rop) {
  // Source is not tested because operations such as a pattern fill work without one. When Rop does
  // need it, the context finds it null and returns before drawing.
  if (Dest == nullptr) return false;
  Dest->BitBlt(X, Y, Width, Height, Source, XSrc, YSrc, Rop);
  return true;
}

bool StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc, int WidthSrc,
                int HeightSrc, DWORD Rop) {
  // Negative extents are allowed and count back from the starting pixel inclusive: X = 10 with
  // Width = -4 covers columns 7 to 10 when the mapping is one to one.
  if (Dest == nullptr) return false;
  Dest->StretchBlt(X, Y, Width, Height, Source, XSrc, YSrc, WidthSrc, HeightSrc, Rop);
  return true;
}

bool AlphaBlend(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc, int WidthSrc,
                int HeightSrc, BLENDFUNCTION Blend) {
  // Unlike the other transfers, a blend reads its source whatever the arguments, so both contexts
  // are required. Zero or negative extents draw nothing and still answer true.
  if (Dest == nullptr || Source == nullptr) return false;
  Dest->AlphaBlend(X, Y, Width, Height, Source, XSrc, YSrc, WidthSrc, HeightSrc, Blend);
  return true;
}

int SetBkMode(HDC DC, int Mode) { return DC != nullptr ? DC->SetBkMode(Mode) : 0; }
int GetBkMode(HDC DC) { return DC != nullptr ? DC->BkMode() : 0; }
COLORREF SetBkColor(HDC DC, COLORREF Color) { return DC != nullptr ? DC->SetBkColor(Color) : 0xFFFFFFFF; }
COLORREF GetBkColor(HDC DC) { return DC != nullptr ? DC->BkColor() : 0xFFFFFFFF; }
COLORREF SetTextColor(HDC DC, COLORREF Color) { return DC != nullptr ? DC->SetTextColor(Color) : 0xFFFFFFFF; }
COLORREF GetTextColor(HDC DC) { return DC != nullptr ? DC->TextColor() : 0xFFFFFFFF; }
int SetROP2(HDC DC, int Mode) { return DC != nullptr ? DC->SetROP2(Mode) : 0; }
int GetROP2(HDC DC) { return DC != nullptr ? DC->ROP2() : 0; }
int SetPolyFillMode(HDC DC, int Mode) { return DC != nullptr ? DC->SetPolyFillMode(Mode) : 0; }
int SetStretchBltMode(HDC DC, int Mode) { return DC != nullptr ? DC->SetStretchBltMode(Mode) : 0; }

bool SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Previous) {
  if (DC == nullptr) return false;
  if (Previous != nullptr) *Previous = DC->BrushOrg();
  DC->SetBrushOrg({X, Y});
  return true;
}

COLORREF GetNearestColor(HDC DC, COLORREF Color) {
  // Past this check the context plays no part: the match is made from Color alone, without
  // consulting the context's own settings.
  if (DC == nullptr) return 0xFFFFFFFF;
  return NearestDeviceColor(Color);
}

int GetDeviceCaps(HDC DC, int Index) { return DC != nullptr ? DC->GetDeviceCaps(Index) : 0; }

// A null Region is passed on, not refused, since in the classic call it has a meaning of its own:
// remove the clip region.
int SelectClipRgn(HDC DC, HRGN Region) { return DC != nullptr ? DC->SelectClipRgn(Region) : ERROR; }

int ExtSelectClipRgn(HDC DC, HRGN Region, int Mode) {
  return DC != nullptr ? DC->ExtSelectClipRgn(Region, Mode) : ERROR;
}

int GetClipRgn(HDC DC, HRGN Region) {
  // Failure is -1 here because 0 is a regular answer of the classic call, for a context without a
  // clip region. Region is dereferenced below, so it has to be checked too.
  if (DC == nullptr || Region == nullptr) return -1;
  return DC->GetClipRgn(*Region);
}

int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
  return DC != nullptr ? DC->IntersectClipRect(Left, Top, Right, Bottom) : ERROR;
}

int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
  return DC != nullptr ? DC->ExcludeClipRect(Left, Top, Right, Bottom) : ERROR;
}

int OffsetClipRgn(HDC DC, int dx, int dy) { return DC != nullptr ? DC->OffsetClipRgn(dx, dy) : ERROR; }
bool RectVisible(HDC DC, const TRect& R) { return DC != nullptr && DC->RectVisible(R); }
bool PtVisible(HDC DC, int X, int Y) { return DC != nullptr && DC->PtVisible(X, Y); }

int GetClipBox(HDC DC, TRect& R) {
  if (DC == nullptr) return ERROR;
  return DC->GetClipBox(R);
}

int SaveDC(HDC DC) { return DC != nullptr ? DC->SaveDC() : 0; }
bool RestoreDC(HDC DC, int Saved) { return DC != nullptr && DC->RestoreDC(Saved); }

int SetMapMode(HDC DC, int Mode) { return DC != nullptr ? DC->SetMapMode(Mode) : 0; }
int GetMapMode(HDC DC) { return DC != nullptr ? DC->MapMode() : 0; }

bool SetWindowOrgEx(HDC DC, int X, int Y, TPoint* Previous) {
  if (DC == nullptr) return false;
  if (Previous != nullptr) *Previous = DC->WindowOrg();
  DC->SetWindowOrg({X, Y});
  return true;
}

bool SetWindowExtEx(HDC DC, int X, int Y, TSize* Previous) {
  if (DC == nullptr) return false;
  if (Previous != nullptr) *Previous = DC->WindowExt();
  // The context may refuse the extent, so its own answer is returned; Previous has been filled by
  // then even if that answer is false.
  return DC->SetWindowExt({X, Y});
}

bool SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Previous) {
  if (DC == nullptr) return false;
  if (Previous != nullptr) *Previous = DC->ViewportOrg();
  DC->SetViewportOrg({X, Y});
  return true;
}

bool SetViewportExtEx(HDC DC, int X, int Y, TSize* Previous) {
  if (DC == nullptr) return false;
  if (Previous != nullptr) *Previous = DC->ViewportExt();
  return DC->SetViewportExt({X, Y});
}

bool OffsetWindowOrgEx(HDC DC, int X, int Y, TPoint* Previous) {
  if (DC == nullptr) return false;
  // The context takes an absolute origin, so the old one is read first and the offset added: (10,
  // 20) moved by (5, -3) becomes (15, 17), and Previous receives (10, 20).
  const TPoint org = DC->WindowOrg();
  if (Previous != nullptr) *Previous = org;
  DC->SetWindowOrg({org.X + X, org.Y + Y});
  return true;
}

bool OffsetViewportOrgEx(HDC DC, int X, int Y, TPoint* Previous) {
  if (DC == nullptr) return false;
  const TPoint org = DC->ViewportOrg();
  if (Previous != nullptr) *Previous = org;
  DC->SetViewportOrg({org.X + X, org.Y + Y});
  return true;
}

bool GetWindowOrgEx(HDC DC, TPoint* Point) {
  // The pointer is the only way out for the result, so null fails here, whereas a null Previous in
  // the setters is simply skipped.
  if (DC == nullptr || Point == nullptr) return false;
  *Point = DC->WindowOrg();
  return true;
}

bool GetWindowExtEx(HDC DC, TSize* Size) {
  if (DC == nullptr || Size == nullptr) return false;
  *Size = DC->WindowExt();
  return true;
}

bool GetViewportOrgEx(HDC DC, TPoint* Point) {
  if (DC == nullptr || Point == nullptr) return false;
  *Point = DC->ViewportOrg();
  return true;
}

bool GetViewportExtEx(HDC DC, TSize* Size) {
  if (DC == nullptr || Size == nullptr) return false;
  *Size = DC->ViewportExt();
  return true;
}

bool LPtoDP(HDC DC, TPoint* Points, int Count) {
  if (DC == nullptr || Points == nullptr) return false;
  // Each point is converted in place, overwriting the caller's array. A Count of zero or less
  // changes nothing and still succeeds.
  for (int i = 0; i < Count; ++i) Points[i] = DC->LPtoDP(Points[i]);
  return true;
}

bool DPtoLP(HDC DC, TPoint* Points, int Count) {
  if (DC == nullptr || Points == nullptr) return false;
  for (int i = 0; i < Count; ++i) Points[i] = DC->DPtoLP(Points[i]);
  return true;
}

// Zero is the ordinary left-to-right layout, so it cannot signal failure.
DWORD SetLayout(HDC DC, DWORD Layout) { return DC != nullptr ? DC->SetLayout(Layout) : 0xFFFFFFFF; }
DWORD GetLayout(HDC DC) { return DC != nullptr ? DC->Layout() : 0xFFFFFFFF; }
int SetGraphicsMode(HDC DC, int Mode) { return DC != nullptr ? DC->SetGraphicsMode(Mode) : 0; }
int GetGraphicsMode(HDC DC) { return DC != nullptr ? DC->GraphicsMode() : 0; }

bool SetWorldTransform(HDC DC, const XFORM* Transform) {
  return DC != nullptr && Transform != nullptr && DC->SetWorldTransform(*Transform);
}

bool ModifyWorldTransform(HDC DC, const XFORM* Transform, int Mode) {
  // Transform may be null and goes on as a pointer, because the classic identity mode ignores the
  // matrix; SetWorldTransform dereferences its own and must refuse null.
  return DC != nullptr && DC->ModifyWorldTransform(Transform, Mode);
}

bool GetWorldTransform(HDC DC, XFORM* Transform) {
  if (DC == nullptr || Transform == nullptr) return false;
  *Transform = DC->WorldTransform();
  return true;
}

}  // namespace gfx
