// The guarded wrappers of the SSL library's entry points: load on demand, call when
// present, otherwise answer the fallback the plug-in treats as a refused operation.

#include "net/openssl_loader.h"
#include "net/openssl_loader_table.h"

namespace net {

using openssl::OrNull;

// The fallback is SSL_ERROR_SSL, a fatal class, so a caller that loops on want-read or want-write
// stops when the library is absent. ret_code must be the result of the call just made on the same
// thread, because OpenSSL also consults that thread's error queue.
int SslGetError(const SSL* s, int ret_code) { NET_OPENSSL_CALL_OR(SSL_ERROR_SSL, SSL_get_error, s, ret_code); }

// OPENSSL_init_ssl answers 1 on success, so the fallback 0 reads as failure. Option 0 with null
// settings asks for the defaults.
int SslLibraryInit() { NET_OPENSSL_CALL_OR(0, OPENSSL_init_ssl, 0, nullptr); }

void SslLoadErrorStrings() {
  NET_OPENSSL_CALL(OPENSSL_init_ssl, OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
}

int SslCtxSetCipherList(SSL_CTX* ctx, const std::string& str) {
  NET_OPENSSL_CALL_OR(0, SSL_CTX_set_cipher_list, ctx, str.c_str());
}

SSL_CTX* SslCtxNew(const SSL_METHOD* meth) { NET_OPENSSL_CALL_OR(nullptr, SSL_CTX_new, meth); }

void SslCtxFree(SSL_CTX* ctx) { NET_OPENSSL_CALL(SSL_CTX_free, ctx); }

int SslSetFd(SSL* s, int fd) { NET_OPENSSL_CALL_OR(0, SSL_set_fd, s, fd); }

// The table binds no exported name to this member on OpenSSL 3, so the pointer stays null there
// and the result is nullptr.
const SSL_METHOD* SslMethodV2() { NET_OPENSSL_CALL_OR(nullptr, SSLv2_method); }

const SSL_METHOD* SslMethodV3() { NET_OPENSSL_CALL_OR(nullptr, SSLv3_method); }

const SSL_METHOD* SslMethodTLSV1() { NET_OPENSSL_CALL_OR(nullptr, TLSv1_method); }

// On OpenSSL 3 this member is bound to TLS_method, so the result negotiates the protocol version
// instead of fixing one.
const SSL_METHOD* SslMethodV23() { NET_OPENSSL_CALL_OR(nullptr, SSLv23_method); }

const SSL_METHOD* SslMethodTLSClient() { NET_OPENSSL_CALL_OR(nullptr, TLS_client_method); }

// OpenSSL takes its own reference to pkey on success; the caller still has to free the one it
// holds.
int SslCtxUsePrivateKey(SSL_CTX* ctx, EVP_PKEY* pkey) { NET_OPENSSL_CALL_OR(0, SSL_CTX_use_PrivateKey, ctx, pkey); }

int SslCtxUsePrivateKeyASN1(int pk, SSL_CTX* ctx, const std::string& d) {
  // DER data may contain zero bytes, so a pointer and a size are passed rather than a C string.
  // The length comes last here, but ahead of the data in SSL_CTX_use_certificate_ASN1.
  NET_OPENSSL_CALL_OR(0, SSL_CTX_use_PrivateKey_ASN1, pk, ctx, reinterpret_cast<const unsigned char*>(d.data()),
                      static_cast<long>(d.size()));
}

int SslCtxUseRSAPrivateKeyFile(SSL_CTX* ctx, const std::string& file, int type) {
  // On OpenSSL 3 the exported name is SSL_CTX_use_PrivateKey_file, so the file is not limited to
  // RSA keys there.
  NET_OPENSSL_CALL_OR(0, SSL_CTX_use_RSAPrivateKey_file, ctx, file.c_str(), type);
}

int SslCtxUseCertificate(SSL_CTX* ctx, X509* x) { NET_OPENSSL_CALL_OR(0, SSL_CTX_use_certificate, ctx, x); }

int SslCtxUseCertificateASN1(SSL_CTX* ctx, const std::string& d) {
  NET_OPENSSL_CALL_OR(0, SSL_CTX_use_certificate_ASN1, ctx, static_cast<int>(d.size()),
                      reinterpret_cast<const unsigned char*>(d.data()));
}

int SslCtxUseCertificateFile(SSL_CTX* ctx, const std::string& file, int type) {
  NET_OPENSSL_CALL_OR(0, SSL_CTX_use_certificate_file, ctx, file.c_str(), type);
}

int SslCtxUseCertificateChainFile(SSL_CTX* ctx, const std::string& file) {
  NET_OPENSSL_CALL_OR(0, SSL_CTX_use_certificate_chain_file, ctx, file.c_str());
}

int SslCtxCheckPrivateKey(const SSL_CTX* ctx) { NET_OPENSSL_CALL_OR(0, SSL_CTX_check_private_key, ctx); }

void SslCtxSetDefaultPasswdCb(SSL_CTX* ctx, pem_password_cb* cb) {
  NET_OPENSSL_CALL(SSL_CTX_set_default_passwd_cb, ctx, cb);
}

void SslCtxSetDefaultPasswdCbUserdata(SSL_CTX* ctx, void* u) {
  NET_OPENSSL_CALL(SSL_CTX_set_default_passwd_cb_userdata, ctx, u);
}

int SslCtxLoadVerifyLocations(SSL_CTX* ctx, const std::string& CAfile, const std::string& CApath) {
  // An empty CAfile or CApath goes in as null, so a caller may name a file, a directory or both.
  NET_OPENSSL_CALL_OR(0, SSL_CTX_load_verify_locations, ctx, OrNull(CAfile), OrNull(CApath));
}

int SslCtxSetDefaultVerifyPaths(SSL_CTX* ctx) { NET_OPENSSL_CALL_OR(0, SSL_CTX_set_default_verify_paths, ctx); }

long SslCtxCtrl(SSL_CTX* ctx, int cmd, long larg, void* parg) {
  NET_OPENSSL_CALL_OR(0, SSL_CTX_ctrl, ctx, cmd, larg, parg);
}

SSL* SslNew(SSL_CTX* ctx) { NET_OPENSSL_CALL_OR(nullptr, SSL_new, ctx); }

void SslFree(SSL* ssl) { NET_OPENSSL_CALL(SSL_free, ssl); }

int SslAccept(SSL* ssl) { NET_OPENSSL_CALL_OR(-1, SSL_accept, ssl); }

int SslConnect(SSL* ssl) { NET_OPENSSL_CALL_OR(-1, SSL_connect, ssl); }

int SslShutdown(SSL* ssl) { NET_OPENSSL_CALL_OR(-1, SSL_shutdown, ssl); }

int SslRead(SSL* ssl, void* buf, int num) { NET_OPENSSL_CALL_OR(-1, SSL_read, ssl, buf, num); }

int SslPeek(SSL* ssl, void* buf, int num) { NET_OPENSSL_CALL_OR(0, SSL_peek, ssl, buf, num); }

int SslWrite(SSL* ssl, const void* buf, int num) { NET_OPENSSL_CALL_OR(-1, SSL_write, ssl, buf, num); }

int SslPending(const SSL* s) { NET_OPENSSL_CALL_OR(0, SSL_pending, s); }

// On OpenSSL 3 this resolves to SSL_get1_peer_certificate, which hands over a counted reference:
// the caller must release a non-null result with X509_free.
X509* SslGetPeerCertificate(const SSL* s) { NET_OPENSSL_CALL_OR(nullptr, SSL_get_peer_certificate, s); }

std::string SslGetVersion(const SSL* s) { NET_OPENSSL_TEXT(SSL_get_version, s); }

void SslCtxSetVerify(SSL_CTX* ctx, int mode, SSL_verify_cb callback) {
  NET_OPENSSL_CALL(SSL_CTX_set_verify, ctx, mode, callback);
}

const SSL_CIPHER* SslGetCurrentCipher(const SSL* s) { NET_OPENSSL_CALL_OR(nullptr, SSL_get_current_cipher, s); }

std::string SslCipherGetName(const SSL_CIPHER* c) { NET_OPENSSL_TEXT(SSL_CIPHER_get_name, c); }

// When the fallback 0 is answered, *alg_bits is left unwritten, so a caller that reads it should
// initialise it first.
int SslCipherGetBits(const SSL_CIPHER* c, int* alg_bits) { NET_OPENSSL_CALL_OR(0, SSL_CIPHER_get_bits, c, alg_bits); }

long SslGetVerifyResult(const SSL* ssl) {
  // The fallback is nonzero because 0 is X509_V_OK: with 0, an absent library would look like a
  // verified peer.
  NET_OPENSSL_CALL_OR(X509_V_ERR_APPLICATION_VERIFICATION, SSL_get_verify_result, ssl);
}

long SslCtrl(SSL* ssl, int cmd, long larg, void* parg) {
  NET_OPENSSL_CALL_OR(X509_V_ERR_APPLICATION_VERIFICATION, SSL_ctrl, ssl, cmd, larg, parg);
}

int SslSet1Host(SSL* s, const std::string& hostname) { NET_OPENSSL_CALL_OR(0, SSL_set1_host, s, hostname.c_str()); }

}  // namespace net
