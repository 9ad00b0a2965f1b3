// The in-place editor and its core control: placement, showing and hiding, the focus
// hand-over, and the keys, clipboard commands, wheel and clicks the core control passes
// between itself, the editor and the grid.

#include "components/grid/inplace/inplace_edit.h"

#include "components/base/platform_helpers.h"
#include "components/grid/grid.h"
#include "platform/gfx/style.h"
#include "platform/rtl/scope.h"
#include "platform/ui/forms.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

// --- TInplaceEdit.

void TInplaceEdit::Construct() {
  ui::TCustomControl::Construct();
  SetParentCtl3D(false);
  SetCtl3D(false);
  SetTabStop(false);
  SetDoubleBuffered(false);
  // Has to come before any use of the text, mask or selection accessors: they forward to the core
  // control without a null check.
  FEditCoreControl = CreateEditCoreControl();
  FEditCoreControl->SetParent(this);
  FEditCoreControl->Show();
  FEditCoreControl->SetParentColor(true);
  // Paint fills the client area with this brush, so it takes the colour as the active style
  // resolves it.
  Brush()->SetColor(gfx::StyleServices()->GetSystemColor(Color()));
}

// The accessors from here on keep no copy of their own: text, mask, limit and selection live in
// the core control alone.
ui::String TInplaceEdit::EditText() const { return FEditCoreControl->EditText(); }
void TInplaceEdit::SetEditText(const ui::String& Value) { FEditCoreControl->SetEditText(Value); }
int TInplaceEdit::MaxLength() const { return FEditCoreControl->MaxLength(); }
void TInplaceEdit::SetMaxLength(int Value) { FEditCoreControl->SetMaxLength(Value); }
bool TInplaceEdit::ReadOnly() const { return FEditCoreControl->ReadOnly(); }
void TInplaceEdit::SetReadOnly(bool Value) { FEditCoreControl->SetReadOnly(Value); }
ui::String TInplaceEdit::SelText() const { return FEditCoreControl->SelText(); }
void TInplaceEdit::SetSelText(const ui::String& Value) { FEditCoreControl->SetSelText(Value); }
int TInplaceEdit::SelLength() const { return FEditCoreControl->SelLength(); }
void TInplaceEdit::SetSelLength(int Value) { FEditCoreControl->SetSelLength(Value); }
int TInplaceEdit::SelStart() const { return FEditCoreControl->SelStart(); }
void TInplaceEdit::SetSelStart(int Value) { FEditCoreControl->SetSelStart(Value); }
ui::String TInplaceEdit::Text() const { return FEditCoreControl->Text(); }
ui::TEditMask TInplaceEdit::EditMask() const { return FEditCoreControl->EditMask(); }
void TInplaceEdit::SetEditMask(const ui::TEditMask& Value) { FEditCoreControl->SetEditMask(Value); }
bool TInplaceEdit::IsMasked() const { return FEditCoreControl->IsMasked(); }
bool TInplaceEdit::Modified() const { return FEditCoreControl->Modified(); }
void TInplaceEdit::SetModified(bool Value) { FEditCoreControl->SetModified(Value); }
bool TInplaceEdit::AutoSelect() const { return FEditCoreControl->AutoSelect(); }
void TInplaceEdit::SetAutoSelect(bool Value) { FEditCoreControl->SetAutoSelect(Value); }

void TInplaceEdit::SetText(const ui::String& Value) {
  // The flag is raised only while the text is being set and returns to its earlier value on the
  // way out, even if the setter throws.
  rtl::TemporaryChange<bool> internal(FInternalTextSetting, true);
  FEditCoreControl->SetText(Value);
}

// Asks the window itself, so the answer is false before a handle exists and also while a parent
// window is hidden.
bool TInplaceEdit::Visible() const { return FHandle != 0 && win::IsWindowVisible(FHandle); }

bool TInplaceEdit::Focused() {
  if (!HandleAllocated()) return false;
  const win::HWND focus = win::GetFocus();
  // A focused child counts as well, since it is normally the core control, not this window, that
  // holds the focus.
  return focus != 0 && (focus == FHandle || win::IsChild(FHandle, focus));
}

void TInplaceEdit::SetFocus() {
  if (Visible()) win::SetFocus(FEditCoreControl->Handle());
}

void TInplaceEdit::Reset() { FEditCoreControl->Reset(); }
void TInplaceEdit::SelectAll() { FEditCoreControl->SelectAll(); }

// The length counts from the start position, so the start is set first: SetSel(2, 3) selects the
// characters at indices 2, 3 and 4.
void TInplaceEdit::SetSel(int AStartPos, int ALength) {
  FEditCoreControl->SetSelStart(AStartPos);
  FEditCoreControl->SetSelLength(ALength);
}

// Measures EditText, not Text. The grid compares the caret index and the selection with this
// length to decide whether an arrow key leaves the cell.
int TInplaceEdit::GetTextLen() const { return static_cast<int>(FEditCoreControl->EditText().size()); }

void TInplaceEdit::DblClick() {
  if (FGrid != nullptr) FGrid->EditorDblClick();
}

bool TInplaceEdit::EditCanModify() { return FEditCoreControl->EditCanModify(); }

// Leaves a margin of two pixels on each side: an editor of 80 by 20 gives {2, 2, 78, 18}, a core
// control of 76 by 16.
gfx::TRect TInplaceEdit::GetCoreControlRect() { return {2, 2, Width() - 2, Height() - 2}; }

// False means not handled, and the core control then carries out the command itself. An override
// that returns true has done the work and stops that.
bool TInplaceEdit::HandleCut(ui::TMessage&) { return false; }
bool TInplaceEdit::HandlePaste(ui::TMessage&) { return false; }
bool TInplaceEdit::HandleClear(ui::TMessage&) { return false; }

TInplaceEditCoreControl* TInplaceEdit::CreateEditCoreControl() { return rtl::Create<TInplaceEditCoreControl>(this); }

void TInplaceEdit::UpdateCoreControlBounds() { FEditCoreControl->SetBoundsRect(GetCoreControlRect()); }

// Runs the editor's own key handlers on a message that came to the core control. The outcome is
// left in Message.Result, where the caller looks for it; system-key messages arrive here too and
// do nothing.
void TInplaceEdit::DispatchKeyMessage(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_KEYDOWN: DoKeyDown(Message); break;
    case win::WM_KEYUP: DoKeyUp(Message); break;
    case win::WM_CHAR: DoKeyPress(Message); break;
    default: break;
  }
}

// The mask goes first: a mask set after the text would lay the text out again.
void TInplaceEdit::UpdateContents() {
  // FGrid is used unchecked, so the grid must be set before the first load, as CreateEditor does.
  const rtl::Integer col = FGrid->Col();
  const rtl::Integer row = FGrid->Row();
  FEditCoreControl->SetEditMask(FGrid->GetEditMask(col, row));
  SetText(FGrid->GetEditText(col, row));
  // The grid reads MaxLength back right after the load and takes -1 to mean that the cell cannot
  // be modified.
  FEditCoreControl->SetMaxLength(FGrid->GetEditLimit());
}

// The focus goes to the grid before the window hides: a hidden window drops the focus,
// and the grid must see it come from the editor, or it would show the editor again.
void TInplaceEdit::Hide() {
  if (!Visible()) return;
  Invalidate();
  if (Focused() && FGrid != nullptr) win::SetFocus(FGrid->Handle());
  // Neither the position nor the size is kept, so the hidden window also shrinks to nothing at 0,
  // 0; InternalMove gives the full bounds again when it shows the editor.
  win::SetWindowPos(FHandle, 0, 0, 0, 0, 0, win::SWP_HIDEWINDOW | win::SWP_NOREDRAW | win::SWP_NOZORDER);
}

void TInplaceEdit::InternalMove(const gfx::TRect& Loc, bool Redraw) {
  // An empty rectangle leaves nothing of the cell to cover, so the move turns into a hide.
  if (IsRectEmptyVd(Loc)) {
    Hide();
    return;
  }
  HandleNeeded();
  // Has to be read before SetWindowPos shows the window. The call suppresses repainting, so an
  // editor that was hidden must be invalidated afterwards whatever the caller asked.
  Redraw = Redraw || !win::IsWindowVisible(FHandle);
  Invalidate();
  // Without SWP_NOZORDER the zero window handle means the top of the order, so the editor also
  // rises above its sibling windows.
  win::SetWindowPos(FHandle, 0, Loc.Left, Loc.Top, Loc.Width(), Loc.Height(), win::SWP_SHOWWINDOW | win::SWP_NOREDRAW);
  if (Redraw) Invalidate();
  // The core rectangle is computed from Width and Height, so it can only follow the resize.
  UpdateCoreControlBounds();
  // Goes through the grid's SetFocusInternally because the flag raised there keeps the grid from
  // taking its loss of focus as a reason to hide the editor again.
  if (FGrid != nullptr && FGrid->Focused()) FGrid->SetFocusInternally(FEditCoreControl);
}

bool TInplaceEdit::GridTabs() const { return FGrid != nullptr && FGrid->Options().Contains(goTabsVd); }

// Arrows and characters are claimed in any case; Tab only under goTabsVd, and otherwise it stays
// with the dialog's own navigation.
win::LRESULT TInplaceEdit::WantedKeys() {
  return win::DLGC_WANTARROWS | win::DLGC_WANTCHARS | (GridTabs() ? win::DLGC_WANTTAB : 0);
}

void TInplaceEdit::Paint() {
  Canvas()->Brush()->SetColor(Brush()->Color());
  Canvas()->FillRect(ClientRect());
}

void TInplaceEdit::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_SETFOCUS: return WMSetFocus(Message);
    case win::WM_CHAR: return WMChar(Message);
    case win::CM_SHOWINGCHANGED: return CMShowingChanged(Message);
    case win::CM_MOUSEWHEEL: return CMMouseWheel(Message);
    default: return ui::TCustomControl::Dispatch(Message);
  }
}

// The typing goes on in the core control: the focus passes on to it at once.
void TInplaceEdit::WMSetFocus(ui::TMessage& Message) {
  win::SetFocus(FEditCoreControl->Handle());
  ui::TCustomControl::Dispatch(Message);
}

void TInplaceEdit::WMChar(ui::TMessage& Message) {
  // ShowEditorChar posts the typed character to this outer window, so without the hand-over the
  // keystroke that opened the editor would not reach the text.
  win::SendMessage(FEditCoreControl->Handle(), Message.Msg, Message.WParam, Message.LParam);
}

// Only Move and Hide show and hide the window.
void TInplaceEdit::CMShowingChanged(ui::TMessage&) {}

void TInplaceEdit::CMMouseWheel(ui::TMessage& Message) {
  // The grid's result is passed back, so the sender learns whether the grid used the wheel.
  if (FGrid != nullptr) Message.Result = FGrid->Perform(win::CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

// --- TInplaceEditCoreControl.

TInplaceEditCoreControl::TInplaceEditCoreControl(TInplaceEdit* AOwner)
    : ui::TCustomMaskEdit(AOwner), FParentEdit(AOwner) {}

void TInplaceEditCoreControl::Construct() {
  ui::TCustomMaskEdit::Construct();
  SetBorderStyle(ui::bsNone);
  SetTabStop(false);
}

void TInplaceEditCoreControl::Deselect() {
  SetSelStart(0);
  SetSelLength(0);
}

// Loads in the same order as the editor's UpdateContents, but sets the text directly, so
// FInternalTextSetting is not raised.
void TInplaceEditCoreControl::UpdateContents() {
  TCustomGridVd* grid = Grid();
  SetEditMask(grid->GetEditMask(grid->Col(), grid->Row()));
  SetText(grid->GetEditText(grid->Col(), grid->Row()));
  SetMaxLength(grid->GetEditLimit());
}

// The grid decides, so one override of CanEditModify governs typing, deleting and the clipboard
// commands alike.
bool TInplaceEditCoreControl::EditCanModify() { return Grid()->CanEditModify(); }

void TInplaceEditCoreControl::WndProc(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_SETFOCUS: {
      // The grid stays the form's active control while its editor has the focus.
      ui::TCustomForm* form = ui::GetParentForm(this);
      // When the form refuses the change, the message ends here and neither Dispatch nor the base
      // class sees it.
      if (form != nullptr && !form->SetFocusedControl(Grid())) return;
      // Dispatch is called directly and the base WndProc is skipped, so nothing there can act on
      // the focus after the grid was made the focused control.
      Dispatch(Message);
      return;
    }
    case win::WM_KEYDOWN:
    case win::WM_KEYUP:
    case win::WM_CHAR:
    case win::WM_SYSKEYDOWN:
    case win::WM_SYSKEYUP:
    case win::WM_SYSCHAR:
      // The editor's handlers see each key before the core control does; a non-zero result means
      // the key is used up and the base class never gets it.
      FParentEdit->DispatchKeyMessage(Message);
      if (Message.Result != 0) return;
      break;
    case win::WM_LBUTTONDOWN: {
      // A click on the cell followed by one on the editor it brought up is one double
      // click.
      const win::DWORD clickTime = FParentEdit->ClickTime();
      // Zero means no cell click is waiting. With a double-click time of 500 ms and a cell click
      // at 1000, a press at 1300 becomes a double click, while one at 1600 stays a single click.
      if (clickTime != 0 && win::GetMessageTime() - clickTime < win::GetDoubleClickTime())
        Message.Msg = win::WM_LBUTTONDBLCLK;
      // Cleared on every press, so only the first click on the editor can pair with the click on
      // the cell.
      FParentEdit->SetClickTime(0);
      break;
    }
    default: break;
  }
  ui::TCustomMaskEdit::WndProc(Message);
}

void TInplaceEditCoreControl::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_PASTE: return WMPaste(Message);
    case win::WM_CUT: return WMCut(Message);
    case win::WM_CLEAR: return WMClear(Message);
    case win::CM_MOUSEWHEEL: return CMMouseWheel(Message);
    default: return ui::TCustomMaskEdit::Dispatch(Message);
  }
}

// Paste, cut and clear change the text: refused where the grid refuses a change, and left
// to the editor where it does them itself.
void TInplaceEditCoreControl::WMPaste(ui::TMessage& Message) {
  // The order matters: the editor's handler is asked only once the change is allowed, and the base
  // class acts only when that handler returns false.
  if (EditCanModify() && !FParentEdit->HandlePaste(Message)) ui::TCustomMaskEdit::Dispatch(Message);
}

void TInplaceEditCoreControl::WMCut(ui::TMessage& Message) {
  if (EditCanModify() && !FParentEdit->HandleCut(Message)) ui::TCustomMaskEdit::Dispatch(Message);
}

void TInplaceEditCoreControl::WMClear(ui::TMessage& Message) {
  if (EditCanModify() && !FParentEdit->HandleClear(Message)) ui::TCustomMaskEdit::Dispatch(Message);
}

void TInplaceEditCoreControl::CMMouseWheel(ui::TMessage& Message) {
  Message.Result = Grid()->Perform(win::CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TInplaceEditCoreControl::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  ui::TCustomMaskEdit::WindowFocusChanged(Focused, OtherWindow);
  if (!Focused) FParentEdit->CoreControlKillFocus(OtherWindow);
}

win::LRESULT TInplaceEditCoreControl::WantedKeys() {
  win::LRESULT code = ui::TCustomMaskEdit::WantedKeys();
  // Adds Tab to whatever the base class already claims, under the same option as the editor's own
  // WantedKeys.
  if (Grid()->Options().Contains(goTabsVd)) code |= win::DLGC_WANTTAB;
  return code;
}

void TInplaceEditCoreControl::KeyDown(ui::Word& Key, ui::TShiftState Shift) {
  TCustomGridVd* grid = Grid();
  // The grid's own keys go first. Under goAlwaysShowEditorVd, Left is one of them when the caret
  // stands at the start of the text; elsewhere in the text it stays here and moves the caret.
  // Zeroing Key ends the method at the check below, so neither OnKeyDown nor the base class sees
  // it.
  if (grid->IsEditorKeyForGrid(Key, Shift)) {
    grid->EditorKeyDown(Key, Shift);
    Key = 0;
  }
  const auto fireGrid = [&] {
    // Key goes by reference, so the grid's handler can change it or set it to zero before the code
    // after the call uses it.
    if (grid->OnKeyDown()) grid->OnKeyDown()(grid, Key, Shift);
  };
  // Both this and Delete change the text, so they are dropped when the cell cannot be modified.
  // Plain Insert and Ctrl+Delete have already gone to the grid above.
  if (Key == win::VK_INSERT && Shift == ui::TShiftState{ui::ssShift}) {
    if (!grid->CanEditModify()) Key = 0;
  } else if (Key == win::VK_DELETE) {
    if (!grid->CanEditModify()) Key = 0;
  } else if (Key == 'A' && Shift == ui::TShiftState{ui::ssCtrl}) {
    SelectAll();
  } else if (Key == win::VK_F2) {
    // Fired early so that the handler can take F2 for itself. Only if the key is still F2 is the
    // selection dropped, and the return keeps the event from firing a second time.
    fireGrid();
    if (Key == win::VK_F2) {
      Deselect();
      return;
    }
  }
  if (Key == 0) return;
  fireGrid();
  ui::TCustomMaskEdit::KeyDown(Key, Shift);
}

void TInplaceEditCoreControl::KeyPress(char16_t& Key) {
  TCustomGridVd* grid = Grid();
  // Runs before the checks, so they judge the key as the grid leaves it.
  grid->EditorKeyPress(Key);
  // Only printable characters are put to CanEditAcceptKey, and a refusal beeps. The CanEditModify
  // refusals further down are silent.
  if (Key >= u' ' && !grid->CanEditAcceptKey(Key)) {
    Key = 0;
    win::MessageBeep(0);
  }
  switch (Key) {
    case u'\t':
    case 27: Key = 0; break;
    case u'\r': {
      const int len = static_cast<int>(EditText().size());
      // Enter toggles the selection: with "abc", a selection from 0 of length 3 is dropped, and
      // anything else becomes a full selection. Empty text counts as fully selected.
      if (SelStart() == 0 && SelLength() == len)
        Deselect();
      else
        SelectAll();
      Key = 0;
      break;
    }
    case u'\b':
    case 22:  // Ctrl+V
    case 24:  // Ctrl+X
      // These control characters alter the text just as typing does; others below a space fall to
      // the default case and pass unchecked.
      if (!grid->CanEditModify()) Key = 0;
      break;
    default:
      if (Key >= u' ' && !grid->CanEditModify()) Key = 0;
      break;
  }
  if (Key != 0) ui::TCustomMaskEdit::KeyPress(Key);
}

// Goes to the grid alone; the base class's KeyUp is not called.
void TInplaceEditCoreControl::KeyUp(ui::Word& Key, ui::TShiftState Shift) { Grid()->EditorKeyUp(Key, Shift); }

// Loading the hidden editor is no edit of the cell: only the shown text goes back.
void TInplaceEditCoreControl::Change() {
  ui::TCustomMaskEdit::Change();
  TCustomGridVd* grid = Grid();
  // UpdateText writes to the cell the editor holds, which need not be the current one, and does
  // nothing when no cell is held.
  if (grid != nullptr && HandleAllocated() && win::IsWindowVisible(Handle())) grid->UpdateText();
  // Unlike the write-back above, this also runs while the hidden editor is being loaded.
  FParentEdit->CoreControlChanged();
}

// The double click travels through the editor to the grid's EditorDblClick, including one made
// from a cell click and an editor click.
void TInplaceEditCoreControl::DblClick() { FParentEdit->DblClick(); }

}  // namespace vd
