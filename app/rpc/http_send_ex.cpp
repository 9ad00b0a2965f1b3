/*
 * Sends HTTP requests through the base class's HTTPMethod, adding basic authentication, gzip both
 * ways, progress figures and socket logging. The verb overloads turn their parameters into bytes
 * in FDocument and run ExecuteWithBody or ExecuteGet; the answer is then read from the same
 * FDocument. A body must therefore be placed just before its request, and an answer copied out
 * before the next one. Socket reports arriving during HTTPMethod drive the figures that ResetWork
 * zeroes. HEAD calls HTTPMethod directly, without progress events or unpacking.
 */
#include "app/rpc/http_send_ex.h"

#include <cstdint>
#include <string>

#include "app/rpc/multipart.h"
#include "logging/level.h"
#include "net/gzip_stream.h"
#include "net/helpers.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"

namespace app {

using rtl::Int64;
using rtl::String;

namespace {

constexpr char16_t kBasicAuthPrefix[] = u"Authorization: Basic ";

// Milliseconds since the system started, made signed so that differences can be taken and mixed
// with the byte counts.
Int64 Ticks() { return static_cast<Int64>(rtl::GetTickCount64()); }

// The trimmed value of the first header line named Name (letter case ignored), or empty.
bool FindHeader(const rtl::TStrings* Headers, const String& Name, String& Value) {
  // The colon belongs to the prefix, so a longer header name that merely begins with Name does not
  // match.
  const String prefix = Name + u":";
  for (rtl::Integer i = 0; i < Headers->Count(); ++i) {
    const String line = Headers->Strings(i);
    if (rtl::StartsText(prefix, line)) {
      Value = rtl::Trim(line.substr(prefix.size()));
      return true;
    }
  }
  // Value is left untouched when the header is absent, so callers rely on the result or on their
  // own initial value.
  return false;
}

// The socket object's identity as the log lines show it.
String SocketId(const rtl::TObject* Sender) {
  // Only the low 32 bits of the pointer are kept, enough to tell the sockets in a log apart but
  // not a full address on a 64-bit system.
  return rtl::IntToHex(static_cast<rtl::Cardinal>(reinterpret_cast<std::uintptr_t>(Sender)), 8);
}

const char16_t* ReasonName(net::THookSocketReason Reason) {
  static const char16_t* const kNames[] = {
      u"HR_ResolvingBegin", u"HR_ResolvingEnd", u"HR_SocketCreate", u"HR_SocketClose", u"HR_Bind",
      u"HR_Connect",        u"HR_CanRead",      u"HR_CanWrite",     u"HR_Listen",      u"HR_Accept",
      u"HR_ReadCount",      u"HR_WriteCount",   u"HR_Wait",         u"HR_Error"};
  // The enum's number is the index, so the names must stay in the order of net::THookSocketReason.
  // A number outside the table gets the fallback text.
  const int index = static_cast<int>(Reason);
  return index >= 0 && index < static_cast<int>(std::size(kNames)) ? kNames[index] : u"-unknown-";
}

void ReplaceContent(rtl::TMemoryStream* Target, rtl::TStream* Source) {
  Target->Clear();
  // A count of 0 asks for the whole source from its beginning, wherever packing or unpacking left
  // its position. Target is rewound afterwards for the next reader.
  Target->CopyFrom(Source, 0);
  Target->SetPosition(0);
}

}  // namespace

THTTPSendEx::THTTPSendEx() : THTTPSendEx(String(), String()) {}

THTTPSendEx::THTTPSendEx(const String& aUserAgent) : THTTPSendEx(aUserAgent, String()) {}

// The shorter constructors end up here, and an empty argument selects the default agent or
// protocol 1.1. The log level is examined once, so changing it later does not alter which hooks
// this object has.
THTTPSendEx::THTTPSendEx(const String& aUserAgent, const String& sHTTPVersion) {
  FProtocol = sHTTPVersion.empty() ? String(u"1.1") : sHTTPVersion;
  FUserAgent = aUserAgent.empty() ? String(DefaultUserAgent) : aUserAgent;
  FLogger = logging::TLogLogger::GetLogger(u"THTTPSendEx");
  if (FLogger->IsEnabledFor(logging::All)) FSock->SetOnMonitor(net::THookMonitor(this, &THTTPSendEx::LogSocketData));
  // A status hook is set in either case: LogSocketStatus calls UpdateWorkProgress itself, so
  // progress works with and without debug logging.
  if (FLogger->IsDebugEnabled())
    FSock->SetOnStatus(net::THookSocketStatus(this, &THTTPSendEx::LogSocketStatus));
  else
    FSock->SetOnStatus(net::THookSocketStatus(this, &THTTPSendEx::UpdateWorkProgress));
}

// The hooks point at this object, so they are removed before the base class tears down the socket
// and can no longer call back into it.
void THTTPSendEx::Destroy() {
  if (FSock) {
    FSock->SetOnStatus(nullptr);
    FSock->SetOnMonitor(nullptr);
  }
  net::THTTPSend::Destroy();
}

// --- Bodies and answers -------------------------------------------------------------------

String THTTPSendEx::DocumentText() const {
  const auto* data = static_cast<const char*>(FDocument->Memory());
  // An empty document may have no memory block, hence the null test. The bytes are read as UTF-8
  // whatever charset the answer declares.
  return data == nullptr ? String() : rtl::Utf8ToString(std::string_view(data, static_cast<size_t>(FDocument->Size())));
}

// Rewinds before copying, because the position may be anywhere, and again afterwards so the
// document can be read once more. An empty document leaves Stream untouched.
void THTTPSendEx::CopyDocumentTo(rtl::TStream* Stream) const {
  if (Stream == nullptr || FDocument->Size() == 0) return;
  FDocument->SetPosition(0);
  Stream->CopyFrom(FDocument.get(), FDocument->Size());
  FDocument->SetPosition(0);
}

// Replaces the body with the whole of Stream; a null Stream gives an empty body.
void THTTPSendEx::SetDocumentFromStream(rtl::TStream* Stream) {
  FDocument->Clear();
  if (Stream != nullptr) FDocument->CopyFrom(Stream, 0);
}

void THTTPSendEx::SetDocumentFromText(const String& Text) {
  FDocument->Clear();
  WriteStr2Stream(Text);
}

void THTTPSendEx::WriteStr2Stream(const String& aStr) {
  const std::string bytes = rtl::StringToAnsi(aStr);
  // Text is added after what the document already holds, which is why SetDocumentFromText clears
  // it first.
  FDocument->Seek(0, rtl::soEnd);
  if (!bytes.empty()) FDocument->WriteBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
}

// The lines "a=1" and "b=2" become "a=1&b=2". Line breaks inside the values are dropped and
// nothing is percent-encoded here, so callers pass values already encoded. A null list gives an
// empty string.
String THTTPSendEx::StringsToParams(rtl::TStrings* lines) {
  String joined;
  if (lines != nullptr) {
    for (rtl::Integer i = 0; i < lines->Count(); ++i) {
      if (i > 0) joined += u'&';
      joined += lines->Strings(i);
    }
  }
  String result;
  result.reserve(joined.size());
  for (rtl::Char c : joined)
    if (c != u'\r' && c != u'\n') result += c;
  return result;
}

// --- Authentication ----------------------------------------------------------------------

void THTTPSendEx::SetBasicAuth(const String& AUser, const String& APassword) {
  // The finished header line is kept and put among the headers at each request; an empty user name
  // switches authentication off.
  if (AUser.empty())
    FBasicAuth.clear();
  else
    FBasicAuth =
        kBasicAuthPrefix + rtl::Utf8ToString(net::Base64EncodeText(rtl::StringToUtf8(AUser + u":" + APassword)));
}

void THTTPSendEx::ApplyBasicAuth() {
  // Runs backwards, so a deletion does not shift lines still to be visited. Removing the old line
  // first keeps repeated requests from sending several, or one with former credentials.
  for (rtl::Integer i = FHeaders->Count() - 1; i >= 0; --i)
    if (rtl::StartsText(kBasicAuthPrefix, FHeaders->Strings(i))) FHeaders->Delete(i);
  if (!FBasicAuth.empty()) FHeaders->Add(FBasicAuth);
}

// --- The exchange ------------------------------------------------------------------------

void THTTPSendEx::ResetWork() {
  fWork_WorkSizeBegin = 0;
  fWork_WorkSizeCurrent = 0;
  fWork_TimeStart = 0;
  fWork_TimeEnd = 0;
  fWork_TimeCurrent = 0;
  fWork_TimeLeft = 0;
  fWork_SpeedCurrent = 0;
}

// The steps build on each other: the headers and the packing come first, since both change the
// size announced to fOnWorkBegin, and the answer is unpacked before fOnWorkEnd hears of the end.
bool THTTPSendEx::ExecuteWithBody(const String& url, const String& Verb) {
  fURL = url;
  ResetWork();
  ApplyBasicAuth();
  // text/html is what ExecuteGet leaves behind, so it is replaced as if no type were set. Any
  // other type, such as the multipart one, is kept.
  if (FMimeType.empty() || FMimeType == u"text/html") FMimeType = u"application/x-www-form-urlencoded";
  if (fGZIPAllowed) {
    FHeaders->Add(u"Accept-Encoding: gzip");
    // Strictly larger: a body of exactly fGZIPMinimumSize bytes goes out unpacked.
    if (FDocument->Size() > static_cast<Int64>(fGZIPMinimumSize)) {
      // A body that cannot be packed goes out as it is.
      try {
        rtl::Owned<rtl::TMemoryStream> packed(rtl::Create<rtl::TMemoryStream>());
        FDocument->SetPosition(0);
        net::GzipCompressStream(FDocument.get(), packed.get());
        // The body is replaced only once packing has finished, so a failure in the packer leaves
        // the original bytes in place. The header follows last, to be sent only with a packed
        // body.
        ReplaceContent(FDocument.get(), packed.get());
        FHeaders->Add(u"Content-encoding: gzip");
      } catch (const rtl::Exception&) {
        FDocument->SetPosition(0);
      }
    }
  }
  fWork_TimeStart = Ticks();
  // An estimate of what will be sent: header and cookie text in characters plus the body as it
  // stands after packing.
  fWork_WorkSizeBegin = static_cast<Int64>(FHeaders->Text().size() + FCookies->Text().size()) + FDocument->Size();
  if (fOnWorkBegin) fOnWorkBegin(this, fWork_WorkSizeBegin, true);
  const bool result = HTTPMethod(Verb.empty() ? String(u"POST") : Verb, url);
  // Taken before FinishResponse, so the time spent unpacking is not counted as transfer.
  fWork_TimeEnd = Ticks();
  FinishResponse();
  if (fOnWorkEnd) fOnWorkEnd(this);
  // The address stays set while fOnWorkEnd runs and is empty afterwards.
  fURL.clear();
  return result;
}

bool THTTPSendEx::ExecuteGet(const String& url) {
  fURL = url;
  ResetWork();
  ApplyBasicAuth();
  // The counterpart of the rule in ExecuteWithBody: the form type left by an earlier POST is taken
  // back.
  if (FMimeType.empty() || FMimeType == u"application/x-www-form-urlencoded") FMimeType = u"text/html";
  if (fGZIPAllowed) FHeaders->Add(u"Accept-Encoding: gzip");
  fWork_TimeStart = Ticks();
  String length;
  Int64 expected = 0;
  if (FindHeader(FHeaders.get(), u"Content-Length", length) && !rtl::TryStrToInt64(length, expected)) expected = 0;
  fWork_WorkSizeBegin = expected + static_cast<Int64>(FHeaders->Text().size());
  if (fOnWorkBegin) fOnWorkBegin(this, fWork_WorkSizeBegin, false);
  const bool result = HTTPMethod(u"GET", url);
  fWork_TimeEnd = Ticks();
  FinishResponse();
  if (fOnWorkEnd) fOnWorkEnd(this);
  fURL.clear();
  return result;
}

// Runs after HTTPMethod, when FHeaders and FDocument hold the answer instead of the request.
void THTTPSendEx::FinishResponse() {
  String encoding;
  if (fGZIPAllowed && FindHeader(FHeaders.get(), u"Content-Encoding", encoding) &&
      rtl::Pos(u"gzip", rtl::LowerCase(encoding)) > 0) {
    // An answer that does not unpack stays as it came.
    try {
      rtl::Owned<rtl::TMemoryStream> unpacked(rtl::Create<rtl::TMemoryStream>());
      FDocument->SetPosition(0);
      net::GzipDecompressStream(FDocument.get(), unpacked.get());
      // Reached only when the whole answer has unpacked, so a damaged one is never half replaced.
      ReplaceContent(FDocument.get(), unpacked.get());
    } catch (const rtl::Exception&) {
      FDocument->SetPosition(0);
    }
  }
  // Cleared first, so the target of an earlier redirect does not outlive it. Only status 302 fills
  // it, and the redirect is not followed here.
  fLocation.clear();
  String location;
  if (FResultCode == 302 && FindHeader(FHeaders.get(), u"Location", location)) fLocation = location;
}

// --- Progress and socket logging ---------------------------------------------------------

void THTTPSendEx::UpdateWorkProgress(rtl::TObject* Sender, net::THookSocketReason Reason, const String& Value) {
  if (fOnStatus) fOnStatus(Sender, Reason, Value);
  // Only the two count reports carry bytes; the others carry addresses, errors or the
  // milliseconds a throttled send waited.
  if (Reason != net::HR_ReadCount && Reason != net::HR_WriteCount) return;
  Int64 count = 0;
  if (!rtl::TryStrToInt64(Value, count)) count = 0;
  // Bytes read and bytes written go into one sum, which can therefore pass the announced size; the
  // remainder is then held at 0.
  fWork_WorkSizeCurrent += count;
  fWork_TimeCurrent = Ticks() - fWork_TimeStart;
  // Speed is in whole bytes per millisecond. With 4000 of 10000 bytes moved in 200 ms it is 20,
  // and the remaining 6000 bytes give 300 ms left. Under one byte per millisecond it rounds to 0,
  // and so does the time left.
  if (fWork_TimeCurrent > 0) fWork_SpeedCurrent = fWork_WorkSizeCurrent / fWork_TimeCurrent;
  // Without a measured speed (no time has passed yet) the time left is not known: 0.
  const Int64 remaining = fWork_WorkSizeBegin > fWork_WorkSizeCurrent ? fWork_WorkSizeBegin - fWork_WorkSizeCurrent : 0;
  fWork_TimeLeft = fWork_SpeedCurrent > 0 ? remaining / fWork_SpeedCurrent : 0;
  if (fOnWork)
    fOnWork(this, fWork_WorkSizeBegin, fWork_WorkSizeCurrent, fWork_SpeedCurrent, fWork_TimeLeft,
            Reason == net::HR_WriteCount);
}

void THTTPSendEx::LogSocketStatus(rtl::TObject* Sender, net::THookSocketReason Reason, const String& Value) {
  UpdateWorkProgress(Sender, Reason, Value);
  FLogger->Debug(SocketId(Sender) + ReasonName(Reason) + u": " + Value);
}

void THTTPSendEx::LogSocketData(rtl::TObject* Sender, bool Writing, const void* Buffer, rtl::Integer Len) {
  // A negative length is treated as 0, since converted to size_t it would become a huge one.
  const std::string_view bytes(static_cast<const char*>(Buffer), Len > 0 ? static_cast<size_t>(Len) : 0);
  FLogger->Debug(SocketId(Sender) + (Writing ? u"-> " : u"<- ") + rtl::AnsiToString(bytes));
}

// --- Verbs -------------------------------------------------------------------------------

bool THTTPSendEx::GET(const String& sURL) { return ExecuteGet(sURL); }

// The text is handed over whatever the result, so a caller has to look at the result before
// relying on it.
bool THTTPSendEx::GET(const String& sURL, String& aResponseStr) {
  const bool result = ExecuteGet(sURL);
  aResponseStr = DocumentText();
  return result;
}

bool THTTPSendEx::GET(const String& sURL, rtl::TStream* sResponseStream) {
  const bool result = ExecuteGet(sURL);
  CopyDocumentTo(sResponseStream);
  return result;
}

// Sends what FDocument already holds; the overloads with parameters fill it first and then come
// here.
bool THTTPSendEx::POST(const String& sURL) { return ExecuteWithBody(sURL, u"POST"); }

bool THTTPSendEx::POSTWithResponce(const String& sURL, String& sResponseStr) {
  const bool result = ExecuteWithBody(sURL, u"POST");
  sResponseStr = DocumentText();
  return result;
}

bool THTTPSendEx::POST(const String& sURL, rtl::TStream* sParams) {
  SetDocumentFromStream(sParams);
  return POST(sURL);
}

bool THTTPSendEx::POST(const String& sURL, const String& sParams) {
  SetDocumentFromText(sParams);
  return POST(sURL);
}

bool THTTPSendEx::POST(const String& sURL, rtl::TStrings* sParams) { return POST(sURL, StringsToParams(sParams)); }

bool THTTPSendEx::POST(const String& sURL, rtl::TStream* sParams, String& sResponseStr) {
  SetDocumentFromStream(sParams);
  return POSTWithResponce(sURL, sResponseStr);
}

bool THTTPSendEx::POST(const String& sURL, const String& sParams, String& sResponseStr) {
  SetDocumentFromText(sParams);
  return POSTWithResponce(sURL, sResponseStr);
}

bool THTTPSendEx::POST(const String& sURL, rtl::TStrings* sParams, String& sResponseStr) {
  return POST(sURL, StringsToParams(sParams), sResponseStr);
}

bool THTTPSendEx::POST(const String& sURL, rtl::TStream* sParams, rtl::TStream* sResponseStream) {
  SetDocumentFromStream(sParams);
  const bool result = POST(sURL);
  CopyDocumentTo(sResponseStream);
  return result;
}

bool THTTPSendEx::POST(const String& sURL, const String& sParams, rtl::TStream* sResponseStream) {
  SetDocumentFromText(sParams);
  const bool result = POST(sURL);
  CopyDocumentTo(sResponseStream);
  return result;
}

bool THTTPSendEx::POST(const String& sURL, rtl::TStrings* sParams, rtl::TStream* sResponseStream) {
  return POST(sURL, StringsToParams(sParams), sResponseStream);
}

bool THTTPSendEx::POST(const String& sURL, TMultipartFormDataStream* sData, String& sResponseStr) {
  // The form has to be closed before its stream is read. Its type is set before the call and
  // survives ExecuteWithBody, which replaces only an empty type or text/html.
  sData->DataEnd();
  FMimeType = sData->MIMEType();
  return POST(sURL, static_cast<rtl::TStream*>(sData->Stream()), sResponseStr);
}

bool THTTPSendEx::POST(const String& sURL, TMultipartFormDataStream* sData, rtl::TStream* sResponseStream) {
  sData->DataEnd();
  FMimeType = sData->MIMEType();
  return POST(sURL, static_cast<rtl::TStream*>(sData->Stream()), sResponseStream);
}

bool THTTPSendEx::PUT(const String& sURL, rtl::TStream* aStream, String& sResponseStr) {
  SetDocumentFromStream(aStream);
  const bool result = ExecuteWithBody(sURL, u"PUT");
  sResponseStr = DocumentText();
  return result;
}

// The document is not cleared here, so any bytes left in FDocument go out as the request's body.
bool THTTPSendEx::DELETE(const String& sURL) { return ExecuteWithBody(sURL, u"DELETE"); }

bool THTTPSendEx::HEAD(const String& sURL) {
  // Clearing comes before ApplyBasicAuth, so the authentication line is added to fresh headers and
  // not wiped with the old ones.
  Clear();
  ApplyBasicAuth();
  return HTTPMethod(u"HEAD", sURL);
}

// A completed exchange is not enough: any status but 200, a redirect included, answers false.
bool THTTPSendEx::URLIsAlive(const String& aURL) { return HEAD(aURL) && ResultCode() == 200; }

bool THTTPSendEx::DownloadFile(const String& aURL, const String& aSavePath) {
  // The file is created before the request is sent, so it exists even when the download fails, and
  // it receives whatever body came back.
  rtl::Owned<rtl::TFileStream> file(rtl::Create<rtl::TFileStream>(aSavePath, rtl::fmCreate | rtl::fmShareDenyWrite));
  return GET(aURL, static_cast<rtl::TStream*>(file.get()));
}

bool THTTPSendEx::DownloadFileToTemp(const String& aURL, String& sOutFile) {
  sOutFile = sys::GetTempFileName(String(), u".~tmp");
  // Without a temporary name no request is made. After a failed download sOutFile still holds the
  // name, so the caller can remove the file.
  if (sOutFile.empty()) return false;
  return DownloadFile(aURL, sOutFile);
}

// Cookies are cleared separately, so a plain Clear, as in HEAD, does not end a session that
// depends on them.
void THTTPSendEx::ClearAll() {
  Clear();
  FCookies->Clear();
}

}  // namespace app
