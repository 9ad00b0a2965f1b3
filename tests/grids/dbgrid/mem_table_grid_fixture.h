#pragma once
// A grid of the test's own class over a dataset that offers the in-memory table double, on a
// shown form, measured with the fixed text engine. Record r (from 0) holds n = r, g1 = "A"
// followed by r / Group1Size, g2 = "B" followed by r / Group2Size and v = 10 * r; the grid
// shows the four fields in that order and scrolls through the table's view.

#include <gtest/gtest.h>

#include <string>

#include "grids/axis/grouping/group_data_tree.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/field_defs.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/utf.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

// A test may give a dataset of its own class over the table double (TData).
template <class TGrid = vd::TCustomDBGridVd, class TData = TMemTableDataSet>
class TMemTableGridTest : public TStdTest {
 protected:
  explicit TMemTableGridTest(int Records = 20, int Group1Size = 5, int Group2Size = 2) {
    Data->FieldDefs()->Add(u"n", db::ftInteger);
    Data->FieldDefs()->Add(u"g1", db::ftWideString, 10);
    Data->FieldDefs()->Add(u"g2", db::ftWideString, 10);
    Data->FieldDefs()->Add(u"v", db::ftInteger);
    for (int r = 0; r < Records; ++r)
      Data->AddRecordData({rtl::Variant(r), rtl::Variant(u"A" + rtl::Utf8ToString(std::to_string(r / Group1Size))),
                           rtl::Variant(u"B" + rtl::Utf8ToString(std::to_string(r / Group2Size))),
                           rtl::Variant(10 * r)});
    Source->SetDataSet(Data.get());
    Data->Open();
    Grid = Make<TGrid>(0, 0, 380, 280);
    for (const char16_t* name : {u"n", u"g1", u"g2", u"v"}) Grid->Columns()->Add()->SetFieldName(name);
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
    Grid->RecalcRowLayout();
  }

 public:
  [[nodiscard]] vd_test::TMemTableDouble* Table() const { return Data.get(); }
  [[nodiscard]] vd::TColumnVd* Column(int Index) const { return Grid->Columns()->Columns(Index); }
  // Groups the rows by g1 and, with Levels 2, within it by g2; the group tree is built at once.
  void Group(int Levels = 1) {
    for (int i = 0; i < Levels; ++i) {
      auto* level = static_cast<vd::TDBGridVdDataGroupLevelVd*>(Grid->DataGrouping()->GroupLevels()->Add());
      level->SetColumn(Column(1 + i));
    }
    Grid->DataGrouping()->SetActive(true);
    if (Tree()->FlatVisibleCount() == 0) Tree()->RebuildDataTreeEx(Table());
  }
  [[nodiscard]] vd::TGridGroupDataTreeVd* Tree() const { return Grid->DataGrouping()->GroupDataTree(); }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<TData> Data{rtl::Create<TData>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TGrid* Grid = nullptr;
};

}  // namespace vd_test
