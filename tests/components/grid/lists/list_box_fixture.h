#pragma once
// What the list box tests share: a painted picture of a control with its drawing log, a
// text engine of given metrics, and image lists of plainly coloured images.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/utf.h"
#include "tests/platform/gfx/fixed_metrics_engine.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

// The fixed engine's widths and drawing with metrics of the test's choosing.
class TMetricsTextEngine : public TFixedEngineMetricsVariant {
 public:
  TMetricsTextEngine(rtl::Integer Height, rtl::Integer Internal, rtl::Integer External)
      : FHeight(Height), FInternal(Internal), FExternal(External) {}
  gfx::TTextMetric Metrics(const gfx::TFontDescription& Font) override {
    gfx::TTextMetric m = TFixedEngineMetricsVariant::Metrics(Font);
    m.tmHeight = FHeight;
    m.tmInternalLeading = FInternal;
    m.tmExternalLeading = FExternal;
    return m;
  }

 private:
  rtl::Integer FHeight, FInternal, FExternal;
};

// The drawing calls of one paint of Control into a bitmap of its size.
inline std::vector<gfx::TDrawRecord> PaintRecords(ui::TWinControl* Control) {
  rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Control->Width(), Control->Height()));
  gfx::TDrawLog log;
  bmp->Canvas()->Handle()->SetRecorder(&log);
  Control->PaintTo(bmp->Canvas(), 0, 0);
  bmp->Canvas()->Handle()->SetRecorder(nullptr);
  return log.Records();
}

// The texts drawn, empty ones left out.
inline std::vector<std::string> PaintedTexts(const std::vector<gfx::TDrawRecord>& Records) {
  std::vector<std::string> texts;
  for (const gfx::TDrawRecord& r : Records)
    if (r.Kind == gfx::dkText && !r.Text.empty()) texts.push_back(rtl::StringToUtf8(r.Text));
  return texts;
}

// A list of Size x Size images, image i filled with Colors[i].
inline gfx::TImageList* ColouredImages(rtl::TComponent* Owner, int Size, const std::vector<gfx::TColor>& Colors) {
  auto* images = rtl::Create<gfx::TImageList>(Owner);
  images->SetSize(Size, Size);
  for (gfx::TColor color : Colors) {
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Size, Size));
    bmp->Canvas()->Brush()->SetColor(color);
    bmp->Canvas()->FillRect(gfx::TRect{0, 0, Size, Size});
    images->Add(bmp.get(), nullptr);
  }
  return images;
}

}  // namespace vd_test
