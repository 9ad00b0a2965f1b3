// The TLS plug-in contract: the "no TLS" answers, Assign, the verification hook and the
// process-wide choice of plug-in class for new sockets.

#include <gtest/gtest.h>

#include "net/ssl.h"
#include "net/tcp_socket.h"
#include "platform/rtl/object.h"
#include "tests/net/ssl_guard.h"

namespace {

// Spelled out here rather than taken from the library, so a change of wording in the plug-in fails
// the comparison below.
const rtl::String kNotCompiled = u"SSL/TLS support is not compiled!";

// A braced list is evaluated in order, so the seven calls have run before the loop starts. The
// error code and text checked afterwards are therefore the state left behind once WaitingData, the
// last one, has returned. Transfers answer -1 and the handshake and shutdown calls answer false,
// while WaitingData answers a plain 0.
TEST(SSLNoneTest, EveryTlsOperationFailsWithTheNotCompiledError) {
  auto ssl = rtl::MakeOwned<net::TSSLNone>(nullptr);
  char buffer[4] = {};
  struct Op {
    const char* Name;
    bool Refused;
  };
  const Op ops[] = {
      {"Connect", !ssl->Connect()},
      {"Accept", !ssl->Accept()},
      {"Shutdown", !ssl->Shutdown()},
      {"BiShutdown", !ssl->BiShutdown()},
      {"SendBuffer", ssl->SendBuffer(buffer, 4) == -1},
      {"RecvBuffer", ssl->RecvBuffer(buffer, 4) == -1},
      {"WaitingData", ssl->WaitingData() == 0},
  };
  // One loop with the operation's name as message tells which call broke the contract, and EXPECT
  // lets the remaining ones still be checked.
  for (const Op& op : ops) EXPECT_TRUE(op.Refused) << op.Name;
  EXPECT_EQ(ssl->LastError(), -1);
  EXPECT_EQ(ssl->LastErrorDesc(), kNotCompiled);
  EXPECT_FALSE(ssl->SSLEnabled());
}

TEST(SSLNoneTest, PeerInformationIsEmptyAndNamesItself) {
  auto ssl = rtl::MakeOwned<net::TSSLNone>(nullptr);
  EXPECT_EQ(ssl->LibVersion(), u"Without SSL support");
  EXPECT_EQ(ssl->LibName(), u"ssl_none");
  for (const rtl::String& text : {ssl->GetSSLVersion(), ssl->GetPeerSubject(), ssl->GetPeerName(), ssl->GetPeerIssuer(),
                                  ssl->GetPeerFingerprint(), ssl->GetCertInfo(), ssl->GetCipherName()})
    EXPECT_EQ(text, u"");
  EXPECT_EQ(ssl->GetPeerSerialNo(), -1);
  EXPECT_EQ(ssl->GetPeerNameHash(), 0u);
  EXPECT_EQ(ssl->GetCipherBits(), 0);
  EXPECT_EQ(ssl->GetCipherAlgBits(), 0);
  // The verification result is 1 here, unlike the zeros around it, so a caller comparing it with 0
  // does not see a match when there is no TLS.
  EXPECT_EQ(ssl->GetVerifyCert(), 1);
  EXPECT_FALSE(ssl->MakeSelfSignedCert(u"host"));
  // Questions are not errors.
  EXPECT_EQ(ssl->LastError(), 0);
  // Nothing was set on this object, so -1 and LT_all are the starting values; the Assign test
  // picks 3 and LT_TLSv1 to differ from them.
  EXPECT_EQ(ssl->CertComplianceLevel(), -1);
  EXPECT_EQ(ssl->SSLType(), net::LT_all);
}

// Each setting gets its own value, so a field that Assign skips, or copies from a neighbour, shows
// up in the comparisons. A setting added to Assign needs a line in both halves of this test.
TEST(CustomSSLTest, AssignCopiesTheConnectionSettingsOnly) {
  auto from = rtl::MakeOwned<net::TSSLNone>(nullptr);
  from->SetUsername(u"user");
  from->SetPassword(u"pass");
  from->SetVerifyCert(true);
  from->SetSSLType(net::LT_TLSv1);
  from->SetKeyPassword(u"key password");
  from->SetCiphers(u"HIGH");
  from->SetCertificateFile(u"cert.pem");
  from->SetPrivateKeyFile(u"key.pem");
  from->SetCertCAFile(u"ca.pem");
  from->SetCertCA("ca bytes");
  from->SetTrustCertificate("trust bytes");
  from->SetTrustCertificateFile(u"trust.pem");
  from->SetCertificate("cert bytes");
  from->SetPrivateKey("key bytes");
  from->SetPFX("pfx bytes");
  from->SetPFXfile(u"id.pfx");
  from->SetCertComplianceLevel(3);
  from->SetSNIHost(u"example.invalid");
  from->SetSSHChannelType(u"session");
  from->SetSSHChannelArg1(u"a1");
  from->SetSSHChannelArg2(u"a2");
  from->SetOnVerifyCert([](rtl::TObject*) { return false; });

  auto to = rtl::MakeOwned<net::TSSLNone>(nullptr);
  to->Assign(from.get());

  EXPECT_EQ(to->Username(), u"user");
  EXPECT_EQ(to->Password(), u"pass");
  EXPECT_TRUE(to->VerifyCert());
  EXPECT_EQ(to->SSLType(), net::LT_TLSv1);
  EXPECT_EQ(to->KeyPassword(), u"key password");
  EXPECT_EQ(to->Ciphers(), u"HIGH");
  EXPECT_EQ(to->CertificateFile(), u"cert.pem");
  EXPECT_EQ(to->PrivateKeyFile(), u"key.pem");
  EXPECT_EQ(to->CertCAFile(), u"ca.pem");
  EXPECT_EQ(to->CertCA(), "ca bytes");
  EXPECT_EQ(to->TrustCertificate(), "trust bytes");
  EXPECT_EQ(to->TrustCertificateFile(), u"trust.pem");
  EXPECT_EQ(to->Certificate(), "cert bytes");
  EXPECT_EQ(to->PrivateKey(), "key bytes");
  EXPECT_EQ(to->PFX(), "pfx bytes");
  EXPECT_EQ(to->PFXfile(), u"id.pfx");
  EXPECT_EQ(to->CertComplianceLevel(), 3);
  EXPECT_EQ(to->SNIHost(), u"example.invalid");
  // The source had values for these three and a hook as well; finding them empty on the target
  // proves that Assign leaves them out.
  EXPECT_EQ(to->SSHChannelType(), u"");
  EXPECT_EQ(to->SSHChannelArg1(), u"");
  EXPECT_EQ(to->SSHChannelArg2(), u"");
  EXPECT_FALSE(to->OnVerifyCert());
}

// Ask gives the tests a way to run AskVerifyCert directly, without a handshake. The class also
// serves the registration test as a plug-in type that can be told apart from TSSLNone.
class TAskingSSL : public net::TCustomSSL {
  RTL_CLASS(TAskingSSL, net::TCustomSSL)

 public:
  using TCustomSSL::TCustomSSL;
  bool Ask() { return AskVerifyCert(); }
};

// Without a hook the answer is true; with one, the hook's false is passed on unchanged. The hook
// receives the plug-in itself as sender, not a socket, which here is null anyway.
TEST(CustomSSLTest, VerificationHookHasTheLastWord) {
  auto ssl = rtl::MakeOwned<TAskingSSL>(nullptr);
  EXPECT_TRUE(ssl->Ask());
  rtl::TObject* sender = nullptr;
  ssl->SetOnVerifyCert([&](rtl::TObject* Sender) {
    sender = Sender;
    return false;
  });
  EXPECT_FALSE(ssl->Ask());
  EXPECT_EQ(sender, ssl.get());
}

TEST(SSLRegistrationTest, NewSocketsUseTheRegisteredClass) {
  // With nothing registered, sockets get the plug-in without TLS.
  ScopedSSLImplementation guard(nullptr);
  // A null registration is never handed out as null: the getter answers with TSSLNone, so its
  // result can be used at once, as the next line does.
  EXPECT_EQ(net::SSLImplementation(), net::SSLClassOf<net::TSSLNone>());
  EXPECT_EQ(net::SSLImplementation()->ClassName(), u"TSSLNone");

  // The registered class counts when a socket is constructed, so this has to come before the
  // socket below is made.
  net::SetSSLImplementation(net::SSLClassOf<TAskingSSL>());
  auto registered = rtl::MakeOwned<net::TTCPBlockSocket>();
  EXPECT_EQ(registered->SSL()->ClassType(), TAskingSSL::StaticClass());
  // The plug-in holds a pointer back to the socket that made it, which it needs to reach the
  // connection.
  EXPECT_EQ(registered->SSL()->Socket(), registered.get());

  // A socket made for a given class gets that class whatever is registered.
  auto chosen = rtl::MakeOwned<net::TTCPBlockSocket>(net::SSLClassOf<net::TSSLNone>());
  EXPECT_EQ(chosen->SSL()->ClassType(), net::TSSLNone::StaticClass());

  // Unregistering falls back to the plug-in without TLS.
  net::SetSSLImplementation(nullptr);
  EXPECT_EQ(net::SSLImplementation(), net::SSLClassOf<net::TSSLNone>());
}

}  // namespace
