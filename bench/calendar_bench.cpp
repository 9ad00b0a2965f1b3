// The calendar picker's days view at a date in the first year of the date-time range and
// at a date a million days later: a paint of the view, an arrow step (right and back, in
// the month, so no slide runs) and a Page Down with its Page Up (without the slide). No
// view walks the days from the range's start to its date, so each costs the same at both
// dates; the closing rows give the ratios. Text is drawn with the pango engine.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/summary.h"
#include "components/calendar/calendar_picker.h"
#include "components/calendar/calendar_views.h"
#include "components/component_units.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/headless/headless.h"
#include "platform/win/keys.h"
#include "platform/win/win_unit.h"

namespace {

// 15 June of the year 100, and a million days later (in the year 2838).
rtl::TDateTime CalendarBenchDate(bool Later) {
  const rtl::TDateTime early = rtl::EncodeDate(100, 6, 15) + 0.5;
  return Later ? early + 1000000 : early;
}

struct TShownPicker {
  ui::TForm* Form = nullptr;
  vd::TDateTimeCalendarPickerVd* Picker = nullptr;
};

std::map<bool, TShownPicker> gPickers;

vd::TDateTimeCalendarPickerVd* PickerAt(bool Later) {
  TShownPicker& shown = gPickers[Later];
  if (shown.Form == nullptr) {
    shown.Form = rtl::Create<ui::TForm>(nullptr);
    shown.Form->SetBounds(0, 0, 300, 260);
    shown.Form->Show();
    shown.Picker = rtl::Create<vd::TDateTimeCalendarPickerVd>(shown.Form);
    shown.Picker->SetParent(shown.Form);
    shown.Picker->SetBounds(0, 0, 260, 220);
    shown.Picker->DaysView()->SetBounds(4, 30, 250, 160);
    shown.Picker->SetDateTime(CalendarBenchDate(Later));
  }
  shown.Picker->SetDateTime(CalendarBenchDate(Later));
  return shown.Picker;
}

void BM_DaysViewPaint(benchmark::State& state, bool Later) {
  vd::TDaysCalendarViewVd* days = PickerAt(Later)->DaysView();
  for (auto _ : state) days->Repaint();
  state.SetItemsProcessed(state.iterations());
}

void BM_ArrowStep(benchmark::State& state, bool Later) {
  vd::TDateTimeCalendarPickerVd* picker = PickerAt(Later);
  for (auto _ : state) {
    rtl::Word key = win::VK_RIGHT;
    picker->DaysView()->KeyDown(key, {});
    key = win::VK_LEFT;
    picker->DaysView()->KeyDown(key, {});
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_PageDown(benchmark::State& state, bool Later) {
  vd::TDateTimeCalendarPickerVd* picker = PickerAt(Later);
  for (auto _ : state) {
    picker->NextPeriod(false);
    picker->PriorPeriod(false);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK_CAPTURE(BM_DaysViewPaint, pango_first_year, false);
BENCHMARK_CAPTURE(BM_DaysViewPaint, pango_million_days_later, true);
BENCHMARK_CAPTURE(BM_ArrowStep, pango_first_year, false);
BENCHMARK_CAPTURE(BM_ArrowStep, pango_million_days_later, true);
BENCHMARK_CAPTURE(BM_PageDown, pango_first_year, false);
BENCHMARK_CAPTURE(BM_PageDown, pango_million_days_later, true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, win::WinUnit, ui::UiUnit});
  vd::InitializeComponentUnits();
  {
    win::headless::THeadless headless;
    // The headless system draws text with the fixed engine; the calendar draws real glyphs.
    gfx::TTextEngineSaver pango(gfx::PangoTextEngine());
    bench::TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A million days on against the first year: 1 means the date costs nothing.
    bench::TSummaryReporter::Heading("operations per second");
    for (const char* op : {"BM_DaysViewPaint", "BM_ArrowStep", "BM_PageDown"}) {
      const std::string name = op;
      reporter.Row(name + " a million days on vs the first year", name + "/pango_million_days_later",
                   name + "/pango_first_year", 1);
    }
    for (auto& [later, shown] : gPickers) rtl::Free(shown.Form);
    gPickers.clear();
  }
  benchmark::Shutdown();
  rtl::Units::Finalize();
  return 0;
}
