#pragma once
// The grouping's events that a grouping level and the grid both answer.

#include "platform/rtl/event.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace vd {

class TCustomDBGridVd;
class TDBGridVdDataGroupLevelVd;
class TGroupDataTreeNodeVd;

// The level's own answers: the key of the record being read, the text of a key, the text of
// a group row. Each comes after the grid's and may replace it.
using TDBGridVdGroupGetKeyValueEvent =
    rtl::Event<void(TCustomDBGridVd* Sender, TDBGridVdDataGroupLevelVd* GroupLevel, rtl::Variant& KeyValue)>;
using TDBGridVdGroupGetKeyValueAsTextEvent =
    rtl::Event<void(TCustomDBGridVd* Sender, TGroupDataTreeNodeVd* GroupDataTreeNode, const rtl::Variant& KeyValue,
                    rtl::String& KeyValueAsText)>;
using TDBGridVdGroupGetRowTextEvent =
    rtl::Event<void(TCustomDBGridVd* Sender, TGroupDataTreeNodeVd* GroupDataTreeNode, rtl::String& GroupRowText)>;

}  // namespace vd
