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

// Writes the text with full escaping (only printable ASCII stays as it is) or with the
// minimal one (quote, backslash and every control character escaped, so the result is
// still valid JSON; everything else raw). Runs that need nothing are appended whole.
template <class Sink>
rtl::Integer WriteEscaped(Sink* writer, const rtl::Char* p, std::size_t n, bool escape) {
  rtl::Integer r = 0;
  std::size_t run = 0;
  rtl::Char scratch[6] = {u'\\', u'u', u'0', u'0', u'0', u'0'};
  for (std::size_t i = 0; i < n; ++i) {
    const rtl::Char c = p[i];
    const bool plain =
        escape ? (c >= 32 && c < 128 && c != u'"' && c != u'\\' && c != u'/') : (c >= 32 && c != u'"' && c != u'\\');
    if (plain) continue;
    if (i > run) r = writer->Append(p + run, static_cast<rtl::Integer>(i - run));
    run = i + 1;
    rtl::Integer len = 2;
    switch (c) {
      case u'\b':
        scratch[1] = u'b';
        break;
      case u'\t':
        scratch[1] = u't';
        break;
      case u'\n':
        scratch[1] = u'n';
        break;
      case u'\f':
        scratch[1] = u'f';
        break;
      case u'\r':
        scratch[1] = u'r';
        break;
      case u'"':
      case u'\\':
      case u'/':
        scratch[1] = c;
        break;
      default:
        scratch[1] = u'u';
        scratch[2] = kHex[c >> 12];
        scratch[3] = kHex[(c >> 8) & 15];
        scratch[4] = kHex[(c >> 4) & 15];
        scratch[5] = kHex[c & 15];
        len = 6;
        break;
    }
    r = writer->Append(scratch, len);
  }
  if (n > run) r = writer->Append(p + run, static_cast<rtl::Integer>(n - run));
  return r;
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
  std::basic_string<C> Take() const { return std::basic_string<C>(FText, FUsed); }

 private:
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
      writer->Append(u"\"", 1);
      WriteEscaped(writer, FO.Str->data(), FO.Str->size(), escape);
      return writer->Append(u"\"", 1);
    }
    case stObject: {
      if (FO.Obj->IsEmpty()) return writer->Append(u"{}", 2);
      // Only a container can hold itself; while it is written, it writes as null inside.
      TProcessingMark mark(self);
      rtl::Integer r = writer->Append(u"{", 1);
      if (indent) ++level;
      bool first = true;
      FO.Obj->InOrder([&](const TJsonAvlEntry* e) {
        auto* v = static_cast<TJsonObject*>(e->Ptr());
        if (Skipped(v)) return;
        if (!first) r = writer->Append(u",", 1);
        first = false;
        if (indent) r = NewLine(writer, level);
        r = writer->Append(u"\"", 1);
        const std::u16string_view name = e->NameView();
        WriteEscaped(writer, name.data(), name.size(), escape);
        r = indent ? writer->Append(u"\": ", 3) : writer->Append(u"\":", 2);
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
      for (rtl::Integer i = 0; i < length; ++i) {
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
