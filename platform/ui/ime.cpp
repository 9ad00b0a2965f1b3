/*
 * Gives the input method setters empty bodies, so calls change nothing.
 */
#include "platform/ui/controls.h"

namespace ui {

void SetImeName(const TImeName&) {}

void SetImeMode(HWND, TImeMode) {}

}  // namespace ui
