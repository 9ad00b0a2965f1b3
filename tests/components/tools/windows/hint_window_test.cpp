/*
 * These tests check where the hint window gets its font and how it draws its text. The font given
 * with the hint data arrives in two steps: CalcHintRect takes its size for measuring, and
 * ActivateHintData then takes its colour as well. Painting is checked through recorded text draws
 * instead of pixels, under a fixed text engine that makes the widths predictable.
 */
#include "components/tools/windows/hint_window.h"

#include <gtest/gtest.h>

#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text.h"
#include "platform/gfx/text_engine.h"
#include "platform/win/headless/headless.h"

namespace {

class HintWindowVd : public ::testing::Test {
 protected:
  HintWindowVd() {
    FDataFont->SetName(u"DataFace");
    FDataFont->SetSize(17);
    FDataFont->SetColor(gfx::clRed);
  }
  ~HintWindowVd() override { rtl::Free(FWindow); }

  // What painting the window into a recorded context draws as text.
  std::vector<gfx::TDrawRecord> PaintedTexts() {
    gfx::TSurface surface{400, 200};
    gfx::TDeviceContext dc(&surface);
    gfx::TDrawLog log;
    dc.SetRecorder(&log);
    FWindow->PaintTo(&dc, 0, 0);
    return log.OfKind(gfx::dkText);
  }

  // Declared first, so the fixed engine is in place before the font and window are made and is put
  // back last.
  gfx::TTextEngineSaver FEngine{gfx::FixedTextEngine()};
  win::headless::THeadless H;
  rtl::Owned<gfx::TFont> FDataFont{rtl::Create<gfx::TFont>()};
  vd::THintWindowVd* FWindow{rtl::Create<vd::THintWindowVd>(nullptr)};
};

TEST_F(HintWindowVd, TakesItsFontFromTheHintData) {
  const gfx::TRect calc = FWindow->CalcHintRect(300, u"abc", FDataFont.get());
  EXPECT_EQ(FWindow->Font()->Size(), 17);
  // Measuring leaves the colour alone; red arrives only with ActivateHintData.
  EXPECT_EQ(FWindow->Font()->Color(), gfx::clWindowText);
  EXPECT_GT(calc.Width(), 0);
  FWindow->ActivateHintData(gfx::TRect{10, 10, 10 + calc.Width(), 10 + calc.Height()}, u"abc", FDataFont.get());
  EXPECT_EQ(FWindow->Font()->Name(), u"DataFace");
  EXPECT_EQ(FWindow->Font()->Size(), 17);
  EXPECT_EQ(FWindow->Font()->Color(), gfx::clRed);
}

TEST_F(HintWindowVd, PaintsWrappedTextWithoutPrefixesInItsReadingOrder) {
  // Seven pixels a character: "aaaa bbbb" needs 63, the window gives 40 inside its margin.
  FWindow->ActivateHint(gfx::TRect{0, 0, 44, 60}, u"aaaa &bbb");
  auto texts = PaintedTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, u"aaaa");
  // The ampersand is drawn as a character of its own, not swallowed as an accelerator mark.
  EXPECT_EQ(texts[1].Text, u"&bbb");
  // The text starts inside a margin of 2 pixels, and 44 less 2 on each side leaves the 40 to wrap
  // in.
  EXPECT_EQ(texts[0].Points[0], (gfx::TPoint{2, 2}));
  EXPECT_EQ(texts[0].Flags & gfx::ETO_RTLREADING, 0);
  FWindow->SetBiDiMode(ui::bdRightToLeft);
  texts = PaintedTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts[0].Flags & gfx::ETO_RTLREADING, 0);
}

}  // namespace
