#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "json/digit_chars.h"
#include "json/value.h"
#include "json/writers.h"
#include "platform/rtl/utf.h"

namespace json {

namespace {

constexpr rtl::Char kCrLfSpaces[] = u"\r\n                                                                ";
constexpr rtl::Integer kSpacesInPiece = 64;

// A line break and level spaces.
template <class Sink>
rtl::Integer NewLine(Sink* writer, rtl::Integer level) {
  rtl::Integer n = level < kSpacesInPiece ? level : kSpacesInPiece;
  rtl::Integer r = writer->Append(kCrLfSpaces, 2 + n);
  for (level -= n; level > 0; level -= n) {
    n = level < kSpacesInPiece ? level : kSpacesInPiece;
    r = writer->Append(kCrLfSpaces + 2, n);
  }
  return r;
}

constexpr rtl::Char kHex[] = u"0123456789abcdef";

// Full escaping keeps only printable ASCII as it is; the minimal one escapes the quote, the
// backslash and every control character, so the result is still valid JSON, and leaves
// everything else raw. AsciiOnly stops at units beyond ASCII too, for a writer that must
// encode them.
template <bool Escape, bool AsciiOnly>
constexpr bool Plain(rtl::Char c) {
  if (c < 32 || c == u'"' || c == u'\\') return false;
  if constexpr (Escape) return c < 128 && c != u'/';
  if constexpr (AsciiOnly) return c < 128;
  return true;
}

// Four UTF-16 units side by side in a word, tested without a branch per unit. A lane
// below the bound sets its top bit; a borrow may set bits in lanes above a hit as well,
// which is harmless as only "any" is asked.
constexpr std::uint64_t kUnitOnes = 0x0001000100010001ull;
constexpr std::uint64_t kUnitTops = 0x8000800080008000ull;

constexpr std::uint64_t AnyBelow(std::uint64_t w, unsigned bound) { return (w - bound * kUnitOnes) & ~w & kUnitTops; }
constexpr std::uint64_t AnyEqual(std::uint64_t w, unsigned c) { return AnyBelow(w ^ (c * kUnitOnes), 1); }

// Whether all eight units at p are Plain.
template <bool Escape, bool AsciiOnly>
bool PlainBlock(const rtl::Char* p) {
  std::uint64_t w[2];
  std::memcpy(w, p, sizeof w);
  std::uint64_t hit = 0;
  for (const std::uint64_t x : w) {
    hit |= AnyBelow(x, 32) | AnyEqual(x, u'"') | AnyEqual(x, u'\\');
    if constexpr (Escape) hit |= AnyEqual(x, u'/');
    if constexpr (Escape || AsciiOnly) hit |= x & (0xFF80 * kUnitOnes);
  }
  return hit == 0;
}

// The escape of a unit that is not Plain, written to out: two units, or six for \uXXXX.
template <class C>
int EscapeUnit(rtl::Char c, C* out) {
  out[0] = C('\\');
  switch (c) {
    case u'\b':
      out[1] = C('b');
      return 2;
    case u'\t':
      out[1] = C('t');
      return 2;
    case u'\n':
      out[1] = C('n');
      return 2;
    case u'\f':
      out[1] = C('f');
      return 2;
    case u'\r':
      out[1] = C('r');
      return 2;
    case u'"':
    case u'\\':
    case u'/':
      out[1] = static_cast<C>(c);
      return 2;
    default:
      out[1] = C('u');
      out[2] = static_cast<C>(kHex[c >> 12]);
      out[3] = static_cast<C>(kHex[(c >> 8) & 15]);
      out[4] = static_cast<C>(kHex[(c >> 4) & 15]);
      out[5] = static_cast<C>(kHex[c & 15]);
      return 6;
  }
}

// Writes the text escaped for any sink: runs that need nothing are appended whole, found
// eight units at a time.
template <bool Escape, class Sink>
void WriteEscapedAs(Sink* writer, const rtl::Char* p, std::size_t n) {
  std::size_t run = 0, i = 0;
  while (i < n) {
    if (i + 8 <= n && PlainBlock<Escape, false>(p + i)) {
      i += 8;
      continue;
    }
    for (const std::size_t end = std::min(i + 8, n); i < end; ++i) {
      if (Plain<Escape, false>(p[i])) continue;
      if (i > run) writer->Append(p + run, static_cast<rtl::Integer>(i - run));
      rtl::Char scratch[6];
      writer->Append(scratch, EscapeUnit(p[i], scratch));
      run = i + 1;
    }
  }
  if (n > run) writer->Append(p + run, static_cast<rtl::Integer>(n - run));
}

// The text between quotes, for any sink; the text buffers below have their own. Answers
// what the last piece's Append did.
template <class Sink>
rtl::Integer WriteQuoted(Sink* writer, const rtl::Char* p, std::size_t n, bool escape) {
  writer->Append(u"\"", 1);
  if (escape)
    WriteEscapedAs<true>(writer, p, n);
  else
    WriteEscapedAs<false>(writer, p, n);
  return writer->Append(u"\"", 1);
}

// Digits and signs, for any sink, after a comma when asked: make writes them to a buffer
// of kFloatJsonChars and answers their count.
template <class Make>
rtl::Integer AppendNumber(TJsonWriter* writer, bool comma, Make make) {
  if (comma) writer->Append(u",", 1);
  char digits[kFloatJsonChars];
  const rtl::Integer n = make(digits);
  rtl::Char text[kFloatJsonChars];
  for (rtl::Integer i = 0; i < n; ++i) text[i] = static_cast<rtl::Char>(digits[i]);
  return writer->Append(text, n);
}

// A growing text of UTF-16 units, or of UTF-8 bytes encoded as the pieces come. It grows
// in place where the allocator can (large blocks are remapped, not copied) and leaves
// its free room unwritten; the finished text is copied once into the string.
template <class C>
class TTextSink {
 public:
  TTextSink() = default;
  TTextSink(const TTextSink&) = delete;
  TTextSink& operator=(const TTextSink&) = delete;
  ~TTextSink() { std::free(FText); }

  // Most pieces are a unit or two of ASCII: those stay inline.
  [[gnu::always_inline]] rtl::Integer Append(const rtl::Char* p, rtl::Integer n) {
    const auto count = static_cast<std::size_t>(n);
    if constexpr (sizeof(C) == sizeof(rtl::Char)) {
      Room(count);
      std::memcpy(FText + FUsed, p, count * sizeof(C));
      FUsed += count;
    } else {
      Room(3 * count);
      C* o = FText + FUsed;
      std::size_t i = 0;
      while (i < count && p[i] < 0x80) {
        o[i] = static_cast<C>(p[i]);
        ++i;
      }
      FUsed += i < count ? i + rtl::Utf16ToUtf8(std::u16string_view(p + i, count - i), o + i) : count;
    }
    return n;
  }
  // Bytes are written where they go, with no copy; the comma before an element shares
  // the number's room.
  template <class Make>
  rtl::Integer AppendNumber(bool comma, Make make) {
    constexpr auto kRoom = static_cast<std::size_t>(kFloatJsonChars);
    Room(kRoom + 1);
    C* o = FText + FUsed;
    *o = C(',');
    o += comma ? 1 : 0;
    if constexpr (sizeof(C) == 1) {
      const rtl::Integer n = make(o);
      FUsed = static_cast<std::size_t>(o + n - FText);
      return n;
    } else {
      char digits[kRoom];
      const rtl::Integer n = make(digits);
      for (rtl::Integer i = 0; i < n; ++i) o[i] = static_cast<C>(digits[i]);
      FUsed = static_cast<std::size_t>(o + n - FText);
      return n;
    }
  }
  // The text between quotes, escaped, written in place: plain units go across eight at a
  // time, and the room is reserved as if every unit took one place, topped up when an
  // escape or an encoded run takes more.
  void AppendQuoted(const rtl::Char* p, std::size_t n, bool escape) {
    if (escape)
      AppendQuotedAs<true>(p, n, false, 0);
    else
      AppendQuotedAs<false>(p, n, false, 0);
  }
  // A member's name the same way, after a comma when asked, with its colon and space more
  // spaces after it: one reservation for the lot.
  void AppendName(bool comma, const rtl::Char* p, std::size_t n, bool escape, int space) {
    if (escape)
      AppendQuotedAs<true>(p, n, comma, 1 + space);
    else
      AppendQuotedAs<false>(p, n, comma, 1 + space);
  }
  std::basic_string<C> Take() const { return std::basic_string<C>(FText, FUsed); }

 private:
  // The quoted text after a comma when asked, and colon units of ": " after it.
  template <bool Escape>
  void AppendQuotedAs(const rtl::Char* p, std::size_t n, bool comma, int colon) {
    // Bytes hold ASCII only; other units are encoded as UTF-8.
    constexpr bool kBytes = sizeof(C) == 1;
    const auto tail = static_cast<std::size_t>(1 + colon);
    // The comma, the quotes, colon and space are stored whatever is kept of them.
    Room(n + 5);
    C* o = FText + FUsed;
    *o = C(',');
    o += comma ? 1 : 0;
    *o++ = C('"');
    std::size_t i = 0;
    while (i < n) {
      if (i + 8 <= n && PlainBlock<Escape, kBytes>(p + i)) {
        for (int k = 0; k < 8; ++k) o[k] = static_cast<C>(p[i + k]);
        o += 8;
        i += 8;
        continue;
      }
      for (const std::size_t end = std::min(i + 8, n); i < end;) {
        const rtl::Char c = p[i];
        if (Plain<Escape, kBytes>(c)) {
          *o++ = static_cast<C>(c);
          ++i;
        } else if (!kBytes || Escape || c < 128) {
          o = RoomFrom(o, 6 + (n - i - 1) + 3);
          o += EscapeUnit(c, o);
          ++i;
        } else {
          // A run beyond ASCII, three bytes a unit at most; a surrogate pair never ends it.
          std::size_t j = i + 1;
          while (j < n && p[j] >= 128) ++j;
          o = RoomFrom(o, 3 * (j - i) + (n - j) + 3);
          o += rtl::Utf16ToUtf8(std::u16string_view(p + i, j - i), reinterpret_cast<char*>(o));
          i = j;
        }
      }
    }
    o[0] = C('"');
    o[1] = C(':');
    o[2] = C(' ');
    FUsed = static_cast<std::size_t>(o + tail - FText);
  }
  // Room for count more units after o, which may move the text: answers o's new place.
  C* RoomFrom(C* o, std::size_t count) {
    FUsed = static_cast<std::size_t>(o - FText);
    Room(count);
    return FText + FUsed;
  }

  void Room(std::size_t count) {
    if (FSize - FUsed < count) Grow(count);
  }
  [[gnu::noinline]] void Grow(std::size_t count) {
    std::size_t size = FSize < 256 ? 256 : 2 * FSize;
    if (size < FUsed + count) size = FUsed + count;
    void* text = std::realloc(FText, size * sizeof(C));
    if (text == nullptr) throw std::bad_alloc();
    FText = static_cast<C*>(text);
    FSize = size;
  }

  C* FText = nullptr;
  std::size_t FSize = 0;
  std::size_t FUsed = 0;
};

template <class C, class Make>
rtl::Integer AppendNumber(TTextSink<C>* writer, bool comma, Make make) {
  return writer->AppendNumber(comma, make);
}

template <class C>
rtl::Integer WriteQuoted(TTextSink<C>* writer, const rtl::Char* p, std::size_t n, bool escape) {
  writer->AppendQuoted(p, n, escape);
  return 1;
}

// A member's name and its colon, after a comma when asked.
template <class Sink>
rtl::Integer WriteName(Sink* writer, bool comma, std::u16string_view name, bool escape, bool indent) {
  if (comma) writer->Append(u",", 1);
  WriteQuoted(writer, name.data(), name.size(), escape);
  return indent ? writer->Append(u": ", 2) : writer->Append(u":", 1);
}

template <class C>
rtl::Integer WriteName(TTextSink<C>* writer, bool comma, std::u16string_view name, bool escape, bool indent) {
  writer->AppendName(comma, name.data(), name.size(), escape, indent ? 1 : 0);
  return 1;
}

bool IsNumber(TJsonType t) { return t == stInt || t == stDouble || t == stCurrency; }

struct TProcessingMark {
  TJsonObject* obj;
  explicit TProcessingMark(TJsonObject* o) : obj(o) { obj->SetProcessing(true); }
  ~TProcessingMark() { obj->SetProcessing(false); }
};

// Members and elements that are left out: methods, and values already being written
// further up (a value containing itself).
bool Skipped(const TJsonObject* v) { return v != nullptr && (v->IsType(stMethod) || v->Processing()); }

}  // namespace

// The walk over a value, for any sink: a writer given by the caller, or one of the
// buffers above that the text methods fill without a virtual call per piece.
struct detail::TValueWriter {
  template <class Sink>
  static rtl::Integer Write(TJsonObject* self, Sink* writer, bool indent, bool escape, rtl::Integer level);
  // A number value, after a comma when asked.
  template <class Sink>
  static rtl::Integer WriteNumber(const TJsonObject* v, Sink* writer, bool comma) {
    switch (v->FDataType) {
      case stDouble:
        return AppendNumber(writer, comma, [v](char* out) { return FloatToJsonChars(v->FO.Dbl, out); });
      case stCurrency:
        return AppendNumber(writer, comma,
                            [v](char* out) { return CurrToJsonChars(rtl::Currency::FromRaw(v->FO.Curr), out); });
      default:
        return AppendNumber(writer, comma,
                            [v](char* out) { return static_cast<rtl::Integer>(IntChars(v->FO.Int, out) - out); });
    }
  }
};

template <class Sink>
rtl::Integer detail::TValueWriter::Write(TJsonObject* self, Sink* writer, bool indent, bool escape,
                                         rtl::Integer level) {
  auto& FO = self->FO;
  if (self->FProcessing) return writer->Append(u"null", 4);
  switch (self->FDataType) {
    case stNull:
      return writer->Append(u"null", 4);
    case stBoolean:
      return FO.Bool ? writer->Append(u"true", 4) : writer->Append(u"false", 5);
    case stDouble:
    case stCurrency:
    case stInt:
      return WriteNumber(self, writer, false);
    case stString: {
      const std::u16string_view text = self->TextView();
      return WriteQuoted(writer, text.data(), text.size(), escape);
    }
    case stObject: {
      if (FO.Obj->IsEmpty()) return writer->Append(u"{}", 2);
      // Only a container can hold itself; while it is written, it writes as null inside.
      TProcessingMark mark(self);
      rtl::Integer r = writer->Append(u"{", 1);
      if (indent) ++level;
      bool first = true;
      FO.Obj->ForEachMember([&](std::u16string_view name, void* value) {
        auto* v = static_cast<TJsonObject*>(value);
        if (Skipped(v)) return;
        bool comma = !first;
        first = false;
        if (indent) {
          if (comma) r = writer->Append(u",", 1);
          comma = false;
          r = NewLine(writer, level);
        }
        r = WriteName(writer, comma, name, escape, indent);
        r = v != nullptr ? Write(v, writer, indent, escape, level) : writer->Append(u"null", 4);
      });
      if (indent) {
        --level;
        r = NewLine(writer, level);
      }
      r = writer->Append(u"}", 1);
      return r;
    }
    case stArray: {
      const rtl::Integer length = FO.Arr->Length();
      if (length == 0) return writer->Append(u"[]", 2);
      TProcessingMark mark(self);
      rtl::Integer r = writer->Append(u"[", 1);
      if (indent) {
        ++level;
        r = NewLine(writer, level);
      }
      bool first = true;
      // The elements lie apart from the list that holds them: each one is asked for a few
      // places ahead, so that its kind is at hand when the walk reaches it.
      constexpr rtl::Integer kAhead = 8;
      for (rtl::Integer i = 0; i < length; ++i) {
        if (i + kAhead < length) __builtin_prefetch(FO.Arr->Item(i + kAhead));
        TJsonObject* v = FO.Arr->Item(i);
        // Numbers, the bulk of many arrays, are written here with their comma.
        if (v != nullptr && IsNumber(v->FDataType)) {
          r = WriteNumber(v, writer, !first);
          first = false;
          continue;
        }
        if (Skipped(v)) continue;
        if (!first) r = writer->Append(u",", 1);
        first = false;
        r = v != nullptr ? Write(v, writer, indent, escape, level) : writer->Append(u"null", 4);
      }
      r = writer->Append(u"]", 1);
      return r;
    }
    default:
      return 0;
  }
}

rtl::Integer TJsonObject::WriteTo(TJsonWriter* writer, bool indent, bool escape, rtl::Integer level) {
  return detail::TValueWriter::Write(this, writer, indent, escape, level);
}

rtl::String TJsonObject::AsJSon(bool indent, bool escape) {
  TTextSink<rtl::Char> text;
  detail::TValueWriter::Write(this, &text, indent, escape, 0);
  return text.Take();
}

std::string TJsonObject::AsUtf8(bool indent, bool escape) {
  TTextSink<char> text;
  detail::TValueWriter::Write(this, &text, indent, escape, 0);
  return text.Take();
}

rtl::Integer TJsonObject::CalcSize(bool indent, bool escape) {
  TJsonWriterFake writer;
  return WriteTo(&writer, indent, escape, 0) < 0 ? 0 : writer.size();
}

rtl::Integer TJsonObject::SaveTo(rtl::TStream* stream, bool indent, bool escape) {
  rtl::Integer r;
  if (escape) {
    TJsonAnsiWriterStream writer(stream);
    r = WriteTo(&writer, indent, escape, 0);
  } else {
    // The byte order mark tells the reader that two bytes make one unit.
    static constexpr unsigned char kBom[2] = {0xFF, 0xFE};
    stream->WriteBuffer(kBom, 2);
    TJsonUnicodeWriterStream writer(stream);
    r = WriteTo(&writer, indent, escape, 0);
  }
  if (r < 0) {
    stream->SetSize(0);
    return 0;
  }
  return static_cast<rtl::Integer>(stream->Size());
}

rtl::Integer TJsonObject::SaveTo(const rtl::String& FileName, bool indent, bool escape) {
  rtl::TFileStream stream(FileName, rtl::fmCreate);
  return SaveTo(&stream, indent, escape);
}

rtl::Integer TJsonObject::SaveTo(int socket, bool indent, bool escape) {
  TJsonWriterSock writer(socket);
  return WriteTo(&writer, indent, escape, 0) < 0 ? 0 : writer.Size();
}

}  // namespace json
