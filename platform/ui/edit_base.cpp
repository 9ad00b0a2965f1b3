// The behaviour the plain and the rich edit share, over the model and view each gives.

#include "platform/ui/edit_base.h"

#include <algorithm>

#include "platform/rtl/scope.h"
#include "platform/ui/edit_common.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace ui {

using namespace detail;

// The canvas belongs to this object for its whole life; Destroy only lets go of its handle.
TEditBase::TEditBase(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  FCanvas.reset(NewControlCanvas(this));
  // Both edits paint themselves (PaintWindow), children or not.
  FControlState.Include(csCustomPaint);
}

void TEditBase::Destroy() {
  // The canvas gives up its handle before the inherited teardown, while the control it draws on is
  // still whole.
  FCanvas->FreeHandle();
  TWinControl::Destroy();
}

// --- Properties.

void TEditBase::SetBorderStyle(TBorderStyle Value) {
  // Anything but bsNone counts as bsSingle. Folding it before the comparison keeps an equivalent
  // value from rebuilding the window.
  if (Value != bsNone) Value = bsSingle;
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  BorderStyleChanged();
}

void TEditBase::SetHideSelection(bool Value) {
  if (FHideSelection == Value) return;
  FHideSelection = Value;
  HideSelectionChanged();
}

void TEditBase::SetMaxLength(int Value) {
  // The property keeps the value as given, while the limit sent is never below 0. A limit of 0
  // means no limit, which is how EM_GETLIMITTEXT reads it.
  FMaxLength = Value;
  SendLimit(std::max(Value, 0));
}

// The flag is asked for and set by message instead of reading FModified, so a descendant that
// handles EM_GETMODIFY or EM_SETMODIFY takes part.
bool TEditBase::Modified() { return Perform(win::EM_GETMODIFY, 0, 0) != 0; }

void TEditBase::SetModified(bool Value) { Perform(win::EM_SETMODIFY, Value ? 1 : 0, 0); }

void TEditBase::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  Perform(win::EM_SETREADONLY, Value ? 1 : 0, 0);
}

// --- Selection.

int TEditBase::SelStart() {
  int start = 0;
  int stop = 0;
  GetSel(start, stop);
  return start;
}

void TEditBase::SetSelStart(int Value) { SendSel(Value, Value); }

int TEditBase::SelLength() {
  int start = 0;
  int stop = 0;
  GetSel(start, stop);
  return stop - start;
}

// The start becomes the anchor and the other end the caret: start 10 with Value -4 sends 10 and 6.
// The lower clamp also matters because a stop of -1 is how SelectAll asks for the end of the text:
// start 3 with Value -4 would otherwise send exactly that.
void TEditBase::SetSelLength(int Value) {
  const int start = SelStart();
  // Never past the text's start: a backwards selection longer than what lies before the
  // start ends at the first character.
  SendSel(start, std::max(start + Value, 0));
}

void TEditBase::SetSelText(const String& Value) {
  Perform(win::EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TEditBase::SelectAll() { Perform(win::EM_SETSEL, 0, -1); }

// --- Operations.

void TEditBase::Clear() { SetText(String()); }

void TEditBase::ClearSelection() { Perform(win::WM_CLEAR, 0, 0); }

void TEditBase::CopyToClipboard() { Perform(win::WM_COPY, 0, 0); }

void TEditBase::CutToClipboard() { Perform(win::WM_CUT, 0, 0); }

void TEditBase::PasteFromClipboard() { Perform(win::WM_PASTE, 0, 0); }

void TEditBase::Undo() { Perform(win::EM_UNDO, 0, 0); }

void TEditBase::ClearUndo() { Perform(win::EM_EMPTYUNDOBUFFER, 0, 0); }

// --- The window.

void TEditBase::Change() {
  if (FOnChange) FOnChange(this);
}

// FEditReadOnly is the state the editing code checks, and EM_SETREADONLY can change it without
// touching the property. Making the window again therefore brings it back to FReadOnly. The layout
// and scroll bars follow once the window exists.
void TEditBase::CreateWnd() {
  // A new window starts read-only as the property says.
  FEditReadOnly = FReadOnly;
  TWinControl::CreateWnd();
  InvalidateLayout();
  UpdateScrollBars();
}

void TEditBase::DestroyWnd() {
  // The caret goes first, while FHandle still names the window that owns it.
  KillCaret();
  FMouseSelecting = false;
  TWinControl::DestroyWnd();
}

void TEditBase::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_ENABLEDCHANGED:
    case win::CM_COLORCHANGED:
      TWinControl::Dispatch(Message);
      Invalidate();
      return;
    case win::CM_CTL3DCHANGED:
      // The border is the client edge or a plain line by Ctl3D.
      if (FBorderStyle == bsSingle && HandleAllocated()) RecreateWnd();
      TWinControl::Dispatch(Message);
      return;
    default: return TWinControl::Dispatch(Message);
  }
}

// A single-line edit keeps the inherited answer. A multi-line one claims Tab only with FWantTabs,
// and without FWantReturns it gives up DLGC_WANTALLKEYS, so that Enter can reach the dialog's
// default button.
LRESULT TEditBase::WantedKeys() {
  LRESULT code = TWinControl::WantedKeys();
  if (!IsMultiLine()) return code;
  if (FWantTabs)
    code |= win::DLGC_WANTTAB;
  else
    code &= ~win::DLGC_WANTTAB;
  if (!FWantReturns) code &= ~win::DLGC_WANTALLKEYS;
  return code;
}

void TEditBase::DefaultHandler(TMessage& Message) {
  // True from EditWndProc ends the message. False passes it on, even when the edit has already
  // done its own part, as with WM_SIZE.
  if (EditWndProc(Message)) return;
  TWinControl::DefaultHandler(Message);
}

bool TEditBase::IsValidChar(char16_t Key) {
  (void)Key;
  return true;
}

void TEditBase::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  // Ctrl+Enter still breaks the line.
  if (Key == u'\r' && IsMultiLine() && !FWantReturns) Key = 0;
}

bool TEditBase::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  if (TWinControl::DoMouseWheelDown(Shift, MousePos)) return true;
  if (!IsMultiLine()) return false;
  SetTopLine(FTopLine + 3);
  return true;
}

bool TEditBase::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (TWinControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (!IsMultiLine()) return false;
  SetTopLine(FTopLine - 3);
  return true;
}

void TEditBase::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  // The scroll bars are window styles set by AddMultiLineStyles, so an existing window must be
  // remade. The layout is dropped as well because the room for text changes with the bars.
  if (HandleAllocated()) RecreateWnd();
  InvalidateLayout();
  ScrollBarsChanged();
  Invalidate();
}

void TEditBase::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  WordWrapChanged();
  ScrollCaret();
  Invalidate();
}

void TEditBase::AddMultiLineStyles(TCreateParams& Params) {
  Params.Style |= win::ES_MULTILINE | win::ES_AUTOVSCROLL;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= win::WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= win::WS_HSCROLL;
}

// --- The model and the view.

int TEditBase::CharLeft(int Index) { return EditCharLeft(EditText(), Index); }

int TEditBase::CharRight(int Index) { return EditCharRight(EditText(), Index); }

// Extending keeps the anchor and moves the caret alone: anchor 4, caret 7 and NewCaret 9 select 4
// to 9. Otherwise both ends meet at NewCaret and the selection is empty.
void TEditBase::MoveCaret(int NewCaret, bool Extend) { SetSelection(Extend ? FAnchor : NewCaret, NewCaret); }

void TEditBase::SelectWordAt(int Index) {
  int start = 0;
  int end = 0;
  // Where no word is found, the selection stays as it was.
  if (EditWordAt(EditText(), Index, start, end)) SetSelection(start, end);
}

void TEditBase::EditChar(char16_t Key) {
  // Clipboard characters are control codes, so they must be recognised before the filter below
  // drops everything under 32. They go out as messages, which lets a descendant intercept them.
  if (const UINT command = ClipboardCommand(Key)) {
    Perform(command, 0, 0);
    return;
  }
  switch (Key) {
    case 8:  // Backspace
      DeleteKey(false);
      return;
    case 13:
    case 10:
      if (!IsMultiLine()) {
        // The classic single-line edit refuses a line break with a beep.
        if (Key == 13) win::MessageBeep(0);
        return;
      }
      if (!IsValidChar(Key)) {
        win::MessageBeep(0);
        return;
      }
      // Each model stores the break in its own form.
      InsertText(u"\r\n");
      return;
    case 9:
      // A tab is text in a multi-line edit alone. Leaving the switch here also takes it past the
      // control character filter in the default case.
      if (!IsMultiLine()) return;
      break;
    default:
      // Other control characters (Ctrl+letters, Ctrl+Backspace) are no text; Ctrl+A is
      // left to whoever handles it before us.
      if (Key < 32 || Key == 127) return;
      break;
  }
  // Reached by printable characters and by the multi-line tab; line breaks were checked in their
  // own case above.
  if (!IsValidChar(Key)) {
    win::MessageBeep(0);
    return;
  }
  TypeText(String(1, Key));
}

void TEditBase::KillCaret() {
  // Both DestroyWnd and WM_KILLFOCUS come here, so the flag makes a second call do nothing.
  if (!FHasCaret) return;
  FHasCaret = false;
  DestroyCaretOf(FHandle);
}

void TEditBase::SetSel(int Start, int Stop) {
  const int size = static_cast<int>(EditText().size());
  // A start of -1 removes the selection and leaves the caret in place. Other values are bounded by
  // the text's length, and Start becomes the anchor even when it is the larger.
  if (Start == -1)
    SetSelection(FCaret, FCaret);
  else
    SetSelection(EditSelBound(Start, size), EditSelBound(Stop, size));
}

// Answers the messages both edits treat alike, reaching text, lines and positions through the
// virtual hooks. The answer is the return value; Message.Result is left to the caller. A message
// not listed gives 0.
LRESULT TEditBase::CommonMessage(TMessage& Message) {
  switch (Message.Msg) {
    case win::EM_GETSEL:
      return EditGetSel(Message, FAnchor, FCaret);
    case win::EM_GETRECT:
      if (Message.LParam != 0) *reinterpret_cast<TRect*>(Message.LParam) = FormatRect();
      return 0;
    case win::EM_SETRECT:
    case win::EM_SETRECTNP:
      // A null rectangle drops the one set earlier. Either way the lines may break elsewhere, so
      // the layout is remade before the caret is brought into view.
      if (Message.LParam == 0) {
        FRectSet = false;
      } else {
        FRect = *reinterpret_cast<const TRect*>(Message.LParam);
        FRectSet = true;
      }
      InvalidateLayout();
      ScrollCaret();
      // EM_SETRECTNP does the same work without asking for a repaint.
      if (Message.Msg == win::EM_SETRECT) Invalidate();
      return 0;
    case win::EM_SETMARGINS:
      // WParam says which margins to change, and LParam carries the left one in its low word and
      // the right one in its high word. A margin whose flag is missing keeps its width.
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
    case win::EM_GETLIMITTEXT:
      return FLimit > 0 ? FLimit : kEditNoLimit;
    case win::EM_SETREADONLY:
      FEditReadOnly = Message.WParam != 0;
      // Keeps the window's own style in step with the flag, for code that reads the style instead
      // of asking the edit.
      if (HandleAllocated()) SetReadOnlyStyle(FHandle, FEditReadOnly);
      Invalidate();
      return 1;
    case win::EM_GETMODIFY:
      return FModified ? 1 : 0;
    case win::EM_SETMODIFY:
      FModified = Message.WParam != 0;
      return 0;
    case win::EM_CANUNDO:
      return FCanUndo ? 1 : 0;
    case win::EM_UNDO:
      // A read-only edit refuses to undo and answers 0, the same as when DoUndo has nothing to
      // report. WM_UNDO follows the same rule.
      return FEditReadOnly ? 0 : (DoUndo() ? 1 : 0);
    case win::EM_SCROLLCARET:
      ScrollCaret();
      return 1;
    case win::EM_GETLINECOUNT:
      return LineCount();
    case win::EM_LINEINDEX: {
      int line = WParamInt(Message.WParam);
      // Line -1 stands for the line the caret is on. Any other line outside the layout answers -1.
      if (line == -1) line = LineFromChar(FCaret);
      if (line < 0 || line >= LineCount()) return -1;
      return LineSpan(line).Start;
    }
    case win::EM_LINEFROMCHAR:
    case win::EM_EXLINEFROMCHAR: {
      const int index =
          Message.Msg == win::EM_EXLINEFROMCHAR ? static_cast<int>(Message.LParam) : WParamInt(Message.WParam);
      // A negative index asks for the line where the selection starts: with anchor 8 and caret 3
      // that is the line of character 3.
      return LineFromChar(index < 0 ? std::min(FAnchor, FCaret) : index);
    }
    case win::EM_GETLINE: {
      const int line = WParamInt(Message.WParam);
      auto* buffer = reinterpret_cast<char16_t*>(Message.LParam);
      if (buffer == nullptr || line < 0 || line >= LineCount()) return 0;
      // The first word of the buffer holds its capacity; the line is copied without a
      // terminator.
      const int capacity = static_cast<int>(static_cast<Word>(buffer[0]));
      const TLineSpan span = LineSpan(line);
      const int count = std::min(span.End - span.Start, capacity);
      std::copy_n(EditText().data() + span.Start, count, buffer);
      return count;
    }
    case win::EM_GETFIRSTVISIBLELINE:
      return FTopLine;
    case win::EM_SCROLL: {
      const int old = FTopLine;
      const auto target = LineScrollTarget(Message.WParamLo(), FTopLine, VisibleLineCount());
      if (!target) return 0;
      SetTopLine(*target);
      return win::MAKELPARAM(FTopLine - old, 1);
    }
    case win::EM_POSFROMCHAR: {
      const int index = WParamInt(Message.WParam);
      // The end of the text has a position too: where the next character would go.
      if (index < 0 || index > static_cast<int>(EditText().size())) return -1;
      const TPoint point = PosFromChar(index);
      return win::MAKELPARAM(point.X, point.Y);
    }
    case win::EM_CHARFROMPOS: {
      const TPoint point = win::LParamToPoint(Message.LParam);
      const int index = CharFromPos(point);
      // Each half of the answer has 16 bits, so larger values stay at 65535. Without the limit,
      // index 70000 would come back as 4464.
      return win::MAKELPARAM(std::min(index, 0xFFFF), std::min(LineFromChar(index), 0xFFFF));
    }
    default:
      return 0;
  }
}

// Works out which range a delete key takes and leaves the removal to the Delete callback, so each
// edit can change its own model. A selection is taken whole, whichever key was pressed; without
// one, it is a single character step to the right or left of the caret.
void TEditBase::DeleteByKey(bool Forward, const std::function<void(int Start, int Length)>& Delete) {
  if (FEditReadOnly) {
    win::MessageBeep(0);
    return;
  }
  int start = std::min(FAnchor, FCaret);
  int stop = std::max(FAnchor, FCaret);
  if (start == stop) {
    if (Forward)
      stop = CharRight(stop);
    else
      start = CharLeft(start);
  }
  // With nothing on that side of the caret the range is empty, and Delete is not called.
  if (stop > start) Delete(start, stop - start);
}

void TEditBase::EditKeyDown(Word Key, TShiftState Shift) {
  const bool multiLine = IsMultiLine();
  const bool extend = Shift.Contains(ssShift);
  const bool ctrl = Shift.Contains(ssCtrl);
  // The arrows are renamed before vertical is worked out, so in a single-line edit Up and Down
  // count as horizontal moves and also forget the kept column.
  if (!multiLine && Key == win::VK_UP) Key = win::VK_LEFT;
  if (!multiLine && Key == win::VK_DOWN) Key = win::VK_RIGHT;
  const bool vertical = Key == win::VK_UP || Key == win::VK_DOWN || Key == win::VK_PRIOR || Key == win::VK_NEXT;
  switch (Key) {
    case win::VK_LEFT:
    case win::VK_RIGHT:
      MoveCaret(EditArrowTarget(EditText(), FAnchor, FCaret, Key == win::VK_RIGHT, ctrl, extend), extend);
      break;
    case win::VK_HOME:
      if (!multiLine || ctrl)
        MoveCaret(0, extend);
      else
        MoveCaret(LineSpan(LineFromChar(FCaret)).Start, extend);
      break;
    case win::VK_END:
      if (!multiLine || ctrl)
        MoveCaret(static_cast<int>(EditText().size()), extend);
      else
        MoveCaret(LineSpan(LineFromChar(FCaret)).End, extend);
      break;
    case win::VK_UP:
    case win::VK_DOWN:
    case win::VK_PRIOR:
    case win::VK_NEXT: {
      // Up and Down have already been renamed for a single-line edit, so only the page keys stop
      // here.
      if (!multiLine) return;
      // The caret goes to the line the key names, at the column it keeps across a run
      // of vertical moves; a page move scrolls the view with it.
      const int lines = VerticalKeyLines(Key, VisibleLineCount());
      // The target is found from the present caret before the view scrolls. The signed line count
      // then moves the view by the same distance as the caret.
      const int target = VerticalMove(lines);
      if (Key == win::VK_PRIOR || Key == win::VK_NEXT) SetTopLine(FTopLine + lines);
      MoveCaret(target, extend);
      break;
    }
    case win::VK_DELETE:
      // Shift+Delete cuts. It goes out as WM_CUT, so it takes the same path as CutToClipboard.
      if (extend) {
        Perform(win::WM_CUT, 0, 0);
        return;
      }
      DeleteKey(true);
      return;
    case win::VK_INSERT:
      // A command of 0 means this combination of Shift and Ctrl does nothing with Insert.
      if (const UINT command = InsertKeyCommand(extend, ctrl)) Perform(command, 0, 0);
      return;
    default:
      return;
  }
  // Only vertical moves keep the column they aim at.
  if (!vertical) FGoalX = -1;
}

void TEditBase::AddWindowStyles(TCreateParams& Params) {
  if (FReadOnly) Params.Style |= win::ES_READONLY;
  // The style is the reverse of the property: ES_NOHIDESEL keeps the selection visible without the
  // focus, so it is set when FHideSelection is off.
  if (!FHideSelection) Params.Style |= win::ES_NOHIDESEL;
  if (FBorderStyle == bsSingle) AddSingleBorder(Params, FCtl3D);
  Params.WindowClass.hCursor = win::LoadCursor(0, win::IDC_IBEAM);
}

void TEditBase::TypeText(const String& Text) {
  FTyping = true;
  // FTyping marks the insertion as typed only while InsertText runs. The scope guard resets it
  // however that call ends, an exception from an OnChange handler included.
  rtl::ScopeExit restore([&] { FTyping = false; });
  InsertText(Text);
}

void TEditBase::EditMouse(TMessage& Message) {
  const TPoint point = win::LParamToPoint(Message.LParam);
  switch (Message.Msg) {
    case win::WM_LBUTTONDOWN: {
      if (win::GetFocus() != FHandle) win::SetFocus(FHandle);
      FGoalX = -1;
      const int index = CharFromPos(point);
      // Shift+click extends from the existing anchor: anchor 4 and a click at 9 select 4 to 9. A
      // plain click puts both ends at the clicked position, which becomes the anchor for the drag
      // that may follow.
      if (Message.WParam & win::MK_SHIFT)
        SetSelection(FAnchor, index);
      else
        SetSelection(index, index);
      FMouseSelecting = true;
      // With the mouse captured, the moves and the button's release arrive here even outside the
      // window.
      win::SetCapture(FHandle);
      break;
    }
    case win::WM_LBUTTONDBLCLK:
      if (win::GetFocus() != FHandle) win::SetFocus(FHandle);
      FGoalX = -1;
      SelectWordAt(CharFromPos(point));
      break;
    case win::WM_MOUSEMOVE:
      // Both tests are needed: the flag says a drag began in this edit, and the capture says it
      // still owns the mouse.
      if (FMouseSelecting && win::GetCapture() == FHandle)
        SetSelection(FAnchor, CharFromPos(point));
      break;
    case win::WM_LBUTTONUP:
    case win::WM_CANCELMODE:
      if (FMouseSelecting) {
        // The flag is cleared first because ReleaseCapture sends WM_CAPTURECHANGED straight back
        // to this method.
        FMouseSelecting = false;
        if (win::GetCapture() == FHandle) win::ReleaseCapture();
      }
      break;
    case win::WM_CAPTURECHANGED:
      // Another window has taken the mouse, so the drag ends without releasing a capture that is
      // no longer ours. The selection made so far stays.
      FMouseSelecting = false;
      break;
    default:
      break;
  }
}

// Handles the window messages common to both edits. True means the message is finished; false lets
// later handling see it too, whether or not something was done here.
bool TEditBase::CommonWindowMessage(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_CHAR:
      EditChar(static_cast<char16_t>(Message.WParam));
      Message.Result = 0;
      return true;
    case win::WM_KEYDOWN:
      // WM_KEYDOWN does not carry Shift and Ctrl, so their state is read from the keyboard.
      EditKeyDown(static_cast<Word>(Message.WParam), KeyboardStateToShiftState());
      Message.Result = 0;
      return true;
    case win::WM_UNDO:
      Message.Result = FEditReadOnly ? 0 : (DoUndo() ? 1 : 0);
      return true;
    case win::WM_SETFOCUS:
      MakeCaret();
      // A selection can look different with and without the focus, so it is repainted on both
      // changes. An empty one has nothing to redraw.
      if (FAnchor != FCaret) Invalidate();
      return true;
    case win::WM_KILLFOCUS:
      KillCaret();
      FMouseSelecting = false;
      if (FAnchor != FCaret) Invalidate();
      return true;
    case win::WM_SIZE:
      InvalidateLayout();
      // The size can change before there is a window. Then dropping the layout is enough, as
      // scrolling and painting need the handle.
      if (HandleAllocated()) {
        ScrollCaret();
        Invalidate();
      }
      return false;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_LBUTTONUP:
    case win::WM_MOUSEMOVE:
    case win::WM_CAPTURECHANGED:
    case win::WM_CANCELMODE:
      EditMouse(Message);
      // Mouse moves and WM_CANCELMODE go on to the inherited handling after the edit has used
      // them; the other mouse messages end here.
      return Message.Msg != win::WM_MOUSEMOVE && Message.Msg != win::WM_CANCELMODE;
    default:
      return false;
  }
}

}  // namespace ui
