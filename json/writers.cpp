#include "json/writers.h"

#include <sys/socket.h>

#include <array>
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

// The number of decimal digits of v > 0: log10 estimated from the bit length (1233 /
// 4096 is just below log10 2), then corrected by one comparison.
int FloatDigitCount(std::uint64_t v) {
  static constexpr auto kPowers = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
      p = power;
      power *= 10;  // wraps once, after the last
    }
    return powers;
  }();
  const int t = (static_cast<int>(std::bit_width(v)) * 1233) >> 12;
  return t + (v >= kPowers[static_cast<std::size_t>(t)] ? 1 : 0);
}

}  // namespace

// The shortest digits that read back as the same double, laid out in the general
// format's notation: fixed for decimal exponents -5 to 14, else d.dddE[-]x. At most one
// 15-digit decimal lies within half an ulp of a double, so every double that 15 digits
// already carried keeps its text; only the others gain their 16th and 17th digit. The
// digits are written once, where they end up, and only single bytes of them move: a
// wider read of bytes just written in several pieces would wait for those writes to
// land. What the pieces carry past the text's end lands in the room kFloatJsonChars
// leaves.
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
  // The sign is written always and kept when it belongs: signs of a document's numbers
  // follow no pattern a branch could learn.
  *o = '-';
  o += std::signbit(x) ? 1 : 0;
  const double magnitude = std::fabs(x);
  const TShortestDecimal decimal = ShortestDecimal(magnitude);
  const int n = FloatDigitCount(decimal.Digits);
  const int exponent = decimal.Exponent + n - 1;
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      std::memcpy(o, "0.0000", 6);
      o = DigitChars(decimal.Digits, o + 1 - exponent);
    } else if (n > exponent + 1) {
      // The digits one place on; the whole part then moves back over the point's place.
      DigitChars(decimal.Digits, o + 1);
      for (int i = 0; i <= exponent; ++i) o[i] = o[i + 1];
      o[exponent + 1] = '.';
      o += n + 1;
    } else {
      std::memset(DigitChars(decimal.Digits, o), '0', 16);
      o += exponent + 1;
    }
    return static_cast<rtl::Integer>(o - out);
  }
  DigitChars(decimal.Digits, o + 1);
  o[0] = o[1];
  o[1] = '.';
  o += n > 1 ? n + 1 : 1;
  *o++ = 'E';
  if (exponent < 0) *o++ = '-';
  o = DigitChars(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), o);
  return static_cast<rtl::Integer>(o - out);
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
