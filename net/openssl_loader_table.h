/*
 * Turns a single list of OpenSSL functions into a struct of typed pointers and supplies the macros
 * that form the wrapper bodies. NET_OPENSSL_ENTRY_POINTS takes another macro as E and applies it
 * to each row, so code that expands the list stays in step with it when a row is added. A wrapper
 * body first calls LoadTlsLibraries, then tests its own pointer in Entry, and calls through it
 * when both hold. A pointer that is still null therefore switches off its own wrapper and leaves
 * the others usable.
 */
#pragma once
// The loader's own table of OpenSSL entry points, shared by the loading code and the
// wrappers; nothing outside the loader includes this. One line per entry point: the
// library it comes from, the table member (the old generation's name), the exported name
// bound on OpenSSL 3 (nullptr when OpenSSL 3 has none) and the C type of the entry point.

#include <atomic>
#include <string>

#include "net/openssl_loader.h"

namespace net::openssl {

// The first column of each row in the entry point list, telling an expansion which of the two
// libraries exports the function. The enum is unscoped so that rows can write libSSL and libCrypto
// bare. The prefix of a member is no guide to its library: SSLeay_version is listed under
// libCrypto, since OpenSSL_version is exported there, while OPENSSL_init_ssl belongs to libSSL and
// OPENSSL_init_crypto to libCrypto. The struct below ignores this column, so a wrong value in a
// new row still compiles.
enum TLibrary { libSSL, libCrypto };

using TLockingCallback = void (*)(int mode, int n, const char* file, int line);

// clang-format off
#define NET_OPENSSL_ENTRY_POINTS(E)                                                                        \
  E(libSSL, SSL_get_error, "SSL_get_error", int (*)(const SSL*, int))                                       \
  E(libSSL, OPENSSL_init_ssl, "OPENSSL_init_ssl", int (*)(uint64_t, const OPENSSL_INIT_SETTINGS*))          \
  E(libSSL, SSL_CTX_set_cipher_list, "SSL_CTX_set_cipher_list", int (*)(SSL_CTX*, const char*))             \
  E(libSSL, SSL_CTX_new, "SSL_CTX_new", SSL_CTX* (*)(const SSL_METHOD*))                                    \
  E(libSSL, SSL_CTX_free, "SSL_CTX_free", void (*)(SSL_CTX*))                                               \
  E(libSSL, SSL_set_fd, "SSL_set_fd", int (*)(SSL*, int))                                                   \
  E(libSSL, SSLv2_method, nullptr, const SSL_METHOD* (*)())                                                 \
  E(libSSL, SSLv3_method, nullptr, const SSL_METHOD* (*)())                                                 \
  E(libSSL, TLSv1_method, "TLSv1_method", const SSL_METHOD* (*)())                                          \
  E(libSSL, SSLv23_method, "TLS_method", const SSL_METHOD* (*)())                                           \
  E(libSSL, TLS_client_method, "TLS_client_method", const SSL_METHOD* (*)())                                \
  E(libSSL, SSL_CTX_use_PrivateKey, "SSL_CTX_use_PrivateKey", int (*)(SSL_CTX*, EVP_PKEY*))                 \
  E(libSSL, SSL_CTX_use_PrivateKey_ASN1, "SSL_CTX_use_PrivateKey_ASN1",                                     \
    int (*)(int, SSL_CTX*, const unsigned char*, long))                                                     \
  E(libSSL, SSL_CTX_use_RSAPrivateKey_file, "SSL_CTX_use_PrivateKey_file",                                  \
    int (*)(SSL_CTX*, const char*, int))                                                                    \
  E(libSSL, SSL_CTX_use_certificate, "SSL_CTX_use_certificate", int (*)(SSL_CTX*, X509*))                   \
  E(libSSL, SSL_CTX_use_certificate_ASN1, "SSL_CTX_use_certificate_ASN1",                                   \
    int (*)(SSL_CTX*, int, const unsigned char*))                                                           \
  E(libSSL, SSL_CTX_use_certificate_file, "SSL_CTX_use_certificate_file", int (*)(SSL_CTX*, const char*, int)) \
  E(libSSL, SSL_CTX_use_certificate_chain_file, "SSL_CTX_use_certificate_chain_file",                       \
    int (*)(SSL_CTX*, const char*))                                                                         \
  E(libSSL, SSL_CTX_check_private_key, "SSL_CTX_check_private_key", int (*)(const SSL_CTX*))                \
  E(libSSL, SSL_CTX_set_default_passwd_cb, "SSL_CTX_set_default_passwd_cb",                                 \
    void (*)(SSL_CTX*, pem_password_cb*))                                                                   \
  E(libSSL, SSL_CTX_set_default_passwd_cb_userdata, "SSL_CTX_set_default_passwd_cb_userdata",               \
    void (*)(SSL_CTX*, void*))                                                                              \
  E(libSSL, SSL_CTX_load_verify_locations, "SSL_CTX_load_verify_locations",                                 \
    int (*)(SSL_CTX*, const char*, const char*))                                                            \
  E(libSSL, SSL_CTX_set_default_verify_paths, "SSL_CTX_set_default_verify_paths", int (*)(SSL_CTX*))        \
  E(libSSL, SSL_CTX_ctrl, "SSL_CTX_ctrl", long (*)(SSL_CTX*, int, long, void*))                             \
  E(libSSL, SSL_new, "SSL_new", SSL* (*)(SSL_CTX*))                                                         \
  E(libSSL, SSL_free, "SSL_free", void (*)(SSL*))                                                           \
  E(libSSL, SSL_accept, "SSL_accept", int (*)(SSL*))                                                        \
  E(libSSL, SSL_connect, "SSL_connect", int (*)(SSL*))                                                      \
  E(libSSL, SSL_shutdown, "SSL_shutdown", int (*)(SSL*))                                                    \
  E(libSSL, SSL_read, "SSL_read", int (*)(SSL*, void*, int))                                                \
  E(libSSL, SSL_peek, "SSL_peek", int (*)(SSL*, void*, int))                                                \
  E(libSSL, SSL_write, "SSL_write", int (*)(SSL*, const void*, int))                                        \
  E(libSSL, SSL_pending, "SSL_pending", int (*)(const SSL*))                                                \
  E(libSSL, SSL_get_peer_certificate, "SSL_get1_peer_certificate", X509* (*)(const SSL*))                   \
  E(libSSL, SSL_get_version, "SSL_get_version", const char* (*)(const SSL*))                                \
  E(libSSL, SSL_CTX_set_verify, "SSL_CTX_set_verify", void (*)(SSL_CTX*, int, SSL_verify_cb))               \
  E(libSSL, SSL_get_current_cipher, "SSL_get_current_cipher", const SSL_CIPHER* (*)(const SSL*))            \
  E(libSSL, SSL_CIPHER_get_name, "SSL_CIPHER_get_name", const char* (*)(const SSL_CIPHER*))                 \
  E(libSSL, SSL_CIPHER_get_bits, "SSL_CIPHER_get_bits", int (*)(const SSL_CIPHER*, int*))                   \
  E(libSSL, SSL_get_verify_result, "SSL_get_verify_result", long (*)(const SSL*))                           \
  E(libSSL, SSL_ctrl, "SSL_ctrl", long (*)(SSL*, int, long, void*))                                         \
  E(libSSL, SSL_set1_host, "SSL_set1_host", int (*)(SSL*, const char*))                                     \
  E(libCrypto, X509_new, "X509_new", X509* (*)())                                                           \
  E(libCrypto, X509_free, "X509_free", void (*)(X509*))                                                     \
  E(libCrypto, X509_NAME_oneline, "X509_NAME_oneline", char* (*)(const X509_NAME*, char*, int))             \
  E(libCrypto, X509_get_subject_name, "X509_get_subject_name", X509_NAME* (*)(const X509*))                 \
  E(libCrypto, X509_get_issuer_name, "X509_get_issuer_name", X509_NAME* (*)(const X509*))                   \
  E(libCrypto, X509_NAME_hash, "X509_NAME_hash_ex",                                                         \
    unsigned long (*)(const X509_NAME*, OSSL_LIB_CTX*, const char*, int*))                                  \
  E(libCrypto, X509_digest, "X509_digest",                                                                  \
    int (*)(const X509*, const EVP_MD*, unsigned char*, unsigned int*))                                     \
  E(libCrypto, X509_print, "X509_print", int (*)(BIO*, X509*))                                              \
  E(libCrypto, X509_set_version, "X509_set_version", int (*)(X509*, long))                                  \
  E(libCrypto, X509_set_pubkey, "X509_set_pubkey", int (*)(X509*, EVP_PKEY*))                               \
  E(libCrypto, X509_set_issuer_name, "X509_set_issuer_name", int (*)(X509*, const X509_NAME*))              \
  E(libCrypto, X509_NAME_add_entry_by_txt, "X509_NAME_add_entry_by_txt",                                    \
    int (*)(X509_NAME*, const char*, int, const unsigned char*, int, int, int))                             \
  E(libCrypto, X509_sign, "X509_sign", int (*)(X509*, EVP_PKEY*, const EVP_MD*))                            \
  E(libCrypto, X509_gmtime_adj, "X509_gmtime_adj", ASN1_TIME* (*)(ASN1_TIME*, long))                        \
  E(libCrypto, X509_set_notBefore, "X509_set1_notBefore", int (*)(X509*, const ASN1_TIME*))                 \
  E(libCrypto, X509_set_notAfter, "X509_set1_notAfter", int (*)(X509*, const ASN1_TIME*))                   \
  E(libCrypto, X509_get_serialNumber, "X509_get_serialNumber", ASN1_INTEGER* (*)(X509*))                    \
  E(libCrypto, EVP_PKEY_new, "EVP_PKEY_new", EVP_PKEY* (*)())                                               \
  E(libCrypto, EVP_PKEY_free, "EVP_PKEY_free", void (*)(EVP_PKEY*))                                         \
  E(libCrypto, EVP_PKEY_assign, "EVP_PKEY_assign", int (*)(EVP_PKEY*, int, void*))                          \
  E(libCrypto, EVP_cleanup, nullptr, void (*)())                                                            \
  E(libCrypto, EVP_get_digestbyname, "EVP_get_digestbyname", const EVP_MD* (*)(const char*))                \
  E(libCrypto, SSLeay_version, "OpenSSL_version", const char* (*)(int))                                     \
  E(libCrypto, ERR_error_string_n, "ERR_error_string_n", void (*)(unsigned long, char*, size_t))            \
  E(libCrypto, ERR_get_error, "ERR_get_error", unsigned long (*)())                                         \
  E(libCrypto, ERR_clear_error, "ERR_clear_error", void (*)())                                              \
  E(libCrypto, ERR_free_strings, nullptr, void (*)())                                                       \
  E(libCrypto, ERR_remove_state, "ERR_remove_state", void (*)(unsigned long))                               \
  E(libCrypto, OPENSSL_init_crypto, "OPENSSL_init_crypto", int (*)(uint64_t, const OPENSSL_INIT_SETTINGS*)) \
  E(libCrypto, CRYPTO_cleanup_all_ex_data, nullptr, void (*)())                                             \
  E(libCrypto, RAND_screen, nullptr, void (*)())                                                            \
  E(libCrypto, BIO_new, "BIO_new", BIO* (*)(const BIO_METHOD*))                                             \
  E(libCrypto, BIO_free_all, "BIO_free_all", void (*)(BIO*))                                                \
  E(libCrypto, BIO_s_mem, "BIO_s_mem", const BIO_METHOD* (*)())                                             \
  E(libCrypto, BIO_ctrl_pending, "BIO_ctrl_pending", size_t (*)(BIO*))                                      \
  E(libCrypto, BIO_read, "BIO_read", int (*)(BIO*, void*, int))                                             \
  E(libCrypto, BIO_write, "BIO_write", int (*)(BIO*, const void*, int))                                     \
  E(libCrypto, d2i_PKCS12_bio, "d2i_PKCS12_bio", PKCS12* (*)(BIO*, PKCS12**))                               \
  E(libCrypto, PKCS12_parse, "PKCS12_parse",                                                                \
    int (*)(PKCS12*, const char*, EVP_PKEY**, X509**, STACK_OF(X509)**))                                    \
  E(libCrypto, PKCS12_free, "PKCS12_free", void (*)(PKCS12*))                                               \
  E(libCrypto, RSA_generate_key, "RSA_generate_key",                                                        \
    RSA* (*)(int, unsigned long, void (*)(int, int, void*), void*))                                         \
  E(libCrypto, ASN1_UTCTIME_new, "ASN1_UTCTIME_new", ASN1_UTCTIME* (*)())                                   \
  E(libCrypto, ASN1_UTCTIME_free, "ASN1_UTCTIME_free", void (*)(ASN1_UTCTIME*))                             \
  E(libCrypto, ASN1_INTEGER_set, "ASN1_INTEGER_set", int (*)(ASN1_INTEGER*, long))                          \
  E(libCrypto, ASN1_INTEGER_get, "ASN1_INTEGER_get", long (*)(const ASN1_INTEGER*))                         \
  E(libCrypto, i2d_X509_bio, "i2d_X509_bio", int (*)(BIO*, const X509*))                                    \
  E(libCrypto, d2i_X509_bio, "d2i_X509_bio", X509* (*)(BIO*, X509**))                                       \
  E(libCrypto, PEM_read_bio_X509, "PEM_read_bio_X509", X509* (*)(BIO*, X509**, pem_password_cb*, void*))    \
  E(libCrypto, SK_X509_POP_FREE, "OPENSSL_sk_pop_free", void (*)(OPENSSL_STACK*, void (*)(void*)))          \
  E(libCrypto, i2d_PrivateKey_bio, "i2d_PrivateKey_bio", int (*)(BIO*, const EVP_PKEY*))                    \
  E(libCrypto, DES_set_odd_parity, "DES_set_odd_parity", void (*)(DES_cblock*))                             \
  E(libCrypto, DES_set_key_checked, "DES_set_key_checked", int (*)(const_DES_cblock*, DES_key_schedule*))   \
  E(libCrypto, DES_ecb_encrypt, "DES_ecb_encrypt",                                                          \
    void (*)(const_DES_cblock*, DES_cblock*, DES_key_schedule*, int))                                       \
  E(libCrypto, CRYPTO_num_locks, nullptr, int (*)())                                                        \
  E(libCrypto, CRYPTO_set_locking_callback, nullptr, void (*)(TLockingCallback))
// clang-format on

template <class T>
using TPointer = T;

// One typed pointer per entry point, named p<member> (pasting keeps OpenSSL's own macros
// of the same names from rewriting them); all nullptr while the libraries are not loaded.
struct TEntryPoints {
// Uses two of the columns, the member and its type; Lib and Name are left to other expansions. C++
// wants the name of a function pointer inside the type, as in int (*p)(int), which a plain list of
// types cannot give. Passing the type through TPointer lets it stand in front of the name: the
// first row becomes TPointer<int (*)(const SSL*, int)> pSSL_get_error = nullptr. Pasting acts on
// Member before macro expansion, so SSLv23_method, itself a macro for TLS_method in newer OpenSSL
// headers, still yields pSSLv23_method.
#define NET_OPENSSL_DECLARE(Lib, Member, Name, ...) TPointer<__VA_ARGS__> p##Member = nullptr;
  // Rows carry no separators, so the expanding macro has to bring its own semicolon. Member names
  // must be unique, or the struct declares a pointer twice. The type in a row must match the
  // exported name and not the member: X509_NAME_hash is bound to X509_NAME_hash_ex on OpenSSL 3
  // and so has that function's four parameters. Because functions are bound by a text name, the
  // compiler cannot check the two against each other, and a call through a wrong type is undefined
  // behaviour.
  NET_OPENSSL_ENTRY_POINTS(NET_OPENSSL_DECLARE)
#undef NET_OPENSSL_DECLARE
};

// Written only under the loader lock, before Loaded is set (and after it is cleared).
extern TEntryPoints Entry;
// Publishes the table to threads that do not hold the loader lock. The pointers in Entry are
// plain, not atomic, so the order of writes is what protects them: fill the table, then store true
// here, and a thread that reads true with the default ordering also sees the filled pointers.
// Setting the flag earlier would let another thread read a half-filled table, and resetting
// pointers before clearing it would do the same on the way down. The wrapper macros do not read it
// themselves; they go through LoadTlsLibraries.
extern std::atomic<bool> Loaded;

// An empty name stands for "none", which OpenSSL takes as a null pointer.
inline const char* OrNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

// The reverse of OrNull: there an empty string goes in as null, here a null answer comes out as an
// empty string. The test is needed because building a std::string from a null pointer is
// undefined. The text is copied, so the result does not depend on the library keeping its buffer
// or staying loaded. Copying stops at the first zero byte, which suits names such as "TLSv1.3" (7
// characters) but not binary data.
inline std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace net::openssl

// The bodies of the wrappers: load on demand, call the entry point when present, else
// answer the fallback.
#define NET_OPENSSL_CALL_OR(Fallback, Member, ...)                  \
  if (::net::LoadTlsLibraries() && ::net::openssl::Entry.p##Member) \
    return ::net::openssl::Entry.p##Member(__VA_ARGS__);            \
  return Fallback
// For entry points without a result: when the library or the pointer is missing, nothing happens
// and the caller is not told. The order of the two tests matters. Before the first load every
// pointer is null, so testing the pointer first would skip the call that triggers loading. The
// arguments are expanded inside the guarded call, so they are not evaluated when it is skipped.
// The macro ends without a semicolon, which the wrapper supplies, and it is an open if, so an else
// written after it would attach to it.
#define NET_OPENSSL_CALL(Member, ...) \
  if (::net::LoadTlsLibraries() && ::net::openssl::Entry.p##Member) ::net::openssl::Entry.p##Member(__VA_ARGS__)
// For entry points that answer a C string. Text copies the answer before the wrapper returns, so
// callers own the result and never hold a library pointer. An absent library, a missing entry
// point and a null answer all come out as the same empty string, so a caller cannot tell them
// apart. Like NET_OPENSSL_CALL_OR, this expands to two statements that both return, so it has to
// be the whole body of a function: placed under an unbraced if, its last return would run
// unconditionally.
#define NET_OPENSSL_TEXT(Member, ...)                                          \
  if (::net::LoadTlsLibraries() && ::net::openssl::Entry.p##Member)            \
    return ::net::openssl::Text(::net::openssl::Entry.p##Member(__VA_ARGS__)); \
  return std::string()
