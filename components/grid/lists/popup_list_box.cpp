/*
 * Runs the drop-down lists that open beside an editor, either as a pop-up window of its own or as
 * a list inside an inactive form. SetBounds cuts a requested height to whole rows, and the resize
 * that follows is recorded as the user's unless the owner has declared its own resizing. Moving
 * the mouse selects the row under it; a button release lets the row's special item decide whether
 * the list closes, and that answer is stored before the mouse-up event fires, so a handler can
 * read it.
 */
#include "components/grid/lists/popup_list_box.h"

#include <algorithm>

#include "components/tools/dropdown/drop_down_placement.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/style.h"
#include "platform/rtl/scope.h"
#include "platform/sys/process.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

namespace {

bool PopupListAnyButton(ui::TShiftState Shift) {
  return Shift.Contains(ui::ssLeft) || Shift.Contains(ui::ssRight) || Shift.Contains(ui::ssMiddle);
}

void PopupListSetMinimumSize(ui::TControl* Control) {
  Control->Constraints()->SetMinWidth(gfx::GetSystemMetrics(gfx::SM_CXVSCROLL));
  Control->Constraints()->SetMinHeight(gfx::GetSystemMetrics(gfx::SM_CYVSCROLL));
}

}  // namespace

// --- Special items of popup lists.

void TPopupListboxItemVd::PopupMouseUp(TCustomListboxVd* Sender, rtl::Integer ItemIndex, bool& IsCloseListbox,
                                       ui::TShiftState, ui::TMouseButton, int, int) {
  // The flag arrives as true and is overwritten whichever button was released; a descendant that
  // only wants to stay open overrides CloseOnExecute.
  IsCloseListbox = CloseOnExecute(Sender, ItemIndex);
}

bool TPopupListboxItemVd::CloseOnExecute(TCustomListboxVd*, rtl::Integer) { return true; }

// --- Sizing.

bool TPopupListSizingVd::RecordResize(rtl::Integer Width) {
  // While the owner is sizing, the last user size must survive. Otherwise FRowCount has to hold
  // the new count by now, which is why SetBounds stores it before passing the bounds on.
  if (FInternalResizing) return false;
  FResizedRowCount = FRowCount;
  FResizedWidth = Width;
  FSizeGripResized = true;
  return true;
}

// --- What both lists share.

void TCustomPopupListboxVd::Construct() {
  TCustomListboxVd::Construct();
  ui::TControlStyle style = ControlStyle();
  style.Include(ui::csReplicatable);
  SetControlStyle(style);
  FMouseIndex = -1;
  FMousePos = {-1, -1};
  // Routes object lookups to the outside strings. A caller that sets OnDataObject later replaces
  // this hook, and the objects in ExtItems are then no longer found through it.
  FOnDataObject = TLBGetDataObjectEvent(this, &TCustomPopupListboxVd::DataObject);
  SetParentShowHint(false);
  SetShowHint(true);
}

void TCustomPopupListboxVd::DataObject(ui::TWinControl*, rtl::Integer Index, rtl::TObject*& DataObject) {
  if (FExtItems != nullptr && Index >= 0 && Index < FExtItems->Count()) DataObject = FExtItems->Objects(Index);
}

void TCustomPopupListboxVd::SetExtItems(rtl::TStrings* Value) {
  if (FExtItems == Value) return;
  // Set before virtual mode is switched, so that GetItems already gives the new strings during the
  // switch. The pointer is only borrowed, and null brings the list's own strings back.
  FExtItems = Value;
  SetVirtualItems(Value != nullptr);
  Invalidate();
}

rtl::TStrings* TCustomPopupListboxVd::GetItems() {
  return FExtItems != nullptr ? FExtItems : TCustomListboxVd::GetItems();
}

void TCustomPopupListboxVd::SetItems(rtl::TStrings* Value) {
  // Writes through to the outside strings, while the list's own strings stay as they were and
  // reappear once ExtItems is null.
  if (FExtItems != nullptr)
    FExtItems->Assign(Value);
  else
    TCustomListboxVd::SetItems(Value);
}

// Height of the frame, top and bottom together. Before a window exists, an empty rectangle grown
// by the styles from CreateParams gives it, and the inner border is added for both edges.
rtl::Integer TCustomPopupListboxVd::GetBorderSize() {
  if (HandleAllocated()) return Height() - ClientHeight();
  ui::TCreateParams params;
  CreateParams(params);
  gfx::TRect r{0, 0, 0, 0};
  win::AdjustWindowRectEx(r, params.Style, false, params.ExStyle);
  return r.Height() + 2 * FBorderWidth;
}

void TCustomPopupListboxVd::SetRowCount(rtl::Integer Value) {
  SetHeight(std::max(Value, 1) * ItemHeight() + GetBorderSize());
}

rtl::Integer TCustomPopupListboxVd::SnapItemHeight() { return ItemHeight() != 0 ? ItemHeight() : GetTextHeight(); }

rtl::Integer TCustomPopupListboxVd::TrackedIndex(int X, int Y) {
  const rtl::Integer index = ItemAtPos({X, Y}, true);
  return index >= 0 ? index : StrictIndexToClient(X, Y);
}

void TCustomPopupListboxVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  FIsMouseUpCloseListbox = true;
  TCustomListboxVd::MouseDown(Button, Shift, X, Y);
}

void TCustomPopupListboxVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  TCustomListboxVd::MouseMove(Shift, X, Y);
  const rtl::Integer index = TrackedIndex(X, Y);
  const gfx::TPoint pos{X, Y};
  // Windows can send a move message although the pointer stands still, for instance when a window
  // appears beneath it. Comparing positions keeps such a message from changing a selection made by
  // keyboard.
  if (pos != FMousePos) {
    // Off the rows the selection stays, while FMouseIndex goes negative. With a button held the
    // selection still follows, but FMouseIndex does not.
    if (index >= 0) SetItemIndex(index);
    if (!PopupListAnyButton(Shift) && index != FMouseIndex) {
      // The list may have shrunk since the last move, so a remembered row past the end is not
      // repainted.
      if (FMouseIndex < StringCount()) InvalidateIndex(FMouseIndex);
      InvalidateIndex(index);
      FMouseIndex = index;
    }
  }
  FMousePos = pos;
}

void TCustomPopupListboxVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  FIsMouseUpCloseListbox = true;
  const rtl::Integer index = TrackedIndex(X, Y);
  TPopupListboxItemVd* item = nullptr;
  if (index >= 0) item = dynamic_cast<TPopupListboxItemVd*>(SpecialItem(index));
  if (item == nullptr) {
    TCustomListboxVd::MouseUp(Button, Shift, X, Y);
    return;
  }
  item->PopupMouseUp(this, index, FIsMouseUpCloseListbox, Shift, Button, X, Y);
  CancelMode();
  // The base MouseUp is skipped for a popup item, so the event is raised by hand, after the item
  // has answered; the form relies on it to forward the release.
  if (OnMouseUp()) OnMouseUp()(this, Button, Shift, X, Y);
}

// Scrolls one row when the base has not used the turn, and reports the turn as used even at the
// end of the list.
bool TCustomPopupListboxVd::DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) {
  if (!TCustomListboxVd::DoMouseWheelDown(Shift, MousePos)) SetTopIndex(GetTopIndex() + 1);
  return true;
}

bool TCustomPopupListboxVd::DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) {
  if (!TCustomListboxVd::DoMouseWheelUp(Shift, MousePos)) SetTopIndex(std::max(GetTopIndex() - 1, 0));
  return true;
}

// Only one coordinate of the corner changes per call, so two calls combine: sgpBottomRight with
// sgcpToLeft gives sgpBottomLeft, and that with sgcpToTop gives sgpTopLeft.
TSizeGripPosition SizeGripPositionOnSide(TSizeGripPosition Position, TSizeGripChangePosition Side) {
  switch (Side) {
    case sgcpToLeft:
      if (Position == sgpTopRight) return sgpTopLeft;
      if (Position == sgpBottomRight) return sgpBottomLeft;
      break;
    case sgcpToRight:
      if (Position == sgpTopLeft) return sgpTopRight;
      if (Position == sgpBottomLeft) return sgpBottomRight;
      break;
    case sgcpToTop:
      if (Position == sgpBottomRight) return sgpTopRight;
      if (Position == sgpBottomLeft) return sgpTopLeft;
      break;
    case sgcpToBottom:
      if (Position == sgpTopRight) return sgpBottomRight;
      if (Position == sgpTopLeft) return sgpBottomLeft;
      break;
  }
  return Position;
}

void TCustomPopupListboxVd::MoveGripTo(TSizeGripChangePosition Side) {
  SetSizeGripPostion(SizeGripPositionOnSide(SizeGripPostion(), Side));
}

void TCustomPopupListboxVd::WndProc(ui::TMessage& Message) {
  switch (Message.Msg) {
    case kDropDownSideMessage:
      // A side the placement never sends leaves the grip, rather than being read as one.
      if (Message.WParam <= sgcpToBottom) MoveGripTo(static_cast<TSizeGripChangePosition>(Message.WParam));
      return;
    case win::CM_HINTSHOW:
      Message.Result = 1;
      return;
    case win::WM_MOUSEACTIVATE:
      // The click still reaches the list, but the editor's form stays active.
      Message.Result = win::MA_NOACTIVATE;
      return;
    default:
      TCustomListboxVd::WndProc(Message);
      return;
  }
}

// The selected item is painted again as the mouse enters and leaves the list.
void TCustomPopupListboxVd::MouseEntered() {
  TCustomListboxVd::MouseEntered();
  InvalidateIndex(ItemIndex());
}

void TCustomPopupListboxVd::MouseLeft(const TGridCoord& LastHotCell) {
  TCustomListboxVd::MouseLeft(LastHotCell);
  InvalidateIndex(ItemIndex());
}

void TCustomPopupListboxVd::WindowResized() {
  TCustomListboxVd::WindowResized();
  if (RecordResize(Width()) && UseRightToLeftAlignment()) Invalidate();
}

// --- The list that is a pop-up window.

void TPopupListboxVd::Construct() {
  TCustomPopupListboxVd::Construct();
  UpdateBorderWidth();
  PopupListSetMinimumSize(this);
}

// Two pixels a side leave room for the two one-pixel edges that WM_NCPAINT draws, one inside the
// other.
void TPopupListboxVd::UpdateBorderWidth() { FBorderWidth = Ctl3D() && BorderStyle() == ui::bsSingle ? 2 : 0; }

void TPopupListboxVd::CreateParams(ui::TCreateParams& Params) {
  TCustomPopupListboxVd::CreateParams(Params);
  // WS_CHILD and WS_POPUP exclude each other, so the child style has to go. As a pop-up the list
  // is not clipped by the editor's form.
  Params.Style = (Params.Style & ~(win::WS_CHILD | win::WS_TABSTOP)) | win::WS_POPUP | win::WS_CLIPCHILDREN;
  if (gfx::TStyleManager::IsCustomStyleActive() || !Ctl3D()) Params.Style |= win::WS_BORDER;
  Params.ExStyle = (Params.ExStyle & ~win::WS_EX_CLIENTEDGE) | win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST;
  Params.WndParent = win::GetDesktopWindow();
  Params.WindowClass.style |= win::CS_SAVEBITS;
  if (sys::CheckWin32Version(5, 1)) Params.WindowClass.style |= win::CS_DROPSHADOW;
}

// The list paints as focused although the focus stays in the editor; the window system
// moves the focus only through SetFocus, so the notice reaches nothing but the default
// procedure.
void TPopupListboxVd::CreateWnd() {
  TCustomPopupListboxVd::CreateWnd();
  ui::TMessage message{};
  message.Msg = win::WM_SETFOCUS;
  ui::TWinControl::DefaultHandler(message);
}

// With a border of 4 and 18-pixel rows, a height of 100 holds (100 - 4) / 18 = 5 rows and becomes
// 94. Without a positive row height the height passes through and FRowCount stays.
void TPopupListboxVd::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const rtl::Integer border = GetBorderSize();
  const rtl::Integer ih = SnapItemHeight();
  if (ih > 0) {
    const rtl::Integer rows = std::max<rtl::Integer>((AHeight - border) / ih, 1);
    FRowCount = rows;
    AHeight = border + ih * rows;
  }
  TCustomPopupListboxVd::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TPopupListboxVd::Show() {
  win::SetWindowPos(Handle(), 0, Left(), Top(), 0, 0,
                    win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE | win::SWP_NOSIZE | win::SWP_NOZORDER);
  SetVisible(true);
}

void TPopupListboxVd::Hide() { SetVisible(false); }

void TPopupListboxVd::WndProc(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_NCCALCSIZE:
      TCustomPopupListboxVd::WndProc(Message);
      // In both variants of this message LParam points at data that begins with the rectangle,
      // which the base has already reduced by the standard frame.
      if (auto* r = reinterpret_cast<gfx::TRect*>(Message.LParam);
          r != nullptr && !gfx::TStyleManager::IsCustomStyleActive()) {
        gfx::InflateRect(*r, -FBorderWidth, -FBorderWidth);
        // A very small window would otherwise turn the rectangle inside out: with a border of 2,
        // Top 0 and Bottom 3 become 2 and 1, and Bottom is put back to 2.
        r->Right = std::max(r->Right, r->Left);
        r->Bottom = std::max(r->Bottom, r->Top);
      }
      return;
    case win::WM_NCPAINT:
      TCustomPopupListboxVd::WndProc(Message);
      if (Ctl3D()) {
        gfx::HDC dc = win::GetWindowDC(Handle());
        gfx::TRect r{0, 0, Width(), Height()};
        gfx::DrawEdge(dc, r, gfx::BDR_RAISEDOUTER, gfx::BF_RECT);
        gfx::InflateRect(r, -1, -1);
        gfx::DrawEdge(dc, r, gfx::BDR_RAISEDINNER, gfx::BF_RECT);
        win::ReleaseDC(Handle(), dc);
      }
      return;
    case win::CM_CTL3DCHANGED:
      TCustomPopupListboxVd::WndProc(Message);
      // The new width must be in place before RecreateWnd, because the new window asks for its
      // client area while it is created.
      UpdateBorderWidth();
      if (HandleAllocated()) RecreateWnd();
      return;
    default:
      TCustomPopupListboxVd::WndProc(Message);
      return;
  }
}

// --- The list inside the form.

void TPopupListboxGridVd::Construct() {
  TCustomPopupListboxVd::Construct();
  SetBorderStyle(ui::bsSingle);
  FBorderWidth = 0;
}

// The list's frame is a line, in three dimensions or not: a light edge vanishes on a white
// form under the list, and where the desktop draws no shadow under a pop-up (X11 without a
// compositor), nothing else shows where the list ends.
void TPopupListboxGridVd::CreateParams(ui::TCreateParams& Params) {
  TCustomPopupListboxVd::CreateParams(Params);
  if (gfx::TStyleManager::IsCustomStyleActive() || BorderStyle() == ui::bsSingle) {
    Params.Style |= win::WS_BORDER;
    Params.ExStyle &= ~win::WS_EX_CLIENTEDGE;
  }
}

void TPopupListboxGridVd::WndProc(ui::TMessage& Message) {
  if (Message.Msg == win::CM_MOUSEWHEEL) {
    // The flag spans the whole dispatch, so it is still set if the wheel climbs to the form, whose
    // DoMouseWheel then leaves the list alone.
    rtl::TemporaryChange inHand(FWheelInHand, true);
    TCustomPopupListboxVd::WndProc(Message);
    return;
  }
  TCustomPopupListboxVd::WndProc(Message);
  if (Message.Msg == win::CM_CTL3DCHANGED) {
    FBorderWidth = 0;
    if (HandleAllocated()) RecreateWnd();
  }
}

// --- The form.

void TPopupListboxFormVd::Construct() {
  TPopupInactiveFormVd::Construct();
  ui::TControlStyle style = ControlStyle();
  style.Include(ui::csReplicatable);
  SetControlStyle(style);
  FListGrid = rtl::Create<TPopupListboxGridVd>(this);
  FListGrid->SetParent(this);
  FListGrid->SetAlign(ui::alClient);
  FListGrid->SetOnMouseUp(ui::TMouseEvent(this, &TPopupListboxFormVd::ListGridMouseUp));
  SetMasterActionsControl(FListGrid);
  PopupListSetMinimumSize(this);
}

// Sender becomes the form, while X and Y remain as the list gave them.
void TPopupListboxFormVd::ListGridMouseUp(rtl::TObject*, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                                          int Y) {
  if (OnMouseUp()) OnMouseUp()(this, Button, Shift, X, Y);
}

void TPopupListboxFormVd::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (FListGrid != nullptr) {
    const rtl::Integer b = FListGrid->GetBorderSize();
    const rtl::Integer f = BorderWidth();
    const rtl::Integer ih = ItemHeight() != 0 ? ItemHeight() : FListGrid->GetTextHeight();
    if (ih > 0) {
      // The form's border counts on both sides, while b is already the list's sum. A height of 120
      // with f = 1, b = 2 and rows of 20 holds 116 / 20 = 5 rows and becomes 104.
      const rtl::Integer rows = std::max<rtl::Integer>((AHeight - b - 2 * f) / ih, 1);
      FRowCount = rows;
      AHeight = 2 * f + b + ih * rows;
    }
  }
  TPopupInactiveFormVd::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TPopupListboxFormVd::SetRowCount(rtl::Integer Value) {
  // Mirrors the sum in SetBounds, so with an item height set the snapping finds the same count: 8
  // rows of 20 with f = 1 and b = 2 ask for 164, and 160 / 20 is 8 again.
  SetHeight(2 * BorderWidth() + FListGrid->GetBorderSize() + std::max(Value, 1) * ItemHeight());
}

void TPopupListboxFormVd::SetInternalResizing(bool Value) {
  FInternalResizing = Value;
  FListGrid->SetInternalResizing(Value);
}

void TPopupListboxFormVd::HandleNeeded() {
  TPopupInactiveFormVd::HandleNeeded();
  // The form's window comes first, since the list's child window needs it as parent.
  FListGrid->HandleNeeded();
}

void TPopupListboxFormVd::WindowResized() {
  TPopupInactiveFormVd::WindowResized();
  RecordResize(Width());
}

// The list is asked here only, not sent the message as well: asked twice, it would add
// one delta to its running total twice, and half a notch would scroll a whole one. A wheel
// the list handed up has had its turn there, and handed back it would go round for ever.
bool TPopupListboxFormVd::DoMouseWheel(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos) {
  if (TPopupInactiveFormVd::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  return !FListGrid->WheelInHand() && FListGrid->DoMouseWheel(Shift, WheelDelta, MousePos);
}

}  // namespace vd
