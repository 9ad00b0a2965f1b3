#pragma once
// A fault the clinic service double plays instead of (or before) its normal answer, so the
// client's handling of every way a service can misbehave can be tested. A fault is used
// once unless made persistent with Always().

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace peers {

enum ClinicFaultKind {
  fkRpcError,     // HTTP 200 with a JSON-RPC error object (Code, Message, Data)
  fkHttpStatus,   // Status + Reason, extra Headers, Body as given (text/plain unless Headers say)
  fkRawBody,      // HTTP 200 with Body sent verbatim
  fkDelay,        // waits DelayMs, then answers normally
  fkClose,        // closes the connection without answering
  fkNoStatusLine  // sends Body (the normal answer when empty) with no status line or headers
};

struct ClinicFault {
  ClinicFaultKind Kind = fkRpcError;
  int Code = 0;
  std::string Message;
  nlohmann::json Data;
  int Status = 200;
  std::string Reason;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  int DelayMs = 0;
  bool Persistent = false;

  static ClinicFault RpcError(int Code, std::string Message, nlohmann::json Data = nullptr) {
    ClinicFault f;
    f.Kind = fkRpcError;
    f.Code = Code;
    f.Message = std::move(Message);
    f.Data = std::move(Data);
    return f;
  }
  // The double's own "token expired" error, as a live service sends it.
  static ClinicFault TokenExpired() {
    return RpcError(2, "Токен недействителен", nlohmann::json{{"reason", "expired"}});
  }
  static ClinicFault HttpStatus(int Status, std::string Reason,
                                std::vector<std::pair<std::string, std::string>> Headers = {}, std::string Body = {}) {
    ClinicFault f;
    f.Kind = fkHttpStatus;
    f.Status = Status;
    f.Reason = std::move(Reason);
    f.Headers = std::move(Headers);
    f.Body = std::move(Body);
    return f;
  }
  static ClinicFault RawBody(std::string Body) {
    ClinicFault f;
    f.Kind = fkRawBody;
    f.Body = std::move(Body);
    return f;
  }
  static ClinicFault Delay(int Ms) {
    ClinicFault f;
    f.Kind = fkDelay;
    f.DelayMs = Ms;
    return f;
  }
  static ClinicFault Close() {
    ClinicFault f;
    f.Kind = fkClose;
    return f;
  }
  static ClinicFault NoStatusLine(std::string Body = {}) {
    ClinicFault f;
    f.Kind = fkNoStatusLine;
    f.Body = std::move(Body);
    return f;
  }
  // Keeps the fault for every matching request until ClearFaults.
  ClinicFault& Always() {
    Persistent = true;
    return *this;
  }
};

}  // namespace peers
