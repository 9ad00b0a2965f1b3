#pragma once
// A data grid whose collection makes the published column, over an in-memory dataset of a
// number, a string, a Boolean and a memo field, on a form that is never shown (a grid
// without a window measures on a borrowed screen context); text is measured by the
// fixed-metrics engine.

#include <gtest/gtest.h>

#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/text_engine.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"

namespace vd_test {

class TColumnTestGridVd : public vd::TCustomDBGridVd {
 public:
  explicit TColumnTestGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  vd::TColumnVd* Column(rtl::Integer Index) const { return static_cast<vd::TColumnVd*>(AxisBars()->AxisBar(Index)); }
  vd::TColumnVd* AddColumn(const rtl::String& FieldName) {
    auto* column = static_cast<vd::TColumnVd*>(AxisBars()->Add());
    column->SetFieldName(FieldName);
    return column;
  }
};

class ColumnGridFixture : public ::testing::Test {
 protected:
  ColumnGridFixture() {
    DataSet->FieldDefs()->Add(u"num", db::ftInteger);
    DataSet->FieldDefs()->Add(u"str", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"flag", db::ftBoolean);
    DataSet->FieldDefs()->Add(u"memo", db::ftMemo);
    DataSet->AddRecordData({rtl::Variant(1), rtl::Variant(rtl::String(u"one")), rtl::Variant(true),
                            rtl::Variant(rtl::String(u"m"))});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Form->SetBounds(0, 0, 500, 300);
    Grid = rtl::Create<TColumnTestGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetDataSource(Source.get());
  }
  // Stored columns on the named fields, in place of the default ones.
  void UseColumns(std::initializer_list<const char16_t*> Names) {
    Grid->AxisBars()->Clear();
    for (const char16_t* name : Names) Grid->AddColumn(name);
  }

  win::headless::THeadless H;
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TColumnTestGridVd* Grid = nullptr;
};

}  // namespace vd_test
