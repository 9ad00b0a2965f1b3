#pragma once
// What the data grid's title and row geometry shares with its users: the grid's mouse state,
// which title-press tracking reads, and the events of row heights and title buttons.

#include "platform/rtl/event.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace vd {

class TColumnVd;

// The data grid's mouse state, kept beside the base grid's own.
enum TDBGridVdState {
  dgsNormal,
  dgsRowSelecting,
  dgsColSelecting,
  dgsRectSelecting,
  dgsPosTracing,
  dgsTitleDown,
  dgsColSizing,
  dgsRowMoving,
  dgsTitleFilterButtonDown,
  dgsGroupPanelTitleMoving,
  dgsGroupPanelTitleDown
};

// The height of the current record's row, which the handler may change.
using TGetRowHeightEventVd = rtl::Event<void(rtl::TObject* Sender, rtl::Integer& RowHeight)>;
using TDBGridVdTitleBtnClickEvent = rtl::Event<void(rtl::TObject* Sender, rtl::Integer ACol, TColumnVd* Column)>;
// Whether the title button of a column may be pressed.
using TDBGridVdCheckTitleBtnEvent =
    rtl::Event<void(rtl::TObject* Sender, rtl::Integer ACol, TColumnVd* Column, bool& Enabled)>;

}  // namespace vd
