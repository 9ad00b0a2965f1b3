#pragma once
// TLS peers for tests, made with the openssl command line: a small certificate authority
// with a server certificate for "localhost" and 127.0.0.1 signed by it, and
// `openssl s_server` on 127.0.0.1 and an ephemeral port presenting that certificate.

#include <string>
#include <vector>

#include "tests/peers/net/peer_daemon.h"
#include "tests/support/temp_dir.h"

namespace peers {

// The certificates live in a temporary folder. Serial number of the server certificate:
// 4660 (0x1234); its subject /C=XX/CN=localhost/O=Clinic Test, its issuer
// /C=XX/CN=Clinic Test CA/O=Clinic Test.
class TestCertificates {
 public:
  // Made once per test program (key generation is slow) and shared by its tests. A
  // failure to make them is in Failure().
  static const TestCertificates& Shared();

  bool Make();
  const std::string& Failure() const { return FFailure; }

  // PEM files.
  std::string CAFile() const { return FDir.Native("ca.pem"); }
  std::string ServerCertFile() const { return FDir.Native("server.pem"); }
  std::string ServerKeyFile() const { return FDir.Native("server.key"); }
  // The server's certificate and key as PKCS#12, protected by PfxPassword().
  std::string ServerPfxFile() const { return FDir.Native("server.pfx"); }
  static std::string PfxPassword() { return "fixture secret"; }
  // A second CA that signed nothing we serve: trusting it alone must refuse the server.
  std::string OtherCAFile() const { return FDir.Native("other-ca.pem"); }

 private:
  TempDir FDir;
  std::string FFailure;
};

// `openssl s_server -rev`: every line a client sends comes back reversed, "CLOSE" ends
// the connection. It serves one client at a time. The server name a client sends shows in
// Log() as: Hostname in TLS extension: "<name>".
class OpenSSLServer {
 public:
  explicit OpenSSLServer(const TestCertificates& Certs) : FCerts(Certs) {}

  // False, with Failure() saying why (the install command when openssl is missing).
  bool Start();
  void Stop() { FDaemon.Stop(); }

  int Port() const { return FPort; }
  std::string PortText() const { return std::to_string(FPort); }
  // What the server has printed so far.
  std::string Log() const { return FDir.Read("s_server.log"); }
  const std::string& Failure() const { return FFailure; }

 private:
  const TestCertificates& FCerts;
  TempDir FDir;
  PeerDaemon FDaemon;
  int FPort = 0;
  std::string FFailure;
};

// The openssl command line program.
inline constexpr const char* kOpenSSL = "/usr/bin/openssl";

}  // namespace peers
