// One keystroke on the data grid, as the window system delivers it, with its repaint: a grid
// of 30 data rows and 10 columns (bench/dbgrid/dbgrid_bench_grid.h) over an in-memory
// dataset of 1 000 and 1 000 000 records, the current record at 10 and, where the size
// allows, at 900 000, on the page's row 5, drawing real glyphs (the pango engine). Four
// steps, each a key pressed through the headless window system (WM_KEYDOWN, and the WM_CHAR
// its translation makes, then WM_KEYUP), pumped until the repaint is done:
//
//   down    Down: the cursor moves to the next record, within the page;
//   pgdn    Page Down: the cursor moves 30 records on and the page scrolls;
//   tab     Tab: the next column of the same record becomes current;
//   search  a typed "z" in the code column, starting an incremental search (the grid
//           prefers the search to the editor) whose match is the next record: that record's
//           code is made the only one beginning with Z for the case, and put back after it;
//   down_varied  Down over the frame table's varied texts (bench/varied_data.h: the
//           patients, notes, doctors and cities of no two records alike), where no text
//           the step draws was drawn on the page before, beside Qt's view over the same texts.
//
// Each step is undone outside the timing (the search ended, the cursor and the page put
// back and repainted whole, the column selected again). The "landed" counter is the share of
// steps that ended where a user's would (the record after the step, and for Tab the next
// column of the same record): 1 when every step did what it should. "cells" counts the data
// and fixed cells the step painted.
//
// The peer: Qt's QTableView over a computed model of as many rows and the same columns
// (bench/peers/qt_table_view_peer.h), 30 whole rows of our row height, the current row at
// 10 and 900 000 on the page's row 5, taking the same Down and Page Down as key events
// posted to the view (press and release) and handled from its queue, with the repaint of
// what they invalidated into the offscreen platform's backing store; "viewport_px" counts
// the pixels it repainted per step. It runs at every size in the same process as ours, so
// both sides see the same heap and the same core's speed.
//
// The closing table gives microseconds per step for each size and place, the ratio of each
// to the same step at record 10 of 1 000 records (about 1 when the cost follows what is
// visible, never the data) and Qt / ours for Down and Page Down (above 1 ours is faster).
// "page_moved" gives the rows the page moved per step on either side.
//
// Measured in Release, pinned on core 7 of a shared 8-core machine under a load of about 20,
// ten rounds of the whole program; microseconds per step, best / median of the rounds:
//
//   step     records      at |   ours best  median |  Qt best  median | Qt/ours best median
//   Down       1 000      10 |         322     460 |        -       - |       -       -
//   Down   1 000 000      10 |         389     476 |      157     187 |   0.403   0.394
//   Down   1 000 000 900 000 |         328     459 |      139     201 |   0.422   0.439
//   PgDn       1 000      10 |         842    1014 |        -       - |       -       -
//   PgDn   1 000 000      10 |         912    1198 |     1689    1922 |   1.851   1.605
//   PgDn   1 000 000 900 000 |         861    1231 |     1827    1989 |   2.122   1.616
//   Tab        1 000      10 |          80      89 |        -       - |       -       -
//   Tab    1 000 000      10 |          82     140 |        -       - |       -       -
//   Tab    1 000 000 900 000 |          83     103 |        -       - |       -       -
//   search     1 000      10 |        2654    3165 |        -       - |       -       -
//   search 1 000 000      10 |        3079    4749 |        -       - |       -       -
//   search 1 000 000 900 000 |      483597  605495 |        -       - |       -       -
//
// Every step landed. Down paints 6 cells (before the grid repainted only what changed it
// painted 22, its two rows whole, the indicator included) where Qt repaints the two cells of
// its first column (2 622 pixels). Down at record 10 of 1 000 000, process CPU time, median
// of 3 on core 7 of the shared machine, one run: ours 1 364 us before, 551 us after; Qt
// 156-377 us in the same runs. Page Down moves both pages by 6 rows (the cursor goes to the
// page's last row), 77 cells on our side, 151 680 pixels on Qt's. Down, Page Down and Tab cost the same at every size and place within the noise. The
// typed character does not: it searches from the first record, as a typed character's
// search runs over the whole range, so its cost is the walk to the hit, about 0.5 us a
// record (the walk's record moves and each record's display text). The search repaints the
// whole grid (341 cells), and the page follows the walk: at record 10 it goes back to the
// first page, at 900 000 its top goes 23 records back and the hit shows on its last row.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/dbgrid/dbgrid_option_sets.h"
#include "platform/db/fields.h"
#include "platform/rtl/utf.h"
#include "platform/win/headless/headless.h"
#include "platform/win/keys.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;
namespace qp = bench::qt_peer;

const std::vector<int> kSizes = bd::GridSizes({1000, 1000000});
constexpr int kRecords[] = {10, 900000};
constexpr int kVisibleRows = 30;
constexpr int kCursorRow = 5;

bool Fits(int Rows, int Record) { return Record - kCursorRow + 2 * kVisibleRows <= Rows; }

struct TNoReader {
  explicit TNoReader(bd::TBenchTable* /*Table*/) {}
};

// A table and its sides per kind of texts: the cases run interleaved, and one set of sides
// would fill its table again at every turn from one kind to the other.
bd::TBenchSides<TNoReader> gRepeating(kVisibleRows);
bd::TBenchSides<TNoReader> gVaried(kVisibleRows);

bd::TBenchSides<TNoReader>& Sides(fr::TTexts Texts) { return Texts == fr::TTexts::Varied ? gVaried : gRepeating; }

void FreeTables() {
  gRepeating.Free();
  gVaried.Free();
}

enum TStepKind { skDown, skPageDown, skTab, skSearch };

struct TStep {
  const char* Name;
  TStepKind Kind;
  const char* What;
  fr::TTexts Texts = fr::TTexts::Repeating;  // the table's
};
const TStep kSteps[] = {{"down", skDown, "Down"},
                        {"pgdn", skPageDown, "Page Down"},
                        {"tab", skTab, "Tab"},
                        {"search", skSearch, "typed search character, hit next record"},
                        {"down_varied", skDown, "Down, varied texts", fr::TTexts::Varied}};

std::string CaseName(const TStep& Step, int Rows, int Record, const char* Side) {
  return std::string("dbgrid_keys/") + Step.Name + "/rows" + std::to_string(Rows) + "/at" + std::to_string(Record) +
         "/" + Side;
}

// The share of each case's steps that landed, for the closing table.
std::map<std::string, double> gLanded;

void Finish(benchmark::State& state, const std::string& Case, double Landed) {
  const auto steps = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  state.counters["landed"] = Landed / steps;
  gLanded[Case] = Landed / steps;
}

// --- Our grid ---------------------------------------------------------------------------

// The grid focused, searching rather than editing on a typed character, with Record current
// on the page's row kCursorRow and the code column selected, everything painted.
bd::TBenchGridForm& Placed(int Rows, int Record, fr::TTexts Texts) {
  bd::TBenchGridForm& form = Sides(Texts).Ours(Rows, Texts);
  vd::TDBGridVdOptions options = form.Grid->OptionsVd();
  options.Include(vd::dghPreferIncSearch);
  form.Grid->SetOptionsVd(options);
  if (!form.Grid->Focused()) form.Grid->SetFocus();
  form.Grid->StopInplaceSearch();
  form.Grid->SetSelectedIndex(fr::colCode);
  form.Place(Record - kCursorRow, kCursorRow);
  return form;
}

// Record's code written through the dataset, as an edit posts it.
void SetCode(bd::TBenchGridForm& Form, int Record, const std::string& Code) {
  db::TDataSet* data = Form.Table->Data.get();
  data->SetRecNo(Record + 1);
  data->Edit();
  data->FieldByName(fr::kFieldNames[fr::colCode])->SetAsString(rtl::Utf8ToString(Code));
  data->Post();
}

void OursStep(benchmark::State& state, int Rows, int Record, const TStep& Step) {
  bd::TBenchGridForm& form = Sides(Step.Texts).Ours(Rows, Step.Texts);
  win::headless::THeadless& headless = *gGridBenchHeadless;
  // No code of the frame table begins with Z.
  const int next = Record + 1;
  if (Step.Kind == skSearch) SetCode(form, next, "ZQ-" + fr::Code(next).substr(3));
  Placed(Rows, Record, Step.Texts);
  const int wantedRecord = Step.Kind == skPageDown ? Record + kVisibleRows : Step.Kind == skTab ? Record : next;
  const int wantedColumn = Step.Kind == skTab ? fr::colCity : fr::colCode;
  double landed = 0;
  double cells = 0;
  double moved = 0;
  for (auto _ : state) {
    const long cellsBefore = form.Grid->CellsDrawn;
    switch (Step.Kind) {
      case skDown:
        headless.Press(win::VK_DOWN);
        break;
      case skPageDown:
        headless.Press(win::VK_NEXT);
        break;
      case skTab:
        headless.Press(win::VK_TAB);
        break;
      case skSearch:
        headless.Type(u"z");
        break;
    }
    state.PauseTiming();
    cells += static_cast<double>(form.Grid->CellsDrawn - cellsBefore);
    moved += form.TopRecord() - (Record - kCursorRow);
    const bool searched = Step.Kind != skSearch || form.Grid->InplaceSearch().Searching;
    if (form.CurrentRecord() == wantedRecord && form.Grid->SelectedIndex() == wantedColumn && searched) landed += 1;
    if (Step.Kind == skTab) {
      form.Grid->SetSelectedIndex(fr::colCode);
      bd::TBenchGridForm::Pump();
    } else {
      form.Grid->StopInplaceSearch();
      form.Place(Record - kCursorRow, kCursorRow);
    }
    headless.ClearInvalidations();
    if (form.CurrentRecord() != Record || form.TopRecord() != Record - kCursorRow ||
        form.Grid->SelectedIndex() != fr::colCode) {
      state.SkipWithError("the step could not be undone");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["cells"] = cells / static_cast<double>(state.iterations());
  state.counters["page_moved"] = moved / static_cast<double>(state.iterations());
  Finish(state, CaseName(Step, Rows, Record, "ours"), landed);
  if (Step.Kind == skSearch) {
    SetCode(form, next, fr::Code(next));
    form.Place(Record - kCursorRow, kCursorRow);
  }
}

// --- Qt's view --------------------------------------------------------------------------

void QtStep(benchmark::State& state, int Rows, int Record, const TStep& Step) {
  qp::TQtTableFrame& qt = Sides(Step.Texts).Qt(Rows, Step.Texts);
  const qp::TKey key = Step.Kind == skDown ? qp::TKey::Down : qp::TKey::PageDown;
  const int wanted = Step.Kind == skDown ? Record + 1 : Record + kVisibleRows;
  qt.Place(Record - kCursorRow, kCursorRow);
  if (qt.CurrentRow() != Record || qt.TopRow() != Record - kCursorRow) bd::Abort("Qt's view is not where it was put");
  double landed = 0;
  double area = 0;
  double moved = 0;
  for (auto _ : state) {
    const long areaBefore = qt.PaintedArea();
    qt.PostKey(key);
    state.PauseTiming();
    area += static_cast<double>(qt.PaintedArea() - areaBefore);
    moved += qt.TopRow() - (Record - kCursorRow);
    if (qt.CurrentRow() == wanted) landed += 1;
    qt.Place(Record - kCursorRow, kCursorRow);
    state.ResumeTiming();
  }
  state.counters["viewport_px"] = area / static_cast<double>(state.iterations());
  state.counters["page_moved"] = moved / static_cast<double>(state.iterations());
  Finish(state, CaseName(Step, Rows, Record, "qt"), landed);
}

// --- Registration and the closing table -----------------------------------------------

bool QtTakes(const TStep& Step) { return Step.Kind == skDown || Step.Kind == skPageDown; }

void RegisterAll() {
  for (int rows : kSizes) {
    // A size's cases by table and side, so that run in order each table is filled once and
    // the grid and Qt's view are each made once over it.
    for (fr::TTexts texts : {fr::TTexts::Repeating, fr::TTexts::Varied})
      for (const char* side : {"ours", "qt"}) {
        const bool qt = side[0] == 'q';
        for (int record : kRecords) {
          if (!Fits(rows, record)) continue;
          for (const TStep& step : kSteps) {
            if (step.Texts != texts || (qt && !QtTakes(step))) continue;
            auto* run = qt ? &QtStep : &OursStep;
            benchmark::RegisterBenchmark(CaseName(step, rows, record, side).c_str(), run, rows, record, step)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime()
                ->MinTime(0.3);
          }
        }
      }
  }
}

void Summary(const bench::TSummaryReporter& Reporter) {
  std::printf("\n%-44s %12s %10s %10s %8s   (us per step)\n", "data grid keys", "ours", "Qt", "vs first", "Qt/ours");
  for (const TStep& step : kSteps) {
    const double first = bd::Us(Reporter, CaseName(step, kSizes[0], kRecords[0], "ours"));
    for (int rows : kSizes) {
      for (int record : kRecords) {
        if (!Fits(rows, record)) continue;
        const double ours = bd::Us(Reporter, CaseName(step, rows, record, "ours"));
        const double qt = bd::Us(Reporter, CaseName(step, rows, record, "qt"));
        if (ours <= 0 && qt <= 0) continue;
        const std::string what =
            std::string(step.Name) + ", " + std::to_string(rows) + " records, at " + std::to_string(record);
        std::printf("%-44s %12.1f %10.1f %10s %8s\n", what.c_str(), ours, qt, bd::Ratio(ours, first).c_str(),
                    bd::Ratio(qt, ours).c_str());
      }
    }
  }
  std::printf("(vs first: ours / ours at record %d of %d records, bound 1)\n", kRecords[0], kSizes[0]);
  for (const auto& [name, share] : gLanded)
    if (share < 1)
      std::printf("%s: only %.0f%% of the steps landed where they should: the figure is not of the whole step\n",
                  name.c_str(), 100 * share);
  bench::TSummaryReporter::Heading("steps per second");
  for (const TStep& step : kSteps) {
    const std::string first = CaseName(step, kSizes[0], kRecords[0], "ours");
    for (int rows : kSizes) {
      for (int record : kRecords) {
        if (!Fits(rows, record)) continue;
        const std::string what =
            std::string("data grid ") + step.Name + ", " + std::to_string(rows) + " at " + std::to_string(record);
        const std::string ours = CaseName(step, rows, record, "ours");
        if (ours != first) Reporter.Row(what + " vs " + std::to_string(kSizes[0]) + " at 10", ours, first);
        if (QtTakes(step)) Reporter.Row(what + " vs Qt", ours, CaseName(step, rows, record, "qt"));
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return bd::RunGridBenchmarksBesideQt(argc, argv, Summary, FreeTables);
}
