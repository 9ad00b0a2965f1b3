#include <algorithm>
#include <cstring>

#include "net/ssl_openssl.h"
#include "net/tcp_socket.h"
#include "platform/rtl/utf.h"

// The plug-in's life and its library context: creation, the context and session of one
// connection, the library's error queue and the key password.

namespace net {

namespace {

constexpr std::size_t kErrorTextSize = 256;

}  // namespace

TSSLOpenSSL::TSSLOpenSSL(TTCPBlockSocket* Value) : TCustomSSL(Value) { FCiphers = u"DEFAULT"; }

// Destroy releases the session; this only covers an object deleted without Free.
TSSLOpenSSL::~TSSLOpenSSL() {
  if (FSsl != nullptr || Fctx != nullptr) ReleaseContext();
}

void TSSLOpenSSL::Destroy() {
  ReleaseContext();
  TCustomSSL::Destroy();
}

rtl::String TSSLOpenSSL::LibVersion() { return rtl::Utf8ToString(SSLeayVersion(0)); }

rtl::String TSSLOpenSSL::LibName() { return u"tls_openssl"; }

bool TSSLOpenSSL::PrepareContext(bool Server) {
  ReleaseContext();
  if (CreateContext(Server)) return true;
  ReleaseContext();
  return false;
}

bool TSSLOpenSSL::CreateContext(bool Server) {
  FLastError = 0;
  FLastErrorDesc.clear();
  Fctx = nullptr;
  // A plug-in made by hand on a machine without OpenSSL says so instead of failing
  // with an empty reason.
  if (!LoadTlsLibraries()) {
    SetNotAvailableError();
    return false;
  }
  const SSL_METHOD* method = nullptr;
  switch (FSSLType) {
    case LT_all:
      method = Server ? SslMethodV23() : SslMethodTLSClient();
      break;
    case LT_SSLv2:
      method = SslMethodV2();
      break;
    case LT_SSLv3:
      method = SslMethodV3();
      break;
    case LT_TLSv1:
      method = SslMethodTLSV1();
      break;
    case LT_TLSv1_1:
    case LT_SSHv2:
      return false;
  }
  // The library no longer offers SSL 2 and 3: no method, and no context is made for it.
  if (method == nullptr) {
    TakeLibraryError();
    return false;
  }
  Fctx = SslCtxNew(method);
  if (Fctx == nullptr) {
    TakeLibraryError();
    return false;
  }
  SslCtxSetCipherList(Fctx, rtl::StringToUtf8(FCiphers));
  if (!SetupVerification()) return false;
  SslCtxSetDefaultPasswdCb(Fctx, &TSSLOpenSSL::KeyPasswordCallback);
  SslCtxSetDefaultPasswdCbUserdata(Fctx, this);
  if (Server && FCertificateFile.empty() && FCertificate.empty() && FPFXfile.empty() && FPFX.empty() &&
      FSocket != nullptr)
    MakeSelfSignedCert(rtl::Utf8ToString(FSocket->ResolveIPToName(FSocket->GetRemoteSinIP())));
  if (!LoadKeysAndCertificates()) return false;
  FSsl = SslNew(Fctx);
  if (FSsl == nullptr) {
    TakeLibraryError();
    return false;
  }
  return true;
}

bool TSSLOpenSSL::ReleaseContext() {
  if (FSsl != nullptr) SslFree(FSsl);
  FSsl = nullptr;
  if (Fctx != nullptr) SslCtxFree(Fctx);
  Fctx = nullptr;
  ErrClearError();
  FSSLEnabled = false;
  return true;
}

bool TSSLOpenSSL::TakeLibraryError() {
  FLastErrorDesc.clear();
  const unsigned long code = ErrGetError();
  FLastError = static_cast<std::int32_t>(code);
  ErrClearError();
  if (code == 0) return true;
  std::string text;
  ErrErrorString(code, text, kErrorTextSize);
  FLastErrorDesc = rtl::Utf8ToString(text);
  return false;
}

void TSSLOpenSSL::SetSocketError(std::int32_t Code) {
  FLastError = Code;
  FLastErrorDesc = TBlockSocket::GetErrorDesc(Code);
}

int TSSLOpenSSL::KeyPasswordCallback(char* Buffer, int Size, int, void* UserData) {
  if (Buffer == nullptr || Size <= 0 || UserData == nullptr) return 0;
  const std::string password = rtl::StringToUtf8(static_cast<TSSLOpenSSL*>(UserData)->FKeyPassword);
  const std::size_t length = std::min(password.size(), static_cast<std::size_t>(Size - 1));
  std::memcpy(Buffer, password.data(), length);
  Buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace net
