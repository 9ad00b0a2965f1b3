#include "components/tools/windows/hint_window.h"

#include "platform/gfx/font.h"
#include "platform/gfx/text.h"

namespace vd {

void THintWindowVd::ActivateHintData(gfx::TRect Rect, const rtl::String& Hint, void* Data) {
  if (Data != nullptr) Font()->Assign(static_cast<gfx::TFont*>(Data));
  ui::THintWindow::ActivateHintData(Rect, Hint, Data);
}

gfx::TRect THintWindowVd::CalcHintRect(int MaxWidth, const rtl::String& Hint, void* Data) {
  // The framework measures in the window's font, so the data's font goes there; the
  // activation that follows takes the same font anyway.
  if (Data != nullptr) Font()->Assign(static_cast<gfx::TFont*>(Data));
  Font()->SetColor(gfx::clWindowText);
  return ui::THintWindow::CalcHintRect(MaxWidth, Hint, Data);
}

void THintWindowVd::Paint() {
  gfx::TRect r = ClientRect();
  // The background is the hint colour, as the framework's hint window has it.
  Canvas()->Brush()->SetColor(Color());
  Canvas()->Brush()->SetStyle(gfx::bsSolid);
  Canvas()->FillRect(r);
  r.Left += 2;
  r.Top += 2;
  Canvas()->SetFont(Font());
  Canvas()->Brush()->SetStyle(gfx::bsClear);
  unsigned format = gfx::DT_WORDBREAK | gfx::DT_NOPREFIX;
  if (UseRightToLeftReading()) format |= gfx::DT_RTLREADING;
  gfx::DrawText(Canvas()->Handle(), Caption(), r, format);
}

}  // namespace vd
