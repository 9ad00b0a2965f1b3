// The data grid scrolling, beside what it cannot go below and beside Qt: a grid of 40 data
// rows and 10 columns (bench/dbgrid/dbgrid_bench_grid.h) over an in-memory dataset of 100,
// 10 000 and 1 000 000 records, the page's first record at 10 and, where the size allows,
// at 900 000. Two steps:
//
//   row    one row: the cursor on the page's last row moves to the next record;
//   page   a page: the cursor moves 40 records on.
//
// Each step goes the whole way a user's does: the grid's MoveBy, the dataset scrolling its
// buffer, the link's HandleDataScroll, the scroll bar's update, the window scrolling its
// pixels and the repaint of what that uncovered (and of the rows the cursor left and
// reached), then whatever the window system still has queued. Steps go down and up in
// turn, the cursor put on the page's last or first row outside the timing, so the page
// stays where it was put at every size.
//
// The bound: the data layer alone, a plain data link of 40 buffered records moved by the
// same step, then every field's display text read on the records the step brought into
// view. The peer: Qt's QTableView over a computed model of as many rows and the same
// columns, 40 whole rows of our row height, its vertical scroll bar moved by the step and
// what the viewport scroll uncovered repainted into the offscreen platform's backing store
// (an image).
//
// The grid paints its own cells (the field display texts, the indicator), so our figure is
// the scroll's machinery and the repaint a user sees; the "cells" counter shows how many it
// painted per step, "scrolls" the window scrolls.
//
// The closing table gives microseconds per step and the ratios ours / bound (what the grid
// costs over the data it shows) and Qt / ours (above 1 ours is faster). One size's dataset
// is filled once and freed before the next.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "platform/db/data_source.h"
#include "platform/db/fields.h"

namespace {

namespace bd = bench::dbgrid;

constexpr int kSizes[] = {100, 10000, 1000000};
constexpr int kStarts[] = {10, 900000};
constexpr int kVisibleRows = 40;
constexpr int kLastRow = kVisibleRows - 1;

struct TStep {
  const char* Name;
  int Distance;
};
constexpr TStep kSteps[] = {{"row", 1}, {"page", kVisibleRows}};

// Whether a page at Start and a step down from it fit in Rows records.
bool Fits(int Rows, int Start, int Distance) { return Start + kVisibleRows + Distance <= Rows; }

// --- The bound: a data link of a page and the texts it would show ------------------------

struct TBoundLink {
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<db::TDataLink> Link{rtl::Create<db::TDataLink>()};
  bd::TBenchTable* Table;

  explicit TBoundLink(bd::TBenchTable* ATable) : Table(ATable) {
    Table->Data->First();
    Source->SetDataSet(Table->Data.get());
    Link->SetBufferCount(kVisibleRows);
    Link->SetDataSource(Source.get());
  }
  ~TBoundLink() {
    Link->SetDataSource(nullptr);
    Link.reset();
    Source.reset();
  }

  void Place(int Top, int RowInPage) { bd::PlaceCursor(Table->Data.get(), Link.get(), kVisibleRows, Top, RowInPage); }
  [[nodiscard]] int CursorRow() const { return Link->ActiveRecord(); }
  [[nodiscard]] int TopRecord() const { return Table->Data->RecNo() - 1 - Link->ActiveRecord(); }

  // Every field's display text on the page's rows First to Last - 1.
  void ReadRows(int First, int Last) {
    const rtl::Integer active = Link->ActiveRecord();
    db::TFields* fields = Table->Data->Fields();
    for (int r = First; r < Last; ++r) {
      Link->SetActiveRecord(r);
      for (rtl::Integer f = 0; f < fields->Count(); ++f) {
        rtl::String text = fields->Fields(f)->DisplayText();
        benchmark::DoNotOptimize(text);
      }
    }
    Link->SetActiveRecord(active);
  }
};

// --- The tables of the size being measured ---------------------------------------------

bd::TBenchSides<TBoundLink> gSides(kVisibleRows);

void FreeTables() { gSides.Free(); }

// --- The steps -------------------------------------------------------------------------

struct TBoundSide {
  TBoundLink& Link;
  void Place(int Top, int RowInPage) { Link.Place(Top, RowInPage); }
  [[nodiscard]] int CursorRow() const { return Link.CursorRow(); }
  [[nodiscard]] int TopRecord() const { return Link.TopRecord(); }
  void MoveCursor(int Rows) { Link.Link->MoveBy(Rows); }
};

void OursStep(benchmark::State& state, int Rows, int Start, int Distance) {
  bd::GridScrolls(state, gSides.Ours(Rows), Start, Distance);
}

void BoundStep(benchmark::State& state, int Rows, int Start, int Distance) {
  TBoundSide side{gSides.Reader(Rows)};
  TBoundLink& bound = side.Link;
  bd::AlternateScrolls(
      state, side, kLastRow, Start, Distance,
      [&](int D) {
        bound.Link->MoveBy(D);
        if (D > 0)
          bound.ReadRows(kVisibleRows - D, kVisibleRows);
        else
          bound.ReadRows(0, -D);
      },
      [] {});
}

void QtStep(benchmark::State& state, int Rows, int Start, int Distance) {
  bd::QtScrolls(state, gSides.Qt(Rows), Start, Distance);
}

// --- Registration and the closing table -----------------------------------------------

const char* const kSides[] = {"ours", "bound", "qt"};

std::string CaseName(const TStep& Step, int Rows, int Start, const char* Side) {
  return std::string("dbgrid_scroll/") + Step.Name + "/rows" + std::to_string(Rows) + "/at" + std::to_string(Start) +
         "/" + Side;
}

void RegisterAll() {
  using TCase = void (*)(benchmark::State&, int, int, int);
  const TCase cases[] = {OursStep, BoundStep, QtStep};
  for (int rows : kSizes) {
    // A size's cases by side, so the grid and the bound link are each made once.
    for (int side = 0; side < 3; ++side) {
      for (int start : kStarts) {
        for (const TStep& step : kSteps) {
          if (!Fits(rows, start, step.Distance)) continue;
          benchmark::RegisterBenchmark(CaseName(step, rows, start, kSides[side]).c_str(), cases[side], rows, start,
                                       step.Distance)
              ->Unit(benchmark::kMicrosecond)
              ->UseRealTime()
              ->MinTime(0.3);
        }
      }
    }
  }
}

void Summary(const bench::TSummaryReporter& Reporter) {
  std::printf("\n%-40s %10s %10s %10s %11s %9s   (us per step)\n", "data grid scroll", "ours", "bound", "Qt",
              "ours/bound", "Qt/ours");
  for (const TStep& step : kSteps) {
    for (int rows : kSizes) {
      for (int start : kStarts) {
        if (!Fits(rows, start, step.Distance)) continue;
        const double ours = bd::Us(Reporter, CaseName(step, rows, start, "ours"));
        const double bound = bd::Us(Reporter, CaseName(step, rows, start, "bound"));
        const double qt = bd::Us(Reporter, CaseName(step, rows, start, "qt"));
        if (ours <= 0 && bound <= 0 && qt <= 0) continue;
        const std::string what =
            std::string(step.Name) + ", " + std::to_string(rows) + " records, at " + std::to_string(start);
        char oursOverBound[16] = "-";
        char qtOverOurs[16] = "-";
        if (ours > 0 && bound > 0) std::snprintf(oursOverBound, sizeof oursOverBound, "%.1f", ours / bound);
        if (ours > 0 && qt > 0) std::snprintf(qtOverOurs, sizeof qtOverOurs, "%.3f", qt / ours);
        std::printf("%-40s %10.1f %10.1f %10.1f %11s %9s\n", what.c_str(), ours, bound, qt, oursOverBound, qtOverOurs);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return bd::RunGridBenchmarksBesideQt(argc, argv, Summary, FreeTables);
}
