// The response side of THTTPSend: status line, header lines and what they say about the
// body (length, chunking, content type, whether the connection stays open).

#include <charconv>

#include "net/helpers.h"
#include "net/http_send.h"
#include "net/tcp_socket.h"
#include "platform/rtl/utf.h"

namespace net {

using rtl::Integer;

namespace {

std::string UpperAscii(std::string Value) {
  for (char& c : Value)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Value;
}

bool StartsWith(const std::string& Value, std::string_view Prefix) {
  return Value.size() >= Prefix.size() && Value.compare(0, Prefix.size(), Prefix) == 0;
}

// The trimmed text after the first ":".
std::string HeaderValue(const std::string& Line) {
  const auto colon = Line.find(':');
  return colon == std::string::npos ? std::string() : TrimBlanks(Line.substr(colon + 1));
}

// A decimal 32-bit number, or -1 when the text is not one.
Integer DecimalOrMinusOne(const std::string& Text) {
  Integer value = 0;
  const char* first = Text.data();
  const char* last = first + Text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  return (ec == std::errc() && end == last && first != last) ? value : -1;
}

}  // namespace

void THTTPSend::ReadStatusLine() {
  do {
    const std::string line = RecvNonEmptyLine();
    if (FSock->LastError() == 0 && StartsWith(UpperAscii(line.substr(0, 5)), "HTTP/")) {
      const String status = rtl::Utf8ToString(line);
      FHeaders->Add(status);
      DecodeStatus(status);
    } else {
      // No status line: what came is the start of the body (an HTTP/0.9 style answer).
      const std::string text = line + "\r\n";
      FDocument->Write(text.data(), static_cast<Integer>(text.size()));
      FResultCode = 0;
    }
  } while (FSock->LastError() == 0 && FResultCode == 100);
}

void THTTPSend::TakeResponseHeaders(const std::vector<std::string>& Lines, TRequest& Request) {
  Integer index = 0;
  const Integer count = static_cast<Integer>(Lines.size());
  while (index < count) {
    const std::string line = JoinHeaderLine(Lines, index);
    FHeaders->Add(rtl::Utf8ToString(line));
    const std::string upper = UpperAscii(line);
    if (StartsWith(upper, "CONTENT-LENGTH:")) {
      Request.Size = DecimalOrMinusOne(HeaderValue(line));
      if (Request.Size != -1 && FTransferEncoding == TE_UNKNOWN) FTransferEncoding = TE_IDENTITY;
    }
    if (StartsWith(upper, "CONTENT-TYPE:")) FMimeType = rtl::Utf8ToString(HeaderValue(line));
    if (StartsWith(upper, "TRANSFER-ENCODING:") && HeaderValue(upper).find("CHUNKED") != std::string::npos)
      FTransferEncoding = TE_CHUNKED;
    const std::string_view connection = Request.UseProxy ? "PROXY-CONNECTION:" : "CONNECTION:";
    if (StartsWith(upper, connection) && upper.find("CLOSE") != std::string::npos) Request.Closing = true;
  }
}

}  // namespace net
