// THTTPSend through real proxies on loopback: tinyproxy as an HTTP proxy (absolute URIs)
// and as a CONNECT tunnel, and dante as a SOCKS 5 server, each in front of nginx.

#include <gtest/gtest.h>

#include "net/ssl.h"
#include "platform/sys/sockets.h"
#include "tests/net/http_test_support.h"
#include "tests/peers/net/peer_dante.h"
#include "tests/peers/net/peer_nginx.h"
#include "tests/peers/net/peer_tinyproxy.h"
#include "tests/net/ssl_guard.h"

namespace {

using httptest::DocumentText;
using httptest::Get;
using httptest::NewClient;

// A plug-in that "starts TLS" without encrypting anything, so a request can go all the
// way through a CONNECT tunnel to a plain server. It notes the server name it was given.
class TSSLPlainForTest : public net::TCustomSSL {
  RTL_CLASS(TSSLPlainForTest, net::TCustomSSL)

 public:
  using TCustomSSL::TCustomSSL;

  bool Connect() override {
    LastSNIHost() = SNIHost();
    FSSLEnabled = true;
    return true;
  }
  bool Shutdown() override {
    FSSLEnabled = false;
    return true;
  }
  bool BiShutdown() override { return Shutdown(); }
  std::int32_t SendBuffer(const void* Buffer, std::int32_t Len) override {
    return sys::send(FSocket->Socket(), Buffer, Len, 0);
  }
  std::int32_t RecvBuffer(void* Buffer, std::int32_t Len) override {
    return sys::recv(FSocket->Socket(), Buffer, Len, 0);
  }
  std::int32_t WaitingData() override { return 0; }

  static rtl::String& LastSNIHost() {
    static rtl::String host;
    return host;
  }
};

// Sockets made while it lives get the plain plug-in.
class ScopedPlainPlugin {
 public:
  ScopedPlainPlugin() : FSaved(net::SSLImplementation()) {
    net::SetSSLImplementation(net::SSLClassOf<TSSLPlainForTest>());
  }
  ~ScopedPlainPlugin() { net::SetSSLImplementation(FSaved); }

 private:
  net::TSSLClass FSaved;
};

class HttpProxy : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FNginx.Start()) << FNginx.Failure();
    FNginx.WriteFile("index.html", "through the proxy");
  }

  peers::NginxServer FNginx;
};

TEST_F(HttpProxy, HttpProxyFetchesAnAbsoluteUri) {
  peers::TinyProxy proxy;
  ASSERT_TRUE(proxy.Start()) << proxy.Failure();
  auto http = NewClient();
  http->SetProxyHost(u"127.0.0.1");
  http->SetProxyPort(rtl::U(proxy.PortText()));
  ASSERT_TRUE(Get(*http, FNginx.Url("/index.html"))) << rtl::StringToUtf8(http->Sock()->LastErrorDesc());
  EXPECT_EQ(http->ResultCode(), 200);
  EXPECT_EQ(DocumentText(*http), "through the proxy");
}

TEST_F(HttpProxy, HttpsGoesThroughTheConnectTunnel) {
  peers::TinyProxy proxy;
  ASSERT_TRUE(proxy.Start()) << proxy.Failure();
  httptest::Client http;
  {
    ScopedPlainPlugin plain;
    http = NewClient();
  }
  http->SetProxyHost(u"127.0.0.1");
  http->SetProxyPort(rtl::U(proxy.PortText()));
  TSSLPlainForTest::LastSNIHost().clear();
  ASSERT_TRUE(Get(*http, "https://127.0.0.1:" + FNginx.PortText() + "/index.html"))
      << rtl::StringToUtf8(http->Sock()->LastErrorDesc());
  EXPECT_TRUE(http->Sock()->HTTPTunnel());
  EXPECT_EQ(http->ResultCode(), 200);
  EXPECT_EQ(DocumentText(*http), "through the proxy");
  // The target host is lent to the plug-in as the server name for the handshake only.
  EXPECT_EQ(TSSLPlainForTest::LastSNIHost(), u"127.0.0.1");
  EXPECT_EQ(http->Sock()->SSL()->SNIHost(), u"");
}

TEST_F(HttpProxy, HttpsThroughTheTunnelWithoutTlsFailsWithThePluginsText) {
  ScopedSSLImplementation noTls(net::SSLClassOf<net::TSSLNone>());
  peers::TinyProxy proxy;
  ASSERT_TRUE(proxy.Start()) << proxy.Failure();
  auto http = NewClient();
  http->SetProxyHost(u"127.0.0.1");
  http->SetProxyPort(rtl::U(proxy.PortText()));
  EXPECT_FALSE(Get(*http, "https://127.0.0.1:" + FNginx.PortText() + "/index.html"));
  // The tunnel stands; only TLS is missing.
  EXPECT_TRUE(http->Sock()->HTTPTunnel());
  EXPECT_EQ(http->ResultCode(), 500);
  EXPECT_EQ(http->Sock()->LastError(), sys::WSASYSNOTREADY);
  EXPECT_EQ(http->Sock()->LastErrorDesc(), u"SSL/TLS support is not compiled!");
}

TEST_F(HttpProxy, Socks5ServerCarriesTheRequest) {
  peers::DanteServer socks;
  ASSERT_TRUE(socks.Start()) << socks.Failure();
  auto http = NewClient();
  http->SetProtocol(u"1.1");
  http->Sock()->SetSocksIP("127.0.0.1");
  http->Sock()->SetSocksPort(socks.PortText());
  ASSERT_TRUE(Get(*http, FNginx.Url("/index.html"))) << rtl::StringToUtf8(http->Sock()->LastErrorDesc());
  EXPECT_TRUE(http->Sock()->UsingSocks());
  EXPECT_EQ(DocumentText(*http), "through the proxy");
  // Kept alive through the SOCKS connection as well.
  http->Clear();
  ASSERT_TRUE(Get(*http, FNginx.Url("/index.html")));
  EXPECT_EQ(DocumentText(*http), "through the proxy");
}

TEST_F(HttpProxy, Socks5ServerWithUserAndPasswordCarriesTheRequest) {
  peers::TempSystemUser user;
  if (!user.Available()) GTEST_SKIP() << user.Reason();
  peers::DanteServer socks(true);
  ASSERT_TRUE(socks.Start()) << socks.Failure();
  auto http = NewClient();
  http->Sock()->SetSocksIP("127.0.0.1");
  http->Sock()->SetSocksPort(socks.PortText());
  http->Sock()->SetSocksUsername(user.Name());
  http->Sock()->SetSocksPassword(user.Password());
  ASSERT_TRUE(Get(*http, FNginx.Url("/index.html"))) << rtl::StringToUtf8(http->Sock()->LastErrorDesc());
  EXPECT_EQ(DocumentText(*http), "through the proxy");

  // A wrong password ends at the SOCKS server.
  auto refused = NewClient();
  refused->Sock()->SetSocksIP("127.0.0.1");
  refused->Sock()->SetSocksPort(socks.PortText());
  refused->Sock()->SetSocksUsername(user.Name());
  refused->Sock()->SetSocksPassword("wrong");
  EXPECT_FALSE(Get(*refused, FNginx.Url("/index.html")));
  EXPECT_EQ(refused->ResultCode(), 500);
}

}  // namespace
