// The data grid painting what a user sees, beside Qt and beside the bare canvas: a grid of
// 30 data rows and 10 columns (bench/dbgrid/dbgrid_bench_grid.h) over an in-memory dataset
// of 1 000 and 1 000 000 records, the page's first record at 0 and, where the size allows,
// at 900 000, drawing real glyphs (the pango engine). The operations:
//
//   paint   the whole grid invalidated and repainted through the window system (the
//           window's paint into its surface), the cursor on the page's first row;
//   paint_cold  the same with the text engine's shaped texts dropped before each paint, so
//           every text is shaped afresh, as Qt shapes every paint (Qt's side is its paint);
//   page    a page scrolled and repainted: the cursor on the page's last row moves 30
//           records on (and back up from the first row, in turn), the whole way a user's
//           step goes (bench/dbgrid/dbgrid_bench_grid.h, GridScrolls);
//   page_distinct  pages scrolled down one after another over a table whose records all
//           have texts of their own (bench/axis/frame_rows.h), so each page brings texts
//           never shaped before, as real data does (back to the first page, outside the
//           timing, at the table's end, the engine's shapes dropped there);
//   page_varied  the same over a table of varied texts (words drawn from a hash of the
//           record number, bench/varied_data.h), whose texts share no appended number;
//           both count the texts the engine shaped per cell painted;
//   first_show  a form and the grid on it made, its columns added, bound to the table, shown
//           and painted the first time (at 100 records too), the grid the other cases share
//           hidden meanwhile, so no other window repaints in the timing; Qt's side makes its view over
//           the model, shows it and waits for its first paint.
//
// The peer: Qt's QTableView over a computed model of as many rows and the same columns,
// 30 whole rows of our row height, its whole window repainted into the offscreen
// platform's backing store (an image), and its vertical scroll bar moved by a page with
// what the viewport scroll uncovered repainted.
//
// The floor: the same 300 cells drawn straight on our canvas, a fill and the cell's text
// clipped to it each, into an image of the grid's size: what any grid showing those texts
// must pay at the least.
//
// The grid paints whatever its cell painting draws. Once per page, outside the timing, a
// paint of the grid is recorded and the visible cells' texts are looked for among the texts
// it drew; the closing table says how many it found (the check column shows boxes, not
// texts, and is not counted), so a figure taken while the cells are not painted says so.
//
// The closing table gives microseconds per paint and per page scroll (by the wall clock, and
// by the painting thread's CPU time, which a busy core does not skew towards Qt's threads), the ratio of each
// size and place to the first page of 1 000 records (the bound: 1), Qt / ours (above 1 ours
// is faster) and ours / floor (the grid's overhead over the bare canvas). One size's
// dataset is filled once and freed before the next.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/dbgrid/grid_paint_texts.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/db/data_source.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/text_engine.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;

const std::vector<int> kSizes = bd::GridSizes({1000, 1000000});
constexpr int kStarts[] = {0, 900000};
constexpr int kVisibleRows = 30;

bool Fits(int Rows, int Start) { return Start + 2 * kVisibleRows <= Rows; }

struct TNoReader {
  explicit TNoReader(bd::TBenchTable* /*Table*/) {}
};

bd::TBenchSides<TNoReader> gSides(kVisibleRows);

void FreeTables() { gSides.Free(); }

// --- The texts drawn ---------------------------------------------------------------------

// What one paint of the page drew, by case (bench/dbgrid/grid_paint_texts.h).
std::map<std::string, bd::TTextsDrawn> gTextsDrawn;

// --- The operations ---------------------------------------------------------------------

std::string CaseName(const char* Operation, int Rows, int Start, const char* Side) {
  return std::string("dbgrid_paint/") + Operation + "/rows" + std::to_string(Rows) + "/at" + std::to_string(Start) +
         "/" + Side;
}

void OursPaint(benchmark::State& state, int Rows, int Start) {
  bd::TBenchGridForm& form = gSides.Ours(Rows);
  form.Place(Start, 0);
  gTextsDrawn[CaseName("paint", Rows, Start, "ours")] = bd::TextsDrawn(form.Grid, form.VisibleRows);
  const long cellsBefore = form.Grid->CellsDrawn;
  for (auto _ : state) form.FullPaint();
  state.counters["cells"] =
      static_cast<double>(form.Grid->CellsDrawn - cellsBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  if (form.TopRecord() != Start) state.SkipWithError("the paint moved the page");
}

void OursPaintCold(benchmark::State& state, int Rows, int Start) {
  bd::TBenchGridForm& form = gSides.Ours(Rows);
  form.Place(Start, 0);
  const long cellsBefore = form.Grid->CellsDrawn;
  for (auto _ : state) {
    gfx::ClearTextEngineShapes();
    form.FullPaint();
  }
  state.counters["cells"] =
      static_cast<double>(form.Grid->CellsDrawn - cellsBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  if (form.TopRecord() != Start) state.SkipWithError("the paint moved the page");
}

void OursPage(benchmark::State& state, int Rows, int Start) {
  bd::GridScrolls(state, gSides.Ours(Rows), Start, kVisibleRows);
}

// Pages scrolled down one after another from Start, the cursor on the page's last row: a
// step down and one up in turn would come back to texts shaped a step before.
void OursPageOver(benchmark::State& state, int Rows, int Start, fr::TTexts Texts) {
  bd::TBenchGridForm& form = gSides.Ours(Rows, Texts);
  win::headless::THeadless& headless = *gGridBenchHeadless;
  form.Place(Start, kVisibleRows - 1);
  const long cellsBefore = form.Grid->CellsDrawn;
  const std::size_t shapedBefore = gfx::TPangoTextEngine::BuildCounts().Layouts;
  for (auto _ : state) {
    if (form.TopRecord() + 2 * kVisibleRows > Rows) {
      state.PauseTiming();
      form.Place(Start, kVisibleRows - 1);
      // A small table comes back to its first pages while the engine still holds their
      // shapes: dropped here, every page brings texts never shaped, at every size.
      gfx::ClearTextEngineShapes();
      state.ResumeTiming();
    }
    const int top = form.TopRecord();
    form.Grid->MoveBy(kVisibleRows);
    headless.Pump();
    state.PauseTiming();
    headless.ClearInvalidations();
    if (form.TopRecord() != top + kVisibleRows) {
      state.SkipWithError("the step did not scroll the page by a page");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["cells"] =
      static_cast<double>(form.Grid->CellsDrawn - cellsBefore) / static_cast<double>(state.iterations());
  // Texts shaped per cell painted (a wrapped text's lines each count): what a page of
  // texts never met costs the text engine.
  state.counters["shaped_per_cell"] =
      static_cast<double>(gfx::TPangoTextEngine::BuildCounts().Layouts - shapedBefore) /
      static_cast<double>(std::max(1L, form.Grid->CellsDrawn - cellsBefore));
  state.SetItemsProcessed(state.iterations());
}

void OursPageDistinct(benchmark::State& state, int Rows, int Start) {
  OursPageOver(state, Rows, Start, fr::TTexts::Distinct);
}
void OursPageVaried(benchmark::State& state, int Rows, int Start) {
  OursPageOver(state, Rows, Start, fr::TTexts::Varied);
}

// The form and the grid are made at the height the shared grid found for its rows, as Qt's
// view is made in its shape; the dataset's cursor stays where the shared grid left it.
void OursFirstShow(benchmark::State& state, int Rows, int /*Start*/) {
  bd::TBenchGridForm& shared = gSides.Ours(Rows);
  const int height = shared.Grid->Height();
  win::headless::THeadless& headless = *gGridBenchHeadless;
  // The shared grid's form is hidden for the case: shown under the new form, its grid lost
  // the focus to the new one and repainted whole within the timing (and again on getting
  // it back), a paint of another window that Qt's side, one view shown and hidden, never has.
  shared.Form->Hide();
  headless.Pump();
  long cells = 0;
  for (auto _ : state) {
    rtl::Owned<db::TDataSource> source(rtl::Create<db::TDataSource>(nullptr));
    rtl::Owned<ui::TForm> form(rtl::Create<ui::TForm>(nullptr));
    bd::TBenchDBGridVd* grid = bd::MakeFrameGrid(form.get(), height);
    source->SetDataSet(shared.Table->Data.get());
    grid->SetDataSource(source.get());
    form->Show();
    headless.Pump();
    state.PauseTiming();
    cells += grid->CellsDrawn;
    if (grid->VisibleRowCount() != shared.VisibleRows) {
      state.SkipWithError("the new grid does not show the page's rows");
      break;
    }
    form.reset();
    source.reset();
    headless.Pump();
    headless.ClearInvalidations();
    state.ResumeTiming();
  }
  shared.Form->Show();
  headless.Pump();
  state.counters["cells"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

void QtFirstShow(benchmark::State& state, int Rows, int /*Start*/) {
  bench::qt_peer::TQtTableFrame& qt = gSides.Qt(Rows);
  qt.Hide();
  for (auto _ : state) {
    qt.Show();
    state.PauseTiming();
    qt.Hide();
    state.ResumeTiming();
  }
  qt.Show();
  state.SetItemsProcessed(state.iterations());
}

void QtPaint(benchmark::State& state, int Rows, int Start) {
  bench::qt_peer::TQtTableFrame& qt = gSides.Qt(Rows);
  qt.ScrollTo(Start);
  const long areaBefore = qt.PaintedArea();
  for (auto _ : state) qt.FullPaint();
  state.counters["viewport_px"] =
      static_cast<double>(qt.PaintedArea() - areaBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  if (qt.TopRow() != Start) state.SkipWithError("Qt's view left its page");
}

void QtPage(benchmark::State& state, int Rows, int Start) {
  bd::QtScrolls(state, gSides.Qt(Rows), Start, kVisibleRows);
}

void QtPageOver(benchmark::State& state, int Rows, int Start, fr::TTexts Texts) {
  bench::qt_peer::TQtTableFrame& qt = gSides.Qt(Rows, Texts);
  qt.ScrollTo(Start);
  const long areaBefore = qt.PaintedArea();
  for (auto _ : state) {
    if (qt.TopRow() + 2 * kVisibleRows > Rows) {
      state.PauseTiming();
      qt.ScrollTo(Start);
      state.ResumeTiming();
    }
    qt.ScrollBy(kVisibleRows);
  }
  state.counters["viewport_px"] =
      static_cast<double>(qt.PaintedArea() - areaBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

void QtPageDistinct(benchmark::State& state, int Rows, int Start) {
  QtPageOver(state, Rows, Start, fr::TTexts::Distinct);
}
void QtPageVaried(benchmark::State& state, int Rows, int Start) { QtPageOver(state, Rows, Start, fr::TTexts::Varied); }

// The page's cells, read from the grid placed there, drawn into an image in the grid's
// font: a fill and the text clipped to the cell each.
void FloorPaint(benchmark::State& state, int Rows, int Start) {
  bd::TBenchGridForm& form = gSides.Ours(Rows);
  form.Place(Start, 0);
  const std::vector<bd::TVisibleCell> cells = bd::VisibleCells(form.Grid, form.VisibleRows);
  rtl::Owned<gfx::TBitmap> image(rtl::Create<gfx::TBitmap>(form.Grid->Width(), form.Grid->Height()));
  gfx::TCanvas* canvas = image->Canvas();
  canvas->Font()->Assign(form.Grid->Font());
  canvas->Brush()->SetColor(gfx::clWindow);
  for (auto _ : state) {
    for (const bd::TVisibleCell& cell : cells) {
      canvas->FillRect(cell.Rect);
      canvas->TextRect(cell.Rect, cell.Rect.Left + 2, cell.Rect.Top + 2, cell.Text);
    }
  }
  state.counters["cells"] = static_cast<double>(cells.size());
  state.SetItemsProcessed(state.iterations());
}

// --- Registration and the closing table -----------------------------------------------

struct TOperation {
  const char* Name;
  const char* What;
  fr::TTexts Texts;  // the table's
};
const TOperation kOperations[] = {{"paint", "full paint", fr::TTexts::Repeating},
                                  {"paint_cold", "full paint, cold text", fr::TTexts::Repeating},
                                  {"page", "page scroll", fr::TTexts::Repeating},
                                  {"page_distinct", "page scroll, distinct texts", fr::TTexts::Distinct},
                                  {"page_varied", "page scroll, varied texts", fr::TTexts::Varied}};

using TCase = void (*)(benchmark::State&, int, int);
struct TSide {
  const char* Name;
  TCase Cases[std::size(kOperations)];  // by operation; nil where the side has none
};
const TSide kSides[] = {{"ours", {OursPaint, OursPaintCold, OursPage, OursPageDistinct, OursPageVaried}},
                        {"qt", {QtPaint, QtPaint, QtPage, QtPageDistinct, QtPageVaried}},
                        {"floor", {FloorPaint, nullptr, nullptr, nullptr, nullptr}}};

const std::vector<int> kShowSizes = bd::GridSizes({100, 1000, 1000000});

std::string ShowCaseName(int Rows, const char* Side) {
  return std::string("dbgrid_paint/first_show/rows") + std::to_string(Rows) + "/" + Side;
}

void RegisterShow(int Rows) {
  benchmark::RegisterBenchmark(ShowCaseName(Rows, "ours").c_str(), OursFirstShow, Rows, 0)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(ShowCaseName(Rows, "qt").c_str(), QtFirstShow, Rows, 0)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

void RegisterAll() {
  // The sizes only the first show takes come first, the others with their size's cases.
  for (int rows : kShowSizes)
    if (std::find(std::begin(kSizes), std::end(kSizes), rows) == std::end(kSizes)) RegisterShow(rows);
  for (int rows : kSizes) {
    if (std::find(std::begin(kShowSizes), std::end(kShowSizes), rows) != std::end(kShowSizes)) RegisterShow(rows);
    // A size's cases by table and side, so each table is filled once and the grid and Qt's
    // view are each made once over it.
    for (fr::TTexts texts : {fr::TTexts::Repeating, fr::TTexts::Distinct, fr::TTexts::Varied})
      for (const TSide& side : kSides) {
        for (int start : kStarts) {
          if (!Fits(rows, start)) continue;
          for (std::size_t o = 0; o < std::size(kOperations); ++o) {
            if (side.Cases[o] == nullptr || kOperations[o].Texts != texts) continue;
            benchmark::RegisterBenchmark(CaseName(kOperations[o].Name, rows, start, side.Name).c_str(), side.Cases[o],
                                         rows, start)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
          }
        }
      }
  }
}

void Summary(const bench::TSummaryReporter& Reporter) {
  std::printf("\n%-44s %9s %9s %9s %10s %8s %10s %9s %9s %8s   (us per operation)\n", "data grid paint", "ours", "Qt",
              "floor", "vs first", "Qt/ours", "ours/floor", "ours cpu", "Qt cpu", "Qt/ours");
  for (const TOperation& operation : kOperations) {
    const double first = bd::Us(Reporter, CaseName(operation.Name, kSizes[0], kStarts[0], "ours"));
    for (int rows : kSizes) {
      for (int start : kStarts) {
        if (!Fits(rows, start)) continue;
        const double ours = bd::Us(Reporter, CaseName(operation.Name, rows, start, "ours"));
        const double qt = bd::Us(Reporter, CaseName(operation.Name, rows, start, "qt"));
        const double floor = bd::Us(Reporter, CaseName("paint", rows, start, "floor"));
        if (ours <= 0 && qt <= 0) continue;
        const std::string what =
            std::string(operation.What) + ", " + std::to_string(rows) + " records, at " + std::to_string(start);
        const double oursCpu = 1e6 * Reporter.CpuSeconds(CaseName(operation.Name, rows, start, "ours"));
        const double qtCpu = 1e6 * Reporter.CpuSeconds(CaseName(operation.Name, rows, start, "qt"));
        std::printf("%-44s %9.1f %9.1f %9.1f %10s %8s %10s %9.1f %9.1f %8s\n", what.c_str(), ours, qt, floor,
                    bd::Ratio(ours, first).c_str(), bd::Ratio(qt, ours).c_str(), bd::Ratio(ours, floor).c_str(),
                    oursCpu, qtCpu, bd::Ratio(qtCpu, oursCpu).c_str());
      }
    }
  }
  for (int rows : kShowSizes) {
    const double ours = bd::Us(Reporter, ShowCaseName(rows, "ours"));
    const double qt = bd::Us(Reporter, ShowCaseName(rows, "qt"));
    if (ours <= 0 && qt <= 0) continue;
    const double oursCpu = 1e6 * Reporter.CpuSeconds(ShowCaseName(rows, "ours"));
    const double qtCpu = 1e6 * Reporter.CpuSeconds(ShowCaseName(rows, "qt"));
    const std::string what = "first show, " + std::to_string(rows) + " records";
    std::printf("%-44s %9.1f %9.1f %9s %10s %8s %10s %9.1f %9.1f %8s\n", what.c_str(), ours, qt, "-", "-",
                bd::Ratio(qt, ours).c_str(), "-", oursCpu, qtCpu, bd::Ratio(qtCpu, oursCpu).c_str());
  }
  std::printf(
      "(vs first: ours / ours on the first page of %d records, bound 1; the floor draws the 300 cells once; cpu: the "
      "painting thread's)\n",
      kSizes[0]);
  for (const auto& [name, texts] : gTextsDrawn)
    std::printf("%s: the paint drew %d texts, %d of them the page's %d cell texts\n", name.c_str(), texts.Texts,
                texts.Found, texts.Wanted);
  // The rows of the run's joined table: each place against the first page (about 1 when
  // the cost follows the visible cells only), and each against Qt.
  bench::TSummaryReporter::Heading("operations per second");
  for (const TOperation& operation : kOperations) {
    const std::string first = CaseName(operation.Name, kSizes[0], kStarts[0], "ours");
    for (int rows : kSizes) {
      for (int start : kStarts) {
        if (!Fits(rows, start)) continue;
        const std::string what =
            std::string("data grid ") + operation.What + ", " + std::to_string(rows) + " at " + std::to_string(start);
        const std::string ours = CaseName(operation.Name, rows, start, "ours");
        if (ours != first) Reporter.Row(what + " vs " + std::to_string(kSizes[0]) + " at 0", ours, first);
        Reporter.Row(what + " vs Qt", ours, CaseName(operation.Name, rows, start, "qt"));
      }
    }
  }
  for (int rows : kShowSizes)
    Reporter.Row("data grid first show, " + std::to_string(rows) + " vs Qt", ShowCaseName(rows, "ours"),
                 ShowCaseName(rows, "qt"));
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return bd::RunGridBenchmarksBesideQt(argc, argv, Summary, FreeTables);
}
