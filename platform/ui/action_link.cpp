// Action links: how controls and menu items follow their actions, and the hooks that let
// the control core make and use control links without knowing the actions.

#include "platform/rtl/scope.h"
#include "platform/ui/actions.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"

namespace ui {

// --- TBasicActionLink.

void TBasicActionLink::Destroy() {
  // UnRegisterChanges takes this link out of the action's list, so later property changes do not
  // reach a freed link.
  if (FAction != nullptr) FAction->UnRegisterChanges(this);
  TObject::Destroy();
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (FAction == Value) return;
  // This clears FAction, which is the final state when Value is null; otherwise RegisterChanges
  // points it at the new action.
  if (FAction != nullptr) FAction->UnRegisterChanges(this);
  if (Value != nullptr) Value->RegisterChanges(this);
}

bool TBasicActionLink::Execute(rtl::TComponent* AComponent) {
  if (FAction == nullptr) return false;
  FAction->SetActionComponent(AComponent);
  bool Result = false;
  {
    // The component is cleared even when Execute throws. FAction is tested again because a handler
    // may have destroyed the action or unlinked it, which sets FAction to null.
    rtl::ScopeExit restore([&] { if (FAction != nullptr) FAction->SetActionComponent(nullptr); });
    Result = FAction->Execute();
  }
  return Result;
}

bool TBasicActionLink::Update() { return FAction != nullptr && FAction->Update(); }

bool TBasicActionLink::IsOnExecuteLinked() { return true; }

void TBasicActionLink::SetOnExecute(const TNotifyEvent& Value) { (void)Value; }

void TBasicActionLink::Change() {
  if (FOnChange) FOnChange(this);
}

// --- TActionLink.

TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }

// CustomAction is null both without an action and for one that is not a TCustomAction. The
// overrides in the client links test this first, so the CustomAction() after their && is not null.
bool TActionLink::IsAutoCheckLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCaptionLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsGroupIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHelpContextLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() { return CustomAction() != nullptr; }

// --- TControlActionLink: a property is linked while the control still shows the
// action's (old) value, so a value the program gave the control itself stays.

bool TControlActionLink::IsCaptionLinked() {
  return TActionLink::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
}

// Two flags agree easily, so a link can come back. Say the action is enabled and the program
// disabled the control: disabling the action leaves the control alone, but now both are false, and
// enabling the action again enables the control too.
bool TControlActionLink::IsEnabledLinked() {
  return TActionLink::IsEnabledLinked() && FClient->Enabled() == CustomAction()->Enabled();
}

bool TControlActionLink::IsHintLinked() {
  return TActionLink::IsHintLinked() && FClient->Hint() == CustomAction()->Hint();
}

bool TControlActionLink::IsVisibleLinked() {
  return TActionLink::IsVisibleLinked() && FClient->Visible() == CustomAction()->Visible();
}

bool TControlActionLink::IsOnExecuteLinked() {
  // The FAction test is needed because TBasicActionLink answers true even without an action.
  // OnExecute still returns the old handler here when the call comes from
  // TBasicAction::SetOnExecute.
  return TActionLink::IsOnExecuteLinked() && FAction != nullptr && FClient->OnClick() == FAction->OnExecute();
}

void TControlActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}

void TControlActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}

void TControlActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}

void TControlActionLink::SetOnExecute(const TNotifyEvent& Value) {
  if (IsOnExecuteLinked()) FClient->SetOnClick(Value);
}

// Copies five properties from the action. With CheckDefaults set, a property is copied only while
// the control still holds its default: empty caption or hint, enabled, visible, no click handler.
// An enabled control captioned "Go", given a disabled action captioned "Run", keeps "Go" but
// becomes disabled.
void ApplyActionToControl(TControl* Control, TBasicAction* Action, bool CheckDefaults) {
  auto* Custom = dynamic_cast<TCustomAction*>(Action);
  if (Control == nullptr || Custom == nullptr) return;
  if (!CheckDefaults || Control->Caption().empty()) Control->SetCaption(Custom->Caption());
  if (!CheckDefaults || Control->Enabled()) Control->SetEnabled(Custom->Enabled());
  if (!CheckDefaults || Control->Hint().empty()) Control->SetHint(Custom->Hint());
  if (!CheckDefaults || Control->Visible()) Control->SetVisible(Custom->Visible());
  if (!CheckDefaults || !Control->OnClick()) Control->SetOnClick(Custom->OnExecute());
}

namespace {

// The links of the controls that show a checked state. Each follows the action's Checked
// (and where the control has one, its group) while the control still shows the action's
// old value; the action asks before it stores the new one, so the new value is the one
// handed in.

// Check boxes and radio buttons: Checked, set without the click a user's change fires.
class TButtonActionLink : public TControlActionLink {
 public:
  explicit TButtonActionLink(TButtonControl* AClient) : TControlActionLink(AClient) {}

  bool IsCheckedLinked() override {
    return TControlActionLink::IsCheckedLinked() && ClientChecked() == CustomAction()->Checked();
  }

  void SetChecked(bool Value) override {
    if (!IsCheckedLinked()) return;
    auto* Button = static_cast<TButtonControl*>(FClient);
    // The former setting is saved rather than assumed false, so clicks a caller had already
    // disabled stay disabled afterwards.
    const bool Saved = Button->ClicksDisabled();
    Button->SetClicksDisabled(true);
    rtl::ScopeExit restore([&] { Button->SetClicksDisabled(Saved); });
    if (auto* Check = dynamic_cast<TCustomCheckBox*>(Button))
      Check->SetChecked(Value);
    else if (auto* Radio = dynamic_cast<TRadioButton*>(Button))
      Radio->SetChecked(Value);
  }

 private:
  bool ClientChecked() const {
    if (auto* Check = dynamic_cast<TCustomCheckBox*>(FClient)) return Check->Checked();
    if (auto* Radio = dynamic_cast<TRadioButton*>(FClient)) return Radio->Checked();
    return false;
  }
};

// Speed buttons: Checked is Down, and the group follows the action's.
class TSpeedButtonActionLink : public TControlActionLink {
 public:
  explicit TSpeedButtonActionLink(TSpeedButton* AClient) : TControlActionLink(AClient) {}

  bool IsCheckedLinked() override {
    return TControlActionLink::IsCheckedLinked() && Button()->Down() == CustomAction()->Checked();
  }
  bool IsGroupIndexLinked() override {
    return TControlActionLink::IsGroupIndexLinked() && Button()->GroupIndex() == CustomAction()->GroupIndex();
  }

  void SetChecked(bool Value) override {
    if (!IsCheckedLinked()) return;
    // The action may bring a down button of a group up, which a user's click may not.
    TSpeedButton* B = Button();
    const bool Saved = B->AllowAllUp();
    // AllowAllUp has to be on while SetDown runs, and the button's own setting is put back right
    // after.
    B->SetAllowAllUp(true);
    B->SetDown(Value);
    B->SetAllowAllUp(Saved);
  }
  void SetGroupIndex(int Value) override {
    if (IsGroupIndexLinked()) Button()->SetGroupIndex(Value);
  }

 private:
  // The cast needs no check because the constructor accepts only a TSpeedButton.
  TSpeedButton* Button() const { return static_cast<TSpeedButton*>(FClient); }
};

// Tool buttons: Checked is Down, and the image follows the action's.
class TToolButtonActionLink : public TControlActionLink {
 public:
  explicit TToolButtonActionLink(TToolButton* AClient) : TControlActionLink(AClient) {}

  bool IsCheckedLinked() override {
    return TControlActionLink::IsCheckedLinked() && Button()->Down() == CustomAction()->Checked();
  }
  // The image is followed like the caption: if the action goes from 4 to 7, a button showing 4
  // changes and one showing 9 stays.
  bool IsImageIndexLinked() override {
    return TControlActionLink::IsImageIndexLinked() && Button()->ImageIndex() == CustomAction()->ImageIndex();
  }

  void SetChecked(bool Value) override {
    if (IsCheckedLinked()) Button()->SetDown(Value);
  }
  void SetImageIndex(int Value) override {
    if (IsImageIndexLinked()) Button()->SetImageIndex(Value);
  }

 private:
  TToolButton* Button() const { return static_cast<TToolButton*>(FClient); }
};

// The link class that fits the control.
TControlActionLink* MakeControlLink(TControl* Client) {
  // The three casts pick the link that knows how the control shows a checked state; any other
  // control gets the plain link. The new link goes back to the caller, and nothing here frees it.
  if (auto* Button = dynamic_cast<TButtonControl*>(Client)) return rtl::Create<TButtonActionLink>(Button);
  if (auto* Speed = dynamic_cast<TSpeedButton*>(Client)) return rtl::Create<TSpeedButtonActionLink>(Speed);
  if (auto* Tool = dynamic_cast<TToolButton*>(Client)) return rtl::Create<TToolButtonActionLink>(Tool);
  return rtl::Create<TControlActionLink>(Client);
}

}  // namespace

// The link is attached before the values are copied, and the copying is what makes the properties
// linked: one that now equals the action's follows later changes, while one kept because of
// CheckDefaults differs and stays out. ActionChange comes last, when the shared properties are in
// place.
TControlActionLink* NewControlActionLink(TControl* Client, TBasicAction* Action) {
  TControlActionLink* Link = MakeControlLink(Client);
  Link->SetAction(Action);
  // While a control is being read, what it was given explicitly wins.
  const bool CheckDefaults = Client->ComponentState().Contains(rtl::csLoading);
  ApplyActionToControl(Client, Action, CheckDefaults);
  Client->ActionChange(Action, CheckDefaults);
  return Link;
}

// The result tells whether the click was handed to the action, not whether the action did
// anything: what Link->Execute returns is dropped, so a disabled action still gives true.
bool ExecuteControlActionLink(TControlActionLink* Link, TControl* Client) {
  TBasicAction* Action = Link->Action();
  if (Action == nullptr) return false;
  // A click handler of the control's own (not the action's) runs instead of the action.
  if (Client->OnClick() && !(Client->OnClick() == Action->OnExecute())) return false;
  Link->Execute(Client);
  return true;
}

// --- TMenuActionLink.

void FreeMenuActionLink(TMenuActionLink* Link) { rtl::Free(Link); }

bool TMenuActionLink::IsAutoCheckLinked() {
  return TActionLink::IsAutoCheckLinked() && FClient->AutoCheck() == CustomAction()->AutoCheck();
}
bool TMenuActionLink::IsCaptionLinked() {
  return TActionLink::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
}
// When the action goes from unchecked to checked, an unchecked item matches the old state and is
// then checked; an item already checked differs and is not touched.
bool TMenuActionLink::IsCheckedLinked() {
  return TActionLink::IsCheckedLinked() && FClient->Checked() == CustomAction()->Checked();
}
bool TMenuActionLink::IsEnabledLinked() {
  return TActionLink::IsEnabledLinked() && FClient->Enabled() == CustomAction()->Enabled();
}
bool TMenuActionLink::IsGroupIndexLinked() {
  return TActionLink::IsGroupIndexLinked() && FClient->GroupIndex() == CustomAction()->GroupIndex();
}
bool TMenuActionLink::IsHelpContextLinked() {
  return TActionLink::IsHelpContextLinked() && FClient->HelpContext() == CustomAction()->HelpContext();
}
bool TMenuActionLink::IsHintLinked() {
  return TActionLink::IsHintLinked() && FClient->Hint() == CustomAction()->Hint();
}
bool TMenuActionLink::IsImageIndexLinked() {
  return TActionLink::IsImageIndexLinked() && FClient->ImageIndex() == CustomAction()->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() {
  return TActionLink::IsShortCutLinked() && FClient->ShortCut() == CustomAction()->ShortCut();
}
bool TMenuActionLink::IsVisibleLinked() {
  return TActionLink::IsVisibleLinked() && FClient->Visible() == CustomAction()->Visible();
}
// An item with a click handler of its own fails this comparison and keeps that handler when the
// action's OnExecute changes.
bool TMenuActionLink::IsOnExecuteLinked() {
  return TActionLink::IsOnExecuteLinked() && FAction != nullptr && FClient->OnClick() == FAction->OnExecute();
}

// Value is the new setting while CustomAction() still gives the old one. The setters here rely on
// that: if the action stored its field first, an item showing the old value would no longer count
// as linked.
void TMenuActionLink::SetAutoCheck(bool Value) {
  if (IsAutoCheckLinked()) FClient->SetAutoCheck(Value);
}
void TMenuActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}
// Reached for the rest of a group too: when another action of the group is checked, this one gets
// SetChecked(false) and its item follows by the same test.
void TMenuActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FClient->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TMenuActionLink::SetGroupIndex(int Value) {
  if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}
void TMenuActionLink::SetHelpContext(int Value) {
  if (IsHelpContextLinked()) FClient->SetHelpContext(Value);
}
void TMenuActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(int Value) {
  if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
  if (IsShortCutLinked()) FClient->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}
// The item takes the new handler itself, so its OnClick and the action's OnExecute match again
// once the action stores Value.
void TMenuActionLink::SetOnExecute(const TNotifyEvent& Value) {
  if (IsOnExecuteLinked()) FClient->SetOnClick(Value);
}

}  // namespace ui
