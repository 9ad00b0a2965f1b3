#pragma once
// A grid on a shown form over a table of string fields s0 … s(N-1), one column each, and a
// hidden integer field "id" numbering the records from 0; six grid rows, five of them
// buffered records, so that a longer table scrolls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

class TTextGridTest : public TStdTest {
 protected:
  // The grid lets go of its data before the table goes.
  ~TTextGridTest() override { rtl::Free(Grid); }

  // Row r of Rows holds the texts of record r. Centre, when given, is the grid's before it
  // takes its columns.
  void BuildTextGrid(int Columns, const std::vector<std::vector<rtl::String>>& Rows,
                     vd::TDBGridVdCenter* Centre = nullptr) {
    DataSet->FieldDefs()->Add(u"id", db::ftInteger);
    for (int c = 0; c < Columns; ++c) DataSet->FieldDefs()->Add(FieldName(c), db::ftString, 40);
    for (std::size_t r = 0; r < Rows.size(); ++r) {
      std::vector<rtl::Variant> values{rtl::Variant(static_cast<int>(r))};
      for (const rtl::String& text : Rows[r]) values.emplace_back(text);
      DataSet->AddRecordData(values);
    }
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid = Make<vd::TCustomDBGridVd>(0, 0, 300, 150);
    if (Centre != nullptr) Grid->SetCenter(Centre);
    for (int c = 0; c < Columns; ++c) Grid->Columns()->Add()->SetFieldName(FieldName(c));
    Grid->SetDataSource(Source.get());
    Grid->SetColCount(Grid->IndicatorOffset() + Columns);
    Grid->SetRowCount(6);
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
    Grid->DataLink()->SetBufferCount(5);
    Grid->HandleNeeded();
  }
  static rtl::String FieldName(int C) { return rtl::Utf8ToString("s" + std::to_string(C)); }
  // The id of the current record.
  [[nodiscard]] int Current() const { return static_cast<int>(DataSet->FieldByName(u"id")->AsInteger()); }

  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  vd::TCustomDBGridVd* Grid = nullptr;
};

}  // namespace vd_test
