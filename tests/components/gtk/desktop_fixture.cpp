#include "tests/components/gtk/desktop_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

std::string TDesktopTest::ReadFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TDesktopTest::OutputFile() {
  return (std::filesystem::temp_directory_path() /
          ("vd_desktop_" + std::to_string(::getpid()) + "_" + std::to_string(++FOutputs)))
      .string();
}

void TDesktopTest::Reap(pid_t Pid) {
  if (testing_x::TXSession::Finished(Pid)) return;
  ::kill(Pid, SIGTERM);
  ::waitpid(Pid, nullptr, 0);
}

void TDesktopTest::RemoveFile(const std::string& Path) {
  std::error_code ignored;
  std::filesystem::remove(Path, ignored);
}
