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
    win::LONG_PTR Style = win::GetWindowLongPtr(FHandle, win::GWL_STYLE);
    Style = Value ? (Style | win::WS_TABSTOP) : (Style & ~static_cast<win::LONG_PTR>(win::WS_TABSTOP));
    win::SetWindowLongPtr(FHandle, win::GWL_STYLE, Style);
  }
  Perform(win::CM_TABSTOPCHANGED, 0, 0);
}

int TWinControl::TabOrder() const {
  if (FParent == nullptr) return -1;
  const auto& List = FParent->FTabList;
  auto It = std::find(List.begin(), List.end(), this);
  return It == List.end() ? -1 : static_cast<int>(It - List.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (FParent == nullptr) return;
  auto& List = FParent->FTabList;
  auto It = std::find(List.begin(), List.end(), this);
  if (It == List.end()) return;
  List.erase(It);
  // Out of range goes to the end, as the last in the order.
  if (Value < 0 || Value > static_cast<int>(List.size())) Value = static_cast<int>(List.size());
  List.insert(List.begin() + Value, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* Control : FTabList) {
    List.push_back(Control);
    Control->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> List;
  GetTabOrderList(List);
  if (List.empty()) return nullptr;
  const int Count = static_cast<int>(List.size());
  auto Found = std::find(List.begin(), List.end(), CurControl);
  int StartIndex = Found == List.end() ? -1 : static_cast<int>(Found - List.begin());
  if (StartIndex == -1) StartIndex = GoForward ? Count - 1 : 0;
  int I = StartIndex;
  do {
    if (GoForward) {
      ++I;
      if (I == Count) I = 0;
    } else {
      if (I == 0) I = Count;
      --I;
    }
    TWinControl* Candidate = List[static_cast<size_t>(I)];
    if (Candidate->CanFocus() && (!CheckTabStop || Candidate->TabStop()) &&
        (!CheckParent || Candidate->FParent == this))
      return Candidate;
  } while (I != StartIndex);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  TWinControl* Next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
  if (Next != nullptr) Next->SetFocus();
}

bool TWinControl::CanFocus() {
  TCustomForm* Form = GetParentForm(this);
  TControl* Control = this;
  while (Control != nullptr && Control != Form) {
    if (!Control->Visible() || !Control->Enabled()) return false;
    if (Control->Parent() == nullptr) {
      // Without a form, the top control must have a place to show: a window of its own
      // or a foreign parent window.
      auto* Top = dynamic_cast<TWinControl*>(Control);
      return Form == nullptr && Top != nullptr && (Top->FHandle != 0 || Top->FParentWindow != 0);
    }
    Control = Control->Parent();
  }
  return Form != nullptr;
}

bool TWinControl::Focused() { return FHandle != 0 && win::GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  if (TCustomForm* Form = GetParentForm(this); Form != nullptr && Form != this) {
    Form->FocusControl(this);
    return;
  }
  if (!CanFocus()) throw rtl::EInvalidOperation(u"Cannot focus a disabled or invisible window");
  win::SetFocus(Handle());
}

bool ContainsFocus(TWinControl* Control) {
  if (Control == nullptr || !Control->HandleAllocated()) return false;
  const HWND Focus = win::GetFocus();
  return Focus != 0 && (Focus == Control->Handle() || win::IsChild(Control->Handle(), Focus));
}

// --- CM_ENTER / CM_EXIT.

namespace {

// Controls outside a form hear CM_EXIT and CM_ENTER from their own focus changes (a
// form does this in SetFocusedControl): CM_EXIT up from the control that lost the focus
// to the common parent, then CM_ENTER down to the one that got it.
void ExitChain(TWinControl* From, TWinControl* Stop) {
  for (TWinControl* C = From; C != nullptr && C != Stop; C = C->Parent()) C->Perform(win::CM_EXIT, 0, 0);
}

void EnterChain(TWinControl* To, TWinControl* Stop) {
  std::vector<TWinControl*> Chain;
  for (TWinControl* C = To; C != nullptr && C != Stop; C = C->Parent()) Chain.push_back(C);
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) (*It)->Perform(win::CM_ENTER, 0, 0);
}

TWinControl* CommonParent(TWinControl* A, TWinControl* B) {
  for (TWinControl* P = A; P != nullptr; P = P->Parent())
    if (P->ContainsControl(B)) return P;
  return nullptr;
}

}  // namespace

void TWinControl::WMSetFocus(TMessage& Message) {
  DefaultHandler(Message);
  if (GetParentForm(this) != nullptr) return;
  TWinControl* Old = FindControl(static_cast<HWND>(Message.WParam));
  if (Old != nullptr && GetParentForm(Old) == nullptr && detail::TopControl(Old) == detail::TopControl(this)) {
    TWinControl* Common = CommonParent(Old, this);
    ExitChain(Old, Common);
    EnterChain(this, Common);
  } else {
    EnterChain(this, nullptr);
  }
}

void TWinControl::WMKillFocus(TMessage& Message) {
  DefaultHandler(Message);
  if (GetParentForm(this) != nullptr) return;
  TWinControl* New = FindControl(static_cast<HWND>(Message.WParam));
  // Within the same tree the new control's WM_SETFOCUS does the whole change.
  if (New != nullptr && GetParentForm(New) == nullptr && detail::TopControl(New) == detail::TopControl(this)) return;
  ExitChain(this, nullptr);
}

void TWinControl::DoEnter() {
  if (FOnEnter) FOnEnter(this);
}

void TWinControl::DoExit() {
  if (FOnExit) FOnExit(this);
}

}  // namespace ui
