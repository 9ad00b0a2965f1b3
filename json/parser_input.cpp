// Where parsed text comes from: a string (NUL-terminated), a stream read in chunks of
// 1024 units, or a file. Streams without a byte order mark are UTF-8.

#include <string_view>

#include "json/parser.h"
#include "json/parser_run.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"

namespace json {

namespace {

constexpr rtl::Integer kChunkUnits = 1024;
constexpr rtl::Char kByteOrderMark = 0xFEFF;

// Whether the last call stopped on the end of its text, not in front of more of it.
bool StoppedAtEnd(const TJsonTokenizer& tok, const rtl::Char* str) {
  if (tok.char_offset > 0 && str[tok.char_offset - 1] == 0) return true;
  return str[tok.char_offset] == 0;
}

// The length of the longest start of b[0, n) that ends on a whole UTF-8 sequence; a
// sequence cut by the chunk's end waits for the next chunk.
std::size_t CompleteUtf8(const rtl::Byte* b, std::size_t n) {
  for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
    const rtl::Byte c = b[n - k];
    if ((c & 0xC0) == 0x80) continue;
    const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return need > k ? n - k : n;
  }
  return n;
}

enum TStreamText { stkUtf8, stkUtf16, stkBytes };

// Turns the stream's bytes into chunks of UTF-16 units. Bytes read ahead (the mark test,
// a cut UTF-8 sequence, an odd byte of UTF-16) are kept for the next chunk, so nothing
// needs the stream to seek.
class TChunkReader {
 public:
  TChunkReader(rtl::TStream* stream, bool utf8) : FStream(stream) {
    FHeld.resize(3);
    FHeld.resize(static_cast<std::size_t>(Fill(FHeld.data(), 3)));
    if (FHeld.size() >= 2 && FHeld[0] == 0xFF && FHeld[1] == 0xFE) {
      FKind = stkUtf16;
      FHeld.erase(FHeld.begin(), FHeld.begin() + 2);
    } else if (!utf8) {
      FKind = stkBytes;
    } else if (FHeld.size() == 3 && FHeld[0] == 0xEF && FHeld[1] == 0xBB && FHeld[2] == 0xBF) {
      FHeld.clear();
    }
  }

  // The next chunk; empty at the end of the stream.
  const rtl::String& Next() {
    const std::size_t bytes = FKind == stkUtf16 ? 2 * kChunkUnits : kChunkUnits;
    const std::size_t held = FHeld.size();
    FHeld.resize(held + bytes);
    const auto got = Fill(FHeld.data() + held, static_cast<rtl::Integer>(bytes));
    FHeld.resize(held + static_cast<std::size_t>(got));
    const bool atEnd = got == 0;
    FChunk.clear();
    std::size_t used = FHeld.size();
    switch (FKind) {
      case stkUtf16:
        // An odd byte left at the end of the stream is dropped.
        used &= ~std::size_t{1};
        FChunk.resize(used / 2);
        for (std::size_t i = 0; i < FChunk.size(); ++i)
          FChunk[i] = static_cast<rtl::Char>(FHeld[2 * i] | (FHeld[2 * i + 1] << 8));
        if (atEnd) used = FHeld.size();
        break;
      case stkBytes:
        FChunk.assign(FHeld.begin(), FHeld.end());
        break;
      case stkUtf8:
        if (!atEnd) used = CompleteUtf8(FHeld.data(), FHeld.size());
        FChunk = rtl::Utf8ToString(std::string_view(reinterpret_cast<const char*>(FHeld.data()), used));
        break;
    }
    FHeld.erase(FHeld.begin(), FHeld.begin() + static_cast<std::ptrdiff_t>(used));
    return FChunk;
  }

 private:
  // Reads until count bytes are in or the stream ends (a pipe may give fewer).
  rtl::Integer Fill(rtl::Byte* buf, rtl::Integer count) {
    rtl::Integer total = 0;
    while (total < count) {
      const rtl::Integer n = FStream->Read(buf + total, count - total);
      if (n <= 0) break;
      total += n;
    }
    return total;
  }

  rtl::TStream* FStream;
  TStreamText FKind = stkUtf8;
  rtl::TBytes FHeld;
  rtl::String FChunk;
};

}  // namespace

IJsonObject TJsonObject::ParseString(const rtl::String& s, bool strict, bool partial, TJsonObject* that,
                                     TJsonFindOptions options, const IJsonObject& put, TJsonType dt) {
  // A path walk may reach, change or hand out any value inside that's document.
  if (that != nullptr) that->Touch();
  TJsonTokenizer tok;
  // c_str() carries the terminating NUL the machine stops on. A byte order mark that
  // survived the decode of a text is skipped, as the stream reader skips it; a path
  // keeps every unit it was given.
  const rtl::Char* text = s.c_str();
  if (that == nullptr && text[0] == kByteOrderMark) ++text;
  if (that == nullptr) {
    {
      detail::TJsonPoolHold direct;
      direct.Start(2 * s.size());
      IJsonObject result;
      if (detail::ParseDirect(text, s.data() + s.size(), partial, direct.Get(), result)) return result;
    }
    // What the direct pass built is gone with its pool; the machine starts afresh.
    tok.pool.Start(2 * s.size());
  }
  IJsonObject result = ParseEx(tok, text, -1, strict, that, options, put, dt);
  if (tok.err != teSuccess) return nullptr;
  if (!partial && !StoppedAtEnd(tok, text)) return nullptr;
  return result;
}

IJsonObject TJsonObject::ParseUtf8(std::string_view s, bool strict, bool partial) {
  // The text is decoded as the values are made; only a text the direct pass leaves to the
  // state machine is decoded whole first.
  std::string_view body = s;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  {
    detail::TJsonPoolHold direct;
    direct.Start(2 * body.size());
    IJsonObject result;
    if (detail::ParseDirect(body.data(), body.data() + body.size(), partial, direct.Get(), result)) return result;
  }
  return ParseString(rtl::Utf8ToString(s), strict, partial);
}

IJsonObject TJsonObject::ParseStream(rtl::TStream* stream, bool strict, bool partial, bool utf8) {
  TJsonTokenizer tok;
  // The stream's size is not asked: a pipe or socket has none.
  tok.pool.Start(0);
  TChunkReader reader(stream, utf8);
  bool complete = false;
  for (;;) {
    const rtl::String& chunk = reader.Next();
    if (chunk.empty()) break;
    const auto n = static_cast<rtl::Integer>(chunk.size());
    ParseEx(tok, chunk.data(), n, strict);
    if (tok.err == teContinue) continue;
    if (tok.err != teSuccess) return nullptr;
    complete = true;
    if (tok.char_offset < n) {
      if (!partial) return nullptr;
      break;
    }
    // The value ended with the chunk. Whole-text parsing reads on: anything but white
    // space and comments after the value, in any later chunk, refuses the text.
    if (partial) break;
  }
  if (!complete || tok.err != teSuccess) return nullptr;
  return tok.stack[tok.depth].current;
}

IJsonObject TJsonObject::ParseFile(const rtl::String& FileName, bool strict, bool partial, bool utf8) {
  rtl::TFileStream stream(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
  return ParseStream(&stream, strict, partial, utf8);
}

IJsonObject JsonFromText(const rtl::String& text) { return TJsonObject::ParseString(text, false, true); }

IJsonObject JsonFromUtf8(std::string_view text) { return TJsonObject::ParseUtf8(text, false, true); }

}  // namespace json
