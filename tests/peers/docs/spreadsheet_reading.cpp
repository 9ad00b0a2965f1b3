/*
 * Turns what the spreadsheet programs wrote into values a test can compare. LibreOffice
 * conversions are handed to the shared TDocumentPeers, while for gnumeric one ssconvert run merges
 * the documents into a single XML file, which plain text searches cut into sheets and then into
 * cells, merges and fonts. Elements yields the head and text of each tag, and Attribute reads
 * values out of such a head. Parsed workbooks are cached by workbook name, so the document list
 * matters only in the first call for that name.
 */
#include "tests/peers/docs/spreadsheet_reading.h"

#include "tests/peers/docs/document_peers.h"

namespace peers {

namespace {
constexpr char kOfficeXmlSpreadsheetImport[] = "MS Excel 2003 XML";
}  // namespace

std::string OfficeXmlSpreadsheet(const std::string& Name, const std::string& Target) {
  return TDocumentPeers::Get().Office(Name, kOfficeXmlSpreadsheetSuffix, Target, kOfficeXmlSpreadsheetImport);
}

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final line end adds no empty line, but an empty line in the middle is kept: "a\r\n\nb\n"
  // gives "a", "" and "b".
  while (start < Text.size()) {
    std::size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string Unescaped(const std::string& Text) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  // The scan moves past each replacement and never reads it again, so "&amp;lt;" becomes "&lt;"
  // and not "<". Anything else after an ampersand, such as "&#10;", is copied unchanged.
  for (std::size_t i = 0; i < Text.size();) {
    bool replaced = false;
    if (Text[i] == '&')
      for (const auto& [entity, c] : kEntities)
        if (Text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
          out += c;
          i += std::char_traits<char>::length(entity);
          replaced = true;
          break;
        }
    if (!replaced) out += Text[i++];
  }
  return out;
}

std::string Attribute(const std::string& Head, const std::string& Name) {
  const std::size_t at = Head.find(" " + Name + "=\"");
  if (at == std::string::npos) return {};
  // The 3 counts the space, the equals sign and the opening quote: in <gnm:Cell Row="5" the match
  // is at 9, so the value of Row starts at 9 + 3 + 3 = 15.
  const std::size_t start = at + Name.size() + 3;
  return Head.substr(start, Head.find('"', start) - start);
}

std::vector<std::pair<std::string, std::string>> Elements(const std::string& Xml, const std::string& Tag,
                                                          std::size_t From, std::size_t To) {
  std::vector<std::pair<std::string, std::string>> found;
  const std::string open = "<" + Tag;
  const std::string close = "</" + Tag + ">";
  // npos is the largest value of its type, so the one comparison with To also ends the loop when
  // nothing more is found.
  for (std::size_t at = Xml.find(open, From); at < To; at = Xml.find(open, at + 1)) {
    const char next = Xml[at + open.size()];
    // The next character tells a tag from a longer one that starts the same, as gnm:Cell from
    // gnm:Cells.
    if (next != ' ' && next != '>') continue;
    const std::size_t headEnd = Xml.find('>', at);
    // A self-closing element has no closing tag of its own; searching for one would run on into a
    // later element.
    if (Xml[headEnd - 1] == '/') continue;
    const std::size_t textEnd = Xml.find(close, headEnd);
    found.emplace_back(Xml.substr(at, headEnd - at), Unescaped(Xml.substr(headEnd + 1, textEnd - headEnd - 1)));
  }
  return found;
}

TGnumericCell TGnumericSheet::At(int Row, int Col) const {
  const auto found = Cells.find({Row, Col});
  return found != Cells.end() ? found->second : TGnumericCell{};
}

namespace {

std::map<std::string, TGnumericSheet> ReadGnumericSheets(const std::string& Workbook,
                                                         const std::vector<std::string>& Documents) {
  std::map<std::string, TGnumericSheet> read;
  TDocumentPeers& batch = TDocumentPeers::Get();
  std::vector<std::string> argv = {kSsconvert, "--merge-to=" + batch.Path(Workbook),
                                   "--import-type=Gnumeric_Excel:excel_xml", "--export-type=Gnumeric_XmlIO:sax:0"};
  for (const std::string& name : Documents) argv.push_back(batch.Path(name));
  const TPeerRun run = batch.Run(argv);
  // The caller caches this empty result too, so a failed ssconvert is not started again for the
  // same workbook.
  if (run.Code != 0) return read;
  const std::string xml = batch.Folder().Read(Workbook);
  std::size_t sheetAt = xml.find("<gnm:Sheet ");
  // Sheets are matched to documents by position alone, so Documents must be in the order given to
  // ssconvert. When the file has fewer sheets, the remaining names get no entry.
  for (const std::string& name : Documents) {
    if (sheetAt == std::string::npos) break;
    const std::size_t next = xml.find("<gnm:Sheet ", sheetAt + 1);
    const std::size_t end = next == std::string::npos ? xml.size() : next;
    TGnumericSheet& sheet = read[name];
    for (const auto& [head, text] : Elements(xml, "gnm:Cell", sheetAt, end))
      sheet.Cells[{std::stoi(Attribute(head, "Row")), std::stoi(Attribute(head, "Col"))}] = {
          std::stoi(Attribute(head, "ValueType")), text};
    for (const auto& [head, text] : Elements(xml, "gnm:Merge", sheetAt, end)) sheet.Merges.push_back(text);
    for (const auto& [head, text] : Elements(xml, "gnm:Font", sheetAt, end)) sheet.Fonts.push_back(text);
    sheetAt = next;
  }
  return read;
}

}  // namespace

const TGnumericSheet& GnumericSheet(const std::string& Workbook, const std::vector<std::string>& Documents,
                                    const std::string& Name) {
  // Map nodes stay where they are when others are added, so a returned reference remains valid as
  // more workbooks are read.
  static std::map<std::string, std::map<std::string, TGnumericSheet>> workbooks;
  static const TGnumericSheet none;
  auto book = workbooks.find(Workbook);
  if (book == workbooks.end()) book = workbooks.emplace(Workbook, ReadGnumericSheets(Workbook, Documents)).first;
  const auto found = book->second.find(Name);
  return found != book->second.end() ? found->second : none;
}

}  // namespace peers
