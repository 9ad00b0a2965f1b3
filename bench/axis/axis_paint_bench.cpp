// The axis grid painting its visible cells, 40 rows by 20 columns, over a million records
// at the top and at record 900 000; and the place boxes of the visible cells rebuilt for
// 20 and for 2 000 columns of which 20 show. The cost follows the visible cells only. The
// repaints draw real glyphs (the pango engine); one with the fixed engine, whose glyphs are
// plain boxes, shows what the cells cost without their text.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/place_boxes.h"
#include "grids/start/grid_units.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/headless/headless.h"
#include "platform/win/win_unit.h"
#include "tests/grids/axis/axis_grid_double.h"

namespace {

constexpr int kRecords = 1000000;
constexpr int kRows = 40;
constexpr int kVisibleCols = 20;
constexpr int kColWidth = 40;
constexpr int kRowHeight = 16;

// A grid on a form sized to show exactly kVisibleCols × kRows data cells, with Cols bars
// over the dataset's three fields in turn, each with a cell button.
struct TPaintWorld {
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  vd_test::TPaintingAxisGridVd* Grid = nullptr;
  rtl::Owned<gfx::TBitmap> Target;

  TPaintWorld(db::TDataSource* Source, int Cols) {
    Form->SetBounds(0, 0, (kVisibleCols + 2) * kColWidth, (kRows + 3) * kRowHeight);
    Grid = rtl::Create<vd_test::TPaintingAxisGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBorderStyle(ui::bsNone);
    Grid->SetBounds(0, 0, (kVisibleCols + 1) * kColWidth, (kRows + 1) * kRowHeight);
    Grid->SetDataSource(Source);
    Grid->DataLink()->SetBufferCount(kRows);
    Grid->AxisBars()->Clear();
    static const char16_t* kFields[] = {u"id", u"name", u"amount"};
    Grid->AxisBars()->BeginUpdate();
    for (int i = 0; i < Cols; ++i) {
      vd::TAxisBarVd* bar = Grid->AxisBars()->Add();
      bar->SetFieldName(kFields[i % 3]);
      bar->CellButtons()->Add()->SetWidth(8);
    }
    Grid->AxisBars()->EndUpdate();
    Grid->SetColCount(Cols + 1);
    Grid->SetRowCount(kRows + 1);
    Grid->SetDefaultColWidth(kColWidth);
    Grid->SetDefaultRowHeight(kRowHeight);
    for (int c = 0; c <= Cols; ++c) Grid->SetColWidths(c, kColWidth);
    for (int r = 0; r <= kRows; ++r) Grid->SetRowHeights(r, kRowHeight);
    Grid->HandleNeeded();
    Target.reset(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
  }
};

struct TBenchData {
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TBenchData() {
    Data->FieldDefs()->Add(u"id", db::ftInteger);
    Data->FieldDefs()->Add(u"name", db::ftString, 16);
    Data->FieldDefs()->Add(u"amount", db::ftFloat);
    Data->ReserveRecords(kRecords);
    // Texts of the same length all through, so that a page far down draws as much as one
    // at the top.
    for (int i = 1; i <= kRecords; ++i)
      Data->AddRecordData({100000 + i % 900000, u"name " + rtl::Utf8ToString(std::to_string(100 + i % 900)),
                           1000 + (i % 1000) * 0.25});
    Source->SetDataSet(Data.get());
    Data->Open();
  }
};

std::unique_ptr<TBenchData> gData;
std::unique_ptr<TPaintWorld> gPaint;

TBenchData& Data() {
  if (!gData) gData = std::make_unique<TBenchData>();
  return *gData;
}

TPaintWorld& PaintWorld(int Cols) {
  if (!gPaint || gPaint->Grid->AxisBars()->Count() != Cols) {
    gPaint.reset();
    gPaint = std::make_unique<TPaintWorld>(Data().Source.get(), Cols);
  }
  return *gPaint;
}

// A full repaint of the visible cells with the record Record at the top of the page.
void BM_Repaint(benchmark::State& state, int Record) {
  TPaintWorld& w = PaintWorld(kVisibleCols);
  Data().Data->SetRecNo(Record);
  w.Grid->DataLink()->MoveBy(0);
  for (auto _ : state) {
    w.Grid->Invalidate();
    w.Grid->PaintTo(w.Target->Canvas(), 0, 0);
  }
  state.SetItemsProcessed(state.iterations() * kRows * kVisibleCols);
}
BENCHMARK_CAPTURE(BM_Repaint, pango_top, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Repaint, pango_record900000, 900000)->Unit(benchmark::kMillisecond);

void BM_RepaintFixedText(benchmark::State& state, int Record) {
  gfx::TTextEngineSaver fixed(gfx::FixedTextEngine());
  BM_Repaint(state, Record);
}
BENCHMARK_CAPTURE(BM_RepaintFixedText, fixed_text_top, 1)->Unit(benchmark::kMillisecond);

// The place boxes of the visible cells rebuilt, with Cols columns in the grid.
void BM_PlaceBoxRebuild(benchmark::State& state, int Cols) {
  TPaintWorld& w = PaintWorld(Cols);
  vd::TCellPlaceBoxVisibleListVd* list = w.Grid->CellPlaceBoxVisibleList();
  for (auto _ : state) {
    list->Invalidate();
    list->ValidateBuffer();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_PlaceBoxRebuild, cols20, 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlaceBoxRebuild, cols2000, 2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("repaints and rebuilds per second");
        reporter.Row("repaint of 40 x 20 cells, record 900 000 vs top", "BM_Repaint/pango_record900000",
                     "BM_Repaint/pango_top");
        reporter.Row("repaint of 40 x 20 cells, pango vs fixed text engine", "BM_Repaint/pango_top",
                     "BM_RepaintFixedText/fixed_text_top");
        reporter.Row("place-box rebuild, 2 000 vs 20 columns", "BM_PlaceBoxRebuild/cols2000",
                     "BM_PlaceBoxRebuild/cols20");
      },
      [] {
        gPaint.reset();
        gData.reset();
      });
}
