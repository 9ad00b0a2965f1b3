#include "app/rpc/json_rpc.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/rpc/busy_state.h"
#include "app/rpc/exceptions.h"
#include "app/rpc/http_send_ex.h"
#include "app/rpc/tokens.h"
#include "app/settings/params_manager.h"
#include "json/member_table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/sys/guid.h"
#include "platform/sys/sockets.h"

namespace app {

namespace {

using json::IJsonObject;

rtl::Integer GRpcTimeout = 90000;

// How often a socket wait looks whether the program is ending: a stop is honoured within
// this time, however long the service takes.
constexpr rtl::Integer kCancelPollMs = 50;

// The exchange in flight, whose socket a stop from another thread interrupts.
struct TCancelState {
  std::mutex Lock;
  std::atomic<bool> Cancelled{false};
  net::TTCPBlockSocket* InFlight = nullptr;
};

TCancelState& CancelState() {
  static TCancelState* state = new TCancelState;  // used by the signal thread up to exit
  return *state;
}

// Registers Sock as the exchange in flight for its lifetime; a stop already asked for
// stops it before it starts.
class TInFlightExchange {
 public:
  explicit TInFlightExchange(net::TTCPBlockSocket* Sock) {
    TCancelState& state = CancelState();
    std::lock_guard guard(state.Lock);
    state.InFlight = Sock;
    if (state.Cancelled.load()) Sock->SetStopFlag(true);
  }
  ~TInFlightExchange() {
    TCancelState& state = CancelState();
    std::lock_guard guard(state.Lock);
    state.InFlight = nullptr;
  }
  TInFlightExchange(const TInFlightExchange&) = delete;
  TInFlightExchange& operator=(const TInFlightExchange&) = delete;
};

[[noreturn]] void RaiseCancelled(const rtl::String& url, bool Sent) {
  const rtl::String text =
      rtl::Format(Sent ? u"The request to the clinic service at %s was cancelled: the program is ending"
                       : u"The request to the clinic service at %s was not sent: the program is ending",
                  {url});
  GetRestLogger()->Warn(text);
  throw ExceptionRpcCancelled(text);
}

// The members of an object as (name, value) pairs, taken before any of them is changed.
std::vector<std::pair<rtl::String, IJsonObject>> MembersOf(const IJsonObject& object) {
  std::vector<std::pair<rtl::String, IJsonObject>> members;
  json::TJsonObjectIter iter;
  if (json::MemberScanFirst(object, iter)) {
    do members.emplace_back(iter.key, iter.val);
    while (json::MemberScanNext(iter));
    json::MemberScanClose(iter);
  }
  return members;
}

bool IsSecretName(const rtl::String& name) { return rtl::SameText(name, u"password") || rtl::SameText(name, u"token"); }

// Hides the values of "password" and "token" members at any depth, so the error log does
// not hand out the credentials of the service.
void MaskSecrets(const IJsonObject& value) {
  if (json::ValueIsKind(value, json::stArray)) {
    json::TJsonArray* items = value->AsArray();
    for (rtl::Integer i = 0; i < items->Length(); ++i) MaskSecrets(items->GetO(i));
    return;
  }
  if (!json::ValueIsKind(value, json::stObject)) return;
  for (const auto& [name, member] : MembersOf(value)) {
    if (IsSecretName(name))
      value->AsObject()->PutS(name, u"***");
    else
      MaskSecrets(member);
  }
}

// How much of an answer that is no JSON-RPC answer the log keeps.
constexpr std::size_t kLoggedBodyBytes = 512;

// The request as the error log shows it: indented, non-ASCII as it is, secrets hidden.
rtl::String LoggedRequest(const IJsonObject& request) {
  IJsonObject copy = request->Clone();
  MaskSecrets(copy);
  return copy->AsJSon(true, false);
}

// What the commonest socket errors mean for whoever looks after the display: the code
// and the socket's own words stay, this says where to look.
rtl::String OperatorHint(rtl::Integer Code) {
  switch (Code) {
    case sys::WSAECONNREFUSED:
      return u"nothing accepts connections at that address and port (is the service running, is the port right?)";
    case sys::WSAHOST_NOT_FOUND:
      return u"the host name is not known (check the address in REST.url and the name service)";
    case sys::WSATRY_AGAIN:
      return u"the name service did not answer (it may be down; the next reload tries again)";
    case sys::WSAETIMEDOUT:
    {
      const rtl::Integer seconds = (GRpcTimeout + 999) / 1000;
      return rtl::Format(u"the service did not answer within %d second%s", {seconds, seconds == 1 ? u"" : u"s"});
    }
    case sys::WSAENETUNREACH:
    case sys::WSAEHOSTUNREACH:
      return u"the network to the service cannot be reached (check this computer's network connection)";
    case sys::WSAECONNRESET:
      return u"the service closed the connection before answering";
    default:
      return {};
  }
}

// What to tell when the client has no reason text: where it tried to go and what the
// socket said.
rtl::String TransportFailureText(const rtl::String& url, const THTTPSendEx& http) {
  if (!http.ResponseString().empty()) return http.ResponseString();
  const net::TTCPBlockSocket* sock = http.Sock();
  if (sock != nullptr && sock->LastError() != 0) {
    rtl::String text = rtl::Format(u"The exchange with the clinic service at %s failed: %s (%d)",
                                   {url, sock->LastErrorDesc(), sock->LastError()});
    if (const rtl::String hint = OperatorHint(sock->LastError()); !hint.empty()) text += u": " + hint;
    return text;
  }
  if (http.ResponseCode() != 0)
    return rtl::Format(u"The clinic service at %s answered HTTP %d", {url, http.ResponseCode()});
  return rtl::Format(u"The clinic service at %s gave no HTTP status line", {url});
}

// True when the exchange went through with a 2xx status; the answer's bytes are then in
// Body.
bool Exchange(const rtl::String& url, const IJsonObject& request, std::string& Body, rtl::Integer& Code,
              rtl::String& Reason) {
  if (ServiceCallsCancelled()) RaiseCancelled(url, false);
  rtl::Owned<THTTPSendEx> http(rtl::Create<THTTPSendEx>());
  http->SetGZIPAllowed(false);
  http->SetMimeType(u"application/json");
  http->SetTimeout(GRpcTimeout);
  // The waits go in short steps, each looking at the stop flag a stop sets; connecting
  // and the TLS handshake wait the same way, and no longer than any other wait.
  http->Sock()->SetHeartbeatRate(kCancelPollMs);
  http->Sock()->SetConnectionTimeout(GRpcTimeout);
  TInFlightExchange inFlight(http->Sock());

  const std::string bytes = request->AsUtf8(false, false);
  rtl::Owned<rtl::TMemoryStream> sent(rtl::Create<rtl::TMemoryStream>());
  sent->Write(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
  sent->SetPosition(0);
  rtl::Owned<rtl::TMemoryStream> answer(rtl::Create<rtl::TMemoryStream>());

  const bool done = http->POST(url, sent.get(), answer.get());
  if (ServiceCallsCancelled()) RaiseCancelled(url, true);
  Code = http->ResponseCode();
  if (done && Code >= 200 && Code <= 299) {
    Body.assign(static_cast<const char*>(answer->Memory()), static_cast<std::size_t>(answer->Size()));
    return true;
  }
  Reason = TransportFailureText(url, *http);
  return false;
}

[[noreturn]] void RaiseHttp(const rtl::String& url, const IJsonObject& request, rtl::Integer code,
                            const rtl::String& reason) {
  GetRestLogger()->Error(u"POST %s\r\nRequest: %s\r\nError %d: %s", {url, LoggedRequest(request), code, reason});
  throw ExceptionHttpTransport(code, reason);
}

// Depth-first renewal of the "token" members of object; Renewed counts the replacements.
void RenewTokens(const IJsonObject& object, bool& Renewed) {
  for (const auto& [name, value] : MembersOf(object)) {
    if (rtl::SameText(name, u"token")) {
      sys::TLockGuard guard(TokenLock());
      const rtl::String old = json::ValueIsKind(value, json::stNull) ? rtl::String() : value->AsString();
      TTokenList& tokens = TokenList();
      const rtl::Integer index = tokens.IndexOfToken(old);
      if (index < 0) continue;
      const rtl::String user = tokens.GetItem(index)->User();
      const rtl::String password = tokens.GetItem(index)->Password();
      tokens.RemoveToken(old);
      object->AsObject()->PutS(name, GetAuthToken(user, password));
      Renewed = true;
    } else if (json::ValueIsKind(value, json::stObject)) {
      RenewTokens(value, Renewed);
    }
  }
}

}  // namespace

void CancelServiceCalls() {
  TCancelState& state = CancelState();
  std::lock_guard guard(state.Lock);
  state.Cancelled.store(true);
  if (state.InFlight != nullptr) state.InFlight->SetStopFlag(true);
}

void ResumeServiceCalls() { CancelState().Cancelled.store(false); }

bool ServiceCallsCancelled() { return CancelState().Cancelled.load(); }

rtl::Integer RpcTimeout() { return GRpcTimeout; }
void SetRpcTimeout(rtl::Integer Ms) { GRpcTimeout = Ms; }

logging::TLogLogger* GetRestLogger() { return logging::TLogLogger::GetLogger(u"RestV2"); }

rtl::String NewGuidText() { return sys::GUIDToString(sys::CreateGUID()); }

rtl::String NewRequestId() {
  rtl::String id = NewGuidText();
  for (auto i = static_cast<std::ptrdiff_t>(id.size()) - 1; i >= 0; --i) {
    const char16_t c = id[static_cast<std::size_t>(i)];
    if (c == u' ' || c == u'-' || c == u'[' || c == u']' || c == u'{' || c == u'}')
      id.erase(static_cast<std::size_t>(i), 1);
  }
  return id;
}

namespace {

// Why Base cannot be sent as an address, or empty when it can: a server answers a space
// in the request line with a bare "Bad Request", which tells an operator nothing.
rtl::String UrlFault(const rtl::String& Base) {
  for (const char16_t c : Base) {
    if (c == u' ') return u"it contains a space (spaces must be written as %20)";
    if (c < 0x20 || c == 0x7F) return u"it contains a control character (a tab or a line break)";
  }
  const std::size_t sep = Base.find(u"://");
  const auto isSchemeChar = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'-' || c == u'.';
  };
  const bool schemeOk = sep != rtl::String::npos && sep > 0 && ((Base[0] >= u'a' && Base[0] <= u'z') ||
                                                                (Base[0] >= u'A' && Base[0] <= u'Z')) &&
                        std::all_of(Base.begin(), Base.begin() + static_cast<std::ptrdiff_t>(sep), isSchemeChar);
  if (!schemeOk) return u"it has no scheme (it must begin with http:// or https://)";
  rtl::String authority = Base.substr(sep + 3, Base.find_first_of(u"/?#", sep + 3) - (sep + 3));
  if (const std::size_t at = authority.rfind(u'@'); at != rtl::String::npos) authority.erase(0, at + 1);
  // A port follows the host; an IPv6 host is bracketed and holds colons of its own.
  const rtl::String host = !authority.empty() && authority[0] == u'['
                               ? authority.substr(1, authority.find(u']') == rtl::String::npos ? 0 : authority.find(u']') - 1)
                               : authority.substr(0, authority.find(u':'));
  if (host.empty()) return u"it has no host";
  return {};
}

}  // namespace

rtl::String BuildServiceUrl(const rtl::String& path) {
  rtl::String base = TParamsManager::GetInstance()->GetParamsStr(u"REST.url");
  if (base.empty()) throw ExceptionHttpTransport(500, u"The clinic service address (setting REST.url) is empty");
  if (const rtl::String fault = UrlFault(base); !fault.empty())
    throw ExceptionHttpTransport(
        500, u"The clinic service address (setting REST.url) \"" + base + u"\" is not a valid URL: " + fault);
  if (base.back() != u'/') base += u'/';
  return base + path;
}

IJsonObject PostJsonRpc(const rtl::String& url, const IJsonObject& request) {
  logging::TLogLogger* logger = GetRestLogger();
  logger->Debug(u"POST " + url);

  std::string body;
  rtl::Integer code = 0;
  rtl::String reason;
  if (!Exchange(url, request, body, code, reason)) RaiseHttp(url, request, code, reason);

  const IJsonObject answer = json::JsonFromUtf8(body);
  json::TJsonTableString* members = json::ValueIsKind(answer, json::stObject) ? answer->AsObject() : nullptr;
  // Neither an error nor a result: whatever answered is not the JSON-RPC service. The
  // exchange itself went through, so the log says what came back rather than an "Error"
  // with a success status.
  if (members == nullptr || (!members->Exists(u"error") && !members->Exists(u"result"))) {
    const rtl::String reason = rtl::Format(u"The clinic service at %s gave no JSON-RPC answer", {url});
    logger->Error(u"POST %s\r\nRequest: %s\r\nThe service answered with HTTP status %d, but the body is no JSON-RPC "
                  u"answer: %s",
                  {url, LoggedRequest(request), code, rtl::Utf8ToString(body.substr(0, kLoggedBodyBytes))});
    throw ExceptionHttpTransport(code, reason);
  }

  const IJsonObject error = members->GetO(u"error");
  if (!json::ValueIsKind(error, json::stNull)) {
    logger->Error(u"POST %s\r\nRequest: %s\r\nError: %s", {url, LoggedRequest(request), error->AsJSon(true, false)});
    throw ExceptionRestTransportV2(error);
  }
  return members->GetO(u"result");
}

IJsonObject CallJsonRpc(const rtl::String& path, const rtl::String& method, const IJsonObject& params) {
  TRpcBusy busy;
  rtl::Clock& clock = rtl::CurrentClock();
  const rtl::UInt64 started = clock.MonotonicMs();
  // The duration is logged whichever way the call ends.
  struct TDurationLog {
    const rtl::String& Method;
    rtl::Clock& Clock;
    rtl::UInt64 Started;
    ~TDurationLog() {
      try {
        logging::TLogLogger* logger = GetRestLogger();
        if (!logger->IsDebugEnabled()) return;
        const double elapsed = static_cast<double>(Clock.MonotonicMs() - Started) / rtl::MSecsPerDay;
        logger->Debug(u"Duration request to %s is %s",
                      {Method, rtl::FormatDateTime(rtl::FormatSettings().LongTimeFormat, elapsed)});
      } catch (...) {
      }
    }
  } duration{method, clock, started};

  IJsonObject request = json::JsonFromText(u"{}");
  request->PutS(u"jsonrpc", u"2.0");
  request->PutS(u"id", NewRequestId());
  request->PutS(u"method", method);
  request->AsObject()->PutO(u"params", params);
  const rtl::String url = BuildServiceUrl(path);

  try {
    return PostJsonRpc(url, request);
  } catch (const ExceptionRestTransportV2& e) {
    if (e.FCode != 2 || rtl::Pos(u"Auth.", method) > 0) throw;
    if (!RenewToken(request)) throw;
  }
  return PostJsonRpc(url, request);
}

rtl::String GetAuthToken(const rtl::String& user, const rtl::String& password) {
  sys::TLockGuard guard(TokenLock());
  TTokenList& tokens = TokenList();
  const rtl::Integer index = tokens.IndexOfUser(user, password);
  if (index >= 0) {
    const TToken* cached = tokens.GetItem(index);
    if (!cached->IsExpired()) return cached->Token();
    tokens.RemoveToken(rtl::String(cached->Token()));
  }

  IJsonObject params = json::JsonFromText(u"{}");
  params->AsObject()->PutS(u"user", user);
  params->AsObject()->PutS(u"password", password);
  const IJsonObject result = CallJsonRpc(u"auth", u"Auth.Login", params);
  // Only a non-empty text is a token; anything else would be cached and sent as one.
  if (!json::ValueIsKind(result, json::stString) || result->AsString().empty())
    throw ExceptionRestTransportV2(u"The clinic service's login answer carries no token", 0,
                                   json::ValueIsKind(result, json::stNull) ? rtl::String() : result->AsJSon());
  const rtl::String token = result->AsString();
  tokens.AddToken(user, password, token);
  return token;
}

bool RenewToken(const IJsonObject& request) {
  bool renewed = false;
  if (json::ValueIsKind(request, json::stObject)) RenewTokens(request, renewed);
  return renewed;
}

}  // namespace app
