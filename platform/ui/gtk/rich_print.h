#pragma once
// Printing on the real display: GTK's print dialog answers the window system's
// "PrintDialog" requests, and the rich edit's Print runs GTK's print operation with what
// that dialog chose (GTK's own dialog first when none was accepted just before), the
// document laid out in points on the chosen page size within its margins. A print that
// cannot be carried out (nothing to print, no page in the range chosen, the operation
// failing) raises rtl::Exception with the reason; cancelling GTK's own dialog does not.

namespace ui::gtk {

void InstallPrinting();
void RemovePrinting();

}  // namespace ui::gtk
