#pragma once
// TSocksBlockSocket: the client side of SOCKS 5 (with user/password authentication,
// RFC 1929) and SOCKS 4/4a on top of the blocking socket. The handshake is three steps
// (open, request, answer) that the TCP socket strings together for connect and bind.

#include <string>

#include "net/block_socket.h"
#include "platform/rtl/types.h"

namespace net {

enum TSocksType { ST_Socks5, ST_Socks4 };

class TSocksBlockSocket : public TBlockSocket {
  RTL_CLASS(TSocksBlockSocket, TBlockSocket)

 public:
  TSocksBlockSocket() = default;

  // Greeting and, when SocksUsername is set, user/password authentication (SOCKS 5);
  // SOCKS 4 has no greeting. True sets UsingSocks.
  bool SocksOpen();
  // Sends one request: Cmd 1 connects to IP:Port, 2 binds for it. True when no socket error.
  bool SocksRequest(Byte Cmd, const std::string& IP, const std::string& Port);
  // Reads one answer; true for the reply codes 0 (SOCKS 5) and 90 (SOCKS 4), whose
  // address becomes the response address.
  bool SocksResponse();

  const std::string& SocksIP() const { return FSocksIP; }
  void SetSocksIP(const std::string& Value) { FSocksIP = Value; }
  const std::string& SocksPort() const { return FSocksPort; }
  void SetSocksPort(const std::string& Value) { FSocksPort = Value; }
  Integer SocksTimeout() const { return FSocksTimeout; }
  void SetSocksTimeout(Integer Value) { FSocksTimeout = Value; }
  const std::string& SocksUsername() const { return FSocksUsername; }
  void SetSocksUsername(const std::string& Value) { FSocksUsername = Value; }
  const std::string& SocksPassword() const { return FSocksPassword; }
  void SetSocksPassword(const std::string& Value) { FSocksPassword = Value; }
  bool UsingSocks() const { return FUsingSocks; }
  bool SocksResolver() const { return FSocksResolver; }
  void SetSocksResolver(bool Value) { FSocksResolver = Value; }
  Integer SocksLastError() const { return FSocksLastError; }
  TSocksType SocksType() const { return FSocksType; }
  void SetSocksType(TSocksType Value) { FSocksType = Value; }

 protected:
  // The address part of a request for the current SOCKS version; empty (and nothing to
  // send) when a name or user id does not fit the protocol's one-byte length.
  std::string EncodeSocksAddress(const std::string& IP, const std::string& Port);
  // The address and port of an answer into the response fields; an answer too short for
  // its address type leaves the address empty and the port "0".
  void DecodeSocksAddress(const std::string& Value);

  std::string FSocksIP;
  std::string FSocksPort{"1080"};
  Integer FSocksTimeout = 60000;
  std::string FSocksUsername;
  std::string FSocksPassword;
  bool FUsingSocks = false;
  bool FSocksResolver = true;
  Integer FSocksLastError = 0;
  std::string FSocksResponseIP;
  std::string FSocksResponsePort;
  std::string FSocksLocalIP;
  std::string FSocksLocalPort;
  std::string FSocksRemoteIP;
  std::string FSocksRemotePort;
  TSocksType FSocksType = ST_Socks5;
};

}  // namespace net
