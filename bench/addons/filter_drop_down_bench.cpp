// The shared filter drop-down form over a million distinct values: a character typed into
// its search box rebuilds the rows in one pass over the values, beside a plain
// case-insensitive scan of the same texts (the bound: the rebuild cannot be quicker than
// looking at every value once); and a page of its list scrolled down and back at the top
// and at row 900 000, which cost the same.
//
// Items are values looked at per second for the rebuild and the scan, pages per second for
// the scrolls. The "rows" counter gives the rows the rebuild left in the list.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/grids_bench_main.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/tools/text/text_search.h"
#include "grids/addons/filter_drop_down_form.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"

namespace {

constexpr rtl::Integer kValues = 1000000;

// Distinct texts of one length, mixed case, so that a search for "7a" matches a few
// percent of them wherever they stand.
rtl::String ValueText(rtl::Integer Index) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%07d", static_cast<int>(Index));
  static const char* const kNames[] = {"Anna", "bORIS", "Clara", "dMITRY", "Elena", "fEDOR", "Galina"};
  return rtl::Utf8ToString(std::string(kNames[Index % 7]) + " " + digits + (Index % 3 == 0 ? "A" : "b"));
}

// The shared form, opened once over the million values.
vd::TFilterDropDownForm* OpenForm() {
  vd::TFilterDropDownForm* form = vd::GetFilterDropDownForm();
  if (form->Visible()) return form;
  rtl::TStrings* values = form->BaseList();
  values->BeginUpdate();
  values->Clear();
  for (rtl::Integer i = 0; i < kValues; ++i) values->Add(ValueText(i));
  values->EndUpdate();
  form->InitDataForBaseList();
  form->ExecuteNomodal(gfx::TRect{10, 10, 110, 30}, nullptr, vd::daLeft, nullptr, nullptr, nullptr);
  return form;
}

// One typed character: "7" then "7a", and back, each a rebuild of every row.
void BM_SearchRebuild(benchmark::State& state) {
  vd::TFilterDropDownForm* form = OpenForm();
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;
    form->SearchEdit()->SetText(longer ? u"7a" : u"7");
  }
  form->SearchEdit()->SetText(u"7a");
  state.counters["rows"] = static_cast<double>(form->FilterList()->Count());
  state.SetItemsProcessed(state.iterations() * kValues);
  form->SearchEdit()->SetText(rtl::String());
}

// The bound: each value looked at once by the same case-insensitive search, nothing kept.
void BM_PlainScan(benchmark::State& state) {
  vd::TFilterDropDownForm* form = OpenForm();
  rtl::TStrings* values = form->BaseList();
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;
    const rtl::String search = longer ? u"7a" : u"7";
    rtl::Integer found = 0;
    for (rtl::Integer i = 0; i < values->Count(); ++i)
      if (vd::FindSubstringVd(search, values->Strings(i), true, false, 1) > 0) ++found;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

// A page down and back up from Top, each a scroll of the list and a paint of what it
// uncovered.
void BM_PageScroll(benchmark::State& state, rtl::Integer Top) {
  vd::TFilterDropDownForm* form = OpenForm();
  vd::TCustomListboxVd* list = form->FilterList();
  list->SetTopIndex(Top);
  list->Update();
  for (auto _ : state) {
    list->VertScrollBarScroll(ui::scPageDown, 0);
    list->Update();
    list->VertScrollBarScroll(ui::scPageUp, 0);
    list->Update();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK(BM_SearchRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageScroll, row10, 10);
BENCHMARK_CAPTURE(BM_PageScroll, row900000, 900000);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("values or pages per second");
        reporter.Row("filter form search rebuild vs plain scan", "BM_SearchRebuild", "BM_PlainScan");
        reporter.Row("filter form page scroll at row 900 000 vs row 10", "BM_PageScroll/row900000",
                     "BM_PageScroll/row10");
      },
      // The form and its million values go while the window system still stands.
      [] { rtl::Free(vd::GetFilterDropDownForm()); });
}
