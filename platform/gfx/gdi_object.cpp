/*
 * Deletes an object through its virtual destructor unless null or stock.
 */
#include "platform/gfx/gdi_object.h"

namespace gfx {

bool DeleteObject(HGDIOBJ Object) {
  if (Object == nullptr || Object->Stock()) return false;
  delete Object;
  return true;
}

}  // namespace gfx
