/*
 * Checks the column titles: how sort markers and indexes are kept in step with the grid's list of
 * marked columns, and how much room the sort mark, filter button and image take. Setting a marker
 * outside an update renumbers the columns at once, whereas between BeginUpdate and EndUpdate
 * values are stored and the list is rebuilt from them, which can leave holes. Tests compare two
 * views of the same state, Indexes by column and Marked by sort place, so indexes 2, 1 correspond
 * to the list 1, 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/scope.h"
#include "tests/grids/dbgrid/columns/column_fixture.h"

namespace vd_test {
namespace {

using vd::smDownVd;
using vd::smNoneVd;
using vd::smUpVd;

// Starts each test with four columns of different kinds: 0 is a number, 1 text, 2 a flag and 3 a
// memo. The expected lists below depend on this order.
class ColumnTitle : public ColumnGridFixture {
 protected:
  ColumnTitle() { UseColumns({u"num", u"str", u"flag", u"memo"}); }

  vd::TColumnTitleVd* Title(rtl::Integer Index) const { return Grid->Column(Index)->Title(); }
  // Changes a copy of the options and sets it back, so the grid's other options stay as they are.
  void MultiSort(bool On) {
    vd::TDBGridVdOptions options = Grid->OptionsVd();
    if (On)
      options.Include(vd::dghMultiSortMarking);
    else
      options.Exclude(vd::dghMultiSortMarking);
    Grid->SetOptionsVd(options);
  }
  // The sort indexes of the columns, in collection order.
  std::vector<rtl::Integer> Indexes() const {
    // A column without a marker shows as 0, because sort indexes start at 1.
    std::vector<rtl::Integer> result;
    for (rtl::Integer i = 0; i < Grid->AxisBars()->Count(); ++i) result.push_back(Title(i)->SortIndex());
    return result;
  }
  // The sort-marked list as collection indexes, -1 for a hole.
  std::vector<rtl::Integer> Marked() const {
    std::vector<rtl::Integer> result;
    // The list may contain null entries for sort places that no column holds, so each entry is
    // tested before use.
    vd::TColumnsVdList* list = Grid->SortMarkedColumns();
    for (rtl::Integer i = 0; i < list->Count(); ++i)
      result.push_back(list->Column(i) != nullptr ? list->Column(i)->Index() : -1);
    return result;
  }
};

TEST_F(ColumnTitle, MultiSortNumbersTheMarkedColumnsWithoutGaps) {
  MultiSort(true);
  for (rtl::Integer i : {0, 1, 2}) Title(i)->SetSortMarker(smDownVd);
  EXPECT_EQ(Indexes(), (std::vector<rtl::Integer>{1, 2, 3, 0}));
  EXPECT_EQ(Marked(), (std::vector<rtl::Integer>{0, 1, 2}));

  Title(1)->SetSortMarker(smUpVd);
  EXPECT_EQ(Indexes(), (std::vector<rtl::Integer>{1, 2, 3, 0})) << "a change of direction keeps the place";

  // Clearing the middle column closes the gap: the third column moves from index 3 to 2.
  Title(1)->SetSortMarker(smNoneVd);
  EXPECT_EQ(Indexes(), (std::vector<rtl::Integer>{1, 0, 2, 0}));
  EXPECT_EQ(Marked(), (std::vector<rtl::Integer>{0, 2}));
}

// Without multiple sorting a new marker takes the old one away, and the new column gets index 1,
// not 2.
TEST_F(ColumnTitle, SingleSortKeepsOnlyTheLastMarkedColumn) {
  Title(0)->SetSortMarker(smDownVd);
  Title(1)->SetSortMarker(smUpVd);
  EXPECT_EQ(Title(0)->SortMarker(), smNoneVd);
  EXPECT_EQ(Indexes(), (std::vector<rtl::Integer>{0, 1, 0, 0}));
  EXPECT_EQ(Marked(), (std::vector<rtl::Integer>{1}));
  Title(1)->SetSortMarker(smNoneVd);
  EXPECT_TRUE(Marked().empty());
}

// Outside an update an index can only be exchanged with the column that holds it. Within one, the
// number is stored even if it leaves gaps, except that a negative one becomes 0.
TEST_F(ColumnTitle, SortIndexOnlyPermutesOutsideUpdates) {
  MultiSort(true);
  Title(0)->SetSortMarker(smDownVd);
  Title(1)->SetSortMarker(smDownVd);
  struct Case {
    rtl::Integer Value;
    std::vector<rtl::Integer> Indexes;
    std::vector<rtl::Integer> Marked;
  };
  const Case cases[] = {
      {2, {2, 1, 0, 0}, {1, 0}},  // swaps with the holder of 2, indexes and list places
      {7, {2, 1, 0, 0}, {1, 0}},  // nobody holds 7
      {-3, {2, 1, 0, 0}, {1, 0}},  // 0, which a marked column cannot take
  };
  // The cases build on each other: the first swaps the two columns, and the next two must leave
  // that result untouched.
  for (const Case& c : cases) {
    Title(0)->SetSortIndex(c.Value);
    EXPECT_EQ(Indexes(), c.Indexes) << c.Value;
    EXPECT_EQ(Marked(), c.Marked) << c.Value;
  }
  Title(2)->SetSortIndex(1);
  EXPECT_EQ(Title(2)->SortIndex(), 0) << "an unmarked column does not react";

  Grid->AxisBars()->BeginUpdate();
  Title(2)->SetSortIndex(-3);
  Title(3)->SetSortIndex(5);
  Title(3)->SetSortMarker(smUpVd);
  Grid->AxisBars()->EndUpdate();
  EXPECT_EQ(Indexes(), (std::vector<rtl::Integer>{2, 1, 0, 5})) << "stored as given";
  // Index 5 stretches the list to five places. Columns 1 and 0 hold places 1 and 2, nobody holds 3
  // and 4, and column 3 comes last.
  EXPECT_EQ(Marked(), (std::vector<rtl::Integer>{1, 0, -1, -1, 3})) << "rebuilt from the indexes as stored";
}

TEST_F(ColumnTitle, ClicksCycleFromTheFieldsFirstDirection) {
  struct Case {
    rtl::Integer Column;
    bool KeepMulti;
    std::vector<vd::TSortMarkerVd> Markers;
  };
  const Case cases[] = {
      {0, false, {smDownVd, smUpVd, smDownVd, smUpVd}},  // a number alternates
      {0, true, {smDownVd, smUpVd, smNoneVd, smDownVd}},  // with the key held it clears
      {1, false, {smUpVd, smDownVd, smUpVd}},             // text starts ascending
      {1, true, {smUpVd, smDownVd, smNoneVd}},
      {3, false, {smUpVd, smDownVd}},  // a memo too
  };
  for (const Case& c : cases) {
    MultiSort(c.KeepMulti);
    // Each case begins without a marker, since the next direction depends on the current one.
    Title(c.Column)->SetSortMarker(smNoneVd);
    for (std::size_t step = 0; step < c.Markers.size(); ++step) {
      Title(c.Column)->SetNextSortMarkerValue(c.KeepMulti);
      EXPECT_EQ(Title(c.Column)->SortMarker(), c.Markers[step]) << c.Column << " step " << step;
    }
  }
}

TEST_F(ColumnTitle, APlainClickClearsTheOtherColumnsAndAHeldKeyKeepsThem) {
  MultiSort(true);
  Title(0)->SetSortMarker(smDownVd);
  Title(2)->SetNextSortMarkerValue(true);
  EXPECT_EQ(Indexes(), (std::vector<rtl::Integer>{1, 0, 2, 0}));
  // Multiple sorting is still on here; the false argument alone makes the call drop the other
  // markers.
  Title(1)->SetNextSortMarkerValue(false);
  EXPECT_EQ(Indexes(), (std::vector<rtl::Integer>{0, 1, 0, 0}));
  EXPECT_EQ(Marked(), (std::vector<rtl::Integer>{1}));
}

// The full mark is 16 pixels, plus 7 for a digit when several columns are marked. It needs 4
// pixels to spare; failing that, 14 are taken off and the rest is tried again. A single mark thus
// gives 16 at width 20, 2 from 19 down to 6, and 0 at 5. With two marked, the steps are 23 from
// width 27, 9 from 13, then 0.
TEST_F(ColumnTitle, SortMarkingWidthShrinksToTheNumberThenToNothing) {
  constexpr rtl::Integer kDigit = gfx::FixedCharWidth;
  struct Case {
    rtl::Integer Marked;  // columns marked, the measured one first
    rtl::Integer Width;
    rtl::Integer Expected;
  };
  const rtl::Integer w2 = 16 + kDigit;  // marker and a one-digit index
  const Case cases[] = {
      {1, 20, 16},          {1, 200, 16},         {1, 19, 2},           {1, 6, 2},   {1, 5, 0},
      {2, w2 + 4, w2},      {2, w2 + 3, w2 - 14}, {2, w2 - 14 + 4, w2 - 14},         {2, w2 - 14 + 3, 0},
      {0, 200, 0},
  };
  MultiSort(true);
  for (const Case& c : cases) {
    // All markers are cleared before any is set, so the measured column is marked first and gets
    // index 1.
    for (rtl::Integer i = 0; i < 4; ++i) Title(i)->SetSortMarker(smNoneVd);
    for (rtl::Integer i = 0; i < c.Marked; ++i) Title(i)->SetSortMarker(smDownVd);
    Grid->Column(0)->SetWidth(c.Width);
    EXPECT_EQ(Title(0)->GetSortMarkingWidth(), c.Expected) << c.Marked << " marked, width " << c.Width;
  }
}

TEST_F(ColumnTitle, HolesInTheSortListAreNotColumns) {
  MultiSort(true);
  // Indexes 1 and 3 are stored within an update, which leaves place 2 without a column.
  Grid->AxisBars()->BeginUpdate();
  Title(0)->SetSortMarker(smDownVd);
  Title(0)->SetSortIndex(1);
  Title(2)->SetSortMarker(smDownVd);
  Title(2)->SetSortIndex(3);
  Grid->AxisBars()->EndUpdate();
  Grid->SetSortMarkedColumns();
  EXPECT_EQ(Marked(), (std::vector<rtl::Integer>{0, -1, 2}));

  Title(0)->SetSortMarker(smNoneVd);
  EXPECT_EQ(Marked(), (std::vector<rtl::Integer>{-1, 2})) << "the cleared column leaves, the hole stays";
  // Column 2 now stands in the second slot, so its index falls from 3 to 2 although it is the only
  // marked column.
  EXPECT_EQ(Indexes(), (std::vector<rtl::Integer>{0, 0, 2, 0}));
  Grid->Column(2)->SetWidth(100);
  EXPECT_EQ(Title(2)->GetSortMarkingWidth(), 16) << "one column in two slots is a single sort";
  EXPECT_EQ(vd::SortMarkedColumnCountVd(Grid), 1);

  // One real column is marked, so the new index is 1 + 1 = 2; counting the hole as well would give
  // 3.
  Title(1)->SetSortMarker(smUpVd);
  EXPECT_EQ(Title(1)->SortIndex(), 2) << "the next index counts columns";
  // Deleting the column must also remove it from the list, while the hole before it remains.
  Grid->AxisBars()->Delete(2);
  EXPECT_EQ(Marked(), (std::vector<rtl::Integer>{-1, 1}));
}

// The button takes room only if the grid's filter and the column's filter are both visible and the
// filter sits in the title. Its width is then that of a scroll bar, or in a flat grid the edit
// button's, with one pixel more when no style is enabled.
TEST_F(ColumnTitle, FilterButtonAreaFollowsTheFiltersAndTheLook) {
  struct Case {
    bool GridFilter;
    bool ColumnFilter;
    vd::TSTFilterLocationVd Location;
    bool Flat;
    bool Styled;
    rtl::Integer Expected;
  };
  const rtl::Integer scroll = gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  const rtl::Integer button = vd::DefaultEditButtonWidthVd();
  const Case cases[] = {
      {false, true, vd::stflInTitleFilterVd, false, false, 0},
      {true, false, vd::stflInTitleFilterVd, false, false, 0},
      {true, true, vd::stflUnderTitleFilterVd, false, false, 0},
      {true, true, vd::stflInTitleFilterVd, false, false, scroll},
      {true, true, vd::stflInTitleFilterVd, true, false, button + 1},
      {true, true, vd::stflInTitleFilterVd, true, true, button},
  };
  // The active style is shared by the whole process, so it is reset on leaving the test, even when
  // that happens early.
  rtl::ScopeExit restoreStyle([] { gfx::TStyleManager::SetActiveStyle(nullptr); });
  for (const Case& c : cases) {
    auto style = std::make_shared<gfx::TTestStyleServices>();
    style->SetEnabled(c.Styled);
    gfx::TStyleManager::SetActiveStyle(style);
    Grid->STFilter()->SetVisible(c.GridFilter);
    Grid->STFilter()->SetLocation(c.Location);
    Grid->Column(0)->STFilter()->SetVisible(c.ColumnFilter);
    Grid->SetFlat(c.Flat);
    EXPECT_EQ(Title(0)->GetFilterButtonAreaWidth(), c.Expected)
        << c.GridFilter << c.ColumnFilter << c.Location << c.Flat << c.Styled;
  }
}

TEST_F(ColumnTitle, ImageAreaNeedsTitleImagesAndAnImageIndex) {
  rtl::Owned<gfx::TCustomImageList> images(rtl::Create<gfx::TCustomImageList>(nullptr, 12, 12));
  EXPECT_EQ(Title(0)->ImageAreaWidth(), 0);
  Title(0)->SetImageIndex(1);
  EXPECT_EQ(Title(0)->ImageAreaWidth(), 0) << "no image list";
  Grid->TitleParams()->SetImages(images.get());
  // An image 12 pixels wide takes 12 + 2 = 14. No image was added to the list, so the index is not
  // compared with its count.
  EXPECT_EQ(Title(0)->ImageAreaWidth(), 14);
  Title(0)->SetImageIndex(-1);
  EXPECT_EQ(Title(0)->ImageAreaWidth(), 0);
  Grid->TitleParams()->SetImages(nullptr);

  // A list freed while the grid still names it leaves no image area behind.
  Title(0)->SetImageIndex(1);
  Grid->TitleParams()->SetImages(images.get());
  // Frees the list while the title parameters still refer to it; they must then answer null
  // instead of keeping a dangling pointer.
  images.reset();
  EXPECT_EQ(Grid->TitleParams()->Images(), nullptr);
  EXPECT_EQ(Title(0)->ImageAreaWidth(), 0);
}

TEST_F(ColumnTitle, ShowImageAndTextFollowsTheDefaultUntilSet) {
  EXPECT_FALSE(Title(0)->ShowImageAndText());
  Grid->ColumnDefValues()->Title()->SetShowImageAndText(true);
  EXPECT_TRUE(Title(0)->ShowImageAndText());
  // An explicit false has to win over a default of true, so being set is remembered apart from the
  // value.
  Title(0)->SetShowImageAndText(false);
  EXPECT_FALSE(Title(0)->ShowImageAndText());
  EXPECT_TRUE(Title(0)->IsShowImageAndTextStored());
  EXPECT_TRUE(Title(1)->ShowImageAndText());
}

TEST_F(ColumnTitle, AssignCopiesTheSortPlaceAndMarker) {
  MultiSort(true);
  // Within the update, index 2 can be stored before there is a marker and without a column at
  // place 1. The copy is made there too, so it takes the values as given.
  Grid->AxisBars()->BeginUpdate();
  Title(0)->SetSortIndex(2);
  Title(0)->SetSortMarker(smUpVd);
  Title(1)->Assign(Title(0));
  Grid->AxisBars()->EndUpdate();
  EXPECT_EQ(Title(1)->SortIndex(), 2);
  EXPECT_EQ(Title(1)->SortMarker(), smUpVd);
}

}  // namespace
}  // namespace vd_test
