/*
 * Carries the classic socket calls out on POSIX descriptors. A typical wrapper makes the system
 * call, repeats it while signals interrupt it, and on failure stores the translated errno in a
 * per-thread variable that WSAGetLastError reads. The resolver wrappers differ: they return the
 * code itself and store it on success too. select gathers its three sets into one poll array and
 * then narrows each set to the ready handles. The TVarSin overloads only supply pointer and length
 * to the basic calls.
 */
#include "platform/sys/sockets.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

namespace sys {
namespace {

// Most calls leave this alone when they succeed, so it means something only right after a failure;
// the resolver wrappers overwrite it with 0 on success.
thread_local int LastSocketError = 0;

// Keeps the classic code of errno as the thread's last error; returns SOCKET_ERROR.
int Fail() {
  // errno must still be the failed call's own, so nothing that could change it may run between
  // that call and this line.
  LastSocketError = TranslateSocketError(errno);
  return SOCKET_ERROR;
}

// Results of 0 and above pass through unchanged, so byte counts survive; a negative one becomes
// SOCKET_ERROR with the error stored.
int Done(int Result) {
  if (Result < 0) return Fail();
  return Result;
}

// For calls that report failure as a negative result with errno set. Other errors come back with
// errno untouched, ready for Fail.
template <class Call>
auto RetryInterrupted(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
// Size must be at least 1, or Size - 1 wraps round.
void CopyText(char* Target, std::size_t Size, const char* Text) {
  std::strncpy(Target, Text, Size - 1);
  Target[Size - 1] = '\0';
}

}  // namespace

// The family field must be set before the record is used, since the length is chosen from it
// alone.
int SockAddrLength(const TVarSin& Sin) {
  switch (Sin.AddressFamily) {
    case AF_INET:
      return static_cast<int>(sizeof(sockaddr_in));
    case AF_INET6:
      return static_cast<int>(sizeof(sockaddr_in6));
    default:
      return 0;
  }
}

void FD_Zero(TFDSet& Set) { Set.fd_count = 0; }

// A 65th handle is dropped without an error; FD_IsSet can tell whether a handle got in.
void FD_Set(TSocket Socket, TFDSet& Set) {
  if (Set.fd_count < TFDSet::Capacity) Set.fd_array[Set.fd_count++] = Socket;
}

// After select the set holds just the ready handles, so the same search then answers whether a
// socket is ready.
bool FD_IsSet(TSocket Socket, const TFDSet& Set) {
  for (rtl::Cardinal i = 0; i < Set.fd_count; ++i)
    if (Set.fd_array[i] == Socket) return true;
  return false;
}

int WSAStartup(rtl::Word VersionRequired, TWSAData& WSData) {
  // TLS libraries write to the socket themselves, without MSG_NOSIGNAL; a peer that went
  // away must give an error code, not end the process.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // The disposition belongs to the whole process, and WSACleanup does not put the earlier one
  // back.
  sigaction(SIGPIPE, &ignore, nullptr);
  WSData = TWSAData{};
  // The lower of the two words is reported: 0x0101 stays 0x0101, while 0x0303 becomes 0x0202.
  WSData.wVersion = VersionRequired < WinsockLevel ? VersionRequired : WinsockLevel;
  WSData.wHighVersion = WinsockLevel;
  CopyText(WSData.szDescription, sizeof(WSData.szDescription), "POSIX sockets");
  CopyText(WSData.szSystemStatus, sizeof(WSData.szSystemStatus), "Running");
  WSData.iMaxSockets = 0xFFFF;
  WSData.iMaxUdpDg = 0xFFFF;
  return 0;
}

int WSACleanup() { return 0; }

int WSAGetLastError() { return LastSocketError; }

void WSASetLastError(int Error) { LastSocketError = Error; }

TSocket socket(int af, int type, int protocol) {
  // Setting close-on-exec in the call itself leaves no moment in which another thread could start
  // a program that inherits the socket.
  const TSocket s = ::socket(af, type | SOCK_CLOEXEC, protocol);
  // SOCKET_ERROR and INVALID_SOCKET are both -1, so Fail also serves the calls that return a
  // socket.
  if (s < 0) return Fail();
  return s;
}

int closesocket(TSocket s) {
  // close() is not retried on EINTR: the descriptor is gone either way on Linux.
  if (::close(s) < 0 && errno != EINTR) return Fail();
  return 0;
}

int shutdown(TSocket s, int how) { return Done(::shutdown(s, how)); }

int ioctlsocket(TSocket s, unsigned long cmd, rtl::Cardinal* argp) {
  if (cmd == static_cast<unsigned long>(FIONBIO)) {
    const int flags = ::fcntl(s, F_GETFL);
    if (flags < 0) return Fail();
    // Only the O_NONBLOCK bit changes; the other status flags are written back as read. A null
    // argp counts as 0 and makes the socket blocking.
    const int wanted = (argp != nullptr && *argp != 0) ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return Done(::fcntl(s, F_SETFL, wanted) < 0 ? -1 : 0);
  }
  // Other commands are treated as queries: the caller's value is not passed in, and *argp is
  // written only on success.
  int value = 0;
  if (::ioctl(s, cmd, &value) < 0) return Fail();
  if (argp != nullptr) *argp = static_cast<rtl::Cardinal>(value);
  return 0;
}

int bind(TSocket s, const sockaddr* name, int namelen) {
  return Done(::bind(s, name, static_cast<socklen_t>(namelen)));
}

int connect(TSocket s, const sockaddr* name, int namelen) {
  if (::connect(s, name, static_cast<socklen_t>(namelen)) == 0) return 0;
  if (errno != EINTR) return Fail();
  // An interrupted connect goes on in the background and must not be started twice: wait
  // for its outcome and report that, as an uninterrupted blocking connect would.
  pollfd fd{s, POLLOUT, 0};
  // The wait has no limit; a signal during it restarts the poll, not the connect.
  if (RetryInterrupted([&] { return ::poll(&fd, 1, -1); }) < 0) return Fail();
  int error = 0;
  socklen_t len = sizeof(error);
  if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) < 0) return Fail();
  if (error == 0) return 0;
  // SO_ERROR delivers the outcome in a variable and not in errno, so Fail would translate the
  // wrong number here.
  LastSocketError = TranslateSocketError(error);
  return SOCKET_ERROR;
}

int listen(TSocket s, int backlog) { return Done(::listen(s, backlog)); }

// On Linux the new socket does not inherit the listener's non-blocking mode; a caller that wants
// it must set it with FIONBIO.
TSocket accept(TSocket s, sockaddr* addr, int* addrlen) {
  socklen_t len = addrlen != nullptr ? static_cast<socklen_t>(*addrlen) : 0;
  const TSocket r =
      RetryInterrupted([&] { return ::accept4(s, addr, addrlen != nullptr ? &len : nullptr, SOCK_CLOEXEC); });
  if (r < 0) return Fail();
  if (addrlen != nullptr) *addrlen = static_cast<int>(len);
  return r;
}

// namelen must not be null: it gives the buffer size on entry and receives the address length, but
// only on success.
int getsockname(TSocket s, sockaddr* name, int* namelen) {
  socklen_t len = static_cast<socklen_t>(*namelen);
  if (::getsockname(s, name, &len) < 0) return Fail();
  *namelen = static_cast<int>(len);
  return 0;
}

int getpeername(TSocket s, sockaddr* name, int* namelen) {
  socklen_t len = static_cast<socklen_t>(*namelen);
  if (::getpeername(s, name, &len) < 0) return Fail();
  *namelen = static_cast<int>(len);
  return 0;
}

// optlen is read before the call, so it must not be null, and it keeps its value on failure.
int getsockopt(TSocket s, int level, int optname, void* optval, int* optlen) {
  socklen_t len = static_cast<socklen_t>(*optlen);
  if (::getsockopt(s, level, optname, optval, &len) < 0) return Fail();
  *optlen = static_cast<int>(len);
  return 0;
}

// The option data goes to the system as it is, so it needs the system's layout: SO_RCVTIMEO, for
// example, takes a timeval.
int setsockopt(TSocket s, int level, int optname, const void* optval, int optlen) {
  return Done(::setsockopt(s, level, optname, optval, static_cast<socklen_t>(optlen)));
}

// Retrying sends nothing twice: the system reports EINTR only when no byte was taken, and
// otherwise returns the partial count.
int send(TSocket s, const void* buf, int len, int flags) {
  return Done(static_cast<int>(
      RetryInterrupted([&] { return ::send(s, buf, static_cast<std::size_t>(len), flags | MSG_NOSIGNAL); })));
}

// A result of 0 is no error: on a stream socket it means the peer has closed its side.
int recv(TSocket s, void* buf, int len, int flags) {
  return Done(static_cast<int>(RetryInterrupted([&] { return ::recv(s, buf, static_cast<std::size_t>(len), flags); })));
}

int sendto(TSocket s, const void* buf, int len, int flags, const sockaddr* to, int tolen) {
  return Done(static_cast<int>(RetryInterrupted([&] {
    return ::sendto(s, buf, static_cast<std::size_t>(len), flags | MSG_NOSIGNAL, to, static_cast<socklen_t>(tolen));
  })));
}

// The sender's length goes through a local, so *fromlen changes only when a datagram was received.
int recvfrom(TSocket s, void* buf, int len, int flags, sockaddr* from, int* fromlen) {
  socklen_t flen = fromlen != nullptr ? static_cast<socklen_t>(*fromlen) : 0;
  const auto r = RetryInterrupted([&] {
    return ::recvfrom(s, buf, static_cast<std::size_t>(len), flags, from, fromlen != nullptr ? &flen : nullptr);
  });
  if (r < 0) return Fail();
  if (fromlen != nullptr) *fromlen = static_cast<int>(flen);
  return static_cast<int>(r);
}

// With read {5, 7} and write {5}, the poll array holds 5, 7, 5. If 7 is readable and 5 writable,
// the sets become {7} and {5} and the result is 2. A handle ready in two sets counts twice.
int select(int /*nfds*/, TFDSet* readfds, TFDSet* writefds, TFDSet* exceptfds, const timeval* timeout) {
  TFDSet* sets[3] = {readfds, writefds, exceptfds};
  constexpr short wanted[3] = {POLLIN, POLLOUT, POLLPRI};
  // Readiness that answers each kind of wait: a hang-up or an error lets a read see the
  // end (0 bytes or the error) and a pending connect report its outcome.
  constexpr short answers[3] = {POLLIN | POLLHUP | POLLERR, POLLOUT | POLLHUP | POLLERR, POLLPRI};
  pollfd fds[3 * TFDSet::Capacity];
  nfds_t count = 0;
  for (int k = 0; k < 3; ++k) {
    if (sets[k] == nullptr) continue;
    // The capacity check keeps a hand-set fd_count from running past the arrays. The loop that
    // reads the results must apply the same limit, or its index no longer matches these entries.
    for (rtl::Cardinal i = 0; i < sets[k]->fd_count && i < TFDSet::Capacity; ++i)
      fds[count++] = pollfd{sets[k]->fd_array[i], wanted[k], 0};
  }

  if (count == 0) {
    // Nothing to wait for is a caller's mistake, not a sleep.
    LastSocketError = WSAEINVAL;
    return SOCKET_ERROR;
  }

  using Clock = std::chrono::steady_clock;
  const bool unlimited = timeout == nullptr;
  // Microseconds are rounded up to whole milliseconds: 1 s and 1500 us give 1002 ms.
  const auto total =
      unlimited
          ? std::chrono::milliseconds(0)
          : std::chrono::milliseconds(static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000);
  // A fixed end on the steady clock means that a poll restarted after a signal waits only for the
  // time left, and changes of the system time have no effect.
  const auto deadline = Clock::now() + total;
  int r;
  for (;;) {
    int wait = -1;
    if (!unlimited) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // A negative value would make poll wait without limit, so a passed deadline becomes 0.
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    r = ::poll(fds, count, wait);
    if (r >= 0 || errno != EINTR) break;
  }
  if (r < 0) return Fail();

  int ready = 0;
  // Runs on across all three sets, in the order in which the entries were added.
  nfds_t at = 0;
  for (int k = 0; k < 3; ++k) {
    if (sets[k] == nullptr) continue;
    TFDSet& set = *sets[k];
    rtl::Cardinal kept = 0;
    const rtl::Cardinal n = set.fd_count < TFDSet::Capacity ? set.fd_count : TFDSet::Capacity;
    for (rtl::Cardinal i = 0; i < n; ++i, ++at) {
      // poll reports this flag unasked. Sets handled before this one are already narrowed, so
      // after a failure the caller must fill its sets again.
      if (fds[at].revents & POLLNVAL) {
        LastSocketError = WSAENOTSOCK;
        return SOCKET_ERROR;
      }
      // Ready handles move to the front in their old order; kept never passes i, so no unread
      // handle is overwritten.
      if (fds[at].revents & answers[k]) set.fd_array[kept++] = set.fd_array[i];
    }
    set.fd_count = kept;
    ready += static_cast<int>(kept);
  }
  return ready;
}

int gethostname(char* name, int namelen) { return Done(::gethostname(name, static_cast<std::size_t>(namelen))); }

int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res) {
  int r;
  do {
    r = ::getaddrinfo(node, service, hints, res);
  } while (r == EAI_SYSTEM && errno == EINTR);
  // errno matters only when r is EAI_SYSTEM. A result of 0 clears the thread's last error, and the
  // caller then releases the list with freeaddrinfo.
  LastSocketError = TranslateResolverError(r, errno);
  return LastSocketError;
}

// The null check lets callers release a list pointer that was never filled.
void freeaddrinfo(addrinfo* ai) {
  if (ai != nullptr) ::freeaddrinfo(ai);
}

int getnameinfo(const sockaddr* sa, int salen, char* host, int hostlen, char* serv, int servlen, int flags) {
  int r;
  do {
    r = ::getnameinfo(sa, static_cast<socklen_t>(salen), host, static_cast<socklen_t>(hostlen), serv,
                      static_cast<socklen_t>(servlen), flags);
  } while (r == EAI_SYSTEM && errno == EINTR);
  // As in getaddrinfo, the code is both stored and returned, so callers compare the result with 0,
  // not with SOCKET_ERROR.
  LastSocketError = TranslateResolverError(r, errno);
  return LastSocketError;
}

int bind(TSocket s, const TVarSin& addr) {
  return bind(s, reinterpret_cast<const sockaddr*>(&addr), SockAddrLength(addr));
}

int connect(TSocket s, const TVarSin& addr) {
  return connect(s, reinterpret_cast<const sockaddr*>(&addr), SockAddrLength(addr));
}

int getsockname(TSocket s, TVarSin& addr) {
  // An IPv4 address fills only 16 of the 28 bytes; zeroing first leaves the rest defined.
  std::memset(&addr, 0, sizeof(addr));
  int len = sizeof(addr);
  return getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
}

int getpeername(TSocket s, TVarSin& addr) {
  std::memset(&addr, 0, sizeof(addr));
  int len = sizeof(addr);
  return getpeername(s, reinterpret_cast<sockaddr*>(&addr), &len);
}

// The length is not handed back; SockAddrLength derives it again from the family in the record.
TSocket accept(TSocket s, TVarSin& addr) {
  int len = sizeof(addr);
  return accept(s, reinterpret_cast<sockaddr*>(&addr), &len);
}

int sendto(TSocket s, const void* buf, int len, int flags, const TVarSin& to) {
  return sendto(s, buf, len, flags, reinterpret_cast<const sockaddr*>(&to), SockAddrLength(to));
}

int recvfrom(TSocket s, void* buf, int len, int flags, TVarSin& from) {
  int flen = sizeof(from);
  return recvfrom(s, buf, len, flags, reinterpret_cast<sockaddr*>(&from), &flen);
}

std::string GetHostName() {
  char name[255] = {};
  // One byte less than the buffer is offered, so the last byte stays free for the terminator.
  if (gethostname(name, sizeof(name) - 1) != 0) return std::string();
  name[sizeof(name) - 1] = '\0';
  return std::string(name);
}

}  // namespace sys
