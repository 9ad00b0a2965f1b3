#pragma once
// What the viewer's and the slide list's tests share: two monitors ((0,0)-(1920,1080)
// primary and (1920,0)-(3200,1024)), the clock at Monday 2024-05-20 10:00 (+03:00), the
// clinic double with the sample data, a settings file in a temporary folder whose keys a
// test may change before the windows are made, and two page templates.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/data/data_module.h"
#include "app/rpc/json_rpc.h"
#include "app/rpc/tokens.h"
#include "app/settings/params_manager.h"
#include "app/viewer/slides.h"
#include "app/viewer/viewer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/object.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "platform/ui/web_browser.h"
#include "platform/win/headless/headless.h"
#include "tests/app/app_windows_fixture.h"
#include "tests/peers/clinic/clinic_double.h"
#include "tests/support/temp_dir.h"

namespace viewer_testing {

using app_testing::TwoMonitors;

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_testing::StartClinic(H, FDouble);
    FDir.Write("day.html", app_testing::kDayTemplate);
    FDir.Write("week.html", app_testing::kWeekTemplate);
    FKeys = app_testing::ViewerKeys(FDouble.Url(), FDir.Native("day.html"), FDir.Native("week.html"));
    FKeys.emplace_back("Custom.Key", "1");
  }

  void TearDown() override {
    rtl::Free(FSlids);
    rtl::Free(FViewer);
    app::frmSlids = nullptr;
    app::frmViewer = nullptr;
    app::SetTimetableModule(nullptr);
    rtl::Free(FModule);
    app_testing::StopClinic(FDouble);
  }

  // Sets a key of the settings file, in place or at the end.
  void SetKey(const std::string& Key, const std::string& Value) { app_testing::SetKey(FKeys, Key, Value); }
  void RemoveKey(const std::string& Key) {
    std::erase_if(FKeys, [&](const auto& kv) { return kv.first == Key; });
  }

  // Writes the settings file and drops any store read before, so the next use reads it.
  void WriteSettings() {
    FDir.Write("clinic_display.ini", app_testing::SettingsText(FKeys));
    rtl::Free(app::TParamsManager::GetInstance());
  }

  static app::TParamsManager* Settings() { return app::TParamsManager::GetInstance(); }
  static std::string Stored(const char16_t* Key) { return rtl::StringToUtf8(Settings()->GetParamsStr(Key)); }

  // The data module as start-up makes it: it loads the sample Monday timetable.
  app::TfrmDM* CreateModule() {
    WriteSettings();
    FModule = rtl::Create<app::TfrmDM>(nullptr);
    app::SetTimetableModule(FModule);
    return FModule;
  }

  // Replaces the timetable by Count day records "D01", "D02", ...
  void FillRecords(int Count) {
    app::TScheduleList* list = FModule->Schedule();
    list->Clear();
    for (int i = 1; i <= Count; ++i) {
      app::TScheduleItem* item = rtl::Create<app::TScheduleItem>();
      list->Add(item);
      const std::string name = (i < 10 ? "D0" : "D") + std::to_string(i);
      item->SetWorkName(rtl::U(name));
      item->SetLname(rtl::U(name));
    }
  }

  app::TfrmViewer* CreateViewer() {
    FViewer = rtl::Create<app::TfrmViewer>(nullptr);
    app::frmViewer = FViewer;
    return FViewer;
  }

  // For tests that start the windows again with other settings.
  void FreeViewerAndModule() {
    rtl::Free(FViewer);
    FViewer = nullptr;
    app::SetTimetableModule(nullptr);
    rtl::Free(FModule);
    FModule = nullptr;
  }

  app::TfrmSlids* CreateSlids() {
    FSlids = rtl::Create<app::TfrmSlids>(nullptr);
    app::frmSlids = FSlids;
    return FSlids;
  }

  ui::THeadlessBrowserEngine* Engine() const {
    return static_cast<ui::THeadlessBrowserEngine*>(FViewer->WebBroser()->Engine());
  }
  std::string Page() const { return Engine()->Bytes(); }

  // The worknames of the records on the page shown, in page order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    const std::string page = Page();
    const std::string tag = "workname:\"";
    for (std::size_t at = page.find(tag); at != std::string::npos; at = page.find(tag, at)) {
      at += tag.size();
      const std::size_t end = page.find('"', at);
      names.push_back(page.substr(at, end - at));
    }
    return names;
  }
  static std::vector<std::string> Range(int From, int To) {
    std::vector<std::string> names;
    for (int i = From; i <= To; ++i) names.push_back((i < 10 ? "D0" : "D") + std::to_string(i));
    return names;
  }

  win::headless::THeadless H{TwoMonitors()};
  TempDir FDir;
  sys::ScopedExecutablePath FExe{FDir.File("clinic_display"), FDir.Path()};
  peers::ClinicDouble FDouble;
  app_testing::TSettingsKeys FKeys;
  app::TfrmDM* FModule = nullptr;
  app::TfrmViewer* FViewer = nullptr;
  app::TfrmSlids* FSlids = nullptr;
};

}  // namespace viewer_testing
