#pragma once
// Stream-to-stream deflate and inflate over zlib, and gzip members (RFC 1952) on top.
// Every zlib failure raises EZCompressionError or EZDecompressionError with zlib's code and
// its text; every gzip format failure raises EZDecompressionError "Data error" (code -3).
// Output already written stays in the output stream.

#include <zlib.h>

#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace net {

using rtl::Integer;
using rtl::String;

// The size of the buffers the deflate and inflate loops move data through.
constexpr Integer ZBufferSize = 32768;

// zlib's failure codes -1 to -6, in that order.
enum TZError { zeError, zeStreamError, zeDataError, zeMemoryError, zeBufferError, zeVersionError };

class EZLibError : public rtl::Exception {
 public:
  // The message is the text for the code; the second argument is not used.
  EZLibError(Integer code, const String& dummy);
  EZLibError(TZError error, const String& dummy);
  Integer ErrorCode() const { return FErrorCode; }

 protected:
  Integer FErrorCode = 0;
};

class EZCompressionError : public EZLibError {
 public:
  using EZLibError::EZLibError;
};

class EZDecompressionError : public EZLibError {
 public:
  using EZLibError::EZLibError;
};

// Compression level indexes: none, fastest, zlib's default, maximum, then levels 1 to 9.
inline constexpr Integer ZLevelIndexCount = 13;
inline constexpr Integer ZDefaultLevelIndex = 2;
// Strategy indexes 0..4 are zlib's strategies 0..4; 0 is the default.
inline constexpr Integer ZStrategyIndexCount = 5;
inline constexpr Integer ZDefaultStrategyIndex = 0;

// A negative code raises EZCompressionError; otherwise the code is returned.
Integer CheckDeflateResult(Integer code);
// A negative code raises EZDecompressionError, except the buffer error (-5) when
// RaiseBufferError is false; otherwise the code is returned.
Integer CheckInflateResult(Integer code, bool RaiseBufferError);

// The deflate and inflate loops over an initialised zlib state, with 32 KB buffers. The
// deflate loop ends the state. The inflate loop leaves inStream just after the compressed
// data (unconsumed input is given back by seeking) and raises "Data error" when the input
// ends before the compressed data does; the caller ends the state.
void DeflateStreamLoop(z_stream& state, rtl::TStream* inStream, rtl::TStream* outStream);
void InflateStreamLoop(z_stream& state, rtl::TStream* inStream, rtl::TStream* outStream);

// Compresses inStream from its position to its end into outStream. level and strategy
// are the indexes above; windowBits -15 writes raw deflate, 15 a zlib wrapper.
void DeflateStreamEx(rtl::TStream* inStream, rtl::TStream* outStream, Integer level, Integer strategy, Integer memLevel,
                     Integer windowBits);
void InflateStreamEx(rtl::TStream* inStream, rtl::TStream* outStream, Integer windowBits);

// Writes one gzip member for inStream from its position to its end. DateTime 0 writes no
// time stamp; FileName and Comment are written when not empty.
void GzipCompressStreamEx(rtl::TStream* inStream, rtl::TStream* outStream, const std::string& FileName,
                          const std::string& Comment, rtl::TDateTime DateTime);
void GzipCompressStream(rtl::TStream* inStream, rtl::TStream* outStream);

// Reads one gzip member from inStream's position and leaves inStream just after its
// trailer; data after the member stays unread. DateTime is 0 when the member has no time.
void GzipDecompressStreamEx(rtl::TStream* inStream, rtl::TStream* outStream, std::string& FileName,
                            rtl::TDateTime& DateTime, std::string& Comment);
void GzipDecompressStream(rtl::TStream* inStream, rtl::TStream* outStream);

}  // namespace net
