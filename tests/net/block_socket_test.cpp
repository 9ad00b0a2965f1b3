/*
 * Drives the block socket through real descriptors: reading lines, blocks and streams, sending,
 * timeouts, stop requests, hooks, throttling and connection errors. Tests of the data path use
 * PairTest, where one end of a local socket pair belongs to the block socket and the test reads
 * and writes the other end directly. Tests of connecting, binding and addresses use loopback TCP,
 * often through Loopback, which holds a listener, a client and the accepted end. Time limits are
 * checked either on a virtual clock or with waits so long that a wrong wait would be noticed.
 */
#include "net/block_socket.h"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"

namespace {

using net::Integer;
using net::TBlockSocket;

// The block socket with a TCP stream socket, as its TCP descendants make it.
class TTcpTestSocket : public TBlockSocket {
  RTL_CLASS(TTcpTestSocket, TBlockSocket)

 public:
  // These two values make CreateSocket and Connect work with TCP.
  Integer GetSocketType() override { return SOCK_STREAM; }
  Integer GetSocketProtocol() override { return IPPROTO_TCP; }
};

using SocketPtr = rtl::Owned<TTcpTestSocket>;

SocketPtr NewSocket() { return SocketPtr(rtl::Create<TTcpTestSocket>()); }

// Reads exactly Count bytes from a raw descriptor.
std::string ReadRaw(int fd, std::size_t Count) {
  std::string data(Count, '\0');
  std::size_t done = 0;
  // A stream may deliver fewer bytes than asked for, so the rest is requested until the count is
  // reached.
  while (done < Count) {
    const ssize_t n = ::recv(fd, data.data() + done, Count - done, 0);
    // Zero means the peer has closed and a negative value an error. Either way the caller gets a
    // shorter string, which then fails its comparison.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  data.resize(done);
  return data;
}

// MSG_NOSIGNAL turns a write to a closed end into an error result; otherwise SIGPIPE would end the
// whole test process.
void WriteRaw(int fd, const std::string& Data) {
  ASSERT_EQ(::send(fd, Data.data(), Data.size(), MSG_NOSIGNAL), static_cast<ssize_t>(Data.size()));
}

// A block socket on one end of a socket pair; the test plays the peer on the other end.
// Feed() hands the peer's data over in separate packets: the first at once, each next one
// right after the socket has received the previous one.
class PairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A test may call SetUp again to get a new pair, so what the previous call made is released
    // first.
    Release();
    int fd[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0);
    sock = NewSocket();
    // The block socket takes over this end, while the other stays a plain descriptor that
    // ClosePeer closes.
    sock->SetSocket(fd[0]);
    peer = fd[1];
  }
  void TearDown() override { Release(); }

  // The hooks capture the test's locals: they go before the socket reports its close.
  void Release() {
    if (sock) {
      sock->SetOnStatus(nullptr);
      sock->SetOnMonitor(nullptr);
      sock->SetOnHeartbeat(nullptr);
      sock.reset();
    }
    ClosePeer();
  }

  void ClosePeer() {
    if (peer >= 0) ::close(peer);
    // Marks the end as closed, because tests close the peer themselves and TearDown comes here
    // again; a second close could hit a descriptor reused elsewhere.
    peer = -1;
  }

  // The monitor hook runs inside the receiving call, so the next piece is written while the socket
  // is still reading and no second thread is needed. Feed takes the monitor hook for itself: a
  // test can't combine it with a monitor of its own. The hook stays set after the last piece, when
  // it does nothing more unless CloseAfter was given.
  void Feed(std::deque<std::string> Pieces, bool CloseAfter = false) {
    pending = std::move(Pieces);
    close_after = CloseAfter;
    sock->SetOnMonitor([this](rtl::TObject*, bool Writing, const void*, Integer) {
      if (!Writing) FeedNext();
    });
    FeedNext();
  }

  void FeedNext() {
    // The close comes one receive after the last piece was written, so the socket has got that
    // piece before it sees the end.
    if (!pending.empty()) {
      WriteRaw(peer, pending.front());
      pending.pop_front();
    } else if (close_after) {
      ClosePeer();
    }
  }

  SocketPtr sock;
  int peer = -1;
  std::deque<std::string> pending;
  bool close_after = false;
};

// A packet may end between the two characters of a line end. The second half, arriving later, must
// complete that line end and not produce an empty line: "a\r" followed by "\nb\r\n" gives "a" and
// "b". Two complete line ends in a row do give an empty line, as after "one". Both orders, CR LF
// and LF CR, count as one.
TEST_F(PairTest, ConvertLineEndAcceptsEveryLineEndAcrossPackets) {
  const struct {
    std::deque<std::string> pieces;
    std::vector<std::string> lines;
  } cases[] = {
      {{"a\r", "\nb\r\n"}, {"a", "b"}},   {{"x\n\r", "y\n"}, {"x", "y"}}, {{"x\n", "\ry\r\n"}, {"x", "y"}},
      {{"p\rq\nr\r\n"}, {"p", "q", "r"}}, {{"one\r\n\r\n"}, {"one", ""}}, {{"lo", "ng\r", "\n"}, {"long"}},
  };
  for (const auto& c : cases) {
    // Each case needs its own pair, so that no bytes of the case before reach it.
    SetUp();
    sock->SetConvertLineEnd(true);
    Feed(c.pieces);
    for (const std::string& line : c.lines) {
      EXPECT_EQ(sock->RecvString(1000), line);
      EXPECT_EQ(sock->LastError(), 0);
    }
    // No half of a line end may be left behind, since it would be taken for the start of the next
    // line.
    EXPECT_EQ(sock->LineBuffer(), "");
  }
}

TEST_F(PairTest, CRLFSplitAcrossPacketsIsOneLineEnd) {
  Feed({"ab\r", "\ncd\r", "\n"});
  EXPECT_EQ(sock->RecvString(1000), "ab");
  EXPECT_EQ(sock->RecvString(1000), "cd");
  EXPECT_EQ(sock->LastError(), 0);
}

TEST_F(PairTest, AnyTerminatorEvenSplitAcrossPackets) {
  Feed({"first|", "|second||rest"});
  EXPECT_EQ(sock->RecvTerminated(1000, "||"), "first");
  EXPECT_EQ(sock->RecvTerminated(1000, "||"), "second");
  // What follows the terminator in the same packet stays buffered for the next read. An empty
  // terminator then gives an empty string and not this rest.
  EXPECT_EQ(sock->LineBuffer(), "rest");
  EXPECT_EQ(sock->RecvTerminated(1000, ""), "");
}

// The read fails and returns nothing, but the bytes received so far stay in LineBuffer, where a
// caller can still fetch them.
TEST_F(PairTest, PeerClosingWithoutLineEndLeavesThePartialLine) {
  Feed({"partial"}, true);
  EXPECT_EQ(sock->RecvString(1000), "");
  EXPECT_EQ(sock->LastError(), 10054);
  EXPECT_EQ(sock->LastErrorDesc(), u"Connection reset by peer");
  EXPECT_TRUE(sock->PeerClosed());
  EXPECT_EQ(sock->LineBuffer(), "partial");
}

TEST_F(PairTest, MaxLineLengthLimitsTheLineNotThePacket) {
  sock->SetMaxLineLength(5);
  // The packet has 107 bytes against a limit of 5, yet "abc" passes because only its own 3
  // characters count. The line of 100 then fails with 10055.
  Feed({"abc\r\n" + std::string(100, 'x') + "\r\n"});
  EXPECT_EQ(sock->RecvString(1000), "abc");
  EXPECT_EQ(sock->LastError(), 0);
  EXPECT_EQ(sock->RecvString(1000), "");
  EXPECT_EQ(sock->LastError(), 10055);
  EXPECT_EQ(sock->LastErrorDesc(), u"No Buffer space available");
}

TEST_F(PairTest, LineWithoutEndLongerThanTheLimitFailsWithoutWaitingForMore) {
  sock->SetMaxLineLength(4);
  Feed({"abcdef"});
  // Six characters without a line end already exceed the limit of 4. No more data comes, so a read
  // that waited for the line end would hang for the full minute.
  EXPECT_EQ(sock->RecvString(60000), "");
  EXPECT_EQ(sock->LastError(), 10055);
  EXPECT_EQ(sock->LineBuffer(), "abcdef");
}

TEST_F(PairTest, LinesAndFixedSizeReadsShareTheLineBuffer) {
  Feed({"HEAD\r\n12345", "6789tail"});
  EXPECT_EQ(sock->RecvString(1000), "HEAD");
  // The first packet holds "HEAD", its line end and five more bytes, which wait in the buffer. The
  // read of 7 takes these five and two from the second packet, the next byte is '8', and
  // RecvPacket hands out the buffered rest.
  EXPECT_EQ(sock->WaitingDataEx(), 5);
  EXPECT_EQ(sock->RecvBufferStr(7, 1000), "1234567");
  EXPECT_EQ(sock->RecvByte(1000), '8');
  EXPECT_EQ(sock->RecvPacket(1000), "9tail");
  EXPECT_EQ(sock->RecvBufferStr(0, 1000), "");
}

TEST_F(PairTest, ReceivesTimeOutWithoutData) {
  EXPECT_EQ(sock->RecvPacket(0), "");
  EXPECT_EQ(sock->LastError(), 10060);
  EXPECT_EQ(sock->RecvBufferStr(3, 0), "");
  EXPECT_EQ(sock->LastError(), 10060);
  // The byte readers return 0 on failure, which is also a valid byte, so LastError has to be
  // looked at to tell them apart.
  EXPECT_EQ(sock->RecvByte(0), 0);
  EXPECT_EQ(sock->PeekByte(0), 0);
  EXPECT_EQ(sock->LastError(), 10060);
}

TEST_F(PairTest, WholeReadTimeOutWhenInterPacketTimeoutIsOff) {
  rtl::VirtualClock clock;
  rtl::ScopedClock use(clock);
  // Every tick read moves time by 40 ms: a 100 ms budget is spent after a few packets.
  clock.SetAutoAdvance(40);
  // With this off, the 100 ms cover the whole read and are not started again by each packet. No
  // line end ever comes, so the read must give up before the six single-byte packets have arrived.
  sock->SetInterPacketTimeout(false);
  Feed({"a", "b", "c", "d", "e", "f"});
  EXPECT_EQ(sock->RecvString(100), "");
  EXPECT_EQ(sock->LastError(), 10060);
  EXPECT_LT(sock->LineBuffer().size(), 6u);
}

TEST_F(PairTest, BlocksAndIntegersAreLittleEndian) {
  sock->SendBlock("abc");
  // The length is passed because a string made from the bare literal would stop at the first zero
  // byte. The literal is in two parts because "abc" are hex digits and would otherwise be read as
  // part of the last escape.
  EXPECT_EQ(ReadRaw(peer, 7), std::string("\x03\x00\x00\x00"
                                          "abc",
                                          7));
  sock->SendInteger(0x01020304);
  EXPECT_EQ(ReadRaw(peer, 4), "\x04\x03\x02\x01");
  sock->SendByte(0xFF);
  EXPECT_EQ(ReadRaw(peer, 1), "\xFF");

  // The length itself is split here: three of its bytes come first, the fourth together with the
  // data.
  Feed({std::string("\x03\x00\x00", 3), std::string("\x00xyz", 4)});
  EXPECT_EQ(sock->RecvBlock(1000), "xyz");
  WriteRaw(peer, std::string("\x10\x00\x00\x00", 4));
  EXPECT_EQ(sock->RecvInteger(1000), 16);
}

TEST_F(PairTest, StreamSendsWithAndWithoutTheirLength) {
  const struct {
    void (TBlockSocket::*send)(rtl::TStream*);
    std::string prefix;
  } cases[] = {
      {&TBlockSocket::SendStreamRaw, ""},
      {&TBlockSocket::SendStream, std::string("\x05\x00\x00\x00", 4)},
      {&TBlockSocket::SendStreamIndy, std::string("\x00\x00\x00\x05", 4)},
  };
  sock->SetSendMaxChunk(2);
  for (const auto& c : cases) {
    rtl::Owned<rtl::TStringStream> stream(rtl::Create<rtl::TStringStream>(u"..hello"));
    // Sending starts at the stream's current position. With two of seven characters skipped, the
    // length written is 5 and only "hello" goes out.
    stream->SetPosition(2);
    ((*sock).*(c.send))(stream.get());
    EXPECT_EQ(ReadRaw(peer, c.prefix.size() + 5), c.prefix + "hello");
  }
  rtl::Owned<rtl::TStringStream> empty(rtl::Create<rtl::TStringStream>(u""));
  sock->SendStream(empty.get());
  // Three payloads of 5 bytes and two lengths of 4 make 23. The empty stream adds nothing to the
  // count, not even a length of zero, so a receiver waiting for a length would get none.
  EXPECT_EQ(sock->SendCounter(), 3 * 5 + 2 * 4);
}

TEST_F(PairTest, StreamReceivesReadTheLengthThenThePieces) {
  sock->SetSendMaxChunk(4);
  rtl::Owned<rtl::TMemoryStream> target(rtl::Create<rtl::TMemoryStream>());
  // The length 10 comes with the first four bytes of data, and the other six follow in a packet of
  // their own.
  Feed({std::string("\x0A\x00\x00\x00"
                    "0123",
                    8),
        "456789"});
  sock->RecvStream(target.get(), 1000);
  EXPECT_EQ(sock->LastError(), 0);
  EXPECT_EQ(target->Size(), 10);

  rtl::Owned<rtl::TMemoryStream> indy(rtl::Create<rtl::TMemoryStream>());
  WriteRaw(peer, std::string("\x00\x00\x00\x03"
                             "abc",
                             7));
  sock->RecvStreamIndy(indy.get(), 1000);
  EXPECT_EQ(indy->Size(), 3);

  rtl::Owned<rtl::TMemoryStream> raw(rtl::Create<rtl::TMemoryStream>());
  WriteRaw(peer, "until close");
  ClosePeer();
  sock->RecvStreamRaw(raw.get(), 1000);
  // Without a length the close of the peer is what ends the data, so 10054 is the expected result
  // here and the 11 bytes are complete.
  EXPECT_EQ(sock->LastError(), 10054);
  EXPECT_EQ(raw->Size(), 11);
}

// A stop request is used up by the transfer it aborts: the flag is down again afterwards and
// nothing was sent or counted. An aborted receive leaves the data in the socket, so the next read
// still gets it.
TEST_F(PairTest, StopFlagAbortsTheNextTransfer) {
  sock->SetStopFlag(true);
  EXPECT_EQ(sock->SendBuffer("abc", 3), 0);
  EXPECT_EQ(sock->LastError(), 10053);
  EXPECT_EQ(sock->LastErrorDesc(), u"Software caused connection abort");
  EXPECT_FALSE(sock->StopFlag());
  EXPECT_EQ(sock->SendCounter(), 0);

  WriteRaw(peer, "data");
  sock->SetStopFlag(true);
  char buffer[8];
  EXPECT_EQ(sock->RecvBuffer(buffer, sizeof(buffer)), 0);
  EXPECT_EQ(sock->LastError(), 10053);
  EXPECT_EQ(sock->RecvPacket(0), "data");
}

TEST_F(PairTest, HeartbeatRunsDuringWaitsAndAStopEndsThem) {
  int beats = 0;
  sock->SetHeartbeatRate(1);
  sock->SetOnHeartbeat([&](rtl::TObject*) { ++beats; });
  EXPECT_FALSE(sock->CanRead(5));
  EXPECT_EQ(beats, 6);  // 5 mod 1 first, then 5 div 1 + 1 heartbeat waits

  beats = 0;
  sock->SetHeartbeatRate(10);
  sock->SetOnHeartbeat([&](rtl::TObject* Sender) {
    ++beats;
    static_cast<TBlockSocket*>(Sender)->SetStopFlag(true);
  });
  EXPECT_FALSE(sock->CanRead(60000));
  EXPECT_EQ(beats, 1);
  // A stopped wait looks like one that ran out: false, with LastError 0 and the flag already
  // cleared. Only the code that made the request knows the difference.
  EXPECT_EQ(sock->LastError(), 0);
  EXPECT_FALSE(sock->StopFlag());

  // A heartbeat that lets the peer answer makes the wait succeed.
  sock->SetOnHeartbeat([&](rtl::TObject*) {
    if (++beats == 3) WriteRaw(peer, "late");
  });
  beats = 0;
  EXPECT_TRUE(sock->CanRead(60000));
  EXPECT_EQ(sock->RecvPacket(0), "late");
}

// A listener whose queue of finished handshakes is full takes no more: the kernel drops
// the next handshakes, and a connect to it waits.
TEST(BlockSocketConnect, AStopEndsAConnectToAPeerThatTakesNothing) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t length = sizeof address;
  // The bind asked for port 0, so the port the kernel chose has to be read back.
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // Connections until one does not complete: the queue is full from then on.
  std::vector<int> queued;
  // The attempt that does not complete ends the loop, but its descriptor is stored as well so that
  // it gets closed. The bound of 64 stops the loop if the queue never fills.
  for (bool completes = true; completes && queued.size() < 64;) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    pollfd waiting{fd, POLLOUT, 0};
    completes = ::poll(&waiting, 1, 500) == 1;
    queued.push_back(fd);
  }
  ASSERT_LT(queued.size(), 64u);

  SocketPtr sock = NewSocket();
  // Ten minutes is far beyond the test, so only the stop made at the third heartbeat can end the
  // connect early. Exactly three beats show that none follows the stop.
  sock->SetConnectionTimeout(600000);
  sock->SetHeartbeatRate(10);
  int beats = 0;
  sock->SetOnHeartbeat([&](rtl::TObject* Sender) {
    if (++beats == 3) static_cast<TBlockSocket*>(Sender)->SetStopFlag(true);
  });
  sock->Connect("127.0.0.1", std::to_string(ntohs(address.sin_port)));
  EXPECT_EQ(beats, 3);
  EXPECT_NE(sock->LastError(), 0);
  for (const int fd : queued) ::close(fd);
  ::close(listener);
}

TEST_F(PairTest, WithoutHeartbeatRateTheHookIsNotCalled) {
  int beats = 0;
  sock->SetOnHeartbeat([&](rtl::TObject*) { ++beats; });
  EXPECT_FALSE(sock->CanRead(0));
  sock->SendString("x");
  EXPECT_EQ(beats, 0);
}

TEST_F(PairTest, BandwidthThrottleWaitsOnTheClock) {
  rtl::VirtualClock clock;
  rtl::ScopedClock use(clock);
  std::vector<std::pair<net::THookSocketReason, rtl::String>> waits;
  sock->SetOnStatus([&](rtl::TObject*, net::THookSocketReason Reason, const rtl::String& Value) {
    if (Reason == net::HR_Wait) waits.emplace_back(Reason, Value);
  });
  // At 1000 bytes a second, 500 bytes use up half a second. The first send goes at once and the
  // second waits the 500 ms that the first one cost. The virtual clock moves by that amount, so no
  // real time passes.
  sock->SetMaxSendBandwidth(1000);
  sock->SendString(std::string(500, 'a'));
  EXPECT_TRUE(waits.empty());
  sock->SendString(std::string(600, 'b'));
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].second, u"500");
  EXPECT_EQ(clock.MonotonicMs(), 500u);
  EXPECT_EQ(ReadRaw(peer, 1100).size(), 1100u);

  // A stop request cuts the waiting short; the transfer after it is refused.
  sock->SetOnStatus([&](rtl::TObject* Sender, net::THookSocketReason Reason, const rtl::String& Value) {
    if (Reason != net::HR_Wait) return;
    waits.emplace_back(Reason, Value);
    static_cast<TBlockSocket*>(Sender)->SetStopFlag(true);
  });
  sock->SendString("c");
  // The 600 bytes sent before cost 600 ms. The clock stood at 500 and moves only to 600, because
  // the stop arrives with the report that announces the wait.
  EXPECT_EQ(waits.back().second, u"600");
  EXPECT_EQ(clock.MonotonicMs(), 600u);  // 600 mod 250 slept, the quarter seconds skipped
  sock->SendString("d");
  EXPECT_EQ(sock->LastError(), 10053);

  // This sets the limits of both directions, so the receive limit set next leaves the send limit
  // at 0.
  sock->SetMaxBandwidth(0);
  sock->SetMaxRecvBandwidth(2000);
  WriteRaw(peer, "xy");
  EXPECT_EQ(sock->RecvPacket(0), "xy");
  EXPECT_EQ(sock->MaxSendBandwidth(), 0);
}

TEST_F(PairTest, MonitorSeesBuffersAndTheReadFilterMayShortenThem) {
  std::vector<std::pair<bool, std::string>> seen;
  sock->SetOnMonitor([&](rtl::TObject*, bool Writing, const void* Buffer, Integer Len) {
    seen.emplace_back(Writing, std::string(static_cast<const char*>(Buffer), static_cast<std::size_t>(Len)));
  });
  sock->SetOnReadFilter([](rtl::TObject*, std::string& Value) {
    Value.erase(0, 1);
    Value += "-too-long-to-keep";
  });
  sock->SendString("out");
  WriteRaw(peer, "#in");
  // The filter turns "#in" into "in-too-long-to-keep", and the result is cut to the 3 bytes
  // received. The monitor still sees the unfiltered bytes, and the counter counts them.
  EXPECT_EQ(sock->RecvPacket(1000), "in-");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(true, std::string("out")));
  EXPECT_EQ(seen[1], std::make_pair(false, std::string("#in")));
  EXPECT_EQ(sock->RecvCounter(), 3);
}

TEST_F(PairTest, WouldBlockIsNeitherRaisedNorReported) {
  int errors = 0;
  sock->SetOnStatus([&](rtl::TObject*, net::THookSocketReason Reason, const rtl::String&) {
    if (Reason == net::HR_Error) ++errors;
  });
  sock->SetRaiseExcept(true);
  sock->SetNonBlockMode(true);
  char buffer[4];
  // An empty non-blocking socket is a normal state: the code 10035 is set, but there is no
  // exception and no report. RecvPacket, in contrast, treats missing data as a timeout, which is
  // raised and reported once.
  EXPECT_EQ(sock->RecvBuffer(buffer, sizeof(buffer)), 0);
  EXPECT_EQ(sock->LastError(), 10035);
  EXPECT_EQ(errors, 0);
  EXPECT_THROW(sock->RecvPacket(0), net::ENetSockError);
  EXPECT_EQ(errors, 1);
}

TEST_F(PairTest, PurgeDropsEverythingWaiting) {
  WriteRaw(peer, "junk");
  // Purge has two places to empty, the line buffer and the data still waiting in the socket, so
  // the test fills both.
  sock->SetLineBuffer("old");
  sock->Purge();
  EXPECT_EQ(sock->LineBuffer(), "");
  EXPECT_EQ(sock->WaitingDataEx(), 0);
  EXPECT_EQ(sock->LastError(), 0);
}

TEST_F(PairTest, GroupCanReadListsTheReadableSockets) {
  int fd[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0);
  SocketPtr quiet = NewSocket();
  quiet->SetSocket(fd[0]);
  WriteRaw(peer, "x");
  rtl::Owned<rtl::TList> all(rtl::Create<rtl::TList>());
  rtl::Owned<rtl::TList> ready(rtl::Create<rtl::TList>());
  // The list is filled and compared through rtl::TObject pointers, so the same cast is used on
  // both sides.
  all->Add(static_cast<rtl::TObject*>(quiet.get()));
  all->Add(static_cast<rtl::TObject*>(sock.get()));
  EXPECT_TRUE(sock->GroupCanRead(all.get(), 1000, ready.get()));
  ASSERT_EQ(ready->Count(), 1);
  EXPECT_EQ(ready->Items(0), static_cast<rtl::TObject*>(sock.get()));
  // The byte is still unread, so the call may well succeed again; the check only excludes an
  // answer that lists both sockets.
  EXPECT_FALSE(sock->GroupCanRead(all.get(), 0, ready.get()) && ready->Count() == 2);
  ::close(fd[1]);
}

TEST(BlockSocketErrorTest, ErrorTexts) {
  const struct {
    Integer code;
    const char16_t* text;
  } cases[] = {
      {0, u""},
      {10004, u"Interrupted system call"},
      {10035, u"Operation would block"},
      {10053, u"Software caused connection abort"},
      {10054, u"Connection reset by peer"},
      {10059, u"Too many references:can't splice"},
      {10060, u"Connection timed out"},
      {10061, u"Connection refused"},
      {10071, u"Too many levels of remote in path"},
      {10091, u"Network subsystem is unusable"},
      {10101, u"Disconnect"},
      {11001, u"Host not found"},
      {11002, u"Non authoritative - host not found"},
      {11004, u"Valid name, no data record of requested type"},
      {12345, u"Other Winsock error (12345)"},
      {32, u"Other Winsock error (32)"},
  };
  // The texts are compared exactly, odd spelling included. A code without a text of its own falls
  // back to one that carries the number.
  for (const auto& c : cases) EXPECT_EQ(TBlockSocket::GetErrorDesc(c.code), c.text) << c.code;
}

// A listening socket on an ephemeral loopback port with a client connected to it.
struct Loopback {
  explicit Loopback(const std::string& IP = "127.0.0.1") {
    // Port 0 lets the system choose a free port, so parallel runs don't collide; the real number
    // is known only after this call.
    server->Bind(IP, "0");
    server->Listen();
    port = std::to_string(server->GetLocalSinPort());
  }
  void Connect() {
    // The kernel completes the handshake for a listening socket before Accept is called, so one
    // thread can connect first and accept afterwards.
    client->Connect(ip(), port);
    accepted->SetSocket(server->Accept());
  }
  std::string ip() const { return server->GetLocalSinIP(); }
  SocketPtr server = NewSocket();
  SocketPtr client = NewSocket();
  SocketPtr accepted = NewSocket();
  std::string port;
};

TEST(BlockSocketTcpTest, StatusReportsEveryStep) {
  // Declared before the sockets so that it outlives them: the hook holds a reference to it and may
  // still run while the client is being destroyed.
  std::vector<std::pair<net::THookSocketReason, rtl::String>> status;
  Loopback lo;
  lo.client->SetOnStatus([&](rtl::TObject*, net::THookSocketReason Reason, const rtl::String& Value) {
    status.emplace_back(Reason, Value);
  });
  int created = 0;
  lo.client->SetOnCreateSocket([&](rtl::TObject*) { ++created; });
  lo.Connect();
  lo.client->SendString("hi");
  EXPECT_EQ(lo.accepted->RecvBufferStr(2, 1000), "hi");
  lo.accepted->SendString("yes");
  EXPECT_TRUE(lo.client->CanRead(1000));
  EXPECT_EQ(lo.client->RecvPacket(1000), "yes");
  lo.client->CloseSocket();

  const rtl::String target = u"127.0.0.1:" + rtl::Utf8ToString(lo.port);
  const std::vector<std::pair<net::THookSocketReason, rtl::String>> expected = {
      {net::HR_ResolvingBegin, target}, {net::HR_ResolvingEnd, target}, {net::HR_SocketCreate, u"IPv4"},
      {net::HR_Connect, target},        {net::HR_WriteCount, u"2"},     {net::HR_CanRead, u""},
      {net::HR_ReadCount, u"3"},        {net::HR_SocketClose, u""},
  };
  // Comparing the whole sequence also catches an additional report or a changed order, not just a
  // missing one.
  EXPECT_EQ(status, expected);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(lo.client->Socket(), sys::INVALID_SOCKET);
}

TEST(BlockSocketTcpTest, ListenAcceptAndAddresses) {
  Loopback lo;
  lo.Connect();
  EXPECT_EQ(lo.client->GetRemoteSinIP(), "127.0.0.1");
  EXPECT_EQ(std::to_string(lo.client->GetRemoteSinPort()), lo.port);
  EXPECT_EQ(lo.accepted->GetRemoteSinPort(), lo.client->GetLocalSinPort());
  EXPECT_FALSE(lo.client->IP6used());
  EXPECT_EQ(lo.client->ResolvePort("8080"), 8080);
  EXPECT_EQ(lo.client->ResolveName("127.0.0.1"), "127.0.0.1");
  EXPECT_FALSE(lo.client->LocalName().empty());
}

TEST(BlockSocketTcpTest, IPv6Loopback) {
  SocketPtr probe = NewSocket();
  probe->SetFamily(net::SF_IP6);
  probe->Bind("::1", "0");
  // Machines without an IPv6 loopback skip the test. Binding a throwaway socket finds this out
  // before Loopback, whose constructor checks no errors, is used.
  if (probe->LastError() != 0) GTEST_SKIP() << "no IPv6 loopback here";
  probe->CloseSocket();
  Loopback lo("::1");
  lo.Connect();
  EXPECT_TRUE(lo.client->IP6used());
  EXPECT_EQ(lo.client->GetRemoteSinIP(), "::1");
  lo.client->SendString("six\r\n");
  EXPECT_EQ(lo.accepted->RecvString(1000), "six");
}

TEST(BlockSocketTcpTest, RefusedConnectReportsAndRaisesWhenAsked) {
  std::string port;
  {
    // The listener goes away at the end of this block, which leaves a port number where nothing
    // listens and a connect is refused.
    Loopback gone;
    port = gone.port;
  }
  // A connect without a time limit and one with a limit must report a refusal alike, with 10061
  // and not as a timeout.
  for (Integer timeout : {0, 2000}) {
    rtl::String error;
    SocketPtr s = NewSocket();
    s->SetOnStatus([&](rtl::TObject*, net::THookSocketReason Reason, const rtl::String& Value) {
      if (Reason == net::HR_Error) error = Value;
    });
    s->SetConnectionTimeout(timeout);
    s->Connect("127.0.0.1", port);
    EXPECT_EQ(s->LastError(), 10061) << timeout;
    EXPECT_EQ(error, u"10061,Connection refused");
  }

  SocketPtr s = NewSocket();
  s->SetRaiseExcept(true);
  try {
    s->Connect("127.0.0.1", port);
    ADD_FAILURE() << "no exception";
  } catch (const net::ENetSockError& e) {
    EXPECT_EQ(e.Message(), u"NetSock TCP/IP Socket error 10061: Connection refused");
    EXPECT_EQ(e.ErrorCode(), 10061);
    EXPECT_EQ(e.ErrorMessage(), u"Connection refused");
  }
}

TEST(BlockSocketTcpTest, ConnectTimeOutGives10060) {
  // A listener whose accept queue is full drops further handshakes, so they never end.
  const sys::TSocket full = sys::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sys::TVarSin sin{};
  sin.sin.sin_family = AF_INET;
  sin.sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(sys::bind(full, sin), 0);
  ASSERT_EQ(sys::listen(full, 0), 0);
  ASSERT_EQ(sys::getsockname(full, sin), 0);
  const std::string port = std::to_string(ntohs(sin.sin.sin_port));
  // The connections that succeed are kept open here so that they go on occupying the queue. A
  // backlog of 0 may still admit some, hence up to eight attempts of 100 ms each.
  std::vector<SocketPtr> fillers;
  bool dropped = false;
  for (int i = 0; i < 8 && !dropped; ++i) {
    SocketPtr s = NewSocket();
    s->SetConnectionTimeout(100);
    s->Connect("127.0.0.1", port);
    dropped = s->LastError() == 10060;
    fillers.push_back(std::move(s));
  }
  sys::closesocket(full);
  EXPECT_TRUE(dropped);
}

TEST(BlockSocketTcpTest, OrderlyCloseAndResetAreBoth10054ButTellable) {
  Loopback lo;
  lo.Connect();
  lo.accepted->CloseSocket();
  EXPECT_EQ(lo.client->RecvPacket(1000), "");
  EXPECT_EQ(lo.client->LastError(), 10054);
  EXPECT_TRUE(lo.client->PeerClosed());

  Loopback reset;
  reset.Connect();
  // Lingering for zero seconds makes the close send a reset instead of an orderly end. LastError
  // is the same for both, so PeerClosed is the only way to tell that the peer finished normally.
  reset.accepted->SetLinger(true, 0);
  reset.accepted->CloseSocket();
  EXPECT_EQ(reset.client->RecvPacket(1000), "");
  EXPECT_EQ(reset.client->LastError(), 10054);
  EXPECT_FALSE(reset.client->PeerClosed());
}

TEST(BlockSocketTcpTest, SendsEveryByteEvenWhenTheSocketTakesLess) {
  Integer pieces = 0;
  Loopback lo;
  lo.client->SetSizeSendBuffer(4096);
  lo.Connect();
  lo.client->SetNonBlockMode(true);
  std::string data(2 * 1024 * 1024, '\0');
  // The value shifts by one every 4096 bytes, so a block that is lost, repeated or swapped shows
  // up in the comparison.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 4096);
  std::string received;
  // The reader must run alongside: 2 MiB don't fit into the socket buffers, and the send would
  // find no room without someone taking data out.
  std::thread reader([&] { received = ReadRaw(lo.accepted->Socket(), data.size()); });
  lo.client->SetOnStatus([&](rtl::TObject*, net::THookSocketReason Reason, const rtl::String&) {
    if (Reason == net::HR_WriteCount) ++pieces;
  });
  EXPECT_EQ(lo.client->SendBuffer(data.data(), static_cast<Integer>(data.size())), static_cast<Integer>(data.size()));
  reader.join();
  EXPECT_EQ(lo.client->LastError(), 0);
  EXPECT_EQ(lo.client->SendCounter(), static_cast<Integer>(data.size()));
  // 2 MiB in 32 reports are 65536 bytes each: a piece is reported once, even if the socket took it
  // in several parts.
  EXPECT_EQ(pieces, 32);
  // Compared as a plain condition so that a failure doesn't print 2 MiB of binary data.
  EXPECT_TRUE(received == data);
}

TEST(BlockSocketTcpTest, ReadingWithoutASocketFailsAtOnce) {
  // Both a socket never created and one already closed must fail with 10022 immediately instead of
  // waiting out the minute.
  SocketPtr s = NewSocket();
  EXPECT_EQ(s->RecvString(60000), "");
  EXPECT_EQ(s->LastError(), 10022);
  s->SetFamily(net::SF_IP4);
  s->CreateSocket();
  s->CloseSocket();
  EXPECT_FALSE(s->CanRead(60000));
  EXPECT_EQ(s->LastError(), 10022);
}

// Binding to any address on port 0 asks for nothing in particular, so no socket is created and
// nothing is reported.
TEST(BlockSocketTcpTest, BindingAnyAddressBeforeASocketDoesNothing) {
  int reports = 0;
  SocketPtr s = NewSocket();
  s->SetOnStatus([&](rtl::TObject*, net::THookSocketReason, const rtl::String&) { ++reports; });
  s->Bind("0.0.0.0", "0");
  EXPECT_EQ(s->Socket(), sys::INVALID_SOCKET);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(s->LastError(), 0);
}

TEST(BlockSocketTcpTest, OptionsSetBeforeTheSocketReachTheFirstSocketInOrder) {
  SocketPtr s = NewSocket();
  // The two opposite settings show the order: only if they are applied as they were made does
  // reuse end up on.
  s->EnableReuse(false);
  s->EnableReuse(true);
  s->SetSizeRecvBuffer(8192);
  s->SetTTL(17);
  s->SetFamily(net::SF_IP4);
  s->CreateSocket();
  ASSERT_NE(s->Socket(), sys::INVALID_SOCKET);
  int reuse = 0;
  int len = sizeof(reuse);
  ASSERT_EQ(sys::getsockopt(s->Socket(), SOL_SOCKET, SO_REUSEADDR, &reuse, &len), 0);
  EXPECT_EQ(reuse, 1);
  // The kernel may reserve more than was asked for, Linux doubles the value, so only the lower
  // bound is certain.
  EXPECT_GE(s->SizeRecvBuffer(), 8192);
  EXPECT_EQ(s->TTL(), 17);

  // The stored options are used up by the first socket. The second one starts with the system's
  // defaults, so they have to be set again for it.
  s->CloseSocket();
  s->CreateSocket();
  ASSERT_EQ(sys::getsockopt(s->Socket(), SOL_SOCKET, SO_REUSEADDR, &reuse, &len), 0);
  EXPECT_EQ(reuse, 0);
  EXPECT_NE(s->TTL(), 17);
}

TEST(BlockSocketTcpTest, UnknownHostFailsWithTheResolverCode) {
  SocketPtr s = NewSocket();
  s->SetFamily(net::SF_IP4);
  // Neither a host nor a service: nothing a resolver could find.
  s->Connect("", "");
  // The resolver's failure reaches LastError as a code with a text, like the errors of the socket
  // calls.
  EXPECT_EQ(s->LastError(), 11001);
  EXPECT_EQ(s->LastErrorDesc(), u"Host not found");
}

}  // namespace
