// What every example of the data grid shares: its command line, the library's start-up and
// shut-down around the example's form, and, without a screen, the picture of the form's
// first paint and a run of the steps a user would take, each checked.
//
//   <example>                                 a window on the X display (DISPLAY), until closed
//   <example> --headless --snapshot first.png no screen: saves the first paint, then takes the
//                                             example's steps and says whether each did its part
#pragma once

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "vd/grids/start/library.h"
#include "vd/platform/gfx/png_writer.h"
#include "vd/platform/ui/controls.h"
#include "vd/platform/ui/forms.h"
#include "vd/platform/win/backend.h"
#include "vd/platform/win/keys.h"
#include "vd/platform/win/paint.h"
#include "vd/platform/win/styles.h"

namespace example {

// The steps a user would take on the form, each answering whether it did what it should.
// Folder is where the first paint went, for the files a step writes.
using TSteps = std::function<bool(ui::TForm* Form, const std::string& Folder)>;

// What a step that fails says.
inline bool Fail(const char* Text) {
  std::fprintf(stderr, "example: %s\n", Text);
  return false;
}

// [first-paint]
// The form as painted, into a PNG file: the messages waiting are handled, everything is
// painted now, and the screen's image is cut to the form.
inline bool SaveFirstPaint(ui::TForm* Form, const std::string& Path) {
  ui::Application()->ProcessMessages();
  win::RedrawWindow(Form->Handle(), nullptr, 0, win::RDW_INVALIDATE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
  std::unique_ptr<gfx::TSurface> image = win::ComposeScreen(Form->BoundsRect());
  std::string error = "nothing was painted";
  if (image && gfx::SavePngFile(*image, Path, error)) return true;
  std::fprintf(stderr, "example: cannot save %s: %s\n", Path.c_str(), error.c_str());
  return false;
}
// [end]

// The input a user gives, delivered as the window system delivers a real mouse and keyboard's,
// so it takes the same way through the controls on either back end.
inline void ClickAt(ui::TControl* Control, gfx::TPoint Client) {
  const gfx::TPoint screen = Control->ClientToScreen(Client);
  win::DeliverMouseMove(screen);
  win::DeliverMouseButton(win::mkLeft, true, screen);
  win::DeliverMouseButton(win::mkLeft, false, screen);
  ui::Application()->ProcessMessages();
}

inline void PressKey(win::WORD VirtualKey) {
  win::DeliverKey(VirtualKey, true);
  win::DeliverKey(VirtualKey, false);
  ui::Application()->ProcessMessages();
}

inline void TypeText(const std::u16string& Text) {
  for (char16_t ch : Text) win::DeliverChar(ch);
  ui::Application()->ProcessMessages();
}

// [start-up]
// The library starts before the first form and ends after the last, on the thread that runs
// the forms. InitializeLibrary answers the back end it installed: GTK on an X display,
// headless (windows that paint into images only) without one or when asked for.
inline int Run(int argc, char** argv, const std::function<ui::TForm*()>& MakeForm, const TSteps& Steps = {}) {
  vd::TLibraryDisplay display = vd::ldAuto;
  std::string snapshot;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      display = vd::ldHeadless;
    } else if (std::strcmp(argv[i], "--snapshot") == 0 && i + 1 < argc) {
      snapshot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--headless] [--snapshot FILE.png]\n", argv[0]);
      return 2;
    }
  }

  int code = 0;
  try {
    display = vd::InitializeLibrary(display);
    ui::TForm* form = MakeForm();  // the application's first form is its main form
    form->Show();
    if (!snapshot.empty()) {
      // Nobody can close a form without a screen: the program does its work and ends.
      const std::size_t slash = snapshot.rfind('/');
      const std::string folder = slash == std::string::npos ? "." : snapshot.substr(0, slash);
      code = SaveFirstPaint(form, snapshot) && (!Steps || Steps(form, folder)) ? 0 : 1;
    } else if (display == vd::ldHeadless) {
      std::fprintf(stderr, "%s: no display to show the form on (give --snapshot FILE.png)\n", argv[0]);
    } else {
      ui::Application()->Run();  // returns when the main form is closed
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    code = 1;
  }
  vd::FinalizeLibrary();  // frees the forms and everything they own, then the window system
  return code;
}
// [end]

}  // namespace example
