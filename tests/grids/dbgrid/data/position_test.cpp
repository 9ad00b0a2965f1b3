/*
 * Checks how a data grid keeps its place in a dataset and how its settings decide what can be
 * selected, edited or pressed. The tests set up a small grid, usually bound to a dataset, drive
 * both directly and compare the outcome with literal values, often from a table of cases. The
 * position tests rely on field f0 holding a record's original index, so a value read back names
 * the record even after others are deleted. The indicator title tests use a menu double that notes
 * how it was shown and posts a click meanwhile. Repaints are judged by a counter read before and
 * after a change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/utf.h"
#include "platform/ui/menus.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Turns the outcome of an action into a string, so that a table of cases can hold success and
// failure in one column. Only EInvalidGridOperationVd is caught; another exception leaves the
// helper and fails the test.
std::string Message(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EInvalidGridOperationVd& E) {
    return rtl::StringToUtf8(E.Message());
  }
  return "no error";
}

// --- Saving and restoring the position.

// One column over Records records (record r holds r), bound, with a buffer of Buffer records.
class DBGridPosition : public ::testing::Test {
 protected:
  // Replaces the whole fixture, so a second call gives back the records that earlier deletions
  // took. The other helpers go through f, which is null until this has run.
  void Bind(int Buffer, int Records = 30) {
    f = std::make_unique<TColumnsGridFixture>(1, true, Records);
    f->Grid->DataLink()->SetBufferCount(Buffer);
  }
  [[nodiscard]] db::TDataSet* Data() const { return f->Table.DataSet.get(); }
  [[nodiscard]] int Current() const { return static_cast<int>(Data()->FieldByName(u"f0")->AsInteger()); }
  // Record Index current, in buffer row Index when the buffer starts at the first record.
  void GoTo(int Index) {
    // Going to the first record puts the start of the buffer at record 0, so a following move of
    // fewer records than the buffer holds changes only the active row.
    Data()->First();
    Data()->MoveBy(Index);
  }
  void Delete(int Value) {
    // Locate makes the record current, and the delete then takes the current record. A failed
    // assertion returns from this helper only, not from the test that called it.
    ASSERT_TRUE(Data()->Locate(u"f0", Value, {}));
    Data()->Delete();
  }
  std::unique_ptr<TColumnsGridFixture> f;
};

TEST_F(DBGridPosition, TheSavedRecordIsTheBufferMiddleOrTheCurrentOneInAShortBuffer) {
  struct Case {
    int Buffer, Active, Anchor;
  };
  // Anchor is the record whose bookmark is saved. A buffer of 10 saves row 4 whichever row is
  // active, while a buffer of 1 or 2 saves the active row itself, so {2, 1, 1} expects record 1.
  const Case cases[] = {
      {1, 0, 0}, {2, 0, 0}, {2, 1, 1}, {10, 0, 4}, {10, 4, 4}, {10, 7, 4}, {10, 9, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Buffer) + " " + std::to_string(c.Active));
    Bind(c.Buffer);
    GoTo(c.Active);
    // These two conditions make the case numbers usable: with the buffer starting at record 0, a
    // buffer row and the value of its record are the same number.
    ASSERT_EQ(f->Grid->DataLink()->ActiveRecord(), c.Active);
    ASSERT_EQ(f->Grid->DataLink()->RecordCount(), c.Buffer);
    f->Grid->SaveBookmark();
    EXPECT_EQ(f->Grid->DataLink()->ActiveRecord(), c.Active) << "the buffer row read is given back";
    EXPECT_EQ(Current(), c.Active);
    // Moving to the last record, 29, takes the dataset away from the saved place, so that a
    // restore which does nothing can be told from one that works.
    Data()->Last();
    // The anchor is found first and the distance to the active row is added: for {10, 7, 4} the
    // dataset goes to record 4 and then 3 further, to 7.
    f->Grid->RestoreBookmark();
    EXPECT_EQ(Current(), c.Active) << "back by the saved offset";

    // The record saved is the anchor: once it is gone, restoring does nothing, whichever
    // record was current.
    GoTo(c.Active);
    f->Grid->SaveBookmark();
    // Locating the anchor to delete it moves the dataset as well, hence the second move to the
    // last record before the restore.
    Delete(c.Anchor);
    Data()->Last();
    f->Grid->RestoreBookmark();
    EXPECT_EQ(Current(), 29) << "the saved record was deleted";
    // Where anchor and active record are the same, the deletion above has already covered both, so
    // only the cases that tell them apart go on.
    if (c.Anchor != c.Active) {
      // Another record going keeps the saved one.
      Bind(c.Buffer);
      // The fresh fixture has the anchor back, so this time only the active record will be
      // missing.
      GoTo(c.Active);
      f->Grid->SaveBookmark();
      Delete(c.Active);
      Data()->Last();
      f->Grid->RestoreBookmark();
      // Only the move away from 29 is checked. With the active record deleted, the saved offset no
      // longer leads to the record it was taken for, so no exact landing place is expected.
      EXPECT_NE(Current(), 29) << "the saved record is still there";
    }
  }
}

TEST_F(DBGridPosition, KeyValuesBringTheRecordBackAfterARefillOfTheBuffer) {
  Bind(10);
  GoTo(7);
  // The record is remembered by the value of the named key field instead of a bookmark. Reading it
  // must move neither the dataset nor the active buffer row, which the next two checks confirm.
  f->Grid->SaveVertPos(u"f0");
  EXPECT_EQ(Current(), 7);
  EXPECT_EQ(f->Grid->DataLink()->ActiveRecord(), 7);
  // The ten-row buffer now holds the end of the dataset, so record 7 has to be found again by its
  // key and not among the buffered rows.
  Data()->Last();
  f->Grid->RestoreVertPos(u"f0");
  EXPECT_EQ(Current(), 7);
  // A middle record that no longer exists leaves the dataset where it is.
  GoTo(7);
  f->Grid->SaveVertPos(u"f0");
  // Record 4 is the middle of the buffer of ten, while 7 was current. Record 7 still exists, yet
  // the restore fails, which shows that the key saved is the middle record's.
  Delete(4);
  Data()->Last();
  f->Grid->RestoreVertPos(u"f0");
  EXPECT_EQ(Current(), 29);
}

TEST_F(DBGridPosition, DataRowsGiveRecordNumbersAndTheActiveRecordStays) {
  Bind(10);
  GoTo(3);
  // Data rows count from 0 and record numbers from 1, so with the buffer at the start of the
  // dataset row 6 gives 7.
  EXPECT_EQ(f->Grid->DataRowToRecNo(0), 1);
  EXPECT_EQ(f->Grid->DataRowToRecNo(6), 7);
  // Asking for the number of another row must leave the link on row 3, or painting and editing
  // would go on with the wrong record.
  EXPECT_EQ(f->Grid->DataLink()->ActiveRecord(), 3);
  EXPECT_EQ(Current(), 3);
  // The row count includes the rows above the data, so the offset is added to get ten data rows.
  f->Grid->SetRowCount(f->Grid->TopDataOffset() + 10);
  EXPECT_EQ(f->Grid->DataRowCount(), 10);
  TColumnsGridFixture unbound(1);
  // Without a dataset the answer is 0, which cannot be mistaken for a record since the numbers
  // start at 1.
  EXPECT_EQ(unbound.Grid->DataRowToRecNo(2), 0);
  // Nothing saved, nothing bound: nothing to restore.
  unbound.Grid->SaveBookmark();
  unbound.Grid->RestoreBookmark();
  EXPECT_FALSE(unbound.Grid->BookmarkInVisibleView({}));
}

// The grid reads an in-memory table and scrolls its view: rows are view records.
class DBGridViewPosition : public TStdTest {
 protected:
  // The records and the column are in place before the dataset opens and is bound. The window is
  // created next, and the final layout then runs with both the data and a window to measure.
  DBGridViewPosition() {
    Data->FieldDefs()->Add(u"f0", db::ftInteger);
    for (int r = 0; r < 30; ++r) Data->AddRecordData({rtl::Variant(r)});
    Source->SetDataSet(Data.get());
    Grid = Make<TCustomDBGridVd>(0, 0, 300, 200);
    Grid->Columns()->Add()->SetFieldName(u"f0");
    Data->Open();
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
    Grid->LayoutChanged();
  }
  // Members are destroyed in reverse order, so the data source goes before the dataset it points
  // to.
  rtl::Owned<TMemTableDataSet> Data{rtl::Create<TMemTableDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TCustomDBGridVd* Grid = nullptr;
};

TEST_F(DBGridViewPosition, RowsAreViewRecordsAndTheTableJudgesBookmarks) {
  ASSERT_NE(Grid->IntMemTable(), nullptr);
  EXPECT_EQ(Grid->DataRowToRecNo(0), 1);
  // Row 17 gives 18 while the dataset has not been moved there: the row number counts through the
  // view and not from a current record.
  EXPECT_EQ(Grid->DataRowToRecNo(17), 18);
  // The table's view decides, not the dataset: the double shows every bookmark.
  Data->Last();
  const db::TBookmark last = Data->Bookmark();
  Data->Delete();
  EXPECT_FALSE(Data->BookmarkValid(last));
  EXPECT_TRUE(Grid->BookmarkInVisibleView(last));
}

// --- Row colours.

TEST(DBGridRowColors, AnUnassignedColourFollowsTheGridsColourAndIsNotStored) {
  TColumnsGridFixture f(1);
  TCustomDBGridVd* grid = f.Grid;
  // While neither row colour has been assigned, both read the grid's colour at the time of asking,
  // so changing it twice changes them twice.
  grid->SetColor(gfx::clRed);
  EXPECT_EQ(grid->OddRowColor(), gfx::clRed);
  EXPECT_EQ(grid->EvenRowColor(), gfx::clRed);
  grid->SetColor(gfx::clBlue);
  EXPECT_EQ(grid->OddRowColor(), gfx::clBlue);
  EXPECT_FALSE(grid->OddRowColorStored());
  const int repaints = f.Grid->Repaints;
  // From here the odd rows have a value of their own, so the change to green below reaches only
  // the even rows.
  grid->SetOddRowColor(gfx::clYellow);
  EXPECT_EQ(f.Grid->Repaints, repaints + 1);
  grid->SetColor(gfx::clGreen);
  EXPECT_EQ(grid->OddRowColor(), gfx::clYellow);
  EXPECT_EQ(grid->EvenRowColor(), gfx::clGreen);
  EXPECT_TRUE(grid->OddRowColorStored());
  EXPECT_FALSE(grid->EvenRowColorStored());
  // Assigning the colour it already shows stores it without a repaint.
  const int before = f.Grid->Repaints;
  grid->SetEvenRowColor(gfx::clGreen);
  EXPECT_TRUE(grid->EvenRowColorStored());
  EXPECT_EQ(f.Grid->Repaints, before);
  // This separates a stored green from a followed one: a colour still following the grid would
  // turn red here.
  grid->SetColor(gfx::clRed);
  EXPECT_EQ(grid->EvenRowColor(), gfx::clGreen);
}

// --- Selection kinds and editing.

TEST(DBGridSelectionKinds, NarrowingTheAllowedKindsClearsOnlyASelectionOfARemovedKind) {
  TColumnsGridFixture f(3, true, 5);
  SetOption(f.Grid, dgMultiSelect, true);
  TDBGridVdSelection* selection = f.Grid->SelectionVd();
  db::TDataSet* data = f.Table.DataSet.get();
  data->First();
  // Two calls on the same record, for columns 0 and 1, leave a rectangle selected. That is
  // asserted before a kind is withdrawn, so the later clearing has something to clear.
  selection->Rect()->Select(0, data->Bookmark(), false);
  selection->Rect()->Select(1, data->Bookmark(), true);
  ASSERT_EQ(selection->SelectionType(), gstRectangle);
  f.Grid->SetAllowedSelections({gstRecordBookmarks, gstRectangle, gstAll});
  EXPECT_EQ(selection->SelectionType(), gstRectangle) << "columns went, the rectangle stays";
  // Now the kind in use is the one taken out, and the selection must go with it, or the grid would
  // keep a selection its own settings forbid.
  f.Grid->SetAllowedSelections({gstRecordBookmarks, gstAll});
  EXPECT_EQ(selection->SelectionType(), gstNon);
}

TEST(DBGridSelectionKinds, IsSelectionAllowedTable) {
  struct Case {
    bool MultiSelect, RowSelect;
    TDBGridVdAllowedSelections Allowed;
    TDBGridVdSelectionType Kind;
    bool Expected;
  };
  const TDBGridVdAllowedSelections every{gstRecordBookmarks, gstRectangle, gstColumns, gstAll};
  // No selection is allowed whatever the settings. The other kinds need multiple selection and a
  // place in the allowed set, and row selection further rules out rectangles and columns, as
  // {true, true, every, gstRectangle, false} shows.
  const Case cases[] = {
      {false, false, {}, gstNon, true},
      {false, false, every, gstRecordBookmarks, false},
      {false, false, every, gstAll, false},
      {true, false, every, gstRecordBookmarks, true},
      {true, false, every, gstRectangle, true},
      {true, false, every, gstColumns, true},
      {true, false, every, gstAll, true},
      {true, true, every, gstRecordBookmarks, true},
      {true, true, every, gstAll, true},
      {true, true, every, gstRectangle, false},
      {true, true, every, gstColumns, false},
      {true, false, {gstRecordBookmarks}, gstRectangle, false},
      {true, false, {gstRecordBookmarks}, gstAll, false},
      {true, false, {gstColumns}, gstColumns, true},
  };
  for (const Case& c : cases) {
    // A fresh grid for each case keeps the options and allowed kinds of one from reaching the
    // next.
    TColumnsGridFixture f(2);
    SetOption(f.Grid, dgMultiSelect, c.MultiSelect);
    SetOption(f.Grid, dgRowSelect, c.RowSelect);
    f.Grid->SetAllowedSelections(c.Allowed);
    EXPECT_EQ(f.Grid->IsSelectionAllowed(c.Kind), c.Expected)
        << c.MultiSelect << c.RowSelect << " kind " << static_cast<int>(c.Kind);
  }
}

TEST(DBGridEditRights, CanEditByAllowedOperationsTable) {
  struct Case {
    bool Bound;
    int Records;
    TDBGridVdAllowedOperations Allowed;
    bool Inserting;
    bool Expected;
  };
  const TDBGridVdAllowedOperations every{alopInsertVd, alopUpdateVd, alopDeleteVd, alopAppendVd};
  // Updating needs a record or the right to add one. With 0 records, update alone gives false,
  // while update with append gives true because there may soon be a record to edit.
  const Case cases[] = {
      {false, 3, every, false, false},  // no active link
      {true, 3, every, false, true},
      {true, 3, {alopInsertVd, alopAppendVd}, false, false},  // no update
      {true, 3, {alopInsertVd}, true, true},                  // no update, but inserting
      {true, 3, {alopUpdateVd}, false, true},                 // a current record to update
      {true, 0, {alopUpdateVd}, false, false},                // none, and none may be added
      {true, 0, {alopUpdateVd, alopInsertVd}, false, true},
      {true, 0, {alopUpdateVd, alopAppendVd}, false, true},
  };
  for (const Case& c : cases) {
    TColumnsGridFixture f(1, c.Bound, c.Records);
    f.Grid->DataLink()->SetBufferCount(3);
    f.Grid->SetAllowedOperations(c.Allowed);
    // The dataset enters insert state only after the rights are set, so the question is asked in
    // the middle of an insert.
    if (c.Inserting) f.Table.DataSet->Insert();
    EXPECT_EQ(f.Grid->CanEditByAllowedOperations(), c.Expected) << c.Bound << " " << c.Records << " " << c.Inserting;
  }
}

// --- Trailing columns.

TEST(DBGridContraColCount, BadCountsRaiseAndLeaveTheCount) {
  struct Case {
    int Frozen, Value;
    const char* Message;
    int Expected;
  };
  // The count must stay below the columns that scroll, which are three less the frozen ones. With
  // one frozen, 2 is refused because it is not less than 3 - 1 = 2, and 1 is taken.
  const Case cases[] = {
      {0, -1, "Grid index out of range", 0},
      {0, 3, "Contra column count must be less than scrollable column count", 0},
      {1, 2, "Contra column count must be less than scrollable column count", 0},
      {0, 2, "no error", 2},
      {1, 1, "no error", 1},
  };
  for (const Case& c : cases) {
    TColumnsGridFixture f(3, true);  // columns of its own: their count is known
    // The frozen columns come first because the limit on the trailing ones is worked out from
    // them.
    f.Grid->SetFrozenCols(c.Frozen);
    EXPECT_EQ(Message([&] { f.Grid->SetContraColCount(c.Value); }), c.Message) << c.Frozen << " " << c.Value;
    EXPECT_EQ(f.Grid->ContraColCount(), c.Expected);
  }
  // Before the columns are known any count is taken, and the layout gives what fits.
  win::headless::THeadless headless;
  auto* grid = rtl::Create<TCustomDBGridVd>(nullptr);
  // Declared after the headless environment, this guard runs before that environment is destroyed,
  // so the grid is freed while it still exists.
  rtl::ScopeExit free([grid] { rtl::Free(grid); });
  grid->SetContraColCount(5);
  EXPECT_EQ(grid->ContraColCount(), 5);
  // A negative count is refused even before the columns are known; only the upper limit waits for
  // them. The 5 taken earlier stays.
  EXPECT_EQ(Message([&] { grid->SetContraColCount(-2); }), "Grid index out of range");
  EXPECT_EQ(grid->ContraColCount(), 5);
}

TEST(DBGridContraColCount, ARowPanelAtDesignTimeIsWarnedAndTheCountStays) {
  TColumnsGridFixture f(3, true);
  f.Grid->RowPanel()->SetActive(true);
  f.Grid->IncludeState(rtl::csDesigning);
  // The answer is queued beforehand because the warning comes up inside the setter, which returns
  // only once the dialog has been answered.
  f.Headless.AnswerNext(win::TDialogAnswer{});
  f.Grid->SetContraColCount(1);
  f.Grid->ExcludeState(rtl::csDesigning);
  ASSERT_EQ(f.Headless.Dialogs().size(), 1u);
  EXPECT_EQ(rtl::StringToUtf8(f.Headless.Dialogs()[0].Text),
            "ContraColCount is not suppored when RowPanel mode is Activated (See RowPanel.Active property).");
  // The warning informs without refusing: the new count is taken all the same.
  EXPECT_EQ(f.Grid->ContraColCount(), 1);
  // Outside design time no one is told.
  f.Grid->SetContraColCount(0);
  // Going through 0 makes this a real change to 1 again, so the silence is not due to setting an
  // equal value.
  f.Grid->SetContraColCount(1);
  EXPECT_EQ(f.Headless.Dialogs().size(), 1u);
}

// --- The indicator title.

// Records where and how it was shown, and a click the user made in the grid meanwhile.
class TIndicatorMenu : public ui::TPopupMenu {
 public:
  using ui::TPopupMenu::TPopupMenu;
  // Shows nothing and returns at once. Grid must be set beforehand, as it is used without a check.
  void Popup(int X, int Y) override {
    At = {X, Y};
    DownWhileShown = Grid->IndicatorTitle()->Down();
    // Posted and not sent, so the click waits in the queue until the grid has control again. It
    // comes before the throw so that the failing path also leaves a click to be dropped.
    win::PostMessage(Grid->Handle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PointToLParam(gfx::TPoint{40, 40}));
    if (Throw) throw rtl::Exception(u"menu failed");
  }
  // The flag lives outside the menu, because a freed object cannot be asked whether it was freed.
  // It has to outlive the menu.
  void Destroy() override {
    if (Freed != nullptr) *Freed = true;
    ui::TPopupMenu::Destroy();
  }
  TCustomDBGridVd* Grid = nullptr;
  gfx::TPoint At{-1, -1};
  bool DownWhileShown = false;
  bool Throw = false;
  bool* Freed = nullptr;
};

class DBGridIndicatorTitle : public TStdTest {
 protected:
  DBGridIndicatorTitle() : table(2, 4) {
    Grid = Make<TCustomDBGridVd>(10, 10, 300, 200);
    for (int i = 0; i < 2; ++i) Grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    table.DataSet->Open();
    Grid->SetDataSource(table.Source.get());
    Grid->HandleNeeded();
    Grid->LayoutChanged();
    // Without multiple selection a click on the indicator title selects nothing, so most of the
    // tests below depend on this option.
    SetOption(Grid, dgMultiSelect, true);
  }
  // Calls the grid's handler directly for the cell at column 0, row 0, without a mouse message.
  // Nothing here captures the mouse, so a test that needs the capture sets it first.
  void Press(ui::TMouseButton Button = ui::mbLeft) { Grid->IndicatorTitleMouseDown({0, 0}, Button, {}, 3, 3); }
  [[nodiscard]] bool ClickQueued() const {
    win::MSG msg;
    // The message is only looked at and left in the queue, so asking does not itself remove the
    // click being tested for.
    return win::PeekMessage(msg, Grid->Handle(), win::WM_LBUTTONDOWN, win::WM_LBUTTONDOWN, win::PM_NOREMOVE);
  }
  // A menu of one item, owned by the form unless Owned is false.
  TIndicatorMenu* MakeMenu(bool Owned) {
    // The owner decides who frees the menu: one made without an owner is left for the grid to free
    // after use.
    auto* menu = rtl::Create<TIndicatorMenu>(Owned ? static_cast<rtl::TComponent*>(Form) : nullptr);
    // One item is enough to have the menu shown, since an empty one counts as no menu.
    menu->Items()->Add(rtl::Create<ui::TMenuItem>(menu));
    menu->Grid = Grid;
    return menu;
  }
  TColumnsTable table;
  TCustomDBGridVd* Grid = nullptr;
};

TEST_F(DBGridIndicatorTitle, WithoutATitleButtonAClickTogglesEverythingAndNothing) {
  TDBGridVdSelection* selection = Grid->SelectionVd();
  Press(ui::mbRight);
  EXPECT_EQ(selection->SelectionType(), gstNon);
  Press();
  EXPECT_EQ(selection->SelectionType(), gstAll);
  Press();
  EXPECT_EQ(selection->SelectionType(), gstNon);
  // Without the whole grid allowed, every record is selected instead.
  Grid->SetAllowedSelections({gstRecordBookmarks, gstRectangle});
  Press();
  EXPECT_EQ(selection->SelectionType(), gstRecordBookmarks);
  // The fixture's table has four records, and all of them are now listed.
  EXPECT_EQ(selection->Rows()->Count(), 4);
  Press();
  EXPECT_EQ(selection->SelectionType(), gstNon);
  // Neither kind allowed, or no multiple selection: nothing happens.
  Grid->SetAllowedSelections({gstRectangle});
  Press();
  EXPECT_EQ(selection->SelectionType(), gstNon);
  Grid->SetAllowedSelections({gstAll});
  // The whole grid was allowed again just before, so only the missing multiple selection can stop
  // this click.
  SetOption(Grid, dgMultiSelect, false);
  Press();
  EXPECT_EQ(selection->SelectionType(), gstNon);
}

TEST_F(DBGridIndicatorTitle, AHandlerThatProcessesThePressStopsTheDefault) {
  // The flag is passed by reference and ends the grid's own handling. The same press would
  // otherwise select the whole grid, as there is no title button here.
  Grid->SetOnIndicatorTitleMouseDown([](rtl::TObject*, TGridCoord, ui::TMouseButton, ui::TShiftState, rtl::Integer,
                                        rtl::Integer, bool& Processed) { Processed = true; });
  Press();
  EXPECT_EQ(Grid->SelectionVd()->SelectionType(), gstNon);
}

TEST_F(DBGridIndicatorTitle, TheMenuDropsFromTheCellsBottomLeftAndTheClickMeanwhileIsDropped) {
  Grid->IndicatorTitle()->SetTitleButton(true);
  TIndicatorMenu* menu = MakeMenu(true);
  // The handler is given an empty pointer and answers through it; the menu belongs to the form, so
  // the grid must not free it.
  Grid->SetOnBuildIndicatorTitleMenu([menu](TCustomDBGridVd*, ui::TPopupMenu*& PopupMenu) {
    EXPECT_EQ(PopupMenu, nullptr);
    PopupMenu = menu;
  });
  Press();
  const gfx::TRect cell = Grid->CellRect(0, 0);
  // The cell is in client coordinates while a popup takes screen ones, so the expected point is
  // converted.
  EXPECT_EQ(menu->At, Grid->ClientToScreen(gfx::TPoint{cell.Left, cell.Bottom}));
  EXPECT_TRUE(menu->DownWhileShown);
  EXPECT_FALSE(Grid->IndicatorTitle()->Down()) << "shown released afterwards";
  EXPECT_FALSE(Grid->Pressed());
  EXPECT_FALSE(ClickQueued());
  EXPECT_EQ(Grid->SelectionVd()->SelectionType(), gstNon) << "a title button selects nothing";
  EXPECT_EQ(Grid->PressState().State, dgsNormal);
}

TEST_F(DBGridIndicatorTitle, AMenuWithoutOwnerIsFreedAlsoWhenItFails) {
  Grid->IndicatorTitle()->SetTitleButton(true);
  bool freed = false;
  Grid->SetOnBuildIndicatorTitleMenu([&](TCustomDBGridVd*, ui::TPopupMenu*& PopupMenu) {
    TIndicatorMenu* menu = MakeMenu(false);
    menu->Freed = &freed;
    menu->Throw = true;
    PopupMenu = menu;
  });
  // The exception must reach the caller, yet the menu is still freed, the button released and the
  // queued click removed on the way out.
  EXPECT_THROW(Press(), rtl::Exception);
  EXPECT_TRUE(freed);
  EXPECT_FALSE(Grid->IndicatorTitle()->Down());
  EXPECT_FALSE(ClickQueued());
}

TEST_F(DBGridIndicatorTitle, WithoutAMenuThePressIsTrackedLikeATitle) {
  Grid->IndicatorTitle()->SetTitleButton(true);
  bool freed = false;
  // An empty menu is no menu.
  Grid->SetOnBuildIndicatorTitleMenu([&](TCustomDBGridVd*, ui::TPopupMenu*& PopupMenu) {
    // This menu has no items and its Grid stays null, so showing it would dereference a null
    // pointer. It has no owner either, so the grid must free it although it was never shown.
    auto* menu = rtl::Create<TIndicatorMenu>(nullptr);
    menu->Freed = &freed;
    PopupMenu = menu;
  });
  // Tracking needs the mouse captured; the same press without it, further down, leaves the button
  // up.
  Grid->SetMouseCapture(true);
  Press();
  EXPECT_TRUE(freed);
  EXPECT_EQ(Grid->PressState().State, dgsTitleDown);
  EXPECT_TRUE(Grid->Tracking());
  EXPECT_EQ(Grid->PressState().PressedCol, 0);
  EXPECT_TRUE(Grid->IndicatorTitle()->Down());
  Grid->EndMouseTracking();
  EXPECT_FALSE(Grid->IndicatorTitle()->Down());
  EXPECT_EQ(Grid->PressState().State, dgsNormal);
  // Without the mouse held nothing tracks the press, and the button comes back up.
  Grid->SetMouseCapture(false);
  Press();
  EXPECT_FALSE(Grid->Tracking());
  EXPECT_FALSE(Grid->IndicatorTitle()->Down());
  EXPECT_FALSE(Grid->Pressed());
  // The centre's own menu with nothing to offer is no menu either.
  Grid->SetOnBuildIndicatorTitleMenu(nullptr);
  Grid->IndicatorTitle()->SetUseGlobalMenu(false);
  Grid->SetMouseCapture(true);
  Press();
  EXPECT_EQ(Grid->PressState().State, dgsTitleDown);
  Grid->EndMouseTracking();
}

// --- What forwards to the parameter objects.

TEST(DBGridForwarding, TitleImagesAreTheTitleParametersAndTheirChangesRepaint) {
  TColumnsGridFixture f(1);
  // Made without an owner, so the test frees the list itself and can watch the grid let go of it.
  auto* images = rtl::Create<gfx::TCustomImageList>(nullptr, 16, 16);
  f.Grid->SetTitleImages(images);
  EXPECT_EQ(f.Grid->TitleParams()->Images(), images);
  int repaints = f.Grid->Repaints;
  images->SetSize(20, 20);
  EXPECT_GT(f.Grid->Repaints, repaints);
  // The list going takes it out of the grid.
  rtl::Free(images);
  // The pointer must be cleared, or the next paint would use a freed list.
  EXPECT_EQ(f.Grid->TitleImages(), nullptr);
  // A list given to the title parameters themselves is watched as well.
  auto* other = rtl::Create<gfx::TCustomImageList>(nullptr, 16, 16);
  // This goes round the grid's own setter, so the watching must hang on the parameter object and
  // not on that setter.
  f.Grid->TitleParams()->SetImages(other);
  repaints = f.Grid->Repaints;
  other->SetSize(20, 20);
  EXPECT_GT(f.Grid->Repaints, repaints);
  rtl::Free(other);
  EXPECT_EQ(f.Grid->TitleImages(), nullptr);

  repaints = f.Grid->Repaints;
  f.Grid->SetEditButtonsShowOptions({sebShowOnlyForCurRowVd});
  // The same options again change nothing, so the two calls together cost one repaint.
  f.Grid->SetEditButtonsShowOptions({sebShowOnlyForCurRowVd});
  EXPECT_EQ(f.Grid->Repaints, repaints + 1);
  EXPECT_EQ(f.Grid->EditButtonsShowOptions(), TEditButtonsShowOptionsVd{sebShowOnlyForCurRowVd});
}

}  // namespace
}  // namespace vd_test
