// The edit model: the text buffer, the selection from its anchor to the caret, one level
// of undo, the limit, the window's read-only state, margins and the formatting
// rectangle, the layout of lines, and the edit messages that read and change them.

#include <algorithm>
#include <cstdint>

#include "platform/gfx/text_engine.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/ui/edit.h"
#include "platform/ui/edit_common.h"
#include "platform/win/clipboard.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

namespace {

using detail::IsBlank;
using detail::IsHighSurrogate;
using detail::WParamInt;

bool IsBreak(char16_t C) { return detail::IsLineBreak(C); }

// The length of the line break at Index: CR LF, CR or LF; 0 when none starts there.
int BreakLength(const String& S, int Index) {
  // The end of the text answers 0 as well, which is how Layout tells its last line.
  if (Index >= static_cast<int>(S.size())) return 0;
  if (S[Index] == u'\r') return Index + 1 < static_cast<int>(S.size()) && S[Index + 1] == u'\n' ? 2 : 1;
  return S[Index] == u'\n' ? 1 : 0;
}

String ToUpper(const String& S) { return rtl::AnsiUpperCase(S); }
String ToLower(const String& S) { return rtl::AnsiLowerCase(S); }

}  // namespace

// --- Changing the text.

int TCustomEdit::RoomFor(int Replaced) const {
  // With a limit of 10, a text of 8 and 3 units replaced, 5 units may go in. The answer is -1
  // without a limit.
  return detail::EditRoomFor(FLimit, static_cast<int>(FBuffer.size()), Replaced);
}

// The cut to Room comes last, so the limit counts the units that really go in, after the text has
// lost what follows a break and has changed case.
String TCustomEdit::PrepareInsert(const String& Value, int Room) {
  String S = Value;
  // A single-line edit takes text up to the first line break.
  if (!ShowsMultiLine()) {
    const auto Break = std::find_if(S.begin(), S.end(), IsBreak);
    S.erase(Break, S.end());
  }
  if (FCharCase == ecUpperCase) S = ToUpper(S);
  if (FCharCase == ecLowerCase) S = ToLower(S);
  return detail::CutToRoom(std::move(S), Room);
}

// Replaces the whole text without going through ReplaceRange: the limit is not applied, the undo
// state is dropped and the edit counts as unmodified. The parent gets no EN_CHANGE.
void TCustomEdit::SetEditText(const String& Value) {
  String S = Value;
  if (FCharCase != ecNormal) S = PrepareInsert(Value, -1);
  const bool Changed = S != FBuffer;
  FBuffer = S;
  FAnchor = 0;
  FCaret = 0;
  FScrollX = 0;
  FTopLine = 0;
  FGoalX = -1;
  FModified = false;
  FCanUndo = false;
  FTypingRun = false;
  FUndoBuffer.clear();
  InvalidateLayout();
  UpdateScrollBars();
  Invalidate();
  UpdateCaret();
  // The caret, scroll position and undo are reset even when the same text is set again, but Change
  // runs only for a real difference.
  if (Changed) Change();
}

// The path that typing, pasting, deleting and EM_REPLACESEL share. The range is clamped to the
// text, and false means there was nothing to remove or insert. UserEdit decides whether the parent
// hears EN_CHANGE, and CanUndo whether the edit can be taken back. It does not check the read-only
// state or the limit, so callers do that first.
bool TCustomEdit::ReplaceRange(int Start, int Length, const String& Value, bool UserEdit, bool CanUndo) {
  const int Size = static_cast<int>(FBuffer.size());
  Start = std::clamp(Start, 0, Size);
  Length = std::clamp(Length, 0, Size - Start);
  const bool Changed = Length > 0 || !Value.empty();
  if (!Changed) return false;
  if (CanUndo) {
    // Typing in a row is undone as one step.
    if (!(FTyping && FTypingRun)) {
      // The whole buffer is kept, not just the replaced part. In a typing run the copy made before
      // the run's first edit stays, so one undo takes back the whole run.
      FUndoBuffer = FBuffer;
      FUndoAnchor = FAnchor;
      FUndoCaret = FCaret;
    }
    FCanUndo = true;
  } else {
    // An older copy lacks this edit, so undoing to it later would silently lose the new text.
    FCanUndo = false;
    FUndoBuffer.clear();
  }
  FBuffer.replace(static_cast<std::size_t>(Start), static_cast<std::size_t>(Length), Value);
  // Replacing 2 units at 3 with "abc" leaves the anchor and the caret both at 6, with nothing
  // selected.
  FAnchor = FCaret = Start + static_cast<int>(Value.size());
  // Remembers whether this edit was typed. A paste or a deletion outside typing clears it, so the
  // next character typed starts a new undo step.
  FTypingRun = FTyping;
  TextEdited();
  Change();
  if (UserEdit) SendNotify(win::EN_CHANGE);
  return true;
}

// The follow-up to a changed buffer, shared by ReplaceRange and DoUndo. The layout must be dropped
// before ScrollCaret, which would otherwise look for the caret in the old lines.
void TCustomEdit::TextEdited() {
  FGoalX = -1;
  FModified = true;
  InvalidateLayout();
  ScrollCaret();
  UpdateScrollBars();
  Invalidate();
  UpdateCaret();
}

bool TCustomEdit::InsertText(const String& Value) {
  if (FEditReadOnly) {
    win::MessageBeep(0);
    return false;
  }
  const int Start = std::min(FAnchor, FCaret);
  const int Length = std::abs(FAnchor - FCaret);
  // The selection's units count as free room, so a full edit still accepts text that replaces a
  // selection. Text that fits only in part goes in cut short, without a beep.
  const String S = PrepareInsert(Value, RoomFor(Length));
  if (S.empty()) {
    // Preparing again without a limit tells a full edit from text that holds nothing to insert,
    // such as a lone line break in a single-line edit. The second is dropped quietly. In both
    // cases the selection stays.
    if (!PrepareInsert(Value, -1).empty()) {
      // Full: the limit refuses the text.
      win::MessageBeep(0);
      SendNotify(win::EN_MAXTEXT);
    }
    return false;
  }
  return ReplaceRange(Start, Length, S, true, true);
}

bool TCustomEdit::DeleteSelection(bool UserEdit) {
  if (FAnchor == FCaret) return false;
  return ReplaceRange(std::min(FAnchor, FCaret), std::abs(FAnchor - FCaret), String(), UserEdit, true);
}

bool TCustomEdit::DoUndo() {
  if (!FCanUndo) return false;
  // Undoing again redoes: the state before and the state now change places.
  std::swap(FBuffer, FUndoBuffer);
  std::swap(FAnchor, FUndoAnchor);
  std::swap(FCaret, FUndoCaret);
  const int Size = static_cast<int>(FBuffer.size());
  // SetSelection and SetEditText keep positions inside the text, but these come from a swap, so
  // they are clamped to the buffer that is now current.
  FAnchor = std::clamp(FAnchor, 0, Size);
  FCaret = std::clamp(FCaret, 0, Size);
  FTypingRun = false;
  TextEdited();
  // Undoing an edit that put the same text back, such as "a" typed over a selected "a", restores
  // the selection but reports no change.
  if (FBuffer != FUndoBuffer) {
    Change();
    SendNotify(win::EN_CHANGE);
  }
  return true;
}

void TCustomEdit::SendNotify(Word Code) {
  if (!HandleAllocated()) return;
  const HWND Parent = win::GetParent(FHandle);
  if (Parent == 0) return;
  // SendMessage waits for the parent, so its handler runs before the edit goes on and may call
  // back into the edit. The state must be complete before this is called.
  win::SendMessage(Parent, win::WM_COMMAND, win::MAKEWPARAM(win::GetDlgCtrlID(FHandle), Code),
                   static_cast<LPARAM>(FHandle));
}

void TCustomEdit::SetSelection(int Anchor, int Caret) {
  const int Size = static_cast<int>(FBuffer.size());
  Anchor = std::clamp(Anchor, 0, Size);
  Caret = std::clamp(Caret, 0, Size);
  // Placing the caret ends the typing run even when it does not move, so what is typed next is
  // undone separately.
  FTypingRun = false;
  if (Anchor == FAnchor && Caret == FCaret) {
    ScrollCaret();
    return;
  }
  const bool HadSelection = FAnchor != FCaret;
  FAnchor = Anchor;
  FCaret = Caret;
  ScrollCaret();
  // Only a highlight that appears, changes or goes away needs repainting. A bare caret move is
  // left to UpdateCaret.
  if (HadSelection || FAnchor != FCaret) Invalidate();
  UpdateCaret();
}

// --- Geometry.

TRect TCustomEdit::DefaultFormatRect() {
  TRect R = ClientRect();
  R.Left += FLeftMargin;
  R.Right -= FRightMargin;
  // A client area narrower than the two margins gives a width of 0, never a negative one.
  if (R.Right < R.Left) R.Right = R.Left;
  return R;
}

TRect TCustomEdit::FormatRect() { return FRectSet ? FRect : DefaultFormatRect(); }

int TCustomEdit::TextWidth(int Start, int End) {
  if (End <= Start) return 0;
  // PosFromChar and CharFromPos both measure what DisplayText gives, not the buffer, so that
  // positions and mouse hits agree.
  const String S = DisplayText(Start, End);
  return gfx::CurrentTextEngine().Measure(Font()->Description(), S);
}

int TCustomEdit::LineOffset(const TEditLine& Line) {
  const int Free = FormatRect().Width() - TextWidth(Line.Start, Line.End);
  // Text as wide as the rectangle or wider starts at its left, whatever the alignment, and
  // FScrollX moves it. With 60 pixels free, centred text starts at 30 and right-aligned text at
  // 59.
  if (Free <= 0) return 0;
  const TAlignment Align = ShownAlignment();
  // The caret's pixel at the right end stays inside.
  if (Align == taRightJustify) return std::max(Free - 1, 0);
  if (Align == taCenter) return Free / 2;
  return 0;
}

// Measures each line on every call, which costs time in a long text. ScrollCaret asks for it only
// in a multi-line edit that does not wrap.
int TCustomEdit::MaxLineWidth() {
  int Widest = 0;
  for (const TEditLine& Line : Layout()) Widest = std::max(Widest, TextWidth(Line.Start, Line.End));
  return Widest;
}

bool TCustomEdit::WrapsLines() {
  // Once ReadWindowStyle has run, the styles the window really has decide, not the properties.
  // ShowsMultiLine and ShownAlignment follow the same rule.
  if (FWindowStyle.Known) return FWindowStyle.MultiLine && FWindowStyle.Wraps;
  // A horizontal scroll bar means the lines are not wrapped.
  return FMultiLine && FWordWrap && FScrollBars != ssHorizontal && FScrollBars != ssBoth;
}

bool TCustomEdit::ShowsMultiLine() const { return FWindowStyle.Known ? FWindowStyle.MultiLine : FMultiLine; }

TAlignment TCustomEdit::ShownAlignment() const {
  if (FWindowStyle.Known) return FWindowStyle.Alignment;
  TAlignment Align = FAlignment;
  if (UseRightToLeftAlignment()) {
    if (Align == taLeftJustify)
      Align = taRightJustify;
    else if (Align == taRightJustify)
      Align = taLeftJustify;
  }
  return Align;
}

void TCustomEdit::ReadWindowStyle() {
  // The window was made with the alignment as shown, so right to left is not applied again.
  const auto Style = static_cast<win::DWORD>(win::GetWindowLong(FHandle, win::GWL_STYLE));
  FWindowStyle.Known = true;
  FWindowStyle.MultiLine = (Style & win::ES_MULTILINE) != 0;
  // Wrapping is the absence of ES_AUTOHSCROLL. A single-line edit may lack that style too, so
  // WrapsLines also asks for MultiLine.
  FWindowStyle.Wraps = (Style & win::ES_AUTOHSCROLL) == 0;
  FWindowStyle.Alignment = (Style & win::ES_CENTER) != 0  ? taCenter
                           : (Style & win::ES_RIGHT) != 0 ? taRightJustify
                                                          : taLeftJustify;
}

void TCustomEdit::InvalidateLayout() { FLayoutValid = false; }

int TCustomEdit::LineCount() { return static_cast<int>(Layout().size()); }

TEditBase::TLineSpan TCustomEdit::LineSpan(int Line) {
  const TEditLine& line = Layout()[static_cast<std::size_t>(Line)];
  return {line.Start, line.End};
}

// Gives the lines, rebuilding them only after InvalidateLayout. The reference is to FLines itself,
// so one held across a change of the text no longer fits it. There is at least one line even for
// empty text, and callers count on that when they clamp to size() - 1. A line holds its start, its
// end without the break, and where the next one starts: "ab\r\ncd" gives 0, 2, 4 and 4, 6, 6.
const std::vector<TCustomEdit::TEditLine>& TCustomEdit::Layout() {
  if (FLayoutValid) return FLines;
  FLines.clear();
  const int Size = static_cast<int>(FBuffer.size());
  if (!ShowsMultiLine()) {
    FLines.push_back({0, Size, Size});
    FLayoutValid = true;
    return FLines;
  }
  const bool Wrap = WrapsLines();
  // A rectangle without width still counts as one pixel.
  const int Width = std::max(FormatRect().Width(), 1);
  const gfx::TFontDescription& Font = this->Font()->Description();
  std::vector<rtl::Integer> Extents;
  int Start = 0;
  for (;;) {
    int End = Start;
    while (End < Size && !IsBreak(FBuffer[End])) ++End;
    const int Next = End + BreakLength(FBuffer, End);
    if (Wrap && End > Start) {
      // Wraps the hard line at the last blank that fits, or at the last character
      // that fits when a word is wider than the line. Blanks at a wrap stay at the end
      // of the upper line.
      int S = Start;
      while (S < End) {
        // Extents[I] is the width from S through unit I, so the count of entries within Width is
        // the count of units that fit.
        gfx::CurrentTextEngine().Measure(Font, std::u16string_view(FBuffer).substr(S, End - S), &Extents);
        int Fit = 0;
        while (Fit < End - S && Extents[Fit] <= Width) ++Fit;
        if (S + Fit >= End) break;
        int Cut = S + Fit;
        if (IsBlank(FBuffer[Cut])) {
          while (Cut < End && IsBlank(FBuffer[Cut])) ++Cut;
        } else {
          // The cut fell inside a word, so go back to its start. In "ab cdef" with 5 units
          // fitting, the cut moves from 5 to 3: the upper line is "ab " and the next starts at
          // "cdef".
          int Word = Cut;
          while (Word > S && !IsBlank(FBuffer[Word - 1])) --Word;
          if (Word > S) {
            Cut = Word;
          } else {
            // Takes at least one unit even when none fits; otherwise S would never advance and the
            // loop would not end. If that splits a surrogate pair, the second half is taken too.
            Cut = std::max(Cut, S + 1);
            if (Cut < End && IsHighSurrogate(FBuffer[Cut - 1])) ++Cut;
          }
        }
        // Only blanks were left after the cut, or the pair was the last character, so the rest
        // stays on this line and is added after the loop.
        if (Cut >= End) break;
        FLines.push_back({S, Cut, Cut});
        S = Cut;
      }
      FLines.push_back({S, End, Next});
    } else {
      FLines.push_back({Start, End, Next});
    }
    // No break follows, so this was the last line. Text that ends in a break goes round once more
    // and gets an empty last line: "a\n" gives 0, 1, 2 and 2, 2, 2.
    if (Next == End) break;
    Start = Next;
  }
  FLayoutValid = true;
  return FLines;
}

int TCustomEdit::LineFromChar(int Index) {
  const auto& Lines = Layout();
  Index = std::clamp(Index, 0, static_cast<int>(FBuffer.size()));
  // Finds the first line that starts after Index and takes the one before it. A position where a
  // line wraps therefore belongs to the lower line, and one inside a CR LF to the line it ends.
  auto It = std::upper_bound(Lines.begin(), Lines.end(), Index, [](int I, const TEditLine& L) { return I < L.Start; });
  return std::max(static_cast<int>(It - Lines.begin()) - 1, 0);
}

int TCustomEdit::VisibleLineCount() {
  if (!ShowsMultiLine()) return 1;
  // Only whole lines count: a height of 50 with lines of 16 gives 3. A rectangle lower than one
  // line still counts as 1, so that scrolling can show the caret's line.
  return std::max(FormatRect().Height() / std::max(LineHeight(), 1), 1);
}

TPoint TCustomEdit::PosFromChar(int Index) {
  const TRect R = FormatRect();
  const int LineIndex = LineFromChar(Index);
  const TEditLine& Line = Layout()[LineIndex];
  // A position inside a line break is shown at the end of its line. The point is not limited to
  // the rectangle and lies outside it when the character is scrolled away.
  const int Column = std::clamp(Index, Line.Start, Line.End);
  const int X = R.Left + LineOffset(Line) + TextWidth(Line.Start, Column) - FScrollX;
  const int Y = R.Top + (LineIndex - FTopLine) * LineHeight();
  return {X, Y};
}

int TCustomEdit::CharFromPos(TPoint P) {
  const TRect R = FormatRect();
  const auto& Lines = Layout();
  int LineIndex = FTopLine;
  if (ShowsMultiLine()) {
    const int Height = std::max(LineHeight(), 1);
    const int Dy = P.Y - R.Top;
    // Above the rectangle the division must round away from zero: with lines of 16 pixels, a Dy of
    // -1 means one line up, where plain division would give 0. Dragging above the text can so
    // reach earlier lines.
    LineIndex = FTopLine + (Dy >= 0 ? Dy / Height : -((-Dy + Height - 1) / Height));
  }
  LineIndex = std::clamp(LineIndex, 0, static_cast<int>(Lines.size()) - 1);
  const TEditLine& Line = Lines[LineIndex];
  const int X = P.X - R.Left - LineOffset(Line) + FScrollX;
  if (X <= 0 || Line.End == Line.Start) return Line.Start;
  std::vector<rtl::Integer> Extents;
  const String S = DisplayText(Line.Start, Line.End);
  gfx::CurrentTextEngine().Measure(Font()->Description(), S, &Extents);
  // The nearest boundary: past a character's middle is after it.
  int Previous = 0;
  for (int I = 0; I < static_cast<int>(Extents.size()); ++I) {
    const int Right = Extents[I];
    // A unit that adds no width cannot be pointed at separately, so no position is answered in
    // front of it.
    if (Right == Previous) continue;
    // With two characters of 8 pixels the limits are 4 and 12: an X of 3 gives the first position,
    // 5 the second, and 12 or more the end of the line.
    if (X < (Previous + Right + 1) / 2) return Line.Start + I;
    Previous = Right;
  }
  return Line.End;
}

void TCustomEdit::SetTopLine(int Value) {
  const int Count = static_cast<int>(Layout().size());
  // The last page stays full: with 20 lines and 5 visible, the top line is at most 15.
  Value = std::clamp(Value, 0, std::max(Count - VisibleLineCount(), 0));
  if (!ShowsMultiLine()) Value = 0;
  if (Value == FTopLine) return;
  FTopLine = Value;
  UpdateScrollBars();
  Invalidate();
  UpdateCaret();
}

void TCustomEdit::SetScrollX(int Value) {
  Value = std::max(Value, 0);
  if (Value == FScrollX) return;
  FScrollX = Value;
  UpdateScrollBars();
  Invalidate();
  UpdateCaret();
}

// Moves the view as little as needed to show the caret, first by lines and then sideways. It reads
// the layout, so the layout must be marked invalid before this is called after a change.
void TCustomEdit::ScrollCaret() {
  const TRect R = FormatRect();
  const int Width = R.Width();
  if (ShowsMultiLine()) {
    const int Line = LineFromChar(FCaret);
    const int Visible = VisibleLineCount();
    int Top = FTopLine;
    if (Line < Top) Top = Line;
    if (Line >= Top + Visible) Top = Line - Visible + 1;
    const int Count = static_cast<int>(Layout().size());
    Top = std::clamp(Top, 0, std::max(Count - Visible, 0));
    if (Top != FTopLine) {
      FTopLine = Top;
      Invalidate();
    }
  }
  if (WrapsLines()) {
    if (FScrollX != 0) {
      FScrollX = 0;
      Invalidate();
    }
  } else {
    const TEditLine& Line = Layout()[LineFromChar(FCaret)];
    const int CaretX = LineOffset(Line) + TextWidth(Line.Start, std::clamp(FCaret, Line.Start, Line.End));
    int Scroll = FScrollX;
    if (CaretX < Scroll) Scroll = CaretX;
    // With a width of 100 and the caret at 150 the scroll becomes 51, which puts the caret on the
    // last pixel column inside.
    if (CaretX >= Scroll + Width) Scroll = CaretX - Width + 1;
    // No empty room after the text when it was scrolled before.
    const int Widest = ShowsMultiLine() ? MaxLineWidth() : TextWidth(Line.Start, Line.End);
    Scroll = std::min(Scroll, std::max(Widest - Width + 1, 0));
    Scroll = std::max(Scroll, 0);
    // Showing the caret matters more than the limit just applied, so it is checked once more.
    if (CaretX >= Scroll + Width) Scroll = CaretX - Width + 1;
    if (Scroll != FScrollX) {
      FScrollX = Scroll;
      Invalidate();
    }
  }
  // Runs even when nothing scrolled, because the text or the caret may have changed without moving
  // the view.
  UpdateScrollBars();
  UpdateCaret();
}

// --- The edit messages.

LRESULT TCustomEdit::EditMessage(TMessage& Message) {
  // Answers what depends on this edit's own buffer and layout. The cases that break out, and the
  // messages not named, go on to CommonMessage.
  switch (Message.Msg) {
    case win::EM_SETSEL:
      SetSel(WParamInt(Message.WParam), static_cast<int>(Message.LParam));
      return 0;
    case win::EM_SCROLL:
      // Scrolling by lines belongs to multi-line edits; the formatting rectangle is
      // honoured by single-line ones too, so room beside the text can be kept free.
      if (!ShowsMultiLine()) return 0;
      break;
    case win::EM_EMPTYUNDOBUFFER:
      FCanUndo = false;
      FUndoBuffer.clear();
      return 0;
    case win::EM_REPLACESEL: {
      const auto* Text = reinterpret_cast<const char16_t*>(Message.LParam);
      const String Value = Text != nullptr ? String(Text) : String();
      const int Start = std::min(FAnchor, FCaret);
      const int Length = std::abs(FAnchor - FCaret);
      // WParam says whether the edit can be undone. The limit cuts the text without a beep, the
      // read-only state is not asked, and the parent gets no EN_CHANGE, unlike InsertText.
      ReplaceRange(Start, Length, PrepareInsert(Value, RoomFor(Length)), false, Message.WParam != 0);
      return 0;
    }
    case win::EM_LINELENGTH: {
      const int Index = WParamInt(Message.WParam);
      if (Index < 0) {
        // The unselected rest of the lines the selection touches.
        const int Start = std::min(FAnchor, FCaret);
        const int Stop = std::max(FAnchor, FCaret);
        const TEditLine& First = Layout()[LineFromChar(Start)];
        const TEditLine& Last = Layout()[LineFromChar(Stop)];
        // In a line "hello world" with 2 to 5 selected this is 2 units before and 6 after, so 8.
        // The min keeps a selection that ends inside the break from giving a negative rest.
        return (Start - First.Start) + (Last.End - std::min(Stop, Last.End));
      }
      const TEditLine& Line = Layout()[LineFromChar(Index)];
      return Line.End - Line.Start;
    }
    case win::EM_GETFIRSTVISIBLELINE:
      // A single-line edit answers the first character it shows.
      if (!ShowsMultiLine()) return CharFromPos({FormatRect().Left, FormatRect().Top});
      break;
    case win::EM_LINESCROLL:
      if (!ShowsMultiLine()) return 0;
      SetTopLine(FTopLine + static_cast<int>(Message.LParam));
      // LParam counts lines and WParam characters of average width. Wrapped lines have nothing to
      // the side, so only the vertical part applies to them.
      if (!WrapsLines())
        SetScrollX(FScrollX +
                   WParamInt(Message.WParam) * gfx::CurrentTextEngine().Metrics(Font()->Description()).tmAveCharWidth);
      return 1;
    case win::EM_SETPASSWORDCHAR:
      FPasswordChar = static_cast<char16_t>(Message.WParam);
      InvalidateLayout();
      ScrollCaret();
      Invalidate();
      return 0;
    case win::EM_GETPASSWORDCHAR:
      return FPasswordChar;
    default:
      break;
  }
  return CommonMessage(Message);
}

bool TCustomEdit::EditWndProc(TMessage& Message) {
  const UINT Msg = Message.Msg;
  // EM_EXLINEFROMCHAR lies outside the range of the classic edit messages and is named separately.
  // A message in the range counts as taken even when the answer is 0.
  if ((Msg >= win::EM_GETSEL && Msg <= win::EM_CHARFROMPOS) || Msg == win::EM_EXLINEFROMCHAR) {
    Message.Result = EditMessage(Message);
    return true;
  }
  switch (Msg) {
    case win::WM_SETTEXT: {
      const auto* Text = reinterpret_cast<const char16_t*>(Message.LParam);
      SetEditText(Text != nullptr ? String(Text) : String());
      Message.Result = 1;
      return true;
    }
    case win::WM_GETTEXTLENGTH:
      Message.Result = static_cast<LRESULT>(FBuffer.size());
      return true;
    case win::WM_GETTEXT:
      Message.Result = detail::CopyTextOut(Message, FBuffer);
      return true;
    case win::WM_GETDLGCODE:
      Message.Result = DlgCode();
      return true;
    case win::WM_COPY: {
      // What a password hides is never copied.
      if (FAnchor == FCaret || FPasswordChar != 0) return true;
      const String S = SelText();
      if (!win::OpenClipboard(FHandle)) return true;
      win::EmptyClipboard();
      // The size is in bytes and includes the terminator, by which readers of the clipboard find
      // the end of the text.
      detail::PutClipboardBlock(win::CF_UNICODETEXT, S.c_str(), (S.size() + 1) * sizeof(char16_t));
      win::CloseClipboard();
      return true;
    }
    case win::WM_CUT:
      if (FEditReadOnly || FAnchor == FCaret || FPasswordChar != 0) return true;
      Perform(win::WM_COPY, 0, 0);
      DeleteSelection(true);
      return true;
    case win::WM_CLEAR:
      if (FEditReadOnly) return true;
      DeleteSelection(true);
      return true;
    case win::WM_PASTE: {
      if (FEditReadOnly) return true;
      String S;
      if (win::OpenClipboard(FHandle)) {
        S = detail::ClipboardText();
        // The clipboard is closed before the text goes in, because InsertText runs Change and
        // notifies the parent, and their handlers may want to open it themselves.
        win::CloseClipboard();
      }
      if (!S.empty()) InsertText(S);
      return true;
    }
    default:
      return CommonWindowMessage(Message);
  }
}

}  // namespace ui
