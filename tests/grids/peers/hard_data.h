#pragma once
// The hard data a clinic's users export: scripts (Cyrillic, Greek, CJK, emoji), quotes,
// separators, TAB and line breaks inside values, texts a spreadsheet would run, a
// 40,000-character memo, extreme floats and dates, negative and tiny amounts, Booleans and
// Nulls, in nine fields under a two-level title. The peer tests and the export benchmark
// fill their tables from here, so that what the peers read is what the benchmark measures.

#include <vector>

#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/variant.h"

namespace hard_data {

constexpr int kColumns = 9;

struct TField {
  const char16_t* Name;
  db::TFieldType Type;
  rtl::Integer Size;
  // "Upper|Lower" for a two-level title.
  const char16_t* Caption;
};

inline constexpr TField kFields[kColumns] = {
    {u"Text", db::ftWideString, 100, u"Patient|Text"}, {u"Memo", db::ftWideMemo, 0, u"Patient|Memo"},
    {u"Int", db::ftInteger, 0, u"Int"},                {u"Float", db::ftFloat, 0, u"Float"},
    {u"Money", db::ftCurrency, 0, u"Money"},           {u"When", db::ftDateTime, 0, u"When"},
    {u"Yes", db::ftBoolean, 0, u"Yes"},                {u"Phone", db::ftWideString, 40, u"Phone"},
    {u"Code", db::ftString, 20, u"Code"},
};

// The texts of a column of text: what a user types into a form of the clinic, and what an
// attacker does.
inline constexpr const char16_t* kTexts[] = {
    u"Привет, мир",
    u"Καλημέρα κόσμε",
    u"日本語のテキスト",
    u"emoji \U0001F600\U0001F468\u200D\U0001F469\u200D\U0001F467",
    u"\"quoted\" and \"\"twice\"\"",
    u"semi;colon, comma",
    u"tab\tinside",
    u"line1\r\nline2",
    u"lf\nonly",
    u"cr\ronly",
    u"=1+1",
    u"=HYPERLINK(\"http://example.com\",\"click\")",
    u"=cmd|' /C calc'!A0",
    u"  =SUM(1;2)",
    u"+1+1",
    u"-1+1",
    u"@SUM(1,2)",
    u"+7 495 123-45-67",
    u"-12.5",
    u"'apostrophe",
    u"",
};
constexpr int kTextCount = sizeof kTexts / sizeof kTexts[0];

// Adds the fields and Rows records to DataSet (closed, with no fields yet). Without Breaks no
// text holds a TAB or a line break.
inline void Fill(db::TMemoryDataSet* DataSet, int Rows, bool Breaks = true) {
  using rtl::String;
  using rtl::Variant;
  for (const auto& field : kFields) DataSet->FieldDefs()->Add(field.Name, field.Type, field.Size);
  String memo;
  while (memo.size() < 40000) memo += u"Долгая запись κείμενο 長い \U0001F4DD \"q\";\t=2+2\r\n";
  const double floats[] = {4.9e-324, 1e308, -1e308, 0.1, -12.5, 123456789.125, 0};
  const double money[] = {-1234.57, 0.0001, 1234.57, -0.01, 0};
  const rtl::TDateTime dates[] = {rtl::EncodeDateTime(1600, 1, 1, 0, 0, 0, 0),
                                  rtl::EncodeDateTime(9999, 12, 31, 23, 59, 59, 0),
                                  rtl::EncodeDateTime(2024, 2, 29, 12, 30, 0, 0)};
  DataSet->ReserveRecords(Rows);
  std::vector<Variant> record;
  for (int r = 0; r < Rows; ++r) {
    const bool nulls = r % 11 == 10;
    String text = kTexts[r % kTextCount];
    if (!Breaks && text.find_first_of(u"\t\r\n") != String::npos) text = u"no break " + rtl::IntToStr(r);
    record.clear();
    record.push_back(r % 13 == 12 ? Variant::Null() : Variant(text));
    record.push_back(r == 1 ? Variant(memo) : r % 3 == 0 ? Variant(String(kTexts[(r + 7) % kTextCount])) : Variant::Null());
    record.push_back(nulls ? Variant::Null() : Variant(r % 2 == 0 ? r : -r));
    record.push_back(nulls ? Variant::Null() : Variant(floats[r % 7]));
    record.push_back(nulls ? Variant::Null() : Variant(money[r % 5]));
    record.push_back(nulls ? Variant::Null() : Variant::FromDate(dates[r % 3]));
    record.push_back(nulls ? Variant::Null() : Variant(r % 2 == 0));
    record.push_back(Variant(String(r % 2 == 0 ? u"+7 495 123-45-67" : u"-12.5")));
    record.push_back(Variant(String(r % 4 == 0 ? u"=1+1" : u"A-17")));
    DataSet->AddRecordData(record);
  }
}

}  // namespace hard_data
