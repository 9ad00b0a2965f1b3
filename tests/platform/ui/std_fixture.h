#pragma once
// The fixture of the standard control tests: a shown form to place the controls on (so
// keys reach the focused control through the application's loop and dialog keys reach
// the form), screen points of a control for injected mouse input, and an event record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "tests/platform/ui/app_fixture.h"

// The default font's line is 13 pixels high under the fixed text engine: a list's row.
constexpr int Row = 13;

class TStdTest : public TAppTest {
 protected:
  TStdTest() {
    Form = MakeForm(100, 100, 400, 300);
    Form->Show();
  }

  template <class T>
  T* Make(int Left, int Top, int Width, int Height, ui::TWinControl* Parent = nullptr) {
    T* control = rtl::Create<T>(Owner);
    control->SetParent(Parent != nullptr ? Parent : Form);
    control->SetBounds(Left, Top, Width, Height);
    return control;
  }

  // Appends Name to Events each time the event fires.
  ui::TNotifyEvent Record(const char* Name) {
    return [this, Name](rtl::TObject*) { Events.push_back(Name); };
  }

  // A point of a control's client area (windowed or graphic) on the screen.
  static gfx::TPoint At(ui::TControl* Control, int X, int Y) { return Control->ClientToScreen(gfx::TPoint{X, Y}); }

  ui::TForm* Form = nullptr;
  std::vector<std::string> Events;
};
