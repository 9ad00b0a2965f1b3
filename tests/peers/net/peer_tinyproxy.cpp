/*
 * Writes a tinyproxy configuration for a free loopback port and runs the proxy on it, with a new
 * port and a rewritten file on each of up to three attempts.
 */
#include "tests/peers/net/peer_tinyproxy.h"

namespace peers {

namespace {
const char kTinyProxy[] = "/usr/bin/tinyproxy";
}

bool TinyProxy::Start() {
  FFailure = MissingBinary(kTinyProxy, "tinyproxy");
  if (!FFailure.empty()) return false;
  // A port freed a moment ago may be taken again before tinyproxy binds it: try a few.
  for (int attempt = 0; attempt < 3; ++attempt) {
    FPort = FreeLoopbackPort();
    std::string conf = "Port " + std::to_string(FPort) +
                       "\n"
                       "Listen 127.0.0.1\n"
                       "Timeout 30\n"
                       "LogLevel Info\n"
                       "MaxClients 20\n"
                       "Allow 127.0.0.1\n";
    // Without a user no BasicAuth line is written, and the proxy then asks for no credentials.
    if (!FOptions.User.empty()) conf += "BasicAuth " + FOptions.User + " " + FOptions.Password + "\n";
    if (FOptions.OnlyConnectPort != 0) conf += "ConnectPort " + std::to_string(FOptions.OnlyConnectPort) + "\n";
    FDir.Write("tinyproxy.conf", conf);
    // -d keeps tinyproxy in the foreground, so the process started here is the proxy itself.
    if (FDaemon.Start({kTinyProxy, "-d", "-c", FDir.Native("tinyproxy.conf")}, FDir.Native("tinyproxy.log"), FPort))
      return true;
    FFailure = FDaemon.Failure();
  }
  return false;
}

}  // namespace peers
