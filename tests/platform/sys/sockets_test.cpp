/*
 * Checks a Winsock-style interface laid over the platform's own sockets: error codes, handle sets,
 * select, the basic calls and the load counter of the socket library. Most socket tests work on a
 * connected local pair, and those that need addresses use a loopback listener, so no outside
 * network is involved. Calls report failure by their return value and leave the code for
 * WSAGetLastError, which has to be read before another socket call can replace it.
 */
#include "platform/sys/sockets.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// Two connected stream sockets; both ends closed at the end of the test.
struct SocketPair {
  // ASSERT macros cannot be used in a constructor, so a failure is only recorded here.
  SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0); }
  ~SocketPair() {
    for (int f : fd)
      if (f >= 0) ::close(f);
  }
  void Close(int i) {
    ::close(fd[i]);
    // Marks the end as closed so that the destructor does not close the number again; by then it
    // could belong to another descriptor.
    fd[i] = -1;
  }
  int fd[2] = {-1, -1};
};

// A listening IPv4 TCP socket on an ephemeral loopback port.
struct Listener {
  // The port stays 0, which lets the kernel choose a free one. getsockname then fetches the real
  // port into addr for clients to connect to.
  Listener() {
    s = sys::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sys::TVarSin sin{};
    sin.sin.sin_family = AF_INET;
    sin.sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(sys::bind(s, sin), 0);
    EXPECT_EQ(sys::listen(s, 4), 0);
    EXPECT_EQ(sys::getsockname(s, addr), 0);
  }
  ~Listener() {
    if (s >= 0) sys::closesocket(s);
  }
  sys::TSocket s;
  sys::TVarSin addr{};
};

// Errors with a Winsock counterpart get its number, as EAGAIN gives 10035. EPIPE and ENOENT have
// none in this mapping and pass through unchanged.
TEST(SocketErrorsTest, ErrnoMapsToTheClassicCodesAndUnknownKeepsItsNumber) {
  const struct {
    int errnum;
    int code;
  } cases[] = {
      {0, 0},
      {EINTR, 10004},
      {EBADF, 10009},
      {EINVAL, 10022},
      {EAGAIN, 10035},
      {EINPROGRESS, 10036},
      {ENOTSOCK, 10038},
      {EADDRINUSE, 10048},
      {ECONNABORTED, 10053},
      {ECONNRESET, 10054},
      {ENOBUFS, 10055},
      {ENOTCONN, 10057},
      {ETIMEDOUT, 10060},
      {ECONNREFUSED, 10061},
      {EHOSTUNREACH, 10065},
      {EPIPE, EPIPE},
      {ENOENT, ENOENT},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::TranslateSocketError(c.errnum), c.code) << c.errnum;
}

TEST(SocketErrorsTest, ResolverErrorsMapToTheHostLookupCodes) {
  EXPECT_EQ(sys::TranslateResolverError(0, 0), 0);
  EXPECT_EQ(sys::TranslateResolverError(EAI_NONAME, 0), 11001);
  EXPECT_EQ(sys::TranslateResolverError(EAI_AGAIN, 0), 11002);
  EXPECT_EQ(sys::TranslateResolverError(EAI_FAIL, 0), 11003);
  EXPECT_EQ(sys::TranslateResolverError(EAI_NODATA, 0), 11004);
  // EAI_SYSTEM says that the cause is in errno, so the second argument goes through the socket
  // error mapping: ECONNREFUSED gives 10061.
  EXPECT_EQ(sys::TranslateResolverError(EAI_SYSTEM, ECONNREFUSED), 10061);

  addrinfo hints{};
  // Allows only numeric addresses, so the call fails without asking a name server.
  hints.ai_flags = AI_NUMERICHOST;
  addrinfo* list = nullptr;
  EXPECT_EQ(sys::getaddrinfo("not-an-address", "80", &hints, &list), 11001);
  EXPECT_EQ(sys::WSAGetLastError(), 11001);
  sys::freeaddrinfo(list);
}

TEST(SocketFDSetTest, HoldsUpTo64HandlesWithoutDuplicateCheck) {
  sys::TFDSet set;
  sys::FD_Set(5, set);
  sys::FD_Set(5, set);
  EXPECT_EQ(set.fd_count, 2u);
  EXPECT_TRUE(sys::FD_IsSet(5, set));
  EXPECT_FALSE(sys::FD_IsSet(6, set));
  sys::FD_Zero(set);
  EXPECT_EQ(set.fd_count, 0u);
  EXPECT_FALSE(sys::FD_IsSet(5, set));
  // Handles 0 to 63 fill the set and the last six are dropped silently, 64 being the first of
  // them.
  for (int i = 0; i < 70; ++i) sys::FD_Set(i, set);
  EXPECT_EQ(set.fd_count, 64u);
  EXPECT_FALSE(sys::FD_IsSet(64, set));
}

TEST(SocketAddressTest, RecordLengthFollowsTheFamily) {
  sys::TVarSin sin{};
  EXPECT_EQ(sys::SockAddrLength(sin), 0);
  sin.AddressFamily = AF_INET;
  EXPECT_EQ(sys::SockAddrLength(sin), 16);
  sin.AddressFamily = AF_INET6;
  EXPECT_EQ(sys::SockAddrLength(sin), 28);
}

TEST(SocketSelectTest, ReportsReadableSetsAndTimesOut) {
  SocketPair pair;
  sys::TFDSet set;
  sys::FD_Set(pair.fd[0], set);
  timeval zero{};
  // A zero timeout only polls. The first argument is 0 throughout, where POSIX select would need
  // the highest descriptor plus one.
  EXPECT_EQ(sys::select(0, &set, nullptr, nullptr, &zero), 0);
  // select rewrites the set to hold just the ready handles, so a timeout leaves it empty and it
  // must be filled again before the next call.
  EXPECT_EQ(set.fd_count, 0u);

  ASSERT_EQ(sys::send(pair.fd[1], "x", 1, 0), 1);
  sys::FD_Zero(set);
  sys::FD_Set(pair.fd[0], set);
  sys::FD_Set(pair.fd[1], set);
  // A null timeout waits without limit, which cannot hang here because the byte has already been
  // sent.
  EXPECT_EQ(sys::select(0, &set, nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(sys::FD_IsSet(pair.fd[0], set));
  EXPECT_FALSE(sys::FD_IsSet(pair.fd[1], set));

  sys::TFDSet writable;
  sys::FD_Set(pair.fd[1], writable);
  // Nothing is queued from this end, so its send buffer has room and it is writable at once.
  EXPECT_EQ(sys::select(0, nullptr, &writable, nullptr, &zero), 1);
}

TEST(SocketSelectTest, AClosedPeerIsReadableAndReadsZeroBytes) {
  SocketPair pair;
  pair.Close(1);
  sys::TFDSet set;
  sys::FD_Set(pair.fd[0], set);
  timeval zero{};
  // The end of the stream counts as readable; only the zero from recv tells it from waiting data.
  EXPECT_EQ(sys::select(0, &set, nullptr, nullptr, &zero), 1);
  char c;
  EXPECT_EQ(sys::recv(pair.fd[0], &c, 1, 0), 0);
}

TEST(SocketSelectTest, AHandleThatIsNotOpenFailsWithNotASocket) {
  sys::TFDSet set;
  sys::FD_Set(987, set);
  timeval zero{};
  EXPECT_EQ(sys::select(0, &set, nullptr, nullptr, &zero), sys::SOCKET_ERROR);
  // select reports a closed handle as 10038, although the plain mapping of EBADF gives 10009.
  EXPECT_EQ(sys::WSAGetLastError(), 10038);
}

TEST(SocketSelectTest, NothingToWaitForIsAnInvalidArgument) {
  sys::TFDSet empty;
  // With no handle and no timeout the wait could never end, so it is refused.
  EXPECT_EQ(sys::select(0, &empty, nullptr, nullptr, nullptr), sys::SOCKET_ERROR);
  EXPECT_EQ(sys::WSAGetLastError(), sys::WSAEINVAL);
}

TEST(SocketSelectTest, WorksForDescriptorsAbove1023) {
  SocketPair pair;
  // Asks for the lowest free descriptor from 1500 up. The native fd_set holds only descriptors
  // below 1024, so a select built on it could not serve this one.
  const int high = ::fcntl(pair.fd[0], F_DUPFD_CLOEXEC, 1500);
  if (high < 0) GTEST_SKIP() << "the descriptor limit is below 1500";
  // The duplicate refers to the same socket as fd[0], so this byte makes it readable too.
  ASSERT_EQ(sys::send(pair.fd[1], "x", 1, 0), 1);
  sys::TFDSet set;
  sys::FD_Set(high, set);
  EXPECT_EQ(sys::select(0, &set, nullptr, nullptr, nullptr), 1);
  ::close(high);
}

TEST(SocketCallsTest, SendToAClosedPeerFailsWithoutSignal) {
  sys::TWSAData data;
  ASSERT_EQ(sys::WSAStartup(sys::WinsockLevel, data), 0);
  EXPECT_EQ(data.wVersion, 0x0202);
  struct sigaction current {};
  sigaction(SIGPIPE, nullptr, &current);
  // The default action of SIGPIPE ends the process, and a plain send to a closed peer raises it.
  EXPECT_EQ(current.sa_handler, SIG_IGN);

  SocketPair pair;
  pair.Close(1);
  EXPECT_EQ(sys::send(pair.fd[0], "abc", 3, 0), sys::SOCKET_ERROR);
  EXPECT_EQ(sys::WSAGetLastError(), EPIPE);
}

TEST(SocketCallsTest, NonBlockingReceiveWouldBlockAndWaitingBytesAreCounted) {
  SocketPair pair;
  rtl::Cardinal on = 1;
  // Without non-blocking mode the recv below would wait for ever, as nothing has been sent yet.
  ASSERT_EQ(sys::ioctlsocket(pair.fd[0], FIONBIO, &on), 0);
  char buffer[8];
  EXPECT_EQ(sys::recv(pair.fd[0], buffer, sizeof(buffer), 0), sys::SOCKET_ERROR);
  EXPECT_EQ(sys::WSAGetLastError(), sys::WSAEWOULDBLOCK);

  ASSERT_EQ(sys::send(pair.fd[1], "hello", 5, 0), 5);
  rtl::Cardinal waiting = 0;
  // FIONREAD writes its answer through the pointer and leaves the bytes in the socket.
  ASSERT_EQ(sys::ioctlsocket(pair.fd[0], FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 5u);
}

TEST(SocketCallsTest, ConnectToAClosedPortIsRefused) {
  sys::TVarSin target{};
  {
    // The listener lives only for this block. Its address is copied out first, and afterwards
    // nothing listens on that port.
    Listener gone;
    target = gone.addr;
  }
  const sys::TSocket s = sys::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  EXPECT_EQ(sys::connect(s, target), sys::SOCKET_ERROR);
  EXPECT_EQ(sys::WSAGetLastError(), sys::WSAECONNREFUSED);
  sys::closesocket(s);
}

TEST(SocketCallsTest, AcceptFillsThePeerAddress) {
  Listener server;
  const sys::TSocket client = sys::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // This returns before accept is called because the kernel completes the connection into the
  // listen queue, so one thread can play both sides.
  ASSERT_EQ(sys::connect(client, server.addr), 0);
  sys::TVarSin peer{};
  const sys::TSocket accepted = sys::accept(server.s, peer);
  ASSERT_NE(accepted, sys::INVALID_SOCKET);
  sys::TVarSin local{};
  ASSERT_EQ(sys::getsockname(client, local), 0);
  EXPECT_EQ(peer.AddressFamily, AF_INET);
  // Both ports are in network byte order and compare without conversion.
  EXPECT_EQ(peer.sin.sin_port, local.sin.sin_port);
  EXPECT_EQ(sys::closesocket(accepted), 0);
  EXPECT_EQ(sys::closesocket(client), 0);
}

TEST(SocketLibraryTest, LoadsCountAndUnloadsWhenEveryLoadIsUndone) {
  // Earlier loads may still be counted, so the test checks differences from this value, not
  // absolute counts.
  const rtl::Integer before = sys::SocketLibraryRefCount();
  EXPECT_TRUE(sys::LoadSocketLibrary(u"ws2_32.dll"));
  EXPECT_TRUE(sys::LoadSocketLibrary(u""));
  EXPECT_EQ(sys::SocketLibraryRefCount(), before + 2);
  EXPECT_TRUE(sys::UnloadSocketLibrary());
  EXPECT_TRUE(sys::SocketLibraryLoaded());
  EXPECT_TRUE(sys::UnloadSocketLibrary());
  EXPECT_EQ(sys::SocketLibraryRefCount(), before);
}

TEST(SocketLibraryTest, TheFailureSeamFailsOnlyARealLoad) {
  // Take the count to 0 so that the next load is a real one; put it back after.
  rtl::Integer held = 0;
  while (sys::SocketLibraryLoaded()) {
    sys::UnloadSocketLibrary();
    ++held;
  }
  // Unloading at a count of 0 still succeeds and does not take the count below 0.
  EXPECT_TRUE(sys::UnloadSocketLibrary());
  EXPECT_EQ(sys::SocketLibraryRefCount(), 0);
  const bool previous = sys::SetSocketLibraryLoadFailure(true);
  // With the count at 0 this has to be a real load, so the forced failure applies and the count
  // stays at 0.
  EXPECT_FALSE(sys::LoadSocketLibrary(u"ws2_32.dll"));
  EXPECT_FALSE(sys::SocketLibraryLoaded());
  // Must come before the loop: with the failure still set, the loads that rebuild the count would
  // fail.
  sys::SetSocketLibraryLoadFailure(previous);
  for (rtl::Integer i = 0; i < held; ++i) sys::LoadSocketLibrary(u"ws2_32.dll");
  EXPECT_EQ(sys::SocketLibraryRefCount(), held);
}

}  // namespace
