// The OpenSSL loader: what every wrapper answers without the libraries, that a failed
// load leaves nothing behind, and loading, version text and unloading with OpenSSL 3.

#include "net/openssl_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/utf.h"
#include "platform/sys/dynlib.h"

namespace {

// Tests the loader's process-wide state: the library handles, the configurable names and the
// recorded file paths. The fixture unloads before each test and afterwards restores the names and
// the loaded state, so a test may rename, unload or finalize freely. RecordLoads puts a hook in
// front of the system loader, and Loads returns the names asked for, which lets a test compare the
// order and number of attempts. Some tests point the names at libraries that do not exist to see
// the fallbacks; others load OpenSSL 3 and call through the wrappers.
const rtl::String kNowhereSSL = u"libvd-nowhere-ssl.so.0";
// Differs from the first name so that the recorded list shows which of the two SSL names was asked
// for, and when.
const rtl::String kNowhereSSL2 = u"libvd-nowhere-ssl2.so.0";
const rtl::String kNowhereCrypto = u"libvd-nowhere-crypto.so.0";

// Starts every test unloaded with the default names, and puts back what it found.
class OpenSSLLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be read before the unload at the end of SetUp, which clears it.
    FWasLoaded = net::TlsLibrariesLoaded();
    FSSLName = net::DLLSSLName();
    FSSLName2 = net::DLLSSLName2();
    FUtilName = net::DLLUtilName();
    net::UnloadTlsLibraries();
  }

  void TearDown() override {
    // The hook goes first because it captures this fixture: the reload below would otherwise run
    // through it, and it would outlive the object it points to.
    sys::SetLoadLibraryHook({});
    // Unloading before the names are put back means that nothing loaded under a test's own names
    // survives, and that the reload uses the restored ones.
    net::UnloadTlsLibraries();
    net::SetDLLSSLName(FSSLName);
    net::SetDLLSSLName2(FSSLName2);
    net::SetDLLUtilName(FUtilName);
    if (FWasLoaded) net::LoadTlsLibraries();
  }

  // Records every name the loader asks for and loads it for real.
  void RecordLoads() {
    sys::SetLoadLibraryHook([this](const rtl::String& Name) -> sys::HMODULE {
      // The wrappers may call the hook from several threads at once, as the concurrent test does.
      // The lock protects the list and is held during dlopen too.
      std::lock_guard<std::mutex> guard(FLoadsLock);
      FLoads.push_back(Name);
      // The empty name is recorded but must fail here, because glibc's dlopen takes an empty name
      // for the running program and would return a valid handle.
      if (Name.empty()) return nullptr;
      // RTLD_NOW makes a library with unresolved symbols fail at once instead of at a later call,
      // and RTLD_LOCAL keeps its symbols out of the global scope.
      return dlopen(rtl::StringToUtf8(Name).c_str(), RTLD_NOW | RTLD_LOCAL);
    });
  }

  std::vector<rtl::String> Loads() {
    // The copy is made under the lock, so the caller can compare it without holding anything.
    std::lock_guard<std::mutex> guard(FLoadsLock);
    return FLoads;
  }

  // Checks both handles as well as the flag, so a half-finished load or unload shows up.
  static void ExpectNothingLoaded() {
    EXPECT_FALSE(net::TlsLibrariesLoaded());
    EXPECT_EQ(net::SSLLibHandle(), nullptr);
    EXPECT_EQ(net::SSLUtilHandle(), nullptr);
  }

 private:
  bool FWasLoaded = false;
  rtl::String FSSLName, FSSLName2, FUtilName;
  std::mutex FLoadsLock;
  std::vector<rtl::String> FLoads;
};

TEST_F(OpenSSLLoaderTest, DefaultNamesAreTheOpenSSL3Libraries) {
  EXPECT_EQ(net::DLLSSLName(), u"libssl.so.3");
  EXPECT_EQ(net::DLLSSLName2(), u"");
  EXPECT_EQ(net::DLLUtilName(), u"libcrypto.so.3");
}

TEST_F(OpenSSLLoaderTest, WithoutTheLibrariesEveryWrapperAnswersItsFallback) {
  net::SetDLLUtilName(kNowhereCrypto);
  net::SetDLLSSLName(kNowhereSSL);
  EXPECT_FALSE(net::LoadTlsLibraries());
  ExpectNothingLoaded();

  char buffer[8] = {};
  // A nonzero start value, so a fallback that wrote to its output parameter would be noticed in
  // the check on bits further down.
  int bits = 7;
  unsigned int len = 0;
  unsigned char md[64] = {};
  // 1 reads as SSL_ERROR_SSL: the plug-in's retry loops go on only for 2 and 3.
  EXPECT_EQ(net::SslGetError(nullptr, 0), SSL_ERROR_SSL);
  EXPECT_EQ(net::ErrGetError(), 1u);
  // For these calls -1 reads as failure, and SslGetError above then classifies it as a fatal
  // error, so a caller does not retry.
  for (int r : {net::SslAccept(nullptr), net::SslConnect(nullptr), net::SslShutdown(nullptr),
                net::SslRead(nullptr, buffer, 8), net::SslWrite(nullptr, buffer, 8)})
    EXPECT_EQ(r, -1);
  // The fallback must not be 0, because 0 is X509_V_OK and a missing library would then read as a
  // verified certificate.
  EXPECT_EQ(net::SslGetVerifyResult(nullptr), X509_V_ERR_APPLICATION_VERIFICATION);
  EXPECT_EQ(net::SslCtrl(nullptr, SSL_CTRL_SET_TLSEXT_HOSTNAME, 0, nullptr), X509_V_ERR_APPLICATION_VERIFICATION);
  // OpenSSL itself returns -2 from BIO reads and writes when the operation is not implemented, so
  // callers see a familiar failure.
  EXPECT_EQ(net::BioRead(nullptr, buffer, 8), -2);
  EXPECT_EQ(net::BioWrite(nullptr, buffer, 8), -2);
  for (const std::string& text : {net::SslGetVersion(nullptr), net::SslCipherGetName(nullptr),
                                  net::X509NameOneline(nullptr), net::SSLeayVersion(0)})
    EXPECT_EQ(text, "");

  // The length 9 (4 + 1 + 4) is given explicitly because construction from the literal alone would
  // stop at the embedded NUL.
  std::string error("kept\0tail", 9);
  net::ErrErrorString(42, error, 256);
  // Even without the library the text is cut at its first NUL, and what stood before it is kept.
  EXPECT_EQ(error, "kept");

  // Zero reads as failure for the calls that report success with 1, and as "nothing" for the
  // amounts such as SslPending and CryptoNumLocks.
  for (int r : {net::SslLibraryInit(),
                net::SslCtxSetCipherList(nullptr, "ALL"),
                net::SslSetFd(nullptr, 3),
                net::SslCtxUsePrivateKey(nullptr, nullptr),
                net::SslCtxUsePrivateKeyASN1(EVP_PKEY_RSA, nullptr, "x"),
                net::SslCtxUseRSAPrivateKeyFile(nullptr, "key.pem", SSL_FILETYPE_PEM),
                net::SslCtxUseCertificate(nullptr, nullptr),
                net::SslCtxUseCertificateASN1(nullptr, "x"),
                net::SslCtxUseCertificateFile(nullptr, "cert.pem", SSL_FILETYPE_PEM),
                net::SslCtxUseCertificateChainFile(nullptr, "chain.pem"),
                net::SslCtxCheckPrivateKey(nullptr),
                net::SslCtxLoadVerifyLocations(nullptr, "ca.pem", ""),
                net::SslCtxSetDefaultVerifyPaths(nullptr),
                net::SslPeek(nullptr, buffer, 8),
                net::SslPending(nullptr),
                net::SslCipherGetBits(nullptr, &bits),
                net::SslSet1Host(nullptr, "localhost"),
                net::X509Digest(nullptr, nullptr, md, &len),
                net::X509Print(nullptr, nullptr),
                net::X509SetVersion(nullptr, 2),
                net::X509SetPubkey(nullptr, nullptr),
                net::X509SetIssuerName(nullptr, nullptr),
                net::X509NameAddEntryByTxt(nullptr, "CN", MBSTRING_ASC, "host", -1, -1, 0),
                net::X509Sign(nullptr, nullptr, nullptr),
                net::X509SetNotBefore(nullptr, nullptr),
                net::X509SetNotAfter(nullptr, nullptr),
                net::EvpPkeyAssign(nullptr, EVP_PKEY_RSA, nullptr),
                net::Pkcs12Parse(nullptr, "", nullptr, nullptr, nullptr),
                net::Asn1IntegerSet(nullptr, 1),
                net::I2dX509Bio(nullptr, nullptr),
                net::I2dPrivateKeyBio(nullptr, nullptr),
                net::DesSetKeyChecked(nullptr, nullptr),
                net::CryptoNumLocks()})
    EXPECT_EQ(r, 0);
  EXPECT_EQ(bits, 7);
  EXPECT_EQ(net::SslCtxCtrl(nullptr, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr), 0);
  EXPECT_EQ(net::X509NameHash(nullptr), 0u);
  EXPECT_EQ(net::Asn1IntegerGet(nullptr), 0);
  EXPECT_EQ(net::BioCtrlPending(nullptr), 0u);

  // The casts give the different pointer types one element type, which the initializer list needs.
  // Null is the fallback for each of them, so there is nothing to free.
  for (const void* object : {static_cast<const void*>(net::SslCtxNew(nullptr)),
                             static_cast<const void*>(net::SslMethodV2()),
                             static_cast<const void*>(net::SslMethodV3()),
                             static_cast<const void*>(net::SslMethodTLSV1()),
                             static_cast<const void*>(net::SslMethodV23()),
                             static_cast<const void*>(net::SslMethodTLSClient()),
                             static_cast<const void*>(net::SslNew(nullptr)),
                             static_cast<const void*>(net::SslGetPeerCertificate(nullptr)),
                             static_cast<const void*>(net::SslGetCurrentCipher(nullptr)),
                             static_cast<const void*>(net::X509New()),
                             static_cast<const void*>(net::X509GetSubjectName(nullptr)),
                             static_cast<const void*>(net::X509GetIssuerName(nullptr)),
                             static_cast<const void*>(net::X509GmtimeAdj(nullptr, 0)),
                             static_cast<const void*>(net::X509GetSerialNumber(nullptr)),
                             static_cast<const void*>(net::EvpPkeyNew()),
                             static_cast<const void*>(net::EvpGetDigestByName("SHA256")),
                             static_cast<const void*>(net::BioNew(nullptr)),
                             static_cast<const void*>(net::BioSMem()),
                             static_cast<const void*>(net::D2iPkcs12Bio(nullptr, nullptr)),
                             static_cast<const void*>(net::RsaGenerateKey(2048, RSA_F4, nullptr, nullptr)),
                             static_cast<const void*>(net::Asn1UtctimeNew()),
                             static_cast<const void*>(net::D2iX509Bio(nullptr, nullptr)),
                             static_cast<const void*>(net::PemReadBioX509(nullptr, nullptr, nullptr, nullptr))})
    EXPECT_EQ(object, nullptr);

  // The procedures do nothing (none of them may touch the null objects handed in).
  net::SslLoadErrorStrings();
  net::SslCtxFree(nullptr);
  net::SslFree(nullptr);
  net::SslCtxSetVerify(nullptr, SSL_VERIFY_PEER, nullptr);
  net::SslCtxSetDefaultPasswdCb(nullptr, nullptr);
  net::SslCtxSetDefaultPasswdCbUserdata(nullptr, nullptr);
  net::X509Free(nullptr);
  net::EvpPkeyFree(nullptr);
  net::EvpCleanup();
  net::ErrClearError();
  net::ErrFreeStrings();
  net::ErrRemoveState(0);
  net::OpenSSLAddAllAlgorithmsNoconf();
  net::CryptoCleanupAllExData();
  net::RandScreen();
  net::BioFreeAll(nullptr);
  net::Pkcs12Free(nullptr);
  net::Asn1UtctimeFree(nullptr);
  net::SkX509PopFree(nullptr);
  net::DesSetOddParity(nullptr);
  net::DesEcbEncrypt(nullptr, nullptr, nullptr, DES_ENCRYPT);
  net::CryptoSetLockingCallback(nullptr);

  // Wrappers try to load on demand, so this is checked again to show that no call above left a
  // handle behind.
  ExpectNothingLoaded();
}

TEST_F(OpenSSLLoaderTest, WithoutTheCryptoLibraryTheSSLLibraryIsNotTried) {
  net::SetDLLUtilName(kNowhereCrypto);
  RecordLoads();
  EXPECT_FALSE(net::LoadTlsLibraries());
  // A second attempt fails the same way and leaves the same nothing behind.
  EXPECT_FALSE(net::LoadTlsLibraries());
  // One entry per attempt: the crypto library comes first, and when it fails the SSL name is never
  // asked for.
  EXPECT_EQ(Loads(), (std::vector<rtl::String>{kNowhereCrypto, kNowhereCrypto}));
  ExpectNothingLoaded();
  // Unloading with nothing loaded counts as success, so callers need not check first.
  EXPECT_TRUE(net::UnloadTlsLibraries());
  ExpectNothingLoaded();
}

TEST_F(OpenSSLLoaderTest, WithoutEitherSSLNameTheCryptoLibraryIsDroppedAgain) {
  net::SetDLLSSLName(kNowhereSSL);
  net::SetDLLSSLName2(kNowhereSSL2);
  RecordLoads();
  EXPECT_FALSE(net::LoadTlsLibraries());
  // The crypto library does load here, then both SSL names fail. The empty handles checked next
  // show that the loader gave the first library back.
  EXPECT_EQ(Loads(), (std::vector<rtl::String>{u"libcrypto.so.3", kNowhereSSL, kNowhereSSL2}));
  ExpectNothingLoaded();
  // A wrapper tries again on demand, and answers its fallback when that fails too.
  EXPECT_EQ(net::SSLeayVersion(0), "");
  // Each failed attempt asks for three names; the explicit load and the one made by SSLeayVersion
  // give 2 * 3 = 6.
  EXPECT_EQ(Loads().size(), 6u);
  ExpectNothingLoaded();
}

TEST_F(OpenSSLLoaderTest, TheSecondSSLNameIsTriedWhenTheFirstIsMissing) {
  net::SetDLLSSLName(kNowhereSSL);
  net::SetDLLSSLName2(u"libssl.so.3");
  RecordLoads();
  ASSERT_TRUE(net::LoadTlsLibraries());
  // Falling back to the second SSL name does not load the crypto library a second time.
  EXPECT_EQ(Loads(), (std::vector<rtl::String>{u"libcrypto.so.3", kNowhereSSL, u"libssl.so.3"}));
  EXPECT_NE(net::SSLLibHandle(), nullptr);
}

TEST_F(OpenSSLLoaderTest, LoadsOpenSSL3OnceAndAnswersItsVersion) {
  RecordLoads();
  ASSERT_TRUE(net::LoadTlsLibraries()) << "OpenSSL 3 is missing: sudo apt-get install libssl3";
  EXPECT_TRUE(net::TlsLibrariesLoaded());
  EXPECT_NE(net::SSLLibHandle(), nullptr);
  EXPECT_NE(net::SSLUtilHandle(), nullptr);
  // Searches for the name instead of comparing the whole text, since the recorded file may include
  // a directory.
  EXPECT_NE(net::SSLLibFile().find(u"libssl.so.3"), rtl::String::npos) << rtl::StringToUtf8(net::SSLLibFile());
  EXPECT_NE(net::SSLUtilFile().find(u"libcrypto.so.3"), rtl::String::npos) << rtl::StringToUtf8(net::SSLUtilFile());
  // rfind with position 0 can match only at the start, so this is a prefix test that accepts any
  // 3.x release.
  EXPECT_EQ(net::SSLeayVersion(OPENSSL_VERSION).rfind("OpenSSL 3.", 0), 0u) << net::SSLeayVersion(OPENSSL_VERSION);

  // Loaded is loaded: neither a second load nor the wrappers ask the loader again.
  EXPECT_TRUE(net::LoadTlsLibraries());
  EXPECT_NE(net::SslMethodV23(), nullptr);
  EXPECT_EQ(Loads(), (std::vector<rtl::String>{u"libcrypto.so.3", u"libssl.so.3"}));
}

TEST_F(OpenSSLLoaderTest, ConcurrentFirstCallsLoadEachLibraryOnce) {
  RecordLoads();
  // Holds the threads back until all eight exist, so that their first calls overlap as much as
  // possible.
  std::atomic<bool> go{false};
  std::atomic<int> loaded{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      while (!go.load()) std::this_thread::yield();
      // The threads only count; the checks are made after the joins, when no thread can change the
      // counter or the list any more.
      if (net::SslMethodV23() != nullptr) ++loaded;
    });
  go = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(loaded.load(), 8);
  // Eight competing first calls must still give two entries. A loader that tested its state and
  // loaded without synchronisation could ask for a library more than once.
  EXPECT_EQ(Loads(), (std::vector<rtl::String>{u"libcrypto.so.3", u"libssl.so.3"}));
}

TEST_F(OpenSSLLoaderTest, UnloadDropsTheHandlesAndAWrapperLoadsAgain) {
  ASSERT_TRUE(net::LoadTlsLibraries());
  rtl::String sslFile = net::SSLLibFile();
  EXPECT_TRUE(net::UnloadTlsLibraries());
  ExpectNothingLoaded();
  // The paths stay as recorded until program end.
  EXPECT_EQ(net::SSLLibFile(), sslFile);
  EXPECT_TRUE(net::UnloadTlsLibraries());
  ExpectNothingLoaded();

  // The hook is installed only now, after the first load, so the two entries counted below belong
  // to the reload alone.
  RecordLoads();
  EXPECT_NE(net::SslMethodV23(), nullptr);
  EXPECT_TRUE(net::TlsLibrariesLoaded());
  EXPECT_EQ(Loads().size(), 2u);
}

TEST_F(OpenSSLLoaderTest, ProgramEndUnloadsAndForgetsNamesAndPaths) {
  ASSERT_TRUE(net::LoadTlsLibraries());
  // Finalizing also clears the configured names, which a plain unload leaves in place. Later tests
  // in the same process depend on TearDown to set the saved names again.
  net::FinalizeTlsLibraries();
  ExpectNothingLoaded();
  for (const rtl::String& text :
       {net::DLLSSLName(), net::DLLSSLName2(), net::DLLUtilName(), net::SSLLibFile(), net::SSLUtilFile()})
    EXPECT_EQ(text, u"");
  // A late call after that finds no library to load and answers its fallback.
  EXPECT_EQ(net::SslMethodV23(), nullptr);
  ExpectNothingLoaded();
}

TEST_F(OpenSSLLoaderTest, EntryPointsMissingFromOpenSSL3AnswerTheirFallbacks) {
  ASSERT_TRUE(net::LoadTlsLibraries());
  // No SSL 2 or 3 method: a context for them can never be made.
  EXPECT_EQ(net::SslMethodV2(), nullptr);
  EXPECT_EQ(net::SslMethodV3(), nullptr);
  EXPECT_EQ(net::CryptoNumLocks(), 0);
  EXPECT_NE(net::SslMethodTLSV1(), nullptr);
  EXPECT_NE(net::SslMethodTLSClient(), nullptr);
  // The same wrapper answers 0 while no library is loaded, so this 1 depends on the loaded state.
  EXPECT_EQ(net::SslLibraryInit(), 1);
  // These calls must be harmless with the libraries loaded too, and must not unload them, as the
  // last check confirms.
  net::EvpCleanup();
  net::CryptoCleanupAllExData();
  net::ErrFreeStrings();
  net::RandScreen();
  EXPECT_TRUE(net::TlsLibrariesLoaded());
}

TEST_F(OpenSSLLoaderTest, WrappersReachOpenSSL) {
  // There is no explicit load: SetUp left the libraries unloaded, and SslMethodV23, evaluated as
  // the argument, brings them in before SslCtxNew runs.
  SSL_CTX* ctx = net::SslCtxNew(net::SslMethodV23());
  ASSERT_NE(ctx, nullptr);
  // Empties the thread's error queue, so the error read below can only come from the bad cipher
  // list.
  net::ErrClearError();
  EXPECT_EQ(net::SslCtxSetCipherList(ctx, "no-such-cipher"), 0);
  unsigned long error = net::ErrGetError();
  EXPECT_NE(error, 0u);
  std::string text;
  net::ErrErrorString(error, text, 256);
  EXPECT_FALSE(text.empty());
  // The 256 passed in includes the terminating NUL, which leaves at most 255 characters; the NUL
  // itself must not end up in the string.
  EXPECT_LT(text.size(), 256u);
  EXPECT_EQ(text.find('\0'), std::string::npos);
  net::ErrClearError();
  EXPECT_EQ(net::ErrGetError(), 0u);
  // An empty CA file is "none", not a file named "".
  EXPECT_EQ(net::SslCtxLoadVerifyLocations(ctx, "", ""), 0);
  EXPECT_EQ(net::SslCtxSetDefaultVerifyPaths(ctx), 1);
  net::SslCtxFree(ctx);

  X509* cert = net::X509New();
  ASSERT_NE(cert, nullptr);
  // The name belongs to the certificate and is released with it by X509Free, so it is not freed on
  // its own.
  X509_NAME* name = net::X509GetSubjectName(cert);
  // The first -1 takes the length from the C string and the second appends the entry at the end.
  // That is why C stands before CN in the one-line text.
  EXPECT_EQ(net::X509NameAddEntryByTxt(name, "C", MBSTRING_ASC, "CZ", -1, -1, 0), 1);
  EXPECT_EQ(net::X509NameAddEntryByTxt(name, "CN", MBSTRING_ASC, "clinic.test", -1, -1, 0), 1);
  EXPECT_EQ(net::X509NameOneline(name), "/C=CZ/CN=clinic.test");
  EXPECT_NE(net::X509NameHash(name), 0u);
  EXPECT_EQ(net::Asn1IntegerSet(net::X509GetSerialNumber(cert), 1234), 1);
  // The serial number is fetched again, which shows that the value was stored in the certificate
  // and not in a temporary copy.
  EXPECT_EQ(net::Asn1IntegerGet(net::X509GetSerialNumber(cert)), 1234);

  BIO* bio = net::BioNew(net::BioSMem());
  ASSERT_NE(bio, nullptr);
  EXPECT_EQ(net::BioWrite(bio, "abc", 3), 3);
  EXPECT_EQ(net::BioCtrlPending(bio), 3u);
  // BioRead adds no terminator. The zero fill ends the three bytes read, so that they can be
  // compared as a C string below.
  char buffer[8] = {};
  EXPECT_EQ(net::BioRead(bio, buffer, 8), 3);
  EXPECT_EQ(std::string(buffer), "abc");
  net::BioFreeAll(bio);
  net::X509Free(cert);

  EXPECT_NE(net::EvpGetDigestByName("SHA256"), nullptr);
  // Null is also the fallback for a missing library; the successful lookup of SHA256 just before
  // shows that this answer comes from OpenSSL.
  EXPECT_EQ(net::EvpGetDigestByName("no-such-digest"), nullptr);
}

}  // namespace
