// Feeds arbitrary bytes to the JSON parser the ways the application does: as a stream
// (UTF-8, or UTF-16 after its mark) read in chunks, tolerant or strict, the first value
// or the whole text, and as a text in memory. Besides memory and undefined-behaviour
// faults it stops on broken promises:
// - a text the strict parser accepts, the tolerant one accepts as the same value;
// - a stream read in chunks gives the value the same text gives in one piece;
// - what the writers make of a value reads back, and writing that again gives the same
//   text (compact with full escaping and indented with minimal escaping), and its UTF-8
//   form is that text encoded;
// - UTF-8 bytes read directly give what their decoded text gives, the first value or
//   the whole text, and the decoded text gives what the state machine alone gives;
// - every value is released once an input is done.
// The text is also walked as a path over the value it gave, which runs the same machine
// in its path states.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "json/json_unit.h"
#include "json/parser.h"
#include "json/value.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sys_unit.h"

namespace {

using json::IJsonObject;
using json::TJsonObject;

[[noreturn]] void Fail(const char* what, const rtl::String& first, const rtl::String& second = u"") {
  std::fprintf(stderr, "json_fuzz: %s\n<<%s>>\n<<%s>>\n", what, rtl::StringToUtf8(first).c_str(),
               rtl::StringToUtf8(second).c_str());
  std::abort();
}

IJsonObject ParseBytes(const std::uint8_t* data, std::size_t size, bool strict, bool partial) {
  rtl::TBytesStream stream(rtl::TBytes(data, data + size));
  return TJsonObject::ParseStream(&stream, strict, partial);
}

void CheckWritten(const IJsonObject& value, bool indent, bool escape) {
  const rtl::String text = value->AsJSon(indent, escape);
  const IJsonObject back = TJsonObject::ParseString(text, false, false);
  if (!back) Fail("written text does not read back", text);
  const rtl::String again = back->AsJSon(indent, escape);
  if (again != text) Fail("written text changes when read back and written again", text, again);
  if (value->AsUtf8(indent, escape) != rtl::StringToUtf8(text)) Fail("UTF-8 text is not the text encoded", text);
}

void CheckSame(const char* what, const IJsonObject& a, const IJsonObject& b, const rtl::String& text) {
  if (!a != !b) Fail(what, text, a ? a->AsJSon() : b->AsJSon());
  if (a && a->AsJSon(false, false) != b->AsJSon(false, false)) Fail(what, a->AsJSon(), b->AsJSon());
}

// The whole-text rules around the bare machine, as the text parser applies them.
IJsonObject MachineOnly(const rtl::String& text, bool partial) {
  json::TJsonTokenizer tok;
  const rtl::Char* start = text.c_str() + (!text.empty() && text[0] == 0xFEFF ? 1 : 0);
  IJsonObject v = json::ParseEx(tok, start, -1, false);
  const bool atEnd = (tok.char_offset > 0 && start[tok.char_offset - 1] == 0) || start[tok.char_offset] == 0;
  return tok.err == json::teSuccess && (partial || atEnd) ? v : nullptr;
}

// Text the stream reader decodes exactly as one piece: valid UTF-8 without a byte order
// mark, and no NUL, which ends a text in memory but not a stream.
bool SameAsText(std::string_view bytes, const rtl::String& text) {
  if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE")) return false;
  if (bytes.find('\0') != std::string_view::npos) return false;
  return rtl::StringToUtf8(text) == bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, json::JsonUnit});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const rtl::Integer live = json::JsonLiveCount();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const rtl::String text = rtl::Utf8ToString(bytes);
  {
    const IJsonObject first = ParseBytes(data, size, false, true);
    const IJsonObject whole = ParseBytes(data, size, false, false);
    const IJsonObject strict = ParseBytes(data, size, true, false);

    if (strict) {
      if (!whole) Fail("strict accepts what tolerant refuses", text);
      if (strict->AsJSon() != whole->AsJSon())
        Fail("strict and tolerant read different values", strict->AsJSon(), whole->AsJSon());
    }
    if (whole && SameAsText(bytes, text)) {
      const IJsonObject fromText = TJsonObject::ParseString(text, false, false);
      if (!fromText) Fail("the text refuses what the stream accepts", text);
      if (fromText->AsJSon() != whole->AsJSon())
        Fail("text and stream read different values", fromText->AsJSon(), whole->AsJSon());
    }
    for (const IJsonObject* v : {&first, &whole, &strict}) {
      if (!*v) continue;
      CheckWritten(*v, false, true);
      CheckWritten(*v, true, false);
    }
    if (first) first->GetO(text);
    for (const bool partial : {true, false}) {
      const IJsonObject fromText = TJsonObject::ParseString(text, false, partial);
      CheckSame("UTF-8 and its decoded text read differently", TJsonObject::ParseUtf8(bytes, false, partial), fromText,
                text);
      CheckSame("the text and the machine alone read differently", fromText, MachineOnly(text, partial), text);
    }
  }
  const rtl::Integer left = json::JsonLiveCount();
  if (left != live) Fail("values still alive after the input", text);
  return 0;
}
