// One posted edit under the data grid, beside Qt: a grid of 30 data rows and 10 columns
// (bench/dbgrid/dbgrid_bench_grid.h) over an in-memory dataset of 1 000 and 1 000 000
// records, 10 of them bookmarked (five on the page, five spread over the dataset), the
// edited record at 10 and, in the larger set, at 900 000. One edit is Edit, a new weight
// set, Post: the dataset's notifications and the grid's whole reaction to them (what it
// lays out, the current cell it follows, the bookmarks it refreshes, what it invalidates)
// and the repaint of what it invalidated, then whatever the window system still has
// queued. The weight goes back and forth between two values, so every post changes it.
//
// Beside it, the data layer alone (the same edit seen by a plain data link of 30 records,
// so the dataset does the same work) and Qt's QTableView over a computed model of as many
// rows, 30 whole rows of our row height, the same cell set through the model, which
// reports the whole row changed, and the view's repaint of what that invalidated.
//
// The grid reacts to a data change as it stands; the "cells" counter shows how many cells
// it painted per edit, "viewport_px" the area Qt repainted. The closing table gives
// microseconds per edit and the ratio Qt / ours (above 1 ours is faster): the same cost at
// both sizes and both places. One size's dataset is filled once and freed before the next.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/peers/qt_table_view_peer.h"
#include "bench/summary.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/gfx/text_engine.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;
namespace qp = bench::qt_peer;

const std::vector<int> kSizes = bd::GridSizes({1000, 1000000});
constexpr int kRecords[] = {10, 900000};
constexpr int kVisibleRows = 30;
// The edited record's row in the page.
constexpr int kCursorRow = 5;
constexpr int kBookmarks = 10;

bool Fits(int Rows, int Record) { return Record - kCursorRow + kVisibleRows <= Rows; }

// The weight the edit sets: the record's own, or one more.
double Weight(int Record, bool Raised) { return fr::Weight(Record) + (Raised ? 1 : 0); }

// --- The tables of the size being measured ---------------------------------------------

// The data layer's side: a plain link of a page, so the dataset buffers what it would for
// the grid.
struct TPlainLink {
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<db::TDataLink> Link{rtl::Create<db::TDataLink>()};

  explicit TPlainLink(bd::TBenchTable* Table) {
    Table->Data->First();
    Source->SetDataSet(Table->Data.get());
    Link->SetBufferCount(kVisibleRows);
    Link->SetDataSource(Source.get());
  }
  ~TPlainLink() {
    Link->SetDataSource(nullptr);
    Link.reset();
    Source.reset();
  }
};

bd::TBenchSides<TPlainLink> gSides(kVisibleRows);

void FreeTables() { gSides.Free(); }

// Five bookmarks on the page of the edited record and five spread over the dataset.
void Bookmark(bd::TBenchGridForm& Form, int Record) {
  db::TMemoryDataSet* data = Form.Table->Data.get();
  const int rows = Form.Table->Rows;
  const int onPage[] = {Record - 4, Record - 2, Record + 2, Record + 4, Record + 8};
  vd::TBookmarkListVd* selected = Form.Grid->SelectedRows();
  selected->Clear();
  for (int r : onPage) {
    data->SetRecNo(r + 1);
    selected->SetCurrentRowSelected(true);
  }
  for (int i = 1; i <= kBookmarks - 5; ++i) {
    data->SetRecNo(rows / (kBookmarks - 4) * i + 1);
    selected->SetCurrentRowSelected(true);
  }
  if (selected->Count() != kBookmarks) bd::Abort("the grid holds " + std::to_string(selected->Count()) + " bookmarks");
}

// --- The edits -------------------------------------------------------------------------

void PostWeight(db::TDataSet* Data, db::TField* Field, double Value) {
  Data->Edit();
  Field->SetAsFloat(Value);
  Data->Post();
}

void OursEdit(benchmark::State& state, int Rows, int Record) {
  bd::TBenchGridForm& form = gSides.Ours(Rows);
  Bookmark(form, Record);
  form.Place(Record - kCursorRow, kCursorRow);
  db::TMemoryDataSet* data = gSides.Table()->Data.get();
  db::TField* weight = data->FieldByName(u"Weight");
  win::headless::THeadless& headless = *gGridBenchHeadless;
  const long cellsBefore = form.Grid->CellsDrawn;
  bool raised = true;
  for (auto _ : state) {
    PostWeight(data, weight, Weight(Record, raised));
    form.Grid->Update();
    headless.Pump();
    raised = !raised;
    state.PauseTiming();
    headless.ClearInvalidations();
    state.ResumeTiming();
  }
  state.counters["cells"] =
      static_cast<double>(form.Grid->CellsDrawn - cellsBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  if (data->RecNo() != Record + 1 || form.Grid->SelectedRows()->Count() != kBookmarks)
    state.SkipWithError("the edit moved the cursor or lost a bookmark");
}

void PlainEdit(benchmark::State& state, int Rows, int Record) {
  TPlainLink& plain = gSides.Reader(Rows);
  bd::PlaceCursor(gSides.Table()->Data.get(), plain.Link.get(), kVisibleRows, Record - kCursorRow, kCursorRow);
  db::TMemoryDataSet* data = gSides.Table()->Data.get();
  db::TField* weight = data->FieldByName(u"Weight");
  bool raised = true;
  for (auto _ : state) {
    PostWeight(data, weight, Weight(Record, raised));
    raised = !raised;
  }
  state.SetItemsProcessed(state.iterations());
}

void QtEdit(benchmark::State& state, int Rows, int Record) {
  qp::TQtTableFrame& qt = gSides.Qt(Rows);
  qt.ScrollTo(Record - kCursorRow);
  const long areaBefore = qt.PaintedArea();
  bool raised = true;
  for (auto _ : state) {
    qt.SetCellValue(Record, fr::colWeight, Weight(Record, raised));
    raised = !raised;
  }
  state.counters["viewport_px"] =
      static_cast<double>(qt.PaintedArea() - areaBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

// --- Registration and the closing table -----------------------------------------------

const char* const kSides[] = {"ours", "data_layer", "qt"};

std::string CaseName(int Rows, int Record, const char* Side) {
  return std::string("dbgrid_data_changed/rows") + std::to_string(Rows) + "/at" + std::to_string(Record) + "/" + Side;
}

void RegisterAll() {
  using TCase = void (*)(benchmark::State&, int, int);
  const TCase cases[] = {OursEdit, PlainEdit, QtEdit};
  for (int rows : kSizes) {
    // A size's cases by side, so the grid and the plain link are each made once.
    for (int side = 0; side < 3; ++side) {
      for (int record : kRecords) {
        if (!Fits(rows, record)) continue;
        benchmark::RegisterBenchmark(CaseName(rows, record, kSides[side]).c_str(), cases[side], rows, record)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MinTime(0.3);
      }
    }
  }
}

void Summary(const bench::TSummaryReporter& Reporter) {
  std::printf("\n%-40s %10s %11s %10s %9s   (us per posted edit)\n", "data grid data change", "ours", "data layer",
              "Qt", "Qt/ours");
  for (int rows : kSizes) {
    for (int record : kRecords) {
      if (!Fits(rows, record)) continue;
      const double ours = bd::Us(Reporter, CaseName(rows, record, "ours"));
      const double plain = bd::Us(Reporter, CaseName(rows, record, "data_layer"));
      const double qt = bd::Us(Reporter, CaseName(rows, record, "qt"));
      if (ours <= 0 && plain <= 0 && qt <= 0) continue;
      const std::string what = std::to_string(rows) + " records, at " + std::to_string(record);
      char qtOverOurs[16] = "-";
      if (ours > 0 && qt > 0) std::snprintf(qtOverOurs, sizeof qtOverOurs, "%.3f", qt / ours);
      std::printf("%-40s %10.1f %11.1f %10.1f %9s\n", what.c_str(), ours, plain, qt, qtOverOurs);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return bd::RunGridBenchmarksBesideQt(argc, argv, Summary, FreeTables);
}
