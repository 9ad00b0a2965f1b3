// The guarded wrappers of the crypto library's entry points: load on demand, call when
// present, otherwise answer the fallback the plug-in treats as a refused operation.

#include <cstring>

#include "net/openssl_loader.h"
#include "net/openssl_loader_table.h"

namespace net {

using openssl::Entry;

X509* X509New() { NET_OPENSSL_CALL_OR(nullptr, X509_new); }

// Releases one reference; the certificate goes away with the last one.
void X509Free(X509* a) { NET_OPENSSL_CALL(X509_free, a); }

std::string X509NameOneline(const X509_NAME* a) {
  char buffer[4096];
  // Keeps the buffer a valid empty string until OpenSSL writes to it. The std::string result is
  // built before this local array disappears.
  buffer[0] = '\0';
  NET_OPENSSL_TEXT(X509_NAME_oneline, a, buffer, static_cast<int>(sizeof buffer));
}

// The name belongs to the certificate: do not free it, and do not use it after X509Free on that
// certificate.
X509_NAME* X509GetSubjectName(const X509* a) { NET_OPENSSL_CALL_OR(nullptr, X509_get_subject_name, a); }

X509_NAME* X509GetIssuerName(const X509* a) { NET_OPENSSL_CALL_OR(nullptr, X509_get_issuer_name, a); }

// The two null arguments select OpenSSL's default library context and properties. ok receives the
// success flag, but the caller sees only the hash.
unsigned long X509NameHash(const X509_NAME* x) {
  int ok = 0;
  NET_OPENSSL_CALL_OR(0, X509_NAME_hash, x, nullptr, nullptr, &ok);
}

// md must have room for the digest, 32 bytes for SHA-256 and at most EVP_MAX_MD_SIZE; len receives
// the size written.
int X509Digest(const X509* data, const EVP_MD* type, unsigned char* md, unsigned int* len) {
  NET_OPENSSL_CALL_OR(0, X509_digest, data, type, md, len);
}

int X509Print(BIO* bp, X509* x) { NET_OPENSSL_CALL_OR(0, X509_print, bp, x); }

int X509SetVersion(X509* x, long version) { NET_OPENSSL_CALL_OR(0, X509_set_version, x, version); }

// The certificate takes its own reference to the key, so the caller still frees pkey.
int X509SetPubkey(X509* x, EVP_PKEY* pkey) { NET_OPENSSL_CALL_OR(0, X509_set_pubkey, x, pkey); }

int X509SetIssuerName(X509* x, const X509_NAME* name) { NET_OPENSSL_CALL_OR(0, X509_set_issuer_name, x, name); }

// A len of -1 makes OpenSSL measure bytes up to its zero, which c_str() supplies; any other len
// must not exceed the string. A loc of -1 appends the entry.
int X509NameAddEntryByTxt(X509_NAME* name, const std::string& field, int type, const std::string& bytes, int len,
                          int loc, int set) {
  NET_OPENSSL_CALL_OR(0, X509_NAME_add_entry_by_txt, name, field.c_str(), type,
                      reinterpret_cast<const unsigned char*>(bytes.c_str()), len, loc, set);
}

// Success is the signature's length, not 1: 256 for a 2048-bit RSA key. Test for a value above 0.
int X509Sign(X509* x, EVP_PKEY* pkey, const EVP_MD* md) { NET_OPENSSL_CALL_OR(0, X509_sign, x, pkey, md); }

// adj counts seconds from now, so 86400 is this time tomorrow. With a null s OpenSSL allocates the
// time and the caller must free it.
ASN1_TIME* X509GmtimeAdj(ASN1_TIME* s, long adj) { NET_OPENSSL_CALL_OR(nullptr, X509_gmtime_adj, s, adj); }

// The time is copied into the certificate, so the caller keeps tm and frees it.
int X509SetNotBefore(X509* x, const ASN1_TIME* tm) { NET_OPENSSL_CALL_OR(0, X509_set_notBefore, x, tm); }

int X509SetNotAfter(X509* x, const ASN1_TIME* tm) { NET_OPENSSL_CALL_OR(0, X509_set_notAfter, x, tm); }

// Points at the number inside the certificate. Asn1IntegerSet on it changes the certificate's
// serial in place, and it must not be freed.
ASN1_INTEGER* X509GetSerialNumber(X509* x) { NET_OPENSSL_CALL_OR(nullptr, X509_get_serialNumber, x); }

EVP_PKEY* EvpPkeyNew() { NET_OPENSSL_CALL_OR(nullptr, EVP_PKEY_new); }

void EvpPkeyFree(EVP_PKEY* pk) { NET_OPENSSL_CALL(EVP_PKEY_free, pk); }

// On success pkey owns key and frees it along with itself. On 0, the fallback included, key still
// belongs to the caller.
int EvpPkeyAssign(EVP_PKEY* pkey, int type, void* key) { NET_OPENSSL_CALL_OR(0, EVP_PKEY_assign, pkey, type, key); }

void EvpCleanup() { NET_OPENSSL_CALL(EVP_cleanup); }

// The digest is shared and must not be freed; an unknown name gives nullptr.
const EVP_MD* EvpGetDigestByName(const std::string& name) {
  NET_OPENSSL_CALL_OR(nullptr, EVP_get_digestbyname, name.c_str());
}

std::string SSLeayVersion(int t) { NET_OPENSSL_TEXT(SSLeay_version, t); }

void ErrErrorString(unsigned long e, std::string& Buffer, std::size_t Len) {
  // A Len of 0 leaves no room even for the terminating zero, so the call is skipped and Buffer
  // keeps its text.
  if (LoadTlsLibraries() && Entry.pERR_error_string_n && Len > 0) {
    // Makes Len writable bytes before OpenSSL writes through data().
    Buffer.assign(Len, '\0');
    Entry.pERR_error_string_n(e, Buffer.data(), Len);
  }
  // Drops the zero padding: with Len 256 and a 40-character message, size becomes 40. An untouched
  // Buffer also passes through here.
  Buffer.resize(std::strlen(Buffer.c_str()));
}

// Takes the oldest error off the calling thread's queue. 0 would mean that none is waiting, so the
// fallback has to be another value.
unsigned long ErrGetError() { NET_OPENSSL_CALL_OR(1, ERR_get_error); }

void ErrClearError() { NET_OPENSSL_CALL(ERR_clear_error); }

void ErrFreeStrings() { NET_OPENSSL_CALL(ERR_free_strings); }

void ErrRemoveState(unsigned long pid) { NET_OPENSSL_CALL(ERR_remove_state, pid); }

// LoadTlsLibraries has already passed these options during its own initialisation.
void OpenSSLAddAllAlgorithmsNoconf() {
  NET_OPENSSL_CALL(OPENSSL_init_crypto, OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
}

void CryptoCleanupAllExData() { NET_OPENSSL_CALL(CRYPTO_cleanup_all_ex_data); }

void RandScreen() { NET_OPENSSL_CALL(RAND_screen); }

BIO* BioNew(const BIO_METHOD* b) { NET_OPENSSL_CALL_OR(nullptr, BIO_new, b); }

// Frees the whole chain that starts at a, not just the first BIO.
void BioFreeAll(BIO* a) { NET_OPENSSL_CALL(BIO_free_all, a); }

const BIO_METHOD* BioSMem() { NET_OPENSSL_CALL_OR(nullptr, BIO_s_mem); }

// The number of bytes waiting, which lets a caller size the buffer for BioRead.
std::size_t BioCtrlPending(BIO* b) { NET_OPENSSL_CALL_OR(0, BIO_ctrl_pending, b); }

// Only a positive result is a byte count, and it may be less than dlen.
int BioRead(BIO* b, void* data, int dlen) { NET_OPENSSL_CALL_OR(-2, BIO_read, b, data, dlen); }

int BioWrite(BIO* b, const void* data, int dlen) { NET_OPENSSL_CALL_OR(-2, BIO_write, b, data, dlen); }

PKCS12* D2iPkcs12Bio(BIO* bp, PKCS12** p12) { NET_OPENSSL_CALL_OR(nullptr, d2i_PKCS12_bio, bp, p12); }

// On success the caller owns what comes back: the key goes to EvpPkeyFree, the certificate to
// X509Free and the stack to SkX509PopFree.
int Pkcs12Parse(PKCS12* p12, const std::string& pass, EVP_PKEY** pkey, X509** cert, stack_st_X509** ca) {
  NET_OPENSSL_CALL_OR(0, PKCS12_parse, p12, pass.c_str(), pkey, cert, ca);
}

void Pkcs12Free(PKCS12* a) { NET_OPENSSL_CALL(PKCS12_free, a); }

// The caller owns the new key until EvpPkeyAssign hands it to an EVP_PKEY.
RSA* RsaGenerateKey(int bits, unsigned long e, void (*callback)(int, int, void*), void* cb_arg) {
  NET_OPENSSL_CALL_OR(nullptr, RSA_generate_key, bits, e, callback, cb_arg);
}

ASN1_UTCTIME* Asn1UtctimeNew() { NET_OPENSSL_CALL_OR(nullptr, ASN1_UTCTIME_new); }

void Asn1UtctimeFree(ASN1_UTCTIME* a) { NET_OPENSSL_CALL(ASN1_UTCTIME_free, a); }

int Asn1IntegerSet(ASN1_INTEGER* a, long v) { NET_OPENSSL_CALL_OR(0, ASN1_INTEGER_set, a, v); }

long Asn1IntegerGet(const ASN1_INTEGER* a) { NET_OPENSSL_CALL_OR(0, ASN1_INTEGER_get, a); }

int I2dX509Bio(BIO* bp, X509* x509) { NET_OPENSSL_CALL_OR(0, i2d_X509_bio, bp, x509); }

// Reads one DER certificate from the BIO; the caller releases it with X509Free.
X509* D2iX509Bio(BIO* bp, X509** x509) { NET_OPENSSL_CALL_OR(nullptr, d2i_X509_bio, bp, x509); }

// Takes the next PEM certificate from the BIO, so repeated calls walk through a bundle until
// nullptr.
X509* PemReadBioX509(BIO* bp, X509** x, pem_password_cb* cb, void* u) {
  NET_OPENSSL_CALL_OR(nullptr, PEM_read_bio_X509, bp, x, cb, u);
}

void SkX509PopFree(stack_st_X509* st) {
  // The stack's own free routine calls back with each element as void*; X509_free takes
  // the certificate the same way, which is how OpenSSL's typed stack helpers pass it.
  if (LoadTlsLibraries() && Entry.pSK_X509_POP_FREE && Entry.pX509_free)
    Entry.pSK_X509_POP_FREE(reinterpret_cast<OPENSSL_STACK*>(st), reinterpret_cast<void (*)(void*)>(Entry.pX509_free));
}

int I2dPrivateKeyBio(BIO* bp, EVP_PKEY* pkey) { NET_OPENSSL_CALL_OR(0, i2d_PrivateKey_bio, bp, pkey); }

// Adjusts the low bit of each key byte in place. Run it before DesSetKeyChecked, which rejects a
// key with wrong parity.
void DesSetOddParity(DES_cblock* key) { NET_OPENSSL_CALL(DES_set_odd_parity, key); }

int DesSetKeyChecked(const_DES_cblock* key, DES_key_schedule* schedule) {
  NET_OPENSSL_CALL_OR(0, DES_set_key_checked, key, schedule);
}

// Handles a single 8-byte block, and ks must already be filled by DesSetKeyChecked. enc is
// DES_ENCRYPT or DES_DECRYPT.
void DesEcbEncrypt(const_DES_cblock* input, DES_cblock* output, DES_key_schedule* ks, int enc) {
  NET_OPENSSL_CALL(DES_ecb_encrypt, input, output, ks, enc);
}

// 0 tells the caller that there are no locks to create.
int CryptoNumLocks() { NET_OPENSSL_CALL_OR(0, CRYPTO_num_locks); }

void CryptoSetLockingCallback(void (*func)(int mode, int n, const char* file, int line)) {
  NET_OPENSSL_CALL(CRYPTO_set_locking_callback, func);
}

}  // namespace net
