#pragma once
// The kinds of selection the data grid allows, and its event for a row the selected rows
// gain or lose.

#include "platform/db/dataset.h"
#include "platform/rtl/event.h"
#include "platform/rtl/list.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"

namespace vd {

class TCustomDBGridVd;

enum TDBGridVdSelectionType { gstRecordBookmarks, gstRectangle, gstColumns, gstAll, gstNon };
RTL_ENUM_INFO(TDBGridVdSelectionType, gstRecordBookmarks, gstRectangle, gstColumns, gstAll, gstNon)
using TDBGridVdAllowedSelections = rtl::Set<TDBGridVdSelectionType>;

using TDBGridSelectedRowsItemChangedVd =
    rtl::Event<void(TCustomDBGridVd* Sender, const db::TBookmark& Item, rtl::TListNotification Action)>;

}  // namespace vd
