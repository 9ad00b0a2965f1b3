// The pieces the plain edit and the rich edit share.

#include "platform/ui/edit_common.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/rtl/utf.h"
#include "platform/win/clipboard.h"
#include "platform/win/cursor.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui::detail {

namespace {

bool IsSpace(char16_t C) { return IsBlank(C) || IsLineBreak(C); }

char16_t At(const String& S, int Index) { return S[static_cast<std::size_t>(Index)]; }

}  // namespace

// Index must not exceed the size, since only the lower end is checked. In "a\r\nb", a step from 3
// lands on the LF at 2, sees the CR before it and goes on to 1.
int EditCharLeft(const String& S, int Index) {
  if (Index <= 0) return 0;
  --Index;
  if (Index > 0 && At(S, Index) == u'\n' && At(S, Index - 1) == u'\r') --Index;
  if (Index > 0 && IsLowSurrogate(At(S, Index)) && IsHighSurrogate(At(S, Index - 1))) --Index;
  return Index;
}

int EditCharRight(const String& S, int Index) {
  const int Size = static_cast<int>(S.size());
  if (Index >= Size) return Size;
  ++Index;
  if (Index < Size && At(S, Index) == u'\n' && At(S, Index - 1) == u'\r') ++Index;
  if (Index < Size && IsLowSurrogate(At(S, Index)) && IsHighSurrogate(At(S, Index - 1))) ++Index;
  return Index;
}

// Line breaks count as blanks here, so the caret crosses from one line to another. In "ab  cd", a
// step from 4 passes both blanks and stops at 0, while EditWordRight goes from 0 to 4.
int EditWordLeft(const String& S, int Index) {
  // Back over blanks, then to the start of the word before them.
  while (Index > 0 && IsSpace(At(S, Index - 1))) --Index;
  while (Index > 0 && !IsSpace(At(S, Index - 1))) --Index;
  return Index;
}

int EditWordRight(const String& S, int Index) {
  // Past this word, then past the blanks after it.
  const int Size = static_cast<int>(S.size());
  while (Index < Size && !IsSpace(At(S, Index))) ++Index;
  while (Index < Size && IsSpace(At(S, Index))) ++Index;
  return Index;
}

bool EditWordAt(const String& S, int Index, int& Start, int& End) {
  const int Size = static_cast<int>(S.size());
  if (Size == 0) return false;
  Index = std::clamp(Index, 0, Size);
  // Steps back when Index is past the text, on a break, or on the first blank after a word. In "ab
  // cd", index 2 becomes 1, so the word 0 to 2 is selected and not the blank.
  if (Index == Size || IsLineBreak(At(S, Index)) ||
      (IsBlank(At(S, Index)) && Index > 0 && !IsBlank(At(S, Index - 1)) && !IsLineBreak(At(S, Index - 1))))
    --Index;
  // Index is -1 here when the text begins with a break and the click was on it. Start and End are
  // left unset on both false returns.
  if (Index < 0 || IsLineBreak(At(S, Index))) return false;
  const bool Blank = IsBlank(At(S, Index));
  auto Same = [&](char16_t C) { return !IsLineBreak(C) && IsBlank(C) == Blank; };
  Start = Index;
  End = Index;
  while (Start > 0 && Same(At(S, Start - 1))) --Start;
  while (End < Size && Same(At(S, End))) ++End;
  return true;
}

LRESULT EditGetSel(const TMessage& Message, int Anchor, int Caret) {
  const int Start = std::min(Anchor, Caret);
  const int Stop = std::max(Anchor, Caret);
  // Either pointer may be null, and the other end is still stored. These stores carry the full 32
  // bits.
  if (Message.WParam != 0) *reinterpret_cast<win::DWORD*>(Message.WParam) = static_cast<win::DWORD>(Start);
  if (Message.LParam != 0) *reinterpret_cast<win::DWORD*>(Message.LParam) = static_cast<win::DWORD>(Stop);
  // Each half of the packed answer holds 16 bits, so an end above 65535 is given as 65535 and does
  // not spill into the other half.
  return static_cast<LRESULT>(static_cast<std::uint32_t>(std::min(Start, 0xFFFF)) |
                              (static_cast<std::uint32_t>(std::min(Stop, 0xFFFF)) << 16));
}

String CutToRoom(String S, int Room) {
  if (Room >= 0 && static_cast<int>(S.size()) > Room) {
    int Keep = Room;
    // When the last unit kept is a high surrogate, its partner would be cut off, so it goes too: a
    // room of 1 for a single pair leaves an empty string.
    if (Keep > 0 && IsHighSurrogate(S[static_cast<std::size_t>(Keep - 1)])) --Keep;
    S.resize(static_cast<std::size_t>(Keep));
  }
  return S;
}

LRESULT CopyTextOut(const TMessage& Message, const String& Text) {
  auto* Buffer = reinterpret_cast<char16_t*>(Message.LParam);
  const std::size_t Capacity = Message.WParam;
  if (Buffer == nullptr || Capacity == 0) return 0;
  // Capacity counts the terminator: a buffer of 4 takes "hel" from "hello" and the answer is 3.
  const std::size_t Count = std::min(Text.size(), Capacity - 1);
  std::copy_n(Text.data(), Count, Buffer);
  Buffer[Count] = 0;
  return static_cast<LRESULT>(Count);
}

void SetReadOnlyStyle(HWND Handle, bool ReadOnly) {
  const auto Style = win::GetWindowLongPtr(Handle, win::GWL_STYLE);
  win::SetWindowLongPtr(Handle, win::GWL_STYLE,
                        ReadOnly ? (Style | win::ES_READONLY) : (Style & ~win::LONG_PTR(win::ES_READONLY)));
}

UINT ClipboardCommand(char16_t Key) {
  // Ctrl with a letter types the letter's place in the alphabet, so C arrives as 3 and Z as 26.
  switch (Key) {
    case 3:  // Ctrl+C
      return win::WM_COPY;
    case 22:  // Ctrl+V
      return win::WM_PASTE;
    case 24:  // Ctrl+X
      return win::WM_CUT;
    case 26:  // Ctrl+Z
      return win::WM_UNDO;
    default:
      return 0;
  }
}

UINT InsertKeyCommand(bool Shift, bool Ctrl) {
  // Shift is tested first, so Shift and Ctrl held together paste.
  if (Shift) return win::WM_PASTE;
  return Ctrl ? win::WM_COPY : 0;
}

int EditArrowTarget(const String& S, int Anchor, int Caret, bool Right, bool Ctrl, bool Extend) {
  if (Ctrl) return Right ? EditWordRight(S, Caret) : EditWordLeft(S, Caret);
  // With anchor 2 and caret 5, Left goes to 2 and Right to 5, without a further step. Ctrl is
  // handled before this, so a word move starts from the caret even when there is a selection.
  if (!Extend && Anchor != Caret) return Right ? std::max(Anchor, Caret) : std::min(Anchor, Caret);
  return Right ? EditCharRight(S, Caret) : EditCharLeft(S, Caret);
}

int VerticalKeyLines(Word Key, int VisibleLines) {
  // With 10 lines visible a page is 9; with one line visible it is still 1, so the page keys
  // always move.
  const int Page = std::max(VisibleLines - 1, 1);
  switch (Key) {
    case win::VK_UP:
      return -1;
    case win::VK_DOWN:
      return 1;
    case win::VK_PRIOR:
      return -Page;
    case win::VK_NEXT:
      return Page;
    default:
      return 0;
  }
}

void PutClipboardBlock(UINT Format, const void* Bytes, std::size_t Size) {
  if (win::HGLOBAL Block = win::GlobalAlloc(win::GMEM_MOVEABLE, Size)) {
    std::copy_n(static_cast<const char*>(Bytes), Size, static_cast<char*>(win::GlobalLock(Block)));
    win::GlobalUnlock(Block);
    // The system owns the block once the clipboard has accepted it, so it is not freed here.
    win::SetClipboardData(Format, Block);
  }
}

String ClipboardText() {
  String S;
  if (win::HANDLE Data = win::GetClipboardData(win::CF_UNICODETEXT)) {
    const auto* P = static_cast<const char16_t*>(win::GlobalLock(Data));
    if (P != nullptr) {
      // The block's size bounds the search for the terminator, so data without one is not read
      // past its end.
      const std::size_t Max = win::GlobalSize(Data) / sizeof(char16_t);
      std::size_t N = 0;
      while (N < Max && P[N] != 0) ++N;
      S.assign(P, N);
    }
    // The handle still belongs to the clipboard: it is unlocked but never freed.
    win::GlobalUnlock(Data);
  } else if (win::HANDLE Ansi = win::GetClipboardData(win::CF_TEXT)) {
    const auto* P = static_cast<const char*>(win::GlobalLock(Ansi));
    if (P != nullptr) {
      const std::size_t Max = win::GlobalSize(Ansi);
      std::size_t N = 0;
      while (N < Max && P[N] != 0) ++N;
      S = rtl::AnsiToString(std::string_view(P, N));
    }
    win::GlobalUnlock(Ansi);
  }
  return S;
}

// The answer is not clamped and may be negative or past the last line, so the caller must bring it
// into range. No value means that the code asks for no move.
std::optional<int> LineScrollTarget(int Code, int Top, int Page) {
  switch (Code) {
    case win::SB_LINEUP:
      return Top - 1;
    case win::SB_LINEDOWN:
      return Top + 1;
    case win::SB_PAGEUP:
      return Top - Page;
    case win::SB_PAGEDOWN:
      return Top + Page;
    default:
      return std::nullopt;
  }
}

std::optional<int> VertScrollTarget(int Code, int Top, int Page, int Thumb, int Bottom) {
  switch (Code) {
    case win::SB_THUMBPOSITION:
    case win::SB_THUMBTRACK:
      return Thumb;
    case win::SB_TOP:
      return 0;
    case win::SB_BOTTOM:
      return Bottom;
    default:
      return LineScrollTarget(Code, Top, Page);
  }
}

void SetEditScrollBar(HWND Handle, int Bar, int Max, int Page, int Pos) {
  win::SCROLLINFO Info;
  // SIF_DISABLENOSCROLL keeps the bar in place, greyed, when everything fits. Without it the bar
  // would vanish and the client area would change size.
  Info.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS | win::SIF_DISABLENOSCROLL;
  Info.nMin = 0;
  Info.nMax = Max;
  Info.nPage = static_cast<UINT>(Page);
  Info.nPos = Pos;
  win::SetScrollInfo(Handle, Bar, Info, true);
}

void DestroyCaretOf(HWND Handle) {
  // Another window may have made its own caret since, and destroying that one would leave the new
  // owner without it.
  if (win::CaretState().Owner == Handle) win::DestroyCaret();
}

}  // namespace ui::detail
