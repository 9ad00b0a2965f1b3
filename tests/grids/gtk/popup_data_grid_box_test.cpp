// The drop-down box of a lookup cell in real windows, worked with real X input from xdotool:
// Alt+Down in the cell's editor opens the box under the cell while the grid's window keeps
// the keyboard, and a press in the box released outside it closes the box without a choice.
// Where the box is and whether it is mapped is what the X server says (xwininfo).

#include "grids/addons/popup_data_grid_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"
#include "platform/win/input.h"
#include "platform/win/position.h"
#include "tests/app/display/display_x.h"
#include "tests/components/gtk/desktop_fixture.h"
#include "tests/components/gtk/screen_image.h"

namespace {

using namespace vd;
using display_testing::TXWindow;

std::string BoxCorner(const gfx::TPoint& P) { return std::to_string(P.X) + "," + std::to_string(P.Y); }

// Visits (patient, doctor) in a data grid, the doctor's column looking the doctor's name
// up in Doctors (id, name).
class PopupBoxGtk : public TDesktopTest {
 protected:
  void SetUp() override {
    TDesktopTest::SetUp();
    if (HasFatalFailure()) return;
    InitDBLookupGridsVd();
    Doctors = rtl::Create<db::TMemoryDataSet>(Owner);
    Doctors->FieldDefs()->Add(u"id", db::ftInteger);
    Doctors->FieldDefs()->Add(u"name", db::ftString, 20);
    for (auto [id, name] : {std::pair{1, u"Adams"}, std::pair{2, u"Baker"}, std::pair{3, u"Carter"}})
      Doctors->AddRecordData({rtl::Variant(id), rtl::Variant(rtl::String(name))});
    Doctors->Open();
    Visits = rtl::Create<db::TMemoryDataSet>(Owner);
    Visits->FieldDefs()->Add(u"patient", db::ftString, 20);
    Visits->FieldDefs()->Add(u"doctor", db::ftInteger);
    Visits->AddRecordData({rtl::Variant(u"Ivanova"), rtl::Variant(2)});
    Visits->Open();
    Source = rtl::Create<db::TDataSource>(Owner);
    Source->SetDataSet(Visits);

    Grid = rtl::Create<TCustomDBGridVd>(Owner);
    Grid->SetParent(Form);
    Grid->SetBounds(10, 10, 380, 120);
    Grid->Columns()->Add()->SetFieldName(u"patient");
    TColumnVd* doctor = Grid->Columns()->Add();
    doctor->SetFieldName(u"doctor");
    TDBLookupDataVd* lookup = doctor->LookupParams();
    lookup->SetKeyFieldNames(u"doctor");
    lookup->SetLookupKeyFieldNames(u"id");
    lookup->SetLookupDisplayFieldName(u"name");
    lookup->SetLookupDataSet(Doctors);
    Grid->SetDataSource(Source);
    ASSERT_TRUE(Until([this] { return Grid->HandleAllocated() && win::IsWindowVisible(Grid->Handle()); }));
  }

  // The doctor's cell edited, with the keyboard of the X server in the form's window.
  ::testing::AssertionResult EditDoctor() {
    Grid->SetFocus();
    Grid->SetSelectedIndex(1);
    Grid->ShowEditor();
    if (!Until([&] {
          Editor = Grid->AxisInplaceEditor();
          return Editor != nullptr && Editor->Visible() && Editor->EditCoreControl()->Focused() &&
                 WindowHasKeyboard(Form->Handle());
        }))
      return ::testing::AssertionFailure() << "the cell's editor did not get the keyboard";
    return ::testing::AssertionSuccess();
  }

  TPopupDataGridBoxVd* Box() const { return dynamic_cast<TPopupDataGridBoxVd*>(Editor->DataList()); }

  db::TMemoryDataSet* Doctors = nullptr;
  db::TMemoryDataSet* Visits = nullptr;
  db::TDataSource* Source = nullptr;
  TCustomDBGridVd* Grid = nullptr;
  TDBAxisGridInplaceEdit* Editor = nullptr;
};

TEST_F(PopupBoxGtk, TheBoxOpensUnderTheCellLeavingTheKeyboardAndAReleaseOutsideClosesIt) {
  ASSERT_TRUE(EditDoctor());
  ASSERT_EQ(X().Run({"xdotool", "key", "alt+Down"}), 0) << "xdotool failed (scripts/deps.sh installs it)";
  TXWindow shown;
  ASSERT_TRUE(Until([&] {
    if (!Editor->ListVisible() || Box() == nullptr || !Box()->HandleAllocated()) return false;
    shown = display_testing::XWindowOf(Box()->Handle());
    return shown.MapState == "IsViewable";
  })) << "the box did not drop down";
  TPopupDataGridBoxVd* box = Box();
  const gfx::TPoint under = Editor->ClientToScreen(gfx::TPoint{0, Editor->Height()});
  EXPECT_EQ(BoxCorner(shown.Bounds.TopLeft()), BoxCorner(under)) << "the box is not under the cell";
  EXPECT_EQ(box->SelectedItem(), u"Baker");

  // The grid's window keeps the activation and the editor the focus.
  EXPECT_TRUE(WindowHasKeyboard(Form->Handle())) << "the form's window lost the keyboard";
  EXPECT_TRUE(Form->Active());
  EXPECT_EQ(win::GetFocus(), Editor->EditCoreControl()->Handle());

  // Pressed on Adams's row, the pointer leaves the box before the button comes up.
  TPopupInnerDataGridVd* inner = box->InnerGrid();
  const gfx::TRect row = inner->CellRect(inner->IndicatorOffset(), inner->TopDataOffset());
  const gfx::TPoint press =
      inner->ClientToScreen({(row.Left + std::min(row.Right, inner->ClientWidth())) / 2, (row.Top + row.Bottom) / 2});
  ASSERT_TRUE(gfx::PtInRect(shown.Bounds, press)) << BoxCorner(press) << " is not in the box";
  ASSERT_EQ(X().Run({"xdotool", "mousemove", std::to_string(press.X), std::to_string(press.Y), "mousedown", "1"}), 0);
  ASSERT_TRUE(Until([&] { return inner->KeySelection(); })) << "the press did not reach the box";
  const gfx::TPoint outside = Form->ClientToScreen({Form->ClientWidth() - 10, Form->ClientHeight() - 10});
  ASSERT_EQ(X().Run({"xdotool", "mousemove", std::to_string(outside.X), std::to_string(outside.Y), "mouseup", "1"}), 0);
  EXPECT_TRUE(Until([&] { return !Editor->ListVisible(); })) << "the release outside did not close the box";
  EXPECT_TRUE(Until([&] { return display_testing::XWindowOf(box->Handle()).MapState != "IsViewable"; }))
      << "the box stays on the screen";
  EXPECT_EQ(Visits->FieldByName(u"doctor")->AsInteger(), 2) << "a release outside chooses nothing";
  EXPECT_TRUE(Until([&] { return WindowHasKeyboard(Form->Handle()); }, 5000)) << "the form's window lost the keyboard";
}

}  // namespace
