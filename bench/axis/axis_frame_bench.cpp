// What a user sees, beside Qt: the axis grid on a 1280 x 1024 form over an in-memory
// dataset of ten fields (integer, two short strings, date, a float shown "0.00", a boolean
// shown as a check box, three long strings, currency), 24-pixel rows, and Qt's QTableView
// over a model computing the same values (bench/peers/qt_table_view_peer.h), both drawing
// real glyphs (our pango text engine; Qt's own). At 100, 10 000 and 1 000 000 rows, these
// operations on each side:
//
//   full_paint_top    the whole frame repainted with the first row at the top;
//   full_paint_top_cold  the same with our text engine's shaped texts dropped before each
//                     paint, so every text is shaped afresh, as Qt shapes every paint (its
//                     side is the same full paint): what a page of texts never met costs;
//   full_paint_last   the same on the last page;
//   page_down         Page Down pressed and what it invalidated repainted; the cursor is on
//                     the page's last row, so every step scrolls a full page (at the end
//                     the frame goes back to the top outside the timing);
//   key_down          Down pressed in the page and what it invalidated repainted: the
//                     cursor moves a row, the old and the new current cell repaint (back
//                     to the page's first row outside the timing before it would scroll);
//   first_show        the form and the grid (the view) made, the dataset (model) bound,
//                     shown and painted the first time;
//   page_down_distinct  Page Down over a table whose records all have texts of their own
//                     (frame_rows.h), so each page brings texts never shaped before, as
//                     real data does; the repeating table's pages share most of theirs;
//   page_down_varied  the same over the table of varied texts (words drawn from a hash of
//                     the record number, bench/varied_data.h), which share no appended number.
//
// Every paint goes through the window system on both sides: ours invalidates and the
// window's WM_PAINT paints the invalid region into the window's surface (Update); Qt marks
// the widgets dirty and the offscreen platform's backing store repaints the dirty region
// when the posted update request is handled. A full paint invalidates the whole frame;
// a key repaints only what the key invalidated, on both sides.
//
// The axis grid has no keyboard of its own yet (the data grid will give it one), so the
// benchmark's grid moves the dataset as a data grid does: Down steps to the next record,
// Page Down moves by the rows shown whole, and the data link's scroll invalidates the data
// rows or, within the page, moves the current cell. The rows partly shown below the last
// whole one stay blank on our side, as the classic data grids leave them; Qt paints them.
//
// The million-row dataset is filled once per size and freed before the next size starts;
// the benchmarks of one size run together. The closing table gives milliseconds per
// operation and Qt's time / ours (above 1 ours is faster), by the wall clock and by the
// CPU time of the thread that paints (on a busy core the wall clock favours Qt, which
// hands some work to threads of its own). A full paint with the fixed
// text engine (plain boxes for glyphs) beside the pango one shows what the frame costs
// without text.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/axis/frame_rows.h"
#include "bench/axis/frame_table.h"
#include "bench/peers/qt_table_view_peer.h"
#include "bench/summary.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_title.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/col_cell_params.h"
#include "grids/start/grid_units.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/headless/headless.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/win_unit.h"
#include "tests/grids/axis/axis_grid_double.h"

namespace {

namespace fr = bench::frame;
namespace qp = bench::qt_peer;

constexpr int kSizes[] = {100, 10000, 1000000};

win::headless::THeadless* gHeadless = nullptr;

// --- Ours -----------------------------------------------------------------------------

struct TOurData {
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  int Rows;

  TOurData(int ARows, fr::TTexts Texts) : Rows(ARows) {
    fr::FillFrameTable(Data.get(), Rows, Texts);
    Source->SetDataSet(Data.get());
    Data->Open();
  }
};

// The axis grid with what the data grid will add for this frame: title cells, and the
// keys and the data link's scroll moving the dataset and the current cell.
class TFrameGridVd : public vd_test::TPaintingAxisGridVd {
 public:
  explicit TFrameGridVd(rtl::TComponent* AOwner) : vd_test::TPaintingAxisGridVd(AOwner) {}

  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, vd::TGridDrawState State) override {
    ++CellsDrawn;
    vd::TAxisBarVd* bar = BarOfCol(ACol);
    gfx::TCanvas* c = Canvas();
    if (ARow >= FixedRowCount() || bar == nullptr) {
      // Each cell starts from its bar's font: the current cell's highlight turns the
      // canvas's font colour for that cell only.
      if (bar != nullptr) c->Font()->Assign(bar->Font());
      vd_test::TPaintingAxisGridVd::DrawCell(ACol, ARow, ARect, State);
      return;
    }
    c->Brush()->SetStyle(gfx::bsSolid);
    c->Brush()->SetColor(gfx::clBtnFace);
    c->FillRect(ARect);
    c->Font()->Assign(GetTitleFont());
    WriteCellText(bar, c, ARect, false, 4, 0, bar->Title()->Caption(), rtl::taLeftJustify, ui::tlCenter, false, false,
                  0, 0);
    DrawCellFrame3D(c, ARect, false, false, true, true, false);
  }

  void HandleDataScroll(rtl::Integer Distance) override {
    if (Distance != 0) InvalidateRect({0, FixedRowCount(), ColCount() - 1, RowCount() - 1});
    const rtl::Integer row = FixedRowCount() + DataLink()->ActiveRecord();
    if (row != Row()) MoveCurrent(Col(), row, false, false);
  }

  // Rows shown whole below the titles.
  rtl::Integer PageRows() const { return DataLink()->BufferCount(); }

  long CellsDrawn = 0;

 protected:
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override {
    db::TDataSet* data = DataLink()->DataSet();
    switch (Key) {
      case win::VK_DOWN:
        data->Next();
        break;
      case win::VK_NEXT:
        data->MoveBy(PageRows());
        break;
      default:
        vd_test::TPaintingAxisGridVd::KeyDown(Key, Shift);
        return;
    }
    Key = 0;
  }
};

// A shown form of the frame's size, the grid filling it over the data. The form has no
// caption or border: Qt's window on its offscreen platform has none either, and on a
// desktop the window manager draws them, not the program.
struct TOurFrame {
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TFrameGridVd* Grid = nullptr;
  TOurData* Data;

  explicit TOurFrame(TOurData* AData) : Data(AData) {
    Form->SetBorderStyle(ui::bsNone);
    Form->SetBounds(0, 0, fr::kWidth, fr::kHeight);
    Grid = rtl::Create<TFrameGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, fr::kWidth, fr::kHeight);
    Grid->Font()->SetName(u"Sans Serif");
    Grid->Font()->SetSize(9);
    Grid->GetTitleFont()->Assign(Grid->Font());
    Grid->AxisBars()->Clear();
    Grid->AxisBars()->BeginUpdate();
    for (int c = 0; c < fr::kColumns; ++c) {
      vd::TAxisBarVd* bar = Grid->AxisBars()->Add();
      bar->SetFieldName(fr::kFieldNames[c]);
      if (c == fr::colWeight) bar->SetDisplayFormat(u"0.00");
    }
    Grid->AxisBars()->EndUpdate();
    Grid->SetFixedColCount(0);
    Grid->SetColCount(fr::kColumns);
    Grid->SetDefaultRowHeight(fr::kRowHeight);
    for (int c = 0; c < fr::kColumns; ++c) Grid->SetColWidths(c, fr::kColumnWidths[c]);
    const rtl::Integer page = (Grid->ClientHeight() - fr::kRowHeight) / fr::kRowHeight;
    Grid->SetRowCount(1 + page);
    for (rtl::Integer r = 0; r <= page; ++r) Grid->SetRowHeights(r, fr::kRowHeight);
    Grid->SetDataSource(Data->Source.get());
    Grid->DataLink()->SetBufferCount(page);
    Grid->HandleDataScroll(0);
    Form->Show();
    gHeadless->Pump();
  }

  void FullPaint() {
    Grid->Invalidate();
    Grid->Update();
  }
  void Settle() {
    FullPaint();
    gHeadless->ClearInvalidations();
  }
  void GoTop(int CursorRow) {
    Data->Data->First();
    Data->Data->MoveBy(CursorRow);
    Settle();
  }
  void GoLastPage() {
    Data->Data->Last();
    Settle();
  }
  void Press(qp::TKey Key) {
    Grid->Perform(win::WM_KEYDOWN, Key == qp::TKey::Down ? win::VK_DOWN : win::VK_NEXT, 0);
    Grid->Update();
  }
  int PageRows() const { return Grid->PageRows(); }
  int CurrentRow() const { return Data->Data->RecNo() - 1; }
  int TopRow() const { return CurrentRow() - Grid->DataLink()->ActiveRecord(); }

  // The texts the grid shows for the page's first row, the check box as "1" or "0".
  std::vector<std::string> FirstRowTexts() {
    std::vector<std::string> texts;
    db::TDataLink* link = Grid->DataLink();
    const rtl::Integer active = link->ActiveRecord();
    link->SetActiveRecord(0);
    for (int c = 0; c < fr::kColumns; ++c) {
      vd::TAxisBarVd* bar = Grid->AxisBars()->AxisBar(c);
      if (c == fr::colPaid)
        texts.push_back(bar->Checkboxes() ? (bar->Field()->AsBoolean() ? "1" : "0") : "not a check box");
      else
        texts.push_back(rtl::StringToUtf8(bar->DisplayText()));
    }
    link->SetActiveRecord(active);
    return texts;
  }
};

// --- The tables of the size being measured ---------------------------------------------

int gSize = 0;
fr::TTexts gTexts = fr::TTexts::Repeating;
std::unique_ptr<TOurData> gOurData;
std::unique_ptr<TOurFrame> gOurFrame;
std::unique_ptr<qp::TQtTableFrame> gQt;

void FreeTables() {
  gOurFrame.reset();
  gOurData.reset();
  gQt.reset();
  gSize = 0;
}

// Both sides must show the same texts, or the comparison is not of like work.
void CheckSameTexts() {
  const std::vector<std::string> ours = gOurFrame->FirstRowTexts();
  for (int c = 0; c < fr::kColumns; ++c) {
    const std::string qt = gQt->CellText(gOurFrame->TopRow(), c);
    if (ours[static_cast<std::size_t>(c)] != qt)
      std::fprintf(stderr, "column %s shows \"%s\" on our side and \"%s\" on Qt's\n", fr::kTitles[c],
                   ours[static_cast<std::size_t>(c)].c_str(), qt.c_str());
  }
}

void UseSize(int Rows, fr::TTexts Texts = fr::TTexts::Repeating) {
  if (gSize == Rows && gTexts == Texts) return;
  FreeTables();
  gOurData = std::make_unique<TOurData>(Rows, Texts);
  gQt = std::make_unique<qp::TQtTableFrame>(Rows, Texts);
  gSize = Rows;
  gTexts = Texts;
}

TOurFrame& Ours(int Rows, fr::TTexts Texts = fr::TTexts::Repeating) {
  UseSize(Rows, Texts);
  if (!gOurFrame) {
    gOurFrame = std::make_unique<TOurFrame>(gOurData.get());
    if (gQt->Shown()) CheckSameTexts();
  }
  return *gOurFrame;
}

qp::TQtTableFrame& Qt(int Rows, fr::TTexts Texts = fr::TTexts::Repeating) {
  UseSize(Rows, Texts);
  if (!gQt->Shown()) {
    gQt->Show();
    if (gOurFrame) CheckSameTexts();
  }
  return *gQt;
}

// --- The operations, the same loop for both sides --------------------------------------

// What each side painted, so a run shows that both did like work: our grid's cells drawn,
// and the area of Qt's viewport repainted, per operation.
double WorkOf(const TOurFrame& Side) { return static_cast<double>(Side.Grid->CellsDrawn); }
const char* WorkName(const TOurFrame&) { return "cells"; }
double WorkOf(const qp::TQtTableFrame& Side) { return static_cast<double>(Side.PaintedArea()); }
const char* WorkName(const qp::TQtTableFrame&) { return "viewport_px"; }

template <class TSide>
void ReportWork(benchmark::State& state, const TSide& Side, double Work) {
  state.counters[WorkName(Side)] = Work / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

template <class TSide>
void FullPaintTop(benchmark::State& state, TSide& Side) {
  Side.GoTop(0);
  const double before = WorkOf(Side);
  for (auto _ : state) Side.FullPaint();
  ReportWork(state, Side, WorkOf(Side) - before);
}

template <class TSide>
void FullPaintLast(benchmark::State& state, TSide& Side) {
  Side.GoLastPage();
  const double before = WorkOf(Side);
  for (auto _ : state) Side.FullPaint();
  ReportWork(state, Side, WorkOf(Side) - before);
}

template <class TSide>
void PageDown(benchmark::State& state, TSide& Side, int Rows) {
  const int page = Side.PageRows();
  Side.GoTop(page - 1);
  double work = 0;
  for (auto _ : state) {
    // A step from the cursor's row must land a full page further on.
    if (Side.CurrentRow() + page > Rows - 1) {
      state.PauseTiming();
      Side.GoTop(page - 1);
      state.ResumeTiming();
    }
    const double before = WorkOf(Side);
    Side.Press(qp::TKey::PageDown);
    work += WorkOf(Side) - before;
  }
  ReportWork(state, Side, work);
}

template <class TSide>
void KeyDown(benchmark::State& state, TSide& Side) {
  const int page = Side.PageRows();
  Side.GoTop(0);
  double work = 0;
  for (auto _ : state) {
    if (Side.CurrentRow() - Side.TopRow() >= page - 1) {
      state.PauseTiming();
      Side.GoTop(0);
      state.ResumeTiming();
    }
    const double before = WorkOf(Side);
    Side.Press(qp::TKey::Down);
    work += WorkOf(Side) - before;
  }
  ReportWork(state, Side, work);
}

void OursFullPaintTop(benchmark::State& state, int Rows) { FullPaintTop(state, Ours(Rows)); }
// Every text shaped afresh: the engine's shaped texts dropped before each paint, its
// fonts and their metrics kept, as Qt keeps its font engines.
void OursFullPaintTopCold(benchmark::State& state, int Rows) {
  TOurFrame& ours = Ours(Rows);
  ours.GoTop(0);
  const double before = WorkOf(ours);
  for (auto _ : state) {
    gfx::ClearTextEngineShapes();
    ours.FullPaint();
  }
  ReportWork(state, ours, WorkOf(ours) - before);
}
void OursFullPaintLast(benchmark::State& state, int Rows) { FullPaintLast(state, Ours(Rows)); }
void OursPageDown(benchmark::State& state, int Rows) { PageDown(state, Ours(Rows), Rows); }
void OursKeyDown(benchmark::State& state, int Rows) { KeyDown(state, Ours(Rows)); }
void OursPageDownDistinct(benchmark::State& state, int Rows) {
  PageDown(state, Ours(Rows, fr::TTexts::Distinct), Rows);
}
void OursPageDownVaried(benchmark::State& state, int Rows) { PageDown(state, Ours(Rows, fr::TTexts::Varied), Rows); }

// The frame without text: the fixed engine draws each glyph as a plain box.
void OursFixedTextFullPaintTop(benchmark::State& state, int Rows) {
  TOurFrame& ours = Ours(Rows);
  gfx::TTextEngineSaver fixed(gfx::FixedTextEngine());
  FullPaintTop(state, ours);
}

void OursFirstShow(benchmark::State& state, int Rows) {
  UseSize(Rows);
  gOurFrame.reset();
  for (auto _ : state) {
    auto frame = std::make_unique<TOurFrame>(gOurData.get());
    state.PauseTiming();
    frame.reset();
    gHeadless->ClearInvalidations();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}

void QtFullPaintTop(benchmark::State& state, int Rows) { FullPaintTop(state, Qt(Rows)); }
void QtFullPaintLast(benchmark::State& state, int Rows) { FullPaintLast(state, Qt(Rows)); }
void QtPageDown(benchmark::State& state, int Rows) { PageDown(state, Qt(Rows), Rows); }
void QtKeyDown(benchmark::State& state, int Rows) { KeyDown(state, Qt(Rows)); }
void QtPageDownDistinct(benchmark::State& state, int Rows) { PageDown(state, Qt(Rows, fr::TTexts::Distinct), Rows); }
void QtPageDownVaried(benchmark::State& state, int Rows) { PageDown(state, Qt(Rows, fr::TTexts::Varied), Rows); }

void QtFirstShow(benchmark::State& state, int Rows) {
  UseSize(Rows);
  gQt->Hide();
  for (auto _ : state) {
    gQt->Show();
    state.PauseTiming();
    gQt->Hide();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}

struct TOperation {
  const char* Name;
  const char* Title;
  void (*Ours)(benchmark::State&, int);
  void (*Qt)(benchmark::State&, int);
};

const TOperation kOperations[] = {
    {"full_paint_top", "full paint top", OursFullPaintTop, QtFullPaintTop},
    {"full_paint_top_cold", "full paint top, cold text", OursFullPaintTopCold, QtFullPaintTop},
    {"full_paint_last", "full paint last page", OursFullPaintLast, QtFullPaintLast},
    {"page_down", "page down + paint", OursPageDown, QtPageDown},
    {"key_down", "key down + paint", OursKeyDown, QtKeyDown},
    {"first_show", "first show", OursFirstShow, QtFirstShow},
};
// Over the tables of distinct and of varied texts, after the others of its size so that
// each table is filled once.
const TOperation kDistinctOperations[] = {
    {"page_down_distinct", "page down + paint, distinct texts", OursPageDownDistinct, QtPageDownDistinct},
    {"page_down_varied", "page down + paint, varied texts", OursPageDownVaried, QtPageDownVaried},
};

std::string CaseName(const TOperation& Op, int Rows, const char* Side) {
  return std::string("frame/") + Op.Name + "/rows" + std::to_string(Rows) + "/" + Side;
}

void RegisterPair(const TOperation& Op, int Rows) {
  benchmark::RegisterBenchmark(CaseName(Op, Rows, "ours_pango").c_str(), Op.Ours, Rows)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(CaseName(Op, Rows, "qt").c_str(), Op.Qt, Rows)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

void RegisterAll() {
  for (int rows : kSizes) {
    for (const TOperation& op : kOperations) RegisterPair(op, rows);
    benchmark::RegisterBenchmark(CaseName(kOperations[0], rows, "ours_fixed_text").c_str(), OursFixedTextFullPaintTop,
                                 rows)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const TOperation& op : kDistinctOperations) RegisterPair(op, rows);
  }
}

double Ms(const bench::TSummaryReporter& Reporter, const std::string& Name) {
  const double rate = Reporter.Rate(Name);
  return rate > 0 ? 1000 / rate : 0;
}

double CpuMs(const bench::TSummaryReporter& Reporter, const std::string& Name) {
  return 1000 * Reporter.CpuSeconds(Name);
}

// A pair's row by the wall clock and one by the painting thread's CPU time.
void PrintPair(const bench::TSummaryReporter& Reporter, const std::string& Title, const std::string& Ours,
               const std::string& Qt) {
  bench::TSummaryReporter::PrintRow("frame ms: " + Title, Ms(Reporter, Ours), Ms(Reporter, Qt), true);
  bench::TSummaryReporter::PrintRow("frame cpu ms: " + Title, CpuMs(Reporter, Ours), CpuMs(Reporter, Qt), true);
}

void Summary(const bench::TSummaryReporter& Reporter) {
  std::printf("\n%-56s %12s %12s %8s   (ms per operation; ratio = Qt / ours, above 1 ours is faster)\n", "pair", "ours",
              "Qt", "ratio");
  auto print = [&](const TOperation& Op) {
    for (int rows : kSizes)
      PrintPair(Reporter, std::string(Op.Title) + ", " + std::to_string(rows) + " rows",
                CaseName(Op, rows, "ours_pango"), CaseName(Op, rows, "qt"));
  };
  for (const TOperation& op : kOperations) print(op);
  for (const TOperation& op : kDistinctOperations) print(op);
  for (int rows : kSizes)
    PrintPair(Reporter, "full paint top, fixed text, " + std::to_string(rows) + " rows",
              CaseName(kOperations[0], rows, "ours_fixed_text"), CaseName(kOperations[0], rows, "qt"));
}

}  // namespace

int main(int argc, char** argv) {
  qp::StartQt(argv[0]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, win::WinUnit, ui::UiUnit});
  vd::InitializeGridUnits();
  // Qt holds fontconfig's objects until it goes, after our units.
  gfx::ShareFontCachesWithToolkit();
  RegisterAll();
  {
    win::headless::THeadless headless;
    gHeadless = &headless;
    // The headless system draws text with the fixed engine; the user sees real glyphs.
    gfx::TTextEngineSaver pango(gfx::PangoTextEngine());
    bench::TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Summary(reporter);
    FreeTables();
    gHeadless = nullptr;
  }
  benchmark::Shutdown();
  rtl::Units::Finalize();
  qp::StopQt();
  return 0;
}
