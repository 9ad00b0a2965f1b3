#pragma once
// The table behind the element enumerations: each element's class, part, state and name,
// and the parts' meanings the styles draw by.

#include "platform/gfx/style.h"

namespace gfx::elements {

// Parts, by class (the platform theme's numbers; the grid's are this layer's own).
constexpr int BP_PUSHBUTTON = 1;
constexpr int BP_CHECKBOX = 3;
constexpr int CP_DROPDOWNBUTTON = 1;
constexpr int GP_CELL = 1;
constexpr int GP_FIXEDCELL = 2;
constexpr int GP_CLASSICCELL = 3;
constexpr int GP_CLASSICFIXEDCELL = 4;
constexpr int GP_GRADIENTCELL = 5;
constexpr int GP_GRADIENTFIXEDCELL = 6;
constexpr int LVP_LISTITEM = 1;
constexpr int LVP_GROUPHEADER = 6;
constexpr int MC_BACKGROUND = 1;
constexpr int MC_GRIDCELLBACKGROUND = 3;
constexpr int SBP_SIZEBOX = 10;
constexpr int SPNP_UP = 1;
constexpr int SPNP_DOWN = 2;
constexpr int TP_BUTTON = 1;
constexpr int TP_SPLITBUTTON = 3;
constexpr int TP_SEPARATOR = 5;
constexpr int TTP_CLOSE = 5;
constexpr int WP_SMALLCAPTION = 2;
constexpr int WP_SMALLFRAMELEFT = 10;
constexpr int WP_SMALLFRAMERIGHT = 11;
constexpr int WP_SMALLFRAMEBOTTOM = 12;
constexpr int WP_SMALLCLOSEBUTTON = 19;

// The common states of buttons and arrows: 1 normal, 2 hot, 3 pressed, 4 disabled.
constexpr int kNormal = 1;
constexpr int kHot = 2;
constexpr int kPressed = 3;
constexpr int kDisabled = 4;

// Check box states 1..12: unchecked, checked, mixed, each normal, hot, pressed, disabled.
constexpr int CheckState(int State) { return State < 1 ? 0 : (State - 1) / 4; }  // 0, 1, 2
constexpr int CheckSubState(int State) { return State < 1 ? 0 : (State - 1) % 4 + 1; }

// Size box states.
constexpr int SZB_RIGHTALIGN = 1;
constexpr int SZB_LEFTALIGN = 2;
constexpr int SZB_TOPRIGHTALIGN = 3;
constexpr int SZB_TOPLEFTALIGN = 4;

// Month calendar cell states.
constexpr int MCGCB_SELECTED = 1;
constexpr int MCGCB_HOT = 2;
constexpr int MCGCB_SELECTEDHOT = 3;
constexpr int MCGCB_TODAY = 5;

// List view item states.
constexpr int LISS_SELECTED = 3;

// List view group header states.
constexpr int LVGH_CLOSESELECTED = 11;
constexpr int LVGH_CLOSESELECTEDNOTFOCUSED = 13;

struct TElementEntry {
  TThemedElement Element;
  int Value;  // the enumerator
  int Part;
  int State;
  const char16_t* Name;
};

// The entry of an enumerator, or null.
const TElementEntry* Find(TThemedElement Element, int Value);
// The entry of a class, part and state, or null.
const TElementEntry* Find(const TThemedElementDetails& Details);

}  // namespace gfx::elements
