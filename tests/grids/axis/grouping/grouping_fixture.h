#pragma once
// Grouping's test doubles: an in-memory table over a memory dataset, whose record reads
// move the dataset and move it back, and a grid host that answers from a test grid's bars
// and writes what it is asked into a log. The benchmarks use them too: no test framework.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/grouping/grid_grouping.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"

namespace vd_test {

// Over the dataset's records in their order. The view is the records themselves until a
// test gives them tree levels (TreeView with Levels) or a filter object hides some; then the
// view holds the visible records only, and view numbers count them.
class TMemTableDouble : public vd::IMemTableVd {
 public:
  explicit TMemTableDouble(db::TDataSet* DataSet) : FDataSet(DataSet) {}
  // Owned on its own by some tests and a base of a dataset in others.
  virtual ~TMemTableDouble() = default;
  rtl::HRESULT QueryInterface(const rtl::TGUID&, void**) override { return rtl::E_NOINTERFACE; }
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }

  rtl::Integer GetViewRecordCount() override {
    return Mapped() ? static_cast<rtl::Integer>(FView.size()) : FDataSet->RecordCount();
  }
  // The memory dataset does not number a record being inserted; the test says where it goes.
  rtl::Integer GetCurrentViewRecNo() override {
    if (FDataSet->State() == db::dsInsert) return InsertingViewRecNo;
    return ViewOfRecord(FDataSet->RecNo() - 1);
  }
  // A table reads its records without moving the dataset for its links; the double moves it
  // and back, and keeps the links from hearing of either move.
  void BeginRecordReading(rtl::Integer ViewRecNo) override {
    ++Reads;
    // A real table takes time to read a record: a test of what happens after so much time
    // sets the step, and the virtual clock moves by it with every record read.
    if (ReadStepMs > 0)
      if (auto* clock = dynamic_cast<rtl::VirtualClock*>(&rtl::CurrentClock())) clock->Advance(ReadStepMs);
    FSaved.push_back(FDataSet->GetBookmark());
    ++FSilent;
    rtl::ScopeExit loud([this] { --FSilent; });
    if (FDataSet->State() == db::dsBrowse) FDataSet->SetRecNo(RecordOfView(ViewRecNo) + 1);
  }
  void EndRecordReading() override {
    db::TBookmark saved = FSaved.back();
    FSaved.pop_back();
    ++FSilent;
    rtl::ScopeExit loud([this] { --FSilent; });
    if (FDataSet->State() == db::dsBrowse && !saved.empty()) FDataSet->GotoBookmark(saved);
  }
  // A table reads a few fields of a record straight from its store. The double does so from
  // the memory dataset's stored records while it browses unfiltered, where view numbers map
  // to stored positions; elsewhere its readers read the record. Counted among Reads, and
  // apart in FieldReads.
  bool ReadViewRecordValues(rtl::Integer ViewRecNo, const std::vector<db::TField*>& Fields,
                            std::vector<rtl::Variant>& Values) override {
    db::TMemoryDataSet* data = MemoryDataSet();
    if (data == nullptr || data->State() != db::dsBrowse || data->Filtered() || ReadStepMs > 0) return false;
    for (db::TField* field : Fields)
      if (field == nullptr || field->DataSet() != FDataSet || field->FieldKind() != db::fkData) return false;
    const int r = RecordOfView(ViewRecNo);
    if (r < 0 || r >= data->StoredRecordCount()) return false;
    ++Reads;
    ++FieldReads;
    data->ReadStoredValues(r, Fields, Values);
    return true;
  }
  // Whether the dataset's events are the double's own moves, which links must not hear.
  [[nodiscard]] bool Silent() const { return FSilent > 0; }
  bool IsBookmarkInVisibleView(const db::TBookmark& Bookmark) override {
    return !Mapped() || GetViewRecNoOfBookmark(Bookmark) >= 0;
  }
  rtl::String GetLikeWildcardForSeveralCharacters() override { return u"%"; }
  void BeginDataGroupingStructChange() override { Log.push_back("struct begin"); }
  void EndDataGroupingStructChange(bool Changed) override {
    Log.push_back(std::string("struct end ") + (Changed ? "1" : "0"));
  }
  rtl::Integer FetchRecords(rtl::Integer Count) override {
    ++Fetches;
    Log.push_back("fetch " + std::to_string(Count));
    if (OnFetch) OnFetch(Count);
    return 0;
  }
  void GetAggregatedValuesForRange(const db::TBookmark&, const db::TBookmark&, const rtl::String& FieldName,
                                   rtl::Integer Kind, rtl::Variant (&Result)[5]) override {
    Log.push_back("aggregate " + rtl::StringToUtf8(FieldName) + " " + std::to_string(Kind));
    for (int i = 0; i < 5; ++i)
      if (i < static_cast<int>(AggregateAnswer.size())) Result[i] = AggregateAnswer[static_cast<size_t>(i)];
  }

  // Counts its answers, so a walk over a selection shows how many bookmarks it mapped.
  rtl::Integer GetViewRecNoOfBookmark(const db::TBookmark& Bookmark) override {
    ++BookmarkLookups;
    if (Bookmark.empty() || !FDataSet->BookmarkValid(Bookmark)) return -1;
    db::TBookmark saved = FDataSet->GetBookmark();
    ++FSilent;
    rtl::ScopeExit loud([this] { --FSilent; });
    FDataSet->GotoBookmark(Bookmark);
    const rtl::Integer result = ViewOfRecord(FDataSet->RecNo() - 1);
    if (!saved.empty()) FDataSet->GotoBookmark(saved);
    return result;
  }

  // The memory dataset's records frozen, and the view's records copied when it maps them.
  // Under the dataset's own filter the view is the records it accepts, which the double
  // does not copy: no frozen view then.
  std::unique_ptr<vd::TMemTableFrozenViewVd> FreezeView() override {
    auto* memory = dynamic_cast<db::TMemoryDataSet*>(FDataSet);
    if (!Freezes || memory == nullptr || !memory->Active() || memory->Filtered()) return nullptr;
    return std::make_unique<TFrozenView>(memory->FreezeRecords(), Mapped() ? FView : std::vector<int>{}, Mapped(),
                                         FViewStamp);
  }

  void RegisterEventReceiver(vd::IMTEventReceiverVd* Receiver) override {
    Log.push_back("register");
    this->Receiver = Receiver;
  }
  void UnregisterEventReceiver(vd::IMTEventReceiverVd* Receiver) override {
    Log.push_back("unregister");
    if (this->Receiver == Receiver) this->Receiver = nullptr;
  }
  // Tells the registered receiver, as a table does after changing its records.
  void Notify(rtl::Integer RecNum, rtl::Integer EventType, rtl::Integer OtherRecNum = 0) {
    if (Receiver != nullptr) Receiver->HandleMemTableEvent(RecNum, EventType, OtherRecNum);
  }

  // --- Tree view: Levels holds one level per record (1 at the roots), Expanded whether a
  // record's children show. SetTree fills both and rebuilds the view.
  void SetTree(std::vector<int> RecordLevels, bool AllExpanded = true) {
    Levels = std::move(RecordLevels);
    Expanded.assign(Levels.size(), AllExpanded);
    TreeView = true;
    RebuildView();
  }
  bool IsTreeViewActive() override { return TreeView; }
  bool GetTreeNodeExpanded() override {
    const int r = CurrentRecord();
    return InTree(r) && Expanded[static_cast<size_t>(r)];
  }
  bool GetTreeNodeHasChildren() override {
    const int r = CurrentRecord();
    return InTree(r) && InTree(r + 1) && LevelOf(r + 1) > LevelOf(r);
  }
  rtl::Integer GetTreeNodeLevel() override {
    const int r = CurrentRecord();
    return InTree(r) ? LevelOf(r) : 0;
  }
  bool TreeNodeHasNextSibling(rtl::Integer Level) override {
    const int a = AncestorAt(CurrentRecord(), Level);
    if (a < 0) return false;
    for (int i = a + 1; InTree(i); ++i)
      if (LevelOf(i) <= Level) return LevelOf(i) == Level;
    return false;
  }
  bool TreeNodeHasPrevSibling(rtl::Integer Level) override {
    const int a = AncestorAt(CurrentRecord(), Level);
    for (int i = a - 1; i >= 0; --i)
      if (LevelOf(i) <= Level) return LevelOf(i) == Level;
    return false;
  }
  rtl::Integer GetTreeLinesStartLevel() override {
    const rtl::Integer next = ViewOfRecord(CurrentRecord()) + 1;
    if (next <= 0 || next >= GetViewRecordCount()) return -1;
    return LevelOf(RecordOfView(next));
  }
  rtl::Integer ToggleTreeNodeExpansion() override {
    const int r = CurrentRecord();
    Log.push_back("toggle " + std::to_string(r));
    if (!InTree(r)) return -1;
    Expanded[static_cast<size_t>(r)] = !Expanded[static_cast<size_t>(r)];
    RebuildView();
    return ViewOfRecord(r);
  }
  // The level bound is the level of the visible row above, the second level that of the
  // visible row below (0 where there is none).
  void GetDropTreeLevels(rtl::Integer& Level, rtl::Integer& Bound, rtl::Integer& Second) override {
    const rtl::Integer v = ViewOfRecord(CurrentRecord());
    Level = GetTreeNodeLevel();
    Bound = v > 0 ? LevelOf(RecordOfView(v - 1)) : 0;
    Second = v >= 0 && v + 1 < GetViewRecordCount() ? LevelOf(RecordOfView(v + 1)) : 0;
  }
  bool MoveRecords(vd::TBMListVd*, rtl::Integer ToRecNo, rtl::Integer TreeLevel, bool CheckOnly) override {
    Log.push_back("move to " + std::to_string(ToRecNo) + " level " + std::to_string(TreeLevel) +
                  (CheckOnly ? " check" : ""));
    return MoveAnswer;
  }

  db::TBookmark GetCurrentPositionBookmark() override { return FDataSet->GetBookmark(); }
  void GotoPositionBookmark(const db::TBookmark& Bookmark) override {
    if (!Bookmark.empty() && FDataSet->BookmarkValid(Bookmark)) FDataSet->GotoBookmark(Bookmark);
  }

  // --- The filter object: the callback decides record by record, the records it refuses
  // leave the view.
  rtl::TObject* CreateFilterObject(vd::TMemTableFilterRecordVd Accept) override {
    Log.push_back("filter create");
    FFilterObject = std::make_unique<rtl::TObject>();
    ApplyFilter(std::move(Accept));
    return FFilterObject.get();
  }
  void ReapplyFilterObject(rtl::TObject* Object, vd::TMemTableFilterRecordVd Accept) override {
    Log.push_back(Object == FFilterObject.get() ? "filter reapply" : "filter reapply foreign");
    ApplyFilter(std::move(Accept));
  }
  void ReleaseFilterObject(rtl::TObject* Object) override {
    Log.push_back(Object == FFilterObject.get() ? "filter release" : "filter release foreign");
    FFilterObject.reset();
    FAccepted.clear();
    RebuildView();
  }
  void AbandonFilter() override { Log.push_back("filter abandon"); }
  [[nodiscard]] rtl::TObject* FilterObject() const { return FFilterObject.get(); }

  std::vector<std::string> Log;
  std::vector<rtl::Variant> AggregateAnswer;
  // What a table does on a fetch besides counting it: tells its receiver of the records, say.
  std::function<void(rtl::Integer)> OnFetch;
  int BookmarkLookups = 0;
  rtl::Integer InsertingViewRecNo = -1;
  int Reads = 0;
  int FieldReads = 0;
  // Milliseconds of the virtual clock each record read takes; 0 for none.
  rtl::UInt64 ReadStepMs = 0;
  int Fetches = 0;
  bool MoveAnswer = true;
  // Whether the double offers frozen copies of its view; a test of the readers that go
  // through the main thread switches it off.
  bool Freezes = true;
  bool TreeView = false;
  std::vector<int> Levels;
  std::vector<bool> Expanded;
  vd::IMTEventReceiverVd* Receiver = nullptr;

  // Recomputes which records the view shows after a test changed Levels or Expanded.
  void RebuildView() {
    FViewStamp->fetch_add(1);
    FView.clear();
    FViewOf.clear();
    if (!Mapped()) return;
    const int n = FDataSet->RecordCount();
    FViewOf.assign(static_cast<size_t>(n), -1);
    // The levels of the open ancestors, and the level below which a closed one hides.
    int hiddenBelow = 0;
    for (int r = 0; r < n; ++r) {
      const int level = InTree(r) ? LevelOf(r) : 1;
      if (hiddenBelow > 0 && level > hiddenBelow) continue;
      hiddenBelow = 0;
      if (InTree(r) && !Expanded[static_cast<size_t>(r)]) hiddenBelow = level;
      if (!FAccepted.empty() && !FAccepted[static_cast<size_t>(r)]) continue;
      FViewOf[static_cast<size_t>(r)] = static_cast<int>(FView.size());
      FView.push_back(r);
    }
  }

 private:
  class TFrozenView final : public vd::TMemTableFrozenViewVd {
   public:
    TFrozenView(std::unique_ptr<db::TFrozenRecords> Records, std::vector<int> View, bool Mapped,
                std::shared_ptr<std::atomic<std::uint64_t>> Stamp)
        : FRecords(std::move(Records)),
          FView(std::move(View)),
          FMapped(Mapped),
          FStamp(std::move(Stamp)),
          FMadeAt(FStamp->load()) {}
    rtl::Integer RecordCount() const override {
      return static_cast<rtl::Integer>(FMapped ? FView.size() : FRecords->Count());
    }
    db::TPlainValue Value(rtl::Integer ViewRecNo, rtl::Integer FieldIndex) const override {
      const std::size_t record =
          FMapped ? static_cast<std::size_t>(FView[static_cast<std::size_t>(ViewRecNo)]) : static_cast<std::size_t>(ViewRecNo);
      return FRecords->Layout().ReadPlain(FRecords->Record(record), static_cast<std::size_t>(FieldIndex));
    }
    bool Changed() const override { return FRecords->Changed() || FStamp->load() != FMadeAt; }

   private:
    std::unique_ptr<db::TFrozenRecords> FRecords;
    std::vector<int> FView;
    bool FMapped;
    std::shared_ptr<std::atomic<std::uint64_t>> FStamp;
    std::uint64_t FMadeAt;
  };

  [[nodiscard]] bool Mapped() const { return (TreeView && !Levels.empty()) || !FAccepted.empty(); }
  [[nodiscard]] bool InTree(int r) const {
    return TreeView && r >= 0 && r < static_cast<int>(Levels.size());
  }
  [[nodiscard]] int LevelOf(int r) const { return InTree(r) ? Levels[static_cast<size_t>(r)] : 0; }
  [[nodiscard]] int CurrentRecord() const { return FDataSet->RecNo() - 1; }
  [[nodiscard]] int AncestorAt(int r, rtl::Integer Level) const {
    for (int i = r; InTree(i); --i)
      if (LevelOf(i) <= Level) return LevelOf(i) == Level ? i : -1;
    return -1;
  }
  [[nodiscard]] rtl::Integer ViewOfRecord(int r) const {
    if (!Mapped()) return r;
    return r >= 0 && r < static_cast<int>(FViewOf.size()) ? FViewOf[static_cast<size_t>(r)] : -1;
  }
  [[nodiscard]] int RecordOfView(rtl::Integer v) const {
    if (!Mapped()) return static_cast<int>(v);
    return v >= 0 && v < static_cast<rtl::Integer>(FView.size()) ? FView[static_cast<size_t>(v)] : -1;
  }
  void ApplyFilter(vd::TMemTableFilterRecordVd Accept) {
    const int n = FDataSet->RecordCount();
    FAccepted.assign(static_cast<size_t>(n), true);
    const db::TBookmark saved = FDataSet->GetBookmark();
    ++FSilent;
    rtl::ScopeExit loud([this] { --FSilent; });
    for (int r = 0; r < n; ++r) {
      FDataSet->SetRecNo(r + 1);
      FAccepted[static_cast<size_t>(r)] = !Accept || Accept();
    }
    if (!saved.empty()) FDataSet->GotoBookmark(saved);
    RebuildView();
  }

  // The dataset as a memory dataset, nil for any other: a grouping build asks for every
  // record, and the answer stands as long as the double does.
  db::TMemoryDataSet* MemoryDataSet() {
    if (!FMemoryKnown) {
      FMemory = dynamic_cast<db::TMemoryDataSet*>(FDataSet);
      FMemoryKnown = true;
    }
    return FMemory;
  }

  db::TDataSet* FDataSet;
  db::TMemoryDataSet* FMemory = nullptr;
  bool FMemoryKnown = false;
  std::vector<db::TBookmark> FSaved;
  std::vector<int> FView;
  std::vector<int> FViewOf;
  std::vector<bool> FAccepted;
  std::unique_ptr<rtl::TObject> FFilterObject;
  int FSilent = 0;
  // Moves with every rebuild of the view: a frozen copy of it is out of date.
  std::shared_ptr<std::atomic<std::uint64_t>> FViewStamp{std::make_shared<std::atomic<std::uint64_t>>(0)};
};

// A memory dataset that hands whoever asks the in-memory table double over itself.
class TMemTableDataSet : public db::TMemoryDataSet, public TMemTableDouble {
 public:
  explicit TMemTableDataSet(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner), TMemTableDouble(this) {}
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override {
    if (IID == db::IID_IMemTableVd) {
      *Obj = static_cast<vd::IMemTableVd*>(this);
      return rtl::S_OK;
    }
    return db::TMemoryDataSet::QueryInterface(IID, Obj);
  }
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }
  void DataEvent(db::TDataEvent Event, std::intptr_t Info) override {
    if (!Silent()) db::TMemoryDataSet::DataEvent(Event, Info);
  }
};

class TGroupingHostDouble final : public vd::TGridDataGroupsHostVd {
 public:
  explicit TGroupingHostDouble(vd::TCustomDBAxisGridVd* Grid) : FGrid(Grid) {}
  gfx::TColor Color() override { return GridColor; }
  gfx::TFont* Font() override { return GridFont; }
  void Invalidate() override { Note("Invalidate"); }
  void LayoutChanged() override { Note("LayoutChanged"); }
  void RelayoutGroupPanel() override { Note("RelayoutGroupPanel"); }
  rtl::TCollection* Columns() override { return FGrid->AxisBars(); }
  rtl::String GridName() override { return u"Grid1"; }
  bool IsLoading() override { return Loading; }
  bool HasIntMemTable() override { return Table != nullptr; }
  vd::IMemTableVd* IntMemTable() override { return Table; }
  db::TDataSource* DataSource() override { return FGrid->DataSource(); }
  rtl::Integer CalcGroupNodeRowHeight(vd::TGroupDataTreeNodeVd*) override { return 20; }
  rtl::Integer DataRowHeight() override { return 17; }
  void FlatListChanged() override { ++FlatListChanges; }
  void RefreshFlatRowHeight(rtl::Integer FlatIndex) override {
    Note("RefreshFlatRowHeight " + std::to_string(FlatIndex));
  }
  void SelectDataNodeByViewRecNo(rtl::Integer ViewRecNo) override {
    Note("Select " + std::to_string(ViewRecNo) + (Updating ? " updating" : ""));
  }
  bool CurrentRowSelected() override { return Selected && Selected(FGrid->DataSource()->DataSet()->RecNo() - 1); }
  bool InternalUpdatingDatasetPos() override { return Updating; }
  void SetInternalUpdatingDatasetPos(bool Value) override { Updating = Value; }
  bool DoDataGroupFooterAggregateValue(vd::TAxisBarVd*, vd::TGridDataGroupFooterVd*, rtl::Variant& AValue,
                                       vd::TGroupDataTreeNodeVd*, vd::TGridDataGroupFooterColumnItemVd*) override {
    if (!CustomAggregate) return false;
    AValue = rtl::VarIsEmpty(AValue) ? rtl::Variant(1) : AValue + rtl::Variant(1);
    return true;
  }
  bool DoDataGroupFooterFinalizeValue(vd::TAxisBarVd*, vd::TGridDataGroupFooterVd*, rtl::Variant& AValue,
                                      vd::TGridDataGroupFooterColumnItemVd*) override {
    if (!CustomFinalize) return false;
    AValue = AValue * rtl::Variant(10);
    return true;
  }
  bool DoDataGroupFooterToDisplayText(vd::TAxisBarVd*, vd::TGridDataGroupFooterVd*, const rtl::Variant& AValue,
                                      rtl::String& DisplayValue, vd::TGridDataGroupFooterColumnItemVd*) override {
    if (!CustomText) return false;
    DisplayValue = u"<" + rtl::VarToStr(AValue) + u">";
    return true;
  }

  void Note(const std::string& Text) { Log.push_back(Text); }

  vd::TCustomDBAxisGridVd* FGrid;
  vd::IMemTableVd* Table = nullptr;
  gfx::TColor GridColor = gfx::clWindow;
  gfx::TFont* GridFont = nullptr;
  bool Loading = false;
  bool Updating = false;
  bool CustomAggregate = false;
  bool CustomFinalize = false;
  bool CustomText = false;
  std::function<bool(rtl::Integer)> Selected;
  int FlatListChanges = 0;
  std::vector<std::string> Log;
};

}  // namespace vd_test
