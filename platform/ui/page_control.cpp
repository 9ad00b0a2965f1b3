// TPageControl and TTabSheet: the pages and their order, which one shows, the tab row
// (its layout, painting and hit testing) and the user's ways of switching pages.

#include "platform/ui/page_control.h"

#include <algorithm>

#include "platform/gfx/text.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_internal.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace ui {

namespace {

// Room on each side of a tab's text, and how far the active tab stands out.
constexpr int TabPadding = 6;
constexpr int ActiveRaise = 2;
// The frame of the page area and the gap inside it.
constexpr int DisplayInset = 4;

}  // namespace

// --- TTabSheet.

TTabSheet::TTabSheet(rtl::TComponent* AOwner) : TWinControl(AOwner) {}

void TTabSheet::Construct() {
  TWinControl::Construct();
  SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
  // A sheet shows only as its page control's active page.
  SetVisible(false);
}

void TTabSheet::Destroy() {
  if (FPageControl != nullptr) FPageControl->RemovePage(this);
  TWinControl::Destroy();
}

void TTabSheet::Dispatch(TMessage& Message) {
  TWinControl::Dispatch(Message);
  if (Message.Msg == win::CM_TEXTCHANGED && FPageControl != nullptr) FPageControl->TabChanged(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) {
  if (FPageControl == Value) return;
  if (FPageControl != nullptr) FPageControl->RemovePage(this);
  SetParent(Value);
  if (Value != nullptr) Value->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (FPageControl == nullptr) return -1;
  const auto& Pages = FPageControl->FPages;
  return static_cast<int>(std::find(Pages.begin(), Pages.end(), this) - Pages.begin());
}

void TTabSheet::SetPageIndex(int Value) {
  if (FPageControl != nullptr) FPageControl->MovePage(this, Value);
}

int TTabSheet::TabIndex() const {
  if (FPageControl == nullptr || !FTabVisible) return -1;
  int Result = 0;
  for (TTabSheet* Page : FPageControl->FPages) {
    if (Page == this) return Result;
    if (Page->FTabVisible) ++Result;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool Value) {
  if (FTabVisible == Value) return;
  FTabVisible = Value;
  if (FPageControl == nullptr) return;
  TPageControl* Control = FPageControl;
  if (!Value && Control->FActivePage == this) {
    TTabSheet* Next = Control->FindNextPage(this, true, true);
    Control->ChangeActivePage(Next != this ? Next : nullptr);
  } else if (Value && Control->FActivePage == nullptr) {
    Control->ChangeActivePage(this);
  }
  Control->TabChanged(this);
}

// --- TPageControl: pages.

TPageControl::TPageControl(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TPageControl::Construct() {
  TCustomControl::Construct();
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

void TPageControl::Destroy() {
  // The sheets belong to their owner; they only lose their place here.
  for (TTabSheet* Page : FPages) Page->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
  TCustomControl::Destroy();
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw rtl::EListError(u"List index out of bounds (" + rtl::IntToStr(Index) + u")");
  return FPages[static_cast<size_t>(Index)];
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  Page->FPageControl = this;
  LayoutSheets();
  // The first page that can show becomes the active one, as the tab row selects its
  // first tab.
  if (FActivePage == nullptr && Page->FTabVisible)
    ChangeActivePage(Page);
  else
    Page->SetVisible(false);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto At = std::find(FPages.begin(), FPages.end(), Page);
  if (At == FPages.end()) return;
  if (FActivePage == Page) {
    TTabSheet* Next = FindNextPage(Page, true, true);
    ChangeActivePage(Next != Page ? Next : nullptr);
  }
  FPages.erase(std::find(FPages.begin(), FPages.end(), Page));
  Page->FPageControl = nullptr;
  Invalidate();
}

void TPageControl::MovePage(TTabSheet* Page, int NewIndex) {
  auto At = std::find(FPages.begin(), FPages.end(), Page);
  if (At == FPages.end()) return;
  FPages.erase(At);
  NewIndex = std::clamp(NewIndex, 0, PageCount());
  FPages.insert(FPages.begin() + NewIndex, Page);
  Invalidate();
}

void TPageControl::TabChanged(TTabSheet* Page) {
  (void)Page;
  LayoutSheets();
  Invalidate();
}

std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
  std::vector<TTabSheet*> Result;
  for (TTabSheet* Page : FPages)
    if (Page->FTabVisible) Result.push_back(Page);
  return Result;
}

// --- The active page.

void TPageControl::ChangeActivePage(TTabSheet* Page) {
  if (Page == FActivePage) return;
  TTabSheet* Old = FActivePage;
  const bool HadFocus = Old != nullptr && ContainsFocus(Old);
  FActivePage = Page;
  if (Page != nullptr) {
    Page->SetBoundsRect(DisplayRect());
    Page->BringToFront();
    Page->SetVisible(true);
  }
  if (Old != nullptr) Old->SetVisible(false);
  // The focus does not stay on a hidden page: the tabs take it.
  if (HadFocus && CanFocus()) SetFocus();
  Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  if (Page != nullptr && Page->FPageControl != this) Page = nullptr;
  ChangeActivePage(Page);
}

int TPageControl::ActivePageIndex() const { return FActivePage != nullptr ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int Value) {
  SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<size_t>(Value)] : nullptr);
}

int TPageControl::TabIndex() const { return FActivePage != nullptr ? FActivePage->TabIndex() : -1; }

void TPageControl::SetTabIndex(int Value) {
  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  SetActivePage(Value >= 0 && Value < static_cast<int>(Tabs.size()) ? Tabs[static_cast<size_t>(Value)] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) {
  const int N = PageCount();
  if (N == 0) return nullptr;
  int Start = CurPage != nullptr ? CurPage->PageIndex() : -1;
  if (Start < 0 || Start >= N) Start = GoForward ? N - 1 : 0;
  int I = Start;
  for (int Step = 0; Step < N; ++Step) {
    I = GoForward ? (I + 1) % N : (I + N - 1) % N;
    TTabSheet* Page = FPages[static_cast<size_t>(I)];
    if (!CheckTabVisible || Page->FTabVisible) return Page;
  }
  return nullptr;
}

bool TPageControl::CanChange() {
  bool Allow = true;
  if (FOnChanging) FOnChanging(this, Allow);
  return Allow;
}

void TPageControl::Change() {
  if (FOnChange) FOnChange(this);
}

void TPageControl::ChangeByUser(TTabSheet* Page) {
  if (Page == nullptr || Page == FActivePage || !CanChange()) return;
  ChangeActivePage(Page);
  Change();
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
  ChangeByUser(FindNextPage(FActivePage, GoForward, CheckTabVisible));
}

// --- Layout.

int TPageControl::TextWidth(const String& Text) const {
  return gfx::CurrentTextEngine().Measure(Font()->Description(), Text);
}

int TPageControl::TabRowHeight() const {
  return gfx::CurrentTextEngine().Metrics(Font()->Description()).tmHeight + 6 + ActiveRaise;
}

TRect TPageControl::DisplayRect() {
  const TRect Client = ClientRect();
  TRect R =
      gfx::Rect(DisplayInset, TabRowHeight() + DisplayInset, Client.Right - DisplayInset, Client.Bottom - DisplayInset);
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

void TPageControl::LayoutSheets() {
  const TRect R = DisplayRect();
  for (TTabSheet* Page : FPages) Page->SetBoundsRect(R);
}

TRect TPageControl::TabRect(int Index) {
  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  if (Index < 0 || Index >= static_cast<int>(Tabs.size())) return TRect{};
  int X = ActiveRaise;
  for (int I = 0; I < Index; ++I) X += TextWidth(Tabs[static_cast<size_t>(I)]->Caption()) + 2 * TabPadding;
  const int Width = TextWidth(Tabs[static_cast<size_t>(Index)]->Caption()) + 2 * TabPadding;
  return gfx::Rect(X, ActiveRaise, X + Width, TabRowHeight());
}

int TPageControl::IndexOfTabAt(int X, int Y) {
  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  // The active tab stands out over its neighbours, so it is tried first.
  const int Active = TabIndex();
  if (Active >= 0) {
    TRect R = TabRect(Active);
    R.Left -= ActiveRaise;
    R.Right += ActiveRaise;
    R.Top -= ActiveRaise;
    if (gfx::PtInRect(R, {X, Y})) return Active;
  }
  for (int I = 0; I < static_cast<int>(Tabs.size()); ++I)
    if (gfx::PtInRect(TabRect(I), {X, Y})) return I;
  return -1;
}

// --- Painting.

void TPageControl::Paint() {
  gfx::TCanvas* C = Canvas();
  const TRect Client = ClientRect();
  C->SetFont(Font());
  C->Brush()->SetColor(Color());
  C->FillRect(Client);
  const int RowHeight = TabRowHeight();
  TRect Frame = gfx::Rect(0, RowHeight, Client.Right, Client.Bottom);
  gfx::DrawEdge(C->Handle(), Frame, gfx::EDGE_RAISED, gfx::BF_RECT);

  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  const int Active = TabIndex();
  gfx::SetBkMode(C->Handle(), gfx::TRANSPARENT);
  auto DrawTab = [&](int Index, TRect R) {
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    TRect Edge = R;
    gfx::DrawEdge(C->Handle(), Edge, gfx::EDGE_RAISED, gfx::BF_LEFT | gfx::BF_TOP | gfx::BF_RIGHT);
    TRect TextRect = R;
    C->Font()->SetColor(Enabled() ? Font()->Color() : gfx::clGrayText);
    // Through the canvas, so the caption is drawn in the control's font and colour, the
    // font its tab was measured with.
    detail::CanvasDrawText(C, Tabs[static_cast<size_t>(Index)]->Caption(), TextRect,
                           gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  };
  for (int I = 0; I < static_cast<int>(Tabs.size()); ++I)
    if (I != Active) DrawTab(I, TabRect(I));
  if (Active >= 0) {
    TRect R = TabRect(Active);
    R.Left -= ActiveRaise;
    R.Right += ActiveRaise;
    R.Top -= ActiveRaise;
    // One row lower, over the frame's top edge, so the tab and its page are one.
    R.Bottom += 2;
    DrawTab(Active, R);
    if (Focused()) {
      TRect Focus = R;
      gfx::InflateRect(Focus, -3, -3);
      C->DrawFocusRect(Focus);
    }
  }
}

// --- The user.

void TPageControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_DIALOGKEY:
      CMDialogKey(Message);
      return;
    case win::WM_SIZE:
    case win::CM_FONTCHANGED:
      TCustomControl::Dispatch(Message);
      LayoutSheets();
      Invalidate();
      return;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
    case win::CM_ENABLEDCHANGED:
      TCustomControl::Dispatch(Message);
      Invalidate();
      return;
    default:
      break;
  }
  TCustomControl::Dispatch(Message);
}

void TPageControl::CMDialogKey(TMessage& Message) {
  // Ctrl+Tab and Ctrl+Shift+Tab turn the pages while the focus is anywhere inside.
  if (Message.WParam == win::VK_TAB && win::GetKeyState(win::VK_CONTROL) < 0 && win::GetKeyState(win::VK_MENU) >= 0 &&
      (Focused() || ContainsFocus(this))) {
    SelectNextPage(win::GetKeyState(win::VK_SHIFT) >= 0);
    Message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(Message);
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    const int Index = IndexOfTabAt(X, Y);
    if (Index >= 0) {
      if (!Focused() && CanFocus()) SetFocus();
      ChangeByUser(VisibleTabs()[static_cast<size_t>(Index)]);
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TPageControl::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key != win::VK_LEFT && Key != win::VK_RIGHT) return;
  // The arrows move along the tabs without wrapping around.
  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  const int Target = TabIndex() + (Key == win::VK_RIGHT ? 1 : -1);
  Key = 0;
  if (Target >= 0 && Target < static_cast<int>(Tabs.size())) ChangeByUser(Tabs[static_cast<size_t>(Target)]);
}

}  // namespace ui
