// Feeds arbitrary chunked bodies to THTTPSend after a fixed "Transfer-Encoding: chunked"
// answer head. The first input byte sets where the body is cut into packets, the rest is
// the body. Besides memory and undefined-behaviour faults it stops when the outcome
// differs from a plain reading of the same bytes in one piece:
// - lines end at CR, LF, CR LF or LF CR; empty lines before a size line are skipped;
// - a size line is hexadecimal up to a blank or ";" (surrounding blanks and control
//   characters ignored) and at most MaxInt; anything else fails the request;
// - a chunk of that many bytes follows; size 0 ends the body with success, and a body cut
//   short (no size line, a chunk missing bytes) fails.
// Where the packets are cut must not change the result or the document.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/http_fuzz_support.h"

namespace {

constexpr const char* kTarget = "http_chunked_fuzz";
constexpr std::string_view kHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

struct Decoded {
  bool Ok = false;
  std::string Body;
};

std::string_view Trim(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.front()) <= ' ') Text.remove_prefix(1);
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= ' ') Text.remove_suffix(1);
  return Text;
}

// The next line from At on, or false when no line end is left.
bool NextLine(std::string_view Body, std::size_t& At, std::string_view& Line) {
  const std::size_t end = Body.find_first_of("\r\n", At);
  if (end == std::string_view::npos) return false;
  Line = Body.substr(At, end - At);
  At = end + 1;
  const char other = Body[end] == '\r' ? '\n' : '\r';
  if (At < Body.size() && Body[At] == other) ++At;
  return true;
}

long long SizeOf(std::string_view Line) {
  std::string_view text = Trim(Line.substr(0, Line.find(' ')));
  text = Trim(text.substr(0, text.find(';')));
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 0x7FFFFFFFu) return -1;
  return static_cast<long long>(value);
}

Decoded Decode(std::string_view Body) {
  Decoded result;
  std::size_t at = 0;
  for (;;) {
    std::string_view line;
    do {
      if (!NextLine(Body, at, line)) return result;
    } while (line.empty());
    const long long size = SizeOf(line);
    if (size < 0) return result;
    if (size == 0) break;
    if (Body.size() - at < static_cast<std::size_t>(size)) return result;
    result.Body.append(Body.substr(at, static_cast<std::size_t>(size)));
    at += static_cast<std::size_t>(size);
  }
  result.Ok = true;
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  httpfuzz::InitializeTarget();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size - 1 > httpfuzz::kMaxAnswer - httpfuzz::kMaxPacket) return -1;
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  auto packets = httpfuzz::Packets(body, data[0]);
  packets.insert(packets.begin(), kHead);
  const Decoded expected = Decode(body);

  auto prepare = [](httpfuzz::TFuzzHTTPSend& http) { http.SetProtocol(u"1.1"); };
  auto check = [&](httpfuzz::TFuzzHTTPSend& http, bool result) {
    if (http.ResultCode() != 200) httpfuzz::Fail(kTarget, "the fixed status line was not read");
    if (result != expected.Ok)
      httpfuzz::Fail(kTarget, result ? "a broken body was taken as complete" : "a complete body failed");
    if (!result) return;
    const auto* memory = static_cast<const char*>(http.Document()->Memory());
    const std::string_view document(memory, static_cast<std::size_t>(http.Document()->Size()));
    if (document != expected.Body) httpfuzz::Fail(kTarget, "the document differs from the chunks sent");
  };
  httpfuzz::Exchange(kTarget, packets, u"GET", prepare, check);
  return 0;
}
