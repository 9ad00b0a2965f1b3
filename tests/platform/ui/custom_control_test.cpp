// A control written the way new controls are: it overrides the framework's operations for
// the mouse, the keys, focus, size and painting, and reads no window message itself.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/surface.h"
#include "platform/ui/edit.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/input.h"
#include "platform/win/position.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace ui;

// A level from 0 to 10: a click on the right half raises it, on the left half lowers it;
// Page Up and Page Down step it, so do the arrows (which it keeps from the form's navigation),
// a typed digit sets it; it paints a bar as long as the level and frames itself while it has
// the focus.
class TLevelBar : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  void Construct() override {
    TCustomControl::Construct();
    SetTabStop(true);
  }
  int Level = 5;
  bool HasFocus = false;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    SetFocus();
    Step(X >= Width() / 2 ? 1 : -1);
  }
  void KeyDown(Word& Key, TShiftState Shift) override {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == win::VK_PRIOR || Key == win::VK_RIGHT || Key == win::VK_UP) Step(1);
    if (Key == win::VK_NEXT || Key == win::VK_LEFT || Key == win::VK_DOWN) Step(-1);
  }
  LRESULT WantedKeys() override { return TCustomControl::WantedKeys() | win::DLGC_WANTARROWS; }
  void KeyPress(char16_t& Key) override {
    TCustomControl::KeyPress(Key);
    if (Key >= u'0' && Key <= u'9') {
      Level = Key - u'0';
      Invalidate();
    }
  }
  void DoEnter() override {
    TCustomControl::DoEnter();
    HasFocus = true;
    Invalidate();
  }
  void DoExit() override {
    TCustomControl::DoExit();
    HasFocus = false;
    Invalidate();
  }
  void Paint() override {
    gfx::TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(gfx::clWhite);
    canvas->FillRect(ClientRect());
    canvas->Brush()->SetColor(gfx::clBlue);
    canvas->FillRect(TRect{0, 0, Width() * Level / 10, Height()});
    if (HasFocus) {
      canvas->Brush()->SetColor(gfx::clRed);
      canvas->FrameRect(ClientRect());
    }
  }

 private:
  void Step(int By) {
    Level = std::clamp(Level + By, 0, 10);
    Invalidate();
  }
};

// An edit that keeps Tab for itself, as an in-place editor of a grid does.
class TTabEdit : public TEdit {
 public:
  using TEdit::TEdit;

 protected:
  LRESULT WantedKeys() override { return TEdit::WantedKeys() | win::DLGC_WANTTAB; }
};

// Marks whether its window holds the keyboard focus and which window the focus came from
// or went to, counts the form-level exits, the cancelled modes (with whether the mouse was
// still captured) and the font sizes it was told of.
class TFocusMark : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::vector<bool> Marks;
  std::vector<win::HWND> Others;
  int Exits = 0;
  std::vector<bool> CancelledWithCapture;
  std::vector<int> FontSizes;

 protected:
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override {
    TCustomControl::WindowFocusChanged(Focused, OtherWindow);
    Marks.push_back(Focused);
    Others.push_back(OtherWindow);
  }
  void CancelMode() override {
    TCustomControl::CancelMode();
    CancelledWithCapture.push_back(MouseCapture());
  }
  void FontChanged() override {
    TCustomControl::FontChanged();
    FontSizes.push_back(Font()->Size());
  }
  void DoExit() override {
    TCustomControl::DoExit();
    ++Exits;
  }
};

// Lays a strip along its right edge, placed again whenever its window changes size.
class TStripHost : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int StripLeft = -1;
  int Resizes = 0;

 protected:
  void WindowResized() override {
    TCustomControl::WindowResized();
    StripLeft = ClientWidth() - 10;
  }
  void Resize() override {
    TCustomControl::Resize();
    ++Resizes;
  }
};

class CustomControlTest : public TStdTest {
 protected:
  gfx::COLORREF PixelAt(TControl* Control, int X, int Y) {
    H.Pump();
    std::unique_ptr<gfx::TSurface> image = H.Snapshot(Form->Handle());
    const TPoint screen = At(Control, X, Y);
    TRect window;
    win::GetWindowRect(Form->Handle(), window);
    return image->Pixel(screen.X - window.Left, screen.Y - window.Top);
  }
};

TEST_F(CustomControlTest, MouseKeysFocusAndPaintArriveThroughTheOverriddenOperations) {
  auto* other = Make<TButton>(10, 60, 75, 25);
  auto* bar = Make<TLevelBar>(10, 10, 100, 20);
  H.Pump();
  EXPECT_EQ(PixelAt(bar, 45, 10), gfx::clBlue) << "half the bar at level 5";
  EXPECT_EQ(PixelAt(bar, 55, 10), gfx::clWhite);

  H.Click(At(bar, 90, 10));
  EXPECT_EQ(bar->Level, 6);
  EXPECT_TRUE(bar->HasFocus);
  EXPECT_EQ(PixelAt(bar, 0, 0), gfx::clRed) << "the focus frame";
  EXPECT_EQ(PixelAt(bar, 55, 10), gfx::clBlue);
  H.Click(At(bar, 5, 10));
  H.Click(At(bar, 5, 10));
  EXPECT_EQ(bar->Level, 4);

  H.Press(win::VK_PRIOR);
  H.Press(win::VK_PRIOR);
  H.Press(win::VK_PRIOR);
  H.Press(win::VK_NEXT);
  EXPECT_EQ(bar->Level, 6);
  H.Type(u"9");
  EXPECT_EQ(bar->Level, 9);
  EXPECT_EQ(PixelAt(bar, 85, 10), gfx::clBlue);

  other->SetFocus();
  EXPECT_FALSE(bar->HasFocus);
  EXPECT_NE(PixelAt(bar, 0, 0), gfx::clRed);
}

TEST_F(CustomControlTest, ArrowsReachAControlThatWantsThemAndMoveTheFocusFromOneThatDoesNot) {
  auto* bar = Make<TLevelBar>(10, 10, 100, 20);
  auto* other = Make<TButton>(10, 60, 75, 25);
  bar->SetFocus();
  H.Press(win::VK_RIGHT);
  H.Press(win::VK_UP);
  H.Press(win::VK_RIGHT);
  H.Press(win::VK_LEFT);
  EXPECT_EQ(bar->Level, 7);
  EXPECT_EQ(Form->ActiveControl(), bar);

  other->SetFocus();
  H.Press(win::VK_LEFT);
  EXPECT_EQ(Form->ActiveControl(), bar) << "the button leaves the arrow to the form";
  EXPECT_EQ(bar->Level, 7);
}

TEST_F(CustomControlTest, AnEditAddsTabToTheKeysItWantsAndKeepsTheOnesItHad) {
  auto* edit = Make<TTabEdit>(10, 10, 100, 21);
  auto* plain = Make<TEdit>(10, 40, 100, 21);
  std::vector<Word> keys;
  edit->SetOnKeyDown([&keys](TObject*, Word& Key, TShiftState) { keys.push_back(Key); });
  EXPECT_EQ(edit->Perform(win::WM_GETDLGCODE, 0, 0), plain->Perform(win::WM_GETDLGCODE, 0, 0) | win::DLGC_WANTTAB);

  edit->SetFocus();
  H.Press(win::VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), edit);
  EXPECT_EQ(keys, std::vector<Word>{win::VK_TAB});
  plain->SetFocus();
  H.Press(win::VK_TAB);
  EXPECT_NE(Form->ActiveControl(), plain);
}

// The focus mark follows the window's keyboard focus, which can go (to another program, to
// no window) while the control stays the form's active control and hears no exit.
TEST_F(CustomControlTest, TheWindowFocusReachesTheControlWithoutAnExit) {
  auto* mark = Make<TFocusMark>(10, 10, 100, 20);
  Make<TButton>(10, 60, 75, 25);
  mark->SetFocus();
  EXPECT_EQ(mark->Marks, std::vector<bool>{true});
  win::SetFocus(0);
  win::SetFocus(mark->Handle());
  EXPECT_EQ(mark->Marks, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(mark->Exits, 0);
  EXPECT_EQ(Form->ActiveControl(), mark);
}

// What the two focus messages carry in WParam reaches the control as the other window.
TEST_F(CustomControlTest, AFocusChangeNamesTheWindowOnItsOtherSide) {
  auto* mark = Make<TFocusMark>(10, 10, 100, 20);
  auto* button = Make<TButton>(10, 60, 75, 25);
  button->SetFocus();
  mark->SetFocus();
  button->SetFocus();
  win::SetFocus(mark->Handle());
  win::SetFocus(0);
  EXPECT_EQ(mark->Marks, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(mark->Others, (std::vector<win::HWND>{button->Handle(), button->Handle(), button->Handle(), 0}));
}

// A cancel-mode message from elsewhere ends what the control is in the middle of, after the
// capture is gone; the one a control sends itself as it takes the mouse does not.
TEST_F(CustomControlTest, CancelModeFollowsBothMessagesButNotTheControlsOwnCapture) {
  auto* mark = Make<TFocusMark>(10, 10, 100, 20);
  auto* button = Make<TButton>(10, 60, 75, 25);
  mark->SetFocus();
  struct Case {
    win::UINT Msg;
    TControl* Sender;
    size_t Cancels;
  };
  const Case cases[] = {{win::WM_CANCELMODE, nullptr, 1},
                        {win::CM_CANCELMODE, button, 2},
                        {win::CM_CANCELMODE, nullptr, 3},
                        {win::CM_CANCELMODE, mark, 3}};
  for (const Case& c : cases) {
    mark->SetMouseCapture(true);
    mark->Perform(c.Msg, 0, reinterpret_cast<win::LPARAM>(c.Sender));
    EXPECT_EQ(mark->CancelledWithCapture.size(), c.Cancels) << c.Msg;
    mark->SetMouseCapture(false);
  }
  EXPECT_EQ(mark->CancelledWithCapture, (std::vector<bool>{false, true, true}))
      << "WM_CANCELMODE releases the capture first; CM_CANCELMODE leaves it to the control";
  const size_t before = mark->CancelledWithCapture.size();
  mark->SetMouseCapture(true);
  EXPECT_EQ(mark->CancelledWithCapture.size(), before) << "taking the mouse itself cancels nothing of its own";
  mark->SetMouseCapture(false);
}

// The font's new measure reaches the control, whether set on it or handed down by its parent.
TEST_F(CustomControlTest, ANewFontReachesTheControlSetOnItOrInherited) {
  auto* mark = Make<TFocusMark>(10, 10, 100, 20);
  mark->FontSizes.clear();
  Form->Font()->SetSize(14);
  mark->Font()->SetSize(20);
  EXPECT_EQ(mark->FontSizes, (std::vector<int>{14, 20}));
  Form->Font()->SetSize(16);
  EXPECT_EQ(mark->FontSizes, (std::vector<int>{14, 20})) << "a font of its own is no longer the parent's";
}

// The window's first size comes without a change of bounds, so without Resize: what lies
// over the client area is placed all the same.
TEST_F(CustomControlTest, EverySizeOfTheWindowReachesTheControlAResizeOnlyAChange) {
  auto* host = rtl::Create<TStripHost>(Owner);
  host->SetBounds(10, 10, 100, 20);
  const int resizes = host->Resizes;
  host->SetParent(Form);
  H.Pump();
  ASSERT_TRUE(host->HandleAllocated());
  EXPECT_EQ(host->StripLeft, 90);
  EXPECT_EQ(host->Resizes, resizes);

  host->SetBounds(10, 10, 150, 20);
  EXPECT_EQ(host->StripLeft, 140);
  EXPECT_EQ(host->Resizes, resizes + 1);
  host->StripLeft = -1;
  host->SetBounds(20, 30, 150, 20);
  EXPECT_EQ(host->StripLeft, -1) << "a move is no new size";
}

}  // namespace
