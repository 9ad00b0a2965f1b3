// TCustomDBEditVd: the list of the most recently used texts that drops down under the
// text while the user types: filling, placing, driving and closing it.

#include <algorithm>

#include "components/edit/db_edit/db_edit.h"
#include "components/edit/edit_services.h"
#include "components/edit/field_values_hook.h"
#include "components/tools/dropdown/drop_down_placement.h"
#include "components/tools/text/text_search.h"
#include "platform/db/dataset.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace vd {

// The list is created on first need. Methods that must not create it test FMRUListControl for
// nullptr instead of calling this.
TMRUListboxVd* TCustomDBEditVd::GetMRUListControl() {
  if (FMRUListControl == nullptr) FMRUListControl = CreateMRUListControl();
  return FMRUListControl;
}

TMRUListboxVd* TCustomDBEditVd::CreateMRUListControl() {
  auto* list = rtl::Create<TMRUListboxVd>(this);
  list->SetInternalResizing(true);
  // The flag goes off on every way out, an exception included.
  rtl::ScopeExit done([list] { list->SetInternalResizing(false); });
  list->SetVisible(false);
  list->SetCtl3D(false);
  list->SetParentCtl3D(false);
  list->SetSorted(true);
  list->SetOnMouseUp({this, &TCustomDBEditVd::MRUListMouseUp});
  return list;
}

// An entry passes when it begins with the typed text: "lon" takes "London" unless case matters. An
// entry shorter than the text fails, and an empty text takes every entry. The OnFilterItem handler
// runs last and can overrule the result.
void TCustomDBEditVd::FilterMRUItem(const rtl::String& Item, bool& Accept) {
  const rtl::String text = Text();
  const rtl::String head = Item.substr(0, text.size());
  Accept = FMRUList->CaseSensitive() ? rtl::AnsiCompareStr(head, text) == 0 : rtl::AnsiCompareText(head, text) == 0;
  if (FMRUList->OnFilterItem()) FMRUList->OnFilterItem()(FMRUList, Accept);
}

TFillFieldValuesHookVd FillFieldValuesHookVd = nullptr;

// Adds nothing unless the field's dataset is open and a hook is installed.
void TCustomDBEditVd::FillMRUAutogenItems(rtl::TStrings* Items) {
  db::TField* field = Field();
  if (field == nullptr || field->DataSet() == nullptr || !field->DataSet()->Active()) return;
  if (FillFieldValuesHookVd != nullptr) FillFieldValuesHookVd(field, Items);
}

void TCustomDBEditVd::UserTextChanged() {
  // A masked edit with nothing typed still shows its mask, so "empty" there means equal to the
  // mask formatted with no text.
  const rtl::String blank = IsMasked() ? FormatMaskTextVd(EditMask(), rtl::String()) : rtl::String();
  const rtl::String text = IsMasked() ? EditText() : Text();
  if (text == blank) {
    if (FMRUList->DroppedDown()) FMRUList->CloseUp(false);
    return;
  }
  // Also called while the list is open, so that every change filters it again.
  if (FMRUList->Active() && Showing() && !FDroppedDown && FFocused) FMRUList->DropDown();
}

// Needs an existing list control whose width and row count are already set. The text rectangle is
// moved to screen coordinates before the list is aligned to it.
void TCustomDBEditVd::PlaceMRUList() {
  TMRUListboxVd* list = FMRUListControl;
  ui::TRect r = ClientRect();
  GetEditRectForText(r);
  const ui::TPoint origin = ClientToScreen(ui::TPoint{0, 0});
  gfx::OffsetRect(r, origin.X, origin.Y);
  gfx::TPoint pos{};
  AlignDropDownWindowRectVd(r, list, kDropDownAlignLeft, pos);
  list->SetBounds(pos.X, pos.Y, list->Width(), list->Height());
  list->Show();
}

void TCustomDBEditVd::MRUListDropDown(rtl::TObject*) {
  TMRUListboxVd* list = GetMRUListControl();
  list->SetInternalResizing(true);
  rtl::ScopeExit done([list] { list->SetInternalResizing(false); });
  // Read before the list is refilled and put back after placing, so a size the user dragged still
  // counts when the list closes.
  const bool gripResized = list->SizeGripResized();
  const bool complete = FMRUList->FilterItemsTo(list->Items(), [this](const rtl::String& Item) {
    bool accept = false;
    FilterMRUItem(Item, accept);
    return accept;
  });
  // A key press waits: it filters again, so a list of part of the items is never shown.
  if (!complete) {
    FMRUList->CloseUp(false);
    return;
  }
  const rtl::Integer count = list->Items()->Count();
  // Never more rows than matches: 3 matches with Rows at 8 give a list of 3.
  list->SetRowCount(std::min(count, FMRUList->Rows()));
  if (FMRUList->DroppedDown()) {
    if (count == 0) {
      FMRUList->CloseUp(false);
      return;
    }
    PlaceMRUList();
    list->SetSizeGripResized(gripResized);
    return;
  }
  // A closed list with no matches stays closed.
  if (count == 0) return;
  list->SetColor(Color());
  list->Font()->Assign(Font());
  list->SetItemHeight(list->GetTextHeight());
  // Nothing is highlighted at first, so Enter takes no entry until the user has moved in the list.
  list->SetItemIndex(-1);
  list->SetRowCount(std::min(count, FMRUList->Rows()));
  // A width above 0 is used as it is, such as one MRUListCloseUp kept from a resize; otherwise the
  // list is as wide as the text area.
  if (FMRUList->Width() > 0) {
    list->SetWidth(FMRUList->Width());
  } else {
    ui::TRect r = ClientRect();
    GetEditRectForText(r);
    list->SetWidth(r.Width());
  }
  PlaceMRUList();
  FMRUList->SetDroppedDown(true);
  // Cleared after the list has been sized and placed here, so that only a later resize by the user
  // is remembered.
  list->SetSizeGripResized(false);
}

// Does nothing when the list is not open, so closing twice is harmless. An accepted entry is
// written last, after the list is hidden and marked closed.
void TCustomDBEditVd::MRUListCloseUp(rtl::TObject*, bool Accept) {
  if (!FMRUList->DroppedDown() || FMRUListControl == nullptr) return;
  TMRUListboxVd* list = FMRUListControl;
  // Whoever holds the mouse capture, perhaps the list in mid-drag, is made to let go before the
  // list is hidden.
  if (const win::HWND capture = win::GetCapture(); capture != 0) win::SendMessage(capture, win::WM_CANCELMODE, 0, 0);
  list->SetVisible(false);
  if (list->SizeGripResized()) {
    FMRUList->SetRows(list->ResizedRowCount());
    FMRUList->SetWidth(list->ResizedWidth());
  }
  // Focus returns to the edit only if the list or a child of it had it; focus that went elsewhere
  // is left there.
  if (HandleAllocated() && IsMRUListWindow(win::GetFocus())) SetFocus();
  FMRUList->SetDroppedDown(false);
  if (Accept && !ReadOnly() && FDataLink->Edit()) {
    const rtl::Integer index = list->ItemIndex();
    // With no entry highlighted the index is -1 and the text stays.
    if (index >= 0 && index < list->Items()->Count()) {
      InternalSetText(list->Items()->Strings(index));
      if (FFocused) SelectAll();
    }
  }
}

void TCustomDBEditVd::MRUListMouseUp(rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
  if (Button != ui::mbLeft || FMRUListControl == nullptr) return;
  // A release outside the grid's client area closes the list without taking an entry.
  FMRUList->CloseUp(gfx::PtInRect(FMRUListControl->ListGrid()->ClientRect(), ui::TPoint{X, Y}));
}

bool TCustomDBEditVd::IsMRUListWindow(win::HWND Wnd) const {
  if (FMRUListControl == nullptr || !FMRUListControl->HandleAllocated() || Wnd == 0) return false;
  return Wnd == FMRUListControl->Handle() || win::IsChild(FMRUListControl->Handle(), Wnd);
}

// Only keys move in the open list. A character with a key's code ('!' is Page Up's, '&'
// the up arrow's) is typing and reaches the edit; of characters only Enter and Esc act on
// the list.
bool TCustomDBEditVd::MRUWndProc(ui::TMessage& Message) {
  const win::UINT msg = Message.Msg;
  if (!FMRUList->DroppedDown() || FMRUListControl == nullptr ||
      (msg != win::WM_KEYDOWN && msg != win::WM_SYSKEYDOWN && msg != win::WM_CHAR))
    return false;
  const auto key = static_cast<win::WORD>(Message.WParam);
  if (msg != win::WM_CHAR) {
    // With Alt held, the arrow and page keys are not the list's.
    const bool alt = win::GetKeyState(win::VK_MENU) < 0;
    const bool ctrl = win::GetKeyState(win::VK_CONTROL) < 0;
    const bool moves = key == win::VK_PRIOR || key == win::VK_NEXT || key == win::VK_UP || key == win::VK_DOWN;
    // Home and End move in the list only with Ctrl; alone they still move the caret in the text.
    if ((moves && !alt) || ((key == win::VK_END || key == win::VK_HOME) && ctrl)) {
      win::SendMessage(FMRUListControl->Handle(), msg, Message.WParam, Message.LParam);
      return true;
    }
  }
  // Enter and Esc have the same code as key and as character, so one test serves both kinds of
  // message.
  if (key == win::VK_RETURN || key == win::VK_ESCAPE) {
    FMRUList->CloseUp(key == win::VK_RETURN);
    return true;
  }
  return false;
}

}  // namespace vd
