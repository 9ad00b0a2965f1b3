#pragma once
// The dataset navigator's buttons, and the grid's hook that may answer one before the
// navigator acts.

#include "platform/rtl/event.h"
#include "platform/rtl/object.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"

namespace vd {

enum TNavigateBtnVd {
  nbFirstVd,
  nbPriorVd,
  nbNextVd,
  nbLastVd,
  nbInsertVd,
  nbDeleteVd,
  nbEditVd,
  nbPostVd,
  nbCancelVd,
  nbRefreshVd
};
RTL_ENUM_INFO(TNavigateBtnVd, nbFirstVd, nbPriorVd, nbNextVd, nbLastVd, nbInsertVd, nbDeleteVd, nbEditVd, nbPostVd,
              nbCancelVd, nbRefreshVd)
using TNavButtonSetVd = rtl::Set<TNavigateBtnVd>;
inline constexpr int kNavigateBtnCountVd = nbRefreshVd + 1;
inline const TNavButtonSetVd AllNavButtonsVd{nbFirstVd, nbPriorVd,  nbNextVd,   nbLastVd,   nbInsertVd,
                                             nbDeleteVd, nbEditVd, nbPostVd, nbCancelVd, nbRefreshVd};

// The grid's answer to a navigator button, asked before the navigator acts; Processed stops
// the navigator's own action.
using TDBGridVdNavigatorPanelButtonClickEvent =
    rtl::Event<void(rtl::TObject* Sender, TNavigateBtnVd AButton, bool& Processed)>;

}  // namespace vd
