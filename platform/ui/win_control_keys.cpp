// The key pipeline. Before a key message is dispatched the loop gives it to the focused
// control as CN_* (IsKeyMsg): keys the control does not want (Tab, arrows, Enter, Esc,
// as WantedKeys through WM_GETDLGCODE and CM_WANTSPECIALKEY say) go up as CM_CHILDKEY to
// the parents and then as CM_DIALOGKEY to the form, and are used up there when someone
// takes them.
// Dispatched, WM_KEYDOWN / WM_CHAR / WM_KEYUP go to a KeyPreview form first, then to
// KeyDown / KeyPress / KeyUp (OnKeyDown...), and reach the default handling only when
// the key was not zeroed.

#include "platform/ui/control_internal.h"
#include "platform/ui/forms.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace ui {

namespace {

// The control CM_DIALOGKEY and CM_DIALOGCHAR go to: the form, or the top control when
// there is no form.
TControl* DialogTarget(TWinControl* Control) {
  if (TCustomForm* form = GetParentForm(Control); form != nullptr) return form;
  return detail::TopControl(Control);
}

// A KeyPreview form hears a key before the control: the form's own parent form first,
// then the control's form. Answers whether one of them used the key up.
template <class TPreview>
bool PreviewedByForms(TWinControl* Control, TPreview preview) {
  TCustomForm* form = GetParentForm(Control, false);
  if (form == nullptr || form == Control) return false;
  TCustomForm* formParent = GetParentForm(form);
  if (formParent != nullptr && formParent != form && formParent->KeyPreview() && preview(formParent)) return true;
  return form->KeyPreview() && preview(form);
}

}  // namespace

bool IsKeyMsg(win::MSG& Msg) {
  if (Msg.message < win::WM_KEYFIRST || Msg.message > win::WM_KEYLAST) return false;
  HWND wnd = win::GetCapture();
  if (wnd == 0) {
    // The nearest window that is a control's: others do not know the CN_* messages.
    wnd = Msg.hwnd;
    while (wnd != 0 && FindControl(wnd) == nullptr) wnd = win::GetParent(wnd);
    if (wnd == 0) return false;
  } else if (FindControl(wnd) == nullptr) {
    return false;
  }
  return win::SendMessage(wnd, win::CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

// --- CN_*: before dispatch.

void TWinControl::CNKeyDown(TMessage& Message) {
  Message.Result = 1;
  const Word key = static_cast<Word>(Message.WParam);
  if (Perform(win::CM_CHILDKEY, key, reinterpret_cast<LPARAM>(this)) != 0) return;
  LRESULT mask = 0;
  switch (key) {
    case win::VK_TAB:
      mask = win::DLGC_WANTTAB;
      break;
    case win::VK_LEFT:
    case win::VK_RIGHT:
    case win::VK_UP:
    case win::VK_DOWN:
      mask = win::DLGC_WANTARROWS;
      break;
    case win::VK_RETURN:
    case win::VK_ESCAPE:
    case win::VK_CANCEL:
      mask = win::DLGC_WANTALLKEYS;
      break;
    default:
      break;
  }
  if (mask != 0 && Perform(win::CM_WANTSPECIALKEY, key, Message.LParam) == 0 &&
      (Perform(win::WM_GETDLGCODE, 0, 0) & mask) == 0) {
    if (TControl* target = DialogTarget(this);
        target != nullptr && target->Perform(win::CM_DIALOGKEY, key, Message.LParam) != 0)
      return;
  }
  Message.Result = 0;
}

void TWinControl::CNKeyUp(TMessage& Message) { Message.Result = 0; }

void TWinControl::CNChar(TMessage& Message) {
  Message.Result = 1;
  if ((Perform(win::WM_GETDLGCODE, 0, 0) & win::DLGC_WANTCHARS) == 0) {
    if (TControl* target = DialogTarget(this);
        target != nullptr && target->Perform(win::CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
      return;
  }
  Message.Result = 0;
}

void TWinControl::CNSysKeyDown(TMessage& Message) {
  Message.Result = 1;
  const Word key = static_cast<Word>(Message.WParam);
  if (Perform(win::CM_CHILDKEY, key, reinterpret_cast<LPARAM>(this)) != 0) return;
  if (TControl* target = DialogTarget(this);
      target != nullptr && target->Perform(win::CM_DIALOGKEY, key, Message.LParam) != 0)
    return;
  Message.Result = 0;
}

void TWinControl::CNSysChar(TMessage& Message) {
  Message.Result = 1;
  if (Message.WParam != win::VK_SPACE) {
    if (TControl* target = DialogTarget(this);
        target != nullptr && target->Perform(win::CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
      return;
  }
  Message.Result = 0;
}

void TWinControl::CMChildKey(TMessage& Message) {
  if (FParent != nullptr) Message.Result = FParent->Perform(win::CM_CHILDKEY, Message.WParam, Message.LParam);
}

bool TWinControl::DialogChar(char16_t CharCode) { return Perform(win::CM_DIALOGCHAR, CharCode, 0) != 0; }

// --- Dispatched key messages.

bool TWinControl::DoKeyDown(TMessage& Message) {
  if (PreviewedByForms(this, [&](TCustomForm* form) { return form->DoKeyDown(Message); })) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    Word key = static_cast<Word>(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  if (PreviewedByForms(this, [&](TCustomForm* form) { return form->DoKeyUp(Message); })) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    Word key = static_cast<Word>(Message.WParam);
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  if (PreviewedByForms(this, [&](TCustomForm* form) { return form->DoKeyPress(Message); })) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    char16_t ch = static_cast<char16_t>(Message.WParam);
    KeyPress(ch);
    Message.WParam = ch;
    if (ch == 0) return true;
  }
  return false;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char16_t& Key) {
  if (FOnKeyPress) FOnKeyPress(this, Key);
}

LRESULT TWinControl::WantedKeys() {
  TMessage message{win::WM_GETDLGCODE, 0, 0, 0};
  DefaultHandler(message);
  return message.Result;
}

void TWinControl::KeyMessage(TMessage& Message) {
  bool used = false;
  switch (Message.Msg) {
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
      used = DoKeyDown(Message);
      break;
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP:
      used = DoKeyUp(Message);
      break;
    case win::WM_CHAR:
      used = DoKeyPress(Message);
      break;
    default:
      break;
  }
  if (!used) DefaultHandler(Message);
}

}  // namespace ui
