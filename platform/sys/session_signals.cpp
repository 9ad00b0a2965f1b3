#include "platform/sys/session_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace sys {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Written to the pipe to stop the watcher.
constexpr unsigned char kStop = 0;

// What a signal handler may touch: plain atomics and the pipe's write end.
std::atomic<int> GWrite{-1};
std::atomic<int> GReceived{0};
struct sigaction GPrevious[3];

void OnSignal(int Signal) {
  if (GReceived.fetch_add(1) == 0) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(Signal);
    const int fd = GWrite.load();
    if (fd >= 0 && ::write(fd, &byte, 1) < 0) {
      // A full pipe already holds a signal for the watcher.
    }
    errno = saved;
    return;
  }
  // The second one: nobody wants to wait for the orderly end.
  ::signal(Signal, SIG_DFL);
  ::raise(Signal);
}

}  // namespace

TSessionEndSignals::TSessionEndSignals(THandler Handler) : FHandler(std::move(Handler)) {
  int fds[2];
  if (GWrite.load() >= 0 || ::pipe2(fds, O_CLOEXEC) != 0) return;
  FRead = fds[0];
  GReceived = 0;
  GWrite = fds[1];
  FActive = true;
  FThread = std::thread([this] { Watch(); });
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &action, &GPrevious[i]);
}

TSessionEndSignals::~TSessionEndSignals() {
  if (!FActive) return;
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &GPrevious[i], nullptr);
  const int fd = GWrite.exchange(-1);
  while (::write(fd, &kStop, 1) < 0 && errno == EINTR) {
  }
  FThread.join();
  ::close(fd);
  ::close(FRead);
}

void TSessionEndSignals::Watch() {
  bool handled = false;
  for (;;) {
    unsigned char byte = 0;
    const ssize_t n = ::read(FRead, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || byte == kStop) return;
    if (!handled && FHandler) {
      handled = true;
      FHandler(byte);
    }
  }
}

}  // namespace sys
