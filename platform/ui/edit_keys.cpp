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

int TCustomEdit::CharLeft(int Index) { return detail::EditCharLeft(FBuffer, Index); }

int TCustomEdit::CharRight(int Index) { return detail::EditCharRight(FBuffer, Index); }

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

void TCustomEdit::MoveCaret(int NewCaret, bool Extend) { SetSelection(Extend ? FAnchor : NewCaret, NewCaret); }

void TCustomEdit::EditChar(char16_t Key) {
  if (const UINT Command = detail::ClipboardCommand(Key)) {
    Perform(Command, 0, 0);
    return;
  }
  switch (Key) {
    case 8: {  // Backspace
      if (FEditReadOnly) {
        win::MessageBeep(0);
        return;
      }
      if (FAnchor != FCaret) {
        DeleteSelection(true);
        return;
      }
      if (FCaret == 0) return;
      const int Start = CharLeft(FCaret);
      ReplaceRange(Start, FCaret - Start, String(), true, true);
      return;
    }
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
  FTyping = true;
  try {
    InsertText(String(1, Key));
  } catch (...) {
    FTyping = false;
    throw;
  }
  FTyping = false;
}

void TCustomEdit::EditKeyDown(Word Key, TShiftState Shift) {
  const bool Extend = Shift.Contains(ssShift);
  const bool Ctrl = Shift.Contains(ssCtrl);
  // A single-line edit takes Up and Down for Left and Right.
  if (!FMultiLine && Key == win::VK_UP) Key = win::VK_LEFT;
  if (!FMultiLine && Key == win::VK_DOWN) Key = win::VK_RIGHT;
  const bool Vertical = Key == win::VK_UP || Key == win::VK_DOWN || Key == win::VK_PRIOR || Key == win::VK_NEXT;
  switch (Key) {
    case win::VK_LEFT:
    case win::VK_RIGHT:
      MoveCaret(detail::EditArrowTarget(FBuffer, FAnchor, FCaret, Key == win::VK_RIGHT, Ctrl, Extend), Extend);
      break;
    case win::VK_HOME:
      if (!FMultiLine || Ctrl)
        MoveCaret(0, Extend);
      else
        MoveCaret(Layout()[LineFromChar(FCaret)].Start, Extend);
      break;
    case win::VK_END:
      if (!FMultiLine || Ctrl)
        MoveCaret(static_cast<int>(FBuffer.size()), Extend);
      else
        MoveCaret(Layout()[LineFromChar(FCaret)].End, Extend);
      break;
    case win::VK_UP:
    case win::VK_DOWN:
    case win::VK_PRIOR:
    case win::VK_NEXT: {
      if (!FMultiLine) return;
      const int Page = std::max(VisibleLineCount() - 1, 1);
      int Lines = Key == win::VK_UP ? -1 : Key == win::VK_DOWN ? 1 : 0;
      if (Key == win::VK_PRIOR) Lines = -Page;
      if (Key == win::VK_NEXT) Lines = Page;
      // A page move scrolls the view with the caret.
      if (Key == win::VK_PRIOR || Key == win::VK_NEXT) {
        const int Target = VerticalMove(Lines);
        SetTopLine(FTopLine + Lines);
        MoveCaret(Target, Extend);
      } else {
        MoveCaret(VerticalMove(Lines), Extend);
      }
      break;
    }
    case win::VK_DELETE:
      if (Extend) {
        Perform(win::WM_CUT, 0, 0);
        return;
      }
      if (FEditReadOnly) {
        win::MessageBeep(0);
        return;
      }
      if (FAnchor != FCaret) {
        DeleteSelection(true);
      } else if (FCaret < static_cast<int>(FBuffer.size())) {
        ReplaceRange(FCaret, CharRight(FCaret) - FCaret, String(), true, true);
      }
      return;
    case win::VK_INSERT:
      if (const UINT Command = detail::InsertKeyCommand(Extend, Ctrl)) Perform(Command, 0, 0);
      return;
    default:
      return;
  }
  // Only vertical moves keep the column they aim at.
  if (!Vertical) FGoalX = -1;
}

}  // namespace ui
