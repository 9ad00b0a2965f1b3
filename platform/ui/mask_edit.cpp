// TCustomMaskEdit: the mask, the edit text and the text, the caret rules, validation and
// reset, and the messages a masked edit answers differently from a plain one.

#include "platform/ui/mask_edit.h"

#include <algorithm>

#include "platform/rtl/scope.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace ui {

namespace {

constexpr char16_t kMaskEditError[] = u"Invalid input value.  Use escape key to abandon changes";

}  // namespace

TCustomMaskEdit::TCustomMaskEdit(rtl::TComponent* AOwner) : TCustomEdit(AOwner) {}

// --- The mask and the text.

void TCustomMaskEdit::SetEditMask(const TEditMask& Value) {
  if (Value == FMask.EditMask()) return;
  // The value survives the change of its shape.
  const String OldText = GetText();
  FMask = TParsedMask(Value);
  TCustomEdit::SetMaxLength(IsMasked() ? FMask.Length() : FMaxLengthValue);
  if (IsMasked())
    SetShapedText(FMask.EditTextFromText(OldText));
  else
    SetShapedText(OldText);
}

void TCustomMaskEdit::SetMaxLength(int Value) {
  FMaxLengthValue = Value;
  TCustomEdit::SetMaxLength(IsMasked() ? FMask.Length() : Value);
}

void TCustomMaskEdit::SetEditText(const String& Value) {
  SetShapedText(IsMasked() ? FMask.NormalizeEditText(Value) : Value);
}

String TCustomMaskEdit::GetText() {
  if (!IsMasked()) return TCustomEdit::GetText();
  return FMask.TextFromEditText(EditBuffer());
}

void TCustomMaskEdit::SetTextInternal(const String& Value) {
  SetShapedText(IsMasked() ? FMask.EditTextFromText(Value) : Value);
}

void TCustomMaskEdit::SetShapedText(const String& Shaped) {
  TCustomEdit::SetTextInternal(Shaped);
  // Text put in by the program is what Esc comes back to: only the user's changes are
  // abandoned.
  FOldValue = EditBuffer();
  if (IsMasked() && Focused()) SetCursor(0);
}

bool TCustomMaskEdit::ApplyEditText(const String& NewText, bool UserEdit) {
  const String& Old = EditBuffer();
  if (NewText.size() != Old.size()) {
    ReplaceRange(0, static_cast<int>(Old.size()), NewText, UserEdit, true);
    return true;
  }
  std::size_t First = 0;
  while (First < Old.size() && Old[First] == NewText[First]) ++First;
  if (First == Old.size()) return false;
  std::size_t Last = Old.size();
  while (Last > First && Old[Last - 1] == NewText[Last - 1]) --Last;
  // Only the changed span is replaced: one change, one undo step.
  return ReplaceRange(static_cast<int>(First), static_cast<int>(Last - First), NewText.substr(First, Last - First),
                      UserEdit, true);
}

// --- The caret.

void TCustomMaskEdit::SetCursor(int Pos) {
  if (!IsMasked()) return;
  const int Count = FMask.Length();
  Pos = FMask.NextEditable(std::clamp(Pos, 0, Count));
  // The overwrite caret: the character it will replace is selected, the caret before it.
  if (Pos < Count)
    SetSelection(Pos + 1, Pos);
  else
    SetSelection(Count, Count);
}

void TCustomMaskEdit::CheckCursor() {
  if (!HandleAllocated() || !IsMasked()) return;
  const int Start = SelStart();
  const int Length = SelLength();
  if (Length == 0 || (Length == 1 && FMask.IsLiteral(Start))) SetCursor(Start);
}

// --- Validation and reset.

bool TCustomMaskEdit::EditCanModify() { return !ReadOnly(); }

bool TCustomMaskEdit::Validate(const String& Value, int& Pos) {
  Pos = FMask.FirstInvalidPosition(Value);
  return Pos < 0;
}

void TCustomMaskEdit::ValidateError() {
  win::MessageBeep(0);
  throw EDBEditError(kMaskEditError);
}

void TCustomMaskEdit::ValidateEdit() {
  // Only the user's changes are judged: a text the program put in is not theirs to mend.
  if (!IsMasked() || !Modified()) return;
  int Pos = -1;
  if (Validate(EditBuffer(), Pos)) return;
  if (!ComponentState().Contains(rtl::csDesigning) && CanFocus()) {
    // Focus comes back here without taking the entered text as the one Esc restores.
    FReEnter = true;
    rtl::ScopeExit restore([&] { FReEnter = false; });
    SetFocus();
  }
  SetCursor(Pos);
  ValidateError();
}

void TCustomMaskEdit::Reset() {
  if (!Modified()) return;
  SetEditText(FOldValue);
  SetModified(false);
}

// --- Messages.

void TCustomMaskEdit::DoEnter() {
  if (!FReEnter) FOldValue = EditBuffer();
  const bool byMouse = FControlState.Contains(csLButtonDown);
  TCustomEdit::DoEnter();
  if (!IsMasked() || !HandleAllocated()) return;
  // Entered from the keyboard without a selection, the caret starts at the first input
  // position; a click leaves it where it fell (CheckCursor after the button is up).
  if (SelLength() == 0 || (!byMouse && SelLength() == 1)) SetCursor(byMouse ? SelStart() : 0);
}

void TCustomMaskEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomEdit::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft) CheckCursor();
}

void TCustomMaskEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // Leaving validates before DoExit: descendants that take CM_EXIT themselves validate
    // and then call DoExit for OnExit alone.
    case win::CM_EXIT:
      if (IsMasked() && !ComponentState().Contains(rtl::csDesigning)) {
        ValidateEdit();
        CheckCursor();
      }
      return TCustomEdit::Dispatch(Message);
    case win::CM_WANTSPECIALKEY:
      TCustomEdit::Dispatch(Message);
      // Esc reaches a changed masked edit, to abandon the change, before the form.
      if (Message.WParam == win::VK_ESCAPE && IsMasked() && Modified()) Message.Result = 1;
      return;
    case win::WM_CUT:
      if (!IsMasked()) break;
      if (EditCanModify()) {
        Perform(win::WM_COPY, 0, 0);
        DeleteKeys(win::VK_DELETE);
      }
      Message.Result = 0;
      return;
    case win::WM_CLEAR:
      if (!IsMasked()) break;
      if (EditCanModify()) DeleteKeys(win::VK_DELETE);
      Message.Result = 0;
      return;
    case win::EM_REPLACESEL:
      if (!IsMasked()) break;
      FitText(Message.LParam != 0 ? String(reinterpret_cast<const char16_t*>(Message.LParam)) : String(), false);
      Message.Result = 0;
      return;
    case win::WM_SETTEXT: {
      if (!IsMasked()) break;
      // The window's text is the edit text: whatever comes is put into its shape.
      const LPARAM original = Message.LParam;
      const String shaped =
          FMask.NormalizeEditText(original != 0 ? String(reinterpret_cast<const char16_t*>(original)) : String());
      Message.LParam = reinterpret_cast<LPARAM>(shaped.c_str());
      TCustomEdit::Dispatch(Message);
      Message.LParam = original;
      return;
    }
    case win::EM_SETSEL:
      TCustomEdit::Dispatch(Message);
      if (IsMasked() && SelLength() == 0) SetCursor(SelStart());
      return;
    default:
      break;
  }
  TCustomEdit::Dispatch(Message);
}

}  // namespace ui
