/*
 * Speaks the client side of SOCKS 4, 4a and 5 over a block socket. SocksOpen comes first and
 * negotiates the login for SOCKS 5; SocksRequest then sends a command with its target, and
 * SocksResponse reads the answer. EncodeSocksAddress builds the address part of the request, and
 * DecodeSocksAddress fills the response fields from the reply. Replies are requested in exact
 * pieces, because reading further would take bytes that belong to whatever follows the handshake.
 */
#include "net/socks_socket.h"

#include "net/address_text.h"
#include "net/helpers.h"

namespace net {

namespace {

constexpr Byte kSocks5 = 0x05;
constexpr Byte kSocks4 = 0x04;
constexpr Byte kAddrIPv4 = 0x01;
constexpr Byte kAddrName = 0x03;
constexpr Byte kAddrIPv6 = 0x04;
// Fields of the handshake carry their length in one byte.
constexpr std::size_t kMaxField = 255;

// The cast matters where char is signed: 0x90 would otherwise become -112 and spoil comparisons,
// lengths and ports.
Byte At(const std::string& Value, std::size_t Index) { return static_cast<Byte>(Value[Index]); }

// The high byte comes first: 0x1F, 0x90 gives (31 << 8) | 144 = 8080.
std::string PortText(const std::string& Value, std::size_t Index) {
  return std::to_string((static_cast<unsigned>(At(Value, Index)) << 8) | At(Value, Index + 1));
}

std::string DottedText(const std::string& Value, std::size_t Index) {
  std::string result;
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0) result += '.';
    result += std::to_string(At(Value, Index + i));
  }
  return result;
}

std::string Bytes(const auto& Value) { return std::string(Value.begin(), Value.end()); }

}  // namespace

bool TSocksBlockSocket::SocksOpen() {
  FUsingSocks = false;
  // SOCKS 4 has no login exchange; its user name travels inside the request.
  if (FSocksType != ST_Socks5) {
    FUsingSocks = true;
    return true;
  }
  // A credential longer than its length byte cannot be sent as it is; cutting it would
  // authenticate someone else, so the handshake fails instead.
  if (FSocksUsername.size() > kMaxField || FSocksPassword.size() > kMaxField) return false;
  // The explicit lengths keep the zero bytes, at which a plain C string would end. Without a user
  // name only method 0 (no login) is offered; with one, method 2 (name and password) is offered as
  // well.
  if (FSocksUsername.empty())
    SendString(std::string("\x05\x01\x00", 3));
  else
    SendString(std::string("\x05\x02\x02\x00", 4));
  if (FLastError != 0) return false;
  std::string answer = RecvBufferStr(2, FSocksTimeout);
  if (answer.size() < 2 || At(answer, 0) != kSocks5) return false;
  switch (At(answer, 1)) {
    case 0x00:
      break;
    case 0x02: {
      std::string auth;
      // Three fixed bytes, the version and two lengths, join the credentials: "bob" with "xy"
      // makes 3 + 3 + 2 = 8 bytes.
      auth.reserve(3 + FSocksUsername.size() + FSocksPassword.size());
      auth += '\x01';
      auth += static_cast<char>(FSocksUsername.size());
      auth += FSocksUsername;
      auth += static_cast<char>(FSocksPassword.size());
      auth += FSocksPassword;
      SendString(auth);
      if (FLastError != 0) return false;
      answer = RecvBufferStr(2, FSocksTimeout);
      if (answer.size() < 2 || At(answer, 1) != 0x00) return false;
      break;
    }
    default:
      return false;
  }
  FUsingSocks = true;
  return true;
}

bool TSocksBlockSocket::SocksRequest(Byte Cmd, const std::string& IP, const std::string& Port) {
  const std::string address = EncodeSocksAddress(IP, Port);
  // An empty address signals a field too long for the protocol; nothing has been sent at that
  // point.
  if (address.empty()) return false;
  std::string request;
  if (FSocksType == ST_Socks4) {
    request += static_cast<char>(kSocks4);
    request += static_cast<char>(Cmd);
  } else {
    request += static_cast<char>(kSocks5);
    request += static_cast<char>(Cmd);
    request += '\x00';
  }
  request += address;
  SendString(request);
  return FLastError == 0;
}

bool TSocksBlockSocket::SocksResponse() {
  FSocksResponseIP.clear();
  FSocksResponsePort.clear();
  // Stays -1 when the exchange fails before a reply code is taken. After a refusal it holds the
  // server's own code.
  FSocksLastError = -1;
  std::string answer;
  if (FSocksType == ST_Socks4) {
    answer = RecvBufferStr(8, FSocksTimeout);
    if (FLastError != 0 || answer.size() < 8 || At(answer, 0) != 0x00) return false;
  } else {
    answer = RecvBufferStr(4, FSocksTimeout);
    if (FLastError != 0 || answer.size() < 4 || At(answer, 0) != kSocks5) return false;
    switch (At(answer, 3)) {
      case kAddrIPv4:
        answer += RecvBufferStr(4, FSocksTimeout);
        break;
      case kAddrName: {
        const std::string length = RecvBufferStr(1, FSocksTimeout);
        if (FLastError != 0 || length.empty()) return false;
        // The length byte is kept in answer because DecodeSocksAddress expects it at index 4.
        answer += length;
        answer += RecvBufferStr(At(length, 0), FSocksTimeout);
        break;
      }
      case kAddrIPv6:
        answer += RecvBufferStr(16, FSocksTimeout);
        break;
      default:
        return false;
    }
    if (FLastError != 0) return false;
    answer += RecvBufferStr(2, FSocksTimeout);
    if (FLastError != 0) return false;
  }
  FSocksLastError = At(answer, 1);
  // Success is 0 in SOCKS 5 and 90 in SOCKS 4.
  if (FSocksLastError != 0 && FSocksLastError != 90) return false;
  DecodeSocksAddress(answer);
  return true;
}

std::string TSocksBlockSocket::EncodeSocksAddress(const std::string& IP, const std::string& Port) {
  const std::string port = PackWordBE(ResolvePort(Port));
  // With FSocksResolver set, the name goes to the proxy unresolved; otherwise it is resolved
  // locally first.
  const std::string host = FSocksResolver ? IP : ResolveName(IP);
  std::string result;
  if (FSocksType == ST_Socks4) {
    if (FSocksUsername.size() > kMaxField) return {};
    // SOCKS 4 puts the port ahead of the address, SOCKS 5 after it.
    result = port;
    if (IsIPv4Text(host)) {
      result += Bytes(IPv4ToBytes(host));
      result += FSocksUsername;
      result += '\x00';
    } else {
      // SOCKS 4a: the invalid address 0.0.0.1 says "the name follows".
      result += std::string("\x00\x00\x00\x01", 4);
      result += FSocksUsername;
      result += '\x00';
      result += host;
      result += '\x00';
    }
    return result;
  }
  if (IsIPv4Text(host)) {
    result += static_cast<char>(kAddrIPv4);
    result += Bytes(IPv4ToBytes(host));
  } else if (IsIPv6Text(host)) {
    result += static_cast<char>(kAddrIPv6);
    result += Bytes(IPv6TextToBytes(host));
  } else {
    if (host.size() > kMaxField) return {};
    result += static_cast<char>(kAddrName);
    result += static_cast<char>(host.size());
    result += host;
  }
  result += port;
  return result;
}

void TSocksBlockSocket::DecodeSocksAddress(const std::string& Value) {
  FSocksResponsePort = "0";
  FSocksResponseIP.clear();
  if (FSocksType == ST_Socks4) {
    if (Value.size() < 8) return;
    FSocksResponsePort = PortText(Value, 2);
    FSocksResponseIP = DottedText(Value, 4);
    return;
  }
  if (Value.size() < 4) return;
  switch (At(Value, 3)) {
    case kAddrIPv4:
      if (Value.size() < 10) return;
      FSocksResponseIP = DottedText(Value, 4);
      FSocksResponsePort = PortText(Value, 8);
      break;
    case kAddrName: {
      if (Value.size() < 5) return;
      const std::size_t length = At(Value, 4);
      // Four header bytes, the length byte, the name and two port bytes: an 11-character name
      // needs 18 bytes, with the port at index 16.
      if (Value.size() < length + 7) return;
      FSocksResponseIP = Value.substr(5, length);
      FSocksResponsePort = PortText(Value, 5 + length);
      break;
    }
    case kAddrIPv6: {
      // 4 header, 16 address and 2 port bytes make 22, which puts the port at index 20.
      if (Value.size() < 22) return;
      TIPv6Bytes bytes{};
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = At(Value, 4 + i);
      FSocksResponseIP = IPv6BytesToText(bytes);
      FSocksResponsePort = PortText(Value, 20);
      break;
    }
    default:
      break;
  }
}

}  // namespace net
