#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_imp_exp.h"

#include <algorithm>
#include <typeinfo>

#include "components/base/platform_helpers.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/dataset_watch.h"
#include "platform/db/fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/sys/file_replacement.h"

namespace vd {

namespace {

db::TDataSet* GridDataSet(TCustomDBGridVd* Grid) {
  if (Grid == nullptr) return nullptr;
  db::TDataSource* source = Grid->DataSource();
  return source != nullptr ? source->DataSet() : nullptr;
}

// List's column at Index, which the caller has checked against its count: asked for each
// column of every record, where the checked accessor's call is a large part of the cost.
TColumnVd* ColumnAt(const TColumnsVdList* List, rtl::Integer Index) {
  return static_cast<TColumnVd*>(static_cast<rtl::TObject*>(List->List()[static_cast<std::size_t>(Index)]));
}

// Refills List with the grid's visible columns from index First to Last, in column order.
// A list that holds them already is left as it is: the walk asks for every record. Its
// entries are compared as pointers only, as one may be a column a handler freed.
void FillVisibleColumns(TCustomDBGridVd* Grid, rtl::Integer First, rtl::Integer Last, TColumnsVdList* List) {
  TDBGridColumnsVd* columns = Grid->Columns();
  const rtl::Integer from = std::max<rtl::Integer>(First, 0);
  const rtl::Integer to = std::min(Last, columns->Count() - 1);
  // Asked again on every record of a walk, where a handler may have shown or hidden a
  // column: the list is left alone when it holds what it would be filled with.
  const rtl::Integer count = List->Count();
  rtl::Integer held = 0;
  bool same = true;
  for (rtl::Integer i = from; i <= to && same; ++i) {
    TColumnVd* column = columns->Columns(i);
    if (column->Visible()) same = held < count && ColumnAt(List, held++) == column;
  }
  if (same && held == count) return;
  List->Clear();
  for (rtl::Integer i = from; i <= to; ++i)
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

// Whether a centre of the program's own class may read the cells' parameters.
bool CentreLeavesCellsAlone(TDBGridVdCenter* Centre) {
  return Centre == nullptr || typeid(*Centre) == typeid(TDBGridVdCenter);
}

// Whether a handler of the column, or a column class of the program's own, may read them.
bool ParamsReadByColumn(TColumnVd* Column) {
  if (Column->OnGetCellParams()) return true;
  return typeid(*Column) != typeid(TDBGridColumnVd) && typeid(*Column) != typeid(TColumnVd);
}

bool ImportDataSetEditing(db::TDataSet* DataSet) {
  return DataSet->State() == db::dsEdit || DataSet->State() == db::dsInsert;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Export

TDBGridVdExport::TDBGridVdExport()
    : FColCellParamsVd(rtl::Create<TColCellParamsVd>()), FCellFont(rtl::Create<gfx::TFont>()) {}

TDBGridVdExport::~TDBGridVdExport() = default;

void TDBGridVdExport::ExportToFile(const rtl::String& FileName, bool IsExportAll) {
  // Whole or not at all: an export that fails part way leaves the file as it was.
  sys::TFileReplacement replacement(FileName);
  {
    rtl::Owned<rtl::TFileStream> stream{rtl::Create<rtl::TFileStream>(replacement.TempFileName(), rtl::fmCreate)};
    ExportToStream(stream.get(), IsExportAll);
  }
  replacement.Commit();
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
  db::TDataSetWatch watch(dataSet);
  FWatch = &watch;
  rtl::ScopeExit forgetColumns([&] {
    if (!presetCols) FExpCols = nullptr;
    FStream = nullptr;
    FWatch = nullptr;
  });

  // The walk is a step over the grid's data: a program's handler that takes the dataset
  // away ends it with the export's error.
  grid->DataSteps().Run(
      [&] {
        if (kind == gstNon) {
          ExportCurrentCell(dataSet, tempList.get());
          return;
        }

        // The walk reads every record: lookup fields find their values through one index per
        // lookup dataset, not a search of it per record. A dataset a handler freed took its
        // indexes with it.
        dataSet->BeginLookupIndexing();
        rtl::ScopeExit unindex([&] {
          if (!watch.Freed()) dataSet->EndLookupIndexing();
        });
        // Two undoings, not one: going back moves the dataset, which may fail again after the
        // walk failed, and the controls must come back even then. A dataset a handler freed has
        // nothing to give back.
        dataSet->DisableControls();
        rtl::ScopeExit enable([&] {
          if (!watch.Freed()) dataSet->EnableControls();
        });
        grid->SaveBookmark();
        rtl::ScopeExit restore([&] { grid->RestoreBookmark(); });
        switch (kind) {
          case gstRecordBookmarks:
            ExportBookmarkedRows(dataSet, selection, tempList.get());
            break;
          case gstRectangle:
            ExportRectangle(dataSet, selection, tempList.get());
            break;
          case gstColumns:
          case gstAll:
            ExportAllRecords(dataSet, kind == gstAll ? nullptr : selection->Columns(), tempList.get());
            break;
          case gstNon:
            break;
        }
        restore.Release();
        grid->RestoreBookmark();
        enable.Release();
        dataSet->EnableControls();
        WriteEpilogue();
      },
      [&] { watch.Check(u"Export"); });
}

void TDBGridVdExport::ExportCurrentCell(db::TDataSet* DataSet, TColumnsVdList* TempList) {
  // Without a current record or a current column there is nothing to write, not even a
  // prologue. A record being inserted into an empty table is a current record.
  TCustomDBGridVd* grid = FDBGridVd;
  const rtl::Integer index = grid->GetSelectedIndex();
  if (!DataSet->Active() || DataSet->ActiveRecord() >= DataSet->BufferedRecordCount() || index < 0 ||
      index >= grid->Columns()->Count())
    return;
  DataSet->DisableControls();
  rtl::ScopeExit enable([&] {
    if (FWatch == nullptr || !FWatch->Freed()) DataSet->EnableControls();
  });
  TempList->Add(grid->Columns()->Columns(index));
  if (FExpCols == nullptr) FExpCols = TempList;
  FFooterValues.clear();
  WritePrologue();
  WriteDataRow(TempList);
  enable.Release();
  DataSet->EnableControls();
  WriteEpilogue();
}

void TDBGridVdExport::BeginRecords(TColumnsVdList* Named) {
  if (FExpCols == nullptr) FExpCols = Named;
  FFooterValues.assign(static_cast<std::size_t>(FDBGridVd->FooterRowCount() * FExpCols->Count()), rtl::Currency());
  FFooterSources.assign(FFooterValues.size(), {});
  WritePrologue();
  if (FDBGridVd->Options().Contains(dgTitles)) WriteTitleRow(Named);
}

void TDBGridVdExport::WriteFooterRows(TColumnsVdList* ColumnsList) {
  for (rtl::Integer n = 0; n < FDBGridVd->FooterRowCount(); ++n) WriteFooterRow(ColumnsList, n);
}

void TDBGridVdExport::ExportBookmarkedRows(db::TDataSet* DataSet, TDBGridVdSelection* Selection,
                                           TColumnsVdList* TempList) {
  FillVisibleColumns(FDBGridVd, TempList);
  BeginRecords(TempList);
  TBookmarkListVd* rows = Selection->Rows();
  for (rtl::Integer i = 0; i < rows->Count(); ++i) {
    DataSet->GotoBookmark(rows->GetItem(i));
    // A scroll handler runs on every move, and may take the dataset away as well.
    CheckDataSetKept();
    AccumulateFooterValues();
    WriteDataRow(TempList);
  }
  WriteFooterRows(TempList);
}

void TDBGridVdExport::ExportRectangle(db::TDataSet* DataSet, TDBGridVdSelection* Selection, TColumnsVdList* TempList) {
  TDBGridVdSelectionRect* rect = Selection->Rect();
  FillVisibleColumns(FDBGridVd, rect->LeftCol(), rect->RightCol(), TempList);
  BeginRecords(TempList);
  const db::TBookmark bottom = rect->BottomRow();
  DataSet->GotoBookmark(rect->TopRow());
  for (CheckDataSetKept(); !DataSet->Eof(); CheckDataSetKept()) {
    WriteDataRow(TempList);
    AccumulateFooterValues();
    if (CompareBookmarksVd(DataSet, DataSet->GetBookmark(), bottom) == 0) break;
    DataSet->Next();
  }
  WriteFooterRows(TempList);
}

void TDBGridVdExport::ExportAllRecords(db::TDataSet* DataSet, TColumnsVdList* SelectedCols, TColumnsVdList* TempList) {
  const bool visibleColumns = SelectedCols == nullptr;
  TColumnsVdList* columns = visibleColumns ? TempList : SelectedCols;
  if (visibleColumns) FillVisibleColumns(FDBGridVd, TempList);
  BeginRecords(columns);
  const rtl::Integer count = DataSet->RecordCount();
  DataSet->First();
  for (CheckDataSetKept(); !DataSet->Eof(); DataSet->Next(), CheckDataSetKept()) {
    if (visibleColumns) FillVisibleColumns(FDBGridVd, TempList);
    WriteDataRow(columns);
    AccumulateFooterValues();
    if (DataSet->IsSequenced() && DataSet->RecNo() >= count) break;
  }
  if (visibleColumns) FillVisibleColumns(FDBGridVd, TempList);
  WriteFooterRows(columns);
}

void TDBGridVdExport::WriteDataRow(TColumnsVdList* ColumnsList) {
  TCustomDBGridVd* grid = FDBGridVd;
  gfx::TFont* font = FCellFont.get();
  TColCellParamsVd* params = FColCellParamsVd.get();
  const bool centreReads = !CentreLeavesCellsAlone(grid->CenterOrDefault());
  const bool writerReads = CellImagesAndBoxesRead();
  const bool writerLooks = CellLookRead();
  // Where nobody but the writer's text reads a cell, a plain field's cell may be written
  // from the field straight away.
  const bool textAlone = !centreReads && !writerReads && !writerLooks && !grid->OnGetCellParams() &&
                         !grid->IsMouseOverLink();
  for (rtl::Integer i = 0; i < ColumnsList->Count(); ++i) {
    TColumnVd* column = ColumnAt(ColumnsList, i);
    if (textAlone && !ParamsReadByColumn(column)) {
      db::TField* field = column->PlainTextField();
      if (field != nullptr && WriteFieldCell(column, field)) continue;
    }
    params->SetRow(-1);
    params->SetCol(-1);
    params->SetState({});
    params->SetFont(font);
    // The image index and the check box state are read record by record (the index of a
    // number column as an integer): only where the column shows them, or where code of
    // the program's own may read them from the parameters.
    const bool handlerReads = centreReads || ParamsReadByColumn(column);
    const bool read = handlerReads || writerReads;
    // Past the grid's event the chain only underlines a link under the mouse and asks the
    // handlers: with neither it leaves the parameters as they are.
    const bool chain = handlerReads || grid->IsMouseOverLink();
    // The look is the column's where anyone reads it; a writer of the text alone, with no
    // handler asked, leaves it as it was.
    bool look = false;
    gfx::TColor background = gfx::clNone;
    const auto setUpLook = [&] {
      look = true;
      font->Assign(column->Font());
      background = column->Color();
      params->SetAlignment(column->Alignment());
    };
    if (writerLooks || chain || grid->OnGetCellParams()) setUpLook();
    params->SetImageIndex(read || column->ImageList() != nullptr ? column->GetImageIndex() : -1);
    params->SetText(column->DisplayText());
    // A column draws a check box exactly when it is set to show check boxes.
    params->SetCheckboxState(read || column->Checkboxes() ? column->CheckboxState() : ui::cbUnchecked);
    if (grid->OnGetCellParams()) {
      if (!look) setUpLook();
      grid->CallHandler(grid->OnGetCellParams(), grid, column, font, background, TGridDrawState{});
      CheckDataSetKept();
    }
    if (look) params->SetBackground(background);
    if (chain) {
      column->GetColCellParams(false, params);
      CheckDataSetKept();
    }
    WriteDataCell(column, params);
  }
}

void TDBGridVdExport::CheckDataSetKept() const {
  if (FWatch != nullptr) FWatch->Check(u"Export");
}

void TDBGridVdExport::AccumulateFooterValues() {
  TCustomDBGridVd* grid = FDBGridVd;
  db::TDataSet* dataSet = GridDataSet(grid);
  const rtl::Integer count = FExpCols->Count();
  for (rtl::Integer r = 0; r < grid->FooterRowCount(); ++r)
    for (rtl::Integer c = 0; c < count; ++c) {
      TColumnVd* column = FExpCols->Column(c);
      TColumnFooterVd* footer = column->UsedFooter(r);
      if (footer->ValueType() != fvtSum && footer->ValueType() != fvtCount) continue;
      const std::size_t slot = static_cast<std::size_t>(c + r * count);
      if (FFooterSources.size() != FFooterValues.size()) FFooterSources.assign(FFooterValues.size(), {});
      TFooterSource& source = FFooterSources[slot];
      if (source.Column != column || source.Footer != footer) source = {column, footer, FooterField(dataSet, column, footer)};
      db::TField* field = source.Field;
      if (field == nullptr) continue;
      TFooterValue& total = FFooterValues[slot];
      if (!total.Error.empty()) continue;
      // As an amount, halves to even as the grid's own sums; a value no amount holds ends
      // that total with its error rather than wrapping into a wrong one.
      try {
        if (footer->ValueType() == fvtSum) {
          if (!field->IsNull()) total.Value += rtl::Currency::FromDouble(field->AsFloat());
        } else if (footer->ValueType() == fvtCount) {
          total.Value += rtl::Currency(1);
        }
      } catch (const rtl::EMathError& e) {
        total.Error = e.Message();
      }
    }
}

rtl::String TDBGridVdExport::FooterTotalText(rtl::Integer FooterNo, rtl::Integer Index) {
  TColumnVd* column = FExpCols->Column(Index);
  TColumnFooterVd* footer = column->UsedFooter(FooterNo);
  const TFooterValue& total = FFooterValues[static_cast<std::size_t>(Index + FooterNo * FExpCols->Count())];
  if (!total.Error.empty() && (footer->ValueType() == fvtSum || footer->ValueType() == fvtCount)) return total.Error;
  const rtl::Currency v = total.Value;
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
    {
      grid->CallHandler(grid->OnGetFooterParams(), grid, column->Index(), FooterNo, column, font.get(), background,
                        alignment, TGridDrawState{}, text);
      CheckDataSetKept();
    }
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

// What one import walks with. New records are appended where the dataset stood at its end,
// else inserted; Inserting says that records are imported as new ones, from the start where
// the dataset was inserting already. Records counts the records imported so far, new ones
// and walked ones alike.
struct TDBGridVdImport::TImportRun {
  db::TDataSet* DataSet = nullptr;
  bool Appending = false;
  bool Inserting = false;
  rtl::Integer Records = 0;
};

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
  TImportRun run{dataSet, dataSet->Eof(), dataSet->State() == db::dsInsert};
  if (!run.Inserting) grid->SaveBookmark();
  dataSet->DisableControls();
  rtl::ScopeExit enable([&] { dataSet->EnableControls(); });
  rtl::Owned<TColumnsVdList> tempList{rtl::Create<TColumnsVdList>()};
  // Going back posts a record left in edit, which may fail again after the walk failed:
  // the controls have their own undoing.
  rtl::ScopeExit restore([&] {
    FImpCols = nullptr;
    if (!run.Inserting) grid->RestoreBookmark();
  });
  if (!ImportSelection(run, selection, visible.get(), tempList.get())) return;
  restore.Release();
  FImpCols = nullptr;
  if (!run.Inserting) grid->RestoreBookmark();
  enable.Release();
  dataSet->EnableControls();
  ReadEpilogue();
}

bool TDBGridVdImport::ImportSelection(TImportRun& Run, TDBGridVdSelection* Selection, TColumnsVdList* Visible,
                                      TColumnsVdList* TempList) {
  switch (Selection->SelectionType()) {
    case gstRecordBookmarks:
      FImpCols = Visible;
      ReadPrologue();
      if (Run.Inserting)
        ImportAsNewRecords(Run);
      else
        ImportBookmarkedRows(Run, Selection, Visible);
      break;
    case gstRectangle: {
      TDBGridVdSelectionRect* rect = Selection->Rect();
      FillVisibleColumns(FDBGridVd, rect->LeftCol(), rect->RightCol(), TempList);
      FImpCols = TempList;
      ReadPrologue();
      if (Run.Inserting)
        ImportAsNewRecords(Run);
      else
        ImportRectangle(Run, rect, TempList);
      break;
    }
    case gstColumns:
    case gstAll: {
      TColumnsVdList* columns = Selection->SelectionType() == gstColumns ? Selection->Columns() : Visible;
      FImpCols = columns;
      ReadPrologue();
      if (Run.Inserting) {
        ImportAsNewRecords(Run);
        break;
      }
      for (Run.DataSet->First(); !Run.DataSet->Eof(); Run.DataSet->Next()) ImportRecord(columns);
      break;
    }
    case gstNon: {
      // From the current column to the last. Without a current column there is no target
      // and nothing is read, as an export without a current record writes nothing: no
      // epilogue follows a prologue that never ran.
      const rtl::Integer start = FDBGridVd->GetSelectedIndex();
      TDBGridColumnsVd* columns = FDBGridVd->Columns();
      if (start < 0 || start >= columns->Count()) return false;
      FillVisibleColumns(FDBGridVd, start, columns->Count() - 1, TempList);
      FImpCols = TempList;
      ReadPrologue();
      if (Run.Inserting)
        ImportAsNewRecords(Run);
      else
        ImportFromCurrentRecord(Run, TempList);
      break;
    }
  }
  return true;
}

// Posts each record before the next one starts; the last stays open unless more than one
// came in, so that a single record can still be looked at or cancelled.
void TDBGridVdImport::ImportAsNewRecords(TImportRun& Run) {
  db::TDataSet* dataSet = Run.DataSet;
  while (!Eos) {
    if (Run.Records > 0 && ImportDataSetEditing(dataSet)) dataSet->Post();
    if (Run.Appending)
      dataSet->Append();
    else
      dataSet->Insert();
    ImportRecord(FImpCols);
    if (!Run.Appending && !Eos) dataSet->Next();
    ++Run.Records;
  }
  if (Run.Records > 1 && ImportDataSetEditing(dataSet)) dataSet->Post();
}

void TDBGridVdImport::ImportBookmarkedRows(TImportRun& Run, TDBGridVdSelection* Selection, TColumnsVdList* Columns) {
  TBookmarkListVd* rows = Selection->Rows();
  for (rtl::Integer r = 0; r < rows->Count(); ++r) {
    Run.DataSet->GotoBookmark(rows->GetItem(r));
    ImportRecord(Columns);
  }
}

void TDBGridVdImport::ImportRectangle(TImportRun& Run, TDBGridVdSelectionRect* Rect, TColumnsVdList* Columns) {
  db::TDataSet* dataSet = Run.DataSet;
  const db::TBookmark bottom = Rect->BottomRow();
  dataSet->GotoBookmark(Rect->TopRow());
  while (!dataSet->Eof()) {
    ImportRecord(Columns);
    if (CompareBookmarksVd(dataSet, dataSet->GetBookmark(), bottom) == 0) break;
    dataSet->Next();
  }
}

// Record by record from the current one until the data or the dataset ends; where the grid
// allows appending, what data is left comes in as new records at the end.
void TDBGridVdImport::ImportFromCurrentRecord(TImportRun& Run, TColumnsVdList* Columns) {
  db::TDataSet* dataSet = Run.DataSet;
  FDBGridVd->RestoreBookmark();
  while (true) {
    ImportRecord(Columns);
    if (Eos) break;
    dataSet->Next();
    ++Run.Records;
    if (dataSet->Eof()) break;
  }
  if (Run.Records > 0 && ImportDataSetEditing(dataSet)) dataSet->Post();
  if (FDBGridVd->AllowedOperations().Contains(alopAppendVd)) {
    Run.Inserting = true;
    Run.Appending = true;
    ImportAsNewRecords(Run);
  }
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
