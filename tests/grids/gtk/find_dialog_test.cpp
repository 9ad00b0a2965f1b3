// The grid's find dialog in a real window: opened without waiting, it stays above the
// grid's form and above another form made active after it, and a real Escape closes it.

#include <gtest/gtest.h>

#include <string>

#include "components/edit/combo_box/combo_box.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/find_dialog.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/win/gtk/gtk_backend.h"
#include "tests/app/display/display_x.h"
#include "tests/components/gtk/desktop_fixture.h"

namespace {

using namespace vd;
using display_testing::XStackingIndex;
using display_testing::XViewable;

using FindDialogGtk = TDesktopTest;

bool WindowActive(ui::TWinControl* Form) {
  return gtk_window_is_active(GTK_WINDOW(win::gtk::WindowWidget(Form->Handle()))) != FALSE;
}

TEST_F(FindDialogGtk, TheModelessDialogStaysAboveTheGridsFormAndClosesOnEscape) {
  auto* data = rtl::Create<db::TMemoryDataSet>(Owner);
  data->FieldDefs()->Add(u"name", db::ftString, 20);
  for (const char16_t* name : {u"Ames", u"Baker", u"Cole"}) data->AddRecordData({rtl::Variant(rtl::String(name))});
  data->Open();
  auto* source = rtl::Create<db::TDataSource>(Owner);
  source->SetDataSet(data);
  auto* grid = rtl::Create<TCustomDBGridVd>(Form);
  grid->SetParent(Form);
  grid->SetBounds(10, 10, 300, 200);
  grid->Columns()->Add()->SetFieldName(u"name");
  grid->SetDataSource(source);

  ShowDBGridVdFindDialog(grid, u"Baker", u"", {}, false);
  TDBGridVdFindDlg* dlg = DBGridVdFindDlg();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(Until([&] { return XViewable(dlg->Handle()) && WindowActive(dlg); }))
      << "the dialog never showed with the keyboard";

  // A real click on the grid makes its form the active window; the dialog stays over it.
  const gfx::TPoint at = grid->ClientToScreen(gfx::TPoint(grid->Width() / 2, grid->Height() / 2));
  ASSERT_EQ(Serve({"xdotool", "mousemove", std::to_string(at.X), std::to_string(at.Y), "click", "1"}), 0)
      << "xdotool failed (scripts/deps.sh installs it)";
  ASSERT_TRUE(Until([&] { return Form->Active() && WindowActive(Form); })) << "the grid's form never became active";
  EXPECT_TRUE(dlg->Visible());
  EXPECT_GT(XStackingIndex(dlg->Handle()), XStackingIndex(Form->Handle())) << "the dialog went under the grid's form";

  // Another form of the program made active after it does not cover it either.
  auto* other = rtl::Create<ui::TForm>(Owner);
  other->SetBounds(dlg->Left() + 40, dlg->Top() + 40, 300, 200);
  other->Show();
  ASSERT_TRUE(Until([&] { return other->Active() && XViewable(other->Handle()); })) << "the other form never showed";
  EXPECT_TRUE(dlg->Visible());
  EXPECT_GT(XStackingIndex(dlg->Handle()), XStackingIndex(other->Handle())) << "the dialog went under another form";

  // Back in the dialog, a real Escape closes it.
  const gfx::TPoint text = dlg->cbText->ClientToScreen(gfx::TPoint(10, dlg->cbText->Height() / 2));
  ASSERT_EQ(Serve({"xdotool", "mousemove", std::to_string(text.X), std::to_string(text.Y), "click", "1"}), 0);
  ASSERT_TRUE(Until([&] { return WindowActive(dlg) && dlg->cbText->Focused(); })) << "the dialog never took the keyboard";
  ASSERT_EQ(Serve({"xdotool", "key", "Escape"}), 0);
  EXPECT_TRUE(Until([&] { return !dlg->Visible() && !XViewable(dlg->Handle()); })) << "Escape left the dialog open";
  EXPECT_TRUE(Form->Visible());
}

}  // namespace
