// Button faces: DrawButtonControlVd painting 10 000 faces of four styles at three sizes,
// with the bitmap cache off (painted in place) and on (copied from the cache), beside a
// plain StretchBlt of a ready bitmap of the same size, which bounds what a cached face
// can cost. The closing table gives faces per second and both ratios to StretchBlt.
//
// Typing into the rich edit: a character typed in the middle of a document of 10
// paragraphs and of 1 000 000, each followed by the paint of the lines shown; runs of 16
// characters are undone so the paragraph does not grow. The cost of a character does not
// grow with the document: the edit lays out again only the paragraph it changed. Its
// text is drawn with the pango engine (the faces draw no text).

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/summary.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "components/tools/tool_unit.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/forms.h"
#include "platform/ui/rich_edit.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/headless/headless.h"
#include "platform/win/messages.h"
#include "platform/win/win_unit.h"

namespace {

constexpr int kFaces = 10000;
constexpr vd::TDrawButtonControlStyleVd kStyles[] = {vd::bcsDropDownVd, vd::bcsEllipsisVd, vd::bcsUpDownVd,
                                                     vd::bcsPlusVd};
constexpr gfx::TSize kSizes[] = {{17, 21}, {24, 24}, {40, 32}};

// A canvas over a surface wide enough for a row of faces.
struct TBenchCanvas {
  TBenchCanvas() : DC(&Surface) { Canvas->SetHandle(&DC); }
  ~TBenchCanvas() { Canvas->SetHandle(nullptr); }
  gfx::TSurface Surface{400, 64};
  gfx::TDeviceContext DC;
  rtl::Owned<gfx::TCanvas> Canvas{rtl::Create<gfx::TCanvas>()};
};

std::string SizeName(int Index) { return std::to_string(kSizes[Index].cx) + "x" + std::to_string(kSizes[Index].cy); }

void DrawFaces(benchmark::State& state, int Index, bool Cached) {
  const gfx::TSize size = kSizes[Index];
  TBenchCanvas target;
  vd::UseButtonsBitmapCache = Cached;
  for (auto _ : state) {
    for (int i = 0; i < kFaces; ++i) {
      const int x = (i % 8) * (size.cx + 2);
      vd::DrawButtonControlVd(target.Canvas.get(), gfx::TRect{x, 0, x + size.cx, size.cy}, gfx::clWindow,
                              kStyles[i % 4], 0, false, false, true, ui::cbUnchecked);
    }
  }
  vd::UseButtonsBitmapCache = false;
  state.SetItemsProcessed(state.iterations() * kFaces);
}

void BM_StretchBlt(benchmark::State& state, int Index) {
  const gfx::TSize size = kSizes[Index];
  TBenchCanvas target;
  auto face = rtl::MakeOwned<gfx::TBitmap>(size.cx, size.cy);
  gfx::HDC source = face->Canvas()->Handle();
  for (auto _ : state) {
    for (int i = 0; i < kFaces; ++i) {
      const int x = (i % 8) * (size.cx + 2);
      gfx::StretchBlt(&target.DC, x, 0, size.cx, size.cy, source, 0, 0, size.cx, size.cy, gfx::SRCCOPY);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFaces);
}

// A shown rich edit holding Paragraphs paragraphs of 17 characters, the caret at the start
// of the middle one. It shows 7 lines, so the short document fills it as the long one
// does and both paint the same lines.
struct TShownRichEdit {
  explicit TShownRichEdit(int Paragraphs) {
    Form.reset(rtl::Create<ui::TForm>(nullptr));
    Form->SetBounds(0, 0, 340, 160);
    Edit = rtl::Create<ui::TRichEdit>(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(0, 0, 300, 100);
    rtl::String Text;
    Text.reserve(static_cast<std::size_t>(Paragraphs) * 19);
    for (int I = 0; I < Paragraphs; ++I) {
      std::string Digits = std::to_string(I);
      Digits.insert(0, 7 - std::min<std::size_t>(Digits.size(), 7), '0');
      if (I > 0) Text += u"\r\n";
      Text += u"paragraph ";
      for (const char C : Digits) Text += static_cast<char16_t>(C);
    }
    Edit->SetText(Text);
    Form->Show();
    Edit->SetFocus();
    Edit->SetSelStart(Paragraphs / 2 * 18);
    Edit->Update();
  }
  rtl::Owned<ui::TForm> Form;
  ui::TRichEdit* Edit = nullptr;
};

// Made once for each size: the benchmark's function runs several times.
std::map<int, std::unique_ptr<TShownRichEdit>> gRichEdits;

constexpr int kRun = 16;

void BM_RichEditTypeCharacter(benchmark::State& state, int Paragraphs) {
  auto& shown = gRichEdits[Paragraphs];
  if (!shown) shown = std::make_unique<TShownRichEdit>(Paragraphs);
  ui::TRichEdit* edit = shown->Edit;
  for (auto _ : state) {
    for (int I = 0; I < kRun; ++I) {
      // The key as the keyboard brings it: its key-down, then its character.
      edit->Perform(win::WM_KEYDOWN, 'X', 0);
      edit->Perform(win::WM_CHAR, u'x', 0);
      edit->Update();
    }
    edit->Perform(win::EM_UNDO, 0, 0);
    edit->Update();
  }
  state.SetItemsProcessed(state.iterations() * kRun);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, win::WinUnit, ui::UiUnit, vd::ToolCtrlsVdUnit});
  for (int i = 0; i < 3; ++i) {
    const std::string size = SizeName(i);
    benchmark::RegisterBenchmark(("faces/painted/" + size).c_str(), DrawFaces, i, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("faces/cached/" + size).c_str(), DrawFaces, i, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("faces/stretchblt/" + size).c_str(), BM_StretchBlt, i)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("rich_edit/type/pango/10/", BM_RichEditTypeCharacter, 10)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("rich_edit/type/pango/1000000/", BM_RichEditTypeCharacter, 1000000)
      ->Unit(benchmark::kMicrosecond);
  bench::TSummaryReporter reporter;
  {
    // The rich edit's windows live in the headless window system.
    win::headless::THeadless headless;
    // The headless system draws text with the fixed engine; the edit draws real glyphs.
    gfx::TTextEngineSaver pango(gfx::PangoTextEngine());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    gRichEdits.clear();
  }
  bench::TSummaryReporter::Heading("faces per second");
  for (int i = 0; i < 3; ++i) {
    const std::string size = SizeName(i);
    reporter.Row("button face painted " + size + " vs StretchBlt", "faces/painted/" + size, "faces/stretchblt/" + size);
    reporter.Row("button face cached " + size + " vs StretchBlt", "faces/cached/" + size, "faces/stretchblt/" + size);
  }
  // A document of 1 000 000 paragraphs against one of 10: 1 means a typed character costs
  // the same whatever the document's length.
  bench::TSummaryReporter::Heading("characters per second");
  reporter.Row("typed character, 1 000 000 paragraphs vs 10", "rich_edit/type/pango/1000000/",
               "rich_edit/type/pango/10/");
  rtl::Units::Finalize();
  benchmark::Shutdown();
  return 0;
}
