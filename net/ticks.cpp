#include "net/helpers.h"
#include "platform/rtl/clock.h"

namespace net {

Cardinal TickCountMs() { return rtl::TickCountMs(); }

Cardinal TickSpan(Cardinal TickOld, Cardinal TickNew) {
  if (TickOld == TickNew) return 0;
  if (TickNew < TickOld) {
    // Shifting both by half the range makes a wrap from the top half into the bottom half
    // an ordinary forward step; a real step back stays backward and gives the distance.
    constexpr Cardinal Half = 0x80000000u;
    TickOld += Half;
    TickNew += Half;
  }
  return TickNew >= TickOld ? TickNew - TickOld : TickOld - TickNew;
}

}  // namespace net
