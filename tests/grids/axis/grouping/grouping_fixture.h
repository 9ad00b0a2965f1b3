#pragma once
// Grouping's test doubles: an in-memory table over a memory dataset, whose record reads
// move the dataset and move it back, and a grid host that answers from a test grid's bars
// and writes what it is asked into a log. The benchmarks use them too: no test framework.

#include <functional>
#include <string>
#include <vector>

#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/grouping/grid_grouping.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"

namespace vd_test {

class TMemTableDouble : public vd::IMemTableVd {
 public:
  explicit TMemTableDouble(db::TDataSet* DataSet) : FDataSet(DataSet) {}
  // Owned on its own by some tests and a base of a dataset in others.
  virtual ~TMemTableDouble() = default;
  rtl::HRESULT QueryInterface(const rtl::TGUID&, void**) override { return rtl::E_NOINTERFACE; }
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }

  rtl::Integer GetViewRecordCount() override { return FDataSet->RecordCount(); }
  // The memory dataset does not number a record being inserted; the test says where it goes.
  rtl::Integer GetCurrentViewRecNo() override {
    if (FDataSet->State() == db::dsInsert) return InsertingViewRecNo;
    return FDataSet->RecNo() - 1;
  }
  void BeginRecordReading(rtl::Integer ViewRecNo) override {
    ++Reads;
    FSaved.push_back(FDataSet->GetBookmark());
    if (FDataSet->State() == db::dsBrowse) FDataSet->SetRecNo(ViewRecNo + 1);
  }
  void EndRecordReading() override {
    db::TBookmark saved = FSaved.back();
    FSaved.pop_back();
    if (FDataSet->State() == db::dsBrowse && !saved.empty()) FDataSet->GotoBookmark(saved);
  }
  bool IsBookmarkInVisibleView(const db::TBookmark&) override { return true; }
  rtl::String GetLikeWildcardForSeveralCharacters() override { return u"%"; }
  void BeginDataGroupingStructChange() override { Log.push_back("struct begin"); }
  void EndDataGroupingStructChange(bool Changed) override {
    Log.push_back(std::string("struct end ") + (Changed ? "1" : "0"));
  }
  rtl::Integer FetchRecords(rtl::Integer Count) override {
    Log.push_back("fetch " + std::to_string(Count));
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
    FDataSet->GotoBookmark(Bookmark);
    const rtl::Integer result = FDataSet->RecNo() - 1;
    if (!saved.empty()) FDataSet->GotoBookmark(saved);
    return result;
  }

  std::vector<std::string> Log;
  std::vector<rtl::Variant> AggregateAnswer;
  int BookmarkLookups = 0;
  rtl::Integer InsertingViewRecNo = -1;
  int Reads = 0;

 private:
  db::TDataSet* FDataSet;
  std::vector<db::TBookmark> FSaved;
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
