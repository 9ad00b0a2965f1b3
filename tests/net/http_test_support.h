#pragma once
// Small helpers shared by the HTTP client tests: a client object, its document as bytes,
// its header lines as 8-bit text.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "net/http_send.h"
#include "net/tcp_socket.h"
#include "platform/rtl/object.h"
#include "platform/rtl/utf.h"

namespace httptest {

using Client = rtl::Owned<net::THTTPSend>;

inline Client NewClient() { return rtl::MakeOwned<net::THTTPSend>(); }

inline std::string DocumentText(const net::THTTPSend& Http) {
  rtl::TMemoryStream* doc = Http.Document();
  return std::string(static_cast<const char*>(doc->Memory()), static_cast<std::size_t>(doc->Size()));
}

inline void SetDocument(net::THTTPSend& Http, const std::string& Body) {
  Http.Document()->Clear();
  Http.Document()->Write(Body.data(), static_cast<rtl::Integer>(Body.size()));
}

inline std::vector<std::string> HeaderLines(const net::THTTPSend& Http) {
  std::vector<std::string> lines;
  for (rtl::Integer i = 0; i < Http.Headers()->Count(); ++i)
    lines.push_back(rtl::StringToUtf8(Http.Headers()->Strings(i)));
  return lines;
}

// The first header line that begins with Prefix; empty when there is none.
inline std::string HeaderLine(const net::THTTPSend& Http, const std::string& Prefix) {
  for (const std::string& line : HeaderLines(Http))
    if (line.compare(0, Prefix.size(), Prefix) == 0) return line;
  return {};
}

inline bool Get(net::THTTPSend& Http, const std::string& Url) { return Http.HTTPMethod(u"GET", rtl::U(Url)); }

// A loopback port that refuses connections for as long as the object lives: bound, so no
// one else can take it, but not listening.
class RefusedPort {
 public:
  RefusedPort() : FSocket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(sin);
    if (::bind(FSocket, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)) == 0 &&
        ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&sin), &len) == 0)
      FPort = ntohs(sin.sin_port);
  }
  ~RefusedPort() { ::close(FSocket); }
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;

  std::string Text() const { return std::to_string(FPort); }

 private:
  int FSocket;
  int FPort = 0;
};

}  // namespace httptest
