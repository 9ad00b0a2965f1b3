// A virtual list box over a million items, its text made for each row it paints: a page
// painted and a page scrolled down and back at row 10 and at row 900 000. Both cost what
// the shown rows cost, whatever the row. The rows' texts are drawn with the pango engine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/summary.h"
#include "components/base/units.h"
#include "components/grid/lists/list_box.h"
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
#include "platform/win/win_unit.h"

namespace {

constexpr rtl::Integer kItems = 1000000;

class TBenchList : public vd::TCustomListboxVd {
 public:
  explicit TBenchList(rtl::TComponent* AOwner) : vd::TCustomListboxVd(AOwner) {}
  // Seven digits for every row, so a far row draws no more text than a near one.
  void GetItemText(rtl::Integer Index, rtl::String& Text) override {
    std::string digits = std::to_string(Index);
    digits.insert(0, 7 - std::min<std::size_t>(digits.size(), 7), '0');
    Text = u"item " + rtl::Utf8ToString(digits);
  }
};

struct TShownList {
  rtl::Owned<ui::TForm> Form;
  TBenchList* List = nullptr;
  rtl::Owned<gfx::TBitmap> Target;
};
std::unique_ptr<TShownList> gShown;

// A shown list of 300 x 600 (30 rows of 20), its count set from outside.
TShownList* ShownList() {
  if (!gShown) {
    gShown = std::make_unique<TShownList>();
    gShown->Form.reset(rtl::Create<ui::TForm>(nullptr));
    gShown->Form->SetBounds(0, 0, 340, 660);
    gShown->List = rtl::Create<TBenchList>(gShown->Form.get());
    gShown->List->SetParent(gShown->Form.get());
    gShown->List->SetBounds(0, 0, 300, 600);
    gShown->List->SetVirtualItems(true);
    gShown->List->SetCount(kItems);
    gShown->Form->Show();
    gShown->Target.reset(rtl::Create<gfx::TBitmap>(300, 600));
  }
  return gShown.get();
}

void BM_ListPaintPage(benchmark::State& state, rtl::Integer Top) {
  TShownList* shown = ShownList();
  shown->List->SetTopIndex(Top);
  shown->List->Update();
  for (auto _ : state) shown->List->PaintTo(shown->Target->Canvas(), 0, 0);
  state.SetItemsProcessed(state.iterations());
}

// A page down and back up, each a scroll of the window's pixels and a paint of what it
// uncovered; reported per page.
void BM_ListScrollPage(benchmark::State& state, rtl::Integer Top) {
  TShownList* shown = ShownList();
  shown->List->SetTopIndex(Top);
  shown->List->Update();
  for (auto _ : state) {
    shown->List->VertScrollBarScroll(ui::scPageDown, 0);
    shown->List->Update();
    shown->List->VertScrollBarScroll(ui::scPageUp, 0);
    shown->List->Update();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK_CAPTURE(BM_ListPaintPage, pango_row10, 10);
BENCHMARK_CAPTURE(BM_ListPaintPage, pango_row900000, 900000);
BENCHMARK_CAPTURE(BM_ListScrollPage, pango_row10, 10);
BENCHMARK_CAPTURE(BM_ListScrollPage, pango_row900000, 900000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, win::WinUnit, ui::UiUnit, vd::VoDidVCLUnit,
                          vd::ToolCtrlsVdUnit, vd::GridVdUnit});
  {
    win::headless::THeadless headless;
    // The headless system draws text with the fixed engine; the list draws real glyphs.
    gfx::TTextEngineSaver pango(gfx::PangoTextEngine());
    bench::TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // At row 900 000 against row 10: 1 means the cost does not grow with the row.
    bench::TSummaryReporter::Heading("pages per second");
    reporter.Row("page paint at row 900 000 vs row 10", "BM_ListPaintPage/pango_row900000",
                 "BM_ListPaintPage/pango_row10", 1);
    reporter.Row("page scroll at row 900 000 vs row 10", "BM_ListScrollPage/pango_row900000",
                 "BM_ListScrollPage/pango_row10", 1);
    gShown.reset();
  }
  benchmark::Shutdown();
  rtl::Units::Finalize();
  return 0;
}
