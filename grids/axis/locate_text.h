#pragma once
// How a text search over a grid's cells is asked for: its options, its direction, how a cell
// text has to match, for a tree dataset which nodes it looks at, and a caller's own cell test.

#include "platform/rtl/event.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"

namespace vd {

enum TLocateTextOptionVd {
  ltoCaseInsensitiveVd,
  ltoAllFieldsVd,
  ltoMatchFormatVd,
  ltoIgnoteCurrentPosVd,
  ltoStopOnEscapeVd,
  ltoInsideSelectionVd,
  ltoRestartAfterLastHitVd,
  ltoWholeWordsVd,
  ltoStopKeyMessageVd
};
RTL_ENUM_INFO(TLocateTextOptionVd, ltoCaseInsensitiveVd, ltoAllFieldsVd, ltoMatchFormatVd, ltoIgnoteCurrentPosVd,
              ltoStopOnEscapeVd, ltoInsideSelectionVd, ltoRestartAfterLastHitVd, ltoWholeWordsVd, ltoStopKeyMessageVd)
using TLocateTextOptionsVd = rtl::Set<TLocateTextOptionVd>;

enum TLocateTextDirectionVd { ltdUpVd, ltdDownVd, ltdAllVd };
RTL_ENUM_INFO(TLocateTextDirectionVd, ltdUpVd, ltdDownVd, ltdAllVd)

enum TLocateTextMatchingVd { ltmAnyPartVd, ltmWholeVd, ltmFromBegingVd };
RTL_ENUM_INFO(TLocateTextMatchingVd, ltmAnyPartVd, ltmWholeVd, ltmFromBegingVd)

enum TLocateTextTreeFindRangeVd { lttInAllNodesVd, lttInExpandedNodesVd, lttInCurrentLevelVd, lttInCurrentNodeVd };
RTL_ENUM_INFO(TLocateTextTreeFindRangeVd, lttInAllNodesVd, lttInExpandedNodesVd, lttInCurrentLevelVd,
              lttInCurrentNodeVd)

class TColumnVd;

// A caller's own cell test: Accept comes in False and says whether the current record's cell
// in Column is a hit.
using TCheckColumnValueAcceptEventVd = rtl::Event<void(TColumnVd* Column, bool& Accept)>;

}  // namespace vd
