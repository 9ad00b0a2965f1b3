// DrawEdge: up to two one-pixel layers of three-dimensional border, drawn in logical
// coordinates so a mirrored mapping mirrors the edge with everything else.

#include "platform/gfx/dc.h"

namespace gfx {

namespace {

struct TLayer {
  int TopLeft = -1;  // system colour indices; -1 draws nothing
  int BottomRight = -1;
};

// The outer and inner layers' colours for an edge kind and the flags.
void EdgeColors(unsigned Edge, unsigned Flags, TLayer& Outer, TLayer& Inner) {
  const unsigned outer = Edge & BDR_OUTER, inner = Edge & BDR_INNER;
  if (Flags & BF_MONO) {
    if (outer) Outer = {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
    if (inner) Inner = {COLOR_WINDOW, COLOR_WINDOW};
    return;
  }
  if (Flags & BF_FLAT) {
    if (outer) Outer = {COLOR_BTNSHADOW, COLOR_BTNSHADOW};
    if (inner) Inner = {COLOR_BTNFACE, COLOR_BTNFACE};
    return;
  }
  const bool soft = (Flags & BF_SOFT) != 0;
  if (outer & BDR_RAISEDOUTER)
    Outer = {soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
  else if (outer & BDR_SUNKENOUTER)
    Outer = {soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
  if (inner & BDR_RAISEDINNER)
    Inner = {soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
  else if (inner & BDR_SUNKENINNER)
    Inner = {soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

}  // namespace

bool TDeviceContext::DrawEdge(TRect& R, unsigned Edge, unsigned Flags) {
  Record({.Kind = dkEdge, .Rect = R, .Flags = static_cast<rtl::Integer>(Edge | (Flags << 16))});
  TLayer outer, inner;
  EdgeColors(Edge, Flags, outer, inner);
  TRect r = R;
  for (const TLayer& layer : {outer, inner}) {
    if (layer.TopLeft < 0 || r.IsEmpty()) continue;
    const COLORREF lt = GetSysColor(layer.TopLeft), rb = GetSysColor(layer.BottomRight);
    // The top-left colour goes first, so the bottom-right one owns the two corners where
    // they meet, as the classic edge looks.
    if (Flags & BF_TOP) FillLogicalRect({r.Left, r.Top, r.Right, r.Top + 1}, lt);
    if (Flags & BF_LEFT) FillLogicalRect({r.Left, r.Top, r.Left + 1, r.Bottom}, lt);
    if (Flags & BF_BOTTOM) FillLogicalRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, rb);
    if (Flags & BF_RIGHT) FillLogicalRect({r.Right - 1, r.Top, r.Right, r.Bottom}, rb);
    if (Flags & BF_LEFT) ++r.Left;
    if (Flags & BF_TOP) ++r.Top;
    if (Flags & BF_RIGHT) --r.Right;
    if (Flags & BF_BOTTOM) --r.Bottom;
  }
  if (Flags & BF_MIDDLE) FillLogicalRect(r, GetSysColor((Flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
  if (Flags & BF_ADJUST) R = r;
  return true;
}

}  // namespace gfx
