#pragma once
// What the title filter list's tests share: a grid on a shown form over a table of a text
// column "s" and a number column "n", and a value list that hands out the values it is
// given and records what it is asked.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "components/tools/data/field_value_list.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

// Values from a fixed list. It notes every filter text handed to it, whether its grid
// ignored dataset changes while the values were read, and it throws on reading when told.
class TRecordingValueList : public rtl::TInterfacedObject, public vd::IMemTableDataFieldValueListVd {
  RTL_CLASS(TRecordingValueList, rtl::TInterfacedObject)
 public:
  TRecordingValueList() = default;
  void Construct() override {
    rtl::TInterfacedObject::Construct();
    FValues.reset(rtl::Create<rtl::TStringList>());
  }
  rtl::TStrings* Values() override {
    ++Reads;
    if (Grid != nullptr) SuppressedWhileRead.push_back(Grid->SuppressDataSetChanged());
    if (ThrowOnRead) throw rtl::Exception(u"the values cannot be read");
    return FValues.get();
  }
  void SetFilter(const rtl::String& Filter) override { Filters.push_back(Filter); }

  // Made with the values, held through the interface as the column holds it.
  static rtl::RefPtr<vd::IMemTableDataFieldValueListVd> Make(const std::vector<rtl::String>& Values,
                                                             TRecordingValueList*& List) {
    List = rtl::Create<TRecordingValueList>();
    rtl::RefPtr<vd::IMemTableDataFieldValueListVd> held(List);
    for (const rtl::String& v : Values) List->FValues->Add(v);
    return held;
  }

  vd::TCustomDBGridVd* Grid = nullptr;
  bool ThrowOnRead = false;
  int Reads = 0;
  std::vector<bool> SuppressedWhileRead;
  std::vector<rtl::String> Filters;

 private:
  rtl::Owned<rtl::TStringList> FValues;
};

// The grid counts its repaints and can be told to fail in one, as a filter set repaints it.
class TFilterListGrid : public vd::TCustomDBGridVd {
  RTL_CLASS(TFilterListGrid, vd::TCustomDBGridVd)
 public:
  explicit TFilterListGrid(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  void Invalidate() override {
    ++Repaints;
    if (ThrowOnInvalidate) {
      ThrowOnInvalidate = false;
      if (OnFailingInvalidate) OnFailingInvalidate();
      throw rtl::Exception(u"the grid cannot repaint");
    }
    vd::TCustomDBGridVd::Invalidate();
  }
  bool ThrowOnInvalidate = false;
  std::function<void()> OnFailingInvalidate;
  int Repaints = 0;
};

class TFilterListTest : public TStdTest {
 protected:
  TFilterListTest() {
    DataSet->FieldDefs()->Add(u"s", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"n", db::ftInteger);
    for (const auto& [s, n] : std::vector<std::pair<rtl::String, int>>{{u"a", 1}, {u"b", 2}, {u"c", 3}})
      DataSet->AddRecordData({rtl::Variant(s), rtl::Variant(n)});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid = Make<TFilterListGrid>(0, 0, 300, 150);
    Grid->Columns()->Add()->SetFieldName(u"s");
    Grid->Columns()->Add()->SetFieldName(u"n");
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
    Grid->SetOnApplyFilter([this](rtl::TObject*) { ++Applies; });
  }
  // The grid goes before the table it shows.
  ~TFilterListTest() override { rtl::Free(Grid); }
  vd::TColumnVd* Column(int Index) const { return Grid->Columns()->Columns(Index); }
  // Column's held value list becomes a recording one with Values.
  TRecordingValueList* GiveValues(vd::TColumnVd* Column, const std::vector<rtl::String>& Values) {
    TRecordingValueList* list = nullptr;
    Column->SetFieldValueList(TRecordingValueList::Make(Values, list));
    list->Grid = Grid;
    return list;
  }
  static std::vector<std::string> Texts(rtl::TStrings* Items) {
    std::vector<std::string> texts;
    for (rtl::Integer i = 0; i < Items->Count(); ++i) texts.push_back(rtl::StringToUtf8(Items->Strings(i)));
    return texts;
  }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TFilterListGrid* Grid = nullptr;
  int Applies = 0;
};

}  // namespace vd_test
