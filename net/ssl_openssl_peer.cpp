
/*
 * Answers come from the live session at the moment of the call and are not cached, so they follow
 * whatever FSsl currently holds. The certificate queries hold the peer's certificate in a scoped
 * guard that gives the reference back on every return path; the version and cipher queries need
 * only the session. GetPeerName works on the text GetPeerSubject returns. Without a session or
 * certificate the result is an empty string, 0 or -1.
 */
#include "net/ssl_openssl.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

// What the session tells about the peer: its certificate's names, serial number, hash,
// fingerprint and printed form, and the protocol and cipher in use.

namespace net {

namespace {

// The peer's certificate for the life of the object; released with it.
struct PeerCertificate {
  // OpenSSL hands out the peer's certificate with its reference count raised, so a non-null Cert
  // owes exactly one X509Free.
  explicit PeerCertificate(SSL* Ssl) : Cert(Ssl != nullptr ? SslGetPeerCertificate(Ssl) : nullptr) {}
  ~PeerCertificate() {
    if (Cert != nullptr) X509Free(Cert);
  }
  // A copy would release the same reference a second time.
  PeerCertificate(const PeerCertificate&) = delete;
  PeerCertificate& operator=(const PeerCertificate&) = delete;
  explicit operator bool() const { return Cert != nullptr; }

  X509* Cert;
};

}  // namespace

rtl::String TSSLOpenSSL::GetSSLVersion() {
  if (FSsl == nullptr) return {};
  return rtl::Utf8ToString(SslGetVersion(FSsl));
}

rtl::String TSSLOpenSSL::GetPeerSubject() {
  PeerCertificate peer(FSsl);
  if (!peer) return {};
  return rtl::Utf8ToString(X509NameOneline(X509GetSubjectName(peer.Cert)));
}

rtl::String TSSLOpenSSL::GetPeerIssuer() {
  PeerCertificate peer(FSsl);
  if (!peer) return {};
  return rtl::Utf8ToString(X509NameOneline(X509GetIssuerName(peer.Cert)));
}

rtl::String TSSLOpenSSL::GetPeerName() {
  const rtl::String subject = GetPeerSubject();
  // The one-line form joins the name's parts with slashes: "/C=US/CN=example.org/O=Test" gives
  // "example.org", the text between the first "/CN=" and the next slash.
  const std::size_t start = subject.find(u"/CN=");
  if (start == rtl::String::npos) return {};
  rtl::String name = subject.substr(start + 4);
  const std::size_t end = name.find(u'/');
  if (end != rtl::String::npos) name.resize(end);
  return rtl::Trim(name);
}

std::uint32_t TSSLOpenSSL::GetPeerNameHash() {
  PeerCertificate peer(FSsl);
  if (!peer) return 0;
  return static_cast<std::uint32_t>(X509NameHash(X509GetSubjectName(peer.Cert)));
}

std::int32_t TSSLOpenSSL::GetPeerSerialNo() {
  PeerCertificate peer(FSsl);
  if (!peer) return -1;
  return static_cast<std::int32_t>(Asn1IntegerGet(X509GetSerialNumber(peer.Cert)));
}

// Gives raw digest values, not hex text: an MD5 digest makes 16 characters with codes from 0 to
// 255.
rtl::String TSSLOpenSSL::GetPeerFingerprint() {
  PeerCertificate peer(FSsl);
  if (!peer) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (X509Digest(peer.Cert, EvpGetDigestByName("MD5"), digest, &length) != 1) return {};
  // One character per digest byte, as the classic interface hands it over.
  rtl::String result;
  result.reserve(length);
  for (unsigned int i = 0; i < length; ++i) result.push_back(static_cast<char16_t>(digest[i]));
  return result;
}

rtl::String TSSLOpenSSL::GetCertInfo() {
  PeerCertificate peer(FSsl);
  if (!peer) return {};
  BIO* bio = BioNew(BioSMem());
  if (bio == nullptr) return {};
  X509Print(bio, peer.Cert);
  // The memory BIO reports how much text the printout left in it, so one read of that size fetches
  // it all. The text is copied out before the BIO is freed.
  std::string text(BioCtrlPending(bio), '\0');
  const int read = text.empty() ? 0 : BioRead(bio, text.data(), static_cast<int>(text.size()));
  text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
  BioFreeAll(bio);
  std::string lines;
  lines.reserve(text.size() + text.size() / 32);
  for (const char c : text) {
    if (c == '\n') lines.push_back('\r');
    lines.push_back(c);
  }
  return rtl::Utf8ToString(lines);
}

rtl::String TSSLOpenSSL::GetCipherName() {
  if (FSsl == nullptr) return {};
  const SSL_CIPHER* cipher = SslGetCurrentCipher(FSsl);
  if (cipher == nullptr) return {};
  return rtl::Utf8ToString(SslCipherGetName(cipher));
}

std::int32_t TSSLOpenSSL::GetCipherBits() {
  if (FSsl == nullptr) return 0;
  const SSL_CIPHER* cipher = SslGetCurrentCipher(FSsl);
  if (cipher == nullptr) return 0;
  int alg_bits = 0;
  // The return value counts the secret bits in use; the algorithm's own size is what
  // GetCipherAlgBits reports.
  return SslCipherGetBits(cipher, &alg_bits);
}

std::int32_t TSSLOpenSSL::GetCipherAlgBits() {
  if (FSsl == nullptr) return 0;
  const SSL_CIPHER* cipher = SslGetCurrentCipher(FSsl);
  if (cipher == nullptr) return 0;
  int alg_bits = 0;
  SslCipherGetBits(cipher, &alg_bits);
  return alg_bits;
}

}  // namespace net
