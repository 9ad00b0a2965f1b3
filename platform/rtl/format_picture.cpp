// FormatFloat: numbers laid out by a picture such as "#,##0.00;(#,##0.00);'nil'".

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/rtl/decimal_text.h"
#include "platform/rtl/numbers.h"

namespace rtl::detail {

namespace {

bool IsQuote(Char c) { return c == u'\'' || c == u'"'; }

bool IsExponentAt(const String& S, size_t i) {
  return (S[i] == u'E' || S[i] == u'e') && i + 1 < S.size() && (S[i + 1] == u'+' || S[i + 1] == u'-');
}

// Index just past the literal that opens at i (or the end of a quote left open).
size_t SkipQuoted(const String& S, size_t i) {
  const size_t close = S.find(S[i], i + 1);
  return close == String::npos ? S.size() : close + 1;
}

// Up to three sections: positive; negative; zero. Separators inside quotes do not split.
std::vector<String> SplitSections(const String& Format) {
  std::vector<String> sections(1);
  for (size_t i = 0; i < Format.size();) {
    if (IsQuote(Format[i])) {
      const size_t end = SkipQuoted(Format, i);
      sections.back().append(Format, i, end - i);
      i = end;
    } else if (Format[i] == u';') {
      if (sections.size() == 3) break;
      sections.emplace_back();
      ++i;
    } else {
      sections.back() += Format[i++];
    }
  }
  return sections;
}

// What one section asks for, read before any digit is placed.
struct TPicture {
  Integer IntPlaces = 0;      // "0" and "#" before the decimal point
  Integer FirstIntZero = -1;  // index among them of the first "0"
  Integer FracPlaces = 0;     // "0" and "#" after it
  Integer LastFracZero = -1;  // index among them of the last "0"
  bool Thousands = false;
  bool Scientific = false;
};

TPicture ScanPicture(const String& Section) {
  TPicture pic;
  bool afterPoint = false;
  for (size_t i = 0; i < Section.size();) {
    const Char c = Section[i];
    if (IsQuote(c)) {
      i = SkipQuoted(Section, i);
      continue;
    }
    if (IsExponentAt(Section, i)) {
      pic.Scientific = true;
      break;
    }
    if (c == u'0' || c == u'#') {
      if (afterPoint) {
        if (c == u'0') pic.LastFracZero = pic.FracPlaces;
        ++pic.FracPlaces;
      } else {
        if (c == u'0' && pic.FirstIntZero < 0) pic.FirstIntZero = pic.IntPlaces;
        ++pic.IntPlaces;
      }
    } else if (c == u'.') {
      afterPoint = true;
    } else if (c == u',' && !afterPoint) {
      pic.Thousands = true;
    }
    ++i;
  }
  return pic;
}

struct TPlacedDigits {
  std::string Int;   // integer digits, at least as many as the picture's "0"s ask
  std::string Frac;  // decimals, trailing zeros dropped down to the picture's last "0"
  Integer Exponent = 0;
  bool Zero = false;  // the value as shown is zero
};

TPlacedDigits PlaceDigits(const TPicture& Pic, TDecimal D, Integer Precision) {
  TPlacedDigits placed;
  auto digit = [&D](Integer i) {
    return i < 0 || i >= static_cast<Integer>(D.Digits.size()) ? '0' : D.Digits[static_cast<size_t>(i)];
  };
  Integer fracStart = 0;
  if (Pic.Scientific) {
    RoundDecimal(D, std::min(std::max(1, Pic.IntPlaces + Pic.FracPlaces), Precision));
    for (Integer i = 0; i < Pic.IntPlaces; ++i) placed.Int += digit(i);
    fracStart = Pic.IntPlaces;
    placed.Exponent = D.IsZero() ? 0 : D.Exponent - Pic.IntPlaces;
  } else {
    RoundDecimal(D, std::min(Precision, D.Exponent + Pic.FracPlaces));
    if (!D.IsZero())
      for (Integer i = 0; i < D.Exponent; ++i) placed.Int += digit(i);
    fracStart = D.IsZero() ? 0 : D.Exponent;
  }
  placed.Zero = D.IsZero();
  size_t minInt = Pic.FirstIntZero < 0 ? 0 : static_cast<size_t>(Pic.IntPlaces - Pic.FirstIntZero);
  // A mantissa always shows a digit, also for zero.
  if (Pic.Scientific && Pic.IntPlaces > 0) minInt = std::max<size_t>(minInt, 1);
  const size_t lead = placed.Int.find_first_not_of('0');
  placed.Int.erase(0, std::min(lead == std::string::npos ? placed.Int.size() : lead,
                               placed.Int.size() > minInt ? placed.Int.size() - minInt : 0));
  if (placed.Int.size() < minInt) placed.Int.insert(0, minInt - placed.Int.size(), '0');
  for (Integer i = 0; i < Pic.FracPlaces; ++i) placed.Frac += digit(fracStart + i);
  const size_t minFrac = static_cast<size_t>(Pic.LastFracZero + 1);
  while (placed.Frac.size() > minFrac && placed.Frac.back() == '0') placed.Frac.pop_back();
  return placed;
}

// A picture's sections and what each asks for. A column formats every value it shows
// through the same picture, so each thread keeps the last few it read instead of reading
// the picture again for every value.
struct TReadPicture {
  String Format;
  std::vector<String> Sections;
  std::vector<TPicture> Pictures;
};

const TReadPicture& ReadPicture(const String& Format) {
  static constexpr size_t kKept = 4;
  thread_local TReadPicture kept[kKept];
  thread_local size_t next = 0;
  thread_local size_t filled = 0;
  for (size_t i = 0; i < filled; ++i)
    if (kept[i].Format == Format) return kept[i];
  TReadPicture& read = kept[next];
  next = (next + 1) % kKept;
  filled = std::max(filled, next == 0 ? kKept : next);
  read.Format = Format;
  read.Sections = SplitSections(Format);
  read.Pictures.clear();
  for (const String& section : read.Sections) read.Pictures.push_back(ScanPicture(section));
  return read;
}

// Walks the section, copying its literals and putting the digits at the placeholders. The
// first integer placeholder takes every digit the picture has no room for. Pic is what the
// section asks for.
String ApplySection(const String& Section, const TPicture& pic, const TDecimal& D, bool Signed, Integer Precision,
                    const TFormatSettings& Settings, bool& Zero) {
  const TPlacedDigits placed = PlaceDigits(pic, D, Precision);
  Zero = placed.Zero;
  const Integer count = static_cast<Integer>(placed.Int.size());
  const bool group = pic.Thousands && !pic.Scientific && Settings.ThousandSeparator != 0;
  String out;
  out.reserve(Section.size() + placed.Int.size() * 2 + 2);
  if (Signed && !placed.Zero) out += u'-';
  auto emitInt = [&](Integer from, Integer to) {
    for (Integer i = std::max(from, 0); i < to; ++i) {
      out += static_cast<Char>(placed.Int[static_cast<size_t>(i)]);
      const Integer left = count - 1 - i;
      if (group && left > 0 && left % 3 == 0) out += Settings.ThousandSeparator;
    }
  };
  Integer intIndex = 0;
  size_t fracIndex = 0;
  bool afterPoint = false;
  bool afterExponent = false;
  for (size_t i = 0; i < Section.size();) {
    const Char c = Section[i];
    if (IsQuote(c)) {
      const size_t close = Section.find(c, i + 1);
      const size_t stop = close == String::npos ? Section.size() : close;
      out.append(Section, i + 1, stop - (i + 1));
      i = close == String::npos ? stop : close + 1;
      continue;
    }
    if (afterExponent) {
      out += c;
    } else if (IsExponentAt(Section, i)) {
      out += c;
      const bool alwaysSign = Section[i + 1] == u'+';
      if (placed.Exponent < 0)
        out += u'-';
      else if (alwaysSign)
        out += u'+';
      i += 2;
      size_t zeros = 0;
      while (i < Section.size() && Section[i] == u'0') ++zeros, ++i;
      const std::string exponent = std::to_string(std::abs(placed.Exponent));
      for (size_t k = exponent.size(); k < std::min<size_t>(zeros, 4); ++k) out += u'0';
      for (char e : exponent) out += static_cast<Char>(e);
      afterExponent = true;
      continue;
    } else if (c == u'0' || c == u'#') {
      if (afterPoint) {
        if (fracIndex < placed.Frac.size()) out += static_cast<Char>(placed.Frac[fracIndex]);
        ++fracIndex;
      } else {
        const Integer first = count - pic.IntPlaces + intIndex;
        emitInt(intIndex == 0 ? 0 : first, first + 1);
        ++intIndex;
      }
    } else if (c == u'.') {
      if (!afterPoint) {
        afterPoint = true;
        if (pic.IntPlaces == 0) emitInt(0, count);
        if (!placed.Frac.empty()) out += Settings.DecimalSeparator;
      }
    } else if (c != u',') {
      out += c;
    }
    ++i;
  }
  return out;
}

// The short digits of Value (those that read back as the same double) where the section
// that shows it keeps them all: the exact digits then round to these very digits, and
// finding them costs a fraction of reading the exact ones. False elsewhere, Zero too.
bool ShortPictureDecimal(const String& Format, Extended Value, TDecimal& D) {
  if (!ShortDecimalFor(Value, ffGeneral, 15, 0, D)) return false;
  const TReadPicture& read = ReadPicture(Format);
  const size_t index = D.Negative && read.Sections.size() > 1 && !read.Sections[1].empty() ? 1 : 0;
  if (read.Sections[index].empty()) return false;
  const TPicture& pic = read.Pictures[index];
  const Integer keep = pic.Scientific ? std::min<Integer>(std::max<Integer>(1, pic.IntPlaces + pic.FracPlaces), 15)
                                      : std::min<Integer>(15, D.Exponent + pic.FracPlaces);
  return static_cast<Integer>(D.Digits.size()) <= keep;
}

}  // namespace

String FormatDecimalPicture(const String& Format, const TDecimal& D, Integer Precision,
                            const TFormatSettings& Settings) {
  const TReadPicture& read = ReadPicture(Format);
  const std::vector<String>& sections = read.Sections;
  auto has = [&sections](size_t i) { return i < sections.size() && !sections[i].empty(); };
  size_t index = 0;
  bool signedValue = false;
  if (D.IsZero())
    index = has(2) ? 2 : 0;
  else if (D.Negative && has(1))
    index = 1;
  else
    signedValue = D.Negative;
  if (!has(index)) return FormatDecimal(D, ffGeneral, Precision, 0, Precision, Settings);
  bool zero = false;
  String out = ApplySection(sections[index], read.Pictures[index], D, signedValue, Precision, Settings, zero);
  // A value that only shows as zero takes the zero section, or the positive one unsigned.
  if (zero && !D.IsZero() && index != 2 && (has(2) || index == 1)) {
    const size_t other = has(2) ? 2 : 0;
    out = ApplySection(sections[other], read.Pictures[other], TDecimal{}, false, Precision, Settings, zero);
  }
  return out;
}

}  // namespace rtl::detail

namespace rtl {

TFloatPicture::TFloatPicture(const String& Format) {
  // One section of placeholders, separators and points: what the section asks for is then
  // all there is to it, and its text is the value's digits and separators alone.
  FSimple = !Format.empty() && Format.find_first_not_of(u"#0,.") == String::npos;
  if (!FSimple) return;
  const detail::TPicture pic = detail::ScanPicture(Format);
  // A picture without integer places puts the integer digits at its point.
  FSimple = pic.IntPlaces > 0;
  FMinInt = pic.FirstIntZero < 0 ? 0 : pic.IntPlaces - pic.FirstIntZero;
  FFracPlaces = pic.FracPlaces;
  FMinFrac = pic.LastFracZero + 1;
  FThousands = pic.Thousands;
}

Integer TFloatPicture::Write(Extended Value, const TFormatSettings& Settings, Char* Out, std::size_t Room) const {
  if (!FSimple || !std::isfinite(Value)) return -1;
  // The digits FormatFloat starts from: the short ones where the picture keeps them all.
  detail::TDecimal d;
  if (!detail::ShortDecimalFor(Value, ffGeneral, 15, 0, d) ||
      static_cast<Integer>(d.Digits.size()) > std::min<Integer>(15, d.Exponent + FFracPlaces))
    d = detail::ExtendedToDecimal(Value);
  return WriteDecimal(d, 15, Settings, Out, Room);
}

Integer TFloatPicture::WriteAmount(Int64 Raw, const TFormatSettings& Settings, Char* Out, std::size_t Room) const {
  if (!FSimple) return -1;
  return WriteDecimal(detail::CurrencyToDecimal(Raw), detail::CurrencyPrecision, Settings, Out, Room);
}

Integer TFloatPicture::WriteDecimal(detail::TDecimal D, Integer Precision, const TFormatSettings& Settings, Char* Out,
                                    std::size_t Room) const {
  detail::RoundDecimal(D, std::min(Precision, D.Exponent + FFracPlaces));
  const bool zero = D.IsZero();
  const Integer length = static_cast<Integer>(D.Digits.size());
  auto digit = [&D, length](Integer i) {
    return i < 0 || i >= length ? u'0' : static_cast<Char>(D.Digits[static_cast<std::size_t>(i)]);
  };
  // The value's integer digits, zeros in front where the picture asks for more.
  const Integer valueDigits = zero ? 0 : std::max<Integer>(D.Exponent, 0);
  const Integer intCount = std::max(valueDigits, FMinInt);
  const Integer pad = intCount - valueDigits;
  // The decimals, trailing zeros dropped down to the picture's last "0".
  const Integer fracStart = zero ? 0 : D.Exponent;
  Integer fracCount = FFracPlaces;
  while (fracCount > FMinFrac && digit(fracStart + fracCount - 1) == u'0') --fracCount;
  const Char separator = FThousands ? Settings.ThousandSeparator : Char{0};
  if (static_cast<std::size_t>(2 + intCount + intCount / 3 + fracCount) > Room) return -1;
  Char* out = Out;
  if (D.Negative && !zero) *out++ = u'-';
  for (Integer i = 0; i < intCount; ++i) {
    *out++ = i < pad ? u'0' : digit(i - pad);
    const Integer left = intCount - 1 - i;
    if (separator != 0 && left > 0 && left % 3 == 0) *out++ = separator;
  }
  if (fracCount > 0) {
    *out++ = Settings.DecimalSeparator;
    for (Integer i = 0; i < fracCount; ++i) *out++ = digit(fracStart + i);
  }
  return static_cast<Integer>(out - Out);
}

String FormatFloat(const String& Format, Extended Value) { return FormatFloat(Format, Value, FormatSettings()); }

String FormatFloat(const String& Format, Extended Value, const TFormatSettings& Settings) {
  if (!std::isfinite(Value)) return detail::NonFiniteText(Value);
  // 15 significant digits, as FloatToStr shows, so binary noise never reaches the picture.
  detail::TDecimal decimal;
  if (!detail::ShortPictureDecimal(Format, Value, decimal)) decimal = detail::ExtendedToDecimal(Value);
  return detail::FormatDecimalPicture(Format, decimal, 15, Settings);
}

}  // namespace rtl
