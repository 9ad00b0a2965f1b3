#pragma once
// The fixed engine's widths and drawing under metrics a test changes: a descendant overrides
// Metrics, starting from the fixed engine's own.

#include <string_view>
#include <vector>

#include "platform/gfx/text_engine.h"

namespace vd_test {

class TFixedEngineMetricsVariant : public gfx::TTextEngine {
 public:
  gfx::TTextMetric Metrics(const gfx::TFontDescription& Font) override { return gfx::FixedTextEngine().Metrics(Font); }
  rtl::Integer Measure(const gfx::TFontDescription& Font, std::u16string_view Text,
                       std::vector<rtl::Integer>* Cumulative) override {
    return gfx::FixedTextEngine().Measure(Font, Text, Cumulative);
  }
  void Draw(cairo_t* Cr, const gfx::TFontDescription& Font, double X, double Y, std::u16string_view Text,
            bool RightToLeft) override {
    gfx::FixedTextEngine().Draw(Cr, Font, X, Y, Text, RightToLeft);
  }
};

}  // namespace vd_test
