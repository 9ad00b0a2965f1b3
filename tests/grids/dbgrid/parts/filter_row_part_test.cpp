// The filter row for a host with no grid behind it: a cell's frame and background, and a
// column's filter cell with its text beside a drop-down button whose look follows the draw-back
// time and the mouse.

#include "grids/dbgrid/parts/filter_row_part.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/metrics.h"
#include "tests/grids/dbgrid/parts/fake_part_host.h"

namespace vd_test {
namespace {

using namespace vd;

class TFakeFilterRowHostVd : public TFakePartHostVd<TDBGridFilterRowHostVd> {
 public:
  TFakeFilterRowHostVd() { FFilterFont->SetSize(9); }

  TDBGridFilterCellLookVd FilterCellLook(const TDBGridPartCellVd&) override {
    TDBGridFilterCellLookVd look = Look;
    look.Font = FFilterFont.get();
    return look;
  }
  bool MarkSubTitleCell(const TDBGridPartCellVd&, bool Is3D, bool Themed) override {
    Marked.push_back({Is3D, Themed});
    return false;
  }
  void DrawTitleAreaCellBackground(const TDBGridPartCellVd&, const gfx::TRect& FillRect) override {
    BackgroundFills.push_back(FillRect);
  }
  void DrawCellFrame3D(const gfx::TRect& Rect) override { Frames.push_back(Rect); }
  bool MouseOverFilterButton(const TDBGridPartCellVd&, const gfx::TRect&) override { return MouseOver; }
  rtl::Integer FilterButtonTransparency(TGridDrawState, bool Over) override { return Over ? 0 : 80; }
  void DrawFilterButton(const TDBGridFilterCellLookVd&, TEditButtonStyleVd Style, const gfx::TRect& Button,
                        const gfx::TRect&, rtl::Integer Transparency, bool DrawBack) override {
    Buttons.push_back({Style, Button, Transparency, DrawBack});
  }

  TDBGridFilterCellLookVd Look;
  bool MouseOver = false;
  struct TMark {
    bool Is3D;
    bool Themed;
  };
  std::vector<TMark> Marked;
  std::vector<gfx::TRect> BackgroundFills;
  std::vector<gfx::TRect> Frames;
  struct TButton {
    TEditButtonStyleVd Style;
    gfx::TRect Rect;
    rtl::Integer Transparency;
    bool DrawBack;
  };
  std::vector<TButton> Buttons;

 private:
  rtl::Owned<gfx::TFont> FFilterFont{rtl::Create<gfx::TFont>()};
};

class FilterRowPartTest : public ::testing::Test {
 protected:
  static constexpr gfx::TRect kRect{10, 20, 110, 40};
  static TDBGridPartCellVd Cell() { return TDBGridPartCellVd{2, 1, {hctDataVd, vctSubTitleVd}, {}, kRect, 0, 1}; }
  bool TextWritten(const rtl::String& Text) const {
    for (const auto& t : Host.Log.OfKind(gfx::dkText))
      if (t.Text == Text) return true;
    return false;
  }

  TFakeFilterRowHostVd Host;
  rtl::Owned<TDBGridFilterRowVd> FilterRow{rtl::Create<TDBGridFilterRowVd>(&Host)};
};

TEST_F(FilterRowPartTest, ARaisedCellKeepsItsEdgeForTheFrameUnlessTheThemePaintsIt) {
  struct TCase {
    bool Is3D;
    bool Themed;
    gfx::TRect Fill;
    bool Framed;
  } cases[] = {
      {false, false, kRect, false},
      {true, false, gfx::TRect{11, 21, 109, 39}, true},
      {true, true, kRect, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Is3D) + std::to_string(c.Themed));
    Host.BackgroundFills.clear();
    Host.Frames.clear();
    Host.Marked.clear();
    Host.Is3D = c.Is3D;
    Host.Themed = c.Themed;
    FilterRow->DrawCell(Cell());
    ASSERT_EQ(Host.Marked.size(), 1u);
    EXPECT_EQ(Host.Marked[0].Is3D, c.Is3D);
    EXPECT_EQ(Host.Marked[0].Themed, c.Themed);
    ASSERT_EQ(Host.BackgroundFills.size(), 1u);
    EXPECT_EQ(Host.BackgroundFills[0], c.Fill);
    EXPECT_EQ(Host.Frames.size(), c.Framed ? 1u : 0u);
  }
}

TEST_F(FilterRowPartTest, TheTextTakesTheWholeCellWithoutAButton) {
  Host.Look.Text = u"> 5";
  Host.Look.Color = gfx::clYellow;
  FilterRow->DrawFilterCell(Cell(), kRect);
  EXPECT_TRUE(TextWritten(u"> 5"));
  EXPECT_TRUE(Host.Buttons.empty());
  EXPECT_EQ(Host.Canvas()->Font()->Size(), 9) << "the grid filter's font";
  EXPECT_EQ(Host.Canvas()->Brush()->Color(), gfx::clYellow);
}

TEST_F(FilterRowPartTest, AFontColourOfTheStyleReplacesTheFilterFontsOwn) {
  Host.Look.FontColor = gfx::clRed;
  FilterRow->DrawFilterCell(Cell(), kRect);
  EXPECT_EQ(Host.Canvas()->Font()->Color(), gfx::clRed);
}

TEST_F(FilterRowPartTest, TheButtonStandsAtTheTopRightNoHigherThanTheFiltersButtonHeight) {
  Host.Look.HasButton = true;
  Host.Look.ButtonHeight = 12;
  FilterRow->DrawFilterCell(Cell(), kRect);
  ASSERT_EQ(Host.Buttons.size(), 1u);
  const rtl::Integer width = gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  EXPECT_EQ(Host.Buttons[0].Rect, (gfx::TRect{kRect.Right - width, kRect.Top, kRect.Right, kRect.Top + 12}));
  // The strip under the shorter button is filled too.
  bool stripFilled = false;
  for (const auto& f : Host.Fills())
    stripFilled = stripFilled || f.Rect == gfx::TRect{kRect.Right - width, kRect.Top + 12, kRect.Right, kRect.Bottom};
  EXPECT_TRUE(stripFilled);

  // A button taller than the cell stops at its bottom.
  Host.Buttons.clear();
  Host.Look.ButtonHeight = 50;
  FilterRow->DrawFilterCell(Cell(), kRect);
  ASSERT_EQ(Host.Buttons.size(), 1u);
  EXPECT_EQ(Host.Buttons[0].Rect.Bottom, kRect.Bottom);
}

TEST_F(FilterRowPartTest, TheButtonsLookFollowsTheDrawBackTimeAndTheMouse) {
  struct TCase {
    TEditButtonDrawBackTimeVd BackTime;
    bool MouseOver;
    TEditButtonStyleVd Style;
    bool DrawBack;
    rtl::Integer Transparency;
  } cases[] = {
      {edbtAlwaysVd, false, ebsDropDownVd, true, 80},     {edbtAlwaysVd, true, ebsDropDownVd, true, 0},
      {edbtWhenHotVd, false, ebsAltDropDownVd, false, 80}, {edbtWhenHotVd, true, ebsAltDropDownVd, true, 0},
      {edbtNeverVd, true, ebsAltDropDownVd, false, 0},
  };
  Host.Look.HasButton = true;
  Host.Look.ButtonHeight = 20;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.BackTime) + (c.MouseOver ? " over" : ""));
    Host.Buttons.clear();
    Host.Look.BackTime = c.BackTime;
    Host.MouseOver = c.MouseOver;
    FilterRow->DrawFilterCell(Cell(), kRect);
    ASSERT_EQ(Host.Buttons.size(), 1u);
    EXPECT_EQ(Host.Buttons[0].Style, c.Style);
    EXPECT_EQ(Host.Buttons[0].DrawBack, c.DrawBack);
    EXPECT_EQ(Host.Buttons[0].Transparency, c.Transparency);
  }
}

}  // namespace
}  // namespace vd_test
