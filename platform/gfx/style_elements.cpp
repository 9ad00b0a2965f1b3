/*
 * Maps between three ways of naming a themed element: the enumerator, the class, part and state
 * numbers that the styles draw by, and a printable name. One constant table holds a row per
 * element state, and both lookups scan it from the top and hand back a pointer to the matching
 * row. The overload taking a value goes from an enumerator to its numbers, and the overload taking
 * details goes from the numbers back to the enumerator or name. Nothing here changes at run time,
 * so the lookups need no set-up and can be called in any order.
 */
#include "platform/gfx/style_elements.h"

namespace gfx::elements {

namespace {

// Rows follow the field order of TElementEntry: class, enumerator, part, state, name. Each class,
// part and state triple appears once, which keeps the lookup by details unambiguous and lets rows
// be reordered. The state numbers matter to the drawing code: tbCheckBoxCheckedPressed is 7, from
// which CheckState gets 6 / 4 = 1, checked, and CheckSubState gets 6 % 4 + 1 = 3, pressed, so
// check box rows must keep their groups of four. The name repeats the enumerator's spelling as
// text, so renaming an enumerator means editing both.
constexpr TElementEntry kEntries[] = {
    {teButton, tbPushButtonNormal, BP_PUSHBUTTON, 1, u"tbPushButtonNormal"},
    {teButton, tbPushButtonHot, BP_PUSHBUTTON, 2, u"tbPushButtonHot"},
    {teButton, tbPushButtonPressed, BP_PUSHBUTTON, 3, u"tbPushButtonPressed"},
    {teButton, tbPushButtonDisabled, BP_PUSHBUTTON, 4, u"tbPushButtonDisabled"},
    {teButton, tbPushButtonDefaulted, BP_PUSHBUTTON, 5, u"tbPushButtonDefaulted"},
    {teButton, tbCheckBoxUncheckedNormal, BP_CHECKBOX, 1, u"tbCheckBoxUncheckedNormal"},
    {teButton, tbCheckBoxUncheckedHot, BP_CHECKBOX, 2, u"tbCheckBoxUncheckedHot"},
    {teButton, tbCheckBoxUncheckedPressed, BP_CHECKBOX, 3, u"tbCheckBoxUncheckedPressed"},
    {teButton, tbCheckBoxUncheckedDisabled, BP_CHECKBOX, 4, u"tbCheckBoxUncheckedDisabled"},
    {teButton, tbCheckBoxCheckedNormal, BP_CHECKBOX, 5, u"tbCheckBoxCheckedNormal"},
    {teButton, tbCheckBoxCheckedHot, BP_CHECKBOX, 6, u"tbCheckBoxCheckedHot"},
    {teButton, tbCheckBoxCheckedPressed, BP_CHECKBOX, 7, u"tbCheckBoxCheckedPressed"},
    {teButton, tbCheckBoxCheckedDisabled, BP_CHECKBOX, 8, u"tbCheckBoxCheckedDisabled"},
    {teButton, tbCheckBoxMixedNormal, BP_CHECKBOX, 9, u"tbCheckBoxMixedNormal"},
    {teButton, tbCheckBoxMixedHot, BP_CHECKBOX, 10, u"tbCheckBoxMixedHot"},
    {teButton, tbCheckBoxMixedPressed, BP_CHECKBOX, 11, u"tbCheckBoxMixedPressed"},
    {teButton, tbCheckBoxMixedDisabled, BP_CHECKBOX, 12, u"tbCheckBoxMixedDisabled"},

    {teComboBox, tcDropDownButtonNormal, CP_DROPDOWNBUTTON, 1, u"tcDropDownButtonNormal"},
    {teComboBox, tcDropDownButtonHot, CP_DROPDOWNBUTTON, 2, u"tcDropDownButtonHot"},
    {teComboBox, tcDropDownButtonPressed, CP_DROPDOWNBUTTON, 3, u"tcDropDownButtonPressed"},
    {teComboBox, tcDropDownButtonDisabled, CP_DROPDOWNBUTTON, 4, u"tcDropDownButtonDisabled"},

    {teGrid, tgCellNormal, GP_CELL, 1, u"tgCellNormal"},
    {teGrid, tgCellSelected, GP_CELL, 2, u"tgCellSelected"},
    {teGrid, tgFixedCellNormal, GP_FIXEDCELL, 1, u"tgFixedCellNormal"},
    {teGrid, tgFixedCellHot, GP_FIXEDCELL, 2, u"tgFixedCellHot"},
    {teGrid, tgFixedCellPressed, GP_FIXEDCELL, 3, u"tgFixedCellPressed"},
    {teGrid, tgClassicCellNormal, GP_CLASSICCELL, 1, u"tgClassicCellNormal"},
    {teGrid, tgClassicCellSelected, GP_CLASSICCELL, 2, u"tgClassicCellSelected"},
    {teGrid, tgClassicFixedCellNormal, GP_CLASSICFIXEDCELL, 1, u"tgClassicFixedCellNormal"},
    {teGrid, tgClassicFixedCellHot, GP_CLASSICFIXEDCELL, 2, u"tgClassicFixedCellHot"},
    {teGrid, tgClassicFixedCellPressed, GP_CLASSICFIXEDCELL, 3, u"tgClassicFixedCellPressed"},
    {teGrid, tgGradientCellNormal, GP_GRADIENTCELL, 1, u"tgGradientCellNormal"},
    {teGrid, tgGradientCellSelected, GP_GRADIENTCELL, 2, u"tgGradientCellSelected"},
    {teGrid, tgGradientFixedCellNormal, GP_GRADIENTFIXEDCELL, 1, u"tgGradientFixedCellNormal"},
    {teGrid, tgGradientFixedCellHot, GP_GRADIENTFIXEDCELL, 2, u"tgGradientFixedCellHot"},
    {teGrid, tgGradientFixedCellPressed, GP_GRADIENTFIXEDCELL, 3, u"tgGradientFixedCellPressed"},

    {teHeader, thHeaderItemNormal, HP_HEADERITEM, HIS_NORMAL, u"thHeaderItemNormal"},
    {teHeader, thHeaderItemHot, HP_HEADERITEM, HIS_HOT, u"thHeaderItemHot"},
    {teHeader, thHeaderItemPressed, HP_HEADERITEM, HIS_PRESSED, u"thHeaderItemPressed"},
    {teHeader, thHeaderSortArrowSortedUp, HP_HEADERSORTARROW, HSAS_SORTEDUP, u"thHeaderSortArrowSortedUp"},
    {teHeader, thHeaderSortArrowSortedDown, HP_HEADERSORTARROW, HSAS_SORTEDDOWN, u"thHeaderSortArrowSortedDown"},

    {teListView, tlListItemSelected, LVP_LISTITEM, LISS_SELECTED, u"tlListItemSelected"},
    {teListView, tlGroupHeaderCloseSelected, LVP_GROUPHEADER, LVGH_CLOSESELECTED, u"tlGroupHeaderCloseSelected"},
    {teListView, tlGroupHeaderCloseSelectedNotFocused, LVP_GROUPHEADER, LVGH_CLOSESELECTEDNOTFOCUSED,
     u"tlGroupHeaderCloseSelectedNotFocused"},

    {teMonthCal, tmcBackground, MC_BACKGROUND, 1, u"tmcBackground"},
    {teMonthCal, tmcGridCellBackgroundSelected, MC_GRIDCELLBACKGROUND, MCGCB_SELECTED,
     u"tmcGridCellBackgroundSelected"},
    {teMonthCal, tmcGridCellBackgroundHot, MC_GRIDCELLBACKGROUND, MCGCB_HOT, u"tmcGridCellBackgroundHot"},
    {teMonthCal, tmcGridCellBackgroundSelectedHot, MC_GRIDCELLBACKGROUND, MCGCB_SELECTEDHOT,
     u"tmcGridCellBackgroundSelectedHot"},
    {teMonthCal, tmcGridCellBackgroundToday, MC_GRIDCELLBACKGROUND, MCGCB_TODAY, u"tmcGridCellBackgroundToday"},

    {teScrollBar, tsSizeBoxRightAlign, SBP_SIZEBOX, SZB_RIGHTALIGN, u"tsSizeBoxRightAlign"},
    {teScrollBar, tsSizeBoxLeftAlign, SBP_SIZEBOX, SZB_LEFTALIGN, u"tsSizeBoxLeftAlign"},
    {teScrollBar, tsSizeBoxTopRightAlign, SBP_SIZEBOX, SZB_TOPRIGHTALIGN, u"tsSizeBoxTopRightAlign"},
    {teScrollBar, tsSizeBoxTopLeftAlign, SBP_SIZEBOX, SZB_TOPLEFTALIGN, u"tsSizeBoxTopLeftAlign"},

    {teSpin, tsUpNormal, SPNP_UP, 1, u"tsUpNormal"},
    {teSpin, tsUpHot, SPNP_UP, 2, u"tsUpHot"},
    {teSpin, tsUpPressed, SPNP_UP, 3, u"tsUpPressed"},
    {teSpin, tsUpDisabled, SPNP_UP, 4, u"tsUpDisabled"},
    {teSpin, tsDownNormal, SPNP_DOWN, 1, u"tsDownNormal"},
    {teSpin, tsDownHot, SPNP_DOWN, 2, u"tsDownHot"},
    {teSpin, tsDownPressed, SPNP_DOWN, 3, u"tsDownPressed"},
    {teSpin, tsDownDisabled, SPNP_DOWN, 4, u"tsDownDisabled"},

    {teToolBar, ttbButtonNormal, TP_BUTTON, 1, u"ttbButtonNormal"},
    {teToolBar, ttbButtonHot, TP_BUTTON, 2, u"ttbButtonHot"},
    {teToolBar, ttbButtonPressed, TP_BUTTON, 3, u"ttbButtonPressed"},
    {teToolBar, ttbButtonDisabled, TP_BUTTON, 4, u"ttbButtonDisabled"},
    {teToolBar, ttbSplitButtonNormal, TP_SPLITBUTTON, 1, u"ttbSplitButtonNormal"},
    {teToolBar, ttbSplitButtonHot, TP_SPLITBUTTON, 2, u"ttbSplitButtonHot"},
    {teToolBar, ttbSplitButtonPressed, TP_SPLITBUTTON, 3, u"ttbSplitButtonPressed"},
    {teToolBar, ttbSplitButtonDisabled, TP_SPLITBUTTON, 4, u"ttbSplitButtonDisabled"},
    {teToolBar, ttbSeparatorNormal, TP_SEPARATOR, 1, u"ttbSeparatorNormal"},

    {teToolTip, tttCloseNormal, TTP_CLOSE, 1, u"tttCloseNormal"},
    {teToolTip, tttCloseHot, TTP_CLOSE, 2, u"tttCloseHot"},
    {teToolTip, tttClosePressed, TTP_CLOSE, 3, u"tttClosePressed"},

    {teTreeview, ttGlyphClosed, TVP_GLYPH, GLPS_CLOSED, u"ttGlyphClosed"},
    {teTreeview, ttGlyphOpened, TVP_GLYPH, GLPS_OPENED, u"ttGlyphOpened"},

    {teWindow, twSmallCaptionActive, WP_SMALLCAPTION, 1, u"twSmallCaptionActive"},
    {teWindow, twSmallFrameLeftActive, WP_SMALLFRAMELEFT, 1, u"twSmallFrameLeftActive"},
    {teWindow, twSmallFrameRightActive, WP_SMALLFRAMERIGHT, 1, u"twSmallFrameRightActive"},
    {teWindow, twSmallFrameBottomActive, WP_SMALLFRAMEBOTTOM, 1, u"twSmallFrameBottomActive"},
    {teWindow, twSmallCloseButtonNormal, WP_SMALLCLOSEBUTTON, 1, u"twSmallCloseButtonNormal"},
    {teWindow, twSmallCloseButtonHot, WP_SMALLCLOSEBUTTON, 2, u"twSmallCloseButtonHot"},
    {teWindow, twSmallCloseButtonPushed, WP_SMALLCLOSEBUTTON, 3, u"twSmallCloseButtonPushed"},
};

}  // namespace

// Matches on class and value together, because a value is only meaningful within its class. For
// teSpin and tsDownHot the scan stops at the row with part SPNP_DOWN and state 2. The pointer
// leads into the constant table, so it stays valid for the whole run and the caller must not free
// it.
const TElementEntry* Find(TThemedElement Element, int Value) {
  for (const TElementEntry& e : kEntries)
    if (e.Element == Element && e.Value == Value) return &e;
  // A value with no row under that class ends here, so test the result before reading its fields.
  return nullptr;
}

// Compares all three numbers, since parts and states repeat across classes: part 1 with state 2 is
// tbPushButtonHot under teButton, tcDropDownButtonHot under teComboBox and tgCellSelected under
// teGrid. The match is exact, with no fallback to another state of the same part.
const TElementEntry* Find(const TThemedElementDetails& Details) {
  for (const TElementEntry& e : kEntries)
    if (e.Element == Details.Element && e.Part == Details.Part && e.State == Details.State) return &e;
  // Gaps in the numbering also give null: MC_GRIDCELLBACKGROUND has rows for states 1, 2, 3 and 5,
  // so state 4 finds nothing.
  return nullptr;
}

}  // namespace gfx::elements
