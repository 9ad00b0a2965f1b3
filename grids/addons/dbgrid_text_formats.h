#pragma once
// Grid cells as plain tabular text: tab-separated text (UTF-8) and Unicode text (UTF-16LE),
// TAB between cells and CR LF between rows, and CSV with a chosen separator and quote
// character; and the two importers that read tab-separated text back into the grid.

#include <cstddef>
#include <string>
#include <string_view>

#include "grids/addons/dbgrid_imp_exp.h"
#include "grids/addons/utf8_document.h"
#include "platform/rtl/types.h"

namespace rtl {
class Exception;
}

namespace vd {

// Asks whether an import goes on after a value could not be stored: an error box with
// Yes, No and All. Returns at once, without asking, while IgnoreAll is set; All sets it.
// No ends the whole import with the silent abort (rtl::Abort), earlier records kept.
// Every importer of the grid asks the same question through here.
void AskIgnoreImportError(const rtl::Exception& E, bool& IgnoreAll);

// Whether a spreadsheet opening the file would run Text as a formula: after any leading
// blanks it begins with "=" and something follows. LibreOffice and gnumeric run nothing
// else of what these formats carry ("+", "-" and "@" stay text there), so numbers, dates
// and phone numbers are never touched.
[[nodiscard]] bool RunsAsSpreadsheetFormula(std::u16string_view Text);
// The apostrophe written before such a text: gnumeric takes it as the mark "text follows"
// and shows the text alone, LibreOffice shows it with the apostrophe; neither runs it.
inline constexpr std::u16string_view kSpreadsheetTextMark = u"'";
// Whether Text is written after the mark: it would run, or it would read as marked once
// written (what follows its leading apostrophes would run), so that the grid's own import
// can take the mark off again without touching a text that had none.
[[nodiscard]] bool NeedsSpreadsheetTextMark(std::u16string_view Text);
// Text with the mark before each piece that needs it: the text's start and, where a
// reader cuts cells or lines at one of Breaks, the start of every piece after one.
rtl::String MarkSpreadsheetPieces(std::u16string_view Text, std::u16string_view Breaks);
// What MarkSpreadsheetPieces wrote for a cell read back, with pieces at line breaks.
rtl::String UnmarkSpreadsheetPieces(const rtl::String& Text);

// The grid as UTF-8 text: tab-separated cells, one line per record, titles first.
class TDBGridVdExportAsText : public TDBGridVdExport {
  RTL_CLASS(TDBGridVdExportAsText, TDBGridVdExport)
 public:
  // A text exporter without a grid: SetDBGridVd gives it one.
  TDBGridVdExportAsText() = default;
  void ExportToStream(rtl::TStream* AStream, bool IsExportAll) override;

 protected:
  void WriteTitleRow(TColumnsVdList* ColumnsList) override;
  void WriteDataRow(TColumnsVdList* ColumnsList) override;
  void WriteDataCell(TColumnVd* Column, TColCellParamsVd* CellParams) override;
  [[nodiscard]] bool CellImagesAndBoxesRead() const override { return MoreDerivedThan<TDBGridVdExportAsText>(); }
  [[nodiscard]] bool CellLookRead() const override { return MoreDerivedThan<TDBGridVdExportAsText>(); }
  void WriteFooterRow(TColumnsVdList* ColumnsList, rtl::Integer FooterNo) override;
  void WriteFooterCell(rtl::Integer DataCol, rtl::Integer FooterNo, TColumnVd* Column, gfx::TFont* AFont,
                       gfx::TColor Background, rtl::TAlignment Alignment, const rtl::String& Text) override;
  virtual void BeginRow();
  virtual void BeginCell();
  // Writes Text to the stream at once, as UTF-8.
  void WriteText(std::u16string_view Text);
  // A title, data or footer text, marked when a spreadsheet would run it.
  void WriteCellText(std::u16string_view Text);

  bool FirstRec = true;
  bool FirstCell = true;

 private:
  std::string FBytes;  // reused for every write
};

// The grid as UTF-16 text, as the plain-text exporter writes it. Not derived from the UTF-8
// exporter: the same rows, written as UTF-16LE code units.
class TDBGridVdExportAsUnicodeText : public TDBGridVdExport {
  RTL_CLASS(TDBGridVdExportAsUnicodeText, TDBGridVdExport)
 public:
  // A UTF-16 text exporter without a grid: SetDBGridVd gives it one.
  TDBGridVdExportAsUnicodeText() = default;
  void ExportToStream(rtl::TStream* AStream, bool IsExportAll) override;

 protected:
  void WriteTitleRow(TColumnsVdList* ColumnsList) override;
  void WriteDataRow(TColumnsVdList* ColumnsList) override;
  void WriteDataCell(TColumnVd* Column, TColCellParamsVd* CellParams) override;
  [[nodiscard]] bool CellImagesAndBoxesRead() const override { return MoreDerivedThan<TDBGridVdExportAsUnicodeText>(); }
  [[nodiscard]] bool CellLookRead() const override { return MoreDerivedThan<TDBGridVdExportAsUnicodeText>(); }
  void WriteFooterRow(TColumnsVdList* ColumnsList, rtl::Integer FooterNo) override;
  void WriteFooterCell(rtl::Integer DataCol, rtl::Integer FooterNo, TColumnVd* Column, gfx::TFont* AFont,
                       gfx::TColor Background, rtl::TAlignment Alignment, const rtl::String& Text) override;
  virtual void BeginRow();
  virtual void BeginCell();
  void WriteText(std::u16string_view Text);
  void WriteCellText(std::u16string_view Text);

  bool FirstRec = true;
  bool FirstCell = true;

 private:
  std::string FBytes;  // reused for every write
};

// The grid as comma-separated values. The whole document is built in memory and written
// once, as UTF-8, at the end; into a memory stream it goes in pieces as it is built, and
// a run that fails takes them out again. A value is always enclosed in QuoteChar with inner quote
// characters doubled; a NUL QuoteChar writes values bare, a NUL Separator writes cells
// without anything between them.
class TDBGridVdExportAsCSV : public TDBGridVdExportAsText {
  RTL_CLASS(TDBGridVdExportAsCSV, TDBGridVdExportAsText)
 public:
  // A CSV exporter without a grid: SetDBGridVd gives it one.
  TDBGridVdExportAsCSV() = default;
  void ExportToStream(rtl::TStream* AStream, bool IsExportAll) override;

  // The character between two values of a line.
  [[nodiscard]] rtl::Char Separator() const { return FSeparator; }
  void SetSeparator(rtl::Char Value) { FSeparator = Value; }
  // The character each value is put between, one inside it doubled; 0 writes the values bare.
  [[nodiscard]] rtl::Char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(rtl::Char Value) { FQuoteChar = Value; }

 protected:
  void WriteEpilogue() override;
  void WriteTitleRow(TColumnsVdList* ColumnsList) override;
  void WriteDataCell(TColumnVd* Column, TColCellParamsVd* CellParams) override;
  [[nodiscard]] bool CellImagesAndBoxesRead() const override { return MoreDerivedThan<TDBGridVdExportAsCSV>(); }
  [[nodiscard]] bool CellLookRead() const override { return MoreDerivedThan<TDBGridVdExportAsCSV>(); }
  void WriteFooterCell(rtl::Integer DataCol, rtl::Integer FooterNo, TColumnVd* Column, gfx::TFont* AFont,
                       gfx::TColor Background, rtl::TAlignment Alignment, const rtl::String& Text) override;
  void BeginRow() override;
  void BeginCell() override;
  // Appends Value to the document, enclosed in the quote character with every quote
  // character inside doubled; bare when the quote character is NUL. A value a spreadsheet
  // would run is marked inside the quotes: quoting alone does not keep it from running.
  void AddQuoted(std::u16string_view Value);
  bool WriteFieldCell(TColumnVd* Column, db::TField* Field) override;

  rtl::Char FSeparator = u';';
  rtl::Char FQuoteChar = u'"';
  TUtf8Document FDocument;

 private:
  // Writes what the document holds so far to the stream, where the run may.
  void WriteEncoded();

  rtl::String FCellText;  // a field cell's text where it is made, reused for every cell
  // The memory stream that takes the document in pieces while a run goes; nullptr where
  // the document goes out whole at the end.
  rtl::TStream* FPieceStream = nullptr;
};

// What the last step of the text scanner met.
enum TImportTextSreamState { itssChar, itssTab, itssNewLine, itssEof };

// Tab-separated text into the grid, as the text exporter writes it. Reads rows of
// TAB-separated cells ended by CR LF, decoded from UTF-8 (an invalid
// sequence becomes U+FFFD). NUL ends the data, and so does the end of the stream. A CR or
// LF that ends no line is text of its cell; input with no CR LF anywhere ends its lines
// with LF alone. The spreadsheet mark the text exporters put before a text is taken off.
class TDBGridVdImportAsText : public TDBGridVdImport {
  RTL_CLASS(TDBGridVdImportAsText, TDBGridVdImport)
 public:
  TDBGridVdImportAsText() = default;
  void ImportFromStream(rtl::TStream* AStream, bool IsImportAll) override;

 protected:
  void ReadPrologue() override;
  void ReadEpilogue() override;
  void ImportRecord(TColumnsVdList* ColumnsList) override;
  void ImportCell(TColumnVd* Column) override;
  // One scanner step; the state it reaches is also kept in FLastState.
  TImportTextSreamState CheckState();

  rtl::Char FLastChar = 0;
  TImportTextSreamState FLastState = itssNewLine;
  rtl::String FLastString;
  bool FIgnoreAll = false;
  // The input ends its lines with LF alone: it holds no CR LF.
  bool FLfEnds = false;
  // The decoded input and the scan position in its UTF-16 code units.
  rtl::String FText;
  std::size_t FTextPos = 0;
};

// UTF-16 text into the grid, as the UTF-16 exporter writes it. The same rows as UTF-16LE
// code units read straight from the stream; a single odd byte
// at the end is not read.
class TDBGridVdImportAsUnicodeText : public TDBGridVdImport {
  RTL_CLASS(TDBGridVdImportAsUnicodeText, TDBGridVdImport)
 public:
  TDBGridVdImportAsUnicodeText() = default;
  void ImportFromStream(rtl::TStream* AStream, bool IsImportAll) override;

 protected:
  void ReadPrologue() override;
  void ImportRecord(TColumnsVdList* ColumnsList) override;
  void ImportCell(TColumnVd* Column) override;
  TImportTextSreamState CheckState();

  rtl::Char FLastChar = 0;
  TImportTextSreamState FLastState = itssNewLine;
  rtl::String FLastString;
  bool FIgnoreAll = false;
  bool FLfEnds = false;
};

}  // namespace vd
