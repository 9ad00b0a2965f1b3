/*
 * Loads cursors by resource name, turning a zero handle into an exception, and registers them in
 * the screen's table by a linear search for a slot still showing the default shape.
 */
#include "components/base/cursors.h"

#include "platform/rtl/exceptions.h"
#include "platform/ui/screen.h"
#include "platform/win/cursor.h"

namespace vd {

namespace {

constexpr int kLastCursorSlot = 32767;

}  // namespace

win::HCURSOR LoadCursorVd(win::HINSTANCE Instance, const rtl::String& Name) {
  const win::HCURSOR cursor = win::LoadCursor(Instance, Name);
  if (cursor == 0) throw rtl::EOutOfResources(u"Cannot load cursor resource");
  return cursor;
}

int LoadRegisterCursorVd(const rtl::String& Name) {
  ui::TScreen* screen = ui::Screen();
  const win::HCURSOR defaultShape = screen->Cursors(ui::crDefault);
  for (int slot = 1; slot <= kLastCursorSlot; ++slot) {
    if (screen->Cursors(slot) != defaultShape) continue;
    // The load runs before the slot is written, so a failed one leaves the table unchanged.
    screen->SetCursors(slot, LoadCursorVd(0, Name));
    return slot;
  }
  throw rtl::Exception(u"LoadRegisterCursorVd could not register cursor - \"" + Name + u"\"");
}

}  // namespace vd
