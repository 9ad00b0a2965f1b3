// The grid's smaller answers to its base grids, where a user sees them: Tab stops only on
// columns that can be edited, the line widths by dgColLines and dgRowLines alone, how faint
// the in-cell edit buttons are painted (clear in the cell worked in, half clear under the
// mouse, faint elsewhere, half clear at design time), the highlight requests painted with the
// search panel's switches, and the plain answers the base grids ask for.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/dataset.h"
#include "platform/gfx/recorder.h"
#include "platform/ui/edit.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TRect;

// A grid whose filter editor can be said to have the keyboard, also without a filter row.
class TOverridesGridVd : public TCustomDBGridVd {
  RTL_CLASS(TOverridesGridVd, TCustomDBGridVd)
 public:
  explicit TOverridesGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  bool FilterEditMode() override { return FilterEditing || TCustomDBGridVd::FilterEditMode(); }
  bool FilterEditing = false;
};

class SmallOverridesTest : public TPaintGridTest<TOverridesGridVd> {
 protected:
  TColumnVd* Column(int Index) { return Grid->Columns()->Columns(Index); }
  TRect DataCell(int DataCol, int DataRow) {
    return Cell(Grid->IndicatorOffset() + DataCol, Grid->TopDataOffset() + DataRow);
  }
  void SetOption(TDBGridOption Option, bool On) {
    TDBGridOptions options = Grid->Options();
    if (On)
      options.Include(Option);
    else
      options.Exclude(Option);
    Grid->SetOptions(options);
  }
  void SetOptionVd(TDBGridVdOption Option, bool On) {
    TDBGridVdOptions options = Grid->OptionsVd();
    if (On)
      options.Include(Option);
    else
      options.Exclude(Option);
    Grid->SetOptionsVd(options);
  }
  // Each row's button in the second column: its transparency, -1 when none was drawn.
  std::vector<int> ButtonTransparencies(const TPaintLog& Log) {
    std::vector<int> out;
    for (int row = 0; row < 4; ++row) {
      const TRect cell = DataCell(1, row);
      int found = -1;
      for (const gfx::TDrawRecord& r : Log.Inside(cell)) {
        if (r.Rect.Right != cell.Right || r.Rect.Left <= cell.Left) continue;
        if (r.Kind == gfx::dkAlphaBlend) found = 100 - (r.Flags * 100 + 127) / 255;
        if (r.Kind == gfx::dkEdge && found < 0) found = 0;
      }
      out.push_back(found);
    }
    return out;
  }
  void FocusElsewhere() {
    if (Other == nullptr) Other = Make<ui::TEdit>(0, 200, 80, 20);
    Other->SetFocus();
  }

  ui::TEdit* Other = nullptr;
};

// --- Tab stops.

TEST_F(SmallOverridesTest, OnlyColumnsThatCanBeEditedAreTabStops) {
  const rtl::Integer first = Grid->IndicatorOffset();
  EXPECT_FALSE(Grid->IsTabStopCol(0)) << "indicator";
  EXPECT_TRUE(Grid->IsTabStopCol(first + 1));
  Column(1)->SetReadOnly(true);
  EXPECT_FALSE(Grid->IsTabStopCol(first + 1)) << "read-only";
  Column(2)->SetVisible(false);
  EXPECT_FALSE(Grid->IsTabStopCol(Grid->DataColToGridCol(2))) << "hidden";
  Column(2)->SetVisible(true);

  // Tab steps over the read-only column.
  SetOption(dgTabs, true);
  Grid->SetSelectedIndex(0);
  Grid->SetFocus();
  H.Press(win::VK_TAB, 0);
  EXPECT_EQ(Grid->SelectedIndex(), 2);

  Grid->SetDataSource(nullptr);
  EXPECT_FALSE(Grid->IsTabStopCol(first)) << "no data";
}

// --- Line widths: the grid boundaries draw lines of their own, which do not count.

TEST_F(SmallOverridesTest, LineWidthsFollowTheColumnAndRowLineOptionsAlone) {
  struct TCase {
    bool ColLines;
    bool RowLines;
    bool Boundaries;
    int Vert;
    int Horz;
  } const cases[] = {
      {true, true, false, 1, 1},   {false, true, false, 0, 1}, {true, false, false, 1, 0},
      {false, false, false, 0, 0}, {false, false, true, 0, 0}, {true, true, true, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ColLines << c.RowLines << c.Boundaries);
    Grid->GridLineParams()->SetGridBoundaries(c.Boundaries);
    SetOption(dgColLines, c.ColLines);
    SetOption(dgRowLines, c.RowLines);
    EXPECT_EQ(Grid->GetVertLineWidth(), c.Vert);
    EXPECT_EQ(Grid->GetHorzLineWidth(), c.Horz);
  }
}

// --- The in-cell edit buttons.

// The cases run one after another on one grid, as the user would change it. Transparency 0
// paints the button directly; otherwise it is blended in at 100 - transparency percent.
TEST_F(SmallOverridesTest, InCellEditButtonsAreClearWhereWorkedHalfClearUnderTheMouseAndFaintElsewhere) {
  Column(1)->PickList()->Add(u"a");
  Column(1)->SetAlwaysShowEditButton(true);
  const auto hover = [&](int DataRow) {
    const TRect r = DataCell(1, DataRow);
    H.MoveTo(At(Grid, r.Left + 2, r.Top + 2));
  };
  struct TCase {
    const char* What;
    bool Focused;
    bool RowHighlight;
    int HotRow;  // -1: the mouse away from the data
    bool FilterEditing;
    bool Designing;
    std::vector<int> Expected;
  } const cases[] = {
      {"unfocused", false, false, -1, false, false, {80, 80, 80, 80}},
      {"the focused cell", true, false, -1, false, false, {0, 80, 80, 80}},
      {"the focused cell, the filter editor has the keyboard", true, false, -1, true, false, {80, 80, 80, 80}},
      {"the current row highlighted", false, true, -1, false, false, {0, 80, 80, 80}},
      {"the current row highlighted, the filter editor has the keyboard",
       false,
       true,
       -1,
       true,
       false,
       {80, 80, 80, 80}},
      {"under the mouse", false, false, 2, false, false, {80, 80, 30, 80}},
      {"under the mouse, the filter editor has the keyboard", true, false, 0, true, false, {30, 80, 80, 80}},
      {"at design time", true, true, 2, false, true, {30, 30, 30, 30}},
  };
  Table.DataSet->First();
  Grid->SetSelectedIndex(1);
  SetOptionVd(dghHotTrack, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Focused)
      Grid->SetFocus();
    else
      FocusElsewhere();
    ASSERT_EQ(Grid->Focused(), c.Focused);
    SetOptionVd(dghRowHighlight, c.RowHighlight);
    Grid->FilterEditing = c.FilterEditing;
    H.MoveTo(At(Grid, 2, Grid->Height() - 2));
    if (c.HotRow >= 0) hover(c.HotRow);
    if (c.Designing) Grid->IncludeState(rtl::csDesigning);
    const TPaintLog log = Paint();
    Grid->ExcludeState(rtl::csDesigning);
    EXPECT_EQ(ButtonTransparencies(log), c.Expected);
  }
}

// The filter row's own editor: while it edits, the current row's button fades like the
// others, and it is clear again once the editor is left.
TEST_F(SmallOverridesTest, TheFilterRowsEditorFadesTheCurrentRowsButtonWhileItEdits) {
  Column(1)->PickList()->Add(u"a");
  Column(1)->SetAlwaysShowEditButton(true);
  Grid->STFilter()->SetLocation(vd::stflUnderTitleFilterVd);
  Grid->STFilter()->SetVisible(true);
  SetOptionVd(dghRowHighlight, true);
  Table.DataSet->First();
  Grid->SetSelectedIndex(1);
  Grid->SetFocus();
  H.MoveTo(At(Grid, 2, Grid->Height() - 2));
  EXPECT_EQ(ButtonTransparencies(Paint()), (std::vector<int>{0, 80, 80, 80}));
  Grid->StartFilterEdit(1);
  ASSERT_TRUE(Grid->FilterEdit() != nullptr && Grid->FilterEdit()->Visible());
  EXPECT_EQ(ButtonTransparencies(Paint()), (std::vector<int>{80, 80, 80, 80}));
  Grid->StopFilterEdit();
  EXPECT_EQ(ButtonTransparencies(Paint()), (std::vector<int>{0, 80, 80, 80}));
}

// --- Highlight requests.

TEST_F(SmallOverridesTest, AHighlightRequestRegistersOnceAndPaintsWithTheSearchPanelsSwitches) {
  Table.SetValue(1, 0, 121);
  Table.SetValue(1, 1, 121);
  rtl::Owned<TGridHighlightTextParamsVd> request{rtl::Create<TGridHighlightTextParamsVd>()};
  request->Text = u"1";
  request->Color = gfx::clLime;
  rtl::Owned<TColumnsVdList> columns{rtl::Create<TColumnsVdList>()};
  columns->Add(Column(0));
  request->SetColumnsList(columns.get());

  Grid->AddHighlightTextParams(request.get());
  Grid->AddHighlightTextParams(request.get());
  EXPECT_EQ(Grid->HighlightTextParamsCount(), 1);

  // The marks in the cell: each match is written again over the request's colour.
  const auto marks = [&](const TPaintLog& Log, int DataCol, int DataRow) {
    const TRect cell = DataCell(DataCol, DataRow);
    int count = 0;
    for (const gfx::TDrawRecord& r : Log.Inside(cell))
      if (r.Kind == gfx::dkText && r.Text == u"1") ++count;
    return count;
  };
  struct TCase {
    const char* What;
    bool BeginsWith;
    int Marks121;
  } const cases[] = {
      {"every occurrence", false, 2},
      {"the cell's beginning only", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->SearchPanel()->SetCellBeginsWithMode(c.BeginsWith);
    const TPaintLog log = Paint();
    EXPECT_EQ(marks(log, 0, 1), c.Marks121);
    EXPECT_EQ(marks(log, 0, 2), 0) << "2 holds no 1";
    EXPECT_EQ(marks(log, 0, 0), 0) << "nor does 0";
    EXPECT_EQ(marks(log, 1, 1), 0) << "a column the request does not name";
  }

  Grid->RemoveHighlightTextParams(request.get());
  Grid->RemoveHighlightTextParams(request.get());
  EXPECT_EQ(Grid->HighlightTextParamsCount(), 0);
  EXPECT_EQ(marks(Paint(), 0, 1), 0);
}

// --- The plain answers.

TEST_F(SmallOverridesTest, ThePlainAnswersComeFromTheGridsOwnSettings) {
  Table.DataSet->First();
  Table.DataSet->MoveBy(2);
  rtl::Integer col = -1;
  rtl::Integer row = -1;
  Grid->GetCellPosForBar(Column(2), col, row);
  EXPECT_EQ(col, Grid->IndicatorOffset() + 2);
  EXPECT_EQ(row, Grid->Row());

  Grid->TitleParams()->SetSortMarkerStyle(smstClassicVd);
  EXPECT_EQ(Grid->GetSortMarkerStyle(), smstClassicVd);

  rtl::Owned<TDBGridVdStyle> style{rtl::Create<TDBGridVdStyle>()};
  Grid->SetStyle(style.get());
  for (bool on : {false, true}) {
    style->SetIsDrawFocusRect(on);
    EXPECT_EQ(Grid->IsDrawFocusFrame(), on);
  }
  Grid->SetStyle(nullptr);

  // No filter editor, no list to send with the deferred layout.
  EXPECT_EQ(Grid->GetDeferLayoutWParam(), 0u);
}

}  // namespace
}  // namespace vd_test
