/*
 * Starts and stops the socket library, and converts names, ports and addresses to socket records
 * and back through getaddrinfo and getnameinfo. Each lookup builds its hints with MakeHints, calls
 * the resolver, copies out what it needs and then frees the result list, so nothing returned
 * points into resolver memory. The start-up record is the one piece of state kept here between
 * calls, and it has its own mutex. The library is loaded by StartSocketLayer and unloaded by
 * StopSocketLayer, so lookups belong between the two.
 */
#include "net/socket_binding.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "net/net_sock_error.h"
#include "platform/rtl/utf.h"

namespace net {

using rtl::Integer;

namespace {

struct TLayerState {
  std::mutex Lock;
  TWSAData Data;
};

// A function-local static is built on first use, and C++ makes that thread-safe, so the record
// exists even if another static object starts the layer early.
TLayerState& LayerState() {
  static TLayerState state;
  return state;
}

const char* ServiceOrNull(const std::string& Port) { return Port.empty() ? nullptr : Port.c_str(); }

// One getaddrinfo call for IP and Port; the first result goes to Sin (zeroed first).
Integer LookupAddr(const std::string& IP, const std::string& Port, addrinfo Hints, TVarSin& Sin) {
  std::memset(&Sin, 0, sizeof(Sin));
  const char* node = IP.c_str();
  if (Hints.ai_socktype == SOCK_RAW) {
    // A raw socket has no service: only the address is wanted.
    Hints.ai_socktype = 0;
    Hints.ai_protocol = 0;
    addrinfo* list = nullptr;
    const Integer r = sys::getaddrinfo(node, nullptr, &Hints, &list);
    if (r == 0 && list != nullptr)
      std::memcpy(&Sin, list->ai_addr, std::min<std::size_t>(list->ai_addrlen, sizeof(Sin)));
    sys::freeaddrinfo(list);
    return r;
  }
  if (IP == "0.0.0.0" || IP == "::0") {
    Hints.ai_flags |= AI_PASSIVE;
    node = nullptr;
  } else if (IP == "127.0.0.1" || IP == "::1") {
    node = nullptr;
  }
  addrinfo* list = nullptr;
  const Integer r = sys::getaddrinfo(node, ServiceOrNull(Port), &Hints, &list);
  if (r == 0 && list != nullptr) std::memcpy(&Sin, list->ai_addr, std::min<std::size_t>(list->ai_addrlen, sizeof(Sin)));
  sys::freeaddrinfo(list);
  return r;
}

// The braces zero the remaining fields, as getaddrinfo requires of a hints record.
addrinfo MakeHints(Integer Family, Integer SockProtocol, Integer SockType) {
  addrinfo hints{};
  hints.ai_family = Family;
  hints.ai_socktype = SockType;
  hints.ai_protocol = SockProtocol;
  return hints;
}

// The numeric flags make this pure formatting, with no name lookup.
std::string NumericText(const sockaddr* Addr, socklen_t Length) {
  char host[1025] = {};
  char serv[32] = {};
  if (sys::getnameinfo(Addr, static_cast<int>(Length), host, sizeof(host), serv, sizeof(serv),
                       NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return std::string();
  return std::string(host);
}

}  // namespace

void StartSocketLayer() {
  if (!sys::LoadSocketLibrary(DLLStackName)) {
    const rtl::String text = u"Error loading Socket interface (" + rtl::String(DLLStackName) + u")!";
    throw ENetSockError(text, 0, text);
  }
  TLayerState& state = LayerState();
  // Keeps SocketLayerWSAData from copying the record while it is being filled.
  std::lock_guard<std::mutex> guard(state.Lock);
  sys::WSAStartup(sys::WinsockLevel, state.Data);
}

void StopSocketLayer() {
  sys::WSACleanup();
  sys::UnloadSocketLibrary();
}

TWSAData SocketLayerWSAData() {
  TLayerState& state = LayerState();
  std::lock_guard<std::mutex> guard(state.Lock);
  return state.Data;
}

bool UsesAddrInfoApi(Integer /*Family*/) { return true; }

Integer ResolveSockAddr(TVarSin& Sin, const std::string& IP, const std::string& Port, Integer Family,
                        Integer SockProtocol, Integer SockType, bool PreferIP4) {
  std::memset(&Sin, 0, sizeof(Sin));
  addrinfo first = MakeHints(Family, SockProtocol, SockType);
  addrinfo second = first;
  bool two_passes = false;
  // Two explicit passes fix the family order instead of leaving it to the resolver. With
  // PreferIP4, a host that has only an IPv6 address fails the AF_INET pass and is found by the
  // AF_INET6 one.
  if (Family == AF_UNSPEC) {
    first.ai_family = PreferIP4 ? AF_INET : AF_INET6;
    second.ai_family = PreferIP4 ? AF_INET6 : AF_INET;
    two_passes = true;
  }
  Integer r = LookupAddr(IP, Port, first, Sin);
  if (r != 0 && two_passes) {
    // The second pass fills a separate record, copied to Sin on success alone. If both passes
    // fail, Sin stays zeroed and the code returned is the second one's.
    TVarSin other;
    r = LookupAddr(IP, Port, second, other);
    if (r == 0) Sin = other;
  }
  return r;
}

std::string SockAddrText(const TVarSin& Sin) {
  return NumericText(reinterpret_cast<const sockaddr*>(&Sin), static_cast<socklen_t>(SockAddrLength(Sin)));
}

// The port sits at the same offset in IPv4 and IPv6 records, so reading it through sin serves
// both.
Integer SockAddrPort(const TVarSin& Sin) { return ntohs(Sin.sin.sin_port); }

void ResolveHostAddresses(const std::string& Name, Integer Family, Integer SockProtocol, Integer SockType,
                          rtl::TStrings* IPList) {
  IPList->Clear();
  addrinfo hints = MakeHints(Family, SockProtocol, SockType);
  addrinfo* list = nullptr;
  if (sys::getaddrinfo(Name.c_str(), nullptr, &hints, &list) == 0) {
    for (addrinfo* ai = list; ai != nullptr; ai = ai->ai_next) {
      if (Family == AF_INET6 && ai->ai_family == AF_INET) continue;
      if (Family == AF_INET && ai->ai_family == AF_INET6) continue;
      const rtl::String text = rtl::Utf8ToString(NumericText(ai->ai_addr, ai->ai_addrlen));
      // Without a socket type the resolver answers each address once per type; the list
      // is of addresses, so each appears once.
      if (!text.empty() && IPList->IndexOf(text) < 0) IPList->Add(text);
    }
  }
  sys::freeaddrinfo(list);
  // The list is never left empty, so callers must recognise this entry as "no result".
  if (IPList->Count() == 0) IPList->Add(u"0.0.0.0");
}

rtl::Word ResolveServicePort(const std::string& Port, Integer Family, Integer SockProtocol, Integer SockType) {
  addrinfo hints = MakeHints(Family, SockProtocol, SockType);
  hints.ai_flags = AI_PASSIVE;
  addrinfo* list = nullptr;
  rtl::Word result = 0;
  if (sys::getaddrinfo(nullptr, ServiceOrNull(Port), &hints, &list) == 0 && list != nullptr) {
    TVarSin sin;
    std::memset(&sin, 0, sizeof(sin));
    std::memcpy(&sin, list->ai_addr, std::min<std::size_t>(list->ai_addrlen, sizeof(sin)));
    result = static_cast<rtl::Word>(SockAddrPort(sin));
  }
  sys::freeaddrinfo(list);
  return result;
}

std::string ResolveAddressName(const std::string& IP, Integer Family, Integer SockProtocol, Integer SockType) {
  std::string result = IP;
  addrinfo hints = MakeHints(Family, SockProtocol, SockType);
  addrinfo* list = nullptr;
  if (sys::getaddrinfo(IP.c_str(), nullptr, &hints, &list) == 0 && list != nullptr) {
    char host[1025] = {};
    // NI_NAMEREQD makes the call fail when no name is found instead of giving numeric text, and
    // result then still holds IP.
    if (sys::getnameinfo(list->ai_addr, static_cast<int>(list->ai_addrlen), host, sizeof(host), nullptr, 0,
                         NI_NAMEREQD) == 0)
      result = host;
  }
  sys::freeaddrinfo(list);
  return result;
}

}  // namespace net
