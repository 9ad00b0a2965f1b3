// The custom filter dialog in a real window: it opens modally above the grid's form, which
// takes no input meanwhile, and real keys choose an operator, type a value and accept it
// with Enter, which writes the column's filter.

#include "grids/addons/simple_filter_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "grids/dbgrid/column.h"
#include "grids/dbgrid/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/window.h"
#include "tests/app/display/display_x.h"
#include "tests/components/gtk/desktop_fixture.h"

namespace {

using namespace vd;
using display_testing::XViewable;

using SimpleFilterDialogGtk = TDesktopTest;

// What the dialog was seen doing while it ran, looked at from the loop it runs.
struct TWatch {
  ui::TForm* Owner = nullptr;
  bool Shown = false;
  bool OwnerDisabled = false;
  static gboolean Poll(gpointer Data) {
    auto* watch = static_cast<TWatch*>(Data);
    TDBGridVdSimpleFilterDialog* dlg = DBGridVdSimpleFilterDialog();
    if (dlg == nullptr || !dlg->HandleAllocated() || !XViewable(dlg->Handle())) return G_SOURCE_CONTINUE;
    watch->Shown = gtk_window_is_active(GTK_WINDOW(win::gtk::WindowWidget(dlg->Handle()))) != FALSE;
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
  auto* data = rtl::Create<db::TMemoryDataSet>(Owner);
  data->FieldDefs()->Add(u"name", db::ftString, 20);
  for (const char16_t* name : {u"Ames", u"Baker", u"Cole"}) data->AddRecordData({rtl::Variant(rtl::String(name))});
  data->Open();
  auto* source = rtl::Create<db::TDataSource>(Owner);
  source->SetDataSet(data);
  auto* grid = rtl::Create<TCustomDBGridVd>(Form);
  grid->SetParent(Form);
  grid->SetBounds(10, 10, 300, 200);
  TColumnVd* column = grid->Columns()->Add();
  column->SetFieldName(u"name");
  grid->SetDataSource(source);

  // The operator list has the keyboard first: Down picks "equals", Tab goes on to the value.
  Background({"/bin/sh", "-c",
              FocusDialog("Custom filter") +
                  " && xdotool key Down && xdotool key Tab && xdotool type --delay 20 Baker && xdotool key Return"});
  TWatch watch{Form};
  const guint poll = g_timeout_add(20, &TWatch::Poll, &watch);
  bool gaveUp = false;
  const guint limit = g_timeout_add(60000, &TWatch::GiveUp, &gaveUp);
  const bool accepted = ExecuteSimpleFilterDialog(column);
  if (!gaveUp) g_source_remove(limit);
  if (!watch.Shown) g_source_remove(poll);

  EXPECT_FALSE(gaveUp) << "the keys never closed the dialog";
  EXPECT_TRUE(watch.Shown) << "the dialog never showed with the keyboard";
  EXPECT_TRUE(watch.OwnerDisabled) << "the grid's form took input while the dialog was up";
  EXPECT_TRUE(accepted);
  EXPECT_EQ(rtl::StringToUtf8(column->STFilter()->ExpressionStr()), "='Baker'");
  EXPECT_TRUE(Until([] { return !XViewable(DBGridVdSimpleFilterDialog()->Handle()); }))
      << "the dialog stayed on screen";
  EXPECT_TRUE(win::IsWindowEnabled(Form->Handle()));
}

}  // namespace
