#include "net/ssl_openssl.h"
#include "net/tcp_socket.h"
#include "platform/rtl/utf.h"

// Checking the peer. With VerifyCert on, a certificate that merely verifies is not
// enough: it must chain to a CA we trust (the given CA file, or the system's store) and
// carry the name of the host we meant to reach.

namespace net {

bool TSSLOpenSSL::SetupVerification() {
  SslCtxSetVerify(Fctx, FVerifyCert ? SSL_VERIFY_PEER : SSL_VERIFY_NONE, nullptr);
  // A given CA file (or folder) is loaded with the keys and certificates; without one
  // the peer is checked against the system's CA store rather than against nothing.
  if (FVerifyCert && FCertCAFile.empty() && SslCtxSetDefaultVerifyPaths(Fctx) != 1) {
    TakeLibraryError();
    return false;
  }
  return true;
}

bool TSSLOpenSSL::SetupHostCheck() {
  rtl::String host = FSNIHost;
  if (host.empty() && FSocket != nullptr) host = rtl::Utf8ToString(FSocket->GetRemoteSinIP());
  if (host.empty()) return true;
  // An address literal is matched against the certificate's IP entries, a name against
  // its DNS names (the library tells them apart).
  if (SslSet1Host(FSsl, rtl::StringToUtf8(host)) != 1) {
    TakeLibraryError();
    return false;
  }
  return true;
}

std::int32_t TSSLOpenSSL::GetVerifyCert() {
  if (FSsl == nullptr) return 1;
  return static_cast<std::int32_t>(SslGetVerifyResult(FSsl));
}

}  // namespace net
