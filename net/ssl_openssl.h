#pragma once
// TSSLOpenSSL: the TLS plug-in over the OpenSSL libraries that the loader binds at run
// time. It prepares a context and a session for one connection, loads the certificates
// and keys it is given (or makes a self-signed certificate for a server without one),
// performs the client or server handshake, moves data, checks the peer when asked to and
// answers questions about the peer and the session.

#include <cstdint>
#include <string>

#include "net/openssl_loader.h"
#include "net/ssl.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace net {

class TSSLOpenSSL : public TCustomSSL {
  RTL_CLASS(TSSLOpenSSL, TCustomSSL)

 public:
  // Ciphers "DEFAULT", no session or context yet.
  explicit TSSLOpenSSL(TTCPBlockSocket* Value);
  ~TSSLOpenSSL() override;
  void Destroy() override;

  rtl::String LibVersion() override;
  rtl::String LibName() override;

  bool Connect() override;
  bool Accept() override;
  bool Shutdown() override;
  bool BiShutdown() override;
  std::int32_t SendBuffer(const void* Buffer, std::int32_t Len) override;
  std::int32_t RecvBuffer(void* Buffer, std::int32_t Len) override;
  std::int32_t WaitingData() override;

  rtl::String GetSSLVersion() override;
  rtl::String GetPeerSubject() override;
  std::int32_t GetPeerSerialNo() override;
  rtl::String GetPeerIssuer() override;
  rtl::String GetPeerName() override;
  std::uint32_t GetPeerNameHash() override;
  rtl::String GetPeerFingerprint() override;
  rtl::String GetCertInfo() override;
  rtl::String GetCipherName() override;
  std::int32_t GetCipherBits() override;
  std::int32_t GetCipherAlgBits() override;
  std::int32_t GetVerifyCert() override;

  // A 2048-bit RSA key and a certificate for Host signed by itself with SHA-256, valid
  // from a day ago for 60 days, stored (DER) in Certificate and PrivateKey.
  bool MakeSelfSignedCert(const rtl::String& Host) override;

 protected:
  // Frees what there was, then makes a context and a session for the client (false) or
  // the server (true) side; on failure nothing stays prepared.
  bool PrepareContext(bool Server);
  bool CreateContext(bool Server);
  // Peer verification mode, and the trusted CAs: the CA file when one is given, else the
  // system's store.
  bool SetupVerification();
  // The name the server's certificate must carry: SNIHost, else the target host.
  bool SetupHostCheck();
  bool LoadKeysAndCertificates();
  bool LoadPkcs12(const std::string& Data);
  // The oldest error of the library's queue into LastError/LastErrorDesc, the queue
  // emptied; true when there was none.
  bool TakeLibraryError();
  // Frees the session and the context; TLS is off afterwards.
  bool ReleaseContext();
  // The handshake of Connect: blocking, or step by step within ConnectionTimeout.
  bool Handshake();
  // The reason of a failed handshake whose last library code was Code.
  void TakeHandshakeError(int Code);
  // The socket's own error text for Code, as the plug-in's error.
  void SetSocketError(std::int32_t Code);
  // Whether a read or write that the library wants to repeat may go on: waits for the
  // socket on non-blocking sockets; on blocking ones the socket's own time-out ran out,
  // which ends the transfer with the time-out error.
  bool MayRetry(int Code);
  // A transfer that failed with the library's Code: Code as LastError, the library's
  // text (or the socket's, when it queued none) as LastErrorDesc.
  void TakeTransferError(int Code);

  // The password callback of the context; UserData is the plug-in.
  static int KeyPasswordCallback(char* Buffer, int Size, int RWFlag, void* UserData);

  SSL* FSsl = nullptr;
  SSL_CTX* Fctx = nullptr;
};

}  // namespace net
