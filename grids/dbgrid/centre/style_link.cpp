#include "components/edit/db_edit/db_edit.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"

namespace vd {

void TCustomDBGridVd::AttachStyle() {
  FStyle = DefaultDBGridVdStyle();
  if (FStyle != nullptr)
    FStyle->AddChangeNotification(this);
  else
    DrawStyleChanged();
}

void TCustomDBGridVd::DetachStyle() {
  if (FStyle == nullptr) return;
  FStyle->RemoveChangeNotification(this);
  FStyle = nullptr;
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
