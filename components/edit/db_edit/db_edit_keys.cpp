// TCustomDBEditVd: keys, characters and the clipboard.

#include "components/edit/db_edit/db_edit.h"

#include "platform/gfx/types.h"
#include "platform/rtl/chars.h"
#include "platform/rtl/strings.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/clipboard.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"

namespace vd {

// The value is kept twice: the base edit gets it as well, while KeyDown, DefaultHandler and
// WantedKeys read the field here.
void TCustomDBEditVd::SetWantReturns(bool Value) {
  FWantReturns = Value;
  ui::TCustomMaskEdit::SetWantReturns(Value);
}

void TCustomDBEditVd::SetWantTabs(bool Value) {
  FWantTabs = Value;
  ui::TCustomMaskEdit::SetWantTabs(Value);
}

// Without a field there is no rule to break, so every character passes.
bool TCustomDBEditVd::IsValidChar(char16_t Key) {
  const db::TField* field = Field();
  return field == nullptr || field->IsValidChar(Key);
}

// Returns true only when an enabled button that has a control owns the shortcut. KeyDown then
// consumes the key; on false the key goes on to the editing rules.
bool TCustomDBEditVd::PressButtonByShortCut(win::WORD Key, ui::TShiftState Shift) {
  TEditButtonVd* button = FindEditButtonByShortCut(ui::ShortCut(Key, Shift));
  if (button == nullptr || !button->Enabled()) return false;
  TEditButtonControlVd* control = GetEditButtonControlByEditButton(button);
  if (control == nullptr) return false;
  // As a press of the lower half, then the click.
  bool autoRepeat = false;
  bool handled = false;
  EditButtonDown(control, false, autoRepeat, handled);
  EditButtonClick(control);
  return true;
}

// The key passes the grid, the base edit, the button shortcuts and the editing rules in that
// order, and a Key of 0 after a step ends the chain. Moving a step forward would let it act on
// keys an earlier one has claimed.
void TCustomDBEditVd::KeyDown(win::WORD& Key, ui::TShiftState Shift) {
  if (FInplaceMode && FIntfInplaceEditHolder != nullptr) {
    FIntfInplaceEditHolder->EditorKeyDown(this, Key, Shift);
    if (Key == 0) return;
  }
  ui::TCustomMaskEdit::KeyDown(Key, Shift);
  if (Key == 0) return;
  if (PressButtonByShortCut(Key, Shift)) {
    Key = 0;
    return;
  }
  // The shift state must be exactly Ctrl, so Ctrl+Shift+A does not select. Key stays set, which is
  // why the character still arrives in KeyPress.
  if (Key == 'A' && Shift == ui::TShiftState{ui::ssCtrl}) SelectAll();
  // Delete and Shift+Insert change the text without producing a character, so KeyPress cannot put
  // the data link into edit mode for them. If the link refuses, the key is dropped and the text
  // stays as it was.
  const bool deleting = Key == win::VK_DELETE || (Key == win::VK_INSERT && Shift.Contains(ui::ssShift));
  if (deleting && !FReadOnly && !FDataLink->Edit()) {
    Key = 0;
    return;
  }
  // KeyPress starts no edit for the characters of Enter and Tab, so it has to happen here when the
  // edit takes them as text.
  if (((Key == win::VK_RETURN && FWantReturns) || (Key == win::VK_TAB && FWantTabs)) && !FReadOnly)
    FDataLink->Edit();
}

void TCustomDBEditVd::KeyUp(win::WORD& Key, ui::TShiftState Shift) {
  if (FInplaceMode && FIntfInplaceEditHolder != nullptr) {
    FIntfInplaceEditHolder->EditorKeyUp(this, Key, Shift);
    if (Key == 0) return;
  }
  ui::TCustomMaskEdit::KeyUp(Key, Shift);
}

void TCustomDBEditVd::KeyPress(char16_t& Key) {
  if (FInplaceMode && FIntfInplaceEditHolder != nullptr) FIntfInplaceEditHolder->EditorKeyPress(this, Key);
  // Ctrl+A as a character: the key already selected all.
  if (Key == 0 || (IsMasked() && Key == 1)) {
    Key = 0;
    return;
  }
  ui::TCustomMaskEdit::KeyPress(Key);
  if (Key == 0) return;
  // Control characters lie below 32 and skip the field's test, so Backspace works whatever the
  // field accepts.
  if (!IsDataIndependent() && Field() != nullptr && Key >= 32 && !IsValidChar(Key)) {
    win::MessageBeep(0);
    Key = 0;
    return;
  }
  // Esc gives up the pending change: the link is reset first, so the selection covers the restored
  // text.
  if (Key == 27) {
    FDataLink->Reset();
    SelectAll();
    Key = 0;
    return;
  }
  // These are the characters that change text: Backspace, Ctrl+V (22), Ctrl+X (24) and everything
  // printable. Ctrl+C (3) is not among them, so copying never starts an edit. A refused edit sets
  // Key to 0, which also keeps the list below from opening.
  if ((Key == 8 || Key == 22 || Key == 24 || Key >= 32) && !FReadOnly && !FDataLink->Edit()) Key = 0;
  // Backspace in an empty edit has nothing to change, so it offers every entry.
  if (Key == 8 && FMRUList->Active() && Showing() && !FDroppedDown && Text().empty()) FMRUList->DropDown();
}

// FCompleteKeyPress is filled only while the base handles the message. U+1F600, for example,
// arrives as D83D and then DE00, and during the first message the field holds both halves.
void TCustomDBEditVd::CharTyped(ui::TMessage& Message) {
  const auto ch = static_cast<char16_t>(Message.WParam);
  FCompleteKeyPress = rtl::String(1, ch);
  // A character outside the basic plane is one key press of both halves.
  bool pair = false;
  // The second half is only looked at and stays queued, because an accepted first half needs it to
  // arrive as a message of its own.
  win::MSG next{};
  if (rtl::IsHighSurrogate(ch) && HandleAllocated() &&
      win::PeekMessage(next, Handle(), win::WM_CHAR, win::WM_CHAR, win::PM_NOREMOVE) &&
      rtl::IsLowSurrogate(static_cast<char16_t>(next.wParam))) {
    FCompleteKeyPress += static_cast<char16_t>(next.wParam);
    pair = true;
  }
  const rtl::String before = EditText();
  ui::TCustomMaskEdit::Dispatch(Message);
  // Taken as a whole or dropped as a whole: the second half goes with the first.
  if (pair && EditText() == before) win::PeekMessage(next, Handle(), win::WM_CHAR, win::WM_CHAR, win::PM_REMOVE);
  FCompleteKeyPress.clear();
}

void TCustomDBEditVd::DefaultHandler(ui::TMessage& Message) {
  if (!FDestroying) {
    if (Message.Msg == win::WM_CHAR) {
      const auto ch = static_cast<char16_t>(Message.WParam);
      // A line feed is dropped even when returns are wanted; carriage return and tab pass only
      // when wanted.
      if ((ch == u'\r' && !FWantReturns) || (ch == u'\t' && !FWantTabs) || ch == u'\n') return;
    }
    // The range spans presses, releases and double clicks of the three buttons. Over the image or
    // the edit buttons they must not reach the native edit, which would move the caret. While the
    // edit holds the capture they pass, so a selection dragged out there can still end.
    if (Message.Msg >= win::WM_LBUTTONDOWN && Message.Msg <= win::WM_MBUTTONDBLCLK && HandleAllocated() &&
        win::GetCapture() != Handle()) {
      // The halves are signed, since a point left of or above the client area has negative
      // coordinates.
      const ui::TPoint p{static_cast<int16_t>(Message.LParamLo()), static_cast<int16_t>(Message.LParamHi())};
      if (gfx::PtInRect(GetEditButtonsRect(), p) || gfx::PtInRect(GetImageRect(), p)) return;
    }
  }
  ui::TCustomMaskEdit::DefaultHandler(Message);
}

win::LRESULT TCustomDBEditVd::WantedKeys() {
  if (FDestroying) return ui::TCustomMaskEdit::WantedKeys();
  win::LRESULT code = win::DLGC_WANTARROWS | win::DLGC_WANTCHARS | win::DLGC_HASSETSEL;
  if (FWantTabs) code |= win::DLGC_WANTTAB;
  if (FWantReturns) code |= win::DLGC_WANTALLKEYS;
  // In a grid, Tab is also claimed when the holder itself wants it.
  if (FInplaceMode && FInplaceEditHolder != nullptr &&
      (FInplaceEditHolder->Perform(win::WM_GETDLGCODE, 0, 0) & win::DLGC_WANTTAB) != 0)
    code |= win::DLGC_WANTTAB;
  return code;
}

bool TCustomDBEditVd::DropDownWantsKey(win::WPARAM) { return false; }

void TCustomDBEditVd::CMWantSpecialKey(ui::TMessage& Message) {
  if (DropDownWantsKey(Message.WParam)) {
    Message.Result = 1;
    return;
  }
  // With an entry highlighted in the open list, Enter and Esc belong to the list, not to the
  // form's default and cancel buttons.
  if ((Message.WParam == win::VK_RETURN || Message.WParam == win::VK_ESCAPE) && FMRUList->DroppedDown() &&
      FMRUListControl != nullptr && FMRUListControl->ItemIndex() >= 0) {
    Message.Result = 1;
    return;
  }
  ui::TCustomMaskEdit::Dispatch(Message);
  // Set after the base has run, so its answer cannot overwrite this one. A changed text claims Esc
  // for KeyPress to undo.
  if (Message.WParam == win::VK_ESCAPE && Modified()) Message.Result = 1;
  if (Message.WParam == win::VK_RETURN && FInplaceMode) Message.Result = 1;
}

// Trailing breaks vanish and inner ones become spaces. Pairs are replaced before single
// characters, so a CR LF gives one space, not two: "a\r\nb\r\n" becomes "a b".
rtl::String TCustomDBEditVd::FilterPastedText(const rtl::String& Text) {
  rtl::String s = Text;
  while (!s.empty() && (s.back() == u'\r' || s.back() == u'\n')) s.pop_back();
  for (const char16_t* br : {u"\r\n", u"\n\r", u"\n", u"\r"}) s = rtl::StringReplace(s, br, u" ", {rtl::rfReplaceAll});
  return s;
}

void TCustomDBEditVd::PasteRequested(ui::TMessage& Message) {
  if (!EditCanModify()) return;
  ui::TClipboard* clipboard = ui::Clipboard();
  const bool hasText = clipboard->HasFormat(win::CF_TEXT) || clipboard->HasFormat(win::CF_OEMTEXT) ||
                       clipboard->HasFormat(win::CF_UNICODETEXT);
  if (IsMasked() || !AutoSize() || !hasText) {
    ui::TCustomMaskEdit::Dispatch(Message);
    return;
  }
  const rtl::String pasted = clipboard->AsText();
  rtl::String filtered = FilterPastedText(pasted);
  // With nothing to filter, the base does the paste itself.
  if (filtered == pasted) {
    ui::TCustomMaskEdit::Dispatch(Message);
    return;
  }
  const rtl::String text = Text();
  const int start = SelStart();
  const int length = SelLength();
  if (MaxLength() > 0) {
    // Room counts the selection as already gone: with MaxLength 10, 8 characters and 3 selected,
    // 10 - (8 - 3) = 5 fit. A text already over the limit gives 0, not a negative length.
    const int room = MaxLength() - (static_cast<int>(text.size()) - length);
    filtered = filtered.substr(0, static_cast<std::size_t>(std::max(room, 0)));
  }
  SetText(text.substr(0, static_cast<std::size_t>(start)) + filtered +
          text.substr(static_cast<std::size_t>(start + length)));
  // The caret goes behind the inserted text, as after an ordinary paste.
  SetSelStart(start + static_cast<int>(filtered.size()));
}

}  // namespace vd
