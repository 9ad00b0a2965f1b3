// Each unit's body runs once until the unit is finalized, whoever calls it: a second
// initialization finds the unit started and does nothing, and so does a second
// finalization.

#include "components/base/units.h"

#include <utility>

#include "components/base/text_drawing.h"
#include "platform/ui/controls.h"

namespace vd {

namespace {

bool g_voDidVCLStarted = false;

}  // namespace

void InitializeVoDidVCL() {
  if (std::exchange(g_voDidVCLStarted, true)) return;
  ui::NewStyleControls = true;
}

void FinalizeVoDidVCL() {
  if (!std::exchange(g_voDidVCLStarted, false)) return;
  FreeScreenDCCanvasVd();
}

}  // namespace vd
