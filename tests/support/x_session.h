#pragma once
// A virtual X display for the tests of the real back end: Xvfb on a free display number
// (never reset, so monitors set with xrandr stay), the screen optionally split into
// monitors with `xrandr --setmonitor`, optionally a tray host (trayer) and a window
// manager (openbox), and DISPLAY set for the process. GTK opens one display per process, so a test executable has one
// session: XSession() starts it on first use and it stops when the executable exits.
// Commands run against it (xdotool for real X input, xrandr, xwininfo) with Run, or in
// the background with Start while the test runs the program's loop.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_x {

struct TMonitorSplit {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

struct TXSessionOptions {
  int Width = 2560;
  int Height = 1024;
  // Monitors set with `xrandr --setmonitor` (none: the one output's monitor only).
  std::vector<TMonitorSplit> Monitors;
  // trayer, at the bottom-left of the screen.
  bool Tray = false;
  // openbox with its default settings: frames, focus, Alt+F4.
  bool WindowManager = false;
};

class TXSession {
 public:
  explicit TXSession(const TXSessionOptions& Options);
  ~TXSession();
  TXSession(const TXSession&) = delete;
  TXSession& operator=(const TXSession&) = delete;

  // Whether the display is up; Error says why not.
  bool Ok() const { return FOk; }
  const std::string& Error() const { return FError; }
  // ":N".
  const std::string& Display() const { return FDisplay; }

  // Runs Argv on the display and waits; answers the exit code (-1 when it could not
  // start), with its stdout in Out when given.
  int Run(const std::vector<std::string>& Argv, std::string* Out = nullptr) const;
  // Starts Argv in the background (its stderr to the file ErrorPath when given);
  // Finished answers whether it has ended (and its exit code in Code), without waiting.
  pid_t Start(const std::vector<std::string>& Argv, const std::string& ErrorPath = {}) const;
  static bool Finished(pid_t Pid, int* Code = nullptr);

  // Puts Keysym (an X keysym name, with Upper as its shifted form) on a keycode that has
  // no symbols, unless the keyboard map has it already; answers whether the map has it
  // now. xdotool types a keysym missing from the map by binding a spare keycode for the
  // moment of the key and unbinding it straight after: a client that reads its events
  // late (a busy machine) asks for the map once it is unbound again and gets no symbol.
  bool MapKeysym(const std::string& Keysym, const std::string& Upper) const;

 private:
  bool FOk = false;
  std::string FError;
  std::string FDisplay;
  pid_t FServer = -1;
  pid_t FTray = -1;
  pid_t FWindowManager = -1;
};

// The executable's session, started with Options on the first call (later calls ignore
// their options).
TXSession& XSession(const TXSessionOptions& Options = {});

}  // namespace testing_x
