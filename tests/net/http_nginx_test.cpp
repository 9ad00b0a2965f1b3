// THTTPSend against a real nginx on loopback: static files, gzip, chunked answers and
// keep-alive as a real server produces them.

#include <gtest/gtest.h>

#include "net/gzip_stream.h"
#include "tests/net/http_test_support.h"
#include "tests/peers/net/peer_nginx.h"

namespace {

using httptest::DocumentText;
using httptest::Get;
using httptest::HeaderLine;
using httptest::NewClient;

class HttpNginx : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FNginx.Start()) << FNginx.Failure(); }

  peers::NginxServer FNginx;
};

// A text long enough that gzip pays and nginx sends it in more than one piece.
std::string LongText() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + " of the clinic timetable\n";
  return text;
}

TEST_F(HttpNginx, StaticFileComesWithItsLengthAndType) {
  const std::string page = "<html><body>Doctors</body></html>";
  FNginx.WriteFile("index.html", page);
  auto http = NewClient();
  ASSERT_TRUE(Get(*http, FNginx.Url("/index.html"))) << rtl::StringToUtf8(http->Sock()->LastErrorDesc());
  EXPECT_EQ(http->ResultCode(), 200);
  EXPECT_EQ(http->ResultString(), u"OK");
  EXPECT_EQ(http->MimeType(), u"text/html");
  EXPECT_EQ(DocumentText(*http), page);
  EXPECT_EQ(http->DownloadSize(), static_cast<rtl::Integer>(page.size()));

  http->Clear();
  ASSERT_TRUE(Get(*http, FNginx.Url("/missing.html")));
  EXPECT_EQ(http->ResultCode(), 404);
  EXPECT_EQ(http->ResultString(), u"Not Found");
}

// A pinned benchmark keeps its core to itself by starting the server on the others; a list
// of processors taskset cannot read is a failure that names it.
TEST(HttpNginxOnProcessors, ServesFromTheProcessorsItIsGivenAndRefusesAnUnreadableList) {
  peers::NginxServer nginx;
  ASSERT_TRUE(nginx.Start("0")) << nginx.Failure();
  nginx.WriteFile("pinned.txt", "served from processor 0");
  auto http = NewClient();
  ASSERT_TRUE(Get(*http, nginx.Url("/pinned.txt")));
  EXPECT_EQ(DocumentText(*http), "served from processor 0");

  peers::NginxServer refused;
  EXPECT_FALSE(refused.Start("no such processor"));
  EXPECT_NE(refused.Failure().find("taskset"), std::string::npos) << refused.Failure();
}

TEST_F(HttpNginx, LargeFileArrivesWhole) {
  std::string data(1 << 20, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7919) >> 3);
  FNginx.WriteFile("big.bin", data);
  auto http = NewClient();
  ASSERT_TRUE(Get(*http, FNginx.Url("/big.bin")));
  EXPECT_EQ(DocumentText(*http), data);
}

TEST_F(HttpNginx, GzipContentIsLeftCompressedAndDecodesToTheFile) {
  const std::string text = LongText();
  FNginx.WriteFile("list.txt", text);
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  http->Headers()->Add(u"Accept-Encoding: gzip");
  ASSERT_TRUE(Get(*http, FNginx.Url("/list.txt")));
  EXPECT_EQ(HeaderLine(*http, "Content-Encoding"), "Content-Encoding: gzip");
  // Compressed on the fly, so of unknown length: HTTP/1.1 answers it in chunks.
  EXPECT_EQ(HeaderLine(*http, "Transfer-Encoding"), "Transfer-Encoding: chunked");
  const std::string raw = DocumentText(*http);
  ASSERT_GE(raw.size(), 10u);
  EXPECT_EQ(raw.substr(0, 2), "\x1f\x8b");
  EXPECT_LT(raw.size(), text.size());

  auto decoded = rtl::MakeOwned<rtl::TMemoryStream>();
  net::GzipDecompressStream(http->Document(), decoded.get());
  EXPECT_EQ(std::string(static_cast<const char*>(decoded->Memory()), static_cast<std::size_t>(decoded->Size())), text);
}

TEST_F(HttpNginx, ServerSideIncludeAnswersInChunks) {
  FNginx.WriteFile("ssi/part.html", "middle");
  FNginx.WriteFile("ssi/page.html", "<p>before <!--# include file=\"part.html\" --> after</p>");
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  ASSERT_TRUE(Get(*http, FNginx.Url("/ssi/page.html")));
  EXPECT_EQ(HeaderLine(*http, "Transfer-Encoding"), "Transfer-Encoding: chunked");
  EXPECT_EQ(DocumentText(*http), "<p>before middle after</p>");

  // The same page for HTTP/1.0 has no length and no chunks: it ends with the connection.
  auto old = NewClient();
  ASSERT_TRUE(Get(*old, FNginx.Url("/ssi/page.html")));
  EXPECT_EQ(HeaderLine(*old, "Transfer-Encoding"), "");
  EXPECT_EQ(DocumentText(*old), "<p>before middle after</p>");
}

TEST_F(HttpNginx, KeepAliveServesSeveralRequestsOnOneConnection) {
  FNginx.WriteFile("a.html", "first");
  FNginx.WriteFile("b.html", "second");
  FNginx.WriteFile("ssi/c.html", "third");
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  ASSERT_TRUE(Get(*http, FNginx.Url("/a.html")));
  const net::TSocket socket = http->Sock()->Socket();
  const rtl::Integer localPort = http->Sock()->GetLocalSinPort();
  ASSERT_NE(socket, sys::INVALID_SOCKET);

  const char* paths[] = {"/b.html", "/ssi/c.html", "/a.html"};
  const char* bodies[] = {"second", "third", "first"};
  for (int i = 0; i < 3; ++i) {
    http->Clear();
    ASSERT_TRUE(Get(*http, FNginx.Url(paths[i]))) << paths[i];
    EXPECT_EQ(DocumentText(*http), bodies[i]);
    EXPECT_EQ(http->Sock()->GetLocalSinPort(), localPort) << paths[i];
  }
  // A HEAD answer announces a length but brings no body; the connection goes on after it.
  http->Clear();
  ASSERT_TRUE(http->HTTPMethod(u"HEAD", rtl::U(FNginx.Url("/b.html"))));
  EXPECT_EQ(HeaderLine(*http, "Content-Length"), "Content-Length: 6");
  EXPECT_EQ(DocumentText(*http), "");
  http->Clear();
  ASSERT_TRUE(Get(*http, FNginx.Url("/b.html")));
  EXPECT_EQ(DocumentText(*http), "second");
  EXPECT_EQ(http->Sock()->GetLocalSinPort(), localPort);

  // HTTP/1.0 closes after every answer.
  auto old = NewClient();
  ASSERT_TRUE(Get(*old, FNginx.Url("/a.html")));
  EXPECT_EQ(old->Sock()->Socket(), sys::INVALID_SOCKET);
}

TEST_F(HttpNginx, PostToAStaticFileIsRefusedWithABody) {
  FNginx.WriteFile("a.html", "first");
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  httptest::SetDocument(*http, "x=1");
  ASSERT_TRUE(http->HTTPMethod(u"POST", rtl::U(FNginx.Url("/a.html"))));
  EXPECT_EQ(http->ResultCode(), 405);
  EXPECT_NE(DocumentText(*http).find("405"), std::string::npos);
}

}  // namespace
