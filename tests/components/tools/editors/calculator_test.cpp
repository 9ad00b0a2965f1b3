// The keypad calculator: key sequences and what they show, the other ways input reaches
// it, its layout and its properties.

#include "components/tools/editors/calculator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/keys.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace {

using namespace vd;

// Puts a calculator on a visible form. Tests either feed characters straight to ProcessKey through
// Keys or, after Focus, send real keyboard and wheel input through the headless system.
class CalculatorTest : public ::testing::Test {
 protected:
  CalculatorTest() {
    Host.reset(rtl::Create<ui::TForm>(nullptr));
    Host->SetBounds(40, 40, 400, 300);
    // The host owns the calculator and frees it, so the fixture keeps a plain pointer.
    Calc = rtl::Create<TCalculatorVd>(Host.get());
    Calc->SetParent(Host.get());
    Calc->SetLeft(10);
    Calc->SetTop(10);
    Host->Show();
    H.Pump();
  }
  // Bypasses the keyboard, so it needs no focus.
  void Keys(const std::u16string& Sequence) {
    for (char16_t key : Sequence) Calc->ProcessKey(key);
  }
  void Focus() {
    Calc->SetFocus();
    H.Pump();
  }

  // The format settings are global, and one test changes the decimal separator. Declared first,
  // this is destroyed last and keeps the change from reaching other tests.
  rtl::TFormatSettingsSaver SavedSettings;
  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Host;
  TCalculatorVd* Calc = nullptr;
};

// Percent depends on the pending operation: 200+10% adds 10% of 200 and gives 220, 200*10% gives
// 20, and 200/10% divides by 0.1 and gives 2000. After an error, digits and operators are ignored
// until a clear key. A second equal key does not repeat the operation, so 2+3== stays at 5.
TEST_F(CalculatorTest, KeySequencesShowTheirResult) {
  // The display takes 15 digits and the sign does not count: a sixteenth 9 is dropped, while
  // fourteen of them, a sign change and one more 9 still fit.
  const std::u16string nines15(15, u'9');
  struct Case {
    std::u16string Keys;
    rtl::String Display;
    // csFirstVd means the next digit starts a new number, csValidVd that a number is being typed,
    // csErrorVd that the calculator waits to be cleared.
    TCalcStateVd Status;
    // The caption turns to "=" while a second operand is being typed. A first operand of 0 does
    // not count, so 0+3 keeps "Ok", and neither does a percent key with nothing pending, as in
    // 2%3.
    rtl::String Equal;
  };
  const Case cases[] = {
      {u"2+3=", u"5", csFirstVd, u"Ok"},
      {u"2+3==", u"5", csFirstVd, u"Ok"},
      {u"200+10%", u"220", csFirstVd, u"Ok"},
      {u"200*10%", u"20", csFirstVd, u"Ok"},
      {u"200-10%", u"180", csFirstVd, u"Ok"},
      {u"200/10%", u"2000", csFirstVd, u"Ok"},
      {u"1/0=", u"Error", csErrorVd, u"Ok"},
      {u"1/0=5+", u"Error", csErrorVd, u"Ok"},
      {u"1/0=5C", u"0", csFirstVd, u"Ok"},
      {u"1/0=c", u"0", csFirstVd, u"Ok"},
      {std::u16string(16, u'9'), nines15, csValidVd, u"Ok"},
      {std::u16string(14, u'9') + u"I9", u"-" + nines15, csValidVd, u"Ok"},
      {std::u16string(14, u'9') + u"I99", u"-" + nines15, csValidVd, u"Ok"},
      {u"5I\b", u"0", csValidVd, u"Ok"},
      {u"123\b", u"12", csValidVd, u"Ok"},
      {u"7\b", u"0", csValidVd, u"Ok"},
      {u"1..5", u"1.5", csValidVd, u"Ok"},
      {u"1,", u"1.", csValidVd, u"Ok"},
      {u".", u"0.", csValidVd, u"Ok"},
      {u"0R", u"Error", csErrorVd, u"Ok"},
      {u"4R", u"0.25", csFirstVd, u"Ok"},
      {u"4IS", u"Error", csErrorVd, u"Ok"},
      {u"16S", u"4", csFirstVd, u"Ok"},
      {u"12+3\x1b", u"0", csFirstVd, u"Ok"},
      {u"12+3C=", u"0", csFirstVd, u"Ok"},
      {u"12+3c", u"0", csFirstVd, u"Ok"},
      // The equal key offers to finish a pending operation only while one is typed.
      {u"2+", u"2", csFirstVd, u"Ok"},
      {u"2+3", u"3", csValidVd, u"="},
      {u"2*3", u"3", csValidVd, u"="},
      {u"0+3", u"3", csValidVd, u"Ok"},
      {u"2%3", u"3", csValidVd, u"Ok"},
      {u"2+3+4", u"4", csValidVd, u"="},
      // The hidden key's character and unknown keys change nothing.
      {u"12AQ", u"12", csValidVd, u"Ok"},
      {std::u16string(u"12") + char16_t{0}, u"12", csValidVd, u"Ok"},
  };
  for (const Case& c : cases) {
    // Clears the error state, the typed number and the pending operation, so each row starts from
    // 0 on the same calculator.
    Calc->ProcessKey(u'C');
    Keys(c.Keys);
    // The failure text needs a narrow string; the keys are all below 128, so copying them one by
    // one loses nothing.
    const std::string name(c.Keys.begin(), c.Keys.end());
    EXPECT_EQ(Calc->DisplayText(), c.Display) << name;
    EXPECT_EQ(Calc->Status(), c.Status) << name;
    EXPECT_EQ(Calc->spEqual->Caption(), c.Equal) << name;
  }
}

// Both the point and the comma act as the decimal key and show the separator in force. The comma
// that opens the second sequence is a repeat and is ignored, so 1,5 plus 1 shows 2,5.
TEST_F(CalculatorTest, TheDecimalKeyAddsTheUsersSeparator) {
  rtl::FormatSettings().DecimalSeparator = u',';
  Keys(u"1.");
  EXPECT_EQ(Calc->DisplayText(), u"1,");
  Keys(u",5+1=");
  EXPECT_EQ(Calc->DisplayText(), u"2,5");
}

// A display that is no number while a number is typed used to make the next operation
// raise with the state already changed; it now ends in the error state.
TEST_F(CalculatorTest, ADisplayThatIsNoNumberEndsInTheError) {
  // Prepare leaves a display that cannot be converted, or operands whose product is too large,
  // while the state still says a number is being typed. Act is the first step that needs the
  // value.
  struct Case {
    const char* Name;
    std::function<void()> Prepare;
    std::function<void()> Act;
  };
  const std::vector<Case> cases = {
      {"sign change and Backspace on an exponent", [&] { Keys(u"0.00000001I\b"); }, [&] { Keys(u"+"); }},
      {"decimal key on an exponent", [&] {
         // Typing a digit first puts the calculator into csValidVd. The large value is then shown
         // with an exponent, and a decimal point added to that is no number.
         Keys(u"1");
         Calc->SetDisplayValue(1e20L);
         Keys(u".");
       },
       [&] { Keys(u"="); }},
      {"sign change of a broken display", [&] { Keys(u"0.00000001I\b"); }, [&] { Keys(u"I"); }},
      {"square root of a broken display", [&] { Keys(u"0.00000001I\b"); }, [&] { Keys(u"S"); }},
      {"wheel on a broken display", [&] { Keys(u"0.00000001I\b"); },
       [&] { H.Wheel(Calc->Handle(), 120, ui::TPoint{50, 50}); }},
      {"a result beyond the number range", [&] {
         // Writing the display value keeps the state, so both operands can be made huge. Their
         // product, 1e9800, is far beyond the largest extended-precision number, about 1.19e4932.
         Keys(u"1");
         Calc->SetDisplayValue(1e4900L);
         Keys(u"*1");
         Calc->SetDisplayValue(1e4900L);
       },
       [&] { Keys(u"="); }},
  };
  // The wheel case sends real input, which needs the focus; the other cases would work without it.
  Focus();
  for (const Case& c : cases) {
    Calc->ProcessKey(u'C');
    c.Prepare();
    // Checked before acting, because the row would prove nothing if Prepare had already ended in
    // the error state.
    EXPECT_EQ(Calc->Status(), csValidVd) << c.Name;
    EXPECT_NO_THROW(c.Act()) << c.Name;
    EXPECT_EQ(Calc->DisplayText(), u"Error") << c.Name;
    EXPECT_EQ(Calc->Status(), csErrorVd) << c.Name;
  }
  // The property itself still says the display is no number.
  Calc->ProcessKey(u'C');
  Keys(u"0.00000001I\b");
  // Reading the property raises, unlike the key handling above, which turns the same failure into
  // the error state.
  EXPECT_THROW(Calc->DisplayValue(), rtl::EConvertError);
}

// The handler gets the key by reference: a new character replaces it, and 0 drops it. So 9+5+3=
// arrives as 9--3=, and as an operator repeated without a number does not calculate again, the
// result is 9 - 3 = 6.
TEST_F(CalculatorTest, OnProcessKeyChangesOrDropsAKey) {
  Calc->SetOnProcessKey([](rtl::TObject*, char16_t& Key) {
    if (Key == u'+') Key = u'-';
    if (Key == u'5') Key = 0;
  });
  Keys(u"9+5+3=");
  EXPECT_EQ(Calc->DisplayText(), u"6");
}

// Enter acts as the equal key, Delete and Esc as clear. The 7 typed after the result 15 starts a
// new number.
TEST_F(CalculatorTest, KeyboardInputReachesTheCalculator) {
  Focus();
  H.Type(u"12+3");
  EXPECT_EQ(Calc->DisplayText(), u"3");
  H.Press(win::VK_RETURN);
  EXPECT_EQ(Calc->DisplayText(), u"15");
  H.Type(u"7");
  H.Press(win::VK_DELETE);
  EXPECT_EQ(Calc->DisplayText(), u"0");
  EXPECT_EQ(Calc->Status(), csFirstVd);
  H.Type(u"42");
  H.Press(win::VK_ESCAPE);
  EXPECT_EQ(Calc->DisplayText(), u"0");
}

TEST_F(CalculatorTest, CopyAndPasteGoThroughTheClipboard) {
  Focus();
  H.Type(u"12.5");
  H.Press('C', win::headless::ksCtrl);
  EXPECT_EQ(ui::Clipboard()->AsText(), u"12.5");

  // Cleared first, so the 7.25 seen afterwards can only come from the paste.
  Calc->ProcessKey(u'C');
  // The blanks around the number are accepted and do not reach the display.
  ui::Clipboard()->SetAsText(u" 7.25 ");
  H.Press('V', win::headless::ksCtrl);
  EXPECT_EQ(Calc->DisplayText(), u"7.25");

  ui::Clipboard()->SetAsText(u"abc");
  // Text that is no number raises before the display changes, so the old value stays.
  EXPECT_THROW(Calc->Paste(), rtl::EConvertError);
  EXPECT_EQ(Calc->DisplayText(), u"7.25");
}

TEST_F(CalculatorTest, TheWheelStepsTheValueByOne) {
  Focus();
  Keys(u"5");
  // 120 is one notch of the wheel. One up takes 5 to 6, two down take it to 4.
  H.Wheel(Calc->Handle(), 120, ui::TPoint{50, 50});
  EXPECT_EQ(Calc->DisplayText(), u"6");
  H.Wheel(Calc->Handle(), -120, ui::TPoint{50, 50});
  H.Wheel(Calc->Handle(), -120, ui::TPoint{50, 50});
  EXPECT_EQ(Calc->DisplayText(), u"4");
  // The reciprocal of 0 gives the error state, in which the wheel must change nothing.
  Keys(u"C0R");
  H.Wheel(Calc->Handle(), 120, ui::TPoint{50, 50});
  EXPECT_EQ(Calc->DisplayText(), u"Error");
}

// Clicks the centre of each key and compares the character that arrives with the one its tag
// stands for.
TEST_F(CalculatorTest, AClickOnAKeySendsItsTagsCharacter) {
  std::vector<std::pair<std::intptr_t, char16_t>> sent;
  std::intptr_t clickedTag = 0;
  // Records the key and then drops it by setting 0, so the clicks do not calculate and cannot run
  // into the error state. The handler sees only the character; the tag comes from clickedTag, set
  // just before each click.
  Calc->SetOnProcessKey([&](rtl::TObject*, char16_t& Key) {
    sent.push_back({clickedTag, Key});
    Key = 0;
  });
  std::vector<std::pair<std::intptr_t, char16_t>> expected;
  for (int i = 0; i < Calc->ComponentCount(); ++i) {
    auto* key = dynamic_cast<TSpeedButtonVd*>(Calc->Components(i));
    // The skipped key is covered by another one, so its centre would not reach it. It has its own
    // check below.
    if (key == nullptr || key == Calc->SpeedButton24) continue;
    clickedTag = key->Tag();
    const ui::TPoint centre{key->Left() + key->Width() / 2, key->Top() + key->Height() / 2};
    // The keys' positions are relative to the calculator, so the click goes to the calculator's
    // window.
    H.Click(Calc->Handle(), centre);
    expected.push_back({key->Tag(), CalculatorKeyOfTagVd(key->Tag())});
  }
  EXPECT_EQ(sent, expected);
  // Guards the comparison above, which would also pass with two empty lists if the loop found no
  // keys.
  EXPECT_EQ(expected.size(), 22u);
  EXPECT_EQ(CalculatorKeyOfTagVd(18), u'\b');
  EXPECT_EQ(CalculatorKeyOfTagVd(0), 0);

  // The Cancel key lies wholly under C: a click in its rectangle clears.
  sent.clear();
  clickedTag = 6;
  const TSpeedButtonVd* hidden = Calc->SpeedButton24;
  // The point is (197 + 5, 52 + 5) = (202, 57), inside the C key's rectangle from (194, 29) to
  // (228, 88), so C gets the click.
  H.Click(Calc->Handle(), ui::TPoint{hidden->Left() + 5, hidden->Top() + 5});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].second, u'C');
}

// Bounds are relative to the calculator. The right and bottom margins close the layout: the last
// column ends at 228 in a client width of 233, the last row at 150 in a height of 154.
TEST_F(CalculatorTest, ChildrenAreLaidOutAsTheResourceSays) {
  struct Case {
    ui::TControl* Control;
    gfx::TRect Bounds;
    rtl::String Caption;
    gfx::TColor FontColor;
  };
  const Case cases[] = {
      {Calc->SpeedButton1, {6, 29, 40, 57}, u"7", gfx::clBlue},
      {Calc->SpeedButton12, {43, 29, 77, 57}, u"8", gfx::clBlue},
      {Calc->SpeedButton11, {81, 29, 115, 57}, u"9", gfx::clBlue},
      {Calc->SpeedButton16, {118, 29, 152, 57}, u"/", gfx::clRed},
      {Calc->SpeedButton20, {156, 29, 190, 57}, u"sqrt", gfx::clBlue},
      {Calc->SpeedButton23, {194, 29, 228, 88}, u"C", gfx::clRed},
      {Calc->SpeedButton10, {6, 60, 40, 88}, u"4", gfx::clBlue},
      {Calc->SpeedButton9, {43, 60, 77, 88}, u"5", gfx::clBlue},
      {Calc->SpeedButton8, {81, 60, 115, 88}, u"6", gfx::clBlue},
      {Calc->SpeedButton15, {118, 60, 152, 88}, u"*", gfx::clRed},
      {Calc->SpeedButton19, {156, 60, 190, 88}, u"%", gfx::clBlue},
      {Calc->SpeedButton24, {197, 52, 224, 75}, u"Cancel", gfx::clRed},
      {Calc->SpeedButton7, {6, 91, 40, 119}, u"1", gfx::clBlue},
      {Calc->SpeedButton6, {43, 91, 77, 119}, u"2", gfx::clBlue},
      {Calc->SpeedButton5, {81, 91, 115, 119}, u"3", gfx::clBlue},
      {Calc->SpeedButton14, {118, 91, 152, 119}, u"-", gfx::clRed},
      {Calc->SpeedButton18, {156, 91, 190, 119}, u"1/x", gfx::clBlue},
      {Calc->SpeedButton22, {194, 91, 228, 119}, u"<-", gfx::clRed},
      {Calc->SpeedButton4, {6, 122, 40, 150}, u"0", gfx::clBlue},
      {Calc->SpeedButton3, {43, 122, 77, 150}, u"+/-", gfx::clBlue},
      {Calc->SpeedButton2, {81, 122, 115, 150}, u".", gfx::clBlue},
      {Calc->SpeedButton13, {118, 122, 152, 150}, u"+", gfx::clRed},
      {Calc->spEqual, {156, 122, 228, 150}, u"Ok", gfx::clRed},
      {Calc->Panel1, {6, 4, 228, 25}, u"", gfx::clWindowText},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Control->BoundsRect(), c.Bounds) << std::string(c.Caption.begin(), c.Caption.end());
    EXPECT_EQ(c.Control->Caption(), c.Caption);
    EXPECT_EQ(c.Control->Font()->Color(), c.FontColor) << std::string(c.Caption.begin(), c.Caption.end());
  }
  EXPECT_EQ(Calc->ClientWidth(), 233);
  EXPECT_EQ(Calc->ClientHeight(), 154);
  EXPECT_EQ(Calc->TextHeight(), 13);
  EXPECT_EQ(Calc->SpeedButton1->Style(), ebsGlyphVd);
  EXPECT_FALSE(Calc->SpeedButton1->AdvancedPaint());
  // The display fills the panel inside its 2-pixel border.
  EXPECT_EQ(Calc->TextBox->Width(), 218);
  // The panel is 222 by 21; 2 pixels off each side leave 218 by 17.
  EXPECT_EQ(Calc->TextBox->Height(), 17);
  EXPECT_EQ(Calc->TextBox->Alignment(), ui::taRightJustify);
  EXPECT_EQ(Calc->DisplayText(), u"0");
}

// The factor is 26 / 13 = 2, applied to the size and to the children, so the equal key moves from
// (156, 122) to (312, 244). The calculator's own position on the form is not scaled.
TEST_F(CalculatorTest, ATextHeightChangeRescalesByNewOverOld) {
  Calc->SetTextHeight(26);
  EXPECT_EQ(Calc->TextHeight(), 26);
  EXPECT_EQ(Calc->Width(), 466);
  EXPECT_EQ(Calc->Height(), 308);
  EXPECT_EQ(Calc->spEqual->BoundsRect(), gfx::TRect(312, 244, 456, 300));
  EXPECT_EQ(Calc->Left(), 10);
}

TEST_F(CalculatorTest, BorderStyleSingleGivesAFrameAndRecreatesTheWindow) {
  const win::HWND before = Calc->Handle();
  Calc->SetBorderStyle(ui::bsSingle);
  const win::HWND after = Calc->Handle();
  EXPECT_NE(before, after);
  auto exStyle = static_cast<win::DWORD>(win::GetWindowLongPtr(after, win::GWL_EXSTYLE));
  auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(after, win::GWL_STYLE));
  // With the 3D look on, the single border is a sunken client edge and the plain border bit stays
  // off; without it the two swap.
  EXPECT_NE(exStyle & win::WS_EX_CLIENTEDGE, 0u);
  EXPECT_EQ(style & win::WS_BORDER, 0u);

  Calc->SetCtl3D(false);
  // The detour through bsNone makes the next write a real change, since writing the style already
  // set does nothing.
  Calc->SetBorderStyle(ui::bsNone);
  Calc->SetBorderStyle(ui::bsSingle);
  exStyle = static_cast<win::DWORD>(win::GetWindowLongPtr(Calc->Handle(), win::GWL_EXSTYLE));
  style = static_cast<win::DWORD>(win::GetWindowLongPtr(Calc->Handle(), win::GWL_STYLE));
  EXPECT_EQ(exStyle & win::WS_EX_CLIENTEDGE, 0u);
  EXPECT_NE(style & win::WS_BORDER, 0u);
  // One pixel of plain border at the top and one at the bottom.
  EXPECT_EQ(Calc->GetFrameHeight(), 2);

  const win::HWND kept = Calc->Handle();
  // An unchanged style must not recreate the window, so the handle stays the same.
  Calc->SetBorderStyle(ui::bsSingle);
  EXPECT_EQ(Calc->Handle(), kept);
}

// The smallest accepted value is 36. Writing 0 clears the stored value, and reading then falls
// back to the screen's 96.
TEST_F(CalculatorTest, PixelsPerInchTakesOnlySensibleWrites) {
  EXPECT_EQ(Calc->PixelsPerInch(), 96);
  Calc->SetPixelsPerInch(35);
  EXPECT_EQ(Calc->PixelsPerInch(), 96);
  Calc->SetPixelsPerInch(36);
  EXPECT_EQ(Calc->PixelsPerInch(), 36);
  Calc->SetPixelsPerInch(0);
  EXPECT_EQ(Calc->PixelsPerInch(), 96);  // nothing stored: the screen's

  // While loading, a value is taken only over one already stored.
  Calc->IncludeState(rtl::csLoading);
  // Nothing is stored after the 0 above, so this write is refused; the same 120 is taken further
  // down, once 72 has been stored.
  Calc->SetPixelsPerInch(120);
  EXPECT_EQ(Calc->PixelsPerInch(), 96);
  Calc->ExcludeState(rtl::csLoading);
  Calc->SetPixelsPerInch(72);
  Calc->IncludeState(rtl::csLoading);
  Calc->SetPixelsPerInch(120);
  EXPECT_EQ(Calc->PixelsPerInch(), 120);
  // Leaves the loading state so that the calculator is not destroyed in it.
  Calc->ExcludeState(rtl::csLoading);
}

// The alignment follows the reading direction both ways, so the change must not stick when the
// mode is set back.
TEST_F(CalculatorTest, RightToLeftReadingJustifiesTheDisplayLeft) {
  Calc->SetBiDiMode(ui::bdRightToLeft);
  EXPECT_EQ(Calc->TextBox->Alignment(), ui::taLeftJustify);
  Calc->SetBiDiMode(ui::bdLeftToRight);
  EXPECT_EQ(Calc->TextBox->Alignment(), ui::taRightJustify);
}

}  // namespace
