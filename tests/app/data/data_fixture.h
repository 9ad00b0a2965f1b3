#pragma once
// What the data module's scenario tests share: the sample settings in a temporary folder
// pointing at the clinic service double, a virtual clock on Monday 2024-05-20 10:00
// (Moscow time, +03:00), Russian collation, an empty token cache, and the lines of the
// module's logger "TfrmDM".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/data/data_module.h"
#include "app/rpc/json_rpc.h"
#include "app/rpc/tokens.h"
#include "app/settings/params_manager.h"
#include "logging/appender.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "tests/peers/clinic/clinic_double.h"
#include "tests/support/temp_dir.h"

namespace data_testing {

// Keeps the message of every event it is given.
class TLineAppender : public logging::TLogCustomAppender {
  RTL_CLASS(TLineAppender, logging::TLogCustomAppender)
 public:
  using logging::TLogCustomAppender::TLogCustomAppender;
  std::vector<rtl::String> Lines;

 protected:
  void WriteText(const rtl::String& Text) override { Lines.push_back(Text); }
};

class DataModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rtl::SetCollationLocale("ru");
    FClock.SetUtcOffsetMinutes(180);
    FClock.SetNow(rtl::EncodeDateTime(2024, 5, 20, 10, 0, 0, 0));
    FDouble.Start();
    app::TokenList().Clear();
    app::SetRpcTimeout(10000);
    FDir.Write("clinic_display.ini", SampleSettings());
    // Whatever store an earlier test left is dropped, so the next use reads this file.
    rtl::Free(app::TParamsManager::GetInstance());

    FLog = rtl::RefPtr<TLineAppender>(rtl::Create<TLineAppender>(u"data-test"));
    logging::TLogLogger* logger = logging::TLogLogger::GetLogger(u"TfrmDM");
    FSavedLevel = logger->Level();
    logger->SetLevel(logging::Debug);
    logger->AddAppender(FLog);
  }

  void TearDown() override {
    FModule.reset();
    app::TfrmDM::SetCreateExceptionHandler(nullptr);
    logging::TLogLogger* logger = logging::TLogLogger::GetLogger(u"TfrmDM");
    logger->RemoveAppender(FLog);
    logger->SetLevel(FSavedLevel);
    app::SetRpcTimeout(90000);
    app::TokenList().Clear();
    FDouble.Stop();
    rtl::Free(app::TParamsManager::GetInstance());
    rtl::SetCollationLocale(nullptr);
  }

  std::string SampleSettings() const {
    return "[Main]\n"
           "REST.url=" +
           FDouble.Url() +
           "\n"
           "REST.user=display\n"
           "REST.password=secret\n"
           "Clinic.Id=1\n"
           "Clinic.Department.Use=0\n"
           "Clinic.Speciality.Use=0\n"
           "Clinic.Worker.Use=0\n"
           "Clinic.Schedule.Time.End.Skip=0\n"
           "Viewer.Schedule.Type=0\n"
           "Viewer.Schedule.Template0=" +
           FDir.Native("day.html") +
           "\n"
           "Viewer.Schedule.Template1=" +
           FDir.Native("week.html") +
           "\n"
           "Viewer.Schedule.Time.Begin=08:00:00\n"
           "Viewer.Schedule.Time.End=20:00:00\n"
           "Viewer.Slide.Interval=10\n"
           "Viewer.Slide.People.Count=3\n"
           "Viewer.Slide.Number=2\n"
           "Viewer.Update.Schedule.Interval=0\n"
           "Viewer.Monitor=1\n"
           "Viewer.Monitor.Visible=-1\n"
           "Options.Monitor=0\n"
           "Options.Left=100\n"
           "Options.Top=100\n"
           "Custom.Key=1\n";
  }

  static app::TParamsManager* Settings() { return app::TParamsManager::GetInstance(); }

  // Creates the module as start-up does.
  app::TfrmDM* CreateModule() {
    FModule.reset(rtl::Create<app::TfrmDM>(nullptr));
    return FModule.get();
  }

  std::vector<std::string> Methods() const {
    std::vector<std::string> methods;
    for (const peers::ClinicRequest& r : FDouble.Requests()) methods.push_back(r.Method);
    return methods;
  }

  // The page texts of the timetable, in list order.
  std::vector<rtl::String> PageTexts() const {
    std::vector<rtl::String> texts;
    app::TScheduleList* list = FModule->Schedule();
    for (rtl::Integer i = 0; i < list->Count(); ++i) texts.push_back(list->Items(i)->ToSting());
    return texts;
  }

  // The record whose WorkName is Name, or nullptr.
  app::TScheduleItem* Record(const rtl::String& Name) const {
    app::TScheduleList* list = FModule->Schedule();
    for (rtl::Integer i = 0; i < list->Count(); ++i)
      if (list->Items(i)->WorkName() == Name) return list->Items(i);
    return nullptr;
  }

  // "id text" per line of a list that carries ids.
  static std::vector<std::string> IdLines(rtl::TStrings* List) {
    std::vector<std::string> lines;
    for (rtl::Integer i = 0; i < List->Count(); ++i)
      lines.push_back(std::to_string(app::ObjectToId(List->Objects(i))) + " " + rtl::StringToUtf8(List->Strings(i)));
    return lines;
  }

  TempDir FDir;
  sys::ScopedExecutablePath FExe{FDir.File("clinic_display"), FDir.Path()};
  rtl::VirtualClock FClock;
  rtl::ScopedClock FScopedClock{FClock};
  peers::ClinicDouble FDouble;
  rtl::RefPtr<TLineAppender> FLog;
  logging::TLogLevel* FSavedLevel = nullptr;
  rtl::Owned<app::TfrmDM> FModule;
};

}  // namespace data_testing
