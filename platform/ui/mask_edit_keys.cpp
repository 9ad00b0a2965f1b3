// The masked edit's keyboard: typed characters overwrite the position at the caret,
// Backspace and Delete blank positions, the arrows, Home and End move over the input
// positions, and pasted text is fitted position by position. Copy, paste and cut typed as
// characters (Ctrl+C, Ctrl+V, Ctrl+X) and the keys with Alt go on to the plain edit.

#include "platform/ui/mask_edit.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"

namespace ui {

void TCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
  TCustomEdit::KeyDown(Key, Shift);
  // Alt+Up / Alt+Down belong to whoever opens lists with them.
  if (!IsMasked() || Key == 0 || Shift.Contains(ssAlt)) return;
  switch (Key) {
    case win::VK_LEFT:
    case win::VK_RIGHT:
      ArrowKeys(Key, Shift);
      Key = 0;
      return;
    case win::VK_UP:
    case win::VK_DOWN:
      Key = 0;
      return;
    case win::VK_HOME:
    case win::VK_END:
      HomeEndKeys(Key, Shift);
      Key = 0;
      return;
    case win::VK_DELETE:
      // Shift+Delete cuts: the plain edit's way, which ends in our WM_CUT.
      if (Shift.Contains(ssShift)) return;
      [[fallthrough]];
    case win::VK_BACK:
      if (EditCanModify()) DeleteKeys(Key);
      Key = 0;
      return;
    default:
      return;
  }
}

void TCustomMaskEdit::KeyPress(char16_t& Key) {
  TCustomEdit::KeyPress(Key);
  if (!IsMasked() || Key == 0 || Key == 3 || Key == 22 || Key == 24) return;
  CharKeys(Key);
  Key = 0;
}

void TCustomMaskEdit::ArrowKeys(Word Key, TShiftState Shift) {
  const int Count = FMask.Length();
  const int Start = SelStart();
  const int Length = SelLength();
  const int Stop = Start + Length;
  if (Shift.Contains(ssShift)) {
    // The overwrite caret counts as no selection: extending starts from its character.
    int Anchor = Start;
    int Caret = Key == win::VK_RIGHT ? Stop : Start;
    if (Length > 1) {
      Caret = CaretPosition();
      Anchor = Caret == Start ? Stop : Start;
    }
    if (Key == win::VK_RIGHT) {
      const int Next = FMask.NextEditable(Caret);
      Caret = Next < Count ? Next + 1 : Count;
    } else {
      const int Prior = FMask.PrevEditable(Caret - 1);
      if (Prior >= 0) Caret = Prior;
    }
    if (Caret == Anchor)
      SetCursor(Anchor);
    else
      SetSelection(Anchor, Caret);
    return;
  }
  if (Length > 1) {
    SetCursor(Key == win::VK_LEFT ? Start : Stop);
    return;
  }
  if (Key == win::VK_LEFT) {
    const int Prior = FMask.PrevEditable(Start - 1);
    SetCursor(Prior >= 0 ? Prior : Start);
  } else {
    SetCursor(Start < Count ? Start + 1 : Count);
  }
}

void TCustomMaskEdit::HomeEndKeys(Word Key, TShiftState Shift) {
  const int Count = FMask.Length();
  const int Start = SelStart();
  const int Length = SelLength();
  if (!Shift.Contains(ssShift)) {
    SetCursor(Key == win::VK_HOME ? 0 : Count);
    return;
  }
  int Anchor = Start;
  if (Length > 1) Anchor = CaretPosition() == Start ? Start + Length : Start;
  const int Caret = Key == win::VK_HOME ? 0 : Count;
  if (Caret == Anchor)
    SetCursor(Anchor);
  else
    SetSelection(Anchor, Caret);
}

void TCustomMaskEdit::DeleteKeys(Word Key) {
  const int Start = SelStart();
  const int Length = SelLength();
  const String& Text = EditBuffer();
  // A selection is blanked where it stands; nothing after it moves.
  if (Length > 1) {
    ApplyEditText(FMask.BlankRange(Text, Start, Start + Length), true);
    SetCursor(Start);
    return;
  }
  if (Key == win::VK_BACK) {
    const int Prior = FMask.PrevEditable(Start - 1);
    if (Prior < 0) {
      SetCursor(Start);
      return;
    }
    ApplyEditText(FMask.BlankRange(Text, Prior, Prior + 1), true);
    SetCursor(Prior);
    return;
  }
  const int Next = FMask.NextEditable(Start);
  if (Next >= FMask.Length()) return;
  ApplyEditText(FMask.BlankRange(Text, Next, Next + 1), true);
  SetCursor(Next);
}

void TCustomMaskEdit::CharKeys(char16_t Key) {
  if (Key == 27) {
    Reset();
    return;
  }
  // Other control characters (Enter, Tab, Ctrl+letters) are no input.
  if (Key < 32 || Key == 127) return;
  if (!EditCanModify()) return;
  const int Start = SelStart();
  const int Length = SelLength();
  String Text = EditBuffer();
  const int Pos = FMask.NextEditable(Start);
  char16_t Ch = Key;
  if (Pos < FMask.Length() && FMask.FitChar(Pos, Ch)) {
    if (Length > 1) Text = FMask.BlankRange(Text, Start, Start + Length);
    Text[static_cast<std::size_t>(Pos)] = Ch;
    ApplyEditText(Text, true);
    SetCursor(Pos + 1);
    return;
  }
  // A literal typed where it does not fit jumps past that literal: "7:30" into a time.
  if (const int Literal = FMask.LiteralAhead(Start, Key); Literal >= 0) {
    if (Length > 1) ApplyEditText(FMask.BlankRange(Text, Start, Start + Length), true);
    SetCursor(Literal + 1);
    return;
  }
  win::MessageBeep(0);
}

bool TCustomMaskEdit::InsertText(const String& Value) {
  if (!IsMasked()) return TCustomEdit::InsertText(Value);
  if (!EditCanModify()) return false;
  return FitText(Value, true);
}

bool TCustomMaskEdit::FitText(const String& Value, bool UserEdit) {
  const int Count = FMask.Length();
  const int Start = SelStart();
  const int Length = SelLength();
  String Text = EditBuffer();
  if (Length > 1) Text = FMask.BlankRange(Text, Start, Start + Length);
  int Cur = Start;
  bool Refused = false;
  for (const char16_t C : Value) {
    // One line: the text ends at its first line break.
    if (C == u'\r' || C == u'\n') break;
    // The value's own literals are matched to the mask's where they stand.
    if (FMask.IsLiteral(Cur) && FMask.MaskChar(Cur) == C) {
      ++Cur;
      continue;
    }
    const int Pos = FMask.NextEditable(Cur);
    if (Pos >= Count) break;
    char16_t Ch = C;
    if (FMask.FitChar(Pos, Ch)) {
      Text[static_cast<std::size_t>(Pos)] = Ch;
      Cur = Pos + 1;
      continue;
    }
    if (const int Literal = FMask.LiteralAhead(Cur, C); Literal >= 0) {
      Cur = Literal + 1;
      continue;
    }
    Refused = true;
    break;
  }
  if (Refused && UserEdit) win::MessageBeep(0);
  const bool Changed = ApplyEditText(Text, UserEdit);
  SetCursor(Cur);
  return Changed;
}

}  // namespace ui
