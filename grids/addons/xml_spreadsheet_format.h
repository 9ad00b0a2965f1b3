#pragma once
// One worksheet in the XML Spreadsheet 2003 format, written cell by cell: the caller adds
// columns, then rows of typed cells with their looks; equal looks share one style. The
// document comes out only at the end, because the styles and the counts stand in front of
// the cells. The writer knows nothing of grids or datasets.

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"
#include "platform/rtl/units.h"

namespace rtl {
class TStream;
}

namespace vd {

enum TSpShHorizontalAlignmentVd { haDefaultVd, haLeftJustifyVd, haRightJustifyVd, haCenterVd };
enum TSpShVerticalAlignmentVd { vaDefaultVd, vaTopVd, vaCenterVd, vaBottomVd };
enum TSpShInteriorPatternVd { ipNoneVd, ipSolidVd };

// The border sides, in the order a style holds and writes them.
enum TSpShBorderSideVd { bsLeftVd, bsTopVd, bsRightVd, bsBottomVd };

struct TSpShBorderVd {
  rtl::Byte Drawn = 0;  // 0: no line on this side
  rtl::Integer Weight = 1;
  gfx::TColor Color = gfx::clDefault;
};
using TSpShBordersVd = std::array<TSpShBorderVd, 4>;

struct TSpShInteriorVd {
  TSpShInteriorPatternVd Pattern = ipNoneVd;
  gfx::TColor Color = gfx::clDefault;
};

struct TSpShFontVd {
  rtl::String Name;
  rtl::Integer CharSet = -1;
  rtl::String Family = u"Swiss";
  rtl::Integer Size = 11;  // points
  gfx::TColor Color = gfx::clDefault;
  gfx::TFontStyles Style;
};

// Further cells merged to the right and downwards.
struct TSpShMergeCells {
  rtl::Integer ColSpan = 0;
  rtl::Integer RowSpan = 0;
};

// A cell's look. gfx::clDefault in any colour means the colour is not set. The number and
// the name are given when the style is listed; the merge counts belong to the cell and take
// no part in telling two looks apart.
struct TSpShStyleVd {
  rtl::Integer StyleNum = 0;
  rtl::String StyleName;
  TSpShHorizontalAlignmentVd AlignmentHorizontal = haDefaultVd;
  TSpShVerticalAlignmentVd AlignmentVertical = vaDefaultVd;
  rtl::Integer AlignmentRotate = 0;  // degrees
  bool AlignmentWrapText = false;
  TSpShBordersVd Border;
  TSpShInteriorVd Interior;
  TSpShFontVd Font;
  TSpShMergeCells MergeCells;
  rtl::String SpShNumberFormat;
};
using TSpShStyleArrVd = std::vector<TSpShStyleVd>;

class TXMLSpreadsheetExportVd : public rtl::TObject {
  RTL_CLASS(TXMLSpreadsheetExportVd, rtl::TObject)
 public:
  // Lists the "Default" style (number 64), so the first style added is "s65".
  TXMLSpreadsheetExportVd();
  ~TXMLSpreadsheetExportVd() override;

  static void InitializeStyle(TSpShStyleVd& AStyle);
  // Name, size, style and colour; the character set and family stay.
  static void SetFont(TSpShStyleVd& AStyle, const gfx::TFont* Font);

  // ColumnWidth in screen pixels. Columns come before the first row.
  void AddColumn(rtl::Integer ColumnWidth);
  void BeginRow();
  void EndRow();
  // ColIndex: the 1-based column number as text, or empty; CellType: "String", "Number",
  // "DateTime"; CellValue: the plain text.
  void AddCell(const TSpShStyleVd& AStyle, const rtl::String& ColIndex, const rtl::String& CellType,
               const rtl::String& CellValue);
  // The whole document, UTF-8 without a signature, at the stream's position. A second call
  // writes the same document again.
  void ExportToStream(rtl::TStream* AStream);
  // The id of the first listed style equal to AStyle; AStyle is listed when none is.
  void FindOrAddStyle(const TSpShStyleVd& AStyle, rtl::String& Name);

  [[nodiscard]] rtl::Integer ColCount() const { return FColCount; }
  [[nodiscard]] rtl::Integer RowCount() const { return FRowCount; }
  [[nodiscard]] const TSpShStyleArrVd& Styles() const { return FStyles; }

 private:
  // Returns the listed style's index.
  std::size_t FindOrAddStyleIndex(const TSpShStyleVd& AStyle);
  void WriteStyles(std::string& Out) const;

  // Counts are 32-bit: the true numbers reach the document even past 65,535.
  rtl::Integer FColCount = 0;
  rtl::Integer FRowCount = 0;
  TSpShStyleArrVd FStyles;
  // Equal looks hash alike, so finding a look does not grow with the number of styles.
  std::unordered_multimap<std::size_t, std::size_t> FStyleIndex;
  // The body (columns and rows in call order), already UTF-8.
  std::string FXMLStream;
};

// The clipboard format "XML Spreadsheet", registered at the unit's start; 0 before.
extern rtl::Word CF_XMLSpreadsheetVd;

void InitXMLSpreadsheetFormatVd();
void FinalizeXMLSpreadsheetFormatVd();
inline constexpr rtl::TUnit XMLSpreadsheetFormatVdUnit{"XMLSpreadsheetFormatVd", &InitXMLSpreadsheetFormatVd,
                                                       &FinalizeXMLSpreadsheetFormatVd};

}  // namespace vd
