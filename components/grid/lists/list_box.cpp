/*
 * Builds a list box on top of a one-column grid in which each row is an item. Rows come from the
 * string list or, in virtual mode, from a count set by the caller, and UpdateRowCount brings the
 * grid in line after either changes. The grid must keep at least one row, so FRowSeleced records
 * whether the current row really counts as selected, and Count tells an empty list from one with
 * an item. Painting, display text, keys and mouse events are offered to an item's own object when
 * SpecialItem finds one.
 */
#include "components/grid/lists/list_box.h"

#include <algorithm>

#include "components/base/text_drawing.h"
#include "components/tools/painting/cell_drawing.h"
#include "components/tools/painting/cell_text.h"
#include "platform/gfx/style.h"
#include "platform/gfx/text.h"
#include "platform/win/keys.h"
#include "platform/win/paint.h"

namespace vd {

// --- Special items.

void TCustomListboxItemVd::GetDisplayText(TCustomListboxVd* Sender, rtl::Integer ItemIndex, rtl::String& Text) {
  // Asks for the raw text, not GetItemDisplayText, which would call back into this method without
  // end.
  Text.clear();
  Sender->GetItemText(ItemIndex, Text);
}

void TCustomListboxItemVd::DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                                    TGridDrawState State) {
  // Goes to the default painter for the same reason: the list's DrawItem would dispatch straight
  // back here.
  Sender->DefaultDrawItem(ItemIndex, ARect, State);
}

// --- The list box.

void TCustomListboxVd::Construct() {
  TCustomGridVd::Construct();
  SetOptions({goDrawFocusSelectedVd});
  FItems.reset(rtl::Create<rtl::TStringList>());
  // Hooked up before any string can be added, so each change to the list reaches ItemsChanged.
  FItems->SetOnChange(rtl::TNotifyEvent(this, &TCustomListboxVd::ItemsChanged));
  SetFixedColCount(0);
  SetColCount(1);
  SetFixedRowCount(0);
  SetRowCount(1);
  FVirtualRowCount = 0;
  HorzScrollBar()->SetVisible(false);
  SetSizeGripAlwaysShow(true);
  FRowSeleced = false;
  FItemAlignment = rtl::taLeftJustify;
}

void TCustomListboxVd::Destroy() {
  FItems.reset();
  TCustomGridVd::Destroy();
}

rtl::Integer TCustomListboxVd::Count() { return FVirtualItems ? FVirtualRowCount : StringCount(); }

void TCustomListboxVd::SetCount(rtl::Integer Value) {
  // The test precedes the assignment, so a refused call leaves the stored count as it was.
  if (!FVirtualItems) throw rtl::Exception(u"Can't assign Count when list is not virtual");
  FVirtualRowCount = Value;
  UpdateRowCount();
}

// Leaving virtual mode keeps FVirtualRowCount: with a count of 50 and 3 strings, switching off
// gives 3 rows and switching on again gives 50.
void TCustomListboxVd::SetVirtualItems(bool Value) {
  if (FVirtualItems == Value) return;
  FVirtualItems = Value;
  UpdateRowCount();
}

void TCustomListboxVd::SetItemHeight(rtl::Integer Value) {
  if (FItemHeight == Value) return;
  FItemHeight = Value;
  SetDefaultRowHeight(Value);
  // Brings existing rows to the new default height as well.
  UpdateRowCount();
}

void TCustomListboxVd::SetItemIndex(rtl::Integer Value) {
  // The flag is tested too because the grid can already stand on row 0 with nothing selected;
  // choosing item 0 must then still take effect.
  if (Value >= 0 && (Value != Row() || !FRowSeleced)) {
    // An index past the items would leave a current item that is not there: an empty list
    // still paints one row, and accepting it would read a string that does not exist.
    if (Value >= Count()) return;
    SetRow(Value);
    FRowSeleced = true;
    InvalidateIndex(Value);
  } else if (Value == -1 && FRowSeleced) {
    SetRow(0);
    // Cleared after SetRow, since a move that passes through FocusCell sets the flag.
    FRowSeleced = false;
  }
}

void TCustomListboxVd::FocusCell(rtl::Integer ACol, rtl::Integer ARow, bool MoveAnchor) {
  TCustomGridVd::FocusCell(ACol, ARow, MoveAnchor);
  FRowSeleced = true;
}

void TCustomListboxVd::UpdateRowCount() {
  rtl::Integer n = FVirtualItems ? FVirtualRowCount : StringCount();
  // An empty list still gets one grid row; DrawCell paints it blank.
  if (n <= 0) n = 1;
  SetRowCount(n);
  // Levels every row to the default height, undoing individual sizes, and skips rows that already
  // match.
  const rtl::Integer h = DefaultRowHeight();
  for (rtl::Integer i = 0; i < n; ++i)
    if (RowHeights(i) != h) SetRowHeights(i, h);
}

void TCustomListboxVd::ItemsChanged(rtl::TObject*) {
  // In virtual mode the strings do not determine the row count, so a change only repaints.
  if (!FVirtualItems) UpdateRowCount();
  Invalidate();
}

rtl::TStrings* TCustomListboxVd::GetItems() { return FItems.get(); }

// Copies into the owned list instead of replacing the object, so the change handler set in
// Construct stays attached.
void TCustomListboxVd::SetItems(rtl::TStrings* Value) { FItems->Assign(Value); }

// Returns null for a row beyond the strings, an absent object or an object of another class;
// callers then use the default behaviour.
TCustomListboxItemVd* TCustomListboxVd::SpecialItem(rtl::Integer Index) {
  if (!FUseItemObjects || Index < 0 || Index >= StringCount()) return nullptr;
  return dynamic_cast<TCustomListboxItemVd*>(GetItems()->Objects(Index));
}

void TCustomListboxVd::GetItemDisplayText(rtl::Integer Index, rtl::String& Text) {
  if (TCustomListboxItemVd* item = SpecialItem(Index))
    item->GetDisplayText(this, Index, Text);
  else
    GetItemText(Index, Text);
}

// A virtual list may count more rows than it has strings; those rows have no text.
void TCustomListboxVd::GetItemText(rtl::Integer Index, rtl::String& Text) {
  rtl::TStrings* items = GetItems();
  Text = Index >= 0 && Index < items->Count() ? items->Strings(Index) : rtl::String();
}

void TCustomListboxVd::DrawItem(rtl::Integer Index, const gfx::TRect& ARect, TGridDrawState State) {
  if (TCustomListboxItemVd* item = SpecialItem(Index))
    item->DrawItem(this, Index, ARect, State);
  else
    DefaultDrawItem(Index, ARect, State);
}

void TCustomListboxVd::DrawCell(rtl::Integer, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) {
  // The grid has one row even now, so it is filled without asking for an item that does not exist.
  if (Count() == 0) {
    Canvas()->FillRect(ARect);
    return;
  }
  if (!FRowSeleced) {
    // The grid always has a current row; dropping these states keeps it from looking selected when
    // no item is.
    State -= TGridDrawState{gdSelected, gdFocused, gdCurrent};
  }
  DrawItem(ARow, ARect, State);
}

// Highlight colours are used only for the classic style. In other styles the background stays
// normal and DrawThemedSelection marks the selection.
void TCustomListboxVd::SetItemColors(bool Highlighted, bool Classic) {
  gfx::TCanvas* c = Canvas();
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  c->Font()->Assign(Font());
  c->Brush()->SetStyle(gfx::bsSolid);
  if (Classic && Highlighted) {
    c->Font()->SetColor(style->GetSystemColor(gfx::clHighlightText));
    c->Brush()->SetColor(style->GetSystemColor(gfx::clHighlight));
  } else {
    c->Font()->SetColor(style->GetSystemColor(Font()->Color()));
    c->Brush()->SetColor(style->GetSystemColor(Color()));
  }
}

void TCustomListboxVd::WriteItemText(const gfx::TRect& ARect, const rtl::String& Text) {
  gfx::TCanvas* c = Canvas();
  // A clear brush lets the text go over the background or themed selection already painted; the
  // solid brush is put back for later fills.
  c->Brush()->SetStyle(gfx::bsClear);
  WriteCellTextVd(c, ARect, false, 2, 0, Text, FItemAlignment, ui::tlTop, false, false, 0, 0,
                  UseRightToLeftAlignment(), true);
  c->Brush()->SetStyle(gfx::bsSolid);
}

// Paints in layers: background, themed selection, image if there is an image list, then text. A
// different order would cover the earlier parts.
void TCustomListboxVd::DefaultDrawItem(rtl::Integer Index, const gfx::TRect& ARect, TGridDrawState State) {
  gfx::TCanvas* c = Canvas();
  const bool classic = SelectionDrawParams()->GetActualSelectionStyle() == gsdsClassicVd;
  if (FImageList == nullptr) {
    rtl::String text;
    GetItemDisplayText(Index, text);
    SetItemColors(Index == ItemIndex() || State.Contains(gdSelected), classic);
    c->FillRect(ARect);
    if (!classic) DrawThemedSelection(0, Index, State, ARect);
    WriteItemText(ARect, text);
    return;
  }
  gfx::TRect rect = ARect;
  // May adjust rect for a mirrored canvas; the result is kept so that ReflectCanvas undoes it at
  // the end, and an early return in between would skip that.
  const bool restored = RestoreCanvasOrientationForRect(rect);
  SetItemColors(State.Contains(gdSelected), classic);
  // Four pixels are added to the image width. With 16-pixel images and a row from 0 to 100, the
  // text spans 20 to 100, or 0 to 80 when right-to-left puts the image at 80 to 100.
  const int iw = FImageList->Width() + 4;
  const bool rtl = UseRightToLeftAlignment();
  gfx::TRect imageRect{0, rect.Top, iw, rect.Bottom};
  gfx::TRect textRect{rect.Left + iw, rect.Top, rect.Right, rect.Bottom};
  if (rtl) {
    imageRect = {rect.Right - iw, rect.Top, rect.Right, rect.Bottom};
    textRect = {rect.Left, rect.Top, rect.Right - iw, rect.Bottom};
  }
  // Without a handler, the item's own index picks the image.
  int imageIndex = Index;
  if (FOnGetImageIndex) FOnGetImageIndex(Owner(), Index, imageIndex);
  c->FillRect(imageRect);
  c->FillRect(textRect);
  if (!classic && State.Contains(gdSelected)) DrawThemedSelection(0, Index, State, textRect);
  DrawCenteredImageVd(c, imageRect, FImageList, imageIndex, State.Contains(gdSelected));
  rtl::String text;
  GetItemDisplayText(Index, text);
  // Virtual rows beyond the stored strings show only their image.
  if (Index < StringCount()) WriteItemText(textRect, text);
  if (restored) ReflectCanvas();
}

// Measured on the shared screen canvas while there is no window, so sizing a list does
// not make one.
rtl::Integer TCustomListboxVd::GetTextHeight() {
  Canvas()->Font()->Assign(Font());
  gfx::TTextMetric tm;
  GetTextMetricsVd(Canvas(), tm);
  return tm.tmHeight + tm.tmExternalLeading + tm.tmInternalLeading;
}

rtl::Integer TCustomListboxVd::ItemAtPos(const gfx::TPoint& Pos, bool) { return MouseCoord(Pos.X, Pos.Y).Y; }

gfx::TRect TCustomListboxVd::ItemRect(rtl::Integer Index) { return CellRect(0, Index); }

void TCustomListboxVd::InvalidateIndex(rtl::Integer AItemIndex) {
  if (AItemIndex < 0 || !HandleAllocated()) return;
  const gfx::TRect r = ItemRect(AItemIndex);
  win::InvalidateRect(Handle(), &r, false);
}

// Maps a point outside the client area to a visible row: above gives the top row, and below gives
// the row at the last client line, so Y 130 in a height of 100 is looked up at 99.
rtl::Integer TCustomListboxVd::StrictIndexToClient(int X, int Y) {
  if (X < 0 || X >= ClientWidth()) X = 0;
  if (Y < 0) return GetTopIndex();
  if (Y >= ClientHeight()) return MouseCoord(X, ClientHeight() - 1).Y;
  return MouseCoord(X, Y).Y;
}

void TCustomListboxVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  if (Key == win::VK_DOWN && !Shift.Contains(ui::ssShift) && !Shift.Contains(ui::ssCtrl) &&
      !Shift.Contains(ui::ssAlt) && !FRowSeleced) {
    // An empty list has no first item to select; its one row is only painted.
    if (Count() > 0) SetItemIndex(0);
    // Consumes the key, so the grid does not also move down from the row just selected.
    Key = 0;
    return;
  }
  TCustomGridVd::KeyDown(Key, Shift);
}

void TCustomListboxVd::KeyPress(char16_t& Key) {
  if (ItemIndex() >= 0)
    if (TCustomListboxItemVd* item = SpecialItem(ItemIndex())) {
      bool isCloseListbox = false;
      item->KeyPress(this, ItemIndex(), isCloseListbox, ui::KeyboardStateToShiftState(), Key);
    }
  // The grid handles the key after the item has, whatever the item did.
  TCustomGridVd::KeyPress(Key);
}

void TCustomListboxVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  TCustomGridVd::MouseDown(Button, Shift, X, Y);
  const rtl::Integer index = ItemAtPos({X, Y}, true);
  if (TCustomListboxItemVd* item = SpecialItem(index)) item->MouseDown(this, index, Button, Shift, X, Y);
}

void TCustomListboxVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  TCustomGridVd::MouseMove(Shift, X, Y);
  const rtl::Integer index = ItemAtPos({X, Y}, true);
  if (TCustomListboxItemVd* item = SpecialItem(index)) item->MouseMove(this, index, Shift, X, Y);
}

void TCustomListboxVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // A button released outside the rows finds no item directly, so the nearest row by
  // StrictIndexToClient is used. The item is told before the grid's own handling, the reverse of
  // MouseDown.
  rtl::Integer index = ItemAtPos({X, Y}, true);
  if (index < 0) index = StrictIndexToClient(X, Y);
  if (TCustomListboxItemVd* item = SpecialItem(index)) item->MouseUp(this, index, Button, Shift, X, Y);
  TCustomGridVd::MouseUp(Button, Shift, X, Y);
}

void TCustomListboxVd::Resize() {
  TCustomGridVd::Resize();
  FitColumn();
}

// A window made after the last resize has its own client width: the column follows it.
void TCustomListboxVd::CreateWnd() {
  TCustomGridVd::CreateWnd();
  FitColumn();
}

// Keeps the single column as wide as the list. Without a window there is no client width to ask
// for, so the control's width less one pixel stands in until CreateWnd fits it again.
void TCustomListboxVd::FitColumn() { SetColWidths(0, HandleAllocated() ? GridClientWidth() : Width() - 1); }

}  // namespace vd
