#pragma once
// The clinic information service double: the service's JSON-RPC over HTTP/1.1 on
// 127.0.0.1 with an ephemeral port, answering from a data set (the sample by default),
// with tokens on its own injectable clock, faults played per method, a request log and a
// list of protocol violations (everything a correct client never sends), which tests
// expect to stay empty.
//
// It speaks through plain POSIX sockets and parses with nlohmann-json, not with the
// application's own network and JSON code, so a fault there cannot hide itself here.
// Paths: <base path>/auth (Auth.Login), <base path>/refs (Clinics.All, Specialities.All,
// Departments.ByClinic, Workers.ByClinic), <base path>/schedule (schedule).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/clock.h"
#include "tests/peers/clinic/clinic_data.h"
#include "tests/peers/clinic/clinic_fault.h"
#include "tests/peers/clinic/clinic_request.h"

namespace peers {

struct ClinicAnswer;

// How answer bodies are framed.
enum ClinicFraming {
  frLength,     // Content-Length (the default)
  frChunked,    // Transfer-Encoding: chunked
  frUntilClose  // no length: the body ends when the connection closes
};

class ClinicDouble {
 public:
  // Starts nothing; the data set is the sample until another is loaded.
  ClinicDouble();
  explicit ClinicDouble(ClinicDataSet Data);
  ~ClinicDouble();
  ClinicDouble(const ClinicDouble&) = delete;
  ClinicDouble& operator=(const ClinicDouble&) = delete;

  // Listens on 127.0.0.1:Port (0 = ephemeral); throws std::runtime_error when it cannot.
  void Start(int Port = 0);
  // Closes the listener and every open connection (a delayed answer is dropped) and waits
  // for the server threads.
  void Stop();
  bool Running() const { return FRunning; }
  int Port() const { return FPort; }
  // "http://127.0.0.1:<port>" + base path, e.g. "http://127.0.0.1:18080/api": the REST.url.
  std::string Url() const;
  // The path prefix of the three endpoints; "/api" by default, "" serves "/auth" etc.
  void SetBasePath(const std::string& Path);
  std::string BasePath() const;

  // Data set: the sample, a JSON file (ClinicDataSet::ToJson form) or any set; changes
  // take effect from the next request.
  void LoadSample();
  void LoadFile(const std::string& FileName);
  void SetData(ClinicDataSet Data);
  ClinicDataSet Data() const;
  // Edits the live data set under the double's lock, e.g. to move one period for a refresh.
  void EditData(const std::function<void(ClinicDataSet&)>& Edit);

  // Credentials Auth.Login accepts; "display"/"secret" by default.
  void SetCredentials(const std::string& User, const std::string& Password);
  // Forgets every issued token: the next call with one gets error code 2.
  void InvalidateTokens();
  // Seconds a token lives after its login; 3600 by default.
  void SetTokenLifetime(int Seconds);
  int TokenLifetime() const;
  // The clock token ages are measured on (its monotonic count); nullptr = the double's own
  // real clock. The caller keeps the clock alive while it is set.
  void SetClock(rtl::Clock* Clock);
  // Tokens issued so far ("tok-1", "tok-2", ...), live or not, in order.
  std::vector<std::string> IssuedTokens() const;

  // Transport knobs for every answer.
  void SetFraming(ClinicFraming Framing);
  // Answers "Connection: keep-alive" and reads further requests on the same connection
  // (not with frUntilClose, which must close to end the body).
  void SetKeepAlive(bool KeepAlive);

  // Plays Fault for the next request of Method (or for each one, if persistent). Method
  // "*" matches every request, including those without a readable method. One-shot faults
  // of a method are used in the order they were added; persistent ones stay until
  // ClearFaults. A one-shot delay is followed by the method's next fault, if any; a
  // persistent one by the normal answer.
  void AddFault(const std::string& Method, const ClinicFault& Fault);
  void ClearFaults();

  // The request log, in arrival order; with a method, only the requests of that method.
  std::vector<ClinicRequest> Requests() const;
  std::vector<ClinicRequest> Requests(const std::string& Method) const;
  std::size_t RequestCount() const;
  void ClearRequests();
  // What a correct client never does, one line each (e.g. "-32602 schedule: clinicId is not
  // an integer", "header Accept-Encoding sent"); empty after a clean exchange.
  std::vector<std::string> Violations() const;
  void ClearViolations();

 private:
  struct Connection;

  void AcceptLoop();
  void Serve(Connection& Conn);
  void Reap(bool All);
  bool Wait(int Ms);
  std::uint64_t ClockMs();

  // Request handling (clinic_methods.cpp): the answer to one request read off the wire.
  ClinicAnswer Handle(ClinicRequest& Request);
  ClinicAnswer Dispatch(const ClinicRequest& Request);
  void Violation(const std::string& Text);
  bool TakeFault(const std::string& Method, ClinicFault& Fault);
  void CheckHeaders(const ClinicRequest& Request);

  mutable std::mutex FLock;
  ClinicDataSet FData;
  std::string FBasePath = "/api";
  std::string FUser = "display";
  std::string FPassword = "secret";
  int FTokenLifetime = 3600;
  rtl::Clock* FClock = nullptr;
  std::map<std::string, std::uint64_t> FTokens;  // live token -> login time (ms)
  std::vector<std::string> FIssued;
  ClinicFraming FFraming = frLength;
  bool FKeepAlive = false;
  std::map<std::string, std::deque<ClinicFault>> FFaults;
  std::vector<ClinicRequest> FRequests;
  std::vector<std::string> FViolations;

  std::atomic<bool> FRunning{false};
  std::atomic<bool> FStopping{false};
  int FPort = 0;
  int FListener = -1;
  std::thread FAcceptThread;
  std::list<std::unique_ptr<Connection>> FConnections;
  std::mutex FConnLock;
  std::condition_variable FStopSignal;
};

}  // namespace peers
