#include "grids/addons/dbgrid_imp_exp.h"

#include <algorithm>

#include "components/base/platform_helpers.h"
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/column_footer.h"
#include "grids/dbgrid/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/selected_rows.h"
#include "grids/dbgrid/selection.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

db::TDataSet* GridDataSet(TCustomDBGridVd* Grid) {
  if (Grid == nullptr) return nullptr;
  db::TDataSource* source = Grid->DataSource();
  return source != nullptr ? source->DataSet() : nullptr;
}

// Refills List with the grid's visible columns from index First to Last, in column order.
void FillVisibleColumns(TCustomDBGridVd* Grid, rtl::Integer First, rtl::Integer Last, TColumnsVdList* List) {
  List->Clear();
  TDBGridColumnsVd* columns = Grid->Columns();
  for (rtl::Integer i = std::max<rtl::Integer>(First, 0); i <= Last && i < columns->Count(); ++i)
    if (columns->Columns(i)->Visible()) List->Add(columns->Columns(i));
}

void FillVisibleColumns(TCustomDBGridVd* Grid, TColumnsVdList* List) {
  FillVisibleColumns(Grid, 0, Grid->Columns()->Count() - 1, List);
}

// The field a footer total of Column reads: the footer's own field, else the column's.
db::TField* FooterField(db::TDataSet* DataSet, TColumnVd* Column, TColumnFooterVd* Footer) {
  if (DataSet == nullptr) return nullptr;
  const rtl::String& name = Footer->FieldName().empty() ? Column->FieldName() : Footer->FieldName();
  return DataSet->FindField(name);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Export

TDBGridVdExport::TDBGridVdExport()
    : FColCellParamsVd(rtl::Create<TColCellParamsVd>()), FCellFont(rtl::Create<gfx::TFont>()) {}

TDBGridVdExport::~TDBGridVdExport() = default;

void TDBGridVdExport::ExportToFile(const rtl::String& FileName, bool IsExportAll) {
  rtl::Owned<rtl::TFileStream> stream{rtl::Create<rtl::TFileStream>(FileName, rtl::fmCreate)};
  ExportToStream(stream.get(), IsExportAll);
}

void TDBGridVdExport::ExportToStream(rtl::TStream* AStream, bool IsExportAll) {
  FStream = AStream;
  TCustomDBGridVd* grid = FDBGridVd;
  db::TDataSet* dataSet = GridDataSet(grid);
  if (dataSet == nullptr) return;
  TDBGridVdSelection* selection = grid->SelectionVd();
  const TDBGridVdSelectionType kind = IsExportAll ? gstAll : selection->SelectionType();

  // A second run of this object must not meet the first run's columns or totals, nor a
  // temporary list that is gone: what the run chose itself it forgets when it ends.
  const bool presetCols = FExpCols != nullptr;
  rtl::Owned<TColumnsVdList> tempList{rtl::Create<TColumnsVdList>()};
  rtl::ScopeExit forgetColumns([&] {
    if (!presetCols) FExpCols = nullptr;
    FStream = nullptr;
  });

  const auto prepare = [&](TColumnsVdList* Named) {
    if (FExpCols == nullptr) FExpCols = Named;
    FFooterValues.assign(static_cast<std::size_t>(grid->FooterRowCount() * FExpCols->Count()), rtl::Currency());
    WritePrologue();
    if (grid->Options().Contains(dgTitles)) WriteTitleRow(Named);
  };
  const auto footerRows = [&](TColumnsVdList* Columns) {
    for (rtl::Integer n = 0; n < grid->FooterRowCount(); ++n) WriteFooterRow(Columns, n);
  };

  if (kind == gstNon) {
    // Only the current cell: without a current record or a current column there is
    // nothing to write, not even a prologue. A record being inserted into an empty table
    // is a current record.
    const rtl::Integer index = grid->GetSelectedIndex();
    if (!dataSet->Active() || dataSet->ActiveRecord() >= dataSet->BufferedRecordCount() || index < 0 ||
        index >= grid->Columns()->Count())
      return;
    dataSet->DisableControls();
    rtl::ScopeExit enable([&] { dataSet->EnableControls(); });
    tempList->Add(grid->Columns()->Columns(index));
    if (FExpCols == nullptr) FExpCols = tempList.get();
    FFooterValues.clear();
    WritePrologue();
    WriteDataRow(tempList.get());
    enable.Release();
    dataSet->EnableControls();
    WriteEpilogue();
    return;
  }

  // Two undoings, not one: going back moves the dataset, which may fail again after the
  // walk failed, and the controls must come back even then.
  dataSet->DisableControls();
  rtl::ScopeExit enable([&] { dataSet->EnableControls(); });
  grid->SaveBookmark();
  rtl::ScopeExit restore([&] { grid->RestoreBookmark(); });
  switch (kind) {
    case gstRecordBookmarks: {
      FillVisibleColumns(grid, tempList.get());
      prepare(tempList.get());
      TBookmarkListVd* rows = selection->Rows();
      for (rtl::Integer i = 0; i < rows->Count(); ++i) {
        dataSet->GotoBookmark(rows->GetItem(i));
        AccumulateFooterValues();
        WriteDataRow(tempList.get());
      }
      footerRows(tempList.get());
      break;
    }
    case gstRectangle: {
      TDBGridVdSelectionRect* rect = selection->Rect();
      FillVisibleColumns(grid, rect->LeftCol(), rect->RightCol(), tempList.get());
      prepare(tempList.get());
      const db::TBookmark bottom = rect->BottomRow();
      dataSet->GotoBookmark(rect->TopRow());
      while (!dataSet->Eof()) {
        WriteDataRow(tempList.get());
        AccumulateFooterValues();
        if (CompareBookmarksVd(dataSet, dataSet->GetBookmark(), bottom) == 0) break;
        dataSet->Next();
      }
      footerRows(tempList.get());
      break;
    }
    case gstColumns:
    case gstAll: {
      TColumnsVdList* columns = selection->Columns();
      if (kind == gstAll) {
        FillVisibleColumns(grid, tempList.get());
        columns = tempList.get();
      }
      prepare(columns);
      const rtl::Integer count = dataSet->RecordCount();
      for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
        if (kind == gstAll) FillVisibleColumns(grid, tempList.get());
        WriteDataRow(columns);
        AccumulateFooterValues();
        if (dataSet->IsSequenced() && dataSet->RecNo() >= count) break;
      }
      if (kind == gstAll) FillVisibleColumns(grid, tempList.get());
      footerRows(columns);
      break;
    }
    case gstNon:
      break;
  }
  restore.Release();
  grid->RestoreBookmark();
  enable.Release();
  dataSet->EnableControls();
  WriteEpilogue();
}

void TDBGridVdExport::WriteDataRow(TColumnsVdList* ColumnsList) {
  TCustomDBGridVd* grid = FDBGridVd;
  gfx::TFont* font = FCellFont.get();
  TColCellParamsVd* params = FColCellParamsVd.get();
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) {
    TColumnVd* column = ColumnsList->Column(i);
    font->Assign(column->Font());
    params->SetRow(-1);
    params->SetCol(-1);
    params->SetState({});
    params->SetFont(font);
    gfx::TColor background = column->Color();
    params->SetAlignment(column->Alignment());
    params->SetImageIndex(column->GetImageIndex());
    params->SetText(column->DisplayText());
    params->SetCheckboxState(column->CheckboxState());
    if (grid->OnGetCellParams()) grid->OnGetCellParams()(grid, column, font, background, TGridDrawState{});
    params->SetBackground(background);
    column->GetColCellParams(false, params);
    WriteDataCell(column, params);
  }
}

void TDBGridVdExport::AccumulateFooterValues() {
  TCustomDBGridVd* grid = FDBGridVd;
  db::TDataSet* dataSet = GridDataSet(grid);
  const rtl::Integer count = FExpCols->Count();
  for (rtl::Integer r = 0; r < grid->FooterRowCount(); ++r)
    for (rtl::Integer c = 0; c < count; ++c) {
      TColumnVd* column = FExpCols->Column(c);
      TColumnFooterVd* footer = column->UsedFooter(r);
      db::TField* field = FooterField(dataSet, column, footer);
      if (field == nullptr) continue;
      rtl::Currency& value = FFooterValues[static_cast<std::size_t>(c + r * count)];
      if (footer->ValueType() == fvtSum) {
        // As an amount, halves to even as the grid's own sums; a value no amount holds
        // raises rather than wrapping into a wrong total.
        if (!field->IsNull()) value += rtl::Currency::FromDouble(field->AsFloat());
      } else if (footer->ValueType() == fvtCount) {
        value += rtl::Currency(1);
      }
    }
}

rtl::String TDBGridVdExport::FooterTotalText(rtl::Integer FooterNo, rtl::Integer Index) {
  TColumnVd* column = FExpCols->Column(Index);
  TColumnFooterVd* footer = column->UsedFooter(FooterNo);
  const rtl::Currency v = FFooterValues[static_cast<std::size_t>(Index + FooterNo * FExpCols->Count())];
  if (footer->ValueType() == fvtCount) {
    const double n = static_cast<double>(v.Raw()) / 10000.0;
    return footer->DisplayFormat().empty() ? rtl::FloatToStr(n) : rtl::FormatFloat(footer->DisplayFormat(), n);
  }
  if (footer->ValueType() != fvtSum) return {};
  db::TField* field = FooterField(GridDataSet(FDBGridVd), column, footer);
  if (field == nullptr) return {};
  rtl::String format = footer->DisplayFormat();
  const double value = static_cast<double>(v.Raw()) / 10000.0;
  switch (field->DataType()) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftAutoInc:
      if (dynamic_cast<db::TIntegerField*>(field) == nullptr) return {};
      if (format.empty()) format = static_cast<db::TIntegerField*>(field)->DisplayFormat();
      return format.empty() ? rtl::IntToStr(v.Raw() / 10000) : rtl::FormatFloat(format, value);
    case db::ftFloat:
    case db::ftCurrency: {
      auto* floatField = dynamic_cast<db::TFloatField*>(field);
      if (floatField == nullptr) return {};
      if (format.empty()) format = floatField->DisplayFormat();
      if (!format.empty()) return rtl::FormatFloat(format, value);
      return floatField->Currency() ? rtl::FloatToStrF(value, rtl::ffCurrency, floatField->Precision(),
                                                       rtl::FormatSettings().CurrencyDecimals)
                                    : rtl::FloatToStrF(value, rtl::ffGeneral, floatField->Precision(), 0);
    }
    case db::ftBCD:
    case db::ftFMTBcd: {
      auto* bcdField = dynamic_cast<db::TBCDField*>(field);
      if (bcdField == nullptr) return {};
      if (format.empty()) format = bcdField->DisplayFormat();
      if (!format.empty()) return rtl::FormatCurr(format, v);
      return bcdField->Currency() ? rtl::CurrToStrF(v, rtl::ffCurrency, rtl::FormatSettings().CurrencyDecimals)
                                  : rtl::CurrToStrF(v, rtl::ffGeneral, 0);
    }
    default:
      return {};
  }
}

void TDBGridVdExport::WriteFooterRow(TColumnsVdList* ColumnsList, rtl::Integer FooterNo) {
  TCustomDBGridVd* grid = FDBGridVd;
  rtl::Owned<gfx::TFont> font{rtl::Create<gfx::TFont>()};
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) {
    TColumnVd* column = ColumnsList->Column(i);
    TColumnFooterVd* footer = column->UsedFooter(FooterNo);
    font->Assign(footer->Font());
    gfx::TColor background = footer->Color();
    rtl::TAlignment alignment = footer->Alignment();
    rtl::String text = footer->ValueType() == fvtSum || footer->ValueType() == fvtCount
                           ? FooterTotalText(FooterNo, i)
                           : grid->GetFooterValue(FooterNo, column);
    if (grid->OnGetFooterParams())
      grid->OnGetFooterParams()(grid, column->Index(), FooterNo, column, font.get(), background, alignment,
                                TGridDrawState{}, text);
    WriteFooterCell(i, FooterNo, column, font.get(), background, alignment, text);
  }
}

// ---------------------------------------------------------------------------------------
// Import

void TDBGridVdImport::ImportFromFile(const rtl::String& FileName, bool IsImportAll) {
  rtl::Owned<rtl::TFileStream> stream{rtl::Create<rtl::TFileStream>(FileName, rtl::fmOpenRead)};
  ImportFromStream(stream.get(), IsImportAll);
}

void TDBGridVdImport::ImportRecord(TColumnsVdList* ColumnsList) {
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) ImportCell(ColumnsList->Column(i));
}

void TDBGridVdImport::ImportFromStream(rtl::TStream* AStream, bool IsImportAll) {
  FStream = AStream;
  Eos = false;
  TCustomDBGridVd* grid = FDBGridVd;
  TDBGridVdSelection* selection = grid->SelectionVd();
  rtl::Owned<TColumnsVdList> visible{rtl::Create<TColumnsVdList>()};
  FillVisibleColumns(grid, visible.get());
  if (IsImportAll) {
    selection->Clear();
    if (db::TDataSet* dataSet = GridDataSet(grid)) dataSet->First();
    if (visible->Count() > 0) grid->SetSelectedIndex(visible->Column(0)->Index());
  }
  db::TDataSet* dataSet = GridDataSet(grid);
  if (dataSet == nullptr) return;
  bool appendMode = dataSet->Eof();
  bool insertMode = dataSet->State() == db::dsInsert;
  if (!insertMode) grid->SaveBookmark();
  dataSet->DisableControls();
  rtl::ScopeExit enable([&] { dataSet->EnableControls(); });
  rtl::Owned<TColumnsVdList> tempList{rtl::Create<TColumnsVdList>()};
  // Going back posts a record left in edit, which may fail again after the walk failed:
  // the controls have their own undoing.
  rtl::ScopeExit restore([&] {
    FImpCols = nullptr;
    if (!insertMode) grid->RestoreBookmark();
  });

  const auto editing = [&] { return dataSet->State() == db::dsEdit || dataSet->State() == db::dsInsert; };
  rtl::Integer i = 0;
  // Posts each record before the next one starts; the last stays open unless more than one
  // came in, so that a single record can still be looked at or cancelled.
  const auto importAsNewRecords = [&] {
    while (!Eos) {
      if (i > 0 && editing()) dataSet->Post();
      if (appendMode)
        dataSet->Append();
      else
        dataSet->Insert();
      ImportRecord(FImpCols);
      if (!appendMode && !Eos) dataSet->Next();
      ++i;
    }
    if (i > 1 && editing()) dataSet->Post();
  };

  switch (selection->SelectionType()) {
    case gstRecordBookmarks: {
      FImpCols = visible.get();
      ReadPrologue();
      if (insertMode) {
        importAsNewRecords();
        break;
      }
      TBookmarkListVd* rows = selection->Rows();
      for (rtl::Integer r = 0; r < rows->Count(); ++r) {
        dataSet->GotoBookmark(rows->GetItem(r));
        ImportRecord(visible.get());
      }
      break;
    }
    case gstRectangle: {
      TDBGridVdSelectionRect* rect = selection->Rect();
      FillVisibleColumns(grid, rect->LeftCol(), rect->RightCol(), tempList.get());
      FImpCols = tempList.get();
      ReadPrologue();
      if (insertMode) {
        importAsNewRecords();
        break;
      }
      const db::TBookmark bottom = rect->BottomRow();
      dataSet->GotoBookmark(rect->TopRow());
      while (!dataSet->Eof()) {
        ImportRecord(tempList.get());
        if (CompareBookmarksVd(dataSet, dataSet->GetBookmark(), bottom) == 0) break;
        dataSet->Next();
      }
      break;
    }
    case gstColumns:
    case gstAll: {
      TColumnsVdList* columns = selection->SelectionType() == gstColumns ? selection->Columns() : visible.get();
      FImpCols = columns;
      ReadPrologue();
      if (insertMode) {
        importAsNewRecords();
        break;
      }
      for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) ImportRecord(columns);
      break;
    }
    case gstNon: {
      // From the current column to the last. Without a current column there is no target
      // and nothing is read, as an export without a current record writes nothing: no
      // epilogue follows a prologue that never ran.
      const rtl::Integer start = grid->GetSelectedIndex();
      TDBGridColumnsVd* columns = grid->Columns();
      if (start < 0 || start >= columns->Count()) return;
      FillVisibleColumns(grid, start, columns->Count() - 1, tempList.get());
      FImpCols = tempList.get();
      ReadPrologue();
      if (insertMode) {
        importAsNewRecords();
        break;
      }
      grid->RestoreBookmark();
      while (true) {
        ImportRecord(tempList.get());
        if (Eos) break;
        dataSet->Next();
        ++i;
        if (dataSet->Eof()) break;
      }
      if (i > 0 && editing()) dataSet->Post();
      if (grid->AllowedOperations().Contains(alopAppendVd)) {
        insertMode = true;
        appendMode = true;
        importAsNewRecords();
      }
      break;
    }
  }
  restore.Release();
  FImpCols = nullptr;
  if (!insertMode) grid->RestoreBookmark();
  enable.Release();
  dataSet->EnableControls();
  ReadEpilogue();
}

// ---------------------------------------------------------------------------------------

void ExportGridToStream(const rtl::TClass* ExportClass, TCustomDBGridVd* Grid, rtl::TStream* Stream, bool IsExportAll) {
  rtl::Owned<TDBGridVdExport> exporter{static_cast<TDBGridVdExport*>(ExportClass->Create())};
  exporter->SetDBGridVd(Grid);
  exporter->ExportToStream(Stream, IsExportAll);
}

void ImportGridFromStream(const rtl::TClass* ImportClass, TCustomDBGridVd* Grid, rtl::TStream* Stream,
                          bool IsImportAll) {
  rtl::Owned<TDBGridVdImport> importer{static_cast<TDBGridVdImport*>(ImportClass->Create())};
  importer->SetDBGridVd(Grid);
  importer->ImportFromStream(Stream, IsImportAll);
}

}  // namespace vd
