#pragma once
// What a column's footer shows; the columns ask it of their footers without the footers'
// classes.

#include "platform/rtl/published.h"

namespace vd {

enum TFooterValueType { fvtNon, fvtSum, fvtAvg, fvtCount, fvtFieldValue, fvtStaticText };
RTL_ENUM_INFO(TFooterValueType, fvtNon, fvtSum, fvtAvg, fvtCount, fvtFieldValue, fvtStaticText)

}  // namespace vd
