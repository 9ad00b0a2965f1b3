#include "json/writers.h"

#include <sys/socket.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

#include "json/digit_chars.h"
#include "json/shortest_double.h"
#include "platform/rtl/utf.h"

namespace json {

namespace {

std::size_t NulLength(const rtl::Char* buf) {
  std::size_t n = 0;
  while (buf[n] != 0) ++n;
  return n;
}

std::size_t EncodeUtf8(const rtl::Char* buf, std::size_t n, char* out) {
  return rtl::Utf16ToUtf8(std::u16string_view(buf, n), out);
}

// Calls f(bytes, count) with the UTF-8 of the units: short pieces through a local buffer,
// long ones through the heap.
template <class F>
rtl::Integer WithUtf8(const rtl::Char* buf, rtl::Integer Size, F&& f) {
  constexpr rtl::Integer kLocalUnits = 1024 / 3;
  if (Size <= kLocalUnits) {
    char local[1024];
    return f(local, EncodeUtf8(buf, static_cast<std::size_t>(Size), local));
  }
  std::unique_ptr<char[]> heap(new char[static_cast<std::size_t>(Size) * 3]);
  return f(heap.get(), EncodeUtf8(buf, static_cast<std::size_t>(Size), heap.get()));
}

}  // namespace

rtl::Integer TJsonWriter::Append(const rtl::Char* buf) {
  return Append(buf, static_cast<rtl::Integer>(NulLength(buf)));
}

// ---- text buffer ---------------------------------------------------------------------

// The block lives in malloc's heap so that growing a large text can extend it in place
// (realloc remaps big blocks instead of copying them).
TJsonWriterString::TJsonWriterString() : FBuf(static_cast<rtl::Char*>(std::malloc(32 * sizeof(rtl::Char)))), FSize(32) {
  if (FBuf == nullptr) throw std::bad_alloc();
  FBuf[0] = 0;
}

TJsonWriterString::~TJsonWriterString() { std::free(FBuf); }

void TJsonWriterString::Grow(rtl::Integer Needed) {
  rtl::Integer size = FSize * 2;
  if (size < FBPos + Needed + 8) size = FBPos + Needed + 8;
  auto* buf = static_cast<rtl::Char*>(std::realloc(FBuf, static_cast<std::size_t>(size) * sizeof(rtl::Char)));
  if (buf == nullptr) throw std::bad_alloc();
  FBuf = buf;
  FSize = size;
}

rtl::Integer TJsonWriterString::Append(const rtl::Char* buf, rtl::Integer Size) {
  if (Size <= 0) return Size;
  if (Size >= FSize - FBPos) Grow(Size);
  std::memcpy(FBuf + FBPos, buf, static_cast<std::size_t>(Size) * sizeof(rtl::Char));
  FBPos += Size;
  FBuf[FBPos] = 0;
  return Size;
}

rtl::Integer TJsonWriterString::Append(rtl::Char c) {
  if (1 >= FSize - FBPos) Grow(1);
  FBuf[FBPos++] = c;
  FBuf[FBPos] = 0;
  return 1;
}

void TJsonWriterString::Reset() {
  FBPos = 0;
  FBuf[0] = 0;
}

void TJsonWriterString::TrimRight() {
  while (FBPos > 0 && (FBuf[FBPos - 1] == u' ' || FBuf[FBPos - 1] == u'\r' || FBuf[FBPos - 1] == u'\n')) --FBPos;
  FBuf[FBPos] = 0;
}

// ---- streams -------------------------------------------------------------------------

void TJsonWriterStream::Reset() { FStream->SetSize(0); }

rtl::Integer TJsonAnsiWriterStream::Append(const rtl::Char* buf, rtl::Integer Size) {
  if (Size <= 0) return Size;
  if (Size == 1 && buf[0] < 0x80) {
    const char b = static_cast<char>(buf[0]);
    FStream->WriteBuffer(&b, 1);
    return 1;
  }
  return WithUtf8(buf, Size, [this](const char* bytes, std::size_t n) {
    FStream->WriteBuffer(bytes, static_cast<rtl::Integer>(n));
    return static_cast<rtl::Integer>(n);
  });
}

rtl::Integer TJsonUnicodeWriterStream::Append(const rtl::Char* buf, rtl::Integer Size) {
  if (Size <= 0) return Size;
  const rtl::Integer bytes = Size * 2;
  if constexpr (std::endian::native == std::endian::little) {
    FStream->WriteBuffer(buf, bytes);
  } else {
    std::unique_ptr<unsigned char[]> le(new unsigned char[static_cast<std::size_t>(bytes)]);
    for (rtl::Integer i = 0; i < Size; ++i) {
      le[2 * i] = static_cast<unsigned char>(buf[i] & 0xFF);
      le[2 * i + 1] = static_cast<unsigned char>(buf[i] >> 8);
    }
    FStream->WriteBuffer(le.get(), bytes);
  }
  return bytes;
}

// ---- counting ------------------------------------------------------------------------

rtl::Integer TJsonWriterFake::Append(const rtl::Char*, rtl::Integer Size) {
  FSize += Size;
  return FSize;
}

rtl::Integer TJsonWriterFake::Append(const rtl::Char* buf) {
  FSize += static_cast<rtl::Integer>(NulLength(buf));
  return FSize;
}

// ---- socket --------------------------------------------------------------------------

rtl::Integer TJsonWriterSock::Append(const rtl::Char* buf, rtl::Integer Size) {
  if (FFailed) return -1;
  if (Size <= 0) return Size;
  return WithUtf8(buf, Size, [this](const char* bytes, std::size_t n) -> rtl::Integer {
    // A blocking send may take part of the piece; the rest follows until all is out.
    std::size_t sent = 0;
    while (sent < n) {
      const ssize_t r = ::send(FSocket, bytes + sent, n - sent, MSG_NOSIGNAL);
      if (r < 0) {
        if (errno == EINTR) continue;
        FFailed = true;
        return -1;
      }
      sent += static_cast<std::size_t>(r);
    }
    FSize += static_cast<rtl::Integer>(n);
    return static_cast<rtl::Integer>(n);
  });
}

void TJsonWriterSock::Reset() {
  FSize = 0;
  FFailed = false;
}

// ---- numbers -------------------------------------------------------------------------

namespace {

constexpr std::uint64_t kFloatPow10[18] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000,
                                           100000000000000000};

// The number of decimal digits of 0 < v < 10^17: log10 estimated from the bit length
// (1233 / 4096 is just below log10 2), then corrected by one comparison.
int FloatDigitCount(std::uint64_t v) {
  const int t = (static_cast<int>(std::bit_width(v)) * 1233) >> 12;
  return t + (v >= kFloatPow10[t] ? 1 : 0);
}

// "E", a "-" when the exponent is negative and its one to three digits, in a word whose
// lowest byte comes first; count answers how many of its bytes are the text.
std::uint64_t FloatExponentText(int exponent, int& count) {
  const unsigned negative = exponent < 0 ? 1 : 0;
  const auto e = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  const unsigned digits = 1 + (e >= 10 ? 1 : 0) + (e >= 100 ? 1 : 0);
  const std::uint64_t three = (e / 100 | (e / 10 % 10) << 8 | (e % 10) << 16) >> (8 * (3 - digits));
  count = static_cast<int>(1 + negative + digits);
  return 'E' | (negative * std::uint64_t{'-'}) << 8 | (three + 0x303030) << (8 + 8 * negative);
}

}  // namespace

// The shortest digits that read back as the same double, laid out in the general
// format's notation: fixed for decimal exponents -5 to 14, else d.dddE[-]x. At most one
// 15-digit decimal lies within half an ulp of a double, so every double that 15 digits
// already carried keeps its text; only the others gain their 16th and 17th digit.
//
// The digits are made as seventeen, zeros after the significant ones, in two words of
// eight behind the first: the zeros at the end tell the count, and a whole number's
// zeros before the point are there already. The notation is chosen without a branch, as
// a document's numbers follow no pattern a guess could learn; and the pieces are stored
// whole where they end up, never read back, since a wider read of bytes just written in
// several pieces would wait for those writes to land. What the pieces carry past the
// text's end lands in the room kFloatJsonChars leaves.
rtl::Integer FloatToJsonChars(double x, char* out) {
  char* o = out;
  if (!std::isfinite(x)) {
    std::memcpy(o, "null", 4);
    return 4;
  }
  if (x == 0) {
    // A negative zero keeps its sign: the readers take "-0" back as a negative double.
    if (std::signbit(x)) {
      std::memcpy(o, "-0", 2);
      return 2;
    }
    *o = '0';
    return 1;
  }
  *o = '-';
  o += std::signbit(x) ? 1 : 0;
  const TShortestDecimal decimal = ShortestDecimalDigits(std::fabs(x));
  const int count = FloatDigitCount(decimal.Digits);
  const std::uint64_t all = decimal.Digits * kFloatPow10[17 - count];
  const std::uint64_t first = all / kFloatPow10[16];
  const std::uint64_t rest = all - first * kFloatPow10[16];
  const std::uint64_t high = rest / kFloatPow10[8];
  std::uint64_t highWord = 0;
  std::uint64_t lowWord = 0;
  detail::DigitsSixteenWords(static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(rest - high * kFloatPow10[8]),
                             highWord, lowWord);
  // The last digit is a word's top byte: its zero bytes on top are the trailing zeros.
  const int n = 17 - (lowWord != 0 ? std::countl_zero(lowWord) : 64 + std::countl_zero(highWord)) / 8;
  const std::uint64_t highText = highWord + detail::kDigitZeros;
  const std::uint64_t lowText = lowWord + detail::kDigitZeros;
  const int exponent = decimal.Exponent + count - 1;
  // Three notations: "0." and zeros before the digits below 1, the point after the digit
  // its place names from 1 up, and the point after the first digit with the exponent
  // after the rest in the general one. A point at the end or further is no part of the
  // text. All three are laid out by the same stores at places chosen without a branch;
  // a store that one notation does not need rewrites what is there or lands past the end.
  const bool below = exponent < 0 && exponent >= -5;
  const bool general = !below && (exponent < 0 || exponent >= 15);
  const int point = below || general ? 0 : exponent;
  char* const digits = o + (below ? 1 - exponent : 0);
  std::memcpy(o, "0.000000", 8);
  digits[0] = static_cast<char>('0' + first);
  std::memcpy(digits + 1, &highText, 8);
  std::memcpy(digits + 9, &lowText, 8);
  o[below ? 1 : point + 1] = '.';
  const unsigned __int128 after = (static_cast<unsigned __int128>(lowText) << 64 | highText) >> (8 * point);
  const auto afterLow = static_cast<std::uint64_t>(after);
  const auto afterHigh = static_cast<std::uint64_t>(after >> 64);
  char* const afterPoint = digits + (below ? 1 : point + 2);
  std::memcpy(afterPoint, &afterLow, 8);
  std::memcpy(afterPoint + 8, &afterHigh, 8);
  int length = below ? static_cast<int>(digits - o) + n : point < n - 1 ? n + 1 : point + 1;
  int exponentLength = 0;
  const std::uint64_t exponentText = FloatExponentText(exponent, exponentLength);
  std::memcpy(o + length, &exponentText, 8);
  length += general ? exponentLength : 0;
  return static_cast<rtl::Integer>(o + length - out);
}

rtl::String FloatToJsonText(double x) {
  char text[kFloatJsonChars];
  const auto n = static_cast<std::size_t>(FloatToJsonChars(x, text));
  return rtl::String(text, text + n);
}

// Whole units, then up to four decimals without trailing zeros, as the platform's
// currency text with "." gives them; written here to spare the writer a string each.
rtl::Integer CurrToJsonChars(rtl::Currency c, char* out) {
  const rtl::Int64 raw = c.Raw();
  const std::uint64_t magnitude = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  char* o = out;
  *o = '-';
  o += raw < 0 ? 1 : 0;
  o = DigitChars(magnitude / 10000, o);
  const auto fraction = static_cast<std::uint32_t>(magnitude % 10000);
  if (fraction != 0) {
    // The four decimals are the word's upper half; its zero top bytes are the trailing
    // zeros that are left out.
    *o++ = '.';
    const auto four = static_cast<std::uint32_t>(detail::DigitsEightWord(fraction) >> 32);
    const std::uint32_t text = four + 0x30303030U;
    std::memcpy(o, &text, 4);
    o += 4 - std::countl_zero(four) / 8;
  }
  return static_cast<rtl::Integer>(o - out);
}

rtl::String CurrToJsonText(rtl::Currency c) {
  char text[kFloatJsonChars];
  const auto n = static_cast<std::size_t>(CurrToJsonChars(c, text));
  return rtl::String(text, text + n);
}

}  // namespace json
