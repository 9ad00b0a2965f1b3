#pragma once
// The fixture of the desktop services' tests: the components on a virtual X display
// over the GTK back end with the GTK parts installed, a shown form to put them on, and
// the other side of each service as a second program (xclip, xdotool, a drag source)
// run against the same display. Everything waits for the state it checks.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/ui/forms.h"
#include "platform/ui/gtk/gtk_parts.h"
#include "platform/win/backend.h"
#include "platform/win/gtk/gtk_backend.h"
#include "tests/support/x_session.h"

class TDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_x::TXSession& x = X();
    ASSERT_TRUE(x.Ok()) << x.Error();
    std::string reason;
    ASSERT_TRUE(win::gtk::OpenDisplay(&reason)) << reason;
    // The tests print to GTK's "Print to File" printer. GTK's print-server back end first
    // tries, on timers, to reach a server that a test machine does not run, and the printer
    // list (with it the dialog's Print button) waits until it gives up: on a busy machine
    // that took most of a dialog's limit.
    g_object_set(gtk_settings_get_default(), "gtk-print-backends", "file", nullptr);
    win::InstallWindowSystem(win::gtk::MakeBackend());
    ui::gtk::InstallGtkParts();
    Owner = rtl::Create<rtl::TComponent>(nullptr);
    ui::Application()->Handle();
    Form = rtl::Create<ui::TForm>(Owner);
    Form->SetBounds(100, 100, 420, 320);
    Form->Show();
    ASSERT_TRUE(Until([this] { return Form->Active(); })) << "the form never became active";
  }

  void TearDown() override {
    for (pid_t pid : FStarted) Reap(pid);
    if (Owner != nullptr) rtl::Free(Owner);
    if (ui::TApplication* app = ui::Application())
      while (app->ComponentCount() > 0) rtl::Free(app->Components(app->ComponentCount() - 1));
    ui::gtk::RemoveGtkParts();
    if (win::WindowSystemInstalled()) win::UninstallWindowSystem();
    win::gtk::ProcessEvents(0);
  }

  static testing_x::TXSession& X() { return testing_x::XSession({1600, 1000, {}, false}); }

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

  // Waits until Condition holds or LimitMs passed without running the program's loop
  // (what the X server sends meanwhile stays unhandled); answers Condition.
  template <class F>
  static bool ServerUntil(F&& Condition, unsigned LimitMs = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LimitMs);
    while (!Condition()) {
      if (std::chrono::steady_clock::now() >= deadline) return Condition();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Runs Argv on the display in the background while the program's loop serves (the
  // clipboard's other side must be answered by this loop); answers its exit code and
  // its standard output, or -1 when it did not end within LimitMs.
  int Serve(const std::vector<std::string>& Argv, std::string* Out = nullptr, unsigned LimitMs = 30000) {
    const std::string file = OutputFile();
    std::string command;
    for (const std::string& a : Argv) command += "'" + a + "' ";
    const pid_t pid = X().Start({"/bin/sh", "-c", command + "> " + file});
    int code = -1;
    if (!Until([&] { return testing_x::TXSession::Finished(pid, &code); }, LimitMs)) {
      FStarted.push_back(pid);
      return -1;
    }
    if (Out != nullptr) *Out = ReadFile(file);
    RemoveFile(file);
    return code;
  }

  // Starts Argv on the display and leaves it running; it is stopped after the test.
  pid_t Background(const std::vector<std::string>& Argv) {
    const pid_t pid = X().Start(Argv);
    FStarted.push_back(pid);
    return pid;
  }

  // Runs Call (which shows a modal GTK dialog and waits for it) while Script, a shell
  // command started in the background, works the dialog with real X input. A dialog
  // still open after LimitMs is cancelled, so a script that went wrong fails the test
  // instead of hanging it; answers whether the script ended well, with what it said
  // when it did not.
  ::testing::AssertionResult Drive(const std::string& Script, const std::function<void()>& Call,
                                   unsigned LimitMs = 60000);
  // The shell command that waits for the GTK dialog titled Title and gives it the
  // keyboard; the keys typed after it in Script go to the dialog.
  static std::string FocusDialog(const std::string& Title);
  // Commands that type Text into the dialog titled Title, then press Return in it for
  // as long as it stays open: GTK's file chooser takes a Return only once it has looked
  // at the folder typed, which it does in the background.
  static std::string TypeAndAccept(const std::string& Title, const std::string& Text);
  // Commands that press Key in the dialog titled Title for as long as it stays open.
  static std::string Accept(const std::string& Title, const std::string& Key = "Return");

  // A drag of files from another program: the drag source (a program of our own) shown
  // beside the form offers Uris; the pointer presses on it and moves in steps to each
  // stop in turn, waiting at each for the target's answer to a position there, then
  // releases. Answers what the source reported (drag_source_main.cpp), once it has ended.
  struct TDragStop {
    win::TPoint At;      // screen
    const char* Answer;  // what to wait for there: "accept" or "refuse"
  };
  std::string Drag(const std::vector<std::string>& Uris, const std::vector<TDragStop>& Stops);

  // The X window that owns the clipboard now (0: none).
  static unsigned long ClipboardOwner();
  // Puts Bytes on the X clipboard from xclip, offered as Target, and waits until xclip's
  // child owns the selection. Nothing of the program's loop runs meanwhile, as when a
  // paste comes straight after the other program's copy: what the server tells us of it
  // is not yet handled.
  void OfferFromXclip(const std::string& Bytes, const std::string& Target = "UTF8_STRING");

  static std::string ReadFile(const std::string& Path);
  static void RemoveFile(const std::string& Path);
  std::string OutputFile();
  static void Reap(pid_t Pid);

  rtl::TComponent* Owner = nullptr;
  ui::TForm* Form = nullptr;

 private:
  std::vector<pid_t> FStarted;
  int FOutputs = 0;
};
