/*
 * Runs the service calls against the clinic double and checks both ends: the path, method and
 * parameters the double recorded, and the value or exception the caller gets. With an empty token
 * cache a call first logs in with the user and password from the settings; later calls for that
 * user reuse the token. What the request log holds therefore depends on whether a login came
 * before.
 */
#include "app/rpc/service_calls.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/rpc/exceptions.h"
#include "json/value.h"
#include "platform/rtl/datetime.h"
#include "tests/app/rpc/rpc_fixture.h"

namespace {

using rpc_testing::RpcTest;

std::set<std::string> MemberNames(const nlohmann::json& Object) {
  std::set<std::string> names;
  for (const auto& [name, value] : Object.items()) names.insert(name);
  return names;
}

TEST_F(RpcTest, EachCallPostsItsMethodOnItsPathWithItsParameters) {
  struct Case {
    std::function<json::IJsonObject()> Call;
    std::string Method;
    nlohmann::json Params;  // without the token
  };
  const std::vector<Case> cases = {
      {[] { return app::ClinicsAll(); }, "Clinics.All", nlohmann::json::object()},
      {[] { return app::SpecialitiesAll(); }, "Specialities.All", nlohmann::json::object()},
      {[] { return app::DepartmentsByClinic(1); }, "Departments.ByClinic", {{"clinicId", 1}}},
      {[] { return app::WorkersByClinic(-2147483647 - 1); }, "Workers.ByClinic", {{"clinicId", -2147483647 - 1}}},
  };
  // Logs in ahead of the loop with the same user and password as the settings. The token is then
  // cached, and after ClearRequests the log holds just the request of the call under test.
  app::GetAuthToken(u"display", u"secret");
  for (const Case& c : cases) {
    FDouble.ClearRequests();
    json::IJsonObject result = c.Call();
    EXPECT_TRUE(json::ValueIsKind(result, json::stArray)) << c.Method;
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u) << c.Method;
    EXPECT_EQ(requests[0].Path, "/api/refs");
    EXPECT_EQ(requests[0].Method, c.Method);
    nlohmann::json params = c.Params;
    params["token"] = FDouble.IssuedTokens().at(0);
    EXPECT_EQ(requests[0].Params, params) << c.Method;
  }
  // The message is evaluated only on failure, so front() is not reached while the list is empty.
  EXPECT_TRUE(FDouble.Violations().empty()) << FDouble.Violations().front();
}

TEST_F(RpcTest, TheFirstCallLogsInWithTheConfiguredUser) {
  json::IJsonObject departments = app::DepartmentsByClinic(1);
  ASSERT_TRUE(json::ValueIsKind(departments, json::stArray));
  EXPECT_EQ(departments->AsArray()->GetO(0)->GetS(u"departmentName"), u"Терапевтическое отделение");
  EXPECT_EQ(departments->AsArray()->GetO(0)->GetA(u"childs")->Length(), 2);
  EXPECT_EQ(Methods(), (std::vector<std::string>{"Auth.Login", "Departments.ByClinic"}));
  EXPECT_EQ(Requests("Auth.Login").at(0).Path, "/api/auth");
}

TEST_F(RpcTest, MissingCredentialsLogInWithEmptyTexts) {
  // The next Settings() call makes a new object without the fixture's values, so the address has
  // to be set again while user and password stay empty.
  rtl::Free(Settings());
  ASSERT_EQ(Settings()->GetParamsStr(u"REST.user"), u"");
  Settings()->SetParamsStr(u"REST.url", rtl::Utf8ToString(FDouble.Url()));
  try {
    app::ClinicsAll();
    ADD_FAILURE() << "the double refuses empty credentials";
  } catch (const app::ExceptionRestTransportV2& e) {
    EXPECT_EQ(e.FCode, 1);
    EXPECT_EQ(e.Message(), u"Неверное имя пользователя или пароль");
  }
  // A refused login is sent once and ends the call: Clinics.All never goes out.
  const auto logins = Requests("Auth.Login");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].Params, (nlohmann::json{{"user", ""}, {"password", ""}}));
  EXPECT_TRUE(Requests("Clinics.All").empty());
}

TEST_F(RpcTest, ScheduleSendsOnlyTheListsGivenAndLocalTimesWithTheOffset) {
  const rtl::TDateTime monday = rtl::EncodeDate(2024, 5, 20);
  // A null list leaves its parameter out, while the empty list further down is sent as []. The
  // clock's offset of 180 minutes gives the +03:00.
  json::IJsonObject schedule =
      app::GetSchedule(1, nullptr, nullptr, nullptr, monday, monday + rtl::EncodeTime(23, 59, 59, 0));
  ASSERT_TRUE(json::ValueIsKind(schedule, json::stObject));
  EXPECT_EQ(schedule->GetA(u"workers")->Length(), 8);
  nlohmann::json params = Requests("schedule").at(0).Params;
  EXPECT_EQ(Requests("schedule").at(0).Path, "/api/schedule");
  EXPECT_EQ(MemberNames(params), (std::set<std::string>{"clinicId", "beginTime", "endTime", "token"}));
  EXPECT_EQ(params["clinicId"], 1);
  EXPECT_EQ(params["beginTime"], "2024-05-20T00:00:00+03:00");
  EXPECT_EQ(params["endTime"], "2024-05-20T23:59:59+03:00");

  // The lists go in the order departments, workers, specialities. Adding 6 moves the date by six
  // days, from 20 to 26 May.
  app::GetSchedule(1, json::JsonFromText(u"[]"), json::JsonFromText(u"[101,105]"), json::JsonFromText(u"[1]"), monday,
                   monday + 6 + rtl::EncodeTime(23, 59, 59, 0));
  params = Requests("schedule").at(1).Params;
  EXPECT_EQ(MemberNames(params), (std::set<std::string>{"clinicId", "departmentIds", "workerIds", "specialityIds",
                                                        "beginTime", "endTime", "token"}));
  EXPECT_EQ(params["departmentIds"], nlohmann::json::array());
  EXPECT_EQ(params["workerIds"], (nlohmann::json{101, 105}));
  EXPECT_EQ(params["specialityIds"], (nlohmann::json{1}));
  EXPECT_EQ(params["endTime"], "2024-05-26T23:59:59+03:00");
  EXPECT_TRUE(FDouble.Violations().empty()) << FDouble.Violations().front();
}

TEST_F(RpcTest, ServiceCallErrorsReachTheCallerUnchanged) {
  // The fault is tied to this method, so the login before it still succeeds. The number 12 in the
  // error arrives in FData as text.
  FDouble.AddFault("Workers.ByClinic", peers::ClinicFault::RpcError(3, "Клиника не найдена", 12));
  try {
    app::WorkersByClinic(9);
    ADD_FAILURE() << "the error must reach the caller";
  } catch (const app::ExceptionRestTransportV2& e) {
    EXPECT_EQ(e.FCode, 3);
    EXPECT_EQ(e.Message(), u"Клиника не найдена");
    EXPECT_EQ(e.FData, u"12");
  }
}

}  // namespace
