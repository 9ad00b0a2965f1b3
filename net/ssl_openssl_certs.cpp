/*
 * Puts the configured certificates and keys into the OpenSSL context and can create a certificate
 * with its key. CreateContext makes the context first, calls MakeSelfSignedCert for a server that
 * has no certificate source, and then LoadKeysAndCertificates, which picks the generated pair up
 * from FCertificate and FPrivateKey like configured data. PKCS#12 data from a file or from memory
 * ends in LoadPkcs12. The stages share the library's error queue, which is emptied between them so
 * that a reported error belongs to the stage that failed.
 */
#include <filesystem>

#include "net/ssl_openssl.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"

// Certificates and keys: loading them into the context from files, memory and PKCS#12,
// and making a self-signed certificate for a server that was given none.

namespace net {

namespace {

constexpr int kFileTypePEM = SSL_FILETYPE_PEM;
constexpr int kFileTypeASN1 = SSL_FILETYPE_ASN1;
constexpr int kKeyTypeRSA = EVP_PKEY_RSA;
constexpr int kTextTypeASCII = MBSTRING_ASC;
constexpr long kValidFrom = -86400;    // a day ago, so a clock a little behind accepts it
constexpr long kValidTo = 5184000;     // sixty days
constexpr int kSelfSignedBits = 2048;  // what the library's default security level accepts
constexpr unsigned long kPublicExponent = 65537;

// The bytes a memory BIO holds.
std::string PendingBytes(BIO* Bio) {
  // The buffer is sized from the pending count and then cut to what was really read, so a failed
  // read gives an empty string.
  std::string bytes(BioCtrlPending(Bio), '\0');
  const int read = bytes.empty() ? 0 : BioRead(Bio, bytes.data(), static_cast<int>(bytes.size()));
  bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
  return bytes;
}

std::string ReadWholeFile(const rtl::String& FileName) {
  auto stream = rtl::MakeOwned<rtl::TFileStream>(FileName, rtl::fmOpenRead | rtl::fmShareDenyNone);
  std::string bytes(static_cast<std::size_t>(stream->Size()), '\0');
  if (!bytes.empty()) stream->ReadBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
  return bytes;
}

}  // namespace

bool TSSLOpenSSL::LoadKeysAndCertificates() {
  if (Fctx == nullptr) return false;
  // The lambda lets any stage stop the loading with a plain return and still reach the error
  // pick-up below. Sources that are not set are skipped, so with none set the result is true.
  const bool loaded = [this] {
    if (!FCertificateFile.empty()) {
      const std::string file = rtl::StringToUtf8(FCertificateFile);
      // Tried in turn: a PEM chain, a single PEM certificate, then DER. A DER file therefore fails
      // twice before the third call accepts it.
      if (SslCtxUseCertificateChainFile(Fctx, file) != 1 && SslCtxUseCertificateFile(Fctx, file, kFileTypePEM) != 1 &&
          SslCtxUseCertificateFile(Fctx, file, kFileTypeASN1) != 1)
        return false;
      // Drops the errors that failed attempts queued before one succeeded; otherwise a later
      // stage's failure would be reported with this older error.
      TakeLibraryError();
    }
    if (!FCertificate.empty()) {
      if (SslCtxUseCertificateASN1(Fctx, FCertificate) != 1) return false;
      TakeLibraryError();
    }
    if (!FPrivateKeyFile.empty()) {
      const std::string file = rtl::StringToUtf8(FPrivateKeyFile);
      if (SslCtxUseRSAPrivateKeyFile(Fctx, file, kFileTypePEM) != 1 &&
          SslCtxUseRSAPrivateKeyFile(Fctx, file, kFileTypeASN1) != 1)
        return false;
      TakeLibraryError();
    }
    if (!FPrivateKey.empty()) {
      if (SslCtxUsePrivateKeyASN1(kKeyTypeRSA, Fctx, FPrivateKey) != 1) return false;
      TakeLibraryError();
    }
    if (!FCertCAFile.empty()) {
      // A folder of hashed CA certificates is taken as such rather than failing as a file.
      const std::string path = rtl::StringToUtf8(FCertCAFile);
      // With the error code overload a path that can't be examined counts as no folder instead of
      // throwing, and the library then tries it as a file.
      std::error_code ignored;
      const bool folder = std::filesystem::is_directory(path, ignored);
      if (SslCtxLoadVerifyLocations(Fctx, folder ? std::string() : path, folder ? path : std::string()) != 1)
        return false;
      TakeLibraryError();
    }
    if (!FPFXfile.empty()) {
      std::string data;
      try {
        data = ReadWholeFile(FPFXfile);
      } catch (const rtl::Exception&) {
        return false;
      }
      if (!LoadPkcs12(data)) return false;
      TakeLibraryError();
    }
    if (!FPFX.empty()) {
      if (!LoadPkcs12(FPFX)) return false;
      TakeLibraryError();
    }
    return true;
  }();
  // What the failing stage queued becomes the error; after success the queue is empty.
  TakeLibraryError();
  return loaded;
}

bool TSSLOpenSSL::LoadPkcs12(const std::string& Data) {
  bool result = false;
  BIO* bio = BioNew(BioSMem());
  if (bio == nullptr) return false;
  BioWrite(bio, Data.data(), static_cast<int>(Data.size()));
  PKCS12* p12 = D2iPkcs12Bio(bio, nullptr);
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  // A null p12 means the data could not be decoded. Parsing needs FKeyPassword, and the result is
  // true only if both a certificate and a key came out and the context took both.
  if (p12 != nullptr && Pkcs12Parse(p12, rtl::StringToUtf8(FKeyPassword), &key, &cert, &ca) == 1)
    result = cert != nullptr && key != nullptr && SslCtxUseCertificate(Fctx, cert) == 1 &&
             SslCtxUsePrivateKey(Fctx, key) == 1;
  // The context holds its own references to the certificate and key it accepted, so these calls
  // release only the ones the parse handed out.
  if (key != nullptr) EvpPkeyFree(key);
  if (cert != nullptr) X509Free(cert);
  if (ca != nullptr) SkX509PopFree(ca);
  if (p12 != nullptr) Pkcs12Free(p12);
  BioFreeAll(bio);
  return result;
}

bool TSSLOpenSSL::MakeSelfSignedCert(const rtl::String& Host) {
  EVP_PKEY* key = EvpPkeyNew();
  X509* cert = X509New();
  bool result = false;
  // Early returns leave only the lambda, so the certificate and key are freed below on every path.
  [&] {
    if (key == nullptr || cert == nullptr) return;
    RSA* rsa = RsaGenerateKey(kSelfSignedBits, kPublicExponent, nullptr, nullptr);
    // After a successful assign the key owns rsa, and freeing the key frees it too.
    if (rsa == nullptr || EvpPkeyAssign(key, kKeyTypeRSA, rsa) != 1) return;
    // The stored version counts from zero, so 2 means X.509 version 3.
    X509SetVersion(cert, 2);
    Asn1IntegerSet(X509GetSerialNumber(cert), 0);
    ASN1_UTCTIME* time = Asn1UtctimeNew();
    if (time == nullptr) return;
    // Offsets are seconds from now: -86400 is 24 * 3600 back, 5184000 is 60 * 86400 ahead. The
    // setters copy the time, so one object serves both dates.
    X509GmtimeAdj(time, kValidFrom);
    X509SetNotBefore(cert, time);
    X509GmtimeAdj(time, kValidTo);
    X509SetNotAfter(cert, time);
    Asn1UtctimeFree(time);
    X509SetPubkey(cert, key);
    // This name belongs to the certificate: adding entries edits the subject in place, and it must
    // not be freed here. Using it as issuer too makes the certificate self-issued.
    X509_NAME* name = X509GetSubjectName(cert);
    X509NameAddEntryByTxt(name, "C", kTextTypeASCII, "CZ", -1, -1, 0);
    X509NameAddEntryByTxt(name, "CN", kTextTypeASCII, rtl::StringToUtf8(Host), -1, -1, 0);
    X509SetIssuerName(cert, name);
    // Signing comes after all fields are set because the signature covers them. Success returns
    // the signature's size, hence the test for <= 0.
    if (X509Sign(cert, key, EvpGetDigestByName("SHA256")) <= 0) return;
    BIO* bio = BioNew(BioSMem());
    if (bio == nullptr) return;
    I2dX509Bio(bio, cert);
    // Once stored, the certificate makes CreateContext skip generation, so later server contexts
    // of this plug-in reuse the pair.
    FCertificate = PendingBytes(bio);
    BioFreeAll(bio);
    bio = BioNew(BioSMem());
    if (bio == nullptr) return;
    I2dPrivateKeyBio(bio, key);
    FPrivateKey = PendingBytes(bio);
    BioFreeAll(bio);
    result = !FCertificate.empty() && !FPrivateKey.empty();
  }();
  if (cert != nullptr) X509Free(cert);
  if (key != nullptr) EvpPkeyFree(key);
  return result;
}

}  // namespace net
