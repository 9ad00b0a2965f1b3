// Message boxes and message dialogs: offered to the window system first (the headless
// back end answers from the test's script), else shown as the framework's own form.

#include <vector>

#include "platform/rtl/object.h"
#include "platform/rtl/scope.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dialogs_internal.h"
#include "platform/win/dialogs.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

namespace {

UINT DialogIconFlag(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning:
      return win::MB_ICONWARNING;
    case mtError:
      return win::MB_ICONERROR;
    case mtInformation:
      return win::MB_ICONINFORMATION;
    case mtConfirmation:
      return win::MB_ICONQUESTION;
    default:
      return 0;
  }
}

constexpr TMsgDlgBtn kAllButtons[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                      mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,  mbClose};

UINT ButtonBits(TMsgDlgButtons Buttons) {
  UINT bits = 0;
  for (TMsgDlgBtn b : kAllButtons)
    if (Buttons.Contains(b)) bits |= 1u << (16 + static_cast<unsigned>(b));
  return bits;
}

TMsgDlgButtons ButtonsFromBits(UINT Flags) {
  TMsgDlgButtons buttons;
  for (TMsgDlgBtn b : kAllButtons)
    if ((Flags & (1u << (16 + static_cast<unsigned>(b)))) != 0) buttons.Include(b);
  return buttons;
}

TMsgDlgType TypeFromIcon(UINT Flags) {
  switch (Flags & 0xF0) {
    case win::MB_ICONWARNING:
      return mtWarning;
    case win::MB_ICONERROR:
      return mtError;
    case win::MB_ICONINFORMATION:
      return mtInformation;
    case win::MB_ICONQUESTION:
      return mtConfirmation;
    default:
      return mtCustom;
  }
}

// The buttons of a message box's MB_* choice, and its default by MB_DEFBUTTONn.
TMsgDlgButtons MessageBoxButtons(UINT Flags) {
  switch (Flags & 0x0F) {
    case win::MB_OKCANCEL:
      return mbOKCancel;
    case win::MB_ABORTRETRYIGNORE:
      return mbAbortRetryIgnore;
    case win::MB_YESNOCANCEL:
      return mbYesNoCancel;
    case win::MB_YESNO:
      return mbYesNo;
    case win::MB_RETRYCANCEL:
      return TMsgDlgButtons{mbRetry, mbCancel};
    default:
      return TMsgDlgButtons{mbOK};
  }
}

TMsgDlgBtn MessageBoxDefault(UINT Flags) {
  // The buttons in the order the box shows them.
  std::vector<TMsgDlgBtn> order;
  switch (Flags & 0x0F) {
    case win::MB_OKCANCEL:
      order = {mbOK, mbCancel};
      break;
    case win::MB_ABORTRETRYIGNORE:
      order = {mbAbort, mbRetry, mbIgnore};
      break;
    case win::MB_YESNOCANCEL:
      order = {mbYes, mbNo, mbCancel};
      break;
    case win::MB_YESNO:
      order = {mbYes, mbNo};
      break;
    case win::MB_RETRYCANCEL:
      order = {mbRetry, mbCancel};
      break;
    default:
      order = {mbOK};
      break;
  }
  std::size_t index = 0;
  if ((Flags & 0xF00) == win::MB_DEFBUTTON2) index = 1;
  if ((Flags & 0xF00) == win::MB_DEFBUTTON3) index = 2;
  return order[index < order.size() ? index : 0];
}

TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons Buttons) {
  if (Buttons.Contains(mbOK)) return mbOK;
  if (Buttons.Contains(mbYes)) return mbYes;
  return mbRetry;
}

struct TOpenBox {
  HWND Wnd = 0;
  TCustomForm* Form = nullptr;
};

// The boxes of our own form now in their modal loops, the innermost last.
std::vector<TOpenBox>& OpenBoxes() {
  static std::vector<TOpenBox> boxes;
  return boxes;
}

bool IsStayOnTop(HWND Wnd) {
  if (Wnd == 0 || !win::IsWindow(Wnd)) return false;
  const HWND root = win::GetAncestor(Wnd, win::GA_ROOT);
  return (win::GetWindowLongPtr(root != 0 ? root : Wnd, win::GWL_EXSTYLE) & win::WS_EX_TOPMOST) != 0;
}

TModalResult ShowOwnForm(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton,
                         const String& Caption, HWND Owner) {
  rtl::Owned<TCustomForm> form(CreateMessageDialog(Msg, DlgType, Buttons, DefaultButton));
  if (!Caption.empty()) form->SetCaption(Caption);
  // An ordinary window stands below every stay-on-top one: a box asked from one (or
  // while one is active) would open hidden behind the window it asks about.
  if (win::WindowSystemInstalled() && (IsStayOnTop(Owner) || IsStayOnTop(win::GetActiveWindow())))
    form->SetFormStyle(fsStayOnTop);
  OpenBoxes().push_back({form->Handle(), form.get()});
  rtl::ScopeExit forget([&form] {
    std::vector<TOpenBox>& boxes = OpenBoxes();
    std::erase_if(boxes, [&form](const TOpenBox& Box) { return Box.Form == form.get(); });
  });
  try {
    return form->ShowModal();
  } catch (const ENoModalAnswer&) {
    // The question is what the program's user needs to see to know what went unanswered.
    throw ENoModalAnswer(u"No one can answer the question \"" + Msg +
                         u"\": the window system shows no dialog and no dialog provider answers it");
  }
}

}  // namespace

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
  return MessageDlg(Msg, DlgType, Buttons, HelpCtx, DefaultButtonOf(Buttons));
}

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                        TMsgDlgBtn DefaultButton) {
  (void)HelpCtx;
  win::TDialogRequest request;
  request.Kind = u"MessageDlg";
  request.Caption = detail::MessageDialogCaption(DlgType);
  request.Text = Msg;
  request.Flags = DialogIconFlag(DlgType) | ButtonBits(Buttons);
  if (std::optional<win::TDialogAnswer> answer = win::AskDialog(request)) return answer->Result;
  return ShowOwnForm(Msg, DlgType, Buttons, DefaultButton, {}, 0);
}

void ShowMessage(const String& Msg) { MessageDlg(Msg, mtCustom, TMsgDlgButtons{mbOK}, 0); }

int ShowMessageBox(HWND Owner, const String& Text, const String& Caption, UINT Flags) {
  win::TDialogRequest request;
  request.Kind = u"MessageBox";
  request.Caption = Caption;
  request.Text = Text;
  request.Flags = Flags;
  request.Owner = Owner;
  if (std::optional<win::TDialogAnswer> answer = win::AskDialog(request)) return answer->Result;
  if (std::optional<win::TDialogAnswer> own = ShowDialogForm(request)) return own->Result;
  return 0;
}

std::optional<win::TDialogAnswer> ShowDialogForm(const win::TDialogRequest& Request) {
  win::TDialogAnswer answer;
  if (Request.Kind == u"MessageBox") {
    // Message box answers (IDOK...) and modal results share their numbers.
    answer.Result = ShowOwnForm(Request.Text, TypeFromIcon(Request.Flags), MessageBoxButtons(Request.Flags),
                                MessageBoxDefault(Request.Flags), Request.Caption, Request.Owner);
    return answer;
  }
  if (Request.Kind == u"MessageDlg") {
    const TMsgDlgButtons buttons = ButtonsFromBits(Request.Flags);
    answer.Result = ShowOwnForm(Request.Text, TypeFromIcon(Request.Flags), buttons, DefaultButtonOf(buttons),
                                Request.Caption, Request.Owner);
    return answer;
  }
  return std::nullopt;
}

std::vector<HWND> OpenMessageBoxes() {
  std::vector<HWND> boxes;
  for (const TOpenBox& box : OpenBoxes()) boxes.push_back(box.Wnd);
  return boxes;
}

bool CloseMessageBox(HWND Box, int Result) {
  for (const TOpenBox& box : OpenBoxes()) {
    if (box.Wnd != Box) continue;
    box.Form->SetModalResult(Result);
    // The loop that waits for the answer may be waiting for a message: one wakes it.
    if (win::IsWindow(Box)) win::PostMessage(Box, win::WM_NULL, 0, 0);
    return true;
  }
  return false;
}

}  // namespace ui
