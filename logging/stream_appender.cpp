/*
 * Encodes each entry as UTF-8 into one reused buffer and appends it to the owned stream. Plain
 * text arrives through WriteText and pattern layouts take a direct route in FormatAndWrite; both
 * end in WriteEncodedEntry.
 */
#include "logging/stream_appender.h"

#include "logging/layout_pattern.h"
#include "logging/utf8_writer.h"

namespace logging {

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
  EncodeText(Text);
  WriteEncodedEntry();
}

void TLogStreamAppender::WriteEncodedEntry() { WriteEncoded(FEncoded); }

void TLogStreamAppender::FormatAndWrite(const TLogEvent& Event) {
  if (FLayout != FCheckedLayout) {
    // Held, so that the address compared above cannot come back as another layout.
    FCheckedLayout = FLayout;
    // Cast once per layout change, not per event. Null, for any other kind of layout, sends events
    // down the base class's route.
    FPatternLayout = dynamic_cast<TLogPatternLayout*>(FLayout.get());
  }
  if (FPatternLayout == nullptr) {
    TLogCustomAppender::FormatAndWrite(Event);
    return;
  }
  FPatternLayout->FormatUtf8(Event, FEncoded);
  WriteEncodedEntry();
}

}  // namespace logging
