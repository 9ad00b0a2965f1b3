/*
 * Builds a spreadsheet document in the XML Spreadsheet format. Columns, rows and cells are written
 * as UTF-8 into one body buffer the moment they are added, so they must be added in document
 * order: columns first, then rows with their cells between BeginRow and EndRow. Each cell's look
 * goes through a list of styles without repeats, found by hash, and the cell carries only the
 * style's name. ExportToStream writes the head last of all, as the style list and the column and
 * row counts are complete only then, yet puts it before the body in the stream.
 */
#include "grids/addons/xml_spreadsheet_format.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

#include "components/tools/text/invariant_text.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "platform/win/clipboard.h"

namespace vd {

// Zero until InitXMLSpreadsheetFormatVd has run.
rtl::Word CF_XMLSpreadsheetVd = 0;

namespace {

constexpr std::string_view kCrLf = "\r\n";
// Styles added later count on from this number: 65, 66 and so on.
constexpr rtl::Integer kDefaultStyleNum = 64;

// Characters XML 1.0 has no place for, even escaped: the C0 controls other than TAB, LF
// and CR. A cell holding one would make the whole document unreadable, so they are left out.
constexpr bool IsForbiddenControl(char16_t c) { return c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D; }

// Every line of the document ends with CR LF.
void AppendLine(std::string& Out, std::string_view Text) {
  Out += Text;
  Out += kCrLf;
}

// Picks the length by the size of the code point: U+20AC is below 0x10000 and becomes the three
// bytes E2 82 AC. A surrogate would be encoded as three bytes too, which is not valid UTF-8, so
// AppendEscaped filters them out beforehand.
void AppendUtf8(std::string& Out, char32_t cp) {
  if (cp < 0x80) {
    Out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    const char b[2] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    Out.append(b, 2);
  } else if (cp < 0x10000) {
    const char b[3] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (cp & 0x3F))};
    Out.append(b, 3);
  } else {
    const char b[4] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                       static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    Out.append(b, 4);
  }
}

// Text as XML character data (Attribute false: "&", "<" and ">" escaped) or as an attribute
// value between double quotes (Attribute true: "&", "<" and '"' escaped), encoded as UTF-8.
// Characters XML forbids are dropped; a surrogate without its partner becomes U+FFFD.
void AppendEscaped(std::string& Out, std::u16string_view Text, bool Attribute) {
  const std::size_t n = Text.size();
  std::size_t i = 0;
  while (i < n) {
    // Plain ASCII runs go in one append.
    std::size_t j = i;
    while (j < n) {
      const char16_t c = Text[j];
      // The stop set differs by kind: a double quote may stand in character data and ">" in an
      // attribute, so each stays in the run where it needs no escape.
      if (c >= 0x80 || c < 0x20 || c == u'&' || c == u'<' || c == (Attribute ? u'"' : u'>')) break;
      ++j;
    }
    if (j > i) {
      const std::size_t start = Out.size();
      Out.resize(start + (j - i));
      // Taken after the resize, which may move the buffer.
      char* dst = Out.data() + start;
      for (std::size_t k = i; k < j; ++k) *dst++ = static_cast<char>(Text[k]);
      i = j;
      if (i == n) break;
    }
    // The run stopped at a unit that needs care. Stepping past it here means that each turn of the
    // loop advances, even when the unit is dropped.
    const char16_t c = Text[i++];
    if (c == u'&') {
      Out += "&amp;";
    } else if (c == u'<') {
      Out += "&lt;";
    } else if (c == u'>') {
      if (Attribute)
        Out += '>';
      else
        Out += "&gt;";
    } else if (c == u'"') {
      // Reached only for attributes; in character data the run above has already taken the quote.
      Out += "&quot;";
    } else if (c < 0x20) {
      if (!IsForbiddenControl(c)) Out += static_cast<char>(c);
    } else if (c >= 0xD800 && c <= 0xDBFF) {
      if (i < n && Text[i] >= 0xDC00 && Text[i] <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The second unit is consumed
        // with the first.
        AppendUtf8(Out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (Text[i] - 0xDC00));
        ++i;
      } else {
        // The unit after the lone half is not consumed; it is judged by itself on the next turn.
        AppendUtf8(Out, 0xFFFD);
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      AppendUtf8(Out, 0xFFFD);
    } else if (c == 0xFFFE || c == 0xFFFF) {
      // Not characters in XML either.
    } else {
      AppendUtf8(Out, c);
    }
  }
}

void AppendInt(std::string& Out, rtl::Int64 Value) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
  // of room and its error code needs no test.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, Value);
  Out.append(buf, res.ptr);
}

// One blank, the name, and the value quoted: the value is escaped for an attribute.
void AppendAttr(std::string& Out, std::string_view Name, std::u16string_view Value) {
  Out += ' ';
  Out += Name;
  Out += "=\"";
  AppendEscaped(Out, Value, true);
  Out += '"';
}

// A value of the writer's own making, which needs no escaping.
void AppendAttr(std::string& Out, std::string_view Name, std::string_view Value) {
  Out += ' ';
  Out += Name;
  Out += "=\"";
  Out += Value;
  Out += '"';
}

void AppendAttr(std::string& Out, std::string_view Name, rtl::Int64 Value) {
  Out += ' ';
  Out += Name;
  Out += "=\"";
  AppendInt(Out, Value);
  Out += '"';
}

// "#RRGGBB"; system colours resolve to what they show now, and an unset colour is black.
std::string ColorText(gfx::TColor Color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto rgb = static_cast<rtl::Cardinal>(gfx::ColorToRGB(Color));
  // A colour value keeps red in its lowest byte, while the text wants red first, so the parts are
  // taken out one by one instead of printing the number.
  const rtl::Byte parts[3] = {gfx::GetRValue(rgb), gfx::GetGValue(rgb), gfx::GetBValue(rgb)};
  std::string s = "#";
  for (rtl::Byte b : parts) {
    // High half first: 0xC0 gives "C" and then "0".
    s += kHex[b >> 4];
    s += kHex[b & 0x0F];
  }
  return s;
}

// Leaves out StyleNum, StyleName and MergeCells: the first two are the result of the search, and
// the merge is written on the cell, so cells that merge differently can share a style. A field
// that WriteStyles begins to write must be compared here, or cells would take over a style that
// differs in it.
bool SameLook(const TSpShStyleVd& A, const TSpShStyleVd& B) {
  if (A.AlignmentHorizontal != B.AlignmentHorizontal || A.AlignmentVertical != B.AlignmentVertical ||
      A.AlignmentRotate != B.AlignmentRotate || A.AlignmentWrapText != B.AlignmentWrapText)
    return false;
  for (std::size_t i = 0; i < A.Border.size(); ++i) {
    const TSpShBorderVd& a = A.Border[i];
    const TSpShBorderVd& b = B.Border[i];
    if (a.Drawn != b.Drawn || a.Weight != b.Weight || a.Color != b.Color) return false;
  }
  return A.Interior.Pattern == B.Interior.Pattern && A.Interior.Color == B.Interior.Color &&
         A.Font.Name == B.Font.Name && A.Font.CharSet == B.Font.CharSet && A.Font.Family == B.Font.Family &&
         A.Font.Size == B.Font.Size && A.Font.Color == B.Font.Color && A.Font.Style == B.Font.Style &&
         A.SpShNumberFormat == B.SpShNumberFormat;
}

// Over exactly the fields SameLook compares.
std::size_t LookHash(const TSpShStyleVd& S) {
  std::size_t h = 0;
  // Each step depends on the hash so far, so the order counts: the same border on the left and on
  // the right side gives different hashes.
  const auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::size_t>(S.AlignmentHorizontal) | static_cast<std::size_t>(S.AlignmentVertical) << 4 |
      static_cast<std::size_t>(S.AlignmentWrapText) << 8);
  mix(static_cast<std::size_t>(static_cast<rtl::Cardinal>(S.AlignmentRotate)));
  for (const TSpShBorderVd& b : S.Border) {
    // The cast to 32 bits keeps a negative weight from spreading its sign over the upper half,
    // where Drawn sits.
    mix(static_cast<std::size_t>(b.Drawn) << 32 | static_cast<rtl::Cardinal>(b.Weight));
    mix(static_cast<rtl::Cardinal>(b.Color));
  }
  mix(static_cast<std::size_t>(S.Interior.Pattern) << 32 | static_cast<rtl::Cardinal>(S.Interior.Color));
  const std::hash<std::u16string_view> text;
  mix(text(S.Font.Name));
  mix(text(S.Font.Family));
  mix(static_cast<std::size_t>(static_cast<rtl::Cardinal>(S.Font.CharSet)) << 32 |
      static_cast<rtl::Cardinal>(S.Font.Size));
  mix(static_cast<rtl::Cardinal>(S.Font.Color));
  std::size_t styles = 0;
  // Collects one bit per style, the first in the highest place: bold with underline gives binary
  // 1010. The fixed order makes equal sets give equal numbers.
  for (gfx::TFontStyle fs : {gfx::fsBold, gfx::fsItalic, gfx::fsUnderline, gfx::fsStrikeOut})
    styles = styles << 1 | static_cast<std::size_t>(S.Font.Style.Contains(fs));
  mix(styles);
  mix(text(S.SpShNumberFormat));
  return h;
}

// The stream's Write takes a 32-bit count; a document may be larger.
void WriteAll(rtl::TStream* AStream, std::string_view Bytes) {
  // One GiB stays below the signed 32-bit limit, so the cast of the count cannot overflow; a
  // document of 2.5 GiB goes out in three writes.
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  while (!Bytes.empty()) {
    const std::size_t n = std::min(Bytes.size(), kChunk);
    AStream->WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(n));
    Bytes.remove_prefix(n);
  }
}

}  // namespace

TXMLSpreadsheetExportVd::TXMLSpreadsheetExportVd() {
  // The default style takes the first place in the list. Its number is not zero, so
  // FindOrAddStyleIndex keeps the number and name given here, and a cell whose look was never
  // changed finds this entry.
  TSpShStyleVd style;
  InitializeStyle(style);
  style.StyleNum = kDefaultStyleNum;
  style.StyleName = u"Default";
  rtl::String name;
  FindOrAddStyle(style, name);
}

TXMLSpreadsheetExportVd::~TXMLSpreadsheetExportVd() = default;

void TXMLSpreadsheetExportVd::InitializeStyle(TSpShStyleVd& AStyle) { AStyle = TSpShStyleVd{}; }

// Character set and family are not taken from Font; they keep what AStyle held, and both still
// count when looks are compared.
void TXMLSpreadsheetExportVd::SetFont(TSpShStyleVd& AStyle, const gfx::TFont* Font) {
  AStyle.Font.Name = Font->Name();
  AStyle.Font.Size = Font->Size();
  AStyle.Font.Style = Font->Style();
  AStyle.Font.Color = Font->Color();
}

// Writes the column element straight into the body, so a call after the first BeginRow would put
// it among the rows. A width of 64 pixels comes out as 64 * 72 / 96 = 48 points. The count kept
// here becomes the table's column count.
void TXMLSpreadsheetExportVd::AddColumn(rtl::Integer ColumnWidth) {
  // Pixels at 96 per inch to points, in the invariant form whatever the locale.
  const rtl::Extended points = static_cast<rtl::Extended>(static_cast<rtl::Int64>(ColumnWidth) * 72) / 96;
  FXMLStream += "    <Column";
  AppendAttr(FXMLStream, "ss:Width", rtl::StringToUtf8(FloatToInvariantStrVd(points)));
  AppendAttr(FXMLStream, "ss:AutoFitWidth", std::string_view("0"));
  AppendLine(FXMLStream, "/>");
  ++FColCount;
}

void TXMLSpreadsheetExportVd::BeginRow() { AppendLine(FXMLStream, "    <Row>"); }

void TXMLSpreadsheetExportVd::EndRow() {
  AppendLine(FXMLStream, "    </Row>");
  // Counted at the end, so a row that was begun but not ended is missing from the table's row
  // count.
  ++FRowCount;
}

void TXMLSpreadsheetExportVd::AddCell(const TSpShStyleVd& AStyle, const rtl::String& ColIndex,
                                      const rtl::String& CellType, const rtl::String& CellValue) {
  // The name is a reference into the style list, which stays good because nothing below adds a
  // style. A later call may grow the list, so the reference must not be kept.
  const rtl::String& styleName = FStyles[FindOrAddStyleIndex(AStyle)].StyleName;
  std::string& out = FXMLStream;
  out += "      <Cell";
  // Without an index the cell follows the one before it; with one it stands at that column,
  // counted from 1, and the places between stay empty.
  if (!ColIndex.empty()) AppendAttr(out, "ss:Index", ColIndex);
  if (!styleName.empty() && styleName != u"Default") AppendAttr(out, "ss:StyleID", styleName);
  // The spans count the further cells covered, not the total: ColSpan 2 makes a cell three columns
  // wide, and 0 means no merge.
  if (AStyle.MergeCells.ColSpan > 0) AppendAttr(out, "ss:MergeAcross", AStyle.MergeCells.ColSpan);
  if (AStyle.MergeCells.RowSpan > 0) AppendAttr(out, "ss:MergeDown", AStyle.MergeCells.RowSpan);
  out += "><Data";
  AppendAttr(out, "ss:Type", CellType);
  out += '>';
  AppendEscaped(out, CellValue, false);
  AppendLine(out, "</Data></Cell>");
}

void TXMLSpreadsheetExportVd::FindOrAddStyle(const TSpShStyleVd& AStyle, rtl::String& Name) {
  Name = FStyles[FindOrAddStyleIndex(AStyle)].StyleName;
}

// Answers an index and not a reference, since adding a style may move the list's entries. The hash
// only narrows the search; SameLook decides, so two looks that share a hash stay apart.
std::size_t TXMLSpreadsheetExportVd::FindOrAddStyleIndex(const TSpShStyleVd& AStyle) {
  const std::size_t hash = LookHash(AStyle);
  // A look is listed only when no equal one is, so at most one entry matches; the lowest
  // index is taken all the same, as the first equal entry of the list is the answer.
  std::size_t found = FStyles.size();
  const auto [first, last] = FStyleIndex.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (it->second < found && SameLook(FStyles[it->second], AStyle)) found = it->second;
  if (found < FStyles.size()) return found;

  TSpShStyleVd& added = FStyles.emplace_back(AStyle);
  // Zero asks for a number; a style that comes with its own keeps that and its name.
  if (added.StyleNum == 0) {
    // The new entry is already the last, so the one before it stands at size - 2: after the
    // default style's 64 comes 65, named "s65".
    added.StyleNum = FStyles.size() > 1 ? FStyles[FStyles.size() - 2].StyleNum + 1 : 1;
    added.StyleName = u"s" + rtl::Utf8ToString(std::to_string(added.StyleNum));
  }
  // No match was found, so this still holds the list's size before the addition, which is the new
  // entry's index.
  FStyleIndex.emplace(hash, found);
  return found;
}

// Optional parts are written only where the style departs from the defaults, so a plain style
// holds just its Font element. The names written as ss:ID are those the cells refer to, which is
// why no style may be renamed once a cell has used it.
void TXMLSpreadsheetExportVd::WriteStyles(std::string& Out) const {
  AppendLine(Out, "  <Styles>");
  for (const TSpShStyleVd& style : FStyles) {
    Out += "  <Style";
    AppendAttr(Out, "ss:ID", style.StyleName);
    AppendLine(Out, ">");

    if (!style.SpShNumberFormat.empty()) {
      Out += "    <NumberFormat";
      AppendAttr(Out, "ss:Format", style.SpShNumberFormat);
      AppendLine(Out, "/>");
    }

    // Must test each field written below: one left out here would be lost whenever the others are
    // at their defaults.
    if (style.AlignmentHorizontal != haDefaultVd || style.AlignmentVertical != vaDefaultVd ||
        style.AlignmentRotate != 0 || style.AlignmentWrapText) {
      Out += "    <Alignment";
      switch (style.AlignmentHorizontal) {
        case haLeftJustifyVd:
          AppendAttr(Out, "ss:Horizontal", std::string_view("Left"));
          break;
        case haRightJustifyVd:
          AppendAttr(Out, "ss:Horizontal", std::string_view("Right"));
          break;
        case haCenterVd:
          AppendAttr(Out, "ss:Horizontal", std::string_view("Center"));
          break;
        case haDefaultVd:
          break;
      }
      switch (style.AlignmentVertical) {
        case vaTopVd:
          AppendAttr(Out, "ss:Vertical", std::string_view("Top"));
          break;
        case vaCenterVd:
          AppendAttr(Out, "ss:Vertical", std::string_view("Center"));
          break;
        case vaBottomVd:
          AppendAttr(Out, "ss:Vertical", std::string_view("Bottom"));
          break;
        case vaDefaultVd:
          break;
      }
      if (style.AlignmentRotate != 0) AppendAttr(Out, "ss:Rotate", style.AlignmentRotate);
      if (style.AlignmentWrapText) AppendAttr(Out, "ss:WrapText", std::string_view("1"));
      AppendLine(Out, "/>");
    }

    if (std::any_of(style.Border.begin(), style.Border.end(), [](const TSpShBorderVd& b) { return b.Drawn != 0; })) {
      // The order is that of the Border array: index 0 is left, 1 top, 2 right and 3 bottom. The
      // array may not have more sides than there are names here.
      static constexpr std::string_view kPositions[] = {"Left", "Top", "Right", "Bottom"};
      AppendLine(Out, "    <Borders>");
      for (std::size_t side = 0; side < style.Border.size(); ++side) {
        const TSpShBorderVd& border = style.Border[side];
        if (border.Drawn == 0) continue;
        Out += "      <Border";
        AppendAttr(Out, "ss:LineStyle", std::string_view("Continuous"));
        AppendAttr(Out, "ss:Weight", border.Weight);
        AppendAttr(Out, "ss:Position", kPositions[side]);
        AppendAttr(Out, "ss:Color", ColorText(border.Color));
        AppendLine(Out, "/>");
      }
      AppendLine(Out, "    </Borders>");
    }

    Out += "    <Font";
    if (!style.Font.Name.empty()) AppendAttr(Out, "ss:FontName", style.Font.Name);
    if (style.Font.Style.Contains(gfx::fsBold)) AppendAttr(Out, "ss:Bold", std::string_view("1"));
    if (style.Font.Style.Contains(gfx::fsItalic)) AppendAttr(Out, "ss:Italic", std::string_view("1"));
    if (style.Font.Style.Contains(gfx::fsUnderline)) AppendAttr(Out, "ss:Underline", std::string_view("Single"));
    if (style.Font.Style.Contains(gfx::fsStrikeOut)) AppendAttr(Out, "ss:StrikeThrough", std::string_view("1"));
    // The default colour is left out and not resolved, so the reading program picks its own text
    // colour.
    if (style.Font.Color != gfx::clDefault) AppendAttr(Out, "ss:Color", ColorText(style.Font.Color));
    AppendAttr(Out, "ss:Size", style.Font.Size);
    AppendLine(Out, "/>");

    // The colour alone decides whether there is a fill, and the fill is solid; Interior.Pattern
    // has no part in it, though it does tell two looks apart.
    if (style.Interior.Color != gfx::clDefault) {
      Out += "    <Interior";
      AppendAttr(Out, "ss:Color", ColorText(style.Interior.Color));
      AppendAttr(Out, "ss:Pattern", std::string_view("Solid"));
      AppendLine(Out, "/>");
    }

    AppendLine(Out, "  </Style>");
  }
  AppendLine(Out, "  </Styles>");
}

// Changes nothing in the exporter, so calling it again writes the same document. Every row must
// have been ended by then, since the body is copied out as it stands.
void TXMLSpreadsheetExportVd::ExportToStream(rtl::TStream* AStream) {
  std::string head;
  AppendLine(head, "<?xml version=\"1.0\"?>");
  AppendLine(head, "<?mso-application progid=\"Excel.Sheet\"?>");
  AppendLine(head, "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"");
  AppendLine(head, " xmlns:o=\"urn:schemas-microsoft-com:office:office\"");
  AppendLine(head, " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"");
  AppendLine(head, " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"");
  AppendLine(head, " xmlns:html=\"http://www.w3.org/TR/REC-html40\">");
  // The styles go before the worksheet, whose cells refer to them by name.
  WriteStyles(head);
  head += "  <Worksheet";
  AppendAttr(head, "ss:Name", std::string_view("Sheet1"));
  AppendLine(head, ">");
  head += "  <Table";
  // The counts come from AddColumn and EndRow, not from the cells, so a cell placed beyond the
  // added columns is not reckoned in.
  AppendAttr(head, "ss:ExpandedColumnCount", FColCount);
  AppendAttr(head, "ss:ExpandedRowCount", FRowCount);
  AppendAttr(head, "x:FullColumns", std::string_view("1"));
  AppendAttr(head, "x:FullRows", std::string_view("1"));
  AppendLine(head, ">");

  std::string tail;
  AppendLine(tail, "  </Table>");
  AppendLine(tail, "  </Worksheet>");
  AppendLine(tail, "</Workbook>");

  // The body can be large: it goes from its buffer straight to the stream, not through a
  // copy of the whole document.
  WriteAll(AStream, head);
  WriteAll(AStream, FXMLStream);
  WriteAll(AStream, tail);
}

void InitXMLSpreadsheetFormatVd() {
  // The system gives every program that registers this name the same number, which is how they
  // recognise each other's data. Registered numbers fit in 16 bits, so the cast loses nothing; a
  // failed call leaves zero.
  CF_XMLSpreadsheetVd = static_cast<rtl::Word>(win::RegisterClipboardFormat(u"XML Spreadsheet"));
}

// Nothing to undo: the system has no call that takes back a registered format.
void FinalizeXMLSpreadsheetFormatVd() {}

}  // namespace vd
