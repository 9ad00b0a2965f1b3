// The data grid over an in-memory table of 1 000 000 records (or the largest size
// BENCH_GRID_SIZES lists) shown grouped and as a tree: a grid of 40 data rows and 10 visible
// columns (the frame table's, bench/axis/frame_rows.h), drawing real glyphs (the pango
// engine), with the page at the top and, where the table holds it, at record 900 000.
//
// The table is the in-memory table double of the grouping tests
// (tests/grids/axis/grouping/grouping_fixture.h) over a memory dataset of the frame table's
// ten fields and two grouping keys: G1 = record / 1 000 (1 000 groups of 1 000 records) and
// G2 = record / 100 (ten groups of 100 in each). The grid groups by G1 and G2 with every
// group open, and the two key columns are hidden. In tree mode the grid's grouping is off
// and the table answers a tree of the same shape: every thousandth record a root, the
// records after it its children, all open.
//
// Operations, each at the top and with record 900 000 on the page's first row:
//
//   paint   grouped: the whole grid invalidated and repainted through the window system;
//   page    grouped: Page Down pressed through the window system, with its repaint;
//   down    grouped: Down pressed on the page's row 5, with its repaint;
//   tree    tree mode: the same full paint as "paint".
//
// Each key step is undone outside the timing (the record and the page put back, repainted
// whole). "cells" counts the cells a step painted, "top_moved" the rows the page's top moved.
//
// The peer: Qt's QTableView under the offscreen platform over a computed model of 1 000 000
// rows and the same columns (bench/peers/qt_table_view_peer.h), 40 whole rows of our row
// height, painting the same page into its backing store (an image), and taking the same
// Page Down and Down as posted key events. The closing tables give microseconds per
// operation, of the wall clock and then of the thread's CPU time, each place against the
// top (about 1 when the cost follows what is visible), and Qt / ours (above 1 ours is
// faster).
//
// Standing the table up (a million records and the group tree built over them, which reads
// every record through the table) takes about a minute before the first case runs.
//
// Measured in Release on an 8-core machine under a load of 4 to 7 (other builds running), one
// run of 0.5 s per case pinned to one core. Microseconds per operation (wall clock):
//
//   operation                 at |    ours       Qt | vs top  Qt/ours
//   grouped full paint         0 |  3 523    7 648  |  1.000    2.17
//   grouped full paint   900 000 |  3 253    7 647  |  0.923    2.35
//   grouped Page Down          0 |    733    1 927  |  1.000    2.63
//   grouped Page Down    900 000 |    763    1 989  |  1.041    2.61
//   grouped Down               0 |    108      222  |  1.000    2.05
//   grouped Down         900 000 |    112      228  |  1.031    2.04
//   tree full paint            0 |  3 406    7 648  |  1.000    2.25
//   tree full paint      900 000 |  3 368    7 647  |  0.989    2.27
//
// The grouped paint drew 451 cells, the tree paint 451, Qt's repainted 1 011 200 pixels; a
// Page Down painted 66 cells and 151 680 pixels; a Down painted 4 cells (the two current cells
// and the two indicator cells, as an ungrouped Down does) and 2 622 pixels on Qt's side. A
// single run is noisy on a loaded machine: over five runs a grouped Down's Qt / ours had
// medians of 1.76 at 0 and 1.83 at 900 000, the runs between 0.66 and 3.6. Counted by
// callgrind over 100 000 records, a grouped Down runs about 411 000 instructions at 0 and
// 414 000 at 90 000, an ungrouped one 378 000, Qt's 441 000 and 446 000.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/axis/frame_rows.h"
#include "bench/axis/frame_table.h"
#include "bench/axis/grouped_frame_table.h"
#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/peers/qt_table_view_peer.h"
#include "bench/summary.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/keys.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;
namespace qp = bench::qt_peer;

// One table: the largest size BENCH_GRID_SIZES lists, or a million.
const int kRecords = bd::GridSizes({1000000}).back();
constexpr int kVisibleRows = 40;
// The top, and record 900 000 where the table holds it and a page after it.
const std::vector<int> kPlaces = kRecords >= 900000 + 2 * kVisibleRows ? std::vector<int>{0, 900000}
                                                                         : std::vector<int>{0};
constexpr int kCursorRow = 5;

enum class TMode { None, Grouped, Tree };

// A borderless shown form, the grid filling it over the table, VisibleRows data rows shown
// whole; the grid reads through the table's view.
struct TGroupTreeForm {
  rtl::Owned<vd_test::TMemTableDataSet> Data{rtl::Create<vd_test::TMemTableDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  bd::TBenchDBGridVd* Grid = nullptr;
  TMode Mode = TMode::None;

  TGroupTreeForm() {
    fr::FillGroupedFrameTable(Data.get(), kRecords);
    Data->Open();
    Source->SetDataSet(Data.get());
    Grid = bd::MakeFrameGrid(Form.get());
    for (const char16_t* name : fr::kGroupFields) {
      vd::TColumnVd* column = Grid->Columns()->Add();
      column->SetFieldName(name);
      column->SetVisible(false);
    }
    Grid->SetDataSource(Source.get());
    Form->Show();
    Pump();
    if (!Grid->ViewScrolling()) bd::Abort("the grid does not scroll through the table's view");
    bd::FitFrameGridToRows(Grid, Form.get(), kVisibleRows);
    Grid->SetFocus();
    Pump();
  }
  ~TGroupTreeForm() {
    Form.reset();
    Source.reset();
    Data.reset();
  }

  [[nodiscard]] int RowPitch() const { return Grid->RowHeights(Grid->TopDataOffset()); }
  [[nodiscard]] vd::TGridGroupDataTreeVd* Tree() const { return Grid->DataGrouping()->GroupDataTree(); }

  void Use(TMode Wanted) {
    if (Mode == Wanted) return;
    if (Wanted == TMode::Grouped) {
      Data->TreeView = false;
      Data->Levels.clear();
      Data->RebuildView();
      if (Grid->DataGrouping()->GroupLevels()->Count() == 0) {
        for (int i = 0; i < 2; ++i) {
          auto* level = static_cast<vd::TDBGridVdDataGroupLevelVd*>(Grid->DataGrouping()->GroupLevels()->Add());
          level->SetColumn(Grid->Columns()->Columns(fr::kColumns + i));
        }
      }
      Grid->DataGrouping()->SetActive(true);
      if (Tree()->FlatVisibleCount() == 0) Tree()->RebuildDataTreeEx(Data.get());
      Tree()->ExpandLevel(1);
      Tree()->ExpandLevel(2);
    } else {
      Grid->DataGrouping()->SetActive(false);
      std::vector<int> levels(static_cast<std::size_t>(kRecords), 2);
      for (int r = 0; r < kRecords; r += fr::kGroup1) levels[static_cast<std::size_t>(r)] = 1;
      Data->SetTree(std::move(levels));
      Data->Notify(0, 4);
    }
    Mode = Wanted;
    Pump();
  }

  // The grid row (from the first data row) that shows Record: its node's place in the open
  // group tree when grouped, its view number in the tree.
  [[nodiscard]] rtl::Integer DataRowOf(int Record) const {
    if (Mode != TMode::Grouped) return Record;
    vd::TGridGroupDataTreeVd* tree = Tree();
    // Open groups: a level-1 group row, then per level-2 group its row and its records.
    const rtl::Integer perGroup = 1 + (fr::kGroup1 / fr::kGroup2) * (1 + fr::kGroup2);
    rtl::Integer guess = (Record / fr::kGroup1) * perGroup + 1 +
                         ((Record % fr::kGroup1) / fr::kGroup2) * (1 + fr::kGroup2) + 1 + Record % fr::kGroup2;
    auto holds = [&](rtl::Integer Index) {
      vd::TGroupDataTreeNodeVd* node = tree->FlatVisibleItem(Index);
      return node->NodeType() == vd::dntDataSetRecordVd && node->DataSetRecordViewNo() == Record;
    };
    if (guess < tree->FlatVisibleCount() && holds(guess)) return guess;
    for (rtl::Integer i = 0; i < tree->FlatVisibleCount(); ++i)
      if (holds(i)) return i;
    bd::Abort("no row of the group tree shows record " + std::to_string(Record));
  }

  // Record current, its row RowInPage rows below the page's top, everything painted. A grid
  // whose rows do not reach the record's row (one that lays out only the rows it buffers)
  // is left at its top: false then, and the run says so.
  bool Place(int Record, int RowInPage) {
    // Grouped, moved, not jumped: a jump tells the grid the whole dataset changed, and a
    // grouped grid then builds its group tree again over every record.
    if (Mode == TMode::Grouped)
      Data->MoveBy(Record - (Data->RecNo() - 1));
    else
      Data->SetRecNo(Record + 1);
    if (Data->RecNo() != Record + 1)
      bd::Abort("the dataset did not reach record " + std::to_string(Record) + ": it stands on " +
                std::to_string(Data->RecNo() - 1));
    const rtl::Integer row = Grid->TopDataOffset() + DataRowOf(Record);
    const bool reached = row < Grid->RowCount();
    if (reached) {
      Grid->SetTopRow(row - RowInPage);
      Grid->SetRow(row);
    }
    FullPaint();
    return reached;
  }

  static void Pump() {
    gGridBenchHeadless->Pump();
    gGridBenchHeadless->ClearInvalidations();
  }
  void FullPaint() {
    Grid->Invalidate();
    Grid->Update();
    Pump();
  }
};

std::unique_ptr<TGroupTreeForm> gOurs;
// The cases whose grid could not show their place.
std::set<std::string> gUnplaced;
std::unique_ptr<qp::TQtTableFrame> gQt;

TGroupTreeForm& Ours(TMode Mode) {
  if (!gOurs) gOurs = std::make_unique<TGroupTreeForm>();
  gOurs->Use(Mode);
  return *gOurs;
}

qp::TQtTableFrame& Qt() {
  if (!gQt) {
    const int pitch = Ours(TMode::Grouped).RowPitch();
    gQt = std::make_unique<qp::TQtTableFrame>(kRecords);
    gQt->SetShape(kVisibleRows, pitch);
    gQt->Show();
    if (gQt->PageRows() != kVisibleRows) bd::Abort("Qt's view shows " + std::to_string(gQt->PageRows()) + " rows");
  }
  return *gQt;
}

void FreeTables() {
  gQt.reset();
  gOurs.reset();
}

// --- The operations ---------------------------------------------------------------------

enum class TOp { Paint, Page, Down, Tree };
struct TOperation {
  const char* Name;
  TOp Op;
  const char* What;
};
const TOperation kOperations[] = {{"paint", TOp::Paint, "grouped full paint"},
                                  {"page", TOp::Page, "grouped Page Down"},
                                  {"down", TOp::Down, "grouped Down"},
                                  {"tree", TOp::Tree, "tree-mode full paint"}};

std::string CaseName(const TOperation& Operation, int Place, const char* Side) {
  return std::string("group_tree/") + Operation.Name + "/at" + std::to_string(Place) + "/" + Side;
}

void OursCase(benchmark::State& state, const TOperation* Operation, int Place) {
  TGroupTreeForm& form = Ours(Operation->Op == TOp::Tree ? TMode::Tree : TMode::Grouped);
  win::headless::THeadless& headless = *gGridBenchHeadless;
  const bool paint = Operation->Op == TOp::Paint || Operation->Op == TOp::Tree;
  const int cursorRow = paint ? 0 : kCursorRow;
  const int record = Place + cursorRow;
  const bool placed = form.Place(record, cursorRow);
  if (!placed) gUnplaced.insert(CaseName(*Operation, Place, "ours"));
  const rtl::Integer top = form.Grid->TopRow();
  double cells = 0;
  double moved = 0;
  for (auto _ : state) {
    const long cellsBefore = form.Grid->CellsDrawn;
    if (paint)
      form.FullPaint();
    else
      headless.Press(Operation->Op == TOp::Page ? win::VK_NEXT : win::VK_DOWN);
    state.PauseTiming();
    cells += static_cast<double>(form.Grid->CellsDrawn - cellsBefore);
    moved += static_cast<double>(form.Grid->TopRow() - top);
    if (!paint) form.Place(record, cursorRow);
    headless.ClearInvalidations();
    state.ResumeTiming();
  }
  const auto steps = static_cast<double>(state.iterations());
  state.counters["cells"] = cells / steps;
  state.counters["top_moved"] = moved / steps;
  state.counters["placed"] = placed ? 1 : 0;
  state.SetItemsProcessed(state.iterations());
}

void QtCase(benchmark::State& state, const TOperation* Operation, int Place) {
  qp::TQtTableFrame& qt = Qt();
  const bool paint = Operation->Op == TOp::Paint || Operation->Op == TOp::Tree;
  const int cursorRow = paint ? 0 : kCursorRow;
  qt.Place(Place, cursorRow);
  const long areaBefore = qt.PaintedArea();
  long undone = 0;
  for (auto _ : state) {
    if (paint) {
      qt.FullPaint();
    } else {
      qt.PostKey(Operation->Op == TOp::Page ? qp::TKey::PageDown : qp::TKey::Down);
      state.PauseTiming();
      const long before = qt.PaintedArea();
      qt.Place(Place, cursorRow);
      undone += qt.PaintedArea() - before;
      state.ResumeTiming();
    }
  }
  state.counters["viewport_px"] =
      static_cast<double>(qt.PaintedArea() - areaBefore - undone) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  if (qt.TopRow() != Place) state.SkipWithError("Qt's view left its page");
}

// --- Registration and the closing table -----------------------------------------------

void RegisterAll() {
  // Grouped first, then tree mode: the grid changes its mode once.
  for (const TOperation& operation : kOperations)
    for (int place : kPlaces)
      benchmark::RegisterBenchmark(CaseName(operation, place, "ours").c_str(), OursCase, &operation, place)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
  // Qt's view has no grouping nor tree: its paint is the peer of both paints.
  for (const TOperation& operation : kOperations) {
    if (operation.Op == TOp::Tree) continue;
    for (int place : kPlaces)
      benchmark::RegisterBenchmark(CaseName(operation, place, "qt").c_str(), QtCase, &operation, place)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
  }
}

std::string PeerName(const TOperation& Operation, int Place) {
  return CaseName(Operation.Op == TOp::Tree ? kOperations[0] : Operation, Place, "qt");
}

void Summary(const bench::TSummaryReporter& Reporter) {
  std::printf("\n%-44s %9s %9s %9s %8s   (us per operation)\n", "grouped and tree data grid", "ours", "Qt", "vs top",
              "Qt/ours");
  for (const TOperation& operation : kOperations) {
    const double first = bd::Us(Reporter, CaseName(operation, kPlaces[0], "ours"));
    for (int place : kPlaces) {
      const double ours = bd::Us(Reporter, CaseName(operation, place, "ours"));
      const double qt = bd::Us(Reporter, PeerName(operation, place));
      if (ours <= 0 && qt <= 0) continue;
      const std::string what = std::string(operation.What) + ", at " + std::to_string(place);
      std::printf("%-44s %9.1f %9.1f %9s %8s\n", what.c_str(), ours, qt, bd::Ratio(ours, first).c_str(),
                  bd::Ratio(qt, ours).c_str());
    }
  }
  // The same in the thread's CPU time: on a busy core the wall clock favours Qt, which hands
  // part of its work to threads of its own.
  std::printf("\n%-44s %9s %9s %9s %8s   (us of thread CPU per operation)\n", "grouped and tree data grid", "ours",
              "Qt", "vs top", "Qt/ours");
  for (const TOperation& operation : kOperations) {
    const double first = 1e6 * Reporter.CpuSeconds(CaseName(operation, kPlaces[0], "ours"));
    for (int place : kPlaces) {
      const double ours = 1e6 * Reporter.CpuSeconds(CaseName(operation, place, "ours"));
      const double qt = 1e6 * Reporter.CpuSeconds(PeerName(operation, place));
      if (ours <= 0 && qt <= 0) continue;
      const std::string what = std::string(operation.What) + ", at " + std::to_string(place);
      std::printf("%-44s %9.1f %9.1f %9s %8s\n", what.c_str(), ours, qt, bd::Ratio(ours, first).c_str(),
                  bd::Ratio(qt, ours).c_str());
    }
  }
  std::printf("(%d records in %d groups of %d, subgroups of %d; %d rows of 10 columns)\n", kRecords,
              (kRecords + fr::kGroup1 - 1) / fr::kGroup1, fr::kGroup1, fr::kGroup2, kVisibleRows);
  for (const std::string& name : gUnplaced)
    std::printf("%s: the grid's rows did not reach the place; the figure is of its first page\n", name.c_str());
  bench::TSummaryReporter::Heading("operations per second");
  for (const TOperation& operation : kOperations) {
    for (int place : kPlaces) {
      const std::string what = std::string("data grid ") + operation.What + ", " + std::to_string(kRecords) + " at " +
                               std::to_string(place);
      const std::string ours = CaseName(operation, place, "ours");
      if (place != kPlaces[0]) Reporter.Row(what + " vs at 0", ours, CaseName(operation, kPlaces[0], "ours"));
      Reporter.Row(what + " vs Qt", ours, PeerName(operation, place));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return bd::RunGridBenchmarksBesideQt(argc, argv, Summary, FreeTables);
}
