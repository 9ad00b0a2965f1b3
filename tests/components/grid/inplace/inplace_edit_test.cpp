// The in-place editor: when it shows and where, how it loads, the keys and clipboard
// commands a read-only cell swallows, the keys it hands to the grid, and the click that
// becomes a double click.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/grid/grid.h"
#include "components/grid/inplace/inplace_edit.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/components/grid/inplace/inplace_edit_fixture.h"

namespace {

using namespace vd;
using vd_test::TEditGridTest;
using win::headless::ksCtrl;
using win::headless::ksShift;

class InplaceEditTest : public TEditGridTest {};

TEST_F(InplaceEditTest, WhenTheEditorMayShow) {
  struct Case {
    const char* Name;
    TGridOptionsVd Options;
    bool FocusElsewhere;
    bool Shows;
  };
  const TGridOptionsVd base = kGridDefaultOptions - TGridOptionsVd{goEditingVd};
  const Case cases[] = {
      {"editing, focused", base + TGridOptionsVd{goEditingVd}, false, true},
      {"no editing", base, false, false},
      {"row select", base + TGridOptionsVd{goEditingVd, goRowSelectVd}, false, false},
      {"not the active control", base + TGridOptionsVd{goEditingVd}, true, false},
      {"always shown, not active", base + TGridOptionsVd{goEditingVd, goAlwaysShowEditorVd}, true, true},
  };
  auto* other = Make<ui::TEdit>(0, 250, 100, 20);
  for (const Case& c : cases) {
    Grid->SetEditorMode(false);
    Grid->SetOptions(c.Options);
    if (c.FocusElsewhere)
      other->SetFocus();
    else
      Grid->SetFocus();
    H.Pump();
    // Set only after the focus has settled. Leaving the grid ends the edit mode unless the editor
    // always shows, so a mode set earlier would be lost, and the case without focus would pass
    // because of the mode.
    Grid->SetEditorMode(true);
    H.Pump();
    EXPECT_EQ(Grid->CanEditShow(), c.Shows) << c.Name;
    EXPECT_EQ(Grid->EditorShown(), c.Shows) << c.Name;
  }
  // With every condition met but the mode, nothing shows.
  Grid->SetOptions(kGridDefaultOptions);
  Grid->SetFocus();
  Grid->SetEditorMode(false);
  EXPECT_FALSE(Grid->CanEditShow());
}

TEST_F(InplaceEditTest, WithoutAFormTheFocusDecides) {
  // A grid in a bare window: the focus inside it (on the editor too) makes it active.
  auto* host = ui::TWinControl::CreateParented(Form->Handle());
  host->SetBounds(0, 0, 300, 200);
  auto* bare = rtl::Create<vd_test::TTextGridVd>(host);
  bare->SetParent(host);
  bare->SetBounds(0, 0, 300, 200);
  bare->MoveCurrent(1, 1, false, false);
  bare->SetEditorMode(true);
  EXPECT_FALSE(bare->CanEditShow());
  win::SetFocus(bare->Handle());
  EXPECT_TRUE(bare->CanEditShow());
  bare->ShowEditor();
  ASSERT_TRUE(bare->EditorShown());
  EXPECT_EQ(win::GetFocus(), bare->Core()->Handle());
  // The focus has moved from the grid's own window to the core control inside it. If that did not
  // count as active, the editor would lose its right to show as soon as it took the focus.
  EXPECT_TRUE(bare->CanEditShow());
  rtl::Free(host);
}

TEST_F(InplaceEditTest, NoWindowNoEditor) {
  auto* unmade = rtl::Create<vd_test::TTextGridVd>(Owner);
  unmade->SetEditorMode(true);
  unmade->SetOptions(kGridDefaultOptions + TGridOptionsVd{goAlwaysShowEditorVd});
  EXPECT_FALSE(unmade->CanEditShow());
  // The editor object is made on demand. Until then InplaceEditor() is null and a caller has to
  // check for it, as the fixture's EditorShown does.
  EXPECT_EQ(unmade->InplaceEditor(), nullptr);
}

TEST_F(InplaceEditTest, EditRectLeavesTheDrawnLinesToTheGrid) {
  struct Case {
    const char* Name;
    TGridOptionsVd Lines;
    bool RightToLeft;
    gfx::TRect Expected;
  };
  // Cell (1, 1) spans 50..100 x 20..40.
  const TGridOptionsVd plain = kGridDefaultOptions - TGridOptionsVd{goVertLineVd, goHorzLineVd};
  // The lines run along the right and bottom edges, so 100 becomes 99 and 40 becomes 39. Right to
  // left, the 360 wide grid puts the cell at 260..310 with its line on the left, so 260 becomes
  // 261 and the right edge stays.
  const Case cases[] = {
      {"both lines", kGridDefaultOptions, false, {50, 20, 99, 39}},
      {"no lines", plain, false, {50, 20, 100, 40}},
      {"vertical only", plain + TGridOptionsVd{goVertLineVd}, false, {50, 20, 99, 40}},
      {"right to left", kGridDefaultOptions, true, {261, 20, 310, 39}},
  };
  for (const Case& c : cases) {
    Grid->SetOptions(c.Lines);
    Grid->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    EXPECT_EQ(Grid->GetEditRect(1, 1), c.Expected) << c.Name;
  }
  // A cell cut by the client's edge keeps its width: its line is not in view.
  Grid->SetBiDiMode(ui::bdLeftToRight);
  Grid->SetOptions(kGridDefaultOptions);
  Grid->SetColCount(9);
  const gfx::TRect cut = Grid->GetEditRect(7, 1);
  // Column 7 spans 350..400, so the client's edge at 360 leaves 10 of its 50 pixels. Taking one
  // off for the line would give 359 here.
  EXPECT_EQ(cut.Right, 360);
  EXPECT_LT(cut.Width(), 50);
}

TEST_F(InplaceEditTest, LoadsMaskTextThenLimitAndPlacesItself) {
  Grid->Cells[{1, 1}] = u"abc";
  Grid->Log.clear();
  ShowEditor();
  // The mask is asked for before the text it shapes, and the limit comes last. The log is compared
  // whole, so one more question to the grid during a load fails here.
  EXPECT_EQ(Grid->Log, (std::vector<std::string>{"mask 1:1", "text 1:1", "limit"}));
  EXPECT_EQ(Grid->Editor()->Text(), u"abc");
  EXPECT_EQ(Grid->Editor()->SelLength(), 3);
  EXPECT_EQ(Grid->Editor()->BoundsRect(), Grid->GetEditRect(1, 1));
  // Without the lines the editor is 49 by 19. The core control sits 2 pixels in from each side, so
  // it ends at 49 - 2 = 47 and 19 - 2 = 17.
  EXPECT_EQ(Grid->Core()->BoundsRect(), (gfx::TRect{2, 2, 47, 17}));
  EXPECT_EQ(win::GetFocus(), Grid->Core()->Handle());
  // The grid stays the form's active control while its editor has the focus.
  EXPECT_EQ(Form->ActiveControl(), Grid);

  // Moving on writes the text back and loads the next cell; the same cell is not
  // loaded again.
  Grid->Cells[{2, 1}] = u"next";
  H.Type(u"x");
  Grid->Log.clear();
  Grid->FocusCell(2, 1, true);
  Grid->ShowEditor();
  EXPECT_EQ(Grid->Cell(1, 1), u"x");
  EXPECT_EQ(Grid->Editor()->Text(), u"next");
  Grid->Log.clear();
  Grid->UpdateEdit();
  EXPECT_TRUE(Grid->Log.empty());
  // Until the held cell is forgotten.
  Grid->InvalidateEditor();
  // Forgetting the held cell reloads it at once, with no call to UpdateEdit. The log has no "set"
  // entry: the editor's text is not written back first.
  EXPECT_EQ(Grid->Log, (std::vector<std::string>{"mask 2:1", "text 2:1", "limit"}));
}

TEST_F(InplaceEditTest, AMaskedCellShowsItsMask) {
  Grid->Mask = u"00-00;1;_";
  Grid->Cells[{1, 1}] = u"1234";
  ShowEditor();
  EXPECT_TRUE(Grid->Editor()->IsMasked());
  EXPECT_EQ(Grid->Editor()->EditText(), u"12-34");
}

TEST_F(InplaceEditTest, RowSelectNeverShowsTheEditor) {
  Grid->SetOptions(kGridDefaultOptions + TGridOptionsVd{goRowSelectVd, goAlwaysShowEditorVd});
  Grid->SetEditorMode(true);
  // A typed character and F2 are two ways to open the editor from the grid. Neither may get past
  // row selection, which overrides the always-show option and the edit mode as well.
  Grid->Perform(win::WM_CHAR, u'a', 0);
  Grid->Perform(win::WM_KEYDOWN, win::VK_F2, 0);
  H.Pump();
  EXPECT_FALSE(Grid->EditorShown());
}

TEST_F(InplaceEditTest, AnEmptyRectangleHidesTheEditor) {
  ShowEditor();
  Grid->Editor()->Move(gfx::TRect{10, 10, 10, 30});
  EXPECT_FALSE(Grid->Editor()->Visible());
  // The focus that was in the editor goes back to the grid.
  EXPECT_EQ(win::GetFocus(), Grid->Handle());
  // The zero width above hid the editor; a rectangle of 50 by 20 is enough to bring it back,
  // without another ShowEditor.
  Grid->Editor()->UpdateLoc(gfx::TRect{10, 10, 60, 30});
  EXPECT_TRUE(Grid->Editor()->Visible());
  EXPECT_EQ(Grid->Editor()->BoundsRect(), (gfx::TRect{10, 10, 60, 30}));
}

TEST_F(InplaceEditTest, ALimitOfMinusOneMakesTheCellReadOnly) {
  // The limit is read while a cell loads, so it has to be in place before ShowEditor.
  Grid->Limit = -1;
  Grid->Cells[{1, 1}] = u"keep";
  ShowEditor();
  EXPECT_FALSE(Grid->CanEditModify());
  // A known clipboard text makes both directions visible: a paste would bring "pasted" into the
  // cell, and a cut would replace it on the clipboard.
  ui::Clipboard()->SetAsText(u"pasted");
  const auto unchanged = [&](const char* What) {
    EXPECT_EQ(Grid->Editor()->Text(), u"keep") << What;
    EXPECT_EQ(Grid->Cell(1, 1), u"keep") << What;
  };
  // Selects "ee", start 1 and length 2, so that Delete, Backspace and a cut have something to
  // remove; without a selection a cut would change nothing anyway.
  Grid->Editor()->SetSel(1, 2);
  H.Press(win::VK_DELETE);
  unchanged("Delete");
  H.Press(win::VK_INSERT, ksShift);
  unchanged("Shift+Insert");
  H.Press(win::VK_BACK);
  unchanged("Backspace");
  H.Press('V', ksCtrl);
  unchanged("Ctrl+V");
  H.Press('X', ksCtrl);
  unchanged("Ctrl+X");
  H.Type(u"z");
  unchanged("a printable character");
  // These arrive without a key press, so swallowing the keys alone would not protect the text.
  for (win::UINT msg : {win::WM_PASTE, win::WM_CUT, win::WM_CLEAR}) {
    Grid->Core()->Perform(msg, 0, 0);
    unchanged("a clipboard command");
  }
  // Ctrl+X cut nothing to the clipboard either.
  EXPECT_EQ(ui::Clipboard()->AsText(), u"pasted");

  // The next cell's limit decides again.
  Grid->Limit = 0;
  // A changed limit counts only from the next load, so the test moves to another cell; the one
  // already held would stay read-only.
  Grid->FocusCell(2, 1, true);
  Grid->ShowEditor();
  EXPECT_TRUE(Grid->CanEditModify());
}

TEST_F(InplaceEditTest, EditingKeysReachTheTextOfAWritableCell) {
  Grid->Cells[{1, 1}] = u"abcd";
  ShowEditor();
  ui::Clipboard()->SetAsText(u"Z");
  // Selects the "b" of "abcd". Delete leaves "acd" with the caret at 1, the paste makes it "aZcd"
  // with the caret at 2, and Backspace then removes the Z.
  Grid->Editor()->SetSel(1, 1);
  H.Press(win::VK_DELETE);
  EXPECT_EQ(Grid->Cell(1, 1), u"acd");
  H.Press('V', ksCtrl);
  EXPECT_EQ(Grid->Cell(1, 1), u"aZcd");
  H.Press(win::VK_BACK);
  EXPECT_EQ(Grid->Cell(1, 1), u"acd");
  H.Press('A', ksCtrl);
  EXPECT_EQ(Grid->Editor()->SelLength(), 3);
}

TEST_F(InplaceEditTest, RightLeavesTheEditorOnlyAtTheEndUnderAlwaysShow) {
  struct Case {
    const char* Name;
    bool Always;
    int Caret;
    int Shift;
    rtl::Integer Col;
    int CaretAfter;  // -1: the editor is gone
  };
  // Ctrl+Right is the grid's but moves nothing there: the caret stays put.
  const Case cases[] = {
      {"always, caret at the end", true, 3, 0, 2, -1},
      {"always, caret inside", true, 1, 0, 1, 2},
      {"always, ctrl inside", true, 1, ksCtrl, 1, 1},
      {"not always, caret at the end", false, 3, 0, 1, 3},
      {"not always, ctrl", false, 1, ksCtrl, 1, 3},
  };
  for (const Case& c : cases) {
    Grid->SetOptions(c.Always ? kGridDefaultOptions + TGridOptionsVd{goAlwaysShowEditorVd} : kGridDefaultOptions);
    Grid->FocusCell(1, 1, true);
    Grid->Cells[{1, 1}] = u"abc";
    // The text went straight into Cells, and a cell the editor already holds is not loaded again,
    // so the held cell has to be forgotten first.
    Grid->InvalidateEditor();
    ShowEditor();
    Grid->Editor()->SetSel(c.Caret, 0);
    H.Press(win::VK_RIGHT, c.Shift);
    // Under always-show, Right at offset 3 of "abc" goes on to column 2, while at offset 1 it only
    // steps to 2 inside the text. Without the option Ctrl+Right stays an editing key and jumps
    // from 1 to the end at 3.
    EXPECT_EQ(Grid->Col(), c.Col) << c.Name;
    if (c.CaretAfter >= 0) {
      EXPECT_EQ(Grid->Core()->CaretPosition(), c.CaretAfter) << c.Name;
    }
  }
}

TEST_F(InplaceEditTest, EnterTogglesTheSelectionUnderAlwaysShow) {
  Grid->SetOptions(kGridDefaultOptions + TGridOptionsVd{goAlwaysShowEditorVd});
  Grid->Cells[{1, 1}] = u"abc";
  Grid->InvalidateEditor();
  ShowEditor();
  ASSERT_EQ(Grid->Editor()->SelLength(), 3);
  // The loaded text starts all selected, so the first Enter drops the selection and the second
  // restores it. Without the always-show option Enter would close the editor instead.
  H.Press(win::VK_RETURN);
  EXPECT_EQ(Grid->Editor()->SelLength(), 0);
  H.Press(win::VK_RETURN);
  EXPECT_EQ(Grid->Editor()->SelLength(), 3);
  EXPECT_EQ(Grid->Editor()->Text(), u"abc");
  EXPECT_TRUE(Grid->EditorShown());
}

TEST_F(InplaceEditTest, F2DeselectsAndStops) {
  Grid->Cells[{1, 1}] = u"abc";
  ShowEditor();
  std::vector<rtl::Word> gridKeys;
  std::vector<rtl::Word> ownKeys;
  Grid->SetOnKeyDown([&](rtl::TObject*, rtl::Word& Key, ui::TShiftState) { gridKeys.push_back(Key); });
  Grid->Core()->SetOnKeyDown([&](rtl::TObject*, rtl::Word& Key, ui::TShiftState) { ownKeys.push_back(Key); });
  H.Press(win::VK_F2);
  EXPECT_EQ(Grid->Editor()->SelLength(), 0);
  // F2 passes the grid's key event and is used up before the core control's own event, so a
  // handler set on the core control does not see it.
  EXPECT_EQ(gridKeys, (std::vector<rtl::Word>{win::VK_F2}));
  EXPECT_TRUE(ownKeys.empty());
  // Other keys reach the grid's event and then the edit's own handling.
  H.Press(win::VK_HOME);
  EXPECT_EQ(gridKeys.back(), win::VK_HOME);
  EXPECT_EQ(ownKeys, (std::vector<rtl::Word>{win::VK_HOME}));
}

TEST_F(InplaceEditTest, KeysTypedInTheCoreControlRunTheEditorsEventsThenTheGrids) {
  ShowEditor();
  std::vector<std::string> events;
  Grid->Editor()->SetOnKeyDown([&](rtl::TObject*, rtl::Word&, ui::TShiftState) { events.push_back("editor down"); });
  Grid->Editor()->SetOnKeyPress([&](rtl::TObject*, char16_t&) { events.push_back("editor press"); });
  Grid->Editor()->SetOnKeyUp([&](rtl::TObject*, rtl::Word&, ui::TShiftState) { events.push_back("editor up"); });
  Grid->SetOnKeyDown([&](rtl::TObject*, rtl::Word&, ui::TShiftState) { events.push_back("grid down"); });
  Grid->SetOnKeyPress([&](rtl::TObject*, char16_t&) { events.push_back("grid press"); });
  Grid->SetOnKeyUp([&](rtl::TObject*, rtl::Word&, ui::TShiftState) { events.push_back("grid up"); });
  H.Type(u"k");
  // In each of the three phases the editor's handler runs before the grid's, which lets the editor
  // stop a key before the grid's event.
  EXPECT_EQ(events, (std::vector<std::string>{"editor down", "grid down", "editor press", "grid press", "editor up",
                                              "grid up"}));
  EXPECT_EQ(Grid->Cell(1, 1), u"k");
  // A key the editor's own handler zeroes goes no further.
  events.clear();
  Grid->Editor()->SetOnKeyPress([&](rtl::TObject*, char16_t& Key) { Key = 0; });
  H.Type(u"j");
  EXPECT_EQ(Grid->Cell(1, 1), u"k");
}

TEST_F(InplaceEditTest, AClickOnTheCellThenOnTheEditorIsADoubleClick) {
  int gridDoubleClicks = 0;
  Grid->SetOnDblClick([&](rtl::TObject*) { ++gridDoubleClicks; });
  Grid->Cells[{1, 1}] = u"one two";
  // A press on the current cell shows the editor over it; the press is the first click.
  const gfx::TRect cell = Grid->CellRect(1, 1);
  H.Advance(1000);
  H.Click(Grid->Handle(), gfx::TPoint{cell.Left + 1, cell.Top + 1});
  ASSERT_TRUE(Grid->EditorShown());
  // The time comes from the fixture's MouseDown, which calls SetClickTime once the grid's own
  // handling of the press has made the editor.
  EXPECT_NE(Grid->Editor()->ClickTime(), 0u);
  H.Advance(100);
  H.Click(Grid->Core()->Handle(), gfx::TPoint{3, 3});
  // The two clicks hit different windows, so the system would not pair them by itself. The pair is
  // made from the stored click time, and 100 is still within the double-click time.
  EXPECT_EQ(gridDoubleClicks, 1);
  // The core control took it as its own double click: a word is selected.
  EXPECT_EQ(Grid->Editor()->SelText(), u"one");
  // The stored time is cleared once used, so a further click cannot pair with the same first
  // press.
  EXPECT_EQ(Grid->Editor()->ClickTime(), 0u);

  // Past the double-click time, and once the pending click is used, a click is a click.
  H.Click(Grid->Handle(), gfx::TPoint{cell.Left + 1, cell.Top + 1});
  H.Advance(win::GetDoubleClickTime() + 1);
  H.Click(Grid->Core()->Handle(), gfx::TPoint{3, 3});
  H.Advance(win::GetDoubleClickTime() + 1);
  H.Click(Grid->Core()->Handle(), gfx::TPoint{3, 3});
  EXPECT_EQ(gridDoubleClicks, 1);
}

TEST_F(InplaceEditTest, WheelAndWantedKeysGoByTheGrid) {
  Grid->SetRowCount(40);
  ShowEditor();
  // The wheel turns over the core control, yet the grid scrolls: a negative delta goes down, from
  // top row 1 by WheelLines() rows.
  H.Wheel(Grid->Core()->Handle(), -win::WHEEL_DELTA);
  EXPECT_EQ(Grid->TopRow(), 1 + TCustomGridVd::WheelLines());
  for (bool tabs : {false, true}) {
    Grid->SetOptions(tabs ? kGridDefaultOptions + TGridOptionsVd{goTabsVd} : kGridDefaultOptions);
    const auto outer = Grid->Editor()->Perform(win::WM_GETDLGCODE, 0, 0);
    const auto core = Grid->Core()->Perform(win::WM_GETDLGCODE, 0, 0);
    // The editor's answer is compared whole, the core control's only by single flags, so the core
    // control may return further flags of its own.
    EXPECT_EQ(outer, win::DLGC_WANTARROWS | win::DLGC_WANTCHARS | (tabs ? win::DLGC_WANTTAB : 0)) << tabs;
    EXPECT_EQ((core & win::DLGC_WANTTAB) != 0, tabs);
    EXPECT_NE(core & win::DLGC_WANTCHARS, 0);
  }
}

// Which keys typed in the editor the grid takes, by where the caret and the selection
// stand in the text "abcd".
TEST_F(InplaceEditTest, EditorKeysForTheGrid) {
  using ui::ssAlt;
  using ui::ssCtrl;
  using ui::ssShift;
  struct Case {
    const char* Name;
    bool Always;
    int SelStart, SelLength;  // a negative length leaves the caret at the start
    rtl::Word Key;
    ui::TShiftState Shift;
    bool ForGrid;
  };
  // Left goes to the grid when the caret is at the start with nothing selected, or when the whole
  // text is selected; a partial selection keeps it in the editor. Right needs the caret at the
  // end, with nothing or everything selected. Selected backwards, 4 by -4, the caret is at 0, so
  // Left leaves and Right stays. These rules need the always-show option; plain Tab, Escape, Up,
  // Down and the page keys go to the grid without it.
  const Case cases[] = {
      {"tab", false, 0, 0, win::VK_TAB, {}, true},
      {"alt tab", false, 0, 0, win::VK_TAB, {ssAlt}, false},
      {"escape", false, 2, 0, win::VK_ESCAPE, {}, true},
      {"page up", false, 2, 0, win::VK_PRIOR, {}, true},
      {"page down", false, 2, 0, win::VK_NEXT, {}, true},
      {"up", false, 2, 0, win::VK_UP, {}, true},
      {"down", false, 2, 0, win::VK_DOWN, {}, true},
      {"left at the start, not always", false, 0, 0, win::VK_LEFT, {}, false},
      {"left at the start", true, 0, 0, win::VK_LEFT, {}, true},
      {"home at the start", true, 0, 0, win::VK_HOME, {}, true},
      {"left inside", true, 2, 0, win::VK_LEFT, {}, false},
      {"ctrl left inside", true, 2, 0, win::VK_LEFT, {ssCtrl}, true},
      {"left, all selected", true, 0, 4, win::VK_LEFT, {}, true},
      {"left, all selected backwards", true, 4, -4, win::VK_LEFT, {}, true},
      {"left, part selected from the start", true, 0, 2, win::VK_LEFT, {}, false},
      {"left at the end", true, 4, 0, win::VK_LEFT, {}, false},
      {"right at the end", true, 4, 0, win::VK_RIGHT, {}, true},
      {"end at the end", true, 4, 0, win::VK_END, {}, true},
      {"right at the end, not always", false, 4, 0, win::VK_RIGHT, {}, false},
      {"right, all selected", true, 0, 4, win::VK_RIGHT, {}, true},
      {"right, part selected to the end", true, 2, 2, win::VK_RIGHT, {}, false},
      {"right, all selected backwards", true, 4, -4, win::VK_RIGHT, {}, false},
      {"right inside", true, 1, 0, win::VK_RIGHT, {}, false},
      {"ctrl end inside", true, 1, 0, win::VK_END, {ssCtrl}, true},
      {"insert", false, 0, 0, win::VK_INSERT, {}, true},
      {"shift insert", false, 0, 0, win::VK_INSERT, {ssShift}, false},
      {"delete", false, 0, 0, win::VK_DELETE, {}, false},
      {"ctrl delete", false, 0, 0, win::VK_DELETE, {ssCtrl}, true},
      {"a letter", false, 0, 0, 'A', {}, false},
  };
  Grid->Cells[{1, 1}] = u"abcd";
  ShowEditor();
  for (const Case& c : cases) {
    Grid->SetOptions(c.Always ? kGridDefaultOptions + TGridOptionsVd{goAlwaysShowEditorVd} : kGridDefaultOptions);
    Grid->Editor()->SetSel(c.SelStart, c.SelLength);
    EXPECT_EQ(Grid->IsEditorKeyForGrid(c.Key, c.Shift), c.ForGrid) << c.Name;
  }
}

}  // namespace
