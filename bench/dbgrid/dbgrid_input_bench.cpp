// A user's input to the data grid over a million records, at record 10 and at record
// 900 000: the same cost. A grid of 40 data rows and 10 columns
// (bench/dbgrid/dbgrid_bench_grid.h) over an in-memory dataset of 1 000 000 records, the
// current record on the page's row 5. Two steps:
//
//   search  a character typed into the incremental search of the code column, whose hit
//           lies 5 records ahead: the search step going down from the current record
//           (the key handling that turns a key into this step comes with the grid's
//           keyboard), the grid following the hit, and the repaint. A character the keys
//           hand over searches from the first record, so its cost is the walk to its hit,
//           which dbgrid_text_search_bench measures per record; this is the step that goes
//           on from where the user stands, as the next-hit keys do;
//   click   a click on a data cell 5 rows away, as the window system delivers it (press
//           and release through the headless window system), the grid moving its current
//           record there, and the repaint.
//
// Each step is undone outside the timing (the search ended and the cursor moved back; the
// next click goes back to the first row), and the clock moves on between clicks so that two
// clicks never make a double click. The "landed" counter is the share of steps that ended
// on the record they aimed at: 1 when the step did what a user's does.
//
// The codes repeat every 8 records with a different first letter each, so the first letter
// of the code 5 records ahead begins no code in between.
//
// The closing table gives microseconds per step and the ratio of record 10 to record
// 900 000 (about 1 when the cost does not depend on the place).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "platform/rtl/utf.h"
#include "platform/win/headless/headless.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;

constexpr int kRows = 1000000;
constexpr int kRecords[] = {10, 900000};
constexpr int kVisibleRows = 40;
constexpr int kCursorRow = 5;
constexpr int kAhead = 5;
// Past the double-click time, so that each click is a click of its own.
constexpr int kClickPauseMs = 1000;

struct TNoReader {
  explicit TNoReader(bd::TBenchTable* /*Table*/) {}
};

bd::TBenchSides<TNoReader> gSides(kVisibleRows);

void FreeTables() { gSides.Free(); }

// The grid with Record current on the page's row kCursorRow and the code column selected.
bd::TBenchGridForm& Placed(int Record) {
  bd::TBenchGridForm& form = gSides.Ours(kRows);
  form.Grid->StopInplaceSearch();
  form.Grid->SetSelectedIndex(fr::colCode);
  form.Place(Record - kCursorRow, kCursorRow);
  return form;
}

std::string CaseName(const char* Step, int Record) {
  return std::string("dbgrid_input/") + Step + "/rows" + std::to_string(kRows) + "/at" + std::to_string(Record);
}

bool On(bd::TBenchGridForm& Form, int Record) { return Form.Table->Data->RecNo() == Record + 1; }

// The share of each case's steps that landed, for the closing table.
std::map<std::string, double> gLanded;

// Cells counts what the step and the undoing painted, so it is an upper bound of the step's.
void Finish(benchmark::State& state, const std::string& Case, double Landed, long Cells) {
  const auto steps = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  state.counters["landed"] = Landed / steps;
  state.counters["cells"] = static_cast<double>(Cells) / steps;
  gLanded[Case] = Landed / steps;
}

void TypedSearch(benchmark::State& state, int Record) {
  bd::TBenchGridForm& form = Placed(Record);
  win::headless::THeadless& headless = *gGridBenchHeadless;
  const rtl::String typed = rtl::Utf8ToString(fr::Code(Record + kAhead).substr(0, 1));
  double landed = 0;
  const long cellsBefore = form.Grid->CellsDrawn;
  for (auto _ : state) {
    form.Grid->SearchTyped(typed, vd::FirstIncSearchTimeOut, vd::ltdDownVd);
    form.Grid->Update();
    headless.Pump();
    state.PauseTiming();
    if (On(form, Record + kAhead)) landed += 1;
    form.Grid->StopInplaceSearch();
    if (!On(form, Record)) {
      form.Grid->MoveBy(Record + 1 - form.Table->Data->RecNo());
      headless.Pump();
    }
    headless.ClearInvalidations();
    if (!On(form, Record) || form.TopRecord() != Record - kCursorRow) {
      state.SkipWithError("the page or the cursor left their place");
      break;
    }
    state.ResumeTiming();
  }
  Finish(state, CaseName("typed_search", Record), landed, form.Grid->CellsDrawn - cellsBefore);
}

void DataCellClick(benchmark::State& state, int Record) {
  bd::TBenchGridForm& form = Placed(Record);
  win::headless::THeadless& headless = *gGridBenchHeadless;
  const win::HWND wnd = form.Grid->Handle();
  // The middle of the patient cell on the cursor's row and 5 rows below it.
  auto cellCentre = [&form](int RowInPage) {
    const gfx::TRect r =
        form.Grid->CellRect(form.Grid->DataColToGridCol(fr::colPatient), form.Grid->TopDataOffset() + RowInPage);
    return gfx::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  const gfx::TPoint points[] = {cellCentre(kCursorRow + kAhead), cellCentre(kCursorRow)};
  const int targets[] = {Record + kAhead, Record};
  // The first click focuses the grid; the timed ones find it focused.
  headless.Click(wnd, points[1]);
  headless.Advance(kClickPauseMs);
  double landed = 0;
  int next = 0;
  int at = form.Table->Data->RecNo() - 1;
  const long cellsBefore = form.Grid->CellsDrawn;
  for (auto _ : state) {
    headless.Click(wnd, points[next]);
    state.PauseTiming();
    // Only a click that took the cursor to its record counts.
    const int now = form.Table->Data->RecNo() - 1;
    if (now == targets[next] && now != at) landed += 1;
    at = now;
    next = 1 - next;
    headless.Advance(kClickPauseMs);
    headless.ClearInvalidations();
    if (form.TopRecord() != Record - kCursorRow) {
      state.SkipWithError("the click scrolled the page");
      break;
    }
    state.ResumeTiming();
  }
  Finish(state, CaseName("click", Record), landed, form.Grid->CellsDrawn - cellsBefore);
}

// --- Registration and the closing table -----------------------------------------------

struct TStep {
  const char* Name;
  void (*Run)(benchmark::State&, int);
  const char* What;
};
const TStep kSteps[] = {{"typed_search", TypedSearch, "typed search character, hit 5 ahead"},
                        {"click", DataCellClick, "click on a data cell 5 rows away"}};

std::string CaseName(const TStep& Step, int Record) { return CaseName(Step.Name, Record); }

void RegisterAll() {
  for (const TStep& step : kSteps) {
    for (int record : kRecords) {
      benchmark::RegisterBenchmark(CaseName(step, record).c_str(), step.Run, record)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime()
          ->MinTime(0.5);
    }
  }
}

void Summary(const bench::TSummaryReporter& Reporter) {
  std::printf("\n%-44s %12s %12s %10s   (us per step, 1 000 000 records)\n", "data grid input", "at 10", "at 900000",
              "10/900000");
  for (const TStep& step : kSteps) {
    const double early = bd::Us(Reporter, CaseName(step, kRecords[0]));
    const double late = bd::Us(Reporter, CaseName(step, kRecords[1]));
    if (early <= 0 && late <= 0) continue;
    char ratio[16] = "-";
    if (early > 0 && late > 0) std::snprintf(ratio, sizeof ratio, "%.3f", early / late);
    std::printf("%-44s %12.1f %12.1f %10s\n", step.What, early, late, ratio);
    for (int record : kRecords) {
      auto it = gLanded.find(CaseName(step, record));
      if (it != gLanded.end() && it->second < 1)
        std::printf("  at %d only %.0f%% of the steps reached their record: the figure is not of the whole step\n",
                    record, 100 * it->second);
    }
  }
  bench::TSummaryReporter::Heading("steps per second");
  for (const TStep& step : kSteps)
    Reporter.Row(std::string(step.What) + ": record 900 000 vs record 10", CaseName(step, kRecords[1]),
                 CaseName(step, kRecords[0]));
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return RunGridBenchmarks(argc, argv, Summary, FreeTables);
}
