/*
 * Checks a grid column inside a live grid and dataset that the fixture supplies: widths and their
 * limits, footers, the filter's value list, cell text and layout, streaming, copying and lookup
 * display. A typical test lists columns with UseColumns, changes one through Col, then reads the
 * outcome back from the column, its field or the grid. The order of steps matters, because a
 * setter may clamp its value, pass it on to the field or ignore it, depending on what was set
 * before and on whether the grid is loading. Pixel values rest on a fixed character width of 7.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "components/grid/layout/grid_axis.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/streams.h"
#include "tests/grids/dbgrid/columns/column_fixture.h"

namespace vd_test {
namespace {

using rtl::String;
using rtl::Variant;

// The first visible column leaves room for tree elements this wide.
class TTreeTestGridVd : public TColumnTestGridVd {
 public:
  explicit TTreeTestGridVd(rtl::TComponent* AOwner) : TColumnTestGridVd(AOwner) {}
  // These nine pixels move the text of the first visible column from 100 to 109 in the text area
  // test; the second column keeps its left edge at 100.
  rtl::Integer GetCellTreeElmentsAreaWidth() override { return 9; }
};

// Adds short lookups by index and by field name to the fixture, which holds the Grid and DataSet
// they read.
class ColumnTest : public ColumnGridFixture {
 protected:
  // Asks the grid at each call, so it gives the current column even after UseColumns or
  // LoadFromStream has replaced the set. A pointer kept in a local variable must not outlive such
  // a replacement.
  vd::TColumnVd* Col(rtl::Integer Index) const { return Grid->Column(Index); }
  db::TField* FieldOf(const char16_t* Name) const { return DataSet->FieldByName(Name); }
};

// --- Widths.

TEST_F(ColumnTest, DefaultWidthsComeFromTheGridAndTheFieldsDisplayWidth) {
  // The cast gives the null argument a collection type, so that Create can pick the constructor
  // that takes a collection. With no collection to own it, the column has to be freed by hand
  // below.
  vd::TColumnVd* alone = rtl::Create<vd::TDBGridColumnVd>(static_cast<rtl::TCollection*>(nullptr));
  EXPECT_EQ(alone->Width(), 64) << "no grid";
  rtl::Free(alone);

  UseColumns({u"num", u"nosuchfield"});
  EXPECT_EQ(Col(1)->Width(), Grid->DefaultColWidth()) << "no field";
  FieldOf(u"num")->SetDisplayWidth(10);
  EXPECT_EQ(Col(0)->Width(), 10 * gfx::FixedCharWidth + 4) << "10 digits of 7 pixels, overhang 0";
  EXPECT_EQ(Col(0)->Width(), 74);
  // Reading a default width must not record it as assigned, or the column would stop following its
  // field.
  EXPECT_FALSE(Col(0)->AssignedValues().Contains(vd::cvWidth));
}

// A limit works both ways: it clamps a width set later, and it corrects the width that already
// stands when the limit itself is changed. Zero switches a limit off.
TEST_F(ColumnTest, WidthLimitsClampWhatIsSetAndWhatStands) {
  UseColumns({u"num"});
  struct Case {
    rtl::Integer MaxWidth;
    rtl::Integer MinWidth;
    rtl::Integer Width;
    rtl::Integer Expected;
  };
  // With a maximum of 100, a width of 150 ends at 100; with a minimum of 30, a width of 20 ends at
  // 30; 60 lies between both limits and stays.
  const Case cases[] = {
      {100, 0, 150, 100}, {0, 0, 150, 150},  // 0 is no limit
      {0, 30, 20, 30},    {0, 0, 20, 20},   {100, 30, 60, 60},
  };
  for (const Case& c : cases) {
    // Both limits are lifted first, since one left over from the previous case would clamp the new
    // values.
    Col(0)->SetMaxWidth(0);
    Col(0)->SetMinWidth(0);
    Col(0)->SetMaxWidth(c.MaxWidth);
    Col(0)->SetMinWidth(c.MinWidth);
    Col(0)->SetWidth(c.Width);
    EXPECT_EQ(Col(0)->Width(), c.Expected) << c.MaxWidth << " " << c.MinWidth << " " << c.Width;
  }
  Col(0)->SetMaxWidth(0);
  Col(0)->SetMinWidth(0);
  Col(0)->SetWidth(20);
  Col(0)->SetMinWidth(30);
  EXPECT_EQ(Col(0)->Width(), 30) << "a minimum above the width widens the column";
  // The limits now cross, 30 as minimum and 25 as maximum. The width stays at 30, so a caller
  // cannot rely on the maximum unless the minimum is at or below it.
  Col(0)->SetMaxWidth(25);
  EXPECT_EQ(Col(0)->Width(), 30) << "between crossed limits the minimum wins";
  Col(0)->SetMinWidth(0);
  Col(0)->SetMaxWidth(24);
  EXPECT_EQ(Col(0)->Width(), 24) << "a maximum below the width narrows it";
  // LimitWidth only computes: with no minimum and a maximum of 24 it lets 10 through and cuts 27
  // to 24. Once the minimum is 12, the same 10 comes back as 12.
  EXPECT_EQ(Col(0)->LimitWidth(10), 10);
  EXPECT_EQ(Col(0)->LimitWidth(27), 24);
  Col(0)->SetMinWidth(12);
  EXPECT_EQ(Col(0)->LimitWidth(10), 12);
}

// A width past what the grid's coordinates reach, set on the column or on its grid column,
// is taken back to that reach.
TEST_F(ColumnTest, AWidthNearTheTopOfTheRangeIsTakenBackToTheGridsReach) {
  Grid->HandleNeeded();
  const rtl::Integer reach = static_cast<rtl::Integer>(vd::kGridCoordLimit);
  vd::TColumnVd* made = Col(0);
  made->SetWidth(INT_MAX - 1);
  EXPECT_EQ(made->Width(), reach);
  // The field stores characters, not pixels. With a character width of 7 the rounding terms
  // cancel, 7 / 2 - 3 = 0, so the display width is the reach divided by 7, rounded down.
  EXPECT_EQ(FieldOf(u"num")->DisplayWidth(), (reach + gfx::FixedCharWidth / 2 - 3) / gfx::FixedCharWidth);
  EXPECT_EQ(made->LimitWidth(INT_MAX), reach);

  // An ordinary width in between makes sure the last check sees the effect of SetColWidths and not
  // the reach left by SetWidth.
  made->SetWidth(40);
  // SetColWidths counts grid columns, which include the indicator when it is shown, so the data
  // column's index is converted first.
  Grid->SetColWidths(Grid->DataColToGridCol(0), INT_MAX - 1);
  EXPECT_EQ(made->Width(), reach);
}

// A grid column index outside the grid is refused as out of range, with the indicator
// shown or not; the lowest index once overflowed taking the indicator off.
TEST_F(ColumnTest, AGridColumnWidthOutsideTheGridIsRefused) {
  Grid->HandleNeeded();
  for (const bool indicator : {true, false}) {
    vd::TDBGridOptions options = Grid->Options();
    if (indicator)
      options.Include(vd::dgIndicator);
    else
      options.Exclude(vd::dgIndicator);
    Grid->SetOptions(options);
    ASSERT_EQ(Grid->IndicatorOffset(), indicator ? 1 : 0);
    // FullColCount is the first index past the end. The two lowest values matter because taking
    // off an indicator offset of 1 from INT_MIN leaves the integer range, while INT_MIN + 1 still
    // fits.
    for (const rtl::Integer index : {INT_MIN, INT_MIN + 1, -1, Grid->FullColCount(), INT_MAX}) {
      EXPECT_THROW(Grid->SetColWidths(index, 50), vd::EInvalidGridOperationVd) << indicator << " " << index;
      // An impossible width does not hide the bad index: the call still throws, although a
      // negative width on a valid column is just ignored.
      EXPECT_THROW(Grid->SetColWidths(index, INT_MIN), vd::EInvalidGridOperationVd) << indicator << " " << index;
    }
    // None of the refused indexes may fall through to the first data column, whose width would
    // then read 50.
    EXPECT_NE(Col(0)->Width(), 50);
  }
}

// A column made from a field hands its width on to that field, and a listed one is tried after it.
// Both must ignore a negative width, leaving neither the field's characters nor the column's
// pixels changed.
TEST_F(ColumnTest, ANegativeWidthChangesNothingOnEitherKindOfColumn) {
  Grid->HandleNeeded();
  FieldOf(u"num")->SetDisplayWidth(10);
  vd::TColumnVd* made = Col(0);  // made from the field, not stored
  ASSERT_FALSE(made->Stored());
  for (rtl::Integer width : {-1, -20}) {
    made->SetWidth(width);
    EXPECT_EQ(FieldOf(u"num")->DisplayWidth(), 10) << width;
    EXPECT_EQ(made->Width(), 74) << width;
  }
  // A valid width does reach the field: 80 pixels give (80 + 3 - 3) / 7 = 11 characters.
  made->SetWidth(80);
  EXPECT_EQ(FieldOf(u"num")->DisplayWidth(), (80 + gfx::FixedCharWidth / 2 - 3) / gfx::FixedCharWidth)
      << "a width set on a column made from a field goes to the field";

  UseColumns({u"str"});
  Col(0)->SetWidth(50);
  Col(0)->SetWidth(-1);
  EXPECT_EQ(Col(0)->Width(), 50);
}

// Outside loading, setting the default value leaves the width unassigned, so it goes on following
// the field. While loading, the same value counts as explicit, because a width read from storage
// has to stay as it was saved.
TEST_F(ColumnTest, AWidthEqualToTheDefaultIsRecordedOnlyWhileLoading) {
  UseColumns({u"num", u"str"});
  Col(0)->SetWidth(Col(0)->DefaultWidth());
  EXPECT_FALSE(Col(0)->AssignedValues().Contains(vd::cvWidth));
  // The loading state is switched on for one setter call only; the later change of the field must
  // happen in the normal state.
  Grid->IncludeState(rtl::csLoading);
  Col(1)->SetWidth(Col(1)->DefaultWidth());
  Grid->ExcludeState(rtl::csLoading);
  EXPECT_TRUE(Col(1)->AssignedValues().Contains(vd::cvWidth));
  FieldOf(u"str")->SetDisplayWidth(3);
  EXPECT_NE(Col(1)->Width(), Col(1)->DefaultWidth()) << "a recorded width no longer follows the field";
}

// --- Footers and aggregates.

TEST_F(ColumnTest, TakingPartInAutoFitAgainReturnsToTheInitialWidthOnlyWhereTheGridFits) {
  UseColumns({u"num"});
  Col(0)->SetInitWidth(90);
  // The width is moved away from the initial 90 so that a return to it would show. Leaving and
  // rejoining the fit changes nothing here because the grid itself is not fitting.
  Col(0)->SetWidth(120);
  Col(0)->SetAutoFitColWidth(false);
  Col(0)->SetAutoFitColWidth(true);
  EXPECT_EQ(Col(0)->Width(), 120) << "the grid does not fit its columns";
  // Switching the grid's fitting on takes the widths as they stand for the initial ones.
  Grid->SetAutoFitColWidths(true);
  EXPECT_EQ(Col(0)->InitWidth(), 120);
  // Switching the fit on replaced the initial width by 120, so 90 has to be given again. Taking
  // the column out of the fit is then enough to bring its width from 120 back to 90.
  Col(0)->SetInitWidth(90);
  Col(0)->SetAutoFitColWidth(false);
  EXPECT_EQ(Col(0)->Width(), 90);
  EXPECT_FALSE(Col(0)->AutoFitColWidth());
}

// Two listed footers answer to indexes 0 and 1. Any other index tried, negative ones included,
// yields the column's single footer and not null, so a caller can use the result without checking
// the range.
TEST_F(ColumnTest, UsedFooterFallsBackToTheSingleFooter) {
  UseColumns({u"num"});
  Col(0)->Footers()->Add();
  Col(0)->Footers()->Add();
  EXPECT_EQ(Col(0)->UsedFooter(0), Col(0)->Footers()->GetFooter(0));
  EXPECT_EQ(Col(0)->UsedFooter(1), Col(0)->Footers()->GetFooter(1));
  EXPECT_EQ(Col(0)->UsedFooter(2), Col(0)->Footer());
  EXPECT_EQ(Col(0)->UsedFooter(5), Col(0)->Footer());
  EXPECT_EQ(Col(0)->UsedFooter(-1), Col(0)->Footer());
  EXPECT_EQ(Col(0)->Footers()->GetFooter(1)->Column(), Col(0));
  EXPECT_EQ(Col(0)->Footer()->Column(), Col(0));
}

// Each row of the table names a function and each flag in it a column, in the order given to
// UseColumns; changing one order means changing the other. A column whose field does not exist
// refuses every function, and a sum takes Booleans where an average does not.
TEST_F(ColumnTest, AggregatesApplyByTheFieldsKind) {
  UseColumns({u"nosuchfield", u"flag", u"num", u"str"});
  struct Case {
    vd::TGroupFooterValueTypeVd Type;
    bool Expected[4];  // no field, Boolean, integer, string
  };
  const Case cases[] = {
      {vd::gfvNonVd, {false, false, false, false}},       {vd::gfvSumVd, {false, true, true, false}},
      {vd::gfvAvgVd, {false, false, true, false}},        {vd::gfvCountVd, {false, true, true, true}},
      {vd::gfvMaxVd, {false, true, true, true}},          {vd::gfvMinVd, {false, true, true, true}},
      {vd::gfvStaticTextVd, {false, true, true, true}},   {vd::gfvCustomVd, {false, true, true, true}},
  };
  for (const Case& c : cases)
    for (rtl::Integer i = 0; i < 4; ++i) {
      EXPECT_EQ(Col(i)->CanApplyAggregateFunction(c.Type), c.Expected[i]) << c.Type << " column " << i;
    }
}

// --- The title filter's value list.

TEST_F(ColumnTest, TheFiltersListSourceGivesTheValueListAndKeepsIt) {
  UseColumns({u"str"});
  EXPECT_EQ(Col(0)->GetCurrentFieldValueList(), nullptr) << "neither a list source nor an in-memory table";
  // A small in-memory dataset with a single value serves as the list source. It is declared before
  // the data source that points to it, so it is destroyed after it.
  rtl::Owned<db::TMemoryDataSet> values(rtl::Create<db::TMemoryDataSet>(nullptr));
  values->FieldDefs()->Add(u"str", db::ftString, 20);
  values->AddRecordData({rtl::Variant(rtl::String(u"x"))});
  values->Open();
  rtl::Owned<db::TDataSource> listSource(rtl::Create<db::TDataSource>(nullptr));
  listSource->SetDataSet(values.get());
  Col(0)->STFilter()->SetListSource(listSource.get());
  const rtl::RefPtr<vd::IMemTableDataFieldValueListVd> list = Col(0)->GetCurrentFieldValueList();
  ASSERT_NE(list, nullptr);
  // The second call returns the same object, which shows that the list is built once and not at
  // each request.
  EXPECT_EQ(Col(0)->GetCurrentFieldValueList(), list) << "kept";
  // Another list source drops the kept list.
  Col(0)->STFilter()->SetListSource(nullptr);
  EXPECT_EQ(Col(0)->GetCurrentFieldValueList(), nullptr);
}

// --- Cells.

TEST_F(ColumnTest, RowLinesTakeAPixelFromTheCellHeight) {
  UseColumns({u"num"});
  vd::TDBGridOptions options = Grid->Options();
  // The option set is a local copy, so a change counts only after SetOptions hands it back. The
  // height is measured first without lines, to have a base for the one-pixel difference.
  options.Exclude(vd::dgRowLines);
  Grid->SetOptions(options);
  const rtl::Integer without = Col(0)->GetCellHeight(1);
  EXPECT_EQ(without, Grid->RowHeights(1));
  options.Include(vd::dgRowLines);
  Grid->SetOptions(options);
  EXPECT_EQ(Col(0)->GetCellHeight(1), without - 1);
}

// The argument is the height of the row in pixels. Outside a row panel wrapping needs both the
// column's setting and a height for more than one line, so 1000 passes and 1 does not.
TEST_F(ColumnTest, WordWrapOnlyWhereTheColumnWrapsAndALineMore) {
  UseColumns({u"num"});
  EXPECT_FALSE(Col(0)->CurLineWordWrap(1000)) << "the column does not wrap";
  Col(0)->SetWordWrap(true);
  EXPECT_TRUE(Col(0)->CurLineWordWrap(1000));
  EXPECT_FALSE(Col(0)->CurLineWordWrap(1)) << "a row of one line";
  // In a row panel the column's own lines decide, not the row's height.
  Grid->RowPanel()->SetActive(true);
  EXPECT_FALSE(Col(0)->CurLineWordWrap(1000)) << "one line of the panel";
  // Two lines in the panel allow wrapping even at a height of 1, which proves that the height
  // passed in no longer counts.
  Col(0)->SetInRowLineHeight(2);
  EXPECT_TRUE(Col(0)->CurLineWordWrap(1));
}

TEST_F(ColumnTest, TheColumnsCellParameterEventHasTheLastWordOnItsText) {
  UseColumns({u"num"});
  EXPECT_EQ(Col(0)->GetTextValue(true), u"1");
  // The unary plus turns the lambda into a plain function pointer, which is possible because it
  // captures nothing. It wraps the text already worked out, so 1 becomes <1>.
  Col(0)->SetOnGetCellParams(+[](rtl::TObject*, bool, vd::TColCellParamsVd* Params) {
    Params->SetText(u"<" + Params->Text() + u">");
  });
  EXPECT_EQ(Col(0)->GetTextValue(true), u"<1>");
  EXPECT_EQ(Col(0)->GetTextValue(false), u"<1>") << "an edit request gets what the cell shows";
}

// Wrapping and automatic row height are both switched on, so the standard height that comes back
// is due to the dataset's kind and not to a setting left off.
TEST_F(ColumnTest, RowHeightWithoutAnInMemoryTableIsTheStandardOne) {
  UseColumns({u"str"});
  Col(0)->SetWordWrap(true);
  vd::TDBGridVdOptions options = Grid->OptionsVd();
  options.Include(vd::dghAutoFitRowHeight);
  Grid->SetOptionsVd(options);
  EXPECT_EQ(Col(0)->CalcRowHeight(), Grid->StdDefaultRowHeight());
}

// SetTextArea narrows the rectangle it is given. From the left it takes the 9 pixels of tree
// elements in the first column and 21 for the image, 16 plus a gap of 5, so the two together give
// 100 + 9 + 21 = 130. From the right it takes the width of the edit button.
TEST_F(ColumnTest, TextAreaMakesRoomForTreeButtonAndImage) {
  auto* grid = rtl::Create<TTreeTestGridVd>(Form.get());
  grid->SetDataSource(Source.get());
  grid->AxisBars()->Clear();
  grid->AddColumn(u"num");
  grid->AddColumn(u"str");
  // The data grid's layout lists the visible columns; here they are listed by hand.
  grid->VisibleAxisBars()->Add(grid->Column(0));
  grid->VisibleAxisBars()->Add(grid->Column(1));
  rtl::Owned<gfx::TCustomImageList> images(rtl::Create<gfx::TCustomImageList>(nullptr, 16, 16));
  struct Case {
    rtl::Integer Column;
    bool EditButton;
    bool Image;
    gfx::TRect Expected;
  };
  // Both columns have a button style throughout; what decides whether the button takes room is the
  // setting to show it always, which each case switches.
  for (rtl::Integer i : {0, 1}) grid->Column(i)->SetButtonStyle(vd::cbsEllipsis);
  const rtl::Integer button = grid->Column(1)->EditButtonsWidth();
  ASSERT_GT(button, 0);
  const Case cases[] = {
      {0, false, false, {109, 0, 200, 20}},  // the first column's tree elements
      {1, false, false, {100, 0, 200, 20}},
      {1, true, false, {100, 0, 200 - button, 20}},
      {1, false, true, {121, 0, 200, 20}},  // image and its gap
      {0, true, true, {130, 0, 200 - button, 20}},
  };
  for (const Case& c : cases) {
    vd::TColumnVd* column = grid->Column(c.Column);
    column->SetAlwaysShowEditButton(c.EditButton);
    column->SetImageList(c.Image ? images.get() : nullptr);
    column->SetShowImageAndText(c.Image);
    // The rectangle is both input and output, so every case starts from a fresh one.
    gfx::TRect r{100, 0, 200, 20};
    column->SetTextArea(r);
    EXPECT_EQ(r, c.Expected) << c.Column << c.EditButton << c.Image;
  }
  // The columns let go of the image list while it still exists, then the grid is freed; the list
  // itself goes last, at the end of the scope.
  grid->Column(0)->SetImageList(nullptr);
  grid->Column(1)->SetImageList(nullptr);
  rtl::Free(grid);
}

// --- Streaming and copying.

namespace {

// The bytes of the stream, to look for a name in.
std::string Bytes(rtl::TMemoryStream& S) {
  // The explicit length keeps zero bytes in the string, so a search goes on past them. The
  // stream's position plays no part.
  return std::string(static_cast<const char*>(S.Memory()), static_cast<std::size_t>(S.Size()));
}

// Rewrites the one-byte integer written after Name.
void PatchIntegerAfter(rtl::TMemoryStream& S, const std::string& Name, signed char Value) {
  const std::string bytes = Bytes(S);
  const std::size_t at = bytes.find(Name);
  ASSERT_NE(at, std::string::npos) << Name;
  // The value does not follow the name directly: the extra 1 steps over the byte between them.
  // Overwriting in place keeps the stream's length and everything after it intact.
  static_cast<char*>(S.Memory())[at + Name.size() + 1] = static_cast<char>(Value);
}

}  // namespace

TEST_F(ColumnTest, RowPanelPlaceIsStreamedOnlyWhenNotUsual) {
  UseColumns({u"num", u"str"});
  {
    rtl::TMemoryStream usual;
    Grid->AxisBars()->SaveToStream(&usual);
    // The shared beginning of both property names is searched for, so one look covers the line
    // position and the line height.
    EXPECT_EQ(Bytes(usual).find("InRowLine"), std::string::npos);
  }
  Col(1)->SetInRowLinePos(2);
  Col(1)->SetInRowLineHeight(3);
  rtl::TMemoryStream stream;
  Grid->AxisBars()->SaveToStream(&stream);
  const std::string bytes = Bytes(stream);
  EXPECT_NE(bytes.find("InRowLinePos"), std::string::npos);
  EXPECT_NE(bytes.find("InRowLineHeight"), std::string::npos);

  // Saving leaves the position at the end, so the stream is rewound before it is read.
  stream.SetPosition(0);
  Grid->AxisBars()->LoadFromStream(&stream);
  EXPECT_EQ(Col(1)->InRowLinePos(), 2);
  EXPECT_EQ(Col(1)->InRowLineHeight(), 3);
  // The first column wrote neither value, so loading has to leave it at position 0 and height 1.
  EXPECT_EQ(Col(0)->InRowLinePos(), 0);
  EXPECT_EQ(Col(0)->InRowLineHeight(), 1);

  // Only the second column wrote these names, so the first match is its own. The stored 2 becomes
  // -5 and the 3 becomes 0, values that loading must bring back to 0 and 1.
  PatchIntegerAfter(stream, "InRowLinePos", -5);
  PatchIntegerAfter(stream, "InRowLineHeight", 0);
  stream.SetPosition(0);
  Grid->AxisBars()->LoadFromStream(&stream);
  EXPECT_EQ(Col(1)->InRowLinePos(), 0) << "a line before the first";
  EXPECT_EQ(Col(1)->InRowLineHeight(), 1) << "a height of no lines";
}

TEST_F(ColumnTest, PublishedSettingsSurviveTheStream) {
  UseColumns({u"num", u"str"});
  Col(0)->SetWidth(90);
  Col(0)->SetMinWidth(20);
  Col(0)->SetHideDuplicates(true);
  Col(0)->SetAutoFitColWidth(false);
  Col(0)->Footer()->SetValueType(vd::fvtCount);
  Col(0)->Footers()->Add()->SetValue(u"first row");
  Col(0)->Footer()->Font()->SetHeight(-15);
  Col(0)->STFilter()->SetVisible(false);
  Col(0)->STFilter()->SetKeyField(u"id");
  // The sort settings are made inside an update, where an index is stored as given instead of
  // being worked out from the other marked columns.
  Grid->AxisBars()->BeginUpdate();
  Col(1)->Title()->SetSortMarker(vd::smUpVd);
  Col(1)->Title()->SetSortIndex(1);
  Col(1)->Title()->SetShowImageAndText(true);
  Grid->AxisBars()->EndUpdate();
  rtl::TMemoryStream stream;
  Grid->AxisBars()->SaveToStream(&stream);
  // Replacing the columns by a single different one ensures that whatever is read afterwards came
  // out of the stream.
  UseColumns({u"flag"});
  stream.SetPosition(0);
  Grid->AxisBars()->LoadFromStream(&stream);

  ASSERT_EQ(Grid->AxisBars()->Count(), 2);
  EXPECT_EQ(Col(0)->FieldName(), u"num");
  EXPECT_EQ(Col(0)->Width(), 90);
  EXPECT_EQ(Col(0)->MinWidth(), 20);
  EXPECT_TRUE(Col(0)->HideDuplicates());
  EXPECT_FALSE(Col(0)->AutoFitColWidth());
  EXPECT_EQ(Col(0)->Footer()->ValueType(), vd::fvtCount);
  ASSERT_EQ(Col(0)->Footers()->Count(), 1);
  EXPECT_EQ(Col(0)->Footers()->GetFooter(0)->Value(), u"first row");
  EXPECT_EQ(Col(0)->Footer()->Font()->Height(), -15);
  // The font was set on the single footer only; the listed footer must not come back with a font
  // of its own.
  EXPECT_FALSE(Col(0)->Footers()->GetFooter(0)->AssignedValues().Contains(vd::cvFooterFont));
  EXPECT_FALSE(Col(0)->STFilter()->Visible());
  EXPECT_EQ(Col(0)->STFilter()->KeyField(), u"id");
  EXPECT_EQ(Col(1)->Title()->SortMarker(), vd::smUpVd);
  EXPECT_EQ(Col(1)->Title()->SortIndex(), 1);
  EXPECT_TRUE(Col(1)->Title()->ShowImageAndText());
  EXPECT_FALSE(Col(1)->AssignedValues().Contains(vd::cvWidth)) << "a default width stays default";
}

TEST_F(ColumnTest, TheGridAnswersTheAxisGridsPlaceholders) {
  EXPECT_NO_THROW(Grid->UpdateCellTextBoundsAtPos(1, 1)) << "what the mouse entering a cell asks";
  EXPECT_TRUE(Grid->MouseCellTextBounds().empty());
  rtl::Owned<gfx::TFont> font(rtl::Create<gfx::TFont>());
  font->SetHeight(-17);
  Grid->SetTitleFont(font.get());
  // The title font is the very object held by the title parameters, so a change through one is
  // seen through the other.
  EXPECT_EQ(Grid->TitleFont(), Grid->TitleParams()->Font());
  EXPECT_EQ(Grid->TitleFont()->Height(), -17);
  EXPECT_NE(dynamic_cast<vd::TColumnDefValuesVd*>(Grid->AxisBarDefValues()), nullptr);
  // The caller owns the new parameter object, hence the owning pointer. The cast checks that the
  // grid makes the data column's own kind.
  rtl::Owned<vd::TAxisColCellParamsVd> params(Grid->CreateColCellParams());
  EXPECT_NE(dynamic_cast<vd::TColCellParamsVd*>(params.get()), nullptr);
}

// Assign has to give the target footers of its own, attached to the target column, and to carry
// over a width only if it was set explicitly.
TEST_F(ColumnTest, AssignCopiesFootersApartAndTheExplicitWidth) {
  UseColumns({u"num", u"str", u"flag"});
  Col(0)->SetWidth(123);
  Col(0)->SetMaxWidth(200);
  Col(0)->SetHideDuplicates(true);
  Col(0)->Footer()->SetValueType(vd::fvtStaticText);
  Col(0)->Footer()->SetValue(u"total");
  Col(0)->Footers()->Add()->SetValue(u"row 0");
  Col(0)->SetAutoFitColWidth(false);

  Col(1)->Assign(Col(0));
  EXPECT_EQ(Col(1)->Width(), 123);
  EXPECT_TRUE(Col(1)->AssignedValues().Contains(vd::cvWidth));
  EXPECT_EQ(Col(1)->MaxWidth(), 200);
  EXPECT_TRUE(Col(1)->HideDuplicates());
  EXPECT_FALSE(Col(1)->AutoFitColWidth());
  EXPECT_EQ(Col(1)->Footer()->Value(), u"total");
  EXPECT_EQ(Col(1)->Footer()->ValueType(), vd::fvtStaticText);
  ASSERT_EQ(Col(1)->Footers()->Count(), 1);
  EXPECT_EQ(Col(1)->Footers()->GetFooter(0)->Value(), u"row 0");
  EXPECT_NE(Col(1)->Footer(), Col(0)->Footer());
  EXPECT_NE(Col(1)->Footers()->GetFooter(0), Col(0)->Footers()->GetFooter(0));
  EXPECT_EQ(Col(1)->Footers()->GetFooter(0)->Column(), Col(1));
  Col(0)->Footer()->SetValue(u"changed");
  EXPECT_EQ(Col(1)->Footer()->Value(), u"total") << "not shared";

  // Copying to a third column and back must not lose the explicit width on the way.
  Col(2)->Assign(Col(1));
  Col(1)->Assign(Col(2));
  EXPECT_EQ(Col(1)->Width(), 123);
  UseColumns({u"num", u"str"});
  Col(1)->Assign(Col(0));
  EXPECT_FALSE(Col(1)->AssignedValues().Contains(vd::cvWidth)) << "a default width is not made explicit";
}

// --- A lookup column.

class ColumnLookup : public ColumnTest {
 protected:
  // Joins the two datasets: the row's num is searched among the ids, and the name found there is
  // shown, so a row holding 1 displays first. The display field is aligned right to differ from an
  // ordinary text column.
  ColumnLookup() {
    Names->FieldDefs()->Add(u"id", db::ftInteger);
    Names->FieldDefs()->Add(u"name", db::ftString, 20);
    Names->AddRecordData({Variant(1), Variant(String(u"first"))});
    Names->AddRecordData({Variant(2), Variant(String(u"second"))});
    Names->Open();
    Names->FieldByName(u"name")->SetAlignment(rtl::taRightJustify);
    UseColumns({u"num", u"str"});
    vd::TDBLookupDataVd* lookup = Col(0)->LookupParams();
    lookup->SetKeyFieldNames(u"num");
    lookup->SetLookupDataSet(Names.get());
    lookup->SetLookupKeyFieldNames(u"id");
    lookup->SetLookupDisplayFieldName(u"name");
  }
  rtl::Owned<db::TMemoryDataSet> Names{rtl::Create<db::TMemoryDataSet>(nullptr)};
};

TEST_F(ColumnLookup, AlignsAndShowsTheLookedUpValue) {
  ASSERT_TRUE(Col(0)->LookupParams()->LookupActive());
  EXPECT_EQ(Col(0)->DefaultAlignment(), rtl::taRightJustify) << "the display field's alignment";
  EXPECT_EQ(Col(1)->DefaultAlignment(), rtl::taLeftJustify);
  EXPECT_FALSE(Col(0)->LookupParams()->LookupValuesCached());
  EXPECT_EQ(Col(0)->DisplayText(), u"first") << "asked directly without an in-memory table";
  EXPECT_EQ(Col(0)->GetTextValue(true), u"first");
}

TEST_F(ColumnLookup, TheSpecialRowStandsForMissingKeys) {
  // The current row gets key 7, while the lookup dataset holds only 1 and 2, so every lookup below
  // misses.
  DataSet->Edit();
  FieldOf(u"num")->SetAsInteger(7);
  DataSet->Post();
  vd::TSpecRowVd* special = Col(0)->DropDownSpecRow();
  special->SetCellsText(u"(none)");
  // The cached list and the lookup dataset each answer a missing key in their own way.
  for (bool cached : {true, false}) {
    Col(0)->LookupParams()->SetLookupCache(cached);
    // Every property is set again in each pass, since the first pass ends with the special row
    // visible and its value at 7.
    special->SetVisible(false);
    special->SetShowIfNotInKeyList(true);
    special->SetValue(Variant::Null());
    EXPECT_EQ(Col(0)->DisplayText(), u"") << "no such key, cached " << cached;
    special->SetVisible(true);
    EXPECT_EQ(Col(0)->DisplayText(), u"(none)") << "a missing key shown as the special row, cached " << cached;
    special->SetShowIfNotInKeyList(false);
    EXPECT_EQ(Col(0)->DisplayText(), u"") << cached;
    // With the row's value equal to the key, the text appears although showing it for missing keys
    // is now off; the two conditions work separately.
    special->SetValue(Variant(7));
    EXPECT_EQ(Col(0)->DisplayText(), u"(none)") << "the special row's own key, cached " << cached;
  }
}

}  // namespace
}  // namespace vd_test
