// TCustomRichEdit: its properties, the window it makes, and the edit model over the
// document (the selection, typing attributes, one level of undo, the limit, change and
// selection notification); the print handler.

#include "platform/ui/rich_edit.h"

#include <algorithm>

#include "platform/ui/control_internal.h"
#include "platform/ui/edit_common.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

namespace {

// Keeps the document, selection and single undo step in agreement while text is inserted, deleted,
// replaced or undone. InsertText and DeleteSelection end in ReplaceRange, which records the undo
// step, edits FDocument, moves the caret and passes the affected paragraphs to DocumentChanged for
// layout, painting and notification. DoUndo finishes the same way, while setting the whole text
// goes through ReplaceDocument, which drops undo. FAnchor and FCaret may stand in either order, so
// ranges are taken from their minimum and distance. The print handler is one program-wide
// function, empty until installed.
TRichEditPrintHandler& PrintHandler() {
  static TRichEditPrintHandler Handler;
  return Handler;
}

// Text as the document takes it: every break one CR.
String DocumentForm(const String& S) {
  String Out;
  Out.reserve(S.size());
  for (std::size_t I = 0; I < S.size(); ++I) {
    // Skips the CR of a CR LF pair so that its LF alone yields the break: "a\r\nb\nc" becomes
    // "a\rb\rc". A lone CR passes through unchanged.
    if (S[I] == u'\r' && I + 1 < S.size() && S[I + 1] == u'\n') ++I;
    Out += S[I] == u'\n' ? u'\r' : S[I];
  }
  return Out;
}

}  // namespace

TRichEditPrintHandler SetRichEditPrintHandler(TRichEditPrintHandler Handler) {
  TRichEditPrintHandler Previous = std::move(PrintHandler());
  PrintHandler() = std::move(Handler);
  return Previous;
}

// --- TCustomRichEdit.

TCustomRichEdit::TCustomRichEdit(rtl::TComponent* AOwner) : TEditBase(AOwner) {
  FWantReturns = true;
  FWordWrap = true;
  FLines.reset(rtl::Create<TRichEditStrings>(this));
  FSelAttributes.reset(rtl::Create<TTextAttributes>(this, atSelected));
  FDefAttributes.reset(rtl::Create<TTextAttributes>(this, atDefaultText));
  FParagraph.reset(rtl::Create<TParaAttributes>(this));
}

void TCustomRichEdit::Construct() {
  TWinControl::Construct();
  // The window captures the mouse itself while selecting with it.
  FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csGestures};
  FWidth = 185;
  FHeight = 89;
  FTabStop = true;
  FParentColor = false;
  FColor = gfx::clWindow;
  FBrush->SetColor(FColor);
  // The document is cleared with the default format, so that format has to be derived from the
  // font first.
  FDefaultFormat = FormatFromFont(Font());
  FDocument.Clear(FDefaultFormat);
}

// --- Properties.

void TCustomRichEdit::SetLines(rtl::TStrings* Value) { FLines->Assign(Value); }

void TCustomRichEdit::SetSelAttributes(TTextAttributes* Value) { FSelAttributes->Assign(Value); }

void TCustomRichEdit::SetDefAttributes(TTextAttributes* Value) { FDefAttributes->Assign(Value); }

void TCustomRichEdit::BorderStyleChanged() {
  if (HandleAllocated()) RecreateWnd();
}

void TCustomRichEdit::HideSelectionChanged() { Invalidate(); }

void TCustomRichEdit::SendLimit(int Value) { Perform(EM_EXLIMITTEXT, 0, Value); }

// --- Selection.

void TCustomRichEdit::GetSel(int& Start, int& Stop) {
  TCharRange range;
  Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  Start = range.cpMin;
  Stop = range.cpMax;
}

void TCustomRichEdit::SendSel(int Start, int Stop) {
  // Stop before Start selects backwards: the anchor at Start, the caret at Stop.
  TCharRange range{Start, Stop};
  // The message carries the address of a local, which works because Perform returns only after the
  // message is handled.
  Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

// Each break is one unit of the selection but two characters here, so the result can be longer
// than the distance from anchor to caret.
String TCustomRichEdit::SelText() {
  const int Start = std::min(FAnchor, FCaret);
  return FDocument.TextRange(Start, std::abs(FAnchor - FCaret), u"\r\n");
}

TPoint TCustomRichEdit::CaretPos() {
  const int Line = static_cast<int>(Perform(win::EM_EXLINEFROMCHAR, 0, FCaret));
  const int Start = static_cast<int>(Perform(win::EM_LINEINDEX, static_cast<WPARAM>(Line), 0));
  return {FCaret - Start, Line};
}

// --- Operations.

void TCustomRichEdit::Print(const String& Caption) {
  if (PrintHandler()) PrintHandler()(Caption, FDocument);
}

// --- Hooks.

void TCustomRichEdit::SelectionChange() {
  if (FOnSelectionChange) FOnSelectionChange(this);
}

// --- The window.

void TCustomRichEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // The text lives in FDocument, so the window itself is created without any.
  Params.Caption.clear();
  AddMultiLineStyles(Params);
  AddWindowStyles(Params);
}

String TCustomRichEdit::GetText() { return FDocument.Text(u"\r\n"); }

// Builds the new document aside, so that ReplaceDocument can compare it with the present one and
// report a change only when they differ.
void TCustomRichEdit::SetTextInternal(const String& Value) {
  TRichDocument Document(FDefaultFormat);
  Document.Insert(0, Value, FDefaultFormat);
  ReplaceDocument(Document);
}

void TCustomRichEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_FONTCHANGED: {
      TEditBase::Dispatch(Message);
      // The control's font is the default text's.
      FDefAttributes->Assign(Font());
      return;
    }
    default: return TEditBase::Dispatch(Message);
  }
}

// --- The model.

const String& TCustomRichEdit::DocText() {
  // Whatever changes FDocument's text must clear FTextCacheValid, as ReplaceDocument and
  // DocumentChanged do, or callers keep reading the old text.
  if (!FTextCacheValid) {
    FTextCache = FDocument.Text(u"\r");
    FTextCacheValid = true;
  }
  return FTextCache;
}

TRichCharFormat TCustomRichEdit::InsertFormat() const {
  // Attributes set explicitly for typing win over those of the selected text or of the text at the
  // caret.
  if (FTypingFormatSet) return FTypingFormat;
  // Text typed over a selection takes its first character's attributes.
  if (FAnchor != FCaret) return FDocument.CharFormatAt(std::min(FAnchor, FCaret));
  return FDocument.TypingFormatAt(FCaret);
}

int TCustomRichEdit::RoomFor(int Replaced) const { return detail::EditRoomFor(FLimit, FDocument.Length(), Replaced); }

// Breaks are reduced to one CR before the cut, so a CR LF uses one unit of the room, just as it
// takes one position in the document.
String TCustomRichEdit::FitText(const String& Value, int Room) { return detail::CutToRoom(DocumentForm(Value), Room); }

void TCustomRichEdit::ReplaceDocument(const TRichDocument& Document) {
  // Compared before the assignment overwrites the old document; afterwards the two would always be
  // equal.
  const bool Changed = !(Document == FDocument);
  FDocument = Document;
  FAnchor = FCaret = 0;
  FTopLine = 0;
  FGoalX = -1;
  FModified = false;
  // The saved step names paragraphs by index in the old document, so it can't be applied to the
  // new one.
  ForgetUndo();
  FTypingRun = false;
  FTypingFormatSet = false;
  FTextCacheValid = false;
  InvalidateLayout();
  UpdateScrollBars();
  Invalidate();
  UpdateCaret();
  if (Changed && (FEventMask & win::ENM_CHANGE)) Change();
  NotifySelection();
}

void TCustomRichEdit::ForgetUndo() {
  FCanUndo = false;
  FUndo = TUndoStep{};
}

void TCustomRichEdit::KeepForUndo(int First, int Last, bool NewStep) {
  const auto& Paragraphs = FDocument.Paragraphs();
  auto Take = [&](int From, int To) {
    return std::vector<TRichParagraph>(Paragraphs.begin() + From, Paragraphs.begin() + To);
  };
  if (NewStep || !FCanUndo) {
    // Last is inclusive and Take's end is not, hence the added one. Count is the number of
    // paragraphs the step covers in the document now; it starts equal to the number saved but
    // drifts from it as typing adds or joins paragraphs.
    FUndo = TUndoStep{First, Last - First + 1, Take(First, Last + 1)};
    // The selection is saved only when a step begins, so undoing a typing run returns to where the
    // run started.
    FUndoAnchor = FAnchor;
    FUndoCaret = FCaret;
    FCanUndo = true;
    return;
  }
  // Paragraphs outside the step are as they were before it began.
  if (First < FUndo.First) {
    std::vector<TRichParagraph> Before = Take(First, FUndo.First);
    FUndo.Paragraphs.insert(FUndo.Paragraphs.begin(), std::make_move_iterator(Before.begin()),
                            std::make_move_iterator(Before.end()));
    // With a step at First 4, Count 1, a change to paragraphs 3 and 4 saves paragraph 3 in front
    // and leaves First 3, Count 2.
    FUndo.Count += FUndo.First - First;
    FUndo.First = First;
  }
  // End is the first paragraph after the step as the document stands now. With First 3 and Count 2
  // it is 5, so a change reaching paragraph 5 appends that one and Count becomes 3.
  const int End = FUndo.First + FUndo.Count;
  if (Last >= End) {
    std::vector<TRichParagraph> After = Take(End, Last + 1);
    FUndo.Paragraphs.insert(FUndo.Paragraphs.end(), std::make_move_iterator(After.begin()),
                            std::make_move_iterator(After.end()));
    FUndo.Count += Last + 1 - End;
  }
}

bool TCustomRichEdit::ReplaceRange(int Start, int Length, const TRichDocument* Piece, const String& Text,
                                   const TRichCharFormat* Format, bool CanUndo) {
  const int Size = FDocument.Length();
  Start = std::clamp(Start, 0, Size);
  // Start is clamped first because the room for Length depends on it: in a document of 10 units,
  // Start 8 and Length 5 leave a Length of 2.
  Length = std::clamp(Length, 0, Size - Start);
  const bool Inserts = Piece != nullptr ? (Piece->Length() > 0 || Piece->ParagraphCount() > 1) : !Text.empty();
  if (Length == 0 && !Inserts) return false;
  // First, Last and the paragraph count describe the document before the edit, so they are read
  // before the deletion.
  const int First = FDocument.ParagraphAt(Start);
  const int Last = FDocument.ParagraphAt(Start + Length);
  const int CountBefore = FDocument.ParagraphCount();
  if (CanUndo) {
    // Typing in a row is undone as one step; undo keeps only the paragraphs it touched.
    KeepForUndo(First, Last, !(FTyping && FTypingRun));
  } else {
    ForgetUndo();
  }
  // Copied before the deletion, since InsertFormat looks at the selected text that is about to go.
  const TRichCharFormat TextFormat = Format != nullptr ? *Format : InsertFormat();
  FDocument.Delete(Start, Length);
  // Measured between deletion and insertion, so the later difference is the inserted length alone:
  // 10 units less 3 deleted is 7, and 12 after inserting puts the caret at Start + 5.
  const int Before = FDocument.Length();
  if (Piece != nullptr)
    FDocument.InsertDocument(Start, *Piece);
  else
    FDocument.Insert(Start, Text, TextFormat);
  const int Added = FDocument.ParagraphCount() - CountBefore;
  // Keeps the step's Count in terms of the current document: Enter typed inside one paragraph
  // makes Count 2 while one paragraph stays saved.
  if (FCanUndo) FUndo.Count += Added;
  FAnchor = FCaret = Start + (FDocument.Length() - Before);
  // An edit that isn't typing ends the run, so the next typed character starts its own undo step.
  FTypingRun = FTyping;
  FTypingFormatSet = false;
  FGoalX = -1;
  FModified = true;
  DocumentChanged(First, Last - First + 1, Last - First + 1 + Added);
  return true;
}

void TCustomRichEdit::DocumentChanged(int First, int Count, int NewCount) {
  FTextCacheValid = false;
  if (Count < 0)
    InvalidateLayout();
  else
    RelayOut(First, Count, NewCount);
  ScrollCaret();
  UpdateScrollBars();
  Invalidate();
  UpdateCaret();
  // Handlers run last, when text, layout and caret already agree, because they may read or edit
  // the control.
  if (FEventMask & win::ENM_CHANGE) Change();
  NotifySelection();
}

void TCustomRichEdit::NotifySelection() {
  if (FAnchor == FNotifiedAnchor && FCaret == FNotifiedCaret) return;
  // Recorded before the event and even while the mask is off: a handler that moves nothing can't
  // trigger the event again, and a move made while it was off isn't reported later.
  FNotifiedAnchor = FAnchor;
  FNotifiedCaret = FCaret;
  if (FEventMask & ENM_SELCHANGE) SelectionChange();
}

bool TCustomRichEdit::InsertText(const String& Value) {
  if (FEditReadOnly) {
    win::MessageBeep(0);
    return false;
  }
  const int Start = std::min(FAnchor, FCaret);
  const int Length = std::abs(FAnchor - FCaret);
  // The selection's length is given as replaced text. Text that fits only in part goes in cut
  // short without a beep.
  const String S = FitText(Value, RoomFor(Length));
  if (S.empty()) {
    // Full: the limit refuses the text.
    if (!Value.empty()) win::MessageBeep(0);
    return false;
  }
  return ReplaceRange(Start, Length, nullptr, S, nullptr, true);
}

bool TCustomRichEdit::DeleteSelection() {
  if (FAnchor == FCaret) return false;
  return ReplaceRange(std::min(FAnchor, FCaret), std::abs(FAnchor - FCaret), nullptr, String(), nullptr, true);
}

bool TCustomRichEdit::DoUndo() {
  if (!FCanUndo) return false;
  // Undoing again redoes: the paragraphs before and the paragraphs now change places.
  const auto& Paragraphs = FDocument.Paragraphs();
  const int First = std::clamp(FUndo.First, 0, FDocument.ParagraphCount());
  const int Count = std::clamp(FUndo.Count, 0, FDocument.ParagraphCount() - First);
  // Copied out before ReplaceParagraphs, because Paragraphs refers to the live document.
  std::vector<TRichParagraph> Now(Paragraphs.begin() + First, Paragraphs.begin() + First + Count);
  const int NewCount = static_cast<int>(FUndo.Paragraphs.size());
  FDocument.ReplaceParagraphs(First, Count, std::move(FUndo.Paragraphs));
  // Undoing a step that covers 3 paragraphs from 2 and saved 1 puts that one back and leaves a
  // step covering 1 paragraph with the 3 saved, ready to redo.
  FUndo = TUndoStep{First, NewCount, std::move(Now)};
  std::swap(FAnchor, FUndoAnchor);
  std::swap(FCaret, FUndoCaret);
  const int Size = FDocument.Length();
  FAnchor = std::clamp(FAnchor, 0, Size);
  FCaret = std::clamp(FCaret, 0, Size);
  FTypingRun = false;
  FTypingFormatSet = false;
  FGoalX = -1;
  FModified = true;
  DocumentChanged(First, Count, NewCount);
  return true;
}

void TCustomRichEdit::SetSelection(int Anchor, int Caret) {
  const int Size = FDocument.Length();
  Anchor = std::clamp(Anchor, 0, Size);
  Caret = std::clamp(Caret, 0, Size);
  // Even a call that moves nothing ends the typing run, whereas the typing attributes are dropped
  // only on a real move.
  FTypingRun = false;
  if (Anchor == FAnchor && Caret == FCaret) {
    ScrollCaret();
    return;
  }
  FTypingFormatSet = false;
  FAnchor = Anchor;
  FCaret = Caret;
  ScrollCaret();
  Invalidate();
  UpdateCaret();
  NotifySelection();
}

// With paragraphs "ab" and "cd" starting at 0 and 3, a selection from 1 to 3 covers only the
// first. A bare caret at 3 still gives the second, since First and Last are then equal.
void TCustomRichEdit::SelectionParagraphs(int& First, int& Last) const {
  const int From = std::min(FAnchor, FCaret);
  const int To = std::max(FAnchor, FCaret);
  First = FDocument.ParagraphAt(From);
  Last = FDocument.ParagraphAt(To);
  // A selection ending just after a break leaves the next paragraph out.
  if (Last > First && To == FDocument.ParagraphStart(Last)) --Last;
}

}  // namespace ui
