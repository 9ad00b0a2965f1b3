/*
 * Drives the openssl command line program twice over: first to make a small set of certificates,
 * then to run a TLS server that presents one of them. Make runs a fixed list of commands in which
 * later ones read files written by earlier ones, and Shared does this once for the whole process.
 * Start needs certificates that were made without failure, and launches s_server on a fresh port
 * up to three times. Both report false and leave the reason in FFailure.
 */
#include "tests/peers/net/peer_openssl_server.h"

namespace peers {

namespace {

// A leaf certificate for a TLS server, valid for the name and the loopback address.
constexpr const char* kServerExtensions =
    "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
    "basicConstraints=CA:FALSE\n"
    "keyUsage=digitalSignature,keyEncipherment\n"
    "extendedKeyUsage=serverAuth,clientAuth\n";

// Only builds the argument list; Make runs it. -x509 turns the request into a self-signed
// certificate, and -nodes leaves the key unencrypted so no passphrase is asked for. Name is the
// file stem: "ca" gives ca.key and ca.pem, which must agree with CAFile().
std::vector<std::string> MakeCA(const TempDir& Dir, const std::string& Name, const std::string& Subject) {
  return {kOpenSSL,   "req",
          "-x509",    "-newkey",
          "rsa:2048", "-nodes",
          "-days",    "2",
          "-keyout",  Dir.Native(Name + ".key"),
          "-out",     Dir.Native(Name + ".pem"),
          "-subj",    Subject,
          "-addext",  "basicConstraints=critical,CA:TRUE",
          "-addext",  "keyUsage=critical,keyCertSign,cRLSign"};
}

}  // namespace

const TestCertificates& TestCertificates::Shared() {
  static TestCertificates certs;
  // The initialiser of a local static runs once even when several threads arrive together. Its
  // result is dropped because a failure stays readable in Failure().
  static const bool made = certs.Make();
  (void)made;
  return certs;
}

bool TestCertificates::Make() {
  FFailure = MissingBinary(kOpenSSL, "openssl");
  if (!FFailure.empty()) return false;
  FDir.Write("server.ext", kServerExtensions);
  struct Step {
    const char* What;
    std::vector<std::string> Argv;
  };
  // The order matters: signing reads server.csr, ca.pem and ca.key from the steps before it, and
  // the PKCS#12 export reads the signed certificate and its key.
  const Step steps[] = {
      {"CA", MakeCA(FDir, "ca", "/C=XX/CN=Clinic Test CA/O=Clinic Test")},
      {"other CA", MakeCA(FDir, "other-ca", "/C=XX/CN=Other Test CA/O=Elsewhere")},
      {"server request",
       {kOpenSSL, "req", "-newkey", "rsa:2048", "-nodes", "-keyout", ServerKeyFile(), "-out", FDir.Native("server.csr"),
        "-subj", "/C=XX/CN=localhost/O=Clinic Test"}},
      {"server certificate",
       {kOpenSSL, "x509", "-req", "-in", FDir.Native("server.csr"), "-CA", CAFile(), "-CAkey", FDir.Native("ca.key"),
        "-set_serial", "4660", "-days", "2", "-extfile", FDir.Native("server.ext"), "-out", ServerCertFile()}},
      {"PKCS#12 file",
       {kOpenSSL, "pkcs12", "-export", "-in", ServerCertFile(), "-inkey", ServerKeyFile(), "-passout",
        "pass:" + PfxPassword(), "-out", ServerPfxFile()}},
  };
  // Stops at the first failure, since the steps after it may need the file that was not made.
  for (const Step& step : steps) {
    if (RunCommand(step.Argv) != 0) {
      FFailure = std::string("openssl could not make the ") + step.What;
      return false;
    }
  }
  return true;
}

bool OpenSSLServer::Start() {
  FFailure = MissingBinary(kOpenSSL, "openssl");
  if (!FFailure.empty()) return false;
  // Shared() hands out its object even when Make failed, so the certificates are checked here
  // before a server is started with them.
  if (!FCerts.Failure().empty()) {
    FFailure = FCerts.Failure();
    return false;
  }
  // A port taken between the probe and s_server's bind makes it exit; another port then.
  for (int attempt = 0; attempt < 3; ++attempt) {
    FPort = FreeLoopbackPort();
    // -cert2/-key2 with -servername make s_server look at the server name the client
    // sends; -debug makes it print that name.
    const std::vector<std::string> argv = {kOpenSSL,      "s_server",
                                           "-accept",     "127.0.0.1:" + PortText(),
                                           "-cert",       FCerts.ServerCertFile(),
                                           "-key",        FCerts.ServerKeyFile(),
                                           "-servername", "localhost",
                                           "-cert2",      FCerts.ServerCertFile(),
                                           "-key2",       FCerts.ServerKeyFile(),
                                           "-rev",        "-debug"};
    if (FDaemon.Start(argv, FDir.Native("s_server.log"), FPort)) return true;
    // Overwritten by each failed attempt, so after three failures the last reason is the one
    // reported.
    FFailure = FDaemon.Failure();
  }
  return false;
}

}  // namespace peers
