#pragma once
// What the data grid's benchmarks share: the table of the frame benchmark
// (bench/axis/frame_rows.h: ten columns computed from the row number, the values Qt's
// computed model shows too) in an in-memory dataset, and a data grid on a shown form over
// it, sized so that a given number of data rows show whole under the title row.
//
// The grid paints its own cells: the titles, the indicator and each data cell's field
// display text in the grid's font, so a figure taken here includes what a user sees drawn.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "bench/axis/frame_rows.h"
#include "bench/axis/frame_table.h"
#include "bench/grids_bench_main.h"
#include "bench/peers/qt_table_view_peer.h"
#include "bench/summary.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/font.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"

namespace bench::dbgrid {

namespace fr = bench::frame;

// The table sizes a benchmark runs at: its own, or those BENCH_GRID_SIZES lists
// ("100,10000,1000000"), so one build measures a whole table of sizes, small to large.
inline std::vector<int> GridSizes(std::initializer_list<int> Own) {
  const char* listed = std::getenv("BENCH_GRID_SIZES");
  if (listed == nullptr || *listed == 0) return Own;
  std::vector<int> sizes;
  for (const char* at = listed; *at != 0;) {
    char* end = nullptr;
    const long size = std::strtol(at, &end, 10);
    if (end == at || size <= 0) {
      std::fprintf(stderr, "BENCH_GRID_SIZES: \"%s\" is not a list of record counts such as 100,10000\n", listed);
      std::exit(2);
    }
    sizes.push_back(static_cast<int>(size));
    at = *end == ',' ? end + 1 : end;
  }
  return sizes;
}

// The frame table's Rows records with texts of the given kind, open.
struct TBenchTable {
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  int Rows;

  explicit TBenchTable(int ARows, fr::TTexts Texts = fr::TTexts::Repeating) : Rows(ARows) {
    fr::FillFrameTable(Data.get(), Rows, Texts);
    Data->Open();
  }
};

// A benchmark that cannot stand up what it measures stops the run with the reason.
[[noreturn]] inline void Abort(const std::string& Why) {
  std::fprintf(stderr, "%s\n", Why.c_str());
  std::abort();
}

// Record Top (from 0) at the top of a page of Buffer records seen through Link, and the
// cursor on the page's row RowInPage. The dataset puts a record it jumps to in the middle of
// the page; the cursor then moves within the page.
inline void PlaceCursor(db::TDataSet* Data, db::TDataLink* Link, int Buffer, int Top, int RowInPage) {
  Data->SetRecNo(Top + 1 + (Buffer - 1) / 2);
  Data->MoveBy(RowInPage - Link->ActiveRecord());
  if (Data->RecNo() != Top + RowInPage + 1 || Link->ActiveRecord() != RowInPage)
    Abort("the cursor is on record " + std::to_string(Data->RecNo() - 1) + ", row " +
          std::to_string(Link->ActiveRecord()) + " of the page, not on record " + std::to_string(Top + RowInPage) +
          ", row " + std::to_string(RowInPage));
}

// The data grid counting the cells it paints, so a run shows what each operation drew.
class TBenchDBGridVd : public vd::TCustomDBGridVd {
 public:
  explicit TBenchDBGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, vd::TGridDrawState State) override {
    ++CellsDrawn;
    vd::TCustomDBGridVd::DrawCell(ACol, ARow, ARect, State);
  }
  // The incremental search's step, as a typed character reaches it.
  void SearchTyped(const rtl::String& Text, rtl::Integer TimeOut, vd::TLocateTextDirectionVd Direction) {
    StartInplaceSearch(Text, TimeOut, Direction);
  }
  long CellsDrawn = 0;
};

// The grid filling Form, borderless in the frame's width and Height (the frame's by
// default), with a column per frame field in the frame's widths and the frame's font.
inline TBenchDBGridVd* MakeFrameGrid(ui::TForm* Form, int Height = fr::kHeight) {
  Form->SetBorderStyle(ui::bsNone);
  Form->SetBounds(0, 0, fr::kWidth, Height);
  auto* grid = rtl::Create<TBenchDBGridVd>(Form);
  grid->SetParent(Form);
  grid->SetBounds(0, 0, fr::kWidth, Height);
  grid->Font()->SetName(u"Sans Serif");
  grid->Font()->SetSize(9);
  for (int c = 0; c < fr::kColumns; ++c) {
    vd::TColumnVd* column = grid->Columns()->Add();
    column->SetFieldName(fr::kFieldNames[c]);
    column->SetWidth(fr::kColumnWidths[c]);
  }
  return grid;
}

// Grid and Form as tall as the grid's fixed rows and Rows data rows, nothing partly shown.
inline void FitFrameGridToRows(TBenchDBGridVd* Grid, ui::TForm* Form, int Rows) {
  const rtl::Integer pitch = Grid->RowHeights(Grid->TopDataOffset());
  rtl::Integer fixed = 0;
  for (rtl::Integer r = 0; r < Grid->TopDataOffset(); ++r) fixed += Grid->RowHeights(r);
  const rtl::Integer frame = Grid->Height() - Grid->GridClientHeight();
  Grid->SetHeight(frame + fixed + Rows * pitch);
  Form->SetHeight(Grid->Height());
}

// A borderless shown form of the frame's width, the grid filling it over the table with a
// column per field and VisibleRows data rows shown whole; the cursor on the first record.
struct TBenchGridForm {
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TBenchDBGridVd* Grid = nullptr;
  TBenchTable* Table;
  int VisibleRows;

  TBenchGridForm(TBenchTable* ATable, int AVisibleRows) : Table(ATable), VisibleRows(AVisibleRows) {
    Table->Data->First();
    Source->SetDataSet(Table->Data.get());
    Grid = MakeFrameGrid(Form.get());
    Grid->SetDataSource(Source.get());
    Form->Show();
    Pump();
    FitFrameGridToRows(Grid, Form.get(), VisibleRows);
    Pump();
    if (Grid->DataLink()->BufferCount() != VisibleRows || Grid->VisibleRowCount() != VisibleRows)
      Abort("the data grid shows " + std::to_string(Grid->DataLink()->BufferCount()) + " buffered and " +
            std::to_string(Grid->VisibleRowCount()) + " visible rows, not " + std::to_string(VisibleRows));
    FullPaint();
  }
  ~TBenchGridForm() {
    Form.reset();
    Source.reset();
  }

  // The row pitch and the title row's height, for a peer that must show the same rows.
  [[nodiscard]] int RowPitch() const { return Grid->RowHeights(Grid->TopDataOffset()); }

  static void Pump() {
    gGridBenchHeadless->Pump();
    gGridBenchHeadless->ClearInvalidations();
  }
  void FullPaint() {
    Grid->Invalidate();
    Grid->Update();
    Pump();
  }

  // Record Top (from 0) at the top of the page and the cursor on the page's row
  // RowInPage, everything painted.
  void Place(int Top, int RowInPage) {
    PlaceCursor(Table->Data.get(), Grid->DataLink(), VisibleRows, Top, RowInPage);
    FullPaint();
  }
  // The current record (from 0), the record at the top of the page and the cursor's row
  // in it.
  [[nodiscard]] int CurrentRecord() const { return Table->Data->RecNo() - 1; }
  [[nodiscard]] int TopRecord() const { return Table->Data->RecNo() - 1 - Grid->DataLink()->ActiveRecord(); }
  [[nodiscard]] int CursorRow() const { return Grid->DataLink()->ActiveRecord(); }
};

// The data grid's side of a scroll: what moving the cursor within the page needs.
struct TGridScrollSide {
  TBenchGridForm& Form;
  void Place(int Top, int RowInPage) { Form.Place(Top, RowInPage); }
  [[nodiscard]] int CursorRow() const { return Form.CursorRow(); }
  [[nodiscard]] int TopRecord() const { return Form.TopRecord(); }
  void MoveCursor(int Rows) {
    Form.Grid->MoveBy(Rows);
    TBenchGridForm::Pump();
  }
};

// Scroll steps of Distance records down (from the cursor on the page's last row, LastRow)
// and up (from its first row) in turn, the page's first record at Start; the cursor is put
// on that row outside the timing. The page must be where the step took it, or the figure
// is not of a scroll. After runs untimed after each step.
template <class TSide, class TMove, class TAfter>
void AlternateScrolls(benchmark::State& state, TSide& Side, int LastRow, int Start, int Distance, TMove Move,
                      TAfter After) {
  Side.Place(Start, LastRow);
  bool down = true;
  for (auto _ : state) {
    state.PauseTiming();
    const int wanted = down ? LastRow : 0;
    if (Side.CursorRow() != wanted) Side.MoveCursor(wanted - Side.CursorRow());
    const int top = Side.TopRecord();
    state.ResumeTiming();
    Move(down ? Distance : -Distance);
    state.PauseTiming();
    After();
    if (Side.TopRecord() != top + (down ? Distance : -Distance)) {
      state.SkipWithError("the step did not scroll the page by its distance");
      break;
    }
    down = !down;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}

// The grid scrolled the whole way a user's step goes: the grid's MoveBy, the dataset
// scrolling its buffer, the link's HandleDataScroll, the scroll bar, the window scrolling
// its pixels and the repaint of what that uncovered, then whatever is still queued. The
// "cells" counter gives the cells painted per step, "scrolls" the window scrolls.
inline void GridScrolls(benchmark::State& state, TBenchGridForm& Form, int Start, int Distance) {
  TGridScrollSide side{Form};
  win::headless::THeadless& headless = *gGridBenchHeadless;
  double cells = 0;
  double scrolls = 0;
  long cellsBefore = Form.Grid->CellsDrawn;
  AlternateScrolls(
      state, side, Form.VisibleRows - 1, Start, Distance,
      [&](int D) {
        cellsBefore = Form.Grid->CellsDrawn;
        Form.Grid->MoveBy(D);
        headless.Pump();
      },
      [&] {
        cells += static_cast<double>(Form.Grid->CellsDrawn - cellsBefore);
        scrolls += static_cast<double>(headless.Scrolls().size());
        headless.ClearInvalidations();
      });
  const double steps = static_cast<double>(state.iterations());
  state.counters["cells"] = cells / steps;
  state.counters["scrolls"] = scrolls / steps;
}

// Qt's view scrolled by its vertical scroll bar, Distance rows down and up in turn from
// Start, each step repainting what the viewport scroll uncovered; "viewport_px" gives the
// pixels repainted per step.
inline void QtScrolls(benchmark::State& state, bench::qt_peer::TQtTableFrame& Qt, int Start, int Distance) {
  Qt.ScrollTo(Start);
  const long areaBefore = Qt.PaintedArea();
  bool down = true;
  for (auto _ : state) {
    Qt.ScrollBy(down ? Distance : -Distance);
    down = !down;
  }
  state.counters["viewport_px"] =
      static_cast<double>(Qt.PaintedArea() - areaBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  if (Qt.TopRow() != Start && Qt.TopRow() != Start + Distance) state.SkipWithError("Qt's view left its page");
}

// Microseconds per operation of a benchmark that counts one item per operation; 0 when it
// did not run.
inline double Us(const bench::TSummaryReporter& Reporter, const std::string& Name) {
  const double rate = Reporter.Rate(Name);
  return rate > 0 ? 1e6 / rate : 0;
}

// The main of a data grid benchmark with Qt's view beside it: Qt made first, and holding
// fontconfig's objects until it goes, after our units.
inline int RunGridBenchmarksBesideQt(int argc, char** argv,
                                     const std::function<void(bench::TSummaryReporter&)>& Summary,
                                     const std::function<void()>& FreeTables) {
  bench::qt_peer::StartQt(argv[0]);
  gfx::ShareFontCachesWithToolkit();
  const int result = RunGridBenchmarks(argc, argv, Summary, FreeTables);
  bench::qt_peer::StopQt();
  return result;
}

// The sides of one table size: our grid, a reader of the data layer alone (TReader, made
// over the table) and Qt's view, each made when first asked for. One reader of the dataset
// at a time: the grid and the reader would see each other's moves. Qt's view takes the
// grid's row pitch, so the grid is made first. A table of distinct texts is another table.
template <class TReader>
class TBenchSides {
 public:
  explicit TBenchSides(int AVisibleRows) : FVisibleRows(AVisibleRows) {}

  TBenchGridForm& Ours(int Rows, fr::TTexts Texts = fr::TTexts::Repeating) {
    UseSize(Rows, Texts);
    FReader.reset();
    if (!FGrid) {
      FGrid = std::make_unique<TBenchGridForm>(FTable.get(), FVisibleRows);
      FPitch = FGrid->RowPitch();
    }
    return *FGrid;
  }
  TReader& Reader(int Rows, fr::TTexts Texts = fr::TTexts::Repeating) {
    UseSize(Rows, Texts);
    FGrid.reset();
    if (!FReader) FReader = std::make_unique<TReader>(FTable.get());
    return *FReader;
  }
  bench::qt_peer::TQtTableFrame& Qt(int Rows, fr::TTexts Texts = fr::TTexts::Repeating) {
    UseSize(Rows, Texts);
    if (FPitch == 0) Ours(Rows, Texts);
    if (!FQt) {
      FQt = std::make_unique<bench::qt_peer::TQtTableFrame>(Rows, Texts);
      FQt->SetShape(FVisibleRows, FPitch);
      FQt->Show();
      if (FQt->PageRows() != FVisibleRows) Abort("Qt's view shows " + std::to_string(FQt->PageRows()) + " rows");
    }
    return *FQt;
  }
  [[nodiscard]] TBenchTable* Table() const { return FTable.get(); }
  // Everything of the size in use goes, the table last.
  void Free() {
    FGrid.reset();
    FReader.reset();
    FQt.reset();
    FTable.reset();
    FSize = 0;
  }

 private:
  void UseSize(int Rows, fr::TTexts Texts) {
    if (FSize == Rows && FTexts == Texts) return;
    Free();
    FTable = std::make_unique<TBenchTable>(Rows, Texts);
    FSize = Rows;
    FTexts = Texts;
  }

  int FVisibleRows;
  int FSize = 0;
  fr::TTexts FTexts = fr::TTexts::Repeating;
  int FPitch = 0;
  std::unique_ptr<TBenchTable> FTable;
  std::unique_ptr<TBenchGridForm> FGrid;
  std::unique_ptr<TReader> FReader;
  std::unique_ptr<bench::qt_peer::TQtTableFrame> FQt;
};

// A / B with three decimals for the summary tables; "-" when either is missing.
inline std::string Ratio(double A, double B) {
  if (A <= 0 || B <= 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", A / B);
  return text;
}

}  // namespace bench::dbgrid
