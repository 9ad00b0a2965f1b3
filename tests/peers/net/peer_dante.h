#pragma once
// dante's SOCKS server (danted) on 127.0.0.1, an ephemeral port and a generated
// configuration in a temporary folder; it reaches loopback targets only and refuses
// 127.0.0.2 (a "not allowed" answer on demand). Stopped when the object goes away.
//
// User/password authentication checks the system's password database, so that mode needs
// a real account: TempSystemUser makes a throwaway one, which only root can do; tests
// skip the authenticated cases otherwise.

#include <string>

#include "tests/peers/net/peer_daemon.h"
#include "tests/support/temp_dir.h"

namespace peers {

class DanteServer {
 public:
  // With RequireUserPassword the server accepts only SOCKS 5 user/password clients.
  explicit DanteServer(bool RequireUserPassword = false) : FUserPassword(RequireUserPassword) {}

  // False, with Failure() saying why (the install command when danted is missing).
  bool Start();
  void Stop() { FDaemon.Stop(); }

  int Port() const { return FPort; }
  std::string PortText() const { return std::to_string(FPort); }
  const std::string& Failure() const { return FFailure; }

 private:
  bool FUserPassword;
  TempDir FDir;
  PeerDaemon FDaemon;
  int FPort = 0;
  std::string FFailure;
};

// A system account for the life of the object, removed afterwards. Available() is false
// (with Reason()) when not running as root or when the account cannot be made.
class TempSystemUser {
 public:
  TempSystemUser();
  ~TempSystemUser();
  TempSystemUser(const TempSystemUser&) = delete;
  TempSystemUser& operator=(const TempSystemUser&) = delete;

  bool Available() const { return FCreated && FReason.empty(); }
  const std::string& Reason() const { return FReason; }
  const std::string& Name() const { return FName; }
  const std::string& Password() const { return FPassword; }

 private:
  std::string FName;
  std::string FPassword;
  std::string FReason;
  bool FCreated = false;
};

}  // namespace peers
