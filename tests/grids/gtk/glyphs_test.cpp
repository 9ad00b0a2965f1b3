// The search panel's matches in a real window: a click into the panel's find editor and text
// typed by xdotool, and the X server shows the found text of each matching cell over the
// highlight colours, the current cell's own. The screen of the grid is kept as a picture
// beside the test program.

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/color.h"
#include "platform/rtl/utf.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

class GridSearchHighlightTest : public TSurnameGridTest<TCustomDBGridVd> {
 protected:
  void SetUp() override {
    TSurnameGridTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char16_t* name : {u"Orlova", u"Smirnov"}) {
      Data->Append();
      Data->FieldByName(u"surname")->SetAsString(name);
      Data->Post();
    }
    Data->First();
    Grid->SearchPanel()->SetEnabled(true);
    ASSERT_TRUE(GridShown());
  }
  // The pointer goes back to the middle of the screen, where a new display has it.
  void TearDown() override {
    X().Run({"xdotool", "mousemove", "800", "500"});
    TSurnameGridTest::TearDown();
  }

  // Where the X server shows pixels of Colour in a row's surname cell.
  [[nodiscard]] bool CellShows(rtl::Integer ARow, gfx::TColor Colour) const {
    const gfx::TRect cell = Grid->CellRect(Grid->IndicatorOffset(), ARow);
    const TScreenImage image = Shows(cell);
    const auto wanted = static_cast<gfx::COLORREF>(gfx::ColorToRGB(Colour));
    for (int y = cell.Top; y < cell.Bottom; ++y)
      for (int x = cell.Left; x < cell.Right; ++x)
        if (image.At(Grid->ClientToScreen({x, y})) == wanted) return true;
    return false;
  }

  // The grid as the X server shows it, written as a PNG under the build folder (beside the
  // folder of the test program); answers the file's path, empty when it could not be written.
  [[nodiscard]] std::string SaveScreenshot(const std::string& Name) const {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path dir = exe.parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(dir, error);
    if (error) return {};
    const gfx::TPoint origin = Grid->ClientToScreen({0, 0});
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), origin.X, origin.Y, Grid->Width(), Grid->Height());
    if (pixbuf == nullptr) return {};
    const std::string path = (dir / Name).string();
    const gboolean saved = gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
    return saved ? path : std::string();
  }
};

TEST_F(GridSearchHighlightTest, TypedTextShowsOverTheHighlightColoursInTheMatchingCells) {
  TSearchPanelTextEditVd* editor = Grid->SearchPanelControl()->FindEditor();
  ASSERT_TRUE(Until([&] { return editor->HandleAllocated() && editor->Showing(); })) << "the find editor never showed";
  // The editor's window may reach the server after the program shows it: a click before then
  // lands on no window of ours, so the click is repeated until the search has started.
  const gfx::TPoint at = editor->ClientToScreen({editor->Width() / 2, editor->Height() / 2});
  const std::vector<std::string> click{"xdotool", "mousemove", std::to_string(at.X), std::to_string(at.Y), "click", "1"};
  bool clicked = true;
  ASSERT_TRUE(Until([&] {
    if (Grid->SearchEditorMode() && editor->Focused()) return true;
    clicked = X().Run(click) == 0;
    Until([&] { return Grid->SearchEditorMode(); }, 500);
    return !clicked;
  }));
  ASSERT_TRUE(clicked) << "xdotool failed (scripts/deps.sh installs it)";
  ASSERT_TRUE(Grid->SearchEditorMode() && editor->Focused())
      << "the click into the find editor did not start the search: mode " << Grid->SearchEditorMode()
      << ", editor focused " << editor->Focused() << ", grid focused " << Grid->Focused() << ", editor at "
      << at.X << "," << at.Y;
  ASSERT_TRUE(Until([&] { return WindowHasKeyboard(Form->Handle()); })) << "the form's window never held the keyboard";
  ASSERT_EQ(Serve({"xdotool", "type", "--delay", "20", "ova"}), 0);
  ASSERT_TRUE(Until([&] { return Grid->SearchPanel()->SearchingText() == u"ova"; }))
      << "the panel holds " << rtl::StringToUtf8(Grid->SearchPanel()->SearchingText());

  // Ivanova, Sidorova and Orlova hold the text (records 1, 3 and 4); the search went to one of
  // them, the current cell, whose found text shows over a colour of its own.
  const std::vector<rtl::Integer> matching{1, 3, 4};
  const rtl::Integer top = Grid->TopDataOffset();
  const rtl::Integer found = Grid->Row() - top + 1;
  ASSERT_NE(std::find(matching.begin(), matching.end(), found), matching.end()) << "the search went to " << found;
  const gfx::TColor others = Grid->SearchPanel()->GetHighlightColor();
  const gfx::TColor current = Grid->SearchPanel()->GetCurrentCellHighlightColor();
  auto highlighted = [&] {
    std::vector<rtl::Integer> records;
    for (rtl::Integer record = 1; record <= 5; ++record)
      if (CellShows(top + record - 1, others) || CellShows(top + record - 1, current)) records.push_back(record);
    return records;
  };
  EXPECT_TRUE(Until([&] { return highlighted() == matching; })) << "highlighted: " << highlighted().size() << " cells";
  for (rtl::Integer record : matching) {
    EXPECT_EQ(CellShows(top + record - 1, current), record == found) << record;
    EXPECT_EQ(CellShows(top + record - 1, others), record != found) << record;
  }

  const std::string picture = SaveScreenshot("search_highlight.png");
  EXPECT_FALSE(picture.empty()) << "the screenshot was not written";
  std::printf("search highlight: %zu of 5 cells highlighted, screenshot %s\n", highlighted().size(), picture.c_str());
}

}  // namespace
