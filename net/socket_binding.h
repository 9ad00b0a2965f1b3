#pragma once
// The socket layer's binding: starting and stopping the socket library for the process,
// filling and reading socket address records through the resolver, and the lookups of
// host addresses, service ports and address names. The calls themselves are the classic
// API of platform/sys/sockets.h.

#include <string>

#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"
#include "platform/sys/sockets.h"

namespace net {

using sys::TFDSet;
using sys::TSocket;
using sys::TVarSin;
using sys::TWSAData;

// The library the socket layer loads at start.
inline constexpr char16_t DLLStackName[] = u"ws2_32.dll";

// Loads the socket library and starts it (version 2.2) into the process-wide start-up
// record. Raises ENetSockError "Error loading Socket interface (ws2_32.dll)!" (ErrorCode 0,
// ErrorMessage the same text) when the library cannot be loaded.
void StartSocketLayer();
// Cleans up and unloads; never raises.
void StopSocketLayer();
// A copy of the process-wide start-up record.
TWSAData SocketLayerWSAData();

// 16 for IPv4, 28 for IPv6, else 0.
using sys::SockAddrLength;
// Whether the modern resolver (getaddrinfo) serves Family: always, on POSIX.
bool UsesAddrInfoApi(rtl::Integer Family);

// Fills Sin for IP and Port. Family 0 (AF_UNSPEC) tries IPv4 then IPv6 (PreferIP4) or the
// reverse; "0.0.0.0"/"::0" ask for the wildcard address, "127.0.0.1"/"::1" the loopback.
// Result 0, or the resolver's classic error code (11001...).
rtl::Integer ResolveSockAddr(TVarSin& Sin, const std::string& IP, const std::string& Port, rtl::Integer Family,
                             rtl::Integer SockProtocol, rtl::Integer SockType, bool PreferIP4);
// The numeric address text; empty when it cannot be formed.
std::string SockAddrText(const TVarSin& Sin);
// The port in host order.
rtl::Integer SockAddrPort(const TVarSin& Sin);
// Every numeric address of Name for the family (IPv4 results skipped for AF_INET6 and IPv6
// results for AF_INET); "0.0.0.0" when there is none. IPList is emptied first.
void ResolveHostAddresses(const std::string& Name, rtl::Integer Family, rtl::Integer SockProtocol,
                          rtl::Integer SockType, rtl::TStrings* IPList);
// The port of a service name or number; 0 when unknown.
rtl::Word ResolveServicePort(const std::string& Port, rtl::Integer Family, rtl::Integer SockProtocol,
                             rtl::Integer SockType);
// The name of an address; IP itself when it has none.
std::string ResolveAddressName(const std::string& IP, rtl::Integer Family, rtl::Integer SockProtocol,
                               rtl::Integer SockType);

}  // namespace net
