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
constexpr int kTabPadding = 6;
// Resting tabs start this far from the left and top edges, which leaves the active tab room to
// grow: the first tab rests at (2, 2) and reaches (0, 0) when it is active.
constexpr int kActiveRaise = 2;
// The frame of the page area and the gap inside it.
constexpr int kDisplayInset = 4;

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
  // The page control must drop its pointer to the sheet, and pick another page if this one was
  // showing, before the base class tears the sheet down.
  if (FPageControl != nullptr) FPageControl->RemovePage(this);
  TWinControl::Destroy();
}

void TTabSheet::Dispatch(TMessage& Message) {
  TWinControl::Dispatch(Message);
  // The caption's length sets the tab's width, so the tab row is out of date once the text
  // changes.
  if (Message.Msg == win::CM_TEXTCHANGED && FPageControl != nullptr) FPageControl->TabChanged(this);
}

// Leaves the old control before joining the new one, so a sheet is in one page list at a time.
// RemovePage clears FPageControl and InsertPage sets it again; with null the sheet ends up with
// neither a parent nor a page control.
void TTabSheet::SetPageControl(TPageControl* Value) {
  if (FPageControl == Value) return;
  if (FPageControl != nullptr) FPageControl->RemovePage(this);
  SetParent(Value);
  if (Value != nullptr) Value->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (FPageControl == nullptr) return -1;
  const auto& pages = FPageControl->FPages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// Does nothing outside a page control. Inside one, MovePage clamps the value, so a number that is
// too large puts the page last.
void TTabSheet::SetPageIndex(int Value) {
  if (FPageControl != nullptr) FPageControl->MovePage(this, Value);
}

int TTabSheet::TabIndex() const {
  if (FPageControl == nullptr || !FTabVisible) return -1;
  int result = 0;
  // Counts the shown tabs ahead of this one: with pages A, B and C and B's tab hidden, C has page
  // index 2 but tab index 1.
  for (TTabSheet* page : FPageControl->FPages) {
    if (page == this) return result;
    if (page->FTabVisible) ++result;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool Value) {
  if (FTabVisible == Value) return;
  // FindNextPage reads this flag, so it is stored before the search below; the search then passes
  // over this page and gives null when no other tab is shown.
  FTabVisible = Value;
  if (FPageControl == nullptr) return;
  TPageControl* control = FPageControl;
  if (!Value && control->FActivePage == this) {
    TTabSheet* next = control->FindNextPage(this, true, true);
    control->ChangeActivePage(next != this ? next : nullptr);
  } else if (Value && control->FActivePage == nullptr) {
    // With no active page, the tab that appears brings its page up, much as InsertPage does for a
    // first page. OnChanging and OnChange do not fire on this path.
    control->ChangeActivePage(this);
  }
  control->TabChanged(this);
}

// --- TPageControl: pages.

TPageControl::TPageControl(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TPageControl::Construct() {
  TCustomControl::Construct();
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

// Clearing the back pointers matters for sheets that outlive the control: their own Destroy or
// SetPageControl would otherwise call RemovePage on an object that is gone.
void TPageControl::Destroy() {
  // The sheets belong to their owner; they only lose their place here.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
  TCustomControl::Destroy();
}

TTabSheet* TPageControl::Pages(int Index) const {
  // A bad index throws here, whereas SetActivePageIndex takes it to mean no page.
  if (Index < 0 || Index >= PageCount())
    throw rtl::EListError(u"List index out of bounds (" + rtl::IntToStr(Index) + u")");
  return FPages[static_cast<size_t>(Index)];
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  Page->FPageControl = this;
  // The new sheet gets the bounds of the page area before it can be shown.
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
  auto at = std::find(FPages.begin(), FPages.end(), Page);
  if (at == FPages.end()) return;
  if (FActivePage == Page) {
    // The page must still be in the list here, since FindNextPage starts from its index. The
    // search wraps: from the last of three pages it tries index 0, then 1, then the page itself,
    // and getting the page itself back means that no other tab is shown.
    TTabSheet* next = FindNextPage(Page, true, true);
    ChangeActivePage(next != Page ? next : nullptr);
  }
  // A change to FPages during the switch above would invalidate the iterator at, so the page is
  // looked up afresh.
  FPages.erase(std::find(FPages.begin(), FPages.end(), Page));
  Page->FPageControl = nullptr;
  Invalidate();
}

void TPageControl::MovePage(TTabSheet* Page, int NewIndex) {
  auto at = std::find(FPages.begin(), FPages.end(), Page);
  if (at == FPages.end()) return;
  FPages.erase(at);
  // The limit is the count without the page, so NewIndex is the page's final place: moving A to 2
  // in A, B, C leaves B, C and then gives B, C, A. A value of 9 also ends at 2. The active page is
  // held by pointer and stays active.
  NewIndex = std::clamp(NewIndex, 0, PageCount());
  FPages.insert(FPages.begin() + NewIndex, Page);
  Invalidate();
}

void TPageControl::TabChanged(TTabSheet* Page) {
  (void)Page;
  LayoutSheets();
  // One tab's new width or visibility shifts the tabs after it, so the whole control is repainted.
  Invalidate();
}

// Positions in this list are tab indexes, the numbering of TabRect, IndexOfTabAt and SetTabIndex.
// They differ from positions in FPages once an earlier tab is hidden.
std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
  std::vector<TTabSheet*> result;
  for (TTabSheet* page : FPages)
    if (page->FTabVisible) result.push_back(page);
  return result;
}

// --- The active page.

void TPageControl::ChangeActivePage(TTabSheet* Page) {
  // Switches without running OnChanging or OnChange; ChangeByUser adds those around it. Null
  // leaves no page showing.
  if (Page == FActivePage) return;
  TTabSheet* old = FActivePage;
  // Found out before the old page is hidden, because hiding it may move the focus.
  const bool hadFocus = old != nullptr && ContainsFocus(old);
  FActivePage = Page;
  if (Page != nullptr) {
    // The new page is placed, raised and shown before the old one is hidden, so the page area does
    // not stand empty in between.
    Page->SetBoundsRect(DisplayRect());
    Page->BringToFront();
    Page->SetVisible(true);
  }
  if (old != nullptr) old->SetVisible(false);
  // The focus does not stay on a hidden page: the tabs take it.
  if (hadFocus && CanFocus()) SetFocus();
  Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  if (Page != nullptr && Page->FPageControl != this) Page = nullptr;
  // A page with a hidden tab is accepted: its sheet shows, TabIndex gives -1 and Paint raises no
  // tab.
  ChangeActivePage(Page);
}

int TPageControl::ActivePageIndex() const { return FActivePage != nullptr ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int Value) {
  SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<size_t>(Value)] : nullptr);
}

int TPageControl::TabIndex() const { return FActivePage != nullptr ? FActivePage->TabIndex() : -1; }

// Value counts shown tabs. With B's tab hidden among A, B and C, 1 activates C here, but B through
// SetActivePageIndex.
void TPageControl::SetTabIndex(int Value) {
  const std::vector<TTabSheet*> tabs = VisibleTabs();
  SetActivePage(Value >= 0 && Value < static_cast<int>(tabs.size()) ? tabs[static_cast<size_t>(Value)] : nullptr);
}

// Walks the pages as a ring for n steps, reaching the starting page last, so CurPage itself comes
// back when it is the one page that qualifies.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) {
  const int n = PageCount();
  if (n == 0) return nullptr;
  int start = CurPage != nullptr ? CurPage->PageIndex() : -1;
  // Without a current page the walk starts one place before the wanted first candidate: with three
  // pages, forward starts at 2 and tries 0 first, backward starts at 0 and tries 2 first.
  if (start < 0 || start >= n) start = GoForward ? n - 1 : 0;
  int i = start;
  for (int step = 0; step < n; ++step) {
    // Adding n - 1 steps back by one without going negative: from 0 of 3 pages, (0 + 2) % 3 is 2.
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TTabSheet* page = FPages[static_cast<size_t>(i)];
    if (!CheckTabVisible || page->FTabVisible) return page;
  }
  return nullptr;
}

// Without a handler the change is allowed; a handler refuses it by clearing allow.
bool TPageControl::CanChange() {
  bool allow = true;
  if (FOnChanging) FOnChanging(this, allow);
  return allow;
}

void TPageControl::Change() {
  if (FOnChange) FOnChange(this);
}

void TPageControl::ChangeByUser(TTabSheet* Page) {
  // CanChange comes last in the test, so a click on the tab that is already active does not raise
  // OnChanging.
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
  // The raise is part of the row because resting tabs start that much lower: text 13 pixels high
  // gives a row of 21, with resting tabs from 2 to 21.
  return gfx::CurrentTextEngine().Metrics(Font()->Description()).tmHeight + 6 + kActiveRaise;
}

TRect TPageControl::DisplayRect() {
  const TRect client = ClientRect();
  TRect r =
      gfx::Rect(kDisplayInset, TabRowHeight() + kDisplayInset, client.Right - kDisplayInset, client.Bottom - kDisplayInset);
  // A control too small for the frame gets an empty area rather than one with its edges crossed.
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

void TPageControl::Resize() {
  TCustomControl::Resize();
  LayoutSheets();
  Invalidate();
}

void TPageControl::LayoutSheets() {
  const TRect r = DisplayRect();
  for (TTabSheet* page : FPages) page->SetBoundsRect(r);
}

// Gives the resting place, without the active tab's raise, which callers add. Text widths of 30
// and 40 put tab 0 at 2 to 44 and tab 1 at 44 to 96.
TRect TPageControl::TabRect(int Index) {
  const std::vector<TTabSheet*> tabs = VisibleTabs();
  if (Index < 0 || Index >= static_cast<int>(tabs.size())) return TRect{};
  int x = kActiveRaise;
  for (int i = 0; i < Index; ++i) x += TextWidth(tabs[static_cast<size_t>(i)]->Caption()) + 2 * kTabPadding;
  const int width = TextWidth(tabs[static_cast<size_t>(Index)]->Caption()) + 2 * kTabPadding;
  return gfx::Rect(x, kActiveRaise, x + width, TabRowHeight());
}

int TPageControl::IndexOfTabAt(int X, int Y) {
  const std::vector<TTabSheet*> tabs = VisibleTabs();
  // The active tab stands out over its neighbours, so it is tried first.
  const int active = TabIndex();
  // The enlarged rectangle is the one Paint uses, apart from the extra rows at the bottom. If tab
  // 1 rests at 44 and is active, a click at 43 belongs to it and not to tab 0.
  if (active >= 0) {
    TRect r = TabRect(active);
    r.Left -= kActiveRaise;
    r.Right += kActiveRaise;
    r.Top -= kActiveRaise;
    if (gfx::PtInRect(r, {X, Y})) return active;
  }
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
    if (gfx::PtInRect(TabRect(i), {X, Y})) return i;
  return -1;
}

// --- Painting.

void TPageControl::Paint() {
  gfx::TCanvas* C = Canvas();
  const TRect client = ClientRect();
  C->SetFont(Font());
  C->Brush()->SetColor(Color());
  C->FillRect(client);
  const int rowHeight = TabRowHeight();
  TRect frame = gfx::Rect(0, rowHeight, client.Right, client.Bottom);
  gfx::DrawEdge(C->Handle(), frame, gfx::EDGE_RAISED, gfx::BF_RECT);

  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  const int active = TabIndex();
  gfx::SetBkMode(C->Handle(), gfx::TRANSPARENT);
  auto drawTab = [&](int Index, TRect R) {
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    TRect edge = R;
    gfx::DrawEdge(C->Handle(), edge, gfx::EDGE_RAISED, gfx::BF_LEFT | gfx::BF_TOP | gfx::BF_RIGHT);
    TRect textRect = R;
    C->Font()->SetColor(Enabled() ? Font()->Color() : gfx::clGrayText);
    // Through the canvas, so the caption is drawn in the control's font and colour, the
    // font its tab was measured with.
    detail::CanvasDrawText(C, Tabs[static_cast<size_t>(Index)]->Caption(), textRect,
                           gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  };
  // Resting tabs go first, so the active one, two pixels wider on both sides, is painted over its
  // neighbours.
  for (int i = 0; i < static_cast<int>(Tabs.size()); ++i)
    if (i != active) drawTab(i, TabRect(i));
  if (active >= 0) {
    TRect r = TabRect(active);
    r.Left -= kActiveRaise;
    r.Right += kActiveRaise;
    r.Top -= kActiveRaise;
    // One row lower, over the frame's top edge, so the tab and its page are one.
    r.Bottom += 2;
    drawTab(active, r);
    // The focus mark sits on the active tab, so with no tab active none is drawn.
    if (Focused()) {
      TRect focus = r;
      gfx::InflateRect(focus, -3, -3);
      C->DrawFocusRect(focus);
    }
  }
}

// --- The user.

void TPageControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_DIALOGKEY: return CMDialogKey(Message);
    case win::CM_FONTCHANGED:
      TCustomControl::Dispatch(Message);
      // The font's height decides the row's height and with it the top of the page area, so the
      // sheets are placed again after the base class has handled the change.
      LayoutSheets();
      Invalidate();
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

void TPageControl::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  TCustomControl::WindowFocusChanged(Focused, OtherWindow);
  // Paint draws the focus mark according to Focused(), so gaining or losing the focus needs a
  // repaint.
  Invalidate();
}

void TPageControl::CMDialogKey(TMessage& Message) {
  // Ctrl+Tab and Ctrl+Shift+Tab turn the pages while the focus is anywhere inside.
  if (Message.WParam == win::VK_TAB && win::GetKeyState(win::VK_CONTROL) < 0 && win::GetKeyState(win::VK_MENU) >= 0 &&
      (Focused() || ContainsFocus(this))) {
    // GetKeyState is negative while a key is down, so Shift not held means forward.
    SelectNextPage(win::GetKeyState(win::VK_SHIFT) >= 0);
    // The key counts as handled even if OnChanging refused the switch or there was no other page.
    Message.Result = 1;
    return;
  }
  // Names the base class explicitly, because this class's own Dispatch would lead straight back
  // here.
  TCustomControl::Dispatch(Message);
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    const int index = IndexOfTabAt(X, Y);
    if (index >= 0) {
      // The focus moves to the tabs before the switch, so it has already left the old page when
      // that page is hidden.
      if (!Focused() && CanFocus()) SetFocus();
      ChangeByUser(VisibleTabs()[static_cast<size_t>(index)]);
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TPageControl::KeyDown(Word& Key, TShiftState Shift) {
  // The base class sees the key first and can change it, since Key is a reference; the test below
  // uses what is left.
  TCustomControl::KeyDown(Key, Shift);
  if (Key != win::VK_LEFT && Key != win::VK_RIGHT) return;
  // The arrows move along the tabs without wrapping around.
  const std::vector<TTabSheet*> tabs = VisibleTabs();
  // With no active tab TabIndex is -1, so Right gives 0 and picks the first tab, while Left gives
  // -2 and does nothing.
  const int target = TabIndex() + (Key == win::VK_RIGHT ? 1 : -1);
  // Clearing the key marks it as used, also at either end of the row where no page follows.
  Key = 0;
  if (target >= 0 && target < static_cast<int>(tabs.size())) ChangeByUser(tabs[static_cast<size_t>(target)]);
}

}  // namespace ui
