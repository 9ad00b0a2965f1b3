// The lookup grid in the drop-down box of an axis grid's lookup cell, over a list of a
// million records: the frame table (bench/axis/frame_rows.h, ten columns computed from the
// row number) in an in-memory dataset, shown whole in a box of 20 rows as wide as the
// screen, its search field first. The cell's key names record 10 or record 900 000 of the
// list. Five operations, each at both places:
//
//   open    the cell's editor drops the box down (the bar's own box, opened the way the
//           editor opens it: bound to the list, the key located, placed, shown and
//           painted); it is closed again outside the timing. One Locate of the key,
//           beside the list's own Locate of the same key;
//   page    Page Down and Page Up in turn, typed in the cell's editor, which hands them to
//           the open box: the key moves a page, the list scrolls, the box repaints;
//   row     Down and Up in turn, the same way: the key moves a row within the page;
//   paint   the box's grid invalidated and repainted through the window system, beside
//           Qt's QTableView repainting as many rows of the same ten columns over a computed
//           model (bench/peers/qt_table_view_peer.h), offscreen, on the page the box shows;
//   search  a character typed into the box's incremental search (the grid's search entry;
//           the search text before it is "JS-999", the codes "JS-9991" and "JS-9999" are
//           first found at records 8 991 and 8 999, and the character alternates
//           between them so that the key changes each time): the Locate, the key following
//           and the grid's own repaint that selecting the key makes; beside the list's own
//           case-insensitive partial-key Locate of the same text. Between characters,
//           outside the timing, the search text is put back and the list moved back to the
//           place by its own move (which costs the same anywhere), the key staying on the
//           last hit.
//
// The list counts the Locates it runs and the records it reads: "locates" and "reads" give
// them per operation, so a cost that grows with the list shows as reads, not only as time.
// "landed" is the share of steps that ended where they aimed (the box open on the cell's
// key, the key a page or a row away and back, the search on its hit): 1 when the step did
// what a user's does.
//
// The closing table gives microseconds per operation at both places, their ratio (about 1
// when the cost does not depend on the place), and ours / peer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "bench/axis/frame_rows.h"
#include "bench/axis/frame_table.h"
#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/dbgrid/grid_paint_texts.h"
#include "bench/grids_bench_main.h"
#include "bench/peers/qt_table_view_peer.h"
#include "bench/summary.h"
#include "grids/addons/dblookup_grid.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/axis/popup_data_grid_box_intf.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/variant.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/keys.h"
#include "tests/grids/axis/axis_grid_double.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;

constexpr int kRecords = 1000000;
constexpr int kPlaces[] = {10, 900000};
constexpr int kBoxRows = 20;
// The box's columns, its search field first: the frame table's ten.
const char16_t* const kListFields = u"Code;Id;City;Visit;Weight;Paid;Patient;Doctor;Note;Amount";
const char16_t* const kSearchField = u"Code";
// The search text before the typed character, and the two characters with their hits.
const char16_t* const kSearchText = u"JS-999";
constexpr char32_t kTyped[] = {U'1', U'9'};
constexpr int kTypedHits[] = {8991, 8999};

// The list, counting what it does for the grid: its Locates and every record it reads.
class TCountingDataSet : public db::TMemoryDataSet {
 public:
  using db::TMemoryDataSet::TMemoryDataSet;
  bool Locate(const rtl::String& KeyFields, const rtl::Variant& KeyValues, db::TLocateOptions Options) override {
    ++Locates;
    return db::TMemoryDataSet::Locate(KeyFields, KeyValues, Options);
  }
  long Locates = 0;
  long Reads = 0;

 protected:
  db::TGetResult GetRecord(db::TRecordBuffer& Buffer, db::TGetMode GetMode) override {
    ++Reads;
    return db::TMemoryDataSet::GetRecord(Buffer, GetMode);
  }
};

// As the data grid does: a column per bar, and a modification asks the cell.
class TBoxEditGridVd : public vd_test::TPaintingAxisGridVd {
 public:
  using vd_test::TPaintingAxisGridVd::TPaintingAxisGridVd;
  void InternalLayout() override {
    vd::TCustomDBAxisGridVd::InternalLayout();
    SetColCount(FixedColCount() + std::max<rtl::Integer>(1, AxisBars()->Count()));
  }
  bool CanEditModify() override { return CanModifyCellData(); }
};

rtl::Variant KeyOf(int Record) { return rtl::Variant(static_cast<int>(fr::Id(Record))); }

// The list of a million records, and a grid on a shown form over two visits whose lookup
// cell names list record 10 and list record 900 000.
struct TBoxWorld {
  rtl::Owned<TCountingDataSet> List{rtl::Create<TCountingDataSet>(nullptr)};
  rtl::Owned<db::TMemoryDataSet> Visits{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TBoxEditGridVd* Grid = nullptr;
  vd::TAxisBarVd* Bar = nullptr;
  int Place = -1;

  TBoxWorld() {
    fr::FillFrameTable(List.get(), kRecords);
    List->Open();
    Visits->FieldDefs()->Add(u"n", db::ftInteger);
    Visits->FieldDefs()->Add(u"item", db::ftInteger);
    for (int i = 0; i < static_cast<int>(std::size(kPlaces)); ++i) Visits->AddRecordData({i + 1, KeyOf(kPlaces[i])});
    Source->SetDataSet(Visits.get());
    Visits->Open();

    Form->SetBounds(0, 0, 500, 300);
    Grid = rtl::Create<TBoxEditGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetDataSource(Source.get());
    vd::SetGridOptionsVd(Grid, vd::GetGridOptionsVd(Grid) + vd::TGridOptionsVd{vd::goEditingVd, vd::goAlwaysShowEditorVd});
    Form->Show();
    Pump();
    Grid->AxisBars()->Clear();
    Grid->AxisBars()->Add()->SetFieldName(u"n");
    Bar = Grid->AxisBars()->Add();
    Bar->SetFieldName(u"item");
    vd::TDBLookupDataVd* params = Bar->LookupParams();
    params->SetKeyFieldNames(u"item");
    params->SetLookupKeyFieldNames(u"Id");
    params->SetLookupDisplayFieldName(kSearchField);
    params->SetLookupDataSet(List.get());
    Bar->SetLookupDisplayFields(kListFields);
    Bar->SetDropDownRows(kBoxRows);
    Bar->SetDropDownWidth(fr::kWidth);
    Pump();
  }
  ~TBoxWorld() {
    if (Editor() != nullptr) Editor()->CloseUp(false);
    Form.reset();
    Source.reset();
  }

  static void Pump() {
    gGridBenchHeadless->Pump();
    gGridBenchHeadless->ClearInvalidations();
  }

  [[nodiscard]] vd::TDBAxisGridInplaceEdit* Editor() const { return Grid->AxisInplaceEditor(); }
  [[nodiscard]] vd::TCustomPopupDataGridBoxVd* Box() const { return Bar->DataListBox(); }
  [[nodiscard]] vd::TDBLookupGridVd* Inner() const {
    return dynamic_cast<vd::TDBLookupGridVd*>(Box() != nullptr ? Box()->InnerDataGrid() : nullptr);
  }
  [[nodiscard]] bool IsOpen() const {
    return Editor() != nullptr && Editor()->ListVisible() && Editor()->DroppedDown() && Box() != nullptr &&
           Box()->Visible();
  }
  [[nodiscard]] int KeyRecord() const {
    const rtl::Variant key = Box()->KeyValue();
    return rtl::VarIsNull(key) ? -1 : key.AsInteger() - static_cast<int>(fr::Id(0));
  }

  // The editor on the lookup cell of the visit whose key names list record Record, focused.
  void EditAt(int Record) {
    if (Place == Record && Editor() != nullptr && Editor()->Visible()) return;
    Close();
    // What the list's moves wrote into the cell's editor goes: each case opens on the
    // visit's own key.
    Visits->Cancel();
    const auto* at = std::find(std::begin(kPlaces), std::end(kPlaces), Record);
    Visits->SetRecNo(static_cast<int>(at - std::begin(kPlaces)) + 1);
    Grid->SetSelectedIndex(Bar->Index());
    Grid->ShowEditor();
    Grid->InvalidateEditor();
    Pump();
    if (Editor() == nullptr) bd::Abort("the lookup cell shows no editor");
    Editor()->SetFocus();
    Pump();
    Place = Record;
  }
  void DropDown() {
    Editor()->DropDown();
    Pump();
  }
  void Close() {
    if (Editor() != nullptr && Editor()->ListVisible()) Editor()->CloseUp(false);
    Pump();
  }
  // The box open on the cell's key, Record.
  void OpenAt(int Record) {
    EditAt(Record);
    // A case before this one (or this one's earlier runs) may have moved the key.
    if (IsOpen() && KeyRecord() != Record) Close();
    if (!IsOpen()) DropDown();
    if (!IsOpen()) bd::Abort("the lookup cell's box did not open (is the lookup grids' unit started?)");
    if (KeyRecord() != Record || Inner() == nullptr)
      bd::Abort("the box opened on record " + std::to_string(KeyRecord()) + ", not " + std::to_string(Record));
  }
  // The box closed, and nothing listening to the list.
  void ClosedAt(int Record) {
    EditAt(Record);
    Close();
  }

  // The record at the top of the box's page and the key's row in it.
  [[nodiscard]] int TopRecord() const { return List->RecNo() - 1 - Inner()->ListLink()->ActiveRecord(); }
};

std::unique_ptr<TBoxWorld> gWorld;

TBoxWorld& World() {
  if (!gWorld) gWorld = std::make_unique<TBoxWorld>();
  return *gWorld;
}

// Qt's view of the same ten columns over a million computed rows, as many rows shown as
// the box shows, of its row pitch; made once the box has shown.
std::unique_ptr<bench::qt_peer::TQtTableFrame> gQt;

bench::qt_peer::TQtTableFrame& Qt(int Rows, int Pitch) {
  if (!gQt) {
    gQt = std::make_unique<bench::qt_peer::TQtTableFrame>(kRecords);
    gQt->SetShape(Rows, Pitch);
    gQt->Show();
    if (gQt->PageRows() != Rows) bd::Abort("Qt's view shows " + std::to_string(gQt->PageRows()) + " rows");
  }
  return *gQt;
}

void FreeTables() {
  gQt.reset();
  gWorld.reset();
}

// --- What each case counted -------------------------------------------------------------

std::string CaseName(const char* Operation, int Place, const char* Side) {
  return std::string("lookup_box/") + Operation + "/at" + std::to_string(Place) + "/" + Side;
}

// The list's work during the timed part of each step, and the steps that landed.
struct TTally {
  TCountingDataSet& List;
  double Locates = 0;
  double Reads = 0;
  double Landed = 0;
  long FLocates = 0;
  long FReads = 0;

  void Start() {
    FLocates = List.Locates;
    FReads = List.Reads;
  }
  void Stop() {
    Locates += static_cast<double>(List.Locates - FLocates);
    Reads += static_cast<double>(List.Reads - FReads);
  }
  void Finish(benchmark::State& state) const {
    const auto steps = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["locates"] = Locates / steps;
    state.counters["reads"] = Reads / steps;
    state.counters["landed"] = Landed / steps;
    state.SetItemsProcessed(state.iterations());
  }
};

// --- Our side ---------------------------------------------------------------------------

void OursOpen(benchmark::State& state, int Place) {
  TBoxWorld& w = World();
  w.OpenAt(Place);
  w.Close();
  TTally tally{*w.List};
  for (auto _ : state) {
    tally.Start();
    w.DropDown();
    state.PauseTiming();
    tally.Stop();
    if (w.IsOpen() && w.KeyRecord() == Place) tally.Landed += 1;
    w.Close();
    state.ResumeTiming();
  }
  tally.Finish(state);
}

// Key strokes through the cell's editor, Forward and Back in turn; each must move the key
// by Distance records and back.
void OursKeys(benchmark::State& state, int Place, win::WORD Forward, win::WORD Back, int Distance) {
  TBoxWorld& w = World();
  w.OpenAt(Place);
  win::headless::THeadless& headless = *gGridBenchHeadless;
  TTally tally{*w.List};
  bool forward = true;
  for (auto _ : state) {
    tally.Start();
    headless.Press(forward ? Forward : Back);
    state.PauseTiming();
    tally.Stop();
    headless.ClearInvalidations();
    if (w.KeyRecord() == (forward ? Place + Distance : Place)) tally.Landed += 1;
    if (!w.IsOpen()) {
      state.SkipWithError("the key closed the box");
      break;
    }
    forward = !forward;
    state.ResumeTiming();
  }
  // Back where it started, for the next case.
  if (!forward) headless.Press(Back);
  tally.Finish(state);
}

void OursPage(benchmark::State& state, int Place) {
  OursKeys(state, Place, win::VK_NEXT, win::VK_PRIOR, kBoxRows);
}

void OursRow(benchmark::State& state, int Place) { OursKeys(state, Place, win::VK_DOWN, win::VK_UP, 1); }

// What one paint of the box's page drew, by case.
std::map<std::string, bd::TTextsDrawn> gTextsDrawn;
// Where the box's page stood, for Qt's view to show the same.
std::map<int, std::pair<int, int>> gPages;

void OursPaint(benchmark::State& state, int Place) {
  TBoxWorld& w = World();
  w.OpenAt(Place);
  vd::TDBLookupGridVd* inner = w.Inner();
  const int rows = inner->ListLink()->RecordCount();
  gTextsDrawn[CaseName("paint", Place, "ours")] = bd::TextsDrawn(inner, rows);
  gPages[Place] = {w.TopRecord(), inner->ListLink()->ActiveRecord()};
  TTally tally{*w.List};
  for (auto _ : state) {
    tally.Start();
    inner->Invalidate();
    inner->Update();
    TBoxWorld::Pump();
    tally.Stop();
  }
  tally.Landed = static_cast<double>(state.iterations()) * (w.KeyRecord() == Place ? 1 : 0);
  state.counters["rows"] = rows;
  state.counters["columns"] = inner->Columns()->Count();
  tally.Finish(state);
}

void OursSearch(benchmark::State& state, int Place) {
  TBoxWorld& w = World();
  w.OpenAt(Place);
  vd::TDBLookupGridVd* inner = w.Inner();
  // A first character outside the timing stamps the search's time, so that every timed one
  // follows it within the search's pause.
  inner->SetSearchText(kSearchText);
  inner->ProcessSearchKey(kTyped[0]);
  TTally tally{*w.List};
  std::size_t typed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    inner->SetSearchText(kSearchText);
    w.List->SetRecNo(Place + 1);
    TBoxWorld::Pump();
    const std::size_t which = typed++ % std::size(kTyped);
    state.ResumeTiming();
    tally.Start();
    inner->ProcessSearchKey(kTyped[which]);
    tally.Stop();
    state.PauseTiming();
    if (w.KeyRecord() == kTypedHits[which]) tally.Landed += 1;
    TBoxWorld::Pump();
    state.ResumeTiming();
  }
  tally.Finish(state);
}

// --- The peers --------------------------------------------------------------------------

// The list's own Locate of the key the box opens on, with the box closed.
void ListLocateKey(benchmark::State& state, int Place) {
  TBoxWorld& w = World();
  w.ClosedAt(Place);
  const rtl::Variant key = KeyOf(Place);
  TTally tally{*w.List};
  for (auto _ : state) {
    tally.Start();
    if (w.List->Locate(u"Id", key, {})) tally.Landed += 1;
    tally.Stop();
  }
  tally.Finish(state);
}

// The list's own Locate of the texts the search looks for, in the same turn.
void ListLocateText(benchmark::State& state, int Place) {
  TBoxWorld& w = World();
  w.ClosedAt(Place);
  TTally tally{*w.List};
  std::size_t typed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t which = typed++ % std::size(kTyped);
    const rtl::Variant text(rtl::String(kSearchText) + static_cast<char16_t>(kTyped[which]));
    w.List->SetRecNo(Place + 1);
    state.ResumeTiming();
    tally.Start();
    const bool found = w.List->Locate(kSearchField, text, db::TLocateOptions{db::loCaseInsensitive, db::loPartialKey});
    tally.Stop();
    if (found && w.List->RecNo() == kTypedHits[which] + 1) tally.Landed += 1;
  }
  tally.Finish(state);
}

// Qt's view over the same page, repainted whole.
void QtPaint(benchmark::State& state, int Place) {
  TBoxWorld& w = World();
  w.OpenAt(Place);
  const int rows = w.Inner()->ListLink()->RecordCount();
  const int pitch = w.Inner()->RowHeights(w.Inner()->TopDataOffset());
  const auto [top, row] = gPages.count(Place) != 0 ? gPages[Place] : std::pair{w.TopRecord(), 0};
  bench::qt_peer::TQtTableFrame& qt = Qt(rows, pitch);
  qt.Place(top, row);
  const long areaBefore = qt.PaintedArea();
  for (auto _ : state) qt.FullPaint();
  state.counters["viewport_px"] =
      static_cast<double>(qt.PaintedArea() - areaBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  if (qt.TopRow() != top) state.SkipWithError("Qt's view left its page");
}

// --- Registration and the closing table -----------------------------------------------

using TCase = void (*)(benchmark::State&, int);
struct TOperation {
  const char* Name;
  const char* What;
  TCase Ours;
  TCase Peer;  // nil where the operation has none
  const char* PeerName;
  // The same cost at both places; else the cost follows the peer's, which grows with the
  // place, and is compared with it where that dominates.
  bool SameAtBoth;
};
const TOperation kOperations[] = {
    {"open", "open (one Locate of the key)", OursOpen, ListLocateKey, "list Locate of the key", false},
    {"page", "Page Down / Page Up", OursPage, nullptr, nullptr, true},
    {"row", "Down / Up", OursRow, nullptr, nullptr, true},
    {"paint", "repaint of the rows", OursPaint, QtPaint, "Qt QTableView", true},
    {"search", "typed search character", OursSearch, ListLocateText, "list Locate of the text", true},
};

void RegisterAll() {
  // Ours first, then the peers: the box is open while ours run and closed for the list's
  // own Locate; Qt's view takes the box's shape.
  for (const bool peers : {false, true}) {
    for (const TOperation& operation : kOperations) {
      const TCase run = peers ? operation.Peer : operation.Ours;
      if (run == nullptr) continue;
      for (int place : kPlaces) {
        benchmark::RegisterBenchmark(CaseName(operation.Name, place, peers ? "peer" : "ours").c_str(), run, place)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
      }
    }
  }
}

void Summary(const bench::TSummaryReporter& Reporter) {
  const int first = kPlaces[0];
  const int last = kPlaces[std::size(kPlaces) - 1];
  std::printf("\n%-32s %10s %10s %9s %10s %10s %9s   %s\n", "lookup box, 1 000 000 records", "at 10", "at 900000",
              "900k/10", "peer 10", "peer 900k", "ours/peer", "(us per operation)");
  for (const TOperation& operation : kOperations) {
    const double ours10 = bd::Us(Reporter, CaseName(operation.Name, first, "ours"));
    const double oursFar = bd::Us(Reporter, CaseName(operation.Name, last, "ours"));
    const double peer10 = bd::Us(Reporter, CaseName(operation.Name, first, "peer"));
    const double peerFar = bd::Us(Reporter, CaseName(operation.Name, last, "peer"));
    if (ours10 <= 0 && oursFar <= 0) continue;
    std::printf("%-32s %10.1f %10.1f %9s %10.1f %10.1f %9s   %s\n", operation.What, ours10, oursFar,
                bd::Ratio(oursFar, ours10).c_str(), peer10, peerFar, bd::Ratio(oursFar, peerFar).c_str(),
                operation.PeerName != nullptr ? operation.PeerName : "");
  }
  std::printf("(900k/10: bound 1 for page, row, paint and search; ours/peer at 900 000: the open bound 1 by its "
              "Locate, the search by its Locate and the repaint it makes, the repaint against Qt)\n");
  for (const auto& [name, texts] : gTextsDrawn)
    std::printf("%s: the paint drew %d texts, %d of them the page's %d cell texts\n", name.c_str(), texts.Texts,
                texts.Found, texts.Wanted);
  bench::TSummaryReporter::Heading("operations per second");
  for (const TOperation& operation : kOperations) {
    const std::string what = std::string("lookup box ") + operation.Name;
    if (operation.SameAtBoth)
      Reporter.Row(what + ", record 900 000 vs record 10", CaseName(operation.Name, last, "ours"),
                   CaseName(operation.Name, first, "ours"));
    if (operation.Peer == nullptr) continue;
    for (int place : kPlaces) {
      if (!operation.SameAtBoth && place != last) continue;
      Reporter.Row(what + " at " + std::to_string(place) + " vs " + operation.PeerName,
                   CaseName(operation.Name, place, "ours"), CaseName(operation.Name, place, "peer"));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return bd::RunGridBenchmarksBesideQt(argc, argv, Summary, FreeTables);
}
