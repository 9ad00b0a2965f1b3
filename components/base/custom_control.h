#pragma once
// The common base of the library's self-painted windowed controls (calendar views, the
// calculator, the size grip, the image control, the base grid).

#include "platform/ui/controls.h"

namespace vd {

// The component library's base of windowed controls that paint themselves.
class TCustomControlVd : public ui::TCustomControl {
  RTL_CLASS(TCustomControlVd, ui::TCustomControl)
 public:
  explicit TCustomControlVd(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
};

}  // namespace vd
