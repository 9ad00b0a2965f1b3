#pragma once
// What the plain edit and the rich edit share: caret steps and word boundaries over the
// text, the selection arithmetic and the edit messages both answer alike, the window's
// read-only style, the keys that go to the clipboard, typing, the clipboard's text, the
// mouse, focus and size, and the upkeep of the caret and the scroll bars. Both read text
// whose line breaks are CR LF, CR or LF.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/rtl/scope.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/controls.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace ui::detail {

// EM_GETLIMITTEXT's answer for an edit without a limit.
constexpr int kEditNoLimit = 0x7FFFFFFE;

inline bool IsHighSurrogate(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }
inline bool IsBlank(char16_t C) { return C == u' ' || C == u'\t'; }
inline bool IsLineBreak(char16_t C) { return C == u'\r' || C == u'\n'; }
// A WParam that carries a signed index (-1 for "the caret's").
inline int WParamInt(WPARAM W) { return static_cast<int>(static_cast<std::intptr_t>(W)); }

// One caret step left or right of Index: a CR LF and a surrogate pair are one step each.
int EditCharLeft(const String& S, int Index);
int EditCharRight(const String& S, int Index);
// The start of the word before Index, and the start of the next word after it; words are
// separated by blanks and line breaks.
int EditWordLeft(const String& S, int Index);
int EditWordRight(const String& S, int Index);
// The word (or run of blanks) a double click at Index selects; at the end of a word the
// word before is meant. False where there is nothing to select (empty text, a break).
bool EditWordAt(const String& S, int Index, int& Start, int& End);

// EM_GETSEL: stores the selection's ends where the message points and answers them
// packed in two words.
LRESULT EditGetSel(const TMessage& Message, int Anchor, int Caret);
// An end given to EM_SETSEL: a value outside the text means its end.
inline int EditSelBound(int Value, int Size) { return Value < 0 || Value > Size ? Size : Value; }
// Room left under Limit (0 or less: none) for text that replaces Replaced of Size units;
// -1 for no limit.
inline int EditRoomFor(int Limit, int Size, int Replaced) {
  return Limit <= 0 ? -1 : std::max(Limit - (Size - Replaced), 0);
}
// S cut to Room units (all of it when Room is negative), never within a surrogate pair.
String CutToRoom(String S, int Room);
// WM_GETTEXT: copies Text with a terminator into the buffer the message gives, as much
// as fits; answers the count copied.
LRESULT CopyTextOut(const TMessage& Message, const String& Text);

// EM_SETREADONLY on the window's style, where the window exists.
void SetReadOnlyStyle(HWND Handle, bool ReadOnly);

// The clipboard message for a control character typed (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z);
// 0 for any other.
UINT ClipboardCommand(char16_t Key);
// The clipboard message for Insert with Shift (paste) or Ctrl (copy); 0 otherwise.
UINT InsertKeyCommand(bool Shift, bool Ctrl);
// Where Left or Right (Right true) puts the caret: a word on with Ctrl, the selection's
// near end when an unextended move drops a selection, else a character on.
int EditArrowTarget(const String& S, int Anchor, int Caret, bool Right, bool Ctrl, bool Extend);
// Puts Size bytes on the open clipboard in Format.
void PutClipboardBlock(UINT Format, const void* Bytes, std::size_t Size);
// The text on the open clipboard: its Unicode text, else its ANSI text; empty if none.
String ClipboardText();

// The top line a scroll code asks for: the line and page steps (those of EM_SCROLL).
std::optional<int> LineScrollTarget(int Code, int Top, int Page);
// The same for WM_VSCROLL, which also takes the thumb, the top and the bottom.
std::optional<int> VertScrollTarget(int Code, int Top, int Page, int Thumb, int Bottom);
// Sets a scroll bar of an edit to Pos in 0..Max, Page showing, disabled where nothing
// scrolls.
void SetEditScrollBar(HWND Handle, int Bar, int Max, int Page, int Pos);
// Destroys the caret if Handle still owns it.
void DestroyCaretOf(HWND Handle);

// The lines Up, Down, Page Up or Page Down moves the caret (a page keeps a line of the
// view); 0 for any other key.
int VerticalKeyLines(Word Key, int VisibleLines);

// The code both edits share over their model and view, through the members they give
// the same name and meaning: the selection FAnchor / FCaret, FLimit, FEditReadOnly,
// FModified, FCanUndo, the formatting rectangle FRect / FRectSet, the margins, FTopLine,
// and Layout(), LineFromChar(), PosFromChar(), CharFromPos(), SetSelection(),
// ScrollCaret() and the rest of the view. Each edit befriends it.
struct TEditShared {
  // EM_SETSEL (or its extended form) from Start to Stop: -1 as the start deselects; any
  // other value outside the text means its end, so (0, -1) selects all and (MaxInt, -1)
  // leaves the caret at the end.
  template <class TAnyEdit>
  static void SetSel(TAnyEdit& Edit, int Start, int Stop, int Size) {
    if (Start == -1)
      Edit.SetSelection(Edit.FCaret, Edit.FCaret);
    else
      Edit.SetSelection(EditSelBound(Start, Size), EditSelBound(Stop, Size));
  }

  // The edit messages the two edits answer alike, over text of Size units; Text() gives
  // the text with a unit for each break. 0 for any other message.
  template <class TAnyEdit, class TGetText>
  static LRESULT CommonMessage(TAnyEdit& Edit, TMessage& Message, int Size, TGetText&& Text) {
    switch (Message.Msg) {
      case win::EM_GETSEL:
        return EditGetSel(Message, Edit.FAnchor, Edit.FCaret);
      case win::EM_GETRECT:
        if (Message.LParam != 0) *reinterpret_cast<TRect*>(Message.LParam) = Edit.FormatRect();
        return 0;
      case win::EM_SETRECT:
      case win::EM_SETRECTNP:
        if (Message.LParam == 0) {
          Edit.FRectSet = false;
        } else {
          Edit.FRect = *reinterpret_cast<const TRect*>(Message.LParam);
          Edit.FRectSet = true;
        }
        Edit.InvalidateLayout();
        Edit.ScrollCaret();
        if (Message.Msg == win::EM_SETRECT) Edit.Invalidate();
        return 0;
      case win::EM_SETMARGINS:
        if (Message.WParam & win::EC_LEFTMARGIN) Edit.FLeftMargin = Message.LParamLo();
        if (Message.WParam & win::EC_RIGHTMARGIN) Edit.FRightMargin = Message.LParamHi();
        Edit.InvalidateLayout();
        Edit.ScrollCaret();
        Edit.Invalidate();
        return 0;
      case win::EM_GETMARGINS:
        return win::MAKELPARAM(Edit.FLeftMargin, Edit.FRightMargin);
      case win::EM_LIMITTEXT:
        Edit.FLimit = std::max(WParamInt(Message.WParam), 0);
        return 0;
      case win::EM_GETLIMITTEXT:
        return Edit.FLimit > 0 ? Edit.FLimit : kEditNoLimit;
      case win::EM_SETREADONLY:
        Edit.FEditReadOnly = Message.WParam != 0;
        if (Edit.HandleAllocated()) SetReadOnlyStyle(Edit.FHandle, Edit.FEditReadOnly);
        Edit.Invalidate();
        return 1;
      case win::EM_GETMODIFY:
        return Edit.FModified ? 1 : 0;
      case win::EM_SETMODIFY:
        Edit.FModified = Message.WParam != 0;
        return 0;
      case win::EM_CANUNDO:
        return Edit.FCanUndo ? 1 : 0;
      case win::EM_UNDO:
        return Edit.FEditReadOnly ? 0 : (Edit.DoUndo() ? 1 : 0);
      case win::EM_SCROLLCARET:
        Edit.ScrollCaret();
        return 1;
      case win::EM_GETLINECOUNT:
        return static_cast<LRESULT>(Edit.Layout().size());
      case win::EM_LINEINDEX: {
        int Line = WParamInt(Message.WParam);
        if (Line == -1) Line = Edit.LineFromChar(Edit.FCaret);
        if (Line < 0 || Line >= static_cast<int>(Edit.Layout().size())) return -1;
        return Edit.Layout()[static_cast<std::size_t>(Line)].Start;
      }
      case win::EM_LINEFROMCHAR:
      case win::EM_EXLINEFROMCHAR: {
        const int Index =
            Message.Msg == win::EM_EXLINEFROMCHAR ? static_cast<int>(Message.LParam) : WParamInt(Message.WParam);
        return Edit.LineFromChar(Index < 0 ? std::min(Edit.FAnchor, Edit.FCaret) : Index);
      }
      case win::EM_GETLINE: {
        const int Line = WParamInt(Message.WParam);
        auto* Buffer = reinterpret_cast<char16_t*>(Message.LParam);
        if (Buffer == nullptr || Line < 0 || Line >= static_cast<int>(Edit.Layout().size())) return 0;
        // The first word of the buffer holds its capacity; the line is copied without a
        // terminator.
        const int Capacity = static_cast<int>(static_cast<Word>(Buffer[0]));
        const auto& L = Edit.Layout()[static_cast<std::size_t>(Line)];
        const int Count = std::min(L.End - L.Start, Capacity);
        std::copy_n(Text().data() + L.Start, Count, Buffer);
        return Count;
      }
      case win::EM_GETFIRSTVISIBLELINE:
        return Edit.FTopLine;
      case win::EM_SCROLL: {
        const int Old = Edit.FTopLine;
        const auto Target = LineScrollTarget(Message.WParamLo(), Edit.FTopLine, Edit.VisibleLineCount());
        if (!Target) return 0;
        Edit.SetTopLine(*Target);
        return win::MAKELPARAM(Edit.FTopLine - Old, 1);
      }
      case win::EM_POSFROMCHAR: {
        const int Index = WParamInt(Message.WParam);
        // The end of the text has a position too: where the next character would go.
        if (Index < 0 || Index > Size) return -1;
        const TPoint P = Edit.PosFromChar(Index);
        return win::MAKELPARAM(P.X, P.Y);
      }
      case win::EM_CHARFROMPOS: {
        const TPoint P = win::LParamToPoint(Message.LParam);
        const int Index = Edit.CharFromPos(P);
        return win::MAKELPARAM(std::min(Index, 0xFFFF), std::min(Edit.LineFromChar(Index), 0xFFFF));
      }
      default:
        return 0;
    }
  }

  // Backspace (Forward false) or Delete as the user's edit: the selection goes, else the
  // character before or after the caret, by Delete(Start, Length); refused with a beep
  // where the window is read-only.
  template <class TAnyEdit, class TDelete>
  static void DeleteKey(TAnyEdit& Edit, bool Forward, TDelete&& Delete) {
    if (Edit.FEditReadOnly) {
      win::MessageBeep(0);
      return;
    }
    int Start = std::min(Edit.FAnchor, Edit.FCaret);
    int Stop = std::max(Edit.FAnchor, Edit.FCaret);
    if (Start == Stop) {
      if (Forward)
        Stop = Edit.CharRight(Stop);
      else
        Start = Edit.CharLeft(Start);
    }
    if (Stop > Start) Delete(Start, Stop - Start);
  }

  // The navigation and editing keys that reached the default handling, over Text (a unit
  // for each break): the arrows, Home and End move the caret by character, word, line or
  // the whole text, extending the selection with Shift; Delete deletes (with Shift, cuts);
  // Insert copies or pastes. A single-line edit (MultiLine false) takes Up and Down for
  // Left and Right, and Home and End for the text's ends.
  template <class TAnyEdit>
  static void KeyDown(TAnyEdit& Edit, Word Key, TShiftState Shift, const String& Text, bool MultiLine) {
    const bool Extend = Shift.Contains(ssShift);
    const bool Ctrl = Shift.Contains(ssCtrl);
    if (!MultiLine && Key == win::VK_UP) Key = win::VK_LEFT;
    if (!MultiLine && Key == win::VK_DOWN) Key = win::VK_RIGHT;
    const bool Vertical = Key == win::VK_UP || Key == win::VK_DOWN || Key == win::VK_PRIOR || Key == win::VK_NEXT;
    switch (Key) {
      case win::VK_LEFT:
      case win::VK_RIGHT:
        Edit.MoveCaret(EditArrowTarget(Text, Edit.FAnchor, Edit.FCaret, Key == win::VK_RIGHT, Ctrl, Extend), Extend);
        break;
      case win::VK_HOME:
        if (!MultiLine || Ctrl)
          Edit.MoveCaret(0, Extend);
        else
          Edit.MoveCaret(Edit.Layout()[static_cast<std::size_t>(Edit.LineFromChar(Edit.FCaret))].Start, Extend);
        break;
      case win::VK_END:
        if (!MultiLine || Ctrl)
          Edit.MoveCaret(static_cast<int>(Text.size()), Extend);
        else
          Edit.MoveCaret(Edit.Layout()[static_cast<std::size_t>(Edit.LineFromChar(Edit.FCaret))].End, Extend);
        break;
      case win::VK_UP:
      case win::VK_DOWN:
      case win::VK_PRIOR:
      case win::VK_NEXT: {
        if (!MultiLine) return;
        // The caret goes to the line the key names, at the column it keeps across a run
        // of vertical moves; a page move scrolls the view with it.
        const int Lines = VerticalKeyLines(Key, Edit.VisibleLineCount());
        const int Target = Edit.VerticalMove(Lines);
        if (Key == win::VK_PRIOR || Key == win::VK_NEXT) Edit.SetTopLine(Edit.FTopLine + Lines);
        Edit.MoveCaret(Target, Extend);
        break;
      }
      case win::VK_DELETE:
        if (Extend) {
          Edit.Perform(win::WM_CUT, 0, 0);
          return;
        }
        Edit.DeleteKey(true);
        return;
      case win::VK_INSERT:
        if (const UINT Command = InsertKeyCommand(Extend, Ctrl)) Edit.Perform(Command, 0, 0);
        return;
      default:
        return;
    }
    // Only vertical moves keep the column they aim at.
    if (!Vertical) Edit.FGoalX = -1;
  }

  // The styles both edit windows take from their properties: read-only, the selection
  // kept without the focus, the border, and the I-beam cursor.
  template <class TAnyEdit>
  static void AddWindowStyles(TAnyEdit& Edit, TCreateParams& Params) {
    if (Edit.FReadOnly) Params.Style |= win::ES_READONLY;
    if (!Edit.FHideSelection) Params.Style |= win::ES_NOHIDESEL;
    if (Edit.FBorderStyle == bsSingle) AddSingleBorder(Params, Edit.FCtl3D);
    Params.WindowClass.hCursor = win::LoadCursor(0, win::IDC_IBEAM);
  }

  // Types Text as the user's edit; typing in a row is one undo step.
  template <class TAnyEdit>
  static void TypeText(TAnyEdit& Edit, const String& Text) {
    Edit.FTyping = true;
    rtl::ScopeExit restore([&] { Edit.FTyping = false; });
    Edit.InsertText(Text);
  }

  // The mouse on an edit: a press places the caret (with Shift, extends the selection)
  // and starts selecting with the capture, a drag extends, a release or the loss of the
  // capture ends it, and a double click selects a word.
  template <class TAnyEdit>
  static void Mouse(TAnyEdit& Edit, TMessage& Message) {
    const TPoint P = win::LParamToPoint(Message.LParam);
    switch (Message.Msg) {
      case win::WM_LBUTTONDOWN: {
        if (win::GetFocus() != Edit.FHandle) win::SetFocus(Edit.FHandle);
        Edit.FGoalX = -1;
        const int Index = Edit.CharFromPos(P);
        if (Message.WParam & win::MK_SHIFT)
          Edit.SetSelection(Edit.FAnchor, Index);
        else
          Edit.SetSelection(Index, Index);
        Edit.FMouseSelecting = true;
        win::SetCapture(Edit.FHandle);
        break;
      }
      case win::WM_LBUTTONDBLCLK:
        if (win::GetFocus() != Edit.FHandle) win::SetFocus(Edit.FHandle);
        Edit.FGoalX = -1;
        Edit.SelectWordAt(Edit.CharFromPos(P));
        break;
      case win::WM_MOUSEMOVE:
        if (Edit.FMouseSelecting && win::GetCapture() == Edit.FHandle)
          Edit.SetSelection(Edit.FAnchor, Edit.CharFromPos(P));
        break;
      case win::WM_LBUTTONUP:
      case win::WM_CANCELMODE:
        if (Edit.FMouseSelecting) {
          Edit.FMouseSelecting = false;
          if (win::GetCapture() == Edit.FHandle) win::ReleaseCapture();
        }
        break;
      case win::WM_CAPTURECHANGED:
        Edit.FMouseSelecting = false;
        break;
      default:
        break;
    }
  }

  // The window messages the two edits handle alike: typing, the keys, undo, focus, size
  // and the mouse; answers whether the edit took Message (false for any other).
  template <class TAnyEdit>
  static bool CommonWindowMessage(TAnyEdit& Edit, TMessage& Message) {
    switch (Message.Msg) {
      case win::WM_CHAR:
        Edit.EditChar(static_cast<char16_t>(Message.WParam));
        Message.Result = 0;
        return true;
      case win::WM_KEYDOWN:
        Edit.EditKeyDown(static_cast<Word>(Message.WParam), KeyboardStateToShiftState());
        Message.Result = 0;
        return true;
      case win::WM_UNDO:
        Message.Result = Edit.FEditReadOnly ? 0 : (Edit.DoUndo() ? 1 : 0);
        return true;
      case win::WM_SETFOCUS:
        Edit.MakeCaret();
        if (Edit.FAnchor != Edit.FCaret) Edit.Invalidate();
        return true;
      case win::WM_KILLFOCUS:
        Edit.KillCaret();
        Edit.FMouseSelecting = false;
        if (Edit.FAnchor != Edit.FCaret) Edit.Invalidate();
        return true;
      case win::WM_SIZE:
        Edit.InvalidateLayout();
        if (Edit.HandleAllocated()) {
          Edit.ScrollCaret();
          Edit.Invalidate();
        }
        return false;
      case win::WM_LBUTTONDOWN:
      case win::WM_LBUTTONDBLCLK:
      case win::WM_LBUTTONUP:
      case win::WM_MOUSEMOVE:
      case win::WM_CAPTURECHANGED:
      case win::WM_CANCELMODE:
        Edit.EditMouse(Message);
        return Message.Msg != win::WM_MOUSEMOVE && Message.Msg != win::WM_CANCELMODE;
      default:
        return false;
    }
  }
};

// The mouse on an edit, plain or rich.
template <class TAnyEdit>
void EditMouseMessage(TAnyEdit& Edit, TMessage& Message) {
  TEditShared::Mouse(Edit, Message);
}

}  // namespace ui::detail
