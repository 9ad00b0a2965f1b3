#pragma once
// Actions: named commands shared by the controls and menu items bound to them. An action
// carries a caption, an enabled and checked state, a hint, an image, a shortcut and an
// OnExecute handler; what is bound to it follows it through an action link, so one
// change of the action reaches every button and menu item showing it. OnUpdate runs at
// idle time (and before a menu opens) to bring the state up to date.
//
// An action list groups the actions of a form: it answers the form's shortcuts and
// updates its actions when the application is idle.

#include <vector>

#include "platform/gfx/image_list.h"
#include "platform/rtl/component.h"
#include "platform/ui/control_types.h"

namespace ui {

class TControl;
class TBasicActionLink;
class TCustomActionList;

class TBasicAction : public rtl::TComponent {
  RTL_CLASS(TBasicAction, rtl::TComponent)
 public:
  explicit TBasicAction(rtl::TComponent* AOwner);
  void Destroy() override;

  // Fires OnExecute and answers whether there was one to fire.
  virtual bool Execute();
  // Fires OnUpdate and answers whether there was one to fire.
  virtual bool Update();
  // Targets: a standard action recognises the controls it works on by their class.
  virtual bool HandlesTarget(TObject* Target);
  virtual void ExecuteTarget(TObject* Target);
  virtual void UpdateTarget(TObject* Target);

  // The control or menu item whose click is executing the action, during Execute.
  rtl::TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(rtl::TComponent* Value);

  const TNotifyEvent& OnExecute() const { return FOnExecute; }
  // The clients whose click is the old handler take the new one.
  virtual void SetOnExecute(TNotifyEvent Value);
  const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TNotifyEvent Value);
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  // The links of the clients bound to the action.
  void RegisterChanges(TBasicActionLink* Value);
  void UnRegisterChanges(TBasicActionLink* Value);
  int ClientCount() const { return static_cast<int>(FClients.size()); }
  TBasicActionLink* Clients(int Index) const { return FClients.at(static_cast<std::size_t>(Index)); }

 protected:
  virtual void Change();
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

  std::vector<TBasicActionLink*> FClients;

 private:
  rtl::TComponent* FActionComponent = nullptr;
  TNotifyEvent FOnExecute;
  TNotifyEvent FOnUpdate;
  TNotifyEvent FOnChange;
};

// An action that can belong to an action list.
class TContainedAction : public TBasicAction {
  RTL_CLASS(TContainedAction, TBasicAction)
 public:
  explicit TContainedAction(rtl::TComponent* AOwner) : TBasicAction(AOwner) {}
  void Destroy() override;

  // The list's OnExecute first, then the action's own, then the active form's
  // controls (the targets); answers whether any of them took it.
  bool Execute() override;
  // The same order with OnUpdate and the targets' UpdateAction.
  bool Update() override;

  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* Value);
  const String& Category() const { return FCategory; }
  void SetCategory(const String& Value);
  // The position in the list, -1 without one.
  int Index() const;
  void SetIndex(int Value);

 private:
  TCustomActionList* FActionList = nullptr;
  String FCategory;
  friend class TCustomActionList;
};

class TCustomAction : public TContainedAction {
  RTL_CLASS(TCustomAction, TContainedAction)
 public:
  explicit TCustomAction(rtl::TComponent* AOwner) : TContainedAction(AOwner) {}

  // Updates first; a disabled action does nothing. AutoCheck toggles Checked (in a
  // group only from unchecked to checked).
  bool Execute() override;
  // The shortcut's work: executes the action.
  virtual bool HandleShortCut();
  // The list is suspended: the action neither updates nor executes.
  bool Suspended() const;

  // Each setter tells the bound clients (through their links, while the action still
  // has the old value, so a client that changed the value itself keeps it), then
  // fires OnChange.
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Checked() const { return FChecked; }
  // Checking an action of a group unchecks the others of its list with that group.
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  // More shortcuts that execute the action; menus show only ShortCut.
  const std::vector<TShortCut>& SecondaryShortCuts() const { return FSecondaryShortCuts; }
  void SetSecondaryShortCuts(std::vector<TShortCut> Value) { FSecondaryShortCuts = std::move(Value); }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value);

 private:
  String FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  String FHint;
  int FImageIndex = -1;
  TShortCut FShortCut = scNone;
  std::vector<TShortCut> FSecondaryShortCuts;
  int FHelpContext = 0;
  int FGroupIndex = 0;
  bool FAutoCheck = false;
  // Set while the group is being brought in line, so the others do not recurse.
  bool FCheckingGroup = false;
};

class TAction : public TCustomAction {
  RTL_CLASS(TAction, TCustomAction)
 public:
  explicit TAction(rtl::TComponent* AOwner) : TCustomAction(AOwner) {}
};

enum TActionListState { asNormal, asSuspended, asSuspendedEnabled };

// Action is the action being executed or updated; Handled stops the action's own
// handler.
using TActionEvent = rtl::Event<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public rtl::TComponent {
  RTL_CLASS(TCustomActionList, rtl::TComponent)
 public:
  explicit TCustomActionList(rtl::TComponent* AOwner);
  // Registers with the owning form (shortcuts) and the application (idle updates).
  void Construct() override;
  // Frees the actions of the list.
  void Destroy() override;

  int ActionCount() const { return static_cast<int>(FActions.size()); }
  TContainedAction* Actions(int Index) const;
  void AddAction(TContainedAction* Action);
  void RemoveAction(TContainedAction* Action);
  int IndexOfAction(const TContainedAction* Action) const;

  gfx::TCustomImageList* Images() const { return FImages; }
  void SetImages(gfx::TCustomImageList* Value);
  TActionListState State() const { return FState; }
  // asSuspendedEnabled also enables every action of the list.
  void SetState(TActionListState Value);

  // OnExecute / OnUpdate of the list; answer whether the list handled the action.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);
  // A key down that is the shortcut (or a secondary one) of an enabled action executes
  // it; answers whether it did.
  virtual bool IsShortCut(TMessage& Message);
  // The idle work: OnUpdate of every action, unless the list is suspended or its form
  // is not on screen.
  void UpdateActions();

  const TActionEvent& OnExecute() const { return FOnExecute; }
  void SetOnExecute(TActionEvent Value) { FOnExecute = std::move(Value); }
  const TActionEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TActionEvent Value) { FOnUpdate = std::move(Value); }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

 protected:
  virtual void Change();
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  void IdleUpdate(TObject* Sender);
  bool ShortCutHandler(TMessage& Message);
  void Unregister();

  std::vector<TContainedAction*> FActions;
  gfx::TCustomImageList* FImages = nullptr;
  TActionListState FState = asNormal;
  rtl::TComponent* FShortCutForm = nullptr;
  bool FIdleRegistered = false;
  TActionEvent FOnExecute;
  TActionEvent FOnUpdate;
  TNotifyEvent FOnChange;
  friend class TContainedAction;
};

class TActionList : public TCustomActionList {
  RTL_CLASS(TActionList, TCustomActionList)
 public:
  explicit TActionList(rtl::TComponent* AOwner) : TCustomActionList(AOwner) {}
};

// --- Links: how a client (a control, a menu item) follows its action.

class TBasicActionLink : public TObject {
 public:
  explicit TBasicActionLink(TObject* AClient) { (void)AClient; }
  void Destroy() override;

  TBasicAction* Action() const { return FAction; }
  virtual void SetAction(TBasicAction* Value);
  // Runs the action with AComponent as its ActionComponent; answers Execute's answer
  // (false without an action).
  virtual bool Execute(rtl::TComponent* AComponent = nullptr);
  virtual bool Update();
  virtual bool IsOnExecuteLinked();
  virtual void SetOnExecute(const TNotifyEvent& Value);
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

 protected:
  virtual void Change();

  TBasicAction* FAction = nullptr;

 private:
  TNotifyEvent FOnChange;
  friend class TBasicAction;
};

// The properties of a TCustomAction that a client may follow. IsXLinked answers whether
// the client follows X; SetX hands a new value to the client when it does.
class TActionLink : public TBasicActionLink {
 public:
  explicit TActionLink(TObject* AClient) : TBasicActionLink(AClient) {}
  TCustomAction* CustomAction() const;

  virtual bool IsAutoCheckLinked();
  virtual bool IsCaptionLinked();
  virtual bool IsCheckedLinked();
  virtual bool IsEnabledLinked();
  virtual bool IsGroupIndexLinked();
  virtual bool IsHelpContextLinked();
  virtual bool IsHintLinked();
  virtual bool IsImageIndexLinked();
  virtual bool IsShortCutLinked();
  virtual bool IsVisibleLinked();

  virtual void SetAutoCheck(bool Value) { (void)Value; }
  virtual void SetCaption(const String& Value) { (void)Value; }
  virtual void SetChecked(bool Value) { (void)Value; }
  virtual void SetEnabled(bool Value) { (void)Value; }
  virtual void SetGroupIndex(int Value) { (void)Value; }
  virtual void SetHelpContext(int Value) { (void)Value; }
  virtual void SetHint(const String& Value) { (void)Value; }
  virtual void SetImageIndex(int Value) { (void)Value; }
  virtual void SetShortCut(TShortCut Value) { (void)Value; }
  virtual void SetVisible(bool Value) { (void)Value; }
};

// A control's link: caption, enabled state, hint, visibility and the click follow the
// action while the control still shows the action's value.
class TControlActionLink : public TActionLink {
 public:
  explicit TControlActionLink(TControl* AClient) : TActionLink(nullptr), FClient(AClient) {}
  TControl* Client() const { return FClient; }

  bool IsCaptionLinked() override;
  bool IsEnabledLinked() override;
  bool IsHintLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  void SetCaption(const String& Value) override;
  void SetEnabled(bool Value) override;
  void SetHint(const String& Value) override;
  void SetVisible(bool Value) override;
  void SetOnExecute(const TNotifyEvent& Value) override;

 protected:
  TControl* FClient;
};

// Copies an action's caption, enabled state, hint, visibility and handler into a
// control; with CheckDefaults only where the control still has its default.
void ApplyActionToControl(TControl* Control, TBasicAction* Action, bool CheckDefaults);

// A new link of the class that fits Client, bound to Action; it copies the action's
// properties into the control (ActionChange) and follows the action from then on.
TControlActionLink* NewControlActionLink(TControl* Client, TBasicAction* Action);

// The click through a control's link: runs the action and answers true, or answers false
// when the control's own OnClick is not the action's and should run instead.
bool ExecuteControlActionLink(TControlActionLink* Link, TControl* Client);

}  // namespace ui
