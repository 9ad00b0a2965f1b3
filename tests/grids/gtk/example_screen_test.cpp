// The example program under the real GTK back end, driven as a user would with xdotool:
// the wheel and the keyboard over its data grid, an edit typed into a cell, the calendar
// and the combo box dropped down. What it shows is read from the X server's screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/types.h"
#include "tests/components/gtk/desktop_fixture.h"
#include "tests/components/gtk/screen_image.h"

namespace {

// Where the example puts its form and its controls (examples/visits_form.cpp), in the
// form's client coordinates.
constexpr gfx::TRect kFormBounds{80, 60, 80 + 720, 60 + 360};
constexpr gfx::TRect kGrid{10, 10, 710, 290};
constexpr gfx::TRect kPatientEdit{10, 300, 210, 324};
constexpr gfx::TRect kDateEdit{220, 300, 350, 324};
constexpr gfx::TRect kCombo{360, 300, 520, 324};

class ExampleScreenTest : public TDesktopTest {
 protected:
  void SetUp() override {
    TDesktopTest::SetUp();
    if (HasFatalFailure()) return;
    // The fixture's own form stands where the example's does: it tells where the
    // example's client area is, and goes out of the way.
    Form->Hide();
    Form->SetBounds(kFormBounds.Left, kFormBounds.Top, kFormBounds.Width(), kFormBounds.Height());
    ClientOrigin = Form->ClientToScreen({0, 0});
    FPid = Background({VISITS_FORM_EXE});
    std::string out;
    ASSERT_EQ(Serve({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Visits$"}, &out), 0)
        << "the example's form did not show";
    std::istringstream ids(out);
    ids >> FWindow;
    // Until its grid has painted, the grid's area is what the server had before.
    ASSERT_TRUE(Until([&] { return Dark(Inner(kGrid)) > 0; })) << "the example's grid did not paint";
  }

  // The example goes, and the pointer back to the middle of the screen, where a new display
  // has it: the tests after this one find the server as it was.
  void TearDown() override {
    if (FPid > 0) Reap(FPid);
    X().Run({"xdotool", "mousemove", "800", "500"});
    TDesktopTest::TearDown();
  }

  // A client rectangle of the example's form on the screen.
  gfx::TRect Screen(const gfx::TRect& Client) const {
    return {ClientOrigin.X + Client.Left, ClientOrigin.Y + Client.Top, ClientOrigin.X + Client.Right,
            ClientOrigin.Y + Client.Bottom};
  }
  static gfx::TRect Inner(const gfx::TRect& R) { return {R.Left + 3, R.Top + 3, R.Right - 3, R.Bottom - 3}; }
  int Dark(const gfx::TRect& Client) const { return TScreenImage(Screen(Client)).DarkCount(); }

  ::testing::AssertionResult Do(const std::vector<std::string>& Argv) {
    if (X().Run(Argv) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xdotool failed (install the xdotool package: scripts/deps.sh)";
  }
  ::testing::AssertionResult ClickAt(const gfx::TPoint& Client) {
    const gfx::TPoint at{ClientOrigin.X + Client.X, ClientOrigin.Y + Client.Y};
    return Do({"xdotool", "mousemove", std::to_string(at.X), std::to_string(at.Y), "click", "1"});
  }

  // The top of the current row's arrow in the grid's indicator column: the first of four
  // rows in a row with dark pixels in the middle of the column (the title's lower edge is
  // thinner).
  int ArrowTop() const {
    const gfx::TRect column = Screen({kGrid.Left + 5, kGrid.Top + 3, kGrid.Left + 10, kGrid.Bottom - 3});
    const TScreenImage image(column);
    const auto darkRow = [&](int y) {
      for (int x = column.Left; x < column.Right; ++x)
        if (TScreenImage::Dark(image.At({x, y}))) return true;
      return false;
    };
    for (int y = column.Top; y + 3 < column.Bottom; ++y)
      if (darkRow(y) && darkRow(y + 1) && darkRow(y + 2) && darkRow(y + 3)) return y;
    return -1;
  }

  // The visible pop-up windows of the example.
  std::vector<TServerPlace> Popups() {
    std::string out;
    std::vector<TServerPlace> popups;
    if (X().Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(FPid), ""}, &out) != 0) return popups;
    std::istringstream ids(out);
    for (std::string id; ids >> id;) {
      if (id == FWindow) continue;
      std::string shell;
      if (X().Run({"xdotool", "getwindowgeometry", "--shell", id}, &shell) != 0) continue;
      int x = 0, y = 0, w = 0, h = 0;
      std::istringstream lines(shell);
      for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") x = value;
        if (key == "Y") y = value;
        if (key == "WIDTH") w = value;
        if (key == "HEIGHT") h = value;
      }
      // Pop-ups are smaller than the form; the program has a window of the screen's size
      // besides (no form of it).
      if (w > 1 && h > 1 && w < kFormBounds.Width() && h < kFormBounds.Height())
        popups.push_back({{x, y, x + w, y + h}, true});
    }
    return popups;
  }

  // Whether exactly one pop-up shows, with its frame on every side.
  ::testing::AssertionResult OneFramedPopup() {
    const auto white = static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clWhite));
    std::string said = "no pop-up shows";
    if (Until([&] {
          const std::vector<TServerPlace> popups = Popups();
          if (popups.size() != 1) return false;
          said = ColourOnTheSides(popups.front().Bounds, white);
          return said == "0 0 0 0";
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "white pixels on the sides (top right bottom left): " << said;
  }

  gfx::TPoint ClientOrigin;

 private:
  pid_t FPid = 0;
  std::string FWindow;
};

TEST_F(ExampleScreenTest, WheelEditCalendarAndComboBoxOnARealScreen) {
  // The grid's vertical bar runs down its strip, beside the data, to the corner above the
  // horizontal bar: the track's colour reaches the lower arrow there.
  const int bar = 17;
  const gfx::TRect strip =
      Screen({kGrid.Right - 2 - bar / 2 - 1, kGrid.Top + 2, kGrid.Right - 2 - bar / 2, kGrid.Bottom - 2 - bar});
  const auto track = static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clScrollBar));
  const auto lowestTrack = [&] {
    const TScreenImage image(strip);
    for (int y = strip.Bottom - 1; y >= strip.Top; --y)
      if (image.At({strip.Left, y}) == track) return y;
    return -1;
  };
  EXPECT_TRUE(Until([&] { return std::abs(lowestTrack() - (strip.Bottom - 1 - bar)) <= 2; }))
      << "the track ends at " << lowestTrack() << " in a strip from " << strip.Top << " to " << strip.Bottom;

  // The wheel: a notch moves the current record three rows, as the keyboard's Down moves it
  // one.
  const gfx::TPoint patientCell{kGrid.Left + 120, kGrid.Top + 30};
  ASSERT_TRUE(ClickAt(patientCell));
  int first = -1;
  ASSERT_TRUE(Until([&] { return (first = ArrowTop()) >= 0; })) << "no current row's arrow shows";
  ASSERT_TRUE(Do({"xdotool", "click", "5"}));
  int afterWheel = -1;
  ASSERT_TRUE(Until([&] { return (afterWheel = ArrowTop()) > first; })) << "the wheel did not move the record";
  ASSERT_TRUE(Do({"xdotool", "key", "Down"}));
  int afterDown = -1;
  ASSERT_TRUE(Until([&] { return (afterDown = ArrowTop()) > afterWheel; })) << "Down did not move the record";
  EXPECT_EQ(afterWheel - first, 3 * (afterDown - afterWheel))
      << "the arrow stood at " << first << ", " << afterWheel << " after a notch, " << afterDown << " after Down";

  // An edit typed into the current cell sticks in the grid and shows in the bound edit:
  // one letter in place of a patient's whole name.
  const int nameInk = Dark(Inner(kPatientEdit));
  ASSERT_GT(nameInk, 0);
  ASSERT_TRUE(Do({"xdotool", "key", "F2", "ctrl+a", "q", "Return"}));
  EXPECT_TRUE(Until([&] { return Dark(Inner(kPatientEdit)) * 3 < nameInk; }))
      << "the bound edit still shows " << Dark(Inner(kPatientEdit)) << " dark pixels of " << nameInk;

  // The calendar drops down whole and framed, and so does the combo box's list.
  ASSERT_TRUE(ClickAt({kDateEdit.Left + 20, kDateEdit.Top + 12}));
  ASSERT_TRUE(Do({"xdotool", "key", "alt+Down"}));
  EXPECT_TRUE(OneFramedPopup()) << "the calendar";
  ASSERT_TRUE(Do({"xdotool", "key", "Escape"}));
  ASSERT_TRUE(Until([&] { return Popups().empty(); })) << "the calendar did not close";
  ASSERT_TRUE(ClickAt({kCombo.Left + 20, kCombo.Top + 12}));
  ASSERT_TRUE(Do({"xdotool", "key", "alt+Down"}));
  EXPECT_TRUE(OneFramedPopup()) << "the combo box's list";
}

}  // namespace
