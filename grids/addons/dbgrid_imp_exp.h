#pragma once
// The data grid's contents leave and enter it through two small class families. An
// exporter walks the grid's selection (or every record) and hands titles, data cells and
// footer cells to virtual writing steps that a format overrides; an importer walks the same
// kinds of selection and hands each target column of each record to a virtual reading step.

#include <typeinfo>
#include <vector>

#include "grids/dbgrid/paint/col_cell_params.h"
#include "grids/dbgrid/columns/columns_list.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/rtl/alignment.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace db {
class TDataSet;
class TDataSetWatch;
class TField;
}

namespace vd {

class TBookmarkListVd;
class TColumnVd;
class TColumnFooterVd;
class TCustomDBGridVd;
class TDBGridVdSelection;
class TDBGridVdSelectionRect;

// A running footer total: an amount (raw integer scaled by 10,000), or the reason it could
// not be summed. A total past what an amount holds shows its error in its own cell instead
// of failing the whole export.
struct TFooterValue {
  TFooterValue(rtl::Currency AValue = {}) : Value(AValue) {}  // NOLINT: an amount is a total
  operator rtl::Currency() const { return Value; }             // NOLINT
  rtl::Currency Value;
  rtl::String Error;
};
// Running footer totals: one element per footer row and exported column, at column
// position + footer row × exported column count.
using TFooterValues = std::vector<TFooterValue>;

// The base of the grid's exporters: made by rtl::Create, given the grid (SetDBGridVd), run by
// ExportToStream or ExportToFile, and freed by rtl::Free.
class TDBGridVdExport : public rtl::TObject {
  RTL_CLASS(TDBGridVdExport, rtl::TObject)
 public:
  // An exporter without a grid: SetDBGridVd gives it one before it runs.
  TDBGridVdExport();
  ~TDBGridVdExport() override;

  // The grid the exporter reads, nil until SetDBGridVd.
  [[nodiscard]] TCustomDBGridVd* DBGridVd() const { return FDBGridVd; }
  void SetDBGridVd(TCustomDBGridVd* Value) { FDBGridVd = Value; }
  // The exported columns. A caller may preset them; a run that chose them itself forgets
  // them when it ends.
  [[nodiscard]] TColumnsVdList* ExpCols() const { return FExpCols; }
  void SetExpCols(TColumnsVdList* Value) { FExpCols = Value; }

  // IsExportAll exports every record with the visible columns, whatever the selection.
  virtual void ExportToStream(rtl::TStream* AStream, bool IsExportAll);
  // Creates (or replaces) the file and exports into it.
  virtual void ExportToFile(const rtl::String& FileName, bool IsExportAll);

 protected:
  virtual void AccumulateFooterValues();
  virtual void WritePrologue() {}
  virtual void WriteEpilogue() {}
  virtual void WriteTitleRow(TColumnsVdList* /*ColumnsList*/) {}
  // The current record: each column's cell parameters as the grid paints them, then
  // WriteDataCell.
  virtual void WriteDataRow(TColumnsVdList* ColumnsList);
  virtual void WriteDataCell(TColumnVd* /*Column*/, TColCellParamsVd* /*CellParams*/) {}
  // Whether WriteDataCell reads the cells' image index and check box state, which cost a
  // read of every record's field: a format that writes the text alone says it does not.
  // An exporter of the program's own, whatever format it derives from, may read them.
  [[nodiscard]] virtual bool CellImagesAndBoxesRead() const { return true; }
  // Whether WriteDataCell reads the cells' font, background and alignment: a format that
  // writes the text alone says it does not, and where no handler of the program's own
  // reads them either, they are not set up for each cell. An exporter of the program's
  // own, whatever format it derives from, may read them.
  [[nodiscard]] virtual bool CellLookRead() const { return true; }
  // Writes Column's cell of the current record from Field alone, the field whose display
  // text is the cell's text, where the format can: true when written. Asked only where
  // nothing but this writer reads the cell (no handler, no look, no image index or check
  // box) and before the cell is set up; false sends the cell the usual way.
  virtual bool WriteFieldCell(TColumnVd* /*Column*/, db::TField* /*Field*/) { return false; }
  template <class Format>
  [[nodiscard]] bool MoreDerivedThan() const {
    return typeid(*this) != typeid(Format);
  }
  // One footer row: each cell's look and text after the grid's footer event, then
  // WriteFooterCell.
  virtual void WriteFooterRow(TColumnsVdList* ColumnsList, rtl::Integer FooterNo);
  virtual void WriteFooterCell(rtl::Integer /*DataCol*/, rtl::Integer /*FooterNo*/, TColumnVd* /*Column*/,
                               gfx::TFont* /*AFont*/, gfx::TColor /*Background*/, rtl::TAlignment /*Alignment*/,
                               const rtl::String& /*Text*/) {}
  // The text of a Sum or Count footer cell over the exported records.
  rtl::String FooterTotalText(rtl::Integer FooterNo, rtl::Integer Index);

  // The output stream while ExportToStream runs.
  [[nodiscard]] rtl::TStream* Stream() const { return FStream; }
  [[nodiscard]] TColCellParamsVd* ColCellParams() const { return FColCellParamsVd.get(); }
  [[nodiscard]] TFooterValues& FooterValues() { return FFooterValues; }
  // After a program handler ran (the cell and footer parameter events): raises
  // EDatabaseError when the handler closed or freed the exported dataset, before anything
  // of it, or of the columns it took along, is read again.
  void CheckDataSetKept() const;

 private:
  rtl::Owned<TColCellParamsVd> FColCellParamsVd;
  // The data cells' font: every cell assigns its column's font to it first.
  rtl::Owned<gfx::TFont> FCellFont;
  TCustomDBGridVd* FDBGridVd = nullptr;
  TColumnsVdList* FExpCols = nullptr;
  rtl::TStream* FStream = nullptr;
  // The exported dataset's watch while ExportToStream runs.
  db::TDataSetWatch* FWatch = nullptr;
  TFooterValues FFooterValues;
  // The field each footer total reads, beside its total: looked up by name once per export
  // rather than once per record, and again when another column or footer takes the place.
  struct TFooterSource {
    TColumnVd* Column = nullptr;
    TColumnFooterVd* Footer = nullptr;
    db::TField* Field = nullptr;
  };
  std::vector<TFooterSource> FFooterSources;

  // The steps of ExportToStream. The current cell alone, written where there is a current
  // record and a current column.
  void ExportCurrentCell(db::TDataSet* DataSet, TColumnsVdList* TempList);
  // The run's columns (Named, unless preset), empty totals, the prologue and the titles.
  void BeginRecords(TColumnsVdList* Named);
  void WriteFooterRows(TColumnsVdList* ColumnsList);
  // The selection's records, each with the visible columns (of the rectangle's span).
  void ExportBookmarkedRows(db::TDataSet* DataSet, TDBGridVdSelection* Selection, TColumnsVdList* TempList);
  void ExportRectangle(db::TDataSet* DataSet, TDBGridVdSelection* Selection, TColumnsVdList* TempList);
  // Every record with the selected columns; SelectedCols nil: with the visible ones, taken
  // afresh for each record.
  void ExportAllRecords(db::TDataSet* DataSet, TColumnsVdList* SelectedCols, TColumnsVdList* TempList);
};

// The base of the grid's importers, made, run and freed as the exporters are.
class TDBGridVdImport : public rtl::TObject {
  RTL_CLASS(TDBGridVdImport, rtl::TObject)
 public:
  TDBGridVdImport() = default;

  [[nodiscard]] TCustomDBGridVd* DBGridVd() const { return FDBGridVd; }
  void SetDBGridVd(TCustomDBGridVd* Value) { FDBGridVd = Value; }

  virtual void ImportFromStream(rtl::TStream* AStream, bool IsImportAll);
  // Opens the file read-only and imports from it.
  virtual void ImportFromFile(const rtl::String& FileName, bool IsImportAll);

 protected:
  virtual void ReadPrologue() {}
  virtual void ReadEpilogue() {}
  // One record into the current dataset record: ImportCell for each column of the list.
  virtual void ImportRecord(TColumnsVdList* ColumnsList);
  virtual void ImportCell(TColumnVd* /*Column*/) {}

  [[nodiscard]] rtl::TStream* Stream() const { return FStream; }
  [[nodiscard]] TColumnsVdList* ImpCols() const { return FImpCols; }
  // Set by a format when its data is exhausted.
  bool Eos = false;

 private:
  TCustomDBGridVd* FDBGridVd = nullptr;
  rtl::TStream* FStream = nullptr;
  TColumnsVdList* FImpCols = nullptr;

  // The steps of ImportFromStream, over the state of one run.
  struct TImportRun;
  // The target columns of the selection, the prologue and the records; false where there is
  // no target column and nothing was read.
  bool ImportSelection(TImportRun& Run, TDBGridVdSelection* Selection, TColumnsVdList* Visible,
                       TColumnsVdList* TempList);
  // New records, appended or inserted, until the data ends.
  void ImportAsNewRecords(TImportRun& Run);
  void ImportBookmarkedRows(TImportRun& Run, TDBGridVdSelection* Selection, TColumnsVdList* Columns);
  void ImportRectangle(TImportRun& Run, TDBGridVdSelectionRect* Rect, TColumnsVdList* Columns);
  void ImportFromCurrentRecord(TImportRun& Run, TColumnsVdList* Columns);
};

// Runs one exporter (importer) of the class over the grid and frees it, also on failure.
void ExportGridToStream(const rtl::TClass* ExportClass, TCustomDBGridVd* Grid, rtl::TStream* Stream,
                        bool IsExportAll);
void ImportGridFromStream(const rtl::TClass* ImportClass, TCustomDBGridVd* Grid, rtl::TStream* Stream,
                          bool IsImportAll);

}  // namespace vd
