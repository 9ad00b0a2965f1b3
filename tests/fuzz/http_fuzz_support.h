#pragma once
// The answer side of THTTPSend fed from memory. The client is handed one end of a local
// socket pair as if it were its open keep-alive connection to 127.0.0.1:80, so a request
// goes out and the answer is read through the real socket layer with no connect and no
// server. The answer is written to the other end as soon as the request leaves, then that
// end shuts its sending side: nothing ever waits for a time-out, and the reader meets an
// orderly close after the last byte.
//
// The pair is SOCK_SEQPACKET: every write arrives as a packet of its own, so an input also
// chooses where the answer is cut, and line ends or chunk sizes split across packets are
// read as a real network delivers them.

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "net/block_socket.h"
#include "net/http_send.h"
#include "net/net_unit.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"

namespace httpfuzz {

// Packets above this would be cut short by the reader's largest single read; the number of
// packets is capped so that the pair's send buffer always takes the whole answer.
inline constexpr std::size_t kMaxPacket = 4096;
inline constexpr std::size_t kMaxPackets = 48;
inline constexpr std::size_t kMaxAnswer = kMaxPacket * kMaxPackets;

// The units, and a clock that does not move on its own: the socket layer's short pauses
// (the one before draining a connection it closes) then cost nothing, while its waits
// still run on poll() and end as soon as the pair has something to say.
inline void InitializeTarget() {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, net::NetUnit});
  static rtl::VirtualClock clock;
  rtl::SetClock(&clock);
}

[[noreturn]] inline void Fail(const char* Target, const char* What) {
  std::fprintf(stderr, "%s: %s\n", Target, What);
  std::abort();
}

// Answer cut into packets of Step bytes (0: one packet), with at most kMaxPackets of them.
inline std::vector<std::string_view> Packets(std::string_view Answer, std::size_t Step) {
  std::vector<std::string_view> result;
  if (Answer.empty()) return result;
  const std::size_t least = (Answer.size() + kMaxPackets - 1) / kMaxPackets;
  if (Step == 0) Step = Answer.size();
  Step = std::min(std::max(Step, least), kMaxPacket);
  for (std::size_t at = 0; at < Answer.size(); at += Step) result.push_back(Answer.substr(at, Step));
  return result;
}

class TFuzzHTTPSend : public net::THTTPSend {
  RTL_CLASS(TFuzzHTTPSend, net::THTTPSend)

 public:
  // Makes Socket the open connection to 127.0.0.1:80.
  void Adopt(net::TSocket Socket) {
    FSock->SetSocket(Socket);
    FAliveHost = u"127.0.0.1";
    FAlivePort = u"80";
  }
};

// One request over a fresh pair whose far end answers with Packets. The client is set up
// by Prepare (method, protocol, body) before the call; Check looks at it afterwards.
template <class PrepareFn, class CheckFn>
void Exchange(const char* Target, const std::vector<std::string_view>& Answer, const rtl::String& Method,
              PrepareFn Prepare, CheckFn Check) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) Fail(Target, "socketpair failed");
  const int far = pair[1];
  // Room for the largest answer with each packet's overhead (the kernel caps the value).
  const int sendBuffer = 4 << 20;
  ::setsockopt(far, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);

  rtl::Owned<TFuzzHTTPSend> http(rtl::Create<TFuzzHTTPSend>());
  // A fault that makes the reader wait must show as a slow input, not a 90-second stall.
  http->SetTimeout(2000);
  http->Adopt(pair[0]);
  Prepare(*http);

  bool answered = false;
  http->Sock()->SetOnStatus([&](rtl::TObject*, net::THookSocketReason Reason, const rtl::String&) {
    if (Reason != net::HR_WriteCount || answered) return;
    answered = true;
    for (std::string_view packet : Answer)
      if (::send(far, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL) != static_cast<ssize_t>(packet.size()))
        Fail(Target, "the socket pair did not take the whole answer");
    ::shutdown(far, SHUT_WR);
  });

  const bool result = http->HTTPMethod(Method, u"http://127.0.0.1/fuzz");
  if (!answered) Fail(Target, "the request never left");
  Check(*http, result);
  // Closing in order would wait a moment to drain the pair; there is nothing left to drain.
  http->Sock()->AbortSocket();
  ::close(far);
}

}  // namespace httpfuzz
