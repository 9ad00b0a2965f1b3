/*
 * Drives the JSON-RPC calls of the app against a clinic service double and checks the requests it
 * recorded, the values returned, the exceptions raised and the lines logged. A service call such
 * as ClinicsAll first takes a token from the cached list or logs in for one, then posts its
 * envelope; an answer with error code 2 leads to one new login and one repeat. Tests queue faults
 * on the double before the call that is to meet them, and move the fixture's clock to age a token.
 * Errors the service reports arrive as ExceptionRestTransportV2, HTTP and connection failures as
 * ExceptionHttpTransport.
 */
#include "app/rpc/json_rpc.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/rpc/exceptions.h"
#include "app/rpc/service_calls.h"
#include "json/value.h"
#include "tests/app/log_capture.h"
#include "tests/app/rpc/rpc_fixture.h"
#include "tests/peers/net/peer_nginx.h"
#include "tests/peers/net/peer_openssl_server.h"

namespace {

using peers::ClinicFault;
using ::testing::ElementsAre;
using rpc_testing::RpcTest;

// The error Call raises; fails the test when it raises none.
app::ExceptionRestTransportV2 RaisedRest(const std::function<void()>& Call) {
  // An exception of another type is not caught here and fails the test by leaving it.
  try {
    Call();
  } catch (const app::ExceptionRestTransportV2& e) {
    return e;
  }
  ADD_FAILURE() << "no ExceptionRestTransportV2 raised";
  // ADD_FAILURE does not stop the test, so a placeholder with code -1 is returned and the caller's
  // checks can still run.
  return app::ExceptionRestTransportV2(u"", -1);
}

// Works like RaisedRest for transport failures. The two exception types take their arguments in
// opposite order: here the code comes first and the text second.
app::ExceptionHttpTransport RaisedHttp(const std::function<void()>& Call) {
  try {
    Call();
  } catch (const app::ExceptionHttpTransport& e) {
    return e;
  }
  ADD_FAILURE() << "no ExceptionHttpTransport raised";
  return app::ExceptionHttpTransport(-1, u"");
}

// The whole string has to match: 32 upper-case hexadecimal digits, with no braces or dashes.
bool IsRequestId(const nlohmann::json& Id) {
  return Id.is_string() && std::regex_match(Id.get<std::string>(), std::regex("[0-9A-F]{32}"));
}

// A loopback port that nothing listens on.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, which makes bind pick a free one; getsockname then reads which it was.
  // The socket is closed without ever listening, so a connection to that port is refused.
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof(sin));
  socklen_t len = sizeof(sin);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len);
  ::close(fd);
  return ntohs(sin.sin_port);
}

TEST_F(RpcTest, CallSendsTheEnvelopeAndDecodesTheUtf8Result) {
  json::IJsonObject clinics = app::ClinicsAll();
  ASSERT_TRUE(json::ValueIsKind(clinics, json::stArray));
  ASSERT_EQ(clinics->AsArray()->Length(), 2);
  EXPECT_EQ(clinics->AsArray()->GetO(0)->GetS(u"clinicName"), u"ГБУЗ «Городская поликлиника № 3»");

  const auto requests = Requests();
  // The token list is empty at the start, so one service call produces two requests, the login
  // first.
  ASSERT_EQ(requests.size(), 2u);
  const peers::ClinicRequest& login = requests[0];
  EXPECT_EQ(login.Path, "/api/auth");
  EXPECT_EQ(login.Method, "Auth.Login");
  EXPECT_EQ(login.Params, (nlohmann::json{{"user", "display"}, {"password", "secret"}}));
  const peers::ClinicRequest& call = requests[1];
  EXPECT_EQ(call.Verb, "POST");
  EXPECT_EQ(call.Path, "/api/refs");
  const nlohmann::json envelope = nlohmann::json::parse(call.Body);
  // Exactly four members, so an extra field in the envelope fails the test even if the known ones
  // are right.
  EXPECT_EQ(envelope.size(), 4u);
  EXPECT_EQ(envelope["jsonrpc"], "2.0");
  EXPECT_TRUE(IsRequestId(envelope["id"])) << envelope["id"];
  // Each call gets an id of its own; a repeat after a renewed token is the case where an id is
  // used again.
  EXPECT_NE(envelope["id"], nlohmann::json::parse(login.Body)["id"]);
  EXPECT_EQ(envelope["method"], "Clinics.All");
  EXPECT_EQ(envelope["params"], (nlohmann::json{{"token", FDouble.IssuedTokens().at(0)}}));
  EXPECT_EQ(call.Header("Content-Type"), "application/json");
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(FDouble.Violations().empty()) << FDouble.Violations().front();
}

TEST_F(RpcTest, NonAsciiParametersGoOutAsUtf8) {
  json::IJsonObject params = json::JsonFromText(u"{}");
  // CallJsonRpc sends the parameters as given, so the test puts the token in itself, as ClinicsAll
  // does not have to be involved.
  params->AsObject()->PutS(u"token", app::GetAuthToken(u"display", u"secret"));
  params->AsObject()->PutS(u"note", u"Ёлка «№ 1»");
  FDouble.AddFault("Clinics.All", ClinicFault::RawBody(R"({"jsonrpc":"2.0","id":"1","result":[]})"));
  app::CallJsonRpc(u"refs", u"Clinics.All", params);
  EXPECT_EQ(Requests("Clinics.All").at(0).Params["note"], "Ёлка «№ 1»");
  EXPECT_TRUE(FDouble.Violations().empty()) << FDouble.Violations().front();
}

// The age of a token counts from its login and use does not extend it: the call at 3539 seconds is
// served by the old token, and one second later a new login is made. The second call goes to
// another method, which shows that the token is shared between methods.
TEST_F(RpcTest, OneLoginServesFor3539SecondsAndIsRenewedAt3540) {
  app::ClinicsAll();
  FClock.Advance(3539 * 1000);
  app::SpecialitiesAll();
  EXPECT_EQ(Requests("Auth.Login").size(), 1u);

  FClock.Advance(1000);
  app::ClinicsAll();
  EXPECT_EQ(Requests("Auth.Login").size(), 2u);
  // The renewed token takes the place of the old entry; a second entry would mean that expired
  // tokens pile up.
  ASSERT_EQ(app::TokenList().Count(), 1);
  EXPECT_EQ(app::TokenList().GetItem(0)->Token(), rtl::Utf8ToString(FDouble.IssuedTokens().at(1)));
  EXPECT_EQ(Requests("Clinics.All").back().Params["token"], FDouble.IssuedTokens().at(1));
}

TEST_F(RpcTest, ErrorCode2RenewsTheTokenAndRepeatsTheCallOnceWithTheSameId) {
  app::ClinicsAll();
  // The double now refuses the token while the client still has it cached. Clearing the recorded
  // requests makes the list below begin with the refused call; the list of issued tokens is kept.
  FDouble.InvalidateTokens();
  FDouble.ClearRequests();

  json::IJsonObject clinics = app::ClinicsAll();
  EXPECT_EQ(clinics->AsArray()->Length(), 2);
  EXPECT_EQ(Methods(), (std::vector<std::string>{"Clinics.All", "Auth.Login", "Clinics.All"}));
  const auto calls = Requests("Clinics.All");
  // The repeat is the same request with another token, so its id must not change.
  EXPECT_EQ(calls[0].Id, calls[1].Id);
  EXPECT_EQ(calls[0].Params["token"], FDouble.IssuedTokens().at(0));
  EXPECT_EQ(calls[1].Params["token"], FDouble.IssuedTokens().at(1));
  ASSERT_EQ(app::TokenList().Count(), 1);
  EXPECT_EQ(app::TokenList().GetItem(0)->Token(), u"tok-2");
}

TEST_F(RpcTest, ASecondRefusalOfTheRepeatedCallReachesTheCaller) {
  // Always keeps the fault in place for the repeated call too. Without a limit of one repeat, the
  // client would log in and call again without end.
  FDouble.AddFault("Clinics.All", ClinicFault::TokenExpired().Always());
  const auto e = RaisedRest([] { app::ClinicsAll(); });
  EXPECT_EQ(e.FCode, 2);
  EXPECT_EQ(Methods(), (std::vector<std::string>{"Auth.Login", "Clinics.All", "Auth.Login", "Clinics.All"}));
}

// Code 2 normally leads to a new login, but when the login itself gets that answer, renewing would
// call the login again. The error goes straight to the caller, and no token is cached.
TEST_F(RpcTest, LoginCallsAreNeverRetried) {
  FDouble.AddFault("Auth.Login", ClinicFault::TokenExpired());
  const auto e = RaisedRest([] { app::GetAuthToken(u"display", u"secret"); });
  EXPECT_EQ(e.FCode, 2);
  EXPECT_EQ(e.Message(), u"Токен недействителен");
  EXPECT_EQ(Requests().size(), 1u);
  EXPECT_EQ(app::TokenList().Count(), 0);
}

TEST_F(RpcTest, ARefusedTokenThatIsNotCachedIsNotRenewed) {
  json::IJsonObject params = json::JsonFromText(u"{}");
  // Renewal needs a cache entry to match the token with. For this one there is none, so a single
  // request is sent and the refusal is passed on.
  params->AsObject()->PutS(u"token", u"tok-unknown");
  const auto e = RaisedRest([&] { app::CallJsonRpc(u"refs", u"Clinics.All", params); });
  EXPECT_EQ(e.FCode, 2);
  EXPECT_EQ(Methods(), std::vector<std::string>{"Clinics.All"});
}

TEST_F(RpcTest, RenewTokenReplacesCachedTokensAtAnyDepthInAnyLetterCase) {
  const rtl::String first = app::GetAuthToken(u"display", u"secret");
  json::IJsonObject request = json::JsonFromText(u"{\"method\":\"x\",\"params\":{\"Token\":\"" + first + u"\"}}");
  // The request is changed in place, so the new token is read back from the same object.
  EXPECT_TRUE(app::RenewToken(request));
  const rtl::String second = request->GetS(u"params.Token");
  EXPECT_EQ(second, u"tok-2");

  // The token sits two objects deep and is spelled in capitals; the search has to descend through
  // the members and ignore letter case. The value passes from tok-2 to tok-3.
  request = json::JsonFromText(u"{\"a\":{\"b\":{\"TOKEN\":\"" + second + u"\"}},\"c\":1}");
  EXPECT_TRUE(app::RenewToken(request));
  EXPECT_EQ(request->GetS(u"a.b.TOKEN"), u"tok-3");
  ASSERT_EQ(app::TokenList().Count(), 1);
  EXPECT_EQ(app::TokenList().GetItem(0)->Token(), u"tok-3");

  // A token that is not cached gives false and causes no login, so the count below stays at three:
  // the first login and two renewals.
  EXPECT_FALSE(app::RenewToken(json::JsonFromText(u"{\"token\":\"tok-unknown\"}")));
  EXPECT_EQ(Requests("Auth.Login").size(), 3u);
}

// The data member becomes text in one of three ways: an object as compact JSON, a string as its
// bare contents without quotes, and null as an empty text.
TEST_F(RpcTest, ServiceErrorsCarryCodeMessageAndData) {
  struct Case {
    nlohmann::json Data;
    rtl::String Text;
  };
  for (const Case& c : {Case{nlohmann::json{{"reason", "expired"}}, u"{\"reason\":\"expired\"}"},
                        Case{"плохо", u"плохо"}, Case{nullptr, u""}}) {
    FDouble.AddFault("Specialities.All", ClinicFault::RpcError(17, "Ошибка сервиса", c.Data));
    const auto e = RaisedRest([] { app::SpecialitiesAll(); });
    EXPECT_EQ(e.FCode, 17);
    EXPECT_EQ(e.Message(), u"Ошибка сервиса");
    EXPECT_EQ(e.FData, c.Text);
  }
}

TEST_F(RpcTest, ANullErrorNextToAResultIsASuccess) {
  // An error member that is null does not count as an error. The answer's id "1" is not the one
  // that was sent, and the result is accepted all the same.
  FDouble.AddFault("Clinics.All",
                   ClinicFault::RawBody(R"({"jsonrpc":"2.0","id":"1","error":null,"result":[{"clinicId":7}]})"));
  json::IJsonObject result = app::ClinicsAll();
  ASSERT_TRUE(json::ValueIsKind(result, json::stArray));
  EXPECT_EQ(result->AsArray()->GetO(0)->GetI(u"clinicId"), 7);
}

TEST_F(RpcTest, HttpFailuresRaiseTheStatusAndReason) {
  // Logging in first puts a token in the cache, so each round of the loop sends Clinics.All alone.
  app::GetAuthToken(u"display", u"secret");
  struct Case {
    ClinicFault Fault;
    rtl::Integer Code;
    rtl::String Message;
  };
  for (const Case& c : {
           Case{ClinicFault::HttpStatus(302, "Found", {{"Location", "http://127.0.0.1:1/elsewhere"}}), 302, u"Found"},
           Case{ClinicFault::HttpStatus(500, "Internal Server Error", {}, "oops"), 500, u"Internal Server Error"},
           Case{ClinicFault::HttpStatus(404, "Not Found"), 404, u"Not Found"},
       }) {
    FDouble.AddFault("Clinics.All", c.Fault);
    const auto e = RaisedHttp([] { app::ClinicsAll(); });
    // The code and reason phrase come from the status line; the body "oops" does not appear in the
    // message. A 302 is a failure here like the others.
    EXPECT_EQ(e.FCode, c.Code);
    EXPECT_EQ(e.Message(), c.Message);
  }
  // The redirect was not followed: every request went to the double.
  EXPECT_EQ(Requests("Clinics.All").size(), 3u);
}

TEST_F(RpcTest, AnAnswerThatIsNoJsonRpcIsATransportErrorLoggedAsWhatCameBack) {
  app::GetAuthToken(u"display", u"secret");
  // Three ways to miss the format: no JSON at all, an object with neither result nor error, and an
  // array in place of an object.
  for (const char* body : {"<html>busy</html>", R"({"jsonrpc":"2.0","id":"1"})", "[1,2]"}) {
    // A fresh capture for each body, so that exactly one message is expected every time.
    apptest::LogCapture log(u"RestV2", logging::Error);
    FDouble.AddFault("Clinics.All", ClinicFault::RawBody(body));
    const auto e = RaisedHttp([] { app::ClinicsAll(); });
    EXPECT_EQ(e.FCode, 200) << body;
    EXPECT_NE(e.Message().find(rtl::Utf8ToString(FDouble.Url())), rtl::String::npos) << body;
    // A success status is not logged as an error number; the body is kept to show what answered.
    ASSERT_EQ(log.Messages().size(), 1u) << body;
    const rtl::String line = log.Messages()[0];
    EXPECT_EQ(line.find(u"Error 200"), rtl::String::npos) << rtl::StringToUtf8(line);
    EXPECT_NE(line.find(u"status 200, but the body is no JSON-RPC answer: " + rtl::Utf8ToString(body)),
              rtl::String::npos)
        << rtl::StringToUtf8(line);
  }
}

TEST_F(RpcTest, ALoginAnswerWithoutATokenTextFailsAndCachesNothing) {
  // A null, an empty string, a number and an object: none of them is a usable token text. The
  // failure is raised as a service error although the answer is well-formed JSON-RPC, and since
  // nothing is cached the next round logs in again.
  for (const char* result : {"null", R"("")", "42", "{}"}) {
    FDouble.AddFault("Auth.Login",
                     ClinicFault::RawBody(std::string(R"({"jsonrpc":"2.0","id":"1","result":)") + result + "}"));
    const auto e = RaisedRest([] { app::ClinicsAll(); });
    EXPECT_NE(e.Message().find(u"token"), rtl::String::npos) << result;
    EXPECT_EQ(app::TokenList().Count(), 0) << result;
  }
  // Without a token the service call itself must not go out.
  EXPECT_TRUE(Requests("Clinics.All").empty());
}

TEST_F(RpcTest, AnUnreachableServiceNamesTheAddressAndTheSocketError) {
  const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/api";
  Settings()->SetParamsStr(u"REST.url", rtl::Utf8ToString(url));
  const auto e = RaisedHttp([] { app::GetAuthToken(u"display", u"secret"); });
  // No HTTP answer exists in this case; code 500 stands for a connection that could not be made,
  // while code 0 is used once a connection is made but no status line is read.
  EXPECT_EQ(e.FCode, 500);
  // The service name is appended to the configured address, so the message shows the full address
  // that was tried.
  EXPECT_NE(e.Message().find(rtl::Utf8ToString(url + "/auth")), rtl::String::npos) << e.what();
  // The code the socket gave, its words, and what they mean for the display's operator.
  EXPECT_NE(e.Message().find(u"Connection refused (10061): nothing accepts connections at that address and port"),
            rtl::String::npos)
      << e.what();
  // A name no name service knows (the reserved top-level domain).
  Settings()->SetParamsStr(u"REST.url", u"http://no-such-host.invalid/api");
  const auto h = RaisedHttp([] { app::GetAuthToken(u"display", u"secret"); });
  EXPECT_NE(h.Message().find(u"Host not found (11001): the host name is not known"), rtl::String::npos) << h.what();
}

TEST_F(RpcTest, NoStatusLineInTimeOrAtAllGivesCode0) {
  // The login is done before the limit is shortened, so the delay and the timeout meet Clinics.All
  // and not the login.
  app::GetAuthToken(u"display", u"secret");
  app::SetRpcTimeout(300);
  FDouble.AddFault("Clinics.All", ClinicFault::Delay(5000));
  auto e = RaisedHttp([] { app::ClinicsAll(); });
  // The limit of 300 is far below the delay of 5000, so the client gives up first. The message
  // reports the wait as 1 second and not as 0.
  EXPECT_EQ(e.FCode, 0);
  EXPECT_NE(e.Message().find(u"Connection timed out (10060): the service did not answer within 1 second"),
            rtl::String::npos)
      << e.what();

  // With the limit raised again, it is the missing status line that ends this call and not the
  // timeout.
  app::SetRpcTimeout(10000);
  FDouble.AddFault("Clinics.All", ClinicFault::NoStatusLine());
  e = RaisedHttp([] { app::ClinicsAll(); });
  EXPECT_EQ(e.FCode, 0);
  EXPECT_NE(e.Message().find(rtl::Utf8ToString(FDouble.Url() + "/refs")), rtl::String::npos) << e.what();
}

// A stop while the service takes its time ends the wait at once, as cancelled and not as a
// service error, and no later call is sent.
TEST_F(RpcTest, ACancelEndsTheExchangeInFlightAndRefusesTheNextCalls) {
  // With the token cached, the call below goes directly to Clinics.All, which is the method the
  // stopping thread waits for.
  app::GetAuthToken(u"display", u"secret");
  // Longer than the test would wait for: an exchange that is not cut short fails below.
  FDouble.AddFault("*", ClinicFault::Delay(60000).Always());
  apptest::LogCapture log(u"RestV2", logging::Warn);
  // The cancel is held back until the double has recorded the request. Cancelling earlier would
  // refuse the call before it was sent and test the other path.
  std::thread stopper([this] {
    while (Requests("Clinics.All").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    app::CancelServiceCalls();
  });
  EXPECT_THROW(app::ClinicsAll(), app::ExceptionRpcCancelled);
  stopper.join();
  // The count is taken after the first cancelled call, so the check below proves that the second
  // one never reached the service.
  const std::size_t sent = Requests().size();
  EXPECT_THROW(app::ClinicsAll(), app::ExceptionRpcCancelled);
  EXPECT_EQ(Requests().size(), sent);
  const std::string url = FDouble.Url() + "/refs";
  // The two log lines tell the cases apart: "was cancelled" for the exchange cut short, "was not
  // sent" for the call refused beforehand.
  EXPECT_THAT(log.Messages(),
              ElementsAre(rtl::Utf8ToString("The request to the clinic service at " + url +
                                            " was cancelled: the program is ending"),
                          rtl::Utf8ToString("The request to the clinic service at " + url +
                                            " was not sent: the program is ending")));
  // The cancelled state lasts until it is lifted here. The delay was added with Always, so it has
  // to be removed as well before a call can succeed.
  app::ResumeServiceCalls();
  FDouble.ClearFaults();
  EXPECT_NO_THROW(app::ClinicsAll());
}

TEST_F(RpcTest, ErrorLogLinesHideThePasswordAndTheToken) {
  // With another password expected by the double, the login fails and its request, password
  // included, becomes a candidate for the error log.
  FDouble.SetCredentials("display", "other");
  RaisedRest([] { app::GetAuthToken(u"display", u"secret"); });
  FDouble.SetCredentials("display", "secret");
  const rtl::String token = app::GetAuthToken(u"display", u"secret");
  FDouble.AddFault("Clinics.All", ClinicFault::RpcError(5, "Нет доступа"));
  FDouble.AddFault("Specialities.All", ClinicFault::HttpStatus(503, "Service Unavailable"));
  RaisedRest([] { app::ClinicsAll(); });
  RaisedHttp([] { app::SpecialitiesAll(); });

  const rtl::String log = FLog->All();
  EXPECT_NE(log.find(u"Error: {"), rtl::String::npos) << rtl::StringToUtf8(log);
  EXPECT_NE(log.find(u"Неверное имя пользователя или пароль"), rtl::String::npos);
  EXPECT_NE(log.find(u"Нет доступа"), rtl::String::npos);
  EXPECT_NE(log.find(u"Error 503: Service Unavailable"), rtl::String::npos);
  // The user name stays readable, so hiding the password and token must not blank out the whole
  // request.
  EXPECT_NE(log.find(u"\"display\""), rtl::String::npos);
  EXPECT_EQ(log.find(u"secret"), rtl::String::npos) << rtl::StringToUtf8(log);
  EXPECT_EQ(log.find(token), rtl::String::npos) << rtl::StringToUtf8(log);
}

TEST_F(RpcTest, DebugLinesNameThePostAndTheDuration) {
  app::ClinicsAll();
  const rtl::String log = FLog->All();
  EXPECT_NE(log.find(u"POST " + rtl::Utf8ToString(FDouble.Url()) + u"/refs"), rtl::String::npos);
  EXPECT_NE(log.find(u"Duration request to Clinics.All is 00:00:00"), rtl::String::npos) << rtl::StringToUtf8(log);
  // The login made on behalf of ClinicsAll gets a duration line of its own, apart from the call it
  // serves.
  EXPECT_NE(log.find(u"Duration request to Auth.Login is"), rtl::String::npos);
}

TEST_F(RpcTest, ARenewedCallIsOneBusySpan) {
  app::GetAuthToken(u"display", u"secret");
  // The double forgets the token but the client does not, so GetAuthToken below returns the cached
  // one without a request. Clinics.All is then refused, the token renewed and the call repeated:
  // three exchanges within one busy span.
  FDouble.InvalidateTokens();
  std::vector<bool> told;
  // The hook is set after the first login, so that login leaves nothing in the list.
  app::SetRpcBusyHook([&told](bool busy) { told.push_back(busy); });
  json::IJsonObject params = json::JsonFromText(u"{}");
  params->AsObject()->PutS(u"token", app::GetAuthToken(u"display", u"secret"));
  app::CallJsonRpc(u"refs", u"Clinics.All", params);
  EXPECT_EQ(Methods().back(), "Clinics.All");
  EXPECT_EQ(Requests("Auth.Login").size(), 2u);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));

  told.clear();
  FDouble.AddFault("Clinics.All", ClinicFault::HttpStatus(500, "Internal Server Error"));
  RaisedHttp([&] { app::CallJsonRpc(u"refs", u"Clinics.All", params); });
  // A failing call must also report the end of the span, or the busy state would remain on and the
  // count would not return to zero.
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_EQ(app::RpcBusyCount(), 0);
}

TEST_F(RpcTest, CallsGoThroughHttpsToo) {
  const peers::TestCertificates& certs = peers::TestCertificates::Shared();
  ASSERT_TRUE(certs.Failure().empty()) << certs.Failure();
  // The nginx server takes the TLS connection and passes everything under /api/ on to the double
  // over plain HTTP, so requests can be examined as in the other tests.
  peers::NginxServer nginx(peers::NginxTls{certs.ServerCertFile(), certs.ServerKeyFile()});
  nginx.SetProxyPass("/api/", "http://127.0.0.1:" + std::to_string(FDouble.Port()));
  ASSERT_TRUE(nginx.Start()) << nginx.Failure();
  Settings()->SetParamsStr(u"REST.url", rtl::Utf8ToString(nginx.SslUrl("/api")));

  json::IJsonObject workers = app::WorkersByClinic(1);
  ASSERT_TRUE(json::ValueIsKind(workers, json::stArray));
  EXPECT_EQ(workers->AsArray()->GetO(0)->GetS(u"doctorFio").empty(), false);
  FDouble.InvalidateTokens();
  app::ClinicsAll();
  // The first two entries belong to WorkersByClinic with its login. The remaining three are the
  // refused call, the renewal and the repeat, the same sequence as without TLS.
  EXPECT_EQ(Methods(),
            (std::vector<std::string>{"Auth.Login", "Workers.ByClinic", "Clinics.All", "Auth.Login", "Clinics.All"}));
  const auto calls = Requests("Clinics.All");
  EXPECT_EQ(calls[0].Id, calls[1].Id);
  EXPECT_TRUE(IsRequestId(calls[0].Id));
  // What nginx handed on is the client's envelope.
  const nlohmann::json envelope = nlohmann::json::parse(calls[1].Body);
  EXPECT_EQ(envelope["jsonrpc"], "2.0");
  EXPECT_EQ(envelope["params"]["token"], FDouble.IssuedTokens().at(1));
}

}  // namespace
