#pragma once
// The fixture of the forms, application, screen, dialog and timer tests: a fresh headless
// window system, an owner for the test's forms, and the process-wide application put
// back as it was (its events and the forms it owns) before the window system goes.

#include <gtest/gtest.h>

#include "platform/rtl/component.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/headless/headless.h"
#include "platform/win/position.h"
#include "platform/win/window.h"

// A focusable child control.
class TBox : public ui::TCustomControl {
 public:
  explicit TBox(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  void Construct() override {
    ui::TCustomControl::Construct();
    SetTabStop(true);
  }
};

inline TBox* AddBox(ui::TWinControl* Parent, int Left) {
  auto* box = rtl::Create<TBox>(Parent);
  box->SetParent(Parent);
  box->SetBounds(Left, 10, 40, 20);
  return box;
}

class TAppTest : public ::testing::Test {
 protected:
  TAppTest() : Owner(rtl::Create<rtl::TComponent>(nullptr)) {}

  ~TAppTest() override {
    rtl::Free(Owner);
    ui::TApplication* app = ui::Application();
    while (app->ComponentCount() > 0) rtl::Free(app->Components(app->ComponentCount() - 1));
    app->SetOnActivate(nullptr);
    app->SetOnDeactivate(nullptr);
    app->SetOnMinimize(nullptr);
    app->SetOnRestore(nullptr);
    app->SetOnException(nullptr);
    app->SetOnIdle(nullptr);
    app->SetOnMessage(nullptr);
    app->SetOnShortCut(nullptr);
    app->SetShowMainForm(true);
  }

  // A form owned by the test, freed at its end unless freed before.
  template <class T = ui::TForm>
  T* MakeForm(int Left = 100, int Top = 100, int Width = 300, int Height = 200) {
    T* form = rtl::Create<T>(Owner);
    form->SetBounds(Left, Top, Width, Height);
    return form;
  }

  static win::DWORD Style(ui::TWinControl* Control) {
    return static_cast<win::DWORD>(win::GetWindowLongPtr(Control->Handle(), win::GWL_STYLE));
  }
  static win::DWORD ExStyle(ui::TWinControl* Control) {
    return static_cast<win::DWORD>(win::GetWindowLongPtr(Control->Handle(), win::GWL_EXSTYLE));
  }
  static gfx::TRect WindowRect(ui::TWinControl* Control) {
    gfx::TRect r{};
    win::GetWindowRect(Control->Handle(), r);
    return r;
  }

  win::headless::THeadless H;
  rtl::TComponent* Owner;
};
