#pragma once
// The data grid's unit: the process-wide default centre every grid starts with, the
// indicator's and the titles' image lists, the font of sort indexes, the keys and colours of
// the incremental search, the shared cell parameters, and the find dialog's and the
// clipboard commands' procedures.

#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/types.h"
#include "platform/rtl/units.h"
#include "platform/rtl/variant.h"
#include "platform/ui/control_types.h"

namespace gfx {
class TFont;
class TCustomImageList;
}  // namespace gfx

namespace rtl {
class TComponent;
}

namespace vd {

class TCustomDBGridVd;
class TColumnVd;
class TDBGridVdCenter;
class TColCellParamsVd;

// The start runs its body once, however often it is entered; the end runs only after a
// start, and a later start builds everything anew. Both live in dbgrid_unit_start.cpp, apart
// from the state below: they make and free the default style and centre, the filter lists'
// shared items and the registrations, and those build on this unit.
void InitDBGridVd();
void FinalizeDBGridVd();
inline constexpr rtl::TUnit DBGridVdUnit{"DBGridVd", &InitDBGridVd, &FinalizeDBGridVd};

// The unit's own shared objects below, made and freed by its start and end: the sort index
// font, the image lists, the two cell parameters, and the keys and colours set to their
// defaults.
void MakeDBGridVdSharedObjects();
void FreeDBGridVdSharedObjects();

// The centre every grid starts attached to (the default style is the style's own,
// centre/dbgrid_style.h); nil outside the unit's life and once freed.
TDBGridVdCenter* DefaultDBGridVdCenter();
// Put in place by the unit; a default that is freed takes itself out.
void SetDefaultDBGridVdCenter(TDBGridVdCenter* Value);

// The small font of the digits beside sort markers: sized to the sort marker bitmap.
// Nil outside the unit's life.
gfx::TFont* SortIndexFont();
// The cell parameters row heights and cell texts are worked out in, one of each for the
// process; nil outside the unit's life.
TColCellParamsVd* RowHeightCellParams();
TColCellParamsVd* TextValueCellParams();

// The indicator's marks, 6 x 11: 0 the current record, 1 editing, 2 inserting, 3 a
// selected record, 4 the current one selected, 5 the current record in a light arrow, 6
// the arrow of the incremental search. Nil outside the unit's life.
gfx::TCustomImageList* IndicatorImages();
// The titles' sort markers and sign: 0 down, 1 up, 2 the drop-down sign, 3 down and 4 up
// in their raised look. Nil outside the unit's life.
gfx::TCustomImageList* SortMarkerImages();
// Draws the incremental search's arrow over IncSearchColor and puts it at image 6, in
// place of the one there; called again after the colour changes.
void BuildIncSearchIndicatorImage();

// The keys of the incremental search, the find dialog, the title filter list and the copy
// from the previous record, and the search's first time-out (milliseconds) and colours;
// set by the unit's start.
extern ui::TShortCut IncSearchShortCut;
extern ui::TShortCut IncSearchNextShortCut;
extern ui::TShortCut IncSearchPrevShortCut;
extern ui::TShortCut SetValueFromPrevRecordShortCut;
extern ui::TShortCut FindDialogShortCut;
extern ui::TShortCut ShowTitleFilterListShortCut;
extern rtl::Integer FirstIncSearchTimeOut;
extern gfx::TColor IncSearchColor;
extern gfx::TColor IncSearchFontColor;

// A filter operand as the list of a filter that looks its values up: an array's elements
// from the low to the high bound, each between single quotes, joined by ","; any other
// value its plain text.
rtl::String GetOperandListTextVd(const rtl::Variant& Value);

// The section a grid's layout is stored under: the component's name, prefixed by each
// owner's name and "." up to the form, and by the form's class name with no separator.
// Empty for nil; a form's own is its class name.
rtl::String GetComponentSectionNameVd(rtl::TComponent* Component);

// The busy cursor, nested: the first start shows it, the matching last stop gives back
// the cursor there was; a stop without start does nothing.
void StartWaitCursorVd();
void StopWaitCursorVd();

// Keeps Left and Top and swaps the width and the height, for titles written upwards.
void TransposeRectVd(gfx::TRect& R);

// A column offered by the find dialog, under its caption.
struct TColumnFieldItemVd {
  rtl::String Caption;
  TColumnVd* Column = nullptr;
};
using TColumnFieldsArrVd = std::vector<TColumnFieldItemVd>;

// The find dialog, set by the unit that provides it; nil while none does, and a grid then
// finds nothing by dialog.
using TFindDialogProcVd = void (*)(TCustomDBGridVd* AGrid, const rtl::String& Text, const rtl::String& ColumnFieldName,
                                   const TColumnFieldsArrVd& ColumnFields, bool Modal);
extern TFindDialogProcVd FindDialogProcVd;

// Cut, copy, paste and delete of a grid's selection (of the whole grid with IsAll), set by
// the unit of the grid's clipboard commands; nil while none does, and the grid's edit
// actions and keys then leave the clipboard alone.
using TGridClipboardProcVd = void (*)(TCustomDBGridVd* Grid, bool IsAll);
extern TGridClipboardProcVd CutGridSelectionToClipboardProcVd;
extern TGridClipboardProcVd CopyGridSelectionToClipboardProcVd;
extern TGridClipboardProcVd PasteGridFromClipboardProcVd;
extern TGridClipboardProcVd DeleteGridSelectionProcVd;

// The custom filter dialog for Column's title filter, which writes the filter's text; True
// when the user accepted it. Set by the unit that provides the dialog; nil while none does,
// and the dialog is then never accepted.
using TExecuteSimpleFilterDialogProcVd = bool (*)(TColumnVd* Column);
extern TExecuteSimpleFilterDialogProcVd ExecuteSimpleFilterDialog;

}  // namespace vd
