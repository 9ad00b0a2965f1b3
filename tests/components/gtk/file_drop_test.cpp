// Files dragged from another program (a GTK drag source of our own, moved by xdotool's
// real pointer) onto the program's windows: a window that accepts files gets the classic
// drop message with the local paths and the drop point, one that does not refuses the
// drag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/utf.h"
#include "platform/ui/extctrls.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "tests/components/gtk/desktop_fixture.h"

namespace {

using rtl::String;

struct TDropSeen {
  win::HWND Wnd = 0;
  std::vector<String> Files;
  win::TPoint Point{};
  bool InClient = false;
};

class FileDropTest : public TDesktopTest {
 protected:
  void SetUp() override {
    TDesktopTest::SetUp();
    if (HasFatalFailure()) return;
    FPrevious = win::SetMessageObserver([this](const win::TMessageRecord& Record) {
      if (Record.Msg != win::WM_DROPFILES) return;
      const auto drop = static_cast<win::HDROP>(Record.WParam);
      TDropSeen seen;
      seen.Wnd = Record.Wnd;
      const win::UINT count = win::DragQueryFile(drop, 0xFFFFFFFFu, nullptr);
      for (win::UINT i = 0; i < count; ++i) {
        String name;
        win::DragQueryFile(drop, i, &name);
        seen.Files.push_back(name);
      }
      seen.InClient = win::DragQueryPoint(drop, seen.Point);
      Drops.push_back(seen);
    });
  }
  void TearDown() override {
    win::SetMessageObserver(FPrevious);
    TDesktopTest::TearDown();
  }

  // A panel on the form that takes files, where the form itself takes none; answers
  // the panel's client origin on the screen.
  win::TPoint AcceptingPanel() {
    FPanel = rtl::Create<ui::TPanel>(Owner);
    FPanel->SetParent(Form);
    FPanel->SetBounds(10, 10, 120, 100);
    win::DragAcceptFiles(FPanel->Handle(), true);
    win::TPoint origin{0, 0};
    EXPECT_TRUE(win::ClientToScreen(FPanel->Handle(), origin));
    return origin;
  }

  std::vector<TDropSeen> Drops;
  ui::TPanel* FPanel = nullptr;

 private:
  win::TMessageObserver FPrevious;
};

TEST_F(FileDropTest, FilesDroppedOnAWindowThatAcceptsThemArriveAsTheDropMessageWithLocalPaths) {
  const win::TPoint panel = AcceptingPanel();
  const std::string said = Drag(
      {
          "file:///tmp/drops/two%20words.txt",
          "file:///tmp/drops/%D0%9F%D1%80%D0%B8%D1%91%D0%BC.txt",  // Cyrillic, escaped
          "https://example.org/page.html",                         // no file: skipped
          "file://localhost/tmp/drops/local.csv",
          "file://elsewhere.example/tmp/drops/remote.csv",  // another machine's: skipped
      },
      {{{panel.X + 50, panel.Y + 40}, "accept"}});
  EXPECT_NE(said.find("served"), std::string::npos) << said;
  EXPECT_EQ(said.find("failed"), std::string::npos) << said;
  // The drop's message is handled by the program's loop after the source has ended.
  ASSERT_TRUE(Until([this] { return !Drops.empty(); })) << said;
  EXPECT_EQ(Drops.size(), 1u);
  EXPECT_EQ(Drops[0].Wnd, FPanel->Handle());
  EXPECT_EQ(Drops[0].Files, (std::vector<String>{u"/tmp/drops/two words.txt", rtl::U("/tmp/drops/Приём.txt"),
                                                 u"/tmp/drops/local.csv"}));
  // Dropped where the source last told the target the pointer was: the stop, or the
  // pixel beside it the pointer was nudged to while waiting for the answer.
  EXPECT_TRUE(Drops[0].Point == (win::TPoint{50, 40}) || Drops[0].Point == (win::TPoint{51, 40}))
      << Drops[0].Point.X << "," << Drops[0].Point.Y;
  EXPECT_TRUE(Drops[0].InClient);
}

TEST_F(FileDropTest, WhereNoWindowAcceptsFilesTheDragIsRefused) {
  // The answer changes as the pointer moves from the panel onto the form around it,
  // within the one window of the screen that shows both.
  const win::TPoint panel = AcceptingPanel();
  const std::string said = Drag({"file:///tmp/drops/refused.txt"},
                                {{{panel.X + 50, panel.Y + 40}, "accept"}, {{panel.X + 250, panel.Y + 40}, "refuse"}});
  EXPECT_NE(said.find("failed"), std::string::npos) << said;
  EXPECT_EQ(said.find("served"), std::string::npos) << said;
  EXPECT_TRUE(Drops.empty());
}

}  // namespace
