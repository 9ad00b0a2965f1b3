// The three body framings: a known length, chunks, and everything until the peer closes.

#include <charconv>

#include "net/helpers.h"
#include "net/http_send.h"
#include "net/tcp_socket.h"
#include "platform/sys/sockets.h"

namespace net {

using rtl::Integer;

namespace {

// The size of a chunk-size line ("1a", "1a; name=value"), or -1 when its size is not a
// hexadecimal number that fits a 32-bit length.
Integer ChunkSize(const std::string& Line) {
  std::string text = TrimBlanks(std::string_view(Line).substr(0, Line.find(' ')));
  text = TrimBlanks(std::string_view(text).substr(0, text.find(';')));
  std::uint64_t value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, ec] = std::from_chars(first, last, value, 16);
  if (first == last || ec != std::errc() || end != last || value > static_cast<std::uint64_t>(rtl::MaxInt)) return -1;
  return static_cast<Integer>(value);
}

}  // namespace

bool THTTPSend::ReadBodyUntilClose() {
  for (;;) {
    const std::string packet = FSock->RecvPacket(FTimeout);
    if (FSock->LastError() != 0) break;
    FDocument->Write(packet.data(), static_cast<Integer>(packet.size()));
  }
  // Only an orderly close ends such a body; a reset may have cut it anywhere.
  if (FSock->LastError() == sys::WSAECONNRESET && FSock->PeerClosed()) {
    FSock->ResetLastError();
    return true;
  }
  return false;
}

bool THTTPSend::ReadBodyOfLength(Integer Size) {
  if (Size < 1) return true;
  FDownloadSize = Size;
  FSock->RecvStreamSize(FDocument.get(), FTimeout, Size);
  FDocument->Seek(0, rtl::soEnd);
  return FSock->LastError() == 0;
}

bool THTTPSend::ReadChunkedBody() {
  for (;;) {
    const std::string line = RecvNonEmptyLine();
    if (FSock->LastError() != 0) break;
    const Integer size = ChunkSize(line);
    // A size that cannot be read is a broken answer, not the end of the body.
    if (size < 0) return false;
    if (size == 0) break;
    if (!ReadBodyOfLength(size)) break;
  }
  return FSock->LastError() == 0;
}

}  // namespace net
