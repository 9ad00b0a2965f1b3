#pragma once
// The framework's small types: mouse buttons and shift states, alignment and anchors,
// control styles and states, cursors, bidi modes, and the event signatures controls use.

#include <cstdint>

#include "platform/gfx/color.h"
#include "platform/gfx/types.h"
#include "platform/rtl/alignment.h"
#include "platform/rtl/event.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"
#include "platform/win/types.h"

namespace ui {

using gfx::TColor;
using gfx::TPoint;
using gfx::TRect;
using gfx::TSize;
using rtl::String;
using rtl::TObject;
using rtl::Word;
using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::TMessage;
using win::UINT;
using win::WPARAM;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssTouch, ssPen };
using TShiftState = rtl::Set<TShiftStateItem>;
// CM_MOUSEWHEEL's wParam: the shift state, one bit per item, in the low word and the wheel
// delta in the high word. A control that answers the message itself reads it back.
WPARAM PackWheel(TShiftState Shift, int Delta);
TShiftState UnpackShift(WPARAM WParam);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAlignSet = rtl::Set<TAlign>;
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = rtl::Set<TAnchorKind>;

enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
RTL_ENUM_INFO(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)
using rtl::taCenter;
using rtl::taLeftJustify;
using rtl::TAlignment;
using rtl::taRightJustify;
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents,
  csNeedsBorderPaint,
  csParentBackground,
  csPannable,
  csAlignWithMargins,
  csGestures,
  csPaintBlackOpaqueOnGlass,
  csOverrideStylePaint
};
using TControlStyle = rtl::Set<TControlStyleItem>;

enum TControlStateItem {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  // The control paints its window itself (PaintWindow) instead of leaving a window
  // without graphic children to the window's own procedure.
  csCustomPaint,
  csDestroyingHandle,
  csDocking,
  csDesignerHide,
  csPanning,
  csRecreating,
  csAligning,
  csGlassPaint,
  csPrintClient
};
using TControlState = rtl::Set<TControlStateItem>;

// Form borders; controls use the first two (TBorderStyle).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
RTL_ENUM_INFO(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
using TBorderStyle = TFormBorderStyle;
enum TDragMode { dmManual, dmAutomatic };
RTL_ENUM_INFO(TDragMode, dmManual, dmAutomatic)
enum TImeMode {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
using TImeName = String;

// The three states of a check box (check boxes, check list boxes, menu items).
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
RTL_ENUM_INFO(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)

// What an owner-drawn item is (lists, combo boxes, menus).
enum TOwnerDrawStateItem {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit
};
using TOwnerDrawState = rtl::Set<TOwnerDrawStateItem>;

// Cursors: indexes into Screen's cursor table (negative: the built-in ones).
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -22;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// Shortcuts: a key with scShift / scCtrl / scAlt.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;
TShortCut ShortCut(Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
// "Ctrl+X", "Shift+Ctrl+Enter", "Alt+Down".
String ShortCutToText(TShortCut ShortCut);
TShortCut TextToShortCut(const String& Text);

// The shift state of key data and of mouse key flags, and the live one from the key
// state table.
TShiftState KeysToShiftState(Word Keys);
TShiftState KeyDataToShiftState(LPARAM KeyData);
TShiftState KeyboardStateToShiftState();

using TNotifyEvent = rtl::TNotifyEvent;
using TMouseEvent = rtl::Event<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = rtl::Event<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = rtl::Event<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = rtl::Event<void(TObject* Sender, char16_t& Key)>;
using TMouseWheelEvent =
    rtl::Event<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = rtl::Event<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = rtl::Event<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// Gestures: what DoGesture hears.
enum TInteractiveGesture { igZoom, igPan, igRotate, igTwoFingerTap, igPressAndTap };
using TInteractiveGestures = rtl::Set<TInteractiveGesture>;
// How pans are taken; stored with the control's touch settings, not acted on here.
enum TInteractiveGestureOption {
  igoPanSingleFingerHorizontal,
  igoPanSingleFingerVertical,
  igoPanInertia,
  igoPanGutter,
  igoParentPassthrough
};
using TInteractiveGestureOptions = rtl::Set<TInteractiveGestureOption>;
enum TGestureFlag { gfBegin, gfInertia, gfEnd };
using TGestureFlags = rtl::Set<TGestureFlag>;
using TGestureID = int;
constexpr TGestureID igiPan = 260;
// What a gesture event says: its kind, place, flags and distance.
struct TGestureEventInfo {
  TGestureID GestureID = 0;
  TPoint Location{};
  TGestureFlags Flags;
  int Distance = 0;
  TPoint InertiaVector{};
};
using TGestureEvent = rtl::Event<void(TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled)>;

}  // namespace ui
