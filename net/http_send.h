#pragma once
// The HTTP/1.x client: one synchronous request per HTTPMethod call over a TCP socket
// that may go directly, through an HTTP proxy in absolute form, or through a CONNECT
// tunnel (HTTPS). Network failures never raise; they show as a false result, ResultCode
// and the socket's LastError/LastErrorDesc.

#include <string>
#include <vector>

#include "net/tcp_socket.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"

namespace net {

// The settings every protocol client shares.
class TNetSockClient : public rtl::TObject {
  RTL_CLASS(TNetSockClient, rtl::TObject)

 public:
  rtl::String TargetHost() const { return FTargetHost; }
  void SetTargetHost(const rtl::String& Value) { FTargetHost = Value; }
  rtl::String TargetPort() const { return FTargetPort; }
  void SetTargetPort(const rtl::String& Value) { FTargetPort = Value; }
  rtl::String IPInterface() const { return FIPInterface; }
  void SetIPInterface(const rtl::String& Value) { FIPInterface = Value; }
  // Milliseconds of every single socket wait.
  rtl::Integer Timeout() const { return FTimeout; }
  void SetTimeout(rtl::Integer Value) { FTimeout = Value; }
  rtl::String UserName() const { return FUserName; }
  void SetUserName(const rtl::String& Value) { FUserName = Value; }
  rtl::String Password() const { return FPassword; }
  void SetPassword(const rtl::String& Value) { FPassword = Value; }

 protected:
  rtl::String FTargetHost{u"127.0.0.1"};
  rtl::String FTargetPort{u"0"};
  rtl::String FIPInterface{u"0.0.0.0"};
  rtl::Integer FTimeout = 5000;
  rtl::String FUserName;
  rtl::String FPassword;
};

enum TTransferEncoding { TE_UNKNOWN, TE_IDENTITY, TE_CHUNKED };

class THTTPSend : public TNetSockClient {
  RTL_CLASS(THTTPSend, TNetSockClient)

 public:
  THTTPSend();
  ~THTTPSend() override;
  void Destroy() override;

  // Empties Headers and Document, drops the range and sets MimeType "text/html";
  // Cookies stay.
  void Clear();
  // One request; true when status, headers and body were read without a socket error.
  bool HTTPMethod(const rtl::String& Method, const rtl::String& URL);
  // ResultCode and ResultString from a status line such as "HTTP/1.1 404 Not Found".
  void DecodeStatus(const rtl::String& Value);
  // Makes the socket's next send, receive or heartbeat wait fail with 10053; may be
  // called from another thread.
  void Abort();

  TTCPBlockSocket* Sock() const { return FSock.get(); }
  // Before a call: extra request header lines; after: the response's status line(s),
  // header lines and the empty line that ended them.
  rtl::TStringList* Headers() const { return FHeaders.get(); }
  // Before a call: the request body; after: the response body, positioned at 0.
  rtl::TMemoryStream* Document() const { return FDocument.get(); }
  // "name=value" lines sent with every request and updated from responses.
  rtl::TStringList* Cookies() const { return FCookies.get(); }

  rtl::String MimeType() const { return FMimeType; }
  void SetMimeType(const rtl::String& Value) { FMimeType = Value; }
  rtl::String Protocol() const { return FProtocol; }
  void SetProtocol(const rtl::String& Value) { FProtocol = Value; }
  bool KeepAlive() const { return FKeepAlive; }
  void SetKeepAlive(bool Value) { FKeepAlive = Value; }
  rtl::Integer KeepAliveTimeout() const { return FKeepAliveTimeout; }
  void SetKeepAliveTimeout(rtl::Integer Value) { FKeepAliveTimeout = Value; }
  bool Status100() const { return FStatus100; }
  void SetStatus100(bool Value) { FStatus100 = Value; }
  rtl::String ProxyHost() const { return FProxyHost; }
  void SetProxyHost(const rtl::String& Value) { FProxyHost = Value; }
  rtl::String ProxyPort() const { return FProxyPort; }
  void SetProxyPort(const rtl::String& Value) { FProxyPort = Value; }
  rtl::String ProxyUser() const { return FProxyUser; }
  void SetProxyUser(const rtl::String& Value) { FProxyUser = Value; }
  rtl::String ProxyPass() const { return FProxyPass; }
  void SetProxyPass(const rtl::String& Value) { FProxyPass = Value; }
  rtl::Integer ResultCode() const { return FResultCode; }
  rtl::String ResultString() const { return FResultString; }
  rtl::String UserAgent() const { return FUserAgent; }
  void SetUserAgent(const rtl::String& Value) { FUserAgent = Value; }
  rtl::Integer DownloadSize() const { return FDownloadSize; }
  rtl::Integer UploadSize() const { return FUploadSize; }
  rtl::Integer RangeStart() const { return FRangeStart; }
  void SetRangeStart(rtl::Integer Value) { FRangeStart = Value; }
  rtl::Integer RangeEnd() const { return FRangeEnd; }
  void SetRangeEnd(rtl::Integer Value) { FRangeEnd = Value; }
  bool AddPortNumberToHost() const { return FAddPortNumberToHost; }
  void SetAddPortNumberToHost(bool Value) { FAddPortNumberToHost = Value; }

 protected:
  // Headers as 8-bit text, every line ended by CR LF ("0.9": the request line only).
  std::string HeaderBlockText() const;
  // A new connection to TargetHost:TargetPort, TLS on top when UseTLS.
  bool OpenConnection(bool UseTLS);
  // Reuses the open connection when it leads to TargetHost:TargetPort and is quiet.
  bool EnsureConnection(bool UseTLS);
  // Appends packets to Document until the peer closes the connection in order.
  virtual bool ReadBodyUntilClose();
  bool ReadBodyOfLength(rtl::Integer Size);
  bool ReadChunkedBody();
  // Applies the response's set-cookie lines to Cookies.
  void CollectCookies();

  rtl::Owned<TTCPBlockSocket> FSock;
  TTransferEncoding FTransferEncoding = TE_UNKNOWN;
  rtl::String FAliveHost;
  rtl::String FAlivePort;
  rtl::Owned<rtl::TStringList> FHeaders;
  rtl::Owned<rtl::TMemoryStream> FDocument;
  rtl::String FMimeType;
  rtl::String FProtocol{u"1.0"};
  bool FKeepAlive = true;
  rtl::Integer FKeepAliveTimeout = 300;
  bool FStatus100 = false;
  rtl::String FProxyHost;
  rtl::String FProxyPort{u"8080"};
  rtl::String FProxyUser;
  rtl::String FProxyPass;
  rtl::Integer FResultCode = 0;
  rtl::String FResultString;
  rtl::String FUserAgent{u"Mozilla/4.0 (compatible; NetSock)"};
  rtl::Owned<rtl::TStringList> FCookies;
  rtl::Integer FDownloadSize = 0;
  rtl::Integer FUploadSize = 0;
  rtl::Integer FRangeStart = 0;
  rtl::Integer FRangeEnd = 0;
  bool FAddPortNumberToHost = true;

 private:
  // What one HTTPMethod call works out from its URL and settings and carries from the
  // request to the response.
  struct TRequest {
    rtl::String Scheme;
    rtl::String Host;
    rtl::String Port;
    rtl::String URI;
    std::string User;
    std::string Password;
    bool UseTLS = false;
    bool UseProxy = false;
    bool Sending = false;
    bool Probe = false;
    // A probe answered with a final status: its status line and header lines are the response.
    bool ProbeIsResponse = false;
    std::string ProbeStatus;
    std::vector<std::string> ProbeLines;
    rtl::Integer Size = -1;
    bool Closing = false;
  };

  void BuildRequestHeaders(const rtl::String& Method, const TRequest& Request);
  // Sends the header block and the body; a failure is left in the socket's LastError.
  void SendRequest(TRequest& Request);
  void RunProbe(TRequest& Request, const std::string& Block);
  // The first non-empty line, or empty on a socket error.
  std::string RecvNonEmptyLine();
  // Lines up to and including the first empty one, or up to a socket error.
  void RecvHeaderLines(std::vector<std::string>& Lines);
  void ReadStatusLine();
  void TakeResponseHeaders(const std::vector<std::string>& Lines, TRequest& Request);
  // Forgets the open connection so that the next request opens a new one.
  void DropAlive();
};

}  // namespace net
