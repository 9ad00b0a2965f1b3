// What the rich edit window does with messages: the edit and rich edit messages, the
// text, typing (characters that reached the default handling after KeyPress), the
// navigation keys, the clipboard in plain text and RTF, and the mouse placing the caret,
// selecting by dragging and selecting a word by a double click.

#include <algorithm>
#include <cstdint>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/ui/edit_common.h"
#include "platform/ui/rich_edit.h"
#include "platform/win/clipboard.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

namespace {

using detail::kEditNoLimit;
using detail::WParamInt;

bool IsRichEditMessage(UINT Msg) {
  switch (Msg) {
    case EM_EXGETSEL:
    case EM_EXLIMITTEXT:
    case win::EM_EXLINEFROMCHAR:
    case EM_EXSETSEL:
    case EM_GETCHARFORMAT:
    case win::EM_GETEVENTMASK:
    case EM_GETPARAFORMAT:
    case win::EM_SETCHARFORMAT:
    case win::EM_SETEVENTMASK:
    case win::EM_SETPARAFORMAT:
      return true;
    default:
      return false;
  }
}

UINT RtfClipboardFormat() { return win::RegisterClipboardFormat(u"Rich Text Format"); }

// The bytes of a clipboard block up to its first zero.
std::string BlockBytes(win::HANDLE Data) {
  std::string S;
  const auto* P = static_cast<const char*>(win::GlobalLock(Data));
  if (P != nullptr) {
    const std::size_t Max = win::GlobalSize(Data);
    std::size_t N = 0;
    while (N < Max && P[N] != 0) ++N;
    S.assign(P, N);
  }
  win::GlobalUnlock(Data);
  return S;
}

}  // namespace

// --- The messages.

LRESULT TCustomRichEdit::EditMessage(TMessage& Message) {
  const int Size = FDocument.Length();
  switch (Message.Msg) {
    case win::EM_GETSEL:
      return detail::EditGetSel(Message, FAnchor, FCaret);
    case EM_EXGETSEL:
      if (auto* Range = reinterpret_cast<TCharRange*>(Message.LParam)) {
        Range->cpMin = std::min(FAnchor, FCaret);
        Range->cpMax = std::max(FAnchor, FCaret);
      }
      return 0;
    case win::EM_SETSEL:
    case EM_EXSETSEL: {
      int Start = WParamInt(Message.WParam);
      int Stop = static_cast<int>(Message.LParam);
      if (Message.Msg == EM_EXSETSEL) {
        const auto* Range = reinterpret_cast<const TCharRange*>(Message.LParam);
        if (Range == nullptr) return 0;
        Start = Range->cpMin;
        Stop = Range->cpMax;
      }
      // -1 as the start deselects; (0, -1) selects all; any other value outside the
      // text means its end.
      if (Start == -1) {
        SetSelection(FCaret, FCaret);
      } else if (Start == 0 && Stop == -1) {
        SetSelection(0, Size);
      } else {
        SetSelection(detail::EditSelBound(Start, Size), detail::EditSelBound(Stop, Size));
      }
      return std::max(FAnchor, FCaret);
    }
    case win::EM_GETRECT:
      if (Message.LParam != 0) *reinterpret_cast<TRect*>(Message.LParam) = FormatRect();
      return 0;
    case win::EM_SETRECT:
    case win::EM_SETRECTNP:
      if (Message.LParam == 0) {
        FRectSet = false;
      } else {
        FRect = *reinterpret_cast<const TRect*>(Message.LParam);
        FRectSet = true;
      }
      InvalidateLayout();
      ScrollCaret();
      if (Message.Msg == win::EM_SETRECT) Invalidate();
      return 0;
    case win::EM_SETMARGINS:
      if (Message.WParam & win::EC_LEFTMARGIN) FLeftMargin = Message.LParamLo();
      if (Message.WParam & win::EC_RIGHTMARGIN) FRightMargin = Message.LParamHi();
      InvalidateLayout();
      ScrollCaret();
      Invalidate();
      return 0;
    case win::EM_GETMARGINS:
      return win::MAKELPARAM(FLeftMargin, FRightMargin);
    case win::EM_LIMITTEXT:
      FLimit = std::max(WParamInt(Message.WParam), 0);
      return 0;
    case EM_EXLIMITTEXT:
      FLimit = std::max(static_cast<int>(Message.LParam), 0);
      return 0;
    case win::EM_GETLIMITTEXT:
      return FLimit > 0 ? FLimit : kEditNoLimit;
    case win::EM_SETREADONLY:
      FEditReadOnly = Message.WParam != 0;
      if (HandleAllocated()) detail::SetReadOnlyStyle(FHandle, FEditReadOnly);
      Invalidate();
      return 1;
    case win::EM_GETMODIFY:
      return FModified ? 1 : 0;
    case win::EM_SETMODIFY:
      FModified = Message.WParam != 0;
      return 0;
    case win::EM_CANUNDO:
      return FCanUndo ? 1 : 0;
    case win::EM_EMPTYUNDOBUFFER:
      FCanUndo = false;
      FUndoDocument = TRichDocument();
      return 0;
    case win::EM_UNDO:
      return FEditReadOnly ? 0 : (DoUndo() ? 1 : 0);
    case win::EM_REPLACESEL: {
      const auto* Text = reinterpret_cast<const char16_t*>(Message.LParam);
      const int Start = std::min(FAnchor, FCaret);
      const int Length = std::abs(FAnchor - FCaret);
      const String Value = FitText(Text != nullptr ? String(Text) : String(), RoomFor(Length));
      ReplaceRange(Start, Length, nullptr, Value, nullptr, Message.WParam != 0);
      return 0;
    }
    case win::EM_SCROLLCARET:
      ScrollCaret();
      return 1;
    case win::EM_GETLINECOUNT:
      return static_cast<LRESULT>(Layout().size());
    case win::EM_LINEINDEX: {
      int Line = WParamInt(Message.WParam);
      if (Line == -1) Line = LineFromChar(FCaret);
      if (Line < 0 || Line >= static_cast<int>(Layout().size())) return -1;
      return Layout()[static_cast<std::size_t>(Line)].Start;
    }
    case win::EM_LINELENGTH: {
      const int Index = WParamInt(Message.WParam);
      const TRichLine& Line = Layout()[static_cast<std::size_t>(LineFromChar(Index < 0 ? FCaret : Index))];
      return Line.End - Line.Start;
    }
    case win::EM_LINEFROMCHAR:
    case win::EM_EXLINEFROMCHAR: {
      const int Index =
          Message.Msg == win::EM_EXLINEFROMCHAR ? static_cast<int>(Message.LParam) : WParamInt(Message.WParam);
      return LineFromChar(Index < 0 ? std::min(FAnchor, FCaret) : Index);
    }
    case win::EM_GETLINE: {
      const int Line = WParamInt(Message.WParam);
      auto* Buffer = reinterpret_cast<char16_t*>(Message.LParam);
      if (Buffer == nullptr || Line < 0 || Line >= static_cast<int>(Layout().size())) return 0;
      // The first word of the buffer holds its capacity; the line comes without a
      // terminator.
      const int Capacity = static_cast<int>(static_cast<Word>(Buffer[0]));
      const TRichLine& L = Layout()[static_cast<std::size_t>(Line)];
      const int Count = std::min(L.End - L.Start, Capacity);
      std::copy_n(DocText().data() + L.Start, Count, Buffer);
      return Count;
    }
    case win::EM_GETFIRSTVISIBLELINE:
      return FTopLine;
    case win::EM_LINESCROLL:
      SetTopLine(FTopLine + static_cast<int>(Message.LParam));
      return 1;
    case win::EM_SCROLL: {
      const int Old = FTopLine;
      const auto Target = detail::LineScrollTarget(Message.WParamLo(), FTopLine, VisibleLineCount());
      if (!Target) return 0;
      SetTopLine(*Target);
      return win::MAKELPARAM(FTopLine - Old, 1);
    }
    case win::EM_POSFROMCHAR: {
      const int Index = WParamInt(Message.WParam);
      if (Index < 0 || Index > Size) return -1;
      const TPoint P = PosFromChar(Index);
      return win::MAKELPARAM(P.X, P.Y);
    }
    case win::EM_CHARFROMPOS: {
      const TPoint P = win::LParamToPoint(Message.LParam);
      const int Index = CharFromPos(P);
      return win::MAKELPARAM(std::min(Index, 0xFFFF), std::min(LineFromChar(Index), 0xFFFF));
    }
    case win::EM_GETEVENTMASK:
      return FEventMask;
    case win::EM_SETEVENTMASK: {
      const LPARAM Old = FEventMask;
      FEventMask = Message.LParam;
      return Old;
    }
    case win::EM_SETCHARFORMAT:
    case EM_GETCHARFORMAT:
      return CharFormatMessage(Message);
    case win::EM_SETPARAFORMAT:
    case EM_GETPARAFORMAT:
      return ParaFormatMessage(Message);
    default:
      return 0;
  }
}

bool TCustomRichEdit::RichEditWndProc(TMessage& Message) {
  const UINT Msg = Message.Msg;
  if ((Msg >= win::EM_GETSEL && Msg <= win::EM_CHARFROMPOS) || IsRichEditMessage(Msg)) {
    Message.Result = EditMessage(Message);
    return true;
  }
  switch (Msg) {
    case win::WM_SETTEXT: {
      const auto* Text = reinterpret_cast<const char16_t*>(Message.LParam);
      SetTextInternal(Text != nullptr ? String(Text) : String());
      Message.Result = 1;
      return true;
    }
    case win::WM_GETTEXTLENGTH:
      Message.Result = static_cast<LRESULT>(GetText().size());
      return true;
    case win::WM_GETTEXT: {
      auto* Buffer = reinterpret_cast<char16_t*>(Message.LParam);
      const std::size_t Capacity = Message.WParam;
      if (Buffer == nullptr || Capacity == 0) {
        Message.Result = 0;
        return true;
      }
      const String S = GetText();
      const std::size_t Count = std::min(S.size(), Capacity - 1);
      std::copy_n(S.data(), Count, Buffer);
      Buffer[Count] = 0;
      Message.Result = static_cast<LRESULT>(Count);
      return true;
    }
    case win::WM_GETDLGCODE:
      Message.Result = win::DLGC_WANTARROWS | win::DLGC_WANTCHARS | win::DLGC_HASSETSEL | win::DLGC_WANTALLKEYS;
      return true;
    case win::WM_CHAR:
      EditChar(static_cast<char16_t>(Message.WParam));
      Message.Result = 0;
      return true;
    case win::WM_KEYDOWN:
      EditKeyDown(static_cast<Word>(Message.WParam), KeyboardStateToShiftState());
      Message.Result = 0;
      return true;
    case win::WM_COPY:
      CopySelection();
      return true;
    case win::WM_CUT:
      if (FEditReadOnly || FAnchor == FCaret) return true;
      CopySelection();
      DeleteSelection();
      return true;
    case win::WM_CLEAR:
      if (!FEditReadOnly) DeleteSelection();
      return true;
    case win::WM_PASTE:
      if (!FEditReadOnly) PasteClipboard();
      return true;
    case win::WM_UNDO:
      Message.Result = FEditReadOnly ? 0 : (DoUndo() ? 1 : 0);
      return true;
    case win::WM_SETFOCUS:
      MakeCaret();
      if (FAnchor != FCaret) Invalidate();
      return true;
    case win::WM_KILLFOCUS:
      KillCaret();
      FMouseSelecting = false;
      if (FAnchor != FCaret) Invalidate();
      return true;
    case win::WM_SIZE:
      InvalidateLayout();
      if (HandleAllocated()) {
        ScrollCaret();
        Invalidate();
      }
      return false;
    case win::WM_PAINT:
      WMPaint(Message);
      return true;
    case win::WM_ERASEBKGND:
      // The paint fills the whole client area.
      Message.Result = 1;
      return true;
    case win::WM_VSCROLL:
      if (Message.LParam != 0) return false;
      WMVScroll(Message);
      return true;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_LBUTTONUP:
    case win::WM_MOUSEMOVE:
    case win::WM_CAPTURECHANGED:
    case win::WM_CANCELMODE:
      EditMouse(Message);
      return Msg != win::WM_MOUSEMOVE && Msg != win::WM_CANCELMODE;
    default:
      return false;
  }
}

// --- The clipboard.

void TCustomRichEdit::CopySelection() {
  if (FAnchor == FCaret) return;
  const int Start = std::min(FAnchor, FCaret);
  const int Length = std::abs(FAnchor - FCaret);
  const String Text = FDocument.TextRange(Start, Length, u"\r\n");
  const std::string Rtf = WriteRtf(FDocument.Copy(Start, Length));
  if (!win::OpenClipboard(FHandle)) return;
  win::EmptyClipboard();
  detail::PutClipboardBlock(win::CF_UNICODETEXT, Text.c_str(), (Text.size() + 1) * sizeof(char16_t));
  detail::PutClipboardBlock(RtfClipboardFormat(), Rtf.c_str(), Rtf.size() + 1);
  win::CloseClipboard();
}

void TCustomRichEdit::PasteClipboard() {
  if (!win::OpenClipboard(FHandle)) return;
  std::string Rtf;
  if (win::HANDLE Data = win::GetClipboardData(RtfClipboardFormat())) Rtf = BlockBytes(Data);
  const String Text = detail::ClipboardText();
  win::CloseClipboard();
  // Rich text comes with its formats; RTF the reader refuses falls back to the text.
  if (IsRtf(Rtf)) {
    try {
      TRichDocument Piece = ReadRtf(Rtf, InsertFormat());
      const int Length = std::abs(FAnchor - FCaret);
      const int Room = RoomFor(Length);
      if (Room >= 0 && Piece.Length() > Room) Piece.Delete(Room, Piece.Length() - Room);
      if (Piece.Length() == 0) {
        win::MessageBeep(0);
        return;
      }
      ReplaceRange(std::min(FAnchor, FCaret), Length, &Piece, String(), nullptr, true);
      return;
    } catch (const ERtfError&) {
    }
  }
  if (!Text.empty()) InsertText(Text);
}

// --- The keyboard.

int TCustomRichEdit::CharLeft(int Index) { return detail::EditCharLeft(DocText(), Index); }

int TCustomRichEdit::CharRight(int Index) { return detail::EditCharRight(DocText(), Index); }

int TCustomRichEdit::VerticalMove(int Lines) {
  const auto& Layout = this->Layout();
  const int Line = LineFromChar(FCaret);
  const int Target = std::clamp(Line + Lines, 0, static_cast<int>(Layout.size()) - 1);
  // The column is kept as a pixel position across a run of vertical moves.
  if (FGoalX < 0) FGoalX = PosFromChar(FCaret).X;
  const TRichLine& L = Layout[static_cast<std::size_t>(Target)];
  const int Y = FormatRect().Top + L.Top - Layout[static_cast<std::size_t>(FTopLine)].Top;
  const int Index = CharFromPos({FGoalX, Y});
  return std::clamp(Index, L.Start, L.End);
}

void TCustomRichEdit::MoveCaret(int NewCaret, bool Extend) { SetSelection(Extend ? FAnchor : NewCaret, NewCaret); }

void TCustomRichEdit::EditChar(char16_t Key) {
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
        DeleteSelection();
        return;
      }
      if (FCaret == 0) return;
      const int Start = CharLeft(FCaret);
      ReplaceRange(Start, FCaret - Start, nullptr, String(), nullptr, true);
      return;
    }
    case 13:
    case 10:
      InsertText(u"\r");
      return;
    case 9:
      break;
    default:
      if (Key < 32 || Key == 127) return;
      break;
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

void TCustomRichEdit::EditKeyDown(Word Key, TShiftState Shift) {
  const bool Extend = Shift.Contains(ssShift);
  const bool Ctrl = Shift.Contains(ssCtrl);
  const bool Vertical = Key == win::VK_UP || Key == win::VK_DOWN || Key == win::VK_PRIOR || Key == win::VK_NEXT;
  switch (Key) {
    case win::VK_LEFT:
    case win::VK_RIGHT:
      MoveCaret(detail::EditArrowTarget(DocText(), FAnchor, FCaret, Key == win::VK_RIGHT, Ctrl, Extend), Extend);
      break;
    case win::VK_HOME:
      MoveCaret(Ctrl ? 0 : Layout()[static_cast<std::size_t>(LineFromChar(FCaret))].Start, Extend);
      break;
    case win::VK_END:
      MoveCaret(Ctrl ? FDocument.Length() : Layout()[static_cast<std::size_t>(LineFromChar(FCaret))].End, Extend);
      break;
    case win::VK_UP:
    case win::VK_DOWN:
    case win::VK_PRIOR:
    case win::VK_NEXT: {
      const int Page = std::max(VisibleLineCount() - 1, 1);
      int Lines = Key == win::VK_UP ? -1 : Key == win::VK_DOWN ? 1 : 0;
      if (Key == win::VK_PRIOR) Lines = -Page;
      if (Key == win::VK_NEXT) Lines = Page;
      const int Target = VerticalMove(Lines);
      if (Key == win::VK_PRIOR || Key == win::VK_NEXT) SetTopLine(FTopLine + Lines);
      MoveCaret(Target, Extend);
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
      if (FAnchor != FCaret)
        DeleteSelection();
      else if (FCaret < FDocument.Length())
        ReplaceRange(FCaret, CharRight(FCaret) - FCaret, nullptr, String(), nullptr, true);
      return;
    case win::VK_INSERT:
      if (const UINT Command = detail::InsertKeyCommand(Extend, Ctrl)) Perform(Command, 0, 0);
      return;
    default:
      return;
  }
  if (!Vertical) FGoalX = -1;
}

// --- The mouse.

void TCustomRichEdit::SelectWordAt(int Index) {
  int Start = 0;
  int End = 0;
  if (detail::EditWordAt(DocText(), Index, Start, End)) SetSelection(Start, End);
}

void TCustomRichEdit::EditMouse(TMessage& Message) { detail::EditMouseMessage(*this, Message); }

}  // namespace ui
