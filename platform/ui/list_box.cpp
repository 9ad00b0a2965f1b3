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

int WheelLines() {
  win::UINT Lines = 3;
  win::SystemParametersInfo(win::SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
  return Lines > 0 ? static_cast<int>(Lines) : 1;
}

}  // namespace

TCustomListBox::TCustomListBox(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TCustomListBox::Construct() {
  TCustomControl::Construct();
  FItems.reset(rtl::Create<TListStrings>(static_cast<TListStringsClient*>(this)));
  // The selection notice is the click: a press that only lands on the control is none.
  FControlStyle.Exclude(csClickEvents);
  FControlStyle.Exclude(csSetCaption);
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(gfx::clWindow);
}

void TCustomListBox::Destroy() {
  TCustomControl::Destroy();
  FItems.reset();
}

void TCustomListBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_VSCROLL:
      if (Message.LParam == 0) {
        WMVScroll(Message);
        return;
      }
      break;
    case win::WM_LBUTTONDBLCLK: {
      TCustomControl::Dispatch(Message);
      if (ItemAtPos(win::LParamToPoint(Message.LParam), true) >= 0) DblClick();
      return;
    }
    case win::WM_SIZE:
      TCustomControl::Dispatch(Message);
      ItemsRefresh();
      return;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
      TCustomControl::Dispatch(Message);
      InvalidateItem(FItemIndex);
      return;
    case win::CM_FONTCHANGED:
      TCustomControl::Dispatch(Message);
      for (int I = 0; I < Count(); ++I) FItems->Item(I).Height = 0;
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

LRESULT TCustomListBox::WantedKeys() { return win::DLGC_WANTARROWS | win::DLGC_WANTCHARS; }

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) detail::AddSingleBorder(Params, Ctl3D());
}

void TCustomListBox::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollBar();
}

// --- Items.

void TCustomListBox::SetItems(rtl::TStrings* Value) { FItems->Assign(Value); }

void TCustomListBox::AddItem(const String& Item, TObject* AObject) { FItems->AddObject(Item, AObject); }

void TCustomListBox::Clear() { FItems->Clear(); }

void TCustomListBox::ItemInserted(int Index) {
  if (FItemIndex >= Index) ++FItemIndex;
  if (FAnchor >= Index) ++FAnchor;
}

void TCustomListBox::ItemDeleted(int Index) {
  if (FItemIndex == Index)
    FItemIndex = -1;
  else if (FItemIndex > Index)
    --FItemIndex;
  if (FAnchor == Index)
    FAnchor = -1;
  else if (FAnchor > Index)
    --FAnchor;
  if (FTopIndex > Index) --FTopIndex;
}

void TCustomListBox::ItemsCleared() {
  FItemIndex = -1;
  FAnchor = -1;
  FTopIndex = 0;
}

void TCustomListBox::ItemsReordered() {
  if (!FMultiSelect) {
    FItemIndex = -1;
    for (int I = 0; I < Count(); ++I)
      if (FItems->Item(I).Selected) {
        FItemIndex = I;
        break;
      }
  } else if (FItemIndex >= Count()) {
    FItemIndex = Count() - 1;
  }
  FAnchor = FItemIndex;
}

void TCustomListBox::ItemsRefresh() {
  if (ComponentState().Contains(rtl::csDestroying)) return;
  FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
  UpdateScrollBar();
  Invalidate();
}

void TCustomListBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  if (Value) FItems->Sort();
}

// --- Selection.

void TCustomListBox::SetItemIndex(int Value) {
  if (Value < 0 || Value >= Count()) Value = -1;
  if (!FMultiSelect)
    for (int I = 0; I < Count(); ++I) FItems->Item(I).Selected = false;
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
  TListStrings::TItem& Line = FItems->Item(Index);
  if (!FMultiSelect) {
    if (Value)
      SetItemIndex(Index);
    else if (Index == FItemIndex)
      SetItemIndex(-1);
    return;
  }
  if (Line.Selected == Value) return;
  Line.Selected = Value;
  InvalidateItem(Index);
}

int TCustomListBox::SelCount() const {
  int Result = 0;
  for (int I = 0; I < Count(); ++I)
    if (FItems->Item(I).Selected) ++Result;
  return Result;
}

void TCustomListBox::SelectAll() {
  if (!FMultiSelect) return;
  for (int I = 0; I < Count(); ++I) FItems->Item(I).Selected = true;
  Invalidate();
}

void TCustomListBox::ClearSelection() {
  if (!FMultiSelect) {
    SetItemIndex(-1);
    return;
  }
  for (int I = 0; I < Count(); ++I) FItems->Item(I).Selected = false;
  Invalidate();
}

void TCustomListBox::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  if (!Value) SetItemIndex(FItemIndex);
}

bool TCustomListBox::SelectByUser(int Index, TShiftState Shift, bool Toggle) {
  if (Index < 0 || Index >= Count()) return false;
  if (!FMultiSelect) {
    if (Index == FItemIndex) return false;
    SetItemIndex(Index);
    return true;
  }
  std::vector<bool> Before(static_cast<size_t>(Count()));
  for (int I = 0; I < Count(); ++I) Before[static_cast<size_t>(I)] = FItems->Item(I).Selected;
  const int OldCaret = FItemIndex;
  if (FExtendedSelect && Shift.Contains(ssShift) && FAnchor >= 0) {
    const int From = std::min(FAnchor, Index);
    const int To = std::max(FAnchor, Index);
    for (int I = 0; I < Count(); ++I) {
      const bool InRange = I >= From && I <= To;
      if (InRange)
        FItems->Item(I).Selected = true;
      else if (!Shift.Contains(ssCtrl))
        FItems->Item(I).Selected = false;
    }
  } else if (Toggle || (FExtendedSelect && Shift.Contains(ssCtrl))) {
    FItems->Item(Index).Selected = !FItems->Item(Index).Selected;
    FAnchor = Index;
  } else if (FExtendedSelect) {
    for (int I = 0; I < Count(); ++I) FItems->Item(I).Selected = I == Index;
    FAnchor = Index;
  }
  FItemIndex = Index;
  MakeVisible(Index);
  Invalidate();
  if (OldCaret != FItemIndex) return true;
  for (int I = 0; I < Count(); ++I)
    if (Before[static_cast<size_t>(I)] != FItems->Item(I).Selected) return true;
  return false;
}

// --- The view.

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  for (int I = 0; I < Count(); ++I) FItems->Item(I).Height = 0;
  ItemsRefresh();
}

int TCustomListBox::ItemHeight() const {
  if (FStyle != lbStandard) return FItemHeight;
  const int Height = gfx::CurrentTextEngine().Metrics(Font()->Description()).tmHeight;
  return Height > 0 ? Height : 1;
}

void TCustomListBox::SetItemHeight(int Value) {
  if (Value <= 0 || FItemHeight == Value) return;
  FItemHeight = Value;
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

int TCustomListBox::HeightOf(int Index) {
  if (FStyle != lbOwnerDrawVariable) return ItemHeight();
  TListStrings::TItem& Line = FItems->Item(Index);
  if (Line.Height <= 0) {
    int Height = FItemHeight;
    MeasureItem(Index, Height);
    // An item of no height could never be reached by the mouse or the keys.
    Line.Height = std::max(Height, 1);
  }
  return Line.Height;
}

int TCustomListBox::VisibleCount() {
  const int Client = ClientHeight();
  if (FStyle != lbOwnerDrawVariable) return std::max(1, Client / ItemHeight());
  int Result = 0;
  int Y = 0;
  for (int I = FTopIndex; I < Count(); ++I) {
    Y += HeightOf(I);
    if (Y > Client) break;
    ++Result;
  }
  return std::max(1, Result);
}

int TCustomListBox::MaxTopIndex() {
  const int Client = ClientHeight();
  if (FStyle != lbOwnerDrawVariable) return std::max(0, Count() - std::max(1, Client / ItemHeight()));
  int Y = 0;
  int Top = Count();
  while (Top > 0) {
    Y += HeightOf(Top - 1);
    if (Y > Client && Top < Count()) break;
    --Top;
  }
  return std::max(0, Top);
}

void TCustomListBox::SetTopIndex(int Value) {
  Value = std::clamp(Value, 0, MaxTopIndex());
  if (Value == FTopIndex) return;
  FTopIndex = Value;
  UpdateScrollBar();
  Invalidate();
}

void TCustomListBox::MakeVisible(int Index) {
  if (Index < 0 || Index >= Count()) return;
  if (Index < FTopIndex) {
    SetTopIndex(Index);
    return;
  }
  if (Index < FTopIndex + VisibleCount()) return;
  if (FStyle != lbOwnerDrawVariable) {
    SetTopIndex(Index - VisibleCount() + 1);
    return;
  }
  // The first item from which Index still fits in whole.
  const int Client = ClientHeight();
  int Top = Index;
  int Y = HeightOf(Index);
  while (Top > 0 && Y + HeightOf(Top - 1) <= Client) Y += HeightOf(--Top);
  SetTopIndex(Top);
}

void TCustomListBox::UpdateScrollBar() {
  if (!HandleAllocated() || FUpdatingScrollBar) return;
  // Showing or hiding the bar resizes the client area, which comes back here.
  FUpdatingScrollBar = true;
  win::SCROLLINFO Info;
  Info.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS;
  Info.nMin = 0;
  Info.nMax = std::max(0, Count() - 1);
  Info.nPage = static_cast<win::UINT>(std::max(1, Count() - MaxTopIndex()));
  Info.nPos = FTopIndex;
  win::SetScrollInfo(Handle(), win::SB_VERT, Info, true);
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
      win::SCROLLINFO Info;
      Info.fMask = win::SIF_TRACKPOS;
      if (win::GetScrollInfo(Handle(), win::SB_VERT, Info)) SetTopIndex(Info.nTrackPos);
      break;
    }
    case win::SB_TOP:
      SetTopIndex(0);
      break;
    case win::SB_BOTTOM:
      SetTopIndex(Count());
      break;
    default:
      break;
  }
}

bool TCustomListBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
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
  if (Index < 0 || Index > Count()) return TRect{};
  const int Width = ClientWidth();
  int Y = 0;
  if (FStyle != lbOwnerDrawVariable) {
    Y = (Index - FTopIndex) * ItemHeight();
  } else if (Index >= FTopIndex) {
    for (int I = FTopIndex; I < Index; ++I) Y += HeightOf(I);
  } else {
    for (int I = Index; I < FTopIndex; ++I) Y -= HeightOf(I);
  }
  const int Height = Index < Count() ? HeightOf(Index) : ItemHeight();
  return gfx::Rect(0, Y, Width, Y + Height);
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) {
  const TRect Client = ClientRect();
  if (Pos.X < 0 || Pos.X >= Client.Right || Pos.Y < 0) return -1;
  int Y = 0;
  for (int I = FTopIndex; I < Count() && Y < Client.Bottom; ++I) {
    const int Height = HeightOf(I);
    if (Pos.Y < Y + Height) return I;
    Y += Height;
  }
  return Existing ? -1 : Count();
}

void TCustomListBox::InvalidateItem(int Index) {
  if (!HandleAllocated() || Index < 0 || Index >= Count()) return;
  const TRect R = ItemRect(Index);
  win::InvalidateRect(Handle(), &R, true);
}

// --- Painting.

void TCustomListBox::Paint() {
  gfx::TCanvas* C = Canvas();
  C->SetFont(Font());
  C->Brush()->SetColor(Color());
  const TRect Client = ClientRect();
  C->FillRect(Client);
  const bool HasFocus = Focused();
  int Y = 0;
  for (int I = FTopIndex; I < Count() && Y < Client.Bottom; ++I) {
    const int Height = HeightOf(I);
    const TRect R = gfx::Rect(0, Y, Client.Right, Y + Height);
    Y += Height;
    TOwnerDrawState State;
    const TListStrings::TItem& Line = FItems->Item(I);
    if (Line.Selected) State.Include(odSelected);
    if (HasFocus && I == FItemIndex) State.Include(odFocused);
    if (!Enabled()) State.Include(odDisabled);
    C->SetFont(Font());
    if (Line.Selected) {
      C->Brush()->SetColor(gfx::clHighlight);
      C->Font()->SetColor(gfx::clHighlightText);
    } else {
      C->Brush()->SetColor(Color());
    }
    if (!Enabled()) C->Font()->SetColor(gfx::clGrayText);
    DrawItem(I, R, State);
    if (State.Contains(odFocused)) C->DrawFocusRect(ItemContentRect(R));
  }
}

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (FStyle != lbStandard && FOnDrawItem) {
    FOnDrawItem(this, Index, Rect, State);
    return;
  }
  gfx::TCanvas* C = Canvas();
  C->FillRect(Rect);
  C->TextRect(Rect, Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

}  // namespace ui
