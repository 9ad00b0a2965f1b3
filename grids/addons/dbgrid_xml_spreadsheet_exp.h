#pragma once
// What a data grid shows, as an XML Spreadsheet 2003 document: one sheet column per exported
// grid column at its pixel width, a title band with multi-level titles as merged cells, one
// sheet row per record with typed values, and the footer rows. Cell looks follow the grid.

#include "grids/addons/dbgrid_imp_exp.h"
#include "platform/rtl/set.h"

namespace vd {

class TXMLSpreadsheetExportVd;
struct TSpShStyleVd;

enum TExportAsXMLSpShOptionVd {
  xmlssColoredVd,            // cell fills take the grid's colours
  xmlssDataAsDisplayTextVd,  // every data cell is the grid's display text, typed "String"
  xmlssDataAsEditTextVd      // every data cell is the field's edit text, typed "String"
};
using TExportAsXMLSpShOptionsVd = rtl::Set<TExportAsXMLSpShOptionVd>;

// Whether a footer text reads as a number in every spreadsheet: an optional "-", digits,
// optionally "." and digits, optionally "E" or "e" with an optional sign and digits.
bool IsPlainNumberTextVd(const rtl::String& Text);

// The grid as an XML Spreadsheet 2003 workbook that spreadsheet programs open.
class TDBGridVdExportAsXMLSpreadsheet : public TDBGridVdExport {
  RTL_CLASS(TDBGridVdExportAsXMLSpreadsheet, TDBGridVdExport)
 public:
  // An XML Spreadsheet exporter without a grid: SetDBGridVd gives it one.
  TDBGridVdExportAsXMLSpreadsheet();
  ~TDBGridVdExportAsXMLSpreadsheet() override;

  // What the export writes besides the cells' values (see TExportAsXMLSpShOptionsVd).
  [[nodiscard]] TExportAsXMLSpShOptionsVd Options() const { return FOptions; }
  void SetOptions(TExportAsXMLSpShOptionsVd Value) { FOptions = Value; }

  // The process-wide decimal separator is "." while the export runs, so that numbers reach
  // the sheet in its own notation; it is back as it was on every way out, and a failed
  // export writes nothing to AStream.
  void ExportToStream(rtl::TStream* AStream, bool IsExportAll) override;

 protected:
  void WritePrologue() override;
  void WriteEpilogue() override;
  void WriteTitleRow(TColumnsVdList* ColumnsList) override;
  void WriteDataRow(TColumnsVdList* ColumnsList) override;
  void WriteDataCell(TColumnVd* Column, TColCellParamsVd* CellParams) override;
  [[nodiscard]] bool CellImagesAndBoxesRead() const override { return MoreDerivedThan<TDBGridVdExportAsXMLSpreadsheet>(); }
  void WriteFooterRow(TColumnsVdList* ColumnsList, rtl::Integer FooterNo) override;
  void WriteFooterCell(rtl::Integer DataCol, rtl::Integer FooterNo, TColumnVd* Column, gfx::TFont* AFont,
                       gfx::TColor Background, rtl::TAlignment Alignment, const rtl::String& Text) override;

 private:
  void TitleCellStyle(TColumnVd* Column, TSpShStyleVd& Style);
  // Frees the writer and puts the saved separator back; nothing when the run has not begun.
  void FinishRun();

  TExportAsXMLSpShOptionsVd FOptions;
  rtl::Char FSeparator = u'.';
  bool FSeparatorSaved = false;
  rtl::Owned<TXMLSpreadsheetExportVd> FXMLSpreadsheet;
};

}  // namespace vd
