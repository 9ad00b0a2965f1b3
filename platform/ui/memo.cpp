// TCustomMemo: the multi-line edit with word wrap, scroll bars, Enter and Tab taken as
// text when wanted, the caret as column and line, and Lines, a TStrings view over the
// text split at its line breaks whose changes go through the edit model (so each fires
// OnChange).

#include <algorithm>

#include "platform/gfx/text_engine.h"
#include "platform/rtl/strings.h"
#include "platform/ui/edit.h"
#include "platform/ui/edit_common.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"

namespace ui {

namespace {

// The hard lines of S: where each starts, where its text ends and where the next one
// starts. A text ending in a line break has an empty line after it.
struct THardLine {
  int Start;
  int End;
  int Next;
};

std::vector<THardLine> HardLines(const String& S) {
  std::vector<THardLine> Lines;
  const int Size = static_cast<int>(S.size());
  int Start = 0;
  for (;;) {
    int End = Start;
    while (End < Size && S[End] != u'\r' && S[End] != u'\n') ++End;
    int Next = End;
    if (Next < Size) Next += S[Next] == u'\r' && Next + 1 < Size && S[Next + 1] == u'\n' ? 2 : 1;
    Lines.push_back({Start, End, Next});
    if (Next == End) break;
    Start = Next;
  }
  return Lines;
}

// Lines as TStrings counts them: an empty last line (after a final break, or of an
// empty text) is no line.
int CountOf(const std::vector<THardLine>& Lines) {
  int Count = static_cast<int>(Lines.size());
  if (Lines.back().End == Lines.back().Start) --Count;
  return Count;
}

}  // namespace

// --- TMemoStrings.

rtl::Integer TMemoStrings::GetCount() const { return CountOf(HardLines(FMemo->EditBuffer())); }

String TMemoStrings::Get(rtl::Integer Index) const {
  const String& S = FMemo->EditBuffer();
  const auto Lines = HardLines(S);
  if (Index < 0 || Index >= CountOf(Lines)) Error(detail::kListIndexError, Index);
  return S.substr(static_cast<std::size_t>(Lines[Index].Start),
                  static_cast<std::size_t>(Lines[Index].End - Lines[Index].Start));
}

void TMemoStrings::Put(rtl::Integer Index, const String& S) {
  const auto Lines = HardLines(FMemo->EditBuffer());
  if (Index < 0 || Index >= CountOf(Lines)) Error(detail::kListIndexError, Index);
  FMemo->ReplaceRange(Lines[Index].Start, Lines[Index].End - Lines[Index].Start, S, false, false);
}

void TMemoStrings::Insert(rtl::Integer Index, const String& S) {
  const auto Lines = HardLines(FMemo->EditBuffer());
  const int Count = CountOf(Lines);
  if (Index < 0 || Index > Count) Error(detail::kListIndexError, Index);
  // Before an existing line (or into the empty last one) the line comes with its break;
  // after a last line without a break, the break goes first.
  if (Index < static_cast<int>(Lines.size()))
    FMemo->ReplaceRange(Lines[Index].Start, 0, S + u"\r\n", false, false);
  else
    FMemo->ReplaceRange(Lines.back().End, 0, u"\r\n" + S, false, false);
}

void TMemoStrings::Delete(rtl::Integer Index) {
  const auto Lines = HardLines(FMemo->EditBuffer());
  if (Index < 0 || Index >= CountOf(Lines)) Error(detail::kListIndexError, Index);
  FMemo->ReplaceRange(Lines[Index].Start, Lines[Index].Next - Lines[Index].Start, String(), false, false);
}

void TMemoStrings::Clear() { FMemo->SetText(String()); }

String TMemoStrings::GetTextStr() const { return FMemo->EditBuffer(); }

void TMemoStrings::SetTextStr(const String& Value) { FMemo->SetText(rtl::AdjustLineBreaks(Value)); }

void TMemoStrings::SetUpdateState(bool Updating) {
  if (!Updating) FMemo->Invalidate();
}

// --- TCustomMemo.

TCustomMemo::TCustomMemo(rtl::TComponent* AOwner) : TCustomEdit(AOwner) {
  FLines.reset(rtl::Create<TMemoStrings>(this));
}

void TCustomMemo::Construct() {
  TCustomEdit::Construct();
  FMultiLine = true;
  FWordWrap = true;
  FWantReturns = true;
  FWidth = 185;
  FHeight = 89;
  FAutoSize = false;
  FControlStyle.Exclude(csFixedHeight);
}

void TCustomMemo::SetLines(rtl::TStrings* Value) { FLines->Assign(Value); }

TPoint TCustomMemo::CaretPos() {
  const int Line = static_cast<int>(Perform(win::EM_LINEFROMCHAR, static_cast<WPARAM>(CaretPosition()), 0));
  const int Start = static_cast<int>(Perform(win::EM_LINEINDEX, static_cast<WPARAM>(Line), 0));
  return {CaretPosition() - Start, Line};
}

void TCustomMemo::SetCaretPos(TPoint Value) {
  const int Start = static_cast<int>(Perform(win::EM_LINEINDEX, static_cast<WPARAM>(Value.Y), 0));
  if (Start < 0) return;
  const int Index = Start + std::max(Value.X, 0);
  Perform(win::EM_SETSEL, static_cast<WPARAM>(Index), Index);
}

void TCustomMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  AddMultiLineStyles(Params);
  Params.Style &= ~win::ES_AUTOHSCROLL;
  if (!FWordWrap || FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= win::ES_AUTOHSCROLL;
}

void TCustomMemo::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_VSCROLL: return WMVScroll(Message);
    case win::WM_HSCROLL: return WMHScroll(Message);
    default: return TCustomEdit::Dispatch(Message);
  }
}

void TCustomMemo::WMVScroll(TMessage& Message) {
  // A scroll bar control's message goes back to it; the window's own bar scrolls lines.
  if (Message.LParam != 0) {
    TCustomEdit::Dispatch(Message);
    return;
  }
  if (const auto Target = detail::VertScrollTarget(Message.WParamLo(), TopLine(), VisibleLineCount(),
                                                   Message.WParamHi(), static_cast<int>(Layout().size())))
    SetTopLine(*Target);
  Message.Result = 0;
}

void TCustomMemo::WMHScroll(TMessage& Message) {
  if (Message.LParam != 0) {
    TCustomEdit::Dispatch(Message);
    return;
  }
  const int Step =
      std::max(static_cast<int>(gfx::CurrentTextEngine().Metrics(Font()->Description()).tmAveCharWidth), 1);
  const int Page = std::max(FormatRect().Width(), Step);
  const int Limit = std::max(MaxLineWidth() - FormatRect().Width() + 1, 0);
  int X = ScrollX();
  switch (Message.WParamLo()) {
    case win::SB_LINELEFT:
      X -= Step;
      break;
    case win::SB_LINERIGHT:
      X += Step;
      break;
    case win::SB_PAGELEFT:
      X -= Page;
      break;
    case win::SB_PAGERIGHT:
      X += Page;
      break;
    case win::SB_THUMBPOSITION:
    case win::SB_THUMBTRACK:
      X = Message.WParamHi();
      break;
    case win::SB_LEFT:
      X = 0;
      break;
    case win::SB_RIGHT:
      X = Limit;
      break;
    default:
      break;
  }
  SetScrollX(std::clamp(X, 0, Limit));
  Message.Result = 0;
}

}  // namespace ui
