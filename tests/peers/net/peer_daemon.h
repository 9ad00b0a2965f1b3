#pragma once
// Starting real servers for tests: a child process in its own process group, its output
// in a log file, reachable on a loopback port, stopped (the whole group) when the object
// goes away. Shared by the proxy fixtures.

#include <sys/types.h>

#include <string>
#include <vector>

namespace peers {

// A loopback TCP port that was free a moment ago (bound to port 0 and released).
int FreeLoopbackPort();

// "" when Path is an executable file, else the failure a test reports: what is missing
// and the command that installs it.
std::string MissingBinary(const std::string& Path, const std::string& Package);

// Waits up to Grace seconds for the process group that Leader leads to end by itself, then
// kills what is left of the group and reaps Leader.
void EndProcessGroup(pid_t Leader, int GraceSeconds);

class PeerDaemon {
 public:
  PeerDaemon() = default;
  PeerDaemon(const PeerDaemon&) = delete;
  PeerDaemon& operator=(const PeerDaemon&) = delete;
  ~PeerDaemon() { Stop(); }

  // Runs Argv (Argv[0] a full path) with stdout and stderr going to LogPath and waits
  // until 127.0.0.1:Port accepts a connection. False (with Failure() telling why and the
  // log's tail) when it cannot be started, exits early or does not listen in time.
  bool Start(const std::vector<std::string>& Argv, const std::string& LogPath, int Port);
  // Terminates the process group and reaps the child; harmless when not running.
  void Stop();

  const std::string& Failure() const { return FFailure; }

 private:
  pid_t FPid = -1;
  std::string FFailure;
};

// Runs Argv to completion with Input on its standard input; its exit status (-1 when it
// could not be run).
int RunCommand(const std::vector<std::string>& Argv, const std::string& Input = {});

}  // namespace peers
