#include "logging/stream_appender.h"

namespace logging {

namespace {

// UTF-16 to UTF-8 into Out, as rtl::StringToUtf8 does it (a lone surrogate becomes
// U+FFFD), without a new string per entry. One UTF-16 unit never takes more than three
// bytes (a pair takes four for its two), so the bytes are written through a pointer into
// room made once and cut to length after.
void EncodeUtf8(const String& Text, std::string& Out) {
  const std::size_t N = Text.size();
  Out.resize(N * 3);
  const char16_t* Src = Text.data();
  char* P = Out.data();
  for (std::size_t I = 0; I < N; ++I) {
    // A run of ASCII, the bulk of nearly every entry, is measured first and then copied
    // in one tight loop.
    std::size_t End = I;
    while (End < N && Src[End] < 0x80) ++End;
    for (; I < End; ++I) *P++ = static_cast<char>(Src[I]);
    if (I == N) break;
    char32_t C = Src[I];
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < N && Src[I + 1] >= 0xDC00 && Src[I + 1] <= 0xDFFF) {
      C = 0x10000 + ((C - 0xD800) << 10) + (Src[I + 1] - 0xDC00);
      ++I;
    } else if (C >= 0xD800 && C <= 0xDFFF) {
      C = 0xFFFD;
    }
    if (C < 0x800) {
      *P++ = static_cast<char>(0xC0 | (C >> 6));
    } else if (C < 0x10000) {
      *P++ = static_cast<char>(0xE0 | (C >> 12));
      *P++ = static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    } else {
      *P++ = static_cast<char>(0xF0 | (C >> 18));
      *P++ = static_cast<char>(0x80 | ((C >> 12) & 0x3F));
      *P++ = static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    }
    *P++ = static_cast<char>(0x80 | (C & 0x3F));
  }
  Out.resize(static_cast<std::size_t>(P - Out.data()));
}

}  // namespace

void TLogStreamAppender::Destroy() {
  TLogCustomAppender::Destroy();
  FStream.reset();
}

void TLogStreamAppender::EncodeText(const String& Text) { EncodeUtf8(Text, FEncoded); }

void TLogStreamAppender::WriteEncoded(const std::string& Bytes) {
  if (!FStream) return;
  if (!FStreamAppends) FStream->Seek(0, rtl::soEnd);
  FStream->WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
}

void TLogStreamAppender::WriteText(const String& Text) {
  sys::TLockGuard Guard(FCriticalAppender);
  if (!FStream) return;
  EncodeText(Text);
  WriteEncoded(FEncoded);
}

}  // namespace logging
