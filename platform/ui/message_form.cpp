// The framework's own message dialog: an icon, the text and a row of buttons in a
// dialog frame, centred on the screen. Enter presses the default button, Esc the cancel
// one, and closing the dialog by its frame answers as the cancel button would.

#include <algorithm>
#include <vector>

#include "platform/rtl/object.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dialogs_internal.h"
#include "platform/ui/stdctrls.h"

namespace ui {

namespace {

struct TButtonDesc {
  TMsgDlgBtn Button;
  const char16_t* Caption;
  TModalResult Result;
};

// In the order the buttons stand. Help closes nothing: there is no help to show.
constexpr TButtonDesc kButtons[] = {
    {mbYes, u"&Yes", mrYes},
    {mbNo, u"&No", mrNo},
    {mbOK, u"OK", mrOk},
    {mbCancel, u"Cancel", mrCancel},
    {mbAbort, u"&Abort", mrAbort},
    {mbRetry, u"&Retry", mrRetry},
    {mbIgnore, u"&Ignore", mrIgnore},
    {mbAll, u"&All", mrAll},
    {mbNoToAll, u"N&o to All", mrNoToAll},
    {mbYesToAll, u"Yes to &All", mrYesToAll},
    {mbHelp, u"&Help", mrNone},
    {mbClose, u"&Close", mrClose},
};

constexpr int kMargin = 8;
constexpr int kIconSize = 32;
constexpr int kMaxTextWidth = 420;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonSpacing = 6;

TModalResult ResultOf(TMsgDlgBtn Button) {
  for (const TButtonDesc& desc : kButtons)
    if (desc.Button == Button) return desc.Result;
  return mrNone;
}

class TMessageForm : public TForm {
 public:
  explicit TMessageForm(rtl::TComponent* AOwner) : TForm(AOwner) {}

  TMsgDlgType DlgType = mtCustom;
  // What closing the dialog by its frame (or Alt+F4) answers.
  TModalResult CloseResult = mrCancel;

 protected:
  void DoClose(TCloseAction& Action) override {
    if (FModalResult == mrCancel) FModalResult = CloseResult;
    TForm::DoClose(Action);
  }

  void Paint() override {
    TForm::Paint();
    if (DlgType == mtCustom) return;
    gfx::TCanvas* canvas = Canvas();
    const TRect r{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
    const char16_t* symbol = u"i";
    TColor back = gfx::clBlue;
    switch (DlgType) {
      case mtWarning:
        symbol = u"!";
        back = gfx::clYellow;
        break;
      case mtError:
        symbol = u"X";
        back = gfx::clRed;
        break;
      case mtConfirmation:
        symbol = u"?";
        break;
      default:
        break;
    }
    canvas->Pen()->SetColor(gfx::clBlack);
    canvas->Brush()->SetColor(back);
    if (DlgType == mtWarning)
      canvas->Polygon({{r.Left + kIconSize / 2, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}});
    else
      canvas->Ellipse(r);
    canvas->Brush()->SetStyle(gfx::bsClear);
    canvas->Font()->Assign(Font());
    canvas->Font()->SetStyle(gfx::TFontStyles{gfx::fsBold});
    canvas->Font()->SetColor(DlgType == mtWarning ? gfx::clBlack : gfx::clWhite);
    const gfx::TSize size = canvas->TextExtent(symbol);
    canvas->TextOut(r.Left + (kIconSize - size.cx) / 2, r.Top + (kIconSize - size.cy) / 2 + 2, symbol);
  }
};

}  // namespace

namespace detail {

String MessageDialogCaption(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning:
      return u"Warning";
    case mtError:
      return u"Error";
    case mtInformation:
      return u"Information";
    case mtConfirmation:
      return u"Confirm";
    default:
      return Application() != nullptr ? Application()->Title() : String{};
  }
}

}  // namespace detail

TCustomForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  TMsgDlgBtn defaultButton = mbRetry;
  if (Buttons.Contains(mbOK))
    defaultButton = mbOK;
  else if (Buttons.Contains(mbYes))
    defaultButton = mbYes;
  return CreateMessageDialog(Msg, DlgType, Buttons, defaultButton);
}

TCustomForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                 TMsgDlgBtn DefaultButton) {
  if (Buttons.Empty()) Buttons = TMsgDlgButtons{mbOK};
  // The button Esc and the frame's close answer with.
  TMsgDlgBtn cancelButton = mbOK;
  if (Buttons.Contains(mbCancel))
    cancelButton = mbCancel;
  else if (Buttons.Contains(mbNo))
    cancelButton = mbNo;

  rtl::Owned<TMessageForm> form(rtl::Create<TMessageForm>(nullptr));
  form->DlgType = DlgType;
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons(TBorderIcons{biSystemMenu});
  form->SetPosition(poScreenCenter);
  form->SetCaption(detail::MessageDialogCaption(DlgType));
  form->CloseResult = Buttons.Contains(cancelButton) ? ResultOf(cancelButton) : mrCancel;

  // The text on one line when it fits, else wrapped at the widest line we allow.
  const int textLeft = DlgType == mtCustom ? kMargin : kMargin + kIconSize + kMargin;
  auto* text = rtl::Create<TLabel>(form.get());
  text->SetParent(form.get());
  text->SetShowAccelChar(false);
  text->SetLeft(textLeft);
  text->SetTop(kMargin);
  text->SetCaption(Msg);
  if (text->Width() > kMaxTextWidth) {
    text->SetWordWrap(true);
    text->SetWidth(kMaxTextWidth);
  }

  std::vector<TButton*> buttons;
  for (const TButtonDesc& desc : kButtons) {
    if (!Buttons.Contains(desc.Button)) continue;
    auto* button = rtl::Create<TButton>(form.get());
    button->SetParent(form.get());
    button->SetCaption(desc.Caption);
    button->SetModalResult(desc.Result);
    if (desc.Button == DefaultButton) {
      button->SetDefault(true);
      form->SetActiveControl(button);
    }
    if (desc.Button == cancelButton) button->SetCancel(true);
    buttons.push_back(button);
  }

  const int count = static_cast<int>(buttons.size());
  const int rowWidth = count * kButtonWidth + (count - 1) * kButtonSpacing;
  const int contentHeight = std::max(text->Height(), DlgType == mtCustom ? 0 : kIconSize);
  const int clientWidth = std::max(textLeft + text->Width(), rowWidth) + 2 * kMargin;
  const int buttonTop = kMargin + contentHeight + 2 * kMargin;
  form->SetClientWidth(clientWidth);
  form->SetClientHeight(buttonTop + kButtonHeight + kMargin);
  int left = (clientWidth - rowWidth) / 2;
  for (TButton* button : buttons) {
    button->SetBounds(left, buttonTop, kButtonWidth, kButtonHeight);
    left += kButtonWidth + kButtonSpacing;
  }
  return form.release();
}

}  // namespace ui
