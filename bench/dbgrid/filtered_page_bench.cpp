// Page Down through the data grid over a dataset whose filter hides a scattered half of the
// records, beside Qt's QTableView over a QSortFilterProxyModel keeping the same records: a
// grid of 30 data rows and 10 columns (bench/dbgrid/dbgrid_bench_grid.h) over 100 to
// 10 000 000 records of the frame table, with repeating and with varied texts
// (bench/varied_data.h), drawing real glyphs (the pango engine).
//
// Our filter is a record handler that reads each record's Id and keeps the records
// KeptByHalfFilter keeps; Qt's proxy reads the same Id from its model and keeps the same
// rows, so both sides number and show the same records. Each side sees the whole table
// once before the timing (our first record count, the proxy's first mapping).
//
// A step: the cursor on the page's last row, the grid's MoveBy of a page and everything it
// queued handled (the dataset reading the records that enter the page, the scroll bar, the
// window scrolling its pixels and the repaint of what that uncovered); Qt's vertical scroll
// bar moved by a page and what the viewport scroll uncovered repainted. Pages follow one
// another from the place the case starts at, the top or nine tenths of the kept records
// down, so each brings records never shown; at the end of the kept records both go back
// to the start outside the timing (our shaped texts dropped there). With 100 records the
// kept half is short of two pages: each step then goes from the first page to the last.
// Counters: "asked", the records our filter handler was asked about per step (the records
// passed over included); "shaped_per_cell", the texts the engine shaped per cell painted.
//
// The closing table gives microseconds per step by the painting thread's CPU time and by
// the wall clock, and Qt / ours (above 1 ours is faster). One table at a time is kept:
// run one size and kind of texts per process (--benchmark_filter) when interleaving.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/dbgrid/grid_paint_texts.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "bench/varied_data.h"
#include "platform/db/fields.h"
#include "platform/gfx/text_engine.h"
#include "platform/win/headless/headless.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;
namespace qp = bench::qt_peer;

const std::vector<int> kSizes = bd::GridSizes({100, 10000, 1000000, 10000000});
constexpr int kVisibleRows = 30;

struct TTextKind {
  const char* Name;
  fr::TTexts Texts;
};
constexpr TTextKind kTextKinds[] = {{"repeating", fr::TTexts::Repeating}, {"varied", fr::TTexts::Varied}};

// Keeps the scattered half, reading each record's Id as a program's handler reads a field;
// counts the records it is asked about.
struct THalfFilter {
  long Asked = 0;
  void Accept(db::TDataSet* DataSet, bool& Accept) {
    ++Asked;
    Accept = bench::varied::KeptByHalfFilter(
        static_cast<std::uint64_t>(DataSet->FieldByName(u"Id")->AsInteger() - fr::Id(0)));
  }
};
THalfFilter gHalfFilter;

// The table of one size and kind of texts, filtered, the grid over it and Qt's view over
// the same rows.
struct TSides {
  int Rows = 0;
  fr::TTexts Texts = fr::TTexts::Repeating;
  int Kept = 0;
  std::unique_ptr<bd::TBenchTable> Table;
  std::unique_ptr<bd::TBenchGridForm> Grid;
  std::unique_ptr<qp::TQtTableFrame> Qt;

  void Use(int ARows, fr::TTexts ATexts) {
    if (Table && Rows == ARows && Texts == ATexts) return;
    Free();
    Rows = ARows;
    Texts = ATexts;
    Table = std::make_unique<bd::TBenchTable>(Rows, Texts);
    db::TDataSet* data = Table->Data.get();
    data->SetOnFilterRecord(db::TFilterRecordEvent(&gHalfFilter, &THalfFilter::Accept));
    data->SetFiltered(true);
    Kept = data->RecordCount();
    Grid = std::make_unique<bd::TBenchGridForm>(Table.get(), kVisibleRows);
    Qt = std::make_unique<qp::TQtTableFrame>(Rows, Texts, qp::TRowFilter::KeptByHalf);
    Qt->SetShape(kVisibleRows, Grid->RowPitch());
    Qt->Show();
    if (Qt->PageRows() != kVisibleRows) bd::Abort("Qt's view shows " + std::to_string(Qt->PageRows()) + " rows");
    CheckSameRecords();
  }
  void Free() {
    Grid.reset();
    Qt.reset();
    Table.reset();
  }

  // Both sides keep the same records in the same order: the pages' patients match.
  void CheckSameRecords() {
    const int top = std::max(0, Kept - kVisibleRows) / 2;
    Grid->Place(top, 0);
    const std::vector<bd::TVisibleCell> cells = bd::VisibleCells(Grid->Grid, kVisibleRows);
    for (int r = 0; r < kVisibleRows && r < Kept; ++r) {
      const std::string ours =
          rtl::StringToUtf8(cells[static_cast<std::size_t>(r * fr::kColumns + fr::colPatient)].Text);
      const std::string qt = Qt->CellText(top + r, fr::colPatient);
      if (ours != qt) bd::Abort("kept record " + std::to_string(top + r) + ": ours shows " + ours + ", Qt " + qt);
    }
  }
};
TSides gSides;

void FreeTables() { gSides.Free(); }

int StartOf(int Kept, int Place) { return Place == 0 ? 0 : Kept / 10 * 9; }

// The rows a page step from Top moves: a page, or what is left below the page.
int StepFrom(int Kept, int Top) { return std::max(0, std::min(kVisibleRows, Kept - kVisibleRows - Top)); }

// Whether the next step from Top brings a whole page; when not, the case goes back to
// its start, unless the start itself is short of it (100 records).
bool Wraps(int Kept, int Start, int Top) { return Top != Start && StepFrom(Kept, Top) < kVisibleRows; }

std::string CaseName(const char* Texts, int Rows, int Place, const char* Side) {
  return std::string("filtered_page/") + Texts + "/rows" + std::to_string(Rows) + "/place" + std::to_string(Place) +
         "/" + Side;
}

void OursPage(benchmark::State& state, int Rows, fr::TTexts Texts, int Place) {
  gSides.Use(Rows, Texts);
  bd::TBenchGridForm& form = *gSides.Grid;
  win::headless::THeadless& headless = *gGridBenchHeadless;
  const int kept = gSides.Kept;
  const int start = StartOf(kept, Place);
  form.Place(start, kVisibleRows - 1);
  const long cellsBefore = form.Grid->CellsDrawn;
  const std::size_t shapedBefore = gfx::TPangoTextEngine::BuildCounts().Layouts;
  long asked = 0;
  for (auto _ : state) {
    if (Wraps(kept, start, form.TopRecord())) {
      state.PauseTiming();
      form.Place(start, kVisibleRows - 1);
      gfx::ClearTextEngineShapes();
      state.ResumeTiming();
    }
    const int top = form.TopRecord();
    const long askedBefore = gHalfFilter.Asked;
    form.Grid->MoveBy(kVisibleRows);
    headless.Pump();
    state.PauseTiming();
    asked += gHalfFilter.Asked - askedBefore;
    headless.ClearInvalidations();
    if (form.TopRecord() != top + StepFrom(kept, top)) {
      state.SkipWithError("the step did not scroll the page by a page");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["cells"] =
      static_cast<double>(form.Grid->CellsDrawn - cellsBefore) / static_cast<double>(state.iterations());
  // The records the filter handler was asked about per step.
  state.counters["asked"] = static_cast<double>(asked) / static_cast<double>(state.iterations());
  state.counters["shaped_per_cell"] = static_cast<double>(gfx::TPangoTextEngine::BuildCounts().Layouts - shapedBefore) /
                                      static_cast<double>(std::max(1L, form.Grid->CellsDrawn - cellsBefore));
  state.SetItemsProcessed(state.iterations());
}

void QtPage(benchmark::State& state, int Rows, fr::TTexts Texts, int Place) {
  gSides.Use(Rows, Texts);
  qp::TQtTableFrame& qt = *gSides.Qt;
  const int kept = gSides.Kept;
  const int start = StartOf(kept, Place);
  qt.ScrollTo(start);
  const long areaBefore = qt.PaintedArea();
  for (auto _ : state) {
    if (Wraps(kept, start, qt.TopRow())) {
      state.PauseTiming();
      qt.ScrollTo(start);
      state.ResumeTiming();
    }
    const int top = qt.TopRow();
    qt.ScrollBy(kVisibleRows);
    state.PauseTiming();
    if (qt.TopRow() != top + StepFrom(kept, top)) {
      state.SkipWithError("Qt's view did not scroll by a page");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["viewport_px"] =
      static_cast<double>(qt.PaintedArea() - areaBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

// The places a size takes: the top, and nine tenths down where the kept records leave
// pages to go through there.
std::vector<int> PlacesOf(int Rows) { return Rows >= 10000 ? std::vector<int>{0, 1} : std::vector<int>{0}; }

void Register() {
  for (const int rows : kSizes)
    for (const TTextKind& kind : kTextKinds)
      for (const int place : PlacesOf(rows)) {
        benchmark::RegisterBenchmark(CaseName(kind.Name, rows, place, "ours").c_str(), OursPage, rows, kind.Texts,
                                     place)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(CaseName(kind.Name, rows, place, "qt").c_str(), QtPage, rows, kind.Texts, place)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
      }
}

void Summary(const bench::TSummaryReporter& Reporter) {
  std::printf("\n%-48s %9s %9s %8s %9s %9s %8s   (us per Page Down)\n", "Page Down, a scattered half kept", "ours cpu",
              "Qt cpu", "Qt/ours", "ours", "Qt", "Qt/ours");
  for (const int rows : kSizes)
    for (const TTextKind& kind : kTextKinds)
      for (const int place : PlacesOf(rows)) {
        const std::string ours = CaseName(kind.Name, rows, place, "ours");
        const std::string qt = CaseName(kind.Name, rows, place, "qt");
        const double oursCpu = 1e6 * Reporter.CpuSeconds(ours);
        const double qtCpu = 1e6 * Reporter.CpuSeconds(qt);
        const double oursWall = bd::Us(Reporter, ours);
        const double qtWall = bd::Us(Reporter, qt);
        if (oursCpu <= 0 && qtCpu <= 0) continue;
        const std::string what = std::string(kind.Name) + ", " + std::to_string(rows) + " records, " +
                                 (place == 0 ? "from the top" : "from 9/10");
        std::printf("%-48s %9.1f %9.1f %8s %9.1f %9.1f %8s\n", what.c_str(), oursCpu, qtCpu,
                    bd::Ratio(qtCpu, oursCpu).c_str(), oursWall, qtWall, bd::Ratio(qtWall, oursWall).c_str());
      }
  bench::TSummaryReporter::Heading("Page Downs per second");
  for (const int rows : kSizes)
    for (const TTextKind& kind : kTextKinds)
      for (const int place : PlacesOf(rows))
        Reporter.Row(std::string("data grid Page Down, half kept, ") + kind.Name + ", " + std::to_string(rows) +
                         (place == 0 ? " at top" : " at 9/10") + " vs Qt",
                     CaseName(kind.Name, rows, place, "ours"), CaseName(kind.Name, rows, place, "qt"));
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return bd::RunGridBenchmarksBesideQt(argc, argv, Summary, FreeTables);
}
