// The popup calculator: opened at a point, closed by Enter or Esc or by its edit control,
// the value it gives back, its size and its border.

#include "components/tools/editors/calculator_popup.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/variant.h"
#include "platform/ui/edit.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/window.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace {

using namespace vd;

// What one call of the close callback reported, with the popup's value as it was at that moment.
struct TCalculatorCloseRecord {
  ui::TWinControl* Control;
  bool Accept;
  rtl::Variant Value;
};

// The popup has no owner, so the fixture frees it, and it does so before the main form.
class PopupCalculatorTest : public ::testing::Test {
 protected:
  PopupCalculatorTest() {
    Main.reset(rtl::Create<ui::TForm>(nullptr));
    Main->SetBounds(50, 50, 400, 300);
    Edit = rtl::Create<ui::TEdit>(Main.get());
    Edit->SetParent(Main.get());
    Main->Show();
    H.Pump();
    Popup.reset(rtl::Create<TPopupCalculatorFormVd>(nullptr));
  }
  // Show returns while the popup is still open; the outcome arrives later through the callback,
  // when a test sends a key. Each call of that callback adds one record to Closes.
  void Open(ui::TPoint Pos = {100, 100}) {
    Popup->Show(Pos, [this](ui::TWinControl* Control, bool Accept) {
      Closes.push_back({Control, Accept, Popup->Value()});
    });
    H.Pump();
  }

  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Main;
  ui::TEdit* Edit = nullptr;
  rtl::Owned<TPopupCalculatorFormVd> Popup;
  std::vector<TCalculatorCloseRecord> Closes;
};

// Enter has two meanings. After 2+3 the sum is still pending, so the first Enter only computes 5
// and the popup stays open; with nothing pending the second one accepts and closes.
TEST_F(PopupCalculatorTest, EnterFinishesThePendingOperationBeforeItCloses) {
  Open();
  ASSERT_TRUE(Popup->Visible());
  EXPECT_EQ(win::GetFocus(), Popup->Calculator()->Handle());
  H.Type(u"2+3");
  EXPECT_FALSE(Popup->EnterCanClose());
  H.Press(win::VK_RETURN);
  EXPECT_EQ(Popup->Calculator()->DisplayText(), u"5");
  EXPECT_TRUE(Popup->Visible());
  EXPECT_TRUE(Closes.empty());

  H.Press(win::VK_RETURN);
  EXPECT_FALSE(Popup->Visible());
  ASSERT_EQ(Closes.size(), 1u);
  EXPECT_EQ(Closes[0].Control, Popup.get());
  EXPECT_TRUE(Closes[0].Accept);
  EXPECT_EQ(Closes[0].Value.AsFloat(), 5.0);
  EXPECT_EQ(Popup->ModalResult(), ui::mrOk);
  // The parameters of an opening last only as long as the opening itself, so both are null after
  // the close.
  EXPECT_EQ(Popup->SysParams(), nullptr);
  EXPECT_EQ(Popup->GetDynParams(), nullptr);
}

// An error blocks most calculator keys until it is cleared, but Esc must still close the popup.
TEST_F(PopupCalculatorTest, EscCancelsAlsoInTheErrorState) {
  for (const char16_t* keys : {u"12", u"1/0="}) {
    // The popup is reused for both inputs, so the earlier record is dropped to let the count of
    // one apply to this round.
    Closes.clear();
    Open();
    H.Type(keys);
    H.Press(win::VK_ESCAPE);
    EXPECT_FALSE(Popup->Visible());
    ASSERT_EQ(Closes.size(), 1u);
    EXPECT_FALSE(Closes[0].Accept);
    EXPECT_EQ(Popup->ModalResult(), ui::mrCancel);
  }
}

TEST_F(PopupCalculatorTest, ValueIsAnErrorVariantWhenTheDisplayIsNoNumber) {
  Popup->Calculator()->ProcessKey(u'0');
  // The reciprocal of 0 puts the display into the error state.
  Popup->Calculator()->ProcessKey(u'R');
  // Starts at 0 so that the -1 checked below must have been written by the call.
  rtl::Integer code = 0;
  EXPECT_TRUE(rtl::VarIsError(Popup->Value(), code));
  EXPECT_EQ(code, -1);

  // Half typed: no number either, and reading it does not raise out of a close.
  for (char16_t key : std::u16string(u"C0.00000001I\b")) Popup->Calculator()->ProcessKey(key);
  // The sign change shows the small number with an exponent and Backspace cuts into that exponent,
  // leaving text that does not convert.
  EXPECT_TRUE(rtl::VarIsError(Popup->Value()));

  Popup->Calculator()->ProcessKey(u'C');
  Popup->Calculator()->ProcessKey(u'7');
  EXPECT_EQ(Popup->Value().VarType(), rtl::varDouble);
  EXPECT_EQ(Popup->Value().AsFloat(), 7.0);
}

// Setting a value drops the pending addition. If 2+ survived, the equal key at the end would show
// 14.5 instead of 12.5.
TEST_F(PopupCalculatorTest, WritingTheValueClearsFirst) {
  for (char16_t key : std::u16string(u"2+3")) Popup->Calculator()->ProcessKey(key);
  Popup->SetValue(rtl::Variant(12.5));
  EXPECT_EQ(Popup->Calculator()->DisplayText(), u"12.5");
  // In this state the next digit starts a new number, and Enter may close at once.
  EXPECT_EQ(Popup->Calculator()->Status(), csFirstVd);
  EXPECT_TRUE(Popup->EnterCanClose());
  Popup->Calculator()->ProcessKey(u'=');
  EXPECT_EQ(Popup->Calculator()->DisplayText(), u"12.5");
}

TEST_F(PopupCalculatorTest, TheFormTakesTheCalculatorsSizeAndItsBorder) {
  EXPECT_EQ(Popup->BorderWidth(), 2);
  EXPECT_EQ(Popup->FormElements(), TDropDownFormElementsVd{});
  EXPECT_TRUE(Popup->KeyPreview());
  EXPECT_EQ(Popup->ActiveControl(), Popup->Calculator());
  Open();
  // The calculator's 233 by 154 plus a 2-pixel border on each side makes 237 by 158. The top is
  // 101 because the popup opens one pixel below the given point.
  EXPECT_EQ(Popup->BoundsRect(), gfx::TRect(100, 101, 100 + 233 + 4, 101 + 154 + 4));
  EXPECT_EQ(Popup->Calculator()->BoundsRect(), gfx::TRect(2, 2, 235, 156));

  // Twice the default text height of 13 doubles the calculator to 466 by 308, and the form follows
  // while its border stays 2 pixels wide.
  Popup->SetTextHeight(rtl::Variant(26));
  EXPECT_EQ(Popup->Calculator()->TextHeight(), 26);
  EXPECT_EQ(Popup->Width(), 466 + 4);
  EXPECT_EQ(Popup->Height(), 308 + 4);
}

TEST_F(PopupCalculatorTest, OpensAboveThePointNearTheWorkAreasBottom) {
  // The default work area ends at 984.
  Open({100, 970});
  // Below the point the popup would end at 971 + 158 = 1129, past 984, so it opens above and ends
  // exactly at 970, without a gap.
  EXPECT_EQ(Popup->BoundsRect(), gfx::TRect(100, 970 - 158, 100 + 237, 970));
}

// Hide is neither accept nor cancel: it drops the callback and the opening's parameters and
// reports nothing.
TEST_F(PopupCalculatorTest, HideEndsTheOpeningWithoutTheCallback) {
  Open();
  H.Type(u"4");
  Popup->Hide();
  H.Pump();
  EXPECT_FALSE(Popup->Visible());
  EXPECT_TRUE(Closes.empty());
  EXPECT_EQ(Popup->SysParams(), nullptr);
  EXPECT_EQ(Popup->GetDynParams(), nullptr);
  EXPECT_FALSE(Popup->CallbackProc());

  // A second opening works and reports as usual.
  Popup->SetValue(rtl::Variant(3));
  Open();
  EXPECT_TRUE(Popup->Visible());
  // One Enter is enough here, as a value that was set leaves no operation pending.
  H.Press(win::VK_RETURN);
  ASSERT_EQ(Closes.size(), 1u);
  EXPECT_TRUE(Closes[0].Accept);
  EXPECT_EQ(Closes[0].Value.AsFloat(), 3.0);

  // Hiding a popup that is not open only hides.
  EXPECT_NO_THROW(Popup->Hide());
}

// The second Show replaces the first opening without calling its callback, so just one record
// follows. The 7 set in between survives, which shows that opening does not clear the calculator.
TEST_F(PopupCalculatorTest, ShowingAnOpenPopupAgainEndsTheEarlierOpeningSilently) {
  Open();
  H.Type(u"4");
  Popup->SetValue(rtl::Variant(7));
  Open();
  EXPECT_TRUE(Popup->Visible());
  EXPECT_TRUE(Closes.empty());
  H.Press(win::VK_RETURN);
  ASSERT_EQ(Closes.size(), 1u);
  EXPECT_TRUE(Closes[0].Accept);
  EXPECT_EQ(Closes[0].Value.AsFloat(), 7.0);
  EXPECT_EQ(Popup->GetDynParams(), nullptr);
}

TEST_F(PopupCalculatorTest, TheBorderIsADarkFrameAndARaisedInnerEdge) {
  // Created before the popup paints, so that painting and the comparisons below use the same
  // system colours.
  gfx::test::TDistinctSystemColors colors;
  Open();
  Popup->Invalidate();
  // The repaint has to run before the snapshot is taken.
  H.Pump();
  auto image = H.Snapshot(Popup->Handle());
  const int w = Popup->Width();
  const int h = Popup->Height();
  EXPECT_EQ(image->Pixel(0, 0), gfx::GetSysColor(gfx::COLOR_3DDKSHADOW));
  EXPECT_EQ(image->Pixel(w - 1, h - 1), gfx::GetSysColor(gfx::COLOR_3DDKSHADOW));
  // The second ring is light at the top left and dark at the bottom right, which makes the edge
  // look raised. Together with the outer frame it fills the 2-pixel border.
  EXPECT_EQ(image->Pixel(1, 1), gfx::GetSysColor(gfx::COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(image->Pixel(w - 2, h - 2), gfx::GetSysColor(gfx::COLOR_BTNSHADOW));
}

TEST_F(PopupCalculatorTest, AnswersItsInterface) {
  IPopupCalculatorVd* intf = nullptr;
  ASSERT_TRUE(rtl::Supports(Popup.get(), intf));
  void* obj = nullptr;
  EXPECT_EQ(Popup->QueryInterface(IID_IPopupCalculatorVd, &obj), rtl::S_OK);
  // Both ways of asking must yield the same interface pointer.
  EXPECT_EQ(obj, static_cast<void*>(intf));
  EXPECT_TRUE(intf->Available());
  intf->SetFlat(true);
  EXPECT_TRUE(Popup->Calculator()->Flat());
}

}  // namespace
