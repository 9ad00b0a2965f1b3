#pragma once
// The program itself (CLINIC_DISPLAY_EXE) in a folder of its own beside the build's
// executable: a hard link (a copy where that fails), since the program finds its settings
// file and its GTK back end beside the path it was started by. The back end's modules are
// linked in too unless a test wants them missing.

#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/app_windows_fixture.h"

#ifndef CLINIC_DISPLAY_EXE
#error "CLINIC_DISPLAY_EXE names the program's executable"
#endif

namespace app_testing {

class TProgramRun {
 public:
  explicit TProgramRun(bool WithGtkModule = true) {
    const std::filesystem::path exe(CLINIC_DISPLAY_EXE);
    std::string pattern = exe.parent_path() / "program_run_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    FFolder = pattern;
    FReady = Place(exe, "clinic_display");
    for (const char* file : {"libvd_gtk.so", "libvd_gtk_browser.so"}) {
      const std::filesystem::path module = exe.parent_path() / file;
      if (FReady && WithGtkModule && std::filesystem::exists(module)) FReady = Place(module, file);
    }
  }
  ~TProgramRun() {
    if (FPid > 0) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
    }
    std::error_code error;
    if (!FFolder.empty()) std::filesystem::remove_all(FFolder, error);
  }
  TProgramRun(const TProgramRun&) = delete;
  TProgramRun& operator=(const TProgramRun&) = delete;

  bool Ready() const { return FReady; }
  std::string File(const char* Name) const { return (FFolder / Name).string(); }
  std::string Output() const { return ReadFileBytes(File("output.txt")); }

  // Starts the program with no display and Environment (assignments for env(1)) in its
  // folder, its output in output.txt there.
  void Start(const std::string& Environment) {
    const std::string command = "cd '" + FFolder.string() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY -u CLINIC_DISPLAY_SETTINGS " +
                                Environment + " ./clinic_display </dev/null >output.txt 2>&1";
    FPid = ::fork();
    if (FPid == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  void Signal(int Number) const { ::kill(FPid, Number); }
  // The files the running program has mapped (its /proc/<pid>/maps).
  std::string Maps() const { return ReadFileBytes("/proc/" + std::to_string(FPid) + "/maps"); }
  // The exit code, or -1 when it did not end by itself within Seconds.
  int WaitForExit(int Seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(FPid, &status, WNOHANG) == FPid) {
        FPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  bool Place(const std::filesystem::path& From, const char* Name) const {
    std::error_code error;
    std::filesystem::create_hard_link(From, FFolder / Name, error);
    if (error) std::filesystem::copy_file(From, FFolder / Name, error);
    return !error;
  }
  std::filesystem::path FFolder;
  bool FReady = false;
  pid_t FPid = -1;
};

}  // namespace app_testing
