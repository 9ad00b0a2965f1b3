#pragma once
// The program on a real X display: one Xvfb for the executable, 2560x1024 split into two
// monitors of 1280x1024 with a tray host at the bottom left; the GTK back end with the
// WebKit browser engine and GTK status icons; the clinic double with the sample data
// (Monday's hours on the weekend too) on loopback, in real time; the program "clinic_display" in the test run folder
// with its settings file beside it and the real page templates of the source tree.
//
// The program runs its own message loop (TDisplayStartup::Run), so the main window shows
// and the first activation sends it to the tray as in the field. Each test's body runs
// inside that loop, from the loop's first timer tick, and waits for what it expects with
// RunUntil, which turns the same loop. Real X input comes from xdotool, started in the
// background while the loop turns; a watcher timer lets a test act while a nested loop
// (the tray menu, a message box) holds the thread.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/data/data_module.h"
#include "app/options/options.h"
#include "app/rpc/json_rpc.h"
#include "app/rpc/tokens.h"
#include "app/settings/params_manager.h"
#include "app/startup/startup.h"
#include "app/viewer/viewer.h"
#include "platform/rtl/object.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "platform/ui/forms.h"
#include "platform/ui/gtk/browser/browser_engine.h"
#include "platform/ui/gtk/gtk_parts.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/timer.h"
#include "platform/win/backend.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/position.h"
#include "tests/app/app_windows_fixture.h"
#include "tests/app/display/display_x.h"
#include "tests/peers/clinic/clinic_double.h"
#include "tests/support/x_session.h"

#ifndef VD_SOURCE_DIR
#error "VD_SOURCE_DIR names the source tree, where the page templates are"
#endif

namespace display_testing {

inline const testing_x::TXSessionOptions& SplitScreen() {
  static const testing_x::TXSessionOptions options{2560, 1024, {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}}, true};
  return options;
}
// The second monitor, where the viewer is placed ("Viewer.Monitor" 1: the primary is 0).
inline constexpr win::TRect kViewerMonitor{1280, 0, 2560, 1024};

inline win::TPoint Centre(const win::TRect& R) { return win::TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// Spaces run together and trimmed, as a page shows a name.
inline std::string Squeezed(const std::string& Text) {
  std::string result;
  for (char c : Text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!result.empty() && result.back() != ' ') result += ' ';
    } else {
      result += c;
    }
  }
  if (!result.empty() && result.back() == ' ') result.pop_back();
  return result;
}

class RealDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(X().Ok()) << X().Error();
    std::string reason;
    ASSERT_TRUE(win::gtk::OpenDisplay(&reason)) << reason;
    win::InstallWindowSystem(win::gtk::MakeBackend());
    ui::gtk::InstallGtkParts();
    ui::gtk::InstallWebKitEngine();
    FInstalled = true;

    // The sample's weekend has one doctor a day at most; the test runs on whatever day it
    // is, so every doctor keeps Monday's hours and absences on Saturday and Sunday too.
    FDouble.EditData([](peers::ClinicDataSet& Data) {
      for (peers::ClinicDoctor& doctor : Data.Doctors) {
        for (int day : {6, 7}) {
          if (doctor.Periods.count(1) != 0) doctor.Periods[day] = doctor.Periods[1];
          if (doctor.Absences.count(1) != 0) doctor.Absences[day] = doctor.Absences[1];
        }
      }
    });
    FDouble.Start();
    app::TokenList().Clear();
    app::SetRpcTimeout(10000);

    FKeys = app_testing::ViewerKeys(FDouble.Url(), VD_SOURCE_DIR "/app/templates/day.html",
                                    VD_SOURCE_DIR "/app/templates/week.html");
    SetKey("Viewer.Slide.Interval", "2");
    SetKey("Viewer.Slide.People.Count", "2");
    SetKey("Viewer.Slide.Number", "1");
    SetKey("Viewer.Monitor", "1");
    FKeys.insert(FKeys.end(), {{"Options.Monitor", "0"}, {"Options.Left", "100"}, {"Options.Top", "100"}});
    WriteSettings();
  }

  void TearDown() override {
    // A test that failed half-way still takes the program down before the window system.
    FStartup.Shutdown();
    if (FKick != nullptr) rtl::Free(FKick);
    if (FWatch != nullptr) rtl::Free(FWatch);
    FKick = FWatch = nullptr;
    for (pid_t pid : FBackground) {
      bool finished = false;
      for (int i = 0; i < 200 && !(finished = testing_x::TXSession::Finished(pid)); ++i) ::usleep(10000);
      if (finished) continue;
      ::kill(pid, SIGKILL);
      while (!testing_x::TXSession::Finished(pid)) ::usleep(1000);
    }
    if (FInstalled) {
      ui::gtk::RemoveWebKitEngine();
      ui::gtk::RemoveGtkParts();
      win::UninstallWindowSystem();
    }
    app::SetRpcTimeout(90000);
    app::TokenList().Clear();
    FDouble.Stop();
    rtl::Free(app::TParamsManager::GetInstance());
    std::remove(Native("clinic_display.ini").c_str());
  }

  static testing_x::TXSession& X() { return testing_x::XSession(SplitScreen()); }

  // --- The program.

  // Starts the program and runs its loop; Body runs inside the loop once it turns, and the
  // loop ends after it (by the program's own exit when Body took that road).
  void RunProgram(const std::function<void()>& Body) {
    FStartup.Start();
    FWatch = rtl::Create<ui::TTimer>(nullptr);
    FWatch->SetInterval(50);
    FWatch->SetOnTimer([this](rtl::TObject*) {
      if (FWatchStep) FWatchStep();
    });
    FKick = rtl::Create<ui::TTimer>(nullptr);
    FKick->SetInterval(10);
    FKick->SetOnTimer([this, Body](rtl::TObject*) {
      FKick->SetEnabled(false);
      try {
        Body();
      } catch (const std::exception& E) {
        ADD_FAILURE() << "the test's body raised: " << E.what();
      }
      FWatchStep = nullptr;
      if (!ui::Application()->Terminated()) ui::Application()->Terminate();
    });
    FStartup.Run();
  }

  // Turns the program's loop until Done answers true or TimeoutMs pass.
  static bool RunUntil(const std::function<bool()>& Done, unsigned TimeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
      ui::Application()->ProcessMessages();
      if (Done()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      win::Backend()->Wait(20);
    }
  }

  // Runs xdotool with Args in the background and turns the loop until it has finished and
  // Done answers true.
  static bool Xdo(const std::vector<std::string>& Args, const std::function<bool()>& Done, unsigned TimeoutMs) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), Args.begin(), Args.end());
    const pid_t pid = X().Start(argv);
    if (pid < 0) {
      ADD_FAILURE() << "xdotool could not be started (install the xdotool package: scripts/deps.sh)";
      return false;
    }
    int code = -1;
    bool finished = false;
    const bool done = RunUntil(
        [&] { return (finished = finished || testing_x::TXSession::Finished(pid, &code)) && Done(); }, TimeoutMs);
    if (finished) {
      EXPECT_EQ(code, 0) << "xdotool failed";
    } else {
      // Not ended in time: the click it was to give is lost, and the test says so.
      ::kill(pid, SIGKILL);
      RunUntil([&] { return testing_x::TXSession::Finished(pid, &code); }, 2000);
    }
    return done;
  }

  static std::vector<std::string> ClickAt(win::TPoint P, int Button = 1) {
    return {"mousemove", std::to_string(P.X), std::to_string(P.Y), "sleep", "0.1", "click", std::to_string(Button)};
  }

  // Starts xdotool with Args from inside a nested loop, which goes on turning while it
  // runs; the test's teardown collects it.
  void StartXdo(const std::vector<std::string>& Args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), Args.begin(), Args.end());
    const pid_t pid = X().Start(argv);
    if (pid < 0)
      ADD_FAILURE() << "xdotool could not be started (install the xdotool package: scripts/deps.sh)";
    else
      FBackground.push_back(pid);
  }

  // While a nested loop holds the thread, Step runs every 50 ms (from the watcher timer).
  void Watch(std::function<void()> Step) { FWatchStep = std::move(Step); }

  // Opens the tray menu with a right click on the icon and chooses the item of Action
  // from the open menu with a left click; answers whether the menu closed afterwards.
  bool ChooseFromTray(ui::TBasicAction* Action) {
    const win::TRect icon = TrayIconRect();
    if (icon.Right <= icon.Left) {
      ADD_FAILURE() << "the tray icon has no place on the screen";
      return false;
    }
    bool clicked = false;
    Watch([&] {
      if (clicked || ui::PopupMenuLevelCount() == 0) return;
      const win::HWND menu = ui::PopupMenuWindow(0);
      if (!XViewable(menu)) return;
      ui::TMenuItem* items = Options()->PopupMenu1()->Items();
      for (int i = 0; i < items->Count(); ++i) {
        if (items->Items(i)->Action() != Action) continue;
        win::TRect rect{};
        if (!ui::GetPopupMenuItemRect(0, items->Items(i), rect)) return;
        StartXdo(ClickAt(Centre(rect)));
        clicked = true;
        return;
      }
    });
    const bool closed = Xdo(
        ClickAt(Centre(icon), 3), [&] { return clicked && ui::PopupMenuLevelCount() == 0; }, 10000);
    Watch(nullptr);
    EXPECT_TRUE(clicked) << "the tray menu did not open";
    return closed;
  }

  // The message box shown on the screen now (a visible form with a Yes or No button,
  // mapped on the X screen), or null.
  static ui::TForm* ShownQuestion() {
    for (int i = 0; i < ui::Screen()->FormCount(); ++i) {
      ui::TForm* form = ui::Screen()->Forms(i);
      if (!form->Visible() || form == Options() || form == Viewer()) continue;
      if ((ButtonOf(form, ui::mrYes) != nullptr || ButtonOf(form, ui::mrNo) != nullptr) && XViewable(form->Handle()))
        return form;
    }
    return nullptr;
  }
  static ui::TButton* ButtonOf(ui::TWinControl* Parent, int Result) {
    for (int i = 0; i < Parent->ControlCount(); ++i) {
      auto* button = dynamic_cast<ui::TButton*>(Parent->Controls(i));
      if (button != nullptr && button->ModalResult() == Result) return button;
    }
    return nullptr;
  }

  static app::TfrmOptions* Options() { return app::frmOptions; }
  static app::TfrmViewer* Viewer() { return app::frmViewer; }
  static ui::gtk::TWebKitEngine* Engine() {
    return Viewer() != nullptr ? dynamic_cast<ui::gtk::TWebKitEngine*>(Viewer()->WebBroser()->Engine()) : nullptr;
  }
  static bool TrayEmbedded() {
    return ui::gtk::GtkTrayIconHost() != nullptr && Options() != nullptr &&
           ui::gtk::GtkTrayIconHost()->Embedded(Options()->TrayIcon1());
  }
  static win::TRect TrayIconRect() { return ui::gtk::GtkTrayIconHost()->Geometry(Options()->TrayIcon1()); }
  static win::TRect ScreenRect(ui::TWinControl* Control) {
    win::TRect rect{};
    win::GetWindowRect(Control->Handle(), rect);
    return rect;
  }

  // --- The page.

  // The names in the shown page's doctor cells, in page order; nullopt when the page
  // could not be asked.
  static std::optional<std::vector<std::string>> PageNames() {
    ui::gtk::TWebKitEngine* engine = Engine();
    if (engine == nullptr) return std::nullopt;
    const std::optional<std::string> text = engine->EvaluateJavaScript(
        "Array.from(document.querySelectorAll('.doctor-name')).map(function (e) { return e.textContent; })"
        ".join('\\n')",
        3000);
    if (!text) return std::nullopt;
    std::vector<std::string> names;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) names.push_back(Squeezed(line));
    return names;
  }

  // The names the timetable gives slide Slide (from 1) at the viewer's people count.
  static std::vector<std::string> SlideNames(int Slide) {
    std::vector<std::string> names;
    app::TScheduleList* list = app::TimetableModule()->Schedule();
    const int perSlide = static_cast<int>(Viewer()->SlidePeopleCount());
    for (int i = (Slide - 1) * perSlide; i < list->Count() && i < Slide * perSlide; ++i) {
      const app::TScheduleItem* item = list->Items(i);
      names.push_back(Squeezed(rtl::StringToUtf8(item->Lname() + u" " + item->Fname() + u" " + item->Mname())));
    }
    return names;
  }
  static int SlideCount() {
    const int perSlide = static_cast<int>(Viewer()->SlidePeopleCount());
    return (static_cast<int>(app::TimetableModule()->Schedule()->Count()) + perSlide - 1) / perSlide;
  }

  // Waits until the page shows the doctors of the slide the viewer is on; answers that
  // slide (0 when it never did), with the names in Names.
  static int WaitForShownSlide(std::vector<std::string>& Names, unsigned TimeoutMs, int NotSlide = 0) {
    int slide = 0;
    const bool shown = RunUntil(
        [&] {
          slide = static_cast<int>(Viewer()->SlideNumber());
          if (slide == NotSlide) return false;
          const std::optional<std::vector<std::string>> names = PageNames();
          if (!names || *names != SlideNames(slide)) return false;
          Names = *names;
          return true;
        },
        TimeoutMs);
    return shown ? slide : 0;
  }

  // --- Files.

  std::string Folder() const { return rtl::StringToUtf8(FFolder); }
  std::string Native(const std::string& Name) const { return Folder() + Name; }
  void Write(const std::string& Name, const std::string& Bytes) const {
    ASSERT_TRUE(app_testing::WriteFileBytes(Native(Name), Bytes)) << Native(Name);
  }
  std::string Read(const std::string& Name) const { return app_testing::ReadFileBytes(Native(Name)); }
  // The value of Key in the settings file on disk; nullopt when it has none.
  std::optional<std::string> FileKey(const std::string& Key) const {
    std::istringstream lines(Read("clinic_display.ini"));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind(Key + "=", 0) == 0) return line.substr(Key.size() + 1);
    }
    return std::nullopt;
  }
  void SetKey(const std::string& Key, const std::string& Value) { app_testing::SetKey(FKeys, Key, Value); }
  // Writes the settings file and drops any store read before, so start-up reads it.
  void WriteSettings() {
    Write("clinic_display.ini", app_testing::SettingsText(FKeys));
    rtl::Free(app::TParamsManager::GetInstance());
  }

  const rtl::String FFolder = sys::ExecutableDir();
  sys::ScopedExecutablePath FExe{FFolder + u"clinic_display", FFolder};
  peers::ClinicDouble FDouble;
  app_testing::TSettingsKeys FKeys;
  app::TDisplayStartup FStartup;
  bool FInstalled = false;
  ui::TTimer* FKick = nullptr;
  ui::TTimer* FWatch = nullptr;
  std::function<void()> FWatchStep;
  std::vector<pid_t> FBackground;
};

}  // namespace display_testing
