#pragma once
// Sinks for JSON text. A value walks itself and hands pieces of UTF-16 text to a writer;
// the writer keeps them in a growable buffer, sends them to a stream or a socket, or
// only counts them. Every Append answers a count; a negative one means failure.

#include "platform/rtl/currency.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace json {

class TJsonWriter : public rtl::TObject {
  RTL_CLASS(TJsonWriter, rtl::TObject)
 public:
  // Size units from buf.
  virtual rtl::Integer Append(const rtl::Char* buf, rtl::Integer Size) = 0;
  // The units of buf up to its NUL.
  virtual rtl::Integer Append(const rtl::Char* buf);
  virtual void Reset() = 0;
};

// A growable text buffer, NUL-terminated after the text at all times.
class TJsonWriterString : public TJsonWriter {
  RTL_CLASS(TJsonWriterString, TJsonWriter)
 public:
  TJsonWriterString();
  ~TJsonWriterString() override;

  using TJsonWriter::Append;
  rtl::Integer Append(const rtl::Char* buf, rtl::Integer Size) final;
  // One unit; the parser collects tokens this way.
  rtl::Integer Append(rtl::Char c);
  void Reset() final;
  // Drops trailing spaces, carriage returns and line feeds.
  void TrimRight();
  rtl::String GetString() const { return rtl::String(FBuf, static_cast<std::size_t>(FBPos)); }

  const rtl::Char* Data() const { return FBuf; }
  rtl::Integer Position() const { return FBPos; }
  rtl::Integer Size() const { return FSize; }

 private:
  void Grow(rtl::Integer Needed);

  rtl::Char* FBuf;
  rtl::Integer FBPos = 0;
  rtl::Integer FSize;
};

// Writes into a stream it does not own.
class TJsonWriterStream : public TJsonWriter {
  RTL_CLASS(TJsonWriterStream, TJsonWriter)
 public:
  explicit TJsonWriterStream(rtl::TStream* AStream) : FStream(AStream) {}
  using TJsonWriter::Append;
  // Empties the stream.
  void Reset() override;

 protected:
  rtl::TStream* FStream;
};

// One byte stream of UTF-8: ASCII stays one byte, and minimally escaped text loses no
// character.
class TJsonAnsiWriterStream : public TJsonWriterStream {
  RTL_CLASS(TJsonAnsiWriterStream, TJsonWriterStream)
 public:
  using TJsonWriterStream::Append;
  using TJsonWriterStream::TJsonWriterStream;
  rtl::Integer Append(const rtl::Char* buf, rtl::Integer Size) override;
};

// UTF-16 little-endian, two bytes per unit.
class TJsonUnicodeWriterStream : public TJsonWriterStream {
  RTL_CLASS(TJsonUnicodeWriterStream, TJsonWriterStream)
 public:
  using TJsonWriterStream::Append;
  using TJsonWriterStream::TJsonWriterStream;
  rtl::Integer Append(const rtl::Char* buf, rtl::Integer Size) override;
};

// Counts the units it is given; nothing is kept.
class TJsonWriterFake : public TJsonWriter {
  RTL_CLASS(TJsonWriterFake, TJsonWriter)
 public:
  TJsonWriterFake() = default;
  rtl::Integer Append(const rtl::Char* buf, rtl::Integer Size) override;
  rtl::Integer Append(const rtl::Char* buf) override;
  void Reset() override { FSize = 0; }
  rtl::Integer size() const { return FSize; }

 private:
  rtl::Integer FSize = 0;
};

// Sends UTF-8 to a connected socket. Once a send has failed every later Append fails
// too, so a gap in the text can never be followed by a reported success.
class TJsonWriterSock : public TJsonWriter {
  RTL_CLASS(TJsonWriterSock, TJsonWriter)
 public:
  explicit TJsonWriterSock(int ASocket) : FSocket(ASocket) {}
  using TJsonWriter::Append;
  rtl::Integer Append(const rtl::Char* buf, rtl::Integer Size) override;
  void Reset() override;

  int Socket() const { return FSocket; }
  rtl::Integer Size() const { return FSize; }

 private:
  int FSocket;
  rtl::Integer FSize = 0;
  bool FFailed = false;
};

// Number texts with "." whatever the locale; non-finite doubles give "null", the only
// valid JSON for them. A double's text has the fewest digits that read back as the same
// double. FloatToJsonChars writes it to out (room for kFloatJsonChars characters, which it
// may fill past the text) and answers its length, so writers need no string of their own.
inline constexpr rtl::Integer kFloatJsonChars = 48;
rtl::Integer FloatToJsonChars(double x, char* out);
rtl::String FloatToJsonText(double x);
rtl::Integer CurrToJsonChars(rtl::Currency c, char* out);
rtl::String CurrToJsonText(rtl::Currency c);

}  // namespace json
