// The request THTTPSend puts on the wire, byte for byte, as the scripted server reads it.

#include <gtest/gtest.h>

#include "tests/net/http_test_support.h"
#include "tests/peers/net/scripted_server.h"

namespace {

using httptest::Get;
using httptest::HeaderLine;
using httptest::NewClient;
using httptest::SetDocument;
using peers::ScriptedConnection;
using peers::ScriptedServer;

const std::string kEmptyOk = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";

void AnswerEmptyOk(ScriptedConnection& Connection) {
  if (!Connection.ReadRequest().empty()) Connection.Send(kEmptyOk);
}

TEST(HttpRequest, NewClientStartsWithTheDocumentedSettings) {
  auto http = NewClient();
  EXPECT_EQ(http->Timeout(), 90000);
  EXPECT_EQ(http->TargetHost(), u"127.0.0.1");
  EXPECT_EQ(http->TargetPort(), u"80");
  EXPECT_EQ(http->IPInterface(), u"0.0.0.0");
  EXPECT_EQ(http->ProxyPort(), u"8080");
  EXPECT_EQ(http->Protocol(), u"1.0");
  EXPECT_TRUE(http->KeepAlive());
  EXPECT_EQ(http->KeepAliveTimeout(), 300);
  EXPECT_FALSE(http->Status100());
  EXPECT_EQ(http->UserAgent(), u"Mozilla/4.0 (compatible; NetSock)");
  EXPECT_EQ(http->MimeType(), u"text/html");
  EXPECT_TRUE(http->AddPortNumberToHost());
  EXPECT_EQ(http->Sock()->Owner(), http.get());
  EXPECT_TRUE(http->Sock()->ConvertLineEnd());
}

TEST(HttpRequest, PostOfJsonSendsTheHeaderLinesInOrderAndTheBodyAfterThem) {
  ScriptedServer server(AnswerEmptyOk);
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  http->SetMimeType(u"application/json");
  http->SetUserAgent(u"Agent/1.0");
  const std::string body = R"({"a":[1,2,3]})";
  SetDocument(*http, body);

  ASSERT_TRUE(http->HTTPMethod(u"post", rtl::U(server.Url("/api"))));
  EXPECT_EQ(server.LastRequest(),
            "POST /api HTTP/1.1\r\n"
            "Host: 127.0.0.1:" +
                server.PortText() +
                "\r\n"
                "Keep-Alive: 300\r\n"
                "Connection: keep-alive\r\n"
                "User-Agent: Agent/1.0\r\n"
                "Content-Type: application/json\r\n"
                "Content-Length: 13\r\n"
                "\r\n" +
                body);
  // Headers and a small body leave in one piece, so the upload counts both.
  const std::string sent = server.LastRequest();
  EXPECT_EQ(http->UploadSize(), static_cast<rtl::Integer>(sent.size()));
  EXPECT_EQ(http->ResultCode(), 200);
}

TEST(HttpRequest, EveryOptionalLineTakesItsPlaceAboveTheCallersOwnLines) {
  ScriptedServer server([](ScriptedConnection& c) {
    c.ReadRequest();
    c.Send("HTTP/1.1 100 Continue\r\n\r\n");
    c.ReadBody(4);
    c.Send(kEmptyOk);
  });
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  http->SetStatus100(true);
  http->SetUserAgent(u"UA");
  http->SetMimeType(u"text/plain");
  http->SetRangeStart(10);
  http->SetRangeEnd(20);
  http->Cookies()->Add(u"a=1");
  http->Cookies()->Add(u"b=2");
  http->Headers()->Add(u"X-Extra: 1");
  SetDocument(*http, "data");

  // User and password in the URL are percent-decoded before they are encoded again.
  ASSERT_TRUE(Get(*http, "http://us%40er:p%3Ass@127.0.0.1:" + server.PortText() + "/x?y=1"))
      << rtl::StringToUtf8(http->Sock()->LastErrorDesc());
  EXPECT_EQ(server.LastRequest(),
            "GET /x?y=1 HTTP/1.1\r\n"
            "Host: 127.0.0.1:" +
                server.PortText() +
                "\r\n"
                "Authorization: Basic dXNAZXI6cDpzcw==\r\n"
                "Keep-Alive: 300\r\n"
                "Connection: keep-alive\r\n"
                "Cookie: a=1; b=2\r\n"
                "Range: bytes=10-20\r\n"
                "User-Agent: UA\r\n"
                "Content-Type: text/plain\r\n"
                "Content-Length: 4\r\n"
                "Expect: 100-continue\r\n"
                "X-Extra: 1\r\n"
                "\r\n"
                "data");
}

TEST(HttpRequest, WithoutKeepAliveAndAgentTheRequestIsShortAndAnOpenRangeHasNoEnd) {
  ScriptedServer server(AnswerEmptyOk);
  auto http = NewClient();
  http->SetKeepAlive(false);
  http->SetUserAgent(u"");
  http->SetRangeStart(100);
  // The caller's block already ends with its empty line: no second one is added.
  http->Headers()->Add(u"Accept: */*");
  http->Headers()->Add(u"");

  ASSERT_TRUE(Get(*http, server.Url("/")));
  EXPECT_EQ(server.LastRequest(),
            "GET / HTTP/1.0\r\n"
            "Host: 127.0.0.1:" +
                server.PortText() +
                "\r\n"
                "Connection: close\r\n"
                "Range: bytes=100-\r\n"
                "Accept: */*\r\n"
                "\r\n");
}

TEST(HttpRequest, UserNameAndPasswordApplyWhenTheUrlCarriesNoUser) {
  ScriptedServer server(AnswerEmptyOk);
  auto http = NewClient();
  http->SetUserName(u"pu");
  http->SetPassword(u"pp");
  ASSERT_TRUE(Get(*http, server.Url("/")));
  EXPECT_NE(server.LastRequest().find("\r\nAuthorization: Basic cHU6cHA=\r\n"), std::string::npos);
}

TEST(HttpRequest, ThroughAProxyTheUriIsAbsoluteAndTheConnectionLineIsPrefixed) {
  ScriptedServer proxy(AnswerEmptyOk);
  auto http = NewClient();
  http->SetProxyHost(u"127.0.0.1");
  http->SetProxyPort(rtl::U(proxy.PortText()));
  http->SetProxyUser(u"pu");
  http->SetProxyPass(u"pp");

  ASSERT_TRUE(Get(*http, "http://h/p?q"));
  EXPECT_EQ(proxy.LastRequest(),
            "GET http://h:80/p?q HTTP/1.0\r\n"
            "Host: h\r\n"
            "Proxy-Authorization: Basic cHU6cHA=\r\n"
            "Keep-Alive: 300\r\n"
            "Proxy-Connection: keep-alive\r\n"
            "User-Agent: Mozilla/4.0 (compatible; NetSock)\r\n"
            "\r\n");
  EXPECT_EQ(http->TargetHost(), u"127.0.0.1");
  EXPECT_EQ(http->TargetPort(), rtl::U(proxy.PortText()));

  // An IPv6 literal keeps its brackets in the absolute URI and in the host line.
  ASSERT_TRUE(Get(*http, "http://[::1]:81/"));
  EXPECT_EQ(proxy.LastRequest().substr(0, proxy.LastRequest().find("Proxy-Auth")),
            "GET http://[::1]:81/ HTTP/1.0\r\nHost: [::1]:81\r\n");
}

TEST(HttpRequest, OptionsStarAsksForTheServerItself) {
  ScriptedServer server(AnswerEmptyOk);
  auto http = NewClient();
  ASSERT_TRUE(http->HTTPMethod(u"OPTIONS", rtl::U(server.Url("/*"))));
  EXPECT_EQ(server.LastRequest().substr(0, 20), "OPTIONS * HTTP/1.0\r\n");
}

TEST(HttpRequest, Http09SendsTheRequestLineAloneAndReadsTheAnswerAsBody) {
  ScriptedServer server([](ScriptedConnection& c) {
    c.ReadLine();
    c.Send("<html>old</html>\n");
  });
  auto http = NewClient();
  http->SetProtocol(u"0.9");
  ASSERT_TRUE(Get(*http, server.Url("/old")));
  EXPECT_EQ(server.LastRequest(), "GET /old\r\n");
  EXPECT_EQ(http->ResultCode(), 0);
  EXPECT_EQ(httptest::DocumentText(*http), "<html>old</html>\r\n");
}

// The host line for URLs whose hosts only a resolver could reach: the request is built
// before the connection is tried, so a proxy that refuses leaves it in Headers to read.
TEST(HttpRequest, HostLineCarriesThePortOnlyWhenItIsNotTheSchemesDefault) {
  const httptest::RefusedPort refusedPort;
  const std::string refused = refusedPort.Text();
  struct Case {
    const char* Url;
    bool AddPort;
    const char* Host;
  };
  const Case cases[] = {
      {"https://host/", true, "Host: host"},
      {"https://host:443/", true, "Host: host"},
      {"https://host:8443/", true, "Host: host:8443"},
      {"HTTPS://host:80/", true, "Host: host:80"},
      {"http://h/", true, "Host: h"},
      {"http://h:80/", true, "Host: h"},
      {"http://h:443/", true, "Host: h:443"},
      {"http://h:8080/", false, "Host: h"},
      {"http://[::1]:81/", true, "Host: [::1]:81"},
      {"http://[fe80::1]/", true, "Host: [fe80::1]"},
      {"ftp://h/", true, "Host: h"},
  };
  for (const Case& c : cases) {
    auto http = NewClient();
    http->SetProxyHost(u"127.0.0.1");
    http->SetProxyPort(rtl::U(refused));
    http->SetAddPortNumberToHost(c.AddPort);
    EXPECT_FALSE(Get(*http, c.Url)) << c.Url;
    EXPECT_EQ(HeaderLine(*http, "Host:"), c.Host) << c.Url;
    EXPECT_EQ(http->ResultCode(), 500) << c.Url;
  }
}

}  // namespace
