#pragma once
// What the tests of the program's windows share: two monitors ((0,0)-(1920,1080)
// primary and (1920,0)-(3200,1024)), the clock at Monday 2024-05-20 10:00 (+03:00), the
// clinic double with the sample data, the two page templates, and the settings keys the
// windows read, kept in file order so a test may change them before it writes the file.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/rpc/json_rpc.h"
#include "app/rpc/tokens.h"
#include "app/settings/params_manager.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/object.h"
#include "platform/rtl/strings.h"
#include "platform/win/headless/headless.h"
#include "tests/peers/clinic/clinic_double.h"

namespace app_testing {

using TSettingsKeys = std::vector<std::pair<std::string, std::string>>;

inline win::headless::THeadlessOptions TwoMonitors() {
  win::headless::THeadlessOptions options;
  options.Monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, u"1"},
                      {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, u"2"}};
  options.Now = rtl::EncodeDateTime(2024, 5, 20, 10, 0, 0, 0);
  return options;
}

inline constexpr char kDayTemplate[] =
    "<html><body><script>var doctors = [$DOCTOR_LIST$]; var perSlide=$SLIDE_PEOPLE_COUNT$;</script></body></html>";
inline constexpr char kWeekTemplate[] = "<html>week: [$DOCTOR_LIST$]</html>";

// The clock, the collation, the clinic double and the service calls' state, as each
// test starts them.
inline void StartClinic(win::headless::THeadless& H, peers::ClinicDouble& Double) {
  rtl::SetCollationLocale("ru");
  H.Clock().SetUtcOffsetMinutes(180);
  H.Clock().SetNow(rtl::EncodeDateTime(2024, 5, 20, 10, 0, 0, 0));
  Double.Start();
  app::TokenList().Clear();
  app::SetRpcTimeout(10000);
}

// Undoes StartClinic and drops the settings store.
inline void StopClinic(peers::ClinicDouble& Double) {
  app::SetRpcTimeout(90000);
  app::TokenList().Clear();
  Double.Stop();
  rtl::Free(app::TParamsManager::GetInstance());
  rtl::SetCollationLocale(nullptr);
}

// The keys the viewer reads, in file order, with the templates at DayPath and WeekPath.
inline TSettingsKeys ViewerKeys(const std::string& Url, const std::string& DayPath, const std::string& WeekPath) {
  return {{"REST.url", Url},
          {"REST.user", "display"},
          {"REST.password", "secret"},
          {"Clinic.Id", "1"},
          {"Clinic.Department.Use", "0"},
          {"Clinic.Speciality.Use", "0"},
          {"Clinic.Worker.Use", "0"},
          {"Clinic.Schedule.Time.End.Skip", "0"},
          {"Viewer.Schedule.Type", "0"},
          {"Viewer.Schedule.Template0", DayPath},
          {"Viewer.Schedule.Template1", WeekPath},
          {"Viewer.Schedule.Time.Begin", "08:00:00"},
          {"Viewer.Schedule.Time.End", "20:00:00"},
          {"Viewer.Slide.Interval", "10"},
          {"Viewer.Slide.People.Count", "3"},
          {"Viewer.Slide.Number", "2"},
          {"Viewer.Update.Schedule.Interval", "0"},
          {"Viewer.Monitor", "1"},
          {"Viewer.Monitor.Visible", "-1"}};
}

// Sets a key in place, or adds it at the end.
inline void SetKey(TSettingsKeys& Keys, const std::string& Key, const std::string& Value) {
  for (auto& [k, v] : Keys)
    if (k == Key) {
      v = Value;
      return;
    }
  Keys.emplace_back(Key, Value);
}

// A whole file's bytes, written and read back (empty when it cannot be read).
inline bool WriteFileBytes(const std::string& Path, const std::string& Bytes) {
  FILE* file = std::fopen(Path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(Bytes.data(), 1, Bytes.size(), file) == Bytes.size();
  return std::fclose(file) == 0 && written;
}
inline std::string ReadFileBytes(const std::string& Path) {
  std::string text;
  if (FILE* file = std::fopen(Path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

// The settings file's text for Keys.
inline std::string SettingsText(const TSettingsKeys& Keys) {
  std::string text = "[Main]\n";
  for (const auto& [k, v] : Keys) text += k + "=" + v + "\n";
  return text;
}

}  // namespace app_testing
