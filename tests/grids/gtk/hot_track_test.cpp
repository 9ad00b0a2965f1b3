// Hot tracking in a real window: the real pointer, moved by xdotool over two data rows of a
// grid with hot tracking and row highlighting, makes each row hot in turn, and each row
// entered (and the row left) is repainted whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/dbgrid/column.h"
#include "grids/dbgrid/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/win/position.h"
#include "tests/components/gtk/desktop_fixture.h"

namespace {

using namespace vd;

// Records the grid rectangles repainted whole across every column: the rows painted again.
class THotRowGridVd : public TCustomDBGridVd {
  RTL_CLASS(THotRowGridVd, TCustomDBGridVd)
 public:
  explicit THotRowGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  void InvalidateRect(const TGridRect& ARect) override {
    if (ARect.Left == 0 && ARect.Right >= ColCount() - 1 && ARect.Top == ARect.Bottom) WholeRows.push_back(ARect.Top);
    TCustomDBGridVd::InvalidateRect(ARect);
  }
  std::vector<rtl::Integer> WholeRows;
};

class GridHotTrackTest : public TDesktopTest {
 protected:
  void SetUp() override {
    TDesktopTest::SetUp();
    if (HasFatalFailure()) return;
    Data = rtl::Create<db::TMemoryDataSet>(Owner);
    Data->FieldDefs()->Add(u"surname", db::ftString, 40);
    for (const char16_t* name : {u"Ivanova", u"Petrov", u"Sidorova"}) Data->AddRecordData({rtl::Variant(name)});
    Source = rtl::Create<db::TDataSource>(Owner);
    Source->SetDataSet(Data);
    Data->Open();
    Grid = rtl::Create<THotRowGridVd>(Owner);
    Grid->SetParent(Form);
    Grid->SetBounds(10, 10, 380, 240);
    Grid->Columns()->Add()->SetFieldName(u"surname");
    Grid->SetDataSource(Source);
    TDBGridVdOptions options = Grid->OptionsVd();
    options.Include(dghHotTrack);
    options.Include(dghRowHighlight);
    Grid->SetOptionsVd(options);
    ASSERT_TRUE(Until([this] { return Grid->HandleAllocated() && win::IsWindowVisible(Grid->Handle()); }));
  }

  // Moves the real pointer to a client point of the grid until the grid finds it in Cell.
  // The grid's window may reach the server after the program shows it: until it does, a
  // motion goes to no window of ours, so the pointer is nudged and brought back.
  ::testing::AssertionResult HoverUntilHot(const gfx::TPoint& Client, const TGridCoord& Cell) {
    const gfx::TPoint at = Grid->ClientToScreen(Client);
    const std::string x = std::to_string(at.X);
    bool ran = true;
    const bool hot = Until([&] {
      if (Grid->HotTrackCell() == Cell) return true;
      ran = X().Run({"xdotool", "mousemove", x, std::to_string(at.Y + 1), "mousemove", x, std::to_string(at.Y)}) == 0;
      return !ran;
    });
    if (!ran) return ::testing::AssertionFailure() << "xdotool failed (install the xdotool package: scripts/deps.sh)";
    if (!hot) {
      return ::testing::AssertionFailure() << "the hot cell stayed " << Grid->HotTrackCell().X << ","
                                           << Grid->HotTrackCell().Y << " with the pointer at " << x << "," << at.Y;
    }
    return ::testing::AssertionSuccess();
  }
  bool RowRepainted(rtl::Integer ARow) const {
    return std::find(Grid->WholeRows.begin(), Grid->WholeRows.end(), ARow) != Grid->WholeRows.end();
  }

  db::TMemoryDataSet* Data = nullptr;
  db::TDataSource* Source = nullptr;
  THotRowGridVd* Grid = nullptr;
};

TEST_F(GridHotTrackTest, ThePointerOverTwoRowsMakesEachRowHotInTurn) {
  const rtl::Integer col = Grid->IndicatorOffset();
  const rtl::Integer first = Grid->TopDataOffset();
  const gfx::TRect r1 = Grid->CellRect(col, first);
  const gfx::TRect r2 = Grid->CellRect(col, first + 1);
  ASSERT_GT(r1.Height(), 0);

  ASSERT_TRUE(HoverUntilHot({r1.Left + 10, r1.Top + r1.Height() / 2}, {col, first}));
  EXPECT_TRUE(RowRepainted(first)) << "the first row was not painted as the hot row";

  Grid->WholeRows.clear();
  ASSERT_TRUE(HoverUntilHot({r2.Left + 10, r2.Top + r2.Height() / 2}, {col, first + 1}));
  EXPECT_TRUE(RowRepainted(first)) << "the row left kept its hot look";
  EXPECT_TRUE(RowRepainted(first + 1)) << "the second row was not painted as the hot row";
}

}  // namespace
