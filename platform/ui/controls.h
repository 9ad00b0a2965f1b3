#pragma once
// The control classes everything visible derives from. A TControl has bounds in its
// parent's client area, colour and font (inherited from the parent unless set), alignment,
// anchors and constraints, and hears messages through WndProc -> Dispatch ->
// DefaultHandler. A TWinControl owns a window of the window system, made when first
// needed (HandleNeeded) from CreateParams; its window procedure is the control's
// MainWndProc. A TGraphicControl has no window and paints on its parent's; a
// TCustomControl has a window and a canvas to paint on.
//
// Message handling: each class's Dispatch switches over the messages it handles and
// passes the rest to its base's Dispatch; the root's Dispatch calls DefaultHandler.
// Inside a handler, "inherited" is the base's Dispatch with the same message. The mouse,
// the keys, painting, size and focus end in virtual operations (MouseDown, KeyDown,
// KeyPress, WantedKeys, Paint, Resize, DoEnter...): a control overrides those, and keeps
// Dispatch for messages that have none.

#include <memory>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/gfx/pen_brush.h"
#include "platform/rtl/component.h"
#include "platform/rtl/published.h"
#include "platform/ui/control_types.h"
#include "platform/win/window.h"

namespace ui {

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TBasicAction;
class TControlActionLink;

// Minimum and maximum sizes; 0 = no limit. Applied on every size change.
class TSizeConstraints : public rtl::TPersistent {
  RTL_CLASS(TSizeConstraints, rtl::TPersistent)
  RTL_PUBLISHED(TSizeConstraints, rtl::TPersistent, RTL_PROP(MaxHeight).Default(0), RTL_PROP(MaxWidth).Default(0),
                RTL_PROP(MinHeight).Default(0), RTL_PROP(MinWidth).Default(0))
 public:
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value);
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int Value);
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int Value);
  int MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(int Value);
  void Assign(rtl::TPersistent* Source) override;
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

 private:
  void Change();
  int FMinWidth = 0;
  int FMinHeight = 0;
  int FMaxWidth = 0;
  int FMaxHeight = 0;
  TNotifyEvent FOnChange;
};

// The base of every control: its parent, bounds, anchors and alignment, visibility, font, colour,
// caption and mouse events.
class TControl : public rtl::TComponent {
  RTL_CLASS(TControl, rtl::TComponent)
 public:
  explicit TControl(rtl::TComponent* AOwner);
  ~TControl() override;
  void Construct() override;
  void Destroy() override;

  // --- Messages.
  virtual void WndProc(TMessage& Message);
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);
  // Sends the message through WindowProc and answers its Result.
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  // The procedure messages go through (WndProc unless replaced: subclassing).
  const win::TWndMethod& WindowProc() const { return FWindowProc; }
  void SetWindowProc(win::TWndMethod Value) { FWindowProc = std::move(Value); }

  // --- Parent and geometry (parent client coordinates).
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  int Left() const { return FLeft; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  int Top() const { return FTop; }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Applies the constraints, moves the window if any, invalidates, realigns the parent
  // and fires Resize when the size changed.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return gfx::Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  virtual TRect GetClientRect();
  TRect ClientRect() { return GetClientRect(); }
  int ClientWidth() { return ClientRect().Width(); }
  void SetClientWidth(int Value);
  int ClientHeight() { return ClientRect().Height(); }
  void SetClientHeight(int Value);
  void SetClientSize(TSize Value);
  // The client area's top-left in screen coordinates.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(TPoint P);
  TPoint ScreenToClient(TPoint P);
  TPoint ClientToParent(TPoint P, TWinControl* AParent = nullptr);
  TPoint ParentToClient(TPoint P, TWinControl* AParent = nullptr);

  // --- Appearance.
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show();
  void Hide();
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  // Caption and Text are one value (WM_GETTEXT / WM_SETTEXT); a change sends
  // CM_TEXTCHANGED.
  String Text() { return GetText(); }
  void SetText(const String& Value);
  String Caption() { return GetText(); }
  void SetCaption(const String& Value) { SetText(Value); }
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);

  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  bool IsRightToLeft() const;
  virtual bool UseRightToLeftAlignment() const;
  virtual bool UseRightToLeftReading() const;
  virtual bool UseRightToLeftScrollBar() const;

  // --- Layout.
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void BringToFront();
  void SendToBack();
  // Rescales the size (not the position) and the font by M / D, and the children's
  // positions, sizes and fonts; fonts only where ParentFont is off (the others follow
  // their parent's).
  virtual void ScaleBy(int M, int D);
  int PixelsPerInch() const;

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }
  bool IsControlStyle(TControlStyleItem Item) const { return FControlStyle.Contains(Item); }

  // --- Painting.
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }

  // --- Mouse.
  bool MouseCapture() const;
  void SetMouseCapture(bool Value);
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  void BeginDrag(bool Immediate, int Threshold = -1);
  bool Dragging() const { return FDragging; }
  void EndDrag(bool Drop);
  TInteractiveGestures Touch() const { return FTouch; }
  void SetTouch(TInteractiveGestures Value) { FTouch = Value; }
  TInteractiveGestureOptions TouchGestureOptions() const { return FTouchGestureOptions; }
  void SetTouchGestureOptions(TInteractiveGestureOptions Value) { FTouchGestureOptions = Value; }

  // --- Actions.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);
  TControlActionLink* ActionLink() const { return FActionLink; }
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);
  // Called by the action link when the action changed; CheckDefaults: only properties
  // still at their defaults take the action's values.
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  void InitiateAction();

  // --- Events.
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }
  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
  const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }
  const TMouseWheelEvent& OnMouseWheel() const { return FOnMouseWheel; }
  void SetOnMouseWheel(TMouseWheelEvent Value) { FOnMouseWheel = std::move(Value); }
  const TMouseWheelUpDownEvent& OnMouseWheelDown() const { return FOnMouseWheelDown; }
  void SetOnMouseWheelDown(TMouseWheelUpDownEvent Value) { FOnMouseWheelDown = std::move(Value); }
  const TMouseWheelUpDownEvent& OnMouseWheelUp() const { return FOnMouseWheelUp; }
  void SetOnMouseWheelUp(TMouseWheelUpDownEvent Value) { FOnMouseWheelUp = std::move(Value); }
  const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
  void SetOnMouseEnter(TNotifyEvent Value) { FOnMouseEnter = std::move(Value); }
  const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
  void SetOnMouseLeave(TNotifyEvent Value) { FOnMouseLeave = std::move(Value); }
  const TNotifyEvent& OnResize() const { return FOnResize; }
  void SetOnResize(TNotifyEvent Value) { FOnResize = std::move(Value); }
  const TContextPopupEvent& OnContextPopup() const { return FOnContextPopup; }
  void SetOnContextPopup(TContextPopupEvent Value) { FOnContextPopup = std::move(Value); }
  const TGestureEvent& OnGesture() const { return FOnGesture; }
  void SetOnGesture(TGestureEvent Value) { FOnGesture = std::move(Value); }

  bool HasParent() const override { return FParent != nullptr; }
  rtl::TComponent* GetParentComponent() const override;
  void SetParentComponent(rtl::TComponent* Value) override;

  // The wheel pipeline: OnMouseWheel, then DoMouseWheelDown / Up (OnMouseWheelDown /
  // Up); answers whether it was handled. An unhandled wheel goes to the parent.
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  // Simulated or real click: fires OnClick (or executes the action).
  virtual void Click();

 protected:
  virtual String GetText();
  virtual void SetTextInternal(const String& Value);
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  virtual void DoGesture(const TGestureEventInfo& EventInfo, bool& Handled);
  virtual void Resize();
  // The control drops what the mouse was in the middle of (a drag, a sizing, an open
  // list): on WM_CANCELMODE, and on CM_CANCELMODE unless the control itself sent it when
  // it took the mouse. Runs after the framework has released the capture.
  virtual void CancelMode();
  // The font changed (CM_FONTCHANGED), after the control was invalidated and its children
  // told: what the control derives from its font is measured again here.
  virtual void FontChanged();
  virtual void Changed();
  virtual void ChangeScale(int M, int D);
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
  virtual bool CanResize(int& NewWidth, int& NewHeight);
  virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
  virtual void AdjustSize();
  virtual void RequestAlign();
  virtual void VisibleChanging();
  virtual void SetZOrder(bool TopMost);
  virtual void UpdateBoundsRect(const TRect& R);
  virtual void Loaded() override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  // The font object's owner assigns it; parent inheritance goes through these.
  void ParentFontChanged();
  void ParentColorChanged();
  // For the default handler: send the message to the parent's window (graphic
  // controls) and the like.
  void SendCancelMode(TControl* Sender);
  // Asks the parent to show the control's new bounds (graphic controls invalidate the
  // old and new rectangles in the parent).
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  // A device context to draw the control with: its window's, or for a graphic control
  // its parent's moved to the control's origin and clipped to it. WindowHandle is the
  // window to release it to.
  virtual win::HDC GetDeviceContext(HWND& WindowHandle);
  // Applies CanResize, the constraints and AutoSize to a new size; false refuses it.
  bool CheckNewSize(int& NewWidth, int& NewHeight);
  void DoConstrainedResize(int& NewWidth, int& NewHeight);
  // Remembers the distances to the parent's edges that the anchors keep.
  void UpdateAnchorRules();
  void CMTextChanged(TMessage& Message);
  bool IsFontStored() const { return !FParentFont; }
  bool IsColorStored() const { return !FParentColor; }

  // The mouse's messages become MouseDown / MouseMove / MouseUp (with Click and DblClick
  // for the left button) and the wheel pipeline.
  void MouseMessage(TMessage& Message);

  // Message handlers shared by every control.
  void WMContextMenu(TMessage& Message);
  void WMCancelMode(TMessage& Message);
  void CMCancelMode(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMParentFontChanged(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);
  void CMParentShowHintChanged(TMessage& Message);
  void CMParentBiDiModeChanged(TMessage& Message);
  void CMParentCtl3DChanged(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMHitTest(TMessage& Message);
  void CMMouseWheel(TMessage& Message);
  void CMGesture(TMessage& Message);

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csGestures};
  TControlState FControlState;
  bool FVisible = true;
  bool FEnabled = true;
  String FText;
  TColor FColor = gfx::clWindow;
  rtl::Owned<gfx::TFont> FFont;
  bool FParentFont = true;
  bool FParentColor = true;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  bool FAutoSize = false;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  // The anchors' reference: the distances to the parent's client edges when anchored.
  TPoint FAnchorOrigin{};
  TPoint FOriginalParentSize{};
  // Set while the parent's alignment moves the control, so the anchors keep their rules.
  bool FAnchorMove = false;
  TCursor FCursor = crDefault;
  String FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  TDragMode FDragMode = dmManual;
  bool FDragging = false;
  TInteractiveGestures FTouch;
  TInteractiveGestureOptions FTouchGestureOptions;
  TPopupMenu* FPopupMenu = nullptr;
  rtl::Owned<TSizeConstraints> FConstraints;
  // Made and freed through the actions unit's functions below.
  TControlActionLink* FActionLink = nullptr;
  win::TWndMethod FWindowProc;
  // The wheel's running total between notches.
  int FWheelAccumulator = 0;

 private:
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TMouseEvent FOnMouseDown;
  TMouseMoveEvent FOnMouseMove;
  TMouseEvent FOnMouseUp;
  TMouseWheelEvent FOnMouseWheel;
  TMouseWheelUpDownEvent FOnMouseWheelDown;
  TMouseWheelUpDownEvent FOnMouseWheelUp;
  TNotifyEvent FOnMouseEnter;
  TNotifyEvent FOnMouseLeave;
  TNotifyEvent FOnResize;
  TContextPopupEvent FOnContextPopup;
  TGestureEvent FOnGesture;

  void FontObjectChanged(TObject* Sender);
  void ConstraintsChanged(TObject* Sender);
  friend class TWinControl;
  friend class TControlCanvas;
};

// What CreateWnd makes the window from.
struct TCreateParams {
  String Caption;
  win::DWORD Style = 0;
  win::DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = 0;
  win::LONG_PTR Param = 0;
  win::WNDCLASS WindowClass;
  String WinClassName;
};

// A control with a window: it holds child controls, takes the keyboard focus and handles messages.
class TWinControl : public TControl {
  RTL_CLASS(TWinControl, TControl)
 public:
  explicit TWinControl(rtl::TComponent* AOwner);
  ~TWinControl() override;
  void Construct() override;
  void Destroy() override;

  // Builds an unparented control inside a window that is not a control's (a host's
  // window, the application's window, the desktop).
  static TWinControl* CreateParented(HWND ParentWindow);
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND Value);

  // --- The window.
  // Makes the window (and its parents') when there is none yet.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded();
  // Destroys and makes the window again (CM_RECREATEWND), keeping the control's state.
  void RecreateWnd();
  void UpdateControlState();
  // The window procedure: WindowProc inside the exception guard that hands what escapes
  // to the application.
  void MainWndProc(TMessage& Message);
  void DefaultHandler(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  bool Showing() const { return FShowing; }

  // --- Children (controls whose Parent is this one), graphic controls first in paint
  // order.
  int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(TControl* Control) const;
  // The child under the point (client coordinates), topmost first: enabled ones only
  // unless AllowDisabled; graphic controls only unless AllowWinControls.
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false, bool AllLevels = false);
  TControl* FindChildControl(const String& ControlName) const;
  void Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);

  // --- Layout.
  void DisableAlign();
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return FAlignLevel > 0; }
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void AdjustClientRect(TRect& Rect);
  void ScrollBy(int DeltaX, int DeltaY);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);

  // --- Focus and tab order.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  int TabOrder() const;
  void SetTabOrder(int Value);
  // Every windowed descendant in tab order, depth first (each control, then its own).
  void GetTabOrderList(std::vector<TWinControl*>& List);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  virtual bool CanFocus();
  virtual bool Focused();
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window" when it
  // cannot take focus.
  virtual void SetFocus();

  // --- Keys.
  const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = std::move(Value); }
  const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent Value) { FOnKeyPress = std::move(Value); }
  const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = std::move(Value); }
  const TNotifyEvent& OnEnter() const { return FOnEnter; }
  void SetOnEnter(TNotifyEvent Value) { FOnEnter = std::move(Value); }
  const TNotifyEvent& OnExit() const { return FOnExit; }
  void SetOnExit(TNotifyEvent Value) { FOnExit = std::move(Value); }

  // --- Painting.
  // Renders the control and its children onto DC / Canvas at (X, Y) through
  // WM_PRINTCLIENT-like painting (PaintWindow and the children's PaintTo).
  void PaintTo(win::HDC DC, int X, int Y);
  void PaintTo(gfx::TCanvas* Canvas, int X, int Y);
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  gfx::TBrush* Brush() const { return FBrush.get(); }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value);
  bool ParentDoubleBuffered() const { return FParentDoubleBuffered; }
  void SetParentDoubleBuffered(bool Value);
  bool ParentBackground() const { return FControlStyle.Contains(csParentBackground); }
  void SetParentBackground(bool Value);
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value) { FImeMode = Value; }
  const TImeName& ImeName() const { return FImeName; }
  void SetImeName(const TImeName& Value) { FImeName = Value; }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TRect GetClientRect() override;
  TPoint ClientOrigin() override;
  void ScaleBy(int M, int D) override;

 protected:
  String GetText() override;
  void SetTextInternal(const String& Value) override;
  win::HDC GetDeviceContext(HWND& WindowHandle) override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  // Reads the window's rectangle back into Left / Top / Width / Height.
  void UpdateBounds();
  // Takes the focus away from this control or a child of it before it goes or hides.
  void RemoveFocus(bool Removing);
  // A mouse message over (or captured by) a graphic child is handed to it; answers
  // whether it was.
  bool IsControlMouseMsg(TMessage& Message);
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  virtual void CreateHandle();
  virtual void DestroyHandle();
  // Subclasses a predefined window class: the class's procedure becomes the default
  // handler (FDefWndProc).
  void CreateSubClass(TCreateParams& Params, const String& ControlClassName);
  virtual void PaintWindow(win::HDC DC);
  void PaintHandler(TMessage& Message);
  // Paints the graphic children from First (null = all) over DC.
  void PaintControls(win::HDC DC, TControl* First);
  virtual void DoEnter();
  virtual void DoExit();
  // The window got or lost the keyboard focus, after OnEnter / OnExit. Unlike DoEnter and
  // DoExit it also follows the whole application losing and regaining the focus, which
  // is when a focus mark has to be drawn or taken away. OtherWindow is the window that
  // lost the focus to this one (Focused) or takes it from this one (!Focused); 0 when
  // none or when the focus leaves the application.
  virtual void WindowFocusChanged(bool Focused, HWND OtherWindow);
  // The window got WM_SIZE, after its realignment and Resize. Unlike Resize it follows
  // every WM_SIZE, the window's first and one after a new frame that kept the outer size
  // too, which is when what a control lays over its client area has to be placed again.
  virtual void WindowResized();
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void KeyPress(char16_t& Key);
  // The keys the control takes itself instead of leaving them to the dialog's navigation
  // (Tab, arrows, Enter, Esc, characters): DLGC_* bits, its answer to WM_GETDLGCODE. By
  // default what the window's default handling answers.
  virtual LRESULT WantedKeys();
  // OnKeyDown etc. through the form's KeyPreview; answer true when the key was eaten.
  bool DoKeyDown(TMessage& Message);
  bool DoKeyPress(TMessage& Message);
  bool DoKeyUp(TMessage& Message);
  virtual bool DialogChar(char16_t CharCode);
  virtual void ShowControl(TControl* AControl);
  void UpdateShowing();
  void SetZOrder(bool TopMost) override;
  void ChangeScale(int M, int D) override;
  void Loaded() override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  void AlignControl(TControl* AControl);
  // The window's default procedure for messages no handler took.
  win::WNDPROC DefWndProc() const { return FDefWndProc; }
  void SetDefWndProc(win::WNDPROC Value) { FDefWndProc = Value; }
  // Reflected notifications (CN_*) and the WM_CTLCOLOR family go to the child control.
  void DoReflect(TMessage& Message);

  // The key messages become KeyDown / KeyUp / KeyPress (after a KeyPreview form's), and
  // reach the default handling unless a handler zeroed the key.
  void KeyMessage(TMessage& Message);

  void WMPaint(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMMove(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void WMSetCursor(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMWindowPosChanging(TMessage& Message);
  void WMMouseLeave(TMessage& Message);
  void WMCancelMode(TMessage& Message);
  void CNKeyDown(TMessage& Message);
  void CNKeyUp(TMessage& Message);
  void CNChar(TMessage& Message);
  void CNSysKeyDown(TMessage& Message);
  void CNSysChar(TMessage& Message);
  void CMBorderChanged(TMessage& Message);
  void CMShowHintChanged(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMContextMenu(TMessage& Message);
  // A pan on a control that takes it (csGestures, igPan in Touch) becomes CM_GESTURE;
  // the gesture's handle is closed either way.
  void WMGesture(TMessage& Message);
  void WMNCDestroy(TMessage& Message);
  void CMChanged(TMessage& Message);
  void CMChildKey(TMessage& Message);
  void CMInvalidate(TMessage& Message);
  void CMRecreateWnd(TMessage& Message);
  void CMShowingChanged(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  void CMBiDiModeChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);
  void CMWinIniChange(TMessage& Message);
  void CMStyleChanged(TMessage& Message);

  HWND FHandle = 0;
  HWND FParentWindow = 0;
  win::WNDPROC FObjectInstance = nullptr;
  win::WNDPROC FDefWndProc = nullptr;
  std::vector<TControl*> FControls;        // graphic children, bottom to top
  std::vector<TWinControl*> FWinControls;  // windowed children, bottom to top
  std::vector<TWinControl*> FTabList;      // windowed children, tab order
  int FAlignLevel = 0;
  int FBorderWidth = 0;
  bool FTabStop = false;
  bool FShowing = false;
  bool FDoubleBuffered = false;
  bool FParentDoubleBuffered = true;
  rtl::Owned<gfx::TBrush> FBrush;
  TImeMode FImeMode = imDontCare;
  TImeName FImeName;
  bool FRecreating = false;

 private:
  static LRESULT InitWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  // The children scaled (their places too) with alignment held, then the control itself:
  // its place and size (ChangeScale, MoveSelf) or its size alone (ScaleBy).
  void ScaleWithChildren(int M, int D, bool MoveSelf);

  TKeyEvent FOnKeyDown;
  TKeyPressEvent FOnKeyPress;
  TKeyEvent FOnKeyUp;
  TNotifyEvent FOnEnter;
  TNotifyEvent FOnExit;
  friend class TControl;
};

// A canvas over a control's window (or, for a graphic control, its parent's), made on
// first drawing and released when the control's paint ends.
class TControlCanvas : public gfx::TCanvas {
  RTL_CLASS(TControlCanvas, gfx::TCanvas)
 public:
  ~TControlCanvas() override;
  void Destroy() override;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value);
  // Gives back the device context (ReleaseDC) so the next drawing gets a fresh one.
  void FreeHandle();
  void UpdateTextFlags();

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
  win::HDC FDeviceContext = nullptr;
  HWND FWindowHandle = 0;
};

// A control without a window of its own: it paints on its parent's canvas.
class TGraphicControl : public TControl {
  RTL_CLASS(TGraphicControl, TControl)
 public:
  explicit TGraphicControl(rtl::TComponent* AOwner);
  void Destroy() override;
  gfx::TCanvas* Canvas() const { return FCanvas.get(); }
  void Dispatch(TMessage& Message) override;

 protected:
  virtual void Paint();
  void WMPaint(TMessage& Message);

 private:
  rtl::Owned<TControlCanvas> FCanvas;
};

// A windowed control that paints itself through its Canvas in Paint.
class TCustomControl : public TWinControl {
  RTL_CLASS(TCustomControl, TWinControl)
 public:
  explicit TCustomControl(rtl::TComponent* AOwner);
  void Destroy() override;
  gfx::TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint();
  void PaintWindow(win::HDC DC) override;

 private:
  rtl::Owned<TControlCanvas> FCanvas;
};

// The form holding a control (its topmost parent when that is a form), or null.
TCustomForm* GetParentForm(TControl* Control, bool TopForm = true);
// The control whose window is Handle, or null.
TWinControl* FindControl(HWND Handle);
// The control under a screen point (windowed or graphic), or null.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);
// Whether the control's own window or one of its descendants holds the focus.
bool ContainsFocus(TWinControl* Control);

// True from the start: the styles of current systems (client edges, tool windows).
extern bool NewStyleControls;

// The classic step of the message loop before dispatching a key message: the control
// whose window has the focus (or the capture) hears it first as CN_KEYDOWN / CN_CHAR /
// CN_SYSKEYDOWN / CN_SYSCHAR / CN_KEYUP, which turns dialog keys (Tab, arrows, Enter,
// Esc) the control does not want into CM_CHILDKEY / CM_DIALOGKEY / CM_DIALOGCHAR.
// Answers true when the key was used up there and must not be dispatched.
bool IsKeyMsg(win::MSG& Msg);

// Shows a popup menu at a screen point for Component (the menus unit defines it; the
// menu pops up only when its AutoPopup is on).
void PopupMenuPopup(TPopupMenu* Menu, TPoint Screen, TControl* Component);

// Switching the input method of the system: the named one becomes active for the
// process, and a window's conversion mode is set. There is no input method here, so
// both leave everything as it is.
void SetImeName(const TImeName& Name);
void SetImeMode(HWND Wnd, TImeMode Mode);

}  // namespace ui
