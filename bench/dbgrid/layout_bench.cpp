// A grid layout saved to a settings keeper and restored from it, over 10 and 100 columns and
// tables of 1 000 and 1 000 000 records. The save and the restore walk the columns and
// never the records, so the time per column is the same at both table sizes, and 100
// columns cost ten times what 10 do.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "components/base/settings_keeper.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"

namespace {

// The four fields the visible columns show.
constexpr int kFields = 4;

class TBenchGridVd : public vd::TCustomDBGridVd {
 public:
  explicit TBenchGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
};

rtl::String Numbered(const char16_t* Prefix, int N) { return Prefix + rtl::Utf8ToString(std::to_string(N)); }

// Records rows of four integer fields, open; made once per size and kept for the run.
struct TLayoutTable {
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};

  explicit TLayoutTable(int Records) {
    for (int f = 0; f < kFields; ++f) Data->FieldDefs()->Add(Numbered(u"f", f), db::ftInteger);
    Data->ReserveRecords(static_cast<std::size_t>(Records));
    for (int r = 0; r < Records; ++r) Data->AddRecordData({r, r % 97, r % 1013, r / 7});
    Source->SetDataSet(Data.get());
    Data->Open();
  }
};

TLayoutTable* gTables[2] = {nullptr, nullptr};

TLayoutTable* Table(int Records) {
  TLayoutTable*& slot = gTables[Records > 1000 ? 1 : 0];
  if (slot == nullptr) slot = new TLayoutTable(Records);
  return slot;
}

// A grid over the table with Columns columns: four visible ones on the table's fields, the
// rest hidden on fields of their own names, each with a width, a drop-down and a marker or
// none, as a user's arranged grid has them.
struct TLayoutWorld {
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TBenchGridVd* Grid = nullptr;

  TLayoutWorld(int Columns, TLayoutTable* Table) {
    Form->SetBounds(0, 0, 800, 600);
    Grid = rtl::Create<TBenchGridVd>(Form.get());
    Grid->SetName(u"Grid1");
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 760, 560);
    for (int i = 0; i < Columns; ++i) {
      vd::TColumnVd* column = Grid->Columns()->Add();
      column->SetFieldName(i < kFields ? Numbered(u"f", i) : Numbered(u"c", i));
      column->SetVisible(i < kFields);
      column->SetWidth(40 + i % 30);
      column->SetDropDownRows(static_cast<rtl::Cardinal>(5 + i % 10));
    }
    Grid->Columns()->Columns(1)->Title()->SetSortMarker(vd::smUpVd);
    Grid->SetDataSource(Table->Source.get());
    Grid->HandleNeeded();
  }
};

void BM_KeeperSaveRestore(benchmark::State& state, int Columns, int Records) {
  gfx::TTextEngineSaver fixed(gfx::FixedTextEngine());
  TLayoutWorld world(Columns, Table(Records));
  constexpr vd::TDBGridVdSettingsKeeperOptions kGrid{vd::gskoRowHeightVd, vd::gskoSearchPanelScopesVd,
                                                     vd::gskoSearchPanelCaseSensitiveVd,
                                                     vd::gskoSearchPanelWholeWordsVd, vd::gskoSearchPanelBeginsWithVd};
  constexpr vd::TColumnVdSettingsKeeperOptions kColumns{
      vd::cskoColIndexVd,     vd::cskoColWidthsVd,     vd::cskoSortMarkerVd,           vd::cskoColVisibleVd,
      vd::cskoDropDownRowsVd, vd::cskoDropDownWidthVd, vd::cskoRowPanelColPlacementVd, vd::cskoColSTFilterVd};
  const int firstWidth = world.Grid->Columns()->Columns(0)->Width();
  for (auto _ : state) {
    rtl::Owned<vd::TSettingsKeeperVd> keeper(rtl::Create<vd::TSettingsKeeperVd>());
    world.Grid->WriteSettings(keeper.get(), kGrid, kColumns);
    world.Grid->ReadSettings(keeper.get());
    benchmark::DoNotOptimize(keeper.get());
  }
  if (world.Grid->Columns()->Columns(0)->Width() != firstWidth) state.SkipWithError("the restore changed a width");
  state.SetItemsProcessed(state.iterations() * Columns);
  state.counters["per_column"] = benchmark::Counter(static_cast<double>(state.iterations()) * Columns,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_KeeperSaveRestore, cols10_rec1000, 10, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeeperSaveRestore, cols10_rec1000000, 10, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeeperSaveRestore, cols100_rec1000, 100, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeeperSaveRestore, cols100_rec1000000, 100, 1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("columns saved and restored per second");
        reporter.Row("keeper layout, 10 columns: 1 000 000 vs 1 000 records", "BM_KeeperSaveRestore/cols10_rec1000000",
                     "BM_KeeperSaveRestore/cols10_rec1000");
        reporter.Row("keeper layout, 100 columns: 1 000 000 vs 1 000 records",
                     "BM_KeeperSaveRestore/cols100_rec1000000", "BM_KeeperSaveRestore/cols100_rec1000");
        reporter.Row("keeper layout, 1 000 000 records: 100 vs 10 columns", "BM_KeeperSaveRestore/cols100_rec1000000",
                     "BM_KeeperSaveRestore/cols10_rec1000000");
      },
      [] {
        for (TLayoutTable*& table : gTables) {
          delete table;
          table = nullptr;
        }
      });
}
