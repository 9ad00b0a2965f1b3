#include "components/edit/db_edit/db_edit.h"
#include "grids/dbgrid/creation_steps.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"

namespace vd {

void TCustomDBGridVd::TCreationStepsVd::AttachStyle() {
  G.FStyle = DefaultDBGridVdStyle();
  if (G.FStyle != nullptr)
    G.FStyle->AddChangeNotification(&G);
  else
    G.DrawStyleChanged();
}

void TCustomDBGridVd::TCreationStepsVd::DetachStyle() {
  if (G.FStyle == nullptr) return;
  G.FStyle->RemoveChangeNotification(&G);
  G.FStyle = nullptr;
}

void TCustomDBGridVd::SetStyle(TDBGridVdStyle* Value) {
  if (Value == FStyle) return;
  if (FStyle != nullptr) FStyle->RemoveChangeNotification(this);
  FStyle = Value;
  if (FStyle != nullptr) {
    FStyle->AddChangeNotification(this);
    return;
  }
  TDBGridVdStyle* fallback = DefaultDBGridVdStyle();
  if (fallback == nullptr) {
    DrawStyleChanged();
    return;
  }
  FStyle = fallback;
  FStyle->AddChangeNotification(this);
}

}  // namespace vd
