// The lookup grid: binding to the list and to the edited table, the key and the selected
// item, the incremental search, the keys and the mouse.
#include "grids/addons/dblookup_grid.h"

#include <gtest/gtest.h>

#include "platform/db/db_errors.h"
#include "tests/grids/addons/lookup_grid_fixture.h"

namespace vd_test {
namespace {

class LookupGridTest : public TLookupGridTest {};

TEST_F(LookupGridTest, AKeyValueSelectsItsRecordAndItsText) {
  auto* grid = MakeListGrid();
  ASSERT_TRUE(grid->ListActive());
  grid->SetKeyValue(4);
  EXPECT_EQ(ListId(), rtl::Variant(4));
  EXPECT_EQ(grid->SelectedItem(), u"Carter");
}

}  // namespace
}  // namespace vd_test
