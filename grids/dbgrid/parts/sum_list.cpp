#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/sum_list.h"

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/search_panel.h"

namespace vd {

// Work at design time is allowed so that a designed grid shows its sums; the list stays
// inactive until the user turns it on.
void TDBGridVdSumList::Construct() {
  TDBSumListProducer::Construct();
  SetDesignTimeWork(true);
  SetActive(false);
}

bool TDBGridVdSumList::OwnerDesigning() const {
  return Owner() != nullptr && Owner()->ComponentState().Contains(rtl::csDesigning);
}

// A designed form must not have its dataset's handlers replaced, or they would be written to
// the form file as the list's.
void TDBGridVdSumList::SetDataSetEvents() {
  if (OwnerDesigning()) {
    SetEventsOverloaded(true);
    return;
  }
  TDBSumListProducer::SetDataSetEvents();
}

void TDBGridVdSumList::RestoreDataSetEvents() {
  if (OwnerDesigning()) {
    SetEventsOverloaded(false);
    return;
  }
  TDBSumListProducer::RestoreDataSetEvents();
}

// A grid still being read would sum over columns it has not got yet.
// The recalculation is a step over the grid's data: a handler of it that takes the data away
// ends it, and the footer shows no sums rather than those of the data that went.
void TDBGridVdSumList::RecalcAll() {
  if (Owner() == nullptr || Owner()->ComponentState().Contains(rtl::csLoading)) return;
  auto* grid = dynamic_cast<TCustomDBGridVd*>(Owner());
  if (grid == nullptr) return;
  grid->DataSteps().Run([this] { TDBSumListProducer::RecalcAll(); },
                        [this, grid] {
                          ClearSumValues();
                          Changing = false;
                          if (grid->HandleAllocated()) grid->Invalidate();
                        });
}

}  // namespace vd
