#pragma once
// THTTPSendEx: the HTTP client with one method per verb and body kind, a fixed
// browser-like identity, optional gzip coding of bodies, capture of a 302 target (never
// followed), Basic authentication, progress events and logging of socket traffic (logger
// "THTTPSendEx"). Text bodies go out as 8-bit (UTF-8) bytes and text answers are read the
// same way. Transport failures never raise: the result is false and ResultCode says why.

#include "logging/logger.h"
#include "net/block_socket.h"
#include "net/http_send.h"
#include "platform/rtl/event.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"

namespace app {

class TMultipartFormDataStream;

using TWorkBeginEvent = rtl::Event<void(rtl::TObject* Sender, rtl::Int64 aWorkCountMax, bool IAmWriting)>;
using TWorkEvent = rtl::Event<void(rtl::TObject* Sender, rtl::Int64 aWorkCountMax, rtl::Int64 aWorkCount,
                                   rtl::Int64 aWorkSpeed, rtl::Int64 aWorkTimeLeft, bool IAmWriting)>;
using TWorkEndEvent = rtl::TNotifyEvent;

class THTTPSendEx : public net::THTTPSend {
  RTL_CLASS(THTTPSendEx, net::THTTPSend)

 public:
  static constexpr const char16_t* DefaultUserAgent = u"Mozilla/5.0 (Windows NT 6.1; rv:17.0) Gecko/17.0 Firefox/17.0";

  // Protocol "1.1", the default user agent, gzip off, minimum size 5120.
  THTTPSendEx();
  // An empty argument keeps the default it stands for.
  explicit THTTPSendEx(const rtl::String& aUserAgent);
  THTTPSendEx(const rtl::String& aUserAgent, const rtl::String& sHTTPVersion);
  // Detaches the socket hooks first: closing the socket reports to them, and the
  // handlers may belong to objects that are already gone.
  void Destroy() override;

  // --- Requests: each returns whether the exchange went through -----------------------
  // The answer stays in Document / is read as text / is copied whole into the stream.
  bool GET(const rtl::String& sURL);
  bool GET(const rtl::String& sURL, rtl::String& aResponseStr);
  bool GET(const rtl::String& sURL, rtl::TStream* sResponseStream);

  // The body is the current Document.
  bool POST(const rtl::String& sURL);
  bool POSTWithResponce(const rtl::String& sURL, rtl::String& sResponseStr);

  // The body is the stream (copied from its start), the text, or the lines joined by
  // "&" (StringsToParams); the answer stays in Document / as text / in the stream.
  bool POST(const rtl::String& sURL, rtl::TStream* sParams);
  bool POST(const rtl::String& sURL, const rtl::String& sParams);
  bool POST(const rtl::String& sURL, rtl::TStrings* sParams);
  bool POST(const rtl::String& sURL, rtl::TStream* sParams, rtl::String& sResponseStr);
  bool POST(const rtl::String& sURL, const rtl::String& sParams, rtl::String& sResponseStr);
  bool POST(const rtl::String& sURL, rtl::TStrings* sParams, rtl::String& sResponseStr);
  bool POST(const rtl::String& sURL, rtl::TStream* sParams, rtl::TStream* sResponseStream);
  bool POST(const rtl::String& sURL, const rtl::String& sParams, rtl::TStream* sResponseStream);
  bool POST(const rtl::String& sURL, rtl::TStrings* sParams, rtl::TStream* sResponseStream);
  // The multipart body after DataEnd, with its content type.
  bool POST(const rtl::String& sURL, TMultipartFormDataStream* sData, rtl::String& sResponseStr);
  bool POST(const rtl::String& sURL, TMultipartFormDataStream* sData, rtl::TStream* sResponseStream);

  bool PUT(const rtl::String& sURL, rtl::TStream* aStream, rtl::String& sResponseStr);
  // The body is the current Document.
  bool DELETE(const rtl::String& sURL);
  // Clear first, then Basic authentication; no progress, gzip or redirect capture.
  bool HEAD(const rtl::String& sURL);
  // HEAD went through and answered 200.
  bool URLIsAlive(const rtl::String& aURL);
  // GET into a file created (or emptied) at aSavePath; a file that cannot be created
  // raises the platform's file-creation error.
  bool DownloadFile(const rtl::String& aURL, const rtl::String& aSavePath);
  // DownloadFile into a new file ".~tmp…" in the temporary folder; sOutFile gets its path.
  bool DownloadFileToTemp(const rtl::String& aURL, rtl::String& sOutFile);

  // --- Other operations -----------------------------------------------------------------
  // Clear, and empties Cookies.
  void ClearAll();
  // Appends the text to Document as 8-bit bytes.
  void WriteStr2Stream(const rtl::String& aStr);
  // An empty user removes Basic authentication from later requests.
  void SetBasicAuth(const rtl::String& AUser, const rtl::String& APassword);
  // The lines joined by "&", line breaks removed.
  static rtl::String StringsToParams(rtl::TStrings* lines);

  // --- Properties -----------------------------------------------------------------------
  bool GZIPAllowed() const { return fGZIPAllowed; }
  void SetGZIPAllowed(bool Value) { fGZIPAllowed = Value; }
  rtl::Cardinal GZIPMinimumSize() const { return fGZIPMinimumSize; }
  void SetGZIPMinimumSize(rtl::Cardinal Value) { fGZIPMinimumSize = Value; }
  const TWorkBeginEvent& OnWorkBegin() const { return fOnWorkBegin; }
  void SetOnWorkBegin(const TWorkBeginEvent& Value) { fOnWorkBegin = Value; }
  const TWorkEvent& OnWork() const { return fOnWork; }
  void SetOnWork(const TWorkEvent& Value) { fOnWork = Value; }
  const TWorkEndEvent& OnWorkEnd() const { return fOnWorkEnd; }
  void SetOnWorkEnd(const TWorkEndEvent& Value) { fOnWorkEnd = Value; }
  // Receives every socket status report first.
  const net::THookSocketStatus& OnSocketStatus() const { return fOnStatus; }
  void SetOnSocketStatus(const net::THookSocketStatus& Value) { fOnStatus = Value; }
  // The URL of the request in progress; empty between requests.
  rtl::String URL() const { return fURL; }
  // After a request: the trimmed "Location" header of a 302 answer, else empty.
  rtl::String Location() const { return fLocation; }

  rtl::Integer ResponseCode() const { return ResultCode(); }
  rtl::String ResponseString() const { return ResultString(); }
  bool IsSuccessfull() const { return ResultCode() == 200; }
  bool IsRedirect() const { return ResultCode() == 302; }
  bool IsntFound() const { return ResultCode() == 404; }

 protected:
  // The request with a body (POST when Verb is empty) and the request without one.
  bool ExecuteWithBody(const rtl::String& url, const rtl::String& Verb);
  bool ExecuteGet(const rtl::String& url);
  void ApplyBasicAuth();
  void ResetWork();
  // Gzip decoding of the answer and the 302 capture, after any request but HEAD.
  void FinishResponse();

  // Socket hooks, chosen once at creation from the logger's levels.
  void UpdateWorkProgress(rtl::TObject* Sender, net::THookSocketReason Reason, const rtl::String& Value);
  void LogSocketStatus(rtl::TObject* Sender, net::THookSocketReason Reason, const rtl::String& Value);
  void LogSocketData(rtl::TObject* Sender, bool Writing, const void* Buffer, rtl::Integer Len);

  bool fGZIPAllowed = false;
  rtl::Cardinal fGZIPMinimumSize = 5120;
  TWorkBeginEvent fOnWorkBegin;
  TWorkEvent fOnWork;
  TWorkEndEvent fOnWorkEnd;
  net::THookSocketStatus fOnStatus;
  rtl::String fURL;
  rtl::String fLocation;
  rtl::Int64 fWork_WorkSizeBegin = 0;
  rtl::Int64 fWork_WorkSizeCurrent = 0;
  rtl::Int64 fWork_TimeStart = 0;
  rtl::Int64 fWork_TimeEnd = 0;
  rtl::Int64 fWork_TimeCurrent = 0;
  rtl::Int64 fWork_TimeLeft = 0;
  rtl::Int64 fWork_SpeedCurrent = 0;
  rtl::String FBasicAuth;
  logging::TLogLogger* FLogger = nullptr;

 private:
  // The answer's body read as text, and copied into a stream.
  rtl::String DocumentText() const;
  void CopyDocumentTo(rtl::TStream* Stream) const;
  void SetDocumentFromStream(rtl::TStream* Stream);
  void SetDocumentFromText(const rtl::String& Text);
};

}  // namespace app
