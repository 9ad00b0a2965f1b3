#pragma once
// A data grid on a shown form over 25 records of a table that offers the in-memory-table
// interface: "n" holds 1 to 25 and "s" holds "t" in every second record (empty between).
// The grid's extra panel shows the navigator in its horizontal scroll-bar panel, bound to
// the grid's source.

#include <gtest/gtest.h>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/field_defs.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/text_engine.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

class TNavigatorTest : public TStdTest {
 protected:
  explicit TNavigatorTest(int Records = 25) {
    Data->FieldDefs()->Add(u"n", db::ftInteger);
    Data->FieldDefs()->Add(u"s", db::ftWideString, 10);
    for (int i = 0; i < Records; ++i)
      Data->AddRecordData({rtl::Variant(i + 1), rtl::Variant(rtl::String(i % 2 == 1 ? u"t" : u""))});
    Source->SetDataSet(Data.get());
    Data->Open();
    Grid = Make<vd::TCustomDBGridVd>(0, 0, 300, 200);
    Grid->Columns()->Add()->SetFieldName(u"n");
    Grid->Columns()->Add()->SetFieldName(u"s");
    Grid->SetColCount(Grid->IndicatorOffset() + 2);
    Grid->SetFixedColCount(1);
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
    Grid->RecalcRowLayout();
    Panel = Grid->HorzScrollBarPanelControl();
    Nav = Panel->ExtraPanel();
    ShowNavigator();
  }
  ~TNavigatorTest() override { gfx::ResetSystemMetrics(); }

  void ShowNavigator() {
    Grid->HorzScrollBar()->ExtraPanel()->SetVisible(true);
    H.Pump();
    Panel->HandleNeeded();
    Nav->HandleNeeded();
    Panel->Resize();
  }

  [[nodiscard]] vd::IMemTableVd* Table() const { return static_cast<vd::IMemTableVd*>(Data.get()); }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<TMemTableDataSet> Data{rtl::Create<TMemTableDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  vd::TCustomDBGridVd* Grid = nullptr;
  vd::TDBGridVdScrollBarPanelControl* Panel = nullptr;
  vd::TDBGridVdNavigatorPanel* Nav = nullptr;
};

}  // namespace vd_test
