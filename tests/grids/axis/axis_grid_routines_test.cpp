/*
 * Pins down the axis grids' free helper functions without creating a grid, by comparing their
 * answers with exact values. The field tests read an in-memory data set that the fixture's
 * constructor fills, so each test moves to the record it wants before it reads. The text tests
 * measure on a bitmap's canvas under a fixed-width text engine, which lets pixel limits be worked
 * out from a character count. The colour, font and lookup tests build what they need on the spot.
 */
#include "grids/axis/axis_grid_routines.h"

#include <gtest/gtest.h>

#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/text_engine.h"

using rtl::String;
using rtl::Variant;
using namespace vd;

namespace {

// Without the flag the expected values fit 135 + average * 102 / 255 for each channel: black with
// black gives 135, white with white 237, and 255 with 0 gives 135 + 51 = 186. White therefore gets
// darker while black gets lighter. Passing true raises the black result to 138.
TEST(BlendLightColors, MovesEachChannelTowardsLightAndAwayFromGrey) {
  EXPECT_EQ(BlendLightColorsVd(gfx::clBlack, gfx::clBlack, false), gfx::RGB(135, 135, 135));
  EXPECT_EQ(BlendLightColorsVd(gfx::clBlack, gfx::clBlack, true), gfx::RGB(138, 138, 138));
  EXPECT_EQ(BlendLightColorsVd(gfx::clWhite, gfx::clWhite, false), gfx::RGB(237, 237, 237));
  // Channels are blended apart: red and blue from opposite ends meet in the middle.
  EXPECT_EQ(BlendLightColorsVd(gfx::RGB(255, 0, 0), gfx::RGB(0, 0, 255), false), gfx::RGB(186, 135, 186));
}

TEST(FontData, RestoringUnchangedDataTouchesNothingAndChangedDataComesBack) {
  rtl::Owned<gfx::TFont> font{rtl::Create<gfx::TFont>()};
  int changes = 0;
  font->SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++changes; }));
  TFontDataVd data;
  SaveFontDataVd(font.get(), data);
  RestoreFontDataVd(data, font.get());
  EXPECT_EQ(changes, 0);

  font->SetName(u"Other");
  font->SetColor(gfx::clRed);
  font->SetHeight(-30);
  // The setters above change the font too, so the counter is zeroed to count the restore alone:
  // one notification each for name, colour and height.
  changes = 0;
  RestoreFontDataVd(data, font.get());
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(font->Name(), data.Name);
  EXPECT_EQ(font->Color(), data.Color);
  EXPECT_EQ(font->Height(), data.Height);
}

// One column per numeric field class, one record per value at and beyond the Integer range.
class FieldValueAsInteger : public ::testing::Test {
 protected:
  FieldValueAsInteger() {
    struct {
      const char16_t* Name;
      db::TFieldType Type;
    } const columns[] = {{u"L", db::ftLargeint}, {u"F", db::ftFloat},  {u"C", db::ftCurrency}, {u"B", db::ftBCD},
                         {u"M", db::ftFMTBcd},   {u"S", db::ftSingle}, {u"I", db::ftInteger},  {u"T", db::ftString}};
    for (const auto& c : columns) DataSet->FieldDefs()->Add(c.Name, c.Type, c.Type == db::ftString ? 10 : 0);
    // Each value goes into six columns at once, so one record tries one value on six field
    // classes. kMax + 1 is 2147483648, the first value past the range, and all three values are
    // exact in a double.
    for (rtl::Int64 v : {kMin, kMax, kMax + 1}) {
      const Variant value(v);
      DataSet->AddRecordData({value, Variant(static_cast<double>(v)), Variant(static_cast<double>(v)),
                              Variant(static_cast<double>(v)), Variant(static_cast<double>(v)),
                              Variant(static_cast<double>(v)), Variant(7), Variant(String(u"12"))});
    }
    // The fourth record mixes nulls in L, B and M with 3.0E10 in F, far above 2147483647.
    DataSet->AddRecordData({Variant(), Variant(3.0E10), Variant(), Variant(), Variant(), Variant(2.5), Variant()});
    DataSet->Open();
  }
  // The default -99 is a valid Integer that no record holds, so getting it back can't be mistaken
  // for a field's value.
  int Read(const char16_t* Name) { return FieldValueAsIntegerVd(DataSet->FieldByName(Name), -99); }

  static constexpr rtl::Int64 kMin = -2147483648LL;
  static constexpr rtl::Int64 kMax = 2147483647LL;
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
};

TEST_F(FieldValueAsInteger, WholeNumbersWithinTheIntegerRangeAreTheirValueAndOthersTheDefault) {
  for (const char16_t* name : {u"L", u"F", u"C", u"B", u"M", u"S"}) {
    SCOPED_TRACE(rtl::StringToUtf8(name));
    DataSet->First();
    EXPECT_EQ(Read(name), static_cast<int>(kMin));
    DataSet->Next();
    EXPECT_EQ(Read(name), static_cast<int>(kMax));
    DataSet->Next();
    EXPECT_EQ(Read(name), -99);
  }
  DataSet->First();
  EXPECT_EQ(Read(u"I"), 7);
  // The text "12" could be parsed as a number, yet the default comes back: the field's class
  // decides, not its content.
  EXPECT_EQ(Read(u"T"), -99);
}

TEST_F(FieldValueAsInteger, AFloatBeyondTheRangeAndANullDecimalGiveTheDefault) {
  DataSet->Last();
  EXPECT_EQ(Read(u"F"), -99);
  // B, M and L are null here, and a null has to give the default rather than 0.
  EXPECT_EQ(Read(u"B"), -99);
  EXPECT_EQ(Read(u"M"), -99);
  EXPECT_EQ(Read(u"L"), -99);
}

class CellTextOverflows : public ::testing::Test {
 protected:
  CellTextOverflows() { Bitmap->SetSize(200, 100); }
  bool Overflows(const gfx::TRect& R, const String& Text, bool EndEllipsis = false, bool Aligned = false) {
    return CellTextOverflowsVd(0, Bitmap->Canvas(), kIndent, EndEllipsis, Aligned, Height, Width, true, false, R, Text,
                               kInterlinear);
  }
  static constexpr int kIndent = 2;
  static constexpr int kInterlinear = 4;
  // Members are built in declaration order, so the engine is in place before the bitmap exists and
  // is released after it.
  gfx::TTextEngineSaver FEngine{gfx::FixedTextEngine()};
  rtl::Owned<gfx::TBitmap> Bitmap{rtl::Create<gfx::TBitmap>()};
  rtl::Integer Height = 0, Width = 0;
};

TEST_F(CellTextOverflows, ATextOverflowsExactlyWhenItIsWiderThanTheCellLeavesOrTallerThanTheLine) {
  const int textWidth = 6 * gfx::FixedCharWidth;  // "abcdef"
  ASSERT_EQ(Bitmap->Canvas()->TextWidth(u"abcdef"), textWidth);
  const int lineHeight = Bitmap->Canvas()->TextHeight(u"abcdef");
  // The smallest height that fits: with an interlinear of 4, a cell three pixels taller than the
  // line still holds it, and one pixel less overflows.
  const int fitHeight = lineHeight + kInterlinear - 1;
  // The indent of 2 and four more pixels come off the cell, so the text needs a cell six pixels
  // wider than itself.
  const int fitWidth = textWidth + kIndent + 4;
  struct {
    int Width, Height;
    bool EndEllipsis, Aligned, Expected;
  } const cases[] = {
      {fitWidth, fitHeight, false, false, false},
      {fitWidth - 1, fitHeight, false, false, true},
      {fitWidth, fitHeight - 1, false, false, true},
      // An end ellipsis of a right or centred text takes three pixels more.
      {fitWidth + 3, fitHeight, true, true, false},
      {fitWidth + 2, fitHeight, true, true, true},
      {fitWidth, fitHeight, true, false, false},
      {200, fitHeight, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Width << "x" << c.Height << " ellipsis " << c.EndEllipsis);
    // The rectangle starts at 10, 10, so a check that used Right and Bottom in place of the cell's
    // width and height would be ten pixels out and fail.
    EXPECT_EQ(Overflows({10, 10, 10 + c.Width, 10 + c.Height}, u"abcdef", c.EndEllipsis, c.Aligned), c.Expected);
    // The measured height is handed back for overflowing cells as well as for fitting ones.
    EXPECT_EQ(Height, lineHeight);
  }
  EXPECT_EQ(Width, textWidth);
}

TEST(LookupFieldReadOnly, ALookupFieldIsReadOnlyWhenAllItsKeysAre) {
  rtl::Owned<db::TMemoryDataSet> data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  auto* k1 = rtl::Create<db::TIntegerField>(data.get());
  k1->SetFieldName(u"K1");
  k1->SetDataSet(data.get());
  auto* k2 = rtl::Create<db::TIntegerField>(data.get());
  k2->SetFieldName(u"K2");
  k2->SetDataSet(data.get());
  auto* look = rtl::Create<db::TStringField>(data.get());
  look->SetFieldName(u"Look");
  look->SetFieldKind(db::fkLookup);
  look->SetKeyFields(u"K1;K2");
  look->SetDataSet(data.get());
  EXPECT_FALSE(LookupFieldReadOnlyVd(look));
  // K2 can still be written, and one writable key is enough to keep the lookup field editable.
  k1->SetReadOnly(true);
  EXPECT_FALSE(LookupFieldReadOnlyVd(look));
  k2->SetReadOnly(true);
  EXPECT_TRUE(LookupFieldReadOnlyVd(look));
  // Key names that name no field leave nothing writable.
  look->SetKeyFields(u"Gone");
  EXPECT_TRUE(LookupFieldReadOnlyVd(look));
  EXPECT_TRUE(LookupFieldReadOnlyVd(k1));
}

}  // namespace
