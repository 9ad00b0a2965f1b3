// The in-cell place boxes: a box's children reused and hit-tested, a cell's layout of
// buttons and data, the buffer of the visible cells mapped, rebuilt and reused, and a
// pressed control let go when the grid loses the mouse.

#include "grids/axis/place_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/metrics.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "tests/grids/axis/axis_paint_fixture.h"

using namespace vd;
using gfx::TRect;
using vd_test::AxisPaintTest;

namespace {

TEST(PlaceBox, ChildrenAreReusedHitTestedAndFoundByControl) {
  rtl::Owned<TInCellPlaceBoxVd> box{rtl::Create<TInCellPlaceBoxVd>()};
  rtl::Owned<rtl::TObject> a{rtl::Create<rtl::TObject>()};
  rtl::Owned<rtl::TObject> inner{rtl::Create<rtl::TObject>()};
  TInCellPlaceBoxVd* first = box->AddChild();
  first->SetCtrlClientRect({0, 0, 10, 10});
  first->SetControl(a.get());
  TInCellPlaceBoxVd* second = box->AddChild();
  second->SetCtrlClientRect({10, 0, 20, 10});
  second->AddChild()->SetControl(inner.get());

  EXPECT_EQ(box->GetChildAtPos(9, 9), first);
  EXPECT_EQ(box->GetChildAtPos(10, 0), second);  // right edge of the first excluded
  EXPECT_EQ(box->GetChildAtPos(5, 10), nullptr);  // bottom edge excluded
  EXPECT_EQ(box->FindChildBoxByControl(a.get()), first);
  EXPECT_EQ(box->FindChildBoxByControl(inner.get()), second->GetChildItem(0));

  box->Clear();
  EXPECT_EQ(box->ChildCount(), 0);
  EXPECT_EQ(box->AllocatedChildCount(), 2);
  EXPECT_EQ(box->FindChildBoxByControl(a.get()), nullptr);
  EXPECT_EQ(box->GetChildAtPos(5, 5), nullptr);
  // Cleared children come back, emptied, in their order.
  EXPECT_EQ(box->AddChild(), first);
  EXPECT_EQ(first->Control(), nullptr);
  EXPECT_EQ(first->CtrlClientRect(), TRect{});
  EXPECT_EQ(box->AddChild(), second);
  EXPECT_EQ(second->ChildCount(), 0);
  EXPECT_NE(box->AddChild(), second);
  EXPECT_EQ(box->AllocatedChildCount(), 3);
}

class PlaceBoxes : public AxisPaintTest {
 protected:
  TCellButtonVd* CellButton(TAxisBarVd* Bar, TEditButtonHorzPlacementVd Placement, int Width) {
    TCellButtonVd* b = Bar->CellButtons()->Add();
    b->SetHorzPlacement(Placement);
    b->SetWidth(Width);
    return b;
  }
  // The children of a box from left to right as "control:left-right/height" ("data" for
  // the data area, letters for the controls named).
  static std::string Layout(TInCellPlaceBoxVd* Box, const std::vector<rtl::TObject*>& Names) {
    std::vector<TInCellPlaceBoxVd*> children;
    for (rtl::Integer i = 0; i < Box->ChildCount(); ++i) children.push_back(Box->GetChildItem(i));
    std::stable_sort(children.begin(), children.end(), [](TInCellPlaceBoxVd* A, TInCellPlaceBoxVd* B) {
      return A->CtrlClientRect().Left < B->CtrlClientRect().Left;
    });
    std::string out;
    for (TInCellPlaceBoxVd* c : children) {
      std::string name = "data";
      for (std::size_t n = 0; n < Names.size(); ++n)
        if (Names[n] == c->Control()) name = std::string(1, static_cast<char>('A' + n));
      const TRect& r = c->CtrlClientRect();
      if (!out.empty()) out += " ";
      out += name + ":" + std::to_string(r.Left) + "-" + std::to_string(r.Right) + "/" + std::to_string(r.Bottom);
    }
    return out;
  }
};

TEST_F(PlaceBoxes, ACellReadsLeftCellButtonsDataEditButtonsThenRightCellButtons) {
  Bars({u"a"});
  TAxisBarVd* bar = Grid->Bar(0);
  TCellButtonVd* right = CellButton(bar, ebhpRightVd, 0);
  TCellButtonVd* left1 = CellButton(bar, ebhpLeftVd, 10);
  TCellButtonVd* left2 = CellButton(bar, ebhpLeftVd, 12);
  TEditButtonVd* edit = bar->EditButtons()->Add();
  edit->SetWidth(14);
  bar->SetAlwaysShowEditButton(true);
  const int sb = gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  // The cell is 80 × 20 less its grid lines; buttons are 16 high, the data area the cell's.
  const int d = 79 - 36 - sb;
  const std::string n = std::to_string(22 + d);
  const std::string m = std::to_string(36 + d);
  EXPECT_EQ(Layout(Grid->GetCellPlaceBox(1, 1), {right, left1, left2, edit}),
            "B:0-10/16 C:10-22/16 data:22-" + n + "/19 D:" + n + "-" + m + "/16 A:" + m + "-79/16");

  // Flat without styles: one pixel more for a button of the editor's width, two for one
  // of its own width.
  Grid->SetFlat(true);
  const int fd = 79 - (12 + 14 + 16 + sb + 1);
  const std::string fn = std::to_string(26 + fd);
  const std::string fm = std::to_string(42 + fd);
  EXPECT_EQ(Layout(Grid->GetCellPlaceBox(1, 1), {right, left1, left2, edit}),
            "B:0-12/16 C:12-26/16 data:26-" + fn + "/19 D:" + fn + "-" + fm + "/16 A:" + fm + "-79/16");

  // Invisible buttons take no room; with no room left the data area keeps no width.
  left1->SetVisible(false);
  right->SetWidth(200);
  Grid->Invalidate();
  TInCellPlaceBoxVd* box = Grid->GetCellPlaceBox(1, 1);
  EXPECT_EQ(box->ChildCount(), 4);
  EXPECT_EQ(box->GetChildItem(0)->CtrlClientRect().Left, box->GetChildItem(0)->CtrlClientRect().Right);
}

// A cell whose inner area starts right of its edge (a raised frame's inset, a caller's
// margin) keeps its left cell buttons inside that area, as it keeps its right ones.
TEST_F(PlaceBoxes, LeftCellButtonsStartWhereTheCellsAreaStarts) {
  Bars({u"a"});
  TAxisBarVd* bar = Grid->Bar(0);
  TCellButtonVd* left = CellButton(bar, ebhpLeftVd, 10);
  TCellButtonVd* right = CellButton(bar, ebhpRightVd, 12);
  rtl::Owned<TInCellPlaceBoxVd> box(rtl::Create<TInCellPlaceBoxVd>());
  Grid->BuildCellPlaceBox(1, 1, TRect{18, 0, 80, 19}, bar, box.get());
  EXPECT_EQ(Layout(box.get(), {left, right}), "A:18-28/16 data:28-68/19 B:68-80/16");
}

TEST_F(PlaceBoxes, ABoxWithoutBarStaysEmptyAndOutsideTheBufferThereIsNone) {
  Bars({u"a"});
  CellButton(Grid->Bar(0), ebhpRightVd, 10);
  EXPECT_EQ(Grid->GetCellPlaceBox(1, 0)->ChildCount(), 0);  // the title row shows no bar
  EXPECT_EQ(Grid->GetCellPlaceBox(1, 1)->ChildCount(), 2);
  TCellPlaceBoxVisibleListVd* list = Grid->CellPlaceBoxVisibleList();
  EXPECT_EQ(list->GetPlaceBox(-1, 0), nullptr);
  EXPECT_EQ(list->GetPlaceBox(0, -1), nullptr);
  EXPECT_EQ(list->GetPlaceBox(list->BufferColCount(), 0), nullptr);
  EXPECT_EQ(list->GetPlaceBox(0, 3), nullptr);
  EXPECT_NE(list->GetPlaceBox(0, 2), nullptr);
}

TEST_F(PlaceBoxes, TheBufferMapsFixedScrollingAndTrailingCellsAndRebuildsInNineBlocks) {
  Bars({u"a", u"b", u"c"});
  Grid->SetColCount(7);
  Grid->SetRowCount(30);
  Grid->SetContraColCount(1);
  Grid->SetContraRowCount(1);
  Grid->SetLeftCol(2);
  Grid->SetTopRow(3);
  TGridAxisDataVd* h = Grid->HorzAxis();
  TGridAxisDataVd* v = Grid->VertAxis();
  ASSERT_EQ(h->RolStartVisCel(), 1);
  ASSERT_EQ(v->RolStartVisCel(), 2);
  const int hr = h->RolLastVisCel() - h->RolStartVisCel() + 1;
  TCellPlaceBoxVisibleListVd* list = Grid->CellPlaceBoxVisibleList();
  struct {
    TGridCoord Cell;
    gfx::TPoint Slot;
  } const cases[] = {
      {{0, 0}, {0, 0}},                 // fixed
      {{2, 3}, {1, 1}},                 // first visible scrolling cell
      {{3, 5}, {2, 3}},                 // further in
      {{7, 30}, {1 + hr, 1 + v->RolLastVisCel() - 2 + 1}},  // trailing column and row
  };
  for (const auto& c : cases)
    EXPECT_EQ(list->GridToPlaceBoxArrayCoord(c.Cell), c.Slot) << c.Cell.X << "," << c.Cell.Y;

  Grid->LogPlaceBoxCells = true;
  list->UpdateData();
  // Blocks by kind: F fixed, S scrolling, T trailing; columns first, then rows.
  auto kind = [](rtl::Integer I, TGridAxisDataVd* A) {
    return I < A->FixedCelCount() ? 'F' : I < A->CelCount() ? 'S' : 'T';
  };
  std::string blocks;
  for (const TGridCoord& c : Grid->PlaceBoxCells) {
    const std::string b{kind(c.X, h), kind(c.Y, v)};
    if (blocks.size() < 2 || blocks.substr(blocks.size() - 2) != b) blocks += (blocks.empty() ? "" : " ") + b;
  }
  EXPECT_EQ(blocks, "FF SF FS SS TF TS FT ST TT");
  EXPECT_EQ(Grid->PlaceBoxCells[1].X, 2);  // scrolling columns from the first visible one
  EXPECT_TRUE(list->BufferValid());
}

TEST_F(PlaceBoxes, BoxesAreReusedAcrossRebuildsAndAHitTestAfterAScrollRebuildsFirst) {
  Bars({u"a", u"b", u"c", u"c", u"c"});
  Grid->SetRowCount(40);
  TCellButtonVd* button = Grid->Bar(1)->CellButtons()->Add();
  button->SetWidth(10);
  TInCellPlaceBoxVd* before = Grid->GetCellPlaceBox(2, 1);
  TInCellPlaceBoxVd* child = before->GetChildItem(1);
  ASSERT_EQ(child->Control(), button);
  EXPECT_EQ(Grid->GetInCellControlAtPos(2, 1, nullptr, 75, 5), button);

  // Scrolled one column on, the slot that held column 2 now shows column 3, which has
  // no button: the same objects, laid out anew.
  Grid->SetLeftCol(2);
  ASSERT_EQ(Grid->LeftCol(), 2);
  EXPECT_FALSE(Grid->CellPlaceBoxVisibleList()->BufferValid());
  EXPECT_EQ(Grid->GetInCellControlAtPos(3, 1, nullptr, 75, 5), nullptr);
  EXPECT_EQ(Grid->GetCellPlaceBox(3, 1), before);
  EXPECT_EQ(before->ChildCount(), 1);
  EXPECT_EQ(before->AllocatedChildCount(), 2);
  EXPECT_EQ(Grid->GetInCellControlAtPos(2, 1, nullptr, 75, 5), button);
  // Scrolled back, the box and its button's child are the ones first made.
  Grid->SetLeftCol(1);
  EXPECT_EQ(Grid->GetCellPlaceBox(2, 1), before);
  EXPECT_EQ(before->GetChildItem(1), child);
  Grid->Invalidate();
  EXPECT_FALSE(Grid->CellPlaceBoxVisibleList()->BufferValid());
  Paint();
  EXPECT_TRUE(Grid->CellPlaceBoxVisibleList()->BufferValid());
}

// A key that moves the current cell repaints a few cells: only their boxes are rebuilt for
// the paint, the others when a paint or a question reaches them.
TEST_F(PlaceBoxes, APaintOfOneCellRebuildsThatCellsBoxAlone) {
  Bars({u"a", u"b", u"c"});
  Grid->SetRowCount(10);
  H.Pump();
  TCellPlaceBoxVisibleListVd* list = Grid->CellPlaceBoxVisibleList();
  ASSERT_TRUE(list->BufferValid());
  list->Invalidate();
  Grid->LogPlaceBoxCells = true;
  const TRect cell = Grid->CellRect(2, 3);
  win::InvalidateRect(Grid->Handle(), &cell, false);
  H.Pump();
  ASSERT_EQ(Grid->PlaceBoxCells.size(), 1u);
  EXPECT_EQ(Grid->PlaceBoxCells[0].X, 2);
  EXPECT_EQ(Grid->PlaceBoxCells[0].Y, 3);
  EXPECT_FALSE(list->BufferValid());
  // A box asked for is brought up to date then; a whole paint brings the rest.
  Grid->GetCellPlaceBox(1, 4);
  ASSERT_EQ(Grid->PlaceBoxCells.size(), 2u);
  EXPECT_EQ(Grid->PlaceBoxCells[1].X, 1);
  EXPECT_EQ(Grid->PlaceBoxCells[1].Y, 4);
  Grid->Invalidate();
  H.Pump();
  EXPECT_TRUE(list->BufferValid());
}

// Rows made lower are laid out when next asked for, and their layout can hide the vertical
// scroll bar, which shows another column: the buffer is fitted to the columns the rebuild
// walks, not to those shown before the rows were laid out.
TEST_F(PlaceBoxes, ABufferRebuiltAfterALayoutThatShowsMoreColumnsHoldsThem) {
  Bars({u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"});
  for (rtl::Integer c = 0; c < Grid->ColCount(); ++c) Grid->SetColWidths(c, 74);
  Grid->SetRowCount(30);
  H.Pump();
  TCellPlaceBoxVisibleListVd* list = Grid->CellPlaceBoxVisibleList();
  ASSERT_TRUE(list->BufferValid());
  const rtl::Integer columnsBefore = list->BufferColCount();
  for (rtl::Integer r = Grid->FixedRowCount(); r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, 2);
  list->Invalidate();
  list->ValidateRect(Grid->ClientRect());
  EXPECT_GT(list->BufferColCount(), columnsBefore);
  const rtl::Integer last = Grid->HorzAxis()->FixedCelCount() + Grid->HorzAxis()->RolLastVisCel();
  EXPECT_NE(Grid->GetCellPlaceBox(last, 2), nullptr);
}

// The boxes a paint's rectangle brings up to date are those of the cells whose spans reach
// into it, on either axis: a hidden column's in every band, a row scrolled half under the
// titles in the titles' band as well as its own, trailing cells, and columns mirrored in a
// right-to-left grid. Each rectangle is taken from the cells it is to reach.
TEST_F(PlaceBoxes, ARectangleRebuildsTheBoxesOfTheCellsItReaches) {
  Bars({u"a", u"b", u"c"});
  Grid->SetRowCount(30);
  Grid->SetColWidths(2, 0);
  TCellPlaceBoxVisibleListVd* list = Grid->CellPlaceBoxVisibleList();
  auto built = [&](const TRect& Clip) {
    list->Invalidate();
    Grid->PlaceBoxCells.clear();
    Grid->LogPlaceBoxCells = true;
    list->ValidateRect(Clip);
    Grid->LogPlaceBoxCells = false;
    std::vector<std::pair<int, int>> cells;
    for (const TGridCoord& c : Grid->PlaceBoxCells) cells.emplace_back(c.X, c.Y);
    std::sort(cells.begin(), cells.end());
    return cells;
  };
  using TCells = std::vector<std::pair<int, int>>;
  auto inner = [](TRect R) {
    gfx::InflateRect(R, -2, -2);
    return R;
  };

  EXPECT_EQ(built(inner(Grid->CellRect(3, 4))), (TCells{{2, 4}, {3, 4}}));
  EXPECT_FALSE(list->BufferValid());
  EXPECT_EQ(built(Grid->CellsRect(0, 1, 1, 2)), (TCells{{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}));

  // Half a row scrolled away: the first row shown reaches up under the titles.
  TGridAxisDataVd* v = Grid->VertAxis();
  v->SetRolStartVisPos(v->GetRolLocCelPosArr(1) + 10);
  ASSERT_EQ(v->RolStartVisCel(), 1);
  ASSERT_EQ(v->RolStartVisCelOfst(), 10);
  const int fixed = v->FixedBoundary();
  const TRect col1 = Grid->CellRect(1, 0);
  EXPECT_EQ(built({col1.Left + 2, fixed, col1.Right - 2, fixed + 5}), (TCells{{1, 2}, {2, 2}}));
  EXPECT_EQ(built({col1.Left + 2, fixed - 5, col1.Right - 2, fixed}), (TCells{{1, 0}, {1, 2}, {2, 0}, {2, 2}}));

  // The trailing column and row; the last row shown runs on under the trailing one.
  Grid->SetContraColCount(1);
  Grid->SetContraRowCount(1);
  const int c = Grid->ColCount();
  const int r = Grid->RowCount();
  const int last = v->FixedCelCount() + v->RolLastVisCel();
  ASSERT_GT(Grid->CellRect(0, last).Bottom, Grid->CellRect(0, r).Top);
  EXPECT_EQ(built(inner(Grid->CellRect(c, r))), (TCells{{2, last}, {2, r}, {c, last}, {c, r}}));

  // Right to left, the columns' spans are mirrored as the cells' rectangles are.
  Grid->SetBiDiMode(ui::bdRightToLeft);
  ASSERT_LT(Grid->CellRect(3, 4).Left, Grid->CellRect(1, 4).Left);
  EXPECT_EQ(built(inner(Grid->CellRect(3, 4))), (TCells{{2, 4}, {3, 4}}));
  EXPECT_EQ(built(inner(Grid->CellRect(0, 4))), (TCells{{0, 4}, {2, 4}}));

  // The whole client reaches every visible cell, and the buffer is whole.
  const TCells all = built(Grid->ClientRect());
  const int rows = v->FixedCelCount() + v->RolLastVisCel() - v->RolStartVisCel() + 1 + v->ContraCelCount();
  EXPECT_EQ(all.size(), static_cast<std::size_t>(list->BufferColCount() * rows));
  EXPECT_TRUE(list->BufferValid());
}

class TCancelProbe : public rtl::TObject, public IInCellControlVd {
 public:
  bool InCellMouseDownOpensEditor() override { return false; }
  void InCellCancelMode(TInCellPlaceBoxVd* PlaceBox) override { Cancelled = PlaceBox; }
  void DrawInCell(gfx::TCanvas*, const TGridCoord&, const TGridCoord&, TAxisBarVd*, const gfx::TRect&,
                  TAxisColCellParamsVd*, TInCellPlaceBoxVd*) override {}
  void InCellMouseDown(rtl::Integer, rtl::Integer, int, int, ui::TShiftState, ui::TMouseButton,
                       TInCellPlaceBoxVd*) override {}
  void InCellMouseUp(rtl::Integer, rtl::Integer, int, int, ui::TShiftState, ui::TMouseButton,
                     TInCellPlaceBoxVd*) override {}
  void InCellMouseMove(rtl::Integer, rtl::Integer, int, int, ui::TShiftState, TInCellPlaceBoxVd*) override {}
  TInCellPlaceBoxVd* Cancelled = nullptr;
};

TEST_F(PlaceBoxes, LosingTheMouseLetsThePressedControlGo) {
  rtl::Owned<TCancelProbe> probe{rtl::Create<TCancelProbe>()};
  rtl::Owned<TInCellPlaceBoxVd> box{rtl::Create<TInCellPlaceBoxVd>()};
  box->SetControl(probe.get());
  Grid->SetMouseDownInCellPlaceBox(box.get());
  Grid->Perform(win::WM_CANCELMODE, 0, 0);
  EXPECT_EQ(probe->Cancelled, box.get());
  EXPECT_EQ(Grid->MouseDownInCellPlaceBox(), nullptr);
  probe->Cancelled = nullptr;
  Grid->Perform(win::WM_CANCELMODE, 0, 0);
  EXPECT_EQ(probe->Cancelled, nullptr);
}

// Another control taking the mouse ends the press as well; the grid taking it itself, as
// it does with every press, does not.
TEST_F(PlaceBoxes, AnotherControlTakingTheMouseLetsThePressedControlGoTheGridItselfNot) {
  rtl::Owned<TCancelProbe> probe{rtl::Create<TCancelProbe>()};
  rtl::Owned<TInCellPlaceBoxVd> box{rtl::Create<TInCellPlaceBoxVd>()};
  box->SetControl(probe.get());
  rtl::Owned<ui::TButton> other{rtl::Create<ui::TButton>(nullptr)};
  struct Case {
    ui::TControl* Sender;
    bool Released;
  };
  for (const Case c : {Case{other.get(), true}, Case{nullptr, true}, Case{Grid, false}}) {
    probe->Cancelled = nullptr;
    Grid->SetMouseDownInCellPlaceBox(box.get());
    Grid->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(c.Sender));
    EXPECT_EQ(probe->Cancelled, c.Released ? box.get() : nullptr) << c.Sender;
    EXPECT_EQ(Grid->MouseDownInCellPlaceBox(), c.Released ? nullptr : box.get()) << c.Sender;
  }
  Grid->SetMouseDownInCellPlaceBox(nullptr);
}

}  // namespace
