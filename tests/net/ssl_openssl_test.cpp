// The OpenSSL plug-in against `openssl s_server` and `openssl s_client` on loopback, with
// certificates the fixture makes: handshakes, the server name, certificate checks, peer
// information, protocol choice, read time-outs, and our socket as a TLS server.

#include "net/ssl_openssl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "net/tcp_socket.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sockets.h"
#include "tests/peers/net/peer_openssl_server.h"
#include "tests/net/tls_test_support.h"

namespace {

using tlstest::Certs;
using tlstest::Desc;
using tlstest::NewTlsSocket;
using tlstest::Socket;

class TlsClientTest : public testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion in SetUp keeps the test body from running, so the tests can rely on
    // usable certificates and a started server.
    ASSERT_EQ(Certs().Failure(), "");
    ASSERT_TRUE(FServer.Start()) << FServer.Failure();
  }

  // A socket with the TCP connection to the server made, TLS not started.
  Socket Connected() {
    Socket sock = NewTlsSocket();
    sock->Connect("127.0.0.1", FServer.PortText());
    // EXPECT and not ASSERT, because gtest's ASSERT macros work only in functions that return
    // void. A failed connection is reported here and the socket is returned all the same.
    EXPECT_EQ(sock->LastError(), 0) << Desc(*sock);
    return sock;
  }

  // One line through the reversing server.
  static std::string RoundTrip(net::TTCPBlockSocket& Sock, const std::string& Line) {
    // The server sends each line back reversed, so a correct result shows that the text was
    // decrypted, handled and encrypted again, not merely reflected.
    Sock.SendString(Line + "\n");
    return Sock.RecvTerminated(5000, "\n");
  }

  // Made anew for each test, so its log holds only the connections of that test.
  peers::OpenSSLServer FServer{Certs()};
};

TEST_F(TlsClientTest, HandshakeWithAndWithoutConnectionTimeoutCarriesData) {
  // Zero and non-zero take two different ways through the handshake: in one blocking go, or step
  // by step under a time limit.
  for (const int timeout : {0, 5000}) {
    SCOPED_TRACE(timeout);
    Socket sock = Connected();
    sock->SetConnectionTimeout(timeout);
    sock->SSLDoConnect();
    ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
    EXPECT_TRUE(sock->SSL()->SSLEnabled());
    // The step-by-step handshake leaves the socket blocking as it found it.
    EXPECT_FALSE(sock->NonBlockMode());
    EXPECT_EQ(sock->SSL()->GetSSLVersion(), u"TLSv1.3");
    EXPECT_EQ(RoundTrip(*sock, "hello"), "olleh");
    sock->SSLDoShutdown();
    // Shutting TLS down ends the session while the socket object lives on, and SSLEnabled has to
    // follow.
    EXPECT_FALSE(sock->SSL()->SSLEnabled());
  }
}

TEST_F(TlsClientTest, ServerNameGoesOutOnlyWhenSet) {
  {
    // The connection without a name must come first: the log only grows, so after a named one its
    // absence could no longer be checked.
    Socket sock = Connected();
    sock->SSLDoConnect();
    ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
    // The round trip also makes sure the server has dealt with the handshake before its log is
    // read.
    EXPECT_EQ(RoundTrip(*sock, "one"), "eno");
  }
  EXPECT_EQ(FServer.Log().find("Hostname in TLS extension"), std::string::npos) << FServer.Log();

  Socket sock = Connected();
  sock->SSL()->SetSNIHost(u"localhost");
  sock->SSLDoConnect();
  ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
  EXPECT_EQ(RoundTrip(*sock, "two"), "owt");
  EXPECT_NE(FServer.Log().find("Hostname in TLS extension: \"localhost\""), std::string::npos) << FServer.Log();
}

TEST_F(TlsClientTest, VerifyCertChecksTheChainAndTheHostName) {
  struct Case {
    const char* Name;
    std::string CAFile;
    // Serves twice: it is the name sent to the server and the name the certificate is checked
    // against.
    rtl::String SNIHost;
    bool Passes;
  };
  const Case cases[] = {
      {"trusting CA, server name", Certs().CAFile(), u"localhost", true},
      // Without a server name the address connected to must be in the certificate.
      {"trusting CA, address", Certs().CAFile(), u"", true},
      {"trusting CA, wrong host name", Certs().CAFile(), u"wrong.invalid", false},
      {"CA that signed something else", Certs().OtherCAFile(), u"localhost", false},
      // The fixture's CA is not in the system's store.
      {"system store", "", u"localhost", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Socket sock = Connected();
    net::TCustomSSL* ssl = sock->SSL();
    // Checking, CA file and name must all be set before SSLDoConnect, which does the verification
    // as part of the handshake.
    ssl->SetVerifyCert(true);
    ssl->SetCertCAFile(rtl::U(c.CAFile));
    ssl->SetSNIHost(c.SNIHost);
    sock->SSLDoConnect();
    // A failed check shows on the socket as the general WSASYSNOTREADY. The detailed reason is in
    // the plug-in's own LastErrorDesc.
    EXPECT_EQ(sock->LastError(), c.Passes ? 0 : sys::WSASYSNOTREADY) << Desc(*sock);
    EXPECT_EQ(ssl->SSLEnabled(), c.Passes);
    if (c.Passes) {
      // 0 is OpenSSL's "verified" result.
      EXPECT_EQ(ssl->GetVerifyCert(), 0);
      EXPECT_EQ(RoundTrip(*sock, "checked"), "dekcehc");
    } else {
      EXPECT_NE(ssl->LastErrorDesc(), u"");
    }
  }
}

TEST_F(TlsClientTest, WithoutVerifyCertAnyCertificateIsTakenAndItsResultKept) {
  Socket sock = Connected();
  sock->SSL()->SetSNIHost(u"wrong.invalid");
  sock->SSLDoConnect();
  ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
  // Two similar names: VerifyCert is the setting that was asked for, GetVerifyCert the result of
  // checking the peer's chain.
  EXPECT_FALSE(sock->SSL()->VerifyCert());
  // Nothing was trusted, so the chain did not verify; the caller may still ask.
  EXPECT_NE(sock->SSL()->GetVerifyCert(), 0);
}

TEST_F(TlsClientTest, VerifyHookHasTheLastWordOnAVerifiedPeer) {
  // The certificate passes in both rounds, so the hook's answer alone decides. False must fail a
  // handshake that would otherwise succeed.
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    Socket sock = Connected();
    net::TCustomSSL* ssl = sock->SSL();
    ssl->SetVerifyCert(true);
    ssl->SetCertCAFile(rtl::U(Certs().CAFile()));
    ssl->SetSNIHost(u"localhost");
    int calls = 0;
    rtl::TObject* sender = nullptr;
    ssl->SetOnVerifyCert([&](rtl::TObject* Sender) {
      ++calls;
      sender = Sender;
      return answer;
    });
    sock->SSLDoConnect();
    EXPECT_EQ(calls, 1);
    // The hook receives the plug-in object, not the socket.
    EXPECT_EQ(sender, ssl);
    EXPECT_EQ(ssl->SSLEnabled(), answer);
    EXPECT_EQ(sock->LastError(), answer ? 0 : sys::WSASYSNOTREADY);
  }
}

// Writes a binary string as upper-case hex pairs with the separator between them, the form the
// openssl program prints. The bytes AB and 0C with ":" give "AB:0C".
std::string Hex(const rtl::String& Bytes, const char* Separator) {
  std::string out;
  char digits[8];
  for (const char16_t c : Bytes) {
    if (!out.empty()) out += Separator;
    // Each character carries one byte, so the mask keeps the low eight bits and the result is two
    // digits.
    std::snprintf(digits, sizeof(digits), "%02X", static_cast<unsigned>(c) & 0xFFu);
    out += digits;
  }
  return out;
}

TEST_F(TlsClientTest, PeerInformationDescribesTheServerAndTheSession) {
  Socket sock = Connected();
  net::TCustomSSL* ssl = sock->SSL();
  EXPECT_EQ(ssl->LibName(), u"tls_openssl");
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
  EXPECT_EQ(ssl->LibVersion().rfind(u"OpenSSL 3", 0), 0u);
  EXPECT_EQ(ssl->Ciphers(), u"DEFAULT");
  // Nothing to tell before a session exists.
  EXPECT_EQ(ssl->GetPeerSubject(), u"");
  // -1 stands for "no certificate", because 0 is a serial number that can occur, as the
  // self-signed certificate further down shows.
  EXPECT_EQ(ssl->GetPeerSerialNo(), -1);
  EXPECT_EQ(ssl->GetPeerNameHash(), 0u);
  EXPECT_EQ(ssl->GetCipherBits(), 0);
  // Not 0, so asking too early cannot be mistaken for a verified peer.
  EXPECT_EQ(ssl->GetVerifyCert(), 1);

  sock->SSLDoConnect();
  ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
  EXPECT_EQ(ssl->GetPeerSubject(), u"/C=XX/CN=localhost/O=Clinic Test");
  EXPECT_EQ(ssl->GetPeerName(), u"localhost");
  EXPECT_EQ(ssl->GetPeerIssuer(), u"/C=XX/CN=Clinic Test CA/O=Clinic Test");
  // 4660 is 0x1234, the form that appears again in the certificate text below.
  EXPECT_EQ(ssl->GetPeerSerialNo(), 4660);

  // The hash and the fingerprint as the openssl program computes them.
  const std::string cert = Certs().ServerCertFile();
  char hash[16];
  // Eight digits with leading zeros, as openssl prints the hash. Without the padding a small hash
  // would not compare equal.
  std::snprintf(hash, sizeof(hash), "%08x", ssl->GetPeerNameHash());
  EXPECT_EQ(hash, tlstest::CommandOutput("openssl x509 -noout -subject_hash -in '" + cert + "'"));
  const rtl::String fingerprint = ssl->GetPeerFingerprint();
  // An MD5 digest is 16 bytes, returned in binary and not as text.
  EXPECT_EQ(fingerprint.size(), 16u);
  // The program prints "md5 Fingerprint=AA:BB:...".
  const std::string printed = tlstest::CommandOutput("openssl x509 -noout -fingerprint -md5 -in '" + cert + "'");
  // Drops the label up to and including the equals sign, leaving the hex pairs.
  EXPECT_EQ(Hex(fingerprint, ":"), printed.substr(printed.find('=') + 1));

  const std::string info = rtl::StringToUtf8(ssl->GetCertInfo());
  EXPECT_NE(info.find("Serial Number: 4660 (0x1234)\r\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Issuer: C=XX, CN=Clinic Test CA, O=Clinic Test\r\n"), std::string::npos) << info;
  // Visits each line feed and demands a carriage return before it. The test for at > 0 keeps a
  // line feed in first place from indexing before the string.
  for (std::size_t at = info.find('\n'); at != std::string::npos; at = info.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && info[at - 1] == '\r') << "bare LF at " << at;

  // The names of TLS 1.3 cipher suites start with TLS_.
  EXPECT_EQ(ssl->GetCipherName().rfind(u"TLS_", 0), 0u) << rtl::StringToUtf8(ssl->GetCipherName());
  EXPECT_GE(ssl->GetCipherBits(), 128);
  EXPECT_GE(ssl->GetCipherAlgBits(), ssl->GetCipherBits());

  // Decrypted bytes waiting in the session count first.
  sock->SendString("abcd\n");
  ASSERT_TRUE(sock->CanRead(5000));
  char first = 0;
  // The server returns "dcba" and a line feed. Taking one byte decrypts the whole record, so 'd'
  // is handed out and the other four bytes wait inside the TLS session, where the system's socket
  // no longer counts them.
  ASSERT_EQ(sock->RecvBuffer(&first, 1), 1) << Desc(*sock);
  EXPECT_EQ(first, 'd');
  EXPECT_EQ(ssl->WaitingData(), 4);
  // The socket has to ask the plug-in first, or it would report nothing waiting although four
  // bytes can be read.
  EXPECT_EQ(sock->WaitingData(), 4);
}

TEST_F(TlsClientTest, OldProtocolChoicesAreRefused) {
  struct Case {
    const char* Name;
    net::TSSLType Type;
    // True where the refusal leaves no error text behind, so only the error code tells the caller.
    bool WithoutText;
  };
  // SSL 2 and 3 are gone from the library; TLS 1.0 is below its security level; TLS 1.1
  // has no method of its own here.
  const Case cases[] = {
      {"SSLv2", net::LT_SSLv2, false},    {"SSLv3", net::LT_SSLv3, false}, {"TLSv1", net::LT_TLSv1, false},
      {"TLSv1.1", net::LT_TLSv1_1, true}, {"SSHv2", net::LT_SSHv2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Socket sock = Connected();
    // Has to be chosen before the handshake, which is where the refusal shows.
    sock->SSL()->SetSSLType(c.Type);
    sock->SSLDoConnect();
    EXPECT_EQ(sock->LastError(), sys::WSASYSNOTREADY);
    EXPECT_FALSE(sock->SSL()->SSLEnabled());
    if (c.WithoutText) {
      EXPECT_EQ(sock->SSL()->LastErrorDesc(), u"");
    }
  }
}

TEST_F(TlsClientTest, ReadReadableWithOnlyASessionTicketEndsAtTheSocketsTimeout) {
  Socket sock = Connected();
  sock->SSLDoConnect();
  ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
  // The server has sent its TLS 1.3 session tickets and no data: the socket is readable,
  // yet there is nothing to read.
  sock->SetTimeout(300);
  // The socket's own 300 ends the wait, not the 5000 passed here. Without that limit the read
  // could block, since the readable bytes contain no application data.
  EXPECT_EQ(sock->RecvPacket(5000), "");
  // The error has two levels: the socket reports the general TLS failure, and the plug-in keeps
  // the cause, a time-out.
  EXPECT_EQ(sock->LastError(), sys::WSASYSNOTREADY);
  EXPECT_EQ(sock->SSL()->LastError(), sys::WSAETIMEDOUT);
  // The session is still good.
  EXPECT_EQ(RoundTrip(*sock, "later"), "retal");
}

TEST(TlsHandshakeTest, ASilentServerFailsTheHandshakeAtTheTimeOut) {
  // Listening without ever accepting: the connection is made, nobody answers the hello.
  Socket silent = NewTlsSocket();
  silent->Bind("127.0.0.1", "0");
  // The system completes incoming connections for a listening socket by itself, so Connect
  // succeeds below although Accept is never called.
  silent->Listen();
  const std::string port = std::to_string(silent->GetLocalSinPort());
  struct Case {
    const char* Name;
    int ConnectionTimeout;
    int SocketTimeout;
  };
  // Either limit alone must be enough to end the handshake; the first works through the
  // step-by-step way, the second through the blocking one.
  const Case cases[] = {
      {"connection time-out", 300, 0},
      {"socket time-out", 0, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Socket sock = NewTlsSocket();
    sock->Connect("127.0.0.1", port);
    ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
    // Set after Connect, so that it limits only the handshake.
    sock->SetConnectionTimeout(c.ConnectionTimeout);
    if (c.SocketTimeout > 0) sock->SetTimeout(c.SocketTimeout);
    sock->SSLDoConnect();
    EXPECT_EQ(sock->LastError(), sys::WSASYSNOTREADY);
    EXPECT_EQ(sock->SSL()->LastError(), sys::WSAETIMEDOUT);
    EXPECT_FALSE(sock->SSL()->SSLEnabled());
    // The step-by-step handshake has to restore blocking mode on failure as well.
    EXPECT_FALSE(sock->NonBlockMode());
  }
}

// While it lives the OpenSSL libraries are unloaded and cannot be found; afterwards they
// are loaded again.
class MissingOpenSSL {
 public:
  // The old name is saved first. The libraries are unloaded before the name changes, since ones
  // already loaded would stay in use.
  MissingOpenSSL() : FSaved(net::DLLUtilName()) {
    net::UnloadTlsLibraries();
    net::SetDLLUtilName(u"libcrypto-missing-for-test.so.0");
  }
  ~MissingOpenSSL() {
    // The name goes back before loading, or the load would search for the missing library again.
    net::SetDLLUtilName(FSaved);
    net::LoadTlsLibraries();
  }

 private:
  rtl::String FSaved;
};

TEST(TlsHandshakeTest, WithoutTheLibrariesThePluginSaysTlsIsNotAvailable) {
  Socket listener = NewTlsSocket();
  listener->Bind("127.0.0.1", "0");
  listener->Listen();
  {
    // Declared before the socket, so the socket is destroyed first and the libraries come back
    // only after it is gone.
    MissingOpenSSL missing;
    Socket sock = NewTlsSocket();
    sock->Connect("127.0.0.1", std::to_string(listener->GetLocalSinPort()));
    // Plain TCP needs no TLS library, so the failure may appear only at SSLDoConnect.
    ASSERT_EQ(sock->LastError(), 0) << Desc(*sock);
    sock->SSLDoConnect();
    EXPECT_EQ(sock->LastError(), sys::WSASYSNOTREADY);
    EXPECT_EQ(Desc(*sock), "SSL/TLS support is not compiled!");
    EXPECT_FALSE(sock->SSL()->SSLEnabled());
  }
  // The libraries are shared by the whole process, and tests that run later need them back.
  EXPECT_TRUE(net::TlsLibrariesLoaded());
}

// --- Our socket as the server -------------------------------------------------------

void UseFixtureCertificate(net::TCustomSSL& Ssl) {
  // Certificate and key belong together: the server proves with the key that it owns the
  // certificate it shows.
  Ssl.SetCertificateFile(rtl::U(Certs().ServerCertFile()));
  Ssl.SetPrivateKeyFile(rtl::U(Certs().ServerKeyFile()));
}

TEST(TlsServerTest, AcceptsAnOpenSSLClientThatVerifiesTheFixtureCertificate) {
  ASSERT_EQ(Certs().Failure(), "");
  tlstest::OneShotTlsServer server(UseFixtureCertificate);
  // The client checks both chain and host name and gives up on an error, so status 0 means our
  // certificate was accepted. The -quiet option would keep it running after its input ends, which
  // -no_ign_eof undoes.
  const int status = peers::RunCommand(
      {peers::kOpenSSL, "s_client", "-connect", "127.0.0.1:" + server.PortText(), "-servername", "localhost", "-CAfile",
       Certs().CAFile(), "-verify_return_error", "-verify_hostname", "localhost", "-quiet", "-no_ign_eof"},
      "hello server\n");
  // The results are read only after Join, when the server has finished writing them.
  server.Join();
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(server.Accepted) << server.ErrorText;
  EXPECT_EQ(server.Line, "hello server");
}

TEST(TlsServerTest, AcceptsWithAPkcs12FileAndItsPassword) {
  ASSERT_EQ(Certs().Failure(), "");
  // The wrong password leaves the server unable to open the file, so it has no key and the
  // handshake must fail on both sides.
  for (const bool right_password : {true, false}) {
    SCOPED_TRACE(right_password);
    tlstest::OneShotTlsServer server([&](net::TCustomSSL& Ssl) {
      Ssl.SetPFXfile(rtl::U(Certs().ServerPfxFile()));
      Ssl.SetKeyPassword(right_password ? rtl::U(peers::TestCertificates::PfxPassword()) : u"wrong");
    });
    Socket client = NewTlsSocket();
    client->Connect("127.0.0.1", server.PortText());
    client->SSL()->SetVerifyCert(true);
    client->SSL()->SetCertCAFile(rtl::U(Certs().CAFile()));
    client->SSL()->SetSNIHost(u"localhost");
    client->SSLDoConnect();
    if (client->LastError() == 0) client->SendString("pfx\n");
    // The error is looked at again because the send may have failed. After a failed handshake
    // there is no answer to wait for.
    const std::string answer = client->LastError() == 0 ? client->RecvTerminated(5000, "\n") : "";
    // Closes the connection before joining, so the server cannot be left waiting for this client.
    client.reset();
    server.Join();
    EXPECT_EQ(server.Accepted, right_password) << server.ErrorText;
    EXPECT_EQ(answer, right_password ? "echo: pfx" : "");
  }
}

TEST(TlsServerTest, WithoutACertificateTheServerMakesASelfSignedOne) {
  tlstest::OneShotTlsServer server([](net::TCustomSSL&) {});
  Socket client = NewTlsSocket();
  client->Connect("127.0.0.1", server.PortText());
  // Verification stays off here, since no trusted CA stands behind a certificate the server made
  // for itself.
  client->SSLDoConnect();
  ASSERT_EQ(client->LastError(), 0) << Desc(*client);
  net::TCustomSSL* ssl = client->SSL();
  client->SendString("self\n");
  EXPECT_EQ(client->RecvTerminated(5000, "\n"), "echo: self");

  // Named for the client's address as the server resolved it, issued by itself.
  EXPECT_EQ(ssl->GetPeerSubject().rfind(u"/C=CZ/CN=", 0), 0u) << rtl::StringToUtf8(ssl->GetPeerSubject());
  EXPECT_NE(ssl->GetPeerName(), u"");
  // Equal issuer and subject are the mark of a self-signed certificate.
  EXPECT_EQ(ssl->GetPeerIssuer(), ssl->GetPeerSubject());
  EXPECT_EQ(ssl->GetPeerSerialNo(), 0);
  const std::string info = rtl::StringToUtf8(ssl->GetCertInfo());
  // X.509 stores the version less one, which is why version 3 is printed with 0x2.
  EXPECT_NE(info.find("Version: 3 (0x2)"), std::string::npos) << info;
  EXPECT_NE(info.find("Public-Key: (2048 bit)"), std::string::npos) << info;
  EXPECT_NE(info.find("Signature Algorithm: sha256WithRSAEncryption"), std::string::npos) << info;
  client.reset();
  server.Join();
  EXPECT_TRUE(server.Accepted) << server.ErrorText;
  EXPECT_FALSE(server.ServedCertificate.empty());
}

TEST(TlsServerTest, MakeSelfSignedCertFillsCertificateAndKey) {
  // Generating a certificate needs no connection, so the plug-in is created without a socket.
  auto ssl = rtl::MakeOwned<net::TSSLOpenSSL>(nullptr);
  ASSERT_TRUE(ssl->MakeSelfSignedCert(u"clinic.example"));
  // DER: a SEQUENCE with a two-byte length.
  ASSERT_GT(ssl->Certificate().size(), 4u);
  // 0x30 is the SEQUENCE tag. With a two-byte length the header takes four bytes (tag, length
  // marker, two length bytes), so a size above 4 means there is content behind it.
  EXPECT_EQ(static_cast<unsigned char>(ssl->Certificate()[0]), 0x30);
  ASSERT_GT(ssl->PrivateKey().size(), 4u);
  EXPECT_EQ(static_cast<unsigned char>(ssl->PrivateKey()[0]), 0x30);
}

}  // namespace
