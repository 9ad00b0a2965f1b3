#include "platform/gfx/text_engine.h"

#include <atomic>

namespace gfx {

namespace {

// Null until something is set, so nothing is built before the first text call.
std::atomic<TTextEngine*> current_engine{nullptr};

}  // namespace

TTextEngine& CurrentTextEngine() {
  TTextEngine* engine = current_engine.load();
  return engine != nullptr ? *engine : PangoTextEngine();
}

TTextEngine& SetTextEngine(TTextEngine& Engine) {
  TTextEngine& previous = CurrentTextEngine();
  current_engine.store(&Engine);
  return previous;
}

}  // namespace gfx
