#pragma once
// A grid on a shown form over a memory table of typed fields, one column per field in
// field order, measured with the fixed text engine: what the export and import formats run
// over. A test defines the fields and records, exports into bytes and imports from bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_imp_exp.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

struct TExportField {
  rtl::String Name;
  db::TFieldType Type;
  rtl::Integer Size = 0;  // strings: the length; others: 0
};

class TExportGridTest : public TStdTest {
 protected:
  // The grids let go of their data before the tables go.
  ~TExportGridTest() override {
    rtl::Free(Target);
    rtl::Free(Grid);
  }

  // Defines the fields, adds the records (values in field order, missing trailing ones
  // Null), opens the table and binds a grid with one column per field, on the first record.
  void Build(const std::vector<TExportField>& Fields, const std::vector<std::vector<rtl::Variant>>& Records) {
    for (const TExportField& field : Fields) DataSet->FieldDefs()->Add(field.Name, field.Type, field.Size);
    for (const std::vector<rtl::Variant>& record : Records) DataSet->AddRecordData(record);
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid = Make<vd::TCustomDBGridVd>(0, 0, 380, 200);
    for (const TExportField& field : Fields) Grid->Columns()->Add()->SetFieldName(field.Name);
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
    DataSet->First();
  }

  // A second grid on the form over a table of its own, one column per field: where what
  // the first grid exports is imported.
  void BuildTarget(const std::vector<TExportField>& Fields, const std::vector<std::vector<rtl::Variant>>& Records) {
    for (const TExportField& field : Fields) TargetData->FieldDefs()->Add(field.Name, field.Type, field.Size);
    for (const std::vector<rtl::Variant>& record : Records) TargetData->AddRecordData(record);
    TargetSource->SetDataSet(TargetData.get());
    TargetData->Open();
    Target = rtl::Create<vd::TCustomDBGridVd>(nullptr);
    Target->SetParent(Form);
    Target->SetBounds(0, 200, 380, 90);
    for (const TExportField& field : Fields) Target->Columns()->Add()->SetFieldName(field.Name);
    Target->SetDataSource(TargetSource.get());
    Target->HandleNeeded();
    TargetData->First();
  }

  [[nodiscard]] vd::TColumnVd* Column(int Index) const { return Grid->Columns()->Columns(Index); }
  [[nodiscard]] db::TField* Field(const rtl::String& Name) const { return DataSet->FieldByName(Name); }

  // Footer row Row (from 0) of column Col, one of the column's own footer rows, shows Type, formatted by DisplayFormat
  // when given.
  void SetFooter(int Row, int Col, vd::TFooterValueType Type, const rtl::String& DisplayFormat = {}) {
    if (Grid->FooterRowCount() <= Row) Grid->SetFooterRowCount(Row + 1);
    vd::TColumnFootersVd* footers = Column(Col)->Footers();
    while (footers->Count() <= Row) footers->Add();
    vd::TColumnFooterVd* footer = footers->GetFooter(Row);
    footer->SetValueType(Type);
    footer->SetDisplayFormat(DisplayFormat);
  }

  // The bytes an exporter of Class writes for the grid.
  std::string Export(const rtl::TClass* Class, bool All = true) {
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    vd::ExportGridToStream(Class, Grid, stream.get(), All);
    return Bytes(stream.get());
  }
  // Runs an importer of Class over Bytes.
  void Import(const rtl::TClass* Class, const std::string& Bytes, bool All = false) {
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    stream->WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
    stream->SetPosition(0);
    vd::ImportGridFromStream(Class, Grid, stream.get(), All);
  }
  static std::string Bytes(rtl::TStream* Stream) {
    std::string bytes(static_cast<std::size_t>(Stream->Size()), '\0');
    Stream->SetPosition(0);
    if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
    return bytes;
  }
  // The display texts of field Name over every record, in order; the position stays.
  std::vector<rtl::String> Texts(const rtl::String& Name) {
    std::vector<rtl::String> texts;
    const db::TBookmark here = DataSet->GetBookmark();
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) texts.push_back(Field(Name)->DisplayText());
    DataSet->GotoBookmark(here);
    return texts;
  }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  vd::TCustomDBGridVd* Grid = nullptr;
  rtl::Owned<db::TMemoryDataSet> TargetData{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> TargetSource{rtl::Create<db::TDataSource>(nullptr)};
  vd::TCustomDBGridVd* Target = nullptr;
};

}  // namespace vd_test
