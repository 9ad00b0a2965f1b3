// The data grid's whole-page paint over an in-memory dataset with a dataset filter on,
// beside the same paint without it: a grid of 30 data rows and 10 columns
// (bench/dbgrid/dbgrid_bench_grid.h) over 10 000 and 1 000 000 records, the page's first
// record at the top and at nine tenths of the table, drawing real glyphs (the pango
// engine). Two filters, each letting every record through, so every paint shows the same
// page: the expression "Id >= 0", tested on the stored records, and a record handler,
// which reads each record it is asked about as a lookup filter does. What a filter adds is
// its test of the records read and what the grid asks of a filtered dataset for each row it
// paints (the record's number, the record count).
//
// The closing table gives microseconds per paint with and without the filter and their
// ratio (filtered / plain), which stays near 1 at every size.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"

namespace {

namespace bd = bench::dbgrid;

constexpr int kSizes[] = {10000, 1000000};
constexpr int kVisibleRows = 30;

struct TSide {
  std::unique_ptr<bd::TBenchTable> Table;
  std::unique_ptr<bd::TBenchGridForm> Form;
};
TSide gSide;

bd::TBenchGridForm& Form(int Rows) {
  if (!gSide.Table || gSide.Table->Rows != Rows) {
    gSide.Form.reset();
    gSide.Table = std::make_unique<bd::TBenchTable>(Rows);
    gSide.Form = std::make_unique<bd::TBenchGridForm>(gSide.Table.get(), kVisibleRows);
  }
  return *gSide.Form;
}

void FreeTables() {
  gSide.Form.reset();
  gSide.Table.reset();
}

int StartOf(int Rows, int Place) { return Place == 0 ? 0 : Rows / 10 * 9; }

std::string CaseName(const char* Side, int Rows, int Place) {
  return std::string("filtered_paint/") + Side + "/rows" + std::to_string(Rows) + "/at" +
         std::to_string(StartOf(Rows, Place));
}

enum class TFilter { None, Expression, Handler };
constexpr const char* kSideNames[] = {"plain", "expression", "handler"};

// Lets every record through, having read its number as a handler comparing values does.
struct TAcceptAll {
  void Accept(db::TDataSet* DataSet, bool& Accept) { Accept = DataSet->FieldByName(u"Id")->AsInteger() >= 0; }
};
TAcceptAll gAcceptAll;

void Paint(benchmark::State& state, int Rows, int Place, TFilter Filter) {
  bd::TBenchGridForm& form = Form(Rows);
  db::TDataSet* data = form.Table->Data.get();
  data->SetFilter(Filter == TFilter::Expression ? u"Id >= 0" : u"");
  data->SetOnFilterRecord(Filter == TFilter::Handler ? db::TFilterRecordEvent(&gAcceptAll, &TAcceptAll::Accept)
                                                     : db::TFilterRecordEvent());
  data->SetFiltered(Filter != TFilter::None);
  form.Place(StartOf(Rows, Place), 0);
  for (auto _ : state) form.FullPaint();
  state.SetItemsProcessed(state.iterations());
  data->SetFiltered(false);
}

void Register() {
  for (const int rows : kSizes)
    for (const int place : {0, 1})
      for (const TFilter filter : {TFilter::None, TFilter::Expression, TFilter::Handler})
        benchmark::RegisterBenchmark(CaseName(kSideNames[static_cast<int>(filter)], rows, place).c_str(), Paint,
                                     rows, place, filter)
            ->Unit(benchmark::kMicrosecond);
}

void Summary(bench::TSummaryReporter& Reporter) {
  std::printf("\n%-36s %10s %12s %10s %10s %10s\n", "paint", "plain us", "expression us", "handler us",
              "expr/plain", "hand/plain");
  for (const int rows : kSizes)
    for (const int place : {0, 1}) {
      const double plain = bd::Us(Reporter, CaseName("plain", rows, place));
      const double expression = bd::Us(Reporter, CaseName("expression", rows, place));
      const double handler = bd::Us(Reporter, CaseName("handler", rows, place));
      std::printf("%-36s %10.1f %12.1f %10.1f %10.3f %10.3f\n", CaseName("*", rows, place).c_str(), plain,
                  expression, handler, plain > 0 ? expression / plain : 0.0, plain > 0 ? handler / plain : 0.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return RunGridBenchmarks(argc, argv, Summary, FreeTables);
}
