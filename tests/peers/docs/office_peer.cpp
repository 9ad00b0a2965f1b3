/*
 * Keeps one LibreOffice running behind a Python bridge and has it convert batches of documents.
 * The first Convert spawns the bridge with one end of a socket pair as its standard input and
 * output; from then on each batch is one request line and one answer line over that socket. A
 * broken stream or an answer not starting with "ok " stops the process group and sets FFailed, so
 * later calls return false at once. Stop closes the socket before it waits, because the end of
 * input is what tells the bridge to finish.
 */
#include "tests/peers/docs/office_peer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "tests/peers/net/peer_daemon.h"

#ifndef VD_SOURCE_DIR
#error "VD_SOURCE_DIR names the source tree, where the office bridge is"
#endif

extern char** environ;

namespace peers {

namespace {

constexpr const char* kBridge = VD_SOURCE_DIR "/tests/support/office_bridge.py";
constexpr const char* kUno = "/usr/lib/python3/dist-packages/uno.py";

// A stream socket may take only part of the bytes, so the loop goes on from what each send
// accepted. MSG_NOSIGNAL turns a bridge that has gone away into a false result; without it SIGPIPE
// would end the test process.
bool SendAll(int Fd, const std::string& Bytes) {
  std::size_t off = 0;
  while (off < Bytes.size()) {
    const ssize_t n = ::send(Fd, Bytes.data() + off, Bytes.size() - off, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    off += static_cast<std::size_t>(n);
  }
  return true;
}

// One line without its end; false at the end of the stream.
bool ReadLine(int Fd, std::string& Line) {
  Line.clear();
  char c = 0;
  while (true) {
    // Reading byte by byte takes nothing beyond the newline, so no buffer has to be kept between
    // calls.
    const ssize_t n = ::read(Fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (c == '\n') return true;
    Line += c;
  }
}

}  // namespace

OfficePeer& OfficePeer::Shared() {
  static OfficePeer office;
  return office;
}

std::string OfficePeer::Missing(const std::string& OfficePackage) {
  std::string missing = MissingBinary(kOffice, OfficePackage);
  if (missing.empty()) missing = MissingBinary(kPython, "python3");
  if (missing.empty() && ::access(kUno, R_OK) != 0)
    missing = std::string(kUno) + " is not installed; install it with: sudo apt-get install -y python3-uno";
  return missing;
}

bool OfficePeer::Start() {
  int pair[2];
  // Close-on-exec keeps the parent's end out of the child, which would otherwise hold its own
  // input open and never see it end. The dup2 copies made below do not carry the flag.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    std::cerr << "office: socketpair: " << std::strerror(errno) << "\n";
    return false;
  }
  // The pipe's name is the office's address, unique on the machine.
  static int started = 0;
  const std::string pipe = "vd_office_" + std::to_string(::getpid()) + "_" + std::to_string(++started);
  const std::vector<std::string> argv = {kPython, kBridge, kOffice, FProfile.Native("profile"), pipe};
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
  posix_spawn_file_actions_adddup2(&actions, pair[1], 1);
  posix_spawnattr_init(&attr);
  // A group of its own, which the office joins: stopping the group stops all of it.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(pair[1]);
  if (rc != 0) {
    ::close(pair[0]);
    std::cerr << "office: cannot start " << kPython << ": " << std::strerror(rc) << "\n";
    return false;
  }
  FPid = pid;
  FSocket = pair[0];
  return true;
}

bool OfficePeer::Convert(const std::vector<std::pair<std::string, std::string>>& Files, const std::string& Target,
                         const std::string& InFilter) {
  if (FFailed) return false;
  if (FPid < 0 && !Start()) {
    FFailed = true;
    return false;
  }
  // An empty filter still takes its field: "rtf" with one pair gives "rtf", "", source, output,
  // parted by tabs. A path must therefore hold no tab or newline.
  std::string request = Target + "\t" + InFilter;
  for (const auto& [source, output] : Files) request += "\t" + source + "\t" + output;
  std::string answer;
  if (SendAll(FSocket, request + "\n") && ReadLine(FSocket, answer) && answer.starts_with("ok ")) {
    // The answer carries the office's process id after the prefix: "ok 1234" gives 1234.
    FOffice = static_cast<pid_t>(std::stol(answer.substr(3)));
    return true;
  }
  // The bridge said why on standard error before it ended.
  Stop();
  FFailed = true;
  return false;
}

void OfficePeer::Stop() {
  if (FPid <= 0) return;
  ::close(FSocket);
  FSocket = -1;
  // The bridge closes the office at the end of its input and then ends its group.
  EndProcessGroup(FPid, 60);
  // With FPid cleared, a second Stop, such as the destructor's after a failed Convert, returns at
  // once.
  FPid = -1;
}

}  // namespace peers
