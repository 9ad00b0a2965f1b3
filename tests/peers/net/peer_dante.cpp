#include "tests/peers/net/peer_dante.h"

#include <unistd.h>

namespace peers {

namespace {
const char kDanted[] = "/usr/sbin/danted";
}

bool DanteServer::Start() {
  FFailure = MissingBinary(kDanted, "dante-server");
  if (!FFailure.empty()) return false;
  for (int attempt = 0; attempt < 3; ++attempt) {
    FPort = FreeLoopbackPort();
    std::string conf =
        "logoutput: stderr\n"
        "internal: 127.0.0.1 port = " +
        std::to_string(FPort) +
        "\n"
        "external: 127.0.0.1\n"
        "clientmethod: none\n";
    conf += FUserPassword ? "socksmethod: username\n" : "socksmethod: none\n";
    // Root must name the accounts dante switches to; anyone else runs it as themselves.
    if (::geteuid() == 0) conf += "user.privileged: root\nuser.unprivileged: nobody\n";
    // Loopback targets only, by address or as "localhost"; 127.0.0.2 is refused so tests
    // can see the server's "not allowed" answer.
    conf +=
        "client pass { from: 127.0.0.1/32 to: 0.0.0.0/0 }\n"
        "socks block { from: 0.0.0.0/0 to: 127.0.0.2/32 }\n"
        "socks pass { from: 127.0.0.1/32 to: 127.0.0.0/8 command: connect bind bindreply }\n"
        "socks pass { from: 127.0.0.1/32 to: localhost command: connect }\n"
        "socks block { from: 0.0.0.0/0 to: 0.0.0.0/0 }\n";
    FDir.Write("danted.conf", conf);
    if (FDaemon.Start({kDanted, "-f", FDir.Native("danted.conf"), "-N", "1", "-p", FDir.Native("danted.pid")},
                      FDir.Native("danted.log"), FPort))
      return true;
    FFailure = FDaemon.Failure();
  }
  return false;
}

TempSystemUser::TempSystemUser() {
  if (::geteuid() != 0) {
    FReason = "SOCKS 5 user/password against danted needs a system account, which only root can create";
    return;
  }
  FName = "vdsocks" + std::to_string(::getpid());
  FPassword = "pw" + std::to_string(::getpid());
  // Another test process may hold the account database's lock for a moment: try again.
  int status = -1;
  for (int attempt = 0; attempt < 5 && status != 0; ++attempt)
    status = RunCommand({"/usr/sbin/useradd", "-M", "-s", "/usr/sbin/nologin", FName});
  if (status != 0) {
    FReason = "useradd " + FName + " failed with status " + std::to_string(status);
    return;
  }
  FCreated = true;
  if (RunCommand({"/usr/sbin/chpasswd"}, FName + ":" + FPassword + "\n") != 0) FReason = "chpasswd failed";
}

TempSystemUser::~TempSystemUser() {
  if (!FCreated) return;
  for (int attempt = 0; attempt < 5; ++attempt)
    if (RunCommand({"/usr/sbin/userdel", FName}) == 0) break;
}

}  // namespace peers
