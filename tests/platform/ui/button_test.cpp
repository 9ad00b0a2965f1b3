// Push buttons and bit buttons: Enter and Esc close a modal form through its default and
// cancel buttons, a press clicks only when released over the button, Space and the
// accelerator click, and the bit button's kinds and glyph.

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/surface.h"
#include "platform/ui/actions.h"
#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace ui;
using win::headless::ksAlt;

class ButtonTest : public TStdTest {
 protected:
  // A dialog with a check box (which does not want Enter), an OK button that is the
  // default one and a Cancel button that answers Esc.
  struct TDialog {
    TForm* Form = nullptr;
    TCheckBox* Box = nullptr;
    TButton* Ok = nullptr;
    TButton* Cancel = nullptr;
  };
  TDialog MakeDialog() {
    TDialog d;
    d.Form = MakeForm(300, 300, 300, 150);
    d.Box = Make<TCheckBox>(10, 10, 120, 17, d.Form);
    d.Ok = Make<TButton>(110, 100, 75, 25, d.Form);
    d.Ok->SetCaption(u"OK");
    d.Ok->SetDefault(true);
    d.Ok->SetModalResult(mrOk);
    d.Ok->SetOnClick(Record("ok"));
    d.Cancel = Make<TButton>(200, 100, 75, 25, d.Form);
    d.Cancel->SetCaption(u"Cancel");
    d.Cancel->SetCancel(true);
    d.Cancel->SetModalResult(mrCancel);
    d.Cancel->SetOnClick(Record("cancel"));
    return d;
  }
};

TEST_F(ButtonTest, EnterClicksTheDefaultButtonAndEscTheCancelButtonOfAModalForm) {
  struct TCase {
    win::WORD Key;
    TModalResult Expected;
    const char* Clicked;
  };
  for (const TCase& c : {TCase{win::VK_RETURN, mrOk, "ok"}, TCase{win::VK_ESCAPE, mrCancel, "cancel"}}) {
    Events.clear();
    TDialog d = MakeDialog();
    d.Form->SetActiveControl(d.Box);
    H.OnIdle([&] {
      EXPECT_TRUE(d.Box->Focused());
      EXPECT_TRUE(d.Ok->Active());
      H.Press(c.Key);
    });
    EXPECT_EQ(d.Form->ShowModal(), c.Expected) << c.Clicked;
    EXPECT_EQ(Events, std::vector<std::string>{c.Clicked});
    EXPECT_FALSE(d.Form->Visible());
    rtl::Free(d.Form);
  }
}

TEST_F(ButtonTest, EnterClicksTheFocusedButtonRatherThanTheDefaultOne) {
  TDialog d = MakeDialog();
  d.Form->SetActiveControl(d.Cancel);
  H.OnIdle([&] {
    EXPECT_TRUE(d.Cancel->Active());
    EXPECT_FALSE(d.Ok->Active());
    H.Press(win::VK_RETURN);
  });
  EXPECT_EQ(d.Form->ShowModal(), mrCancel);
  EXPECT_EQ(Events, std::vector<std::string>{"cancel"});
  // With the focus back on a control that is not a button, the default one answers again.
  d.Form->SetActiveControl(nullptr);
  d.Form->Show();
  d.Form->SetActiveControl(d.Box);
  EXPECT_TRUE(d.Ok->Active());
  EXPECT_FALSE(d.Cancel->Active());
}

TEST_F(ButtonTest, APressClicksOnlyWhenReleasedOverTheButton) {
  auto* button = Make<TButton>(10, 10, 75, 25);
  button->SetOnClick(Record("click"));
  // Pressed, dragged away and released outside: no click.
  H.MouseDown(At(button, 10, 10));
  EXPECT_TRUE(button->Focused());
  H.MoveTo(At(button, 150, 10));
  H.MouseUp(At(button, 150, 10));
  EXPECT_TRUE(Events.empty());
  // Dragged away and back before the release: a click.
  H.MouseDown(At(button, 10, 10));
  H.MoveTo(At(button, 150, 10));
  H.MoveTo(At(button, 20, 12));
  H.MouseUp(At(button, 20, 12));
  EXPECT_EQ(Events, std::vector<std::string>{"click"});
  EXPECT_EQ(win::GetCapture(), 0u);
}

TEST_F(ButtonTest, SpaceAndTheAcceleratorClick) {
  auto* button = Make<TButton>(10, 10, 75, 25);
  button->SetCaption(u"&Save");
  button->SetOnClick(Record("click"));
  auto* other = Make<TCheckBox>(10, 50, 100, 17);
  Form->SetActiveControl(button);
  H.Press(win::VK_SPACE);
  EXPECT_EQ(Events.size(), 1u);
  Form->SetActiveControl(other);
  H.Press('S', ksAlt);
  EXPECT_EQ(Events.size(), 2u);
  // A key that is no accelerator of it leaves it alone.
  H.Press('X', ksAlt);
  EXPECT_EQ(Events.size(), 2u);
  // BM_CLICK is a click too.
  button->Perform(win::BM_CLICK, 0, 0);
  EXPECT_EQ(Events.size(), 3u);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresPressesAndDialogKeys) {
  auto* button = Make<TButton>(10, 10, 75, 25);
  button->SetDefault(true);
  button->SetOnClick(Record("click"));
  auto* box = Make<TCheckBox>(10, 50, 100, 17);
  Form->SetActiveControl(box);
  button->SetEnabled(false);
  H.Click(button->Handle());
  H.Press(win::VK_RETURN);
  EXPECT_TRUE(Events.empty());
}

TEST_F(ButtonTest, BitButtonKindsGiveCaptionModalResultAndDefaultOrCancel) {
  struct TCase {
    TBitBtnKind Kind;
    const char16_t* Caption;
    TModalResult Result;
    bool Default;
    bool Cancel;
  };
  const TCase cases[] = {
      {bkOK, u"OK", mrOk, true, false},           {bkCancel, u"Cancel", mrCancel, false, true},
      {bkYes, u"&Yes", mrYes, true, false},       {bkNo, u"&No", mrNo, false, true},
      {bkAbort, u"Abort", mrAbort, false, false}, {bkClose, u"&Close", mrNone, false, false},
  };
  for (const TCase& c : cases) {
    auto* button = Make<TBitBtn>(10, 10, 75, 25);
    button->SetKind(c.Kind);
    EXPECT_EQ(button->Kind(), c.Kind);
    EXPECT_EQ(button->Caption(), c.Caption);
    EXPECT_EQ(button->ModalResult(), c.Result);
    EXPECT_EQ(button->Default(), c.Default);
    EXPECT_EQ(button->Cancel(), c.Cancel);
    // Its own modal result makes it a custom button.
    button->SetModalResult(mrRetry);
    EXPECT_EQ(button->Kind(), bkCustom);
    rtl::Free(button);
  }
}

TEST_F(ButtonTest, ACloseBitButtonClosesItsFormInsteadOfClicking) {
  TForm* other = MakeForm(500, 100, 200, 100);
  auto* button = Make<TBitBtn>(10, 10, 75, 25, other);
  button->SetKind(bkClose);
  button->SetOnClick(Record("click"));
  other->Show();
  H.Click(button->Handle());
  EXPECT_FALSE(other->Visible());
  EXPECT_TRUE(Events.empty());
}

TEST_F(ButtonTest, TheBitButtonGlyphStandsAtItsMarginWithoutItsTransparentColour) {
  constexpr gfx::COLORREF kRed = 0x0000FF;
  constexpr gfx::COLORREF kFuchsia = 0xFF00FF;
  auto* button = Make<TBitBtn>(10, 10, 75, 25);
  rtl::Owned<gfx::TBitmap> glyph(rtl::Create<gfx::TBitmap>(8, 8));
  glyph->Canvas()->Brush()->SetColor(gfx::clRed);
  glyph->Canvas()->FillRect(gfx::Rect(0, 0, 8, 7));
  // The bottom row holds the bottom-left pixel's colour: it drops out.
  glyph->Canvas()->Brush()->SetColor(gfx::clFuchsia);
  glyph->Canvas()->FillRect(gfx::Rect(0, 7, 8, 8));
  button->SetGlyph(glyph.get());
  button->SetMargin(4);
  H.Pump();
  std::unique_ptr<gfx::TSurface> image = H.Snapshot(Form->Handle());
  const gfx::TPoint origin = Form->ScreenToClient(button->ClientToScreen(gfx::TPoint{0, 0}));
  // Inside the two-pixel button frame, the margin, then the glyph centred vertically.
  const gfx::TPoint glyphAt{origin.X + 2 + 4, origin.Y + 2 + (21 - 8 + 1) / 2};
  gfx::TPoint formOrigin{};
  win::ClientToScreen(Form->Handle(), formOrigin);
  gfx::TRect window{};
  win::GetWindowRect(Form->Handle(), window);
  const int dx = formOrigin.X - window.Left;
  const int dy = formOrigin.Y - window.Top;
  EXPECT_EQ(image->Pixel(glyphAt.X + dx + 1, glyphAt.Y + dy + 1), kRed);
  EXPECT_NE(image->Pixel(glyphAt.X + dx + 1, glyphAt.Y + dy + 7), kFuchsia);
}

TEST_F(ButtonTest, ActionBoundButtonsTakeTheActionsStateAndTheirClickExecutesIt) {
  auto* list = rtl::Create<TActionList>(Form);
  auto* action = rtl::Create<TAction>(Form);
  action->SetActionList(list);
  action->SetCaption(u"Показать расписание");
  action->SetChecked(true);
  action->SetGroupIndex(3);
  int executed = 0;
  action->SetOnExecute([&](TObject*) { ++executed; });

  auto* button = Make<TBitBtn>(10, 10, 150, 25);
  button->SetAction(action);
  EXPECT_EQ(button->Caption(), u"Показать расписание");
  action->SetCaption(u"Скрыть расписание");
  EXPECT_EQ(button->Caption(), u"Скрыть расписание");
  H.Click(button->Handle());
  EXPECT_EQ(executed, 1);

  // The action's checked state is taken without a click (which would execute it).
  auto* box = Make<TCheckBox>(10, 50, 150, 17);
  box->SetAction(action);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(executed, 1);

  auto* speed = Make<TSpeedButton>(10, 80, 23, 22);
  speed->SetAction(action);
  EXPECT_EQ(speed->GroupIndex(), 3);
  EXPECT_TRUE(speed->Down());
  EXPECT_EQ(executed, 1);
}

}  // namespace
