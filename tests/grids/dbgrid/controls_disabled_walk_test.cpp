// A walk over every record with the dataset's controls disabled (a text search without a hit,
// a width fitting) scrolls nothing while it runs and leaves the grid on the record and the row
// it showed.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/db_utils.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;

class ControlsDisabledWalk : public TStdTest {
 protected:
  ControlsDisabledWalk() {
    DataSet->FieldDefs()->Add(u"id", db::ftInteger);
    DataSet->FieldDefs()->Add(u"s", db::ftString, 20);
    for (int r = 0; r < 30; ++r)
      DataSet->AddRecordData({Variant(r), Variant(rtl::Utf8ToString("r" + std::to_string(r)))});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid = Make<TCustomDBGridVd>(0, 0, 300, 150);
    Grid->Columns()->Add()->SetFieldName(u"s");
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
    H.Pump();
  }
  ~ControlsDisabledWalk() override {
    // The grid lets go of its data before the table goes.
    rtl::Free(Grid);
  }

  [[nodiscard]] int Current() const { return static_cast<int>(DataSet->FieldByName(u"id")->AsInteger()); }

  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TCustomDBGridVd* Grid = nullptr;
};

TEST_F(ControlsDisabledWalk, TheSearchAndTheFittingScrollNothingAndLeaveTheRecordOnItsRow) {
  const rtl::Integer rows = Grid->DataLink()->BufferCount();
  ASSERT_GE(rows, 3);
  // Record 12 on the page's second row.
  DataSet->First();
  DataSet->MoveBy(12 + rows - 2);
  DataSet->MoveBy(2 - rows);
  H.Pump();
  ASSERT_EQ(Current(), 12);
  ASSERT_EQ(Grid->DataLink()->ActiveRecord(), 1);
  struct Walk {
    const char* Name;
    std::function<void()> Run;
  };
  const Walk walks[] = {
      {"a text search without a hit",
       [this] {
         EXPECT_FALSE(LocateTextInGrid(Grid, u"s", u"none", {ltoCaseInsensitiveVd}, ltdDownVd, ltmAnyPartVd, 0, {}));
       }},
      {"a width fitting", [this] { Grid->OptimizeAllColsWidth(-1, 0); }},
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.Name);
    H.ClearInvalidations();
    walk.Run();
    EXPECT_TRUE(H.Scrolls().empty());
    EXPECT_EQ(Current(), 12);
    EXPECT_EQ(Grid->DataLink()->ActiveRecord(), 1);
  }
}

}  // namespace
