#include "logging/stream_appender.h"

namespace logging {

namespace {

// UTF-16 to UTF-8 into Out, as rtl::StringToUtf8 does it (a lone surrogate becomes
// U+FFFD), without a new string per entry.
void EncodeUtf8(const String& Text, std::string& Out) {
  Out.clear();
  const std::size_t N = Text.size();
  Out.reserve(N + N / 2);
  for (std::size_t I = 0; I < N; ++I) {
    char32_t C = Text[I];
    if (C < 0x80) {
      Out.push_back(static_cast<char>(C));
      continue;
    }
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < N && Text[I + 1] >= 0xDC00 && Text[I + 1] <= 0xDFFF) {
      C = 0x10000 + ((C - 0xD800) << 10) + (Text[I + 1] - 0xDC00);
      ++I;
    } else if (C >= 0xD800 && C <= 0xDFFF) {
      C = 0xFFFD;
    }
    if (C < 0x800) {
      Out.push_back(static_cast<char>(0xC0 | (C >> 6)));
    } else if (C < 0x10000) {
      Out.push_back(static_cast<char>(0xE0 | (C >> 12)));
      Out.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
    } else {
      Out.push_back(static_cast<char>(0xF0 | (C >> 18)));
      Out.push_back(static_cast<char>(0x80 | ((C >> 12) & 0x3F)));
      Out.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
    }
    Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
  }
}

}  // namespace

void TLogStreamAppender::Destroy() {
  TLogCustomAppender::Destroy();
  FStream.reset();
}

void TLogStreamAppender::EncodeText(const String& Text) { EncodeUtf8(Text, FEncoded); }

void TLogStreamAppender::WriteEncoded(const std::string& Bytes) {
  if (!FStream) return;
  FStream->Seek(0, rtl::soEnd);
  FStream->WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
}

void TLogStreamAppender::WriteText(const String& Text) {
  sys::TLockGuard Guard(FCriticalAppender);
  if (!FStream) return;
  EncodeText(Text);
  WriteEncoded(FEncoded);
}

}  // namespace logging
