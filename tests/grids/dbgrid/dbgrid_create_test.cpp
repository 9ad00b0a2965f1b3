#include <gtest/gtest.h>

#include "grids/dbgrid/dbgrid.h"
#include "platform/win/headless/headless.h"

namespace {

TEST(DBGridCreate, AFreshGridHasTheDefaultOptionSets) {
  win::headless::THeadless h;
  vd::TCustomDBGridVd* grid = rtl::Create<vd::TCustomDBGridVd>(nullptr);
  EXPECT_EQ(grid->Options(), vd::DefaultDBGridOptions);
  EXPECT_TRUE(grid->OptionsVd().Contains(vd::dghColumnMove));
  EXPECT_FALSE(grid->OptionsVd().Contains(vd::dghHotTrack));
  EXPECT_EQ(grid->IndicatorOptions(), vd::TDBGridVdIndicatorOptions{vd::gioShowRowIndicatorVd});
  rtl::Free(grid);
}

}  // namespace
