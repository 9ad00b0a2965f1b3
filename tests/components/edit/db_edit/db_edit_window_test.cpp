// The data-aware edit's window: its style, its text layout and its height.

#include <gtest/gtest.h>

#include "components/edit/db_edit/db_edit.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/metrics.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "tests/components/edit/db_edit/db_edit_fixture.h"

namespace {

using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;

// ES_LEFT is zero and cannot be found by testing a bit, so the tests compare both alignment bits
// at once with the expected value.
constexpr win::DWORD kAlignBits = win::ES_RIGHT | win::ES_CENTER;

// Without word wrap the reading direction alone picks the style: a centred edit gets ES_LEFT, or
// ES_RIGHT when read from right to left. With word wrap the alignment counts, and reading from
// right to left swaps left and right but leaves centre as it is.
TEST_F(DBEditTest, TheWindowAlignsOnlyWrappedLines) {
  struct {
    bool WordWrap, RightToLeft;
    rtl::TAlignment Alignment;
    win::DWORD Expected;
  } const cases[] = {
      {false, false, rtl::taLeftJustify, win::ES_LEFT},   {false, false, rtl::taRightJustify, win::ES_LEFT},
      {false, false, rtl::taCenter, win::ES_LEFT},        {false, true, rtl::taLeftJustify, win::ES_RIGHT},
      {false, true, rtl::taRightJustify, win::ES_RIGHT},  {false, true, rtl::taCenter, win::ES_RIGHT},
      {true, false, rtl::taLeftJustify, win::ES_LEFT},    {true, false, rtl::taRightJustify, win::ES_RIGHT},
      {true, false, rtl::taCenter, win::ES_CENTER},       {true, true, rtl::taLeftJustify, win::ES_RIGHT},
      {true, true, rtl::taRightJustify, win::ES_LEFT},    {true, true, rtl::taCenter, win::ES_CENTER},
  };
  TProbeEdit* edit = MakeEdit();
  for (const auto& c : cases) {
    edit->RightToLeft = c.RightToLeft;
    edit->SetWordWrap(c.WordWrap);
    edit->SetAlignment(c.Alignment);
    // Style bits are decided when the window is created, so each case needs a new window.
    edit->RecreateWnd();
    const win::DWORD style = Style(edit);
    EXPECT_EQ(style & kAlignBits, c.Expected) << c.WordWrap << c.RightToLeft << c.Alignment;
    EXPECT_EQ((style & win::ES_AUTOHSCROLL) != 0, !c.WordWrap);
    EXPECT_NE(style & win::ES_MULTILINE, 0u);
    EXPECT_NE(style & win::WS_CLIPCHILDREN, 0u);
  }
  // A password edit must be a single-line window, as Windows does not mask characters in a
  // multiline one.
  edit->SetPasswordChar(u'*');
  EXPECT_EQ(Style(edit) & win::ES_MULTILINE, 0u);
}

TEST_F(DBEditTest, TheStyleNotTheAlignmentDecidesHowTheWindowShowsText) {
  TProbeEdit* edit = MakeEdit(10, 40, 121, 60);
  edit->SetAutoSize(false);
  edit->SetHeight(60);
  // The message packs both coordinates into one result, x in the low word. The cast keeps the
  // sign, since a character scrolled out to the left has a negative x.
  auto x = [&](int i) { return static_cast<int16_t>(win::LOWORD(edit->Perform(win::EM_POSFROMCHAR, i, 0))); };
  // Right-aligned on one line: shown from the left while focused.
  edit->SetAlignment(rtl::taRightJustify);
  edit->SetText(u"abc");
  edit->SetFocus();
  EXPECT_EQ(x(0), 0);

  // Wrapped and centred: each line centred in the 117 pixels of the text rectangle.
  edit->SetAlignment(rtl::taCenter);
  edit->SetWordWrap(true);
  edit->SetText(u"aaaa bbbb cccc dddd");
  EXPECT_EQ(edit->Perform(win::EM_GETLINECOUNT, 0, 0), 2);
  // At 7 pixels a character, "aaaa bbbb cccc " takes 105 of the 117 pixels and the next word no
  // longer fits, so "dddd" starts the second line at index 15. Its 28 pixels leave 89, and half of
  // that, rounded down, is 44.
  EXPECT_EQ(x(15), (117 - 4 * 7) / 2);
}

// The height is one text row plus a multiple of the system border. That multiple is 8 with Ctl3D
// and not flat, and each of the two changes takes off 2, down to 4.
TEST_F(DBEditTest, TheHeightFollowsBorderFontAndImage) {
  const int border = gfx::GetSystemMetrics(gfx::SM_CYBORDER);
  struct {
    bool Ctl3D, Flat;
    int Factor;
  } const cases[] = {{true, false, 8}, {true, true, 6}, {false, false, 6}, {false, true, 4}};
  TProbeEdit* edit = MakeEdit();
  for (const auto& c : cases) {
    edit->SetCtl3D(c.Ctl3D);
    edit->SetFlat(c.Flat);
    edit->RecreateWnd();
    edit->HandleNeeded();
    EXPECT_EQ(edit->Height(), border * c.Factor + Row) << c.Ctl3D << c.Flat;
  }
  auto* images = rtl::Create<gfx::TImageList>(Owner);
  images->SetSize(16, 24);
  edit->SetImages(images);
  edit->HandleNeeded();
  // The last case of the loop still holds, hence the factor 4. The image, 24 high, now sets the
  // height in place of the text row until UseImageHeight is turned off.
  EXPECT_EQ(edit->Height(), border * 4 + 24);
  edit->EditImage()->SetUseImageHeight(false);
  edit->HandleNeeded();
  EXPECT_EQ(edit->Height(), border * 4 + Row);
}

}  // namespace
