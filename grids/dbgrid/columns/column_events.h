#pragma once
// The column events the grid answers as well: a column's handler runs after the grid's
// handler of the same name, so both name one type.

#include "platform/rtl/event.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;
class TGridDataGroupFooterColumnItemVd;
class TGridDataGroupFooterVd;
class TGroupDataTreeNodeVd;

// A handler that filled Items sets Processed; the grid and the centre name the same type.
using TDBGridVdFillSTFilterListValuesEvent =
    rtl::Event<void(TCustomDBGridVd* Sender, TColumnVd* Column, rtl::TStrings* Items, bool& Processed)>;

// The footer-value events of the grouping footers, on the column and on the grid: a handler
// that sets Processed takes the aggregation of FooterColumnItem over from the grouping.
using TGridDataGroupFooterItemAggregateValueEvent =
    rtl::Event<void(TCustomDBGridVd* Grid, TColumnVd* Column, TGridDataGroupFooterVd* GroupFooter,
                    TGridDataGroupFooterColumnItemVd* FooterColumnItem, rtl::Variant& AValue,
                    TGroupDataTreeNodeVd* Node, bool& Processed)>;
using TGridDataGroupFooterItemFinalizeValueEvent =
    rtl::Event<void(TCustomDBGridVd* Grid, TColumnVd* Column, TGridDataGroupFooterVd* GroupFooter,
                    TGridDataGroupFooterColumnItemVd* FooterColumnItem, rtl::Variant& AValue, bool& Processed)>;
// The grouping hands the value over read-only; the handler gives the text.
using TGridDataGroupFooterItemToDisplayTextEvent =
    rtl::Event<void(TCustomDBGridVd* Grid, TColumnVd* Column, TGridDataGroupFooterVd* GroupFooter,
                    TGridDataGroupFooterColumnItemVd* FooterColumnItem, const rtl::Variant& AValue,
                    rtl::String& DisplayValue, bool& Processed)>;

}  // namespace vd
