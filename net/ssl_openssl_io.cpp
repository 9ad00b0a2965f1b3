#include <poll.h>

#include "net/ssl_openssl.h"
#include "net/tcp_socket.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sockets.h"

// The handshake, the transfer of data and the end of a TLS session.

namespace net {

namespace {

constexpr int kWantRead = SSL_ERROR_WANT_READ;
constexpr int kWantWrite = SSL_ERROR_WANT_WRITE;
constexpr int kZeroReturn = SSL_ERROR_ZERO_RETURN;

bool Wants(int Code) { return Code == kWantRead || Code == kWantWrite; }

}  // namespace

// --- Handshake --------------------------------------------------------------------------

bool TSSLOpenSSL::Connect() {
  if (FSocket == nullptr || FSocket->Socket() == sys::INVALID_SOCKET) return false;
  if (!PrepareContext(false)) return false;
  if (SslSetFd(FSsl, FSocket->Socket()) < 1) {
    TakeLibraryError();
    return false;
  }
  if (!FSNIHost.empty()) {
    std::string host = rtl::StringToUtf8(FSNIHost);
    SslCtrl(FSsl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, host.data());
  }
  if (FVerifyCert && !SetupHostCheck()) return false;
  if (!Handshake()) return false;
  // Refused here without a text of our own: the verification result and the hook are
  // the caller's to ask.
  if (FVerifyCert && (GetVerifyCert() != 0 || !AskVerifyCert())) return false;
  FSSLEnabled = true;
  return true;
}

bool TSSLOpenSSL::Handshake() {
  const Integer timeout = FSocket->ConnectionTimeout();
  int result = 0;
  int code = 0;
  bool timed_out = false;
  if (timeout > 0) {
    // Step by step on a non-blocking socket, so no single wait outlasts the time-out.
    const bool was_non_blocking = FSocket->NonBlockMode();
    FSocket->SetNonBlockMode(true);
    for (;;) {
      result = SslConnect(FSsl);
      if (result >= 1) break;
      code = SslGetError(FSsl, result);
      if (!Wants(code)) break;
      const bool ready = code == kWantRead ? FSocket->CanRead(timeout) : FSocket->CanWrite(timeout);
      if (!ready) {
        timed_out = true;
        break;
      }
    }
    FSocket->SetNonBlockMode(was_non_blocking);
  } else {
    result = SslConnect(FSsl);
    if (result < 1) code = SslGetError(FSsl, result);
  }
  if (result >= 1) return true;
  TakeHandshakeError(timed_out ? kWantRead : code);
  return false;
}

void TSSLOpenSSL::TakeHandshakeError(int Code) {
  // A failed handshake always leaves a reason, also when the library queued none: the
  // wait ran out (on a blocking socket: its own time-out), or the peer went away.
  if (Wants(Code)) {
    ErrClearError();
    SetSocketError(sys::WSAETIMEDOUT);
  } else if (TakeLibraryError()) {
    SetSocketError(Code == SSL_ERROR_SYSCALL ? sys::WSAECONNRESET : sys::WSAECONNABORTED);
  }
}

bool TSSLOpenSSL::Accept() {
  if (FSocket == nullptr || FSocket->Socket() == sys::INVALID_SOCKET) return false;
  if (!PrepareContext(true)) return false;
  if (SslSetFd(FSsl, FSocket->Socket()) >= 1) {
    const int result = SslAccept(FSsl);
    if (result >= 1) {
      FSSLEnabled = true;
      return true;
    }
    TakeHandshakeError(SslGetError(FSsl, result));
    return false;
  }
  TakeLibraryError();
  return false;
}

// --- End of the session -----------------------------------------------------------------

bool TSSLOpenSSL::Shutdown() {
  if (FSsl != nullptr) SslShutdown(FSsl);
  ReleaseContext();
  return true;
}

bool TSSLOpenSSL::BiShutdown() {
  if (FSsl != nullptr && SslShutdown(FSsl) == 0) {
    // Our close-notify is out; no more data goes from us, and the second call waits for
    // the peer's.
    sys::shutdown(FSocket->Socket(), sys::SD_SEND);
    SslShutdown(FSsl);
  }
  ReleaseContext();
  return true;
}

// --- Transfer ---------------------------------------------------------------------------

bool TSSLOpenSSL::MayRetry(int Code) {
  if (!FSocket->NonBlockMode()) {
    // A blocking socket only makes the library ask again when its receive or send
    // time-out ran out (with TLS 1.3 a socket is readable with nothing but a session
    // ticket): the transfer ends there, so the socket's time-out holds.
    SetSocketError(sys::WSAETIMEDOUT);
    return false;
  }
  pollfd fd{FSocket->Socket(), static_cast<short>(Code == kWantRead ? POLLIN : POLLOUT), 0};
  ::poll(&fd, 1, -1);
  return true;
}

std::int32_t TSSLOpenSSL::SendBuffer(const void* Buffer, std::int32_t Len) {
  FLastError = 0;
  FLastErrorDesc.clear();
  if (FSsl == nullptr) {
    SetSocketError(sys::WSAENOTCONN);
    return -1;
  }
  int result = 0;
  int code = 0;
  do {
    result = SslWrite(FSsl, Buffer, Len);
    code = SslGetError(FSsl, result);
  } while (Wants(code) && MayRetry(code));
  if (code == SSL_ERROR_NONE) return result;
  if (code == kZeroReturn) return 0;
  if (FLastError == 0) TakeTransferError(code);
  return result;
}

std::int32_t TSSLOpenSSL::RecvBuffer(void* Buffer, std::int32_t Len) {
  FLastError = 0;
  FLastErrorDesc.clear();
  if (FSsl == nullptr) {
    SetSocketError(sys::WSAENOTCONN);
    return -1;
  }
  int result = 0;
  int code = 0;
  do {
    result = SslRead(FSsl, Buffer, Len);
    code = SslGetError(FSsl, result);
  } while (Wants(code) && MayRetry(code));
  if (code == SSL_ERROR_NONE) return result;
  // The peer ended TLS with its close-notify: no data, no error.
  if (code == kZeroReturn) return 0;
  if (FLastError == 0) TakeTransferError(code);
  return result;
}

void TSSLOpenSSL::TakeTransferError(int Code) {
  TakeLibraryError();
  FLastError = Code;
  if (FLastErrorDesc.empty())
    FLastErrorDesc = TBlockSocket::GetErrorDesc(Code == SSL_ERROR_SYSCALL ? sys::WSAECONNRESET : sys::WSAECONNABORTED);
}

std::int32_t TSSLOpenSSL::WaitingData() { return FSsl != nullptr ? SslPending(FSsl) : 0; }

}  // namespace net
