// A character typed into the axis grid's cell editor over a million records: in a text
// cell and in a lookup cell whose completion searches a million-row list, with the current
// record at 10 and at 900 000 (the same cost), beside the list dataset's own search that
// bounds the completion.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/axis/bars/lookup_data.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/grids/axis/axis_grid_double.h"

namespace {

constexpr int kRecords = 1000000;
// The completion's target lies near the end of the list: "name 999999" is its row 999 999.
const char16_t* const kTyped = u"name 99999";

// As the data grid does: a column per bar, and a modification asks the cell.
class TBenchEditGridVd : public vd_test::TPaintingAxisGridVd {
 public:
  using vd_test::TPaintingAxisGridVd::TPaintingAxisGridVd;
  void InternalLayout() override {
    vd::TCustomDBAxisGridVd::InternalLayout();
    SetColCount(FixedColCount() + std::max<rtl::Integer>(1, AxisBars()->Count()));
  }
  bool CanEditModify() override { return CanModifyCellData(); }
};

// A million orders (id, note, cust) behind a grid on a shown form, and a million
// customers (id, name "name <id>") to look cust up in.
struct TEditWorld {
  rtl::Owned<db::TMemoryDataSet> Orders{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TMemoryDataSet> Customers{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TBenchEditGridVd* Grid = nullptr;

  TEditWorld() {
    Customers->FieldDefs()->Add(u"id", db::ftInteger);
    Customers->FieldDefs()->Add(u"name", db::ftString, 16);
    Customers->ReserveRecords(kRecords);
    for (int i = 1; i <= kRecords; ++i) Customers->AddRecordData({i, u"name " + rtl::Utf8ToString(std::to_string(i))});
    Customers->Open();
    Orders->FieldDefs()->Add(u"id", db::ftInteger);
    Orders->FieldDefs()->Add(u"note", db::ftString, 16);
    Orders->FieldDefs()->Add(u"cust", db::ftInteger);
    Orders->ReserveRecords(kRecords);
    for (int i = 1; i <= kRecords; ++i) Orders->AddRecordData({i, rtl::String(u"abc"), (i % kRecords) + 1});
    Source->SetDataSet(Orders.get());
    Orders->Open();

    Form->SetBounds(0, 0, 500, 300);
    Grid = rtl::Create<TBenchEditGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetDataSource(Source.get());
    vd::SetGridOptionsVd(Grid, vd::GetGridOptionsVd(Grid) + vd::TGridOptionsVd{vd::goEditingVd, vd::goAlwaysShowEditorVd});
    Form->Show();
    Grid->AxisBars()->Clear();
    Grid->AxisBars()->Add()->SetFieldName(u"note");
    vd::TAxisBarVd* lookup = Grid->AxisBars()->Add();
    lookup->SetFieldName(u"cust");
    vd::TDBLookupDataVd* params = lookup->LookupParams();
    params->SetKeyFieldNames(u"cust");
    params->SetLookupKeyFieldNames(u"id");
    params->SetLookupDisplayFieldName(u"name");
    params->SetLookupDataSet(Customers.get());
    win::PumpPending();
  }

  // The editor over bar Bar at Record, focused, with Text and the caret at its end.
  vd::TDBAxisGridInplaceEdit* Open(int Record, int Bar, const rtl::String& Text) {
    Orders->Cancel();
    Orders->SetRecNo(Record);
    // In edit mode before the editor loads: entering it would load the cell afresh.
    Orders->Edit();
    Grid->SetSelectedIndex(Bar);
    Grid->ShowEditor();
    Grid->InvalidateEditor();
    win::PumpPending();
    vd::TDBAxisGridInplaceEdit* editor = Grid->AxisInplaceEditor();
    editor->SetFocus();
    win::PumpPending();
    editor->SetText(Text);
    editor->SetSel(static_cast<int>(Text.size()), 0);
    return editor;
  }
};

std::unique_ptr<TEditWorld> gWorld;

TEditWorld& World() {
  if (!gWorld) gWorld = std::make_unique<TEditWorld>();
  return *gWorld;
}

// One typed '9' per step, replacing the last character: a text cell takes it as it is, a
// lookup cell completes "name 999999" from near the end of its list.
void BM_TypeChar(benchmark::State& state, int Record, int Bar) {
  TEditWorld& w = World();
  const rtl::String text = Bar == 0 ? rtl::String(u"abc") : rtl::String(kTyped) + u"9";
  vd::TDBAxisGridInplaceEdit* editor = w.Open(Record, Bar, text);
  const win::HWND edit = editor->EditCoreControl()->Handle();
  const int last = static_cast<int>(text.size()) - 1;
  for (auto _ : state) {
    editor->SetSel(last, 1);
    win::PostMessage(edit, win::WM_CHAR, u'9', 0);
    win::PumpPending();
  }
  if (editor->Text() != (Bar == 0 ? rtl::String(u"ab9") : rtl::String(u"name 999999")))
    state.SkipWithError("the character did not reach the cell");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_TypeChar, text_record10, 10, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypeChar, text_record900000, 900000, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypeChar, lookup_record10, 10, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeChar, lookup_record900000, 900000, 1)->Unit(benchmark::kMillisecond);

// The list's own partial-key search for the same prefix.
void BM_ListLocate(benchmark::State& state) {
  TEditWorld& w = World();
  const rtl::Variant prefix{rtl::String(kTyped) + u"9"};
  for (auto _ : state)
    benchmark::DoNotOptimize(w.Customers->Locate(u"name", prefix, db::TLocateOptions{db::loPartialKey}));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListLocate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("characters per second");
        reporter.Row("text cell: record 900 000 vs record 10", "BM_TypeChar/text_record900000",
                     "BM_TypeChar/text_record10");
        reporter.Row("lookup cell: record 900 000 vs record 10", "BM_TypeChar/lookup_record900000",
                     "BM_TypeChar/lookup_record10");
        reporter.Row("lookup completion vs the list's own Locate", "BM_TypeChar/lookup_record10", "BM_ListLocate");
      },
      [] { gWorld.reset(); });
}
