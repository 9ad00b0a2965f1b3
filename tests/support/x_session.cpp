#include "tests/support/x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_x {

namespace {

// Spawns Argv with stdout to OutFd (or /dev/null when -1) and stderr to ErrorPath (or
// /dev/null); the other descriptors without close-on-exec are inherited (Xvfb's -displayfd
// pipe).
pid_t Spawn(const std::vector<std::string>& Argv, int OutFd, const std::string& ErrorPath = {}) {
  std::vector<char*> args;
  for (const std::string& a : Argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (OutFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, OutFd, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (ErrorPath.empty())
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 2, ErrorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void Stop(pid_t& Pid) {
  if (Pid <= 0) return;
  ::kill(Pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(Pid, &status, WNOHANG) == Pid) {
      Pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(Pid, SIGKILL);
  ::waitpid(Pid, &status, 0);
  Pid = -1;
}

std::string Geometry(const TMonitorSplit& M) {
  // Physical size at about 96 dots per inch; xrandr wants one.
  auto mm = [](int px) { return std::to_string(px * 254 / 960); };
  return std::to_string(M.Width) + "/" + mm(M.Width) + "x" + std::to_string(M.Height) + "/" + mm(M.Height) + "+" +
         std::to_string(M.X) + "+" + std::to_string(M.Y);
}

}  // namespace

TXSession::TXSession(const TXSessionOptions& Options) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) {
    FError = "cannot make a pipe for Xvfb";
    return;
  }
  // Xvfb writes the display number it took to this descriptor once it listens.
  const std::string screen = std::to_string(Options.Width) + "x" + std::to_string(Options.Height) + "x24";
  FServer = Spawn(
      {"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, -1);
  ::close(pipe_fds[1]);
  if (FServer < 0) {
    ::close(pipe_fds[0]);
    FError = "Xvfb could not be started (install the xvfb package: scripts/deps.sh)";
    return;
  }
  std::string number;
  char c;
  while (::read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(pipe_fds[0]);
  if (number.empty()) {
    FError = "Xvfb did not report a display number";
    Stop(FServer);
    return;
  }
  FDisplay = ":" + number;
  ::setenv("DISPLAY", FDisplay.c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("GDK_BACKEND", "x11", 1);

  // The first monitor is the primary one and takes Xvfb's one output ("screen"), which
  // replaces that output's own whole-screen monitor; the others have no output.
  for (std::size_t i = 0; i < Options.Monitors.size(); ++i) {
    const std::string name = (i == 0 ? "*MONITOR" : "MONITOR") + std::to_string(i + 1);
    if (Run({"xrandr", "--setmonitor", name, Geometry(Options.Monitors[i]), i == 0 ? "screen" : "none"}) != 0) {
      FError = "xrandr --setmonitor failed (install x11-xserver-utils: scripts/deps.sh)";
      return;
    }
  }
  if (Options.Tray) {
    FTray = Spawn({"trayer", "--edge", "bottom", "--align", "left", "--widthtype", "request", "--height", "32",
                   "--SetDockType", "false", "--expand", "false"},
                  -1);
    if (FTray < 0) {
      FError = "trayer could not be started (install the trayer package: scripts/deps.sh)";
      return;
    }
    // The tray host's panel window exists once it has taken the tray selection.
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
      std::string tree;
      Run({"xwininfo", "-root", "-tree"}, &tree);
      up = tree.find("\"panel\" \"trayer\"") != std::string::npos;
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!up) {
      FError = "trayer did not come up";
      return;
    }
  }
  if (Options.WindowManager) {
    FWindowManager = Spawn({"openbox", "--sm-disable"}, -1);
    if (FWindowManager < 0) {
      FError = "openbox could not be started (install the openbox package: scripts/deps.sh)";
      return;
    }
    // A window manager is up once it names its check window on the root window.
    bool up = false;
    for (int i = 0; i < 200 && !up; ++i) {
      std::string root;
      Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &root);
      up = root.find("window id") != std::string::npos;
      if (!up) {
        if (Finished(FWindowManager)) {
          FWindowManager = -1;
          FError = "openbox ended at its start";
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    if (!up) {
      FError = "openbox did not come up";
      return;
    }
  }
  FOk = true;
}

TXSession::~TXSession() {
  Stop(FWindowManager);
  Stop(FTray);
  Stop(FServer);
}

int TXSession::Run(const std::vector<std::string>& Argv, std::string* Out) const {
  int fds[2] = {-1, -1};
  if (Out != nullptr && ::pipe(fds) != 0) return -1;
  const pid_t pid = Spawn(Argv, Out != nullptr ? fds[1] : -1);
  if (Out != nullptr) {
    ::close(fds[1]);
    Out->clear();
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) Out->append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
  }
  if (pid < 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t TXSession::Start(const std::vector<std::string>& Argv, const std::string& ErrorPath) const {
  return Spawn(Argv, -1, ErrorPath);
}

bool TXSession::Finished(pid_t Pid, int* Code) {
  int status = 0;
  if (::waitpid(Pid, &status, WNOHANG) != Pid) return false;
  if (Code != nullptr) *Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

bool TXSession::MapKeysym(const std::string& Keysym, const std::string& Upper) const {
  // Lines of "xmodmap -pke": "keycode  38 = a A a A", or "keycode   8 =" for a free one.
  std::string table;
  if (Run({"xmodmap", "-pke"}, &table) != 0) return false;
  std::istringstream lines(table);
  int spare = -1;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string keycode, equals, symbol;
    int code = -1;
    if (!(words >> keycode >> code >> equals) || keycode != "keycode" || equals != "=") continue;
    bool empty = true;
    while (words >> symbol) {
      if (symbol == Keysym) return true;
      if (symbol != "NoSymbol") empty = false;
    }
    if (empty) spare = code;
  }
  return spare >= 0 &&
         Run({"xmodmap", "-e", "keycode " + std::to_string(spare) + " = " + Keysym + " " + Upper}) == 0;
}

TXSession& XSession(const TXSessionOptions& Options) {
  // Never destroyed before the executable's own objects: a static object would go while
  // GTK may still hold the display; the servers go at exit through the destructor of
  // this holder, which runs after main returns.
  static std::unique_ptr<TXSession> session = std::make_unique<TXSession>(Options);
  return *session;
}

}  // namespace testing_x
