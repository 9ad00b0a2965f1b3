#pragma once
// Forms, the application and the screen. A form is a top-level window holding controls;
// the application runs the message loop, handles what escapes handlers, and knows the
// main form; the screen (screen.h) knows the monitors, the forms, the cursor and the
// active form.

#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/published.h"
#include "platform/ui/controls.h"
#include "platform/win/dialogs.h"
#include "platform/win/monitor.h"
#include "platform/win/queue.h"

namespace ui {

// A modal loop that nobody can ever answer: the window system shows nothing and nothing
// is left to come. Raised rather than waiting for ever.
RTL_DECLARE_EXCEPTION(ENoModalAnswer, rtl::EInvalidOperation);

class TMonitor;

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// Stored by name where a placement is kept with published properties.
RTL_ENUM_INFO(TWindowState, wsNormal, wsMinimized, wsMaximized)
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = rtl::Set<TBorderIcon>;
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TShowAction { saIgnore, saRestore, saMinimize, saMaximize };
// What a form is doing: being built, showing, modal, activated once.
enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsActivated };
using TFormState = rtl::Set<TFormStateItem>;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrHelp = 9;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;

using TCloseEvent = rtl::Event<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = rtl::Event<void(TObject* Sender, bool& CanClose)>;
// A key down (WM_KEYDOWN / WM_SYSKEYDOWN) offered as a shortcut before any control sees
// it; Handled stops it.
using TShortCutEvent = rtl::Event<void(TMessage& Msg, bool& Handled)>;
// Components that answer shortcuts (action lists) register one of these with their form;
// it answers whether it took the key.
using TShortCutHandler = rtl::Event<bool(TMessage& Msg)>;

// A top-level window with the controls placed on it: the base of every form.
class TCustomForm : public TCustomControl {
  RTL_CLASS(TCustomForm, TCustomControl)
 public:
  explicit TCustomForm(rtl::TComponent* AOwner);
  void Construct() override;
  void AfterConstruction() override;
  void Destroy() override;
  void Dispatch(TMessage& Message) override;
  // Measured on the window, which is made for it: the frame decides the client area.
  TRect GetClientRect() override;

  // --- Focus.
  TWinControl* ActiveControl() const { return FActiveControl; }
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window" for a control
  // of another form, or one that cannot take focus while the form shows.
  void SetActiveControl(TWinControl* Control);
  // Makes Control the focused one (from a click or SetFocus); answers false when the
  // form refuses (it is being destroyed, or the control cannot take focus).
  virtual bool SetFocusedControl(TWinControl* Control);
  void FocusControl(TWinControl* Control);
  // A control (or a parent of it) is going away or losing its place: the form forgets
  // it as its active or focused control.
  void DefocusControl(TWinControl* Control, bool Removing);
  void SetFocus() override;
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  bool Active() const { return FActive; }

  // --- Frame and placement.
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  // Applied each time the form is shown; changing it moves nothing by itself.
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  // The monitor holding the form (the nearest one).
  TMonitor* Monitor();

  // Layered window: blending by AlphaBlendValue, and TransparentColorValue drawn clear.
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value);
  rtl::Byte AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(rtl::Byte Value);
  bool TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool Value);
  TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor Value);

  // --- Showing and closing.
  // Visible, and in front of the other windows.
  void Show();
  void Hide();
  // Asks OnCloseQuery, then OnClose, and does what the close action says. A modal form
  // only sets ModalResult to mrCancel; the main form ends the application. WM_CLOSE and
  // the system menu's close come here too, so a form that closes in its own way does so
  // whichever road asked. A close asked for while the form's close runs is that close.
  virtual void Close();
  virtual bool CloseQuery();
  // Frees the form once the message loop gets back to it: safe from the form's own
  // handlers and those of its controls.
  void Release();
  // Shows the form modally: the application's other windows are disabled while a nested
  // loop runs until ModalResult is set (or the form is hidden); answers ModalResult.
  // Raises EInvalidOperation "Cannot make a visible window modal" for a visible form, and
  // ENoModalAnswer when its loop would wait for input that can never come.
  virtual TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  TFormState FormState() const { return FFormState; }
  // Set while the application reports an error raised by the form's work (the form is
  // the Sender of HandleException), so the form's own handling can tell.
  bool HandlingException() const { return FHandlingException; }
  void SetHandlingException(bool Value) { FHandlingException = Value; }

  // --- Keys and actions.
  // Offers a key down to OnShortCut and the registered shortcut handlers.
  virtual bool IsShortCut(TMessage& Message);
  void AddShortCutHandler(const TShortCutHandler& Handler);
  void RemoveShortCutHandler(const TShortCutHandler& Handler);
  // The idle update: InitiateAction on the form and every control it holds.
  virtual void UpdateActions();

  // --- Events.
  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
  const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = std::move(Value); }
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }
  const TNotifyEvent& OnHide() const { return FOnHide; }
  void SetOnHide(TNotifyEvent Value) { FOnHide = std::move(Value); }
  const TCloseEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TCloseEvent Value) { FOnClose = std::move(Value); }
  const TCloseQueryEvent& OnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(TCloseQueryEvent Value) { FOnCloseQuery = std::move(Value); }
  const TNotifyEvent& OnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent Value) { FOnActivate = std::move(Value); }
  const TNotifyEvent& OnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(TNotifyEvent Value) { FOnDeactivate = std::move(Value); }
  const TNotifyEvent& OnPaint() const { return FOnPaint; }
  void SetOnPaint(TNotifyEvent Value) { FOnPaint = std::move(Value); }
  const TShortCutEvent& OnShortCut() const { return FOnShortCut; }
  void SetOnShortCut(TShortCutEvent Value) { FOnShortCut = std::move(Value); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();

  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  bool FKeyPreview = false;
  bool FActive = false;
  TModalResult FModalResult = mrNone;
  TFormState FFormState;
  bool FHandlingException = false;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  bool FAlphaBlend = false;
  rtl::Byte FAlphaBlendValue = 255;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = gfx::clBlack;

 private:
  // form.cpp
  void SetWindowFocus();
  void SetActive(bool Value);
  void WatchControl(TWinControl* Control);
  void UpdateFrame();
  void UpdateLayered();
  void DialogKey(TMessage& Message);
  void WMClose(TMessage& Message);
  void WMSysCommand(TMessage& Message);
  void WMActivate(TMessage& Message);
  void WMSize(TMessage& Message);
  // form_show.cpp
  void ShowingChanged(TMessage& Message);
  void VisibleChanged(TMessage& Message);
  void ApplyPosition();
  void CloseModal();

  std::vector<TShortCutHandler> FShortCutHandlers;
  bool FMakingWindow = false;
  bool FCloseRunning = false;
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnHide;
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
  TNotifyEvent FOnActivate;
  TNotifyEvent FOnDeactivate;
  TNotifyEvent FOnPaint;
  TShortCutEvent FOnShortCut;
};

// The form a program makes (ui::Application()->CreateForm<ui::TForm>()) and places its
// controls on.
class TForm : public TCustomForm {
  RTL_CLASS(TForm, TCustomForm)
 public:
  explicit TForm(rtl::TComponent* AOwner) : TCustomForm(AOwner) {}
};

using TExceptionEvent = rtl::Event<void(TObject* Sender, const rtl::Exception& E)>;
using TIdleEvent = rtl::Event<void(TObject* Sender, bool& Done)>;
using TMessageEvent = rtl::Event<void(win::MSG& Msg, bool& Handled)>;

// The program's one application object: it owns the forms, runs the message loop until the
// main form closes, and shows what a handler lets escape.
class TApplication : public rtl::TComponent {
  RTL_CLASS(TApplication, rtl::TComponent)
 public:
  explicit TApplication(rtl::TComponent* AOwner);
  void Destroy() override;

  // The hidden window that receives the application's posted messages; made when first
  // asked for, and again under a window system installed since.
  HWND Handle();
  bool HandleAllocated() const;
  // The caption of message boxes and of the hidden window; the program's file name
  // without extension until set.
  String Title() const;
  void SetTitle(const String& Value);

  // --- Forms.
  TCustomForm* MainForm() const { return FMainForm; }
  // Makes a component owned by the application. The first form made this way becomes
  // the main form. An exception escaping the creation is shown (HandleException) and
  // answered with null, so start-up goes on with the next object.
  template <class T>
  T* CreateForm() {
    T* Instance = nullptr;
    try {
      Instance = rtl::Create<T>(this);
    } catch (const std::exception&) {
      HandleException(this);
      return nullptr;
    }
    FormCreated(Instance);
    return Instance;
  }
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = CreateForm<T>();
  }
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool Value) { FShowMainForm = Value; }
  bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  void SetMainFormOnTaskBar(bool Value) { FMainFormOnTaskBar = Value; }

  // --- The loop.
  // Shows the main form (unless ShowMainForm is false) and handles messages until
  // Terminate; closing the main form terminates.
  void Run();
  // One message; when there is none, the idle work and then a wait for the next one.
  void HandleMessage();
  // The last HandleMessage found nothing to do and the window system answered that
  // nothing can ever come: no input, no timer, no thread (a program on the headless back
  // end). A nested loop then waits in vain.
  [[nodiscard]] bool NothingCanCome() const { return FNothingCanCome; }
  // Every message there is now, without waiting.
  void ProcessMessages();
  // Takes one message off the queue and handles it: OnMessage, shortcuts, Alt+F4, then
  // translation and dispatch. Answers false when there was none. What escapes a handler
  // is shown (HandleException).
  bool ProcessMessage(win::MSG& Msg);
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Inside a nested loop of its own (ShowModal and the like).
  int ModalLevel() const { return FModalLevel; }
  void ModalStarted() { ++FModalLevel; }
  void ModalFinished() { --FModalLevel; }

  // --- Errors. Call HandleException inside a catch block: EAbort is not shown,
  // OnException gets the rest when set, ShowException otherwise.
  void HandleException(TObject* Sender);
  void ShowException(const rtl::Exception& E);
  // A message box over the active window, captioned with Title when Caption is empty;
  // answers the button (win::IDOK...).
  int MessageBox(const String& Text, const String& Caption = {}, UINT Flags = 0);

  // --- Windows of the application.
  bool Active() const { return FActive; }
  void BringToFront();
  void Minimize();
  void Restore();
  // The idle work: OnIdle, then (unless OnIdle asked to be called again before any
  // wait) the forms' action updates and the idle handlers. Answers whether it is done.
  bool Idle();
  void AddIdleHandler(const TNotifyEvent& Handler);
  void RemoveIdleHandler(const TNotifyEvent& Handler);

  // --- Hints (stored).
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }
  int HintPause() const { return FHintPause; }
  void SetHintPause(int Value) { FHintPause = Value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int Value) { FHintHidePause = Value; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int Value) { FHintShortPause = Value; }
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }

  // --- Events.
  const TNotifyEvent& OnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent Value) { FOnActivate = std::move(Value); }
  const TNotifyEvent& OnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(TNotifyEvent Value) { FOnDeactivate = std::move(Value); }
  const TNotifyEvent& OnMinimize() const { return FOnMinimize; }
  void SetOnMinimize(TNotifyEvent Value) { FOnMinimize = std::move(Value); }
  const TNotifyEvent& OnRestore() const { return FOnRestore; }
  void SetOnRestore(TNotifyEvent Value) { FOnRestore = std::move(Value); }
  const TExceptionEvent& OnException() const { return FOnException; }
  void SetOnException(TExceptionEvent Value) { FOnException = std::move(Value); }
  const TIdleEvent& OnIdle() const { return FOnIdle; }
  void SetOnIdle(TIdleEvent Value) { FOnIdle = std::move(Value); }
  const TMessageEvent& OnMessage() const { return FOnMessage; }
  void SetOnMessage(TMessageEvent Value) { FOnMessage = std::move(Value); }
  const TShortCutEvent& OnShortCut() const { return FOnShortCut; }
  void SetOnShortCut(TShortCutEvent Value) { FOnShortCut = std::move(Value); }

  // For forms: the main form is going away.
  void FormDestroyed(TCustomForm* Form);
  // For forms: a release asked from a loop that is not ours; freed at the next message.
  void DeferRelease(HWND FormHandle);

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  void FormCreated(rtl::TComponent* Instance);
  bool OwnWindow(HWND Wnd) const;
  void WndProc(TMessage& Message);
  bool PumpStep();
  void NotifyStyleChanged();
  void DoActivate(bool Value);
  void InstallHooks();
  void RemoveHooks();
  bool IsShortCut(const win::MSG& Msg);
  bool ReleaseForm(HWND FormHandle);
  void FreeDeferred();

  HWND FHandle = 0;
  win::WNDPROC FObjectInstance = nullptr;
  String FTitle;
  bool FTitleSet = false;
  TCustomForm* FMainForm = nullptr;
  bool FShowMainForm = true;
  bool FMainFormOnTaskBar = false;
  bool FTerminated = false;
  bool FRunning = false;
  bool FActive = false;
  bool FIdleDone = false;
  bool FNothingCanCome = false;
  int FModalLevel = 0;
  bool FShowHint = true;
  int FHintPause = 500;
  int FHintHidePause = 2500;
  int FHintShortPause = 50;
  TColor FHintColor = gfx::clInfoBk;
  std::vector<TNotifyEvent> FIdleHandlers;
  std::vector<HWND> FDeferredReleases;
  win::TMessagePump FSavedPump;
  win::TExceptionHandler FSavedExceptionHandler;
  win::TDialogProvider FSavedDialogProvider;
  TNotifyEvent FOnActivate;
  TNotifyEvent FOnDeactivate;
  TNotifyEvent FOnMinimize;
  TNotifyEvent FOnRestore;
  TExceptionEvent FOnException;
  TIdleEvent FOnIdle;
  TMessageEvent FOnMessage;
  TShortCutEvent FOnShortCut;
};

// The one application object; null before the framework's unit starts it.
TApplication* Application();

}  // namespace ui
