#pragma once
// What the rpc tests share: settings in a temporary folder pointing at the clinic service
// double, a virtual clock that the double measures token ages on too, an empty token
// cache, and the "RestV2" logger's lines recorded at debug level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/rpc/busy_state.h"
#include "app/rpc/json_rpc.h"
#include "app/rpc/tokens.h"
#include "app/settings/params_manager.h"
#include "logging/appender.h"
#include "logging/layout.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "tests/peers/clinic/clinic_double.h"
#include "tests/support/temp_dir.h"

namespace rpc_testing {

// Keeps the message of every event it is given.
class TRecordingAppender : public logging::TLogCustomAppender {
  RTL_CLASS(TRecordingAppender, logging::TLogCustomAppender)
 public:
  using logging::TLogCustomAppender::TLogCustomAppender;
  std::vector<rtl::String> Lines;

  rtl::String All() const {
    rtl::String all;
    for (const rtl::String& line : Lines) all += line + u"\n";
    return all;
  }

 protected:
  void WriteText(const rtl::String& Text) override { Lines.push_back(Text); }
};

class RpcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FClock.SetNow(rtl::EncodeDate(2024, 5, 20) + rtl::EncodeTime(9, 0, 0, 0));
    FClock.SetUtcOffsetMinutes(180);
    FDouble.SetClock(&FClock);
    FDouble.Start();
    app::TokenList().Clear();
    app::SetRpcTimeout(10000);
    Settings()->SetParamsStr(u"REST.url", rtl::Utf8ToString(FDouble.Url()));
    Settings()->SetParamsStr(u"REST.user", u"display");
    Settings()->SetParamsStr(u"REST.password", u"secret");

    FLog = rtl::RefPtr<TRecordingAppender>(rtl::Create<TRecordingAppender>(u"rpc-test"));
    logging::TLogLogger* logger = app::GetRestLogger();
    FSavedLevel = logger->Level();
    logger->SetLevel(logging::Debug);
    logger->AddAppender(FLog);
  }

  void TearDown() override {
    logging::TLogLogger* logger = app::GetRestLogger();
    logger->RemoveAppender(FLog);
    logger->SetLevel(FSavedLevel);
    app::SetRpcBusyHook(nullptr);
    app::SetRpcTimeout(90000);
    app::TokenList().Clear();
    FDouble.Stop();
    rtl::Free(app::TParamsManager::GetInstance());
  }

  static app::TParamsManager* Settings() { return app::TParamsManager::GetInstance(); }

  // The requests of the double's log whose method is Method, or all of them.
  std::vector<peers::ClinicRequest> Requests(const std::string& Method = {}) const {
    return Method.empty() ? FDouble.Requests() : FDouble.Requests(Method);
  }
  std::vector<std::string> Methods() const {
    std::vector<std::string> methods;
    for (const peers::ClinicRequest& r : FDouble.Requests()) methods.push_back(r.Method);
    return methods;
  }

  TempDir FDir;
  sys::ScopedExecutablePath FExe{FDir.File("clinic_display"), FDir.Path()};
  rtl::VirtualClock FClock;
  rtl::ScopedClock FScopedClock{FClock};
  peers::ClinicDouble FDouble;
  rtl::RefPtr<TRecordingAppender> FLog;
  logging::TLogLevel* FSavedLevel = nullptr;
};

}  // namespace rpc_testing
