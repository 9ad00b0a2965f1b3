// TCustomDBComboBoxVd: the popup list, the keys and characters, the clipboard, the wheel
// and the mouse.

#include <algorithm>
#include <utility>

#include "components/base/text_drawing.h"
#include "components/edit/combo_box/combo_box.h"
#include "components/edit/edit_services.h"
#include "components/tools/dropdown/drop_down_placement.h"
#include "platform/gfx/dc.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/clipboard.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/window.h"

namespace vd {

// Keeps a popup list beside the edit and routes input to whichever of the two should have it.
// DropDown creates the list on first use, fills and places it on every opening; CloseUp hides it
// and, when accepted, takes its item as the value. FListVisible decides most routes: while it is
// set, navigation keys and the wheel go to the list, and Enter or Esc closes it. While it is
// clear, arrows and the wheel step the value directly. When LimitTextToListValues holds, typing,
// pasting and Backspace go through InputTextWithinList, and a click on the text opens the list.
bool TCustomDBComboBoxVd::IsListWindow(win::HWND Wnd) const { return IsDropDownWindowVd(FPopupListbox, Wnd); }

bool TCustomDBComboBoxVd::ListHasControl(ui::TControl* Control) const {
  return IsDropDownControlVd(FPopupListbox, Control);
}

// --- Dropping down and closing up.

TPopupListboxFormVd* TCustomDBComboBoxVd::MakePopupListbox() {
  // A configured class that yields no list falls through to the standard form, so the caller gets
  // a list either way.
  if (auto* list = CreateOwnedOfClassVd<TPopupListboxFormVd>(FPopupListboxClass, this)) return list;
  return rtl::Create<TPopupListboxFormVd>(this);
}

// The existing list is discarded, not converted: the next DropDown finds FPopupListbox null and
// builds one of the new class.
void TCustomDBComboBoxVd::SetPopupListboxClass(const rtl::TClass* Value) {
  if (FPopupListboxClass == Value) return;
  FPopupListboxClass = Value;
  if (FPopupListbox == nullptr) return;
  // CloseUp works on the list object, so it must run before the list is freed. Passing false
  // leaves the value alone.
  if (FListVisible) CloseUp(false);
  rtl::Free(std::exchange(FPopupListbox, nullptr));
}

// Does nothing while the list is open. A null EditButton means the opening came from the keyboard
// or the text area, and the first default action button is then shown as pressed, if there is one.
void TCustomDBComboBoxVd::DropDown(TEditButtonVd* EditButton) {
  if (FListVisible) return;
  TEditButtonVd* button = EditButton != nullptr ? EditButton : GetFirstDefaultActionEditButton();
  if (button != nullptr) SetDroppedDownState(button, GetEditButtonControlByEditButton(button));
  // The handler runs before ItemsListNeeded and before the list is filled, so items it changes are
  // still picked up by this opening.
  if (FOnDropDown) FOnDropDown(this);
  if (FPopupListbox == nullptr) {
    // Built once and hidden, then reused by later openings. Whatever can change between openings
    // is therefore set again below, outside this block.
    FPopupListbox = MakePopupListbox();
    FPopupListbox->SetVisible(false);
    FPopupListbox->SetCtl3D(true);
    FPopupListbox->SetOnMouseUp({this, &TCustomDBComboBoxVd::ListMouseUp});
    FPopupListbox->SetOnGetImageIndex({this, &TCustomDBComboBoxVd::ListGetImageIndex});
  }
  TPopupListboxFormVd* list = FPopupListbox;
  list->HandleNeeded();
  // Marks the sizing done here as the control's own until the bounds are final; it is switched off
  // again before Show.
  list->SetInternalResizing(true);
  ItemsListNeeded();
  list->SetColor(GetListColor());
  list->Font()->Assign(GetListFont());
  list->SetImageList(Images());
  int itemHeight = list->GetTextHeight();
  if (Images() != nullptr && EditImage()->UseImageHeight() && itemHeight < Images()->Height() + 1)
    itemHeight = Images()->Height();
  list->SetItemHeight(itemHeight);
  list->SetExtItems(FItems.get());
  list->SetCount(FItems->Count());
  // An index past the end of the list is not passed on; -1, for no item, is.
  if (FItemIndex < list->Count()) list->SetItemIndex(FItemIndex);

  rtl::Integer rows = FDropDownBox->Rows();
  int width = 0;
  // A width of -1 fits the widest item, any other value below 1 takes the control's width, and the
  // rest are used as given. The result is never narrower than the control: with a control of 120,
  // settings of 0 and 80 both give 120, and 200 stays 200.
  if (FDropDownBox->Width() == -1) {
    gfx::TCanvas* canvas = ScreenDCCanvasVd();
    canvas->Font()->Assign(Font());
    for (rtl::Integer i = 0; i < FItemsCount; ++i)
      width = std::max(width, canvas->TextWidth(FItems->Strings(i)));
    width += Images() != nullptr ? Images()->Width() + 9 : 5;
    // The frame and the grid's border come on top of what the items need.
    width += list->Width() - list->ListGrid()->ClientWidth();
  } else {
    width = FDropDownBox->Width() < 1 ? Width() : FDropDownBox->Width();
  }
  width = std::max(width, Width());
  // A short list gets no blank rows: 7 configured rows with 3 items show 3.
  rows = std::min<rtl::Integer>(rows, FItems->Count());
  list->SetWidth(width);
  list->SetRowCount(rows);
  list->SetSizeGripAlwaysShow(FDropDownBox->Sizable());
  TDropDownAlign align = FDropDownBox->Align();
  // Left and right swap in right-to-left layout, while center needs no change. A setting of daLeft
  // thus lines up with the right edge there.
  if (UseRightToLeftAlignment()) {
    if (align == daLeft)
      align = daRight;
    else if (align == daRight)
      align = daLeft;
  }
  const int placeAlign = align == daRight ? kDropDownAlignRight
                         : align == daCenter ? kDropDownAlignCenter
                                             : kDropDownAlignLeft;
  gfx::TPoint pos{};
  // Needs the final width and row count set above, since the position depends on the size of the
  // window being placed.
  AlignDropDownWindowVd(this, list, placeAlign, pos);
  list->SetBounds(pos.X, pos.Y, list->Width(), list->Height());
  list->SetInternalResizing(false);
  list->SetMasterFocusControl(this);
  list->Show();
  FListVisible = true;
  // Cleared after the sizing and Show, so that CloseUp stores a size only if the grip was used
  // during this opening.
  list->SetSizeGripResized(false);
  FDroppedDown = true;
}

// Accept tells whether the list's item becomes the value. The order matters to handlers:
// FOnClosingUp runs before the value changes, FOnCloseUp after it. Both find FListVisible already
// false, so a CloseUp called from either returns at once.
void TCustomDBComboBoxVd::CloseUp(bool Accept) {
  if (!FListVisible || FPopupListbox == nullptr) return;
  TPopupListboxFormVd* list = FPopupListbox;
  // A window still holding the mouse is made to let go first, or it would keep receiving mouse
  // input after the list is hidden.
  if (const win::HWND capture = win::GetCapture(); capture != 0) win::SendMessage(capture, win::WM_CANCELMODE, 0, 0);
  // Hides the window without activating another one or touching its place, size or order.
  win::SetWindowPos(list->Handle(), 0, 0, 0, 0, 0,
                    win::SWP_HIDEWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  list->SetVisible(false);
  // A size the user dragged becomes the new drop-down setting and is used at the next opening.
  if (list->SizeGripResized()) {
    FDropDownBox->SetRows(list->ResizedRowCount());
    FDropDownBox->SetWidth(list->ResizedWidth());
  }
  // Focus is brought back only if the list has it. Focus that already went to another control
  // stays there.
  if (HandleAllocated() && IsListWindow(win::GetFocus())) SetFocus();
  FListVisible = false;
  ResetDroppedDownState();
  TCustomDBEditVd::CloseUp(Accept);
  if (FOnClosingUp) FOnClosingUp(this, Accept);
  // DataLink()->Edit() is asked last, so a cancelled or read-only close never requests editing. If
  // it refuses, the value stays as it was.
  if (Accept && !ReadOnly() && DataLink()->Edit()) {
    InternalSetItemIndex(list->ItemIndex());
    if (Focused_()) SelectAll();
  }
  if (FOnCloseUp) FOnCloseUp(this, Accept);
}

// Releasing the left button over the grid's client area accepts the item; releasing it outside
// closes the list without taking one.
void TCustomDBComboBoxVd::ListMouseUp(rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
  if (Button != ui::mbLeft || FPopupListbox == nullptr || !FPopupListbox->IsMouseUpCloseListbox()) return;
  CloseUp(gfx::PtInRect(FPopupListbox->ListGrid()->ClientRect(), gfx::TPoint{X, Y}));
}

void TCustomDBComboBoxVd::ListGetImageIndex(rtl::TObject*, rtl::Integer ItemIndex, int& ImageIndex) {
  if (FOnGetItemImageIndex) FOnGetItemImageIndex(this, ItemIndex, ImageIndex);
}

// --- Stepping through the values.

bool TCustomDBComboBoxVd::CanStepValue() { return !ReadOnly() && DataLink()->Edit(); }

// Stops at both ends without wrapping. With no current item (-1), stepping back picks the last
// item and stepping on picks the first. With an empty list both directions leave the index at -1
// and return.
void TCustomDBComboBoxVd::SelectNextValue(bool IsPrior) {
  if (!EditCanModify()) return;
  ItemsListNeeded();
  const rtl::Integer old = FItemIndex;
  rtl::Integer index = old;
  if (IsPrior) {
    if (old > 0)
      index = old - 1;
    else if (old < 0)
      index = FItemsCount - 1;
  } else if (old < FItemsCount - 1) {
    index = old + 1;
  }
  if (index == old || index < 0) return;
  InternalSetItemIndex(index);
  SelectAll();
}

// --- Buttons.

void TCustomDBComboBoxVd::EditButtonDropDown(TEditButtonVd* Button, TEditButtonControlVd* Control, bool& Handled) {
  if (Control != nullptr) Control->SetAlwaysDown(true);
  TCustomDBEditVd::EditButtonDropDown(Button, Control, Handled);
  DropDown(Button);
  Handled = true;
}

void TCustomDBComboBoxVd::EditButtonDefaultDownAction(TEditButtonVd* Button, TEditButtonControlVd* Control,
                                                      bool TopButton, bool&, bool& Handled) {
  // Up-down buttons step the value instead of opening the list. The press counts as handled even
  // when the value cannot be changed.
  if (Button->Style() == ebsUpDownVd || Button->Style() == ebsAltUpDownVd) {
    if (CanStepValue()) SelectNextValue(TopButton);
    Handled = true;
    return;
  }
  if (!FListVisible) {
    EditButtonDropDown(Button, Control, Handled);
    // Keeps the Click that ends this same press from closing the list just opened.
    FNoClickCloseUp = true;
  }
}

// A press on the button dragged into the open list carries on there as a press.
void TCustomDBComboBoxVd::EditButtonMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y) {
  TCustomDBEditVd::EditButtonMouseMove(Sender, Shift, X, Y);
  auto* control = dynamic_cast<ui::TControl*>(Sender);
  if (!FListVisible || control == nullptr) return;
  TPopupListboxGridVd* grid = FPopupListbox->ListGrid();
  // X and Y are relative to the button, so they go through screen coordinates to reach the grid's
  // own.
  const gfx::TPoint p = grid->ScreenToClient(control->ClientToScreen(gfx::TPoint{X, Y}));
  if (!gfx::PtInRect(grid->ClientRect(), p)) return;
  // The button's capture has to end before the grid gets its press, or further moves would still
  // go to the button.
  if (const win::HWND capture = win::GetCapture(); capture != 0) win::SendMessage(capture, win::WM_CANCELMODE, 0, 0);
  // The message carries X in the low word and Y in the high word: the point 10, 20 becomes 20 *
  // 65536 + 10 = 1310730.
  win::SendMessage(grid->Handle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON,
                   static_cast<win::LPARAM>(((p.Y & 0xFFFF) << 16) | (p.X & 0xFFFF)));
}

// --- Keys.

void TCustomDBComboBoxVd::KeyDown(win::WORD& Key, ui::TShiftState Shift) {
  // The edit and its handlers come first; a Key they set to 0 is used up and must not act again
  // here.
  TCustomDBEditVd::KeyDown(Key, Shift);
  if (Key == 0) return;
  const bool limit = LimitTextToListValues();
  // With word wrap the arrows are needed to move between lines, so they step the value only when
  // the whole text is selected.
  if ((Key == win::VK_UP || Key == win::VK_DOWN) && (!WordWrap() || SelLength() == static_cast<int>(Text().size())) &&
      !ReadOnly() && EditCanModify() && !FListVisible) {
    SelectNextValue(Key == win::VK_UP);
    Key = 0;
  } else if (Key == win::VK_DELETE && limit && (Field() == nullptr || !Field()->Required() || IsDataIndependent()) &&
             !ReadOnly() && EditCanModify()) {
    // Reached only if Null is acceptable: the field is absent or not required, or the editor is
    // data independent.
    InternalSetValue(rtl::Variant::Null());
    Key = 0;
  } else if (Key == 'V' && Shift == ui::TShiftState{ui::ssCtrl} && limit && !ReadOnly()) {
    Perform(win::WM_PASTE, 0, 0);
    Key = 0;
  }
}

void TCustomDBComboBoxVd::KeyPress(char16_t& Key) {
  // Enter accepts and Esc (27) cancels. The key is consumed, so neither reaches the edit as a
  // character.
  if (FListVisible && (Key == u'\r' || Key == 27)) {
    CloseUp(Key == u'\r');
    Key = 0;
    return;
  }
  TCustomDBEditVd::KeyPress(Key);
  if (Key == 0) return;
  const bool limit = LimitTextToListValues();
  if (Key == 8 && limit && !ReadOnly()) {
    InputTextWithinList(u"\b");
    Key = 0;
  } else if (Key > 31) {
    // Opens before the character is processed, so the list is already showing when the text is
    // matched.
    if (FDropDownBox->AutoDrop() && !FListVisible) DropDown(nullptr);
    if (limit && !ReadOnly()) {
      // A complete key press, when there is one, replaces the single code unit in Key.
      const rtl::String typed = GetCompleteKeyPress().empty() ? rtl::String(1, Key) : GetCompleteKeyPress();
      InputTextWithinList(typed);
      Key = 0;
    }
  }
}

// Completion of freely typed text, after the edit took the character.
void TCustomDBComboBoxVd::CompleteTypedText(char16_t Ch, ui::TShiftState Shift) {
  // Completion is for free text only: list-bound text was already matched in KeyPress, and Ctrl
  // combinations are commands, not typing.
  if (Ch == 0 || LimitTextToListValues() || Ch == u'.' || Shift.Contains(ui::ssCtrl)) return;
  const int length = static_cast<int>(EditText().size());
  // Backspace is kept out of this branch, since completing at the end would put back what was just
  // deleted.
  if (SelStart() == length && SelLength() == 0 && Ch != 8) {
    InputTextWithinList(rtl::String());
    return;
  }
  const int start = SelStart();
  ItemsListNeeded();
  if (LocateText(Text(), false)) {
    const int newStart = static_cast<int>(EditText().size());
    // The selection is set from the end backwards, leaving the caret where typing stopped. With
    // the caret at 2 and text now 4 long, it starts at 4 with length -2.
    SetSelStart(newStart);
    SetSelLength(start - newStart);
  }
}

void TCustomDBComboBoxVd::PasteWithinList() {
  ui::TClipboard* clipboard = ui::Clipboard();
  if (clipboard->HasFormat(win::CF_TEXT) || clipboard->HasFormat(win::CF_UNICODETEXT))
    InputTextWithinList(clipboard->AsText());
}

// Returns true when the list took the message, and WndProc then stops, so KeyDown never sees that
// key. Plain Home and End stay with the edit for moving the caret; only with Ctrl do they go to
// the list.
bool TCustomDBComboBoxVd::ForwardToList(ui::TMessage& Message) {
  if (!FListVisible || FPopupListbox == nullptr) return false;
  if (Message.Msg != win::WM_KEYDOWN && Message.Msg != win::WM_SYSKEYDOWN) return false;
  const auto key = static_cast<win::WORD>(Message.WParam);
  const ui::TShiftState shift = ui::KeyboardStateToShiftState();
  const bool moves = key == win::VK_PRIOR || key == win::VK_NEXT || key == win::VK_UP || key == win::VK_DOWN;
  const bool ends = (key == win::VK_HOME || key == win::VK_END) && shift.Contains(ui::ssCtrl);
  if (!moves && !ends) return false;
  // A button's own key opens or closes it rather than moving in the list.
  if (FindEditButtonByShortCut(ui::ShortCut(key, shift)) != nullptr) return false;
  win::SendMessage(FPopupListbox->Handle(), Message.Msg, Message.WParam, Message.LParam);
  return true;
}

void TCustomDBComboBoxVd::WndProc(ui::TMessage& Message) {
  if (ForwardToList(Message)) return;
  TCustomDBEditVd::WndProc(Message);
}

// The focus, the keys and the mouse come through the framework's operations; the messages
// the edit decodes reach the combo through the edit's steps below.

// The shift state is taken before the edit handles the character, which may change it.
void TCustomDBComboBoxVd::CharTyped(ui::TMessage& Message) {
  // Copied for the same reason as the shift state: the edit may alter the message while handling
  // it.
  const auto ch = static_cast<char16_t>(Message.WParam);
  const ui::TShiftState shift = ui::KeyboardStateToShiftState();
  TCustomDBEditVd::CharTyped(Message);
  CompleteTypedText(ch, shift);
}

void TCustomDBComboBoxVd::PasteRequested(ui::TMessage& Message) {
  if (LimitTextToListValues())
    PasteWithinList();
  else
    TCustomDBEditVd::PasteRequested(Message);
}

// A combo of keys clears its value, not only its text.
void TCustomDBComboBoxVd::ClearRequested(ui::TMessage& Message) {
  if (FKeyBased && EditCanModify())
    InternalSetValue(rtl::Variant::Null());
  else
    TCustomDBEditVd::ClearRequested(Message);
}

// Enter and Esc close an open list instead of pressing the dialog's buttons.
bool TCustomDBComboBoxVd::DropDownWantsKey(win::WPARAM Key) {
  return FListVisible && (Key == win::VK_RETURN || Key == win::VK_ESCAPE);
}

// The focus leaving for anything but the list closes the list.
void TCustomDBComboBoxVd::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  // Closes without accepting, and before the edit reacts to losing the focus.
  if (!Focused && FListVisible && !IsListWindow(OtherWindow)) CloseUp(false);
  TCustomDBEditVd::WindowFocusChanged(Focused, OtherWindow);
}

// The combo itself, its buttons or its list taking the mouse keep the list open. The
// framework's CancelMode hears no such control, so the edit's step is taken here.
void TCustomDBComboBoxVd::DropDownCancelMode(ui::TControl* MouseTaker) {
  if (FListVisible && MouseTaker != this && !(MouseTaker != nullptr && ContainsControl(MouseTaker)) &&
      !ListHasControl(MouseTaker))
    CloseUp(false);
}

// An open list scrolls with the wheel; a closed one steps the value with a plain wheel.
win::LRESULT TCustomDBComboBoxVd::DropDownWheel(win::WPARAM WParam, win::LPARAM LParam) {
  // The flag stops recursion: a wheel message the list passes back to the combo while handling it
  // gets 0 here instead of being sent to the list again.
  if (!FListVisible || FWheelEventInListbox) return 0;
  FWheelEventInListbox = true;
  const win::LRESULT handled = FPopupListbox->Perform(win::CM_MOUSEWHEEL, WParam, LParam);
  FWheelEventInListbox = false;
  return handled != 0 ? 1 : 0;
}

bool TCustomDBComboBoxVd::WheelLeftOver(int Delta) {
  // CanStepValue comes last because it calls DataLink()->Edit(); a wheel turn with a modifier key
  // or an open list must not request editing.
  if (FListVisible || !ui::KeyboardStateToShiftState().Empty() || !CanStepValue()) return false;
  if (Delta != 0) SelectNextValue(Delta > 0);
  return true;
}

// Held to the list, the text takes no caret: the mouse shows the arrow.
bool TCustomDBComboBoxVd::ArrowOverText() { return LimitTextToListValues(); }

// Held to the list, the mouse never places the caret or selects text.
void TCustomDBComboBoxVd::DefaultHandler(ui::TMessage& Message) {
  if (LimitTextToListValues()) {
    // Swallowing the button messages also suppresses the context menu that Windows raises from the
    // default handling of WM_RBUTTONUP, so it is requested by hand below.
    if (Message.Msg >= win::WM_LBUTTONDOWN && Message.Msg <= win::WM_MBUTTONDBLCLK) {
      if (Message.Msg == win::WM_RBUTTONUP && HandleAllocated()) {
        // The cast to 16 signed bits keeps negative coordinates, as when the mouse is left of the
        // control: 0xFFFF becomes -1, not 65535.
        const gfx::TPoint p = ClientToScreen(
            gfx::TPoint{static_cast<std::int16_t>(Message.LParamLo()), static_cast<std::int16_t>(Message.LParamHi())});
        Perform(win::WM_CONTEXTMENU, reinterpret_cast<win::WPARAM>(Handle()),
                static_cast<win::LPARAM>(((p.Y & 0xFFFF) << 16) | (p.X & 0xFFFF)));
      }
      return;
    }
  }
  TCustomDBEditVd::DefaultHandler(Message);
}

// --- Mouse.

void TCustomDBComboBoxVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  TCustomDBEditVd::MouseDown(Button, Shift, X, Y);
  // Only a single press on the text area of a list-bound combo opens the list. Presses on the
  // buttons are left to the button actions.
  if (!LimitTextToListValues() || gfx::PtInRect(GetEditButtonsRect(), gfx::TPoint{X, Y}) || !EditButtonsActive() ||
      FListVisible || Shift.Contains(ui::ssDouble))
    return;
  if (!Focused()) SetFocus();
  // The Click following this press would otherwise close the list again.
  FNoClickCloseUp = true;
  DropDown(nullptr);
}

void TCustomDBComboBoxVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  // After a press on the text opened the list, the combo still holds the mouse. Dragging into the
  // grid hands the press over, so one drag can open and choose.
  if (FListVisible && win::GetCapture() == Handle()) {
    TPopupListboxGridVd* grid = FPopupListbox->ListGrid();
    const gfx::TPoint p = grid->ScreenToClient(ClientToScreen(gfx::TPoint{X, Y}));
    if (gfx::PtInRect(grid->ClientRect(), p)) {
      // Releases the combo's own capture first, so the grid can take it on its press.
      win::SendMessage(Handle(), win::WM_CANCELMODE, 0, 0);
      win::SendMessage(grid->Handle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON,
                       static_cast<win::LPARAM>(((p.Y & 0xFFFF) << 16) | (p.X & 0xFFFF)));
      return;
    }
  }
  TCustomDBEditVd::MouseMove(Shift, X, Y);
}

void TCustomDBComboBoxVd::Click() {
  TCustomDBEditVd::Click();
  // The click that belongs to the opening press only clears the flag; the next one closes the list
  // without accepting.
  if (LimitTextToListValues() && EditButtonsActive() && FListVisible && !FNoClickCloseUp) CloseUp(false);
  FNoClickCloseUp = false;
}

}  // namespace vd
