#include "platform/gfx/text_engine.h"

#include <atomic>

namespace gfx {

namespace {

// Null until something is set, so nothing is built before the first text call.
std::atomic<TTextEngine*> current_engine{nullptr};

// Asks the engine text by text.
class TAskingMeasurer final : public TFontMeasurer {
 public:
  TAskingMeasurer(TTextEngine& Engine, HFONT Font) : FEngine(Engine), FFont(Font) {}
  rtl::Integer AddedWidth(std::u16string_view Text) override { return FEngine.AddedWidth(*FFont, Text); }
  rtl::Integer MeasureOnce(std::u16string_view Text) override { return FEngine.MeasureOnce(*FFont, Text); }

 private:
  TTextEngine& FEngine;
  HFONT FFont;
};

}  // namespace

std::unique_ptr<TFontMeasurer> TTextEngine::Measurer(HFONT Font) {
  return std::make_unique<TAskingMeasurer>(*this, Font);
}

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
