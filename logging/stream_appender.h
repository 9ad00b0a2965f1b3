#pragma once
// Writes each text to a stream it owns, as UTF-8 (the 8-bit code page) without a
// signature, always at the stream's end.

#include <string>

#include "logging/appender.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"

namespace logging {

class TLogPatternLayout;

class TLogStreamAppender : public TLogCustomAppender {
  RTL_CLASS(TLogStreamAppender, TLogCustomAppender)
 public:
  // Made by class name: no stream, so nothing is written.
  TLogStreamAppender() = default;
  TLogStreamAppender(const String& AName, const rtl::RefPtr<ILogLayout>& ALayout, rtl::Owned<rtl::TStream> AStream)
      : TLogCustomAppender(AName, ALayout), FStream(std::move(AStream)) {}

  rtl::TStream* Stream() const { return FStream.get(); }

 protected:
  // Closes (writing the footer) before the stream goes.
  void Destroy() override;
  // EncodeText, then WriteEncodedEntry.
  void WriteText(const String& Text) override;
  // A pattern layout's entry goes into FEncoded as UTF-8 directly; any other layout's
  // text through WriteText.
  void FormatAndWrite(const TLogEvent& Event) override;
  // Writes the entry waiting in FEncoded: where the stream's descendants wrap each write
  // (locks, roll-over), whichever way the entry was encoded. Called under the appender's
  // lock only.
  virtual void WriteEncodedEntry();

  // Text into FEncoded, reusing its storage from call to call.
  void EncodeText(const String& Text);
  // Bytes appended at the stream's end; nothing without a stream.
  void WriteEncoded(const std::string& Bytes);

  rtl::Owned<rtl::TStream> FStream;
  std::string FEncoded;
  // The layout FormatAndWrite looked at last, and the same as a pattern layout when it
  // is one.
  rtl::RefPtr<ILogLayout> FCheckedLayout;
  TLogPatternLayout* FPatternLayout = nullptr;
  // Set where the stream itself puts every write at the file's end (a file opened
  // appending), so no seek is needed before each write.
  bool FStreamAppends = false;
};

}  // namespace logging
