/*
 * Reports a changed form or form class name through OnChanged; setting the value already held
 * stays silent, so listeners see real changes only.
 */
#include "components/tools/drop_down_call_params.h"

namespace vd {

void TDropDownFormCallParamsVd::SetDropDownForm(ui::TCustomForm* Value) {
  if (FDropDownForm == Value) return;
  FDropDownForm = Value;
  Changed();
}

void TDropDownFormCallParamsVd::SetDropDownFormClassName(const rtl::String& Value) {
  if (FDropDownFormClassName == Value) return;
  FDropDownFormClassName = Value;
  Changed();
}

void TDropDownFormCallParamsVd::Changed() {
  if (FOnChanged) FOnChanged(this);
}

}  // namespace vd
