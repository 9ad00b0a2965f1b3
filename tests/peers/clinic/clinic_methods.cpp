// The JSON-RPC side of the clinic service double: envelope checks, the path of each
// method, tokens, faults and the six methods.

#include <algorithm>
#include <climits>
#include <map>
#include <optional>

#include "tests/peers/clinic/clinic_answer.h"
#include "tests/peers/clinic/clinic_double.h"
#include "tests/peers/clinic/clinic_schedule.h"

namespace peers {

namespace {

using nlohmann::json;

// Serves two checks in Dispatch: a method not listed is unknown, and a listed one must be posted
// to its own endpoint, so schedule sent to /api/refs is refused with -32601.
const std::map<std::string, std::string> kMethodPaths = {{"Auth.Login", "auth"},       {"Clinics.All", "refs"},
                                                         {"Specialities.All", "refs"}, {"Departments.ByClinic", "refs"},
                                                         {"Workers.ByClinic", "refs"}, {"schedule", "schedule"}};

// An error the answer carries instead of a result.
struct RpcError {
  int Code = 0;
  std::string Message;
  json Data;
};

// dump throws on invalid UTF-8 by default; the replace handler writes U+FFFD instead, so a fault's
// message with broken bytes still goes out.
ClinicAnswer JsonAnswer(const json& Body) {
  ClinicAnswer a;
  // An id echoed from a request may hold bytes that are not UTF-8.
  a.Body = Body.dump(-1, ' ', false, json::error_handler_t::replace);
  return a;
}

json ErrorEnvelope(const json& Id, const RpcError& Error) {
  return {{"jsonrpc", "2.0"},
          {"id", Id},
          {"error", {{"code", Error.Code}, {"message", Error.Message}, {"data", Error.Data}}}};
}

bool IsUpperHexId(const json& Id) {
  if (!Id.is_string()) return false;
  const std::string& text = Id.get_ref<const std::string&>();
  return text.size() == 32 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// A number written as 1.0 is a float to the parser and is refused, as is 2147483648, one past
// INT_MAX.
bool IsInt(const json& Value) {
  if (Value.is_number_integer()) {
    const auto v = Value.get<long long>();
    return v >= INT_MIN && v <= INT_MAX;
  }
  return Value.is_number_unsigned() && Value.get<unsigned long long>() <= INT_MAX;
}

bool IsContentType(const std::string& Name) {
  static const std::string kName = "content-type";
  return Name.size() == kName.size() && std::equal(Name.begin(), Name.end(), kName.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

// A non-ASCII character written as \uXXXX: the client is expected to send UTF-8 as is.
bool EscapesNonAscii(const std::string& Body) {
  for (std::size_t at = Body.find("\\u"); at != std::string::npos; at = Body.find("\\u", at + 2)) {
    std::size_t backslashes = 0;
    for (std::size_t i = at; i > 0 && Body[i - 1] == '\\'; --i) ++backslashes;
    if (backslashes % 2 != 0 || at + 6 > Body.size()) continue;
    const std::string hex = Body.substr(at + 2, 4);
    // Keeps stoi from throwing on text that is not hex.
    if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) continue;
    if (std::stoi(hex, nullptr, 16) >= 0x80) return true;
  }
  return false;
}

// A required integer parameter; the error names it when absent or of another kind.
std::optional<int> IntParam(const json& Params, const char* Name, std::string& Problem) {
  // An explicit null is present, so it is reported as not an integer and not as missing. The test
  // also has to come first: operator[] on a const object needs the key to exist.
  if (!Params.contains(Name)) {
    Problem = std::string(Name) + " is missing";
    return std::nullopt;
  }
  if (!IsInt(Params[Name])) {
    Problem = std::string(Name) + " is not an integer";
    return std::nullopt;
  }
  return Params[Name].get<int>();
}

// An optional filter: absent, or an array of integers.
bool FilterParam(const json& Params, const char* Name, std::optional<std::vector<int>>& Filter, std::string& Problem) {
  // Leaves Filter without a value, which is distinct from an empty array: [] passes the check
  // below and sets an empty list.
  if (!Params.contains(Name)) return true;
  const json& value = Params[Name];
  if (!value.is_array() || !std::all_of(value.begin(), value.end(), IsInt)) {
    Problem = std::string(Name) + " is not an array of integers";
    return false;
  }
  Filter = value.get<std::vector<int>>();
  return true;
}

std::optional<ClinicTime> TimeParam(const json& Params, const char* Name, std::string& Problem) {
  std::optional<ClinicTime> time;
  if (Params.contains(Name) && Params[Name].is_string()) time = ParseClinicTime(Params[Name].get<std::string>());
  if (!time) Problem = std::string(Name) + " is not YYYY-MM-DDThh:mm:ss with Z, ±hh:mm or no zone";
  return time;
}

// Lists doctors of every status and sends workerId as a number even when IdAsText is set. Reads
// the data set directly, so the caller holds FLock.
json WorkersOf(const ClinicDataSet& Data, int ClinicId) {
  json list = json::array();
  for (const ClinicDoctor& d : Data.Doctors)
    if (d.ClinicId == ClinicId)
      list.push_back({{"workerId", d.WorkerId},
                      {"clinicId", d.ClinicId},
                      {"departmentId", d.DepartmentId},
                      {"specialityId", d.SpecialityId},
                      {"specialityName", d.SpecialityName},
                      {"doctorFio", d.DoctorFio},
                      {"status", d.Status},
                      {"workerName", d.WorkerName}});
  return list;
}

}  // namespace

// Takes FLock, so it must be called before the caller locks it; Dispatch records its violations
// ahead of both its locks.
void ClinicDouble::Violation(const std::string& Text) {
  std::lock_guard<std::mutex> guard(FLock);
  FViolations.push_back(Text);
}

// Only records; the answer does not change. Handle calls it before faults are played, so a bad
// header is noted even when a fault replaces the answer.
void ClinicDouble::CheckHeaders(const ClinicRequest& Request) {
  // Only what survives a reverse proxy in front of the double is checked: Host, the
  // protocol version and the hop-by-hop headers are a proxy's to rewrite.
  if (Request.Verb != "POST") return;
  for (const char* name : {"Accept-Encoding", "Authorization", "Cookie", "Expect"})
    if (Request.HasHeader(name)) Violation(std::string("header ") + name + " sent");
  if (Request.Header("Content-Type") != "application/json")
    Violation("Content-Type is \"" + Request.Header("Content-Type") + "\", not application/json");
  if (Request.HasHeader("Transfer-Encoding"))
    Violation("request body sent with Transfer-Encoding");
  else if (!Request.HasHeader("Content-Length"))
    Violation("request body without Content-Length");
  if (Request.Header("User-Agent").empty()) Violation("no User-Agent");
  // Handle and Dispatch drop the mark before parsing, so the call itself is still answered.
  if (Request.Body.rfind("\xEF\xBB\xBF", 0) == 0) Violation("request body starts with a byte order mark");
  if (EscapesNonAscii(Request.Body)) Violation("non-ASCII text escaped as \\u in the request body");
}

bool ClinicDouble::TakeFault(const std::string& Method, ClinicFault& Fault) {
  std::lock_guard<std::mutex> guard(FLock);
  // The method's own queue goes first; "*" is tried only when that has nothing to give.
  for (const std::string& key : {Method, std::string("*")}) {
    // A request without a readable method can only match "*".
    if (key.empty()) continue;
    auto found = FFaults.find(key);
    if (found == FFaults.end() || found->second.empty()) continue;
    Fault = found->second.front();
    if (!Fault.Persistent) found->second.pop_front();
    return true;
  }
  return false;
}

ClinicAnswer ClinicDouble::Handle(ClinicRequest& Request) {
  // Stamped on arrival, before any delay is played; Dispatch uses it as login time and for token
  // age, so a delay does not age a token.
  Request.TimeMs = ClockMs();
  std::string body = Request.Body;
  if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.erase(0, 3);
  // Parsed without exceptions: a body that is not JSON gives a discarded value, which is not an
  // object. Whatever can be read is kept for the log and the faults, and Dispatch does the strict
  // checks.
  const json envelope = json::parse(body, nullptr, false);
  if (envelope.is_object()) {
    if (envelope.contains("method") && envelope["method"].is_string())
      Request.Method = envelope["method"].get<std::string>();
    if (envelope.contains("id")) Request.Id = envelope["id"];
    if (envelope.contains("params")) Request.Params = envelope["params"];
  }
  {
    // Logged before faults, so a request whose connection is then closed is still counted. The
    // block ends the lock before CheckHeaders, which may take it again.
    std::lock_guard<std::mutex> guard(FLock);
    FRequests.push_back(Request);
  }
  CheckHeaders(Request);

  ClinicFault fault;
  while (TakeFault(Request.Method, fault)) {
    if (fault.Kind == fkDelay) {
      if (!Wait(fault.DelayMs)) return ClinicAnswer::Closed();
      // A persistent delay stays at the front of its queue, so going round again would wait on it
      // for ever.
      if (fault.Persistent) break;
      continue;
    }
    ClinicAnswer a;
    switch (fault.Kind) {
      case fkRpcError:
        a = JsonAnswer(ErrorEnvelope(Request.Id, {fault.Code, fault.Message, fault.Data}));
        break;
      case fkHttpStatus:
        a.Status = fault.Status;
        a.Reason = fault.Reason;
        a.Headers = fault.Headers;
        a.Body = fault.Body;
        if (std::none_of(a.Headers.begin(), a.Headers.end(), [](const auto& h) { return IsContentType(h.first); }))
          a.Headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
        break;
      case fkRawBody:
        a.Body = fault.Body;
        break;
      case fkClose:
        a.Close = true;
        break;
      case fkNoStatusLine:
        // An empty body runs the real method, with its effects: a login played this way still
        // issues a token.
        a = fault.Body.empty() ? Dispatch(Request) : ClinicAnswer::Raw(fault.Body);
        a.NoStatusLine = true;
        break;
      case fkDelay:
        break;
    }
    return a;
  }
  return Dispatch(Request);
}

ClinicAnswer ClinicDouble::Dispatch(const ClinicRequest& Request) {
  const std::string base = BasePath() + "/";
  // With base "/api/" the path "/api/refs" leaves "refs"; another prefix leaves an empty string
  // and ends in 404.
  const std::string endpoint = Request.Path.rfind(base, 0) == 0 ? Request.Path.substr(base.size()) : std::string();
  if (endpoint != "auth" && endpoint != "refs" && endpoint != "schedule") {
    Violation("unknown path " + Request.Path);
    return ClinicAnswer::Text(404, "Not Found", "Not Found");
  }
  if (Request.Verb != "POST") {
    Violation(Request.Verb + " " + Request.Path + " instead of POST");
    ClinicAnswer a = ClinicAnswer::Text(405, "Method Not Allowed", "Method Not Allowed");
    a.Headers.emplace_back("Allow", "POST");
    return a;
  }

  // Protocol errors are answered with HTTP 200 and a JSON-RPC error, and kept as violations.
  auto reject = [&](const json& Id, int Code, const char* Message, const std::string& Problem) {
    Violation(std::to_string(Code) + " " + (Request.Method.empty() ? Request.Path : Request.Method) + ": " + Problem);
    return JsonAnswer(ErrorEnvelope(Id, {Code, Message, Problem}));
  };
  std::string body = Request.Body;
  if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.erase(0, 3);
  const json envelope = json::parse(body, nullptr, false);
  if (envelope.is_discarded()) return reject(nullptr, -32700, "Parse error", "the body is not JSON");
  if (!envelope.is_object()) return reject(nullptr, -32600, "Invalid Request", "the envelope is not an object");
  // A missing id becomes null, which IsUpperHexId refuses below; until then it is echoed as it
  // came.
  const json id = envelope.contains("id") ? envelope["id"] : json();
  if (!envelope.contains("jsonrpc") || envelope["jsonrpc"] != "2.0")
    return reject(id, -32600, "Invalid Request", "jsonrpc is not \"2.0\"");
  if (!IsUpperHexId(id)) return reject(id, -32600, "Invalid Request", "id is not 32 upper-case hex digits");
  if (!envelope.contains("method") || !envelope["method"].is_string())
    return reject(id, -32600, "Invalid Request", "method is missing");
  if (!envelope.contains("params") || !envelope["params"].is_object())
    return reject(id, -32600, "Invalid Request", "params is not an object");
  // Filled by Handle from this same body, so Dispatch relies on Handle having run first.
  const std::string& method = Request.Method;
  const auto path = kMethodPaths.find(method);
  if (path == kMethodPaths.end()) return reject(id, -32601, "Method not found", "unknown method");
  if (path->second != endpoint)
    return reject(id, -32601, "Method not found", "posted to " + Request.Path + ", not to " + base + path->second);

  const json& params = envelope["params"];
  auto invalid = [&](const std::string& Problem) { return reject(id, -32602, "Invalid params", Problem); };
  auto result = [&](json Value) { return JsonAnswer({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(Value)}}); };
  auto error = [&](const RpcError& Error) { return JsonAnswer(ErrorEnvelope(id, Error)); };

  if (method == "Auth.Login") {
    if (params.contains("token")) Violation("Auth.Login: a token was sent with the login");
    if (!params.contains("user") || !params["user"].is_string()) return invalid("user is not a string");
    if (!params.contains("password") || !params["password"].is_string()) return invalid("password is not a string");
    // Held from the credentials check to the insert, so two logins at once cannot get the same
    // number. FIssued only grows: after two logins the next token is tok-3.
    std::lock_guard<std::mutex> guard(FLock);
    if (params["user"] != FUser || params["password"] != FPassword)
      return error({1, "Неверное имя пользователя или пароль", nullptr});
    const std::string token = "tok-" + std::to_string(FIssued.size() + 1);
    FIssued.push_back(token);
    FTokens[token] = Request.TimeMs;
    return result(token);
  }

  std::string problem;
  std::optional<int> clinicId;
  ClinicScheduleQuery query;
  // Parameters are checked before the token, so a bad call with an expired token gets -32602 and
  // not code 2.
  if (method == "Departments.ByClinic" || method == "Workers.ByClinic" || method == "schedule") {
    clinicId = IntParam(params, "clinicId", problem);
    if (!clinicId) return invalid(problem);
  }
  if (method == "schedule") {
    query.ClinicId = *clinicId;
    if (!FilterParam(params, "departmentIds", query.DepartmentIds, problem) ||
        !FilterParam(params, "specialityIds", query.SpecialityIds, problem) ||
        !FilterParam(params, "workerIds", query.WorkerIds, problem))
      return invalid(problem);
    auto begin = TimeParam(params, "beginTime", problem);
    if (!begin) return invalid(problem);
    auto end = TimeParam(params, "endTime", problem);
    if (!end) return invalid(problem);
    query.Begin = *begin;
    query.End = *end;
  }
  if (params.contains("token") && !params["token"].is_string()) return invalid("token is not a string");
  // Only noted here; the lookup below then finds no such token and answers with code 2.
  if (!params.contains("token")) Violation(method + ": no token sent");

  // Held until the answer is built, so EditData cannot change the set halfway. No Violation call
  // may follow from here.
  std::lock_guard<std::mutex> guard(FLock);
  const std::string token = params.value("token", "");
  const auto live = FTokens.find(token);
  // A clock set back after the login reads as an age of zero, not as an expiry.
  const std::uint64_t age = live == FTokens.end() || Request.TimeMs < live->second ? 0 : Request.TimeMs - live->second;
  // With the default 3600 s a token is live at an age of 3599999 ms and expired at 3600000.
  // Expired ones stay in the map, so a longer lifetime set later makes them valid again.
  if (live == FTokens.end() || age >= static_cast<std::uint64_t>(FTokenLifetime) * 1000)
    return error({2, "Токен недействителен", {{"reason", "expired"}}});
  if (method == "Clinics.All") return result(FData.Clinics);
  if (method == "Specialities.All") return result(FData.Specialities);
  if (method == "Departments.ByClinic") {
    const auto tree = FData.Departments.find(*clinicId);
    // A clinic without a tree gets an empty array, not an error.
    return result(tree == FData.Departments.end() ? json::array() : tree->second);
  }
  if (method == "Workers.ByClinic") return result(WorkersOf(FData, *clinicId));
  // Only schedule is left, as kMethodPaths has already refused other names.
  return result(BuildSchedule(FData, query));
}

}  // namespace peers
