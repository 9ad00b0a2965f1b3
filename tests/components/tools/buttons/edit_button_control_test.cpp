// The edit button control: the up/down halves and their repeats on the virtual clock, the
// held-down state of a drop-down, the image state, and the faces it asks the painters for.

#include "components/tools/buttons/edit_button_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/text.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;
using ui::TButtonState;

// Makes the protected release and paint callable and lets a test set the mouse flag and the state
// directly, without going through the mouse or the state's setter.
class TProbeButton : public TEditButtonControlVd {
 public:
  explicit TProbeButton(rtl::TComponent* AOwner) : TEditButtonControlVd(AOwner) {}
  using TEditButtonControlVd::MouseUp;
  using TEditButtonControlVd::Paint;
  void SetMouseIn(bool Value) { FMouseInControl = Value; }
  void ForceState(TButtonState Value) { FState = Value; }
};

// One call of the OnDown handler: the time since Start and the half it was told.
struct TDownCall {
  std::uint64_t Ms;
  bool Top;
  friend bool operator==(const TDownCall&, const TDownCall&) = default;
};
// Found by the test library through its argument's type, so a failed comparison of call lists
// prints times and halves, as in {400 top}, and not raw bytes.
void PrintTo(const TDownCall& C, std::ostream* Os) { *Os << "{" << C.Ms << (C.Top ? " top}" : " bottom}"); }

class EditButtonControlTest : public TStdTest {
 protected:
  TProbeButton* MakeUpDown(int Height) {
    auto* button = Make<TProbeButton>(10, 10, 20, Height);
    button->SetStyle(ebsUpDownVd);
    button->SetOnClick([this](rtl::TObject*) { ++Clicks; });
    // Records the call first and counts afterwards, so StopRepeatAfter is the number of calls let
    // through before repeats are refused: 0 refuses on the press itself, 1 on the first tick, and
    // -1 never does.
    button->SetOnDown([this](rtl::TObject*, bool Top, bool& AutoRepeat, bool&) {
      Calls.push_back({H.Clock().MonotonicMs() - Start, Top});
      if (StopRepeatAfter >= 0 && static_cast<int>(Calls.size()) > StopRepeatAfter) AutoRepeat = false;
    });
    return button;
  }
  // Advances to Ms in steps of 50.
  void RunTo(std::uint64_t Ms) {
    while (H.Clock().MonotonicMs() - Start + 50 <= Ms) H.Advance(50);
    // Covers a target that is no multiple of 50. The times are unsigned, so Ms must not lie before
    // the time already elapsed, or the difference would wrap.
    const std::uint64_t rest = Ms - (H.Clock().MonotonicMs() - Start);
    if (rest > 0) H.Advance(rest);
  }
  std::uint64_t Start = H.Clock().MonotonicMs();
  std::vector<TDownCall> Calls;
  int Clicks = 0;
  int StopRepeatAfter = -1;
};

// Runs each case as one press, an optional slide, a release at 650 and a wait, then compares the
// whole list of OnDown calls. The press itself calls at 0, the first repeat follows at 400 and the
// next ones come 100 apart.
TEST_F(EditButtonControlTest, AutoRepeatTimeline) {
  struct TCase {
    const char* Name;
    int Height;
    int PressY;
    int SlideAt;  // -1: no slide
    int SlideY;
    std::vector<TDownCall> Expected;
    TButtonState StateBeforeRelease;
    int ClicksAfterRelease;
  };
  // Row 10 counts as lower at both heights, in line with 21 / 2 and 20 / 2 both giving 10 in whole
  // numbers. In the slide case the press and the tick at 400 are heard; from 450 the pointer is on
  // the other half, so the tick at 500 is missing, the button is up and the release makes no
  // click.
  const std::vector<TCase> cases{
      {"upper half", 21, 3, -1, 0, {{0, true}, {400, true}, {500, true}, {600, true}}, ui::bsDown, 1},
      {"lower half", 21, 17, -1, 0, {{0, false}, {400, false}, {500, false}, {600, false}}, ui::bsDown, 1},
      {"row 10 of 21", 21, 10, -1, 0, {{0, false}, {400, false}, {500, false}, {600, false}}, ui::bsDown, 1},
      {"row 11 of 21", 21, 11, -1, 0, {{0, false}, {400, false}, {500, false}, {600, false}}, ui::bsDown, 1},
      {"row 10 of 20", 20, 10, -1, 0, {{0, false}, {400, false}, {500, false}, {600, false}}, ui::bsDown, 1},
      {"slide to the lower half", 21, 3, 450, 17, {{0, true}, {400, true}}, ui::bsUp, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new button for each case; the lists and Start are reset with it, so the expected times
    // count from this case's press.
    TProbeButton* button = MakeUpDown(c.Height);
    Calls.clear();
    Clicks = 0;
    Start = H.Clock().MonotonicMs();
    H.MouseDown(At(button, 5, c.PressY));
    EXPECT_EQ(button->State(), ui::bsDown);
    if (c.SlideAt >= 0) {
      RunTo(static_cast<std::uint64_t>(c.SlideAt));
      H.MoveTo(At(button, 5, c.SlideY));
    }
    RunTo(650);
    EXPECT_EQ(button->State(), c.StateBeforeRelease);
    // Releases where the pointer really is: after a slide that is the slide's row, not the row of
    // the press.
    H.MouseUp(At(button, 5, c.SlideAt >= 0 ? c.SlideY : c.PressY));
    // Another 350 ms after the release, in which a repeat that had not been stopped would add to
    // Calls.
    RunTo(1000);
    EXPECT_EQ(Calls, c.Expected);
    EXPECT_EQ(Clicks, c.ClicksAfterRelease);
    EXPECT_EQ(button->ButtonNum(), 0);
    EXPECT_FALSE(button->RepeatTimer()->Enabled());
    // The next case puts its button at the same place, so this one has to be gone before the mouse
    // is used again.
    rtl::Free(button);
  }
}

TEST_F(EditButtonControlTest, AHandlerThatClearsAutoRepeatStopsTheRepeats) {
  TProbeButton* button = MakeUpDown(21);
  StopRepeatAfter = 0;  // on the press
  H.MouseDown(At(button, 5, 3));
  RunTo(800);
  // Refused on the press, the repeat never gets as far as a timer, hence null here and not a
  // disabled one.
  EXPECT_EQ(button->RepeatTimer(), nullptr);
  EXPECT_EQ(Calls.size(), 1u);
  H.MouseUp(At(button, 5, 3));

  Calls.clear();
  StopRepeatAfter = 1;  // on the first tick
  Start = H.Clock().MonotonicMs();
  H.MouseDown(At(button, 5, 3));
  RunTo(800);
  EXPECT_EQ(Calls, (std::vector<TDownCall>{{0, true}, {400, true}}));
  // This time the press allowed repeats, so the timer exists and the refusal on the tick has
  // switched it off.
  EXPECT_FALSE(button->RepeatTimer()->Enabled());
  H.MouseUp(At(button, 5, 3));
}

TEST_F(EditButtonControlTest, ARightPressCallsNothingAndStartsNoTimer) {
  TProbeButton* button = MakeUpDown(21);
  H.MouseDown(At(button, 5, 3), win::mkRight);
  // Past 400 and 500, where a left press would have repeated.
  RunTo(600);
  H.MouseUp(At(button, 5, 3), win::mkRight);
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(button->RepeatTimer(), nullptr);
}

TEST_F(EditButtonControlTest, ARaisingMouseUpStillClearsTheClickSuppression) {
  TProbeButton* button = MakeUpDown(21);
  button->SetOnMouseUp([](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
    throw rtl::Exception(u"mouse up failed");
  });
  button->ForceState(ui::bsUp);  // the press slid off its half: the release is suppressed
  // Called directly, so that the exception arrives here. Row 17 is in the lower half of the 21
  // rows.
  EXPECT_THROW(button->MouseUp(ui::mbLeft, {}, 5, 17), rtl::Exception);
  // This click belongs to no release. It counts only if the suppression was lifted on the way out
  // of the raising MouseUp.
  button->Click();
  EXPECT_EQ(Clicks, 1);
}

TEST_F(EditButtonControlTest, AlwaysDownHoldsTheButtonInGroupOne) {
  TProbeButton* button = Make<TProbeButton>(10, 10, 20, 21);
  // One setting drives five others: down, group 1, no all-up, button number 1 and the exclusive
  // state. Clearing it below has to take all five back.
  button->SetAlwaysDown(true);
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(button->GroupIndex(), 1);
  EXPECT_FALSE(button->AllowAllUp());
  EXPECT_EQ(button->ButtonNum(), 1);
  EXPECT_EQ(button->State(), ui::bsExclusive);
  button->SetAlwaysDown(false);
  EXPECT_FALSE(button->Down());
  EXPECT_EQ(button->GroupIndex(), 0);
  EXPECT_TRUE(button->AllowAllUp());
  EXPECT_EQ(button->ButtonNum(), 0);
  EXPECT_EQ(button->State(), ui::bsUp);
}

// The image state and hotness follow different rules. Disabled wins over everything, then a
// pressed button, then the mouse; the theme plays no part. Hotness asks the mouse when themed and
// Active when classic, so row three has the hot image without being hot and row four is the
// reverse.
TEST_F(EditButtonControlTest, ImageStateAndHotness) {
  TProbeButton* button = Make<TProbeButton>(10, 10, 20, 21);
  auto style = std::make_shared<gfx::TTestStyleServices>();
  struct TCase {
    bool Enabled;
    TButtonState State;
    bool MouseIn;
    bool Themed;
    bool Active;
    TEditButtonStateVd Expected;
    bool Hot;
  };
  const std::vector<TCase> cases{
      {false, ui::bsUp, true, true, false, ebstDisabledVd, true},
      {true, ui::bsUp, true, true, false, ebstHotVd, true},
      {true, ui::bsUp, true, false, false, ebstHotVd, false},
      {true, ui::bsUp, false, false, true, ebstNormalVd, true},
      {true, ui::bsDown, true, true, false, ebstPressedVd, true},
      {true, ui::bsDown, false, true, true, ebstPressedVd, false},
      {true, ui::bsExclusive, false, false, false, ebstNormalVd, false},
  };
  for (const TCase& c : cases) {
    gfx::TStyleManager::SetActiveStyle(c.Themed ? style : nullptr);
    button->SetEnabled(c.Enabled);
    button->ForceState(c.State);
    button->SetMouseIn(c.MouseIn);
    button->SetActive(c.Active);
    // c refers into the vector itself, so the subtraction gives the row's index for the failure
    // message.
    EXPECT_EQ(button->GetState(), c.Expected) << &c - cases.data();
    EXPECT_EQ(button->IsHot(), c.Hot) << &c - cases.data();
  }
  // Takes the shared style away again, so that later tests start classic.
  gfx::TStyleManager::SetActiveStyle(nullptr);
}

// --- Painting, through recording painters.

struct TPainted {
  std::string Painter;
  // Stays -1 for the back painter, which is given no style.
  int Style = -1;
  // The number of the pressed half, 0 for none; the back painter knows only pressed or not, kept
  // here as 1 or 0.
  int DownButton = 0;
  bool Flat = false;
  bool Active = false;
  bool Enabled = false;
  bool DrawBack = false;
  gfx::TColor Fill = 0;
  friend bool operator==(const TPainted&, const TPainted&) = default;
};
// The replacement painters capture nothing and reach the list by its name; the fixture's
// constructor empties it for each test.
std::vector<TPainted> g_painted;

class EditButtonPaintTest : public EditButtonControlTest {
 protected:
  EditButtonPaintTest() {
    g_painted.clear();
    // The painter table is shared, so it is saved whole before its entries are replaced.
    FSaved = EditButtonPaintersVd();
    EditButtonPaintersVd().DrawButtonControl = [](gfx::TCanvas*, const gfx::TRect&, gfx::TColor FillColor,
                                                  TDrawButtonControlStyleVd Style, int DownButton, bool Flat,
                                                  bool Active, bool Enabled, ui::TCheckBoxState, bool DrawBack) {
      g_painted.push_back({"button", Style, DownButton, Flat, Active, Enabled, DrawBack, FillColor});
    };
    EditButtonPaintersVd().DrawFramedButtonBack = [](gfx::TCanvas*, const gfx::TRect&, gfx::TColor FillColor,
                                                     bool Pressed, bool Flat, bool Active, bool Enabled) {
      g_painted.push_back({"back", -1, Pressed ? 1 : 0, Flat, Active, Enabled, true, FillColor});
    };
  }
  // Runs after a failed ASSERT too, so the real painters come back in either case.
  ~EditButtonPaintTest() override { EditButtonPaintersVd() = FSaved; }
  TEditButtonPaintersVd FSaved;
};

TEST_F(EditButtonPaintTest, FacesMapTheStyleAndTheState) {
  TProbeButton* button = Make<TProbeButton>(10, 10, 20, 21);
  struct TCase {
    TEditButtonStyleVd Style;
    TDrawButtonControlStyleVd Expected;
  };
  for (TCase c : std::vector<TCase>{{ebsDropDownVd, bcsDropDownVd},
                                    {ebsEllipsisVd, bcsEllipsisVd},
                                    {ebsUpDownVd, bcsUpDownVd},
                                    {ebsPlusVd, bcsPlusVd},
                                    {ebsMinusVd, bcsMinusVd},
                                    {ebsAltDropDownVd, bcsAltDropDownVd},
                                    {ebsAltUpDownVd, bcsAltUpDownVd}}) {
    g_painted.clear();
    button->SetStyle(c.Style);
    button->Paint();
    // The checks below index the list, so the test stops here unless exactly one face was asked
    // for.
    ASSERT_EQ(g_painted.size(), 1u);
    EXPECT_EQ(g_painted[0].Style, c.Expected);
    EXPECT_EQ(g_painted[0].Fill, gfx::clWindow);
  }
  // Pressed on the lower half, flat, active (classic), disabled, drawn only when hot.
  button->SetStyle(ebsUpDownVd);
  button->SetFlat(true);
  button->SetActive(true);
  button->SetDrawBackTime(edbtWhenHotVd);
  struct TStateCase {
    TButtonState State;
    int ButtonNum;
    bool MouseIn;
    bool Enabled;
    TEditButtonDrawBackTimeVd DrawBackTime;
    int DownButton;
    bool DrawBack;
  };
  // Row two shows two rules at once: an up button reports half 0 although its number is 2, and
  // being active is not enough for a back drawn when hot. A pressed or exclusive state brings the
  // back even without the mouse, as does the mouse over an up button. Never and always settle it
  // regardless of both.
  for (TStateCase c : std::vector<TStateCase>{{ui::bsDown, 2, false, true, edbtWhenHotVd, 2, true},
                                              {ui::bsUp, 2, false, true, edbtWhenHotVd, 0, false},
                                              {ui::bsUp, 0, true, true, edbtWhenHotVd, 0, true},
                                              {ui::bsExclusive, 1, false, false, edbtWhenHotVd, 1, true},
                                              {ui::bsDown, 1, true, true, edbtNeverVd, 1, false},
                                              {ui::bsUp, 0, false, true, edbtAlwaysVd, 0, true}}) {
    g_painted.clear();
    button->SetEnabled(c.Enabled);
    button->SetDrawBackTime(c.DrawBackTime);
    button->SetState(c.State, true, c.ButtonNum);
    // Set last, so that the paint sees the case's own flag whatever the calls before did to it.
    button->SetMouseIn(c.MouseIn);
    button->Paint();
    ASSERT_EQ(g_painted.size(), 1u);
    EXPECT_EQ(g_painted[0], (TPainted{"button", bcsUpDownVd, c.DownButton, true, true, c.Enabled, c.DrawBack,
                                      gfx::clWindow}));
  }
}

TEST_F(EditButtonPaintTest, AGlyphStyleButtonWithImagesDrawsItsBackAndTheImagePressedByOne) {
  TProbeButton* button = Make<TProbeButton>(10, 10, 20, 21);
  auto* images = rtl::Create<gfx::TImageList>(Owner, 8, 8);
  gfx::TBitmap* picture = rtl::Create<gfx::TBitmap>();
  picture->SetSize(8, 8);
  picture->Canvas()->Brush()->SetColor(gfx::clRed);
  picture->Canvas()->FillRect(gfx::TRect{0, 0, 8, 8});
  images->AddMasked(picture, gfx::clNone);
  // Freed before anything is drawn, so the list has to hold the pixels itself.
  rtl::Free(picture);
  button->ButtonImages()->SetNormalImages(images);
  button->SetStyle(ebsGlyphVd);
  button->SetDrawBackTime(edbtNeverVd);
  // Where the image landed: the top-left red pixel.
  auto imageAt = [&] {
    // The replaced back painter leaves the canvas alone, so on white the first red pixel, searched
    // row by row from the top, is the image's corner. (-1, -1) means no image was drawn.
    button->Canvas()->Brush()->SetColor(gfx::clWhite);
    button->Canvas()->FillRect(gfx::TRect{0, 0, 20, 21});
    button->Paint();
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 20; ++x)
        if (button->Canvas()->Pixels(x, y) == gfx::clRed) return gfx::TPoint{x, y};
    return gfx::TPoint{-1, -1};
  };
  g_painted.clear();
  // Centred with whole-number division: (20 - 8) / 2 = 6 across and (21 - 8) / 2 = 6 down.
  EXPECT_EQ(imageAt(), (gfx::TPoint{6, 6}));
  EXPECT_TRUE(g_painted.empty());
  button->SetDrawBackTime(edbtAlwaysVd);
  button->SetState(ui::bsDown, false, 1);
  // The pressed face moves the image one pixel right and down from (6, 6).
  EXPECT_EQ(imageAt(), (gfx::TPoint{7, 7}));
  ASSERT_EQ(g_painted.size(), 1u);
  EXPECT_EQ(g_painted[0].Painter, "back");
  EXPECT_EQ(g_painted[0].DownButton, 1);
}

TEST_F(EditButtonPaintTest, GlyphStyleCaptionRoadAndClassicFlatFrame) {
  TProbeButton* button = Make<TProbeButton>(10, 10, 40, 21);
  button->SetStyle(ebsGlyphVd);
  button->SetCaption(u"Go");
  button->SetFlat(true);
  gfx::TDrawLog log;
  auto paint = [&] {
    log.Clear();
    button->Canvas()->Handle()->SetRecorder(&log);
    button->Paint();
    button->Canvas()->Handle()->SetRecorder(nullptr);
  };
  // Never drawing the back takes the caption road: centred vertically, embossed when
  // disabled; classic flat and not hot, a frame in the parent's colour.
  button->SetDrawBackTime(edbtNeverVd);
  button->SetEnabled(false);
  button->ForceState(ui::bsDisabled);
  paint();
  std::vector<gfx::TDrawRecord> texts = log.OfKind(gfx::dkText);
  // Embossing draws the caption twice: first the highlight one pixel lower, then the shadow colour
  // over it at the proper place.
  ASSERT_EQ(texts.size(), 2u);
  const int h = gfx::TextHeight(button->Canvas()->Handle(), u"Go");
  // The added 1 rounds an odd remainder up: a text 16 high leaves 5 rows and starts at (5 + 1) / 2
  // = 3, not at 2.
  EXPECT_EQ(texts[1].Rect.Top, (0 + 21 - h + 1) / 2);
  EXPECT_EQ(texts[0].Rect.Top, texts[1].Rect.Top + 1);
  EXPECT_EQ(texts[0].Color, gfx::ColorToRGB(gfx::clBtnHighlight));
  EXPECT_EQ(texts[1].Color, gfx::ColorToRGB(gfx::clBtnShadow));
  std::vector<gfx::TDrawRecord> frames = log.OfKind(gfx::dkFrame);
  ASSERT_FALSE(frames.empty());
  // The last frame is the one that counts, and it runs around the full 40 by 21 face.
  EXPECT_EQ(frames.back().Rect, (gfx::TRect{0, 0, 40, 21}));
  EXPECT_EQ(frames.back().Color, gfx::ColorToRGB(Form->Color()));
  // Hot (active, classic): a raised edge; pressed: a sunken one.
  button->SetEnabled(true);
  // No style is active here, so Active alone makes the button hot and no mouse is needed.
  button->SetActive(true);
  button->ForceState(ui::bsUp);
  paint();
  ASSERT_FALSE(log.OfKind(gfx::dkEdge).empty());
  // The mask keeps the low 16 bits of the record's flags, which is where the edge kind is
  // compared.
  EXPECT_EQ(log.OfKind(gfx::dkEdge).back().Flags & 0xFFFF, static_cast<int>(gfx::BDR_RAISEDINNER));
  button->ForceState(ui::bsDown);
  paint();
  EXPECT_EQ(log.OfKind(gfx::dkEdge).back().Flags & 0xFFFF, static_cast<int>(gfx::BDR_SUNKENOUTER));
}

TEST_F(EditButtonPaintTest, AGlyphStyleButtonWithAGlyphDrawsItsBackEvenWhenNever) {
  TProbeButton* button = Make<TProbeButton>(10, 10, 20, 21);
  button->SetStyle(ebsGlyphVd);
  button->SetDrawBackTime(edbtNeverVd);
  gfx::TBitmap* glyph = rtl::Create<gfx::TBitmap>();
  glyph->SetSize(8, 8);
  button->SetGlyph(glyph);
  // The paint comes after this, so the button has to keep a glyph of its own.
  rtl::Free(glyph);
  gfx::TDrawLog log;
  button->Canvas()->Handle()->SetRecorder(&log);
  button->Paint();
  button->Canvas()->Handle()->SetRecorder(nullptr);
  // The platform button's own face (its frame control), not the caption road.
  EXPECT_TRUE(log.OfKind(gfx::dkText).empty());
  EXPECT_FALSE(log.Records().empty());
}

}  // namespace
