// A character typed into the data grid's title filter row over a million records, at record
// 10 and at record 900 000: the same cost. The grid of bench/dbgrid/dbgrid_bench_grid.h over
// an in-memory dataset of 1 000 000 records, with four visible columns (id, code, city,
// visit) and the filter row under the titles, its editor open on the code column.
//
//   typed  one character typed through the headless window system into the focused filter
//          editor, the editor taking it and repainting, and the grid's pending paint.
//
// The character is taken out again outside the timing. Typing never applies the filter
// (Enter does), so the dataset and the page stay where they are; the "landed" counter is the
// share of steps after which the editor held the typed text, 1 when every step did what a
// user's keystroke does.
//
// The closing table gives microseconds per step and the ratio of record 10 to record
// 900 000 (about 1 when the cost does not depend on the place).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/win/headless/headless.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;

constexpr int kRows = 1000000;
constexpr int kRecords[] = {10, 900000};
constexpr int kVisibleRows = 40;
constexpr int kVisibleColumns = 4;

std::unique_ptr<bd::TBenchTable> gTable;
std::unique_ptr<bd::TBenchGridForm> gForm;

void FreeTables() {
  gForm.reset();
  gTable.reset();
}

// The grid with four visible columns and its filter row, Record current and the filter
// editor open and focused on the code column, empty.
bd::TBenchGridForm& Placed(int Record) {
  if (!gTable) gTable = std::make_unique<bd::TBenchTable>(kRows);
  if (!gForm) {
    gForm = std::make_unique<bd::TBenchGridForm>(gTable.get(), kVisibleRows);
    vd::TCustomDBGridVd* grid = gForm->Grid;
    for (int c = kVisibleColumns; c < fr::kColumns; ++c) grid->Columns()->Columns(c)->SetVisible(false);
    grid->STFilter()->SetLocation(vd::stflUnderTitleFilterVd);
    grid->STFilter()->SetVisible(true);
    grid->SetFocus();
    bd::TBenchGridForm::Pump();
  }
  bd::TBenchGridForm& form = *gForm;
  form.Grid->StopFilterEdit();
  form.Table->Data->SetRecNo(Record + 1);
  form.Grid->StartFilterEdit(fr::colCode);
  vd::TInplaceFilterEditVd* edit = form.Grid->FilterEdit();
  if (edit == nullptr || !edit->Visible() || !edit->Focused()) bd::Abort("the filter editor did not open focused");
  edit->SetText(rtl::String());
  form.FullPaint();
  return form;
}

std::string CaseName(int Record) {
  return "filter_row/typed/rows" + std::to_string(kRows) + "/at" + std::to_string(Record);
}

void TypedInFilterRow(benchmark::State& state, int Record) {
  bd::TBenchGridForm& form = Placed(Record);
  win::headless::THeadless& headless = *gGridBenchHeadless;
  vd::TInplaceFilterEditVd* edit = form.Grid->FilterEdit();
  double landed = 0;
  const long cellsBefore = form.Grid->CellsDrawn;
  for (auto _ : state) {
    headless.Type(u"7");
    form.Grid->Update();
    headless.Pump();
    state.PauseTiming();
    if (edit->Text() == u"7" && form.Table->Data->RecNo() == Record + 1) landed += 1;
    edit->SetText(rtl::String());
    headless.Pump();
    headless.ClearInvalidations();
    state.ResumeTiming();
  }
  const auto steps = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  state.counters["landed"] = landed / steps;
  state.counters["cells"] = static_cast<double>(form.Grid->CellsDrawn - cellsBefore) / steps;
}

void RegisterAll() {
  for (int record : kRecords) {
    benchmark::RegisterBenchmark(CaseName(record).c_str(), TypedInFilterRow, record)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->MinTime(0.5);
  }
}

void Summary(const bench::TSummaryReporter& Reporter) {
  std::printf("\n%-44s %12s %12s %10s   (us per step, 1 000 000 records)\n", "data grid filter row", "at 10",
              "at 900000", "10/900000");
  const double early = bd::Us(Reporter, CaseName(kRecords[0]));
  const double late = bd::Us(Reporter, CaseName(kRecords[1]));
  char ratio[16] = "-";
  if (early > 0 && late > 0) std::snprintf(ratio, sizeof ratio, "%.3f", early / late);
  std::printf("%-44s %12.1f %12.1f %10s\n", "character typed in the filter editor", early, late, ratio);
  bench::TSummaryReporter::Heading("steps per second");
  Reporter.Row("filter row character: record 900 000 vs record 10", CaseName(kRecords[1]), CaseName(kRecords[0]));
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return RunGridBenchmarks(argc, argv, Summary, FreeTables);
}
