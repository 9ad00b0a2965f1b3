#pragma once
// The OpenSSL libraries, loaded at run time by name and never linked. The TLS plug-in
// reaches OpenSSL only through the wrappers below: each one loads the libraries on demand,
// calls the entry point when it is present and otherwise answers a fixed, harmless value,
// so the program starts and serves plain connections on a machine without OpenSSL.
//
// The wrappers keep the shape of the older OpenSSL generation the plug-in was written
// for; on OpenSSL 3 some of them stand on its successors:
//   SslLibraryInit, SslLoadErrorStrings   -> OPENSSL_init_ssl
//   OpenSSLAddAllAlgorithmsNoconf         -> OPENSSL_init_crypto
//   SslMethodV23                          -> TLS_method (SslMethodTLSClient: TLS_client_method)
//   SslMethodV2, SslMethodV3              -> absent: no method, so no context is made
//   SslGetPeerCertificate                 -> SSL_get1_peer_certificate (caller frees)
//   SslCtxUseRSAPrivateKeyFile            -> SSL_CTX_use_PrivateKey_file (any key type)
//   SSLeayVersion                         -> OpenSSL_version
//   X509NameHash                          -> X509_NAME_hash_ex
//   X509SetNotBefore, X509SetNotAfter     -> X509_set1_notBefore, X509_set1_notAfter
//   SkX509PopFree                         -> OPENSSL_sk_pop_free with X509_free
//   EvpCleanup, CryptoCleanupAllExData, ErrFreeStrings, RandScreen, CryptoNumLocks,
//   CryptoSetLockingCallback              -> absent: OpenSSL 3 cleans up after itself and
//                                            is thread-safe, so these answer their fallback
// OpenSSL's headers are included for its types and constants only.

#include <openssl/des.h>
#include <openssl/pkcs12.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstddef>
#include <string>

#include "platform/rtl/types.h"
#include "platform/sys/dynlib.h"

namespace net {

// ---- Loading -------------------------------------------------------------------------

// Loads the crypto library, then the SSL library (first name, else the second when it is
// not empty), takes every entry point and initialises OpenSSL. True at once when already
// loaded; false, with nothing left loaded, when either library is missing.
bool LoadTlsLibraries();
// Drops both handles and forgets every entry point; true. OpenSSL 3 pins itself, so the
// code may stay mapped in the process after this.
bool UnloadTlsLibraries();
bool TlsLibrariesLoaded();

// Program end: unloads, then clears the name settings and the recorded paths.
void FinalizeTlsLibraries();

// Library names tried by LoadTlsLibraries. Defaults: "libssl.so.3", "" (no second
// name), "libcrypto.so.3". Tests point them at names that do not exist.
rtl::String DLLSSLName();
void SetDLLSSLName(const rtl::String& Value);
rtl::String DLLSSLName2();
void SetDLLSSLName2(const rtl::String& Value);
rtl::String DLLUtilName();
void SetDLLUtilName(const rtl::String& Value);

// The full paths of the SSL and crypto libraries, recorded by the last successful load
// (cleared by FinalizeTlsLibraries).
rtl::String SSLLibFile();
rtl::String SSLUtilFile();
// The handles of the loaded libraries (nullptr while not loaded).
sys::HMODULE SSLLibHandle();
sys::HMODULE SSLUtilHandle();

// ---- SSL library ---------------------------------------------------------------------
// Fallbacks: SslGetError 1 (SSL_ERROR_SSL); SslAccept, SslConnect, SslShutdown, SslRead,
// SslWrite -1; SslGetVerifyResult, SslCtrl 50 (X509_V_ERR_APPLICATION_VERIFICATION);
// text results ''; procedures do nothing; everything else 0 or nullptr.
// Text arguments are passed as zero-terminated 8-bit strings.

int SslGetError(const SSL* s, int ret_code);
int SslLibraryInit();
void SslLoadErrorStrings();
int SslCtxSetCipherList(SSL_CTX* ctx, const std::string& str);
SSL_CTX* SslCtxNew(const SSL_METHOD* meth);
void SslCtxFree(SSL_CTX* ctx);
int SslSetFd(SSL* s, int fd);
const SSL_METHOD* SslMethodV2();
const SSL_METHOD* SslMethodV3();
const SSL_METHOD* SslMethodTLSV1();
const SSL_METHOD* SslMethodV23();
const SSL_METHOD* SslMethodTLSClient();
int SslCtxUsePrivateKey(SSL_CTX* ctx, EVP_PKEY* pkey);
// d holds the DER bytes.
int SslCtxUsePrivateKeyASN1(int pk, SSL_CTX* ctx, const std::string& d);
int SslCtxUseRSAPrivateKeyFile(SSL_CTX* ctx, const std::string& file, int type);
int SslCtxUseCertificate(SSL_CTX* ctx, X509* x);
// d holds the DER bytes.
int SslCtxUseCertificateASN1(SSL_CTX* ctx, const std::string& d);
int SslCtxUseCertificateFile(SSL_CTX* ctx, const std::string& file, int type);
int SslCtxUseCertificateChainFile(SSL_CTX* ctx, const std::string& file);
int SslCtxCheckPrivateKey(const SSL_CTX* ctx);
void SslCtxSetDefaultPasswdCb(SSL_CTX* ctx, pem_password_cb* cb);
void SslCtxSetDefaultPasswdCbUserdata(SSL_CTX* ctx, void* u);
// An empty CAfile or CApath is passed as "none" (NULL), not as an empty name.
int SslCtxLoadVerifyLocations(SSL_CTX* ctx, const std::string& CAfile, const std::string& CApath);
// The system's CA store (added for real certificate checks).
int SslCtxSetDefaultVerifyPaths(SSL_CTX* ctx);
long SslCtxCtrl(SSL_CTX* ctx, int cmd, long larg, void* parg);
SSL* SslNew(SSL_CTX* ctx);
void SslFree(SSL* ssl);
int SslAccept(SSL* ssl);
int SslConnect(SSL* ssl);
int SslShutdown(SSL* ssl);
int SslRead(SSL* ssl, void* buf, int num);
int SslPeek(SSL* ssl, void* buf, int num);
int SslWrite(SSL* ssl, const void* buf, int num);
int SslPending(const SSL* s);
// A new reference: the caller releases it with X509Free.
X509* SslGetPeerCertificate(const SSL* s);
std::string SslGetVersion(const SSL* s);
void SslCtxSetVerify(SSL_CTX* ctx, int mode, SSL_verify_cb callback);
const SSL_CIPHER* SslGetCurrentCipher(const SSL* s);
std::string SslCipherGetName(const SSL_CIPHER* c);
int SslCipherGetBits(const SSL_CIPHER* c, int* alg_bits);
long SslGetVerifyResult(const SSL* ssl);
long SslCtrl(SSL* ssl, int cmd, long larg, void* parg);
// The host name the peer's certificate must match (added for real certificate checks).
int SslSet1Host(SSL* s, const std::string& hostname);

// ---- Crypto library ------------------------------------------------------------------
// Fallbacks: ErrGetError 1; BioRead, BioWrite -2; text results ''; ErrErrorString leaves
// the buffer as it was (then cut at its first zero); procedures do nothing; everything
// else 0 or nullptr.

X509* X509New();
void X509Free(X509* a);
// The one-line form of the name, at most 4095 bytes.
std::string X509NameOneline(const X509_NAME* a);
X509_NAME* X509GetSubjectName(const X509* a);
X509_NAME* X509GetIssuerName(const X509* a);
unsigned long X509NameHash(const X509_NAME* x);
int X509Digest(const X509* data, const EVP_MD* type, unsigned char* md, unsigned int* len);
int X509Print(BIO* bp, X509* x);
int X509SetVersion(X509* x, long version);
int X509SetPubkey(X509* x, EVP_PKEY* pkey);
int X509SetIssuerName(X509* x, const X509_NAME* name);
int X509NameAddEntryByTxt(X509_NAME* name, const std::string& field, int type, const std::string& bytes, int len,
                          int loc, int set);
int X509Sign(X509* x, EVP_PKEY* pkey, const EVP_MD* md);
ASN1_TIME* X509GmtimeAdj(ASN1_TIME* s, long adj);
int X509SetNotBefore(X509* x, const ASN1_TIME* tm);
int X509SetNotAfter(X509* x, const ASN1_TIME* tm);
ASN1_INTEGER* X509GetSerialNumber(X509* x);
EVP_PKEY* EvpPkeyNew();
void EvpPkeyFree(EVP_PKEY* pk);
int EvpPkeyAssign(EVP_PKEY* pkey, int type, void* key);
void EvpCleanup();
const EVP_MD* EvpGetDigestByName(const std::string& name);
std::string SSLeayVersion(int t);
// Fills Buffer (made Len bytes long) with the error's text, then cuts it at its first zero.
void ErrErrorString(unsigned long e, std::string& Buffer, std::size_t Len);
unsigned long ErrGetError();
void ErrClearError();
void ErrFreeStrings();
void ErrRemoveState(unsigned long pid);
void OpenSSLAddAllAlgorithmsNoconf();
void CryptoCleanupAllExData();
void RandScreen();
BIO* BioNew(const BIO_METHOD* b);
void BioFreeAll(BIO* a);
const BIO_METHOD* BioSMem();
std::size_t BioCtrlPending(BIO* b);
int BioRead(BIO* b, void* data, int dlen);
int BioWrite(BIO* b, const void* data, int dlen);
PKCS12* D2iPkcs12Bio(BIO* bp, PKCS12** p12);
int Pkcs12Parse(PKCS12* p12, const std::string& pass, EVP_PKEY** pkey, X509** cert, stack_st_X509** ca);
void Pkcs12Free(PKCS12* a);
RSA* RsaGenerateKey(int bits, unsigned long e, void (*callback)(int, int, void*), void* cb_arg);
ASN1_UTCTIME* Asn1UtctimeNew();
void Asn1UtctimeFree(ASN1_UTCTIME* a);
int Asn1IntegerSet(ASN1_INTEGER* a, long v);
long Asn1IntegerGet(const ASN1_INTEGER* a);
int I2dX509Bio(BIO* bp, X509* x509);
X509* D2iX509Bio(BIO* bp, X509** x509);
X509* PemReadBioX509(BIO* bp, X509** x, pem_password_cb* cb, void* u);
// Frees every certificate of the stack, then the stack.
void SkX509PopFree(stack_st_X509* st);
int I2dPrivateKeyBio(BIO* bp, EVP_PKEY* pkey);
void DesSetOddParity(DES_cblock* key);
int DesSetKeyChecked(const_DES_cblock* key, DES_key_schedule* schedule);
void DesEcbEncrypt(const_DES_cblock* input, DES_cblock* output, DES_key_schedule* ks, int enc);
int CryptoNumLocks();
void CryptoSetLockingCallback(void (*func)(int mode, int n, const char* file, int line));

}  // namespace net
