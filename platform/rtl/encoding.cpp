/*
 * Converts UTF-16 text to bytes and back for UTF-8, both byte orders of UTF-16 and ASCII, and
 * picks an encoding from the signature at the head of a buffer. The TBytes overloads of GetString
 * end in the virtual pointer-and-count overload, which each encoding supplies. The shared
 * encodings are created on first use, and their addresses serve as their identity. Detection
 * returns only the signature's length; the buffer is left as it is, so the caller skips those
 * bytes before decoding.
 */
#include "platform/rtl/encoding.h"

#include <algorithm>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace rtl {

namespace {

// An empty prefix counts as no match. The size test must precede std::equal, which reads
// prefix.size() bytes from buffer.
bool StartsWith(const TBytes& buffer, const TBytes& prefix) {
  return !prefix.empty() && buffer.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), buffer.begin());
}

}  // namespace

String TEncoding::GetString(const TBytes& Bytes) const {
  return GetString(Bytes.data(), static_cast<Integer>(Bytes.size()));
}

String TEncoding::GetString(const TBytes& Bytes, Integer Index, Integer Count) const {
  // The sign tests come first because a negative value cast to size_t becomes huge. With 4 bytes,
  // Index 4 and Count 0 pass and give empty text.
  if (Index < 0 || Count < 0 || static_cast<std::size_t>(Index) + static_cast<std::size_t>(Count) > Bytes.size())
    throw EArgumentOutOfRangeException(u"Specified argument was out of the range of valid values.");
  return GetString(Bytes.data() + Index, Count);
}

// The standard encodings live for the whole process and are never destroyed, so no
// work runs for them at exit.
TEncoding* TEncoding::UTF8() {
  static TEncoding* const encoding = new TUTF8Encoding(true);
  return encoding;
}

TEncoding* TEncoding::Unicode() {
  static TEncoding* const encoding = new TUnicodeEncoding();
  return encoding;
}

TEncoding* TEncoding::BigEndianUnicode() {
  static TEncoding* const encoding = new TBigEndianUnicodeEncoding();
  return encoding;
}

TEncoding* TEncoding::Default() {
  // A separate object from UTF8(), so comparing pointers tells the two apart although they convert
  // alike.
  static TEncoding* const encoding = new TUTF8Encoding(false);
  return encoding;
}

TEncoding* TEncoding::ANSI() { return Default(); }

TEncoding* TEncoding::ASCII() {
  static TEncoding* const encoding = new TASCIIEncoding();
  return encoding;
}

Integer TEncoding::GetBufferEncoding(const TBytes& Buffer, TEncoding*& AEncoding) {
  return GetBufferEncoding(Buffer, AEncoding, Default());
}

Integer TEncoding::GetBufferEncoding(const TBytes& Buffer, TEncoding*& AEncoding, TEncoding* ADefaultEncoding) {
  // A non-null AEncoding is kept and only measured, so a variable reused for another buffer must
  // be reset to nullptr before detection can run again.
  if (AEncoding != nullptr) {
    TBytes preamble = AEncoding->GetPreamble();
    return StartsWith(Buffer, preamble) ? static_cast<Integer>(preamble.size()) : 0;
  }
  // The three signatures start with different bytes (EF, FF, FE), so at most one matches and the
  // order does not matter.
  for (TEncoding* candidate : {UTF8(), Unicode(), BigEndianUnicode()}) {
    TBytes preamble = candidate->GetPreamble();
    if (StartsWith(Buffer, preamble)) {
      AEncoding = candidate;
      return static_cast<Integer>(preamble.size());
    }
  }
  AEncoding = ADefaultEncoding != nullptr ? ADefaultEncoding : Default();
  return 0;
}

bool TEncoding::IsStandardEncoding(const TEncoding* AEncoding) {
  return AEncoding != nullptr && (AEncoding == UTF8() || AEncoding == Unicode() || AEncoding == BigEndianUnicode() ||
                                  AEncoding == Default() || AEncoding == ASCII());
}

// Goes through UTF-16 text and adds no signature of the destination; neither encoding may be null.
TBytes TEncoding::Convert(const TEncoding* Source, const TEncoding* Destination, const TBytes& Bytes) {
  return Destination->GetBytes(Source->GetString(Bytes));
}

// UTF-8

TBytes TUTF8Encoding::GetBytes(const String& S) const {
  std::string utf8 = StringToUtf8(S);
  return TBytes(utf8.begin(), utf8.end());
}

String TUTF8Encoding::GetString(const Byte* Bytes, Integer ByteCount) const {
  if (Bytes == nullptr || ByteCount <= 0) return {};
  return Utf8ToString(std::string_view(reinterpret_cast<const char*>(Bytes), static_cast<std::size_t>(ByteCount)));
}

TBytes TUTF8Encoding::GetPreamble() const {
  if (!FEmitPreamble) return {};
  return {0xEF, 0xBB, 0xBF};
}

String TUTF8Encoding::EncodingName() const { return FEmitPreamble ? u"Unicode (UTF-8)" : u"UTF-8 (ANSI)"; }

// UTF-16

TBytes TUnicodeEncoding::GetBytes(const String& S) const {
  TBytes out;
  out.reserve(S.size() * 2);
  // This virtual call lets the big-endian class inherit both conversions. U+20AC becomes AC 20
  // here, or 20 AC when big is true.
  const bool big = BigEndian();
  for (Char c : S) {
    const Byte lo = static_cast<Byte>(c & 0xFF);
    const Byte hi = static_cast<Byte>(c >> 8);
    out.push_back(big ? hi : lo);
    out.push_back(big ? lo : hi);
  }
  return out;
}

String TUnicodeEncoding::GetString(const Byte* Bytes, Integer ByteCount) const {
  if (Bytes == nullptr || ByteCount <= 0) return {};
  String out;
  out.reserve(static_cast<std::size_t>(ByteCount) / 2 + 1);
  const bool big = BigEndian();
  Integer i = 0;
  // With 5 bytes the loop reads units at 0 and 2 and stops at i = 4, leaving one byte for the
  // check below.
  for (; i + 1 < ByteCount; i += 2) {
    const Byte first = Bytes[i];
    const Byte second = Bytes[i + 1];
    out.push_back(big ? static_cast<Char>((first << 8) | second) : static_cast<Char>((second << 8) | first));
  }
  // A dangling odd byte is not a whole unit; show that something was there.
  if (i < ByteCount) out.push_back(u'\uFFFD');
  return out;
}

TBytes TUnicodeEncoding::GetPreamble() const { return {0xFF, 0xFE}; }

String TUnicodeEncoding::EncodingName() const { return u"Unicode (UTF-16LE)"; }

TBytes TBigEndianUnicodeEncoding::GetPreamble() const { return {0xFE, 0xFF}; }

String TBigEndianUnicodeEncoding::EncodingName() const { return u"Unicode (UTF-16BE)"; }

// ASCII

TBytes TASCIIEncoding::GetBytes(const String& S) const {
  TBytes out;
  out.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    // A surrogate pair is one character and becomes one '?'.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] <= 0xDFFF) ++i;
    // After a pair, c still holds the high surrogate, so this writes its single '?'; a lone
    // surrogate gets one too.
    out.push_back(c < 0x80 ? static_cast<Byte>(c) : static_cast<Byte>('?'));
  }
  return out;
}

String TASCIIEncoding::GetString(const Byte* Bytes, Integer ByteCount) const {
  String out;
  if (Bytes == nullptr || ByteCount <= 0) return out;
  out.reserve(static_cast<std::size_t>(ByteCount));
  for (Integer i = 0; i < ByteCount; ++i) out.push_back(Bytes[i] < 0x80 ? static_cast<Char>(Bytes[i]) : u'?');
  return out;
}

String TASCIIEncoding::EncodingName() const { return u"US-ASCII"; }

}  // namespace rtl
