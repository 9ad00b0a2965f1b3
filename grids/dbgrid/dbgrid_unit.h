#pragma once
// The data grid's unit: the process-wide default style and centre every grid starts with,
// the font of sort indexes, the shared cell parameters and the find dialog's procedure.

#include <vector>

#include "platform/gfx/types.h"
#include "platform/rtl/units.h"
#include "platform/rtl/variant.h"

namespace gfx {
class TFont;
}

namespace rtl {
class TComponent;
}

namespace vd {

class TCustomDBGridVd;
class TColumnVd;
class TDBGridVdStyle;
class TDBGridVdCenter;
class TColCellParamsVd;

void InitDBGridVd();
void FinalizeDBGridVd();
inline constexpr rtl::TUnit DBGridVdUnit{"DBGridVd", &InitDBGridVd, &FinalizeDBGridVd};

// The defaults every grid starts attached to; nil outside the unit's life and once freed.
TDBGridVdStyle* DefaultDBGridVdStyle();
TDBGridVdCenter* DefaultDBGridVdCenter();
// Put in place by the unit; a default that is freed takes itself out.
void SetDefaultDBGridVdStyle(TDBGridVdStyle* Value);
void SetDefaultDBGridVdCenter(TDBGridVdCenter* Value);

// The small font of the digits beside sort markers: sized to the sort marker bitmap.
// Nil outside the unit's life.
gfx::TFont* SortIndexFont();
// The cell parameters row heights and cell texts are worked out in, one of each for the
// process; nil outside the unit's life.
TColCellParamsVd* RowHeightCellParams();
TColCellParamsVd* TextValueCellParams();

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

// The find dialog, set by the unit that provides it; nil until then, and a grid then finds
// nothing by dialog.
using TFindDialogProcVd = void (*)(TCustomDBGridVd* AGrid, const rtl::String& Text, const rtl::String& ColumnFieldName,
                                   const TColumnFieldsArrVd& ColumnFields, bool Modal);
extern TFindDialogProcVd FindDialogProcVd;

}  // namespace vd
