#pragma once
// A data grid over a table of integer fields, with one column per field, sized to its columns
// (its layout does so as soon as a column is added; the fixture makes sure), and counting the editor reloads,
// repaints and relayouts its column model asks for. It keeps a title font of its own, which
// the columns' titles start from.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/font.h"
#include "platform/rtl/utf.h"
#include "platform/win/headless/headless.h"

namespace vd_test {

class TCountingDBGridVd : public vd::TCustomDBGridVd {
  RTL_CLASS(TCountingDBGridVd, vd::TCustomDBGridVd)
 public:
  explicit TCountingDBGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  void InvalidateEditor() override {
    ++EditorReloads;
    vd::TCustomDBGridVd::InvalidateEditor();
  }
  void Invalidate() override {
    ++Repaints;
    vd::TCustomDBGridVd::Invalidate();
  }
  // Only the relayouts that run: the one a layout asks for while it ends is no other.
  void LayoutChanged() override {
    if (LayoutLock() == 0) ++LayoutChanges;
    vd::TCustomDBGridVd::LayoutChanged();
  }
  int EditorReloads = 0;
  int Repaints = 0;
  int LayoutChanges = 0;
};

// Fields f0 … f(N-1), integers, with Records rows (row r holds r in every field).
class TColumnsTable {
 public:
  TColumnsTable(int Fields, int Records) {
    for (int f = 0; f < Fields; ++f) DataSet->FieldDefs()->Add(FieldName(f), db::ftInteger);
    for (int r = 0; r < Records; ++r) {
      std::vector<rtl::Variant> values;
      for (int f = 0; f < Fields; ++f) values.emplace_back(r);
      DataSet->AddRecordData(values);
    }
    Source->SetDataSet(DataSet.get());
  }
  static rtl::String FieldName(int F) { return u"f" + rtl::Utf8ToString(std::to_string(F)); }
  // Field Field of record Record (both from 0) takes Value; the first record is current again.
  void SetValue(int Record, int Field, const rtl::Variant& Value) {
    DataSet->First();
    DataSet->MoveBy(Record);
    DataSet->Edit();
    DataSet->FieldByName(FieldName(Field))->SetAsVariant(Value);
    DataSet->Post();
    DataSet->First();
  }

  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
};

// An open table of one record whose field "b" (a blob) cannot be compared beside an integer
// "n"; Bind shows both in Grid, in place of its columns.
class TUncomparableTable {
 public:
  TUncomparableTable() {
    DataSet->FieldDefs()->Add(u"n", db::ftInteger);
    DataSet->FieldDefs()->Add(u"b", db::ftBlob);
    DataSet->AddRecordData({rtl::Variant(1), rtl::Variant()});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
  }
  void Bind(vd::TCustomDBGridVd* Grid) {
    Grid->Columns()->Clear();
    Grid->Columns()->Add()->SetFieldName(u"n");
    Grid->Columns()->Add()->SetFieldName(u"b");
    Grid->SetDataSource(Source.get());
  }

  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
};

class TColumnsGridFixture {
 public:
  // Columns columns; bound to an open table of as many fields when Bound.
  explicit TColumnsGridFixture(int Columns, bool Bound = false, int Records = 3) : Table(Columns, Records) {
    for (int i = 0; i < Columns; ++i) Grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    if (Bound) {
      Table.DataSet->Open();
      Grid->SetDataSource(Table.Source.get());
    }
    Grid->SetColCount(Grid->IndicatorOffset() + Columns);
    Grid->SetRowCount(std::max(Records, 1) + 1);
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
  }
  ~TColumnsGridFixture() { rtl::Free(Grid); }
  vd::TDBGridColumnVd* Column(int Index) const {
    return static_cast<vd::TDBGridColumnVd*>(Grid->Columns()->Columns(Index));
  }

  win::headless::THeadless Headless;
  TColumnsTable Table;
  TCountingDBGridVd* Grid = rtl::Create<TCountingDBGridVd>(nullptr);
};

}  // namespace vd_test
