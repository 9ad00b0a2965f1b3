#pragma once
// The exported part of a grid as one RTF table that keeps the grid's look: column widths,
// cell and title colours, fonts, alignment, borders and merged multi-level titles. The
// colour and font tables head the document but are known only once every cell is seen, so
// the body is written first into memory and the document is put together at the end.
//
// The document is 7-bit ASCII: every UTF-16 code unit above 127 is written as "\uN?", and
// "\", "{" and "}" are escaped in every text (data, titles, footers and font names), so no
// text can end a group or start a control word.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grids/addons/dbgrid_imp_exp.h"
#include "platform/rtl/object.h"

namespace rtl {
class TStringList;
}

namespace vd {

// Exports a data grid as an RTF document: a table of its titles, records and footers as the grid
// shows them.
class TDBGridVdExportAsRTF : public TDBGridVdExport {
  RTL_CLASS(TDBGridVdExportAsRTF, TDBGridVdExport)
 public:
  // An RTF exporter without a grid: SetDBGridVd gives it one.
  TDBGridVdExportAsRTF();
  ~TDBGridVdExportAsRTF() override;

  void ExportToStream(rtl::TStream* AStream, bool IsExportAll) override;

  // Text as RTF: "\", "{" and "}" escaped, code units above 127 as `\uN?` with N unsigned.
  static std::string EscapeText(const rtl::String& Text);

 protected:
  void WriteEpilogue() override;
  void WriteTitleRow(TColumnsVdList* ColumnsList) override;
  void WriteDataRow(TColumnsVdList* ColumnsList) override;
  void WriteDataCell(TColumnVd* Column, TColCellParamsVd* CellParams) override;
  [[nodiscard]] bool CellImagesAndBoxesRead() const override { return MoreDerivedThan<TDBGridVdExportAsRTF>(); }
  void WriteFooterRow(TColumnsVdList* ColumnsList, rtl::Integer FooterNo) override;
  void WriteFooterCell(rtl::Integer DataCol, rtl::Integer FooterNo, TColumnVd* Column, gfx::TFont* AFont,
                       gfx::TColor Background, rtl::TAlignment Alignment, const rtl::String& Text) override;

 private:
  // The look of one cell of a row's frame.
  struct TFrameCell {
    rtl::Integer Width = 0;  // pixels
    gfx::TColor Color = 0;
    bool Left = true, Top = true, Right = true, Bottom = true;
  };

  void Put(std::string_view Text);
  rtl::Integer ColorIndex(gfx::TColor Color);
  rtl::Integer FontIndex(const rtl::String& Name);
  // Appends the run's control words and text to Out.
  void AddTextRun(std::string& Out, gfx::TFont* Font, const rtl::String& Text, gfx::TColor Background);
  // "\trowd" up to the opening of the row's cells; Close ends the row after them.
  void OpenRow(const std::vector<TFrameCell>& Cells);
  void CloseRow();
  // One cell with its paragraph spacing; an empty Spacing writes none.
  void WriteCell(rtl::TAlignment Alignment, std::string_view Spacing, gfx::TFont* Font, const rtl::String& Text,
                 gfx::TColor Background);
  void WriteMultiTitleRows(TColumnsVdList* ColumnsList);
  [[nodiscard]] std::string_view CellSpacing() const;

  // Colour numbers by RGB, and the RGBs in number order.
  std::unordered_map<rtl::Integer, rtl::Integer> FColorIndex;
  std::vector<rtl::Integer> FColorTbl;
  rtl::TStringList* FFontTblList = nullptr;
  // Font numbers by the exact names met so far: most cells repeat a name, and the list's
  // comparison without regard to case is slow.
  std::unordered_map<rtl::String, rtl::Integer> FFontIndex;
  rtl::Integer FPixelsPerInch = 96;
  // Each cell and row frame is put together here and written in one piece.
  std::string FPiece;
};

}  // namespace vd
