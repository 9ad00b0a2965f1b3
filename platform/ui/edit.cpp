// TCustomEdit: its properties, the window it makes, the text as the control sees it, and
// the operations that go through the edit messages (selection, clipboard, undo), so
// that a descendant intercepting a message sees the operation too.

#include "platform/ui/edit.h"

#include <algorithm>

#include "platform/gfx/text_engine.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/edit_common.h"
#include "platform/win/cursor.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

TCustomEdit::TCustomEdit(rtl::TComponent* AOwner) : TEditBase(AOwner) {}

// Writes the fields directly instead of going through the setters, so nothing here sends a message
// or rebuilds a window. That is why the brush has to be given the colour by hand on the last line.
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
  // With a line height of 16, the new style with Ctl3D gives 16 + 8 = 24, and without Ctl3D 16 + 6
  // = 22. Only the height is written; the width stays as proposed.
  const int Border = NewStyleControls ? (FCtl3D ? 8 : 6) : 8;
  NewHeight = LineHeight() + Border;
  return true;
}

void TCustomEdit::BorderStyleChanged() {
  if (FAutoSize && FBorderStyle == bsSingle && !FMultiLine)
    FControlStyle.Include(csFixedHeight);
  else
    FControlStyle.Exclude(csFixedHeight);
  // The border is a window style, so an existing window has to be made again before the height is
  // fitted to it.
  if (HandleAllocated()) RecreateWnd();
  if (FAutoSize) AdjustSize();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
  if (FCharCase == Value) return;
  FCharCase = Value;
  if (HandleAllocated()) RecreateWnd();
  // Going back to ecNormal leaves the text as it stands, since the case it had before conversion
  // is not kept.
  if (Value == ecNormal) return;
  const String Converted = PrepareInsert(FBuffer, -1);
  if (Converted == FBuffer) return;
  // Converting keeps the selection where it was.
  const int Anchor = FAnchor;
  const int Caret = FCaret;
  FBuffer = Converted;
  // The buffer was replaced without ReplaceRange, so the layout must be dropped here. Its lines
  // hold indexes into the old text, and SetSelection should not meet them.
  InvalidateLayout();
  Invalidate();
  SetSelection(Anchor, Caret);
  Change();
}

void TCustomEdit::HideSelectionChanged() {
  if (HandleAllocated()) RecreateWnd();
}

void TCustomEdit::ScrollBarsChanged() { ScrollCaret(); }

void TCustomEdit::WordWrapChanged() {
  if (HandleAllocated()) RecreateWnd();
  InvalidateLayout();
  SetScrollX(0);
}

void TCustomEdit::SendLimit(int Value) {
  Perform(win::EM_LIMITTEXT, static_cast<WPARAM>(static_cast<std::intptr_t>(Value)), 0);
}

void TCustomEdit::SetPasswordChar(char16_t Value) {
  if (FPasswordChar == Value) return;
  FPasswordChar = Value;
  Perform(win::EM_SETPASSWORDCHAR, Value, 0);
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

void TCustomEdit::GetSel(int& Start, int& Stop) {
  // The message writes through pointers to DWORDs, so the ints are filled from locals afterwards.
  // Start is the lower end, whichever end the caret is at.
  win::DWORD start = 0;
  win::DWORD stop = 0;
  Perform(win::EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&stop));
  Start = static_cast<int>(start);
  Stop = static_cast<int>(stop);
}

void TCustomEdit::SendSel(int Start, int Stop) { Perform(win::EM_SETSEL, static_cast<WPARAM>(Start), Stop); }

String TCustomEdit::SelText() {
  // The caret may lie before the anchor: anchor 5 and caret 2 give Start 2 and a length of 3.
  const int Start = std::min(FAnchor, FCaret);
  const int Stop = std::max(FAnchor, FCaret);
  return FBuffer.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(Stop - Start));
}

int TCustomEdit::GetSelTextBuf(char16_t* Buffer, int BufSize) {
  if (Buffer == nullptr || BufSize <= 0) return 0;
  const String S = SelText();
  // One unit is kept for the terminator: "Hello" with a BufSize of 4 copies "Hel" and answers 3. A
  // BufSize of 1 writes just the terminator.
  const int Count = std::min(static_cast<int>(S.size()), BufSize - 1);
  std::copy_n(S.data(), Count, Buffer);
  Buffer[Count] = 0;
  return Count;
}

void TCustomEdit::SetSelTextBuf(const char16_t* Buffer) {
  // A null buffer is sent as empty text, so it replaces the selection with nothing.
  Perform(win::EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Buffer != nullptr ? Buffer : u""));
}

// --- The window.

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Caption = FBuffer;
  // The alignment as shown: right to left swaps the sides.
  static constexpr win::DWORD Alignments[2][3] = {{win::ES_LEFT, win::ES_RIGHT, win::ES_CENTER},
                                                  {win::ES_RIGHT, win::ES_LEFT, win::ES_CENTER}};
  // FAlignment is used as the column index, so the table's order (left, right, centre) must match
  // the order of the TAlignment values.
  Params.Style |= Alignments[UseRightToLeftAlignment() ? 1 : 0][FAlignment];
  if (!FMultiLine) Params.Style |= win::ES_AUTOHSCROLL;
  if (FCharCase == ecUpperCase) Params.Style |= win::ES_UPPERCASE;
  if (FCharCase == ecLowerCase) Params.Style |= win::ES_LOWERCASE;
  AddWindowStyles(Params);
}

void TCustomEdit::CreateWnd() {
  TEditBase::CreateWnd();
  // The inherited call has already touched the layout and the scroll bars while the style was
  // unread. The layout is dropped again so that the next one follows the window's real wrapping
  // and alignment.
  ReadWindowStyle();
  InvalidateLayout();
}

void TCustomEdit::DestroyWnd() {
  // Once the style counts as unknown, ShowsMultiLine falls back to FMultiLine, also during the
  // teardown below.
  FWindowStyle.Known = false;
  TEditBase::DestroyWnd();
}

String TCustomEdit::GetText() { return FBuffer; }

void TCustomEdit::SetTextInternal(const String& Value) { SetEditText(Value); }

int TCustomEdit::LineHeight() { return gfx::CurrentTextEngine().Metrics(Font()->Description()).tmHeight; }

void TCustomEdit::DoEnter() {
  // Tabbing into a single-line edit selects its text; a click places the caret.
  if (FAutoSelect && !FControlState.Contains(csLButtonDown) && !FMultiLine) SelectAll();
  TEditBase::DoEnter();
}

void TCustomEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_FONTCHANGED:
      // The inherited handling comes first, then the stale layout goes before anything measures
      // with it. A caret that exists is made again because its height is the font's line height.
      TEditBase::Dispatch(Message);
      InvalidateLayout();
      if (FAutoSize) AdjustSize();
      if (FHasCaret) MakeCaret();
      ScrollCaret();
      Invalidate();
      return;
    case win::CM_CTL3DCHANGED:
      TEditBase::Dispatch(Message);
      // The border's share of the height depends on Ctl3D (8 or 6), so the height is fitted after
      // the inherited handling has remade the window.
      if (FAutoSize) AdjustSize();
      return;
    default: return TEditBase::Dispatch(Message);
  }
}

}  // namespace ui
