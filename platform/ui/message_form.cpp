// The framework's own message dialog: an icon, the text and a row of buttons in a
// dialog frame, centred in the work area. Enter presses the default button, Esc the cancel
// one, and closing the dialog by its frame answers as the cancel button would.

#include <algorithm>
#include <vector>

#include "platform/gfx/text.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/object.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dialogs_internal.h"
#include "platform/ui/screen.h"
#include "platform/ui/std_internal.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/input.h"

namespace ui {

namespace {

struct TButtonDesc {
  TMsgDlgBtn Button;
  const char16_t* Caption;
  // The caption under a Russian locale: the box's own buttons speak the system's
  // language, as the classic box does.
  const char16_t* RussianCaption;
  TModalResult Result;
};

// In the order the buttons stand. Help closes nothing: there is no help to show.
constexpr TButtonDesc kButtons[] = {
    {mbYes, u"&Yes", u"&Да", mrYes},
    {mbNo, u"&No", u"&Нет", mrNo},
    {mbOK, u"OK", u"ОК", mrOk},
    {mbCancel, u"Cancel", u"Отмена", mrCancel},
    {mbAbort, u"&Abort", u"&Прервать", mrAbort},
    {mbRetry, u"&Retry", u"П&овтор", mrRetry},
    {mbIgnore, u"&Ignore", u"Пропу&стить", mrIgnore},
    {mbAll, u"&All", u"&Все", mrAll},
    {mbNoToAll, u"N&o to All", u"Н&ет для всех", mrNoToAll},
    {mbYesToAll, u"Yes to &All", u"Да для &всех", mrYesToAll},
    {mbHelp, u"&Help", u"&Справка", mrNone},
    {mbClose, u"&Close", u"&Закрыть", mrClose},
};

bool RussianButtons() { return rtl::UserLocaleName().starts_with("ru"); }

constexpr int kMargin = 8;
constexpr int kIconSize = 32;
// The widest a line of text starts at; a text too tall for the work area widens the box
// up to the work area's width.
constexpr int kMaxTextWidth = 420;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonSpacing = 6;

TModalResult ResultOf(TMsgDlgBtn Button) {
  for (const TButtonDesc& desc : kButtons)
    if (desc.Button == Button) return desc.Result;
  return mrNone;
}

// The message's text, wrapped at word breaks; a word longer than a line (an address) is
// broken where it must, so no word is cut off at the box's edge.
class TMessageText : public TGraphicControl {
 public:
  explicit TMessageText(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {}

  // The text's extent when its lines may be at most MaxWidth wide.
  gfx::TSize Measure(int MaxWidth) {
    detail::TMeasureCanvas measure(Font());
    TRect r{0, 0, std::max(1, MaxWidth), 0};
    const String text = Caption();
    detail::CanvasDrawText(measure.Canvas(), text.empty() ? String(u" ") : text, r, kFlags | gfx::DT_CALCRECT);
    return gfx::TSize{r.Width(), r.Height()};
  }

 protected:
  void Paint() override {
    gfx::TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    canvas->Brush()->SetStyle(gfx::bsClear);
    TRect r = ClientRect();
    detail::CanvasDrawText(canvas, Caption(), r, kFlags);
  }

 private:
  static constexpr unsigned kFlags =
      gfx::DT_EXPANDTABS | gfx::DT_WORDBREAK | gfx::DT_EDITCONTROL | gfx::DT_NOPREFIX | gfx::DT_LEFT;
};

// The work area the box stands in: that of the monitor of the active window, else the
// primary one's.
TRect BoxWorkArea() {
  TScreen* screen = Screen();
  if (screen == nullptr) return TRect{0, 0, 1024, 768};
  const HWND active = win::WindowSystemInstalled() ? win::GetActiveWindow() : 0;
  if (TMonitor* monitor = active != 0 ? screen->MonitorFromWindow(active, mdPrimary) : screen->PrimaryMonitor())
    return monitor->WorkareaRect();
  return screen->WorkAreaRect();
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
  form->SetCaption(detail::MessageDialogCaption(DlgType));
  form->CloseResult = Buttons.Contains(cancelButton) ? ResultOf(cancelButton) : mrCancel;

  const int textLeft = DlgType == mtCustom ? kMargin : kMargin + kIconSize + kMargin;
  auto* text = rtl::Create<TMessageText>(form.get());
  // Named as the classic dialog names its text.
  text->SetName(u"Message");
  text->SetParent(form.get());
  text->SetCaption(Msg);
  std::vector<TButton*> buttons;
  const bool russian = RussianButtons();
  for (const TButtonDesc& desc : kButtons) {
    if (!Buttons.Contains(desc.Button)) continue;
    auto* button = rtl::Create<TButton>(form.get());
    button->SetParent(form.get());
    button->SetCaption(russian ? desc.RussianCaption : desc.Caption);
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
  const int iconHeight = DlgType == mtCustom ? 0 : kIconSize;
  // The box's frame and everything but the text, around the text.
  const int frameWidth = form->Width() - form->ClientWidth();
  const int frameHeight = form->Height() - form->ClientHeight();
  const int chromeHeight = frameHeight + kMargin + 2 * kMargin + kButtonHeight + kMargin;
  const int chromeWidth = frameWidth + textLeft + 2 * kMargin;

  // One line when it fits, else lines of the widest we like; a text still too tall for
  // the work area gets wider lines, up to the work area's width.
  const TRect work = BoxWorkArea();
  const int widest = std::max(kButtonWidth, work.Width() - chromeWidth);
  int lineWidth = std::min(kMaxTextWidth, widest);
  gfx::TSize extent = text->Measure(lineWidth);
  while (std::max(extent.cy, iconHeight) + chromeHeight > work.Height() && lineWidth < widest) {
    lineWidth = std::min(widest, lineWidth + std::max(lineWidth / 2, 1));
    extent = text->Measure(lineWidth);
  }
  const int contentHeight = std::min(std::max(extent.cy, iconHeight), std::max(0, work.Height() - chromeHeight));
  text->SetBounds(textLeft, kMargin, extent.cx, std::min(extent.cy, contentHeight));

  const int clientWidth = std::max(textLeft + extent.cx, rowWidth) + 2 * kMargin;
  const int buttonTop = kMargin + contentHeight + 2 * kMargin;
  form->SetClientWidth(clientWidth);
  form->SetClientHeight(buttonTop + kButtonHeight + kMargin);
  int left = (clientWidth - rowWidth) / 2;
  for (TButton* button : buttons) {
    button->SetBounds(left, buttonTop, kButtonWidth, kButtonHeight);
    left += kButtonWidth + kButtonSpacing;
  }
  // Centred in the work area, never over its edge.
  form->SetPosition(poDesigned);
  const int width = std::min(form->Width(), work.Width());
  const int height = std::min(form->Height(), work.Height());
  form->SetBounds(work.Left + (work.Width() - width) / 2, work.Top + (work.Height() - height) / 2, width, height);
  return form.release();
}

}  // namespace ui
