#pragma once
// A grid of the test's own class with three integer columns over four records on a shown
// form, bound and laid out, measured with the fixed text engine.

#include <gtest/gtest.h>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/gfx/text_engine.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

template <class TGrid>
class TBoundGridTest : public TStdTest {
 protected:
  TBoundGridTest() {
    Grid = Make<TGrid>(0, 0, 300, 150);
    for (int i = 0; i < 3; ++i) Grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    Grid->SetColCount(Grid->IndicatorOffset() + 3);
    Grid->SetFixedColCount(1);
    Table.DataSet->Open();
    Grid->SetDataSource(Table.Source.get());
    Grid->HandleNeeded();
    Grid->RecalcRowLayout();
  }

 public:
  // Public, for the case tables that set a test up through a reference to it.
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  TColumnsTable Table{3, 4};
  TGrid* Grid = nullptr;
};

}  // namespace vd_test
