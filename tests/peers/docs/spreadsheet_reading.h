#pragma once
// Reading back what the spreadsheet peers made of the run's documents: LibreOffice's CSV and
// flat OpenDocument conversions, and gnumeric's own XML as ssconvert writes it.

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace peers {

// LibreOffice's CSV: comma, double quotes, UTF-8, text cells quoted and numbers not, values
// rather than their display.
inline constexpr char kOfficeCsv[] = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false";
// The flat OpenDocument form keeps what CSV cannot: merged areas and font names.
inline constexpr char kOfficeFlatOds[] = "fods";
inline constexpr char kSsconvert[] = "/usr/bin/ssconvert";
inline constexpr char kXmllint[] = "/usr/bin/xmllint";

// LibreOffice has two imports of XML Spreadsheet documents. The older one reads font names,
// times of day and number formats as they are meant, but takes a minute over 20,000 rows and
// then gives up; it reads the run's documents whose names end in kOfficeXmlSpreadsheetSuffix.
// The one LibreOffice prefers (kOfficeXmlSpreadsheetBulkImport) reads 70,000 rows in a
// moment, and reads every document; it drops font names, puts 1899-12-31 one day after its
// own day 0, and lends a style without a number format the format of the style listed before
// it, so it is not the judge of looks.
inline constexpr char kOfficeXmlSpreadsheetSuffix[] = ".xslt.xml";
inline constexpr char kOfficeXmlSpreadsheetBulkImport[] = "MS Excel 2003 XML Orcus";
// LibreOffice's conversion to Target of the document Name, read by the older import; its
// starts are shared by every test file whose documents end in the suffix.
std::string OfficeXmlSpreadsheet(const std::string& Name, const std::string& Target);

// Text cut at its line ends, LF or CR LF, which are left out.
std::vector<std::string> Lines(const std::string& Text);

// --- XML as the peers write it: their own, so a few searches read it.

// Text with XML's five named entities replaced by their characters.
std::string Unescaped(const std::string& Text);
// The value of attribute Name in the tag Head ("<tag a="1" b="2""), "" when it has none.
std::string Attribute(const std::string& Head, const std::string& Name);
// Every element <Tag ...>text</Tag> between From and To, as (head, unescaped text); empty
// elements are passed over.
std::vector<std::pair<std::string, std::string>> Elements(const std::string& Xml, const std::string& Tag,
                                                          std::size_t From, std::size_t To);

// --- gnumeric

struct TGnumericCell {
  int ValueType = 0;  // 40 a number, 60 a string
  std::string Text;
  friend bool operator==(const TGnumericCell&, const TGnumericCell&) = default;
  friend std::ostream& operator<<(std::ostream& os, const TGnumericCell& c) {
    return os << c.ValueType << ":" << c.Text;
  }
};

struct TGnumericSheet {
  std::map<std::pair<int, int>, TGnumericCell> Cells;  // by (row, column), 0-based
  std::vector<std::string> Merges;                     // as "A1:B1"
  std::vector<std::string> Fonts;
  // The cell at (Row, Col), or an empty one (ValueType 0) where the sheet has none.
  [[nodiscard]] TGnumericCell At(int Row, int Col) const;
};

// The sheet gnumeric reads from the run's document Name. ssconvert merges every document of
// Documents into the one workbook Workbook in one start (its --merge-to), a sheet per document
// in the order given, and writes gnumeric's own uncompressed XML, which keeps cell types,
// merged areas and fonts; the first call for a Workbook starts it, and the sheets stay for
// the run. An empty sheet where ssconvert failed or Name is not among Documents.
const TGnumericSheet& GnumericSheet(const std::string& Workbook, const std::vector<std::string>& Documents,
                                    const std::string& Name);

}  // namespace peers
