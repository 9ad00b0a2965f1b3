// Focus and tab order: TabStop and TabOrder, the tab order list, finding and selecting
// the next control, CanFocus / Focused / SetFocus (through the form when there is one),
// and CM_ENTER / CM_EXIT (OnEnter / OnExit) as the focus moves.

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/forms.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace ui {

void TWinControl::SetTabStop(bool Value) {
  if (FTabStop == Value) return;
  FTabStop = Value;
  if (FHandle != 0) {
    win::LONG_PTR style = win::GetWindowLongPtr(FHandle, win::GWL_STYLE);
    style = Value ? (style | win::WS_TABSTOP) : (style & ~static_cast<win::LONG_PTR>(win::WS_TABSTOP));
    win::SetWindowLongPtr(FHandle, win::GWL_STYLE, style);
  }
  Perform(win::CM_TABSTOPCHANGED, 0, 0);
}

int TWinControl::TabOrder() const {
  if (FParent == nullptr) return -1;
  const auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (FParent == nullptr) return;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Out of range goes to the end, as the last in the order.
  if (Value < 0 || Value > static_cast<int>(list.size())) Value = static_cast<int>(list.size());
  list.insert(list.begin() + Value, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* control : FTabList) {
    List.push_back(control);
    control->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int count = static_cast<int>(list.size());
  auto found = std::find(list.begin(), list.end(), CurControl);
  int startIndex = found == list.end() ? -1 : static_cast<int>(found - list.begin());
  if (startIndex == -1) startIndex = GoForward ? count - 1 : 0;
  int i = startIndex;
  do {
    if (GoForward) {
      ++i;
      if (i == count) i = 0;
    } else {
      if (i == 0) i = count;
      --i;
    }
    TWinControl* candidate = list[static_cast<size_t>(i)];
    if (candidate->CanFocus() && (!CheckTabStop || candidate->TabStop()) &&
        (!CheckParent || candidate->FParent == this))
      return candidate;
  } while (i != startIndex);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
  if (next != nullptr) next->SetFocus();
}

bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm(this);
  // A control on a hidden or disabled form, or such a form itself, cannot take the focus:
  // SetFocus would raise.
  if (form != nullptr && !(form->Visible() && form->Enabled())) return false;
  TControl* control = this;
  while (control != nullptr && control != form) {
    if (!control->Visible() || !control->Enabled()) return false;
    if (control->Parent() == nullptr) {
      // Without a form, the top control must have a place to show: a window of its own
      // or a foreign parent window.
      auto* top = dynamic_cast<TWinControl*>(control);
      return form == nullptr && top != nullptr && (top->FHandle != 0 || top->FParentWindow != 0);
    }
    control = control->Parent();
  }
  return form != nullptr;
}

bool TWinControl::Focused() { return FHandle != 0 && win::GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this); form != nullptr && form != this) {
    form->FocusControl(this);
    return;
  }
  if (!CanFocus()) throw rtl::EInvalidOperation(u"Cannot focus a disabled or invisible window");
  win::SetFocus(Handle());
}

bool ContainsFocus(TWinControl* Control) {
  if (Control == nullptr || !Control->HandleAllocated()) return false;
  const HWND focus = win::GetFocus();
  return focus != 0 && (focus == Control->Handle() || win::IsChild(Control->Handle(), focus));
}

// --- CM_ENTER / CM_EXIT.

namespace {

// Controls outside a form hear CM_EXIT and CM_ENTER from their own focus changes (a
// form does this in SetFocusedControl): CM_EXIT up from the control that lost the focus
// to the common parent, then CM_ENTER down to the one that got it.
void ExitChain(TWinControl* From, TWinControl* Stop) {
  for (TWinControl* c = From; c != nullptr && c != Stop; c = c->Parent()) c->Perform(win::CM_EXIT, 0, 0);
}

void EnterChain(TWinControl* To, TWinControl* Stop) {
  std::vector<TWinControl*> chain;
  for (TWinControl* c = To; c != nullptr && c != Stop; c = c->Parent()) chain.push_back(c);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Perform(win::CM_ENTER, 0, 0);
}

TWinControl* CommonParent(TWinControl* A, TWinControl* B) {
  for (TWinControl* p = A; p != nullptr; p = p->Parent())
    if (p->ContainsControl(B)) return p;
  return nullptr;
}

}  // namespace

void TWinControl::WMSetFocus(TMessage& Message) {
  DefaultHandler(Message);
  if (GetParentForm(this) == nullptr) {
    TWinControl* old = FindControl(static_cast<HWND>(Message.WParam));
    if (old != nullptr && GetParentForm(old) == nullptr && detail::TopControl(old) == detail::TopControl(this)) {
      TWinControl* common = CommonParent(old, this);
      ExitChain(old, common);
      EnterChain(this, common);
    } else {
      EnterChain(this, nullptr);
    }
  }
  WindowFocusChanged(true, static_cast<HWND>(Message.WParam));
}

void TWinControl::WMKillFocus(TMessage& Message) {
  DefaultHandler(Message);
  if (GetParentForm(this) == nullptr) {
    TWinControl* next = FindControl(static_cast<HWND>(Message.WParam));
    // Within the same tree the new control's WM_SETFOCUS does the whole change.
    if (next == nullptr || GetParentForm(next) != nullptr || detail::TopControl(next) != detail::TopControl(this))
      ExitChain(this, nullptr);
  }
  WindowFocusChanged(false, static_cast<HWND>(Message.WParam));
}

void TWinControl::WindowFocusChanged(bool, HWND) {}

void TWinControl::DoEnter() {
  if (FOnEnter) FOnEnter(this);
}

void TWinControl::DoExit() {
  if (FOnExit) FOnExit(this);
}

}  // namespace ui
