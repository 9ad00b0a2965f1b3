// The incremental search on the X clipboard: text another program (xclip) put there extends
// a running search as Ctrl+V does, by the step that key takes.

#include <gtest/gtest.h>

#include <string>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"
#include "platform/ui/clipbrd.h"
#include "tests/components/gtk/desktop_fixture.h"

namespace {

using namespace vd;
using rtl::String;

class IncSearchClipboardTest : public TDesktopTest {
 protected:
  void TearDown() override {
    // The grid lets go of its data before the table goes.
    if (Grid != nullptr) rtl::Free(Grid);
    Grid = nullptr;
    TDesktopTest::TearDown();
  }

  // A grid on the form over one string column "name" and a record number "id".
  void Build(std::initializer_list<const char*> Names) {
    DataSet->FieldDefs()->Add(u"id", db::ftInteger);
    DataSet->FieldDefs()->Add(u"name", db::ftString, 40);
    int id = 0;
    for (const char* name : Names) DataSet->AddRecordData({rtl::Variant(id++), rtl::Variant(rtl::Utf8ToString(name))});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid = rtl::Create<TCustomDBGridVd>(Owner);
    Grid->SetParent(Form);
    Grid->SetBounds(10, 10, 300, 200);
    Grid->Columns()->Add()->SetFieldName(u"name");
    Grid->SetDataSource(Source.get());
    Grid->SetColCount(Grid->IndicatorOffset() + 1);
    Grid->SetRowCount(6);
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
    Grid->DataLink()->SetBufferCount(5);
    Grid->HandleNeeded();
  }

  [[nodiscard]] int Current() const { return static_cast<int>(DataSet->FieldByName(u"id")->AsInteger()); }

  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TCustomDBGridVd* Grid = nullptr;
};

TEST_F(IncSearchClipboardTest, TextXclipPutOnTheClipboardExtendsARunningSearch) {
  Build({"Bob", "Андрей", "Анна", "Аннета"});
  // Started without a time-out, so that real time spent on the other program's side
  // does not end it.
  Grid->StartInplaceSearch(u"", -1, ltdAllVd);
  Grid->StartInplaceSearch(rtl::U("а"), Grid->InplaceSearch().TimeOut, ltdAllVd);
  ASSERT_EQ(Current(), 1);
  ASSERT_EQ(Grid->InplaceSearch().Text, rtl::U("А"));

  OfferFromXclip("ннет");
  // What Ctrl+V does while a search runs.
  Grid->StartInplaceSearch(ui::Clipboard()->AsText(), Grid->InplaceSearch().TimeOut, ltdAllVd);
  EXPECT_EQ(Current(), 3);
  EXPECT_EQ(Grid->InplaceSearch().Text, rtl::U("Аннет"));
  EXPECT_TRUE(Grid->InplaceSearch().Searching);

  // Text nothing begins with is dropped like a typed character.
  OfferFromXclip("x");
  Grid->StartInplaceSearch(ui::Clipboard()->AsText(), Grid->InplaceSearch().TimeOut, ltdAllVd);
  EXPECT_EQ(Current(), 3);
  EXPECT_EQ(Grid->InplaceSearch().Text, rtl::U("Аннет"));
}

}  // namespace
