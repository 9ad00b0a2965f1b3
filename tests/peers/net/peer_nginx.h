#pragma once
// nginx on 127.0.0.1, an ephemeral port and a generated configuration in a temporary
// folder; stopped when the object goes away. It serves static files from its document
// root, compresses text/plain with gzip, runs the pages under /ssi/ through server-side
// includes (their length is unknown, so HTTP/1.1 answers come chunked), and keeps
// connections alive. With a certificate it also serves the same site over HTTPS on a
// second port, where /sni answers with the server name the client sent. A reverse-proxy
// location, when set, hands its requests on to another server (on both ports).

#include <string>

#include "tests/peers/net/peer_daemon.h"
#include "tests/support/temp_dir.h"

namespace peers {

// PEM files of the certificate (with its chain) and key of the HTTPS port; none: no HTTPS.
struct NginxTls {
  std::string CertificateFile;
  std::string KeyFile;
};

class NginxServer {
 public:
  explicit NginxServer(NginxTls Tls = {}) : FTls(std::move(Tls)) {}

  // False, with Failure() saying why (the install command when nginx is missing). Cpus,
  // when given, lists the processors nginx runs on as taskset reads it (e.g. "0-2,4-7"),
  // so a benchmark pinned to a core does not share it with the server.
  bool Start(const std::string& Cpus = {});
  void Stop() { FDaemon.Stop(); }
  // Before Start: requests below Location (e.g. "/api/") go to Target (e.g.
  // "http://127.0.0.1:18080"), the path kept as it is.
  void SetProxyPass(const std::string& Location, const std::string& Target) {
    FProxyLocation = Location;
    FProxyTarget = Target;
  }

  int Port() const { return FPort; }
  std::string PortText() const { return std::to_string(FPort); }
  // "http://127.0.0.1:<port>" + Path.
  std::string Url(const std::string& Path) const { return "http://127.0.0.1:" + PortText() + Path; }
  // The HTTPS port (0 without a certificate) and "https://127.0.0.1:<port>" + Path.
  int SslPort() const { return FSslPort; }
  std::string SslPortText() const { return std::to_string(FSslPort); }
  std::string SslUrl(const std::string& Path) const { return "https://127.0.0.1:" + SslPortText() + Path; }
  // Puts a file below the document root (Name may hold sub-folders).
  void WriteFile(const std::string& Name, const std::string& Bytes) const;
  const std::string& Failure() const { return FFailure; }

 private:
  NginxTls FTls;
  std::string FProxyLocation;
  std::string FProxyTarget;
  TempDir FDir;
  PeerDaemon FDaemon;
  int FPort = 0;
  int FSslPort = 0;
  std::string FFailure;
};

}  // namespace peers
