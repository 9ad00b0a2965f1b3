// The data grid once a stream has been read into it (the grid sized to its columns, the
// widths auto-fit starts from, the sort-marked list, the sum list, the current column) and
// scaled with its form (column widths as running sums, the fonts that do not follow a parent).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/axis/grouping/grid_grouping.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"

namespace {

using namespace vd;
using vd_test::TColumnsTable;

// The grid's protected life-cycle steps.
class TLifeGridVd : public TCustomDBGridVd {
  RTL_CLASS(TLifeGridVd, TCustomDBGridVd)
 public:
  explicit TLifeGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  using TCustomDBGridVd::ChangeScale;
  using TCustomDBGridVd::Loaded;
};

// A grid of Columns integer columns over a table of as many fields, sized to them by hand.
class LifeCycleTest : public ::testing::Test {
 protected:
  explicit LifeCycleTest(int Columns = 3) : Table(Columns, 4) {
    for (int i = 0; i < Columns; ++i) Grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    Grid->SetColCount(Grid->IndicatorOffset() + Columns);
    Grid->SetRowCount(5);
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
  }
  ~LifeCycleTest() override { rtl::Free(Grid); }
  TColumnVd* Col(int Index) const { return Grid->Columns()->Columns(Index); }
  std::vector<int> Widths() const {
    std::vector<int> widths;
    for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i) widths.push_back(Col(static_cast<int>(i))->Width());
    return widths;
  }
  void SetWidths(const std::vector<int>& Values) {
    for (size_t i = 0; i < Values.size(); ++i) Col(static_cast<int>(i))->SetWidth(Values[i]);
  }

  win::headless::THeadless Headless;
  TColumnsTable Table;
  TLifeGridVd* Grid = rtl::Create<TLifeGridVd>(nullptr);
};

// --- Scaling.

TEST_F(LifeCycleTest, ColumnWidthsScaleAsRunningSumsSoTheTotalScalesExactly) {
  struct TCase {
    std::vector<int> Widths;
    int M, D;
    std::vector<int> Expected;
  } cases[] = {
      {{10, 10, 10}, 3, 2, {15, 15, 15}},
      // Running sums 7.5, 15, 22.5 round to 8, 15, 23: no column carries the others' halves.
      {{5, 5, 5}, 3, 2, {8, 7, 8}},
      {{5, 5, 5}, 2, 3, {3, 4, 3}},
      {{37, 0, 12}, 4, 4, {37, 0, 12}},
      {{7, 9, 11}, 1, 1, {7, 9, 11}},
  };
  for (const TCase& c : cases) {
    SetWidths(c.Widths);
    Grid->ChangeScale(c.M, c.D);
    EXPECT_EQ(Widths(), c.Expected) << c.M << "/" << c.D;
  }
}

// Scaling only: a grid scaled by M = D keeps every font and width.
TEST_F(LifeCycleTest, TheFooterFontsScaleOnlyWhenTheGridHasAFontOfItsOwn) {
  for (bool parentFont : {false, true}) {
    SCOPED_TRACE(parentFont ? "ParentFont" : "own font");
    Grid->FooterParams()->SetParentFont(false);
    Grid->FooterParams()->Font()->SetSize(10);
    Col(0)->Footer()->Font()->SetSize(12);
    ASSERT_TRUE(Col(0)->Footer()->IsFontStored());
    TColumnFooterVd* extra = Col(1)->Footers()->Add();
    extra->Font()->SetSize(8);
    ASSERT_TRUE(extra->IsFontStored());
    Grid->SetParentFont(parentFont);

    Grid->ChangeScale(3, 2);

    EXPECT_EQ(Grid->FooterParams()->Font()->Size(), parentFont ? 10 : 15);
    EXPECT_EQ(Col(0)->Footer()->Font()->Size(), parentFont ? 12 : 18);
    EXPECT_EQ(extra->Font()->Size(), parentFont ? 8 : 12);
    // A footer font of no column of its own follows the footer parameters.
    EXPECT_FALSE(Col(2)->Footer()->IsFontStored());
    Col(1)->Footers()->Clear();
  }
}

TEST_F(LifeCycleTest, AFooterFontThatFollowsTheGridsFontKeepsFollowingIt) {
  Grid->SetParentFont(false);
  Grid->Font()->SetSize(10);
  ASSERT_TRUE(Grid->FooterParams()->ParentFont());
  Grid->ChangeScale(3, 2);
  EXPECT_TRUE(Grid->FooterParams()->ParentFont());
  EXPECT_EQ(Grid->FooterParams()->Font()->Size(), Grid->Font()->Size());
}

TEST_F(LifeCycleTest, TheGroupingFontsScaleWhereTheyDoNotFollowTheirParent) {
  TGridDataGroupsVd* groups = Grid->DataGrouping();
  groups->Font()->SetSize(10);
  ASSERT_FALSE(groups->ParentFont());
  TGridDataGroupLevelVd* own = groups->GroupLevels()->Add();
  own->Font()->SetSize(20);
  TGridDataGroupLevelVd* following = groups->GroupLevels()->Add();
  ASSERT_TRUE(following->ParentFont());
  TGridDataGroupFooterVd* footer = groups->Footers()->Add();
  footer->Font()->SetSize(6);
  Grid->SetParentFont(false);

  Grid->ChangeScale(3, 2);

  EXPECT_EQ(groups->Font()->Size(), 15);
  EXPECT_EQ(own->Font()->Size(), 30);
  EXPECT_TRUE(following->ParentFont());
  EXPECT_EQ(footer->Font()->Size(), 9);
}

// --- Loading.

TEST_F(LifeCycleTest, LoadingRebuildsTheSortListFromTheStoredIndexesWithHoles) {
  // Indexes 3 and 1 as a stream stores them: read inside the columns' update, which only
  // stores them.
  Grid->Columns()->BeginUpdate();
  Col(0)->Title()->SetSortIndex(3);
  Col(2)->Title()->SetSortIndex(1);
  Grid->Columns()->EndUpdate();
  rtl::TMemoryStream stream;
  rtl::WriteComponent(&stream, Grid);
  stream.SetPosition(0);
  rtl::Owned<TLifeGridVd> loaded(rtl::Create<TLifeGridVd>(nullptr));
  rtl::ReadComponent(&stream, loaded.get());
  TDBGridColumnsVd* columns = loaded->Columns();
  ASSERT_EQ(columns->Count(), 3);

  TColumnsVdList* list = loaded->SortMarkedColumns();
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Column(0), columns->Columns(2));
  EXPECT_EQ(list->Column(1), nullptr);
  EXPECT_EQ(list->Column(2), columns->Columns(0));
  // Marking works on the list with its hole.
  loaded->ClearSortMarkers();
  EXPECT_EQ(columns->Columns(0)->Title()->SortIndex(), 0);
  EXPECT_EQ(columns->Columns(2)->Title()->SortIndex(), 0);
  EXPECT_EQ(list->Count(), 0);
}

// A layout stream that breaks, cut short or with a bit turned, leaves the grid the very
// columns it had (not the part read before the break), and the error names the byte where
// the stream broke; the whole stream gives the stream's columns.
TEST_F(LifeCycleTest, ADamagedStreamLeavesTheColumnsTheGridHad) {
  rtl::Owned<TLifeGridVd> source(rtl::Create<TLifeGridVd>(nullptr));
  for (int i = 0; i < 2; ++i) {
    TColumnVd* column = source->Columns()->Add();
    column->SetFieldName(TColumnsTable::FieldName(2 - i));
    column->SetWidth(30 + i);
    column->Title()->SetCaption(u"Stored column");
  }
  rtl::TMemoryStream stream;
  rtl::WriteComponent(&stream, source.get());
  const auto* bytes = static_cast<const rtl::Byte*>(stream.Memory());
  const std::vector<rtl::Byte> whole(bytes, bytes + stream.Size());
  // The signature, the class name and the empty name: where the grid's own state begins.
  const std::size_t stateStart = 4 + 1 + TLifeGridVd::StaticClass()->ClassName().size() + 1;

  // Reads Bytes into the fixture's grid; true when the read raised.
  auto readFails = [&](const std::vector<rtl::Byte>& Bytes, rtl::String& Message) {
    Grid->Columns()->Clear();
    for (int i = 0; i < 3; ++i) Grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    SetWidths({40, 70, 25});
    rtl::TMemoryStream damaged;
    damaged.WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
    damaged.SetPosition(0);
    const std::vector<TColumnVd*> had{Col(0), Col(1), Col(2)};
    try {
      rtl::ReadComponent(&damaged, Grid);
    } catch (const rtl::Exception& e) {
      Message = e.ClassName() + u": " + e.Message();
      EXPECT_EQ(Grid->Columns()->Count(), 3);
      for (int i = 0; i < 3 && i < Grid->Columns()->Count(); ++i) {
        EXPECT_EQ(Col(i), had[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Col(i)->FieldName(), TColumnsTable::FieldName(i));
      }
      EXPECT_EQ(Widths(), (std::vector<int>{40, 70, 25}));
      return true;
    }
    return false;
  };

  // Every third place is enough to break the stream in each of its parts.
  for (std::size_t length = stateStart + 1; length < whole.size(); length += 3) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    rtl::String message;
    ASSERT_TRUE(readFails(std::vector<rtl::Byte>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)),
                          message));
    EXPECT_EQ(message.rfind(u"EReadError: ", 0), 0u) << rtl::StringToUtf8(message);
    EXPECT_NE(message.find(u"(the stream broke at byte "), rtl::String::npos) << rtl::StringToUtf8(message);
  }
  // A turned bit may still read as a stream of other values; one that does not read leaves
  // the columns as they were (checked in readFails).
  for (std::size_t at = stateStart; at < whole.size(); at += 3) {
    SCOPED_TRACE("bit turned in byte " + std::to_string(at));
    std::vector<rtl::Byte> flipped = whole;
    flipped[at] ^= static_cast<rtl::Byte>(1u << (at % 8));
    rtl::String message;
    readFails(flipped, message);
  }
  rtl::String message;
  ASSERT_FALSE(readFails(whole, message)) << rtl::StringToUtf8(message);
  ASSERT_EQ(Grid->Columns()->Count(), 2);
  EXPECT_EQ(Col(0)->FieldName(), TColumnsTable::FieldName(2));
  EXPECT_EQ(Widths(), (std::vector<int>{30, 31}));
}

TEST_F(LifeCycleTest, LoadingSizesTheGridToItsColumnsAndMakesTheFirstDataColumnCurrent) {
  Grid->SetCol(3);
  Grid->IncludeState(rtl::csLoading);
  Grid->Columns()->Add();
  Grid->Loaded();
  EXPECT_FALSE(Grid->ComponentState().Contains(rtl::csLoading));
  EXPECT_EQ(Grid->ColCount(), Grid->FixedColCount() + 4);
  EXPECT_EQ(Grid->Col(), Grid->FixedColCount());
}

TEST_F(LifeCycleTest, UnderAutoFitTheLoadedWidthsBecomeTheWidthsFitStartsFrom) {
  for (bool autoFit : {false, true}) {
    Grid->IncludeState(rtl::csLoading);
    Grid->SetAutoFitColWidths(autoFit);
    for (int i = 0; i < 3; ++i) Col(i)->SetInitWidth(0);
    SetWidths({40, 70, 25});
    Grid->Loaded();
    const std::vector<int> expected = autoFit ? std::vector<int>{40, 70, 25} : std::vector<int>{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Col(i)->InitWidth(), expected[static_cast<size_t>(i)]) << i;
    }
  }
}

TEST_F(LifeCycleTest, ASumListSetActiveWhileLoadingStartsWithTheGrid) {
  Table.DataSet->Open();
  int recalcs = 0;
  Grid->SetOnSumListRecalcAll(rtl::TNotifyEvent([&](rtl::TObject*) { ++recalcs; }));
  Grid->SumList()->SetActive(false);
  Grid->IncludeState(rtl::csLoading);
  Grid->SetDataSource(Table.Source.get());
  Grid->SumList()->SetActive(true);
  EXPECT_EQ(recalcs, 0);
  EXPECT_FALSE(Grid->SumList()->EventsOverloaded());

  Grid->Loaded();

  EXPECT_EQ(recalcs, 1);
  EXPECT_TRUE(Grid->SumList()->EventsOverloaded());
  EXPECT_EQ(Grid->SumList()->DataSet(), Table.DataSet.get());
}

// --- A column that goes.

TEST_F(LifeCycleTest, AGroupLevelLetsGoOfItsColumnWhenTheColumnGoes) {
  TGridDataGroupsVd* groups = Grid->DataGrouping();
  TGridDataGroupLevelVd* byFirst = groups->GroupLevels()->Add();
  TGridDataGroupLevelVd* bySecond = groups->GroupLevels()->Add();
  byFirst->SetColumn(Col(0));
  bySecond->SetColumn(Col(1));
  rtl::Free(Col(1));
  EXPECT_EQ(bySecond->Column(), nullptr);
  EXPECT_EQ(byFirst->Column(), Col(0));
  ASSERT_EQ(groups->ActiveGroupLevelsCount(), 1);
  EXPECT_EQ(groups->GetActiveGroupLevels(0), byFirst);
}

TEST_F(LifeCycleTest, LoadingTellsTheGroupingItsColumnsAreLoaded) {
  TGridDataGroupsVd* groups = Grid->DataGrouping();
  Grid->IncludeState(rtl::csLoading);
  Grid->Loaded();
  EXPECT_TRUE(groups->ColumsLoaded());
}

}  // namespace
