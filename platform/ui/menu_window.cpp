// The popup menu window and its loop. Each open level (the menu, then each open
// sub-menu) is a topmost tool window of its own that never takes the activation; the
// first holds the mouse capture while the menu is open, and the loop takes the keys
// from the queue before anyone else sees them. The loop installs its own message pump,
// so the drivers that pump (the application's nested loops, the test driver) go
// through it too: other messages are handed to the pump it replaced.
//
// A press outside the menu dismisses it and goes on to the window under the pointer, as
// if the menu had not been there; the loop ends and that press waits in the queue.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/text.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/ui/forms.h"
#include "platform/ui/menu_internal.h"
#include "platform/ui/menus.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/monitor.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace ui {
namespace menu_internal {

namespace {

// Shows a popup menu and hands back the chosen item. TrackPopupMenu builds a TMenuLoop on the
// stack, and its Run opens the root level and pumps messages until FDone is set; PumpStep peeks at
// each message and sends keys to HandleKey and mouse input to HandleMouse. Both end up in Select,
// OpenLevel, CloseLevelsFrom or ActivateItem, which work on FLevels, a stack with the root in
// front and the deepest sub-menu at the back. A level is filled, measured and placed before it
// shows, in that order, since each step uses the results of the one before. GLoop chains the
// running loops so that item changes and destruction reach the open levels.
constexpr const char16_t* kMenuWindowClass = u"TPopupMenuWindow";
// The raised edge and a pixel of air inside it.
constexpr int kBorder = 3;
// The column before the caption (check mark or image) and the sub-menu arrow's.
constexpr int kMinGutter = 20;
// Measure reserves this width in each caption row, with or without a sub-menu, and PaintItem keeps
// text out of it, so the two must use the same value.
constexpr int kArrowWidth = 16;
// Between the caption and the shortcut text.
constexpr int kShortCutGap = 16;
constexpr int kSeparatorHeight = 8;
// A bar break: the line and its margins between two columns.
constexpr int kBarWidth = 4;

bool IsMouseMessage(UINT Msg) {
  return (Msg >= win::WM_MOUSEFIRST && Msg <= win::WM_MOUSELAST) ||
         (Msg >= win::WM_NCMOUSEMOVE && Msg <= win::WM_NCMBUTTONDBLCLK);
}

bool IsKeyMessage(UINT Msg) { return Msg >= win::WM_KEYFIRST && Msg <= win::WM_KEYLAST; }

// Double clicks count as presses, because Windows sends the second press of a quick pair as a
// DBLCLK message instead of a DOWN.
bool IsButtonDown(UINT Msg) {
  return Msg == win::WM_LBUTTONDOWN || Msg == win::WM_LBUTTONDBLCLK || Msg == win::WM_RBUTTONDOWN ||
         Msg == win::WM_RBUTTONDBLCLK || Msg == win::WM_MBUTTONDOWN || Msg == win::WM_MBUTTONDBLCLK;
}

bool IsButtonUp(UINT Msg) { return Msg == win::WM_LBUTTONUP || Msg == win::WM_RBUTTONUP || Msg == win::WM_MBUTTONUP; }

// The client twin of a button message (non-client and double clicks become plain
// presses).
UINT PlainButton(UINT Msg) {
  // The non-client messages run parallel to the client ones at a fixed distance, so one offset
  // maps them: WM_NCLBUTTONDBLCLK 0x00A3 plus 0x0160 gives WM_LBUTTONDBLCLK 0x0203.
  if (Msg >= win::WM_NCMOUSEMOVE && Msg <= win::WM_NCMBUTTONDBLCLK) Msg += win::WM_LBUTTONDOWN - win::WM_NCLBUTTONDOWN;
  // In each button's group of three the double click follows DOWN and UP, so subtracting 2 gives
  // the press: 0x0203 becomes 0x0201.
  if (Msg == win::WM_LBUTTONDBLCLK || Msg == win::WM_RBUTTONDBLCLK || Msg == win::WM_MBUTTONDBLCLK) Msg -= 2;
  return Msg;
}

// Decides whether an item counts as a sub-menu. An item whose children are all hidden does not, so
// it is chosen like a plain item and gets no arrow.
bool HasVisibleItems(const TMenuItem* Item) {
  for (int i = 0; i < Item->Count(); ++i)
    if (Item->Items(i)->Visible()) return true;
  return false;
}

bool Selectable(const TMenuItem* Item) { return Item->Visible() && Item->Enabled() && !Item->IsLine(); }

// One open menu window and its layout. Items and Rects run in parallel, so whatever removes from
// one must remove the same index from the other. Selected is an index into Items, or -1 for none.
// The items are not owned here; ItemDestroying takes them out before they dangle.
struct TLevel {
  TMenuItem* Parent = nullptr;
  std::vector<TMenuItem*> Items;
  std::vector<TRect> Rects;     // client coordinates
  std::vector<int> BarColumns;  // x of the bar lines
  int Selected = -1;
  int Gutter = kMinGutter;
  int ShortCutWidth = 0;
  HWND Wnd = 0;
  // The window procedure made for this level's window. It has to outlive the window, so
  // CloseLevelsFrom frees it after DestroyWindow.
  win::WNDPROC Proc = nullptr;
  TRect Bounds{};  // screen
  gfx::TCustomImageList* Images = nullptr;

  int IndexOf(const TMenuItem* Item) const {
    auto it = std::find(Items.begin(), Items.end(), Item);
    return it == Items.end() ? -1 : static_cast<int>(it - Items.begin());
  }
  TMenuItem* SelectedItem() const { return Selected >= 0 ? Items[static_cast<std::size_t>(Selected)] : nullptr; }
};

class TMenuLoop {
 public:
  TMenuLoop(TMenu* Menu, TMenuItem* Root, TPoint Screen, TPopupAlignment Alignment);
  ~TMenuLoop();
  TMenuLoop(const TMenuLoop&) = delete;
  TMenuLoop& operator=(const TMenuLoop&) = delete;

  TMenuItem* Run();
  void ItemChanged(TMenuItem* Item);
  void ItemDestroying(TMenuItem* Item);

  int LevelCount() const { return static_cast<int>(FLevels.size()); }
  // Returns null for an index out of range, which callers rely on: Level(Index - 1) is null for
  // the root, and Level(LevelIndex + 1) is null when no sub-menu is open.
  TLevel* Level(int Index) const {
    return Index >= 0 && Index < LevelCount() ? FLevels[static_cast<std::size_t>(Index)].get() : nullptr;
  }
  TMenuLoop* Previous() const { return FPrevious; }

 private:
  bool PumpStep();
  void HandleKey(const win::MSG& Msg);
  bool HandleMouse(const win::MSG& Msg);
  void LevelWndProc(TLevel* Level, TMessage& Message);

  bool OpenLevel(TMenuItem* Parent, bool SelectFirst);
  void CloseLevelsFrom(int Index);
  void Fill(TLevel& Level);
  void Measure(TLevel& Level, TSize& Size);
  void Place(int Index, TSize Size);
  void Relayout(int Index);
  void Paint(TLevel& Level, win::HDC DC);
  void PaintItem(TLevel& Level, gfx::TCanvas* Canvas, int Index);
  void InvalidateLevel(const TLevel& Level);

  int LevelAt(TPoint Screen) const;
  int ItemAt(const TLevel& Level, TPoint Screen) const;
  void Select(int LevelIndex, int ItemIndex);
  void MoveSelection(int Step);
  void HotTrack(int LevelIndex, TPoint Screen);
  void ActivateItem(int LevelIndex, int ItemIndex, bool FromKeyboard);
  void Choose(TMenuItem* Item);
  void Cancel();
  void Finish();
  void PassOn(const win::MSG& Msg, TPoint Screen);
  void Cleanup();

  TMenu* FMenu;
  TMenuItem* FRoot;
  TPoint FPoint;
  TPopupAlignment FAlignment;
  // Held by pointer so that a TLevel keeps its address when the vector grows; the window
  // procedure's lambda and the references held across OpenLevel depend on that.
  std::vector<std::unique_ptr<TLevel>> FLevels;
  rtl::Owned<gfx::TFont> FFont;
  // Set once the menu is over. The levels may still exist, hidden, until Cleanup, so code that
  // shows windows or reacts to capture loss tests this first.
  bool FDone = false;
  // True from the start of Run until Cleanup, which makes a second Cleanup, from the destructor,
  // do nothing.
  bool FRunning = false;
  TMenuItem* FChosen = nullptr;
  // The pump that was installed before this loop, put back by Cleanup. It may be empty, in which
  // case PumpStep dispatches the messages itself.
  win::TMessagePump FSavedPump;
  TMenuLoop* FPrevious = nullptr;
  HWND FActivated = 0;
};

// The innermost running loop. Older loops hang behind it through FPrevious, as a menu can be
// opened while another is still running.
TMenuLoop* GLoop = nullptr;

TMenuLoop::TMenuLoop(TMenu* Menu, TMenuItem* Root, TPoint Screen, TPopupAlignment Alignment)
    : FMenu(Menu), FRoot(Root), FPoint(Screen), FAlignment(Alignment), FFont(rtl::Create<gfx::TFont>()) {}

TMenuLoop::~TMenuLoop() {
  // An exception leaving a destructor would end the program, so it stops here.
  try {
    Cleanup();
  } catch (const std::exception&) {
  }
}

// --- The loop.

TMenuItem* TMenuLoop::Run() {
  // Runs the menu to its end and returns the chosen item, or null when it was dismissed or could
  // not open. An item that closes the menu is not clicked here; that is left to the caller.
  FPrevious = GLoop;
  GLoop = this;
  FRunning = true;
  FSavedPump = win::SetMessagePump([this] { return PumpStep(); });
  {
    // The inner block makes Cleanup run before FChosen is read below, so an item destroyed while
    // the windows go down is returned as null and not as a dangling pointer.
    rtl::ScopeExit cleanup([this] { Cleanup(); });
    if (!OpenLevel(FRoot, false)) return nullptr;
    // With the capture on the first level, moves and presses outside the menu's windows arrive
    // there too, which is how HandleMouse learns of a press elsewhere.
    win::SetCapture(FLevels.front()->Wnd);
    // Nothing has the keyboard (a menu of the tray with every window hidden): the menu
    // takes it, so the keys reach the queue at all.
    if (win::GetFocus() == 0 && win::GetActiveWindow() == 0) {
      FActivated = FLevels.front()->Wnd;
      win::SetActiveWindow(FActivated);
    }
    while (!FDone) {
      if (win::PumpOne()) continue;
      // The last step may have ended the menu and returned false, as on WM_QUIT. Without this test
      // WaitMessage could block with nothing left to wait for.
      if (FDone) break;
      win::WaitMessage();
    }
  }
  return FChosen;
}

void TMenuLoop::Cleanup() {
  if (!FRunning) return;
  FRunning = false;
  // Set before the levels close: destroying the first one releases the capture, and LevelWndProc
  // would otherwise take that as a reason to cancel.
  FDone = true;
  if (GLoop == this) GLoop = FPrevious;
  win::SetMessagePump(std::move(FSavedPump));
  FSavedPump = nullptr;
  CloseLevelsFrom(0);
}

// Handles at most one message and returns whether it did. The message is first only looked at,
// because a press outside the menu or a WM_QUIT must stay in the queue for the loop that opened
// the menu.
bool TMenuLoop::PumpStep() {
  // Once the menu is done, what comes is left for the loop that opened it.
  if (FDone) return false;
  win::MSG Msg;
  if (!win::PeekMessage(Msg, 0, 0, 0, win::PM_NOREMOVE)) return false;
  // The quit message is left unremoved, so the outer loop still sees it and ends as well.
  if (Msg.message == win::WM_QUIT) {
    Cancel();
    return false;
  }
  if (IsKeyMessage(Msg.message)) {
    win::PeekMessage(Msg, 0, 0, 0, win::PM_REMOVE);
    HandleKey(Msg);
    return true;
  }
  if (IsMouseMessage(Msg.message)) return HandleMouse(Msg);
  // Paints, timers and the rest go to the earlier pump, which takes the message from the queue
  // itself. If that pump belongs to an outer menu loop, it passes them on in the same way.
  if (FSavedPump) return FSavedPump();
  win::PeekMessage(Msg, 0, 0, 0, win::PM_REMOVE);
  win::TranslateMessage(Msg);
  win::DispatchMessage(Msg);
  return true;
}

void TMenuLoop::Finish() {
  // FDone must come first. ReleaseCapture sends WM_CAPTURECHANGED to LevelWndProc before it
  // returns, and with FDone still false that would call Cancel and wipe the item Choose has just
  // stored in FChosen.
  FDone = true;
  if (!FLevels.empty() && win::GetCapture() == FLevels.front()->Wnd) win::ReleaseCapture();
  // The windows are only hidden here and the TLevel objects stay, since callers up the stack may
  // still hold references to them; Cleanup destroys them.
  for (const auto& Level : FLevels)
    if (Level->Wnd != 0) win::ShowWindow(Level->Wnd, win::SW_HIDE);
}

void TMenuLoop::Cancel() {
  FChosen = nullptr;
  Finish();
}

// Ends the menu with this item, or clicks it at once if it keeps the menu open. A hidden, disabled
// or line item is ignored.
void TMenuLoop::Choose(TMenuItem* Item) {
  if (Item == nullptr || !Selectable(Item)) return;
  if (!Item->CloseMenuOnClick()) {
    // The item works with the menu open; what it changed shows at once.
    try {
      Item->Click();
    } catch (const std::exception&) {
      // Without an application object there is nobody to report to, so the exception goes up
      // through Run, whose scope guard still takes the menu down.
      if (Application() == nullptr) throw;
      Application()->HandleException(Item);
    }
    // The click may have changed captions, checks or visibility at any level. Relayout can close
    // levels, so the count is read again on each pass.
    for (int i = 0; i < LevelCount(); ++i) Relayout(i);
    return;
  }
  FChosen = Item;
  Finish();
}

// --- Keys.

void TMenuLoop::HandleKey(const win::MSG& Msg) {
  // Keys act on the deepest open level. The list can be empty if the item behind the first level
  // was destroyed, and back() would then be invalid.
  if (FLevels.empty()) return;
  const int Deepest = LevelCount() - 1;
  TLevel& Level = *FLevels.back();
  switch (Msg.message) {
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
      switch (Msg.wParam) {
        case win::VK_UP:
          MoveSelection(-1);
          return;
        case win::VK_DOWN:
          MoveSelection(1);
          return;
        case win::VK_LEFT:
          // Left closes one sub-menu and does nothing on the first level, where there is no parent
          // level to return to.
          if (Deepest > 0) CloseLevelsFrom(Deepest);
          return;
        case win::VK_RIGHT:
          // The selected item is in the deepest level, so no sub-menu of it is open yet and
          // OpenLevel can add one directly.
          if (TMenuItem* Item = Level.SelectedItem(); Item != nullptr && HasVisibleItems(Item) && Item->Enabled())
            OpenLevel(Item, true);
          return;
        case win::VK_RETURN:
          if (Level.Selected >= 0) ActivateItem(Deepest, Level.Selected, true);
          return;
        case win::VK_ESCAPE:
          if (Deepest > 0)
            CloseLevelsFrom(Deepest);
          else
            Cancel();
          return;
        // Alt arrives as WM_SYSKEYDOWN with VK_MENU, which is why both key-down messages share
        // this switch.
        case win::VK_MENU:
        case win::VK_F10:
          Cancel();
          return;
        default:
          // Letters come back as characters: the accelerators.
          win::TranslateMessage(Msg);
          return;
      }
    case win::WM_CHAR:
    case win::WM_SYSCHAR: {
      // The typed character is put in upper case before it is compared with GetHotkey, so "s" and
      // "S" find the same item.
      const String Upper = rtl::AnsiUpperCase(String(1, static_cast<char16_t>(Msg.wParam)));
      const char16_t Key = Upper.empty() ? static_cast<char16_t>(Msg.wParam) : Upper[0];
      std::vector<int> Matches;
      for (int i = 0; i < static_cast<int>(Level.Items.size()); ++i) {
        const TMenuItem* Item = Level.Items[static_cast<std::size_t>(i)];
        if (Selectable(Item) && GetHotkey(Item->Caption()) == Key) Matches.push_back(i);
      }
      if (Matches.size() == 1) {
        ActivateItem(Deepest, Matches.front(), true);
      } else if (!Matches.empty()) {
        // Several items share the letter: each press moves to the next of them.
        auto next = std::upper_bound(Matches.begin(), Matches.end(), Level.Selected);
        Select(Deepest, next != Matches.end() ? *next : Matches.front());
      }
      return;
    }
    default:
      return;
  }
}

// Moves the selection in the deepest level by Step (1 or -1), wrapping at the ends and skipping
// lines and disabled items. If nothing can be selected, the selection stays as it was.
void TMenuLoop::MoveSelection(int Step) {
  TLevel& Level = *FLevels.back();
  const int Count = static_cast<int>(Level.Items.size());
  if (Count == 0) return;
  int Index = Level.Selected;
  // With no selection, start just outside the list so that the first step lands on an end: down
  // gives (-1 + 1 + Count) % Count = 0, up gives (Count - 1 + Count) % Count = Count - 1.
  if (Index < 0) Index = Step > 0 ? -1 : Count;
  for (int n = 0; n < Count; ++n) {
    // Count is added because % in C++ keeps the sign of the dividend: from 0 going up with 5
    // items, (0 - 1 + 5) % 5 is 4, where -1 % 5 would be -1.
    Index = (Index + Step + Count) % Count;
    if (Selectable(Level.Items[static_cast<std::size_t>(Index)])) {
      Select(LevelCount() - 1, Index);
      return;
    }
  }
}

// Enter, an accelerator or a click on an item: a sub-menu opens, any other enabled item
// is chosen.
void TMenuLoop::ActivateItem(int LevelIndex, int ItemIndex, bool FromKeyboard) {
  TLevel* Level = this->Level(LevelIndex);
  if (Level == nullptr || ItemIndex < 0 || ItemIndex >= static_cast<int>(Level->Items.size())) return;
  TMenuItem* Item = Level->Items[static_cast<std::size_t>(ItemIndex)];
  if (!Selectable(Item)) return;
  Select(LevelIndex, ItemIndex);
  if (HasVisibleItems(Item)) {
    // On a mouse press HotTrack has usually opened this sub-menu already. It stays open, where
    // closing and opening it again would flicker and run its actions twice.
    if (LevelIndex + 1 < LevelCount() && FLevels[static_cast<std::size_t>(LevelIndex + 1)]->Parent == Item) {
      if (FromKeyboard) MoveSelection(1);
      return;
    }
    CloseLevelsFrom(LevelIndex + 1);
    // Opened from the keyboard, the first selectable item is selected at once so the arrow keys
    // have a place to start; with the mouse the pointer decides.
    OpenLevel(Item, FromKeyboard);
    return;
  }
  Choose(Item);
}

// --- The mouse.

bool TMenuLoop::HandleMouse(const win::MSG& Msg) {
  // Tells whether the message was sent to one of the menu's windows, either directly or through
  // the capture.
  const bool Ours = std::any_of(FLevels.begin(), FLevels.end(), [&](const auto& L) { return L->Wnd == Msg.hwnd; });
  TPoint Screen = win::LParamToPoint(Msg.lParam);
  const bool NonClient = Msg.message >= win::WM_NCMOUSEMOVE && Msg.message <= win::WM_NCMBUTTONDBLCLK;
  // Non-client and wheel messages carry screen coordinates already; the others are relative to
  // their window. The rest of the function works in screen coordinates, because with the capture
  // set the receiving window is often not the level under the pointer.
  if (!NonClient && Msg.message != win::WM_MOUSEWHEEL && Msg.message != win::WM_MOUSEHWHEEL)
    win::ClientToScreen(Msg.hwnd, Screen);
  const int LevelIndex = LevelAt(Screen);

  if (IsButtonDown(Msg.message) && LevelIndex < 0) {
    // A press elsewhere ends the menu and belongs to the window under the pointer.
    if (Ours) {
      win::MSG Taken;
      win::PeekMessage(Taken, 0, 0, 0, win::PM_REMOVE);
      Cancel();
      PassOn(Msg, Screen);
      return true;
    }
    // Here the press is already addressed to another window. It stays in the queue, and returning
    // false lets Run end without touching it.
    Cancel();
    return false;
  }
  win::MSG Taken;
  win::PeekMessage(Taken, 0, 0, 0, win::PM_REMOVE);
  // Moves, releases and wheel turns outside the menu are swallowed, so the windows below do not
  // react while it is open.
  if (LevelIndex < 0) return true;
  TLevel& Level = *FLevels[static_cast<std::size_t>(LevelIndex)];
  const int ItemIndex = ItemAt(Level, Screen);
  if (Msg.message == win::WM_MOUSEMOVE || Msg.message == win::WM_NCMOUSEMOVE) {
    HotTrack(LevelIndex, Screen);
  } else if (IsButtonDown(Msg.message)) {
    HotTrack(LevelIndex, Screen);
    // A press on an item with a sub-menu opens it; other items wait for the release.
    if (ItemIndex >= 0 && HasVisibleItems(Level.Items[static_cast<std::size_t>(ItemIndex)]))
      ActivateItem(LevelIndex, ItemIndex, false);
  } else if (IsButtonUp(Msg.message)) {
    if (ItemIndex >= 0 && !HasVisibleItems(Level.Items[static_cast<std::size_t>(ItemIndex)]))
      ActivateItem(LevelIndex, ItemIndex, false);
  }
  return true;
}

// Posts a press to the window at the given screen point, in the client or non-client form that
// window would have received.
void TMenuLoop::PassOn(const win::MSG& Msg, TPoint Screen) {
  const HWND Target = win::WindowFromPoint(Screen);
  if (Target == 0) return;
  const UINT Plain = PlainButton(Msg.message);
  // The target says which part of it was hit. The call runs its code, which may destroy the
  // window, hence the IsWindow test that follows.
  const win::LRESULT Hit = win::SendMessage(Target, win::WM_NCHITTEST, 0, win::PointToLParam(Screen));
  if (!win::IsWindow(Target)) return;
  if (Hit == win::HTCLIENT) {
    TPoint Client = Screen;
    win::ScreenToClient(Target, Client);
    win::PostMessage(Target, Plain, Msg.wParam, win::PointToLParam(Client));
  } else if (Hit > win::HTCLIENT) {
    win::PostMessage(Target, Plain - (win::WM_LBUTTONDOWN - win::WM_NCLBUTTONDOWN), static_cast<WPARAM>(Hit),
                     win::PointToLParam(Screen));
  }
}

int TMenuLoop::LevelAt(TPoint Screen) const {
  // Deepest first, because a sub-menu overlaps its owner and lies on top of it.
  for (int i = LevelCount() - 1; i >= 0; --i)
    if (gfx::PtInRect(FLevels[static_cast<std::size_t>(i)]->Bounds, Screen)) return i;
  return -1;
}

int TMenuLoop::ItemAt(const TLevel& Level, TPoint Screen) const {
  // The windows are plain popups without a frame, so client coordinates start at the corner of
  // Bounds; the raised edge is painted inside the client area.
  const TPoint Client{Screen.X - Level.Bounds.Left, Screen.Y - Level.Bounds.Top};
  for (std::size_t i = 0; i < Level.Rects.size(); ++i)
    if (gfx::PtInRect(Level.Rects[i], Client)) return static_cast<int>(i);
  return -1;
}

// Makes selection and sub-menus follow the pointer. A line or disabled item clears the selection
// and closes the deeper levels; an item with visible children opens its sub-menu.
void TMenuLoop::HotTrack(int LevelIndex, TPoint Screen) {
  TLevel& Level = *FLevels[static_cast<std::size_t>(LevelIndex)];
  const int ItemIndex = ItemAt(Level, Screen);
  TMenuItem* Item = ItemIndex >= 0 ? Level.Items[static_cast<std::size_t>(ItemIndex)] : nullptr;
  if (Item != nullptr && !Selectable(Item)) Item = nullptr;
  // The sub-menu of the item under the pointer stays; any other closes.
  const TLevel* Next = this->Level(LevelIndex + 1);
  if (Next != nullptr && (Item == nullptr || Next->Parent != Item)) {
    // The pointer is on the edge or between columns, not on any item. Sub-menu and selection stay,
    // so that crossing the border on the way into the sub-menu does not close it.
    if (Item == nullptr && ItemIndex < 0) return;
    CloseLevelsFrom(LevelIndex + 1);
  }
  Select(LevelIndex, Item != nullptr ? ItemIndex : -1);
  if (Item != nullptr && HasVisibleItems(Item) && this->Level(LevelIndex + 1) == nullptr) OpenLevel(Item, false);
}

void TMenuLoop::Select(int LevelIndex, int ItemIndex) {
  TLevel* Level = this->Level(LevelIndex);
  // An unchanged selection returns early, so moving the pointer within one item causes no repaint.
  if (Level == nullptr || Level->Selected == ItemIndex) return;
  Level->Selected = ItemIndex;
  InvalidateLevel(*Level);
}

// --- Levels.

void TMenuLoop::Fill(TLevel& Level) {
  Level.Items.clear();
  for (int i = 0; i < Level.Parent->Count(); ++i)
    if (TMenuItem* Item = Level.Parent->Items(i); Item->Visible()) Level.Items.push_back(Item);
  Level.Images = Level.Parent->SubMenuImages();
  if (Level.Images == nullptr && Level.Parent->Parent() != nullptr)
    Level.Images = Level.Parent->Parent()->SubMenuImages();
  if (Level.Images == nullptr && FMenu != nullptr) Level.Images = FMenu->Images();
}

// Adds a level for Parent at the back of FLevels and shows it. Returns false, with nothing added,
// when there is no visible item or the window cannot be created. Callers close any deeper levels
// first.
bool TMenuLoop::OpenLevel(TMenuItem* Parent, bool SelectFirst) {
  // A sub-menu's actions have their say as it opens.
  if (!FLevels.empty()) Parent->InitiateActions();
  auto Level = std::make_unique<TLevel>();
  Level->Parent = Parent;
  Fill(*Level);
  if (Level->Items.empty()) return false;

  win::WNDCLASS Class;
  // The class is registered the first time and found again afterwards, as registering the same
  // name twice fails.
  if (!win::GetClassInfo(0, kMenuWindowClass, Class)) {
    Class = win::WNDCLASS{};
    Class.style = win::CS_SAVEBITS | win::CS_DROPSHADOW;
    Class.lpszClassName = kMenuWindowClass;
    win::RegisterClass(Class);
  }
  const HWND Wnd = win::CreateWindowEx(win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW, kMenuWindowClass, u"", win::WS_POPUP,
                                       0, 0, 0, 0, 0);
  if (Wnd == 0) return false;
  TLevel* Raw = Level.get();
  Level->Wnd = Wnd;
  // Raw stays valid after the move below, since only the owning pointer moves and the TLevel
  // itself stays where it is.
  Level->Proc = win::MakeObjectInstance([this, Raw](TMessage& Message) { LevelWndProc(Raw, Message); });
  win::SetWindowLongPtr(Wnd, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(Level->Proc));
  // The level has to be in FLevels before Place, which finds it and its owner by index, and before
  // MoveSelection, which works on the last level.
  FLevels.push_back(std::move(Level));
  const int Index = LevelCount() - 1;
  TSize Size{};
  Measure(*Raw, Size);
  Place(Index, Size);
  win::SetWindowPos(Wnd, win::HWND_TOPMOST, Raw->Bounds.Left, Raw->Bounds.Top, Raw->Bounds.Width(),
                    Raw->Bounds.Height(), win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
  if (SelectFirst) MoveSelection(1);
  return true;
}

// Closes the levels from Index to the deepest, last one first, so a sub-menu never outlives its
// owner.
void TMenuLoop::CloseLevelsFrom(int Index) {
  while (LevelCount() > std::max(Index, 0)) {
    // Taken off the list before its window goes, while the local pointer keeps it alive:
    // ReleaseCapture and DestroyWindow send messages to LevelWndProc, which still uses this
    // TLevel.
    std::unique_ptr<TLevel> Level = std::move(FLevels.back());
    FLevels.pop_back();
    if (Level->Wnd != 0 && win::IsWindow(Level->Wnd)) {
      if (win::GetCapture() == Level->Wnd) win::ReleaseCapture();
      if (FActivated == Level->Wnd) FActivated = 0;
      win::DestroyWindow(Level->Wnd);
    }
    if (Level->Proc != nullptr) win::FreeObjectInstance(Level->Proc);
  }
}

// Works out the item rectangles, bar lines and window size of a level. It uses a screen DC, so it
// does not depend on the level's window having a size yet.
void TMenuLoop::Measure(TLevel& Level, TSize& Size) {
  const win::HDC DC = win::GetDC(0);
  auto* Canvas = rtl::Create<gfx::TCanvas>();
  Canvas->SetHandle(DC);
  Canvas->SetFont(FFont.get());
  const int TextHeight = Canvas->TextHeight(u"Wg");
  const int ImageWidth = Level.Images != nullptr ? Level.Images->Width() : 0;
  const int ImageHeight = Level.Images != nullptr ? Level.Images->Height() : 0;
  Level.Gutter = std::max(kMinGutter, ImageWidth + 6);
  // One height for all caption rows, so images and text line up. With text 13 high and images 16
  // high it is max(19, 20, 16) = 20.
  const int ItemHeight = std::max({TextHeight + 6, ImageHeight + 4, 16});

  // The widest shortcut in the level sets the space for it in each row, so the right-aligned
  // shortcuts do not run into the captions.
  Level.ShortCutWidth = 0;
  for (const TMenuItem* Item : Level.Items)
    if (!Item->IsLine() && Item->ShortCut() != scNone)
      Level.ShortCutWidth = std::max(Level.ShortCutWidth, Canvas->TextWidth(ShortCutToText(Item->ShortCut())));

  // Each item's own size, then columns: a break starts a new one at the top.
  std::vector<TSize> Sizes;
  for (TMenuItem* Item : Level.Items) {
    int W = 0;
    int H = ItemHeight;
    if (Item->IsLine()) {
      H = kSeparatorHeight;
    } else {
      // The default item is drawn bold and is therefore measured bold, otherwise its caption could
      // be too wide for its row.
      Canvas->Font()->SetStyle(Item->Default() ? gfx::TFontStyles{gfx::fsBold} : gfx::TFontStyles{});
      W = Level.Gutter + Canvas->TextWidth(StripHotkey(Item->Caption())) + kArrowWidth;
      if (Level.ShortCutWidth > 0) W += kShortCutGap + Level.ShortCutWidth;
      Canvas->Font()->SetStyle(gfx::TFontStyles{});
    }
    // The handler receives the computed size and may change it. It is also asked for lines, whose
    // width starts at 0.
    if (Item->OnMeasureItem()) Item->OnMeasureItem()(Item, Canvas, W, H);
    Sizes.push_back(TSize{W, H});
  }
  // The canvas has to let go of the DC before it is freed, as the DC came from GetDC and goes back
  // through ReleaseDC.
  Canvas->SetHandle(nullptr);
  rtl::Free(Canvas);
  win::ReleaseDC(0, DC);

  Level.Rects.assign(Level.Items.size(), TRect{});
  Level.BarColumns.clear();
  int X = kBorder;
  int Bottom = 0;
  std::size_t Start = 0;
  while (Start < Level.Items.size()) {
    // The first item of a column is taken without looking at its Break, so a break on the very
    // first item opens no empty column and each round moves on by at least one item.
    std::size_t End = Start + 1;
    while (End < Level.Items.size() && Level.Items[End]->Break() == mbNone) ++End;
    int Width = 0;
    for (std::size_t i = Start; i < End; ++i) Width = std::max(Width, Sizes[i].cx);
    int Y = kBorder;
    for (std::size_t i = Start; i < End; ++i) {
      // Each item gets the full column width. Items 100 and 80 wide and 20 high become {3, 3, 103,
      // 23} and {3, 23, 103, 43}, for a window of 106 by 46.
      Level.Rects[i] = TRect{X, Y, X + Width, Y + Sizes[i].cy};
      Y += Sizes[i].cy;
    }
    Bottom = std::max(Bottom, Y);
    X += Width;
    if (End < Level.Items.size() && Level.Items[End]->Break() == mbBarBreak) {
      // After a column ending at X = 103 the line goes to 103 + 2 - 1 = 104 and the next column
      // starts at 107.
      Level.BarColumns.push_back(X + kBarWidth / 2 - 1);
      X += kBarWidth;
    }
    Start = End;
  }
  Size = TSize{X + kBorder, Bottom + kBorder};
}

// Sets the level's screen Bounds. The first level hangs from FPoint, a sub-menu from its item in
// the owner, so the owner must be placed first.
void TMenuLoop::Place(int Index, TSize Size) {
  TLevel& Level = *FLevels[static_cast<std::size_t>(Index)];
  const TLevel* Owner = this->Level(Index - 1);
  TPoint Anchor = FPoint;
  TRect ItemRect{};
  if (Owner != nullptr) {
    const int i = Owner->IndexOf(Level.Parent);
    ItemRect = i >= 0 ? Owner->Rects[static_cast<std::size_t>(i)] : TRect{};
    ItemRect = TRect{ItemRect.Left + Owner->Bounds.Left, ItemRect.Top + Owner->Bounds.Top,
                     ItemRect.Right + Owner->Bounds.Left, ItemRect.Bottom + Owner->Bounds.Top};
    // The sub-menu overlaps its owner by the border and starts a border's height above the item,
    // which puts its own first row level with that item.
    Anchor = TPoint{Owner->Bounds.Right - kBorder, ItemRect.Top - kBorder};
  }
  win::MONITORINFO Info;
  win::GetMonitorInfo(win::MonitorFromPoint(Anchor, win::MONITOR_DEFAULTTONEAREST), Info);
  const TRect Work = Info.rcWork;
  int X = Anchor.X;
  int Y = Anchor.Y;
  if (Owner == nullptr) {
    if (FAlignment == paRight) X -= Size.cx;
    if (FAlignment == paCenter) X -= Size.cx / 2;
    // No room on one side: the menu opens towards the other.
    if (X + Size.cx > Work.Right) X = FAlignment == paLeft ? Anchor.X - Size.cx : Work.Right - Size.cx;
    if (X < Work.Left) X = FAlignment == paRight ? Anchor.X : Work.Left;
    if (Y + Size.cy > Work.Bottom) Y = Anchor.Y - Size.cy;
  } else {
    if (X + Size.cx > Work.Right) X = Owner->Bounds.Left - Size.cx + kBorder;
    if (Y + Size.cy > Work.Bottom) Y = Work.Bottom - Size.cy;
  }
  // The right limit is applied first and the left one last, so a menu larger than the work area
  // keeps its left and top edges visible.
  X = std::max(Work.Left, std::min(X, Work.Right - Size.cx));
  Y = std::max(Work.Top, std::min(Y, Work.Bottom - Size.cy));
  Level.Bounds = TRect{X, Y, X + Size.cx, Y + Size.cy};
}

// Rebuilds an open level after its items changed and moves its window to fit. A level left with no
// visible item closes, and if it is the first the whole menu is cancelled.
void TMenuLoop::Relayout(int Index) {
  TLevel* Level = this->Level(Index);
  if (Level == nullptr) return;
  // The selection is remembered as an item, since its index may shift when Fill rebuilds the list.
  // It is dropped if the item is now hidden or disabled.
  TMenuItem* Selected = Level->SelectedItem();
  Fill(*Level);
  if (Level->Items.empty()) {
    if (Index == 0)
      Cancel();
    else
      CloseLevelsFrom(Index);
    return;
  }
  Level->Selected = Level->IndexOf(Selected);
  if (Level->Selected >= 0 && !Selectable(Level->Items[static_cast<std::size_t>(Level->Selected)]))
    Level->Selected = -1;
  TSize Size{};
  Measure(*Level, Size);
  Place(Index, Size);
  // A finished menu is already hidden, so its window is left alone.
  if (!FDone)
    win::SetWindowPos(Level->Wnd, win::HWND_TOPMOST, Level->Bounds.Left, Level->Bounds.Top, Level->Bounds.Width(),
                      Level->Bounds.Height(), win::SWP_NOACTIVATE);
  InvalidateLevel(*Level);
  // An open sub-menu whose item went away closes.
  if (const TLevel* Next = this->Level(Index + 1); Next != nullptr && Level->IndexOf(Next->Parent) < 0)
    CloseLevelsFrom(Index + 1);
}

void TMenuLoop::InvalidateLevel(const TLevel& Level) {
  if (Level.Wnd != 0) win::InvalidateRect(Level.Wnd, nullptr, false);
}

void TMenuLoop::ItemChanged(TMenuItem* Item) {
  // The levels showing the item, its sub-items or (for the root) everything; a new
  // layout may close deeper levels, so the count is read each time.
  for (int i = 0; i < LevelCount(); ++i) {
    const TLevel& Level = *FLevels[static_cast<std::size_t>(i)];
    if (Item == FRoot || Level.Parent == Item || Level.Parent == Item->Parent()) Relayout(i);
  }
}

// Removes the last references to an item about to be destroyed. It follows Parent links, so it has
// to be called while those are still intact.
void TMenuLoop::ItemDestroying(TMenuItem* Item) {
  // The item may already be chosen while Run has not yet returned; the caller then gets null.
  if (Item == FChosen) FChosen = nullptr;
  for (int i = 0; i < LevelCount(); ++i) {
    TLevel& Level = *FLevels[static_cast<std::size_t>(i)];
    // The item shows this level or one above it: this level and the deeper ones close.
    bool Holds = false;
    for (const TMenuItem* P = Level.Parent; P != nullptr && !Holds; P = P->Parent()) Holds = P == Item;
    if (Holds) {
      if (i == 0) {
        Cancel();
        // Cancel only hides the windows, but the first level's Parent, or an item above it, is
        // going away, so the levels are destroyed now and not left to Cleanup.
        CloseLevelsFrom(0);
      } else {
        CloseLevelsFrom(i);
      }
      return;
    }
    const int Index = Level.IndexOf(Item);
    if (Index < 0) continue;
    // Items and Rects lose the same index to stay parallel; the other rows keep their places until
    // the next layout. The loop goes on, because the next level may be this item's own sub-menu
    // and has to close.
    Level.Items.erase(Level.Items.begin() + Index);
    Level.Rects.erase(Level.Rects.begin() + Index);
    if (Level.Selected == Index)
      Level.Selected = -1;
    else if (Level.Selected > Index)
      --Level.Selected;
    InvalidateLevel(Level);
  }
}

// --- The window.

void TMenuLoop::LevelWndProc(TLevel* Level, TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_PAINT: {
      win::PAINTSTRUCT PS;
      const win::HDC DC = win::BeginPaint(Level->Wnd, PS);
      {
        // EndPaint runs even if a drawing handler throws. Without it the area would stay invalid
        // and WM_PAINT would keep coming.
        rtl::ScopeExit restore([&] { win::EndPaint(Level->Wnd, PS); });
        Paint(*Level, DC);
      }
      Message.Result = 0;
      return;
    }
    case win::WM_ERASEBKGND:
      // Claims the background as erased, since Paint fills the whole window anyway; this avoids a
      // flicker between the two.
      Message.Result = 1;
      return;
    case win::WM_MOUSEACTIVATE:
      Message.Result = win::MA_NOACTIVATE;
      return;
    case win::WM_CAPTURECHANGED:
    case win::WM_CANCELMODE: {
      // Someone else took the mouse (a window shown meanwhile, a drag): the menu goes.
      const HWND NewCapture = Message.Msg == win::WM_CAPTURECHANGED ? static_cast<HWND>(Message.LParam) : 0;
      const bool ToUs =
          std::any_of(FLevels.begin(), FLevels.end(), [&](const auto& L) { return L->Wnd == NewCapture; });
      if (!FDone && !ToUs) Cancel();
      Message.Result = 0;
      return;
    }
    default:
      Message.Result = win::DefWindowProc(Level->Wnd, Message.Msg, Message.WParam, Message.LParam);
      return;
  }
}

void TMenuLoop::Paint(TLevel& Level, win::HDC DC) {
  auto* Canvas = rtl::Create<gfx::TCanvas>();
  // The DC belongs to BeginPaint, so it is detached before the canvas is freed; this happens
  // before the caller's EndPaint.
  rtl::ScopeExit release([Canvas] {
    Canvas->SetHandle(nullptr);
    rtl::Free(Canvas);
  });
  Canvas->SetHandle(DC);
  TRect Client{0, 0, Level.Bounds.Width(), Level.Bounds.Height()};
  Canvas->Brush()->SetColor(gfx::clMenu);
  Canvas->FillRect(Client);
  gfx::DrawEdge(DC, Client, gfx::EDGE_RAISED, gfx::BF_RECT);
  for (int X : Level.BarColumns) {
    TRect Bar{X, kBorder, X + 2, Level.Bounds.Height() - kBorder};
    gfx::DrawEdge(DC, Bar, gfx::EDGE_ETCHED, gfx::BF_LEFT);
  }
  for (int i = 0; i < static_cast<int>(Level.Items.size()); ++i) PaintItem(Level, Canvas, i);
}

void TMenuLoop::PaintItem(TLevel& Level, gfx::TCanvas* Canvas, int Index) {
  TMenuItem* Item = Level.Items[static_cast<std::size_t>(Index)];
  const TRect R = Level.Rects[static_cast<std::size_t>(Index)];
  const bool Selected = Index == Level.Selected;
  const bool Enabled = Item->Enabled();
  // The canvas is shared by all the rows, so font, brush and colours are set afresh for each;
  // nothing carries over from the previous item or its drawing handler.
  Canvas->Font()->Assign(FFont.get());
  if (Item->Default()) Canvas->Font()->SetStyle(gfx::TFontStyles{gfx::fsBold});
  Canvas->Brush()->SetStyle(gfx::bsSolid);
  Canvas->Brush()->SetColor(Selected ? gfx::clHighlight : gfx::clMenu);
  Canvas->Font()->SetColor(!Enabled ? gfx::clGrayText : Selected ? gfx::clHighlightText : gfx::clMenuText);

  // A drawing handler replaces all that follows, background included. It gets the canvas with the
  // row's font and colours already set, and the advanced handler wins if both are assigned.
  if (Item->OnAdvancedDrawItem() || Item->OnDrawItem()) {
    TOwnerDrawState State;
    if (Selected) State.Include(odSelected);
    if (!Enabled) {
      State.Include(odDisabled);
      State.Include(odGrayed);
    }
    if (Item->Checked()) State.Include(odChecked);
    if (Item->Default()) State.Include(odDefault);
    if (Item->OnAdvancedDrawItem())
      Item->OnAdvancedDrawItem()(Item, Canvas, R, State);
    else
      Item->OnDrawItem()(Item, Canvas, R, Selected);
    return;
  }

  Canvas->FillRect(R);
  if (Item->IsLine()) {
    // Two lines, dark above light, look engraved. For a row 8 high at Top = 3 they are at Y = 6
    // and 7.
    const int Y = R.Top + R.Height() / 2 - 1;
    Canvas->Pen()->SetColor(gfx::clBtnShadow);
    Canvas->MoveTo(R.Left + 1, Y);
    Canvas->LineTo(R.Right - 1, Y);
    Canvas->Pen()->SetColor(gfx::clBtnHighlight);
    Canvas->MoveTo(R.Left + 1, Y + 1);
    Canvas->LineTo(R.Right - 1, Y + 1);
    return;
  }

  const TColor Ink = Canvas->Font()->Color();
  const TRect Gutter{R.Left, R.Top, R.Left + Level.Gutter, R.Bottom};
  const TPoint Mid{(Gutter.Left + Gutter.Right) / 2, (Gutter.Top + Gutter.Bottom) / 2};
  const int ImageIndex = Item->ImageIndex();
  // The gutter shows one thing: the list image, else the item's bitmap, else the check mark. An
  // index outside the list falls through to the other two.
  if (Level.Images != nullptr && ImageIndex >= 0 && ImageIndex < Level.Images->Count()) {
    const int IX = Mid.X - Level.Images->Width() / 2;
    const int IY = Mid.Y - Level.Images->Height() / 2;
    // The image takes the place of the check mark, so a sunken frame around it shows the checked
    // state.
    if (Item->Checked()) {
      TRect Frame{IX - 2, IY - 2, IX + Level.Images->Width() + 2, IY + Level.Images->Height() + 2};
      gfx::DrawEdge(Canvas->Handle(), Frame, gfx::BDR_SUNKENOUTER, gfx::BF_RECT);
    }
    Level.Images->Draw(Canvas, IX, IY, ImageIndex, Enabled);
  } else if (Item->HasBitmap()) {
    gfx::TBitmap* Bitmap = Item->Bitmap();
    Canvas->Draw(Mid.X - Bitmap->Width() / 2, Mid.Y - Bitmap->Height() / 2, Bitmap);
  } else if (Item->Checked()) {
    Canvas->Pen()->SetColor(Ink);
    Canvas->Brush()->SetColor(Ink);
    if (Item->RadioItem()) {
      Canvas->Ellipse(Mid.X - 3, Mid.Y - 3, Mid.X + 3, Mid.Y + 3);
    } else {
      // The tick: three pixels thick, down then up.
      for (int d = 0; d < 3; ++d)
        Canvas->Polyline(
            {TPoint{Mid.X - 3, Mid.Y - 1 + d}, TPoint{Mid.X - 1, Mid.Y + 1 + d}, TPoint{Mid.X + 4, Mid.Y - 4 + d}});
    }
  }

  Canvas->Brush()->SetStyle(gfx::bsClear);
  // The text below is drawn straight on the DC, so the canvas must first have selected its font
  // and brush into it.
  Canvas->RequiredState(gfx::TCanvasStates{gfx::csHandleValid, gfx::csFontValid, gfx::csBrushValid});
  const win::HDC DC = Canvas->Handle();
  gfx::SetBkMode(DC, gfx::TRANSPARENT);
  // Caption and shortcut share this rectangle, one aligned left and one right; the widths reserved
  // in Measure keep them apart.
  TRect Text{R.Left + Level.Gutter, R.Top, R.Right - kArrowWidth, R.Bottom};
  constexpr unsigned Flags = gfx::DT_SINGLELINE | gfx::DT_VCENTER;
  const String ShortCutText = Item->ShortCut() != scNone ? ShortCutToText(Item->ShortCut()) : String();
  if (!Enabled && !Selected) {
    // The classic disabled look: etched, a light copy under the grey one.
    gfx::SetTextColor(DC, static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clBtnHighlight)));
    TRect Shadow{Text.Left + 1, Text.Top + 1, Text.Right + 1, Text.Bottom + 1};
    gfx::DrawText(DC, Item->Caption(), Shadow, Flags | gfx::DT_LEFT);
    // DT_NOPREFIX makes an ampersand in the shortcut text print as itself, while in the caption it
    // marks the accelerator letter.
    if (!ShortCutText.empty()) gfx::DrawText(DC, ShortCutText, Shadow, Flags | gfx::DT_RIGHT | gfx::DT_NOPREFIX);
    gfx::SetTextColor(DC, static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clBtnShadow)));
  }
  gfx::DrawText(DC, Item->Caption(), Text, Flags | gfx::DT_LEFT);
  if (!ShortCutText.empty()) gfx::DrawText(DC, ShortCutText, Text, Flags | gfx::DT_RIGHT | gfx::DT_NOPREFIX);

  if (HasVisibleItems(Item)) {
    // The arrow runs from 10 to 6 pixels before the row's right edge, inside the 16 kept free for
    // it.
    const int AX = R.Right - kArrowWidth / 2 - 2;
    const int AY = (R.Top + R.Bottom) / 2;
    Canvas->Brush()->SetStyle(gfx::bsSolid);
    Canvas->Brush()->SetColor(Enabled ? Ink : gfx::clGrayText);
    Canvas->Pen()->SetColor(Enabled ? Ink : gfx::clGrayText);
    Canvas->Polygon({TPoint{AX, AY - 4}, TPoint{AX + 4, AY}, TPoint{AX, AY + 4}});
  }
}

}  // namespace

// Blocks until the menu is closed, then returns the chosen item or null. The loop lives on this
// stack frame, and its destructor is a second chance to take the menu down.
TMenuItem* TrackPopupMenu(TMenu* Menu, TMenuItem* Root, TPoint Screen, TPopupAlignment Alignment) {
  TMenuLoop Loop(Menu, Root, Screen, Alignment);
  return Loop.Run();
}

void ItemChanged(TMenuItem* Item) {
  // Outer loops are told as well, because a menu opened from within another may share items with
  // it.
  for (TMenuLoop* Loop = GLoop; Loop != nullptr; Loop = Loop->Previous()) Loop->ItemChanged(Item);
}

void ItemDestroying(TMenuItem* Item) {
  for (TMenuLoop* Loop = GLoop; Loop != nullptr; Loop = Loop->Previous()) Loop->ItemDestroying(Item);
}

}  // namespace menu_internal

// This and the functions below describe the innermost open menu, with level 0 as the menu itself.
// With no menu open, or a level out of range, they return 0, null or false.
int PopupMenuLevelCount() { return menu_internal::GLoop != nullptr ? menu_internal::GLoop->LevelCount() : 0; }

HWND PopupMenuWindow(int Level) {
  const menu_internal::TLevel* L = menu_internal::GLoop != nullptr ? menu_internal::GLoop->Level(Level) : nullptr;
  return L != nullptr ? L->Wnd : 0;
}

// Gives an item's rectangle in screen coordinates. On false ScreenRect is left as it was.
bool GetPopupMenuItemRect(int Level, const TMenuItem* Item, TRect& ScreenRect) {
  const menu_internal::TLevel* L = menu_internal::GLoop != nullptr ? menu_internal::GLoop->Level(Level) : nullptr;
  if (L == nullptr) return false;
  const int Index = L->IndexOf(Item);
  if (Index < 0) return false;
  const TRect R = L->Rects[static_cast<std::size_t>(Index)];
  ScreenRect =
      TRect{R.Left + L->Bounds.Left, R.Top + L->Bounds.Top, R.Right + L->Bounds.Left, R.Bottom + L->Bounds.Top};
  return true;
}

TMenuItem* PopupMenuSelected(int Level) {
  const menu_internal::TLevel* L = menu_internal::GLoop != nullptr ? menu_internal::GLoop->Level(Level) : nullptr;
  return L != nullptr ? L->SelectedItem() : nullptr;
}

}  // namespace ui
