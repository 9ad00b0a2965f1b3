/*
 * Passes each text to the installed sink, or to stderr when the sink is empty. The sink and its
 * mutex live in one function-local static; a capture swaps in its own sink and restores the
 * previous one when destroyed.
 */
#include "platform/sys/debug_output.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/rtl/utf.h"

namespace sys {
namespace {

struct TSinkState {
  std::mutex Lock;
  TDebugOutputSink Sink;
};

TSinkState& SinkState() {
  static TSinkState state;
  return state;
}

void WriteToStderr(const rtl::String& Text) {
  std::string bytes = rtl::StringToUtf8(Text);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  // One write normally carries the whole text; a short write (a pipe near full) only
  // continues with the rest, and errors are dropped: debug output never fails its caller.
  while (left > 0) {
    ssize_t n = write(STDERR_FILENO, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

void OutputDebugString(const rtl::String& Text) {
  // Calls a copy outside the lock, so a sink may send debug output or replace the sink without
  // deadlocking.
  TDebugOutputSink sink;
  {
    std::lock_guard<std::mutex> guard(SinkState().Lock);
    sink = SinkState().Sink;
  }
  if (sink)
    sink(Text);
  else
    WriteToStderr(Text);
}

TDebugOutputSink SetDebugOutputSink(TDebugOutputSink Sink) {
  std::lock_guard<std::mutex> guard(SinkState().Lock);
  TDebugOutputSink previous = std::move(SinkState().Sink);
  SinkState().Sink = std::move(Sink);
  return previous;
}

struct TDebugOutputCapture::TState {
  std::mutex Lock;
  std::vector<rtl::String> Texts;
};

TDebugOutputCapture::TDebugOutputCapture() : FState(std::make_shared<TState>()) {
  // The sink holds its own reference to the state, so a call still running on a copied sink after
  // the capture is destroyed has valid memory to write to.
  std::shared_ptr<TState> state = FState;
  FPrevious = SetDebugOutputSink([state](const rtl::String& Text) {
    std::lock_guard<std::mutex> guard(state->Lock);
    state->Texts.push_back(Text);
  });
}

// Nested captures must end in reverse order, or an older sink would displace one still in use.
TDebugOutputCapture::~TDebugOutputCapture() { SetDebugOutputSink(std::move(FPrevious)); }

std::vector<rtl::String> TDebugOutputCapture::Texts() const {
  std::lock_guard<std::mutex> guard(FState->Lock);
  return FState->Texts;
}

}  // namespace sys
