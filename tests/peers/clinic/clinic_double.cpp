/*
 * Runs a small HTTP/1.1 server on the loopback address that hands each parsed request to Handle
 * and frames what comes back. Start opens the listener and an accept thread, which gives each
 * connection its own thread running Serve; Stop wakes them all and joins them. FLock guards the
 * data set, settings, tokens, faults and logs, while FConnLock guards the connection list and the
 * signal to stop. Neither mutex is recursive, so a method that takes one must not be called with
 * that one held.
 */
#include "tests/peers/clinic/clinic_double.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "tests/peers/clinic/clinic_answer.h"
#include "tests/peers/clinic/clinic_wire.h"

namespace peers {

namespace {

// A connection silent this long is dropped.
constexpr int kIdleMs = 60000;

bool HasContentType(const std::vector<std::pair<std::string, std::string>>& Headers) {
  ClinicRequest probe;
  probe.Headers = Headers;
  return probe.HasHeader("Content-Type");
}

}  // namespace

// Fd belongs to the serving thread, which closes it and sets it to -1 under FConnLock, so Stop
// cannot shut down a descriptor number that has since been reused. Done is set last and tells Reap
// that joining Thread will not block for long.
struct ClinicDouble::Connection {
  int Fd = -1;
  std::atomic<bool> Done{false};
  std::thread Thread;
};

ClinicDouble::ClinicDouble() : FData(ClinicDataSet::Sample()) {}

ClinicDouble::ClinicDouble(ClinicDataSet Data) : FData(std::move(Data)) {}

ClinicDouble::~ClinicDouble() { Stop(); }

void ClinicDouble::Start(int Port) {
  if (FRunning) throw std::runtime_error("the clinic service double is already running");
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(Port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Port 0 lets the kernel choose; getsockname then writes the real port into address, where FPort
  // is taken from. No member is touched until all three calls succeed, so a failed Start can be
  // tried again.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    const std::string reason = std::strerror(errno);
    ::close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(Port) + ": " + reason);
  }
  FListener = fd;
  FPort = ntohs(address.sin_port);
  FStopping = false;
  FRunning = true;
  FAcceptThread = std::thread([this] { AcceptLoop(); });
}

// The order matters: FStopping and the socket shutdowns wake reads and delays, the accept thread
// is joined so no connection can be added, and only then are the remaining ones reaped. Does
// nothing when not running, so the destructor may follow an explicit Stop.
void ClinicDouble::Stop() {
  if (!FRunning) return;
  {
    // Set under the lock Wait sleeps on, so the notification cannot fall between its check and its
    // sleep.
    std::lock_guard<std::mutex> guard(FConnLock);
    FStopping = true;
    for (auto& conn : FConnections)
      if (conn->Fd >= 0) ::shutdown(conn->Fd, SHUT_RDWR);
  }
  FStopSignal.notify_all();
  ::shutdown(FListener, SHUT_RDWR);
  if (FAcceptThread.joinable()) FAcceptThread.join();
  ::close(FListener);
  FListener = -1;
  Reap(true);
  FRunning = false;
}

void ClinicDouble::AcceptLoop() {
  while (!FStopping) {
    pollfd p{FListener, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) {
      Reap(false);
      continue;
    }
    const int fd = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Reap(false);
    std::lock_guard<std::mutex> guard(FConnLock);
    // Checked again under the lock Stop takes: a connection is either in the list before Stop
    // walks it, or dropped here.
    if (FStopping) {
      ::close(fd);
      break;
    }
    auto conn = std::make_unique<Connection>();
    conn->Fd = fd;
    Connection& ref = *conn;
    FConnections.push_back(std::move(conn));
    // Started with FConnLock held, so Serve cannot set Done, which needs that lock, before Thread
    // is assigned. The heap object keeps ref valid when the list entry is moved.
    ref.Thread = std::thread([this, &ref] { Serve(ref); });
  }
}

void ClinicDouble::Reap(bool All) {
  std::list<std::unique_ptr<Connection>> finished;
  {
    std::lock_guard<std::mutex> guard(FConnLock);
    for (auto it = FConnections.begin(); it != FConnections.end();) {
      if (All || (*it)->Done) {
        finished.push_back(std::move(*it));
        it = FConnections.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Joined outside the lock, because a serving thread needs FConnLock to finish.
  for (auto& conn : finished)
    if (conn->Thread.joinable()) conn->Thread.join();
}

// True when the full time passed, false when Stop cut it short.
bool ClinicDouble::Wait(int Ms) {
  std::unique_lock<std::mutex> lock(FConnLock);
  return !FStopSignal.wait_for(lock, std::chrono::milliseconds(Ms), [this] { return FStopping.load(); });
}

std::uint64_t ClinicDouble::ClockMs() {
  std::lock_guard<std::mutex> guard(FLock);
  if (FClock != nullptr) return FClock->MonotonicMs();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

void ClinicDouble::Serve(Connection& Conn) {
  std::string pending;
  for (;;) {
    ClinicRequest request;
    std::string problem;
    const ClinicReadResult read = ReadClinicRequest(Conn.Fd, pending, request, FStopping, kIdleMs, problem);
    if (read == rrClosed) break;
    // Noted as a violation only: Handle never sees it, so it is not in the request log.
    if (read == rrMalformed) {
      Violation("malformed request: " + problem);
      SendAllBytes(Conn.Fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      break;
    }
    ClinicAnswer answer;
    // An exception leaving the thread would end the whole process, so it becomes a 500 and a
    // violation.
    try {
      answer = Handle(request);
    } catch (const std::exception& e) {
      Violation(std::string("request the double could not handle: ") + e.what());
      answer = ClinicAnswer::Text(500, "Internal Server Error", e.what());
    }
    if (answer.Close) break;
    if (answer.NoStatusLine) {
      SendAllBytes(Conn.Fd, answer.Body);
      break;
    }
    ClinicFraming framing;
    bool keepAlive;
    {
      std::lock_guard<std::mutex> guard(FLock);
      framing = FFraming;
      keepAlive = FKeepAlive && framing != frUntilClose;
    }
    std::string text = "HTTP/1.1 " + std::to_string(answer.Status) + " " + answer.Reason + "\r\n";
    if (!HasContentType(answer.Headers)) text += "Content-Type: application/json; charset=utf-8\r\n";
    for (const auto& [name, value] : answer.Headers) text += name + ": " + value + "\r\n";
    if (framing == frLength) text += "Content-Length: " + std::to_string(answer.Body.size()) + "\r\n";
    if (framing == frChunked) text += "Transfer-Encoding: chunked\r\n";
    text += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    text += framing == frChunked ? ChunkedBody(answer.Body) : answer.Body;
    if (!SendAllBytes(Conn.Fd, text) || !keepAlive) break;
  }
  std::lock_guard<std::mutex> guard(FConnLock);
  ::shutdown(Conn.Fd, SHUT_WR);
  ::close(Conn.Fd);
  Conn.Fd = -1;
  Conn.Done = true;
}

std::string ClinicDouble::Url() const { return "http://127.0.0.1:" + std::to_string(FPort) + BasePath(); }

// Brought to one form, a leading slash and no trailing one: "api/" becomes "/api", and "/" becomes
// empty.
void ClinicDouble::SetBasePath(const std::string& Path) {
  std::lock_guard<std::mutex> guard(FLock);
  FBasePath = Path;
  while (!FBasePath.empty() && FBasePath.back() == '/') FBasePath.pop_back();
  if (!FBasePath.empty() && FBasePath.front() != '/') FBasePath.insert(FBasePath.begin(), '/');
}

std::string ClinicDouble::BasePath() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FBasePath;
}

void ClinicDouble::LoadSample() { SetData(ClinicDataSet::Sample()); }

// The file is read before FLock is taken, so a failed load leaves the current set in place.
void ClinicDouble::LoadFile(const std::string& FileName) { SetData(ClinicDataSet::LoadFile(FileName)); }

void ClinicDouble::SetData(ClinicDataSet Data) {
  std::lock_guard<std::mutex> guard(FLock);
  FData = std::move(Data);
}

ClinicDataSet ClinicDouble::Data() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FData;
}

// Edit runs with FLock held and must not call this object's locking methods, or it blocks on
// itself.
void ClinicDouble::EditData(const std::function<void(ClinicDataSet&)>& Edit) {
  std::lock_guard<std::mutex> guard(FLock);
  Edit(FData);
}

void ClinicDouble::SetCredentials(const std::string& User, const std::string& Password) {
  std::lock_guard<std::mutex> guard(FLock);
  FUser = User;
  FPassword = Password;
}

void ClinicDouble::InvalidateTokens() {
  std::lock_guard<std::mutex> guard(FLock);
  // FIssued stays, so token numbers go on and an old name is not given out again.
  FTokens.clear();
}

void ClinicDouble::SetTokenLifetime(int Seconds) {
  std::lock_guard<std::mutex> guard(FLock);
  // Read at each check, so it also applies to tokens already issued.
  FTokenLifetime = Seconds;
}

int ClinicDouble::TokenLifetime() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FTokenLifetime;
}

void ClinicDouble::SetClock(rtl::Clock* Clock) {
  std::lock_guard<std::mutex> guard(FLock);
  FClock = Clock;
}

std::vector<std::string> ClinicDouble::IssuedTokens() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FIssued;
}

void ClinicDouble::SetFraming(ClinicFraming Framing) {
  std::lock_guard<std::mutex> guard(FLock);
  FFraming = Framing;
}

void ClinicDouble::SetKeepAlive(bool KeepAlive) {
  std::lock_guard<std::mutex> guard(FLock);
  FKeepAlive = KeepAlive;
}

void ClinicDouble::AddFault(const std::string& Method, const ClinicFault& Fault) {
  std::lock_guard<std::mutex> guard(FLock);
  // A persistent fault is not removed when played, so faults added after it for the same method
  // are not reached.
  FFaults[Method].push_back(Fault);
}

void ClinicDouble::ClearFaults() {
  std::lock_guard<std::mutex> guard(FLock);
  FFaults.clear();
}

std::vector<ClinicRequest> ClinicDouble::Requests() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FRequests;
}

std::vector<ClinicRequest> ClinicDouble::Requests(const std::string& Method) const {
  std::lock_guard<std::mutex> guard(FLock);
  std::vector<ClinicRequest> list;
  for (const ClinicRequest& r : FRequests)
    if (r.Method == Method) list.push_back(r);
  return list;
}

std::size_t ClinicDouble::RequestCount() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FRequests.size();
}

void ClinicDouble::ClearRequests() {
  std::lock_guard<std::mutex> guard(FLock);
  FRequests.clear();
}

std::vector<std::string> ClinicDouble::Violations() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FViolations;
}

void ClinicDouble::ClearViolations() {
  std::lock_guard<std::mutex> guard(FLock);
  FViolations.clear();
}

}  // namespace peers
