// TCheckListBox: a check box before each item, toggled by a click on the box or by
// Space on the selected item (firing OnClickCheck), set by the program silently.

#include "platform/gfx/frame_control.h"
#include "platform/ui/lists.h"
#include "platform/win/messages.h"

namespace ui {

namespace {

// The classic check box and the room it takes before the text.
constexpr int CheckSize = 13;
constexpr int CheckMargin = 2;
constexpr int CheckWidth = CheckSize + 2 * CheckMargin;

}  // namespace

TCheckBoxState TCheckListBox::State(int Index) const { return ItemList()->Item(Index).State; }

void TCheckListBox::SetState(int Index, TCheckBoxState Value) {
  TListStrings::TItem& Line = ItemList()->Item(Index);
  if (Line.State == Value) return;
  Line.State = Value;
  InvalidateItem(Index);
}

bool TCheckListBox::ItemEnabled(int Index) const { return ItemList()->Item(Index).Enabled; }

void TCheckListBox::SetItemEnabled(int Index, bool Value) {
  TListStrings::TItem& Line = ItemList()->Item(Index);
  if (Line.Enabled == Value) return;
  Line.Enabled = Value;
  InvalidateItem(Index);
}

void TCheckListBox::CheckAll(TCheckBoxState AState, bool AllowGrayed, bool AllowDisabled) {
  for (int I = 0; I < Count(); ++I) {
    const TListStrings::TItem& Line = ItemList()->Item(I);
    if (!Line.Enabled && !AllowDisabled) continue;
    if (Line.State == cbGrayed && !AllowGrayed) continue;
    SetState(I, AState);
  }
}

TRect TCheckListBox::CheckRect(const TRect& ItemRect) const {
  const int Top = ItemRect.Top + (ItemRect.Height() - CheckSize) / 2;
  return gfx::Bounds(ItemRect.Left + CheckMargin, Top, CheckSize, CheckSize);
}

TRect TCheckListBox::ItemContentRect(const TRect& Rect) {
  TRect Result = Rect;
  Result.Left += CheckWidth;
  return Result;
}

void TCheckListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  gfx::TCanvas* C = Canvas();
  const TListStrings::TItem& Line = ItemList()->Item(Index);
  // The box stands on the list's own background; only the text shows the selection.
  const TColor Selection = C->Brush()->Color();
  C->Brush()->SetColor(Color());
  TRect Box = Rect;
  Box.Right = Box.Left + CheckWidth;
  C->FillRect(Box);
  unsigned Flags = gfx::DFCS_BUTTONCHECK;
  if (Line.State == cbChecked) Flags |= gfx::DFCS_CHECKED;
  if (Line.State == cbGrayed) Flags |= gfx::DFCS_BUTTON3STATE | gfx::DFCS_CHECKED;
  if (!Line.Enabled || !Enabled()) Flags |= gfx::DFCS_INACTIVE;
  gfx::DrawFrameControl(C->Handle(), CheckRect(Rect), gfx::DFC_BUTTON, Flags);
  C->Brush()->SetColor(Selection);
  if (Line.State == cbChecked) State.Include(odChecked);
  if (Line.State == cbGrayed) State.Include(odGrayed);
  if (!Line.Enabled) {
    State.Include(odDisabled);
    if (!Line.Selected) C->Font()->SetColor(gfx::clGrayText);
  }
  TCustomListBox::DrawItem(Index, ItemContentRect(Rect), State);
}

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomListBox::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const int Index = ItemAtPos({X, Y}, true);
  // Each press on the box toggles it, the second of a double click too.
  if (Index >= 0 && gfx::PtInRect(CheckRect(ItemRect(Index)), {X, Y})) ToggleByUser(Index);
}

void TCheckListBox::KeyPress(char16_t& Key) {
  if (Key != u' ') {
    TCustomListBox::KeyPress(Key);
    return;
  }
  TCustomControl::KeyPress(Key);
  if (Key != u' ') return;
  Key = 0;
  if (FItemIndex >= 0) ToggleByUser(FItemIndex);
}

void TCheckListBox::ToggleByUser(int Index) {
  if (!ItemEnabled(Index)) return;
  switch (State(Index)) {
    case cbUnchecked:
      SetState(Index, cbChecked);
      break;
    case cbChecked:
      SetState(Index, FAllowGrayed ? cbGrayed : cbUnchecked);
      break;
    case cbGrayed:
      SetState(Index, cbUnchecked);
      break;
  }
  ClickCheck();
}

void TCheckListBox::ClickCheck() {
  if (FOnClickCheck) FOnClickCheck(this);
}

}  // namespace ui
