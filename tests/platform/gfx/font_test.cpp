/*
 * Pins down how TFont behaves as a value that is streamed, shared and observed. The tests go from
 * the defaults of a new font, through its published properties, to the handles that equal
 * descriptions share. Others cover the conversion between size and height, change notification,
 * the replacement of classic face names and the em height of the stock fonts.
 */
#include "platform/gfx/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/rtl/object.h"
#include "platform/rtl/published.h"

namespace gfx {
namespace {

TEST(Font, NewFontIsTheFrameworkDefault) {
  auto font = rtl::MakeOwned<TFont>();
  EXPECT_EQ(font->Name(), u"Tahoma");
  // Eight points at 96 pixels per inch are 8 * 96 / 72 = 10.67, rounded to 11; the minus sign
  // marks an em height, not a cell height.
  EXPECT_EQ(font->Height(), -11);
  EXPECT_EQ(font->Size(), 8);
  EXPECT_EQ(font->Color(), clWindowText);
  EXPECT_EQ(font->Handle(), DefaultFontHandle());
}

TEST(Font, StreamsItsHeightNotItsSizeAndLeavesDefaultsOut) {
  auto font = rtl::MakeOwned<TFont>();
  std::vector<rtl::String> written;
  // Applies the two tests that decide whether a property is written: it must be stored, and its
  // value must differ from the declared default. Height and Name pass even on a new font.
  for (const rtl::TPropInfo* prop : rtl::GetPropList(font.get()))
    if (prop->IsStored(font.get()) && !prop->IsDefaultValue(font.get())) written.push_back(prop->Name);
  EXPECT_EQ(written, (std::vector<rtl::String>{u"Height", u"Name"}));

  font->SetStyle({fsBold, fsUnderline});
  font->SetColor(clRed);
  const rtl::TPropInfo* style = rtl::GetPropInfo(font.get(), u"Style");
  // A set's ordinal has one bit per member: fsBold is bit 0 and fsUnderline bit 2, which gives 5.
  EXPECT_EQ(style->GetOrd(font.get()), 0b101);
  EXPECT_FALSE(style->IsDefaultValue(font.get()));
  EXPECT_FALSE(rtl::GetPropInfo(font.get(), u"Color")->IsDefaultValue(font.get()));
  rtl::GetPropInfo(font.get(), u"Pitch")->SetOrd(font.get(), fpFixed);
  EXPECT_EQ(font->Pitch(), fpFixed);
  // Size follows from Height, so writing both would store the same fact twice.
  EXPECT_FALSE(rtl::GetPropInfo(font.get(), u"Size")->IsStored(font.get()));
}

TEST(Font, EqualDescriptionsShareOneHandleWhateverTheColour) {
  auto a = rtl::MakeOwned<TFont>();
  auto b = rtl::MakeOwned<TFont>();
  b->SetColor(clRed);
  // Handles are compared by identity: an equal description must yield the very same handle, and
  // colour is no part of it.
  EXPECT_EQ(a->Handle(), b->Handle());
  b->SetStyle({fsBold});
  EXPECT_NE(a->Handle(), b->Handle());
  a->SetStyle({fsBold});
  EXPECT_EQ(a->Handle(), b->Handle());
  b->SetName(u"Arial");
  EXPECT_NE(a->Handle(), b->Handle());
}

TEST(Font, SizeAndHeightConvertAtNinetySixPixelsPerInch) {
  struct Case {
    rtl::Integer Size, Height;
  };
  // Runs both ways, so rounding must agree: 7 gives 9.33 and so -9, and 9 * 72 / 96 = 6.75 leads
  // back to 7.
  for (Case c : {Case{8, -11}, Case{9, -12}, Case{10, -13}, Case{12, -16}, Case{7, -9}}) {
    auto font = rtl::MakeOwned<TFont>();
    font->SetSize(c.Size);
    EXPECT_EQ(font->Height(), c.Height) << c.Size;
    font->SetHeight(c.Height);
    EXPECT_EQ(font->Size(), c.Size) << c.Height;
  }
}

TEST(Font, OnChangeFiresOnRealChangesAndCanBeDetachedForACopy) {
  auto font = rtl::MakeOwned<TFont>();
  int changes = 0;
  font->SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++changes; }));
  // These are the values a new font already has, so setting them must stay silent.
  font->SetName(u"Tahoma");
  font->SetHeight(-11);
  EXPECT_EQ(changes, 0);
  font->SetSize(10);
  font->SetColor(clBlue);
  EXPECT_EQ(changes, 2);

  auto source = rtl::MakeOwned<TFont>();
  source->SetName(u"Courier New");
  source->SetCharset(RUSSIAN_CHARSET);
  // The handler is taken off during Assign and put back, so the count stays at 2 although name,
  // charset, size and colour may be replaced.
  const rtl::TNotifyEvent saved = font->OnChange();
  font->SetOnChange(nullptr);
  font->Assign(source.get());
  font->SetOnChange(saved);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(font->Handle(), source->Handle());
  EXPECT_EQ(font->Color(), source->Color());
  EXPECT_EQ(font->OnChange(), saved);
}

TEST(Font, ClassicFacesMapToInstalledFamilies) {
  EXPECT_EQ(SubstituteFontFamily(u"Tahoma"), u"DejaVu Sans");
  // Lower case on purpose: the lookup ignores case.
  EXPECT_EQ(SubstituteFontFamily(u"segoe ui"), u"DejaVu Sans");
  EXPECT_EQ(SubstituteFontFamily(u"MS Sans Serif"), u"DejaVu Sans");
  EXPECT_EQ(SubstituteFontFamily(u"Arial"), u"DejaVu Sans");
  EXPECT_EQ(SubstituteFontFamily(u"Courier New"), u"DejaVu Sans Mono");
  // A family without a replacement comes back unchanged.
  EXPECT_EQ(SubstituteFontFamily(u"DejaVu Serif"), u"DejaVu Serif");
  const std::vector<rtl::String> families = FontFamilies();
  EXPECT_NE(std::find(families.begin(), families.end(), u"DejaVu Sans"), families.end());
}

TEST(Font, ScreenFontIsASixteenPixelCell) {
  EXPECT_EQ(ScreenFontHandle()->Height, 16);
  // A positive height is the full cell, so the em is smaller (13 of 16); the default font's -11 is
  // the em itself.
  EXPECT_EQ(FontEmHeight(*ScreenFontHandle()), 13);
  EXPECT_EQ(FontEmHeight(*DefaultFontHandle()), 11);
}

}  // namespace
}  // namespace gfx
