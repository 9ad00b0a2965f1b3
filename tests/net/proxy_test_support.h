#pragma once
// Small helpers shared by the SOCKS, tunnel and TLS plug-in tests: byte strings written
// as lists of numbers, readable hex dumps for failure messages, and a loopback echo server
// to reach through the proxies.

#include <cstdio>
#include <initializer_list>
#include <string>

#include "net/block_socket.h"
#include "tests/peers/net/scripted_server.h"

namespace proxytest {

inline std::string Bytes(std::initializer_list<int> Values) {
  std::string result;
  for (int v : Values) result += static_cast<char>(v);
  return result;
}

// "05 01 00 ..." so a wrong byte shows where it is.
inline std::string Hex(const std::string& Value) {
  std::string result;
  char digits[4];
  for (unsigned char c : Value) {
    std::snprintf(digits, sizeof(digits), "%02x ", c);
    result += digits;
  }
  if (!result.empty()) result.pop_back();
  return result;
}

inline std::string PortBE(int Port) { return Bytes({(Port >> 8) & 0xFF, Port & 0xFF}); }

// Sends back every packet it reads, connection after connection, until the client closes.
inline peers::ScriptedServer::Script EchoScript() {
  return [](peers::ScriptedConnection& Connection) {
    net::TBlockSocket& sock = Connection.Sock();
    while (true) {
      const std::string packet = sock.RecvPacket(peers::ScriptedServer::kReadTimeout);
      if (sock.LastError() != 0) return;
      sock.SendString(packet);
    }
  };
}

}  // namespace proxytest
