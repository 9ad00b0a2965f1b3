#pragma once
// What the text calls share: the font a context draws with and drawing on its cairo
// context with glyphs kept readable under mirrored mappings.

#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/types.h"

namespace gfx::text_detail {

// The selected font, or the screen font when the context has none.
const TFontDescription& FontOf(HDC DC);
// Fills the logical rectangle R with Color through the context's transform and clip.
void FillLogicalRect(HDC DC, const TRect& R, COLORREF Color);
// Sets cairo's source to Color.
void SetSourceColor(cairo_t* Cr, COLORREF Color);
// Undoes a reflection in Cr's matrix about the middle of Cell, so glyphs drawn into Cell
// read normally on a mirrored or upside-down mapping and still cover Cell.
void Unreflect(cairo_t* Cr, const TRect& Cell);

}  // namespace gfx::text_detail
