// The clinic service double, driven by a plain POSIX client of this file (not by the
// application's HTTP code, which the double exists to test).

#include "tests/peers/clinic/clinic_double.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/clock.h"
#include "tests/app/sample_answers.h"
#include "tests/peers/clinic/clinic_wire.h"
#include "tests/support/temp_dir.h"

namespace {

// Named apart from the project's own json namespace.
using Json = nlohmann::json;

// The double takes only an id of this shape, 32 upper-case hex digits, and echoes it in its
// answer; the envelope cases below show a lower-case or 31-digit id being refused.
const std::string kId = "0123456789ABCDEF0123456789ABCDEF";

// Connects to 127.0.0.1:Port, sends Bytes and reads until the server closes.
std::string Exchange(int Port, const std::string& Bytes) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(Port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A refused connection is recorded as a test failure and yields an empty string, the same value
  // a dropped connection gives, so the recorded failure is what tells the two apart.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    ADD_FAILURE() << "cannot connect to port " << Port;
    return {};
  }
  ::send(fd, Bytes.data(), Bytes.size(), MSG_NOSIGNAL);
  std::string answer;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // The 20 seconds limit each wait for more bytes, not the whole exchange. On a timeout the
    // bytes received so far are still returned.
    if (::poll(&p, 1, 20000) <= 0) {
      ADD_FAILURE() << "no answer within 20 s";
      break;
    }
    char chunk[4096];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    // Zero means that the server closed the connection, and a receive error ends the loop the same
    // way. No failure is recorded here, since the tests of the Close fault and of Stop expect an
    // empty answer.
    if (n <= 0) break;
    answer.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return answer;
}

// A request with the header set the application sends.
std::string Request(const std::string& Path, const std::string& Body, const std::string& ExtraHeaders = {},
                    const std::string& Verb = "POST") {
  // ExtraHeaders goes in verbatim ahead of Content-Length, so each header in it must bring its own
  // CRLF. The length counts bytes, which is what HTTP needs when the body holds UTF-8 Cyrillic
  // text.
  return Verb + " " + Path +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nKeep-Alive: 300\r\nConnection: keep-alive\r\n"
         "User-Agent: Mozilla/4.0 (compatible; Synapse)\r\nContent-Type: application/json\r\n" +
         ExtraHeaders + "Content-Length: " + std::to_string(Body.size()) + "\r\n\r\n" + Body;
}

// One parsed answer. Status stays 0 when the bytes were not a complete HTTP/1.1 head, so a
// comparison with a real status code fails.
struct Reply {
  int Status = 0;
  std::string Head;  // status line and headers
  std::string Body;  // de-chunked when chunked
  // Matches a whole header line, case included. The leading CRLF keeps the status line from
  // matching, and Head keeps its final CRLF so that the last header can match too.
  bool Has(const std::string& HeaderLine) const { return Head.find("\r\n" + HeaderLine + "\r\n") != std::string::npos; }
};

Reply Parse(const std::string& Raw) {
  Reply r;
  const std::size_t end = Raw.find("\r\n\r\n");
  // Without a status line or the blank line after the headers, the raw bytes go into Body
  // unchanged and Head stays empty.
  if (Raw.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) {
    r.Body = Raw;
    return r;
  }
  // Two of the four separator bytes are kept: they end the last header line, which Has relies on.
  r.Head = Raw.substr(0, end + 2);
  // "HTTP/1.1 " is nine characters long, so the three digits of the status begin at index 9.
  r.Status = std::stoi(Raw.substr(9, 3));
  r.Body = Raw.substr(end + 4);
  if (r.Has("Transfer-Encoding: chunked")) {
    std::string chunked = r.Body, body;
    // Each round reads a hexadecimal size line, copies that many bytes and steps over the CRLF
    // behind them. For "5\r\nhello\r\n0\r\n\r\n" the line ends at 1, the data starts at 3 and the
    // next size is read at 1 + 2 + 5 + 2 = 10, where the 0 ends the loop.
    for (std::size_t at = 0;;) {
      const std::size_t line = chunked.find("\r\n", at);
      const std::size_t size = std::stoul(chunked.substr(at, line - at), nullptr, 16);
      if (size == 0) break;
      body += chunked.substr(line + 2, size);
      at = line + 2 + size + 2;
    }
    r.Body = body;
  }
  return r;
}

Json Envelope(const std::string& Method, const Json& Params) {
  // The JSON library turns a braced list into an object when each element is a pair headed by a
  // string; the calls below that pass Params as nested braces depend on the same rule.
  return {{"jsonrpc", "2.0"}, {"id", kId}, {"method", Method}, {"params", Params}};
}

class ClinicDoubleTest : public testing::Test {
 protected:
  // Each test gets its own fixture and so a newly started double, which is why the first login of
  // a test can be expected to return "tok-1".
  void SetUp() override { Double.Start(); }

  Reply Post(const std::string& Path, const std::string& Body, const std::string& ExtraHeaders = {}) {
    return Parse(Exchange(Double.Port(), Request(Path, Body, ExtraHeaders)));
  }
  // The whole answer object of one call.
  Json Call(const std::string& Path, const std::string& Method, const Json& Params) {
    const Reply r = Post(Path, Envelope(Method, Params).dump());
    // A JSON-RPC error also arrives with status 200, so this check says nothing about the call's
    // success. Callers look for "result" or "error" in the returned object themselves.
    EXPECT_EQ(200, r.Status) << r.Head;
    return Json::parse(r.Body);
  }
  std::string Login() {
    return Call("/api/auth", "Auth.Login", {{"user", "display"}, {"password", "secret"}})["result"];
  }
  Json Schedule(Json Params) {
    // Params is a copy, and only what the caller left out is filled in: clinic 1 and the whole of
    // Monday 2024-05-20 at +03:00. A test that gives just endTime therefore gets a range starting
    // on that Monday.
    Params["clinicId"] = Params.value("clinicId", 1);
    // The first call logs in and later ones reuse the token, so several schedules in one test cost
    // a single login.
    Params["token"] = Token.empty() ? (Token = Login()) : Token;
    if (!Params.contains("beginTime")) Params["beginTime"] = "2024-05-20T00:00:00+03:00";
    if (!Params.contains("endTime")) Params["endTime"] = "2024-05-20T23:59:59+03:00";
    return Call("/api/schedule", "schedule", Params)["result"];
  }
  static std::vector<int> WorkerIds(const Json& Result) {
    std::vector<int> ids;
    for (const Json& w : Result["workers"])
      ids.push_back(w["id"].is_string() ? std::stoi(w["id"].get<std::string>()) : w["id"].get<int>());
    return ids;
  }

  peers::ClinicDouble Double;
  std::string Token;
};

TEST_F(ClinicDoubleTest, CleanExchangeAnswersEachRefsMethodAndRecordsNoViolation) {
  const std::string token = Login();
  EXPECT_EQ("tok-1", token);
  const Reply r = Post("/api/refs", Envelope("Clinics.All", {{"token", token}}).dump());
  EXPECT_EQ(200, r.Status);
  EXPECT_TRUE(r.Has("Content-Type: application/json; charset=utf-8")) << r.Head;
  EXPECT_TRUE(r.Has("Content-Length: " + std::to_string(r.Body.size()))) << r.Head;
  EXPECT_TRUE(r.Has("Connection: close")) << r.Head;
  const Json clinics = Json::parse(r.Body);
  EXPECT_EQ(kId, clinics["id"].get<std::string>());
  EXPECT_EQ("2.0", clinics["jsonrpc"]);
  EXPECT_EQ(Json::parse(R"([{"clinicId":1,"clinicName":"ГБУЗ «Городская поликлиника № 3»"},
                            {"clinicId":2,"clinicName":"ГБУЗ «Детская городская поликлиника № 1»"}])"),
            clinics["result"]);

  const Json specialities = Call("/api/refs", "Specialities.All", {{"token", token}})["result"];
  ASSERT_EQ(9u, specialities.size());
  EXPECT_EQ(Json::parse(R"({"specialityId":8,"specialityName":"Травматолог-ортопед"})"), specialities[7]);

  const Json departments = Call("/api/refs", "Departments.ByClinic", {{"clinicId", 1}, {"token", token}})["result"];
  EXPECT_EQ(3u, departments.size());
  // Departments without children come in two forms, one lacking the "childs" key and one with an
  // empty array. Both are pinned here, so that readers of the answer are tested against each.
  EXPECT_FALSE(departments[0]["childs"][0].contains("childs"));
  EXPECT_EQ(Json::array(), departments[0]["childs"][1]["childs"]);
  EXPECT_EQ("Кабинет УЗИ сосудов", departments[2]["childs"][0]["childs"][0]["departmentName"]);
  // Clinic 0 is a well-formed integer that matches nothing, so the result is an empty array rather
  // than an error.
  EXPECT_EQ(Json::array(), Call("/api/refs", "Departments.ByClinic", {{"clinicId", 0}, {"token", token}})["result"]);

  const Json workers = Call("/api/refs", "Workers.ByClinic", {{"clinicId", 1}, {"token", token}})["result"];
  // The list includes worker 109, whose status is 1; the schedule leaves that worker out even when
  // asked for by id, as the filter test shows.
  ASSERT_EQ(9u, workers.size());
  EXPECT_EQ(Json::parse(R"({"workerId":109,"clinicId":1,"departmentId":30,"specialityId":6,
      "specialityName":"Оториноларинголог","doctorFio":"Новиков Сергей Олегович","status":1,
      "workerName":"Новиков С.О."})"),
            workers[8]);
  EXPECT_EQ(105, workers[4]["workerId"]);
  EXPECT_EQ(2u, Call("/api/refs", "Workers.ByClinic", {{"clinicId", 2}, {"token", token}})["result"].size());
  EXPECT_EQ(std::vector<std::string>{}, Double.Violations());
}

struct EnvelopeCase {
  const char* Name;
  const char* Path;
  std::string Body;
  int Code;
};

TEST_F(ClinicDoubleTest, EnvelopeErrorsAreJsonRpcErrorsAndViolations) {
  const std::string token = Login();
  // Adds a valid token, so that clinicId is the one thing wrong in the request and the expected
  // code can have no other cause.
  auto with = [&](Json Params) {
    Params["token"] = token;
    return Envelope("Departments.ByClinic", Params).dump();
  };
  Json schedule = {{"clinicId", 1},
                   {"token", token},
                   {"beginTime", "2024-05-20T00:00:00+03:00"},
                   {"endTime", "2024-05-20T23:59:59+03:00"}};
  // Starts from a complete, valid set of schedule parameters and replaces one of them, for the
  // same reason.
  auto scheduleWith = [&](const char* Key, Json Value) {
    Json params = schedule;
    params[Key] = Value;
    return Envelope("schedule", params).dump();
  };
  Json noMethod = Envelope("Clinics.All", {{"token", token}});
  noMethod.erase("method");
  // The codes follow the JSON-RPC layers: -32700 for a body that is not valid JSON text, -32600
  // for a bad envelope, -32601 for a method not served on that path and -32602 for bad parameters.
  // A method is tied to its path, so Auth.Login sent to /api/refs counts as unknown. Numbers are
  // strict as well: 1.0 is no clinicId.
  const std::vector<EnvelopeCase> cases = {
      {"not JSON", "/api/refs", "{\"jsonrpc\":", -32700},
      {"array envelope", "/api/refs", "[]", -32600},
      {"jsonrpc 1.0", "/api/refs", R"({"jsonrpc":"1.0","id":")" + kId + R"(","method":"Clinics.All","params":{}})",
       -32600},
      {"lower-case id", "/api/refs",
       R"({"jsonrpc":"2.0","id":"0123456789abcdef0123456789abcdef","method":"Clinics.All","params":{}})", -32600},
      {"short id", "/api/refs",
       R"({"jsonrpc":"2.0","id":"0123456789ABCDEF0123456789ABCDE","method":"Clinics.All","params":{}})", -32600},
      {"numeric id", "/api/refs", R"({"jsonrpc":"2.0","id":1,"method":"Clinics.All","params":{}})", -32600},
      {"no method", "/api/refs", noMethod.dump(), -32600},
      {"params array", "/api/refs", R"({"jsonrpc":"2.0","id":")" + kId + R"(","method":"Clinics.All","params":[]})",
       -32600},
      {"unknown method", "/api/refs", Envelope("Clinics.None", {{"token", token}}).dump(), -32601},
      {"refs method on auth", "/api/auth", Envelope("Clinics.All", {{"token", token}}).dump(), -32601},
      {"login on refs", "/api/refs", Envelope("Auth.Login", {{"user", "display"}, {"password", "secret"}}).dump(),
       -32601},
      {"clinicId text", "/api/refs", with({{"clinicId", "1"}}), -32602},
      {"clinicId 1.0", "/api/refs", with({{"clinicId", 1.0}}), -32602},
      {"clinicId missing", "/api/refs", with(Json::object()), -32602},
      {"filter with text", "/api/schedule", scheduleWith("departmentIds", Json::array({10, "11"})), -32602},
      {"filter null", "/api/schedule", scheduleWith("workerIds", nullptr), -32602},
      {"time with fraction", "/api/schedule", scheduleWith("beginTime", "2024-05-20T00:00:00.000+03:00"), -32602},
      {"time without seconds", "/api/schedule", scheduleWith("endTime", "2024-05-20T23:59+03:00"), -32602},
      {"bad date", "/api/schedule", scheduleWith("endTime", "2024-02-30T23:59:59"), -32602},
      {"token number", "/api/refs", Envelope("Clinics.All", {{"token", 1}}).dump(), -32602},
      {"text not UTF-8", "/api/refs", R"({"jsonrpc":"2.0","id":")" + kId + "\xFF\"}", -32700},
      {"user number", "/api/auth", Envelope("Auth.Login", {{"user", 1}, {"password", "secret"}}).dump(), -32602},
  };
  for (const EnvelopeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cleared for each case, so that the count of one below belongs to this request alone.
    Double.ClearViolations();
    const Reply r = Post(c.Path, c.Body);
    EXPECT_EQ(200, r.Status);
    const Json answer = Json::parse(r.Body);
    EXPECT_EQ(c.Code, answer["error"]["code"]);
    EXPECT_FALSE(answer.contains("result"));
    EXPECT_EQ(1u, Double.Violations().size());
  }
}

// Each request differs from the expected transport form in one detail. Unlike a broken envelope,
// such a detail does not stop the call: it is still processed and answered, and the deviation
// shows up only in the violation list.
TEST_F(ClinicDoubleTest, WrongTransportDetailsAreViolationsYetAnswered) {
  const std::string body = Envelope("Auth.Login", {{"user", "display"}, {"password", "secret"}}).dump();
  struct Case {
    const char* Name;
    std::string Raw;
  } cases[] = {
      {"Accept-Encoding", Request("/api/auth", body, "Accept-Encoding: gzip\r\n")},
      {"Authorization", Request("/api/auth", body, "Authorization: Basic eDp5\r\n")},
      {"text content type", "POST /api/auth HTTP/1.1\r\nUser-Agent: x\r\nContent-Type: text/plain\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body},
      {"byte order mark", Request("/api/auth", "\xEF\xBB\xBF" + body)},
      {"escaped Cyrillic",
       Request("/api/auth", R"({"jsonrpc":"2.0","id":")" + kId +
                                R"(","method":"Auth.Login","params":{"user":"\u0418","password":"x"}})")},
      {"chunked body",
       "POST /api/auth HTTP/1.1\r\nUser-Agent: x\r\nContent-Type: application/json\r\n"
       "Transfer-Encoding: chunked\r\n\r\n" +
           peers::ChunkedBody(body)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Double.ClearViolations();
    const Reply r = Parse(Exchange(Double.Port(), c.Raw));
    EXPECT_EQ(200, r.Status);
    // The escaped Cyrillic case logs in with a user that does not exist, so its proper answer is
    // the credentials error, code 1; the other cases carry valid credentials and get a result.
    EXPECT_TRUE(Json::parse(r.Body).contains("result") || Json::parse(r.Body)["error"]["code"] == 1);
    EXPECT_EQ(1u, Double.Violations().size());
  }
}

TEST_F(ClinicDoubleTest, UnknownPathIs404AndOtherVerbs405) {
  const std::string body = Envelope("Clinics.All", Json::object()).dump();
  const Reply notFound = Post("/api/doctors", body);
  EXPECT_EQ(404, notFound.Status);
  EXPECT_EQ("HTTP/1.1 404 Not Found", notFound.Head.substr(0, notFound.Head.find("\r\n")));
  EXPECT_EQ("Not Found", notFound.Body);
  EXPECT_EQ(404, Post("/refs", body).Status);

  const Reply wrongVerb = Parse(Exchange(Double.Port(), Request("/api/refs", "", "", "GET")));
  EXPECT_EQ(405, wrongVerb.Status);
  EXPECT_TRUE(wrongVerb.Has("Allow: POST"));
  // One violation for each of the three requests so far: the unknown path, the path without its
  // /api prefix and the GET.
  EXPECT_EQ(3u, Double.Violations().size());

  // With an empty base path the methods move to the root, so /auth now answers, and Url() ends
  // right after the port.
  Double.SetBasePath("");
  EXPECT_EQ("tok-1", Call("/auth", "Auth.Login", {{"user", "display"}, {"password", "secret"}})["result"]);
  EXPECT_EQ("http://127.0.0.1:" + std::to_string(Double.Port()), Double.Url());
}

// The defaults of Schedule ask for exactly clinic 1 on Monday, and the whole result must equal the
// shared sample, so a change to either side shows up here.
TEST_F(ClinicDoubleTest, MondayScheduleIsTheSampleAnswer) {
  const Json expected = Json::parse(kSampleMondayScheduleAnswer);
  EXPECT_EQ(expected, Schedule(Json::object()));
  EXPECT_EQ(std::vector<std::string>{}, Double.Violations());
}

// The clock time stays 08:00 in every case and only the suffix changes: the zone text of
// beginTime, including none at all, is appended without any conversion. Holidays carry a bare date
// and no zone.
TEST_F(ClinicDoubleTest, PeriodTimesEchoTheZoneOfBeginTime) {
  struct Case {
    const char* Begin;
    const char* End;
    const char* First;
  } cases[] = {
      {"2024-05-20T00:00:00Z", "2024-05-20T23:59:59Z", "2024-05-20T08:00:00Z"},
      {"2024-05-20T00:00:00", "2024-05-20T23:59:59", "2024-05-20T08:00:00"},
      {"2024-05-20T00:00:00-05:30", "2024-05-20T23:59:59-05:30", "2024-05-20T08:00:00-05:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Begin);
    const Json result = Schedule({{"beginTime", c.Begin}, {"endTime", c.End}});
    EXPECT_EQ(c.First, result["workerWorkTimes"]["101"][0]["beginTime"]);
    EXPECT_EQ("2024-05-20", result["workerHolidays"]["106"][0]["date"]);
  }
}

// Filters combine with AND: speciality 1 together with workers 102 and 107 leaves only 102.
// Leaving a filter out means no restriction, whereas an empty array lets nobody through.
// Department 10 does not bring in its child departments, and worker 109 is dropped even when
// named.
TEST_F(ClinicDoubleTest, FiltersMustAllPassAndAnEmptyArrayMatchesNobody) {
  struct Case {
    const char* Name;
    Json Params;
    std::vector<int> Ids;
  } cases[] = {
      {"department 10 only, not its children", {{"departmentIds", {10}}}, {105, 107}},
      {"speciality and worker", {{"specialityIds", {1}}, {"workerIds", {102, 107}}}, {102}},
      {"status 1 never", {{"workerIds", {109, 108}}}, {108}},
      {"empty department list", {{"departmentIds", Json::array()}}, {}},
      {"empty worker list", {{"workerIds", Json::array()}, {"specialityIds", {1}}}, {}},
      {"clinic 2", {{"clinicId", 2}}, {201, 202}},
      {"unknown clinic", {{"clinicId", 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Json result = Schedule(c.Params);
    EXPECT_EQ(c.Ids, WorkerIds(result));
    if (c.Ids.empty()) {
      // With nobody selected, all three keys are still present, the list as an empty array and the
      // two maps as empty objects.
      EXPECT_EQ(Json::parse(R"({"workers":[],"workerWorkTimes":{},"workerHolidays":{}})"), result);
    }
  }
}

TEST_F(ClinicDoubleTest, WeekRangeRunsFromBeginDateToEndDate) {
  // Only endTime is given, so the range runs from the default Monday 20 May through Sunday 26 May,
  // both included.
  const Json week = Schedule({{"endTime", "2024-05-26T23:59:59+03:00"}});
  const Json& times = week["workerWorkTimes"];
  EXPECT_EQ(5u, times["101"].size());
  EXPECT_EQ("2024-05-21T14:00:00+03:00", times["101"][1]["beginTime"]);
  // Periods are listed in date order, so after five earlier ones index 5 is the Saturday period of
  // worker 102.
  EXPECT_EQ(Json::parse(R"({"beginTime":"2024-05-25T09:00:00+03:00","endTime":"2024-05-25T13:00:00+03:00"})"),
            times["102"][5]);
  EXPECT_EQ(11u, times["103"].size());
  EXPECT_EQ("2024-05-26T09:00:00+03:00", times["103"][10]["beginTime"]);
  EXPECT_EQ(Json::parse(R"([{"date":"2024-05-23","reason":"Курсы повышения квалификации"}])"),
            week["workerHolidays"]["105"]);
  EXPECT_EQ(5u, week["workerHolidays"]["106"].size());
  // A worker with no working time in the range has no key at all in the map, rather than an empty
  // list. Worker 106 is such a case, being absent on five days of this week.
  EXPECT_FALSE(times.contains("104"));
  EXPECT_FALSE(times.contains("106"));

  const Json sunday = Schedule({{"beginTime", "2024-05-26T00:00:00+03:00"}, {"endTime", "2024-05-26T23:59:59+03:00"}});
  // The map is keyed by worker id as text, so its keys are collected to prove that 103 is the only
  // one working on Sunday.
  EXPECT_EQ(std::vector<std::string>{"103"}, [&] {
    std::vector<std::string> keys;
    for (const auto& item : sunday["workerWorkTimes"].items()) keys.push_back(item.key());
    return keys;
  }());
  EXPECT_EQ(Json::object(), sunday["workerHolidays"]);
  // A range that ends before it begins gives no day at all.
  EXPECT_EQ(Json::object(), Schedule({{"endTime", "2024-05-19T23:59:59+03:00"}})["workerWorkTimes"]);
}

TEST_F(ClinicDoubleTest, TokensLiveTheirLifetimeOnTheDoublesClock) {
  // The double reads this clock instead of real time, so an hour of token life passes instantly
  // and to the exact millisecond.
  rtl::VirtualClock clock;
  Double.SetClock(&clock);
  const Json wrong = Call("/api/auth", "Auth.Login", {{"user", "display"}, {"password", "wrong"}});
  EXPECT_EQ(Json::parse(R"({"code":1,"message":"Неверное имя пользователя или пароль","data":null})"), wrong["error"]);

  const Json expired = Json::parse(R"({"code":2,"message":"Токен недействителен","data":{"reason":"expired"}})");
  const std::string token = Login();
  // The default lifetime is 3600 seconds: at 3,599,999 ms the token still works, and one
  // millisecond later, at exactly 3,600,000, it has expired.
  clock.Advance(3599999);
  EXPECT_TRUE(Call("/api/refs", "Clinics.All", {{"token", token}}).contains("result"));
  clock.Advance(1);
  EXPECT_EQ(expired, Call("/api/refs", "Clinics.All", {{"token", token}})["error"]);
  // A token that was never issued gets the same error as an expired one, so a client cannot tell
  // them apart.
  EXPECT_EQ(expired, Call("/api/refs", "Clinics.All", {{"token", "tok-99"}})["error"]);
  // Using an outdated token is normal client behaviour and is not recorded. Sending no token at
  // all gets the same error but does count as a violation, as the next two lines show.
  EXPECT_EQ(std::vector<std::string>{}, Double.Violations());
  EXPECT_EQ(expired, Call("/api/refs", "Specialities.All", Json::object())["error"]);
  EXPECT_EQ(1u, Double.Violations().size());

  const std::string second = Login();
  EXPECT_EQ("tok-2", second);
  Double.InvalidateTokens();
  EXPECT_EQ(expired, Call("/api/refs", "Clinics.All", {{"token", second}})["error"]);

  // The lifetime is given in seconds while the clock advances in milliseconds, so 10 here matches
  // the 10000 below.
  Double.SetTokenLifetime(10);
  Double.SetCredentials("kiosk", "1");
  // Login() sends the default credentials, which are no longer valid, so the call is spelled out.
  const std::string third = Call("/api/auth", "Auth.Login", {{"user", "kiosk"}, {"password", "1"}})["result"];
  clock.Advance(10000);
  EXPECT_EQ(expired, Call("/api/refs", "Clinics.All", {{"token", third}})["error"]);
  // Issued tokens stay listed in order after they expire or are invalidated.
  EXPECT_EQ((std::vector<std::string>{"tok-1", "tok-2", "tok-3"}), Double.IssuedTokens());
}

TEST_F(ClinicDoubleTest, RequestLogKeepsWhatWasSent) {
  rtl::VirtualClock clock;
  clock.SetMonotonicMs(5000);
  Double.SetClock(&clock);
  const std::string token = Login();
  Call("/api/refs", "Workers.ByClinic", {{"clinicId", 1}, {"token", token}});
  const std::vector<peers::ClinicRequest> log = Double.Requests();
  ASSERT_EQ(2u, log.size());
  const peers::ClinicRequest& r = log[1];
  EXPECT_EQ("POST", r.Verb);
  EXPECT_EQ("/api/refs", r.Path);
  EXPECT_EQ("HTTP/1.1", r.Version);
  EXPECT_EQ("Workers.ByClinic", r.Method);
  EXPECT_EQ(kId, r.Id.get<std::string>());
  EXPECT_EQ(Json({{"clinicId", 1}, {"token", "tok-1"}}), r.Params);
  // Header() finds a name regardless of case, while the Headers list keeps the spelling and order
  // that were sent: Host at index 0, Keep-Alive at index 1.
  EXPECT_EQ("300", r.Header("keep-alive"));
  EXPECT_EQ("Keep-Alive", r.Headers[1].first);
  EXPECT_EQ(Envelope("Workers.ByClinic", {{"clinicId", 1}, {"token", token}}).dump(), r.Body);
  // The time is the clock's monotonic reading, which the test set to 5000 and never advanced.
  EXPECT_EQ(5000u, r.TimeMs);
  EXPECT_EQ(1u, Double.Requests("Auth.Login").size());
  Double.ClearRequests();
  EXPECT_EQ(0u, Double.RequestCount());
}

TEST_F(ClinicDoubleTest, FaultsPlayOnceOrAlwaysPerMethod) {
  const std::string token = Login();
  const std::string clinics = Envelope("Clinics.All", {{"token", token}}).dump();

  // Faults for one method form a queue, and each is used up by one request. The first call gets
  // the expired token, the second the error with code 7, and the third a normal result.
  Double.AddFault("Clinics.All", peers::ClinicFault::TokenExpired());
  Double.AddFault("Clinics.All", peers::ClinicFault::RpcError(7, "Сбой", {{"where", "db"}}));
  EXPECT_EQ(2, Json::parse(Post("/api/refs", clinics).Body)["error"]["code"]);
  const Json second = Json::parse(Post("/api/refs", clinics).Body);
  EXPECT_EQ(Json::parse(R"({"code":7,"message":"Сбой","data":{"where":"db"}})"), second["error"]);
  EXPECT_EQ(kId, second["id"].get<std::string>());
  EXPECT_TRUE(Json::parse(Post("/api/refs", clinics).Body).contains("result"));
  // A fault of another method leaves this one alone.
  Double.AddFault("schedule", peers::ClinicFault::Close());
  EXPECT_TRUE(Json::parse(Post("/api/refs", clinics).Body).contains("result"));
  // The schedule fault was never triggered and would otherwise stay pending.
  Double.ClearFaults();

  Double.AddFault("Clinics.All", peers::ClinicFault::HttpStatus(302, "Found", {{"Location", "http://127.0.0.1:1/x"}}));
  const Reply moved = Post("/api/refs", clinics);
  EXPECT_EQ("HTTP/1.1 302 Found", moved.Head.substr(0, moved.Head.find("\r\n")));
  EXPECT_TRUE(moved.Has("Location: http://127.0.0.1:1/x"));
  EXPECT_TRUE(moved.Has("Content-Length: 0"));

  Double.AddFault("Clinics.All", peers::ClinicFault::HttpStatus(500, "Internal Server Error", {}, "oops"));
  const Reply failed = Post("/api/refs", clinics);
  EXPECT_EQ(500, failed.Status);
  EXPECT_EQ("oops", failed.Body);

  // Always() keeps the fault in place after use, so both rounds of the loop get the same body,
  // until ClearFaults removes it.
  Double.AddFault("Clinics.All", peers::ClinicFault::RawBody("{\"result\":null}").Always());
  for (int i = 0; i < 2; ++i) {
    const Reply raw = Post("/api/refs", clinics);
    EXPECT_EQ(200, raw.Status);
    EXPECT_TRUE(raw.Has("Content-Type: application/json; charset=utf-8"));
    EXPECT_EQ("{\"result\":null}", raw.Body);
  }
  Double.ClearFaults();

  Double.AddFault("Clinics.All", peers::ClinicFault::Close());
  // Exchange is called directly because the point is that not a single byte arrives, which Parse
  // would not show as clearly.
  EXPECT_EQ("", Exchange(Double.Port(), Request("/api/refs", clinics)));

  Double.AddFault("Clinics.All", peers::ClinicFault::NoStatusLine());
  // Without an argument the fault drops the status line and headers and sends the normal JSON
  // alone; with one, the given text replaces the answer.
  const std::string bare = Exchange(Double.Port(), Request("/api/refs", clinics));
  EXPECT_EQ('{', bare.front());
  EXPECT_TRUE(Json::parse(bare).contains("result"));
  Double.AddFault("Clinics.All", peers::ClinicFault::NoStatusLine("garbage"));
  EXPECT_EQ("garbage", Exchange(Double.Port(), Request("/api/refs", clinics)));

  // "*" matches even a request whose method cannot be read.
  Double.AddFault("*", peers::ClinicFault::HttpStatus(503, "Service Unavailable"));
  EXPECT_EQ(503, Post("/api/refs", "not json").Status);

  Double.AddFault("Clinics.All", peers::ClinicFault::Delay(1));
  EXPECT_TRUE(Json::parse(Post("/api/refs", clinics).Body).contains("result"));
  // Requests answered by a fault add no violations, not even the "not json" body sent above.
  EXPECT_EQ(std::vector<std::string>{}, Double.Violations());
}

TEST_F(ClinicDoubleTest, StopEndsADelayedAnswerWithoutAnswering) {
  Double.AddFault("*", peers::ClinicFault::Delay(600000));
  std::string answer = "unset";
  // Exchange blocks until the server closes, so it needs a thread of its own. The wait after this
  // line lasts until the double has logged the request; stopping sooner could end the server
  // before the request reached it, and the delay would go untested.
  std::thread client([&] { answer = Exchange(Double.Port(), Request("/api/refs", "{}")); });
  while (Double.RequestCount() == 0) std::this_thread::yield();
  Double.Stop();
  client.join();
  // Stop has to cut the delay short, since Exchange gives up after 20 seconds and records a
  // failure.
  EXPECT_EQ("", answer);
  EXPECT_FALSE(Double.Running());
}

TEST_F(ClinicDoubleTest, AnswersCanBeChunkedUnframedOrKeptAlive) {
  const std::string token = Login();
  const std::string body = Envelope("Workers.ByClinic", {{"clinicId", 1}, {"token", token}}).dump();
  // Fetched with the default framing before anything is changed, as the reference for all the
  // variants below.
  const Json expected = Call("/api/refs", "Workers.ByClinic", {{"clinicId", 1}, {"token", token}});

  Double.SetFraming(peers::frChunked);
  const Reply chunked = Post("/api/refs", body);
  EXPECT_TRUE(chunked.Has("Transfer-Encoding: chunked"));
  EXPECT_FALSE(chunked.Has("Content-Length: " + std::to_string(chunked.Body.size())));
  EXPECT_EQ(expected, Json::parse(chunked.Body));

  Double.SetFraming(peers::frUntilClose);
  const Reply unframed = Post("/api/refs", body);
  // With neither a length nor chunks, the end of the connection is the only mark of the body's
  // end, hence the Connection: close that must go with it.
  EXPECT_EQ(std::string::npos, unframed.Head.find("Content-Length"));
  EXPECT_TRUE(unframed.Has("Connection: close"));
  EXPECT_EQ(expected, Json::parse(unframed.Body));

  Double.SetFraming(peers::frLength);
  Double.SetKeepAlive(true);
  // Two requests on one connection; the server keeps it open until the client half-closes.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(Double.Port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
  // Both requests go out back to back before any answer is read, so the server must find the
  // border between them by Content-Length.
  const std::string two = Request("/api/refs", body) + Request("/api/refs", body);
  ::send(fd, two.data(), two.size(), MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  std::string raw;
  char chunk[4096];
  // Ends when the server closes, which it does once it has answered both requests and seen the
  // client's half-close.
  for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) raw.append(chunk, static_cast<std::size_t>(n));
  ::close(fd);
  // The search starts at 1 to pass over the first answer's own status line at index 0.
  const std::size_t second = raw.find("HTTP/1.1 200 OK", 1);
  ASSERT_NE(std::string::npos, second);
  EXPECT_TRUE(Parse(raw.substr(0, second)).Has("Connection: keep-alive"));
  EXPECT_EQ(expected, Json::parse(Parse(raw.substr(second)).Body));
}

TEST_F(ClinicDoubleTest, DataCanChangeAtRunTimeAndComeFromAFile) {
  // Periods is indexed by weekday with Monday as 1, so this moves the end of the doctor's first
  // Monday period, and the next schedule already shows it.
  Double.EditData([](peers::ClinicDataSet& Data) { Data.FindDoctor(101)->Periods[1][0].End = "15:30"; });
  EXPECT_EQ("2024-05-20T15:30:00+03:00", Schedule(Json::object())["workerWorkTimes"]["101"][0]["endTime"]);

  TempDir dir;
  peers::ClinicDataSet edited = peers::ClinicDataSet::Sample();
  // Keeps only the first doctor, 101, so the answer after loading proves that the file replaced
  // the earlier data instead of adding to it.
  edited.Doctors.resize(1);
  edited.Doctors[0].Absences[1] = "Больничный";
  dir.Write("data.json", edited.ToJson().dump());
  Double.LoadFile(dir.Native("data.json"));
  const Json result = Schedule(Json::object());
  EXPECT_EQ(std::vector<int>{101}, WorkerIds(result));
  EXPECT_EQ("Больничный", result["workerHolidays"]["101"][0]["reason"]);
  EXPECT_EQ(peers::ClinicDataSet::Sample().ToJson(),
            peers::ClinicDataSet::FromJson(peers::ClinicDataSet::Sample().ToJson()).ToJson());

  // The day key 8 names no weekday, so loading must throw; a file that does not exist must do the
  // same.
  dir.Write("bad.json", R"({"doctors":[{"workerId":1,"clinicId":1,"departmentId":1,"specialityId":1,
                            "periods":{"8":[{"begin":"08:00","end":"09:00"}]}}]})");
  EXPECT_THROW(Double.LoadFile(dir.Native("bad.json")), std::runtime_error);
  EXPECT_THROW(Double.LoadFile(dir.Native("missing.json")), std::runtime_error);
}

// The standalone program next to this test executable.
std::string ProgramPath() {
  // Resolved through the running executable, so the tests work from any current directory.
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "clinic_double").string();
}

TEST(ClinicDoubleProgram, PrintsItsPortAndServesUntilTerminated) {
  const std::string program = ProgramPath();
  ASSERT_TRUE(std::filesystem::exists(program))
      << program << " is not built: cmake --build <dir> --target clinic_double";
  TempDir dir;
  peers::ClinicDataSet data = peers::ClinicDataSet::Sample();
  // A clinic that the sample does not contain, so that the answer further down proves the program
  // read the --data file.
  data.Clinics = Json::array({{{"clinicId", 5}, {"clinicName", "Тест"}}});
  dir.Write("data.json", data.ToJson().dump());

  int out[2];
  // Close-on-exec drops both pipe ends in the program, but the copy that dup2 puts on descriptor 1
  // does not inherit the flag and stays open. The parent closes its own write end after the fork;
  // if it did not, its read would never see end of file when the program dies before printing a
  // line.
  ASSERT_EQ(0, ::pipe2(out, O_CLOEXEC));
  const std::string dataFile = dir.Native("data.json");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 2);
    ::execl(program.c_str(), program.c_str(), "--port", "0", "--data", dataFile.c_str(), "--user", "u", "--password",
            "p", "--fault", "Specialities.All=http:418:Teapot", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string line;
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  // The program announces itself with a line such as "port 40123", and the number begins at index
  // 5. It was started with --port 0, so the port cannot be known beforehand.
  ASSERT_EQ(0u, line.rfind("port ", 0)) << line;
  const int port = std::stoi(line.substr(5));
  EXPECT_GT(port, 0);

  auto call = [&](const std::string& Path, const Json& Body) {
    return Parse(Exchange(port, Request(Path, Body.dump())));
  };
  const Json login = Json::parse(call("/api/auth", Envelope("Auth.Login", {{"user", "u"}, {"password", "p"}})).Body);
  EXPECT_EQ("tok-1", login["result"]);
  EXPECT_EQ(data.Clinics, Json::parse(call("/api/refs", Envelope("Clinics.All", {{"token", "tok-1"}})).Body)["result"]);
  EXPECT_EQ(418, call("/api/refs", Envelope("Specialities.All", {{"token", "tok-1"}})).Status);
  // Repeated on purpose: a fault given on the command line is not used up by its first request.
  EXPECT_EQ(418, call("/api/refs", Envelope("Specialities.All", {{"token", "tok-1"}})).Status);

  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A normal exit with code 0 shows that the program handles SIGTERM itself; the signal's default
  // action would have been reported as death by signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ClinicDoubleProgram, RejectsAnUnknownSwitch) {
  const std::string command = ProgramPath() + " --no-such-switch 2>/dev/null";
  // std::system returns a wait status, not the exit code, so the code 2 is taken out with the wait
  // macros.
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}

}  // namespace
