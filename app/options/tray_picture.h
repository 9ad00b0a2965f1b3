#pragma once
// The program's own picture for the tray: a calendar page (a blue top with two rings over
// a white sheet) with a clinic's red cross on it, so the icon is told apart from others in
// the notification area. Drawn for the size asked (16, 22, 24, 32, 48 px as trays use),
// transparent around the page.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphic.h"
#include "platform/ui/tray_icon.h"

namespace app {

// Bitmap becomes Size x Size pixels holding the picture.
void DrawProgramPicture(gfx::TBitmap* Bitmap, int Size);
// Gives the tray icon the picture at the largest size; the tray scales it as it needs.
void SetProgramIcon(ui::TTrayIcon* TrayIcon);

}  // namespace app
