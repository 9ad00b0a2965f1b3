#pragma once
// tinyproxy on 127.0.0.1, an ephemeral port and a generated configuration in a temporary
// folder, for tests of HTTP CONNECT tunnels; stopped when the object goes away.

#include <string>

#include "tests/peers/net/peer_daemon.h"
#include "tests/support/temp_dir.h"

namespace peers {

struct TinyProxyOptions {
  // When not empty the proxy asks for Basic credentials (407 without them).
  std::string User;
  std::string Password;
  // When not 0 CONNECT is allowed to this port only; other targets get 403.
  int OnlyConnectPort = 0;
};

class TinyProxy {
 public:
  explicit TinyProxy(TinyProxyOptions Options = {}) : FOptions(std::move(Options)) {}

  // False, with Failure() saying why (the install command when tinyproxy is missing).
  bool Start();
  void Stop() { FDaemon.Stop(); }

  int Port() const { return FPort; }
  std::string PortText() const { return std::to_string(FPort); }
  const std::string& Failure() const { return FFailure; }

 private:
  TinyProxyOptions FOptions;
  TempDir FDir;
  PeerDaemon FDaemon;
  int FPort = 0;
  std::string FFailure;
};

}  // namespace peers
