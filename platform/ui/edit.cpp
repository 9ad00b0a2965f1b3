// TCustomEdit: its properties, the window it makes, the text as the control sees it, and
// the operations that go through the edit messages (selection, clipboard, undo), so
// that a descendant intercepting a message sees the operation too.

#include "platform/ui/edit.h"

#include <algorithm>

#include "platform/gfx/text_engine.h"
#include "platform/rtl/scope.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/edit_common.h"
#include "platform/win/cursor.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

TCustomEdit::TCustomEdit(rtl::TComponent* AOwner) : TEditBase(AOwner) {
  FCanvas.reset(detail::NewControlCanvas(this));
}

void TCustomEdit::Construct() {
  TWinControl::Construct();
  // The edit captures the mouse itself while selecting with it.
  FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight, csGestures};
  FWidth = 121;
  FHeight = 25;
  FTabStop = true;
  FParentColor = false;
  FColor = gfx::clWindow;
  FAutoSize = true;
  FBrush->SetColor(FColor);
}

void TCustomEdit::Destroy() {
  FCanvas->FreeHandle();
  TWinControl::Destroy();
}

// --- Properties.

void TCustomEdit::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  TWinControl::SetAutoSize(Value);
  if (Value && FBorderStyle == bsSingle && !FMultiLine)
    FControlStyle.Include(csFixedHeight);
  else
    FControlStyle.Exclude(csFixedHeight);
}

bool TCustomEdit::CanAutoSize(int& NewWidth, int& NewHeight) {
  (void)NewWidth;
  // Only a bordered single-line edit takes its height from the font: the text's cell
  // and the border's width on both sides.
  if (FMultiLine || FBorderStyle != bsSingle) return true;
  const int Border = NewStyleControls ? (FCtl3D ? 8 : 6) : 8;
  NewHeight = LineHeight() + Border;
  return true;
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (Value != bsNone) Value = bsSingle;
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  if (FAutoSize && FBorderStyle == bsSingle && !FMultiLine)
    FControlStyle.Include(csFixedHeight);
  else
    FControlStyle.Exclude(csFixedHeight);
  if (HandleAllocated()) RecreateWnd();
  if (FAutoSize) AdjustSize();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
  if (FCharCase == Value) return;
  FCharCase = Value;
  if (HandleAllocated()) RecreateWnd();
  if (Value == ecNormal) return;
  const String Converted = PrepareInsert(FBuffer, -1);
  if (Converted == FBuffer) return;
  // Converting keeps the selection where it was.
  const int Anchor = FAnchor;
  const int Caret = FCaret;
  FBuffer = Converted;
  InvalidateLayout();
  Invalidate();
  SetSelection(Anchor, Caret);
  Change();
}

void TCustomEdit::SetHideSelection(bool Value) {
  if (FHideSelection == Value) return;
  FHideSelection = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomEdit::SetMaxLength(int Value) {
  FMaxLength = Value;
  Perform(win::EM_LIMITTEXT, static_cast<WPARAM>(static_cast<std::intptr_t>(std::max(Value, 0))), 0);
}

bool TCustomEdit::Modified() { return Perform(win::EM_GETMODIFY, 0, 0) != 0; }

void TCustomEdit::SetModified(bool Value) { Perform(win::EM_SETMODIFY, Value ? 1 : 0, 0); }

void TCustomEdit::SetPasswordChar(char16_t Value) {
  if (FPasswordChar == Value) return;
  FPasswordChar = Value;
  Perform(win::EM_SETPASSWORDCHAR, Value, 0);
}

void TCustomEdit::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  Perform(win::EM_SETREADONLY, Value ? 1 : 0, 0);
}

void TCustomEdit::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  if (HandleAllocated()) RecreateWnd();
  FScrollX = 0;
  ScrollCaret();
  Invalidate();
}

// --- Selection.

int TCustomEdit::SelStart() {
  win::DWORD Start = 0;
  Perform(win::EM_GETSEL, reinterpret_cast<WPARAM>(&Start), 0);
  return static_cast<int>(Start);
}

void TCustomEdit::SetSelStart(int Value) { Perform(win::EM_SETSEL, static_cast<WPARAM>(Value), Value); }

int TCustomEdit::SelLength() {
  win::DWORD Start = 0;
  win::DWORD Stop = 0;
  Perform(win::EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&Stop));
  return static_cast<int>(Stop) - static_cast<int>(Start);
}

void TCustomEdit::SetSelLength(int Value) {
  const int Start = SelStart();
  // Never past the text's start: a backwards selection longer than what lies before the
  // start ends at the first character.
  const int Stop = std::max(Start + Value, 0);
  Perform(win::EM_SETSEL, static_cast<WPARAM>(Start), Stop);
}

String TCustomEdit::SelText() {
  const int Start = std::min(FAnchor, FCaret);
  const int Stop = std::max(FAnchor, FCaret);
  return FBuffer.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(Stop - Start));
}

void TCustomEdit::SetSelText(const String& Value) {
  Perform(win::EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

int TCustomEdit::GetSelTextBuf(char16_t* Buffer, int BufSize) {
  if (Buffer == nullptr || BufSize <= 0) return 0;
  const String S = SelText();
  const int Count = std::min(static_cast<int>(S.size()), BufSize - 1);
  std::copy_n(S.data(), Count, Buffer);
  Buffer[Count] = 0;
  return Count;
}

void TCustomEdit::SetSelTextBuf(const char16_t* Buffer) {
  Perform(win::EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Buffer != nullptr ? Buffer : u""));
}

void TCustomEdit::SelectAll() { Perform(win::EM_SETSEL, 0, -1); }

// --- Operations.

void TCustomEdit::Clear() { SetText(String()); }

void TCustomEdit::ClearSelection() { Perform(win::WM_CLEAR, 0, 0); }

void TCustomEdit::CopyToClipboard() { Perform(win::WM_COPY, 0, 0); }

void TCustomEdit::CutToClipboard() { Perform(win::WM_CUT, 0, 0); }

void TCustomEdit::PasteFromClipboard() { Perform(win::WM_PASTE, 0, 0); }

void TCustomEdit::Undo() { Perform(win::EM_UNDO, 0, 0); }

void TCustomEdit::ClearUndo() { Perform(win::EM_EMPTYUNDOBUFFER, 0, 0); }

// --- Hooks.

void TCustomEdit::Change() {
  if (FOnChange) FOnChange(this);
}

void TCustomEdit::KeyDown(Word& Key, TShiftState Shift) { TWinControl::KeyDown(Key, Shift); }

void TCustomEdit::KeyPress(char16_t& Key) { TWinControl::KeyPress(Key); }

bool TCustomEdit::IsValidChar(char16_t Key) {
  (void)Key;
  return true;
}

// --- The window.

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Caption = FBuffer;
  // The alignment as shown: right to left swaps the sides.
  static constexpr win::DWORD Alignments[2][3] = {{win::ES_LEFT, win::ES_RIGHT, win::ES_CENTER},
                                                  {win::ES_RIGHT, win::ES_LEFT, win::ES_CENTER}};
  Params.Style |= Alignments[UseRightToLeftAlignment() ? 1 : 0][FAlignment];
  if (!FMultiLine) Params.Style |= win::ES_AUTOHSCROLL;
  if (FCharCase == ecUpperCase) Params.Style |= win::ES_UPPERCASE;
  if (FCharCase == ecLowerCase) Params.Style |= win::ES_LOWERCASE;
  AddWindowStyles(Params);
}

void TCustomEdit::CreateWnd() {
  // A new window starts read-only as the property says.
  FEditReadOnly = FReadOnly;
  TWinControl::CreateWnd();
  InvalidateLayout();
  UpdateScrollBars();
}

void TCustomEdit::DestroyWnd() {
  KillCaret();
  FMouseSelecting = false;
  TWinControl::DestroyWnd();
}

String TCustomEdit::GetText() { return FBuffer; }

void TCustomEdit::SetTextInternal(const String& Value) { SetEditText(Value); }

int TCustomEdit::LineHeight() { return gfx::CurrentTextEngine().Metrics(Font()->Description()).tmHeight; }

void TCustomEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_PAINT:
      // The edit paints itself, children or not.
      FControlState.Include(csCustomPaint);
      {
        rtl::ScopeExit restore([&] { FControlState.Exclude(csCustomPaint); });
        TWinControl::Dispatch(Message);
      }
      return;
    case win::CM_ENTER:
      // Tabbing into a single-line edit selects its text; a click places the caret.
      if (FAutoSelect && !FControlState.Contains(csLButtonDown) && !FMultiLine) SelectAll();
      TWinControl::Dispatch(Message);
      return;
    case win::CM_FONTCHANGED:
      TWinControl::Dispatch(Message);
      InvalidateLayout();
      if (FAutoSize) AdjustSize();
      if (FHasCaret) MakeCaret();
      ScrollCaret();
      Invalidate();
      return;
    case win::CM_ENABLEDCHANGED:
    case win::CM_COLORCHANGED:
      TWinControl::Dispatch(Message);
      Invalidate();
      return;
    case win::CM_CTL3DCHANGED:
      // The border is the client edge or a plain line by Ctl3D.
      if (FBorderStyle == bsSingle && HandleAllocated()) RecreateWnd();
      TWinControl::Dispatch(Message);
      if (FAutoSize) AdjustSize();
      return;
    default:
      TWinControl::Dispatch(Message);
      return;
  }
}

void TCustomEdit::DefaultHandler(TMessage& Message) {
  if (EditWndProc(Message)) return;
  TWinControl::DefaultHandler(Message);
}

}  // namespace ui
