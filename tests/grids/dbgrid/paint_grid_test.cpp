// The data cells through whole paints of a shown grid: the selection and current-row colours
// the style gives, the hot row after a real mouse move, values hidden where they repeat the
// row above, the required mark, the incremental search over its cell, which cells the
// theme paints, and the edit buttons that follow the current row.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/scope.h"
#include "platform/ui/edit.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TRect;

// A style that answers for one data cell in colours of its own, and keeps the questions.
class TAnsweringStyleVd : public TDBGridVdStyle {
  RTL_CLASS(TAnsweringStyleVd, TDBGridVdStyle)
 public:
  explicit TAnsweringStyleVd(rtl::TComponent* AOwner = nullptr) : TDBGridVdStyle(AOwner) {}
  bool HighlightDataCellColor(TCustomDBGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow, rtl::Integer DataCol,
                              rtl::Integer DataRow, const rtl::String& Value, TGridDrawState& AState, bool Selected,
                              gfx::TColor& AColor, gfx::TFont* AFont) override {
    DataCells.push_back(TGridCoord{DataCol, DataRow});
    if (DataCol == 1 && DataRow == 1) {
      EXPECT_EQ(ACol, Grid->IndicatorOffset() + 1);
      EXPECT_EQ(ARow, Grid->TopDataOffset() + 1);
      EXPECT_EQ(Value, u"1");
      AColor = gfx::clLime;
      AFont->SetColor(gfx::clRed);
      return true;
    }
    return TDBGridVdStyle::HighlightDataCellColor(Grid, ACol, ARow, DataCol, DataRow, Value, AState, Selected, AColor,
                                                  AFont);
  }
  bool HighlightNonDataCellColor(TCustomDBGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow, gfx::TFont* AFont,
                                 gfx::TColor& AColor, bool Selected, TGridDrawState AState,
                                 const TCellAreaTypeVd& AreaType, rtl::Integer AreaCol, rtl::Integer AreaRow) override {
    if (AreaType.VertType == vctTitleVd) ++Titles;
    return TDBGridVdStyle::HighlightNonDataCellColor(Grid, ACol, ARow, AFont, AColor, Selected, AState, AreaType,
                                                     AreaCol, AreaRow);
  }
  std::vector<TGridCoord> DataCells;
  int Titles = 0;
};

class PaintGridTest : public TPaintGridTest<> {
 protected:
  ~PaintGridTest() override {
    if (Unstyled != nullptr) SetDefaultDBGridVdStyle(Unstyled);
  }

  TColumnVd* Column(int Index) { return Grid->Columns()->Columns(Index); }
  rtl::Integer Top() { return Grid->TopDataOffset(); }
  TRect DataCell(int DataCol, int DataRow) { return Cell(Grid->IndicatorOffset() + DataCol, Top() + DataRow); }

  void SetOptions(std::initializer_list<TDBGridOption> Add, std::initializer_list<TDBGridOption> Remove = {}) {
    TDBGridOptions options = Grid->Options();
    for (TDBGridOption o : Add) options.Include(o);
    for (TDBGridOption o : Remove) options.Exclude(o);
    Grid->SetOptions(options);
  }
  void SetOptionsVd(std::initializer_list<TDBGridVdOption> Add, std::initializer_list<TDBGridVdOption> Remove = {}) {
    TDBGridVdOptions options = Grid->OptionsVd();
    for (TDBGridVdOption o : Add) options.Include(o);
    for (TDBGridVdOption o : Remove) options.Exclude(o);
    Grid->SetOptionsVd(options);
  }
  void SelectRecord(int Record) {
    Table.DataSet->First();
    Table.DataSet->MoveBy(Record);
    Grid->SelectedRows()->SetCurrentRowSelected(true);
    Table.DataSet->First();
  }
  // A control beside the grid that takes the focus from it.
  void FocusElsewhere() {
    if (Other == nullptr) Other = Make<ui::TEdit>(0, 200, 80, 20);
    Other->SetFocus();
  }
  // The grid with the focus, or the control beside it.
  void FocusGrid(bool Focused) {
    if (Focused)
      Grid->SetFocus();
    else
      FocusElsewhere();
  }
  // The grid without a style, as when no default style is left to attach.
  void WithoutStyle() {
    Unstyled = DefaultDBGridVdStyle();
    SetDefaultDBGridVdStyle(nullptr);
    Grid->SetStyle(nullptr);
    ASSERT_EQ(Grid->Style(), nullptr);
  }
  // Style services enabled, without a custom style; the fixture puts the platform's back.
  static void InstallStyleServices() {
    auto style = std::make_shared<gfx::TTestStyleServices>();
    style->SetCustom(false);
    gfx::TStyleManager::SetActiveStyle(style);
  }
  // The mouse over the data cell, as the window system reports it.
  void Hover(int DataCol, int DataRow) {
    const TRect r = DataCell(DataCol, DataRow);
    H.MoveTo(At(Grid, r.Left + 4, r.Top + 4));
  }

  // The colour of the last fill that covers exactly R.
  static std::optional<gfx::COLORREF> FillOf(const TPaintLog& Log, const TRect& R) {
    std::optional<gfx::COLORREF> found;
    for (const gfx::TDrawRecord& r : Log.Records)
      if (r.Kind == gfx::dkFill && r.Rect == R) found = r.Color;
    return found;
  }
  // The lines drawn wholly inside R, in order.
  static std::vector<gfx::TDrawRecord> LinesIn(const TPaintLog& Log, const TRect& R) {
    std::vector<gfx::TDrawRecord> out;
    for (const gfx::TDrawRecord& r : Log.Records) {
      if (r.Kind != gfx::dkLine || r.Points.empty()) continue;
      const bool inside = std::all_of(r.Points.begin(), r.Points.end(), [&](const gfx::TPoint& p) {
        return p.X >= R.Left && p.X <= R.Right && p.Y >= R.Top && p.Y < R.Bottom;
      });
      if (inside) out.push_back(r);
    }
    return out;
  }
  // The texts drawn wholly inside R, in order.
  static std::vector<gfx::TDrawRecord> TextsIn(const TPaintLog& Log, const TRect& R) {
    std::vector<gfx::TDrawRecord> out;
    for (const gfx::TDrawRecord& r : Log.Inside(R))
      if (r.Kind == gfx::dkText) out.push_back(r);
    return out;
  }

  TDBGridVdStyle* Unstyled = nullptr;
  ui::TEdit* Other = nullptr;
};

// Each data cell's expected fill, row by row, from the colours of a case.
using TCellColours = std::vector<std::vector<gfx::TColor>>;

// --- The selection, the current row and the hot row.

TEST_F(PaintGridTest, SelectedRecordsAndTheCurrentRowTakeTheStylesColours) {
  SetOptions({dgMultiSelect});
  TDBGridVdStyle* style = Grid->Style();
  ASSERT_NE(style, nullptr);
  ASSERT_EQ(style, DefaultDBGridVdStyle());
  ASSERT_TRUE(style->LuminateSelection());
  const gfx::TColor W = gfx::clWindow;
  // Focus in the grid lightens toward the selection; elsewhere toward the button shadow.
  const gfx::TColor lit = style->LightenColor(W, gfx::clHighlight, true);
  const gfx::TColor dim = style->LightenColor(W, gfx::clBtnShadow, false);
  // The current cell: the selection's colour while the grid has the focus, its inactive
  // colour when the selection always shows.
  const gfx::TColor C = gfx::clHighlight;
  const gfx::TColor I = style->GetSelectionInactiveColor();
  struct TCase {
    const char* What;
    bool Focused;
    bool SelectThird;
    bool RowHighlight;
    // dgAlwaysShowSelection.
    bool Shown;
    // Record 0 is current, in column 0.
    TCellColours Rows;
  } const cases[] = {
      // The current row is highlighted only while no record is selected.
      {"focused, one selected", true, true, true, false, {{C, W, W}, {W, W, W}, {lit, lit, lit}, {W, W, W}}},
      {"unfocused, one selected", false, true, false, false, {{W, W, W}, {W, W, W}, {dim, dim, dim}, {W, W, W}}},
      {"focused, row highlight", true, false, true, false, {{C, lit, lit}, {W, W, W}, {W, W, W}, {W, W, W}}},
      {"focused", true, false, false, false, {{C, W, W}, {W, W, W}, {W, W, W}, {W, W, W}}},
      {"unfocused, row highlight", false, false, true, false, {{W, W, W}, {W, W, W}, {W, W, W}, {W, W, W}}},
      {"unfocused, row highlight, shown", false, false, true, true, {{I, dim, dim}, {W, W, W}, {W, W, W}, {W, W, W}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->SelectedRows()->Clear();
    if (c.SelectThird) SelectRecord(2);
    if (c.RowHighlight)
      SetOptionsVd({dghRowHighlight});
    else
      SetOptionsVd({}, {dghRowHighlight});
    if (c.Shown)
      SetOptions({dgAlwaysShowSelection});
    else
      SetOptions({}, {dgAlwaysShowSelection});
    FocusGrid(c.Focused);
    ASSERT_EQ(Grid->Focused(), c.Focused);
    const TPaintLog log = Paint();
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 3; ++col) {
        const std::optional<gfx::COLORREF> fill = FillOf(log, DataCell(col, row));
        ASSERT_TRUE(fill.has_value()) << "row " << row << ", column " << col;
        EXPECT_EQ(*fill, Rgb(c.Rows[row][col])) << "row " << row << ", column " << col;
        // Lightened cells keep the column's text colour; the current cell takes the
        // selection's text colour with its fill.
        const bool current = c.Rows[row][col] == C || c.Rows[row][col] == I;
        for (const gfx::TDrawRecord& t : TextsIn(log, DataCell(col, row))) {
          EXPECT_EQ(t.Color, Rgb(current ? gfx::clHighlightText : gfx::clWindowText))
              << "row " << row << ", column " << col;
        }
      }
    }
  }
}

TEST_F(PaintGridTest, TheGridsStyleAnswersForEveryCellOnce) {
  ASSERT_EQ(Grid->Style(), DefaultDBGridVdStyle());
  rtl::Owned<TAnsweringStyleVd> style(rtl::Create<TAnsweringStyleVd>());
  Grid->SetStyle(style.get());
  rtl::ScopeExit back([this] { Grid->SetStyle(DefaultDBGridVdStyle()); });
  const TPaintLog log = Paint();
  std::vector<TGridCoord> expected;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) expected.push_back(TGridCoord{col, row});
  EXPECT_EQ(style->DataCells, expected);
  EXPECT_EQ(style->Titles, 3);
  EXPECT_EQ(FillOf(log, DataCell(1, 1)), Rgb(gfx::clLime));
  const std::vector<gfx::TDrawRecord> texts = TextsIn(log, DataCell(1, 1));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Color, Rgb(gfx::clRed));
  EXPECT_EQ(FillOf(log, DataCell(1, 2)), Rgb(gfx::clWindow));
}

// Each cell's colour is checked as filled, or, where the style services draw the highlight fill,
// as the bottom of a gradient that starts a third of the way toward the button highlight.
TEST_F(PaintGridTest, TheHotRowIsFaintlyLitAndItsHotCellFullyAfterTheMouseMoves) {
  const gfx::TColor W = gfx::clWindow;
  const gfx::TColor lit = Grid->Style()->LightenColor(W, gfx::clHighlight, true);
  const gfx::TColor faint = MixColorsVd(lit, W, 170.67);
  struct TCase {
    const char* What;
    bool Styled;
    std::initializer_list<TDBGridVdOption> OptionsVd;
    bool RowSelect;
    // The third row's cells; the mouse is over its middle one.
    std::vector<gfx::TColor> HotRow;
    std::vector<bool> HotRowGradient;
    // The current row's cells but the current one (the first) in the style services' fill.
    bool CurrentRowGradient;
  } const cases[] = {
      {"hot row", false, {dghHotTrack, dghRowHighlight}, false, {faint, lit, faint}, {0, 0, 0}, false},
      {"hot cell only", false, {dghHotTrack}, false, {W, lit, W}, {0, 0, 0}, false},
      {"row select", false, {dghHotTrack}, true, {faint, faint, faint}, {0, 0, 0}, false},
      {"no hot tracking", false, {dghRowHighlight}, false, {W, W, W}, {0, 0, 0}, false},
      {"styled, hot row", true, {dghHotTrack, dghRowHighlight}, false, {faint, lit, faint}, {1, 1, 1}, true},
      {"styled, hot cell", true, {dghHotTrack}, false, {W, lit, W}, {0, 1, 0}, false},
  };
  FocusElsewhere();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Styled) InstallStyleServices();
    Grid->SetOptionsVd(TDBGridVdOptions{c.OptionsVd});
    if (c.RowSelect)
      SetOptions({dgRowSelect});
    else
      SetOptions({}, {dgRowSelect});
    Hover(0, 0);
    Hover(1, 2);
    if (std::find(c.OptionsVd.begin(), c.OptionsVd.end(), dghHotTrack) != c.OptionsVd.end()) {
      ASSERT_EQ(Grid->HotTrackCell(), (TGridCoord{Grid->IndicatorOffset() + 1, Top() + 2}));
    }
    const TPaintLog log = Paint();
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 3; ++col) {
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << col);
        const TRect cell = DataCell(col, row);
        const gfx::TColor expected = row == 2 ? c.HotRow[col] : W;
        const std::vector<gfx::TDrawRecord> lines = LinesIn(log, cell);
        if ((row == 2 && c.HotRowGradient[col]) || (row == 0 && col > 0 && c.CurrentRowGradient)) {
          ASSERT_EQ(static_cast<int>(lines.size()), cell.Height());
          EXPECT_EQ(lines.front().Color, Rgb(MixColorsVd(expected, gfx::clBtnHighlight, 85)));
          EXPECT_EQ(lines.back().Color, Rgb(expected));
        } else {
          EXPECT_TRUE(lines.empty());
          const std::optional<gfx::COLORREF> fill = FillOf(log, cell);
          ASSERT_TRUE(fill.has_value());
          EXPECT_EQ(*fill, Rgb(expected));
        }
      }
    }
  }
}

TEST_F(PaintGridTest, WithoutAStyleAnUnfocusedGridPaintsNoSelectionAndNoHighlightedHeader) {
  WithoutStyle();
  SetOptions({dgRowSelect});
  // Two sorted columns number their markers: a highlighted title writes its number in white.
  SetOptionsVd({dghMultiSortMarking});
  Column(0)->Title()->SetSortMarker(smUpVd);
  Column(1)->Title()->SetSortMarker(smDownVd);
  const gfx::TColor header = MixColorsVd(0x404040, gfx::clHighlight, 63);
  struct TCase {
    const char* What;
    bool Focused;
    bool AlwaysShowSelection;
    gfx::TColor CurrentRow, CurrentRowText;
  } const cases[] = {
      {"unfocused", false, false, gfx::clWindow, gfx::clWindowText},
      {"focused", true, false, gfx::clHighlight, gfx::clHighlightText},
      {"unfocused, selection always shown", false, true, gfx::clBtnShadow, gfx::clHighlightText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.AlwaysShowSelection)
      SetOptions({dgAlwaysShowSelection});
    else
      SetOptions({}, {dgAlwaysShowSelection});
    FocusGrid(c.Focused);
    const TPaintLog log = Paint();
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 3; ++col) {
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << col);
        const std::optional<gfx::COLORREF> fill = FillOf(log, DataCell(col, row));
        ASSERT_TRUE(fill.has_value());
        EXPECT_EQ(*fill, Rgb(row == 0 ? c.CurrentRow : gfx::clWindow));
        for (const gfx::TDrawRecord& t : TextsIn(log, DataCell(col, row))) {
          EXPECT_EQ(t.Color, Rgb(row == 0 ? c.CurrentRowText : gfx::clWindowText));
        }
      }
    }
    // No title or indicator cell is selected, so none paints in the selected header colours.
    for (const gfx::TDrawRecord& r : log.Records) {
      if (r.Kind == gfx::dkFill || r.Kind == gfx::dkLine) {
        EXPECT_NE(r.Color, Rgb(header)) << "at " << r.Rect.Left << "," << r.Rect.Top;
      }
    }
    int numbers = 0;
    for (int col = 0; col < 3; ++col) {
      for (const gfx::TDrawRecord& t : TextsIn(log, Cell(Grid->IndicatorOffset() + col, 0))) {
        EXPECT_NE(t.Color, Rgb(gfx::clWhite)) << rtl::StringToUtf8(t.Text);
        numbers += t.Text == u"1" || t.Text == u"2" ? 1 : 0;
      }
    }
    EXPECT_EQ(numbers, 2);
  }
}

// --- Values that repeat the row above.

TEST_F(PaintGridTest, RepeatedValuesAreHiddenAndTheirRowsReadAsOneBlock) {
  TColumnVd* column = Column(0);
  column->SetHideDuplicates(true);
  column->SetColor(gfx::clAqua);
  // The column's colour would otherwise be carried below the last row as a gradient, whose
  // first line lies where the last row's line does.
  Grid->GridLineParams()->SetVertEmptySpaceStyle(dessNonVd);
  struct TCase {
    const char* What;
    // The first column reads 0, 1, 2, 3, or 0, 0, 2, 3 when the second repeats the first.
    bool SecondRepeats;
    // The column's hook shows 1 as 0, for the painted cell and for its neighbours alike.
    bool OneShownAsZero;
    bool RowLines;
    std::vector<rtl::String> Shown;
    bool LineErased;
  } const cases[] = {
      {"repeated", true, false, true, {u"0", u"", u"2", u"3"}, true},
      {"repeated, no row lines", true, false, false, {u"0", u"", u"2", u"3"}, false},
      {"all different", false, false, true, {u"0", u"1", u"2", u"3"}, false},
      {"made equal by the column's hook", false, true, true, {u"0", u"", u"2", u"3"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Table.SetValue(1, 0, c.SecondRepeats ? 0 : 1);
    column->SetOnGetCellParams([&c](rtl::TObject*, bool, TColCellParamsVd* Params) {
      if (c.OneShownAsZero && Params->Text() == u"1") Params->SetText(u"0");
    });
    if (c.RowLines)
      SetOptions({dgRowLines});
    else
      SetOptions({}, {dgRowLines});
    const TPaintLog log = Paint();
    std::vector<rtl::String> shown;
    for (int row = 0; row < 4; ++row) {
      rtl::String text;
      for (const gfx::TDrawRecord& t : TextsIn(log, DataCell(0, row))) text += t.Text;
      shown.push_back(text);
    }
    EXPECT_EQ(shown, c.Shown);
    // The grid line under the first row, drawn again in the cell's colour; no other row's.
    for (int row = 0; row < 4; ++row) {
      const TRect cell = DataCell(0, row);
      const std::vector<gfx::TPoint> under{{cell.Left, cell.Bottom}, {cell.Right, cell.Bottom}};
      const auto erased = std::count_if(log.Records.begin(), log.Records.end(), [&](const gfx::TDrawRecord& r) {
        return r.Kind == gfx::dkLine && r.Points == under && r.Color == Rgb(gfx::clAqua);
      });
      EXPECT_EQ(erased, row == 0 && c.LineErased ? 1 : 0) << "row " << row;
    }
  }
}

// --- The required mark and the incremental search.

TEST_F(PaintGridTest, TheRequiredMarkIsPaintedOnlyWhileTheRecordIsEditedOrInserted) {
  db::TDataSet* data = Table.DataSet.get();
  data->AppendRecord({rtl::Variant(), rtl::Variant(4), rtl::Variant(4)});
  data->FieldByName(TColumnsTable::FieldName(0))->SetRequired(true);
  Column(0)->SetHighlightRequired(true);
  Column(1)->SetHighlightRequired(true);
  enum TAction { aBrowse, aEdit, aInsert };
  struct TCase {
    const char* What;
    int Record;
    TAction Action;
    bool Marked;
  } const cases[] = {
      {"an empty value, browsed", 4, aBrowse, false},
      {"an empty value, edited", 4, aEdit, true},
      {"a new record", 0, aInsert, true},
      {"a value, edited", 1, aEdit, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    data->First();
    data->MoveBy(c.Record);
    if (c.Action == aEdit) data->Edit();
    if (c.Action == aInsert) data->Insert();
    const TPaintLog log = Paint();
    std::vector<gfx::TDrawRecord> marks;
    for (const gfx::TDrawRecord& r : log.OfKind(gfx::dkLine))
      if (r.Color == Rgb(gfx::clRed)) marks.push_back(r);
    if (c.Marked) {
      // Only the first column's field is required.
      ASSERT_EQ(marks.size(), 1u);
      const TRect cell = Cell(Grid->IndicatorOffset(), Grid->Row());
      EXPECT_EQ(marks[0].Points,
                (std::vector<gfx::TPoint>{{cell.Left + 2, cell.Bottom - 1}, {cell.Right - 3, cell.Bottom - 1}}));
      EXPECT_EQ(marks[0].Flags & 0xFFFF, gfx::PS_DOT);
    } else {
      EXPECT_TRUE(marks.empty());
    }
    data->Cancel();
  }
}

TEST_F(PaintGridTest, TheSearchedPrefixIsPaintedBlackOnYellowOverTheCurrentCell) {
  Table.SetValue(2, 0, 123);
  Grid->SetFocus();
  struct TCase {
    const char* What;
    rtl::TAlignment Alignment;
    bool RightToLeft;
  } const cases[] = {
      {"right-aligned, as numbers are", rtl::taRightJustify, false},
      {"left-aligned", rtl::taLeftJustify, false},
      {"right-aligned, right to left", rtl::taRightJustify, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Column(0)->SetAlignment(c.Alignment);
    Grid->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    Table.DataSet->First();
    Grid->StartInplaceSearch(u"12", -1, ltdAllVd);
    ASSERT_TRUE(Grid->InplaceSearch().Searching);
    ASSERT_EQ(Grid->InplaceSearch().Text, u"12");
    ASSERT_EQ(Table.DataSet->RecNo(), 3);
    const TPaintLog log = Paint();
    std::vector<gfx::TDrawRecord> searched;
    for (const gfx::TDrawRecord& t : log.OfKind(gfx::dkText))
      if (t.BackColor == Rgb(gfx::clYellow) && t.Text == u"12") searched.push_back(t);
    ASSERT_EQ(searched.size(), 1u);
    EXPECT_EQ(searched[0].Color, Rgb(gfx::clBlack));
    // Over the cell's own text, where that text shows its first two letters (the cell's
    // rectangle is where the screen shows it, mirrored in a right-to-left grid).
    const std::vector<gfx::TDrawRecord> texts = TextsIn(log, Cell(Grid->Col(), Grid->Row()));
    const auto full =
        std::find_if(texts.begin(), texts.end(), [](const gfx::TDrawRecord& t) { return t.Text == u"123"; });
    ASSERT_NE(full, texts.end());
    EXPECT_EQ(searched[0].Rect.Left, full->Rect.Left);
    EXPECT_EQ(searched[0].Rect.Top, full->Rect.Top);
    EXPECT_LT(searched[0].Rect.Right, full->Rect.Right);
    Grid->StopInplaceSearch();
  }
}

// --- Raised data cells under the style services.

// The theme paints the title cells, never a data cell: a raised data cell is filled inside its
// frame by the grid, plainly or, flat with raised fixed cells, as a gradient.
TEST_F(PaintGridTest, RaisedDataCellsAreFilledByTheGridWhileTheThemePaintsTheTitles) {
  Grid->TitleParams()->SetFillStyle(cfstThemedVd);
  struct TCase {
    const char* What;
    bool Styled;
    bool Flat;
    bool Fixed3D;
    bool Gradient;
  } const cases[] = {
      {"styled", true, false, false, false},
      {"styled and flat", true, true, false, false},
      {"styled, flat, raised fixed cells", true, true, true, true},
      {"classic", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Styled)
      InstallStyleServices();
    else
      gfx::TStyleManager::SetActiveStyle(nullptr);
    Grid->SetFlat(c.Flat);
    Grid->SetOptionsVd(c.Fixed3D ? TDBGridVdOptions{dghData3D, dghFixed3D} : TDBGridVdOptions{dghData3D});
    const TPaintLog log = Paint();
    const std::vector<gfx::TDrawRecord> elements = log.OfKind(gfx::dkElement);
    const int dataTop = DataCell(0, 0).Top;
    int titles = 0;
    for (const gfx::TDrawRecord& r : elements) {
      EXPECT_LT(r.Rect.Top, dataTop) << "an element at " << r.Rect.Left << "," << r.Rect.Top;
      titles += r.Rect.Top == 0 && r.Rect.Left >= DataCell(0, 0).Left ? 1 : 0;
    }
    EXPECT_EQ(titles, c.Styled ? 3 : 0);
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 3; ++col) {
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << col);
        const TRect cell = DataCell(col, row);
        const TRect inside = c.Flat ? TRect{cell.Left + 1, cell.Top + 1, cell.Right, cell.Bottom}
                                    : TRect{cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
        const std::vector<gfx::TDrawRecord> lines = LinesIn(log, inside);
        // The current cell keeps the selected state the themed selection asks for, and a
        // selected cell takes no raised fill.
        const bool current = row == 0 && col == 0;
        if (c.Gradient && !current) {
          ASSERT_EQ(static_cast<int>(lines.size()), inside.Height());
          EXPECT_EQ(lines.front().Points,
                    (std::vector<gfx::TPoint>{{inside.Left, inside.Top}, {inside.Right, inside.Top}}));
          EXPECT_EQ(lines.back().Color, Rgb(gfx::clWindow));
        } else {
          EXPECT_TRUE(lines.empty());
          EXPECT_EQ(FillOf(log, inside), Rgb(gfx::clWindow));
        }
      }
    }
  }
}

// --- Edit buttons shown in the cells.

// The cases run one after another on one grid, each painted, as the user would change it: a
// cell's button follows the current row, the current column, the focus and the editing.
TEST_F(PaintGridTest, TheCellsEditButtonsFollowTheCurrentCellTheFocusAndTheEditing) {
  TColumnVd* column = Column(1);
  column->PickList()->Add(u"a");
  column->SetAlwaysShowEditButton(true);
  struct TCase {
    const char* What;
    TEditButtonsShowOptionsVd Options;
    int Record;
    int SelectedIndex;
    bool Focused;
    bool Editing;
    std::vector<bool> Shown;
  } const cases[] = {
      {"no option", {}, 0, 0, false, false, {true, true, true, true}},
      {"the current row", {sebShowOnlyForCurRowVd}, 0, 0, false, false, {true, false, false, false}},
      {"the current row, moved", {sebShowOnlyForCurRowVd}, 2, 0, false, false, {false, false, true, false}},
      {"the current cell, another column", {sebShowOnlyForCurCellVd}, 2, 0, false, false, {false, false, false, false}},
      {"the current cell", {sebShowOnlyForCurCellVd}, 2, 1, false, false, {false, false, true, false}},
      {"the current cell, moved", {sebShowOnlyForCurCellVd}, 1, 1, false, false, {false, true, false, false}},
      {"the current cell, left", {sebShowOnlyForCurCellVd}, 1, 2, false, false, {false, false, false, false}},
      {"the grid active, unfocused", {sebShowOnlyWhenGridActiveVd}, 1, 2, false, false, {false, false, false, false}},
      {"the grid active, focused", {sebShowOnlyWhenGridActiveVd}, 1, 2, true, false, {true, true, true, true}},
      {"the grid active, focus gone", {sebShowOnlyWhenGridActiveVd}, 1, 2, false, false, {false, false, false, false}},
      {"editing, browsed", {sebShowOnlyWhenDataEditingVd}, 1, 2, false, false, {false, false, false, false}},
      {"editing, edited", {sebShowOnlyWhenDataEditingVd}, 1, 2, false, true, {true, true, true, true}},
      {"editing, cancelled", {sebShowOnlyWhenDataEditingVd}, 1, 2, false, false, {false, false, false, false}},
  };
  db::TDataSet* data = Table.DataSet.get();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->SetEditButtonsShowOptions(c.Options);
    data->First();
    data->MoveBy(c.Record);
    Grid->SetSelectedIndex(c.SelectedIndex);
    FocusGrid(c.Focused);
    if (c.Editing)
      data->Edit();
    else if (data->State() == db::dsEdit)
      data->Cancel();
    const TPaintLog log = Paint();
    std::vector<bool> shown;
    for (int row = 0; row < 4; ++row) {
      const TRect cell = DataCell(1, row);
      const std::vector<gfx::TDrawRecord> drawn = log.Inside(cell);
      shown.push_back(std::any_of(drawn.begin(), drawn.end(), [&](const gfx::TDrawRecord& r) {
        // Drawn in full in the cell worked in, blended in faint elsewhere.
        return (r.Kind == gfx::dkEdge || r.Kind == gfx::dkAlphaBlend) && r.Rect.Right == cell.Right &&
               r.Rect.Left > cell.Left;
      }));
    }
    EXPECT_EQ(shown, c.Shown);
  }
}

}  // namespace
}  // namespace vd_test
