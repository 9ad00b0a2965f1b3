// TCustomListBox: the items, the selection (single, or multiple with Shift and Ctrl), the
// view (item heights, the first item shown, the vertical scroll bar and the wheel) and
// painting with owner drawing. The user's mouse and keys are in list_box_input.cpp.

#include <algorithm>

#include "platform/gfx/text_engine.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/lists.h"
#include "platform/win/messages.h"
#include "platform/win/monitor.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"

namespace ui {

namespace {

// The 3 stands if the system call leaves lines alone, and a setting of 0 still scrolls by one
// line.
int WheelLines() {
  win::UINT lines = 3;
  win::SystemParametersInfo(win::SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return lines > 0 ? static_cast<int>(lines) : 1;
}

}  // namespace

TCustomListBox::TCustomListBox(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TCustomListBox::Construct() {
  TCustomControl::Construct();
  // The list box is handed to its item list as the client, through which it learns of inserted,
  // deleted, cleared and reordered items.
  FItems.reset(rtl::Create<TListStrings>(static_cast<TListStringsClient*>(this)));
  // The selection notice is the click: a press that only lands on the control is none.
  FControlStyle.Exclude(csClickEvents);
  // Without csSetCaption the caption does not follow the component's Name.
  FControlStyle.Exclude(csSetCaption);
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(gfx::clWindow);
}

void TCustomListBox::Destroy() {
  TCustomControl::Destroy();
  // The items go last, because the base class's teardown may still reach methods here that read
  // them.
  FItems.reset();
}

void TCustomListBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_VSCROLL:
      // An LParam of 0 means the window's own scroll bar; a separate scroll bar control puts its
      // handle there, and such messages go on to the base class.
      if (Message.LParam == 0) {
        WMVScroll(Message);
        return;
      }
      break;
    // The double click comes after the whole press, descendants' MouseDown included (a
    // check list box toggles first), and only over an item; the framework's comes before.
    case win::WM_LBUTTONDBLCLK:
      TCustomControl::Dispatch(Message);
      if (ItemAtPos(win::LParamToPoint(Message.LParam), true) >= 0) DblClick();
      return;
    case win::CM_FONTCHANGED:
      TCustomControl::Dispatch(Message);
      // A height of 0 marks an item as not measured, so HeightOf asks again with the new font.
      // This must come before ItemsRefresh, which already uses the heights.
      for (int i = 0; i < Count(); ++i) FItems->Item(i).Height = 0;
      ItemsRefresh();
      return;
    case win::CM_ENABLEDCHANGED:
      TCustomControl::Dispatch(Message);
      Invalidate();
      return;
    default:
      break;
  }
  TCustomControl::Dispatch(Message);
}

void TCustomListBox::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  TCustomControl::WindowFocusChanged(Focused, OtherWindow);
  // The focus rectangle is drawn on the FItemIndex item alone, so no other item needs repainting.
  InvalidateItem(FItemIndex);
}

// Claims the arrow keys and characters for the list, so that the arrows move within it rather than
// between controls.
LRESULT TCustomListBox::WantedKeys() { return win::DLGC_WANTARROWS | win::DLGC_WANTCHARS; }

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) detail::AddSingleBorder(Params, Ctl3D());
}

void TCustomListBox::CreateWnd() {
  TCustomControl::CreateWnd();
  // UpdateScrollBar does nothing without a window, so items added earlier reach the scroll bar
  // only now.
  UpdateScrollBar();
}

// --- Items.

void TCustomListBox::SetItems(rtl::TStrings* Value) { FItems->Assign(Value); }

void TCustomListBox::AddItem(const String& Item, TObject* AObject) { FItems->AddObject(Item, AObject); }

void TCustomListBox::Clear() { FItems->Clear(); }

// Keeps the caret and the anchor on the same items: with the caret at 2, an insertion at 2 moves
// it to 3. An index of -1 stays as it is.
void TCustomListBox::ItemInserted(int Index) {
  if (FItemIndex >= Index) ++FItemIndex;
  if (FAnchor >= Index) ++FAnchor;
}

// Deleting item 3 moves a caret at 5 to 4; deleting the caret's own item leaves no caret. The
// anchor follows the same rule.
void TCustomListBox::ItemDeleted(int Index) {
  if (FItemIndex == Index)
    FItemIndex = -1;
  else if (FItemIndex > Index)
    --FItemIndex;
  if (FAnchor == Index)
    FAnchor = -1;
  else if (FAnchor > Index)
    --FAnchor;
  // Only the removal of an item above the view shifts the top, so the same items stay in sight.
  if (FTopIndex > Index) --FTopIndex;
}

void TCustomListBox::ItemsCleared() {
  FItemIndex = -1;
  FAnchor = -1;
  FTopIndex = 0;
}

void TCustomListBox::ItemsReordered() {
  // In single selection the caret is found again by the Selected flag of the items in their new
  // order. In multiple selection it keeps its position, pulled back to the last item if the list
  // became shorter, or to -1 if it is empty.
  if (!FMultiSelect) {
    FItemIndex = -1;
    for (int i = 0; i < Count(); ++i)
      if (FItems->Item(i).Selected) {
        FItemIndex = i;
        break;
      }
  } else if (FItemIndex >= Count()) {
    FItemIndex = Count() - 1;
  }
  FAnchor = FItemIndex;
}

void TCustomListBox::Resize() {
  TCustomControl::Resize();
  // A new height changes how many items fit, and so the furthest top item and the scroll bar.
  ItemsRefresh();
}

void TCustomListBox::ItemsRefresh() {
  if (ComponentState().Contains(rtl::csDestroying)) return;
  // After items went away or the view grew, the old top could leave needless blank space below the
  // last item. The scroll bar is updated afterwards because it reports this value.
  FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
  UpdateScrollBar();
  Invalidate();
}

void TCustomListBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  // Turning sorting off leaves the items in their present order.
  if (Value) FItems->Sort();
}

// --- Selection.

void TCustomListBox::SetItemIndex(int Value) {
  // An index out of range means no item, not an error.
  if (Value < 0 || Value >= Count()) Value = -1;
  // In multiple selection the other items keep their state, and -1 drops only the caret and the
  // anchor.
  if (!FMultiSelect)
    for (int i = 0; i < Count(); ++i) FItems->Item(i).Selected = false;
  FItemIndex = Value;
  FAnchor = Value;
  if (Value >= 0) {
    FItems->Item(Value).Selected = true;
    MakeVisible(Value);
  }
  Invalidate();
}

bool TCustomListBox::Selected(int Index) const { return FItems->Item(Index).Selected; }

void TCustomListBox::SetSelected(int Index, bool Value) {
  TListStrings::TItem& line = FItems->Item(Index);
  // In single selection all changes go through SetItemIndex, which keeps the flag and the caret
  // together. Deselecting an item that is not the current one does nothing.
  if (!FMultiSelect) {
    if (Value)
      SetItemIndex(Index);
    else if (Index == FItemIndex)
      SetItemIndex(-1);
    return;
  }
  if (line.Selected == Value) return;
  line.Selected = Value;
  InvalidateItem(Index);
}

int TCustomListBox::SelCount() const {
  int result = 0;
  for (int i = 0; i < Count(); ++i)
    if (FItems->Item(i).Selected) ++result;
  return result;
}

void TCustomListBox::SelectAll() {
  if (!FMultiSelect) return;
  for (int i = 0; i < Count(); ++i) FItems->Item(i).Selected = true;
  Invalidate();
}

void TCustomListBox::ClearSelection() {
  if (!FMultiSelect) {
    SetItemIndex(-1);
    return;
  }
  // Only the flags are cleared in multiple selection; the caret and the anchor stay where they
  // are.
  for (int i = 0; i < Count(); ++i) FItems->Item(i).Selected = false;
  Invalidate();
}

void TCustomListBox::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  // Relies on FMultiSelect being false already: SetItemIndex then clears every flag and selects
  // the caret's item alone, or nothing when the caret is -1.
  if (!Value) SetItemIndex(FItemIndex);
}

// Applies a user's choice of an item and answers whether the caret or any selection flag changed.
// An index outside the list changes nothing.
bool TCustomListBox::SelectByUser(int Index, TShiftState Shift, bool Toggle) {
  if (Index < 0 || Index >= Count()) return false;
  if (!FMultiSelect) {
    if (Index == FItemIndex) return false;
    SetItemIndex(Index);
    return true;
  }
  // The flags as they were, compared at the end to tell a real change from a repeated choice.
  std::vector<bool> before(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) before[static_cast<size_t>(i)] = FItems->Item(i).Selected;
  const int oldCaret = FItemIndex;
  // The range runs from the anchor, which stays put so that the next Shift choice starts from it
  // again: with the anchor at 2, choosing 5 selects 2 to 5, and then choosing 1 selects 1 to 2.
  // Holding Ctrl as well keeps what was selected outside the range.
  if (FExtendedSelect && Shift.Contains(ssShift) && FAnchor >= 0) {
    const int from = std::min(FAnchor, Index);
    const int to = std::max(FAnchor, Index);
    for (int i = 0; i < Count(); ++i) {
      const bool inRange = i >= from && i <= to;
      if (inRange)
        FItems->Item(i).Selected = true;
      else if (!Shift.Contains(ssCtrl))
        FItems->Item(i).Selected = false;
    }
  } else if (Toggle || (FExtendedSelect && Shift.Contains(ssCtrl))) {
    FItems->Item(Index).Selected = !FItems->Item(Index).Selected;
    FAnchor = Index;
  } else if (FExtendedSelect) {
    for (int i = 0; i < Count(); ++i) FItems->Item(i).Selected = i == Index;
    FAnchor = Index;
  }
  // Set directly, because SetItemIndex would also move the anchor and select the item. With
  // FExtendedSelect off and no Toggle, no branch above ran and only the caret moves.
  FItemIndex = Index;
  MakeVisible(Index);
  Invalidate();
  if (oldCaret != FItemIndex) return true;
  for (int i = 0; i < Count(); ++i)
    if (before[static_cast<size_t>(i)] != FItems->Item(i).Selected) return true;
  return false;
}

// --- The view.

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  // Measured heights belong to the old style; 0 makes HeightOf measure afresh.
  for (int i = 0; i < Count(); ++i) FItems->Item(i).Height = 0;
  ItemsRefresh();
}

int TCustomListBox::ItemHeight() const {
  if (FStyle != lbStandard) return FItemHeight;
  const int height = gfx::CurrentTextEngine().Metrics(Font()->Description()).tmHeight;
  // At least 1, because VisibleCount and MaxTopIndex divide by this height.
  return height > 0 ? height : 1;
}

void TCustomListBox::SetItemHeight(int Value) {
  // Values of 0 or less are ignored, which keeps the divisions by the item height valid.
  if (Value <= 0 || FItemHeight == Value) return;
  FItemHeight = Value;
  // The standard style takes its height from the font, so there the new value is only stored.
  if (FStyle != lbStandard) ItemsRefresh();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
  if (FOnMeasureItem) FOnMeasureItem(this, Index, Height);
}

// Items of variable height are measured when first needed, starting from FItemHeight as the
// proposal, and the answer is kept in the item until something resets it to 0.
int TCustomListBox::HeightOf(int Index) {
  if (FStyle != lbOwnerDrawVariable) return ItemHeight();
  TListStrings::TItem& line = FItems->Item(Index);
  if (line.Height <= 0) {
    int height = FItemHeight;
    MeasureItem(Index, height);
    // An item of no height could never be reached by the mouse or the keys.
    line.Height = std::max(height, 1);
  }
  return line.Height;
}

// Counts whole items only, but at least 1 so that paging always moves: a client height of 100 with
// items of 16 gives 6. With variable heights the count depends on the present top item.
int TCustomListBox::VisibleCount() {
  const int client = ClientHeight();
  if (FStyle != lbOwnerDrawVariable) return std::max(1, client / ItemHeight());
  int result = 0;
  int y = 0;
  for (int i = FTopIndex; i < Count(); ++i) {
    y += HeightOf(i);
    if (y > client) break;
    ++result;
  }
  return std::max(1, result);
}

// The largest top index that still fills the view. With 20 items of which 6 fit, it is 14.
int TCustomListBox::MaxTopIndex() {
  const int client = ClientHeight();
  if (FStyle != lbOwnerDrawVariable) return std::max(0, Count() - std::max(1, client / ItemHeight()));
  int y = 0;
  int top = Count();
  while (top > 0) {
    y += HeightOf(top - 1);
    // Walks up from the end until an item no longer fits: heights 30, 40 and 50 in a client height
    // of 100 give 1, as 50 and 40 fit but 30 more do not. The second condition lets the last item
    // be the top even when it is taller than the view.
    if (y > client && top < Count()) break;
    --top;
  }
  return std::max(0, top);
}

void TCustomListBox::SetTopIndex(int Value) {
  // Callers rely on this clamp and may pass values before the start or past the end.
  Value = std::clamp(Value, 0, MaxTopIndex());
  if (Value == FTopIndex) return;
  FTopIndex = Value;
  UpdateScrollBar();
  Invalidate();
}

// Scrolls no further than needed: an item above the view becomes the first one shown, an item
// below it the last.
void TCustomListBox::MakeVisible(int Index) {
  if (Index < 0 || Index >= Count()) return;
  if (Index < FTopIndex) {
    SetTopIndex(Index);
    return;
  }
  if (Index < FTopIndex + VisibleCount()) return;
  if (FStyle != lbOwnerDrawVariable) {
    // With six items visible from 0, showing item 9 sets the top to 4, so items 4 to 9 are in
    // view.
    SetTopIndex(Index - VisibleCount() + 1);
    return;
  }
  // The first item from which Index still fits in whole.
  const int client = ClientHeight();
  int top = Index;
  int y = HeightOf(Index);
  while (top > 0 && y + HeightOf(top - 1) <= client) y += HeightOf(--top);
  SetTopIndex(top);
}

void TCustomListBox::UpdateScrollBar() {
  // Before the window exists there is no bar to set, and asking for Handle here would create the
  // window too early.
  if (!HandleAllocated() || FUpdatingScrollBar) return;
  // Showing or hiding the bar resizes the client area, which comes back here.
  FUpdatingScrollBar = true;
  win::SCROLLINFO info;
  info.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS;
  info.nMin = 0;
  info.nMax = std::max(0, Count() - 1);
  // The page is sized so that the thumb's last position, nMax - nPage + 1, equals MaxTopIndex: 20
  // items with a largest top of 14 give nMax 19, nPage 6 and a last position of 14. When every
  // item fits, the page covers the whole range and no scrolling is left.
  info.nPage = static_cast<win::UINT>(std::max(1, Count() - MaxTopIndex()));
  info.nPos = FTopIndex;
  win::SetScrollInfo(Handle(), win::SB_VERT, info, true);
  FUpdatingScrollBar = false;
}

void TCustomListBox::WMVScroll(TMessage& Message) {
  Message.Result = 0;
  switch (win::LOWORD(Message.WParam)) {
    case win::SB_LINEUP:
      SetTopIndex(FTopIndex - 1);
      break;
    case win::SB_LINEDOWN:
      SetTopIndex(FTopIndex + 1);
      break;
    case win::SB_PAGEUP:
      SetTopIndex(FTopIndex - VisibleCount());
      break;
    case win::SB_PAGEDOWN:
      SetTopIndex(FTopIndex + VisibleCount());
      break;
    case win::SB_THUMBTRACK:
    case win::SB_THUMBPOSITION: {
      // The position is read from the bar because the message itself carries only 16 bits of it.
      win::SCROLLINFO info;
      info.fMask = win::SIF_TRACKPOS;
      if (win::GetScrollInfo(Handle(), win::SB_VERT, info)) SetTopIndex(info.nTrackPos);
      break;
    }
    case win::SB_TOP:
      SetTopIndex(0);
      break;
    case win::SB_BOTTOM:
      // Past the end on purpose; SetTopIndex brings it back to MaxTopIndex.
      SetTopIndex(Count());
      break;
    default:
      break;
  }
}

bool TCustomListBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // The base class has the first say. After that the wheel counts as handled even when the list is
  // already at its end.
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  SetTopIndex(FTopIndex + WheelLines());
  return true;
}

bool TCustomListBox::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  SetTopIndex(FTopIndex - WheelLines());
  return true;
}

TRect TCustomListBox::ItemRect(int Index) {
  // Index may equal Count(), which gives the place just after the last item; anything further
  // gives an empty rectangle.
  if (Index < 0 || Index > Count()) return TRect{};
  const int width = ClientWidth();
  int y = 0;
  if (FStyle != lbOwnerDrawVariable) {
    // Items above the view get negative positions: with the top at 3 and a height of 16, item 1
    // lies from -32 to -16.
    y = (Index - FTopIndex) * ItemHeight();
  } else if (Index >= FTopIndex) {
    for (int i = FTopIndex; i < Index; ++i) y += HeightOf(i);
  } else {
    for (int i = Index; i < FTopIndex; ++i) y -= HeightOf(i);
  }
  const int height = Index < Count() ? HeightOf(Index) : ItemHeight();
  return gfx::Rect(0, y, width, y + height);
}

// Answers -1 for a point beside or above the items. Below the last item the answer is -1 when
// Existing is true, else Count(), the position after the last item.
int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) {
  const TRect client = ClientRect();
  if (Pos.X < 0 || Pos.X >= client.Right || Pos.Y < 0) return -1;
  int y = 0;
  for (int i = FTopIndex; i < Count() && y < client.Bottom; ++i) {
    const int height = HeightOf(i);
    if (Pos.Y < y + height) return i;
    y += height;
  }
  return Existing ? -1 : Count();
}

void TCustomListBox::InvalidateItem(int Index) {
  if (!HandleAllocated() || Index < 0 || Index >= Count()) return;
  const TRect r = ItemRect(Index);
  win::InvalidateRect(Handle(), &r, true);
}

// --- Painting.

void TCustomListBox::Paint() {
  gfx::TCanvas* c = Canvas();
  c->SetFont(Font());
  c->Brush()->SetColor(Color());
  const TRect client = ClientRect();
  // Clears the whole client area, so the space below the last item is covered too.
  c->FillRect(client);
  const bool hasFocus = Focused();
  int y = 0;
  // Goes on while an item's top edge is in view, so the last one drawn may be cut off.
  for (int i = FTopIndex; i < Count() && y < client.Bottom; ++i) {
    const int height = HeightOf(i);
    const TRect r = gfx::Rect(0, y, client.Right, y + height);
    y += height;
    TOwnerDrawState state;
    const TListStrings::TItem& line = FItems->Item(i);
    if (line.Selected) state.Include(odSelected);
    if (hasFocus && i == FItemIndex) state.Include(odFocused);
    if (!Enabled()) state.Include(odDisabled);
    // Set again for each item, since the colours of the item before, or a draw handler, may have
    // changed the canvas font.
    c->SetFont(Font());
    if (line.Selected) {
      c->Brush()->SetColor(gfx::clHighlight);
      c->Font()->SetColor(gfx::clHighlightText);
    } else {
      c->Brush()->SetColor(Color());
    }
    // Comes after the selection colours, so a selected item in a disabled list has grey text on
    // the highlight.
    if (!Enabled()) c->Font()->SetColor(gfx::clGrayText);
    DrawItem(i, r, state);
    // Drawn after the item, which would otherwise paint over it.
    if (state.Contains(odFocused)) c->DrawFocusRect(ItemContentRect(r));
  }
}

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  // The standard style ignores a draw handler, and an owner-drawn style without one falls back to
  // plain text.
  if (FStyle != lbStandard && FOnDrawItem) {
    FOnDrawItem(this, Index, Rect, State);
    return;
  }
  gfx::TCanvas* c = Canvas();
  // Uses the brush Paint has just set, the highlight colour for a selected item and the list's
  // colour otherwise.
  c->FillRect(Rect);
  c->TextRect(Rect, Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

}  // namespace ui
