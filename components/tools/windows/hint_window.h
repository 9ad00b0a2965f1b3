#pragma once
// The hint window of the data grid's cell hints: it shows its hint in the font the hint
// data carries.

#include "platform/ui/hint_window.h"

namespace vd {

class THintWindowVd : public ui::THintWindow {
  RTL_CLASS(THintWindowVd, ui::THintWindow)
 public:
  using ui::THintWindow::THintWindow;
  // AData is the gfx::TFont to show the hint in.
  void ActivateHintData(gfx::TRect Rect, const rtl::String& Hint, void* Data) override;
  gfx::TRect CalcHintRect(int MaxWidth, const rtl::String& Hint, void* Data) override;

 protected:
  void Paint() override;
};

}  // namespace vd
