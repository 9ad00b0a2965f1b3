// HTTPS against nginx on loopback with the fixture's certificate: the TLS socket on its
// own, and THTTPSend directly, kept alive, through an HTTP CONNECT tunnel (tinyproxy) and
// through a SOCKS 5 server (dante).

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>

#include <string>

#include "net/ssl.h"
#include "net/ssl_openssl.h"
#include "net/tcp_socket.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sockets.h"
#include "tests/net/http_test_support.h"
#include "tests/peers/net/peer_dante.h"
#include "tests/peers/net/peer_nginx.h"
#include "tests/peers/net/peer_openssl_server.h"
#include "tests/peers/net/peer_tinyproxy.h"
#include "tests/net/tls_test_support.h"

namespace {

using httptest::DocumentText;
using httptest::Get;
using httptest::NewClient;
using tlstest::Certs;
using tlstest::Desc;
using tlstest::NewTlsSocket;
using tlstest::Socket;

// Runs the TLS socket and THTTPSend against a real nginx, with a new fixture and server for each
// test. SetUp starts the server and writes the page whose body the tests compare. The tests of the
// bare socket go from Connected to SSLDoConnect and then RawGet. The client tests call Get and
// read the result code, the document and the SSL object of the client's socket. Whatever the
// handshake depends on, such as the CA file, server name, hook or proxy, has to be set before the
// call that connects.
class Https : public testing::Test {
 protected:
  void SetUp() override {
    // FNginx received the certificate paths when the fixture was constructed, so a failure there
    // is reported before nginx is started with them. A failed ASSERT in SetUp also keeps the test
    // body from running.
    ASSERT_EQ(Certs().Failure(), "");
    ASSERT_TRUE(FNginx.Start()) << FNginx.Failure();
    FNginx.WriteFile("index.html", "over TLS");
  }

  // A TLS socket with the TCP connection to nginx's HTTPS port made.
  Socket Connected() {
    Socket sock = NewTlsSocket();
    sock->Connect("127.0.0.1", FNginx.SslPortText());
    // EXPECT is needed here because ASSERT returns without a value, which a function returning a
    // Socket cannot do.
    EXPECT_EQ(sock->LastError(), 0) << Desc(*sock);
    return sock;
  }

  // The whole answer to a GET of Path on a started TLS connection.
  static std::string RawGet(net::TTCPBlockSocket& Sock, const std::string& Path) {
    // An HTTP/1.0 request without keep-alive makes nginx close after its answer. That close sets
    // LastError and ends the loop below; on a connection kept open the loop would wait for the
    // read timeout instead.
    Sock.SendString("GET " + Path + " HTTP/1.0\r\nHost: localhost\r\n\r\n");
    std::string answer;
    while (Sock.LastError() == 0) answer += Sock.RecvPacket(5000);
    return answer;
  }

  // Lets the test choose the host name, because the client sends that name in the handshake:
  // HttpsUrl("localhost", "/sni") keeps the name localhost while still reaching the loopback port.
  std::string HttpsUrl(const std::string& Host, const std::string& Path) const {
    return "https://" + Host + ":" + FNginx.SslPortText() + Path;
  }

  peers::NginxServer FNginx{peers::NginxTls{Certs().ServerCertFile(), Certs().ServerKeyFile()}};
};

TEST_F(Https, TheOpenSSLPluginIsRegisteredAtStart) {
  EXPECT_EQ(net::SSLImplementation(), net::SSLClassOf<net::TSSLOpenSSL>());
  auto sock = rtl::MakeOwned<net::TTCPBlockSocket>();
  EXPECT_EQ(sock->SSL()->LibName(), u"tls_openssl");
}

TEST_F(Https, SocketHandshakeWithAndWithoutConnectionTimeout) {
  for (const int timeout : {0, 5000}) {
    SCOPED_TRACE(timeout);
    Socket sock = Connected();
    // Set after Connected has made the TCP connection, so the value can influence the handshake
    // and later traffic but not the connect.
    sock->SetConnectionTimeout(timeout);
    sock->SSL()->SetSNIHost(u"localhost");
    sock->SSLDoConnect();
    ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
    EXPECT_EQ(sock->SSL()->GetPeerName(), u"localhost");
    EXPECT_EQ(sock->SSL()->GetPeerIssuer(), u"/C=XX/CN=Clinic Test CA/O=Clinic Test");
    EXPECT_NE(rtl::StringToUtf8(sock->SSL()->GetCertInfo()).find("Subject: C=XX, CN=localhost, O=Clinic Test\r\n"),
              std::string::npos);
    const std::string answer = RawGet(*sock, "/index.html");
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
    // The body "over TLS" is 8 bytes long, so the last 8 bytes of the answer are compared.
    EXPECT_EQ(answer.substr(answer.size() - 8), "over TLS");
    // nginx ended the session with its close-notify: an orderly close.
    EXPECT_TRUE(sock->PeerClosed()) << Desc(*sock);
  }
}

TEST_F(Https, VerifyCertAgainstNginx) {
  struct Case {
    const char* Name;
    rtl::String SNIHost;
    bool HookAnswer;
    bool Passes;
  };
  // A connection passes only when the name matches and the hook agrees; each failing row breaks
  // just one of the two conditions.
  const Case cases[] = {
      {"right name", u"localhost", true, true},
      {"wrong name", u"wrong.invalid", true, false},
      {"hook refuses", u"localhost", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Socket sock = Connected();
    net::TCustomSSL* ssl = sock->SSL();
    ssl->SetVerifyCert(true);
    ssl->SetCertCAFile(rtl::U(Certs().CAFile()));
    ssl->SetSNIHost(c.SNIHost);
    ssl->SetOnVerifyCert([&](rtl::TObject*) { return c.HookAnswer; });
    sock->SSLDoConnect();
    // A wrong name and a refusing hook end in the same socket error, so the code alone does not
    // tell them apart.
    EXPECT_EQ(sock->LastError(), c.Passes ? 0 : sys::WSASYSNOTREADY) << Desc(*sock);
    EXPECT_EQ(ssl->SSLEnabled(), c.Passes);
    if (c.Passes) {
      // nginx saw the server name we sent.
      const std::string answer = RawGet(*sock, "/sni");
      // The 11 bytes are the line break (2) and "localhost" (9). Including the break proves that
      // the body is the whole name and not just the end of a longer one.
      EXPECT_EQ(answer.substr(answer.size() - 11), "\r\nlocalhost") << answer;
    }
  }
}

TEST_F(Https, HttpSendFetchesAPageAndKeepsTheConnection) {
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  ASSERT_TRUE(Get(*http, FNginx.SslUrl("/index.html"))) << Desc(*http->Sock());
  EXPECT_EQ(http->ResultCode(), 200);
  EXPECT_EQ(DocumentText(*http), "over TLS");
  EXPECT_EQ(http->Sock()->SSL()->GetSSLVersion(), u"TLSv1.3");
  // A second TCP connection would normally get another ephemeral port, so the local port serves as
  // the identity of the connection.
  const rtl::Integer port = http->Sock()->GetLocalSinPort();

  http->Clear();
  ASSERT_TRUE(Get(*http, FNginx.SslUrl("/index.html"))) << Desc(*http->Sock());
  EXPECT_EQ(DocumentText(*http), "over TLS");
  // The same TCP connection, and so the same TLS session.
  EXPECT_EQ(http->Sock()->GetLocalSinPort(), port);
}

TEST_F(Https, HttpSendBoundsReadsInsideTheSessionByItsTimeout) {
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  http->SetTimeout(1500);
  ASSERT_TRUE(Get(*http, FNginx.SslUrl("/index.html"))) << Desc(*http->Sock());
  timeval tv{};
  socklen_t len = sizeof(tv);
  // Asks the kernel for the option on the descriptor itself, because reads made inside OpenSSL are
  // bounded there and not by a wait in the client.
  ASSERT_EQ(getsockopt(http->Sock()->Socket(), SOL_SOCKET, SO_RCVTIMEO, &tv, &len), 0);
  // 1500 ms is held as 1 s and 500000 us: 1 * 1000 + 500000 / 1000 = 1500.
  EXPECT_EQ(tv.tv_sec * 1000 + tv.tv_usec / 1000, 1500);
}

TEST_F(Https, HttpSendSendsTheTargetHostAsServerNameAndChecksIt) {
  auto http = NewClient();
  http->Sock()->SSL()->SetVerifyCert(true);
  http->Sock()->SSL()->SetCertCAFile(rtl::U(Certs().CAFile()));
  ASSERT_TRUE(Get(*http, HttpsUrl("localhost", "/sni"))) << Desc(*http->Sock());
  EXPECT_EQ(DocumentText(*http), "localhost");
  // Lent for the handshake only.
  EXPECT_EQ(http->Sock()->SSL()->SNIHost(), u"");

  // A name the certificate does not carry is refused before any request goes out.
  auto wrong = NewClient();
  wrong->Sock()->SSL()->SetVerifyCert(true);
  wrong->Sock()->SSL()->SetCertCAFile(rtl::U(Certs().CAFile()));
  // A server name set by hand takes precedence over the URL's host: the URL says localhost, yet
  // the handshake fails on wrong.invalid.
  wrong->Sock()->SSL()->SetSNIHost(u"wrong.invalid");
  EXPECT_FALSE(Get(*wrong, HttpsUrl("localhost", "/sni")));
  EXPECT_EQ(wrong->ResultCode(), 500);
  EXPECT_EQ(wrong->Sock()->LastError(), sys::WSASYSNOTREADY);
}

TEST_F(Https, HttpSendGoesThroughTheConnectTunnel) {
  peers::TinyProxy proxy;
  ASSERT_TRUE(proxy.Start()) << proxy.Failure();
  auto http = NewClient();
  http->SetProxyHost(u"127.0.0.1");
  http->SetProxyPort(rtl::U(proxy.PortText()));
  http->Sock()->SSL()->SetVerifyCert(true);
  http->Sock()->SSL()->SetCertCAFile(rtl::U(Certs().CAFile()));
  ASSERT_TRUE(Get(*http, FNginx.SslUrl("/index.html"))) << Desc(*http->Sock());
  // Shows that the request really went through the proxy; the page alone would look the same over
  // a direct connection.
  EXPECT_TRUE(http->Sock()->HTTPTunnel());
  EXPECT_EQ(http->ResultCode(), 200);
  EXPECT_EQ(DocumentText(*http), "over TLS");
}

TEST_F(Https, HttpSendGoesThroughTheSocks5Server) {
  peers::DanteServer socks;
  ASSERT_TRUE(socks.Start()) << socks.Failure();
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  http->Sock()->SetSocksIP("127.0.0.1");
  http->Sock()->SetSocksPort(socks.PortText());
  http->Sock()->SSL()->SetVerifyCert(true);
  http->Sock()->SSL()->SetCertCAFile(rtl::U(Certs().CAFile()));
  ASSERT_TRUE(Get(*http, FNginx.SslUrl("/index.html"))) << Desc(*http->Sock());
  EXPECT_TRUE(http->Sock()->UsingSocks());
  EXPECT_EQ(DocumentText(*http), "over TLS");
  // Kept alive through the SOCKS connection as well.
  http->Clear();
  ASSERT_TRUE(Get(*http, FNginx.SslUrl("/index.html"))) << Desc(*http->Sock());
  EXPECT_EQ(DocumentText(*http), "over TLS");
}

}  // namespace
