/*
 * Tests the binary clipboard format of a grid by comparing exported bytes with hand-built ones and
 * by pasting bytes back into a grid. Small helpers assemble the expected stream: a header, one
 * tagged value per visible column for each record, and an end tag. The fixture wraps export and
 * import, so a test usually builds a source table, copies it, then pastes into the same grid or
 * into a second one and reads the fields. Other cases feed damaged streams, lookup columns and
 * refused values, checking both the error raised and what had already been stored. A lookup
 * dataset has to outlive the grid that points to it, so those tests free the grid first.
 */
#include "grids/addons/dbgrid_vcldbif.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_lookup_data.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/ui/dialogs.h"
#include "platform/win/dialogs.h"
#include "tests/grids/addons/export_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;
using vd_test::TExportField;
using vd_test::TExportGridTest;

// --- The bytes of the format, spelled out.

std::string I32(std::int32_t Value) {
  const auto bits = static_cast<std::uint32_t>(Value);
  // Lowest byte first: 5 becomes 05 00 00 00 and -1 becomes four FF bytes. The unsigned copy keeps
  // the shifts free of sign extension.
  return {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
          static_cast<char>(bits >> 24)};
}
// Built by count and character so that Tag(0) is a real one-byte string; a literal holding only a
// NUL would append nothing.
std::string Tag(int Value) { return std::string(1, static_cast<char>(Value)); }
// The header and one descriptor per visible flag, each with the empty name.
std::string Header(const std::vector<bool>& Visible) {
  // Two visible columns give 16 bytes: 7 of signature, 1 from Tag(1), 4 of column count, and 2 for
  // each descriptor.
  std::string bytes = "VCLDBIF" + Tag(1) + I32(static_cast<std::int32_t>(Visible.size()));
  // The trailing Tag(0) is the terminator of the name, which is why an empty name still takes one
  // byte.
  for (const bool visible : Visible) bytes += Tag(visible ? 1 : 0) + Tag(0);
  return bytes;
}
// The length counts UTF-8 bytes, not characters, so "bé" is written with length 3.
std::string Text(const std::string& Utf8) { return Tag(5) + I32(static_cast<std::int32_t>(Utf8.size())) + Utf8; }
std::string Wide(const String& Value) {
  std::string bytes;
  // Each UTF-16 unit goes out low byte first, and the length is taken afterwards from the bytes,
  // so it is twice the number of units.
  for (const rtl::Char unit : Value) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  return Tag(7) + I32(static_cast<std::int32_t>(bytes.size())) + bytes;
}
const std::string kEnd = Tag(0);

// The same text is expected whether the header or a later value is cut short; only an unknown tag
// has its own message.
const String kInvalid = u"TDBGridVdImportAsVCLDBIF.ReadPrefix: Invalid VCLDBIF format";

// Adds copy and paste in this format to the shared export fixture. Copy and Paste work on the
// fixture's own grid, PasteIntoTarget on the second grid, so a test can choose whether the data
// returns to its source.
class DBGridVCLDBIF : public TExportGridTest {
 protected:
  std::string Copy(bool All = true) { return Export(TDBGridVdExportAsVCLDBIF::StaticClass(), All); }
  void Paste(const std::string& Bytes, bool All = true) { Import(TDBGridVdImportAsVCLDBIF::StaticClass(), Bytes, All); }
  // The message of the error a paste of Bytes raises, empty when none.
  String PasteError(const std::string& Bytes) {
    // Only the library's exceptions are turned into text; anything else passes through and fails
    // the test.
    try {
      Paste(Bytes);
    } catch (const rtl::Exception& E) {
      return E.Message();
    }
    return {};
  }

  void PasteIntoTarget(const std::string& Bytes) {
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    stream->WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
    // Writing leaves the position at the end, so without the rewind the import would find no bytes
    // to read.
    stream->SetPosition(0);
    ImportGridFromStream(TDBGridVdImportAsVCLDBIF::StaticClass(), Target, stream.get(), true);
  }
  // The values of field Name of the target table over every record.
  std::vector<Variant> TargetValues(const String& Name) {
    std::vector<Variant> values;
    // Starts from the first record on each call, so calls for several fields can follow one
    // another, and leaves the table at its end. A test that reads a field directly afterwards has
    // to position the table itself.
    for (TargetData->First(); !TargetData->Eof(); TargetData->Next())
      values.push_back(TargetData->FieldByName(Name)->AsVariant());
    return values;
  }

};

// The values after the header, as the reader gives them.
std::vector<Variant> ReadValues(const std::string& Bytes) {
  rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
  stream->WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
  stream->SetPosition(0);
  TVCLDBIF_BOF prefix;
  TVCLDBIFFieldNames names;
  // The header must be consumed first, because the values are read from wherever the stream
  // stands. The loop below then stops when the reader reports the end tag, and a malformed value
  // leaves by exception instead.
  ReadPrefix(stream.get(), prefix, names);
  std::vector<Variant> values;
  Variant value;
  while (ReadValueFromVCLDBIFStream(stream.get(), value)) values.push_back(value);
  EXPECT_EQ(stream->Position(), stream->Size()) << "bytes after the end tag";
  return values;
}

TEST_F(DBGridVCLDBIF, TwoColumnsTwoRecordsGiveTheExactBytes) {
  Build({{u"n", db::ftInteger}, {u"s", db::ftString, 10}},
        {{Variant(5), Variant(String(u"a"))}, {Variant::Null(), Variant(String(u"bé"))}});
  // Values run record by record, left to right: 5, "a", then the Null of the second record as a
  // bare tag 2 with no payload, then "bé".
  EXPECT_EQ(Copy(), Header({true, true}) + Tag(3) + I32(5) + Text("a") + Tag(2) + Text("b\xC3\xA9") + kEnd);
  // The current cell alone: one column, one value.
  Grid->SetSelectedIndex(1);
  // The expected "a" belongs to the first record, so this also relies on the full copy before it
  // having left the grid there.
  EXPECT_EQ(Copy(false), Header({true}) + Text("a") + kEnd);
}

TEST_F(DBGridVCLDBIF, EveryValueKindTravelsByItsTagAndLandsInASecondGrid) {
  const rtl::TDateTime when = rtl::EncodeDateTime(2024, 3, 1, 10, 30, 15, 250);
  // The explicit length keeps the embedded zero byte, which would otherwise end the text after one
  // character.
  const std::string blob("\xFF\x00\x80z", 4);
  const String wide = u"é\u9C40\U0001F600";
  const std::vector<TExportField> fields = {
      {u"i", db::ftInteger},      {u"f", db::ftFloat},          {u"d", db::ftDateTime},   {u"s", db::ftString, 20},
      {u"g", db::ftVarBytes, 10}, {u"w", db::ftWideString, 20}, {u"big", db::ftLargeint}, {u"ok", db::ftBoolean}};
  Build(fields, {{Variant(-7), Variant(2.5), Variant::FromDate(when), Variant(String(u"x\ty\r\nz")), Variant::Null(),
                  Variant(wide), Variant(static_cast<long long>(9007199254740993LL)), Variant(true)},
                 {}});
  // The bytes field was built as Null and is filled here through its own setter, before the copy,
  // so the first record holds the blob.
  DataSet->Edit();
  Field(u"g")->SetAsBytes(rtl::TBytes(blob.begin(), blob.end()));
  DataSet->Post();

  const std::string bytes = Copy();
  const std::vector<Variant> values = ReadValues(bytes);
  // Eight columns times two records; index c is a column in the first record and 8 + c the same
  // column in the second.
  ASSERT_EQ(values.size(), 16u);
  // The date arrives as a plain double, while the bytes, the large integer and the boolean all
  // arrive as narrow strings. The target fields therefore have to convert them back.
  const rtl::TVarType kinds[] = {rtl::varInteger, rtl::varDouble,  rtl::varDouble, rtl::varString,
                                 rtl::varString,  rtl::varUString, rtl::varString, rtl::varString};
  for (std::size_t c = 0; c < 8; ++c) {
    SCOPED_TRACE(rtl::StringToUtf8(fields[c].Name));
    EXPECT_EQ(values[c].VarType(), kinds[c]);
    EXPECT_TRUE(rtl::VarIsNull(values[8 + c]));
  }
  EXPECT_EQ(values[0].AsInteger(), -7);
  EXPECT_EQ(values[1].AsFloat(), 2.5);
  EXPECT_EQ(values[2].AsFloat(), when);
  EXPECT_EQ(values[3].AsAnsiString(), "x\ty\r\nz");
  EXPECT_EQ(values[4].AsAnsiString(), blob);
  EXPECT_EQ(values[5].AsString(), wide);
  // 9007199254740993 is 2^53 + 1, which a double cannot represent, so a detour through floating
  // point would show up as a changed last digit.
  EXPECT_EQ(values[6].AsAnsiString(), "9007199254740993");
  EXPECT_EQ(values[7].AsAnsiString(), "True");
  // The wide text counts bytes: two per UTF-16 code unit, the pair of the emoji included.
  EXPECT_NE(bytes.find(Wide(wide)), std::string::npos);

  // Into a second grid whose records hold other values: the first takes every value, the
  // second every Null.
  BuildTarget(fields, {{Variant(1), Variant(1.0), Variant::FromDate(1.0), Variant(String(u"old")), Variant::Null(),
                        Variant(String(u"old")), Variant(1), Variant(false)},
                       {Variant(2), Variant(2.0), Variant::FromDate(2.0), Variant(String(u"old")), Variant::Null(),
                        Variant(String(u"old")), Variant(2), Variant(false)}});
  // The old values differ from the incoming ones, or are non-Null where a Null is due, for every
  // field but the bytes one, so a skipped assignment would be noticed there.
  PasteIntoTarget(bytes);
  TargetData->First();
  auto field = [&](const char16_t* Name) { return TargetData->FieldByName(Name); };
  EXPECT_EQ(field(u"i")->AsInteger(), -7);
  EXPECT_EQ(field(u"f")->AsFloat(), 2.5);
  EXPECT_EQ(field(u"d")->AsDateTime(), when);
  EXPECT_EQ(field(u"s")->AsString(), u"x\ty\r\nz");
  EXPECT_EQ(field(u"g")->AsBytes(), rtl::TBytes(blob.begin(), blob.end()));
  EXPECT_EQ(field(u"w")->AsString(), wide);
  EXPECT_EQ(field(u"big")->AsLargeInt(), 9007199254740993LL);
  EXPECT_TRUE(field(u"ok")->AsBoolean());
  TargetData->Next();
  for (const TExportField& f : fields) EXPECT_TRUE(field(f.Name.c_str())->IsNull()) << rtl::StringToUtf8(f.Name);
}

// Memo fields go out as text and come back whole into a grid with the same columns,
// a long one with every kind of line break included.
TEST_F(DBGridVCLDBIF, MemosComeBackWholeIntoAGridWithTheSameColumns) {
  // Repeats until at least 40000 UTF-16 units are reached. The piece mixes scripts, a surrogate
  // pair, quotes, a tab and CRLF, lone CR and lone LF, so any line-break normalisation would alter
  // the text.
  String memo;
  while (memo.size() < 40000) memo += rtl::Utf8ToString("Привет, κόσμε 世界 😀 \"q\";\t=1+1\r\nline\rx\n");
  const std::vector<TExportField> fields = {{u"m", db::ftMemo}, {u"w", db::ftWideMemo}, {u"s", db::ftString, 10}};
  Build(fields, {{Variant(memo), Variant(String(u"wide \U0001F600\r\n")), Variant(String(u"a"))},
                 {Variant(String(u"")), Variant::Null(), Variant(String(u"b"))}});
  const std::string bytes = Copy();
  BuildTarget(fields, {{Variant(String(u"old")), Variant(String(u"old")), Variant(String(u"old"))},
                       {Variant(String(u"old")), Variant(String(u"old")), Variant(String(u"old"))}});
  PasteIntoTarget(bytes);
  const std::vector<Variant> memos = TargetValues(u"m");
  const std::vector<Variant> wides = TargetValues(u"w");
  ASSERT_EQ(memos.size(), 2u);
  EXPECT_EQ(rtl::VarToStr(memos[0]), memo);
  EXPECT_EQ(rtl::VarToStr(wides[0]), u"wide \U0001F600\r\n");
  EXPECT_EQ(rtl::VarToStr(memos[1]), u"");
  EXPECT_TRUE(rtl::VarIsNull(wides[1]));
  EXPECT_EQ(TargetValues(u"s")[1].AsString(), u"b");
}

TEST_F(DBGridVCLDBIF, AColumnWithoutAFieldWritesNoValueAndLeavesItsTargetAlone) {
  Build({{u"n", db::ftInteger}}, {{Variant(1)}, {Variant(2)}});
  // The inserted column is bound to no field, yet it is visible and so still counts in the header.
  Grid->Columns()->Insert(0);
  // Tag 1 stands in for the missing value in each record and keeps the later columns aligned. It
  // differs from tag 2, the Null, which clears the target field.
  EXPECT_EQ(Copy(), Header({true, true}) + Tag(1) + Tag(3) + I32(1) + Tag(1) + Tag(3) + I32(2) + kEnd);

  BuildTarget({{u"t", db::ftString, 10}, {u"n", db::ftInteger}},
              {{Variant(String(u"keep")), Variant(10)}, {Variant(String(u"too")), Variant(20)}});
  PasteIntoTarget(Copy());
  EXPECT_EQ(TargetValues(u"t"), (std::vector<Variant>{Variant(String(u"keep")), Variant(String(u"too"))}));
  EXPECT_EQ(TargetValues(u"n"), (std::vector<Variant>{Variant(1), Variant(2)}));
}

TEST_F(DBGridVCLDBIF, FewerTargetColumnsDropTheRestOfEachRecordAndMoreStayUntouched) {
  Build({{u"a", db::ftInteger}, {u"b", db::ftInteger}, {u"c", db::ftInteger}},
        {{Variant(1), Variant(2), Variant(3)}, {Variant(4), Variant(5), Variant(6)}});
  const std::string bytes = Copy();

  BuildTarget({{u"x", db::ftInteger}, {u"y", db::ftInteger}, {u"z", db::ftInteger}, {u"extra", db::ftInteger}},
              {{Variant(0), Variant(0), Variant(0), Variant(-1)}, {Variant(0), Variant(0), Variant(0), Variant(-2)}});
  // Two of the target's columns hidden: the values of a record go to the visible ones by
  // position, the third value of each record has nowhere to go.
  Target->Columns()->Columns(1)->SetVisible(false);
  Target->Columns()->Columns(3)->SetVisible(false);
  PasteIntoTarget(bytes);
  // From 1, 2, 3 the visible x and z take 1 and 2. The 3 must still be read and discarded, or it
  // would land in x of the second record instead of 4.
  EXPECT_EQ(TargetValues(u"x"), (std::vector<Variant>{Variant(1), Variant(4)}));
  EXPECT_EQ(TargetValues(u"z"), (std::vector<Variant>{Variant(2), Variant(5)}));
  EXPECT_EQ(TargetValues(u"y"), (std::vector<Variant>{Variant(0), Variant(0)}));

  // All four visible: the fourth is beyond the data and keeps its values.
  Target->Columns()->Columns(1)->SetVisible(true);
  Target->Columns()->Columns(3)->SetVisible(true);
  // The reads above left the table past its last record, yet the values are expected from the
  // first one on, so an import of all records has to move there itself.
  PasteIntoTarget(bytes);
  EXPECT_EQ(TargetValues(u"y"), (std::vector<Variant>{Variant(2), Variant(5)}));
  EXPECT_EQ(TargetValues(u"z"), (std::vector<Variant>{Variant(3), Variant(6)}));
  EXPECT_EQ(TargetValues(u"extra"), (std::vector<Variant>{Variant(-1), Variant(-2)}));
}

TEST_F(DBGridVCLDBIF, MalformedInputRaisesItsExactMessage) {
  Build({{u"n", db::ftInteger}, {u"s", db::ftString, 10}}, {{Variant(0), Variant(String(u"old"))}});
  // A valid header for one column, so in the cases that start with it the fault lies in what
  // follows.
  const std::string one = Header({true});
  const struct {
    const char* Name;
    std::string Bytes;
    String Message;
  } cases[] = {
      {"no end tag after the last value", one + Tag(3) + I32(5), kInvalid},
      {"empty input", "", kInvalid},
      {"a header cut short", std::string("VCLDBIF\x01\x01\x00", 10), kInvalid},
      {"another signature", "VCLDBIX" + Tag(1) + I32(0) + kEnd, kInvalid},
      {"a descriptor missing", "VCLDBIF" + Tag(1) + I32(1), kInvalid},
      {"a name without its end", "VCLDBIF" + Tag(1) + I32(1) + Tag(1) + "ab", kInvalid},
      {"no tag at all", one, kInvalid},
      {"an integer cut short", one + Tag(3) + "\x05\x00", kInvalid},
      {"a double cut short", one + Tag(4) + "\x01\x02\x03", kInvalid},
      {"a length cut short", one + Tag(5) + "\x01", kInvalid},
      {"text shorter than its length", one + Tag(5) + I32(4) + "ab", kInvalid},
      {"bytes shorter than their length", one + Tag(6) + I32(3) + "ab", kInvalid},
      {"wide text shorter than its length", one + Tag(7) + I32(4) + "ab", kInvalid},
      {"a negative length", one + Tag(5) + I32(-1) + "abcd" + kEnd, kInvalid},
      {"a negative wide length", one + Tag(7) + I32(-2) + "abcd" + kEnd, kInvalid},
      {"a huge length", one + Tag(6) + I32(0x7FFFFFFF) + kEnd, kInvalid},
      {"a huge wide length", one + Tag(7) + I32(0x7FFFFFFE) + kEnd, kInvalid},
      {"a negative column count", "VCLDBIF" + Tag(1) + I32(-1) + kEnd, kInvalid},
      {"values with no column", Header({}) + Tag(3) + I32(1) + kEnd, kInvalid},
      {"tag 8", one + Tag(8) + kEnd, u"ReadValueFromVCLDBIFStream: Unixpected value type: 8"},
      {"tag 255", one + Tag(255), u"ReadValueFromVCLDBIFStream: Unixpected value type: 255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // No expected message is empty, so a paste that raises nothing fails here too.
    EXPECT_EQ(PasteError(c.Bytes), c.Message);
    EXPECT_EQ(DataSet->State(), db::dsBrowse) << "the controls and the position are back";
  }
  // Without the end tag, the value before the failing read-ahead is in.
  EXPECT_EQ(Field(u"n")->AsInteger(), 5);
}

TEST_F(DBGridVCLDBIF, ZeroAndOddLengthsGiveEmptyAndShortenedValues) {
  Build({{u"s", db::ftString, 10}, {u"w", db::ftWideString, 10}, {u"n", db::ftInteger}},
        {{Variant(String(u"old")), Variant(String(u"old")), Variant(1)}});
  // The wide value has the odd length 3: the bytes 61 00 make "a" and the leftover 62 is dropped.
  // That byte must still be consumed, or the reader would take it for the next tag.
  Paste(Header({true, true, true}) + Tag(5) + I32(0) + Tag(7) + I32(3) + std::string("a\0b", 3) + Tag(5) + I32(0) +
        kEnd);
  EXPECT_EQ(Field(u"s")->AsString(), u"");
  EXPECT_EQ(Field(u"w")->AsString(), u"a");
  // Empty text into a number is no number.
  EXPECT_TRUE(Field(u"n")->IsNull());
}

TEST_F(DBGridVCLDBIF, ALargeintTravelsAsTextAndIsReadBackByTheTargetColumn) {
  // The magnitude is 2^62 + 1, far beyond the integers a double holds exactly, so only a text path
  // keeps the last digit.
  Build({{u"big", db::ftLargeint}}, {{Variant(static_cast<long long>(-4611686018427387905LL))}});
  const std::string bytes = Copy();
  EXPECT_EQ(bytes, Header({true}) + Text("-4611686018427387905") + kEnd);
  BuildTarget({{u"big", db::ftLargeint}}, {{Variant(0)}});
  PasteIntoTarget(bytes);
  TargetData->First();
  EXPECT_EQ(TargetData->FieldByName(u"big")->AsLargeInt(), -4611686018427387905LL);
}

// A column looked up by two key fields carries the keys as comma text.
class DBGridVCLDBIFLookup : public DBGridVCLDBIF {
 protected:
  // One key holds a comma, a space and quotes, which forces quoting in the comma text, and the
  // other needs none. The source records match the two people by both keys together.
  void SetUp() override {
    People->FieldDefs()->Add(u"ka", db::ftInteger);
    People->FieldDefs()->Add(u"kb", db::ftString, 20);
    People->FieldDefs()->Add(u"name", db::ftString, 20);
    People->AddRecordData({Variant(1), Variant(String(u"x, \"y\"")), Variant(String(u"Ann"))});
    People->AddRecordData({Variant(2), Variant(String(u"plain")), Variant(String(u"Bob"))});
    People->Open();
    Build({{u"a", db::ftInteger}, {u"b", db::ftString, 20}},
          {{Variant(1), Variant(String(u"x, \"y\""))}, {Variant(2), Variant(String(u"plain"))}});
    TDBGridColumnLookupDataVd* lookup = Column(0)->LookupParams();
    lookup->SetKeyFieldNames(u"a;b");
    lookup->SetLookupDataSet(People.get());
    lookup->SetLookupKeyFieldNames(u"ka;kb");
    lookup->SetLookupDisplayFieldName(u"name");
    // A failure here ends the set-up and skips the test body, so the tests never run against a
    // column that is not acting as a lookup.
    ASSERT_TRUE(lookup->LookupActive());
    // With the second key's column hidden, the header counts one column, and the second key can
    // travel only inside the lookup column's value.
    Column(1)->SetVisible(false);
  }
  ~DBGridVCLDBIFLookup() override {
    // This body runs before People is destroyed and before the base class cleans up, so the grid
    // goes while the dataset its column refers to still exists. Clearing the pointer leaves
    // nothing dangling for the base.
    rtl::Free(Grid);
    Grid = nullptr;
  }

  rtl::Owned<db::TMemoryDataSet> People{rtl::Create<db::TMemoryDataSet>(nullptr)};
};

TEST_F(DBGridVCLDBIFLookup, KeysTravelAsQuotedCommaTextAndComeBackIntoEachKeyField) {
  const std::string bytes = Copy();
  // The key x, "y" is wrapped in quotes and its inner quotes are doubled, giving 1,"x, ""y""".
  // Both keys of a record form one wide value.
  EXPECT_EQ(bytes, Header({true}) + Wide(u"1,\"x, \"\"y\"\"\"") + Wide(u"2,plain") + kEnd);

  // The records swapped: pasting puts the keys back.
  Paste(Header({true}) + Wide(u"2,plain") + Wide(u"1,\"x, \"\"y\"\"\"") + kEnd);
  EXPECT_EQ(Texts(u"a"), (std::vector<String>{u"2", u"1"}));
  EXPECT_EQ(Texts(u"b"), (std::vector<String>{u"plain", u"x, \"y\""}));
  DataSet->First();
  // The first record now holds the keys 2 and plain, so the lookup resolves to the other person.
  EXPECT_EQ(Column(0)->DisplayText(), u"Bob");
}

TEST_F(DBGridVCLDBIFLookup, FewerItemsThanKeysEndTheImportWithTheListsIndexError) {
  // The text "2" splits into a single item at index 0, and asking for the second key at index 1
  // raises the error.
  EXPECT_EQ(PasteError(Header({true}) + Wide(u"2") + Wide(u"1,b") + kEnd), u"List index out of bounds (1)");
  // The first key was stored before the second was missed; the next record was not reached.
  EXPECT_EQ(Texts(u"a"), (std::vector<String>{u"2", u"2"}));
  EXPECT_EQ(Texts(u"b"), (std::vector<String>{u"x, \"y\"", u"plain"}));
}

TEST_F(DBGridVCLDBIF, AColumnLookedUpByOneKeyTakesTheValueThroughItsOwnPath) {
  rtl::Owned<db::TMemoryDataSet> people{rtl::Create<db::TMemoryDataSet>(nullptr)};
  people->FieldDefs()->Add(u"id", db::ftInteger);
  people->FieldDefs()->Add(u"name", db::ftString, 10);
  people->AddRecordData({Variant(1), Variant(String(u"Ann"))});
  people->AddRecordData({Variant(2), Variant(String(u"Bob"))});
  people->Open();
  Build({{u"who", db::ftInteger}}, {{Variant(1)}, {Variant::Null()}});
  TDBGridColumnLookupDataVd* lookup = Column(0)->LookupParams();
  lookup->SetKeyFieldNames(u"who");
  lookup->SetLookupDataSet(people.get());
  lookup->SetLookupKeyFieldNames(u"id");
  lookup->SetLookupDisplayFieldName(u"name");
  ASSERT_TRUE(lookup->LookupActive());
  // An empty key is one empty item, quoted, and comes back as no number.
  const std::string bytes = Copy();
  // The empty key is written as a wide text of two quote characters, not as the Null tag.
  EXPECT_EQ(bytes, Header({true}) + Wide(u"1") + Wide(u"\"\"") + kEnd);
  Paste(Header({true}) + Wide(u"\"\"") + Wide(u"2") + kEnd);
  EXPECT_EQ(Texts(u"who"), (std::vector<String>{u"", u"2"}));
  Paste(bytes);
  EXPECT_EQ(Texts(u"who"), (std::vector<String>{u"1", u""}));
  // The lookup dataset is a local that is destroyed when this body ends, before the fixture is, so
  // the grid using it must go first.
  rtl::Free(Grid);
  Grid = nullptr;
}

TEST_F(DBGridVCLDBIF, AValueTheColumnRefusesAsksWhetherToGoOn) {
  Build({{u"n", db::ftInteger}}, {{Variant(0)}, {Variant(0)}, {Variant(0)}});
  String refusal;
  DataSet->Edit();
  try {
    // Provokes the field's own error to learn its wording, which the dialog text is compared with
    // later. The Cancel below then drops the unfinished edit.
    Field(u"n")->SetAsVariant(Variant("x"));
  } catch (const rtl::Exception& E) {
    refusal = E.Message();
  }
  ASSERT_FALSE(refusal.empty());
  DataSet->Cancel();
  const std::string bytes = Header({true}) + Text("5") + Text("x") + Text("7") + kEnd;
  const struct {
    ui::TModalResult Answer;
    std::vector<String> After;
    bool Aborted;
  } cases[] = {
      {ui::mrYes, {u"5", u"0", u"7"}, false},
      // No ends the import silently; what came in before stays.
      {ui::mrNo, {u"5", u"0", u"0"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Answer);
    // Puts every record back to 0, since the previous case leaves 5, 0 and 7 behind and a value
    // that was never pasted could pass for a new one.
    DataSet->First();
    for (int i = 0; i < 3; ++i) {
      DataSet->Edit();
      Field(u"n")->SetAsInteger(0);
      DataSet->Post();
      DataSet->Next();
    }
    const std::size_t asked = H.Dialogs().size();
    // The answer is queued before the paste because the question is asked in the middle of it.
    H.AnswerNextMessageBox(c.Answer);
    bool aborted = false;
    try {
      Paste(bytes);
    } catch (const rtl::EAbort&) {
      aborted = true;
    }
    EXPECT_EQ(aborted, c.Aborted);
    // An aborted import can leave the record in edit state, so it is posted before the values are
    // read. After No, the third record stays 0 because the 7 was never reached; after Yes, only
    // the second keeps its 0.
    if (DataSet->State() != db::dsBrowse) DataSet->Post();
    EXPECT_EQ(Texts(u"n"), c.After);
    // Counted against the number before the paste, as the dialogs of both cases pile up in one
    // list.
    ASSERT_EQ(H.Dialogs().size(), asked + 1);
    const win::TDialogRequest& dialog = H.Dialogs().back();
    EXPECT_EQ(dialog.Kind, u"MessageDlg");
    EXPECT_EQ(dialog.Text, u"Error during insert value:\n" + refusal + u"\n\nIgnore error?");
    EXPECT_EQ(dialog.Flags & 0xFF, static_cast<unsigned>(win::MB_ICONERROR));
    // The upper 16 bits hold the offered buttons as a set, one bit per button, so this checks that
    // Yes, No and All are offered and nothing else.
    EXPECT_EQ(dialog.Flags >> 16, (1u << ui::mbYes) | (1u << ui::mbNo) | (1u << ui::mbAll));
  }
}

}  // namespace
