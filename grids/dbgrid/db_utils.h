#pragma once
// The data grid utilities' unit: the classless filter routines (the title filter's parser and
// the filter texts live beside it) and the process-wide state they own — the dataset-feature
// registry (grids/axis/dataset_features.h), which lives from this unit's start-up to its
// shut-down, and the text hooks the grids' searches go through, so that an application may
// put a comparison of its own (a normaliser, another collation) under every search at once.

#include "components/tools/text/text_search.h"
#include "grids/axis/locate_text.h"
#include "platform/rtl/types.h"
#include "platform/rtl/units.h"

namespace vd {

class TCustomDBGridVd;

void InitDBUtilsVd();
void FinalizeDBUtilsVd();
inline constexpr rtl::TUnit DBUtilsVdUnit{"DBUtilsVd", &InitDBUtilsVd, &FinalizeDBUtilsVd};

// The 1-based position of SubStr in S at or after Offset; 0 when absent.
using TTextPosHookVd = rtl::Integer (*)(const rtl::String& SubStr, const rtl::String& S, rtl::Integer Offset);
// Below 0, 0 or above 0 as S1 orders before, with or after S2.
using TTextCompareHookVd = rtl::Integer (*)(const rtl::String& S1, const rtl::String& S2);
// The text as the searches and comparisons should see it.
using TTextPrepareHookVd = rtl::String (*)(const rtl::String& S);

// Set to the standard routines below at start-up and emptied at shut-down. The word search
// is the components' TextSearchHookVd, installed and emptied with them.
extern TTextPosHookVd TextPosHookVd;
extern TTextCompareHookVd TextCompareHookVd;
// Empty after start-up: the standard routines then take the texts as they are.
extern TTextPrepareHookVd TextPrepareHookVd;

// The standard routines. Each passes both texts through TextPrepareHookVd first when it is
// set.
// The plain position search (Pos).
rtl::Integer DefaultTextPosVd(const rtl::String& SubStr, const rtl::String& S, rtl::Integer Offset);
// The components' substring search with its word delimiters (FindSubstringVd).
rtl::Integer DefaultTextSearchVd(const rtl::String& SubStr, const rtl::String& S, bool IgnoreCase, bool WholeWords,
                                 rtl::Integer StartPos);
// The locale's case-insensitive comparison (AnsiCompareText).
rtl::Integer DefaultTextCompareVd(const rtl::String& S1, const rtl::String& S2);

// Finds the next cell of Grid that holds Text (or that CheckCellHit accepts, which then
// decides alone) and moves there: record and found column. The walk goes column by column
// with ltoAllFieldsVd, else record by record in the current column (or FieldName's column),
// inside the selection with ltoInsideSelectionVd, and wraps once. Esc, any key or TimeOut
// milliseconds (0: none) stop it as the options ask. Without a hit the grid goes back to
// where it was and the answer is False; nothing moves when there is nothing to search. A
// FieldName no column shows raises before anything moves.
bool LocateTextInGrid(TCustomDBGridVd* Grid, const rtl::String& FieldName, const rtl::String& Text,
                      TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction, TLocateTextMatchingVd Matching,
                      rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& CheckCellHit);

}  // namespace vd
