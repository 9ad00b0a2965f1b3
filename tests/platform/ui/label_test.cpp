// Labels: AutoSize with the fixed-metrics text engine (7 pixels a character, 13 pixels a
// line of the default font), the accelerator and its "&&", word wrap, the anchored side,
// and the accelerator focusing another control.

#include <string>
#include <vector>

#include "platform/gfx/text_engine.h"
#include "platform/rtl/published.h"
#include "platform/rtl/utf.h"
#include "platform/ui/stdctrls.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace ui;
using win::headless::ksAlt;

// Char follows the text engine's own constant. Line is written out, so it has to be changed by
// hand if the default font's line height changes.
constexpr int Char = gfx::FixedCharWidth;
constexpr int Line = 13;

class LabelTest : public TStdTest {};

TEST_F(LabelTest, AutoSizeTakesTheSizeOfTheTextAsShown) {
  struct TCase {
    const char16_t* Caption;
    bool ShowAccelChar;
    int Width;
  };
  // With ShowAccelChar a single "&" only marks the next character and takes no room, and "&&"
  // shows as one. Without it each "&" is drawn and counted: "&File" is 4 or 5 characters wide,
  // "A&&B" 3 or 4. The Cyrillic caption counts by characters, not by bytes.
  const TCase cases[] = {
      {u"Hello", true, 5 * Char}, {u"&File", true, 4 * Char},  {u"&File", false, 5 * Char}, {u"A&&B", true, 3 * Char},
      {u"A&&B", false, 4 * Char}, {u"Отделы", true, 6 * Char}, {u"", true, 1 * Char},       {u"&", true, 1 * Char},
  };
  for (const TCase& c : cases) {
    auto* label = Make<TLabel>(10, 10, 100, 40);
    // Keeps the label at 100 by 40 while caption and accelerator are set, so that the one resize
    // measured is the one below.
    label->SetAutoSize(false);
    label->SetShowAccelChar(c.ShowAccelChar);
    label->SetCaption(c.Caption);
    // Turning AutoSize on sizes it; an empty caption measures one blank.
    label->SetAutoSize(true);
    EXPECT_EQ(label->Width(), c.Width) << rtl::StringToUtf8(c.Caption);
    EXPECT_EQ(label->Height(), Line);
    EXPECT_EQ(label->Left(), 10);
    rtl::Free(label);
  }
}

TEST_F(LabelTest, ARightAlignedLabelKeepsItsRightEdge) {
  // The right edge is at 100 + 65 = 165. Four characters take 28 pixels and put the left edge at
  // 137; five take 35 and move it to 130.
  auto* label = Make<TLabel>(100, 10, 65, 17);
  label->SetAlignment(taRightJustify);
  label->SetCaption(u"из 3");
  EXPECT_EQ(label->Width(), 4 * Char);
  EXPECT_EQ(label->Left() + label->Width(), 165);
  label->SetCaption(u"из 12");
  EXPECT_EQ(label->Left() + label->Width(), 165);
}

TEST_F(LabelTest, WordWrapBreaksAtTheWidthAndNarrowsToTheLongestLine) {
  auto* label = Make<TLabel>(10, 10, 50, 17);
  label->SetWordWrap(true);
  label->SetCaption(u"aaaa bbbb cc");
  // One word goes on each line: "aaaa" and "bbbb" are the longest with 28 pixels, and three lines
  // make 39.
  EXPECT_EQ(label->Width(), 4 * Char);
  EXPECT_EQ(label->Height(), 3 * Line);
}

TEST_F(LabelTest, WithoutAutoSizeTheBoundsStay) {
  auto* label = Make<TLabel>(10, 10, 80, 30);
  label->SetAutoSize(false);
  // 21 characters would need 147 pixels, so a resize could not go unnoticed.
  label->SetCaption(u"A rather long caption");
  EXPECT_EQ(label->Width(), 80);
  EXPECT_EQ(label->Height(), 30);
}

TEST_F(LabelTest, TheAcceleratorFocusesTheFocusControl) {
  auto* first = AddBox(Form, 10);
  auto* second = AddBox(Form, 100);
  auto* label = Make<TLabel>(10, 50, 60, 17);
  label->SetCaption(u"&Find");
  label->SetFocusControl(second);
  Form->SetActiveControl(first);
  // The label cannot hold the focus itself and hands it to its focus control.
  H.Press('F', ksAlt);
  EXPECT_TRUE(second->Focused());
  // A freed focus control is forgotten.
  rtl::Free(second);
  // The label must drop its pointer when the control is freed, or the next Alt+F would use a dead
  // object.
  EXPECT_EQ(label->FocusControl(), nullptr);
  Form->SetActiveControl(first);
  H.Press('F', ksAlt);
  EXPECT_TRUE(first->Focused());
}

TEST_F(LabelTest, ADisabledLabelOrOneWithoutShowAccelCharTakesNoAccelerator) {
  auto* first = AddBox(Form, 10);
  auto* second = AddBox(Form, 100);
  auto* label = Make<TLabel>(10, 50, 60, 17);
  label->SetCaption(u"&Find");
  label->SetFocusControl(second);
  Form->SetActiveControl(first);
  label->SetEnabled(false);
  H.Press('F', ksAlt);
  EXPECT_TRUE(first->Focused());
  // Enabled again, so that the second half depends on ShowAccelChar alone.
  label->SetEnabled(true);
  label->SetShowAccelChar(false);
  H.Press('F', ksAlt);
  EXPECT_TRUE(first->Focused());
}

// Forms file a label's layout and any control's reading direction and drag mode by name.
TEST(ControlEnumerationNames, AreTheEnumerationsMembers) {
  // The whole list is compared, order included, so a member added, renamed or moved in the
  // enumeration shows up here.
  EXPECT_EQ(rtl::EnumInfoOf<ui::TTextLayout>()->Names, (std::vector<rtl::String>{u"tlTop", u"tlCenter", u"tlBottom"}));
  EXPECT_EQ(rtl::EnumInfoOf<ui::TBiDiMode>()->Names,
            (std::vector<rtl::String>{u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign",
                                      u"bdRightToLeftReadingOnly"}));
  EXPECT_EQ(rtl::EnumInfoOf<ui::TDragMode>()->Names, (std::vector<rtl::String>{u"dmManual", u"dmAutomatic"}));
}

}  // namespace
