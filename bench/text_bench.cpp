// The text of a grid's frame through the pango engine: a 1280 x 1024 page of 12 columns
// by 44 rows of 24 pixels (a header and 43 records: numbers, short words, dates, times,
// "0.00" amounts, long remarks cut with an ellipsis, sums of money), 528 runs, each cell
// measured for overflow and then drawn as the grid does it. Three frames: the first paint
// (nothing kept), a page down (new records, fonts known) and a repaint of the same page;
// each through the engine as it was before it kept anything ("uncached") and as it is.
// The counters give the time per run and what pango was asked to build per run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "tests/platform/gfx/pango_uncached_engine.h"

namespace {

constexpr int kRowHeight = 24;
constexpr int kRows = 44;
constexpr int kRecordsPerPage = kRows - 1;
constexpr int kWidths[] = {40, 80, 130, 90, 60, 80, 250, 100, 90, 150, 60, 150};
constexpr int kColumns = static_cast<int>(std::size(kWidths));
constexpr int kRunsPerFrame = kRows * kColumns;

const char16_t* const kTitles[kColumns] = {u"#",      u"Number", u"Patient", u"Date",   u"Time", u"Paid",
                                           u"Remark", u"Sum",    u"Status",  u"Doctor", u"Room", u"Phone"};
const char16_t* const kNames[] = {u"Иванов И.И.", u"Петрова А.С.", u"Smith J.",      u"Сидоров П.П.",
                                  u"Kuznetsova",  u"Орлов В.В.",   u"Miller A.",     u"Волкова Е.Н.",
                                  u"Новиков",     u"Baker T.",     u"Лебедева О.И.", u"Зайцев Д."};
const char16_t* const kStatuses[] = {u"Booked", u"Came", u"Cancelled", u"Записан", u"Пришёл"};
const char16_t* const kDoctors[] = {u"Dr. Petrov (therapy)", u"Д-р Смирнова", u"Dr. Brown", u"Д-р Козлов"};

std::u16string Pad2(int V) {
  std::u16string s = rtl::IntToStr(V);
  if (V < 10) s.insert(s.begin(), u'0');
  return s;
}

// The text of a cell of record Record (or the header's for -1), and how it is aligned.
std::u16string CellText(int Record, int Column) {
  if (Record < 0) return kTitles[Column];
  switch (Column) {
    case 0:
      return rtl::IntToStr(Record + 1);
    case 1:
      return rtl::IntToStr(100000 + Record * 7);
    case 2:
      return kNames[Record % std::size(kNames)];
    case 3:
      return Pad2(1 + Record % 28) + u"." + Pad2(1 + Record / 28 % 12) + u".2026";
    case 4:
      return Pad2(8 + Record % 10) + u":" + Pad2(Record * 15 % 60);
    case 5:
      return Record % 3 == 0 ? u"0.00" : rtl::IntToStr(Record % 977) + u"." + Pad2(Record % 100);
    case 6:
      return u"Follow-up visit after the course of treatment, see the notes of record " + rtl::IntToStr(Record);
    case 7:
      return rtl::IntToStr(1000 + Record * 37 % 90000) + u",00 ₽";
    case 8:
      return kStatuses[Record % std::size(kStatuses)];
    case 9:
      return kDoctors[Record % std::size(kDoctors)];
    case 10:
      return rtl::IntToStr(100 + Record % 40);
    default:
      return u"+7 (495) " + rtl::IntToStr(1000000 + Record * 7919 % 9000000);
  }
}

unsigned CellAlignment(int Column) {
  return Column == 0 || Column == 1 || Column == 5 || Column == 7 || Column == 10 ? gfx::DT_RIGHT : gfx::DT_LEFT;
}

struct TFrame {
  TFrame() : Surface(1280, 1024), DC(&Surface) {
    gfx::TFontDescription font;
    font.Name = u"Tahoma";
    font.Height = -11;
    DC.SetFont(gfx::CreateFontHandle(font));
    DC.SetBkMode(gfx::TRANSPARENT);
    DC.SetTextColor(0x202020);
  }

  // The page whose first record is First, cell by cell: the overflow check measures the
  // text into the cell as the grid does, then the text is drawn.
  void Paint(int First) {
    Surface.Clear(0xFFFFFFFFu);
    for (int row = 0; row < kRows; ++row) {
      int left = 0;
      for (int column = 0; column < kColumns; ++column) {
        const std::u16string text = CellText(row == 0 ? -1 : First + row - 1, column);
        const gfx::TRect cell{left + 2, row * kRowHeight, left + kWidths[column] - 2, (row + 1) * kRowHeight};
        const unsigned flags =
            gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_NOPREFIX | gfx::DT_END_ELLIPSIS | CellAlignment(column);
        gfx::TRect measured{0, 0, cell.Width(), 0};
        gfx::DrawText(&DC, text, measured, gfx::DT_CALCRECT | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
        benchmark::DoNotOptimize(measured);
        gfx::TRect r = cell;
        gfx::DrawText(&DC, text, r, flags);
        left += kWidths[column];
      }
    }
  }

  gfx::TSurface Surface;
  gfx::TDeviceContext DC;
};

enum class TKind { FirstPaint, PageDown, Repaint };

std::size_t Builds(const gfx::TPangoTextEngine::TBuildCounts& C) { return C.Metrics + C.Layouts + C.Contexts; }

void Report(benchmark::State& state, std::size_t Builds) {
  const double runs = static_cast<double>(state.iterations()) * kRunsPerFrame;
  // Seconds per run, printed with its prefix (u for microseconds).
  state.counters["time/run"] =
      benchmark::Counter(kRunsPerFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["builds/run"] = static_cast<double>(Builds) / runs;
  state.SetItemsProcessed(state.iterations() * kRunsPerFrame);
}

void BM_Uncached(benchmark::State& state, TKind Kind) {
  gfx::TUncachedPangoEngine engine;
  gfx::TTextEngineSaver saver(engine);
  TFrame frame;
  int first = 0;
  frame.Paint(first);
  const std::size_t before = Builds(engine.Counts);
  for (auto _ : state) {
    if (Kind == TKind::PageDown) first += kRecordsPerPage;
    frame.Paint(first);
  }
  Report(state, Builds(engine.Counts) - before);
}

void BM_Cached(benchmark::State& state, TKind Kind) {
  gfx::TTextEngineSaver saver(gfx::PangoTextEngine());
  TFrame frame;
  int first = 0;
  frame.Paint(first);
  std::size_t builds = 0;
  for (auto _ : state) {
    if (Kind == TKind::FirstPaint) {
      state.PauseTiming();
      gfx::ClearTextEngineCaches();
      first += kRecordsPerPage;
      state.ResumeTiming();
    }
    if (Kind == TKind::PageDown) first += kRecordsPerPage;
    const std::size_t before = Builds(gfx::TPangoTextEngine::BuildCounts());
    frame.Paint(first);
    builds += Builds(gfx::TPangoTextEngine::BuildCounts()) - before;
  }
  Report(state, builds);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit});
  const std::pair<const char*, TKind> kinds[] = {
      {"first_paint", TKind::FirstPaint}, {"page_down", TKind::PageDown}, {"repaint", TKind::Repaint}};
  for (const auto& [name, kind] : kinds) {
    benchmark::RegisterBenchmark((std::string("grid_frame/uncached/") + name).c_str(), BM_Uncached, kind)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("grid_frame/cached/") + name).c_str(), BM_Cached, kind)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rtl::Units::Finalize();
  return 0;
}
