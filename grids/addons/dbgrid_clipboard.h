#pragma once
// The data grid's cut, copy, paste and delete. A copy puts the selection (or the whole
// grid) on the clipboard in six formats at once, from plain text to the typed interchange
// format grids exchange values in; a paste takes the richest of those it knows; a delete
// removes the selected records or clears the selected cells after asking. The unit's start
// registers the formats and hands the four commands to the grid's layer.

#include "platform/rtl/types.h"
#include "platform/rtl/units.h"

namespace rtl {
class TStream;
}

namespace vd {

class TCustomDBGridVd;

// The registered clipboard formats "VCLDBIF", "Csv" and "Rich Text Format"; 0 before the
// unit's start.
extern rtl::Word CF_VCLDBIF;
extern rtl::Word CF_CSV;
extern rtl::Word CF_RTF;

// The whole stream as a block under Format. The clipboard stays open around the put, so
// several puts inside one opening replace the clipboard's contents once.
void PutStreamOnClipboard(rtl::Word Format, rtl::TStream* Stream);
// The whole block under Format, bytes after the data's own terminator included; nothing
// when the format is absent.
void ReadClipboardToStream(rtl::Word Format, rtl::TStream* Stream);

// IsCopyAll copies every record with the visible columns, whatever the selection.
void CopyGridSelectionToClipboard(TCustomDBGridVd* Grid, bool IsCopyAll);
// IsPasteAll imports from the first record and the first visible column on.
void PasteGridFromClipboard(TCustomDBGridVd* Grid, bool IsPasteAll);
void CutGridSelectionToClipboard(TCustomDBGridVd* Grid, bool IsCutAll);
// Record selections and the whole grid lose their records; rectangles and columns have
// their cells cleared.
void DeleteGridSelection(TCustomDBGridVd* Grid, bool IsDeleteAll);

void InitDBGridVdImpExp();
void FinalizeDBGridVdImpExp();
inline constexpr rtl::TUnit DBGridVdImpExpUnit{"DBGridVdImpExp", &InitDBGridVdImpExp, &FinalizeDBGridVdImpExp};

}  // namespace vd
