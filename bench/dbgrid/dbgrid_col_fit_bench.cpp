// The data grid fitting every column's width to its content, beside what it cannot go
// below: a grid of 40 data rows and 10 columns (bench/dbgrid/dbgrid_bench_grid.h) over an
// in-memory dataset of 10 000, 100 000 and 1 000 000 records, OptimizeAllColsWidth(-1, 0):
// every record, no time budget. Each size is run on the frame table's repeating texts and on
// its varied ones (bench/varied_data.h: words drawn from a hash of the record number), where
// nearly every text of a text column is met once.
//
// The fitting walks every record by design, so its cost grows with the records and nothing
// else: the figures are given per fitting and per record, and the time per record stays
// flat from the smallest set to the largest. The first fitting of a size, before the timing,
// sets the widths; the timed ones find the same widths again, so the layout they end with is
// the same every time.
//
// The bound: a plain loop over the same dataset from the first record to the end, reading
// the display text of every field whose column the grid measures as text (a check-box
// column is measured by its box) and measuring it with the same text engine through a real
// canvas (pango, as the grid paints) in the grid's font, keeping the widest.
//
// The closing table gives milliseconds per fitting and nanoseconds per record, and the ratio
// bound / ours (what the grid costs over the measuring it cannot avoid). One size's dataset
// is filled once and freed before the next.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/axis/bars/axis_bar.h"
#include "platform/db/fields.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/ui/forms.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;

constexpr int kSizes[] = {10000, 100000, 1000000};
constexpr int kVisibleRows = 40;

// The fields whose texts the grid measures, read from its columns when it is first made.
std::vector<rtl::String> gMeasuredFields;

void NoteMeasuredFields(bd::TBenchGridForm& Form) {
  if (!gMeasuredFields.empty()) return;
  vd::TDBGridColumnsVd* columns = Form.Grid->Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    vd::TColumnVd* column = columns->Columns(i);
    const vd::TAxisBarVdType type = column->GetBarType();
    if (type != vd::ctCheckboxes && type != vd::ctKeyImageList) gMeasuredFields.push_back(column->FieldName());
  }
}

// --- The bound: the dataset and a canvas in the grid's font ----------------------------

struct TMeasuringReader {
  bd::TBenchTable* Table;
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};

  explicit TMeasuringReader(bd::TBenchTable* ATable) : Table(ATable) {
    Form->SetBorderStyle(ui::bsNone);
    Form->SetBounds(0, 0, fr::kWidth, fr::kHeight);
    Form->Show();
    bd::TBenchGridForm::Pump();
    Form->Canvas()->Font()->SetName(u"Sans Serif");
    Form->Canvas()->Font()->SetSize(9);
  }
};

bd::TBenchSides<TMeasuringReader> gSides(kVisibleRows);

void FreeTables() { gSides.Free(); }

// --- The fittings ----------------------------------------------------------------------

void Finish(benchmark::State& state, int Rows) {
  state.SetItemsProcessed(state.iterations() * Rows);
  state.counters["records"] = Rows;
}

void OursFit(benchmark::State& state, int Rows, fr::TTexts Texts) {
  bd::TBenchGridForm& form = gSides.Ours(Rows, Texts);
  NoteMeasuredFields(form);
  win::headless::THeadless& headless = *gGridBenchHeadless;
  form.Grid->OptimizeAllColsWidth(-1, 0);
  form.FullPaint();
  std::vector<rtl::Integer> widths;
  for (rtl::Integer i = 0; i < form.Grid->Columns()->Count(); ++i)
    widths.push_back(form.Grid->Columns()->Columns(i)->Width());
  for (auto _ : state) {
    form.Grid->OptimizeAllColsWidth(-1, 0);
    form.Grid->Update();
    headless.Pump();
    state.PauseTiming();
    headless.ClearInvalidations();
    state.ResumeTiming();
  }
  Finish(state, Rows);
  for (rtl::Integer i = 0; i < form.Grid->Columns()->Count(); ++i) {
    if (form.Grid->Columns()->Columns(i)->Width() != widths[static_cast<std::size_t>(i)]) {
      state.SkipWithError("a fitting changed the widths the first one set");
      break;
    }
  }
}

void BoundFit(benchmark::State& state, int Rows, fr::TTexts Texts) {
  if (gMeasuredFields.empty()) NoteMeasuredFields(gSides.Ours(Rows, Texts));
  TMeasuringReader& reader = gSides.Reader(Rows, Texts);
  db::TMemoryDataSet* data = reader.Table->Data.get();
  gfx::TCanvas* canvas = reader.Form->Canvas();
  std::vector<db::TField*> fields;
  for (const rtl::String& name : gMeasuredFields) fields.push_back(data->FieldByName(name));
  std::vector<rtl::Integer> widths(fields.size());
  for (auto _ : state) {
    std::fill(widths.begin(), widths.end(), 0);
    for (data->First(); !data->Eof(); data->Next()) {
      for (std::size_t f = 0; f < fields.size(); ++f)
        widths[f] = std::max(widths[f], canvas->TextWidth(fields[f]->DisplayText()));
    }
    benchmark::DoNotOptimize(widths.data());
  }
  Finish(state, Rows);
  state.counters["fields"] = static_cast<double>(fields.size());
}

// --- Registration and the closing table -----------------------------------------------

const char* const kSides[] = {"ours", "bound"};

struct TTextKind {
  fr::TTexts Texts;
  const char* Case;   // in the case's name
  const char* Label;  // in the closing table
};
const TTextKind kTextKinds[] = {{fr::TTexts::Repeating, "all_columns", "records"},
                                {fr::TTexts::Varied, "all_columns_varied", "records, varied"}};

std::string CaseName(const TTextKind& Kind, int Rows, const char* Side) {
  return std::string("dbgrid_col_fit/") + Kind.Case + "/rows" + std::to_string(Rows) + "/" + Side;
}

void RegisterAll() {
  using TCase = void (*)(benchmark::State&, int, fr::TTexts);
  const TCase cases[] = {OursFit, BoundFit};
  for (const TTextKind& kind : kTextKinds) {
    for (int rows : kSizes) {
      for (int side = 0; side < 2; ++side) {
        benchmark::RegisterBenchmark(CaseName(kind, rows, kSides[side]).c_str(), cases[side], rows, kind.Texts)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.5);
      }
    }
  }
}

void Summary(const bench::TSummaryReporter& Reporter) {
  std::printf("\n%-34s %10s %10s %9s %9s %10s   (ms per fitting; ns per record)\n", "fitting every column", "ours",
              "bound", "ns ours", "ns bound", "bound/ours");
  for (const TTextKind& kind : kTextKinds) {
    for (int rows : kSizes) {
      const double ours = Reporter.Rate(CaseName(kind, rows, "ours"));
      const double bound = Reporter.Rate(CaseName(kind, rows, "bound"));
      if (ours <= 0 && bound <= 0) continue;
      // Rates are records per second.
      auto ms = [rows](double Rate) { return Rate > 0 ? 1e3 * rows / Rate : 0.0; };
      auto ns = [](double Rate) { return Rate > 0 ? 1e9 / Rate : 0.0; };
      char boundOverOurs[16] = "-";
      if (ours > 0 && bound > 0) std::snprintf(boundOverOurs, sizeof boundOverOurs, "%.3f", ours / bound);
      std::printf("%-34s %10.1f %10.1f %9.1f %9.1f %10s\n", (std::to_string(rows) + " " + kind.Label).c_str(),
                  ms(ours), ms(bound), ns(ours), ns(bound), boundOverOurs);
    }
  }
  bench::TSummaryReporter::Heading("records fitted per second");
  for (const TTextKind& kind : kTextKinds)
    for (int rows : kSizes)
      Reporter.Row("fitting every column, " + std::to_string(rows) + " " + kind.Label + ", vs plain loop",
                   CaseName(kind, rows, "ours"), CaseName(kind, rows, "bound"));
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return RunGridBenchmarks(argc, argv, Summary, FreeTables);
}
