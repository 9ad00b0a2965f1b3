// The data grid's keyboard in a real window, with keys pressed on the X keyboard by
// xdotool: Ctrl+Delete's question is the framework's own box on the screen, answered with
// a real click on one of its buttons; Ctrl+V during an incremental search brings the text
// another program (xclip) put on the X clipboard.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/fields.h"
#include "platform/rtl/utf.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/timer.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

class GridKeyboardTest : public TSurnameGridTest<TCustomDBGridVd> {
 protected:
  void SetUp() override {
    TSurnameGridTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(GridShown());
  }

  void TearDown() override {
    if (FMover > 0) Reap(FMover);
    FirstIncSearchTimeOut = FFirstTimeOut;
    TSurnameGridTest::TearDown();
  }

  // Gives the grid the keyboard focus. The form is active for the program as soon as it
  // shows; the X server's input focus, where the keys go, reaches its window later.
  ::testing::AssertionResult Focus() {
    Grid->SetFocus();
    GtkWindow* window = GTK_WINDOW(win::gtk::WindowWidget(Form->Handle()));
    if (Until([&] { return Form->Active() && Grid->Focused() && gtk_window_is_active(window); }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the grid did not get the keyboard focus";
  }

  // Presses Keys (xdotool's names, "ctrl+v") on the X keyboard: they go to the window
  // with the input focus and are read by the program's loop afterwards.
  static ::testing::AssertionResult Press(const std::string& Keys) {
    if (X().Run({"xdotool", "key", Keys}) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xdotool failed (install the xdotool package: scripts/deps.sh)";
  }

  [[nodiscard]] std::string Shown() const { return rtl::StringToUtf8(Data->FieldByName(u"surname")->AsString()); }
  [[nodiscard]] bool Has(const char16_t* Surname) const { return Data->Locate(u"surname", rtl::Variant(Surname), {}); }

  // --- The box's answer, given with the real pointer.

  // From now on, a timer of the program (which the box's modal loop runs) looks for the
  // open message box; once it is on the screen, it moves the real pointer over the box's
  // button of Result, and once the button has taken the pointer it clicks there; then it
  // waits for the box to go.
  // A box still open after 30 s is closed as with its frame, which loses nothing, and
  // GaveUp says so.
  void AnswerWith(int Result) {
    FResult = Result;
    if (FMover > 0) Reap(FMover);
    FMover = 0;
    FOver = false;
    Question.clear();
    Clicked = GaveUp = false;
    FGiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto* watch = rtl::Create<ui::TTimer>(Owner);
    watch->SetInterval(20);
    watch->SetOnTimer([this, watch](rtl::TObject*) {
      if (ui::OpenMessageBoxes().empty()) {
        if (Clicked || GaveUp) watch->SetEnabled(false);
        return;
      }
      if (!GaveUp) WatchStep(ui::OpenMessageBoxes().back());
    });
  }

  std::string Question;
  bool Clicked = false;
  bool GaveUp = false;

 private:
  void WatchStep(win::HWND Box) {
    if (std::chrono::steady_clock::now() > FGiveUpAt) return GiveUp(Box, "the box was still open after 30 s");
    if (Clicked) return;
    auto* box = dynamic_cast<ui::TForm*>(ui::FindControl(Box));
    if (box == nullptr || !box->Visible()) return;
    ui::TButton* button = nullptr;
    for (int i = 0; i < box->ControlCount(); ++i)
      if (auto* b = dynamic_cast<ui::TButton*>(box->Controls(i)); b != nullptr && b->ModalResult() == FResult)
        button = b;
    if (button == nullptr) return GiveUp(Box, "the box has no button answering " + std::to_string(FResult));
    if (Question.empty()) {
      if (auto* text = dynamic_cast<ui::TControl*>(box->FindComponent(u"Message")))
        Question = rtl::StringToUtf8(text->Caption());
      button->SetOnMouseEnter([this](rtl::TObject*) { FOver = true; });
    }
    if (FMover == 0) {
      // Moved once the server shows the box: a motion before would reach no window of
      // ours, and a window mapped under a pointer standing still is told nothing more.
      // Moved by a program in the background, so the loop goes on reading what the
      // server sends meanwhile; and only once, since each motion is an event it must
      // read, and one sent at every step outruns a loop slowed by a busy machine.
      const gfx::TRect r = button->ClientRect();
      const gfx::TPoint at = button->ClientToScreen({r.Width() / 2, r.Height() / 2});
      const std::string x = std::to_string(at.X);
      FMover = X().Start({"/bin/sh", "-c",
                          "xdotool search --sync --onlyvisible --name '^" + rtl::StringToUtf8(box->Caption()) +
                              "$' >/dev/null && xdotool mousemove " + x + " " + std::to_string(at.Y + 1) +
                              " mousemove " + x + " " + std::to_string(at.Y)});
      if (FMover < 0) return GiveUp(Box, "the shell could not be started");
      return;
    }
    int code = 0;
    if (FMover > 0 && testing_x::TXSession::Finished(FMover, &code)) {
      FMover = -1;
      if (code != 0) return GiveUp(Box, "xdotool failed (install the xdotool package: scripts/deps.sh)");
    }
    if (!FOver) return;
    if (X().Run({"xdotool", "click", "1"}) != 0)
      return GiveUp(Box, "xdotool failed (install the xdotool package: scripts/deps.sh)");
    Clicked = true;
  }

  void GiveUp(win::HWND Box, const std::string& Why) {
    GaveUp = true;
    ADD_FAILURE() << Why;
    ui::CloseMessageBox(Box, ui::mrCancel);
  }

  int FResult = 0;
  // The program moving the pointer: 0 before it starts, -1 once it has ended.
  pid_t FMover = 0;
  bool FOver = false;
  std::chrono::steady_clock::time_point FGiveUpAt;
  rtl::Integer FFirstTimeOut = FirstIncSearchTimeOut;
};

TEST_F(GridKeyboardTest, CtrlDeleteOnABookmarkedRowAsksInABoxOnTheScreenAndTheClickedButtonDecides) {
  TDBGridOptions options = Grid->Options();
  options.Include(dgMultiSelect);
  options.Include(dgConfirmDelete);
  Grid->SetOptions(options);
  ASSERT_TRUE(Data->Locate(u"surname", rtl::Variant(u"Petrov"), {}));
  Grid->SelectedRows()->SetCurrentRowSelected(true);

  struct Case {
    const char* Button;
    int Result;
    int Count;
    bool Kept;
  };
  // Cancel first: the record it leaves is the one OK then deletes.
  const Case cases[] = {{"Cancel", ui::mrCancel, 3, true}, {"OK", ui::mrOk, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Button);
    ASSERT_TRUE(Focus());
    AnswerWith(c.Result);
    ASSERT_TRUE(Press("ctrl+Delete"));
    EXPECT_TRUE(Until([this] { return (Clicked || GaveUp) && ui::OpenMessageBoxes().empty(); })) << "no box was shown";
    EXPECT_EQ(Question, "Delete record?");
    EXPECT_EQ(Data->RecordCount(), c.Count);
    if (c.Kept) {
      EXPECT_EQ(Shown(), "Petrov");
      EXPECT_EQ(Grid->SelectedRows()->Count(), 1) << "the bookmark went";
    }
    // Looking the names up moves the record: the current one is seen above.
    EXPECT_EQ(Has(u"Petrov"), c.Kept);
    EXPECT_TRUE(Has(u"Ivanova") && Has(u"Sidorova"));
    // Back on the bookmarked row for the next case.
    if (c.Kept) {
      ASSERT_TRUE(Has(u"Petrov"));
    }
  }
}

TEST_F(GridKeyboardTest, CtrlVDuringASearchAddsTheTextXclipPutOnTheClipboard) {
  Data->AppendRecord({rtl::Variant(u"Petrova")});
  Data->AppendRecord({rtl::Variant(u"Petrovskaya")});
  Data->First();
  TDBGridVdOptions options = Grid->OptionsVd();
  options.Include(dghIncSearch);
  options.Include(dghPreferIncSearch);
  Grid->SetOptionsVd(options);
  // Real time on a busy machine must not end the search between the two keys.
  FirstIncSearchTimeOut = -1;
  ASSERT_TRUE(Focus());

  ASSERT_TRUE(Press("p"));
  ASSERT_TRUE(Until([this] { return Grid->InplaceSearch().Searching && Shown() == "Petrov"; }))
      << "the typed character started no search; the record shown is " << Shown();

  OfferFromXclip("etrovs");
  ASSERT_TRUE(Press("ctrl+v"));
  EXPECT_TRUE(Until([this] { return Grid->InplaceSearch().Text == u"Petrovs"; }))
      << "the search text is " << rtl::StringToUtf8(Grid->InplaceSearch().Text);
  EXPECT_EQ(Shown(), "Petrovskaya");
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  EXPECT_EQ(Data->State(), db::dsBrowse) << "the text was pasted into the record";
}

}  // namespace
