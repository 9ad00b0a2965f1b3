#pragma once
// Debug output: one call per text to a replaceable process-wide sink. By default the
// text goes to stderr as UTF-8 in a single write(2), so texts from several threads never
// interleave.

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/types.h"

namespace sys {

using TDebugOutputSink = std::function<void(const rtl::String& Text)>;

void OutputDebugString(const rtl::String& Text);
// Installs Sink (an empty function restores the stderr sink) and returns the previous one.
TDebugOutputSink SetDebugOutputSink(TDebugOutputSink Sink);

// Test helper: collects every text sent while it lives, then puts the previous sink back.
class TDebugOutputCapture {
 public:
  TDebugOutputCapture();
  ~TDebugOutputCapture();
  TDebugOutputCapture(const TDebugOutputCapture&) = delete;
  TDebugOutputCapture& operator=(const TDebugOutputCapture&) = delete;
  std::vector<rtl::String> Texts() const;

 private:
  struct TState;
  std::shared_ptr<TState> FState;
  TDebugOutputSink FPrevious;
};

}  // namespace sys
