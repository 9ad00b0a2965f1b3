#include <charconv>

#include "json/value.h"

namespace json {

namespace {

constexpr rtl::Char kCrLfSpaces[] = u"\r\n                                                                ";
constexpr rtl::Integer kSpacesInPiece = 64;

// A line break and level spaces.
rtl::Integer NewLine(TJsonWriter* writer, rtl::Integer level) {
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
rtl::Integer WriteEscaped(TJsonWriter* writer, const rtl::Char* p, std::size_t n, bool escape) {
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

struct TProcessingMark {
  TJsonObject* obj;
  explicit TProcessingMark(TJsonObject* o) : obj(o) { obj->SetProcessing(true); }
  ~TProcessingMark() { obj->SetProcessing(false); }
};

// Members and elements that are left out: methods, and values already being written
// further up (a value containing itself).
bool Skipped(const TJsonObject* v) { return v != nullptr && (v->IsType(stMethod) || v->Processing()); }

}  // namespace

rtl::Integer TJsonObject::WriteTo(TJsonWriter* writer, bool indent, bool escape, rtl::Integer level) {
  if (FProcessing) return writer->Append(u"null", 4);
  TProcessingMark mark(this);
  switch (FDataType) {
    case stNull:
      return writer->Append(u"null", 4);
    case stBoolean:
      return FO.Bool ? writer->Append(u"true", 4) : writer->Append(u"false", 5);
    case stDouble: {
      rtl::Char text[kFloatJsonChars];
      return writer->Append(text, FloatToJsonChars(FO.Dbl, text));
    }
    case stCurrency: {
      rtl::Char text[kFloatJsonChars];
      return writer->Append(text, CurrToJsonChars(rtl::Currency::FromRaw(FO.Curr), text));
    }
    case stInt: {
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, FO.Int).ptr;
      rtl::Char text[24];
      rtl::Integer n = 0;
      for (const char* d = digits; d != end; ++d) text[n++] = static_cast<rtl::Char>(*d);
      return writer->Append(text, n);
    }
    case stString: {
      writer->Append(u"\"", 1);
      WriteEscaped(writer, FOString.data(), FOString.size(), escape);
      return writer->Append(u"\"", 1);
    }
    case stObject: {
      if (FO.Obj->IsEmpty()) return writer->Append(u"{}", 2);
      rtl::Integer r = writer->Append(u"{", 1);
      if (indent) ++level;
      bool first = true;
      TJsonAvlIterator it(FO.Obj);
      while (it.MoveNext()) {
        TJsonAvlEntry* e = it.GetIter();
        auto* v = static_cast<TJsonObject*>(e->Ptr());
        if (Skipped(v)) continue;
        if (!first) r = writer->Append(u",", 1);
        first = false;
        if (indent) r = NewLine(writer, level);
        r = writer->Append(u"\"", 1);
        WriteEscaped(writer, e->Name().data(), e->Name().size(), escape);
        r = indent ? writer->Append(u"\": ", 3) : writer->Append(u"\":", 2);
        r = v != nullptr ? v->WriteTo(writer, indent, escape, level) : writer->Append(u"null", 4);
      }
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
      rtl::Integer r = writer->Append(u"[", 1);
      if (indent) {
        ++level;
        r = NewLine(writer, level);
      }
      bool first = true;
      for (rtl::Integer i = 0; i < length; ++i) {
        TJsonObject* v = FO.Arr->Item(i);
        if (Skipped(v)) continue;
        if (!first) r = writer->Append(u",", 1);
        first = false;
        r = v != nullptr ? v->WriteTo(writer, indent, escape, level) : writer->Append(u"null", 4);
      }
      r = writer->Append(u"]", 1);
      return r;
    }
    default:
      return 0;
  }
}

rtl::String TJsonObject::AsJSon(bool indent, bool escape) {
  TJsonWriterString writer;
  if (WriteTo(&writer, indent, escape, 0) < 0 || writer.Position() == 0) return rtl::String();
  return writer.GetString();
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
