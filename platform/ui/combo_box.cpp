// TCustomComboBox: the closed combo box (its text part and button), its items and
// selection, the keys that change the selection or open the list, and opening and
// closing the drop-down (combo_list.cpp is the list itself, combo_edit.cpp the edit part
// of csDropDown).
//
// A choice the user makes fires OnChange, then OnSelect, then OnClick, and only when it
// changes the selection; when it was made in the list, OnCloseUp comes first.

#include <algorithm>

#include "platform/gfx/frame_control.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/strings.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/lists.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/monitor.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"

namespace ui {

namespace {

// The next item after From (wrapping) whose text starts with Key, or -1.
int FindPrefix(const rtl::TStrings* Items, char16_t Key, int From) {
  const int n = Items->Count();
  const String wanted(1, Key);
  for (int step = 0; step < n; ++step) {
    const int i = ((From % n) + n + step) % n;
    const String text = Items->Strings(i);
    if (!text.empty() && rtl::AnsiCompareText(text.substr(0, 1), wanted) == 0) return i;
  }
  return -1;
}

}  // namespace

TCustomComboBox::TCustomComboBox(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TCustomComboBox::Construct() {
  TCustomControl::Construct();
  FItems.reset(rtl::Create<TListStrings>(static_cast<TListStringsClient*>(this)));
  // The list takes the mouse from the press on; the combo box itself never holds it and
  // tells its clicks through the selection.
  FControlStyle.Exclude(csCaptureMouse);
  FControlStyle.Exclude(csClickEvents);
  FControlStyle.Exclude(csDoubleClicks);
  FControlStyle.Exclude(csSetCaption);
  FListBox = rtl::Create<TComboListBox>(this);
  FListBox->SetCombo(this);
  SetTabStop(true);
  SetColor(gfx::clWindow);
  SetBounds(0, 0, 145, NaturalHeight());
}

void TCustomComboBox::Destroy() {
  if (FListBox != nullptr) {
    FListBox->Close();
    FListBox->SetCombo(nullptr);
  }
  TCustomControl::Destroy();
  FListBox = nullptr;
  FItems.reset();
}

void TCustomComboBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_CANCELMODE:
      if (Message.LParam != reinterpret_cast<LPARAM>(this) && Message.LParam != reinterpret_cast<LPARAM>(FListBox))
        CloseList();
      return;
    case win::CM_ENABLEDCHANGED:
    case win::CM_VISIBLECHANGED:
      TCustomControl::Dispatch(Message);
      CloseList();
      Invalidate();
      return;
    case win::CM_FONTCHANGED:
      TCustomControl::Dispatch(Message);
      SetBounds(FLeft, FTop, FWidth, FHeight);
      Invalidate();
      return;
    default:
      break;
  }
  TCustomControl::Dispatch(Message);
}

void TCustomComboBox::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  TCustomControl::WindowFocusChanged(Focused, OtherWindow);
  // The edit part takes the focus with all its text selected.
  if (!Focused)
    CloseList();
  else if (HasEditPart())
    SelectAll();
  Invalidate();
}

LRESULT TCustomComboBox::WantedKeys() {
  // Enter and Esc close an open list instead of reaching the form's buttons.
  return win::DLGC_WANTARROWS | win::DLGC_WANTCHARS | (DroppedDown() ? win::DLGC_WANTALLKEYS : 0);
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  detail::AddSingleBorder(Params, Ctl3D());
}

// --- Size.

int TCustomComboBox::ItemHeight() const {
  if (FItemHeight > 0) return FItemHeight;
  const int height = gfx::CurrentTextEngine().Metrics(Font()->Description()).tmHeight;
  return height > 0 ? height : 1;
}

void TCustomComboBox::SetItemHeight(int Value) {
  if (Value <= 0 || Value == FItemHeight) return;
  FItemHeight = Value;
  SetBounds(FLeft, FTop, FWidth, FHeight);
}

// The text's height, a pixel of room above and below it inside the selection band, and
// the two-pixel edge around.
int TCustomComboBox::NaturalHeight() const { return ItemHeight() + 8; }

void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The height follows the font; only the simple style (list always shown) would take
  // another.
  if (FStyle != csSimple) AHeight = NaturalHeight();
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

TRect TCustomComboBox::TextBand() {
  TRect band = gfx::Rect(ClientRect().Left, ClientRect().Top, ButtonRect().Left, ClientRect().Bottom);
  gfx::InflateRect(band, -1, -1);
  return band;
}

TRect TCustomComboBox::ButtonRect() {
  const TRect client = ClientRect();
  return gfx::Rect(std::max(client.Left, client.Right - gfx::GetSystemMetrics(gfx::SM_CXVSCROLL)), client.Top,
                   client.Right, client.Bottom);
}

// --- Items and selection.

void TCustomComboBox::SetItems(rtl::TStrings* Value) { FItems->Assign(Value); }

void TCustomComboBox::AddItem(const String& Item, TObject* AObject) { FItems->AddObject(Item, AObject); }

void TCustomComboBox::Clear() {
  FItems->Clear();
  FText.clear();
  Invalidate();
}

void TCustomComboBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  if (Value) FItems->Sort();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  SetBounds(FLeft, FTop, FWidth, FHeight);
  Invalidate();
}

void TCustomComboBox::SetItemIndex(int Value) {
  if (Value < 0 || Value >= FItems->Count()) Value = -1;
  for (int i = 0; i < FItems->Count(); ++i) FItems->Item(i).Selected = i == Value;
  FItemIndex = Value;
  if (FStyle == csDropDown || FStyle == csSimple) FText = Value >= 0 ? FItems->Strings(Value) : String();
  FSelAnchor = 0;
  FSelCaret = HasEditPart() ? static_cast<int>(FText.size()) : 0;
  if (FListBox != nullptr && FListBox->Shown()) FListBox->SetItemIndex(Value);
  Invalidate();
}

void TCustomComboBox::ItemInserted(int Index) {
  if (FItemIndex >= Index) ++FItemIndex;
}

void TCustomComboBox::ItemDeleted(int Index) {
  if (FItemIndex == Index)
    FItemIndex = -1;
  else if (FItemIndex > Index)
    --FItemIndex;
}

void TCustomComboBox::ItemsCleared() { FItemIndex = -1; }

void TCustomComboBox::ItemsReordered() {
  FItemIndex = -1;
  for (int i = 0; i < FItems->Count(); ++i)
    if (FItems->Item(i).Selected) {
      FItemIndex = i;
      break;
    }
}

String TCustomComboBox::GetText() {
  if (FStyle == csDropDown || FStyle == csSimple) return FText;
  return FItemIndex >= 0 ? FItems->Strings(FItemIndex) : String();
}

void TCustomComboBox::SetTextInternal(const String& Value) {
  // The text selects the item that has it; in the styles with free text it stays even
  // when no item has it.
  const int index = Value.empty() ? -1 : FItems->IndexOf(Value);
  SetItemIndex(index);
  if (FStyle == csDropDown || FStyle == csSimple) FText = Value;
  FSelAnchor = 0;
  FSelCaret = HasEditPart() ? static_cast<int>(FText.size()) : 0;
}

void TCustomComboBox::SelectByUser(int Index) {
  if (Index < 0 || Index >= FItems->Count() || Index == FItemIndex) return;
  SetItemIndex(Index);
  Change();
  Select();
  Click();
}

void TCustomComboBox::Change() {
  if (FOnChange) FOnChange(this);
}

void TCustomComboBox::Select() {
  if (FOnSelect) FOnSelect(this);
}

void TCustomComboBox::DropDown() {
  if (FOnDropDown) FOnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (FOnCloseUp) FOnCloseUp(this);
}

// --- The drop-down.

bool TCustomComboBox::DroppedDown() const { return FListBox != nullptr && FListBox->Shown(); }

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (Value == DroppedDown()) return;
  if (!Value) {
    CloseList();
    return;
  }
  if (FListBox == nullptr || !HandleAllocated() || !win::IsWindowVisible(Handle())) return;
  DropDown();
  // The handler may have changed the items; the list shows them as they are now.
  FListBox->Items()->Assign(FItems.get());
  FListBox->SetFont(Font());
  FListBox->SetStyle(FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable ? lbOwnerDrawFixed : lbStandard);
  FListBox->SetItemHeight(ItemHeight());
  FListBox->SetItemIndex(FItemIndex);

  const int rows = std::clamp(FItems->Count(), 1, FDropDownCount);
  int height = rows * ItemHeight() + 2;
  TRect combo{};
  win::GetWindowRect(Handle(), combo);
  win::MONITORINFO info;
  win::GetMonitorInfo(win::MonitorFromWindow(Handle(), win::MONITOR_DEFAULTTONEAREST), info);
  const TRect work = info.rcWork;
  const int below = work.Bottom - combo.Bottom;
  const int above = combo.Top - work.Top;
  int top = combo.Bottom;
  if (height > below) {
    // Above when it fits there (or fits better), shortened to the room on that side.
    if (above > below) {
      height = std::min(height, above);
      top = combo.Top - height;
    } else {
      height = below;
    }
  }
  const int width = combo.Width();
  const int left = std::max(work.Left, std::min(combo.Left, work.Right - width));
  FListBox->Popup(gfx::Bounds(left, top, width, height));
  Invalidate();
}

void TCustomComboBox::CloseList() { ListClosed(-1); }

void TCustomComboBox::ListClosed(int Index) {
  if (FClosing || FListBox == nullptr || !FListBox->Shown()) return;
  FClosing = true;
  FListBox->Close();
  FClosing = false;
  Invalidate();
  CloseUp();
  SelectByUser(Index);
}

// --- Painting.

void TCustomComboBox::Paint() {
  gfx::TCanvas* c = Canvas();
  const TRect client = ClientRect();
  const TRect button = ButtonRect();
  TRect textPart = gfx::Rect(client.Left, client.Top, button.Left, client.Bottom);
  c->SetFont(Font());
  c->Brush()->SetColor(Enabled() ? Color() : gfx::clBtnFace);
  c->FillRect(textPart);
  const TRect band = TextBand();
  const bool highlight = !HasEditPart() && Focused() && !DroppedDown() && Enabled();
  if (highlight) {
    c->Brush()->SetColor(gfx::clHighlight);
    c->Font()->SetColor(gfx::clHighlightText);
    c->FillRect(band);
  }
  if (!Enabled()) c->Font()->SetColor(gfx::clGrayText);
  if (HasEditPart()) {
    PaintEditPart(c, band, Focused() && Enabled());
  } else if ((FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) && FOnDrawItem && FItemIndex >= 0) {
    TOwnerDrawState state{odComboBoxEdit};
    if (highlight) state += TOwnerDrawState{odSelected, odFocused};
    if (!Enabled()) state.Include(odDisabled);
    FOnDrawItem(this, FItemIndex, band, state);
  } else {
    const int y = band.Top + (band.Height() - ItemHeight()) / 2;
    c->TextRect(band, band.Left + 1, y, Text());
  }
  if (highlight) c->DrawFocusRect(band);
  unsigned flags = gfx::DFCS_SCROLLCOMBOBOX;
  if (DroppedDown()) flags |= gfx::DFCS_PUSHED | gfx::DFCS_FLAT;
  if (!Enabled()) flags |= gfx::DFCS_INACTIVE;
  gfx::DrawFrameControl(c->Handle(), button, gfx::DFC_SCROLL, flags);
}

// --- The user.

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && HasEditPart() && X < ButtonRect().Left) {
    // A press on the edit part puts the caret there (Shift extends the selection); only
    // the button opens the list.
    if (!Focused() && CanFocus()) SetFocus();
    const int index = EditCharFromX(X);
    SetEditSelection(Shift.Contains(ssShift) ? FSelAnchor : index, index);
  } else if (Button == mbLeft) {
    if (!Focused() && CanFocus()) SetFocus();
    // A press on the closed combo box opens the list; while it is open the list holds
    // the mouse, and a press here closes it from there.
    SetDroppedDown(true);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomComboBox::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  if (((Key == win::VK_DOWN || Key == win::VK_UP) && Shift.Contains(ssAlt)) || Key == win::VK_F4) {
    Key = 0;
    SetDroppedDown(!DroppedDown());
    return;
  }
  if (DroppedDown()) {
    if (Key == win::VK_ESCAPE) {
      Key = 0;
      CloseList();
    } else if (Key == win::VK_RETURN) {
      Key = 0;
      ListClosed(FListBox->ItemIndex());
    } else if (FListBox->NavigateKey(Key)) {
      Key = 0;
    }
    return;
  }
  if (HasEditPart() && EditKeyDown(Key, Shift)) {
    Key = 0;
    return;
  }
  const int count = FItems->Count();
  if (count == 0) return;
  int target = -1;
  switch (Key) {
    case win::VK_UP:
    case win::VK_LEFT:
      target = FItemIndex <= 0 ? 0 : FItemIndex - 1;
      break;
    case win::VK_DOWN:
    case win::VK_RIGHT:
      target = std::min(FItemIndex + 1, count - 1);
      break;
    case win::VK_PRIOR:
      target = std::max(0, FItemIndex - FDropDownCount);
      break;
    case win::VK_NEXT:
      target = std::min(count - 1, std::max(FItemIndex, 0) + FDropDownCount);
      break;
    case win::VK_HOME:
      target = 0;
      break;
    case win::VK_END:
      target = count - 1;
      break;
    default:
      return;
  }
  Key = 0;
  SelectByUser(target);
}

void TCustomComboBox::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0) return;
  if (HasEditPart()) {
    if (EditKeyPress(Key)) Key = 0;
    return;
  }
  if (Key < u' ' || FItems->Count() == 0) return;
  const int from = (DroppedDown() ? FListBox->ItemIndex() : FItemIndex) + 1;
  const int index = FindPrefix(FItems.get(), Key, from);
  if (index < 0) return;
  Key = 0;
  if (DroppedDown())
    FListBox->SetItemIndex(index);
  else
    SelectByUser(index);
}

bool TCustomComboBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  if (DroppedDown())
    FListBox->SetTopIndex(FListBox->TopIndex() + 1);
  else if (Focused())
    SelectByUser(std::min(FItemIndex + 1, FItems->Count() - 1));
  return true;
}

bool TCustomComboBox::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (DroppedDown())
    FListBox->SetTopIndex(FListBox->TopIndex() - 1);
  else if (Focused() && FItemIndex > 0)
    SelectByUser(FItemIndex - 1);
  return true;
}

}  // namespace ui
