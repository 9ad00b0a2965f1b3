// A record's values as bytes: every kind reads back as the kind and value it was stored
// as, as a variant and in place, texts of changing length move the values after them
// intact, copies own their values, a block reads the same after the structure changes
// under it, and a view of a text lives as long as the record is unchanged.

#include "grids/memtable/mem_table_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/memtable/mem_table_record.h"
#include "tests/grids/memtable/mem_table_fixture.h"

using namespace vd;

namespace {

// The same kind and the same value.
void ExpectSame(const rtl::Variant& Actual, const rtl::Variant& Expected) {
  ASSERT_EQ(Actual.VarType(), Expected.VarType());
  if (rtl::VarIsNull(Expected) || rtl::VarIsEmpty(Expected)) return;
  if (rtl::VarIsArray(Expected)) {
    EXPECT_EQ(rtl::VarArrayToBytes(Actual), rtl::VarArrayToBytes(Expected));
    return;
  }
  EXPECT_EQ(Actual, Expected);
}

// A value read in place says what its variant holds: the kind, and the number, the text or
// the variant kept whole.
void ExpectViewReads(const TMTValueViewVd& View, const rtl::Variant& Expected) {
  ASSERT_EQ(View.VarType(), Expected.VarType());
  switch (View.Place()) {
    case TMTValueViewVd::vpWhole:
      ExpectSame(*View.Whole(), Expected);
      return;
    case TMTValueViewVd::vpText:
      EXPECT_EQ(View.Text().ToString(), Expected.AsString());
      return;
    case TMTValueViewVd::vpFixed:
      break;
    default:
      EXPECT_EQ(View.Place(), rtl::VarIsNull(Expected) ? TMTValueViewVd::vpNull : TMTValueViewVd::vpEmpty);
      return;
  }
  switch (Expected.VarType()) {
    case rtl::varSingle:
    case rtl::varDouble:
    case rtl::varDate:
      EXPECT_EQ(View.AsFloat(), Expected.AsFloat());
      return;
    case rtl::varCurrency:
      EXPECT_EQ(View.AsInt64(), Expected.AsCurrency().Raw());
      return;
    case rtl::varBoolean:
      EXPECT_EQ(View.AsInt64(), Expected.AsBoolean() ? 1 : 0);
      return;
    default:
      EXPECT_EQ(View.AsInt64(), Expected.AsInt64());
  }
}

TMTLayoutRefVd LayoutOf(const std::vector<rtl::TVarType>& Kinds) {
  return TMTLayoutRefVd(new TMTRecordLayoutVd(Kinds));
}

const rtl::String kWide = u"\u0416\u0443\u043a \u20ac";           // beyond one byte per character
const rtl::String kLatin = u"Caf\u00e9 \u00fc\u00df";             // one byte per character, above ASCII
const rtl::String kLong = rtl::String(300, u'x') + u"\u0100";     // a head of more than one byte
const rtl::AnsiString kByteText = std::string("\xD0\x96 z\xFF", 5);  // 8-bit text kept byte for byte

TEST(MemTableValuesTest, EveryKindReadsBackAsStored) {
  struct TRow {
    const char* What;
    rtl::TVarType Kind;
    rtl::Variant Value;
  };
  const TRow rows[] = {
      {"short int", rtl::varShortInt, rtl::Variant(static_cast<signed char>(-128))},
      {"byte", rtl::varByte, rtl::Variant(static_cast<unsigned char>(255))},
      {"small int", rtl::varSmallint, rtl::Variant(static_cast<short>(-32768))},
      {"word", rtl::varWord, rtl::Variant(static_cast<unsigned short>(65535))},
      {"integer", rtl::varInteger, rtl::Variant(-2147483647 - 1)},
      {"long word", rtl::varLongWord, rtl::Variant(4294967295u)},
      {"int64", rtl::varInt64, rtl::Variant(-9223372036854775807LL - 1)},
      {"boolean", rtl::varBoolean, rtl::Variant(true)},
      {"single", rtl::varSingle, rtl::Variant(-1.5f)},
      {"double", rtl::varDouble, rtl::Variant(-0.1)},
      {"date", rtl::varDate, rtl::Variant::FromDate(45000.75)},
      {"currency", rtl::varCurrency, rtl::Variant(rtl::Currency::FromRaw(-922337203685477580LL))},
      {"8-bit text", rtl::varString, rtl::Variant(kByteText)},
      {"empty 8-bit text", rtl::varString, rtl::Variant(rtl::AnsiString())},
      {"wide text", rtl::varUString, rtl::Variant(kWide)},
      {"latin text", rtl::varUString, rtl::Variant(kLatin)},
      {"long text", rtl::varUString, rtl::Variant(kLong)},
      {"empty text", rtl::varUString, rtl::Variant(rtl::String())},
      {"bytes", rtl::varArray | rtl::varByte, rtl::VarArrayFromBytes({1, 2, 3})},
      {"variant", rtl::varVariant, rtl::Variant(7)},
      {"another kind", rtl::varInteger, rtl::Variant(u"12")},
      {"a wider integer", rtl::varSmallint, rtl::Variant(70000)},
      {"Null", rtl::varInteger, rtl::Variant::Null()},
      {"Empty", rtl::varUString, rtl::Variant()},
  };
  // Each value alone, set into a Null block and made with the others in one block.
  std::vector<rtl::TVarType> kinds;
  std::vector<rtl::Variant> values;
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.What);
    TMTLayoutRefVd layout = LayoutOf({row.Kind});
    TMTValuesPtrVd set = TMTValuesVd::Make(layout.get());
    TMTValuesVd::Set(set, 0, row.Value);
    ExpectSame(set->Get(0), row.Value);
    kinds.push_back(row.Kind);
    values.push_back(row.Value);
  }
  TMTLayoutRefVd layout = LayoutOf(kinds);
  TMTValuesPtrVd made = TMTValuesVd::Make(layout.get(), values.data(), values.size());
  TMTValuesPtrVd copy = made->Clone();
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(rows[i].What);
    ExpectSame(made->Get(i), values[i]);
    ExpectSame(copy->Get(i), values[i]);
    ExpectViewReads(made->View(i), values[i]);
  }
}

// Texts and values kept whole share the part after the fixed values: each change of
// length there moves what follows.
// Changes one value after the other, each time reading every value back; with Stays, the
// block takes them all where it is.
void ChangeStepByStep(TMTValuesPtrVd& Values, std::vector<rtl::Variant>& Expected, bool Stays) {
  struct TStep {
    std::size_t Column;
    rtl::Variant Value;
  };
  const TStep steps[] = {
      {3, rtl::Variant(kLong)},
      {0, rtl::Variant(u"")},
      {2, rtl::Variant::Null()},
      {3, rtl::Variant(u"s")},
      {2, rtl::Variant(kByteText)},
      {0, rtl::Variant(3.5)},
      {4, rtl::Variant(kLong)},
      {0, rtl::Variant(kLatin)},
      {5, rtl::Variant()},
      {1, rtl::Variant(u"not a number")},
      {4, rtl::Variant::Null()},
      {1, rtl::Variant(-1)},
      {5, rtl::Variant(kWide + kWide)},
      {3, rtl::Variant::Null()},
  };
  const TMTValuesVd* block = Values.get();
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Column);
    TMTValuesVd::Set(Values, step.Column, step.Value);
    Expected[step.Column] = step.Value;
    for (std::size_t i = 0; i < Expected.size(); ++i) {
      ExpectSame(Values->Get(i), Expected[i]);
      ExpectViewReads(Values->View(i), Expected[i]);
    }
    if (Stays) {
      EXPECT_EQ(Values.get(), block);
    }
  }
}

// The steps on a block made to its values' size, which longer values move, and on one made
// after the layout learned a large record, which has room for them all.
TEST(MemTableValuesTest, ChangingOneValueKeepsTheOthers) {
  for (const bool roomy : {false, true}) {
    SCOPED_TRACE(roomy);
    TMTLayoutRefVd layout =
        LayoutOf({rtl::varUString, rtl::varInteger, rtl::varString, rtl::varUString, rtl::varVariant, rtl::varUString});
    std::vector<rtl::Variant> expected = {rtl::Variant(u"first"), rtl::Variant(5),    rtl::Variant("second"),
                                          rtl::Variant(kWide),    rtl::Variant(u"v"), rtl::Variant(u"last")};
    TMTValuesPtrVd values;
    if (roomy) {
      layout.get()->NoteSize(4096);
      values = TMTValuesVd::Make(layout.get());
      for (std::size_t i = 0; i < expected.size(); ++i) TMTValuesVd::Set(values, i, expected[i]);
    } else {
      values = TMTValuesVd::Make(layout.get(), expected.data(), expected.size());
    }
    ChangeStepByStep(values, expected, roomy);
    // Settled, the values tell the layout their size, for the next block to make room for.
    TMTValuesVd::Fit(values);
    // A block of the layout's arena has a head of one word.
    EXPECT_EQ(layout.get()->SizeHint(), values->Bytes() - sizeof(std::uint64_t));
    for (std::size_t i = 0; i < expected.size(); ++i) ExpectSame(values->Get(i), expected[i]);
  }
}

TEST(MemTableValuesTest, ACopyOwnsItsValues) {
  TMTLayoutRefVd layout = LayoutOf({rtl::varVariant, rtl::varUString});
  const rtl::Variant whole = rtl::VarArrayFromBytes({9, 8});
  TMTValuesPtrVd values = TMTValuesVd::Make(layout.get());
  TMTValuesVd::Set(values, 0, whole);
  TMTValuesVd::Set(values, 1, rtl::Variant(kWide));
  TMTValuesPtrVd copy = values->Clone();
  TMTValuesVd::Set(values, 0, rtl::Variant(1));
  TMTValuesVd::Set(values, 1, rtl::Variant(u"x"));
  values.reset();
  ExpectSame(copy->Get(0), whole);
  ExpectSame(copy->Get(1), rtl::Variant(kWide));
}

// Ten fields as the grid benchmarks fill them take one block: a head of one word, two state bits
// a field, each fixed value at its own width, each 8-bit text its bytes after a length. The
// record beside it is one heap piece of 64 bytes, what it rarely carries kept on its side.
TEST(MemTableValuesTest, ARecordOfTenFieldsIsOneCompactBlock) {
  mt_test::TMemTableRig rig;
  rig.AddField(u"Id", db::ftInteger);
  rig.AddField(u"Code", db::ftString, 16);
  rig.AddField(u"City", db::ftString, 16);
  rig.AddField(u"Visit", db::ftDate);
  rig.AddField(u"Weight", db::ftFloat);
  rig.AddField(u"Paid", db::ftBoolean);
  rig.AddField(u"Patient", db::ftString, 48);
  rig.AddField(u"Doctor", db::ftString, 48);
  rig.AddField(u"Note", db::ftString, 48);
  rig.AddField(u"Amount", db::ftCurrency);
  const std::string texts[] = {"AB-1234", "Kazan", "Ivanova Anna Petrovna", "Dr Belov, surgeon, room 101",
                               "first visit, window 2"};
  TMemoryRecordVd* rec = rig.Append({1000000, texts[0], texts[1], rtl::Variant::FromDate(40000), 81.5, true, texts[2],
                                     texts[3], texts[4], rtl::Currency::FromRaw(1500000)});
  std::size_t textBytes = 0;
  for (const std::string& text : texts) textBytes += 1 + text.size();
  const std::size_t header = sizeof(std::uint64_t);
  const std::size_t fixed = 4 + 8 + 8 + 1 + 8;
  EXPECT_EQ(rec->Data().Values()->Bytes(), header + 3 + fixed + textBytes);
  EXPECT_LE(sizeof(TMemoryRecordVd), 48u);
  EXPECT_EQ(rec->GetDataValue(6, dvvValueVd), rtl::Variant(texts[2]));
  EXPECT_EQ(rec->GetDataValue(9, dvvValueVd), rtl::Variant(rtl::Currency::FromRaw(1500000)));
}

class MemTableValuesRecordTest : public mt_test::MemTableTest {};

// A record keeps what it stored when a field changes its type without a restructure; a
// value stored afterwards takes the field's new kind.
TEST_F(MemTableValuesRecordTest, StoredValuesOutliveAChangeOfFieldType) {
  AddField(u"Name", db::ftString);
  AddField(u"Qty", db::ftInteger);
  TMemoryRecordVd* rec = Append({"bolt", 12});
  Struct()->ChangeFieldType(u"Qty", TMTNumericDataFieldVd::StaticClass());
  static_cast<TMTNumericDataFieldVd*>(Struct()->FieldByName(u"Qty"))->SetNumericDataType(fdtFloatVd);
  ExpectSame(rec->GetDataValue(1, dvvValueVd), rtl::Variant(12));
  rec->SetDataValue(1, dvvValueVd, rtl::Variant(u"2.5"));
  ExpectSame(rec->GetDataValue(1, dvvValueVd), rtl::Variant(2.5));
  ExpectSame(rec->GetDataValue(0, dvvValueVd), rtl::Variant("bolt"));
  TMemoryRecordVd* later = Append({"nut", 3});
  ExpectSame(later->GetDataValue(1, dvvValueVd), rtl::Variant(3.0));
}

// A view reads the block in place: reading, editing, and posting or cancelling an edit that
// stored nothing leave the block, so a view taken before them still reads its text (a freed
// block shows under the address sanitizer). During an edit the current version reads the
// saved values and Cancel brings them back.
TEST_F(MemTableValuesRecordTest, ATextViewLivesWhileTheRecordIsUnchanged) {
  AddField(u"Name", db::ftWideString);
  AddField(u"Qty", db::ftInteger);
  TMemoryRecordVd* rec = Append({rtl::Variant(kWide), 12});
  const TMTTextViewVd name = rec->ReadDataValue(0, dvvValueVd).Text();
  ASSERT_EQ(name.Form(), TMTTextViewVd::tfWide);
  rec->Edit();
  EXPECT_EQ(name.ToString(), kWide);
  rec->Post();
  EXPECT_EQ(name.ToString(), kWide);
  rec->Edit();
  rec->Cancel();
  EXPECT_EQ(name.ToString(), kWide);

  rec->Edit();
  rec->SetDataValue(0, dvvValueVd, rtl::Variant(kLatin));
  rec->SetDataValue(1, dvvValueVd, rtl::Variant(13));
  EXPECT_EQ(rec->ReadDataValue(0, dvvCurValueVd).Text().ToString(), kWide);
  const TMTTextViewVd edited = rec->ReadDataValue(0, dvvValueVd).Text();
  EXPECT_EQ(edited.Form(), TMTTextViewVd::tfLatin);
  EXPECT_EQ(edited.ToString(), kLatin);
  rec->Cancel();
  EXPECT_EQ(rec->ReadDataValue(0, dvvValueVd).Text().ToString(), kWide);
  EXPECT_EQ(rec->ReadDataValue(1, dvvValueVd).AsInt64(), 12);
  EXPECT_THROW((void)rec->ReadDataValue(2, dvvValueVd), rtl::Exception);
}

}  // namespace
