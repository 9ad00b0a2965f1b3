// Files dragged from another program (a GTK drag source of our own, moved by xdotool's
// real pointer) onto the program's windows: a window that accepts files gets the classic
// drop message with the local paths and the drop point, one that does not refuses the
// drag.

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

  struct TStop {
    win::TPoint At;      // screen
    const char* Status;  // the target's answer to wait for there: "accept" or "refuse"
  };
  // Starts the drag source beside the form offering Uris, presses on it and moves the
  // pointer in steps to each stop in turn, waiting at each for the target's answer to a
  // position there; then releases. Answers what the source reported, once it has ended.
  std::string Drag(const std::vector<std::string>& Uris, const std::vector<TStop>& Stops) {
    const std::string log = OutputFile();
    std::string source = "'" DRAG_SOURCE_EXE "' 700 150";
    for (const std::string& uri : Uris) source += " '" + uri + "'";
    // Every step waits for the state it needs: the window shown, the drag begun, the
    // target's latest answer (each move over the target asks again).
    std::string script = "log='" + log + "'; said() { grep -q \"^$1\" \"$log\"; }; " +
                         "answer() { grep '^status' \"$log\" | tail -n 1; }; " + source +
                         " > \"$log\" & src=$!; trap 'kill $src 2>/dev/null' EXIT; trap 'exit 143' TERM; "
                         "until said ready; do sleep 0.05; done; "
                         "xdotool mousemove 760 210 mousedown 1; "
                         "until said began; do sleep 0.05; done; ";
    // Over to the first stop in steps (XDND looks at the window under the pointer at
    // each motion), from one stop to the next straight.
    std::string steps = "680 600 520 440 ";
    for (const TStop& stop : Stops) {
      const std::string x = std::to_string(stop.At.X), y = std::to_string(stop.At.Y);
      script += "for x in " + std::exchange(steps, "") + x + "; do xdotool mousemove $x " + y + "; done; " +
                "until [ \"$(answer)\" = 'status " + stop.Status + "' ]; do xdotool mousemove " +
                std::to_string(stop.At.X + 1) + " " + y + "; xdotool mousemove " + x + " " + y + "; sleep 0.05; done; ";
    }
    script += "xdotool mouseup 1; until said end; do sleep 0.05; done";
    const pid_t pid = Background({"/bin/sh", "-c", script});
    int code = -1;
    const bool ended = Until([&] { return testing_x::TXSession::Finished(pid, &code); }, 60000);
    // A drop's message is handled by the loop after the source has ended.
    const bool accepted = std::string(Stops.back().Status) == "accept";
    Until([this] { return !Drops.empty(); }, ended && code == 0 && accepted ? 30000 : 0);
    std::string said = ReadFile(log);
    RemoveFile(log);
    EXPECT_TRUE(ended && code == 0) << "the drag did not come to an end:\n" << said;
    return said;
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

  ASSERT_EQ(Drops.size(), 1u) << said;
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
