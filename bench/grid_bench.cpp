// The base grid over 100, 10 000 and 1 000 000 scrolling rows: a hit test, a cell
// rectangle and a scroll to the middle cost the same at every size (the kept positions
// make each a binary search at most), and one changed row height taken into the kept
// positions beside a plain prefix sum over the same lengths (the whole rebuild a change
// cost before the positions were kept as prefix sums). Then a full paint of a 1280 x 1024
// grid, a one-line scroll beside it, the Down and PgDn keys near the middle rows, the
// mouse moved across a row of cells that light up under it, and a click that moves the
// current cell and loads the in-place editor. The paints draw real glyphs (the pango
// engine); one full paint with the fixed engine shows the grid's cost without text. Each
// size's shown form is freed before another is made, so no run meets another's window.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "components/base/units.h"
#include "components/grid/grid.h"
#include "components/grid/inplace/inplace_edit.h"
#include "components/tools/tool_unit.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/headless/headless.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/win_unit.h"

namespace {

constexpr int kSizes[] = {100, 10000, 1000000};

// Rows of varied heights, so the positions are not a multiple of one height.
rtl::Integer RowHeightAt(rtl::Integer Row) { return 16 + Row % 7; }

std::map<int, rtl::Owned<vd::TCustomGridVd>> gGrids;

vd::TCustomGridVd* GridOf(int Rows) {
  rtl::Owned<vd::TCustomGridVd>& grid = gGrids[Rows];
  if (!grid) {
    grid.reset(rtl::Create<vd::TCustomGridVd>(nullptr));
    grid->SetBounds(0, 0, 600, 400);
    grid->SetRowCount(Rows + 1);
    for (rtl::Integer row = 1; row <= Rows; ++row) grid->SetRowHeights(row, RowHeightAt(row));
    grid->SetTopPos(grid->VertAxis()->RolLen() / 2);
  }
  return grid.get();
}

void BM_MouseCoord(benchmark::State& state, int Rows) {
  vd::TCustomGridVd* grid = GridOf(Rows);
  int y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(grid->MouseCoord(120, 20 + y));
    y = (y + 37) % 360;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CalcBoxRect(benchmark::State& state, int Rows) {
  vd::TCustomGridVd* grid = GridOf(Rows);
  const rtl::Integer top = grid->TopRow();
  gfx::TRect r;
  int k = 0;
  for (auto _ : state) {
    grid->CalcBoxRect({1, top + k, 2, top + k}, r, false, true);
    benchmark::DoNotOptimize(r);
    k = (k + 1) % 15;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SetTopPosToTheMiddle(benchmark::State& state, int Rows) {
  vd::TCustomGridVd* grid = GridOf(Rows);
  const rtl::Int64 middle = grid->VertAxis()->RolLen() / 2;
  int k = 0;
  for (auto _ : state) {
    grid->SetTopPos(middle + k);
    k = k == 0 ? 37 : 0;
  }
  state.SetItemsProcessed(state.iterations());
}

#define VD_GRID_SIZES(Fn)                         \
  BENCHMARK_CAPTURE(Fn, rows100, 100);            \
  BENCHMARK_CAPTURE(Fn, rows10000, 10000);        \
  BENCHMARK_CAPTURE(Fn, rows1000000, 1000000)

// The paints draw real glyphs with the pango engine, as a user sees them.
#define VD_PAINT_SIZES(Fn)                       \
  BENCHMARK_CAPTURE(Fn, pango_rows100, 100);     \
  BENCHMARK_CAPTURE(Fn, pango_rows10000, 10000); \
  BENCHMARK_CAPTURE(Fn, pango_rows1000000, 1000000)

VD_GRID_SIZES(BM_MouseCoord);
VD_GRID_SIZES(BM_CalcBoxRect);
VD_GRID_SIZES(BM_SetTopPosToTheMiddle);

// A shown grid of 1280 x 1024 over Rows rows of 20 pixels, its current cell in the middle.
class TBenchGrid : public vd::TCustomGridVd {
 public:
  explicit TBenchGrid(rtl::TComponent* AOwner) : vd::TCustomGridVd(AOwner) {}
  void Key(rtl::Word Key) { KeyDown(Key, {}); }
};

// A grid of class TGrid made on a new shown form; Options first when given.
template <class TGrid>
TGrid* MakeShownGrid(rtl::Owned<ui::TForm>& Form, int Rows, const vd::TGridOptionsVd* Options = nullptr) {
  Form.reset(rtl::Create<ui::TForm>(nullptr));
  Form->SetBounds(0, 0, 1320, 1080);
  TGrid* grid = rtl::Create<TGrid>(Form.get());
  grid->SetParent(Form.get());
  grid->SetBounds(0, 0, 1280, 1024);
  grid->SetColCount(20);
  grid->SetRowCount(Rows + 1);
  if (Options != nullptr) grid->SetOptions(*Options);
  Form->Show();
  grid->MoveCurrent(1, Rows / 2, true, true);
  return grid;
}

struct TShownGrid {
  rtl::Owned<ui::TForm> Form;
  TBenchGrid* Grid = nullptr;
  rtl::Owned<gfx::TBitmap> Target;
};
std::map<int, std::unique_ptr<TShownGrid>> gShown;

void FreeShownForms();

TShownGrid* ShownGridOf(int Rows) {
  if (auto it = gShown.find(Rows); it != gShown.end()) return it->second.get();
  FreeShownForms();
  auto shown = std::make_unique<TShownGrid>();
  shown->Grid = MakeShownGrid<TBenchGrid>(shown->Form, Rows);
  shown->Target.reset(rtl::Create<gfx::TBitmap>(1280, 1024));
  return (gShown[Rows] = std::move(shown)).get();
}

void BM_FullPaint(benchmark::State& state, int Rows) {
  TShownGrid* shown = ShownGridOf(Rows);
  for (auto _ : state) shown->Grid->PaintTo(shown->Target->Canvas(), 0, 0);
  state.SetItemsProcessed(state.iterations());
}

// A line down and back up, each a scroll of the window's pixels and a paint of the strip
// it uncovered; reported per line.
void BM_OneLineScroll(benchmark::State& state, int Rows) {
  TShownGrid* shown = ShownGridOf(Rows);
  for (auto _ : state) {
    shown->Grid->VertScrollBarScroll(ui::scLineDown, 0);
    shown->Grid->Update();
    shown->Grid->VertScrollBarScroll(ui::scLineUp, 0);
    shown->Grid->Update();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

// Down, then PgDn, which must scroll a full page at every size: the steps start in the
// middle rows, or at the top when the rows after the middle hold less than two pages (at
// 100 rows), and go back there outside the timing.
void BM_KeyDownAndPageDown(benchmark::State& state, int Rows) {
  TShownGrid* shown = ShownGridOf(Rows);
  TBenchGrid* grid = shown->Grid;
  const rtl::Integer page = grid->VisibleRowCount();
  const rtl::Integer start = Rows / 2 + 1 + 2 * page <= Rows ? Rows / 2 : 1;
  grid->MoveCurrent(1, start, true, true);
  grid->Update();
  rtl::Int64 scrolled = 0;
  for (auto _ : state) {
    const rtl::Integer top = grid->TopRow();
    grid->Key(win::VK_DOWN);
    grid->Key(win::VK_NEXT);
    grid->Update();
    state.PauseTiming();
    scrolled += grid->TopRow() - top;
    grid->MoveCurrent(1, start, true, true);
    grid->Update();
    state.ResumeTiming();
  }
  const double perStep = static_cast<double>(scrolled) / static_cast<double>(state.iterations());
  if (perStep < static_cast<double>(page)) state.SkipWithError("a page down scrolled less than a page");
  state.counters["rows_scrolled"] = perStep;
  state.SetItemsProcessed(state.iterations() * 2);
}

// The same paint with the fixed engine, whose glyphs are plain boxes: what the grid costs
// without the text.
void BM_FullPaintFixedText(benchmark::State& state, int Rows) {
  TShownGrid* shown = ShownGridOf(Rows);
  gfx::TTextEngineSaver fixed(gfx::FixedTextEngine());
  for (auto _ : state) shown->Grid->PaintTo(shown->Target->Canvas(), 0, 0);
  state.SetItemsProcessed(state.iterations());
}

VD_PAINT_SIZES(BM_FullPaint);
BENCHMARK_CAPTURE(BM_FullPaintFixedText, fixed_text_rows100, 100);
BENCHMARK_CAPTURE(BM_FullPaintFixedText, fixed_text_rows1000000, 1000000);
VD_PAINT_SIZES(BM_OneLineScroll);
VD_PAINT_SIZES(BM_KeyDownAndPageDown);

// A shown grid as above whose data cells light up under the mouse.
class THotTrackBenchGrid : public vd::TCustomGridVd {
 public:
  explicit THotTrackBenchGrid(rtl::TComponent* AOwner) : vd::TCustomGridVd(AOwner) {}
  bool CanHotTrackCell(rtl::Integer ACol, rtl::Integer ARow) override { return ACol >= 1 && ARow >= 1; }
};

struct THotTrackShown {
  rtl::Owned<ui::TForm> Form;
  THotTrackBenchGrid* Grid = nullptr;
};
std::map<int, std::unique_ptr<THotTrackShown>> gHotTrackShown;

THotTrackShown* HotTrackGridOf(int Rows) {
  if (auto it = gHotTrackShown.find(Rows); it != gHotTrackShown.end()) return it->second.get();
  FreeShownForms();
  auto shown = std::make_unique<THotTrackShown>();
  shown->Grid = MakeShownGrid<THotTrackBenchGrid>(shown->Form, Rows);
  shown->Grid->Update();
  return (gHotTrackShown[Rows] = std::move(shown)).get();
}

// The mouse across the twenty cells of a row in view, each step repainting the cell it
// left and the one it entered; reported per step.
void BM_HotTrackMouseMove(benchmark::State& state, int Rows) {
  THotTrackShown* shown = HotTrackGridOf(Rows);
  constexpr int kSteps = 20;
  for (auto _ : state) {
    for (int i = 0; i < kSteps; ++i) {
      shown->Grid->Perform(win::WM_MOUSEMOVE, 0, win::PointToLParam({25 + 50 * i, 510}));
      shown->Grid->Update();
    }
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

VD_PAINT_SIZES(BM_HotTrackMouseMove);

// What a click on a data cell under editing does: the editor writes its text back and
// hides, the current cell moves, and the editor loads the new cell and shows over it. Two
// cells near the middle rows take turns.
class TEditBenchGrid : public vd::TCustomGridVd {
 public:
  explicit TEditBenchGrid(rtl::TComponent* AOwner) : vd::TCustomGridVd(AOwner) {}
  rtl::String GetEditText(rtl::Integer ACol, rtl::Integer ARow) override {
    return rtl::Utf8ToString(std::to_string(ACol) + ":" + std::to_string(ARow));
  }
  void SetEditText(rtl::Integer, rtl::Integer, const rtl::String& Value) override { Written += Value.size(); }
  std::size_t Written = 0;
};

struct TEditingGrid {
  rtl::Owned<ui::TForm> Form;
  TEditBenchGrid* Grid = nullptr;
};
std::map<int, std::unique_ptr<TEditingGrid>> gEditing;

TEditingGrid* EditingGridOf(int Rows) {
  if (auto it = gEditing.find(Rows); it != gEditing.end()) return it->second.get();
  FreeShownForms();
  auto editing = std::make_unique<TEditingGrid>();
  const vd::TGridOptionsVd options = vd::kGridDefaultOptions + vd::TGridOptionsVd{vd::goAlwaysShowEditorVd};
  editing->Grid = MakeShownGrid<TEditBenchGrid>(editing->Form, Rows, &options);
  editing->Grid->ShowEditor();
  editing->Grid->Update();
  return (gEditing[Rows] = std::move(editing)).get();
}

void BM_EditorLoadingClick(benchmark::State& state, int Rows) {
  TEditingGrid* editing = EditingGridOf(Rows);
  vd::TCustomGridVd* grid = editing->Grid;
  const rtl::Integer middle = Rows / 2;
  int k = 0;
  for (auto _ : state) {
    grid->HideInplaceEdit();
    grid->MoveCurrent(2 + k, middle + k, true, true);
    grid->UpdateEdit();
    grid->Update();
    k ^= 1;
  }
  if (!grid->InplaceEditor()->Visible()) state.SkipWithError("the editor did not show");
  state.SetItemsProcessed(state.iterations());
}

VD_PAINT_SIZES(BM_EditorLoadingClick);

// One shown form at a time: forms of other sizes left at the same place on the screen
// would take part in each other's paints and scrolls, so each benchmark is measured with
// its own form alone.
void FreeShownForms() {
  gShown.clear();
  gHotTrackShown.clear();
  gEditing.clear();
}

constexpr rtl::Integer kRebuildCells = 1000000;

void BM_PositionArrayRebuild(benchmark::State& state) {
  rtl::Owned<vd::TCustomGridVd> grid(rtl::Create<vd::TCustomGridVd>(nullptr));
  rtl::Owned<vd::TGridAxisDataVd> axis(rtl::Create<vd::TGridAxisDataVd>(grid.get()));
  axis->SetDefaultCelLen(20);
  axis->SetRolCelCount(kRebuildCells);
  for (rtl::Integer i = 0; i < kRebuildCells; ++i) axis->SetRolCelLens(i, RowHeightAt(i));
  axis->SetContraStart(400);
  int flip = 0;
  for (auto _ : state) {
    // One changed length: the prefix sums take it in place, and the last start is read.
    axis->SetRolCelLens(0, 16 + flip);
    flip ^= 1;
    axis->CheckUpdateRolCelPosArr();
    benchmark::DoNotOptimize(axis->GetRolLocCelPosArr(kRebuildCells - 1));
  }
  state.SetItemsProcessed(state.iterations() * kRebuildCells);
}
BENCHMARK(BM_PositionArrayRebuild)->Unit(benchmark::kMillisecond);

void BM_PlainPrefixSum(benchmark::State& state) {
  std::vector<rtl::Integer> lens(kRebuildCells);
  for (rtl::Integer i = 0; i < kRebuildCells; ++i) lens[i] = RowHeightAt(i);
  std::vector<rtl::Int64> positions(kRebuildCells);
  int flip = 0;
  for (auto _ : state) {
    lens[0] = 16 + flip;
    flip ^= 1;
    std::exclusive_scan(lens.begin(), lens.end(), positions.begin(), rtl::Int64{0});
    benchmark::DoNotOptimize(positions.back());
  }
  state.SetItemsProcessed(state.iterations() * kRebuildCells);
}
BENCHMARK(BM_PlainPrefixSum)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, win::WinUnit, ui::UiUnit, vd::VoDidVCLUnit,
                          vd::ToolCtrlsVdUnit, vd::GridVdUnit});
  {
    win::headless::THeadless headless;
    // The headless system draws text with the fixed engine; the paints here draw glyphs.
    gfx::TTextEngineSaver pango(gfx::PangoTextEngine());
    bench::TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Per call at a million rows against a hundred: 1 means no growth at all.
    bench::TSummaryReporter::Heading("million calls per second");
    for (const char* op : {"BM_MouseCoord", "BM_CalcBoxRect", "BM_SetTopPosToTheMiddle"}) {
      const std::string name = op;
      reporter.Row(name + " 10 000 vs 100 rows", name + "/rows10000", name + "/rows100", 1e6);
      reporter.Row(name + " 1 000 000 vs 100 rows", name + "/rows1000000", name + "/rows100", 1e6);
    }
    bench::TSummaryReporter::Heading("operations per second");
    for (const char* op : {"BM_FullPaint", "BM_OneLineScroll", "BM_KeyDownAndPageDown", "BM_HotTrackMouseMove",
                           "BM_EditorLoadingClick"}) {
      const std::string name = op;
      reporter.Row(name + " 10 000 vs 100 rows", name + "/pango_rows10000", name + "/pango_rows100", 1);
      reporter.Row(name + " 1 000 000 vs 100 rows", name + "/pango_rows1000000", name + "/pango_rows100", 1);
    }
    for (const char* size : {"/pango_rows100", "/pango_rows10000", "/pango_rows1000000"})
      // Paint rate over scroll rate: the scroll's time as a fraction of a full paint's.
      reporter.Row(std::string("one-line scroll as a fraction of a paint") + size, std::string("BM_FullPaint") + size,
                   std::string("BM_OneLineScroll") + size, 1);
    bench::TSummaryReporter::Heading("million lengths per second");
    reporter.Row("position array rebuild vs plain prefix sum", "BM_PositionArrayRebuild", "BM_PlainPrefixSum", 1e6);
    gGrids.clear();
    FreeShownForms();
  }
  benchmark::Shutdown();
  rtl::Units::Finalize();
  return 0;
}
