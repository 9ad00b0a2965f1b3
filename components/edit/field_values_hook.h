#pragma once
// The process-wide hook through which an edit asks for the values its field holds, to offer
// them in its list of recent texts. The dataset-feature registry that knows how to list a
// field's values belongs to the grid library, which fills the hook at its start-up; left
// empty, an edit offers no values of its field.

#include "platform/db/fields.h"
#include "platform/rtl/string_list.h"

namespace vd {

// Adds the values of Field, as texts, to Items; Field is bound and its dataset open.
using TFillFieldValuesHookVd = void (*)(db::TField* Field, rtl::TStrings* Items);
extern TFillFieldValuesHookVd FillFieldValuesHookVd;

}  // namespace vd
