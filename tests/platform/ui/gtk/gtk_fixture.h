#pragma once
// The fixture of the GTK parts' tests: the executable's X session (two monitors side by
// side and a tray at the bottom-left), a fresh window system over the GTK back end with
// the GTK browser engine and tray host installed, an owner for the test's forms and
// icons, and all of it undone at the end of each test.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/rtl/component.h"
#include "platform/ui/forms.h"
#include "platform/ui/gtk/browser/browser_engine.h"
#include "platform/ui/gtk/gtk_parts.h"
#include "platform/win/backend.h"
#include "platform/win/gtk/gtk_backend.h"
#include "tests/support/x_session.h"

inline testing_x::TXSession& GtkSession() {
  return testing_x::XSession({2560, 1024, {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}}, true});
}

class TGtkPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_x::TXSession& x = GtkSession();
    ASSERT_TRUE(x.Ok()) << x.Error();
    std::string reason;
    ASSERT_TRUE(win::gtk::OpenDisplay(&reason)) << reason;
    win::InstallWindowSystem(win::gtk::MakeBackend());
    ui::gtk::InstallGtkParts();
    ui::gtk::InstallWebKitEngine();
    Owner = rtl::Create<rtl::TComponent>(nullptr);
    ui::Application()->Handle();
  }

  void TearDown() override {
    if (Owner != nullptr) rtl::Free(Owner);
    if (ui::TApplication* app = ui::Application())
      while (app->ComponentCount() > 0) rtl::Free(app->Components(app->ComponentCount() - 1));
    ui::gtk::RemoveWebKitEngine();
    ui::gtk::RemoveGtkParts();
    if (win::WindowSystemInstalled()) win::UninstallWindowSystem();
    // What GTK still has to do for the windows gone (unmapping, freeing) is done now,
    // not in the next test.
    win::gtk::ProcessEvents(0);
  }

  // Runs the program's loop until Condition holds or LimitMs passed; answers Condition.
  template <class F>
  static bool Until(F&& Condition, unsigned LimitMs = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LimitMs);
    while (!Condition()) {
      if (std::chrono::steady_clock::now() >= deadline) return Condition();
      ui::Application()->ProcessMessages();
      win::Backend()->Wait(20);
    }
    return true;
  }

  // Runs the program's loop for Ms milliseconds.
  static void RunFor(unsigned Ms) {
    Until([] { return false; }, Ms);
  }

  static testing_x::TXSession& X() { return GtkSession(); }

  rtl::TComponent* Owner = nullptr;
};
