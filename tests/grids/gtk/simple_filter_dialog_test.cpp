// The custom filter dialog in a real window: it opens modally above the grid's form, which
// takes no input meanwhile, and real keys choose an operator, type a value and accept it
// with Enter, which writes the column's filter.

#include "grids/addons/simple_filter_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "platform/rtl/utf.h"
#include "platform/win/window.h"
#include "tests/app/display/display_x.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;
using display_testing::XViewable;

using SimpleFilterDialogGtk = TSurnameGridTest<TCustomDBGridVd>;

// What the dialog was seen doing while it ran, looked at from the loop it runs.
struct TWatch {
  ui::TForm* Owner = nullptr;
  bool Shown = false;
  bool OwnerDisabled = false;
  static gboolean Poll(gpointer Data) {
    auto* watch = static_cast<TWatch*>(Data);
    TDBGridVdSimpleFilterDialog* dlg = DBGridVdSimpleFilterDialog();
    if (dlg == nullptr || !dlg->HandleAllocated() || !XViewable(dlg->Handle())) return G_SOURCE_CONTINUE;
    watch->Shown = WindowHasKeyboard(dlg->Handle());
    watch->OwnerDisabled = !win::IsWindowEnabled(watch->Owner->Handle());
    return watch->Shown ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
  }
  // A dialog the keys never closed is cancelled, so the test fails instead of hanging.
  static gboolean GiveUp(gpointer Fired) {
    *static_cast<bool*>(Fired) = true;
    if (TDBGridVdSimpleFilterDialog* dlg = DBGridVdSimpleFilterDialog()) dlg->Close();
    return G_SOURCE_REMOVE;
  }
};

TEST_F(SimpleFilterDialogGtk, RealKeysChooseAnOperatorTypeAValueAndEnterWritesTheFilter) {
  // The operator list has the keyboard first: Down picks "equals", Tab goes on to the value.
  Background({"/bin/sh", "-c",
              FocusDialog("Custom filter") +
                  " && xdotool key Down && xdotool key Tab && xdotool type --delay 20 Petrov && xdotool key Return"});
  TWatch watch{Form};
  const guint poll = g_timeout_add(20, &TWatch::Poll, &watch);
  bool gaveUp = false;
  const guint limit = g_timeout_add(60000, &TWatch::GiveUp, &gaveUp);
  const bool accepted = ExecuteSimpleFilterDialog(Surname);
  if (!gaveUp) g_source_remove(limit);
  if (!watch.Shown) g_source_remove(poll);

  EXPECT_FALSE(gaveUp) << "the keys never closed the dialog";
  EXPECT_TRUE(watch.Shown) << "the dialog never showed with the keyboard";
  EXPECT_TRUE(watch.OwnerDisabled) << "the grid's form took input while the dialog was up";
  EXPECT_TRUE(accepted);
  EXPECT_EQ(rtl::StringToUtf8(Surname->STFilter()->ExpressionStr()), "='Petrov'");
  EXPECT_TRUE(Until([] { return !XViewable(DBGridVdSimpleFilterDialog()->Handle()); }))
      << "the dialog stayed on screen";
  EXPECT_TRUE(win::IsWindowEnabled(Form->Handle()));
}

}  // namespace
