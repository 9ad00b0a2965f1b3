// Action lists: the actions of a form, their shortcuts and their idle updates.

#include <algorithm>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/actions.h"
#include "platform/ui/forms.h"
#include "platform/win/position.h"
#include "platform/win/window.h"

namespace ui {

// Keeps a list of actions and feeds them two kinds of events: key messages from the owning form
// and idle calls from the application. Construct hooks both up and Unregister undoes them. A key
// message runs through ShortCutHandler to IsShortCut, an idle call through IdleUpdate to
// UpdateActions, and both do nothing unless FState is asNormal. FActions and each action's
// FActionList must agree, so AddAction and RemoveAction change them together, while Notification
// drops pointers to components that are being removed.
TCustomActionList::TCustomActionList(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

void TCustomActionList::Construct() {
  rtl::TComponent::Construct();
  if (auto* Form = dynamic_cast<TCustomForm*>(Owner())) {
    Form->AddShortCutHandler(TShortCutHandler(this, &TCustomActionList::ShortCutHandler));
    FShortCutForm = Form;
    Form->FreeNotification(this);
  }
  if (Application() != nullptr) {
    Application()->AddIdleHandler(TNotifyEvent(this, &TCustomActionList::IdleUpdate));
    FIdleRegistered = true;
  }
}

// Works from the stored form rather than Owner(), because Notification clears that pointer once
// the form goes. Both fields are reset, so a second call does nothing.
void TCustomActionList::Unregister() {
  if (auto* Form = dynamic_cast<TCustomForm*>(FShortCutForm)) {
    Form->RemoveShortCutHandler(TShortCutHandler(this, &TCustomActionList::ShortCutHandler));
    Form->RemoveFreeNotification(this);
  }
  FShortCutForm = nullptr;
  // During the application's own destruction there is no application to leave.
  if (FIdleRegistered && Application() != nullptr)
    Application()->RemoveIdleHandler(TNotifyEvent(this, &TCustomActionList::IdleUpdate));
  FIdleRegistered = false;
}

// Unregistering comes first, so no key or idle call reaches a list being torn down. The loop ends
// only because each freed action leaves FActions.
void TCustomActionList::Destroy() {
  Unregister();
  // An image list freed before by our common owner has not told us it went.
  FImages = nullptr;
  while (!FActions.empty()) rtl::Free(FActions.back());
  rtl::TComponent::Destroy();
}

TContainedAction* TCustomActionList::Actions(int Index) const {
  if (Index < 0 || Index >= ActionCount()) throw rtl::EListError(u"List index out of bounds");
  return FActions[static_cast<std::size_t>(Index)];
}

void TCustomActionList::AddAction(TContainedAction* Action) {
  if (Action == nullptr || Action->FActionList == this) return;
  // An action belongs to one list at a time. Moving it from list A to list B fires A's OnChange
  // first, then B's.
  if (Action->FActionList != nullptr) Action->FActionList->RemoveAction(Action);
  FActions.push_back(Action);
  Action->FActionList = this;
  Action->FreeNotification(this);
  Change();
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
  auto it = std::find(FActions.begin(), FActions.end(), Action);
  // An action that is not listed is ignored without firing OnChange, so Notification can pass in
  // any contained action.
  if (it == FActions.end()) return;
  FActions.erase(it);
  Action->FActionList = nullptr;
  Action->RemoveFreeNotification(this);
  Change();
}

int TCustomActionList::IndexOfAction(const TContainedAction* Action) const {
  auto it = std::find(FActions.begin(), FActions.end(), Action);
  return it == FActions.end() ? -1 : static_cast<int>(it - FActions.begin());
}

void TCustomActionList::SetImages(gfx::TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages != nullptr) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value != nullptr) Value->FreeNotification(this);
  Change();
}

void TCustomActionList::SetState(TActionListState Value) {
  // Setting asSuspendedEnabled twice does not enable the actions again, and going back to asNormal
  // does not restore their earlier enabled states.
  if (FState == Value) return;
  FState = Value;
  if (Value == asSuspendedEnabled)
    for (TContainedAction* Action : std::vector<TContainedAction*>(FActions))
      if (auto* Custom = dynamic_cast<TCustomAction*>(Action)) Custom->SetEnabled(true);
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  // Without a handler, or when the handler leaves Handled alone, the answer is false.
  bool Handled = false;
  if (FOnExecute) FOnExecute(Action, Handled);
  return Handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool Handled = false;
  if (FOnUpdate) FOnUpdate(Action, Handled);
  return Handled;
}

bool TCustomActionList::IsShortCut(TMessage& Message) {
  if (FState != asNormal) return false;
  if (Message.Msg != win::WM_KEYDOWN && Message.Msg != win::WM_SYSKEYDOWN) return false;
  const TShortCut Key = ShortCut(static_cast<Word>(Message.WParam), KeyDataToShiftState(Message.LParam));
  // An action without a shortcut holds scNone, so such a key would otherwise match it.
  if (Key == scNone) return false;
  const std::vector<TContainedAction*> Snapshot = FActions;
  for (TContainedAction* Action : Snapshot) {
    if (std::find(FActions.begin(), FActions.end(), Action) == FActions.end()) continue;
    auto* Custom = dynamic_cast<TCustomAction*>(Action);
    if (Custom == nullptr) continue;
    const auto& Secondary = Custom->SecondaryShortCuts();
    // The first match in list order decides, even if it answers false: when actions 0 and 2 share
    // a key, action 2 is never tried.
    if (Custom->ShortCut() == Key || std::find(Secondary.begin(), Secondary.end(), Key) != Secondary.end())
      return Custom->HandleShortCut();
  }
  return false;
}

void TCustomActionList::UpdateActions() {
  if (FState != asNormal || ComponentState().Contains(rtl::csDestroying)) return;
  // A list whose owner is not a form skips this visibility check and always updates.
  if (auto* Form = dynamic_cast<TCustomForm*>(Owner())) {
    if (!Form->HandleAllocated() || !win::IsWindowVisible(Form->Handle()) || !win::IsWindowEnabled(Form->Handle()))
      return;
  }
  // A handler may free actions (or the list's owner may go): each action only while
  // it is still listed.
  const std::vector<TContainedAction*> Snapshot = FActions;
  for (TContainedAction* Action : Snapshot)
    if (std::find(FActions.begin(), FActions.end(), Action) != FActions.end()) Action->Update();
}

void TCustomActionList::IdleUpdate(TObject* Sender) {
  (void)Sender;
  UpdateActions();
}

bool TCustomActionList::ShortCutHandler(TMessage& Message) { return IsShortCut(Message); }

void TCustomActionList::Change() {
  if (FOnChange) FOnChange(this);
}

void TCustomActionList::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  // Cleared directly rather than through SetImages, so OnChange does not fire and the departing
  // image list is not called.
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FShortCutForm) FShortCutForm = nullptr;
  if (auto* Action = dynamic_cast<TContainedAction*>(AComponent)) RemoveAction(Action);
}

}  // namespace ui
