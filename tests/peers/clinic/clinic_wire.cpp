/*
 * Reads HTTP requests from a socket and sends bytes back. ReadClinicRequest fills Pending up to
 * the blank line after the headers, cuts that block off, then takes the body by chunks or by
 * Content-Length. What remains in Pending belongs to the next request, so a connection must keep
 * one buffer for its whole life. Headers and body are appended to Request, which should therefore
 * come in fresh for each call.
 */
#include "tests/peers/clinic/clinic_wire.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <charconv>
#include <chrono>

namespace peers {

namespace {

constexpr std::size_t kMaxHeaderBlock = 64 * 1024;
constexpr std::size_t kMaxBody = 16 * 1024 * 1024;

std::string Trim(const std::string& Text) {
  std::size_t b = Text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return Text.substr(b, Text.find_last_not_of(" \t") - b + 1);
}

// Reads more bytes into Buffer; false on close, error, stop or idle time-out.
bool ReadMore(int Fd, std::string& Buffer, const std::atomic<bool>& Stopping, int IdleMs) {
  // The deadline starts anew with each call, so IdleMs limits one silence and not the time for a
  // whole request.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(IdleMs);
  while (!Stopping) {
    pollfd p{Fd, POLLIN, 0};
    // Waits in steps of 100 ms so that a set Stopping is noticed soon, even when IdleMs is long.
    const int ready = ::poll(&p, 1, 100);
    if (ready < 0 && errno != EINTR) return false;
    if (ready > 0) {
      char chunk[8192];
      const ssize_t n = ::recv(Fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        Buffer.append(chunk, static_cast<std::size_t>(n));
        return true;
      }
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
  return false;
}

// Takes Count bytes off the front of Pending, reading more as needed.
bool Take(int Fd, std::string& Pending, std::size_t Count, std::string& Out, const std::atomic<bool>& Stopping,
          int IdleMs) {
  // Pending may already hold enough from an earlier read; then the socket is not touched. Out is
  // appended to, which lets the chunks of a body pile up in one string.
  while (Pending.size() < Count)
    if (!ReadMore(Fd, Pending, Stopping, IdleMs)) return false;
  Out.append(Pending, 0, Count);
  Pending.erase(0, Count);
  return true;
}

bool TakeLine(int Fd, std::string& Pending, std::string& Line, const std::atomic<bool>& Stopping, int IdleMs) {
  std::size_t end;
  while ((end = Pending.find("\r\n")) == std::string::npos) {
    if (Pending.size() > kMaxHeaderBlock || !ReadMore(Fd, Pending, Stopping, IdleMs)) return false;
  }
  Line = Pending.substr(0, end);
  Pending.erase(0, end + 2);
  return true;
}

bool ParseSize(const std::string& Text, int Base, std::size_t& Value) {
  const std::string t = Trim(Text);
  if (t.empty()) return false;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), Value, Base);
  // The whole text must be used up, so "12x" is refused, and so is a number too large for size_t.
  return ec == std::errc() && end == t.data() + t.size();
}

}  // namespace

ClinicReadResult ReadClinicRequest(int Fd, std::string& Pending, ClinicRequest& Request,
                                   const std::atomic<bool>& Stopping, int IdleMs, std::string& Problem) {
  std::size_t end;
  while ((end = Pending.find("\r\n\r\n")) == std::string::npos) {
    if (Pending.size() > kMaxHeaderBlock) {
      Problem = "header block too long";
      return rrMalformed;
    }
    if (!ReadMore(Fd, Pending, Stopping, IdleMs)) {
      // A connection that ends between requests is a normal close; one that ends with part of a
      // header block in hand is an error.
      if (Pending.empty()) return rrClosed;
      Problem = "request cut short in its header block";
      return rrMalformed;
    }
  }
  const std::string block = Pending.substr(0, end);
  Pending.erase(0, end + 4);

  std::size_t lineEnd = block.find("\r\n");
  const std::string requestLine = block.substr(0, lineEnd);
  const std::size_t s1 = requestLine.find(' ');
  const std::size_t s2 = s1 == std::string::npos ? s1 : requestLine.find(' ', s1 + 1);
  // Exactly two spaces are accepted: with fewer a part is missing, with more the parts cannot be
  // told apart.
  if (s2 == std::string::npos || requestLine.find(' ', s2 + 1) != std::string::npos) {
    Problem = "malformed request line \"" + requestLine + "\"";
    return rrMalformed;
  }
  Request.Verb = requestLine.substr(0, s1);
  Request.Path = requestLine.substr(s1 + 1, s2 - s1 - 1);
  Request.Version = requestLine.substr(s2 + 1);
  // lineEnd stands on the line break before the next header, and becomes npos once the last one is
  // taken. A block with only a request line skips the loop.
  while (lineEnd != std::string::npos) {
    const std::size_t next = block.find("\r\n", lineEnd + 2);
    const std::string line =
        block.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
    lineEnd = next;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
      Problem = "malformed header line \"" + line + "\"";
      return rrMalformed;
    }
    Request.Headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
  }

  // Chunked framing is looked for first, so a Content-Length sent along with it is ignored.
  if (LowerAscii(Request.Header("Transfer-Encoding")).find("chunked") != std::string::npos) {
    for (;;) {
      std::string sizeLine;
      std::size_t size = 0;
      // The size is hexadecimal, and anything after a semicolon is dropped: "1a;x=1" means 26
      // bytes.
      if (!TakeLine(Fd, Pending, sizeLine, Stopping, IdleMs) ||
          !ParseSize(sizeLine.substr(0, sizeLine.find(';')), 16, size) || Request.Body.size() + size > kMaxBody) {
        Problem = "bad chunked request body";
        return rrMalformed;
      }
      if (size == 0) break;
      std::string crlf;
      if (!Take(Fd, Pending, size, Request.Body, Stopping, IdleMs) || !Take(Fd, Pending, 2, crlf, Stopping, IdleMs) ||
          crlf != "\r\n") {
        Problem = "bad chunked request body";
        return rrMalformed;
      }
    }
    // Starts non-empty so that at least one line is read. The trailer lines and the empty line
    // that ends them must leave Pending, or they would be taken for the start of the next request.
    for (std::string trailer = "x"; !trailer.empty();)
      if (!TakeLine(Fd, Pending, trailer, Stopping, IdleMs)) {
        Problem = "bad chunked request body";
        return rrMalformed;
      }
  } else if (Request.HasHeader("Content-Length")) {
    std::size_t length = 0;
    if (!ParseSize(Request.Header("Content-Length"), 10, length) || length > kMaxBody) {
      Problem = "bad Content-Length \"" + Request.Header("Content-Length") + "\"";
      return rrMalformed;
    }
    if (!Take(Fd, Pending, length, Request.Body, Stopping, IdleMs)) {
      Problem = "request body shorter than its Content-Length";
      return rrMalformed;
    }
  }
  return rrRequest;
}

bool SendAllBytes(int Fd, const std::string& Bytes) {
  std::size_t sent = 0;
  while (sent < Bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // could end the process. One call may send only part, hence the loop.
    const ssize_t n = ::send(Fd, Bytes.data() + sent, Bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ChunkedBody(const std::string& Body) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t at = 0; at < Body.size(); at += 1024) {
    const std::size_t size = std::min<std::size_t>(1024, Body.size() - at);
    std::string sizeText;
    // Builds the hexadecimal size from its lowest digit up. A body of 1500 bytes gives chunks
    // headed "400" and "1dc"; an empty body gives only the closing chunk.
    for (std::size_t v = size; v != 0; v >>= 4) sizeText.insert(sizeText.begin(), hex[v & 15]);
    out += sizeText + "\r\n" + Body.substr(at, size) + "\r\n";
  }
  return out + "0\r\n\r\n";
}

}  // namespace peers
