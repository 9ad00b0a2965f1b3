// The TCP socket: HTTP CONNECT tunnels (a scripted proxy for exact bytes and odd answers,
// tinyproxy for the real thing) and the TLS hooks that route transfers through the
// plug-in.

#include "net/tcp_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/object.h"
#include "platform/rtl/utf.h"
#include "tests/peers/net/peer_daemon.h"
#include "tests/peers/net/peer_tinyproxy.h"
#include "tests/net/proxy_test_support.h"
#include "tests/peers/net/scripted_server.h"
#include "tests/net/ssl_guard.h"
#include "tests/net/tls_test_support.h"

namespace {

using tlstest::Desc;

// --- HTTP tunnel against a scripted proxy -----------------------------------------------

// A proxy that reads the CONNECT block, answers Answer and then echoes.
peers::ScriptedServer::Script Proxy(std::string Answer) {
  // Answer is captured by value because the returned script runs later, when this function's
  // parameter is gone.
  return [Answer](peers::ScriptedConnection& Connection) {
    // An empty block means there is no request to answer, so the script ends without sending a
    // byte.
    if (Connection.ReadHeaderBlock().empty()) return;
    Connection.Send(Answer);
    proxytest::EchoScript()(Connection);
  };
}

// Returns a socket that is set up but not yet connected; each test then calls Connect with the
// final target, not with the proxy's address. Setting the tunnel IP is what selects the proxy, and
// clearing it again makes the next connection direct.
rtl::Owned<net::TTCPBlockSocket> TunnelClient(const std::string& ProxyPort) {
  rtl::Owned<net::TTCPBlockSocket> sock(rtl::Create<net::TTCPBlockSocket>());
  sock->SetHTTPTunnelIP("127.0.0.1");
  sock->SetHTTPTunnelPort(ProxyPort);
  sock->SetHTTPTunnelTimeout(5000);
  return sock;
}

// User "u" and password "p:w" are joined as "u:p:w", whose Base64 form is "dTpwOnc=". The colon
// inside the password shows that it is sent as it stands.
TEST(HttpTunnelTest, ConnectRequestWithCredentialsThenTheTunnelCarriesData) {
  peers::ScriptedServer proxy(Proxy("HTTP/1.0 200 Connection established\r\nProxy-agent: test\r\n\r\n"));
  auto sock = TunnelClient(proxy.PortText());
  sock->SetHTTPTunnelUser("u");
  sock->SetHTTPTunnelPass("p:w");
  int after_connect = 0;
  // The counter must end at 1: the hook fires once for the finished tunnel, not a second time for
  // the TCP connection to the proxy.
  sock->SetOnAfterConnect([&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, sock.get());
    ++after_connect;
  });

  sock->Connect("example.invalid", "8080");

  ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
  // The request is compared whole, so an extra header or a different HTTP version would fail here.
  EXPECT_EQ(proxy.LastRequest(),
            "CONNECT example.invalid:8080 HTTP/1.0\r\n"
            "Proxy-Authorization: Basic dTpwOnc=\r\n"
            "\r\n");
  EXPECT_TRUE(sock->HTTPTunnel());
  // The remote side is the tunnel's target as the caller named it, although the TCP peer is the
  // proxy on 127.0.0.1.
  EXPECT_EQ(sock->GetRemoteSinIP(), "example.invalid");
  EXPECT_EQ(sock->GetRemoteSinPort(), 8080);
  EXPECT_EQ(after_connect, 1);
  sock->SendString("ping\r\n");
  EXPECT_EQ(sock->RecvString(5000), "ping");
}

// The brackets belong to the request line only, where they keep the address's colons apart from
// the port; GetRemoteSinIP gives "::1" without them. The service name "http" goes out as 80. With
// no user set, the request has no Proxy-Authorization line.
TEST(HttpTunnelTest, IPv6TargetIsBracketedAndServiceNamesBecomeNumbers) {
  peers::ScriptedServer proxy(Proxy("HTTP/1.1 200 OK\r\n\r\n"));
  auto sock = TunnelClient(proxy.PortText());

  sock->Connect("::1", "http");

  ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
  EXPECT_EQ(proxy.LastRequest(), "CONNECT [::1]:80 HTTP/1.0\r\n\r\n");
  EXPECT_EQ(sock->GetRemoteSinIP(), "::1");
  EXPECT_EQ(sock->GetRemoteSinPort(), 80);
}

// Each answer gets a fresh proxy and a fresh socket, so no state carries over from one refusal to
// the next. The 502 answer ends its lines with a bare LF, which must still be recognised as the
// end of the header block; otherwise the client would wait for more instead of reporting the
// refusal.
TEST(HttpTunnelTest, RefusalsAreConnectionRefused) {
  const char* answers[] = {
      "HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n\r\n",
      "HTTP/1.1 403 Forbidden\r\n\r\n",
      "HTTP/1.1 502 Bad Gateway\n\n",
      // Not an HTTP answer at all: no status, no tunnel.
      "SSH-2.0-OpenSSH\r\n\r\n",
  };
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    peers::ScriptedServer proxy(Proxy(answer));
    auto sock = TunnelClient(proxy.PortText());
    int after_connect = 0;
    sock->SetOnAfterConnect([&](rtl::TObject*) { ++after_connect; });

    sock->Connect("example.invalid", "443");

    // 10061 is the Winsock number for a refused connection; the sockets report such numbers on
    // this platform too.
    EXPECT_EQ(sock->LastError(), 10061);
    EXPECT_EQ(Desc(*sock), "Connection refused");
    EXPECT_FALSE(sock->HTTPTunnel());
    // The TCP connection to the proxy did succeed, yet the hook must stay silent because the
    // target was never reached.
    EXPECT_EQ(after_connect, 0);
  }
}

// The proxy reads the request and hangs up. As no answer came, the error stays 10054, connection
// reset, and is not turned into the 10061 that a refusing answer gives.
TEST(HttpTunnelTest, ProxyClosingWithoutAnswerKeepsTheSocketError) {
  peers::ScriptedServer proxy([](peers::ScriptedConnection& Connection) { Connection.ReadHeaderBlock(); });
  auto sock = TunnelClient(proxy.PortText());

  sock->Connect("example.invalid", "443");

  EXPECT_EQ(sock->LastError(), 10054);
  EXPECT_FALSE(sock->HTTPTunnel());
}

// Here the TCP connection to the proxy itself fails, so 10061 comes from the system and not from
// reading an answer. A caller sees the same code either way.
TEST(HttpTunnelTest, ProxyNotListeningIsConnectionRefused) {
  auto sock = TunnelClient(std::to_string(peers::FreeLoopbackPort()));

  sock->Connect("example.invalid", "443");

  EXPECT_EQ(sock->LastError(), 10061);
}

// With RaiseExcept on, the error arrives as an exception instead of only in LastError. Message
// puts a prefix and the code before the error text. FAIL is reached only if Connect returns
// normally.
TEST(HttpTunnelTest, RaiseExceptReportsTheRefusal) {
  peers::ScriptedServer proxy(Proxy("HTTP/1.0 407 Proxy Authentication Required\r\n\r\n"));
  auto sock = TunnelClient(proxy.PortText());
  sock->SetRaiseExcept(true);
  try {
    sock->Connect("example.invalid", "443");
    FAIL() << "no exception";
  } catch (const net::ENetSockError& e) {
    EXPECT_EQ(e.ErrorCode(), 10061);
    EXPECT_EQ(rtl::StringToUtf8(e.Message()), "NetSock TCP/IP Socket error 10061: Connection refused");
  }
}

// A later direct connection on the same object must report its own peer, not the
// target of the tunnel before it.
TEST(HttpTunnelTest, DirectConnectionAfterATunnelReportsItsOwnPeer) {
  peers::ScriptedServer proxy(Proxy("HTTP/1.0 200 OK\r\n\r\n"));
  peers::ScriptedServer direct(proxytest::EchoScript());
  auto sock = TunnelClient(proxy.PortText());
  sock->Connect("example.invalid", "443");
  ASSERT_TRUE(sock->HTTPTunnel());
  // The object is reused, so the tunnelled connection is closed before the tunnel is switched off
  // and the next connection made.
  sock->CloseSocket();

  sock->SetHTTPTunnelIP("");
  sock->Connect("127.0.0.1", direct.PortText());

  ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
  EXPECT_FALSE(sock->HTTPTunnel());
  EXPECT_EQ(sock->GetRemoteSinIP(), "127.0.0.1");
  // The port is the direct server's own; a leftover from the tunnel would read 443.
  EXPECT_EQ(sock->GetRemoteSinPort(), std::stoi(direct.PortText()));
}

// --- HTTP tunnel through tinyproxy ------------------------------------------------------

TEST(TinyproxyTest, TunnelReachesALoopbackServer) {
  // Declared before the proxy, so it is destroyed after it and the tunnel's target stays up while
  // the proxy is running.
  peers::ScriptedServer echo(proxytest::EchoScript());
  peers::TinyProxy proxy;
  ASSERT_TRUE(proxy.Start()) << proxy.Failure();
  auto sock = TunnelClient(proxy.PortText());

  sock->Connect("127.0.0.1", echo.PortText());

  ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
  EXPECT_TRUE(sock->HTTPTunnel());
  sock->SendString("through the tunnel\r\n");
  EXPECT_EQ(sock->RecvString(5000), "through the tunnel");
}

// Three clients use the same proxy in turn, so the refusals must not stop it from serving the last
// one. Missing and wrong credentials look the same to the caller, 10061; only the right pair gets
// a tunnel that carries data.
TEST(TinyproxyTest, BasicAuthenticationRequiredAnd407IsRefused) {
  peers::ScriptedServer echo(proxytest::EchoScript());
  peers::TinyProxy proxy({.User = "alice", .Password = "secret", .OnlyConnectPort = 0});
  ASSERT_TRUE(proxy.Start()) << proxy.Failure();

  auto anonymous = TunnelClient(proxy.PortText());
  anonymous->Connect("127.0.0.1", echo.PortText());
  EXPECT_EQ(anonymous->LastError(), 10061);
  EXPECT_FALSE(anonymous->HTTPTunnel());

  auto wrong = TunnelClient(proxy.PortText());
  wrong->SetHTTPTunnelUser("alice");
  wrong->SetHTTPTunnelPass("guess");
  wrong->Connect("127.0.0.1", echo.PortText());
  EXPECT_EQ(wrong->LastError(), 10061);

  auto user = TunnelClient(proxy.PortText());
  user->SetHTTPTunnelUser("alice");
  user->SetHTTPTunnelPass("secret");
  user->Connect("127.0.0.1", echo.PortText());
  ASSERT_EQ(user->LastError(), 0) << Desc(*user);
  user->SendString("authorised\r\n");
  EXPECT_EQ(user->RecvString(5000), "authorised");
}

// The proxy lets CONNECT through to port 443 only, and the echo server listens on another port.
// The target is up, so the refusal can only come from the proxy's rule.
TEST(TinyproxyTest, ForbiddenPortIsRefused) {
  peers::ScriptedServer echo(proxytest::EchoScript());
  peers::TinyProxy proxy({.User = "", .Password = "", .OnlyConnectPort = 443});
  ASSERT_TRUE(proxy.Start()) << proxy.Failure();
  auto sock = TunnelClient(proxy.PortText());

  sock->Connect("127.0.0.1", echo.PortText());

  EXPECT_EQ(sock->LastError(), 10061);
  EXPECT_FALSE(sock->HTTPTunnel());
}

// --- TLS hooks --------------------------------------------------------------------------

// A stand-in TLS layer: "encrypts" by swapping the case of letters on the wire, keeps a
// store of "decrypted" bytes it can be told it holds, and records its calls.
class TCaseSwapSSL : public net::TCustomSSL {
  RTL_CLASS(TCaseSwapSSL, net::TCustomSSL)

 public:
  using TCustomSSL::TCustomSSL;

  // The counters are static because the plug-in object is gone by the time the close test reads
  // them. They outlive a single test, so SetUp has to reset them.
  static inline int Shutdowns = 0;
  static inline int ShutdownsWithOpenSocket = 0;
  static inline int Destroyed = 0;

  // Plain bytes that RecvBuffer hands out unswapped before it touches the socket, and whose number
  // WaitingData reports.
  std::string Pending;
  // On its own this makes Connect return false with the error still 0; with FailText set as well,
  // the plug-in reports an error of its own.
  bool FailConnect = false;
  rtl::String FailText;
  bool FailSend = false;
  // Makes RecvBuffer return 0 with no error set, the way a TLS layer signals that the peer has
  // ended the session.
  bool PeerEnded = false;

  // No bytes cross the wire: a successful handshake just sets FSSLEnabled, the flag behind
  // SSLEnabled. The error is cleared first, so text from an earlier failure cannot pass for the
  // result of this call.
  bool Connect() override {
    FLastError = 0;
    FLastErrorDesc.clear();
    if (FailConnect) {
      if (!FailText.empty()) {
        FLastError = 20;
        FLastErrorDesc = FailText;
      }
      return false;
    }
    FSSLEnabled = true;
    return true;
  }
  bool Shutdown() override {
    ++Shutdowns;
    // Tells whether the socket was still open at shutdown; a real TLS layer needs it open to send
    // its closing message.
    if (FSocket->Socket() != sys::INVALID_SOCKET) ++ShutdownsWithOpenSocket;
    FSSLEnabled = false;
    return true;
  }
  // Swap returns a temporary string that lives until the end of the whole return statement, so its
  // data stays valid during send. Swapping keeps the length, which is why the size of the
  // unswapped string fits. MSG_NOSIGNAL makes a write to a closed peer return an error instead of
  // raising SIGPIPE and ending the test program.
  std::int32_t SendBuffer(const void* Buffer, std::int32_t Len) override {
    FLastError = 0;
    if (FailSend) {
      FLastError = 5;
      FLastErrorDesc = u"record layer failure";
      return -1;
    }
    std::string data(static_cast<const char*>(Buffer), static_cast<std::size_t>(Len));
    return static_cast<std::int32_t>(::send(FSocket->Socket(), Swap(data).data(), data.size(), MSG_NOSIGNAL));
  }
  std::int32_t RecvBuffer(void* Buffer, std::int32_t Len) override {
    FLastError = 0;
    if (PeerEnded) return 0;
    std::string data;
    // Stored bytes come first and at most Len at a time: with 19 pending and a Len of 4, four are
    // returned and 15 stay for the next call. Only when the store is empty does the call block in
    // recv.
    if (!Pending.empty()) {
      data = Pending.substr(0, static_cast<std::size_t>(Len));
      Pending.erase(0, data.size());
    } else {
      data.resize(static_cast<std::size_t>(Len));
      const auto n = ::recv(FSocket->Socket(), data.data(), data.size(), 0);
      // The string is cut to what recv delivered before swapping, so the unused part of the buffer
      // is not returned as data.
      data.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      data = Swap(data);
    }
    std::copy(data.begin(), data.end(), static_cast<char*>(Buffer));
    return static_cast<std::int32_t>(data.size());
  }
  // Counts the decrypted store only; bytes still unread in the system's socket buffer are not
  // included.
  std::int32_t WaitingData() override { return static_cast<std::int32_t>(Pending.size()); }
  // Only counts the call, so a test can see that the socket released its plug-in.
  void Destroy() override { ++Destroyed; }

 private:
  // Flipping bit 0x20 turns 'S' (0x53) into 's' (0x73) and back, so the same function serves both
  // directions. Digits, CR and LF are left alone, which keeps line ends recognisable to the echo
  // server.
  static std::string Swap(std::string Value) {
    for (char& c : Value)
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
    return Value;
  }
};

class TlsHookTest : public testing::Test {
 protected:
  // The counters are cleared before the socket is made, so they cover this test's plug-in alone.
  // The class is passed to the constructor, which makes the tests independent of the registered
  // one.
  void SetUp() override {
    TCaseSwapSSL::Shutdowns = 0;
    TCaseSwapSSL::ShutdownsWithOpenSocket = 0;
    TCaseSwapSSL::Destroyed = 0;
    FSock.reset(rtl::Create<net::TTCPBlockSocket>(net::SSLClassOf<TCaseSwapSSL>()));
  }
  // The cast is valid because SetUp creates the socket with exactly this plug-in class.
  TCaseSwapSSL& Plugin() { return static_cast<TCaseSwapSSL&>(*FSock->SSL()); }
  // Connects to a server running Script; without one, to a server that waits for the
  // client to close.
  void Connect(peers::ScriptedServer::Script Script = {}) {
    // Waiting for one byte keeps the server's end open while the test runs; without it the script
    // would end at once and the client could see a closed connection.
    if (!Script) Script = [](peers::ScriptedConnection& Connection) { Connection.ReadBody(1); };
    FServer = std::make_unique<peers::ScriptedServer>(std::move(Script));
    FSock->Connect("127.0.0.1", FServer->PortText());
    // A failed ASSERT leaves only this helper; the calling test goes on and is marked as failed.
    ASSERT_EQ(FSock->LastError(), 0) << Desc(*FSock);
  }

  // Declared first so it goes last: the client closes before the server waits for it.
  std::unique_ptr<peers::ScriptedServer> FServer;
  rtl::Owned<net::TTCPBlockSocket> FSock;
};

// The first exchange happens before SSLDoConnect and must reach the server unswapped; the second
// runs on the same connection with the plug-in switched on.
TEST_F(TlsHookTest, TransfersPassThroughThePluginOnceEnabled) {
  Connect(proxytest::EchoScript());
  FSock->SendString("plain\r\n");
  EXPECT_EQ(FSock->RecvString(5000), "plain");

  FSock->SSLDoConnect();
  ASSERT_EQ(FSock->LastError(), 0);
  ASSERT_TRUE(FSock->SSL()->SSLEnabled());
  // The echo server sees the swapped bytes and returns them; the plug-in swaps back.
  std::vector<std::string> writes;
  std::vector<std::string> monitored;
  // "Secret\r\n" is 8 bytes, so a limit of 4 gives two writes, reported as "4" and "4". The
  // monitor sees the text once, whole and before the plug-in changes it.
  FSock->SetSendMaxChunk(4);
  FSock->SetOnStatus([&](rtl::TObject*, net::THookSocketReason Reason, const rtl::String& Value) {
    if (Reason == net::HR_WriteCount) writes.push_back(rtl::StringToUtf8(Value));
  });
  FSock->SetOnMonitor([&](rtl::TObject*, bool Writing, const void* Buffer, rtl::Integer Len) {
    // The buffer is copied at once, since the pointer is only known to be good during the
    // callback.
    if (Writing) monitored.emplace_back(static_cast<const char*>(Buffer), static_cast<std::size_t>(Len));
  });
  // The "plain" line has already been counted, so only the difference shows what the TLS send
  // added. It is 8, the caller's bytes.
  const rtl::Integer sent_before = FSock->SendCounter();

  FSock->SendString("Secret\r\n");

  EXPECT_EQ(FSock->RecvString(5000), "Secret");
  EXPECT_EQ(writes, (std::vector<std::string>{"4", "4"}));
  EXPECT_EQ(monitored, (std::vector<std::string>{"Secret\r\n"}));
  EXPECT_EQ(FSock->SendCounter() - sent_before, 8);
}

TEST_F(TlsHookTest, DecryptedBytesWaitingCountFirstAndAreReadFirst) {
  Connect();
  FSock->SSLDoConnect();
  // 17 characters and CRLF make the 19 bytes expected below. The server sends nothing, so both the
  // count and the line can only come from the plug-in.
  Plugin().Pending = "already decrypted\r\n";

  EXPECT_EQ(FSock->WaitingData(), 19);
  EXPECT_EQ(FSock->RecvString(5000), "already decrypted");
}

TEST_F(TlsHookTest, PluginErrorsBecome10091WithThePluginsText) {
  Connect();
  FSock->SSLDoConnect();
  Plugin().FailSend = true;

  // The plug-in returns -1 with its own code 5; the socket's caller gets 0 bytes sent, the code
  // 10091 and the plug-in's text.
  EXPECT_EQ(FSock->SendBuffer("x", 1), 0);

  EXPECT_EQ(FSock->LastError(), 10091);
  EXPECT_EQ(Desc(*FSock), "record layer failure");
}

// A 0 from the plug-in without an error is read as the end of the connection: 10054 and
// PeerClosed, not the 10091 used for TLS failures.
TEST_F(TlsHookTest, PeerEndingTlsIsAnOrderlyClose) {
  Connect();
  FSock->SSLDoConnect();
  Plugin().PeerEnded = true;
  char buffer[8];

  EXPECT_EQ(FSock->RecvBuffer(buffer, sizeof(buffer)), 0);

  EXPECT_EQ(FSock->LastError(), 10054);
  EXPECT_TRUE(FSock->PeerClosed());
}

// The code is 10091 in both cases and only the text differs: the plug-in's when it set an error,
// else the socket's standard text for 10091.
TEST_F(TlsHookTest, FailedHandshakeIs10091WithThePluginsTextOrTheSocketText) {
  Connect();
  Plugin().FailConnect = true;
  Plugin().FailText = u"handshake refused";
  FSock->SSLDoConnect();
  EXPECT_EQ(FSock->LastError(), 10091);
  EXPECT_EQ(Desc(*FSock), "handshake refused");

  // A plug-in that refuses without an error of its own leaves the socket's text.
  Plugin().FailText.clear();
  FSock->SSLDoConnect();
  EXPECT_EQ(FSock->LastError(), 10091);
  EXPECT_EQ(Desc(*FSock), "Network subsystem is unusable");
  // TCaseSwapSSL does not override Accept, so the answer for the server side comes from the base
  // class.
  EXPECT_FALSE(FSock->SSLAcceptConnection());
}

TEST_F(TlsHookTest, CloseShutsTlsDownFirstAndFreeingReleasesThePlugin) {
  Connect();
  FSock->SSLDoConnect();

  // Freeing the socket is the only close in this test. The plug-in must be shut down once, while
  // the descriptor is still valid, and only then released.
  FSock.reset();

  EXPECT_EQ(TCaseSwapSSL::Shutdowns, 1);
  EXPECT_EQ(TCaseSwapSSL::ShutdownsWithOpenSocket, 1);
  EXPECT_EQ(TCaseSwapSSL::Destroyed, 1);
}

TEST(TlsWithoutLibraryTest, HandshakeFailsWith10091AndNotCompiledText) {
  // Registers TSSLNone explicitly, so the result does not depend on which plug-in class is
  // registered elsewhere in the test program.
  ScopedSSLImplementation noTls(net::SSLClassOf<net::TSSLNone>());
  peers::ScriptedServer server([](peers::ScriptedConnection& Connection) { Connection.ReadBody(1); });
  auto sock = rtl::MakeOwned<net::TTCPBlockSocket>();
  sock->Connect("127.0.0.1", server.PortText());
  ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);

  sock->SSLDoConnect();

  EXPECT_EQ(sock->LastError(), 10091);
  EXPECT_EQ(Desc(*sock), "SSL/TLS support is not compiled!");
  EXPECT_FALSE(sock->SSL()->SSLEnabled());

  // The same failure once more, now as an exception. ErrorMessage holds the bare text, while
  // Message in the tunnel test carries a prefix with the code.
  sock->SetRaiseExcept(true);
  try {
    sock->SSLDoConnect();
    FAIL() << "no exception";
  } catch (const net::ENetSockError& e) {
    EXPECT_EQ(e.ErrorCode(), 10091);
    EXPECT_EQ(rtl::StringToUtf8(e.ErrorMessage()), "SSL/TLS support is not compiled!");
  }
}

// The socket type 1 and the protocol 6 are SOCK_STREAM and IPPROTO_TCP. The remaining values are
// the defaults of a socket on which nothing was set, so callers that skip the setters depend on
// them.
TEST(TcpSocketTest, IsAStreamSocketOverTcp) {
  auto sock = rtl::MakeOwned<net::TTCPBlockSocket>();
  EXPECT_EQ(sock->GetSocketType(), 1);
  EXPECT_EQ(sock->GetSocketProtocol(), 6);
  EXPECT_EQ(sock->HTTPTunnelTimeout(), 30000);
  EXPECT_EQ(sock->SocksPort(), "1080");
  EXPECT_EQ(sock->SocksTimeout(), 60000);
  EXPECT_TRUE(sock->SocksResolver());
  EXPECT_EQ(sock->SocksType(), net::ST_Socks5);
}

}  // namespace
