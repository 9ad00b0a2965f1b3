#pragma once
// The program's whole road in a test: the display's units (started by the test
// executable, in the program's order), a headless window system with two monitors
// ((0,0)-(1920,1080) primary and (1920,0)-(3200,1024)) and the clock at Monday
// 2024-05-20 10:00 (+03:00), the clinic double with the sample data, and the program
// "clinic_display" in the test run folder, with its settings file and page templates
// beside it. The loop blocks, so each test drives it from idle steps and ends it by
// the exit path or Terminate.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/data/data_module.h"
#include "app/options/options.h"
#include "app/rpc/json_rpc.h"
#include "app/rpc/tokens.h"
#include "app/settings/params_manager.h"
#include "app/startup/startup.h"
#include "app/viewer/slides.h"
#include "app/viewer/viewer.h"
#include "platform/rtl/component.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/object.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/web_browser.h"
#include "platform/win/headless/headless.h"
#include "tests/app/app_windows_fixture.h"
#include "tests/peers/clinic/clinic_double.h"

namespace startup_testing {

using app_testing::TwoMonitors;

// Hears the top-level objects go, in order, and notes the settings file's identity as
// each one goes (the store writes a new file and renames it over the old one, so each
// write gives the file a new inode).
class TFreeWatcher : public rtl::TComponent {
 public:
  explicit TFreeWatcher(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  std::string SettingsPath;
  std::vector<std::pair<rtl::String, ino_t>> Freed;

  void Watch(rtl::TComponent* Component) {
    if (Component != nullptr) Component->FreeNotification(this);
  }

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override {
    rtl::TComponent::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    struct stat info {};
    const ino_t inode = ::stat(SettingsPath.c_str(), &info) == 0 ? info.st_ino : 0;
    Freed.emplace_back(AComponent->ClassName(), inode);
  }
};

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_testing::StartClinic(H, FDouble);
    Write("day.html", app_testing::kDayTemplate);
    Write("week.html", app_testing::kWeekTemplate);
    FKeys = app_testing::ViewerKeys(FDouble.Url(), Native("day.html"), Native("week.html"));
    FKeys.insert(FKeys.end(),
                 {{"Options.Monitor", "0"}, {"Options.Left", "100"}, {"Options.Top", "100"}, {"Custom.Key", "1"}});
    WriteSettings();
  }

  void TearDown() override {
    // A test that failed half-way still takes the program down before the window system.
    FStartup.Shutdown();
    app_testing::StopClinic(FDouble);
    for (const char* name : {"clinic_display.ini", "day.html", "week.html"}) std::remove(Native(name).c_str());
  }

  // The folder the program runs in, with a trailing "/".
  std::string Folder() const { return rtl::StringToUtf8(FFolder); }
  std::string Native(const std::string& Name) const { return Folder() + Name; }
  void Write(const std::string& Name, const std::string& Bytes) const {
    ASSERT_TRUE(app_testing::WriteFileBytes(Native(Name), Bytes)) << Native(Name);
  }
  std::string Read(const std::string& Name) const { return app_testing::ReadFileBytes(Native(Name)); }
  bool Exists(const std::string& Name) const {
    struct stat info {};
    return ::stat(Native(Name).c_str(), &info) == 0;
  }

  void SetKey(const std::string& Key, const std::string& Value) { app_testing::SetKey(FKeys, Key, Value); }
  // Writes the settings file and drops any store read before, so start-up reads it.
  void WriteSettings() {
    Write("clinic_display.ini", app_testing::SettingsText(FKeys));
    rtl::Free(app::TParamsManager::GetInstance());
  }
  // The settings file's lines, in order.
  std::vector<std::string> SettingsLines() const {
    std::vector<std::string> lines;
    const std::string text = Read("clinic_display.ini");
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      at = end + 1;
    }
    return lines;
  }

  std::vector<std::string> Methods() const {
    std::vector<std::string> methods;
    for (const peers::ClinicRequest& r : FDouble.Requests()) methods.push_back(r.Method);
    return methods;
  }

  static app::TfrmOptions* Options() { return app::frmOptions; }
  static app::TfrmViewer* Viewer() { return app::frmViewer; }
  static ui::THeadlessBrowserEngine* Engine() {
    return static_cast<ui::THeadlessBrowserEngine*>(Viewer()->WebBroser()->Engine());
  }
  static std::string Page() { return Engine()->Bytes(); }
  static bool TrayShowing() { return ui::HeadlessTrayIconHost()->Showing(Options()->TrayIcon1()); }

  // A right click on the tray icon opens its menu at once; the menu's loop then runs the
  // next idle step, which chooses an item with ChooseMenuItem.
  static void OpenTrayMenu() { Options()->TrayIcon1()->DeliverClick(ui::mbRight); }
  void ChooseMenuItem(const rtl::String& Caption) {
    ui::TMenuItem* items = Options()->PopupMenu1()->Items();
    for (int i = 0; i < items->Count(); ++i) {
      ui::TMenuItem* item = items->Items(i);
      if (ui::StripHotkey(item->Caption()) != Caption) continue;
      ui::TRect rect{};
      ASSERT_TRUE(ui::GetPopupMenuItemRect(0, item, rect));
      H.Click(ui::TPoint{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2});
      return;
    }
    ADD_FAILURE() << "no tray menu item " << rtl::StringToUtf8(Caption);
  }

  // The run folder the test executable was given (the display's units started there).
  const rtl::String FFolder = sys::ExecutableDir();
  win::headless::THeadless H{TwoMonitors()};
  sys::ScopedExecutablePath FExe{FFolder + u"clinic_display", FFolder};
  peers::ClinicDouble FDouble;
  app_testing::TSettingsKeys FKeys;
  app::TDisplayStartup FStartup;
};

}  // namespace startup_testing
