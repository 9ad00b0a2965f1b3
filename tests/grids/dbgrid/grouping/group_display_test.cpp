// Grouped rows on the screen: the indent of the first column, one grid row per row of the
// group tree's flat list, the heights of group rows, the painting of group rows, group
// footers and the level bands, the grid-wide group footers, the aggregate menu on a
// grouping footer, group rows in a row panel, and the rebuild of the tree when the data
// changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/axis/grouping/group_footers.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/dbgrid_option_sets.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/menu_items.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/recorder.h"
#include "platform/ui/hint_window.h"
#include "platform/ui/menus.h"
#include "platform/win/messages.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace {

using namespace vd;

using vd_test::Rgb;

constexpr gfx::TColor kLevel1Color = 0x00C0FFFF;
constexpr gfx::TColor kLevel2Color = 0x00FFC0C0;

class DBGridGroupDisplay : public vd_test::TMemTableGridTest<> {
 protected:
  explicit DBGridGroupDisplay(int Records = 20) : vd_test::TMemTableGridTest<>(Records) {}

  TDBGridVdDataGroupsVd* Grouping() const { return Grid->DataGrouping(); }
  TGridDataGroupLevelVd* Level(int Index) const { return Grouping()->GroupLevels()->Items(Index); }
  // Groups by Levels levels in their own colours, every group open.
  void GroupOpen(int Levels) {
    Group(Levels);
    Level(0)->SetColor(kLevel1Color);
    if (Levels > 1) Level(1)->SetColor(kLevel2Color);
    for (int i = 1; i <= Levels; ++i) Tree()->ExpandLevel(i);
  }
  // The grid row of the first flat-list row of Type at tree level NodeLevel; -1 when none.
  // Skip such rows are passed over first.
  rtl::Integer RowOf(TGroupDataTreeNodeTypeVd Type, rtl::Integer NodeLevel = -1, int Skip = 0) const {
    for (rtl::Integer i = 0; i < Tree()->FlatVisibleCount(); ++i) {
      TGroupDataTreeNodeVd* node = Tree()->FlatVisibleItem(i);
      if (node->NodeType() != Type || (NodeLevel >= 0 && node->Level() != NodeLevel)) continue;
      if (Skip-- == 0) return i + Grid->TopDataOffset();
    }
    return -1;
  }
  [[nodiscard]] rtl::Integer FirstCol() const { return Grid->IndicatorOffset(); }
  // The whole grid painted into a bitmap of its size, as the window would paint it.
  std::vector<gfx::TDrawRecord> Paint() { return vd_test::RecordPaint(Grid); }
  static std::vector<gfx::TDrawRecord> Texts(const std::vector<gfx::TDrawRecord>& Records, const rtl::String& Text) {
    std::vector<gfx::TDrawRecord> out;
    for (const gfx::TDrawRecord& r : Records)
      if (r.Kind == gfx::dkText && r.Text == Text) out.push_back(r);
    return out;
  }
  static bool Inside(const gfx::TRect& R, const gfx::TRect& Cell) {
    return R.Left >= Cell.Left && R.Right <= Cell.Right && R.Top >= Cell.Top && R.Bottom <= Cell.Bottom;
  }
  static bool HasFill(const std::vector<gfx::TDrawRecord>& Records, const gfx::TRect& R, gfx::TColor Color) {
    for (const gfx::TDrawRecord& r : Records)
      if (r.Kind == gfx::dkFill && r.Rect == R && r.Color == Rgb(Color)) return true;
    return false;
  }
  // A grid-wide footer, visible, whose item for column DataCol sums or counts as ValueType.
  TGridDataGroupFooterVd* AddFooter(int DataCol, TGroupFooterValueTypeVd ValueType) {
    TGridDataGroupFooterVd* footer = Grouping()->Footers()->Add();
    footer->SetVisible(true);
    footer->ColumnItems()->Items(DataCol)->SetValueType(ValueType);
    return footer;
  }
};

// --- Indent, rows and heights.

TEST_F(DBGridGroupDisplay, TheIndentIsOneBandPerLevelOneFewerWithoutTheShift) {
  EXPECT_EQ(Grid->ExtraFirstColumnWidth(), 0);
  struct Case {
    int Levels;
    bool Shift;
    rtl::Integer Indent;
  };
  for (const Case& c : {Case{2, false, 18}, Case{2, true, 36}, Case{1, false, 0}, Case{1, true, 18}}) {
    SCOPED_TRACE(testing::Message() << c.Levels << " levels, shift " << c.Shift);
    Grouping()->GroupLevels()->Clear();
    Grouping()->SetShiftFolldataGroupRow(c.Shift);
    Group(c.Levels);
    Grid->LayoutChanged();
    EXPECT_EQ(Grid->ExtraFirstColumnWidth(), c.Indent);
    // The first visible column's grid column carries the indent; the column keeps its width.
    EXPECT_EQ(Column(0)->FullWidth(), Column(0)->Width() + c.Indent);
    EXPECT_EQ(Column(1)->FullWidth(), Column(1)->Width());
    EXPECT_EQ(Grid->ColWidths(FirstCol()) - Column(0)->Width(),
              Grid->ColWidths(FirstCol() + 1) - Column(1)->Width() + c.Indent);
  }
  // A grid width given back to the column leaves the indent out.
  const rtl::Integer width = Column(0)->Width();
  Grid->SetColWidths(FirstCol(), Grid->ColWidths(FirstCol()) + 10);
  EXPECT_EQ(Column(0)->Width(), width + 10);
  // Hidden, the first column gives the indent to the next one.
  Column(0)->SetVisible(false);
  Grid->LayoutChanged();
  EXPECT_EQ(Column(1)->FullWidth(), Column(1)->Width() + 18);
  Grouping()->SetActive(false);
  Grid->LayoutChanged();
  EXPECT_EQ(Grid->ExtraFirstColumnWidth(), 0);
}

TEST_F(DBGridGroupDisplay, TheGridHasARowPerFlatListRow) {
  Group(1);
  EXPECT_EQ(Tree()->FlatVisibleCount(), 4);
  EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + 4);
  Tree()->ExpandLevel(1);
  EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + 24);
  // A visible grid-wide footer adds a trailing row above the column footers and a footer row
  // under every group.
  Grid->SetFooterRowCount(1);
  AddFooter(3, gfvSumVd);
  EXPECT_EQ(Grid->FullFooterRowCount(), 2);
  EXPECT_EQ(Grid->ContraRowCount(), 2);
  EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + 28);
}

class DBGridGroupDisplayEmpty : public DBGridGroupDisplay {
 protected:
  DBGridGroupDisplayEmpty() : DBGridGroupDisplay(0) {}
};

TEST_F(DBGridGroupDisplayEmpty, AnEmptyViewShowsOneEmptyRow) {
  Group(1);
  ASSERT_TRUE(Grouping()->IsGroupingWorks());
  EXPECT_EQ(Tree()->FlatVisibleCount(), 0);
  EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + 1);
  const std::vector<gfx::TDrawRecord> log = Paint();
  EXPECT_FALSE(log.empty());
}

TEST_F(DBGridGroupDisplay, GroupRowsMeasureTheirLevelsFontLinesAndImage) {
  Group(1);
  TGroupDataTreeNodeVd* group = Tree()->FlatVisibleItem(0);
  ASSERT_EQ(group->NodeType(), dntDataGroupVd);
  const rtl::Integer text = Grid->Canvas()->TextHeight(u"Wg");
  const rtl::Integer line = Grid->GridLineWidth();
  EXPECT_EQ(Grid->CalcGroupNodeRowHeight(group), text + 3 + line);
  Grid->SetFlat(true);
  EXPECT_EQ(Grid->CalcGroupNodeRowHeight(group), text + 1 + line);
  Level(0)->SetRowLines(2);
  Level(0)->SetRowHeight(5);
  EXPECT_EQ(Grid->CalcGroupNodeRowHeight(group), 2 * text + 5);
  Level(0)->SetRowLines(0);
  Level(0)->SetRowHeight(0);

  // The handler's image list must fit the row; the handler reads the group's first record.
  rtl::Owned<gfx::TImageList> images(rtl::Create<gfx::TImageList>(nullptr));
  images->SetWidth(16);
  images->SetHeight(16);
  rtl::Integer readN = -1;
  Grid->SetOnDataGroupGetRowParams([&](rtl::TObject*, TGroupDataTreeNodeVd*, TGroupRowParamsVd* Params) {
    readN = Data->FieldByName(u"n")->AsInteger();
    Params->SetImages(images.get());
  });
  Data->SetRecNo(12);
  EXPECT_GE(Grid->CalcGroupNodeRowHeight(Tree()->FlatVisibleItem(1)), 18);
  EXPECT_EQ(readN, 5);
  EXPECT_EQ(Data->RecNo(), 12);
}

TEST_F(DBGridGroupDisplay, AFooterRowIsAsTallAsItsTallestItem) {
  Group(1);
  TGridDataGroupFooterVd* footer = AddFooter(3, gfvSumVd);
  Tree()->ExpandLevel(1);
  const rtl::Integer footerRow = RowOf(dntDataGroupFooterVd);
  ASSERT_GE(footerRow, 0);
  TGroupDataTreeNodeVd* node = Tree()->FlatVisibleItem(footerRow - Grid->TopDataOffset());
  const rtl::Integer text = Grid->Canvas()->TextHeight(u"Wg");
  EXPECT_EQ(Grid->CalcGroupNodeRowHeight(node), text + 3 + Grid->GridLineWidth());
  footer->ColumnItems()->Items(2)->Font()->SetSize(footer->ColumnItems()->Items(2)->Font()->Size() * 2);
  EXPECT_GT(Grid->CalcGroupNodeRowHeight(node), text + 3 + Grid->GridLineWidth());
  Grid->FooterParams()->SetRowLines(1);
  Grid->FooterParams()->SetRowHeight(30);
  EXPECT_GE(Grid->CalcGroupNodeRowHeight(node), 30 + text);
}

// --- Painting.

TEST_F(DBGridGroupDisplay, ALevelTwoGroupRowHasItsGlyphBoxOneBandInOnLevelOnesColour) {
  GroupOpen(2);
  const rtl::Integer row = RowOf(dntDataGroupVd, 2);
  ASSERT_GE(row, 0);
  const std::vector<gfx::TDrawRecord> log = Paint();
  const gfx::TRect cell = Grid->CellRect(FirstCol(), row, false);
  // The row's line is the group rows' own, at the bottom of the cell.
  const rtl::Integer bottom = cell.Bottom - 1;
  EXPECT_TRUE(HasFill(log, gfx::TRect{cell.Left, cell.Top, cell.Left + 18, bottom}, kLevel1Color));
  EXPECT_TRUE(HasFill(log, gfx::TRect{cell.Left + 18, cell.Top, cell.Left + 36, bottom}, kLevel2Color));
  // A level-1 row starts its glyph at the band's left edge (the first one is current, and
  // shows selected).
  Tree()->CollapseLevel(2);
  const std::vector<gfx::TDrawRecord> collapsed = Paint();
  const gfx::TRect top = Grid->CellRect(FirstCol(), RowOf(dntDataGroupVd, 1, 1), false);
  EXPECT_TRUE(HasFill(collapsed, gfx::TRect{top.Left, top.Top, top.Left + 18, top.Bottom - 1}, kLevel1Color));
  // The group text follows the glyph box, in the level's row.
  const rtl::String text = Level(1)->GetGroupRowText(Tree()->FlatVisibleItem(row - Grid->TopDataOffset()));
  const std::vector<gfx::TDrawRecord> texts = Texts(log, text);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].Points.at(0).X, cell.Left + 36 + 2);
  EXPECT_EQ(texts[0].Points.at(0).Y, cell.Top + 2);
}

TEST_F(DBGridGroupDisplay, ALevelWithRowLinesWritesAtTheBottomWithADoubledMargin) {
  GroupOpen(1);
  // Two lines and a height beyond them: the row is taller than its text.
  Level(0)->SetRowLines(2);
  Level(0)->SetRowHeight(20);
  const rtl::Integer row = RowOf(dntDataGroupVd);
  const rtl::String text = Level(0)->GetGroupRowText(Tree()->FlatVisibleItem(row - Grid->TopDataOffset()));
  for (const bool flat : {false, true}) {
    SCOPED_TRACE(flat);
    Grid->SetFlat(flat);
    const gfx::TRect cell = Grid->CellRect(FirstCol(), row, false);
    ASSERT_EQ(cell.Height(), Grid->CalcGroupNodeRowHeight(Tree()->FlatVisibleItem(row - Grid->TopDataOffset())) +
                                 Grid->GridLineWidth());
    const std::vector<gfx::TDrawRecord> texts = Texts(Paint(), text);
    ASSERT_EQ(texts.size(), 1u);
    Grid->Canvas()->Font()->Assign(Level(0)->Font());
    const rtl::Integer h = Grid->Canvas()->TextHeight(text);
    const rtl::Integer contentBottom = cell.Bottom - 1;
    EXPECT_EQ(texts[0].Points.at(0).Y, contentBottom - h - (flat ? 2 : 4));
  }
}

TEST_F(DBGridGroupDisplay, FooterValuesInTheGroupRowStartAtTheFirstColumnWithAValue) {
  GroupOpen(1);
  AddFooter(2, gfvCountVd);
  Level(0)->SetFooterInGroupRow(true);
  Tree()->RebuildFlatVisibleList();
  // The footer shown in the group row is no row of its own.
  EXPECT_EQ(RowOf(dntDataGroupFooterVd), -1);
  const rtl::Integer row = RowOf(dntDataGroupVd);
  const std::vector<gfx::TDrawRecord> log = Paint();
  const rtl::String text = Level(0)->GetGroupRowText(Tree()->FlatVisibleItem(row - Grid->TopDataOffset()));
  const std::vector<gfx::TDrawRecord> texts = Texts(log, text);
  ASSERT_EQ(texts.size(), 1u);
  const gfx::TRect third = Grid->CellRect(FirstCol() + 2, row, false);
  const gfx::TRect first = Grid->CellRect(FirstCol(), row, false);
  EXPECT_LT(texts[0].Rect.Right, third.Left);
  // The text's area ends where the third column begins (the row is the current one, in the
  // selection's colour).
  bool textArea = false;
  for (const gfx::TDrawRecord& r : log)
    textArea = textArea || (r.Kind == gfx::dkFill && r.Rect.Left == first.Left + 18 && r.Rect.Top == first.Top &&
                            r.Rect.Right == third.Left);
  EXPECT_TRUE(textArea);
  // The count of the group's five records stands in the third column.
  bool countShown = false;
  for (const gfx::TDrawRecord& r : Texts(log, u"5"))
    countShown = countShown || (r.Rect.Left >= third.Left && r.Rect.Right <= third.Right && r.Rect.Top >= third.Top &&
                                r.Rect.Bottom <= third.Bottom);
  EXPECT_TRUE(countShown);
}

TEST_F(DBGridGroupDisplay, AGroupRowIsPaintedOncePerPassWhicheverCellComesFirst) {
  GroupOpen(1);
  const rtl::Integer row = RowOf(dntDataGroupVd);
  const rtl::String text = Level(0)->GetGroupRowText(Tree()->FlatVisibleItem(row - Grid->TopDataOffset()));
  EXPECT_EQ(Texts(Paint(), text).size(), 1u);
  // Every pass starts with no group row painted.
  EXPECT_EQ(Texts(Paint(), text).size(), 1u);

  // A pass that reaches the third cell first paints the whole row from there.
  rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
  gfx::TDrawLog log;
  bmp->Canvas()->Handle()->SetRecorder(&log);
  const gfx::TRect third = Grid->CellRect(FirstCol() + 2, row, false);
  gfx::IntersectClipRect(bmp->Canvas()->Handle(), third.Left, third.Top, third.Right, third.Bottom);
  Grid->PaintTo(bmp->Canvas(), 0, 0);
  bmp->Canvas()->Handle()->SetRecorder(nullptr);
  const std::vector<gfx::TDrawRecord> texts = Texts(log.Records(), text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Points.at(0).X, Grid->CellRect(FirstCol(), row, false).Left + 18 + 2);
}

TEST_F(DBGridGroupDisplay, OverFrozenColumnsTheTextStaysAndBeyondThemItScrolls) {
  GroupOpen(1);
  Column(0)->SetWidth(40);
  Grid->SetFrozenCols(1);
  const rtl::Integer row = RowOf(dntDataGroupVd, 1, 1);
  const rtl::String text = Level(0)->GetGroupRowText(Tree()->FlatVisibleItem(row - Grid->TopDataOffset()));
  const gfx::TRect first = Grid->CellRect(FirstCol(), row, false);
  std::vector<gfx::TDrawRecord> texts = Texts(Paint(), text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Points.at(0).X, first.Left + 18 + 2);
  EXPECT_EQ(texts[1].Points.at(0).X, first.Left + 18 + 2);
  // Scrolled by the second column, the scrolling part of the text moves left by its width.
  const rtl::Integer second = Grid->ColWidths(FirstCol() + 1);
  Grid->SetLeftCol(Grid->FixedColCount() + 1);
  texts = Texts(Paint(), text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Points.at(0).X, first.Left + 18 + 2);
  EXPECT_EQ(texts[1].Points.at(0).X, first.Left + 18 + 2 - second);
}

TEST_F(DBGridGroupDisplay, RecordsGetTheirLevelsBandsAndFootersTheirValues) {
  GroupOpen(2);
  AddFooter(3, gfvSumVd);
  Tree()->RebuildFlatVisibleList();
  const std::vector<gfx::TDrawRecord> log = Paint();
  // A record under two levels: two bands in front of its first cell, the text after them.
  const rtl::Integer recordRow = RowOf(dntDataSetRecordVd);
  ASSERT_GE(recordRow, 0);
  const gfx::TRect cell = Grid->CellRect(FirstCol(), recordRow, false);
  bool band1 = false;
  bool band2 = false;
  for (const gfx::TDrawRecord& r : log) {
    if (r.Kind != gfx::dkFill || r.Rect.Top != cell.Top) continue;
    band1 = band1 || (r.Rect.Left == cell.Left && r.Rect.Right == cell.Left + 18 && r.Color == Rgb(kLevel1Color));
    band2 = band2 || (r.Rect.Left == cell.Left + 18 && r.Rect.Right == cell.Left + 36 && r.Color == Rgb(kLevel2Color));
  }
  EXPECT_TRUE(band1);
  EXPECT_TRUE(band2);
  for (const gfx::TDrawRecord& r : Texts(log, u"0")) {
    if (r.Rect.Top == cell.Top) {
      EXPECT_GE(r.Rect.Left, cell.Left + 36);
    }
  }

  // The footer under the first level-2 group (records 0 and 1) sums their v, indented to the
  // group's glyph: 18 for a level-2 group's footer.
  const rtl::Integer footerRow = RowOf(dntDataGroupFooterVd, 3);
  ASSERT_GE(footerRow, 0);
  const gfx::TRect vCell = Grid->CellRect(FirstCol() + 3, footerRow, false);
  bool sum = false;
  for (const gfx::TDrawRecord& r : Texts(log, u"10")) sum = sum || Inside(r.Rect, vCell);
  EXPECT_TRUE(sum);
  const gfx::TRect first = Grid->CellRect(FirstCol(), footerRow, false);
  EXPECT_TRUE(HasFill(log, gfx::TRect{first.Left, first.Top, first.Left + 18, first.Bottom - 1}, kLevel1Color) ||
              HasFill(log, gfx::TRect{first.Left, first.Top, first.Left + 18, first.Bottom}, kLevel1Color));
}

// A record's bands run down over the row's line where their groups go on below it, and stop
// above the line where a group closes with the record; each band ends in a vertical line.
TEST_F(DBGridGroupDisplay, ARecordsBandsStopAboveTheRowLineOnlyWhereTheirGroupsClose) {
  GroupOpen(2);
  ASSERT_TRUE(Grid->Options().Contains(dgRowLines));
  rtl::Owned<gfx::TBitmap> image(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
  vd_test::RecordPaint(Grid, image.get());
  gfx::TCanvas* canvas = image->Canvas();
  // The image holds the grid's border around its client area.
  const int border = (Grid->Width() - Grid->ClientWidth()) / 2;
  struct TCase {
    int Record;
    bool Closes[2];
  };
  // Records 0 and 1 make a level-2 group, 4 is the last of the first level-1 group.
  const TCase cases[] = {{0, {false, false}}, {1, {false, true}}, {4, {true, true}}};
  const gfx::TColor colors[] = {kLevel1Color, kLevel2Color};
  gfx::TColor line = gfx::clNone;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Record);
    const rtl::Integer row =
        Tree()->IndexOfVisibleNode(Tree()->GetNodeByRecordViewNo(c.Record)) + Grid->TopDataOffset();
    const gfx::TRect cell = Grid->CellRect(FirstCol(), row, false);
    const int top = static_cast<int>(cell.Top) + border;
    const int lineY = static_cast<int>(cell.Bottom) - 1 + border;
    for (int band = 0; band < 2; ++band) {
      SCOPED_TRACE(band);
      const int left = static_cast<int>(cell.Left) + border + band * 18;
      EXPECT_EQ(canvas->Pixels(left + 9, top + 2), colors[band]);
      EXPECT_NE(canvas->Pixels(left + 17, top + 2), colors[band]) << "the band's right line";
      const gfx::TColor bottom = canvas->Pixels(left + 9, lineY);
      if (!c.Closes[band]) {
        EXPECT_EQ(bottom, colors[band]);
        continue;
      }
      EXPECT_NE(bottom, colors[band]);
      EXPECT_NE(bottom, gfx::clWhite);
      if (line == gfx::clNone) line = bottom;
      EXPECT_EQ(bottom, line) << "one colour for the row's line";
    }
  }
}

TEST_F(DBGridGroupDisplay, TheBandsRunOnBesideAnOpenDetailPanel) {
  GroupOpen(1);
  const rtl::Integer recordRow = RowOf(dntDataSetRecordVd);
  Grid->SetCurrentDataNode(Tree()->FlatVisibleItem(recordRow - Grid->TopDataOffset()), true);
  ASSERT_EQ(Grid->Row(), recordRow);
  const rtl::Integer rowHeight = Grid->CellRect(FirstCol(), recordRow, false).Height();
  Grid->RowDetailPanel()->SetActive(true);
  Grid->RowDetailPanel()->SetVisible(true);
  ASSERT_TRUE(Grid->RowDetailControl()->Visible());
  const gfx::TRect cell = Grid->CellRect(FirstCol(), recordRow, false);
  ASSERT_GT(cell.Height(), rowHeight);
  // The band runs on from the panel's top, under the row's own height.
  const rtl::Integer panelTop = Grid->RowDetailControl()->Top();
  ASSERT_EQ(panelTop, cell.Top + Grid->DataRowHeight(recordRow - Grid->TopDataOffset()));
  const std::vector<gfx::TDrawRecord> log = Paint();
  bool band = false;
  for (const gfx::TDrawRecord& r : log)
    band = band || (r.Kind == gfx::dkFill && r.Rect.Left == cell.Left && r.Rect.Top == panelTop &&
                    r.Rect.Right == cell.Left + 18 && r.Color == Rgb(kLevel1Color));
  EXPECT_TRUE(band);
}

TEST_F(DBGridGroupDisplay, TheGridWideGroupFooterShowsItsValuesAboveTheColumnFooters) {
  GroupOpen(1);
  Grid->SetFooterRowCount(1);
  AddFooter(3, gfvSumVd);
  std::vector<std::string> seen;
  Grid->SetOnDataGroupGetFooterParams(
      [&](rtl::TObject*, TGroupDataTreeNodeVd* Node, TGridDataGroupFooterColumnItemVd*, TGroupFooterParamsVd* Params) {
        if (Node == Tree()->Root()->GetFooterItem(0)) seen.push_back(rtl::StringToUtf8(Params->Text()));
      });
  const std::vector<gfx::TDrawRecord> log = Paint();
  const rtl::Integer footerRow = Grid->RowCount();
  const gfx::TRect vCell = Grid->CellRect(FirstCol() + 3, footerRow, false);
  bool total = false;
  for (const gfx::TDrawRecord& r : Texts(log, u"1900")) total = total || r.Rect.Top >= vCell.Top;
  EXPECT_TRUE(total);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "1900"), seen.end());
}

// A group footer's handler that closes the table mid-paint ends the pass: nothing reads the
// columns that went with the data, and the grid paints again without it.
TEST_F(DBGridGroupDisplay, AGroupFooterHandlerThatClosesTheTableEndsThePaintUnharmed) {
  // The dataset's own columns, which the close takes with it.
  Grid->Columns()->SetState(csDefault);
  GroupOpen(1);
  Grid->SetFooterRowCount(1);
  AddFooter(3, gfvSumVd);
  int calls = 0;
  Grid->SetOnDataGroupGetFooterParams(
      [&](rtl::TObject*, TGroupDataTreeNodeVd*, TGridDataGroupFooterColumnItemVd*, TGroupFooterParamsVd*) {
        if (++calls == 1) Data->Close();
      });
  const std::vector<gfx::TDrawRecord> log = Paint();
  EXPECT_GE(calls, 1);
  EXPECT_FALSE(Data->Active());
  EXPECT_FALSE(log.empty());
}

TEST_F(DBGridGroupDisplay, AGridWideGroupFooterCellTooNarrowHintsItsTotal) {
  GroupOpen(1);
  Grid->SetFooterRowCount(1);
  AddFooter(3, gfvSumVd);
  Column(3)->SetWidth(12);
  const auto hintAt = [&](rtl::Integer ARow) {
    const gfx::TRect r = Grid->CellRect(FirstCol() + 3, ARow);
    H.MoveTo(Grid->Handle(), gfx::TPoint{r.Left + 3, r.Top + 3});
    ui::THintInfo info;
    info.HintControl = Grid;
    info.CursorPos = gfx::TPoint{r.Left + 3, r.Top + 3};
    info.HintMaxWidth = 1000;
    info.CursorRect = Grid->ClientRect();
    Grid->Perform(win::CM_HINTSHOW, 0, reinterpret_cast<win::LPARAM>(&info));
    return info.HintStr;
  };
  EXPECT_EQ(hintAt(Grid->RowCount()), u"1900");
  // The column footer under it is the column's first footer, which has no tooltips.
  EXPECT_EQ(hintAt(Grid->RowCount() + 1), u"");
}

// --- Selection colours of a group row.

TEST_F(DBGridGroupDisplay, TheCurrentGroupRowShowsSelectedOthersOnlyWhenSelected) {
  GroupOpen(1);
  const rtl::Integer current = Grid->Row() - Grid->TopDataOffset();
  rtl::Owned<gfx::TFont> font(rtl::Create<gfx::TFont>());
  gfx::TColor color = gfx::clWindow;
  EXPECT_TRUE(Grid->HighlightGroupDataCellColor(0, current, u"", TGridDrawState(), color, font.get()));
  color = gfx::clWindow;
  EXPECT_FALSE(Grid->HighlightGroupDataCellColor(0, current + 1, u"", TGridDrawState(), color, font.get()));
  EXPECT_EQ(color, gfx::clWindow);
  // Selected, an unfocused grid shows it only with dgAlwaysShowSelection, in the button face.
  EXPECT_FALSE(Grid->HighlightGroupDataCellColor(0, current + 1, u"", TGridDrawState{gdSelected}, color, font.get()));
  Grid->SetOptions(Grid->Options() + TDBGridOptions{dgAlwaysShowSelection});
  EXPECT_TRUE(Grid->HighlightGroupDataCellColor(0, current + 1, u"", TGridDrawState{gdSelected}, color, font.get()));
  EXPECT_EQ(color, gfx::clBtnFace);
}

// --- The aggregate menu on a grouping footer.

TEST_F(DBGridGroupDisplay, ARightClickOnACustomizableGroupingFooterOffersItsAggregates) {
  GroupOpen(1);
  TGridDataGroupFooterVd* footer = AddFooter(3, gfvNonVd);
  footer->SetRunTimeCustomizable(true);
  const auto captions = [](ui::TPopupMenu* Menu) {
    std::string out;
    for (rtl::Integer i = 0; Menu != nullptr && i < Menu->Items()->Count(); ++i)
      out += (i > 0 ? "|" : "") + rtl::StringToUtf8(Menu->Items()->Items(i)->Caption());
    return out;
  };
  const auto menuAt = [&](rtl::Integer ACol, rtl::Integer ARow, TGroupDataTreeNodeVd* Node) {
    rtl::Integer areaRow = 0;
    rtl::Integer areaCol = 0;
    const TCellAreaTypeVd area = Grid->GetCellAreaType(ACol, ARow, areaRow, areaCol);
    return Grid->GetCellPopupMenu(gfx::TPoint{1, 1}, TGridCoord{ACol, ARow}, gfx::TPoint{1, 1}, area,
                                  TGridCoord{areaCol, areaRow}, false, Column(areaCol), Node);
  };
  // The grid-wide footer row, in the trailing rows: g1 is a string column.
  const rtl::Integer gridFooterRow = Grid->RowCount();
  EXPECT_EQ(captions(menuAt(FirstCol() + 1, gridFooterRow, nullptr)), "Max|Min|Count|(Empty)");
  // A group's footer row, among the data rows.
  const rtl::Integer footerRow = RowOf(dntDataGroupFooterVd);
  ASSERT_GE(footerRow, 0);
  TGroupDataTreeNodeVd* footerNode = Tree()->FlatVisibleItem(footerRow - Grid->TopDataOffset());
  ui::TPopupMenu* menu = menuAt(FirstCol() + 3, footerRow, footerNode);
  EXPECT_EQ(captions(menu), "Sum|Max|Min|Count|Average|(Empty)");
  menu->Items()->Find(u"Sum")->Click();
  EXPECT_EQ(footer->ColumnItems()->Items(3)->ValueType(), gfvSumVd);
  // The footers are summed again: the first group's records 0..4 give 100, all give 1900.
  footerNode = Tree()->FlatVisibleItem(RowOf(dntDataGroupFooterVd) - Grid->TopDataOffset());
  EXPECT_EQ(rtl::VarToStr(footer->ColumnItems()->Items(3)->AggrValue(footerNode)), u"100");
  EXPECT_EQ(rtl::VarToStr(footer->ColumnItems()->Items(3)->AggrValue(Tree()->Root()->GetFooterItem(0))), u"1900");
  // A footer item the user may not customize has no aggregate menu.
  footer->SetRunTimeCustomizable(false);
  footer->ColumnItems()->Items(3)->SetRunTimeCustomizable(false);
  EXPECT_NE(captions(menuAt(FirstCol() + 3, footerRow, footerNode)), "Sum|Max|Min|Count|Average|(Empty)");
}

// --- Row panel.

TEST_F(DBGridGroupDisplay, InARowPanelAGroupRowIsOneBandAndRecordsKeepTheirLevelsArea) {
  Grid->RowPanel()->SetActive(true);
  GroupOpen(1);
  Tree()->RebuildFlatVisibleList();
  const rtl::Integer groupRow = RowOf(dntDataGroupVd);
  const rtl::String text = Level(0)->GetGroupRowText(Tree()->FlatVisibleItem(groupRow - Grid->TopDataOffset()));
  const std::vector<gfx::TDrawRecord> log = Paint();
  ASSERT_EQ(Texts(log, text).size(), 1u);
  // No sub-cell text is written over the group row.
  const gfx::TRect groupCell = Grid->CellRect(FirstCol(), groupRow, false);
  for (const gfx::TDrawRecord& r : log) {
    if (r.Kind == gfx::dkText && r.Rect.Top == groupCell.Top) {
      EXPECT_EQ(r.Text, text);
    }
  }
  const rtl::Integer recordRow = RowOf(dntDataSetRecordVd);
  const gfx::TRect recordCell = Grid->CellRect(FirstCol(), recordRow, false);
  bool band = false;
  for (const gfx::TDrawRecord& r : log)
    band = band || (r.Kind == gfx::dkFill && r.Rect.Left == recordCell.Left && r.Rect.Top == recordCell.Top &&
                    r.Rect.Right == recordCell.Left + 18 && r.Color == Rgb(kLevel1Color));
  EXPECT_TRUE(band);
}

// --- The tree follows the data.

TEST_F(DBGridGroupDisplay, ADataChangeRebuildsTheTreeOnlyWhenBrowsingUnlockedAndGrouping) {
  GroupOpen(1);
  const auto rebuilds = [&] {
    const int before = Table()->Reads;
    Grid->DataChanged();
    return Table()->Reads - before >= Table()->GetViewRecordCount();
  };
  EXPECT_TRUE(rebuilds());
  {
    auto update = rtl::ScopedUpdate(*Grid);
    EXPECT_FALSE(rebuilds());
  }
  Data->Edit();
  EXPECT_FALSE(rebuilds());
  Data->Cancel();
  EXPECT_TRUE(rebuilds());
  Grouping()->SetActive(false);
  EXPECT_FALSE(rebuilds());
}

}  // namespace
