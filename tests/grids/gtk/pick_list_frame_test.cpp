// The data grid's pick list on a white form in a real window: the X server shows the
// list's frame on every side, so where it ends can be seen over the white cells and form.

#include <gtest/gtest.h>

#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/gfx/color.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

using GridPickListTest = TFrameTest<TSurnameGridTest<TCustomDBGridVd>>;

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
  // Its items are white right of the last one's text (not the current item's).
  ui::TWinControl* list = editor->PickList();
  EXPECT_TRUE(FramedOnEverySide(list->Handle(), {list->Width() - 10, list->Height() - 8})) << "the list";
}

}  // namespace
