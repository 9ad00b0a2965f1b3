// Actions: executing and updating through the list, the action's own handlers and the
// controls of the active form, and the properties a custom action hands to its clients.

#include <algorithm>
#include <vector>

#include "platform/ui/actions.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"

namespace ui {

namespace {

// Asks the controls of a form to execute (or update) an action aimed at them: the
// active control first, then the form, then every visible control, first that takes it.
bool ControlTakes(TControl* Control, TBasicAction* Action, bool Execute) {
  if (Control == nullptr) return false;
  return Execute ? Control->ExecuteAction(Action) : Control->UpdateAction(Action);
}

// Depth first in control order: a control is asked before its children, and a hidden container
// hides its whole subtree from the search.
bool TraverseClients(TWinControl* Container, TBasicAction* Action, bool Execute) {
  for (int i = 0; i < Container->ControlCount(); ++i) {
    TControl* Control = Container->Controls(i);
    if (!Control->Visible()) continue;
    if (ControlTakes(Control, Action, Execute)) return true;
    if (auto* Inner = dynamic_cast<TWinControl*>(Control); Inner != nullptr && TraverseClients(Inner, Action, Execute))
      return true;
  }
  return false;
}

bool FormTakes(TCustomForm* Form, TBasicAction* Action, bool Execute) {
  // A hidden or dying form is passed over, so an action is not offered to controls that are being
  // torn down.
  if (Form == nullptr || !Form->Showing() || Form->ComponentState().Contains(rtl::csDestroying)) return false;
  return ControlTakes(Form->ActiveControl(), Action, Execute) || ControlTakes(Form, Action, Execute) ||
         TraverseClients(Form, Action, Execute);
}

// The active form, then the main form.
bool TargetsTake(TBasicAction* Action, bool Execute) {
  TCustomForm* Active = Screen() != nullptr ? Screen()->ActiveCustomForm() : nullptr;
  if (FormTakes(Active, Action, Execute)) return true;
  TCustomForm* Main = Application() != nullptr ? Application()->MainForm() : nullptr;
  // The comparison keeps a form that is both active and main from being asked twice.
  return Main != Active && FormTakes(Main, Action, Execute);
}

}  // namespace

// --- TBasicAction.

TBasicAction::TBasicAction(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

// Each pass of the loop shortens FClients, because UnRegisterChanges erases the link it is given;
// it also clears that link's FAction, so a link that outlives the action holds no dangling
// pointer.
void TBasicAction::Destroy() {
  // The clients stay with a link that has no action: their clicks go back to their own
  // handlers.
  while (!FClients.empty()) UnRegisterChanges(FClients.back());
  rtl::TComponent::Destroy();
}

bool TBasicAction::Execute() {
  if (!FOnExecute) return false;
  FOnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!FOnUpdate) return false;
  FOnUpdate(this);
  return true;
}

bool TBasicAction::HandlesTarget(TObject* Target) {
  (void)Target;
  return false;
}

void TBasicAction::ExecuteTarget(TObject* Target) { (void)Target; }

void TBasicAction::UpdateTarget(TObject* Target) { (void)Target; }

// The free notification pairs with Notification, which clears FActionComponent when the component
// goes away first. The old component is unsubscribed before the new one is stored.
void TBasicAction::SetActionComponent(rtl::TComponent* Value) {
  if (FActionComponent == Value) return;
  if (FActionComponent != nullptr) FActionComponent->RemoveFreeNotification(this);
  FActionComponent = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TBasicAction::SetOnExecute(TNotifyEvent Value) {
  if (FOnExecute == Value) return;
  // The links hear of the new handler while FOnExecute still holds the old one, because they
  // compare the client's OnClick with it to decide whether to follow. The loop runs over a copy
  // and checks the live list, as a link may leave meanwhile.
  const std::vector<TBasicActionLink*> Links = FClients;
  for (TBasicActionLink* Link : Links)
    if (std::find(FClients.begin(), FClients.end(), Link) != FClients.end()) Link->SetOnExecute(Value);
  FOnExecute = std::move(Value);
  Change();
}

void TBasicAction::SetOnUpdate(TNotifyEvent Value) {
  if (FOnUpdate == Value) return;
  FOnUpdate = std::move(Value);
  Change();
}

// A link belongs to one action at a time: it is taken from its former action first, and
// registering it twice adds no second entry.
void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
  if (Value == nullptr) return;
  if (Value->FAction != nullptr && Value->FAction != this) Value->FAction->UnRegisterChanges(Value);
  Value->FAction = this;
  if (std::find(FClients.begin(), FClients.end(), Value) == FClients.end()) FClients.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
  auto it = std::find(FClients.begin(), FClients.end(), Value);
  if (it == FClients.end()) return;
  FClients.erase(it);
  Value->FAction = nullptr;
}

void TBasicAction::Change() {
  if (FOnChange) FOnChange(this);
}

void TBasicAction::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FActionComponent) FActionComponent = nullptr;
}

// --- TContainedAction.

void TContainedAction::Destroy() {
  if (FActionList != nullptr) FActionList->RemoveAction(this);
  TBasicAction::Destroy();
}

// The stages run in order and the first that returns true ends the search: the list, the action's
// own OnExecute, then the controls of the active and main forms. A list whose state is not
// asNormal stops all of them.
bool TContainedAction::Execute() {
  if (FActionList != nullptr && FActionList->State() != asNormal) return false;
  if (FActionList != nullptr && FActionList->ExecuteAction(this)) return true;
  if (TBasicAction::Execute()) return true;
  return TargetsTake(this, true);
}

bool TContainedAction::Update() {
  if (FActionList != nullptr && FActionList->State() != asNormal) return false;
  if (FActionList != nullptr && FActionList->UpdateAction(this)) return true;
  if (TBasicAction::Update()) return true;
  return TargetsTake(this, false);
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
  if (FActionList == Value) return;
  if (FActionList != nullptr) FActionList->RemoveAction(this);
  if (Value != nullptr) Value->AddAction(this);
}

void TContainedAction::SetCategory(const String& Value) {
  if (FCategory == Value) return;
  FCategory = Value;
  Change();
}

int TContainedAction::Index() const { return FActionList != nullptr ? FActionList->IndexOfAction(this) : -1; }

void TContainedAction::SetIndex(int Value) {
  if (FActionList == nullptr) return;
  std::vector<TContainedAction*>& List = FActionList->FActions;
  const int Current = Index();
  if (Current < 0 || List.empty()) return;
  // With four actions, moving the first to 2 erases it, leaving three, and inserts it at 2, so it
  // ends third with the last one behind it. A value of 9 is clamped to 3, which is the end after
  // the erase.
  Value = std::clamp(Value, 0, static_cast<int>(List.size()) - 1);
  if (Value == Current) return;
  List.erase(List.begin() + Current);
  List.insert(List.begin() + Value, this);
}

// --- TCustomAction.

namespace {

template <class F>
void ForEachActionLink(const std::vector<TBasicActionLink*>& Clients, F&& Apply) {
  // A copy: a client may drop its link while it takes the new value.
  const std::vector<TBasicActionLink*> Links = Clients;
  for (TBasicActionLink* Link : Links) {
    // Clients is the live list, so a link that was dropped during the loop is found missing and is
    // not dereferenced.
    if (std::find(Clients.begin(), Clients.end(), Link) == Clients.end()) continue;
    if (auto* ActionLink = dynamic_cast<TActionLink*>(Link)) Apply(ActionLink);
  }
}

}  // namespace

// Update comes first, so an OnUpdate handler can still enable or disable the action before
// FEnabled is tested. Auto-check then changes FChecked before the execute handlers run: an
// ungrouped action toggles, while a checked action in group 2 stays checked when it is executed
// again.
bool TCustomAction::Execute() {
  if (Suspended()) return false;
  Update();
  if (FEnabled && FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
  return FEnabled && TContainedAction::Execute();
}

bool TCustomAction::HandleShortCut() { return Execute(); }

bool TCustomAction::Suspended() const { return ActionList() != nullptr && ActionList()->State() == asSuspended; }

// The setters below share this order: links first, then the field, then Change. A link compares
// its client with the action's old caption: when "Open" becomes "Save", a control that shows
// "Open" follows and one that shows "Browse" keeps its text.
void TCustomAction::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  ForEachActionLink(FClients, [&](TActionLink* L) { L->SetCaption(Value); });
  FCaption = Value;
  Change();
}

void TCustomAction::SetChecked(bool Value) {
  if (FChecked == Value) return;
  ForEachActionLink(FClients, [&](TActionLink* L) { L->SetChecked(Value); });
  FChecked = Value;
  // Checking one member unchecks the others of its group in the same list. Their calls pass false
  // and so start no such loop; FCheckingGroup stops this action from starting a second one if it
  // is checked again meanwhile.
  if (Value && FGroupIndex > 0 && ActionList() != nullptr && !FCheckingGroup) {
    FCheckingGroup = true;
    const TCustomActionList* List = ActionList();
    for (int i = 0; i < List->ActionCount(); ++i) {
      auto* Other = dynamic_cast<TCustomAction*>(List->Actions(i));
      if (Other != nullptr && Other != this && Other->FGroupIndex == FGroupIndex) Other->SetChecked(false);
    }
    FCheckingGroup = false;
  }
  Change();
}

void TCustomAction::SetEnabled(bool Value) {
  // In this state a request to disable becomes true, so an enabled action stays as it is and its
  // links hear nothing.
  if (ActionList() != nullptr && ActionList()->State() == asSuspendedEnabled) Value = true;
  if (FEnabled == Value) return;
  ForEachActionLink(FClients, [&](TActionLink* L) { L->SetEnabled(Value); });
  FEnabled = Value;
  Change();
}

void TCustomAction::SetVisible(bool Value) {
  if (FVisible == Value) return;
  ForEachActionLink(FClients, [&](TActionLink* L) { L->SetVisible(Value); });
  FVisible = Value;
  Change();
}

void TCustomAction::SetHint(const String& Value) {
  if (FHint == Value) return;
  ForEachActionLink(FClients, [&](TActionLink* L) { L->SetHint(Value); });
  FHint = Value;
  Change();
}

void TCustomAction::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  ForEachActionLink(FClients, [&](TActionLink* L) { L->SetImageIndex(Value); });
  FImageIndex = Value;
  Change();
}

void TCustomAction::SetShortCut(TShortCut Value) {
  if (FShortCut == Value) return;
  ForEachActionLink(FClients, [&](TActionLink* L) { L->SetShortCut(Value); });
  FShortCut = Value;
  Change();
}

void TCustomAction::SetHelpContext(int Value) {
  if (FHelpContext == Value) return;
  ForEachActionLink(FClients, [&](TActionLink* L) { L->SetHelpContext(Value); });
  FHelpContext = Value;
  Change();
}

void TCustomAction::SetGroupIndex(int Value) {
  if (FGroupIndex == Value) return;
  ForEachActionLink(FClients, [&](TActionLink* L) { L->SetGroupIndex(Value); });
  FGroupIndex = Value;
  Change();
}

// The flag takes effect at the next Execute; FChecked stays as it is.
void TCustomAction::SetAutoCheck(bool Value) {
  if (FAutoCheck == Value) return;
  ForEachActionLink(FClients, [&](TActionLink* L) { L->SetAutoCheck(Value); });
  FAutoCheck = Value;
  Change();
}

}  // namespace ui
