// The keyboard of the edit window: characters that reached the default handling (after
// KeyPress) are typed, the control characters are the clipboard and undo commands, and
// the navigation keys move the caret by character, word, line and page, extending the
// selection with Shift.

#include <algorithm>

#include "platform/ui/edit.h"
#include "platform/ui/edit_common.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace ui {

LRESULT TCustomEdit::DlgCode() {
  LRESULT Code = win::DLGC_WANTARROWS | win::DLGC_WANTCHARS | win::DLGC_HASSETSEL;
  if (FMultiLine) Code |= win::DLGC_WANTALLKEYS;
  return Code;
}

int TCustomEdit::VerticalMove(int Lines) {
  const auto& Layout = this->Layout();
  const int Line = LineFromChar(FCaret);
  const int Target = std::clamp(Line + Lines, 0, static_cast<int>(Layout.size()) - 1);
  // The column is kept as a pixel position, so a run of moves over short lines comes
  // back to where it started.
  if (FGoalX < 0) FGoalX = PosFromChar(FCaret).X;
  const int Goal = FGoalX;
  const TPoint Pos{Goal, FormatRect().Top + (Target - FTopLine) * LineHeight()};
  const int Index = CharFromPos(Pos);
  return std::clamp(Index, Layout[Target].Start, Layout[Target].End);
}

void TCustomEdit::DeleteKey(bool Forward) {
  DeleteByKey(Forward, [this](int Start, int Length) { ReplaceRange(Start, Length, String(), true, true); });
}

void TCustomEdit::EditChar(char16_t Key) {
  if (const UINT Command = detail::ClipboardCommand(Key)) {
    Perform(Command, 0, 0);
    return;
  }
  switch (Key) {
    case 8:  // Backspace
      DeleteKey(false);
      return;
    case 13:
    case 10:
      if (!FMultiLine) {
        // The classic single-line edit refuses a line break with a beep.
        if (Key == 13) win::MessageBeep(0);
        return;
      }
      if (!IsValidChar(Key)) {
        win::MessageBeep(0);
        return;
      }
      InsertText(u"\r\n");
      return;
    case 9:
      if (!FMultiLine) return;
      break;
    default:
      // Other control characters (Ctrl+letters, Ctrl+Backspace) are no text; Ctrl+A is
      // left to whoever handles it before us.
      if (Key < 32 || Key == 127) return;
      break;
  }
  if (!IsValidChar(Key)) {
    win::MessageBeep(0);
    return;
  }
  TypeText(String(1, Key));
}

}  // namespace ui
