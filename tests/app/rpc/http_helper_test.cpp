/*
 * Runs THTTPSendEx against a scripted server on the loopback address and checks both ends of the
 * exchange: the raw request bytes the server recorded, and the response, status and state the
 * client shows afterwards. The answer is built as plain text and handed to a script, the client
 * makes its call, and the recorded request is then split at the blank line into head and body.
 * Progress tests hook a log onto the client before the call, because the events arrive while the
 * call runs. Servers and clients are created inside each test, so no connection or header state
 * passes from one test to another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/rpc/http_send_ex.h"
#include "app/rpc/multipart.h"
#include "logging/level.h"
#include "net/gzip_stream.h"
#include "net/helpers.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "tests/app/log_capture.h"
#include "tests/peers/net/scripted_server.h"
#include "tests/support/temp_dir.h"

namespace {

using app::THTTPSendEx;
using rtl::String;

// Headers is either empty or a run of complete lines ending in CRLF, because Content-Length is
// appended straight after it. The length counts bytes and not characters: "Расписание" has 10
// letters and gives 20.
std::string Answer(const std::string& Status, const std::string& Headers, const std::string& Body) {
  return "HTTP/1.1 " + Status + "\r\n" + Headers + "Content-Length: " + std::to_string(Body.size()) +
         "\r\nConnection: close\r\n\r\n" + Body;
}

// A server that reads one request per connection and sends the same answer.
peers::ScriptedServer::Script Replying(const std::string& Bytes) {
  // The script holds its own copy of the bytes, since callers pass a temporary that is gone before
  // the first connection arrives.
  return [Bytes](peers::ScriptedConnection& c) {
    // A connection that closes without a request gets no answer.
    if (!c.ReadRequest().empty()) c.Send(Bytes);
  };
}

// The four bytes of the blank line stay in the head, so a search for "\r\nName: value\r\n" also
// finds the last header. Both helpers need a request that contains that blank line.
std::string HeadOf(const std::string& Request) { return Request.substr(0, Request.find("\r\n\r\n") + 4); }
std::string BodyOf(const std::string& Request) { return Request.substr(Request.find("\r\n\r\n") + 4); }

// The result is built from a pointer and a size, because packed data may contain zero bytes that
// would end a C string early.
std::string Gzip(const std::string& Bytes) {
  rtl::Owned<rtl::TBytesStream> in(rtl::Create<rtl::TBytesStream>(rtl::TBytes(Bytes.begin(), Bytes.end())));
  rtl::Owned<rtl::TBytesStream> out(rtl::Create<rtl::TBytesStream>());
  net::GzipCompressStream(in.get(), out.get());
  return std::string(static_cast<const char*>(out->Memory()), static_cast<size_t>(out->Size()));
}

// Lets a test compare unpacked contents, so no expectation depends on the exact bytes the packer
// produces.
std::string Gunzip(const std::string& Bytes) {
  rtl::Owned<rtl::TBytesStream> in(rtl::Create<rtl::TBytesStream>(rtl::TBytes(Bytes.begin(), Bytes.end())));
  rtl::Owned<rtl::TBytesStream> out(rtl::Create<rtl::TBytesStream>());
  net::GzipDecompressStream(in.get(), out.get());
  return std::string(static_cast<const char*>(out->Memory()), static_cast<size_t>(out->Size()));
}

TEST(HttpSendEx, JsonPostIsSentByteExactAndTheAnswerIsReadAsUtf8) {
  // The two escaped bytes are the UTF-8 form of И, one character in the decoded response below.
  const std::string answer = "{\"result\":\"\xD0\x98\"}";
  peers::ScriptedServer server(Replying(Answer("200 OK", "Content-Type: application/json\r\n", answer)));
  const std::string body = "{\"jsonrpc\":\"2.0\",\"method\":\"Clinics.All\",\"params\":{\"name\":\"\xD0\x81\"}}";

  rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
  http->SetMimeType(u"application/json");
  // The body is passed as a byte stream, already in UTF-8, so what arrives must equal it byte for
  // byte.
  rtl::Owned<rtl::TBytesStream> params(rtl::Create<rtl::TBytesStream>(rtl::TBytes(body.begin(), body.end())));
  String response;
  ASSERT_TRUE(http->POST(rtl::Utf8ToString(server.Url("/api/refs")), params.get(), response));

  // Comparing the whole request fixes the order of the headers and shows that no others are sent;
  // Accept-Encoding is absent because gzip is off unless a caller turns it on. Content-Length
  // counts bytes, so the Ё in the body adds two.
  EXPECT_EQ(server.LastRequest(),
            "POST /api/refs HTTP/1.1\r\n"
            "Host: 127.0.0.1:" +
                server.PortText() +
                "\r\n"
                "Keep-Alive: 300\r\n"
                "Connection: keep-alive\r\n"
                "User-Agent: Mozilla/5.0 (Windows NT 6.1; rv:17.0) Gecko/17.0 Firefox/17.0\r\n"
                "Content-Type: application/json\r\n"
                "Content-Length: " +
                std::to_string(body.size()) +
                "\r\n"
                "\r\n" +
                body);
  EXPECT_EQ(response, u"{\"result\":\"И\"}");
  EXPECT_EQ(http->ResponseCode(), 200);
  EXPECT_EQ(http->ResponseString(), u"OK");
  EXPECT_TRUE(http->IsSuccessfull());
  // The address is held only while a request runs and is empty again once the call returns.
  EXPECT_EQ(http->URL(), u"");
}

// An empty argument keeps the default for that value alone: a given agent leaves version 1.1 in
// place, and a given version leaves the default agent.
TEST(HttpSendEx, ConstructorArgumentsReplaceOnlyWhatTheyGive) {
  struct {
    String Agent, Version, ExpectedAgent, ExpectedVersion;
  } const cases[] = {
      {u"", u"", THTTPSendEx::DefaultUserAgent, u"1.1"},
      {u"Display/1", u"", u"Display/1", u"1.1"},
      {u"", u"1.0", THTTPSendEx::DefaultUserAgent, u"1.0"},
  };
  for (const auto& c : cases) {
    rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>(c.Agent, c.Version));
    EXPECT_EQ(http->UserAgent(), c.ExpectedAgent);
    EXPECT_EQ(http->Protocol(), c.ExpectedVersion);
    EXPECT_FALSE(http->GZIPAllowed());
    EXPECT_EQ(http->GZIPMinimumSize(), 5120u);
  }
}

// The two sizes sit on either side of the limit: 5120 bytes go out plain and 5121 go out packed,
// so the comparison is strict. Accept-Encoding is sent in both cases, as it concerns the answer
// and not the body.
TEST(HttpSendEx, GzipPacksOnlyBodiesAboveTheMinimumSize) {
  for (size_t size : {size_t(5120), size_t(5121)}) {
    peers::ScriptedServer server(Replying(Answer("200 OK", "", "ok")));
    rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
    http->SetGZIPAllowed(true);
    const std::string body(size, 'x');
    ASSERT_TRUE(http->POST(rtl::Utf8ToString(server.Url("/")), rtl::Utf8ToString(body)));
    const std::string request = server.LastRequest();
    EXPECT_NE(HeadOf(request).find("\r\nAccept-Encoding: gzip\r\n"), std::string::npos) << size;
    // The search is case-sensitive and uses the spelling the client writes, with a small "e" in
    // "encoding".
    const bool packed = HeadOf(request).find("\r\nContent-encoding: gzip\r\n") != std::string::npos;
    EXPECT_EQ(packed, size > 5120) << size;
    // Either way the server must end up with the original text, so a packed body is unpacked
    // before comparing.
    EXPECT_EQ(packed ? Gunzip(BodyOf(request)) : BodyOf(request), body) << size;
  }
}

// The server sends a packed answer in both rounds, even to a client that did not ask for one. With
// gzip off the call still succeeds, but the response is not the original text.
TEST(HttpSendEx, GzipAnswerIsUnpackedOnlyWhenGzipIsOn) {
  const std::string text = "{\"result\":\"" + std::string(3000, 'a') + "\"}";
  for (bool allowed : {true, false}) {
    peers::ScriptedServer server(Replying(Answer("200 OK", "Content-Encoding: gzip\r\n", Gzip(text))));
    rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
    http->SetGZIPAllowed(allowed);
    String response;
    ASSERT_TRUE(http->POST(rtl::Utf8ToString(server.Url("/")), String(u"{}"), response));
    EXPECT_EQ(response == rtl::Utf8ToString(text), allowed);
  }
}

// The same Location header comes with every status, so a difference in the result can come from
// the status alone. The value is padded with spaces to show that they are trimmed. POST returns
// true for 301 and 302 as well, so callers have to check IsRedirect themselves.
TEST(HttpSendEx, RedirectTargetIsCapturedOnlyFor302AndNeverFollowed) {
  struct {
    const char* Status;
    bool Redirect;
    const char16_t* Location;
  } const cases[] = {
      {"302 Found", true, u"http://127.0.0.1:1/next"},
      {"301 Moved Permanently", false, u""},
      {"200 OK", false, u""},
  };
  for (const auto& c : cases) {
    peers::ScriptedServer server(Replying(Answer(c.Status, "Location:   http://127.0.0.1:1/next  \r\n", "")));
    rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
    String response;
    EXPECT_TRUE(http->POST(rtl::Utf8ToString(server.Url("/api/auth")), String(u"{}"), response));
    EXPECT_EQ(http->IsRedirect(), c.Redirect) << c.Status;
    EXPECT_EQ(http->Location(), String(c.Location)) << c.Status;
    EXPECT_EQ(server.AcceptedCount(), 1) << c.Status;
  }
}

TEST(HttpSendEx, BasicAuthIsAddedOnceAndRemovedWithAnEmptyUser) {
  peers::ScriptedServer server(Replying(Answer("200 OK", "", "")));
  rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
  const String url = rtl::Utf8ToString(server.Url("/"));
  const std::string expected = "Authorization: Basic " + net::Base64EncodeText("врач:secret") + "\r\n";

  http->SetBasicAuth(u"врач", u"secret");
  // A line left by the caller in other letter case must be replaced too, which requires matching
  // the header name without regard to case.
  http->Headers()->Add(u"authorization: basic c3RhbGU6c3RhbGU=");
  ASSERT_TRUE(http->POST(url, String(u"a=1")));
  std::string head = HeadOf(server.LastRequest());
  EXPECT_NE(head.find("\r\n" + expected), std::string::npos) << head;
  // The small "b" in "basic" makes this match the caller's line alone, as the client writes
  // "Basic".
  EXPECT_EQ(head.find("uthorization: basic"), std::string::npos) << "the stale line is replaced";
  // The second search starts one character past the first hit, so it finds any repeated header.
  EXPECT_EQ(head.find("Authorization", head.find("Authorization") + 1), std::string::npos) << head;

  // An empty user switches the header off even though a password is given, and the client also
  // strips the line the caller adds by hand below.
  http->SetBasicAuth(u"", u"secret");
  http->Headers()->Clear();
  http->Headers()->Add(u"Authorization: Basic eDp5");
  ASSERT_TRUE(http->POST(url, String(u"a=1")));
  head = HeadOf(server.LastRequest());
  EXPECT_EQ(head.find("Authorization"), std::string::npos) << head;
}

TEST(HttpSendEx, PostedLinesAreJoinedAsAFormBody) {
  peers::ScriptedServer server(Replying(Answer("200 OK", "", "")));
  rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
  rtl::Owned<rtl::TStringList> lines(rtl::Create<rtl::TStringList>());
  lines->Add(u"a=1");
  // The line break at the end of an item must not reach the body, where it would become part of
  // the value of b.
  lines->Add(u"b=2\r\n");
  ASSERT_TRUE(http->POST(rtl::Utf8ToString(server.Url("/form")), lines.get()));
  const std::string request = server.LastRequest();
  EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << request;
  EXPECT_EQ(BodyOf(request), "a=1&b=2");
  EXPECT_EQ(THTTPSendEx::StringsToParams(lines.get()), u"a=1&b=2");
}

// The test never closes the form itself: POST writes the closing boundary, and without it the body
// would be incomplete. The form still belongs to the test afterwards, and its stream can be read
// again to compare with what was sent.
TEST(HttpSendEx, MultipartBodyIsClosedAndSentWithItsContentType) {
  peers::ScriptedServer server(Replying(Answer("200 OK", "", "done")));
  rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
  rtl::Owned<app::TMultipartFormDataStream> form(rtl::Create<app::TMultipartFormDataStream>());
  form->AddFieldString(u"a", u"1");
  String response;
  ASSERT_TRUE(http->POST(rtl::Utf8ToString(server.Url("/upload")), form.get(), response));
  EXPECT_TRUE(form->IsClosed());
  EXPECT_EQ(response, u"done");
  const std::string request = server.LastRequest();
  EXPECT_NE(request.find("\r\nContent-Type: " + rtl::StringToUtf8(form->MIMEType()) + "\r\n"), std::string::npos);
  EXPECT_EQ(BodyOf(request), rtl::StringToUtf8(form->Stream()->DataString()));
  // The last three bytes are the end of the closing boundary, two dashes and a line feed.
  EXPECT_EQ(BodyOf(request).substr(BodyOf(request).size() - 3), "--\n");
}

TEST(HttpSendEx, GetDeliversTheAnswerAsTextStreamOrFile) {
  TempDir dir;
  peers::ScriptedServer server(Replying(Answer("200 OK", "", "Расписание")));
  const String url = rtl::Utf8ToString(server.Url("/page"));

  rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
  String text;
  ASSERT_TRUE(http->GET(url, text));
  EXPECT_EQ(text, u"Расписание");
  // Nineteen characters cover the request line up to and including its carriage return, so nothing
  // may follow the version.
  EXPECT_EQ(HeadOf(server.LastRequest()).substr(0, 19), "GET /page HTTP/1.1\r");
  EXPECT_EQ(http->MimeType(), u"text/html");

  rtl::Owned<THTTPSendEx> toStream(rtl::Create<THTTPSendEx>());
  rtl::Owned<rtl::TBytesStream> stream(rtl::Create<rtl::TBytesStream>());
  // The cast makes the argument a plain TStream pointer, which selects the overload that writes
  // the answer into a stream.
  ASSERT_TRUE(toStream->GET(url, static_cast<rtl::TStream*>(stream.get())));
  EXPECT_EQ(std::string(static_cast<const char*>(stream->Memory()), size_t(stream->Size())), "Расписание");

  // The old contents take 28 bytes and the answer 20, so a download that wrote over the file
  // without truncating it would leave 8 old bytes at the end.
  dir.Write("page.html", "old contents that are longer");
  rtl::Owned<THTTPSendEx> toFile(rtl::Create<THTTPSendEx>());
  ASSERT_TRUE(toFile->DownloadFile(url, dir.File("page.html")));
  EXPECT_EQ(dir.Read("page.html"), "Расписание");
}

TEST(HttpSendEx, UrlIsAliveOnlyWhenHeadAnswers200) {
  for (const char* status : {"200 OK", "404 Not Found"}) {
    peers::ScriptedServer server([status](peers::ScriptedConnection& c) {
      if (!c.ReadHeaderBlock().empty()) c.Send(std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\n\r\n");
    });
    rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
    EXPECT_EQ(http->URLIsAlive(rtl::Utf8ToString(server.Url("/"))), std::string(status) == "200 OK") << status;
    EXPECT_EQ(server.LastRequest().substr(0, 7), "HEAD / ");
    // IsntFound tells a missing page from other outcomes, and it is set by the HEAD request as
    // well.
    EXPECT_EQ(http->IsntFound(), std::string(status) == "404 Not Found");
  }
}

// What the progress events reported, in order.
struct ProgressLog {
  std::vector<std::string> Kinds;
  // Stays at -1 when no begin event arrives, which a real size cannot be mistaken for.
  rtl::Int64 BeginSize = -1;
  bool BeginWriting = false;
  rtl::Int64 LastRead = 0;
  rtl::Int64 LastWritten = 0;
  bool SawWrite = false;
  bool SawRead = false;
  // Once an event reports a wrong estimate this stays false, so one check after the call covers
  // all events.
  bool EstimateFits = true;
  String UrlDuringWork;

  // The handlers keep pointers to this log and to Http, so both must be alive for as long as
  // requests run.
  void Attach(THTTPSendEx* Http) {
    Http->SetOnWorkBegin([this](rtl::TObject*, rtl::Int64 Max, bool Writing) {
      Kinds.push_back("begin");
      BeginSize = Max;
      BeginWriting = Writing;
    });
    Http->SetOnWork(
        [this, Http](rtl::TObject*, rtl::Int64 Max, rtl::Int64 Count, rtl::Int64 Speed, rtl::Int64 Left, bool Writing) {
          // Consecutive work events collapse into one entry, because their number depends on how
          // the data is split up. Ten events between begin and end still give "begin", "work",
          // "end".
          if (Kinds.empty() || Kinds.back() != "work") Kinds.push_back("work");
          (Writing ? SawWrite : SawRead) = true;
          (Writing ? LastWritten : LastRead) = Count;
          // Max covers the request body while Count goes on through headers and the answer, so
          // Count can pass Max; the time left is then 0 and not negative.
          const rtl::Int64 remaining = Max > Count ? Max - Count : 0;
          // With Max 100, Count 40 and Speed 20, the time left must be 60 / 20 = 3. With Speed 0
          // it must be 0.
          if (Speed < 0 || Left != (Speed > 0 ? remaining / Speed : 0)) EstimateFits = false;
          UrlDuringWork = Http->URL();
        });
    Http->SetOnWorkEnd([this](rtl::TObject*) { Kinds.push_back("end"); });
  }
};

// With the clock standing still no speed can be measured: the estimate must not divide
// by it. With the clock moving 1 ms per read, speed and time left follow the counts.
TEST(HttpSendEx, ProgressEventsCountBytesAndNeverDivideByAZeroSpeed) {
  const std::string body(20000, 'b');
  for (rtl::Cardinal step : {rtl::Cardinal(0), rtl::Cardinal(1)}) {
    rtl::VirtualClock clock;
    clock.SetAutoAdvance(step);
    // The clock is pinned before the client exists, so every reading the client takes comes from
    // it.
    rtl::ScopedClock pinned(clock);
    peers::ScriptedServer server(Replying(Answer("200 OK", "", body)));
    rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
    ProgressLog log;
    log.Attach(http.get());
    const String url = rtl::Utf8ToString(server.Url("/api/schedule"));
    const String params = u"{\"clinicId\":1}";
    ASSERT_TRUE(http->POST(url, params));

    EXPECT_EQ(log.Kinds, (std::vector<std::string>{"begin", "work", "end"})) << step;
    EXPECT_TRUE(log.BeginWriting);
    // The parameters are plain ASCII, so the number of characters equals the number of bytes, here
    // 14.
    EXPECT_EQ(log.BeginSize, rtl::Int64(params.size())) << "no extra header lines, no cookies: the body alone";
    EXPECT_TRUE(log.SawWrite && log.SawRead);
    // The count is one running total across both directions: when the answer is being read, it
    // already includes the whole request.
    EXPECT_EQ(log.LastRead, rtl::Int64(server.LastRequest().size() + Answer("200 OK", "", body).size()))
        << "every byte written and read is counted";
    EXPECT_TRUE(log.EstimateFits) << step;
    EXPECT_EQ(log.UrlDuringWork, url);
    EXPECT_EQ(http->URL(), u"");
  }
}

TEST(HttpSendEx, SocketStatusHandlerHearsEveryReport) {
  peers::ScriptedServer server(Replying(Answer("200 OK", "", "x")));
  rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
  std::vector<net::THookSocketReason> reasons;
  http->SetOnSocketStatus(
      [&reasons](rtl::TObject*, net::THookSocketReason Reason, const String&) { reasons.push_back(Reason); });
  ASSERT_TRUE(http->GET(rtl::Utf8ToString(server.Url("/"))));
  // Checks that connecting and reading are both reported, without fixing the order or number of
  // reports, which depend on how the data arrives.
  EXPECT_NE(std::find(reasons.begin(), reasons.end(), net::HR_Connect), reasons.end());
  EXPECT_NE(std::find(reasons.begin(), reasons.end(), net::HR_ReadCount), reasons.end());
}

TEST(HttpSendEx, SocketTrafficIsLoggedFromTheLevelsSetAtCreation) {
  struct {
    // The table holds addresses of the level pointers, and each level is looked up when its case
    // runs.
    logging::TLogLevel** Level;
    bool Status;
    bool Data;
  } const cases[] = {{&logging::All, true, true}, {&logging::Debug, true, false}, {&logging::Info, false, false}};
  for (const auto& c : cases) {
    // The capture sets the level and so has to come before the client, which decides at creation
    // what it will log.
    apptest::LogCapture log(u"THTTPSendEx", *c.Level);
    peers::ScriptedServer server(Replying(Answer("200 OK", "", "pong")));
    rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
    ProgressLog progress;
    progress.Attach(http.get());
    ASSERT_TRUE(http->POST(rtl::Utf8ToString(server.Url("/ping")), String(u"ping")));

    const auto connects = log.Containing(u"HR_Connect: 127.0.0.1:" + rtl::Utf8ToString(server.PortText()));
    EXPECT_EQ(connects.size(), c.Status ? 1u : 0u) << rtl::StringToUtf8((*c.Level)->Name());
    if (!connects.empty()) {
      EXPECT_EQ(connects[0].find(u"HR_Connect"), 8u) << "eight hex digits of the socket come first";
    }
    // Traffic lines mark the direction, "->" for sent and "<-" for received, and appear at level
    // All alone; Debug keeps the status lines without the data.
    EXPECT_EQ(!log.Containing(u"-> POST /ping HTTP/1.1").empty(), c.Data) << rtl::StringToUtf8((*c.Level)->Name());
    EXPECT_EQ(!log.Containing(u"<- ").empty(), c.Data) << rtl::StringToUtf8((*c.Level)->Name());
    EXPECT_TRUE(progress.SawRead) << "progress counts whatever the level";
  }
}

TEST(HttpSendEx, UnreachableServiceFailsWithoutRaisingAndEndsTheWork) {
  int port = 0;
  {
    // The server is started just to obtain a port number. It is destroyed at the end of this
    // block, so nothing listens there when the client connects.
    peers::ScriptedServer closed(Replying(""));
    port = std::stoi(closed.PortText());
  }
  rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
  http->SetTimeout(2000);
  ProgressLog log;
  log.Attach(http.get());
  String response;
  EXPECT_FALSE(http->POST(u"http://127.0.0.1:" + rtl::IntToStr(port) + u"/api/auth", String(u"{}"), response));
  EXPECT_FALSE(http->IsSuccessfull());
  // The end event must follow a failure too, or a progress display would stay on after the call is
  // over.
  EXPECT_EQ(log.Kinds.back(), "end");
  EXPECT_EQ(http->URL(), u"");
}

}  // namespace
