// TCustomDBEditVd: its side of the caption label.

#include <algorithm>

#include "components/edit/db_edit/db_edit.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/text_engine.h"

namespace vd {

// Without a data link or a field, the component's name stands in as the caption.
rtl::String TCustomDBEditVd::GetLabelCaption() {
  const db::TField* field = FDataLink != nullptr ? Field() : nullptr;
  return field != nullptr ? field->DisplayName() : Name();
}

// With a text height of 13 and a border of 1, an edged new-style control gives 1 + 2 + 13 = 16. In
// the old style, with a system font height of 16, it is 4 + 13 / 4 + 13 = 20.
int ControlTextBaselineVd(gfx::TFont* Font, bool Edged) {
  const int textHeight = gfx::CurrentTextEngine().Metrics(Font->Description()).tmHeight;
  const int border = gfx::GetSystemMetrics(gfx::SM_CYBORDER);
  if (ui::NewStyleControls) return (Edged ? 1 : 0) + 2 * border + textHeight;
  gfx::TFont systemFont;
  const int systemHeight = gfx::CurrentTextEngine().Metrics(systemFont.Description()).tmHeight;
  return 4 * border + std::min(systemHeight, textHeight) / 4 + textHeight;
}

int TCustomDBEditVd::GetTextBaseline() { return ControlTextBaselineVd(Font(), Ctl3D() && !FFlat); }

void TCustomDBEditVd::AdjustLabelBounds() { PlaceControlLabelVd(FControlLabel, FControlLabelLocation); }

// During loading the label stays put, as the properties it depends on may not all be read yet.
void TCustomDBEditVd::LabelLocationChanged() {
  if (!ComponentState().Contains(rtl::csLoading)) AdjustLabelBounds();
}

}  // namespace vd
