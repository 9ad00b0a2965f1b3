#pragma once
// The helpers of the plain edit and the rich edit: caret steps and word boundaries over
// the text, the selection arithmetic, the window's read-only style, the keys that go to
// the clipboard, the clipboard's text, and the upkeep of the caret and the scroll bars.
// Both read text whose line breaks are CR LF, CR or LF.

#include <algorithm>
#include <cstdint>
#include <optional>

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
// The error of a line index outside the lines of either edit.
inline constexpr char16_t kListIndexError[] = u"List index out of bounds (%d)";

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

}  // namespace ui::detail
