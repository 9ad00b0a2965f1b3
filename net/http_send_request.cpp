// The request side of THTTPSend: the header block in its fixed order, its 8-bit text,
// and sending it with the body (at once, or after a 100-continue probe).

#include "net/address_text.h"
#include "net/helpers.h"
#include "net/http_send.h"
#include "net/tcp_socket.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace net {

using rtl::Integer;
using rtl::String;

namespace {

// Bodies below this go out in one send together with the headers; larger ones are sent
// straight from the document's memory.
constexpr rtl::Int64 kJoinedSendLimit = 65536;

// An IPv6 host gets brackets so that a port's colon stays distinct from its own: "::1" becomes
// "[::1]", while "example.com" stays as it is.
String BracketedHost(const String& Host) { return IsIPv6Text(rtl::StringToUtf8(Host)) ? u"[" + Host + u"]" : Host; }

}  // namespace

// Builds bottom to top: the calls run in the reverse of the order on the wire, so moving a block
// here moves its line in the request. With keep-alive, the finished order starts with request
// line, Host, credentials, Keep-Alive, Connection.
void THTTPSend::BuildRequestHeaders(const String& Method, const TRequest& Request) {
  // Each line goes to the top, so the last one inserted (the request line) ends up first
  // and the caller's own lines stay below all of ours.
  auto Top = [this](const String& Line) { FHeaders->Insert(0, Line); };

  if (Request.Probe) Top(u"Expect: 100-continue");
  if (Request.Sending) {
    Top(u"Content-Length: " + rtl::IntToStr(FDocument->Size()));
    if (!FMimeType.empty()) Top(u"Content-Type: " + FMimeType);
  }
  if (!FUserAgent.empty()) Top(u"User-Agent: " + FUserAgent);
  // Both bounds at 0 mean no range. 0 and 499 give "bytes=0-499"; 100 and 0 give the open-ended
  // "bytes=100-", since an end below the start counts as not set.
  if (FRangeStart > 0 || FRangeEnd > 0) {
    if (FRangeEnd >= FRangeStart)
      Top(u"Range: bytes=" + rtl::IntToStr(FRangeStart) + u"-" + rtl::IntToStr(FRangeEnd));
    else
      Top(u"Range: bytes=" + rtl::IntToStr(FRangeStart) + u"-");
  }
  // CollectCookies stores entries as "name=value", so joining them is enough: "a=1; b=2".
  if (FCookies->Count() > 0) {
    String joined;
    for (Integer i = 0; i < FCookies->Count(); ++i) {
      if (i > 0) joined += u"; ";
      joined += FCookies->Strings(i);
    }
    Top(u"Cookie: " + joined);
  }
  // Through a proxy the header is Proxy-Connection, the same name TakeResponseHeaders then looks
  // for in the answer.
  const String prefix = Request.UseProxy ? u"Proxy-" : u"";
  if (FKeepAlive) {
    Top(prefix + u"Connection: keep-alive");
    Top(u"Keep-Alive: " + rtl::IntToStr(FKeepAliveTimeout));
  } else {
    Top(prefix + u"Connection: close");
  }
  if (!Request.User.empty())
    Top(u"Authorization: Basic " + rtl::Utf8ToString(Base64EncodeText(Request.User + ":" + Request.Password)));
  if (Request.UseProxy && !FProxyUser.empty())
    Top(u"Proxy-Authorization: Basic " +
        rtl::Utf8ToString(Base64EncodeText(rtl::StringToUtf8(FProxyUser) + ":" + rtl::StringToUtf8(FProxyPass))));

  const String host = BracketedHost(Request.Host);
  const String scheme = rtl::UpperCase(Request.Scheme);
  String hostLine = u"Host: " + host;
  // The port is compared as text and left out when it is the scheme's default: HTTP on 80 gives
  // "Host: h", HTTP on 8080 gives "Host: h:8080".
  if (FAddPortNumberToHost &&
      ((Request.Port != u"80" && scheme == u"HTTP") || (Request.Port != u"443" && scheme == u"HTTPS")))
    hostLine += u":" + Request.Port;
  Top(hostLine);

  String uri = Request.URI;
  if (Request.UseProxy) uri = Request.Scheme + u"://" + host + u":" + Request.Port + uri;
  if (uri == u"/*") uri = u"*";
  if (FProtocol == u"0.9")
    Top(rtl::UpperCase(Method) + u" " + uri);
  else
    Top(rtl::UpperCase(Method) + u" " + uri + u" HTTP/" + FProtocol);

  // The empty last line becomes the bare line break that ends the header block. Count is at least
  // 2 here, after the Host and request lines, so the index is valid.
  if (FHeaders->Strings(FHeaders->Count() - 1) != u"") FHeaders->Add(u"");
}

// Protocol 0.9 has no headers, so only the top line, the request line, is sent. Otherwise the
// blank line added by BuildRequestHeaders closes the block.
std::string THTTPSend::HeaderBlockText() const {
  std::string block;
  if (FProtocol == u"0.9") {
    if (FHeaders->Count() > 0) block = rtl::StringToUtf8(FHeaders->Strings(0));
    return block + "\r\n";
  }
  for (Integer i = 0; i < FHeaders->Count(); ++i) {
    block += rtl::StringToUtf8(FHeaders->Strings(i));
    block += "\r\n";
  }
  return block;
}

// Skips blank lines until text or a socket error comes. ReadChunkedBody relies on this to pass
// over the line break that follows each chunk's data.
std::string THTTPSend::RecvNonEmptyLine() {
  std::string line;
  do {
    line = FSock->RecvString(FTimeout);
  } while (line.empty() && FSock->LastError() == 0);
  return line;
}

// The empty line that ends the headers is kept as the last entry. On a socket error the lines read
// so far stay in Lines, so callers must check LastError.
void THTTPSend::RecvHeaderLines(std::vector<std::string>& Lines) {
  Lines.clear();
  for (;;) {
    std::string line = FSock->RecvString(FTimeout);
    if (FSock->LastError() != 0) return;
    const bool last = line.empty();
    Lines.push_back(std::move(line));
    if (last) return;
  }
}

// Sends the headers alone and holds the body back until the server answers with a 1xx status.
void THTTPSend::RunProbe(TRequest& Request, const std::string& Block) {
  FSock->SendString(Block);
  if (FSock->LastError() != 0) return;
  const std::string status = RecvNonEmptyLine();
  if (FSock->LastError() != 0) return;
  DecodeStatus(rtl::Utf8ToString(status));
  std::vector<std::string> lines;
  RecvHeaderLines(lines);
  if (FResultCode >= 100 && FResultCode <= 199) {
    FUploadSize = static_cast<Integer>(FDocument->Size());
    FSock->SendBuffer(FDocument->Memory(), static_cast<Integer>(FDocument->Size()));
  } else {
    // The server answered without waiting for the body: that answer is the response.
    Request.ProbeIsResponse = true;
    // These lines are already off the socket and cannot be read again, so they travel in Request
    // to whoever handles the response.
    Request.ProbeStatus = status;
    Request.ProbeLines = std::move(lines);
  }
}

void THTTPSend::SendRequest(TRequest& Request) {
  FDocument->SetPosition(0);
  const std::string block = HeaderBlockText();
  if (Request.Probe) {
    RunProbe(Request, block);
  } else if (!Request.Sending) {
    // Without a body the header block is the whole request.
    FSock->SendString(block);
  } else if (FDocument->Size() < kJoinedSendLimit) {
    // A body of 65535 bytes is still copied behind the headers; one of 65536 takes the branch
    // below and is not copied.
    std::string joined = block;
    joined.append(static_cast<const char*>(FDocument->Memory()), static_cast<std::size_t>(FDocument->Size()));
    FUploadSize = static_cast<Integer>(joined.size());
    FSock->SendString(joined);
  } else {
    FSock->SendString(block);
    if (FSock->LastError() == 0) {
      FUploadSize = static_cast<Integer>(FDocument->Size());
      FSock->SendBuffer(FDocument->Memory(), static_cast<Integer>(FDocument->Size()));
    }
  }
}

}  // namespace net
