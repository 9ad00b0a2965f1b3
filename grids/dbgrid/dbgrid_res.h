#pragma once
// The grid tools' shared pictures and the one-item menu of the navigator's aggregation
// field. The glyphs are drawn in code when the tools unit starts: 10 x 10 and 12 x 12, each
// with a greyed list for disabled buttons, and the classic look's lists beside the themed
// ones. Every list holds 18 glyphs: the ten navigator buttons in their order, the clear
// cross at 10, light versions of the insert and edit glyphs at 15 and 16 (the indicator's
// under a dark custom style) and the filtered-column funnel at 17; 11 to 14 are blank.

#include "grids/dbgrid/paint/tool_glyph_lists.h"
#include "platform/gfx/types.h"
#include "platform/rtl/component.h"
#include "platform/rtl/units.h"

namespace gfx {
class TCanvas;
}

namespace ui {
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace vd {

// Where the glyphs the grid's painting reads stand in the lists.
inline constexpr rtl::Integer DBGridResInsertMark = 4;
inline constexpr rtl::Integer DBGridResEditMark = 6;
inline constexpr rtl::Integer DBGridResClearCross = 10;
inline constexpr rtl::Integer DBGridResInsertMarkStyled = 15;
inline constexpr rtl::Integer DBGridResEditMarkStyled = 16;
inline constexpr rtl::Integer DBGridResFilteredColumn = 17;
inline constexpr rtl::Integer DBGridResGlyphCount = 18;

class TDBGridVdRes : public TToolGlyphListsVd {
  RTL_CLASS(TDBGridVdRes, TToolGlyphListsVd)
 public:
  explicit TDBGridVdRes(rtl::TComponent* AOwner) : TToolGlyphListsVd(AOwner) {}
  void Construct() override;

  // Puts the hint of the copy item on the clipboard: whoever pops the menu up writes the
  // text to copy there first.
  void Copy1Click(rtl::TObject* Sender);

  [[nodiscard]] ui::TPopupMenu* PopupMenu1() const { return FPopupMenu1; }
  [[nodiscard]] ui::TMenuItem* Copy1() const { return FCopy1; }

 private:
  ui::TPopupMenu* FPopupMenu1 = nullptr;
  ui::TMenuItem* FCopy1 = nullptr;
};

// A solid triangle pointing left or right (moving back and forth), drawn into the Size x
// Size square at (X, Y). The clearing cross is the search strip's (search_panel_res.h).
void DrawToolArrowGlyphVd(gfx::TCanvas* Canvas, int X, int Y, int Size, bool Right, gfx::TColor Colour);

// Nil outside the tools unit's life.
TDBGridVdRes* DBGridVdRes();
// The tools unit's start makes the one instance and its end frees it.
void MakeDBGridVdRes();
void FreeDBGridVdRes();

void InitDBGridVdToolCtrls();
void FinalizeDBGridVdToolCtrls();
inline constexpr rtl::TUnit DBGridVdToolCtrlsUnit{"DBGridVdToolCtrls", &InitDBGridVdToolCtrls,
                                                  &FinalizeDBGridVdToolCtrls};

}  // namespace vd
