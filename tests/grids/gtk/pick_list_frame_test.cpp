// The data grid's pick list on a white form in a real window: the X server shows the
// list's frame on every side, so where it ends can be seen over the white cells and form.

#include <gtest/gtest.h>

#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/gfx/color.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

using GridPickListTest = TSurnameGridTest<TCustomDBGridVd>;

TEST_F(GridPickListTest, ThePickListShowsItsFrame) {
  Form->SetColor(gfx::clWhite);
  Surname->SetColor(gfx::clWhite);
  for (const char16_t* pick : {u"Ivanova", u"Petrov", u"Sidorova", u"Smirnov"}) Surname->PickList()->Add(pick);
  ASSERT_TRUE(GridShown());
  Grid->SetFocus();
  Grid->SetEditorMode(true);
  TDBAxisGridInplaceEdit* editor = Grid->AxisInplaceEditor();
  ASSERT_NE(editor, nullptr);
  editor->SetFocus();
  editor->DropDown();
  ASSERT_TRUE(Until([&] { return editor->ListVisible(); }));
  const win::HWND list = editor->PickList()->Handle();
  const auto white = static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clWhite));
  // Its items are white (right of the last one, which is not the current), as is what is around it.
  ASSERT_TRUE(Until([&] {
    const TServerPlace place = ServerPlace(list);
    return place.Viewable && TScreenImage(place.Bounds).At({place.Bounds.Right - 10, place.Bounds.Bottom - 8}) == white;
  })) << "the list does not show white items";
  EXPECT_TRUE(Until([&] { return ColourOnTheSides(ServerPlace(list).Bounds, white) == "0 0 0 0"; }, 2000))
      << "white pixels on the sides (top right bottom left) of the list: "
      << ColourOnTheSides(ServerPlace(list).Bounds, white);
}

}  // namespace
