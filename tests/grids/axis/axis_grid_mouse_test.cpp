// The axis grid under the mouse: the bounds of the hot cell's image and text, which of
// them the mouse is over and so which link test answers, the default data hint, and the
// grid timer of automatic scrolling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/axis_grid_hints.h"
#include "grids/axis/place_boxes.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/string_list.h"
#include "tests/grids/axis/axis_grid_fixture.h"
#include "tests/platform/ui/std_fixture.h"

using namespace vd;
using vd_test::TTestAxisBarVd;
using vd_test::TTestAxisGridVd;

namespace {

constexpr int kText = 3 * gfx::FixedCharWidth;  // "one" and "two"

class AxisGridMouse : public TStdTest {
 protected:
  AxisGridMouse() {
    Table.DataSet->Open();
    Grid = Make<TTestAxisGridVd>(10, 10, 300, 150);
    Grid->SetDataSource(Table.Source.get());
    Grid->AxisBars()->Clear();
    Bar = Grid->AddBar(u"b");
    Bar->SetInplaceEditorButtonHeightCache(16);
    Grid->SetRowCount(3);
    Grid->DataLink()->SetBufferCount(2);
    Grid->HandleNeeded();
    Grid->SetColWidths(0, 100);
    Grid->SetColWidths(1, 100);
    for (int row = 0; row < 3; ++row) Grid->SetRowHeights(row, 40);
    H.Pump();
    Grid->Canvas()->Font()->Assign(Bar->Font());
    TextHeight = Grid->Canvas()->TextExtent(u"one").cy;
  }
  ~AxisGridMouse() override { rtl::Free(Images); }

  // A client point of a cell: its top-left corner moved by (X, Y).
  gfx::TPoint InCell(int Col, int Row, int X, int Y) {
    const gfx::TRect r = Grid->CellRect(Col, Row);
    return {r.Left + X, r.Top + Y};
  }
  // The mouse goes to (X, Y) of the cell, entering it first where it was elsewhere.
  void Hover(int Col, int Row, int X, int Y) {
    const gfx::TPoint p = InCell(Col, Row, X, Y);
    H.MoveTo(At(Grid, p.X, p.Y));
    H.MoveTo(At(Grid, p.X, p.Y + 1));
    H.MoveTo(At(Grid, p.X, p.Y));
  }
  // What the data hint of the cell under (X, Y) of the cell says; HintPos and CursorRect
  // in client coordinates.
  ui::THintInfo Hint(int Col, int Row, int X, int Y) {
    const gfx::TPoint p = InCell(Col, Row, X, Y);
    H.MoveTo(At(Grid, p.X, p.Y));
    ui::THintInfo info;
    info.HintControl = Grid;
    info.CursorPos = p;
    Grid->Perform(win::CM_HINTSHOW, 0, reinterpret_cast<win::LPARAM>(&info));
    info.HintPos = Grid->ScreenToClient(info.HintPos);
    return info;
  }
  void GiveImages() {
    Images = rtl::Create<gfx::TCustomImageList>(nullptr, 16, 16);
    Bar->SetImageList(Images);
  }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  vd_test::TAxisTable Table;
  TTestAxisGridVd* Grid = nullptr;
  TTestAxisBarVd* Bar = nullptr;
  gfx::TCustomImageList* Images = nullptr;
  int TextHeight = 0;
};

TEST_F(AxisGridMouse, TextBoundsFollowAlignmentLayoutAndTheButtonsBesideTheText) {
  const int h = TextHeight;
  struct Case {
    const char* Name;
    rtl::TAlignment Alignment;
    ui::TTextLayout Layout;
    int LeftButton, RightButton, CellWidth;
    gfx::TRect Bound;
  };
  const Case cases[] = {
      {"left", rtl::taLeftJustify, ui::tlTop, 0, 0, 100, {2, 2, 2 + kText, 2 + h}},
      {"right", rtl::taRightJustify, ui::tlTop, 0, 0, 100, {98 - kText, 2, 98, 2 + h}},
      {"centre", rtl::taCenter, ui::tlTop, 0, 0, 100, {50 - kText / 2, 0, 50 - kText / 2 + kText, h}},
      {"bottom", rtl::taLeftJustify, ui::tlBottom, 0, 0, 100, {2, 40 - h, 2 + kText, 40}},
      {"middle", rtl::taLeftJustify, ui::tlCenter, 0, 0, 100, {2, (40 - h) / 2, 2 + kText, (40 - h) / 2 + h}},
      {"left after a button", rtl::taLeftJustify, ui::tlTop, 11, 0, 100, {13, 2, 13 + kText, 2 + h}},
      {"right before a button", rtl::taRightJustify, ui::tlTop, 0, 10, 100, {88 - kText, 2, 88, 2 + h}},
      {"left, cut by the cell", rtl::taLeftJustify, ui::tlTop, 0, 0, 20, {2, 2, 20, 2 + h}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Bar->CellButtons()->Clear();
    for (auto [width, place] : {std::pair{c.LeftButton, ebhpLeftVd}, std::pair{c.RightButton, ebhpRightVd}}) {
      if (width == 0) continue;
      TCellButtonVd* button = Bar->CellButtons()->Add();
      button->SetHorzPlacement(place);
      button->SetWidth(width);
    }
    Bar->SetAlignment(c.Alignment);
    Bar->SetLayout(c.Layout);
    Grid->CalcCellTextBounds({c.CellWidth, 40}, Bar);
    EXPECT_EQ(Grid->MouseCellTextBounds(), std::vector<gfx::TRect>{c.Bound});
    EXPECT_EQ(Grid->MousePointInCellTextBoundIndex(), -1);
  }

  // An image-only bar bounds its image, centred; one with image and text bounds both.
  GiveImages();
  Bar->SetAlignment(rtl::taLeftJustify);
  Bar->SetLayout(ui::tlTop);
  Bar->CellButtons()->Clear();
  Grid->CalcCellTextBounds({100, 40}, Bar);
  EXPECT_EQ(Grid->MouseCellTextBounds(), std::vector<gfx::TRect>{(gfx::TRect{42, 0, 58, 16})});
  Bar->SetShowImageAndText(true);
  Grid->CalcCellTextBounds({100, 40}, Bar);
  EXPECT_EQ(Grid->MouseCellTextBounds(),
            (std::vector<gfx::TRect>{{0, 0, 16, 16}, {2, 2, 2 + kText, 2 + h}}));

  // Without an open dataset there is no text to bound.
  Bar->SetImageList(nullptr);
  Table.DataSet->Close();
  Grid->CalcCellTextBounds({100, 40}, Bar);
  EXPECT_EQ(Grid->MouseCellTextBounds(), std::vector<gfx::TRect>{(gfx::TRect{2, 2, 2, 2 + h})});
}

TEST_F(AxisGridMouse, OverTheImageTheImageLinkAnswersOverTheTextTheDataLink) {
  GiveImages();
  Bar->SetShowImageAndText(true);
  Bar->SetCellDataIsLink(true);
  struct Case {
    int X, Y;
    rtl::Integer Index;
    bool Image, Data;
  };
  const Case cases[] = {{5, 5, 0, true, false}, {20, 5, 1, false, true}, {60, 30, -1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.X);
    Hover(1, 1, c.X, c.Y);
    EXPECT_EQ(Grid->HotTrackAxisBar(), Bar);
    EXPECT_EQ(Grid->MousePointInCellTextBoundIndex(), c.Index);
    EXPECT_EQ(Grid->IsMouseOverImageLink(), c.Image);
    EXPECT_EQ(Grid->IsMouseOverDataLink(), c.Data);
    EXPECT_EQ(Grid->IsMouseOverLink(), c.Image || c.Data);
  }

  // A cell not shown as a link answers neither; an image-only cell's one bound is both its
  // image and its data.
  Bar->SetCellDataIsLink(false);
  Hover(1, 2, 5, 5);
  Hover(1, 1, 20, 5);
  EXPECT_FALSE(Grid->IsMouseOverLink());
  Bar->SetCellDataIsLink(true);
  Bar->SetShowImageAndText(false);
  Hover(1, 2, 50, 8);
  EXPECT_EQ(Grid->MousePointInCellTextBoundIndex(), 0);
  EXPECT_TRUE(Grid->IsMouseOverImageLink());
  EXPECT_TRUE(Grid->IsMouseOverDataLink());

  // Moving onto another part of the same cell repaints it.
  Hover(1, 2, 5, 5);
  H.ClearInvalidations();
  const gfx::TPoint p = InCell(1, 2, 50, 8);
  H.MoveTo(At(Grid, p.X, p.Y));
  EXPECT_FALSE(H.Invalidations().empty());
}

TEST_F(AxisGridMouse, TheMouseInRectNeedsTheMouseOverTheGrid) {
  Hover(1, 1, 10, 10);
  const gfx::TPoint p = InCell(1, 1, 10, 10);
  EXPECT_TRUE(Grid->IsMouseInRect({p.X, p.Y, p.X + 1, p.Y + 1}));
  EXPECT_FALSE(Grid->IsMouseInRect({p.X + 1, p.Y, p.X + 2, p.Y + 1}));
  H.MoveTo(gfx::TPoint{0, 0});
  H.Pump();
  EXPECT_FALSE(Grid->IsMouseInRect({p.X, p.Y, p.X + 1, p.Y + 1}));
}

TEST_F(AxisGridMouse, TheTextOfACellThatDoesNotFitIsItsHint) {
  Grid->SetColWidths(1, 40);
  EXPECT_EQ(Hint(1, 1, 5, 5).HintStr, u"");
  // The data column leaves the edit button's width out of the text area.
  Bar->SetAlwaysShowEditButton(true);
  Bar->TextAreaShift = -15;
  ui::THintInfo info = Hint(1, 1, 5, 5);
  EXPECT_EQ(info.HintStr, u"one");
  gfx::TRect cell = Grid->CellRect(1, 1);
  EXPECT_EQ(info.CursorRect, (gfx::TRect{cell.Left, cell.Top, cell.Right - 1 - 15, cell.Bottom}));
  EXPECT_EQ(Hint(1, 2, 5, 5).HintStr, u"two");
}

TEST_F(AxisGridMouse, AnInCellButtonHasItsOwnHint) {
  TCellButtonVd* button = Bar->CellButtons()->Add();
  button->SetWidth(12);
  button->SetHint(u"pick a value");
  const ui::THintInfo info = Hint(1, 1, 95, 5);
  EXPECT_EQ(info.HintStr, u"pick a value");
  EXPECT_EQ(Grid->HintButton, button);
  TInCellPlaceBoxVd* box = Grid->GetCellPlaceBox(1, 1);
  gfx::TRect expected = box->FindChildBoxByControl(button)->CtrlClientRect();
  const gfx::TRect cell = Grid->CellRect(1, 1);
  gfx::OffsetRect(expected, cell.Left, cell.Top);
  EXPECT_EQ(info.CursorRect, expected);
  EXPECT_EQ(info.HideTimeout, ui::Application()->HintHidePause());

  // Hovering it makes it the hot control of the cell; leaving it for the data, nothing.
  Hover(1, 1, 95, 5);
  EXPECT_EQ(Grid->HotTrackInCellControl(), button);
  Hover(1, 1, 20, 5);
  EXPECT_EQ(Grid->HotTrackInCellControl(), nullptr);
}

TEST_F(AxisGridMouse, ListedCellsHintTheirPickListEntry) {
  Bar->SetFieldName(u"a");
  Bar->SetCheckboxes(true);
  // Without a pick list the state has no text.
  EXPECT_EQ(Hint(1, 1, 5, 5).HintStr, u"");
  Bar->PickList()->Add(u"off");
  Bar->PickList()->Add(u"on");
  EXPECT_EQ(Hint(1, 1, 5, 5).HintStr, u"on");
  EXPECT_EQ(Hint(1, 2, 5, 5).HintStr, u"off");

  // Key images: the entry at the key's position, however short.
  Bar->SetCheckboxes(false);
  GiveImages();
  Bar->KeyList()->Add(u"1");
  Bar->KeyList()->Add(u"2");
  Bar->PickList()->Clear();
  Bar->PickList()->Add(u"first");
  Bar->PickList()->Add(u"second");
  EXPECT_EQ(Hint(1, 2, 5, 5).HintStr, u"second");
}

TEST_F(AxisGridMouse, TheHintSitsOverTheTextByAlignment) {
  Grid->SetColWidths(1, 20);
  const gfx::TRect cell = Grid->CellRect(1, 1);
  const int cellRight = cell.Right - 1;
  struct Case {
    const char* Name;
    rtl::TAlignment Alignment;
    bool Flat, RightToLeft;
    gfx::TPoint Pos;
  };
  const Case cases[] = {
      {"left", rtl::taLeftJustify, false, false, {cell.Left, cell.Top - 1}},
      {"right", rtl::taRightJustify, false, false, {cellRight - kText - 5, cell.Top - 1}},
      {"centre", rtl::taCenter, false, false,
       {cellRight - kText + kText / 2 - (cellRight - cell.Left - 4) / 2 - 4, cell.Top - 1}},
      {"flat", rtl::taLeftJustify, true, false, {cell.Left, cell.Top - 2}},
      {"right to left", rtl::taLeftJustify, false, true, {Grid->ClientWidth() - cell.Left, cell.Top - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Bar->SetAlignment(c.Alignment);
    Bar->RightToLeft = c.RightToLeft;
    Grid->SetFlat(c.Flat);
    Bar->SetWordWrap(false);
    const ui::THintInfo info = Hint(1, 1, 5, 5);
    EXPECT_EQ(info.HintStr, u"one");
    EXPECT_EQ(info.HintPos, c.Pos);
    EXPECT_EQ(info.HintMaxWidth, 0);
  }
  Grid->SetFlat(false);
  Bar->RightToLeft = false;
  Bar->SetWordWrap(true);
  EXPECT_EQ(Hint(1, 1, 5, 5).HintMaxWidth, 20 - 4);
}

TEST_F(AxisGridMouse, ARightAlignedTextThatFitsIsHintedWhenItsCellWasCutShortBeyondTwoPixels) {
  Bar->SetAlignment(rtl::taRightJustify);
  // The text area reaches past the cell: 2 pixels beyond its own line are allowed.
  Bar->TextAreaShift = 3;
  EXPECT_EQ(Hint(1, 1, 5, 5).HintStr, u"");
  Bar->TextAreaShift = 4;
  EXPECT_EQ(Hint(1, 1, 5, 5).HintStr, u"one");
}

TEST_F(AxisGridMouse, TheScrollTimerRestartsOnlyForAnotherInterval) {
  Grid->TimerCalls.clear();
  Grid->ResetTimer(50);
  Grid->ResetTimer(50);
  Grid->ResetTimer(50);
  EXPECT_TRUE(Grid->TimerActive());
  Grid->ResetTimer(30);
  Grid->StopTimer();
  Grid->StopTimer();
  EXPECT_FALSE(Grid->TimerActive());
  Grid->ResetTimer(30);
  EXPECT_EQ(Grid->TimerCalls, (std::vector<std::string>{"on 50", "off", "on 30", "off", "on 30"}));
}

}  // namespace
