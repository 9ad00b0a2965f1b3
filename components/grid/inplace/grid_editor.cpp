// The grid's side of in-place editing: when the editor shows, how it is loaded from the
// grid and written back, which keys and messages pass between the two, the focus
// hand-over, and the cell the editor holds following moves and deletions.

#include "components/grid/grid.h"
#include "components/grid/inplace/inplace_edit.h"
#include "platform/rtl/scope.h"
#include "platform/ui/forms.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"
#include "components/base/platform_helpers.h"

namespace vd {

// --- The contract descendants fill in.

TInplaceEdit* TCustomGridVd::CreateInplaceEdit() { return rtl::Create<TInplaceEdit>(this); }
bool TCustomGridVd::CanEditAcceptKey(char16_t) { return true; }
bool TCustomGridVd::CanEditModify() { return FEditor.CanModify; }
rtl::Integer TCustomGridVd::GetEditLimit() { return 0; }
rtl::String TCustomGridVd::GetEditMask(rtl::Integer, rtl::Integer) { return {}; }
rtl::Integer TCustomGridVd::GetEditorKind() { return 0; }
rtl::String TCustomGridVd::GetEditText(rtl::Integer, rtl::Integer) { return {}; }
void TCustomGridVd::SetEditText(rtl::Integer, rtl::Integer, const rtl::String&) {}

bool TCustomGridVd::CanEditShow() {
  if (!FOptions.Contains(goEditingVd) || FOptions.Contains(goRowSelectVd) || !FEditor.Mode) return false;
  if (ComponentState().Contains(rtl::csDesigning) || !HandleAllocated()) return false;
  // A grid on its way out shows no editor: the focus may still come back to it (a drop-down
  // that goes with the editor reactivates the form), and neither its parts nor the editor
  // it would make are there to stay.
  if (ComponentState().Contains(rtl::csDestroying)) return false;
  if (FOptions.Contains(goAlwaysShowEditorVd)) return true;
  if (ui::TCustomForm* form = ui::GetParentForm(this); form != nullptr) return form->ActiveControl() == this;
  return TCustomGridVd::IsFocusInside();
}

// A line drawn on the right is left to the grid only when the whole cell shows: a cell
// cut by the edge has no line of its own in view.
gfx::TRect TCustomGridVd::GetEditRect(rtl::Integer ACol, rtl::Integer ARow) {
  gfx::TRect r{};
  CalcCellRect(ACol, ARow, r, true);
  if (IsCellBorderVisible(ACol, ARow, cbtRightVd) && r.Right >= r.Left + ColWidths(ACol)) {
    if (UseRightToLeftAlignment())
      r.Left += FLook.GridLineWidth;
    else
      r.Right -= FLook.GridLineWidth;
  }
  if (IsCellBorderVisible(ACol, ARow, cbtBottomVd)) r.Bottom -= FLook.GridLineWidth;
  return r;
}

// --- Showing, loading, writing back.

void TCustomGridVd::SetEditorMode(bool Value) {
  if (Value) {
    ShowEditor();
    if (FEditor.Edit != nullptr) FEditor.Edit->Deselect();
  } else {
    HideEditor();
  }
}

void TCustomGridVd::ShowEditor() {
  FEditor.Mode = true;
  UpdateEdit();
}

void TCustomGridVd::HideEditor() {
  if (!FEditor.Mode) return;
  FEditor.Mode = false;
  HideInplaceEdit();
}

void TCustomGridVd::ShowEditorChar(char16_t Ch) {
  ShowEditor();
  if (FEditor.Edit != nullptr && FEditor.Edit->Visible())
    win::PostMessage(FEditor.Edit->Handle(), win::WM_CHAR, Ch, 0);
}

void TCustomGridVd::InvalidateEditor() {
  FEditor.Col = -1;
  FEditor.Row = -1;
  UpdateEdit();
}

bool TCustomGridVd::CreateEditor() {
  if (FEditor.Edit != nullptr) return false;
  FEditor.Edit = CreateInplaceEdit();
  FEditor.Edit->SetGrid(this);
  FEditor.Edit->SetParent(this);
  FEditor.Edit->SetAutoSelect(false);
  return true;
}

void TCustomGridVd::LoadEditor() {
  FEditor.Col = FCurCell.X;
  FEditor.Row = FCurCell.Y;
  FEditor.Edit->UpdateContents();
  FEditor.CanModify = FEditor.Edit->MaxLength() != -1;
  FEditor.Edit->SelectAll();
}

void TCustomGridVd::UpdateEdit() {
  if (CanEditShow()) {
    if (CreateEditor()) {
      LoadEditor();
    } else if (FCurCell.X != FEditor.Col || FCurCell.Y != FEditor.Row) {
      HideInplaceEdit();
      LoadEditor();
    }
  }
  if (CanEditShow())
    FEditor.Edit->Move(GetEditRect(FCurCell.X, FCurCell.Y));
  else
    HideInplaceEdit();
}

void TCustomGridVd::UpdateText() {
  if (FEditor.Edit != nullptr && FEditor.Col != -1 && FEditor.Row != -1)
    SetEditText(FEditor.Col, FEditor.Row, FEditor.Edit->Text());
}

// A cell that refuses its text still loses the editor: it must not stay over a cell it
// no longer belongs to while the error goes up.
void TCustomGridVd::HideInplaceEdit() {
  if (FEditor.Edit == nullptr) return;
  rtl::ScopeExit forget([this] {
    FEditor.Col = -1;
    FEditor.Row = -1;
    FEditor.Edit->Hide();
  });
  UpdateText();
}

void TCustomGridVd::SetEditorClickTime(win::DWORD Time) {
  if (FEditor.Edit != nullptr) FEditor.Edit->SetClickTime(Time);
}

// The editor hears a cancel-mode notice before the grid ends a state of its own.
void TCustomGridVd::EditorCancelMode(ui::TMessage& Message) {
  if (FEditor.Edit != nullptr) FEditor.Edit->WindowProc()(Message);
}

// --- The cell the editor holds. Its text is written back to that cell later, so the
// index follows the cell; a cell that is gone is forgotten, never written over another.

void TCustomGridVd::EditorCellMoved(bool Horizontal, rtl::Integer FromIndex, rtl::Integer ToIndex) {
  rtl::Integer& held = Horizontal ? FEditor.Col : FEditor.Row;
  if (held >= 0) held = IndexAfterMove(held, FromIndex, ToIndex);
}

// Before the row goes (afterwards a count check would take a held last row for a deleted
// one); an index that is no scrolling row is refused by the deletion and changes nothing.
void TCustomGridVd::EditorRowDeleted(rtl::Integer Index) {
  if (FEditor.Row < 0 || Index < FixedRowCount() || Index >= RowCount()) return;
  if (FEditor.Row == Index) {
    FEditor.Col = -1;
    FEditor.Row = -1;
  } else if (FEditor.Row > Index) {
    --FEditor.Row;
  }
}

void TCustomGridVd::EditorCellCountChanged() {
  if (FEditor.Col >= ColCount() || FEditor.Row >= RowCount()) {
    FEditor.Col = -1;
    FEditor.Row = -1;
  }
}

// --- Keys that the editor hands to the grid.

namespace {

// Where the caret stands in the editor's text, by the window system's caret and the
// selection.
struct EditorCaretPlace {
  bool AtStart = false;
  bool AtEnd = false;
};

EditorCaretPlace EditorCaretOf(TInplaceEdit* Editor) {
  EditorCaretPlace place;
  if (Editor == nullptr) return place;
  TInplaceEditCoreControl* core = Editor->EditCoreControl();
  const int caret = GetCaretCharIndexVd(core);
  win::DWORD start = 0;
  win::DWORD stop = 0;
  core->Perform(win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start), reinterpret_cast<win::LPARAM>(&stop));
  const auto len = static_cast<win::DWORD>(Editor->GetTextLen());
  const auto at = static_cast<win::DWORD>(caret);
  place.AtEnd = at == len && stop == len && (start == 0 || start == stop);
  place.AtStart = (at == 0 && start == 0 && (stop == 0 || stop == len)) || (at == len && start == 0 && stop == len);
  return place;
}

}  // namespace

bool TCustomGridVd::IsEditorKeyForGrid(rtl::Word Key, ui::TShiftState Shift) {
  const bool always = FOptions.Contains(goAlwaysShowEditorVd);
  const bool ctrl = Shift.Contains(ui::ssCtrl);
  switch (Key) {
    case win::VK_TAB: return !Shift.Contains(ui::ssAlt);
    case win::VK_ESCAPE:
    case win::VK_PRIOR:
    case win::VK_NEXT:
    case win::VK_UP:
    case win::VK_DOWN: return true;
    case win::VK_HOME:
    case win::VK_LEFT: return always && (ctrl || EditorCaretOf(FEditor.Edit).AtStart);
    case win::VK_END:
    case win::VK_RIGHT: return always && (ctrl || EditorCaretOf(FEditor.Edit).AtEnd);
    case win::VK_INSERT: return Shift.Empty();
    case win::VK_DELETE: return ctrl;
    default: return false;
  }
}

void TCustomGridVd::KeyPress(char16_t& Key) {
  TCustomControlVd::KeyPress(Key);
  if (FOptions.Contains(goAlwaysShowEditorVd) || Key != u'\r' || !FOptions.Contains(goEditingVd)) return;
  if (FEditor.Mode)
    HideEditor();
  else
    ShowEditor();
  Key = 0;
}

void TCustomGridVd::DoExit() {
  TCustomControlVd::DoExit();
  if (!FOptions.Contains(goAlwaysShowEditorVd)) HideEditor();
}

// --- Focus and the messages that concern the editor.

void TCustomGridVd::SetFocusInternally(ui::TWinControl* Control) {
  rtl::TemporaryChange<bool> resetting(FEditor.InternalFocusResetting, true);
  win::SetFocus(Control->Handle());
}

bool TCustomGridVd::IsEditorWindow(win::HWND Wnd) {
  if (FEditor.Edit == nullptr || !FEditor.Edit->HandleAllocated() || Wnd == 0) return false;
  return Wnd == FEditor.Edit->Handle() || win::IsChild(FEditor.Edit->Handle(), Wnd);
}

void TCustomGridVd::WMChar(ui::TMessage& Message) { CharTyped(Message); }

void TCustomGridVd::CharTyped(ui::TMessage& Message) {
  const auto ch = static_cast<char16_t>(Message.WParam);
  if (FOptions.Contains(goEditingVd) && (ch == u'\b' || ch >= u' ') && CanEditModify())
    ShowEditorChar(ch);
  else
    TCustomControlVd::Dispatch(Message);
}

// The focus passing between the grid and its own editor is no change for the grid: the
// editor stays, and the cell is not painted again.
void TCustomGridVd::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  FEditor.Focused = Focused;
  TCustomControlVd::WindowFocusChanged(Focused, OtherWindow);
  if (Focused) {
    if (!FEditor.InternalFocusResetting && !IsEditorWindow(OtherWindow)) {
      Invalidate();
      UpdateEdit();
    }
    return;
  }
  Invalidate();
  if (!FEditor.InternalFocusResetting && FEditor.Edit != nullptr && !IsEditorWindow(OtherWindow)) HideInplaceEdit();
}

void TCustomGridVd::FontChanged() {
  TCustomControlVd::FontChanged();
  if (FEditor.Edit != nullptr) FEditor.Edit->SetFont(Font());
}

void TCustomGridVd::CMWantSpecialKey(ui::TMessage& Message) {
  TCustomControlVd::Dispatch(Message);
  if (IsSpecialKeyWanted(static_cast<rtl::Word>(Message.WParam))) Message.Result = 1;
}

// Enter commits the editor's text instead of pressing the dialog's default button.
bool TCustomGridVd::IsSpecialKeyWanted(rtl::Word Key) { return FOptions.Contains(goEditingVd) && Key == win::VK_RETURN; }

// The editor hears it first: its open list closes before the grid ends its own mode; the
// editors of a descendant's parts hear it last.
void TCustomGridVd::CMCancelMode(ui::TMessage& Message) {
  EditorCancelMode(Message);
  TCustomControlVd::Dispatch(Message);
  PartsCancelMode(reinterpret_cast<ui::TControl*>(Message.LParam));
}

void TCustomGridVd::PartsCancelMode(ui::TControl*) {}

}  // namespace vd
