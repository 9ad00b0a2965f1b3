#pragma once
// The classic socket API over POSIX sockets. The network code is written against the
// classic calls and their error codes (10035 would block, 10054 reset, 10060 timed out,
// 10061 refused, 11001 host not found...), so every wrapper here translates errno into
// those codes and keeps it as the calling thread's last socket error. Waits use poll(),
// not select(), so descriptors above 1023 work; sends never raise SIGPIPE; EINTR is
// retried inside the wrappers. Option levels, option names and address families are the
// system's own (SOL_SOCKET, SO_RCVBUF, AF_INET6...): callers use the symbols, never the
// classic platform's numbers.

#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cstdint>
#include <string>

#include "platform/rtl/types.h"

namespace sys {

using TSocket = int;
inline constexpr TSocket INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

// The socket API version the network layer asks for at start-up: 2.2.
inline constexpr rtl::Word WinsockLevel = 0x0202;

// shutdown() directions.
inline constexpr int SD_RECEIVE = 0;
inline constexpr int SD_SEND = 1;
inline constexpr int SD_BOTH = 2;

// The classic error codes.
inline constexpr int WSABASEERR = 10000;
inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEBADF = 10009;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEFAULT = 10014;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEINPROGRESS = 10036;
inline constexpr int WSAEALREADY = 10037;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEDESTADDRREQ = 10039;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEPROTOTYPE = 10041;
inline constexpr int WSAENOPROTOOPT = 10042;
inline constexpr int WSAEPROTONOSUPPORT = 10043;
inline constexpr int WSAESOCKTNOSUPPORT = 10044;
inline constexpr int WSAEOPNOTSUPP = 10045;
inline constexpr int WSAEPFNOSUPPORT = 10046;
inline constexpr int WSAEAFNOSUPPORT = 10047;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETDOWN = 10050;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAENETRESET = 10052;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOBUFS = 10055;
inline constexpr int WSAEISCONN = 10056;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAESHUTDOWN = 10058;
inline constexpr int WSAETOOMANYREFS = 10059;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAELOOP = 10062;
inline constexpr int WSAENAMETOOLONG = 10063;
inline constexpr int WSAEHOSTDOWN = 10064;
inline constexpr int WSAEHOSTUNREACH = 10065;
inline constexpr int WSAENOTEMPTY = 10066;
inline constexpr int WSAEPROCLIM = 10067;
inline constexpr int WSAEUSERS = 10068;
inline constexpr int WSAEDQUOT = 10069;
inline constexpr int WSAESTALE = 10070;
inline constexpr int WSAEREMOTE = 10071;
inline constexpr int WSASYSNOTREADY = 10091;
inline constexpr int WSAVERNOTSUPPORTED = 10092;
inline constexpr int WSANOTINITIALISED = 10093;
inline constexpr int WSAEDISCON = 10101;
inline constexpr int WSATYPE_NOT_FOUND = 10109;
inline constexpr int WSAHOST_NOT_FOUND = 11001;
inline constexpr int WSATRY_AGAIN = 11002;
inline constexpr int WSANO_RECOVERY = 11003;
inline constexpr int WSANO_DATA = 11004;
// The resolver's "out of memory".
inline constexpr int WSA_NOT_ENOUGH_MEMORY = 8;

// errno as the classic code; a value with no classic counterpart keeps its number.
int TranslateSocketError(int ErrorNumber);
// A getaddrinfo/getnameinfo result (EAI_*) as the classic code; EAI_SYSTEM takes
// SystemError (errno) through TranslateSocketError. 0 stays 0.
int TranslateResolverError(int ResolverError, int SystemError);

// The start-up record the classic API fills.
struct TWSAData {
  rtl::Word wVersion = 0;
  rtl::Word wHighVersion = 0;
  char szDescription[257] = {};
  char szSystemStatus[129] = {};
  rtl::Word iMaxSockets = 0;
  rtl::Word iMaxUdpDg = 0;
};

// A socket address record of 28 bytes: IPv4 (16 bytes used) or IPv6, with the family
// readable through either view.
union TVarSin {
  sockaddr_in6 sin6;
  sockaddr_in sin;
  sa_family_t AddressFamily;
};
static_assert(sizeof(TVarSin) == 28);

// 16 for an IPv4 record, 28 for IPv6, else 0.
int SockAddrLength(const TVarSin& Sin);

// A small set of sockets waited on together: up to 64 handles.
struct TFDSet {
  static constexpr rtl::Cardinal Capacity = 64;
  rtl::Cardinal fd_count = 0;
  TSocket fd_array[Capacity] = {};
};

// The descriptor-set operations (the classic macro names belong to the system headers):
// empty the set; append a handle while there is room (no duplicate check); ask
// whether a handle is in the set.
void FD_Zero(TFDSet& Set);
void FD_Set(TSocket Socket, TFDSet& Set);
bool FD_IsSet(TSocket Socket, const TFDSet& Set);

// Start-up and clean-up: nothing to start on POSIX, but start-up reports version 2.2 and
// sets SIGPIPE to be ignored, since TLS libraries write to sockets without MSG_NOSIGNAL.
int WSAStartup(rtl::Word VersionRequired, TWSAData& WSData);
int WSACleanup();
// The calling thread's last socket error as a classic code.
int WSAGetLastError();
void WSASetLastError(int Error);

// The calls themselves, in their classic shapes: SOCKET_ERROR (or INVALID_SOCKET) on
// failure with the error kept for WSAGetLastError. Sockets are created close-on-exec.
TSocket socket(int af, int type, int protocol);
int closesocket(TSocket s);
int shutdown(TSocket s, int how);
// FIONREAD (bytes waiting) and FIONBIO (non-blocking on/off).
int ioctlsocket(TSocket s, unsigned long cmd, rtl::Cardinal* argp);
int bind(TSocket s, const sockaddr* name, int namelen);
int connect(TSocket s, const sockaddr* name, int namelen);
int listen(TSocket s, int backlog);
TSocket accept(TSocket s, sockaddr* addr, int* addrlen);
int getsockname(TSocket s, sockaddr* name, int* namelen);
int getpeername(TSocket s, sockaddr* name, int* namelen);
int getsockopt(TSocket s, int level, int optname, void* optval, int* optlen);
int setsockopt(TSocket s, int level, int optname, const void* optval, int optlen);
// One send call with MSG_NOSIGNAL; it may send less than len, as the classic call may.
int send(TSocket s, const void* buf, int len, int flags);
int recv(TSocket s, void* buf, int len, int flags);
int sendto(TSocket s, const void* buf, int len, int flags, const sockaddr* to, int tolen);
int recvfrom(TSocket s, void* buf, int len, int flags, sockaddr* from, int* fromlen);
// select() over poll(): nfds is ignored; each set is rewritten to the handles that are
// ready; the result is the total count, 0 on time-out. A null timeout waits without
// limit. A hang-up or error condition counts as readable and writable, so a closed peer
// reads 0 bytes and a failed connect shows as writable. A handle that is not open fails
// the call with WSAENOTSOCK; no handle at all fails it with WSAEINVAL.
int select(int nfds, TFDSet* readfds, TFDSet* writefds, TFDSet* exceptfds, const timeval* timeout);
int gethostname(char* name, int namelen);
// The resolver: results are classic codes (0, 11001..11004, ...), also kept as the
// thread's last error.
int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res);
void freeaddrinfo(addrinfo* ai);
int getnameinfo(const sockaddr* sa, int salen, char* host, int hostlen, char* serv, int servlen, int flags);

// The same calls over a TVarSin, with the record lengths supplied: bind, connect and
// sendto pass SockAddrLength; the name queries zero the record first; accept and
// recvfrom offer the whole 28-byte record.
int bind(TSocket s, const TVarSin& addr);
int connect(TSocket s, const TVarSin& addr);
int getsockname(TSocket s, TVarSin& addr);
int getpeername(TSocket s, TVarSin& addr);
TSocket accept(TSocket s, TVarSin& addr);
int sendto(TSocket s, const void* buf, int len, int flags, const TVarSin& to);
int recvfrom(TSocket s, void* buf, int len, int flags, TVarSin& from);
// The host name, read through a 255-byte buffer; empty when it cannot be read.
std::string GetHostName();

// The socket library binding. Nothing is loaded on POSIX, but the reference count and
// its lock behave as the classic binding does: the first successful load counts 1, each
// further load adds one without reloading, and the library is "released" when the count
// drops back to 0. Stack names the library ("ws2_32.dll" when empty).
bool LoadSocketLibrary(const rtl::String& Stack);
// Drops one reference (never below 0). Always true.
bool UnloadSocketLibrary();
rtl::Integer SocketLibraryRefCount();
// Whether the library is "loaded" (the count is above 0).
bool SocketLibraryLoaded();

// Test seam: while set, loading the library fails (a load while the count is above 0
// still only counts). Returns the previous setting.
bool SetSocketLibraryLoadFailure(bool Fail);

}  // namespace sys
