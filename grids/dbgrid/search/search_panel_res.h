#pragma once
// The search strips' small pictures: the buttons' glyphs at 10 x 10 and 12 x 12, each with a
// greyed list for the disabled look, drawn in code when the search-panel unit starts. One
// instance lives for that unit's life.

#include "platform/gfx/canvas.h"
#include "grids/dbgrid/paint/tool_glyph_lists.h"

namespace vd {

// Where each glyph stands in every list; 0 to 9 stay blank (a button made with index 9 shows
// nothing until its state gives it one of these).
inline constexpr rtl::Integer SearchPanelResCancelFilter = 10;
inline constexpr rtl::Integer SearchPanelResFindNext = 11;
inline constexpr rtl::Integer SearchPanelResFindPrev = 12;
inline constexpr rtl::Integer SearchPanelResOptions = 13;
inline constexpr rtl::Integer SearchPanelResApplyFilter = 14;

class TSearchPanelRes : public TToolGlyphListsVd {
  RTL_CLASS(TSearchPanelRes, TToolGlyphListsVd)
 public:
  explicit TSearchPanelRes(rtl::TComponent* AOwner) : TToolGlyphListsVd(AOwner) {}
  void Construct() override;
};

// Nil outside the search-panel unit's life.
TSearchPanelRes* SearchPanelRes();
void MakeSearchPanelRes();
void FreeSearchPanelRes();

// The tool windows' clearing cross, a Size x Size glyph with its top left at (X, Y); the grid
// resources draw their clear-search cross with it too.
void DrawToolCrossGlyphVd(gfx::TCanvas* Canvas, int X, int Y, int Size, gfx::TColor Colour);

}  // namespace vd
