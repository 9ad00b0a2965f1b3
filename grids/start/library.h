#pragma once
// The one start-up of a program that uses the component library: the units of the
// platform, the component library and the grids in their order, then a window system over
// the real (GTK) or the headless back end. Call InitializeLibrary before the first form
// and FinalizeLibrary after the last, on the thread that runs the forms:
//
//   int main() {
//     vd::InitializeLibrary();
//     auto* form = rtl::Create<ui::TForm>(ui::Application());
//     ...
//     ui::Application()->Run();
//     vd::FinalizeLibrary();
//   }
//
// A control made before InitializeLibrary stops the program with a message naming it.

namespace vd {

enum TLibraryDisplay {
  // The GTK back end when there is an X display (DISPLAY) and its module loads, else the
  // headless one (saying why on stderr when a display was named but could not be used).
  ldAuto,
  // The GTK back end, or an rtl::Exception saying why it cannot be had.
  ldGtk,
  // The headless back end: windows paint into images only, nothing shows on a screen.
  ldHeadless
};

// Starts what is not started yet and answers the back end it installed (ldGtk or
// ldHeadless), or ldAuto when a window system was installed already and is kept.
TLibraryDisplay InitializeLibrary(TLibraryDisplay Display = ldAuto);
// Frees the application's forms, takes the window system and the GTK parts away and
// finalises the units, newest first. Nothing of the library may be used after it.
void FinalizeLibrary();

}  // namespace vd
