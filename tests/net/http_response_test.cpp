// How THTTPSend reads answers: status line, header lines, the three body framings, the
// connection kept or closed, interim answers, cookies, time-outs and aborts. The
// scripted server plays answers a real server would not send.

#include <gtest/gtest.h>

#include "net/ssl.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sockets.h"
#include "tests/net/http_test_support.h"
#include "tests/peers/net/scripted_server.h"
#include "tests/net/ssl_guard.h"

namespace {

using httptest::DocumentText;
using httptest::Get;
using httptest::HeaderLines;
using httptest::NewClient;
using httptest::SetDocument;
using peers::ScriptedConnection;
using peers::ScriptedServer;

// Reads one request and sends Answer; the connection is closed in order afterwards.
ScriptedServer::Script Answer(std::string Text) {
  return [Text](ScriptedConnection& c) {
    if (!c.ReadRequest().empty()) c.Send(Text);
  };
}

// Answers every request of a connection with Text until the client closes it.
ScriptedServer::Script AnswerEach(std::string Text) {
  return [Text](ScriptedConnection& c) {
    while (!c.ReadRequest().empty()) c.Send(Text);
  };
}

// A client with a short time-out, so a body read too far fails fast instead of waiting.
httptest::Client ShortClient() {
  auto http = NewClient();
  http->SetTimeout(300);
  return http;
}

TEST(HttpResponse, DecodeStatusSplitsCodeAndReason) {
  struct Case {
    const char16_t* Line;
    int Code;
    const char16_t* Reason;
  };
  const Case cases[] = {
      {u"HTTP/1.1 200 OK", 200, u"OK"},
      {u"HTTP/1.1 404 Not Found", 404, u"Not Found"},
      {u"HTTP/1.1 404", 404, u""},
      {u"HTTP/1.1 404 ", 404, u""},
      {u"HTTP/1.0  301   Moved  ", 301, u"Moved"},
      {u"HTTP/1.1 abc Bad", 0, u"Bad"},
      {u"HTTP/1.1", 0, u""},
  };
  auto http = NewClient();
  for (const Case& c : cases) {
    http->DecodeStatus(c.Line);
    EXPECT_EQ(http->ResultCode(), c.Code) << rtl::StringToUtf8(c.Line);
    EXPECT_EQ(http->ResultString(), c.Reason) << rtl::StringToUtf8(c.Line);
  }
}

TEST(HttpResponse, BodyOfKnownLengthStopsAtTheLengthAndHeadersKeepTheirLines) {
  ScriptedServer server(
      Answer("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nX-Long: a\r\n\tb\r\n"
             "Content-Length: 5\r\n\r\nhelloEXTRA"));
  auto http = NewClient();
  ASSERT_TRUE(Get(*http, server.Url("/")));
  EXPECT_EQ(http->ResultCode(), 200);
  EXPECT_EQ(http->ResultString(), u"OK");
  EXPECT_EQ(DocumentText(*http), "hello");
  EXPECT_EQ(http->Document()->Position(), 0);
  EXPECT_EQ(http->DownloadSize(), 5);
  EXPECT_EQ(http->MimeType(), u"text/plain; charset=utf-8");
  // Status line, joined continuation, and the empty line that ended the block.
  EXPECT_EQ(HeaderLines(*http), (std::vector<std::string>{"HTTP/1.1 200 OK", "Content-Type: text/plain; charset=utf-8",
                                                          "X-Long: a b", "Content-Length: 5", ""}));
}

TEST(HttpResponse, ChunkedWinsOverALengthInEitherOrderAndAnyCase) {
  const std::string chunks = "5;ext=1\r\nhello\r\n6\r\n world\r\n0\r\nTrailer: x\r\n\r\n";
  const std::string blocks[] = {
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n",
      "HTTP/1.1 200 OK\r\ncontent-length: 3\r\ntransfer-encoding: Chunked\r\n\r\n",
      "HTTP/1.1 200 OK\r\nTRANSFER-ENCODING: gzip, CHUNKED\r\n\r\n",
  };
  for (const std::string& block : blocks) {
    ScriptedServer server(Answer(block + chunks));
    auto http = ShortClient();
    EXPECT_TRUE(Get(*http, server.Url("/"))) << block;
    EXPECT_EQ(DocumentText(*http), "hello world") << block;
    EXPECT_EQ(http->DownloadSize(), 6) << block;
  }
}

TEST(HttpResponse, ChunkSizeThatIsNotHexadecimalFailsTheRequest) {
  const std::string answers[] = {
      "5\r\nhello\r\nzz\r\nmore\r\n0\r\n\r\n",
      "5\r\nhello\r\n;ext\r\n",
      "5\r\nhello\r\n-3\r\nabc\r\n0\r\n\r\n",
      "FFFFFFFFFF\r\nhello\r\n",
  };
  for (const std::string& chunks : answers) {
    ScriptedServer server(AnswerEach("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks));
    auto http = ShortClient();
    http->SetProtocol(u"1.1");
    EXPECT_FALSE(Get(*http, server.Url("/"))) << chunks;
    EXPECT_EQ(http->ResultCode(), 200) << chunks;
    // The rest of the broken answer must not be taken for the next response.
    http->Clear();
    EXPECT_FALSE(Get(*http, server.Url("/")));
    EXPECT_EQ(server.AcceptedCount(), 2) << chunks;
  }
}

TEST(HttpResponse, ChunkedAnswerKeepsTheConnectionUnlessATrailerIsLeftUnread) {
  struct Case {
    std::string End;
    int Connections;
  };
  // The last chunk's trailer is not read; its empty line alone is harmless, trailer lines
  // would be taken for the next answer, so their connection is not used again.
  const Case cases[] = {{"0\r\n\r\n", 1}, {"0\r\nX-Check: 1\r\n\r\n", 2}};
  for (const Case& c : cases) {
    ScriptedServer server(AnswerEach("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n" + c.End));
    auto http = ShortClient();
    http->SetProtocol(u"1.1");
    for (int i = 0; i < 2; ++i) {
      http->Clear();
      ASSERT_TRUE(Get(*http, server.Url("/"))) << c.End;
      EXPECT_EQ(http->ResultCode(), 200) << c.End;
      EXPECT_EQ(DocumentText(*http), "ok") << c.End;
    }
    EXPECT_EQ(server.AcceptedCount(), c.Connections) << c.End;
  }
}

TEST(HttpResponse, BodyUntilCloseEndsWithSuccessOnAnOrderlyClose) {
  ScriptedServer server([](ScriptedConnection& c) {
    c.ReadRequest();
    c.Send("HTTP/1.1 200 OK\r\n\r\nfirst ");
    c.Send("second");
  });
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  ASSERT_TRUE(Get(*http, server.Url("/")));
  EXPECT_EQ(DocumentText(*http), "first second");
  EXPECT_EQ(http->Sock()->LastError(), 0);
  // Nothing more can come on a connection the server closed.
  EXPECT_EQ(http->Sock()->Socket(), sys::INVALID_SOCKET);
}

TEST(HttpResponse, BodyUntilCloseFailsWhenTheConnectionIsReset) {
  ScriptedServer server([](ScriptedConnection& c) {
    c.ReadRequest();
    c.Send("HTTP/1.1 200 OK\r\n\r\npartial");
    c.Reset();
  });
  auto http = NewClient();
  EXPECT_FALSE(Get(*http, server.Url("/")));
  EXPECT_EQ(http->ResultCode(), 200);
  EXPECT_EQ(http->Sock()->LastError(), sys::WSAECONNRESET);
  // What arrived before the reset stays, but it is not reported as the whole body.
  EXPECT_EQ(std::string("partial").compare(0, DocumentText(*http).size(), DocumentText(*http)), 0);
}

TEST(HttpResponse, BodyUntilCloseFailsWhenThePeerFallsSilent) {
  ScriptedServer server([](ScriptedConnection& c) {
    c.ReadRequest();
    c.Send("HTTP/1.1 200 OK\r\n\r\nsome");
    // Silent until the client gives up and closes.
    c.ReadRequest();
  });
  // The time-out of 90 seconds, shortened: the client waits this long for each packet.
  auto http = ShortClient();
  EXPECT_FALSE(Get(*http, server.Url("/")));
  EXPECT_EQ(http->Sock()->LastError(), sys::WSAETIMEDOUT);
  EXPECT_EQ(DocumentText(*http), "some");
}

TEST(HttpResponse, SilenceBeforeTheStatusLineFailsWithCodeZeroAndOneLineEnd) {
  ScriptedServer server([](ScriptedConnection& c) {
    c.ReadRequest();
    c.ReadRequest();
  });
  auto http = ShortClient();
  EXPECT_FALSE(Get(*http, server.Url("/")));
  EXPECT_EQ(http->ResultCode(), 0);
  EXPECT_EQ(DocumentText(*http), "\r\n");
  EXPECT_EQ(http->Sock()->LastError(), sys::WSAETIMEDOUT);
}

TEST(HttpResponse, AnswerWithoutStatusLineIsBodyTextReadUntilClose) {
  ScriptedServer server(Answer("hello\r\nworld"));
  auto http = NewClient();
  ASSERT_TRUE(Get(*http, server.Url("/")));
  EXPECT_EQ(http->ResultCode(), 0);
  EXPECT_EQ(DocumentText(*http), "hello\r\nworld");
  EXPECT_TRUE(HeaderLines(*http).empty());
}

TEST(HttpResponse, KeepAliveReusesOneConnectionForTwoRequests) {
  ScriptedServer server(AnswerEach("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  ASSERT_TRUE(Get(*http, server.Url("/one")));
  http->Clear();
  ASSERT_TRUE(Get(*http, server.Url("/two")));
  EXPECT_EQ(DocumentText(*http), "ok");
  EXPECT_EQ(server.AcceptedCount(), 1);
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[1].substr(0, 9), "GET /two ");
}

TEST(HttpResponse, ConnectionIsClosedAfterEachAnswerWhenTheServerOrTheProtocolSaysSo) {
  struct Case {
    const char16_t* Protocol;
    std::string Answer;
  };
  const Case cases[] = {
      {u"1.0", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"},
      {u"1.1", "HTTP/1.1 200 OK\r\nConnection: Keep-Alive, close\r\nContent-Length: 2\r\n\r\nok"},
      {u"1.1", "HTTP/1.1 200 OK\r\nconnection: CLOSE\r\nContent-Length: 2\r\n\r\nok"},
  };
  for (const Case& c : cases) {
    ScriptedServer server(AnswerEach(c.Answer));
    auto http = NewClient();
    http->SetProtocol(c.Protocol);
    ASSERT_TRUE(Get(*http, server.Url("/")));
    EXPECT_EQ(http->Sock()->Socket(), sys::INVALID_SOCKET);
    http->Clear();
    ASSERT_TRUE(Get(*http, server.Url("/")));
    EXPECT_EQ(server.AcceptedCount(), 2) << c.Answer;
  }
}

TEST(HttpResponse, HeadAnd204And304ReadNoBodyEvenWithALength) {
  struct Case {
    const char16_t* Method;
    std::string Status;
  };
  const Case cases[] = {
      {u"HEAD", "200 OK"},
      {u"GET", "204 No Content"},
      {u"GET", "304 Not Modified"},
  };
  for (const Case& c : cases) {
    // Answers without a body although a length is announced; a client reading one would
    // take the next answer's bytes or wait for its time-out.
    ScriptedServer server(AnswerEach("HTTP/1.1 " + c.Status + "\r\nContent-Length: 5\r\n\r\n"));
    auto http = ShortClient();
    http->SetProtocol(u"1.1");
    EXPECT_TRUE(http->HTTPMethod(c.Method, rtl::U(server.Url("/")))) << c.Status;
    EXPECT_EQ(DocumentText(*http), "") << c.Status;
    http->Clear();
    EXPECT_TRUE(http->HTTPMethod(c.Method, rtl::U(server.Url("/")))) << c.Status;
    EXPECT_EQ(server.AcceptedCount(), 1) << c.Status;
  }
}

TEST(HttpResponse, ContinueAnswerLetsTheBodyGoAndTheFinalAnswerFollows) {
  ScriptedServer server([](ScriptedConnection& c) {
    const std::string head = c.ReadRequest();
    if (head.find("\r\nExpect: 100-continue\r\n") == std::string::npos) return;
    c.Send("HTTP/1.1 100 Continue\r\n\r\n");
    if (c.ReadBody(7) != "payload") return;
    c.Send("HTTP/1.1 201 Created\r\nContent-Length: 4\r\n\r\ndone");
  });
  auto http = ShortClient();
  http->SetProtocol(u"1.1");
  http->SetStatus100(true);
  SetDocument(*http, "payload");
  ASSERT_TRUE(http->HTTPMethod(u"PUT", rtl::U(server.Url("/up"))));
  EXPECT_EQ(http->ResultCode(), 201);
  EXPECT_EQ(DocumentText(*http), "done");
  EXPECT_EQ(http->UploadSize(), 7);
}

TEST(HttpResponse, FinalAnswerToTheProbeIsTheResponseAndTheBodyStaysUnsent) {
  ScriptedServer server([](ScriptedConnection& c) {
    c.ReadRequest();
    c.Send("HTTP/1.1 417 Expectation Failed\r\nContent-Length: 3\r\nX-Why: no\r\n\r\nnah");
    // Anything the client sent now would be the body it was told not to send.
    c.ReadRequest();
  });
  auto http = ShortClient();
  http->SetProtocol(u"1.1");
  http->SetStatus100(true);
  SetDocument(*http, "payload");
  ASSERT_TRUE(http->HTTPMethod(u"POST", rtl::U(server.Url("/"))));
  EXPECT_EQ(http->ResultCode(), 417);
  EXPECT_EQ(http->ResultString(), u"Expectation Failed");
  EXPECT_EQ(DocumentText(*http), "nah");
  EXPECT_EQ(httptest::HeaderLine(*http, "X-Why"), "X-Why: no");
  EXPECT_EQ(http->UploadSize(), 0);
  http.reset();
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].find("payload"), std::string::npos);
}

TEST(HttpResponse, WithoutTheNewProtocolNoProbeIsMade) {
  ScriptedServer server(Answer("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"));
  auto http = NewClient();
  http->SetStatus100(true);
  SetDocument(*http, "payload");
  ASSERT_TRUE(http->HTTPMethod(u"POST", rtl::U(server.Url("/"))));
  EXPECT_EQ(server.LastRequest().find("Expect:"), std::string::npos);
  EXPECT_EQ(server.LastRequest().substr(server.LastRequest().size() - 7), "payload");
}

TEST(HttpResponse, LargeBodyIsSentFromTheDocumentAndCountedAlone) {
  const std::string body(200000, 'x');
  ScriptedServer server(Answer("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"));
  auto http = NewClient();
  SetDocument(*http, body);
  ASSERT_TRUE(http->HTTPMethod(u"POST", rtl::U(server.Url("/"))));
  EXPECT_EQ(http->UploadSize(), 200000);
  const std::string request = server.LastRequest();
  EXPECT_EQ(request.substr(request.size() - body.size()), body);
}

TEST(HttpResponse, CookiesAreCollectedReplacedRemovedAndSentBack) {
  ScriptedServer server(
      AnswerEach("HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nSET-COOKIE: b = 2\r\nset-cookie: B=3\r\n"
                 "Set-Cookie: c=x\r\nset-cookie: c=; path=/\r\nContent-Length: 0\r\n\r\n"));
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  http->Cookies()->Add(u"old=7");
  ASSERT_TRUE(Get(*http, server.Url("/")));
  std::vector<rtl::String> cookies;
  for (rtl::Integer i = 0; i < http->Cookies()->Count(); ++i) cookies.push_back(http->Cookies()->Strings(i));
  EXPECT_EQ(cookies, (std::vector<rtl::String>{u"old=7", u"a=1", u"B=3"}));
  http->Clear();
  ASSERT_TRUE(Get(*http, server.Url("/")));
  EXPECT_NE(server.LastRequest().find("\r\nCookie: old=7; a=1; B=3\r\n"), std::string::npos);
}

TEST(HttpResponse, AbortFailsTheRequestWithTheAbortCode) {
  httptest::Client http = NewClient();
  net::THTTPSend* client = http.get();
  ScriptedServer server([client](ScriptedConnection& c) {
    c.ReadRequest();
    // Abort may come from another thread; the client's next receive honours it.
    client->Abort();
    c.Send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  });
  EXPECT_FALSE(Get(*http, server.Url("/")));
  EXPECT_EQ(http->Sock()->LastError(), sys::WSAECONNABORTED);
  http.reset();
}

TEST(HttpResponse, RefusedConnectionFailsWithCode500) {
  const httptest::RefusedPort refused;
  auto http = NewClient();
  EXPECT_FALSE(Get(*http, "http://127.0.0.1:" + refused.Text() + "/"));
  EXPECT_EQ(http->ResultCode(), 500);
  EXPECT_EQ(http->ResultString(), u"");
  EXPECT_EQ(http->Sock()->LastError(), sys::WSAECONNREFUSED);
}

TEST(HttpResponse, HttpsWithoutTlsFailsWithThePluginsText) {
  ScopedSSLImplementation noTls(net::SSLClassOf<net::TSSLNone>());
  ScriptedServer server([](ScriptedConnection& c) { c.ReadRequest(); });
  auto http = ShortClient();
  EXPECT_FALSE(Get(*http, "https://127.0.0.1:" + server.PortText() + "/"));
  EXPECT_EQ(http->ResultCode(), 500);
  EXPECT_EQ(http->Sock()->LastError(), sys::WSASYSNOTREADY);
  EXPECT_EQ(http->Sock()->LastErrorDesc(), u"SSL/TLS support is not compiled!");
  // The server name is lent to the plug-in for the handshake only.
  EXPECT_EQ(http->Sock()->SSL()->SNIHost(), u"");
}

}  // namespace
