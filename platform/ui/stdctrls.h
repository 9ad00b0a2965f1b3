#pragma once
// The plain standard controls: the label, the push button, the check box and the radio
// button, the group box and the scroll bar. Each draws itself in the classic look
// (frame controls and edges of the active style) and does what the user's mouse and keys
// ask without a predefined window class underneath.
//
// Clicks. A button control turns a press and a release inside it, Space, and BM_CLICK
// into the classic notification BN_CLICKED, which it sends to itself as CN_COMMAND: a
// push button answers it with Click, a check box with Toggle, a radio button by checking
// itself. Programmatic changes of Checked / State fire OnClick as the user's do (unless
// clicks are disabled for the moment, as while an action sets them).

#include "platform/ui/controls.h"

namespace ui {

// TCheckBoxState (cbUnchecked, cbChecked, cbGrayed) is shared with the check list box
// and declared with it (lists.h).

enum TTextLayout { tlTop, tlCenter, tlBottom };
RTL_ENUM_INFO(TTextLayout, tlTop, tlCenter, tlBottom)

// --- Label.

// A line or more of text on its parent, without a window; TLabel's base.
class TCustomLabel : public TGraphicControl {
  RTL_CLASS(TCustomLabel, TGraphicControl)
 public:
  explicit TCustomLabel(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // '&' underlines the next character and makes it the accelerator; "&&" shows '&'.
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  // The control the accelerator focuses.
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  // Without a background of its own the parent shows through.
  bool Transparent() const { return !FControlStyle.Contains(csOpaque); }
  void SetTransparent(bool Value);
  // On by default: the label takes the size of its text.
  void SetAutoSize(bool Value) override;

 protected:
  void Paint() override;
  void Loaded() override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  // Sizes the control to its text (DrawText's calculation), keeping the right edge of
  // a right-aligned label and the left edge of the others.
  virtual void AdjustBounds();
  virtual String GetLabelText();
  // Draws (or with DT_CALCRECT measures) the caption in Rect on the canvas.
  virtual void DoDrawText(TRect& Rect, unsigned Flags);

 private:
  void CMDialogChar(TMessage& Message);

  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

// A line or more of text on its parent, without a window; its accelerator focuses FocusControl.
class TLabel : public TCustomLabel {
  RTL_CLASS(TLabel, TCustomLabel)
 public:
  explicit TLabel(rtl::TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// --- Buttons.

// What push buttons, check boxes and radio buttons share: the click notification, the
// pressed look while the mouse or Space holds them, the focus taken on a press, and the
// Checked state an action may set.
class TButtonControl : public TCustomControl {
  RTL_CLASS(TButtonControl, TCustomControl)
 public:
  explicit TButtonControl(rtl::TComponent* AOwner);
  void Construct() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;

  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // While set, state changes and BN_CLICKED do not click.
  bool ClicksDisabled() const { return FClicksDisabled; }
  void SetClicksDisabled(bool Value) { FClicksDisabled = Value; }

 protected:
  virtual bool GetChecked();
  virtual void SetChecked(bool Value);
  // BN_CLICKED arrived (CN_COMMAND).
  virtual void ButtonClicked();
  // Whether the button shows pressed now.
  bool Pressed() const { return FPressed; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;
  // Sends BN_CLICKED to the control itself.
  void NotifyClicked();
  // The caption's text flags with the control's reading order.
  unsigned TextFlags(unsigned Flags) const;
  // CM_DIALOGCHAR of a check mark: the caption's accelerator focuses the button and,
  // once it has the focus, does a click's work (ButtonClicked); other characters go on.
  void CMDialogCharClicks(TMessage& Message);

 private:
  void SetPressed(bool Value);
  void EndPress();

  bool FClicksDisabled = false;
  bool FWordWrap = false;
  bool FPressed = false;
  bool FMouseTracking = false;
  bool FSpaceDown = false;
};

// A push button: a click calls OnClick, and in a modal form sets its ModalResult.
class TButton : public TButtonControl {
  RTL_CLASS(TButton, TButtonControl)
 public:
  explicit TButton(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;

  // Sets the parent form's ModalResult (a modal form closes on a non-zero one), then
  // fires OnClick or executes the action.
  void Click() override;

  // Enter in the form clicks the default button, unless the focused control wants
  // Enter or is another button.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  // Esc in the form clicks the cancel button.
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int Value) { FModalResult = Value; }
  // Whether Enter clicks this button now: it has the focus, or it is the default one
  // and no other button has it.
  bool Active() const { return FActive; }

 protected:
  void Paint() override;
  void ButtonClicked() override;
  LRESULT WantedKeys() override;
  // The face: frame, caption and focus rectangle. Descendants draw more into the
  // content rectangle it answers.
  virtual TRect DrawFace(bool IsPressed, bool IsDefault);
  virtual void DrawContent(const TRect& Content, bool IsPressed);

 private:
  void CMDialogKey(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMFocusChanged(TMessage& Message);

  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;
  int FModalResult = 0;
};

// The check box's behaviour, TCheckBox's base: its state, caption and click.
class TCustomCheckBox : public TButtonControl {
  RTL_CLASS(TCustomCheckBox, TButtonControl)
 public:
  explicit TCustomCheckBox(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;

  // taRightJustify: the box on the left and the caption right of it (the default);
  // taLeftJustify: the caption on the left and the box at the right edge.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  TCheckBoxState State() const { return FState; }
  // A new state fires OnClick (unless clicks are disabled).
  virtual void SetState(TCheckBoxState Value);
  bool Checked() { return GetChecked(); }
  // cbChecked or cbUnchecked through SetState.
  void SetChecked(bool Value) override;
  // The user's click: unchecked -> grayed (AllowGrayed) or checked, checked ->
  // unchecked, grayed -> checked.
  virtual void Toggle();
  void Click() override;

 protected:
  bool GetChecked() override;
  void ButtonClicked() override;
  void Paint() override;
  LRESULT WantedKeys() override { return win::DLGC_BUTTON; }
  // The box and the caption's rectangles in the client area.
  TRect BoxRect();
  TRect CaptionRect();

 private:
  bool CaptionOnLeft() const;

  TAlignment FAlignment = taRightJustify;
  bool FAllowGrayed = false;
  TCheckBoxState FState = cbUnchecked;
};

// A check box with a caption: checked, unchecked or, when allowed, greyed.
class TCheckBox : public TCustomCheckBox {
  RTL_CLASS(TCheckBox, TCustomCheckBox)
 public:
  explicit TCheckBox(rtl::TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

// A radio button: checking it unchecks the others of its parent.
class TRadioButton : public TButtonControl {
  RTL_CLASS(TRadioButton, TButtonControl)
 public:
  explicit TRadioButton(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool Checked() { return GetChecked(); }
  // Checking unchecks the other radio buttons of the parent and fires OnClick;
  // unchecking fires nothing. The checked one is the group's tab stop.
  void SetChecked(bool Value) override;

 protected:
  bool GetChecked() override { return FChecked; }
  void ButtonClicked() override;
  void Paint() override;
  void DoEnter() override;
  LRESULT WantedKeys() override { return win::DLGC_BUTTON | win::DLGC_RADIOBUTTON; }

 private:
  TAlignment FAlignment = taRightJustify;
  bool FChecked = false;
};

// --- Group box.

// A framed panel with a caption that groups the controls inside it; TGroupBox's base.
class TCustomGroupBox : public TCustomControl {
  RTL_CLASS(TCustomGroupBox, TCustomControl)
 public:
  explicit TCustomGroupBox(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;
  // Inside the frame and below the caption.
  void AdjustClientRect(TRect& Rect) override;

 protected:
  void Paint() override;

 private:
  void CMDialogChar(TMessage& Message);
};

// A framed panel with a caption that groups the controls inside it.
class TGroupBox : public TCustomGroupBox {
  RTL_CLASS(TGroupBox, TCustomGroupBox)
 public:
  explicit TGroupBox(rtl::TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};

// --- Scroll bar.

enum TScrollBarKind { sbHorizontal, sbVertical };
// The scroll codes, valued as the classic SB_* codes.
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = rtl::Event<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// A scroll bar control. Position stays within [Min, Max]; the thumb covers PageSize of
// the range Max - Min + 1 and travels up to Max - PageSize + 1. Each scroll action is a
// scroll code (arrows: lines, the track: pages, the thumb: scTrack while dragged and
// scPosition on release, Home / End: scTop / scBottom, and scEndScroll when the action
// ends); OnScroll hears the code with the position it leads to and may change it, and the
// bar then moves there (OnChange fires when Position changed).
class TScrollBar : public TCustomControl {
  RTL_CLASS(TScrollBar, TCustomControl)
 public:
  explicit TScrollBar(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;

  TScrollBarKind Kind() const { return FKind; }
  // Turns the bar, swapping its width and height.
  void SetKind(TScrollBarKind Value);
  int Position() const { return FPosition; }
  void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
  int Min() const { return FMin; }
  void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
  // Raises EInvalidOperation "Scrollbar property out of range" when AMax < AMin or the
  // page no longer fits the range; the position is clamped into [AMin, AMax].
  void SetParams(int APosition, int AMin, int AMax);
  int PageSize() const { return FPageSize; }
  // A page below 0 or above Max - Min + 1 is refused: the old one stays.
  void SetPageSize(int Value);
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int Value) { FSmallChange = Value; }
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int Value) { FLargeChange = Value; }

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TScrollEvent& OnScroll() const { return FOnScroll; }
  void SetOnScroll(TScrollEvent Value) { FOnScroll = std::move(Value); }

 protected:
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
  // The code's new position (TrackPos for scTrack / scPosition), clamped, through
  // Scroll and then into Position.
  void DoScroll(TScrollCode ScrollCode, int TrackPos);
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  LRESULT WantedKeys() override { return win::DLGC_WANTARROWS; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  // The parts of the bar, along its length.
  enum TPart { spNone, spLineUp, spPageUp, spThumb, spPageDown, spLineDown };
  struct TGeometry {
    int Length = 0;     // along the bar
    int Arrow = 0;      // each arrow's length
    int ThumbPos = 0;   // the thumb's start, from the bar's start
    int ThumbSize = 0;  // 0: no thumb
  };
  // The geometry of the position shown (APosition as drawn, mirrored or not).
  TGeometry Geometry();
  TGeometry Geometry(int APosition);
  // The position the thumb is drawn at: the tracked one while the thumb is dragged.
  [[nodiscard]] int ShownPos() const;
  // A horizontal bar laid out right to left shows its positions mirrored along the track
  // (Max at the left) and keeps reporting logical ones; its left arrow and left page stay
  // the line-up and page-up parts.
  bool Mirrored() const;
  // Between a logical position and the one shown; its own inverse.
  int MirroredPos(int APosition) const;
  TPart PartAt(int X, int Y);
  TRect PartRect(const TGeometry& G, int From, int To);
  // Repaints what a move of the thumb alone changes (Before and After differ only there).
  void InvalidateThumbMove(const TGeometry& Before, const TGeometry& After);
  int Along(int X, int Y) const { return FKind == sbHorizontal ? X : Y; }
  // The highest position the thumb can show.
  int TrackMax() const;
  int PositionAtThumb(int ThumbStart);
  void SendScroll(TScrollCode Code);
  void RepeatPress();
  void StopPress();

  TScrollBarKind FKind = sbHorizontal;
  int FPosition = 0;
  int FMin = 0;
  int FMax = 100;
  int FPageSize = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
  // The press under way: the part held, the thumb's grip and the tracked position.
  TPart FPressedPart = spNone;
  bool FPressedOver = false;
  int FThumbGrip = 0;
  int FTrackPos = 0;  // while the thumb is dragged: the position shown
  bool FKeyScrolling = false;
  TNotifyEvent FOnChange;
  TScrollEvent FOnScroll;
};

}  // namespace ui
