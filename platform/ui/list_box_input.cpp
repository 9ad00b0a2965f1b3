// TCustomListBox and the user: a press selects the item under it (Shift and Ctrl shape
// a multiple selection) and a drag moves a single selection along; the arrows, page
// keys, Home and End move it, and a typed character moves to the next item starting
// with it. Each selection the user makes is told by SelectionMade (OnClick).

#include <algorithm>

#include "platform/rtl/strings.h"
#include "platform/ui/lists.h"
#include "platform/win/keys.h"

namespace ui {

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    if (!Focused() && CanFocus()) SetFocus();
    const int Index = ItemAtPos({X, Y}, true);
    if (Index >= 0) {
      const bool Changed = SelectByUser(Index, Shift, FMultiSelect && !FExtendedSelect);
      // Each press on an item tells the selection; the second press of a double
      // click only when it changed something.
      if (!Shift.Contains(ssDouble) || Changed) SelectionMade();
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y) {
  // Dragging with the button down moves a single selection along, scrolling at the
  // ends.
  if (!FMultiSelect && Shift.Contains(ssLeft) && MouseCapture() && Count() > 0) {
    int Index = -1;
    if (Y < 0)
      Index = std::max(0, std::min(FItemIndex, FTopIndex) - 1);
    else if (Y >= ClientHeight())
      Index = std::min(Count() - 1, std::max(FItemIndex, FTopIndex + VisibleCount() - 1) + 1);
    else
      Index = ItemAtPos({std::clamp(X, 0, std::max(0, ClientWidth() - 1)), Y}, true);
    if (Index >= 0 && SelectByUser(Index, TShiftState{}, false)) SelectionMade();
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomListBox::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0 || Count() == 0) return;
  const int Current = FItemIndex;
  const int Page = std::max(1, VisibleCount() - 1);
  int Target = -1;
  switch (Key) {
    case win::VK_UP:
    case win::VK_LEFT:
      Target = Current <= 0 ? 0 : Current - 1;
      break;
    case win::VK_DOWN:
    case win::VK_RIGHT:
      Target = Current < 0 ? 0 : std::min(Current + 1, Count() - 1);
      break;
    case win::VK_PRIOR:
      Target = std::max(0, Current - Page);
      break;
    case win::VK_NEXT:
      Target = Current < 0 ? std::min(Page, Count() - 1) : std::min(Count() - 1, Current + Page);
      break;
    case win::VK_HOME:
      Target = 0;
      break;
    case win::VK_END:
      Target = Count() - 1;
      break;
    case win::VK_SPACE:
      // A multiple selection without Shift and Ctrl toggles the item with the caret.
      if (FMultiSelect && !FExtendedSelect && Current >= 0) {
        if (SelectByUser(Current, TShiftState{}, true)) SelectionMade();
        Key = 0;
      }
      return;
    default:
      return;
  }
  Key = 0;
  if (FMultiSelect && !FExtendedSelect) {
    // Keys move the caret only; Space selects.
    FItemIndex = Target;
    MakeVisible(Target);
    Invalidate();
    return;
  }
  if (SelectByUser(Target, Shift - TShiftState{ssCtrl}, false)) SelectionMade();
}

int TCustomListBox::FindPrefix(char16_t Key, int From) const {
  const int N = Count();
  const String Wanted(1, Key);
  for (int Step = 0; Step < N; ++Step) {
    const int I = ((From % N) + N + Step) % N;
    const String Text = FItems->Strings(I);
    if (!Text.empty() && rtl::AnsiCompareText(Text.substr(0, 1), Wanted) == 0) return I;
  }
  return -1;
}

void TCustomListBox::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  // Type-ahead: a character moves to the next item starting with it.
  if (Key < u' ' || Count() == 0) return;
  const int Index = FindPrefix(Key, FItemIndex + 1);
  if (Index < 0) return;
  Key = 0;
  if (SelectByUser(Index, TShiftState{}, false)) SelectionMade();
}

}  // namespace ui
