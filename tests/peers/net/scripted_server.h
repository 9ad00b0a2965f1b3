#pragma once
// An HTTP server played from a script, for answers no real server sends: no status line,
// bad chunk sizes, resets, interim 100 answers, bodies cut short. Built on our own
// TBlockSocket: it listens on 127.0.0.1 with an ephemeral port, accepts connections one
// after another on its own thread, and runs the script once per connection; the
// connection is closed in order when the script returns. Every request it reads is kept
// byte for byte, and accepted connections are counted.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/block_socket.h"

namespace peers {

class ScriptedServer;

// One accepted connection as the script sees it.
class ScriptedConnection {
 public:
  ScriptedConnection(net::TBlockSocket& Sock, ScriptedServer& Server, int Index)
      : FSock(Sock), FServer(Server), FIndex(Index) {}

  // 0 for the first accepted connection, 1 for the next...
  int Index() const { return FIndex; }
  net::TBlockSocket& Sock() { return FSock; }

  // The request header block through its empty line, kept as a request; empty when the
  // client closed or nothing came in time.
  std::string ReadHeaderBlock();
  // One line without its CR LF (an HTTP/0.9 request has no header block).
  std::string ReadLine();
  // Exactly Count bytes (fewer on a socket error), appended to the last kept request.
  std::string ReadBody(int Count);
  // A whole request: the header block, then as many body bytes as its Content-Length
  // announces unless it waits for "100-continue". Empty when the client closed.
  std::string ReadRequest();
  void Send(const std::string& Bytes);
  // Ends the connection with a reset (RST) instead of an orderly close.
  void Reset();

 private:
  net::TBlockSocket& FSock;
  ScriptedServer& FServer;
  int FIndex;
};

class ScriptedServer {
 public:
  using Script = std::function<void(ScriptedConnection& Connection)>;

  explicit ScriptedServer(Script AScript);
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  std::string PortText() const { return std::to_string(FPort); }
  // "http://127.0.0.1:<port>" + Path.
  std::string Url(const std::string& Path) const { return "http://127.0.0.1:" + PortText() + Path; }
  int AcceptedCount() const { return FAccepted.load(); }
  // Every request read so far, in order, byte for byte.
  std::vector<std::string> Requests() const;
  // The last request read; empty when none.
  std::string LastRequest() const;
  // Why the server could not listen or a script failed; empty when all went well.
  std::string Failure() const;

  // Milliseconds each read of the script may wait.
  static constexpr int kReadTimeout = 5000;

 private:
  friend class ScriptedConnection;
  void Run();
  void Keep(const std::string& Bytes, bool NewRequest);

  Script FScript;
  std::unique_ptr<net::TBlockSocket, rtl::FreeDeleter> FListener;
  int FPort = 0;
  std::atomic<int> FAccepted{0};
  std::atomic<bool> FStopping{false};
  mutable std::mutex FLock;
  std::vector<std::string> FRequests;
  std::string FFailure;
  std::thread FThread;
};

}  // namespace peers
