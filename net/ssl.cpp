/*
 * Holds the process-wide choice of TLS plug-in class and the answers of a plug-in without a TLS
 * library. The connection and transfer calls first record the "not available" error and then
 * return their failure value, so a caller can read the reason from LastError and LastErrorDesc
 * afterwards. The questions about peer, certificate and cipher return empty or fixed values and
 * leave the stored error as it was. A derived plug-in overrides what its library can do and
 * inherits the rest.
 */
#include "net/ssl.h"

#include <atomic>

namespace net {

namespace {

// Written at start-up (when a TLS library loads) and read by every new socket, maybe on
// another thread, so the reference is atomic.
std::atomic<TSSLClass> GSSLImplementation{nullptr};

}  // namespace

TSSLClass SSLImplementation() {
  // Acquire pairs with the release store in SetSSLImplementation, so a thread that sees a newly
  // set class also sees what was written before it was set. Null means nothing was set yet and
  // reads as TSSLNone.
  TSSLClass cls = GSSLImplementation.load(std::memory_order_acquire);
  return cls != nullptr ? cls : SSLClassOf<TSSLNone>();
}

void SetSSLImplementation(TSSLClass Value) {
  GSSLImplementation.store(Value != nullptr ? Value : SSLClassOf<TSSLNone>(), std::memory_order_release);
}

TCustomSSL::TCustomSSL(TTCPBlockSocket* Value) : FSocket(Value) {}

void TCustomSSL::Assign(const TCustomSSL* Value) {
  // Copying from null or from itself leaves all settings as they are.
  if (Value == nullptr || Value == this) return;
  FUsername = Value->FUsername;
  FPassword = Value->FPassword;
  FVerifyCert = Value->FVerifyCert;
  FSSLType = Value->FSSLType;
  FKeyPassword = Value->FKeyPassword;
  FCiphers = Value->FCiphers;
  FCertificateFile = Value->FCertificateFile;
  FPrivateKeyFile = Value->FPrivateKeyFile;
  // This one goes through the virtual setter, so a plug-in that overrides it learns of the new CA
  // file; the other settings are plain field copies.
  SetCertCAFile(Value->FCertCAFile);
  FCertCA = Value->FCertCA;
  FTrustCertificate = Value->FTrustCertificate;
  FTrustCertificateFile = Value->FTrustCertificateFile;
  FCertificate = Value->FCertificate;
  FPrivateKey = Value->FPrivateKey;
  FPFX = Value->FPFX;
  FPFXfile = Value->FPFXfile;
  FCertComplianceLevel = Value->FCertComplianceLevel;
  FSNIHost = Value->FSNIHost;
}

void TCustomSSL::SetCertCAFile(const rtl::String& Value) { FCertCAFile = Value; }

void TCustomSSL::SetNotAvailableError() {
  FLastError = -1;
  FLastErrorDesc = kSSLNotAvailableText;
}

bool TCustomSSL::AskVerifyCert() { return FOnVerifyCert ? FOnVerifyCert(this) : true; }

rtl::String TCustomSSL::LibVersion() { return {}; }
rtl::String TCustomSSL::LibName() { return {}; }

bool TCustomSSL::Connect() {
  SetNotAvailableError();
  return false;
}

bool TCustomSSL::Accept() {
  SetNotAvailableError();
  return false;
}

bool TCustomSSL::Shutdown() {
  SetNotAvailableError();
  return false;
}

bool TCustomSSL::BiShutdown() {
  SetNotAvailableError();
  return false;
}

std::int32_t TCustomSSL::SendBuffer(const void*, std::int32_t) {
  SetNotAvailableError();
  return -1;
}

std::int32_t TCustomSSL::RecvBuffer(void*, std::int32_t) {
  SetNotAvailableError();
  return -1;
}

// The result is a byte count, so 0 reports nothing to read, while the error is still recorded.
std::int32_t TCustomSSL::WaitingData() {
  SetNotAvailableError();
  return 0;
}

rtl::String TCustomSSL::GetSSLVersion() { return {}; }
rtl::String TCustomSSL::GetPeerSubject() { return {}; }
std::int32_t TCustomSSL::GetPeerSerialNo() { return -1; }
rtl::String TCustomSSL::GetPeerIssuer() { return {}; }
rtl::String TCustomSSL::GetPeerName() { return {}; }
std::uint32_t TCustomSSL::GetPeerNameHash() { return 0; }
rtl::String TCustomSSL::GetPeerFingerprint() { return {}; }
rtl::String TCustomSSL::GetCertInfo() { return {}; }
rtl::String TCustomSSL::GetCipherName() { return {}; }
std::int32_t TCustomSSL::GetCipherBits() { return 0; }
std::int32_t TCustomSSL::GetCipherAlgBits() { return 0; }
std::int32_t TCustomSSL::GetVerifyCert() { return 1; }

bool TCustomSSL::MakeSelfSignedCert(const rtl::String&) { return false; }

rtl::String TSSLNone::LibVersion() { return u"Without SSL support"; }
rtl::String TSSLNone::LibName() { return u"ssl_none"; }

}  // namespace net
