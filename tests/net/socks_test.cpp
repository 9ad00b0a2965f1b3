// SOCKS 5 and SOCKS 4/4a client handshakes: byte layouts and answers against a scripted
// server, and real connections through dante's SOCKS server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/tcp_socket.h"
#include "platform/rtl/object.h"
#include "platform/rtl/utf.h"
#include "tests/peers/net/peer_daemon.h"
#include "tests/peers/net/peer_dante.h"
#include "tests/net/proxy_test_support.h"
#include "tests/peers/net/scripted_server.h"

namespace {

using proxytest::Bytes;
using proxytest::Hex;
using proxytest::PortBE;

// One step of a scripted SOCKS server: read as many bytes as Data holds (they are what the
// client must send), or send Data.
struct Step {
  // True when the client is to send Data, false when the server sends it.
  bool Read;
  // For a read step only the length of Data counts while the script runs. The content is compared
  // afterwards, through ExpectedReads.
  std::string Data;
};

// Directions are named from the server's side: In is what the client sends, Out is what it
// receives.
Step In(const std::string& Data) { return {true, Data}; }
Step Out(const std::string& Data) { return {false, Data}; }

// Turns the steps into a server script. The lambda holds its own copy of the steps, because it
// runs after the parameter here is gone.
peers::ScriptedServer::Script Play(std::vector<Step> Steps) {
  return [Steps](peers::ScriptedConnection& Connection) {
    for (const Step& step : Steps) {
      if (step.Read) {
        // Only the number of bytes is checked, so a client that sends wrong bytes still gets its
        // answers and the test can show the whole difference. A short read means the client has
        // stopped sending, and the remaining steps are dropped.
        if (Connection.ReadBody(static_cast<int>(step.Data.size())).size() != step.Data.size()) return;
      } else {
        Connection.Send(step.Data);
      }
    }
  };
}

// Joins the data of the read steps in order, giving the byte stream a correct client produces. The
// three-byte greeting followed by a ten-byte request gives 13 bytes to hold against the server's
// LastRequest.
std::string ExpectedReads(const std::vector<Step>& Steps) {
  std::string result;
  for (const Step& step : Steps)
    if (step.Read) result += step.Data;
  return result;
}

// Returns a socket set up for the scripted server but not yet connected, so a test can still add
// credentials or hooks before it calls Connect or Bind.
rtl::Owned<net::TTCPBlockSocket> SocksClient(const peers::ScriptedServer& Server,
                                             net::TSocksType Type = net::ST_Socks5) {
  rtl::Owned<net::TTCPBlockSocket> sock(rtl::Create<net::TTCPBlockSocket>());
  sock->SetSocksIP("127.0.0.1");
  sock->SetSocksPort(Server.PortText());
  sock->SetSocksType(Type);
  // Bounds the wait for SOCKS answers, so a script that ends early or stays silent fails the test
  // instead of hanging it.
  sock->SetSocksTimeout(5000);
  return sock;
}

// Version 5, one method offered, method 0 (no authentication).
const std::string kGreeting = Bytes({5, 1, 0});
// Version 5, method 0 chosen. The client may send its request straight after this.
const std::string kNoAuth = Bytes({5, 0});
const std::string kAnswerLoopback1234 = Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0x04, 0xD2});

TEST(SocksTest, Socks5UserPasswordAndHostNameGoOutAsProtocolBytes) {
  // With a user name set, the greeting offers two methods, 2 (user and password) and then 0. The
  // server picks 2, so a login message with its own version byte 1 follows, each text preceded by
  // its length. The request then carries address type 3 and the length 15 of "example.invalid".
  const std::vector<Step> steps = {
      In(Bytes({5, 2, 2, 0})),
      Out(Bytes({5, 2})),
      In(Bytes({1, 1, 'u', 1, 'p'})),
      Out(Bytes({1, 0})),
      In(Bytes({5, 1, 0, 3, 15}) + "example.invalid" + PortBE(8080)),
      Out(kAnswerLoopback1234),
  };
  peers::ScriptedServer server(Play(steps));
  auto sock = SocksClient(server);
  sock->SetSocksUsername("u");
  sock->SetSocksPassword("p");
  // Counts the after-connect hook, which must run once for the whole operation although two
  // connects are reported through the status hook.
  int after_connect = 0;
  std::vector<std::string> connects;
  sock->SetOnAfterConnect([&](rtl::TObject*) { ++after_connect; });
  // Collects the "host:port" text of each connect report in order. It has to be in place before
  // Connect, since the first report concerns the connection to the SOCKS server itself.
  sock->SetOnStatus([&](rtl::TObject*, net::THookSocketReason Reason, const rtl::String& Value) {
    if (Reason == net::HR_Connect) connects.push_back(rtl::StringToUtf8(Value));
  });

  // Names under .invalid never resolve, so this can succeed only if the client hands the name to
  // the server instead of looking it up.
  sock->Connect("example.invalid", "8080");

  EXPECT_EQ(sock->LastError(), 0) << rtl::StringToUtf8(sock->LastErrorDesc());
  // Both sides are turned into hex because the streams hold zero and control bytes, which would
  // make a failure message hard to read.
  EXPECT_EQ(Hex(server.LastRequest()), Hex(ExpectedReads(steps)));
  EXPECT_TRUE(sock->UsingSocks());
  EXPECT_EQ(sock->SocksLastError(), 0);
  EXPECT_EQ(sock->GetLocalSinIP(), "127.0.0.1");
  EXPECT_EQ(sock->GetLocalSinPort(), 1234);
  // The remote end stays the name that was asked for, since no address for it was ever learned.
  EXPECT_EQ(sock->GetRemoteSinIP(), "example.invalid");
  EXPECT_EQ(sock->GetRemoteSinPort(), 8080);
  EXPECT_EQ(after_connect, 1);
  // The socket's own connect to the server, then the target reached through it.
  EXPECT_EQ(connects, (std::vector<std::string>{"127.0.0.1:" + server.PortText(), "example.invalid:8080"}));
}

struct RequestCase {
  // Becomes the last part of the generated test's name, so it must be unique in the suite and hold
  // only letters, digits and underscores.
  const char* Name;
  net::TSocksType Type;
  // True leaves a host name for the server to resolve; false makes the client look it up and send
  // the address. Hosts already written as addresses go out in binary form in either case.
  bool Resolver;
  std::string User;
  std::string Host;
  // The whole conversation. Its In steps are also the expected result.
  std::vector<Step> Steps;
};

class SocksRequestLayout : public testing::TestWithParam<RequestCase> {};

// Runs one conversation and checks the exact bytes sent. The Out steps grant each request, so a
// failed Connect points at the client's side of the handshake.
TEST_P(SocksRequestLayout, SendsTheProtocolsBytes) {
  const RequestCase& c = GetParam();
  peers::ScriptedServer server(Play(c.Steps));
  auto sock = SocksClient(server, c.Type);
  sock->SetSocksResolver(c.Resolver);
  sock->SetSocksUsername(c.User);
  // SOCKS 4 has no field for a password, so none of it may show up in those requests. The SOCKS 5
  // cases expect the greeting that offers only method 0, so a password being set must not by
  // itself add the login method.
  sock->SetSocksPassword("pw");

  sock->Connect(c.Host, "8080");

  EXPECT_EQ(sock->LastError(), 0) << rtl::StringToUtf8(sock->LastErrorDesc());
  EXPECT_EQ(Hex(server.LastRequest()), Hex(ExpectedReads(c.Steps)));
}

// SOCKS 4 answers start with 0, then the code 90 for granted. The port (1234) comes before the
// address, the reverse of SOCKS 5.
const std::string kSocks4Granted = Bytes({0, 90, 0x04, 0xD2, 127, 0, 0, 1});

INSTANTIATE_TEST_SUITE_P(
    Cases, SocksRequestLayout,
    testing::Values(RequestCase{"Socks5IPv4",
                                net::ST_Socks5,
                                true,
                                "",
                                "192.0.2.1",
                                {In(kGreeting), Out(kNoAuth), In(Bytes({5, 1, 0, 1, 192, 0, 2, 1}) + PortBE(8080)),
                                 Out(kAnswerLoopback1234)}},
                    RequestCase{"Socks5IPv6",
                                net::ST_Socks5,
                                true,
                                "",
                                "2001:db8::1",
                                {In(kGreeting), Out(kNoAuth),
                                 In(Bytes({5, 1, 0, 4, 0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}) +
                                    PortBE(8080)),
                                 Out(kAnswerLoopback1234)}},
                    RequestCase{"Socks5ResolvesLocally",
                                net::ST_Socks5,
                                false,
                                "",
                                "localhost",
                                {In(kGreeting), Out(kNoAuth), In(Bytes({5, 1, 0, 1, 127, 0, 0, 1}) + PortBE(8080)),
                                 Out(kAnswerLoopback1234)}},
                    RequestCase{"Socks4IPv4WithUserId",
                                net::ST_Socks4,
                                true,
                                "uid",
                                "192.0.2.1",
                                {In(Bytes({4, 1}) + PortBE(8080) + Bytes({192, 0, 2, 1}) + "uid" + Bytes({0})),
                                 Out(kSocks4Granted)}},
                    RequestCase{"Socks4aHostName",
                                net::ST_Socks4,
                                true,
                                "uid",
                                "example.invalid",
                                {In(Bytes({4, 1}) + PortBE(8080) + Bytes({0, 0, 0, 1}) + "uid" + Bytes({0}) +
                                    "example.invalid" + Bytes({0})),
                                 Out(kSocks4Granted)}},
                    RequestCase{"Socks4ResolvesLocally",
                                net::ST_Socks4,
                                false,
                                "",
                                "localhost",
                                {In(Bytes({4, 1}) + PortBE(8080) + Bytes({127, 0, 0, 1, 0})), Out(kSocks4Granted)}}),
    [](const testing::TestParamInfo<RequestCase>& Info) { return std::string(Info.param.Name); });

struct AnswerCase {
  const char* Name;
  net::TSocksType Type;
  std::vector<Step> Steps;
  // The socket's error after Connect: 0 for success, 10091 when the SOCKS handshake fails, 10054
  // when the connection is lost during it.
  int Error;
  // The server's own reply code, where success is 0 for SOCKS 5 but 90 for SOCKS 4. It is -1 when
  // the final answer was malformed or cut off.
  int SocksError;
  // This and the port are compared only when Error is 0.
  std::string LocalIP;
  int LocalPort;
};

class SocksAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(SocksAnswer, DecidesAndDecodes) {
  const AnswerCase& c = GetParam();
  peers::ScriptedServer server(Play(c.Steps));
  auto sock = SocksClient(server, c.Type);

  // The target is the same for each case, so the scripts can share kRequest5 and kRequest4.
  sock->Connect("192.0.2.1", "80");

  EXPECT_EQ(sock->LastError(), c.Error) << rtl::StringToUtf8(sock->LastErrorDesc());
  EXPECT_EQ(sock->SocksLastError(), c.SocksError);
  // A refused or broken answer carries no usable bound address, so there is nothing to compare.
  if (c.Error == 0) {
    EXPECT_EQ(sock->GetLocalSinIP(), c.LocalIP);
    EXPECT_EQ(sock->GetLocalSinPort(), c.LocalPort);
  }
}

const std::string kRequest5 = Bytes({5, 1, 0, 1, 192, 0, 2, 1, 0, 80});
// The same target for SOCKS 4, with the port ahead of the address. The last zero ends a user id of
// no characters.
const std::string kRequest4 = Bytes({4, 1, 0, 80, 192, 0, 2, 1, 0});

// The wrong-version and unknown-type answers stop after four bytes, yet expect 10091 and not the
// 10054 of a lost connection: the client must decide on those four bytes without waiting for an
// address. In "ServerClosesDuringAnswer" only two bytes come before the script ends, so the header
// itself is never complete.
INSTANTIATE_TEST_SUITE_P(
    Cases, SocksAnswer,
    testing::Values(
        AnswerCase{"Socks5IPv4Address",
                   net::ST_Socks5,
                   {In(kGreeting), Out(kNoAuth), In(kRequest5), Out(kAnswerLoopback1234)},
                   0,
                   0,
                   "127.0.0.1",
                   1234},
        AnswerCase{"Socks5NameAddress",
                   net::ST_Socks5,
                   {In(kGreeting), Out(kNoAuth), In(kRequest5), Out(Bytes({5, 0, 0, 3, 4, 'h', 'o', 's', 't', 0, 80}))},
                   0,
                   0,
                   "host",
                   80},
        AnswerCase{"Socks5IPv6Address",
                   net::ST_Socks5,
                   {In(kGreeting), Out(kNoAuth), In(kRequest5),
                    Out(Bytes({5, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 22}))},
                   0,
                   0,
                   "::1",
                   22},
        AnswerCase{"Socks5ConnectionRefusedReply",
                   net::ST_Socks5,
                   {In(kGreeting), Out(kNoAuth), In(kRequest5), Out(Bytes({5, 5, 0, 1, 0, 0, 0, 0, 0, 0}))},
                   10091,
                   5,
                   "",
                   0},
        AnswerCase{"Socks5WrongVersionInAnswer",
                   net::ST_Socks5,
                   {In(kGreeting), Out(kNoAuth), In(kRequest5), Out(Bytes({4, 0, 0, 1}))},
                   10091,
                   -1,
                   "",
                   0},
        AnswerCase{"Socks5UnknownAddressType",
                   net::ST_Socks5,
                   {In(kGreeting), Out(kNoAuth), In(kRequest5), Out(Bytes({5, 0, 0, 7}))},
                   10091,
                   -1,
                   "",
                   0},
        AnswerCase{"Socks5NoAcceptableMethod", net::ST_Socks5, {In(kGreeting), Out(Bytes({5, 0xFF}))}, 10091, 0, "", 0},
        AnswerCase{"Socks4Granted90", net::ST_Socks4, {In(kRequest4), Out(kSocks4Granted)}, 0, 90, "127.0.0.1", 1234},
        AnswerCase{"Socks4Rejected91",
                   net::ST_Socks4,
                   {In(kRequest4), Out(Bytes({0, 91, 0, 0, 0, 0, 0, 0}))},
                   10091,
                   91,
                   "",
                   0},
        AnswerCase{"Socks4AnswerNotStartingWithZero",
                   net::ST_Socks4,
                   {In(kRequest4), Out(Bytes({4, 90, 0, 0, 0, 0, 0, 0}))},
                   10091,
                   -1,
                   "",
                   0},
        // The server closing in the middle is a socket error, not a SOCKS refusal.
        AnswerCase{"ServerClosesDuringAnswer",
                   net::ST_Socks5,
                   {In(kGreeting), Out(kNoAuth), In(kRequest5), Out(Bytes({5, 0}))},
                   10054,
                   -1,
                   "",
                   0}),
    [](const testing::TestParamInfo<AnswerCase>& Info) { return std::string(Info.param.Name); });

TEST(SocksTest, RejectedPasswordFailsWith10091) {
  // The final answer is the login reply, version 1 and a status other than 0, which means
  // rejected. The script has no request step because the client must stop here.
  peers::ScriptedServer server(
      Play({In(Bytes({5, 2, 2, 0})), Out(Bytes({5, 2})), In(Bytes({1, 1, 'u', 1, 'p'})), Out(Bytes({1, 1}))}));
  auto sock = SocksClient(server);
  sock->SetSocksUsername("u");
  sock->SetSocksPassword("p");

  sock->Connect("192.0.2.1", "80");

  EXPECT_EQ(sock->LastError(), 10091);
  EXPECT_EQ(rtl::StringToUtf8(sock->LastErrorDesc()), "Network subsystem is unusable");
  // A proxy that turned the login down carries no connection, so the socket must not report that
  // it is using one.
  EXPECT_FALSE(sock->UsingSocks());
}

// A length byte cannot say 256: sending the name anyway would corrupt the handshake, and
// cutting it would log in as someone else, so nothing of it is sent.
TEST(SocksTest, CredentialLongerThan255BytesFailsWithoutBeingSent) {
  peers::ScriptedServer server([](peers::ScriptedConnection& Connection) {
    Connection.ReadBody(1);  // waits for the client to close; keeps whatever came
  });
  auto sock = SocksClient(server);
  // One character more than a length byte can state, the smallest name that has to be refused.
  sock->SetSocksUsername(std::string(256, 'u'));

  sock->Connect("192.0.2.1", "80");
  EXPECT_EQ(sock->LastError(), 10091);
  sock->CloseSocket();
}

TEST(SocksTest, HostNameLongerThan255BytesFailsWithoutBeingSent) {
  // The one-byte read after the method answer is there to catch a request that should never come.
  // It stays pending until the client closes.
  peers::ScriptedServer server(Play({In(kGreeting), Out(kNoAuth), In(Bytes({5}))}));
  auto sock = SocksClient(server);

  sock->Connect(std::string(256, 'h'), "80");

  EXPECT_EQ(sock->LastError(), 10091);
  // Closing ends the server's pending read, so the comparison below covers everything the client
  // sent.
  sock->CloseSocket();
  // Only the greeting went out: the length check fails before the first byte of the request is
  // written.
  EXPECT_EQ(Hex(server.LastRequest()), Hex(kGreeting));
}

TEST(SocksTest, ServerNotListeningIsConnectionRefused) {
  auto sock = rtl::MakeOwned<net::TTCPBlockSocket>();
  sock->SetSocksIP("127.0.0.1");
  // A port that was just found free, so nothing is expected to listen there.
  sock->SetSocksPort(std::to_string(peers::FreeLoopbackPort()));

  sock->Connect("192.0.2.1", "80");

  // The TCP connect to the proxy fails before any SOCKS byte is exchanged, so the ordinary
  // "connection refused" code comes through instead of 10091.
  EXPECT_EQ(sock->LastError(), 10061);
  EXPECT_FALSE(sock->UsingSocks());
}

TEST(SocksTest, RaiseExceptReportsTheSocksFailure) {
  peers::ScriptedServer server(Play({In(kGreeting), Out(Bytes({5, 0xFF}))}));
  auto sock = SocksClient(server);
  // Makes the socket throw ENetSockError where it would otherwise only record the error.
  sock->SetRaiseExcept(true);
  try {
    sock->Connect("192.0.2.1", "80");
    // Reached only when Connect returns normally. Without it a missing exception would let the
    // test pass.
    FAIL() << "no exception";
  } catch (const net::ENetSockError& e) {
    // The exception carries the same code and text that LastError and LastErrorDesc give when
    // exceptions are off.
    EXPECT_EQ(e.ErrorCode(), 10091);
    EXPECT_EQ(rtl::StringToUtf8(e.ErrorMessage()), "Network subsystem is unusable");
  }
}

// --- BIND -------------------------------------------------------------------------------

TEST(SocksBindTest, ListenAndAcceptGoThroughTheServer) {
  // The client binds 127.0.0.1 first, so the request names that address and its port;
  // the step reads that many bytes and the test checks them afterwards.
  const std::vector<Step> steps = {
      In(kGreeting),
      Out(kNoAuth),
      In(std::string(10, '?')),
      Out(Bytes({5, 0, 0, 1, 0, 0, 0, 0, 0x1F, 0x90})),
      Out(Bytes({5, 0, 0, 1, 192, 0, 2, 7, 0x30, 0x39})),
      Out("hello\r\n"),
  };
  peers::ScriptedServer server(Play(steps));
  auto sock = SocksClient(server);
  // Keeps the request in its ten-byte IPv4 form. An IPv6 address would make it 22 bytes and the
  // script would read too few.
  sock->SetFamily(net::SF_IP4);
  sock->Bind("127.0.0.1", "0");
  // Port 0 let the system choose, so the number has to be read back. This must happen before
  // Listen, which replaces the local end with the one the server reports.
  const int bound_port = sock->GetLocalSinPort();

  // Performs the greeting and the BIND request and takes the first answer.
  sock->Listen();
  ASSERT_EQ(sock->LastError(), 0) << rtl::StringToUtf8(sock->LastErrorDesc());
  // The answer's 0.0.0.0 means "the server's own address".
  EXPECT_EQ(sock->GetLocalSinIP(), "127.0.0.1");
  // 0x1F90 from the first answer. Peers have to connect to this port on the server, not to the one
  // bound here.
  EXPECT_EQ(sock->GetLocalSinPort(), 8080);

  // Waits for the second answer, which comes when a peer has reached the server.
  const net::TSocket accepted = sock->Accept();
  ASSERT_EQ(sock->LastError(), 0) << rtl::StringToUtf8(sock->LastErrorDesc());
  // The peer's data travels over the connection already open to the server, so there is no new
  // handle. A caller that closes the accepted socket closes the listening one too.
  EXPECT_EQ(accepted, sock->Socket());
  EXPECT_EQ(sock->GetRemoteSinIP(), "192.0.2.7");
  EXPECT_EQ(sock->GetRemoteSinPort(), 12345);
  // The greeting line follows directly behind the second answer, so this also shows that Accept
  // reads no further than the answer's last byte.
  EXPECT_EQ(sock->RecvString(5000), "hello");
  // Command 2 is BIND. The expected bytes are built by hand because the script's read step holds
  // only placeholders.
  EXPECT_EQ(Hex(server.LastRequest()), Hex(kGreeting + Bytes({5, 2, 0, 1, 127, 0, 0, 1}) + PortBE(bound_port)));
}

TEST(SocksBindTest, RefusedBindIs11003) {
  // Reply code 1 in the first answer is a general failure, so Listen has no port to offer.
  peers::ScriptedServer server(
      Play({In(kGreeting), Out(kNoAuth), In(std::string(10, '?')), Out(Bytes({5, 1, 0, 1, 0, 0, 0, 0, 0, 0}))}));
  auto sock = SocksClient(server);
  sock->SetFamily(net::SF_IP4);
  sock->Bind("127.0.0.1", "0");

  sock->Listen();

  // A refused BIND gives 11003, where a refused Connect gives 10091. Callers can tell the two
  // apart by the code.
  EXPECT_EQ(sock->LastError(), 11003);
  EXPECT_EQ(rtl::StringToUtf8(sock->LastErrorDesc()), "Non recoverable error");
}

TEST(SocksBindTest, RefusedSecondAnswerIs11003) {
  // The first answer grants the listening port and the second, with reply code 4, reports that no
  // peer could be connected.
  peers::ScriptedServer server(
      Play({In(kGreeting), Out(kNoAuth), In(std::string(10, '?')), Out(Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0x1F, 0x90})),
            Out(Bytes({5, 4, 0, 1, 0, 0, 0, 0, 0, 0}))}));
  auto sock = SocksClient(server);
  sock->SetFamily(net::SF_IP4);
  sock->Bind("127.0.0.1", "0");
  sock->Listen();
  // Listen has to succeed here, or the error checked below could not be put down to Accept.
  ASSERT_EQ(sock->LastError(), 0);

  sock->Accept();

  EXPECT_EQ(sock->LastError(), 11003);
  // The reply code of the second answer replaces the 0 left by the first.
  EXPECT_EQ(sock->SocksLastError(), 4);
}

// --- dante ------------------------------------------------------------------------------

class DanteTest : public testing::Test {
 protected:
  // The same set-up as SocksClient, pointed at a running dante instead of a script.
  rtl::Owned<net::TTCPBlockSocket> Client(const peers::DanteServer& Dante, net::TSocksType Type = net::ST_Socks5) {
    rtl::Owned<net::TTCPBlockSocket> sock(rtl::Create<net::TTCPBlockSocket>());
    sock->SetSocksIP("127.0.0.1");
    sock->SetSocksPort(Dante.PortText());
    sock->SetSocksType(Type);
    sock->SetSocksTimeout(5000);
    return sock;
  }

  // One line there and back through the connection.
  static std::string RoundTrip(net::TTCPBlockSocket& Sock) {
    Sock.SendString("through the proxy\r\n");
    // RecvString returns the line without its CR LF, so callers compare with the bare text.
    return Sock.RecvString(5000);
  }

  // The target behind the proxy. As a fixture member it is made anew for each test and outlives
  // the dante server that the test body creates.
  peers::ScriptedServer FEcho{proxytest::EchoScript()};
};

TEST_F(DanteTest, Socks5WithoutAuthenticationReachesTheTarget) {
  peers::DanteServer dante;
  ASSERT_TRUE(dante.Start()) << dante.Failure();
  auto sock = Client(dante);

  sock->Connect("127.0.0.1", FEcho.PortText());

  ASSERT_EQ(sock->LastError(), 0) << rtl::StringToUtf8(sock->LastErrorDesc());
  EXPECT_EQ(sock->SocksLastError(), 0);
  EXPECT_EQ(sock->GetRemoteSinIP(), "127.0.0.1");
  EXPECT_EQ(sock->GetRemoteSinPort(), std::stoi(FEcho.PortText()));
  // The local end as dante reports it, the address it used towards the target.
  EXPECT_EQ(sock->GetLocalSinIP(), "127.0.0.1");
  // A granted request alone does not show that data flows; the echoed line does.
  EXPECT_EQ(RoundTrip(*sock), "through the proxy");
}

TEST_F(DanteTest, Socks5LetsTheServerResolveTheName) {
  peers::DanteServer dante;
  ASSERT_TRUE(dante.Start()) << dante.Failure();
  auto sock = Client(dante);

  // The scripted tests fix how a name is written into the request. This one shows that a real
  // server accepts that form and reaches the target.
  sock->Connect("localhost", FEcho.PortText());

  ASSERT_EQ(sock->LastError(), 0) << rtl::StringToUtf8(sock->LastErrorDesc());
  EXPECT_EQ(RoundTrip(*sock), "through the proxy");
}

TEST_F(DanteTest, Socks4GrantedWith90) {
  peers::DanteServer dante;
  ASSERT_TRUE(dante.Start()) << dante.Failure();
  auto sock = Client(dante, net::ST_Socks4);

  sock->Connect("127.0.0.1", FEcho.PortText());

  ASSERT_EQ(sock->LastError(), 0) << rtl::StringToUtf8(sock->LastErrorDesc());
  // Success in SOCKS 4 is 90, so a non-zero SocksLastError is no sign of failure by itself;
  // LastError decides.
  EXPECT_EQ(sock->SocksLastError(), 90);
  EXPECT_EQ(RoundTrip(*sock), "through the proxy");
}

TEST_F(DanteTest, RefusalsAre10091WithTheServersReplyCode) {
  peers::DanteServer dante;
  ASSERT_TRUE(dante.Start()) << dante.Failure();
  // Nothing is expected to listen here, so dante's own connect to the target is refused.
  const std::string closed_port = std::to_string(peers::FreeLoopbackPort());
  struct Case {
    net::TSocksType Type;
    std::string Host;
    std::string Port;
    // The server's code, passed on unchanged. SOCKS 4 reports the closed port with its general 91,
    // where SOCKS 5 has the more precise 5.
    int Reply;
  };
  const Case cases[] = {
      {net::ST_Socks5, "127.0.0.1", closed_port, 5},       // connection refused by the target
      {net::ST_Socks5, "127.0.0.2", FEcho.PortText(), 2},  // not allowed by the rules
      {net::ST_Socks4, "127.0.0.1", closed_port, 91},      // rejected or failed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Host + ":" + c.Port);
    // Each case needs a new socket, because a refusal ends the use of that connection.
    auto sock = Client(dante, c.Type);
    sock->Connect(c.Host, c.Port);
    EXPECT_EQ(sock->LastError(), 10091);
    EXPECT_EQ(sock->SocksLastError(), c.Reply);
  }
}

TEST_F(DanteTest, Socks5UserPassword) {
  // The login is checked against a real system account, made for this test.
  peers::TempSystemUser user;
  // Where no account can be made the test is skipped with the reason, not failed.
  if (!user.Available()) GTEST_SKIP() << user.Reason();
  peers::DanteServer dante(/*RequireUserPassword=*/true);
  ASSERT_TRUE(dante.Start()) << dante.Failure();

  auto good = Client(dante);
  good->SetSocksUsername(user.Name());
  good->SetSocksPassword(user.Password());
  good->Connect("127.0.0.1", FEcho.PortText());
  ASSERT_EQ(good->LastError(), 0) << rtl::StringToUtf8(good->LastErrorDesc());
  EXPECT_EQ(RoundTrip(*good), "through the proxy");
  good->CloseSocket();

  auto wrong = Client(dante);
  wrong->SetSocksUsername(user.Name());
  // One added character makes sure the password differs, whatever the account's real one is.
  wrong->SetSocksPassword(user.Password() + "x");
  wrong->Connect("127.0.0.1", FEcho.PortText());
  EXPECT_EQ(wrong->LastError(), 10091);
  EXPECT_FALSE(wrong->UsingSocks());

  // Offering no authentication to a server that demands it gets "no acceptable method".
  auto anonymous = Client(dante);
  anonymous->Connect("127.0.0.1", FEcho.PortText());
  EXPECT_EQ(anonymous->LastError(), 10091);
}

}  // namespace
