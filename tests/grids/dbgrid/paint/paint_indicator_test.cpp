// The indicator column's painting: the current row's mark by the dataset's state, record
// numbers under RecNoShowStep, the row-select check boxes and the record count under the data.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/scope.h"
#include "tests/grids/dbgrid/paint_fixed_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Paints the grid and checks the indicator column from two sources: the draw log for texts and
// check boxes, and the lists Marks and Signs on the grid for the row mark and the title's sign.
// Tests put the dataset into a state, paint, and then look up cells with Painted and DataGridRow.
// Marks, Signs and the recording style's Calls are cleared before a paint whose entries are to be
// counted or searched. From its right edge, a data cell holds the mark in 11 pixels and then the
// check box.
class PaintIndicatorTest : public TPaintFixedTest {
 protected:
  void ShowRecNo() { Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghShowRecNo}); }
  // The texts of the indicator cells of the first Count data rows, one per row ("" for none).
  std::vector<std::string> RowTexts(const TPaintLog& Log, int Count) {
    // The result has one entry per row even where nothing was drawn, so an index in it is a data
    // row.
    std::vector<std::string> out;
    for (int i = 0; i < Count; ++i) {
      const std::vector<rtl::String> texts = TextsIn(Log, Painted(0, DataGridRow(i)));
      out.push_back(texts.empty() ? std::string() : rtl::StringToUtf8(texts.front()));
      // More than one text in a cell fails the test here, since only the first is returned.
      EXPECT_LE(texts.size(), 1u) << "row " << i;
    }
    return out;
  }
};

// --- The current row's mark.

TEST_F(PaintIndicatorTest, TheCurrentRowsMarkFollowsTheDatasetState) {
  // Arrange starts from a clean browse state on the second record; Mark is the image index
  // expected for the state it leaves.
  struct TCase {
    const char* Name;
    void (*Arrange)(PaintIndicatorTest& T);
    rtl::Integer Mark;
  } cases[] = {
      {"browse", [](PaintIndicatorTest&) {}, 0},
      {"selected",
       [](PaintIndicatorTest& T) {
         T.Grid->SetOptions(T.Grid->Options() + TDBGridOptions{dgMultiSelect});
         T.Grid->SelectedRows()->SetCurrentRowSelected(true);
       },
       1},
      {"incremental search", [](PaintIndicatorTest& T) { T.Grid->StartInplaceSearch(u"", -1, ltdAllVd); }, 4},
      {"edit", [](PaintIndicatorTest& T) { T.Table.DataSet->Edit(); }, 2},
      {"insert", [](PaintIndicatorTest& T) { T.Table.DataSet->Insert(); }, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cancel comes first because the previous case may have left an edit or insert open. Search
    // and selection are then dropped, so each case shows only its own state.
    Table.DataSet->Cancel();
    Grid->StopInplaceSearch();
    Grid->SelectedRows()->Clear();
    Table.DataSet->First();
    Table.DataSet->MoveBy(1);
    c.Arrange(*this);
    // Marks is emptied after arranging, so that it holds just the entries of the paint that
    // follows.
    Grid->Marks.clear();
    Paint();
    // The row is read from the data link after arranging, since an insert can change which row is
    // active.
    const rtl::Integer row = DataGridRow(Grid->DataLink()->ActiveRecord());
    ASSERT_EQ(Grid->Marks.size(), 1u);
    EXPECT_EQ(Grid->Marks[0].Index, c.Mark);
    const gfx::TRect cell = Painted(0, row);
    // The mark takes the last 11 pixels at full height: in a cell ending at 40 it runs from 29 to
    // 40.
    EXPECT_EQ(Grid->Marks[0].Rect, (gfx::TRect{cell.Right - 11, cell.Top, cell.Right, cell.Bottom}));
  }
}

TEST_F(PaintIndicatorTest, WithoutTheIndicatorOptionNoMarkIsDrawn) {
  Grid->SetOptions(Grid->Options() - TDBGridOptions{dgIndicator});
  ShowRecNo();
  Grid->RecalcRowLayout();
  const TPaintLog log = Paint();
  EXPECT_TRUE(Grid->Marks.empty());
  // Record numbers keep column 0 in place without the indicator option, so the cell still exists
  // and shows its number.
  EXPECT_EQ(TextsIn(log, Painted(0, DataGridRow(0))), std::vector<rtl::String>{u"1"});
}

// --- The indicator title.

TEST_F(PaintIndicatorTest, APressedIndicatorTitleIsPaintedPressedWithItsSignMoved) {
  rtl::Owned<TFixedRecordingStyleVd> style{rtl::Create<TFixedRecordingStyleVd>()};
  Grid->SetStyle(style.get());
  // Runs before the style's owner is destroyed, so the grid is not left holding a released style.
  rtl::ScopeExit defaultStyle([this] { Grid->SetStyle(nullptr); });
  Grid->IndicatorTitle()->SetShowDropDownSign(true);
  for (bool pressed : {false, true}) {
    SCOPED_TRACE(pressed);
    // Both the title's own down state and the grid's pressed state are set for the pressed look.
    Grid->IndicatorTitle()->SetDown(pressed);
    Grid->SetPressed(pressed);
    style->Calls.clear();
    Grid->Signs.clear();
    Paint();
    const gfx::TRect cell = Painted(0, 0);
    const TFixedRecordingStyleVd::TCall* call = style->CallIn(cell);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->State.Pressed, pressed);
    EXPECT_EQ(call->State.FillStyle, Grid->TitleParams()->GetActualFillStyle());
    EXPECT_TRUE(call->State.The3DRect);
    const int shift = pressed ? 2 : 0;
    // The whole rectangle moves without shrinking. For a cell of 0, 0, 40, 20 the sign is 28, 0,
    // 40, 20 at rest and 30, 2, 42, 22 when pressed.
    const gfx::TRect sign{cell.Right - 12 + shift, cell.Top + shift, cell.Right + shift, cell.Bottom + shift};
    EXPECT_EQ(Grid->Signs, std::vector<gfx::TRect>{sign});
  }
}

// --- Record numbers.

TEST_F(PaintIndicatorTest, RecNoShowStepNumbersTheStepsTheCurrentAndTheLastRow) {
  UseRecords(25);
  ShowRecNo();
  Table.DataSet->First();
  Table.DataSet->MoveBy(6);  // record 7 is current
  // Rows 1 to 25 with the numbers shown where Numbers says and "-" where Dashes says, dots
  // elsewhere.
  const auto rows = [](std::set<int> Numbers, std::set<int> Dashes) {
    std::vector<std::string> out;
    // A number wins over a dash when a row is in both sets, and a row in neither gets the dot.
    for (int i = 1; i <= 25; ++i)
      out.push_back(Numbers.count(i) ? std::to_string(i) : Dashes.count(i) ? "-" : "\u00B7");
    return out;
  };
  std::set<int> all;
  for (int i = 1; i <= 25; ++i) all.insert(i);
  // With step 10, rows 10 and 20 are full steps and 5 and 15 are halfway, shown as dashes. Row 1,
  // the current row 7 and the last row 25 are numbered as well, so 25 shows no dash although it is
  // halfway. Step 3 has no whole half and expects no dashes.
  struct TCase {
    rtl::Integer Step;
    std::vector<std::string> Expected;
  } cases[] = {
      {1, rows(all, {})},
      {10, rows({1, 7, 10, 20, 25}, {5, 15})},
      {3, rows({1, 3, 6, 7, 9, 12, 15, 18, 21, 24, 25}, {})},
      // A step below 1 numbers every row instead of dividing by it, and stays as set.
      {0, rows(all, {})},
      {-2, rows(all, {})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Step);
    Grid->IndicatorParams()->SetRecNoShowStep(c.Step);
    const TPaintLog log = Paint();
    EXPECT_EQ(RowTexts(log, 25), c.Expected);
    // Painting copes with a step below 1 without writing a corrected value back to the property.
    EXPECT_EQ(Grid->IndicatorParams()->RecNoShowStep(), c.Step);
  }
}

TEST_F(PaintIndicatorTest, TheRowBeingInsertedShowsNoNumber) {
  ShowRecNo();
  Table.DataSet->First();
  Table.DataSet->Insert();
  const rtl::Integer active = Grid->DataLink()->ActiveRecord();
  const TPaintLog log = Paint();
  const std::vector<std::string> texts = RowTexts(log, Grid->DataLink()->RecordCount());
  // Guards both lookups below: the row after the inserted one must exist as well.
  ASSERT_LT(static_cast<size_t>(active) + 1, texts.size());
  EXPECT_EQ(texts[static_cast<size_t>(active)], "");
  // The new row takes no number of its own, so the record pushed below it is still 1.
  EXPECT_EQ(texts[static_cast<size_t>(active) + 1], "1");
}

// --- Row-select check boxes.

TEST_F(PaintIndicatorTest, RowSelectCheckBoxesAreTickedOnTheSelectedRows) {
  auto style = std::make_shared<gfx::TTestStyleServices>();
  style->SetCustom(false);
  gfx::TStyleManager::SetActiveStyle(style);
  Grid->SetOptions(Grid->Options() + TDBGridOptions{dgMultiSelect});
  Grid->SetIndicatorOptions(Grid->IndicatorOptions() + TDBGridVdIndicatorOptions{gioShowRowselCheckboxesVd});
  Grid->RecalcRowLayout();
  // With a width of zero the area searched below would be empty and no box could be found.
  ASSERT_GT(Grid->RowselCheckboxesWidth(), 0);
  for (int recNo : {2, 4}) {
    // Selection works on the current row, so the dataset is moved first. Record numbers start at
    // 1, which makes records 2 and 4 the rows 1 and 3 checked below.
    Table.DataSet->SetRecNo(recNo);
    Grid->SelectedRows()->SetCurrentRowSelected(true);
  }
  Table.DataSet->First();
  const auto flagsOf = [](gfx::TThemedButton Element) {
    const gfx::TThemedElementDetails d = gfx::TCustomStyleServices::GetElementDetails(Element);
    // Packs the element, part and state into one number to compare with the record's Flags: 1, 3
    // and 5 give 65536 + 768 + 5 = 66309.
    return (static_cast<rtl::Integer>(d.Element) << 16) | (d.Part << 8) | d.State;
  };
  const TPaintLog log = Paint();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const gfx::TRect cell = Painted(0, DataGridRow(i));
    // The box sits left of the 11 pixels of the mark. With a cell ending at 50 and boxes 16 wide,
    // the area is 23 to 39.
    const gfx::TRect area{cell.Right - 11 - Grid->RowselCheckboxesWidth(), cell.Top, cell.Right - 11, cell.Bottom};
    std::vector<gfx::TDrawRecord> boxes;
    for (const gfx::TDrawRecord& r : log.Inside(area))
      if (r.Kind == gfx::dkElement) boxes.push_back(r);
    ASSERT_EQ(boxes.size(), 1u);
    const bool selected = i == 1 || i == 3;
    EXPECT_EQ(boxes[0].Flags, flagsOf(selected ? gfx::tbCheckBoxCheckedNormal : gfx::tbCheckBoxUncheckedNormal));
  }
}

TEST_F(PaintIndicatorTest, TheRowSelectCheckBoxUnderTheMousePaintsHot) {
  auto services = std::make_shared<gfx::TTestStyleServices>();
  services->SetCustom(false);
  gfx::TStyleManager::SetActiveStyle(services);
  Grid->SetOptions(Grid->Options() + TDBGridOptions{dgMultiSelect});
  Grid->SetIndicatorOptions(Grid->IndicatorOptions() + TDBGridVdIndicatorOptions{gioShowRowselCheckboxesVd});
  Grid->RecalcRowLayout();
  const auto flagsOf = [](gfx::TThemedButton Element) {
    const gfx::TThemedElementDetails d = gfx::TCustomStyleServices::GetElementDetails(Element);
    return (static_cast<rtl::Integer>(d.Element) << 16) | (d.Part << 8) | d.State;
  };
  const rtl::Integer row = DataGridRow(1);
  // The mouse needs a position before anything is painted, so this comes from CellRect and not
  // from the paint log.
  const gfx::TRect cell = Grid->CellRect(0, row);
  const int boxRight = cell.Right - 11;
  const int boxLeft = boxRight - Grid->RowselCheckboxesWidth();
  // The check box element drawn in each of the first three rows.
  const auto boxes = [&](const TPaintLog& Log) {
    std::vector<rtl::Integer> out;
    for (int i = 0; i < 3; ++i) {
      const gfx::TRect c = Painted(0, DataGridRow(i));
      // Left and right come from the one cell measured above, as the rows share a column; only top
      // and bottom differ.
      for (const gfx::TDrawRecord& r : Log.Inside(gfx::TRect{boxLeft, c.Top, boxRight, c.Bottom}))
        if (r.Kind == gfx::dkElement) out.push_back(r.Flags);
    }
    return out;
  };
  const rtl::Integer normal = flagsOf(gfx::tbCheckBoxUncheckedNormal);
  const rtl::Integer hot = flagsOf(gfx::tbCheckBoxUncheckedHot);
  H.MoveTo(At(Grid, cell.Right - 4, cell.Top + 4));  // on the row's mark
  EXPECT_EQ(boxes(Paint()), (std::vector<rtl::Integer>{normal, normal, normal}));
  // The middle of the box area in the second row, so only that row's box may turn hot.
  H.MoveTo(At(Grid, (boxLeft + boxRight) / 2, cell.Top + 4));
  ASSERT_EQ(Grid->HotTrack().EditButton, 1);
  EXPECT_EQ(boxes(Paint()), (std::vector<rtl::Integer>{normal, hot, normal}));
  // Moving back onto the mark stays within the same cell, so this shows that leaving the box alone
  // ends the hot state.
  H.MoveTo(At(Grid, cell.Right - 4, cell.Top + 4));
  EXPECT_EQ(boxes(Paint()), (std::vector<rtl::Integer>{normal, normal, normal}));
}

// --- The record count.

TEST_F(PaintIndicatorTest, TheRecordCountShowsInTheFirstFooterRowOnly) {
  ShowRecNo();
  // A second footer row is needed to show that the count is not repeated there.
  Grid->SetFooterRowCount(2);
  Grid->RecalcRowLayout();
  TPaintLog log = Paint();
  EXPECT_EQ(TextsIn(log, Painted(0, FirstFooterRow())), std::vector<rtl::String>{u"4"});
  EXPECT_TRUE(TextsIn(log, Painted(0, FirstFooterRow() + 1)).empty());

  Table.DataSet->Insert();  // no count while a record is being inserted
  log = Paint();
  EXPECT_TRUE(TextsIn(log, Painted(0, FirstFooterRow())).empty());
  // The insert is ended before the option is removed; otherwise the missing count below would
  // prove nothing about the option.
  Table.DataSet->Cancel();

  Grid->SetOptionsVd(Grid->OptionsVd() - TDBGridVdOptions{dghShowRecNo});
  log = Paint();
  EXPECT_TRUE(TextsIn(log, Painted(0, FirstFooterRow())).empty());
}

}  // namespace
}  // namespace vd_test
