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

using detail::WParamInt;

// Lists the messages that EditWndProc could not recognise by the range EM_GETSEL to EM_CHARFROMPOS
// alone. A message newly handled in EditMessage must be added here if it lies outside that range;
// otherwise EditWndProc hands it to CommonWindowMessage and the new case is not reached.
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

// Registering the same name again gives the same number, so copy and paste can each ask for it
// without storing it.
UINT RtfClipboardFormat() { return win::RegisterClipboardFormat(u"Rich Text Format"); }

// The bytes of a clipboard block up to its first zero.
std::string TextBlockBytes(win::HANDLE Data) {
  std::string S;
  const auto* P = static_cast<const char*>(win::GlobalLock(Data));
  if (P != nullptr) {
    // The block may be larger than what was put in it, so the text ends at the zero; the size only
    // stops the scan when there is no zero.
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
  switch (Message.Msg) {
    case EM_EXGETSEL:
      if (auto* Range = reinterpret_cast<TCharRange*>(Message.LParam)) {
        // The anchor may lie after the caret when the selection was made backwards, so the two are
        // put in order: anchor 9 and caret 4 are reported as 4 to 9.
        Range->cpMin = std::min(FAnchor, FCaret);
        Range->cpMax = std::max(FAnchor, FCaret);
      }
      return 0;
    case win::EM_SETSEL:
    case EM_EXSETSEL: {
      int Start = WParamInt(Message.WParam);
      int Stop = static_cast<int>(Message.LParam);
      // EM_SETSEL carries the two positions in its parameters, EM_EXSETSEL in a structure. With no
      // structure the selection stays as it is.
      if (Message.Msg == EM_EXSETSEL) {
        const auto* Range = reinterpret_cast<const TCharRange*>(Message.LParam);
        if (Range == nullptr) return 0;
        Start = Range->cpMin;
        Stop = Range->cpMax;
      }
      SetSel(Start, Stop);
      // Read after SetSel, so the answer is the upper end of the selection as it now stands, not
      // the number that was passed in.
      return std::max(FAnchor, FCaret);
    }
    case EM_EXLIMITTEXT:
      FLimit = std::max(static_cast<int>(Message.LParam), 0);
      return 0;
    case win::EM_EMPTYUNDOBUFFER:
      ForgetUndo();
      return 0;
    case win::EM_REPLACESEL: {
      const auto* Text = reinterpret_cast<const char16_t*>(Message.LParam);
      const int Start = std::min(FAnchor, FCaret);
      // The selected characters are about to go, so RoomFor is told their number before the new
      // text is cut to fit.
      const int Length = std::abs(FAnchor - FCaret);
      const String Value = FitText(Text != nullptr ? String(Text) : String(), RoomFor(Length));
      ReplaceRange(Start, Length, nullptr, Value, nullptr, Message.WParam != 0);
      return 0;
    }
    case win::EM_LINELENGTH: {
      // The length of the line holding the character, or the caret's.
      const int Index = WParamInt(Message.WParam);
      // Lines are the laid out ones, so a wrapped paragraph answers for one of its rows. Blanks
      // left at a wrap count; the paragraph break does not.
      const TRichLine L = Line(LineFromChar(Index < 0 ? FCaret : Index));
      return L.End - L.Start;
    }
    case win::EM_LINESCROLL:
      // The amount is relative and may be negative; SetTopLine keeps the result in range.
      SetTopLine(FTopLine + static_cast<int>(Message.LParam));
      return 1;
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
      return CommonMessage(Message);
  }
}

bool TCustomRichEdit::EditWndProc(TMessage& Message) {
  const UINT msg = Message.Msg;
  // Edit messages are taken first and return the result of EditMessage; the window messages below
  // set their own.
  if ((msg >= win::EM_GETSEL && msg <= win::EM_CHARFROMPOS) || IsRichEditMessage(msg)) {
    Message.Result = EditMessage(Message);
    return true;
  }
  switch (msg) {
    case win::WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(Message.LParam);
      SetTextInternal(text != nullptr ? String(text) : String());
      Message.Result = 1;
      return true;
    }
    // Length() counts a break as one position and the text has two characters there, hence one
    // more for each break. "ab" and "c" give 4 + 2 - 1 = 5, the length of "ab\r\nc".
    case win::WM_GETTEXTLENGTH:
      // Each break is CR LF in the text: counted without building it.
      Message.Result = static_cast<LRESULT>(FDocument.Length() + FDocument.ParagraphCount() - 1);
      return true;
    case win::WM_GETTEXT:
      Message.Result = detail::CopyTextOut(Message, GetText());
      return true;
    case win::WM_GETDLGCODE:
      Message.Result = win::DLGC_WANTARROWS | win::DLGC_WANTCHARS | win::DLGC_HASSETSEL | win::DLGC_WANTALLKEYS;
      return true;
    case win::WM_COPY:
      CopySelection();
      return true;
    case win::WM_CUT:
      // A read-only edit does not even copy on a cut, yet the message counts as handled.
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
    case win::WM_ERASEBKGND:
      // The paint fills the whole client area.
      Message.Result = 1;
      return true;
    case win::WM_VSCROLL:
      // A non-zero LParam means a scroll bar control sent the message, not the window's own bar.
      if (Message.LParam != 0) return false;
      WMVScroll(Message);
      return true;
    default:
      return CommonWindowMessage(Message);
  }
}

// --- The clipboard.

void TCustomRichEdit::CopySelection() {
  if (FAnchor == FCaret) return;
  const int Start = std::min(FAnchor, FCaret);
  const int Length = std::abs(FAnchor - FCaret);
  // Both forms are built before the clipboard is opened, so it is held only while the blocks are
  // handed over and a failure in building them cannot leave it open.
  const String Text = FDocument.TextRange(Start, Length, u"\r\n");
  const std::string Rtf = WriteRtf(FDocument.Copy(Start, Length));
  if (!win::OpenClipboard(FHandle)) return;
  win::EmptyClipboard();
  // The sizes are in bytes and include the closing zero: "ab" takes (2 + 1) * 2 = 6 here, while
  // the RTF needs one byte for its zero. TextBlockBytes looks for that zero when pasting.
  detail::PutClipboardBlock(win::CF_UNICODETEXT, Text.c_str(), (Text.size() + 1) * sizeof(char16_t));
  detail::PutClipboardBlock(RtfClipboardFormat(), Rtf.c_str(), Rtf.size() + 1);
  win::CloseClipboard();
}

// Both forms are copied out while the clipboard is open, and it is closed before parsing or
// editing starts.
void TCustomRichEdit::PasteClipboard() {
  if (!win::OpenClipboard(FHandle)) return;
  std::string Rtf;
  if (win::HANDLE Data = win::GetClipboardData(RtfClipboardFormat())) Rtf = TextBlockBytes(Data);
  const String Text = detail::ClipboardText();
  win::CloseClipboard();
  // Rich text comes with its formats; RTF the reader refuses falls back to the text.
  if (IsRtf(Rtf)) {
    try {
      TRichDocument Piece = ReadRtf(Rtf, InsertFormat());
      const int Length = std::abs(FAnchor - FCaret);
      const int Room = RoomFor(Length);
      // The piece is cut at its end to what fits: with room for 5, a piece of 8 loses the 3
      // positions from 5 on. A negative Room cuts nothing.
      if (Room >= 0 && Piece.Length() > Room) Piece.Delete(Room, Piece.Length() - Room);
      // Nothing left to insert ends the paste with a beep. The selection is kept and the plain
      // text is not tried.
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

int TCustomRichEdit::VerticalMove(int Lines) {
  const int Target = std::clamp(LineFromChar(FCaret) + Lines, 0, LineCount() - 1);
  // The column is kept as a pixel position across a run of vertical moves.
  if (FGoalX < 0) FGoalX = PosFromChar(FCaret).X;
  const TRichLine L = Line(Target);
  // The target line's top in window coordinates, which CharFromPos turns back into the same line.
  // It may lie outside the visible part.
  const int Y = FormatRect().Top + L.Top - Line(FTopLine).Top;
  const int Index = CharFromPos({FGoalX, Y});
  return std::clamp(Index, L.Start, L.End);
}

int TCustomRichEdit::CharLeft(int Index) {
  Index = std::clamp(Index, 0, FDocument.Length());
  const int Para = FDocument.ParagraphAt(Index);
  const int Start = FDocument.ParagraphStart(Para);
  // A break is one unit.
  if (Index == Start) return std::max(Index - 1, 0);
  // The paragraph's text knows nothing of document positions, so the start is taken off for the
  // step and added again.
  return Start + detail::EditCharLeft(FDocument.Paragraph(Para).Text(), Index - Start);
}

int TCustomRichEdit::CharRight(int Index) {
  Index = std::clamp(Index, 0, FDocument.Length());
  const int Para = FDocument.ParagraphAt(Index);
  const int Start = FDocument.ParagraphStart(Para);
  const TRichParagraph& P = FDocument.Paragraph(Para);
  // At a paragraph's end the step goes over the break to the next paragraph's start; at the end of
  // the document it stays put.
  if (Index == Start + P.Length()) return std::min(Index + 1, FDocument.Length());
  return Start + detail::EditCharRight(P.Text(), Index - Start);
}

// DeleteByKey calls back with the range to remove, and the removal goes through ReplaceRange like
// the other edits.
void TCustomRichEdit::DeleteKey(bool Forward) {
  DeleteByKey(Forward,
              [this](int Start, int Length) { ReplaceRange(Start, Length, nullptr, String(), nullptr, true); });
}

// --- The mouse.



}  // namespace ui
