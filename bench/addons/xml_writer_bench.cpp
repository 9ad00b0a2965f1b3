// The XML Spreadsheet writer writing a worksheet of 1 000 and 1 000 000 rows by 10 cells
// (numbers, texts with characters to escape, dates; four looks) into a stream, beside
// libxml2's text writer producing the same elements with the same attributes and texts
// into a buffer. Both sides start from the same prepared cell texts, ours as UTF-16, as its
// callers hold them, libxml2's as UTF-8, as it takes them. Reported: MB/s of document and
// the time per cell (t/cell), which stays the same from 1 000 to 1 000 000 rows. Apart, a
// cell's style look-up with 10 and with 10 000 styles listed: the same cost.

#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "grids/addons/xml_spreadsheet_format.h"
#include "platform/gfx/color.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"

namespace {

// Both sides write this many cells a row, and Counters multiplies the rows by it. The texts, types
// and looks in Rows are matched by position, so a new column needs an entry in each of the three
// lists: a missing type would be left as a null pointer.
constexpr int kColumns = 10;
// Longer documents repeat these rows by r % kDistinctRows, so row 1000 has the texts of row 0 and
// the prepared data takes no more memory at 1 000 000 rows than at 1 000.
constexpr int kDistinctRows = 1000;

// One row's cells: type, text, and which look.
struct TCellText {
  const char* Type;
  rtl::String Utf16Type;
  std::string Utf8;
  rtl::String Utf16;
  // Index into Looks() on one side and kLookIds on the other, so it must stay within 0 to 3 and
  // both lists must keep the same order.
  int Look;
};

// The table is built once, on the first call, and later calls return the same one. Both document
// benchmarks call this before their timed loop, which keeps the making and converting of texts out
// of the measurement.
const std::vector<std::array<TCellText, kColumns>>& Rows() {
  static const std::vector<std::array<TCellText, kColumns>> rows = [] {
    std::vector<std::array<TCellText, kColumns>> made(kDistinctRows);
    for (int r = 0; r < kDistinctRows; ++r) {
      // Scatters the numbers so that neighbouring rows differ in digits and length: row 1 gives
      // 7919, and row 13 gives 102947 % 100003 = 2944. The largest product, 999 * 7919, fits an
      // int.
      const std::string n = std::to_string(r * 7919 % 100003);
      // The day runs from 10 to 28 and the hour from 10 to 21, so both keep two digits without
      // padding and each date exists in February.
      const std::string texts[kColumns] = {n,
                                           "Patient " + n,
                                           "2024-02-" + std::to_string(10 + r % 19) + "T08:05:00.000",
                                           n + ".25",
                                           "Smith & Sons <" + n + ">",
                                           "-" + n,
                                           "Room " + std::to_string(r % 40),
                                           "1899-12-31T" + std::to_string(10 + r % 12) + ":30:00.000",
                                           n + "e-3",
                                           "Notes about the visit, seen by doctor " + n};
      static constexpr const char* kTypes[kColumns] = {"Number", "String", "DateTime", "Number", "String",
                                                       "Number", "String", "DateTime", "Number", "String"};
      static constexpr int kLooks[kColumns] = {0, 1, 2, 0, 1, 0, 0, 3, 0, 1};
      for (int c = 0; c < kColumns; ++c)
        made[r][c] = {kTypes[c], rtl::Utf8ToString(kTypes[c]), texts[c], rtl::Utf8ToString(texts[c]), kLooks[c]};
    }
    return made;
  }();
  return rows;
}

// Looks 0 (the default), 1 (bold, a border and a fill), 2 (a date), 3 (a time).
std::array<vd::TSpShStyleVd, 4> Looks() {
  std::array<vd::TSpShStyleVd, 4> looks;
  // Runs before the changes below, so that each look differs from an initialized style only in the
  // fields set here.
  for (vd::TSpShStyleVd& look : looks) vd::TXMLSpreadsheetExportVd::InitializeStyle(look);
  looks[1].Font.Style = {gfx::fsBold};
  looks[1].Border[vd::bsBottomVd].Drawn = 1;
  looks[1].Interior.Color = gfx::clRed;
  looks[2].SpShNumberFormat = u"Short Date";
  looks[3].SpShNumberFormat = u"Long Time";
  return looks;
}
// The ids the writer gives those looks, for libxml2's side.
constexpr const char* kLookIds[4] = {nullptr, "s65", "s66", "s67"};

// A stream that only counts what it is given, so neither side pays for holding the
// document a second time.
class TCountingStream : public rtl::TStream {
 public:
  rtl::Integer Read(void*, rtl::Integer) override { return 0; }
  // Reports the whole block as written, so the caller sees neither a short write nor an error.
  rtl::Integer Write(const void*, rtl::Integer Count) override {
    FCount += Count;
    return Count;
  }
  // Offset and origin are ignored and the answer is the total so far. Bytes written after a seek
  // are still added to the count, so FCount is the document's size only for a writer that goes
  // straight on.
  rtl::Int64 Seek(rtl::Int64, rtl::TSeekOrigin) override { return FCount; }
  rtl::Int64 FCount = 0;
};

// Call it after the timed loop, when State.iterations() is the number of iterations done. Bytes is
// the size of one document, not the sum over iterations.
void Counters(benchmark::State& State, std::int64_t Bytes) {
  const std::int64_t cells = State.range(0) * kColumns;
  State.SetBytesProcessed(State.iterations() * Bytes);
  State.SetItemsProcessed(State.iterations() * cells);
  // The flags multiply the cells by the iterations, divide by the time and invert the result into
  // seconds per cell. With 10 000 cells in 5 ms that is 2 million cells a second, shown as 500 ns.
  State.counters["t/cell"] = benchmark::Counter(
      static_cast<double>(cells), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  State.counters["MB"] = static_cast<double>(Bytes) / 1e6;
}

void BM_Writer(benchmark::State& State) {
  const auto& rows = Rows();
  const std::array<vd::TSpShStyleVd, 4> looks = Looks();
  const std::int64_t n = State.range(0);
  const rtl::String noIndex;
  std::int64_t bytes = 0;
  for (auto _ : State) {
    // A new writer for each iteration, so no rows or styles carry over from the last document;
    // making and destroying it is part of the time.
    vd::TXMLSpreadsheetExportVd writer;
    // Widths of 64 to 73, the same numbers the libxml2 side converts before writing them.
    for (int c = 0; c < kColumns; ++c) writer.AddColumn(64 + c);
    for (std::int64_t r = 0; r < n; ++r) {
      const auto& row = rows[static_cast<std::size_t>(r % kDistinctRows)];
      writer.BeginRow();
      for (const TCellText& cell : row) writer.AddCell(looks[cell.Look], noIndex, cell.Utf16Type, cell.Utf16);
      writer.EndRow();
    }
    TCountingStream out;
    writer.ExportToStream(&out);
    // Each iteration produces the same document, so the last size stands for all of them.
    bytes = out.FCount;
  }
  Counters(State, bytes);
}

// libxml2 passes back the Context given at creation, here the address of a std::int64_t, which
// must outlive the writer. Returning Len says the whole block was taken; a negative value would
// mean an error.
int CountingWrite(void* Context, const char*, int Len) {
  *static_cast<std::int64_t*>(Context) += Len;
  return Len;
}
// The context is a local counter with nothing to release; 0 reports success.
int CloseNothing(void*) { return 0; }

const xmlChar* X(const char* Text) { return reinterpret_cast<const xmlChar*>(Text); }

// The same document's elements: the head, the four styles, the columns, the rows and cells.
void BM_Libxml2(benchmark::State& State) {
  const auto& rows = Rows();
  const std::int64_t n = State.range(0);
  std::int64_t bytes = 0;
  for (auto _ : State) {
    std::int64_t count = 0;
    // With a null encoder the UTF-8 bytes reach CountingWrite unconverted.
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(&CountingWrite, &CloseNothing, &count, nullptr);
    // The writer takes over the buffer, so freeing the writer frees both.
    xmlTextWriterPtr w = xmlNewTextWriter(buffer);
    xmlTextWriterStartDocument(w, "1.0", nullptr, nullptr);
    xmlTextWriterWritePI(w, X("mso-application"), X("progid=\"Excel.Sheet\""));
    xmlTextWriterStartElement(w, X("Workbook"));
    // Attributes must be written right after their element is started, before any child or text
    // closes the start tag. The namespaces go in as plain attributes, and prefixes such as ss: are
    // simply part of the names.
    xmlTextWriterWriteAttribute(w, X("xmlns"), X("urn:schemas-microsoft-com:office:spreadsheet"));
    xmlTextWriterWriteAttribute(w, X("xmlns:o"), X("urn:schemas-microsoft-com:office:office"));
    xmlTextWriterWriteAttribute(w, X("xmlns:x"), X("urn:schemas-microsoft-com:office:excel"));
    xmlTextWriterWriteAttribute(w, X("xmlns:ss"), X("urn:schemas-microsoft-com:office:spreadsheet"));
    xmlTextWriterWriteAttribute(w, X("xmlns:html"), X("http://www.w3.org/TR/REC-html40"));
    xmlTextWriterStartElement(w, X("Styles"));
    const char* ids[4] = {"Default", "s65", "s66", "s67"};
    for (int s = 0; s < 4; ++s) {
      xmlTextWriterStartElement(w, X("Style"));
      xmlTextWriterWriteAttribute(w, X("ss:ID"), X(ids[s]));
      if (s >= 2) {
        xmlTextWriterStartElement(w, X("NumberFormat"));
        xmlTextWriterWriteAttribute(w, X("ss:Format"), X(s == 2 ? "Short Date" : "Long Time"));
        xmlTextWriterEndElement(w);
      }
      if (s == 1) {
        xmlTextWriterStartElement(w, X("Borders"));
        xmlTextWriterStartElement(w, X("Border"));
        xmlTextWriterWriteAttribute(w, X("ss:LineStyle"), X("Continuous"));
        xmlTextWriterWriteAttribute(w, X("ss:Weight"), X("1"));
        xmlTextWriterWriteAttribute(w, X("ss:Position"), X("Bottom"));
        xmlTextWriterWriteAttribute(w, X("ss:Color"), X("#000000"));
        xmlTextWriterEndElement(w);
        // An end call takes no name and closes the innermost open element: first Border, then
        // Borders.
        xmlTextWriterEndElement(w);
      }
      xmlTextWriterStartElement(w, X("Font"));
      if (s == 1) xmlTextWriterWriteAttribute(w, X("ss:Bold"), X("1"));
      xmlTextWriterWriteAttribute(w, X("ss:Size"), X("11"));
      xmlTextWriterEndElement(w);
      if (s == 1) {
        xmlTextWriterStartElement(w, X("Interior"));
        xmlTextWriterWriteAttribute(w, X("ss:Color"), X("#FF0000"));
        xmlTextWriterWriteAttribute(w, X("ss:Pattern"), X("Solid"));
        xmlTextWriterEndElement(w);
      }
      xmlTextWriterEndElement(w);
    }
    xmlTextWriterEndElement(w);
    xmlTextWriterStartElement(w, X("Worksheet"));
    xmlTextWriterWriteAttribute(w, X("ss:Name"), X("Sheet1"));
    xmlTextWriterStartElement(w, X("Table"));
    xmlTextWriterWriteFormatAttribute(w, X("ss:ExpandedColumnCount"), "%d", kColumns);
    xmlTextWriterWriteFormatAttribute(w, X("ss:ExpandedRowCount"), "%lld", static_cast<long long>(n));
    xmlTextWriterWriteAttribute(w, X("x:FullColumns"), X("1"));
    xmlTextWriterWriteAttribute(w, X("x:FullRows"), X("1"));
    for (int c = 0; c < kColumns; ++c) {
      char width[32];
      // Pixels at 96 to the inch become points at 72: 64 gives 48 and 65 gives 48.75. The divisor
      // must be floating point, or the fraction would be lost.
      std::snprintf(width, sizeof width, "%g", (64 + c) * 72 / 96.0);
      xmlTextWriterStartElement(w, X("Column"));
      xmlTextWriterWriteAttribute(w, X("ss:Width"), X(width));
      xmlTextWriterWriteAttribute(w, X("ss:AutoFitWidth"), X("0"));
      xmlTextWriterEndElement(w);
    }
    for (std::int64_t r = 0; r < n; ++r) {
      const auto& row = rows[static_cast<std::size_t>(r % kDistinctRows)];
      xmlTextWriterStartElement(w, X("Row"));
      for (const TCellText& cell : row) {
        xmlTextWriterStartElement(w, X("Cell"));
        // Look 0 has a null id and gets no attribute, so those cells fall to the default style.
        if (kLookIds[cell.Look]) xmlTextWriterWriteAttribute(w, X("ss:StyleID"), X(kLookIds[cell.Look]));
        xmlTextWriterStartElement(w, X("Data"));
        xmlTextWriterWriteAttribute(w, X("ss:Type"), X(cell.Type));
        // Escapes the text as it writes, so the ampersand and angle brackets in the "Smith & Sons"
        // column become entities.
        xmlTextWriterWriteString(w, X(cell.Utf8.c_str()));
        xmlTextWriterEndElement(w);
        xmlTextWriterEndElement(w);
      }
      xmlTextWriterEndElement(w);
    }
    // Also closes the elements still open here: Table, Worksheet and Workbook.
    xmlTextWriterEndDocument(w);
    xmlFreeTextWriter(w);  // flushes and closes the output buffer
    // Read only after the writer is freed, because bytes still held in the buffer reach the
    // counter during that call.
    bytes = count;
  }
  Counters(State, bytes);
}

// Finding a listed look among N styles, as each cell does (Args: styles listed).
void BM_FindStyle(benchmark::State& State) {
  vd::TXMLSpreadsheetExportVd writer;
  std::vector<vd::TSpShStyleVd> looks(static_cast<std::size_t>(State.range(0)));
  for (std::size_t i = 0; i < looks.size(); ++i) {
    vd::TXMLSpreadsheetExportVd::InitializeStyle(looks[i]);
    looks[i].Font.Name = u"Tahoma";
    // The fill colour is the only field that differs between looks, so as many styles are listed
    // as there are looks, and a look-up has to tell them apart by it.
    looks[i].Interior.Color = static_cast<gfx::TColor>(i);
    rtl::String name;
    // Lists each look before timing starts, so the timed calls ask only for looks already added.
    writer.FindOrAddStyle(looks[i], name);
  }
  rtl::String name;
  std::size_t i = 0;
  for (auto _ : State) {
    writer.FindOrAddStyle(looks[i], name);
    benchmark::DoNotOptimize(name);
    // Seven shares no factor with 10 or 10 000, so each look is visited before one repeats: with
    // 10 the order is 0, 7, 4, 1, 8, 5, 2, 9, 6, 3. A size divisible by 7 would reach only a
    // seventh of them.
    i = (i + 7) % looks.size();
  }
  State.SetItemsProcessed(State.iterations());
  State.counters["t/op"] =
      benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Named per size, so the summary finds each run by its name.
BENCHMARK(BM_Writer)->Name("BM_Writer/rows1000")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Writer)->Name("BM_Writer/rows1000000")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2)->Name("BM_Libxml2/rows1000")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2)->Name("BM_Libxml2/rows1000000")->Arg(1000000)->Unit(benchmark::kMillisecond);
// The names given here must match the strings main passes to reporter.Row.
BENCHMARK(BM_FindStyle)->Name("BM_FindStyle/styles10")->Arg(10);
BENCHMARK(BM_FindStyle)->Name("BM_FindStyle/styles10000")->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Leaves before any unit or libxml2 is initialized, so there is nothing to undo.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  rtl::Units::Initialize({rtl::RtlUnit});
  xmlInitParser();
  {
    // The inner block ends the reporter's life before libxml2 and the units are shut down.
    bench::TSummaryReporter reporter;
    // Must come before the rows below, which look up finished runs by name.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::TSummaryReporter::Heading("MB of document per second");
    for (const char* rows : {"1000", "1000000"})
      reporter.Row(std::string("XML Spreadsheet, ") + rows + " rows x 10 cells vs libxml2",
                   std::string("BM_Writer/rows") + rows, std::string("BM_Libxml2/rows") + rows, 1e6);
    bench::TSummaryReporter::Heading("million style look-ups per second");
    reporter.Row("a look among 10 000 styles vs among 10", "BM_FindStyle/styles10000", "BM_FindStyle/styles10", 1e6);
  }
  // Frees libxml2's global state, so it has to wait until the benchmarks are done with the
  // library.
  xmlCleanupParser();
  benchmark::Shutdown();
  rtl::Units::Finalize();
  return 0;
}
