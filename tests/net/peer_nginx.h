#pragma once
// nginx on 127.0.0.1, an ephemeral port and a generated configuration in a temporary
// folder; stopped when the object goes away. It serves static files from its document
// root, compresses text/plain with gzip, runs the pages under /ssi/ through server-side
// includes (their length is unknown, so HTTP/1.1 answers come chunked), and keeps
// connections alive.

#include <string>

#include "tests/net/peer_daemon.h"
#include "tests/support/temp_dir.h"

namespace peers {

class NginxServer {
 public:
  NginxServer() = default;

  // False, with Failure() saying why (the install command when nginx is missing).
  bool Start();
  void Stop() { FDaemon.Stop(); }

  int Port() const { return FPort; }
  std::string PortText() const { return std::to_string(FPort); }
  // "http://127.0.0.1:<port>" + Path.
  std::string Url(const std::string& Path) const { return "http://127.0.0.1:" + PortText() + Path; }
  // Puts a file below the document root (Name may hold sub-folders).
  void WriteFile(const std::string& Name, const std::string& Bytes) const;
  const std::string& Failure() const { return FFailure; }

 private:
  TempDir FDir;
  PeerDaemon FDaemon;
  int FPort = 0;
  std::string FFailure;
};

}  // namespace peers
