/*
 * Runs outside programs for tests, either as servers that stay up or as commands run to their end.
 * PeerDaemon::Start spawns a server in its own process group and polls its port until it accepts,
 * the child exits or 15 seconds pass. Stop asks the group to terminate and leaves the waiting, the
 * final kill and the reaping to EndProcessGroup, which also serves callers that end a group in
 * another way. A positive FPid stands for a child not yet reaped, so it is cleared wherever the
 * child is reaped.
 */
#include "tests/peers/net/peer_daemon.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace peers {

namespace {

sockaddr_in Loopback(int Port) {
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(static_cast<uint16_t>(Port));
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return sin;
}

bool Accepts(int Port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in sin = Loopback(Port);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)) == 0;
  ::close(fd);
  return ok;
}

// The last 2000 bytes at most, so a long log does not swamp the failure message; a file that
// cannot be opened gives "".
std::string Tail(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// The pointers lead into Argv's own strings, so Argv must outlive the result and stay unchanged.
// The closing null ends the list for posix_spawn.
std::vector<char*> CArgs(const std::vector<std::string>& Argv) {
  std::vector<char*> args;
  for (const std::string& a : Argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

}  // namespace

int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  // Binding to port 0 lets the kernel choose, and getsockname then tells which port it chose. The
  // result is 0 when any step fails.
  sockaddr_in sin = Loopback(0);
  socklen_t len = sizeof(sin);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len) == 0)
    port = ntohs(sin.sin_port);
  ::close(fd);
  return port;
}

std::string MissingBinary(const std::string& Path, const std::string& Package) {
  if (::access(Path.c_str(), X_OK) == 0) return {};
  return Path + " is not installed; install it with: sudo apt-get install -y " + Package;
}

bool PeerDaemon::Start(const std::vector<std::string>& Argv, const std::string& LogPath, int Port) {
  // A server from an earlier Start is ended first; overwriting FPid would leave it running with
  // nobody to reap it.
  Stop();
  FFailure.clear();
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Standard error is a copy of descriptor 1, so this has to follow the open above. Both then
  // share one file offset and do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_init(&attr);
  // Its own process group, so stopping it also stops the helpers a server forks.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // Group 0 means the child's own process id becomes the group id, which is why Stop can signal
  // -FPid.
  posix_spawnattr_setpgroup(&attr, 0);
  std::vector<char*> args = CArgs(Argv);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    // posix_spawn returns the error number, so the text comes from rc and not from errno.
    FFailure = "cannot start " + Argv[0] + ": " + std::strerror(rc);
    return false;
  }
  FPid = pid;
  // Readiness, not timing: the first accepted connection says the server listens.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Accepts(Port)) return true;
    int status = 0;
    // This call reaps an exited child, so FPid is cleared at once: its number may be reused, and a
    // later Stop would signal a stranger's group.
    if (::waitpid(FPid, &status, WNOHANG) == FPid) {
      FPid = -1;
      FFailure = Argv[0] + " exited before listening on port " + std::to_string(Port) + "; log:\n" + Tail(LogPath);
      return false;
    }
    ::poll(nullptr, 0, 20);
  }
  // Stopping before the log is read lets the tail include what the server wrote while shutting
  // down.
  Stop();
  FFailure = Argv[0] + " did not listen on port " + std::to_string(Port) + "; log:\n" + Tail(LogPath);
  return false;
}

void EndProcessGroup(pid_t Leader, int GraceSeconds) {
  // The leader is waited for without being reaped: while it is a zombie its group id cannot
  // pass to anyone else, so the final SIGKILL reaches only what it left behind.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(GraceSeconds);
  siginfo_t info{};
  while (true) {
    // With WNOHANG, waitid also returns 0 when the child is still running; only si_pid tells the
    // two apart, so it is zeroed before each call.
    info.si_pid = 0;
    if (::waitid(P_PID, static_cast<id_t>(Leader), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == Leader)
      break;
    if (std::chrono::steady_clock::now() >= deadline) break;
    ::poll(nullptr, 0, 10);
  }
  ::kill(-Leader, SIGKILL);
  int status = 0;
  while (::waitpid(Leader, &status, 0) < 0 && errno == EINTR) {
  }
}

void PeerDaemon::Stop() {
  if (FPid <= 0) return;
  ::kill(-FPid, SIGTERM);
  // The group has five seconds to act on SIGTERM before EndProcessGroup kills what remains.
  EndProcessGroup(FPid, 5);
  FPid = -1;
}

int RunCommand(const std::vector<std::string>& Argv, const std::string& Input) {
  int in[2];
  // Close-on-exec keeps the write end out of the child; if it held a copy, its standard input
  // would never end.
  if (::pipe2(in, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args = CArgs(Argv);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  if (rc != 0) {
    ::close(in[1]);
    return -1;
  }
  size_t off = 0;
  while (off < Input.size()) {
    // A pipe may take only part of the input, so the loop goes on from off.
    const ssize_t n = ::write(in[1], Input.data() + off, Input.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    off += static_cast<size_t>(n);
  }
  ::close(in[1]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A command killed by a signal has no exit status and gives -1, the same as one that could not
  // be started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace peers
