// THTTPSend's life, its connection (opened, reused, dropped) and the request as a whole.

#include "net/http_send.h"

#include "net/helpers.h"
#include "net/ssl.h"
#include "net/tcp_socket.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace net {

using rtl::String;

THTTPSend::THTTPSend()
    : FSock(rtl::Create<TTCPBlockSocket>()),
      FHeaders(rtl::Create<rtl::TStringList>()),
      FDocument(rtl::Create<rtl::TMemoryStream>()),
      FCookies(rtl::Create<rtl::TStringList>()) {
  FSock->SetOwner(this);
  FSock->SetConvertLineEnd(true);
  FSock->SetSizeRecvBuffer(65536);
  FSock->SetSizeSendBuffer(65536);
  FTimeout = 90000;
  FTargetPort = u"80";
  Clear();
}

THTTPSend::~THTTPSend() = default;

void THTTPSend::Destroy() {
  FSock.reset();
  FDocument.reset();
  FCookies.reset();
  FHeaders.reset();
  TNetSockClient::Destroy();
}

void THTTPSend::Clear() {
  FRangeStart = 0;
  FRangeEnd = 0;
  FDocument->Clear();
  FHeaders->Clear();
  FMimeType = u"text/html";
}

void THTTPSend::Abort() { FSock->SetStopFlag(true); }

void THTTPSend::DropAlive() {
  FAliveHost.clear();
  FAlivePort.clear();
}

bool THTTPSend::OpenConnection(bool UseTLS) {
  FSock->CloseSocket();
  FSock->Bind(rtl::StringToUtf8(FIPInterface), "0");
  if (FSock->LastError() != 0) return false;
  FSock->Connect(rtl::StringToUtf8(FTargetHost), rtl::StringToUtf8(FTargetPort));
  if (FSock->LastError() != 0) return false;
  if (UseTLS) {
    // A TLS 1.3 session ticket alone makes the socket readable: the request's time-out
    // bounds the blocking reads inside the session too.
    FSock->SetTimeout(FTimeout);
    TCustomSSL* ssl = FSock->SSL();
    if (ssl->SNIHost().empty()) ssl->SetSNIHost(FTargetHost);
    FSock->SSLDoConnect();
    ssl->SetSNIHost(u"");
    if (FSock->LastError() != 0) return false;
  }
  FAliveHost = FTargetHost;
  FAlivePort = FTargetPort;
  return true;
}

namespace {

// Line ends left over from the last answer (the one after a chunked body's last chunk)
// are skipped by the next status-line read; anything else would be taken for the next
// answer.
bool OnlyLineEnds(const std::string& Value) { return Value.find_first_not_of("\r\n") == std::string::npos; }

}  // namespace

bool THTTPSend::EnsureConnection(bool UseTLS) {
  // Pending bytes or a close by the peer make the connection readable: it would not start
  // cleanly at the next answer, so a new one is opened.
  if (FSock->Socket() != sys::INVALID_SOCKET && FAliveHost == FTargetHost && FAlivePort == FTargetPort &&
      OnlyLineEnds(FSock->LineBuffer()) && !FSock->CanRead(0))
    return true;
  return OpenConnection(UseTLS);
}

bool THTTPSend::HTTPMethod(const String& Method, const String& URL) {
  FResultCode = 500;
  FResultString.clear();
  FDownloadSize = 0;
  FUploadSize = 0;

  TRequest request;
  String user;
  String password;
  String path;
  String query;
  request.URI = SplitUrl(URL, request.Scheme, user, password, request.Host, request.Port, path, query);
  const String scheme = rtl::UpperCase(request.Scheme);
  request.UseTLS = scheme == u"HTTPS";
  if (!user.empty()) {
    request.User = PercentDecode(rtl::StringToUtf8(user));
    request.Password = PercentDecode(rtl::StringToUtf8(password));
  } else {
    request.User = rtl::StringToUtf8(FUserName);
    request.Password = rtl::StringToUtf8(FPassword);
  }

  // An HTTPS request reaches a configured proxy only through a CONNECT tunnel.
  if (request.UseTLS) {
    FSock->SetHTTPTunnelIP(rtl::StringToUtf8(FProxyHost));
    FSock->SetHTTPTunnelPort(rtl::StringToUtf8(FProxyPort));
    FSock->SetHTTPTunnelUser(rtl::StringToUtf8(FProxyUser));
    FSock->SetHTTPTunnelPass(rtl::StringToUtf8(FProxyPass));
  } else {
    FSock->SetHTTPTunnelIP("");
    FSock->SetHTTPTunnelPort("");
    FSock->SetHTTPTunnelUser("");
    FSock->SetHTTPTunnelPass("");
  }
  request.UseProxy = !FProxyHost.empty() && !request.UseTLS;
  request.Sending = FDocument->Size() > 0;
  request.Probe = FStatus100 && request.Sending && FProtocol == u"1.1";

  BuildRequestHeaders(Method, request);

  if (request.UseProxy) {
    FTargetHost = FProxyHost;
    FTargetPort = FProxyPort;
  } else {
    FTargetHost = request.Host;
    FTargetPort = request.Port;
  }
  if (!EnsureConnection(request.UseTLS)) {
    DropAlive();
    return false;
  }

  SendRequest(request);
  if (FSock->LastError() != 0) {
    DropAlive();
    return false;
  }

  Clear();
  FTransferEncoding = TE_UNKNOWN;
  std::vector<std::string> lines;
  if (request.ProbeIsResponse) {
    const String status = rtl::Utf8ToString(request.ProbeStatus);
    FHeaders->Add(status);
    DecodeStatus(status);
    lines = std::move(request.ProbeLines);
  } else {
    ReadStatusLine();
  }

  request.Closing = FProtocol != u"1.1";
  if (FHeaders->Count() > 0) {
    if (!request.ProbeIsResponse) RecvHeaderLines(lines);
    TakeResponseHeaders(lines, request);
  }
  if (FSock->LastError() != 0) {
    DropAlive();
    return false;
  }

  bool result = true;
  if (Method != u"HEAD" && FResultCode != 204 && FResultCode != 304) {
    switch (FTransferEncoding) {
      case TE_UNKNOWN:
        result = ReadBodyUntilClose();
        // The peer ended the body by closing: nothing more can come on this connection.
        request.Closing = true;
        break;
      case TE_IDENTITY:
        result = ReadBodyOfLength(request.Size);
        break;
      case TE_CHUNKED:
        result = ReadChunkedBody();
        break;
    }
  }

  FDocument->SetPosition(0);
  if (request.Closing) {
    FSock->CloseSocket();
    DropAlive();
  } else if (!result) {
    // A body that did not arrive whole leaves the connection mid-answer.
    DropAlive();
  }
  CollectCookies();
  return result;
}

}  // namespace net
