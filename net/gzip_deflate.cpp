// The deflate and inflate loops between two streams, with fixed 32 KB buffers.

#include "net/gzip_stream.h"

namespace net {
namespace {

constexpr int ZLevels[ZLevelIndexCount] = {0, 1, Z_DEFAULT_COMPRESSION, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9};

}  // namespace

void DeflateStreamLoop(z_stream& state, rtl::TStream* inStream, rtl::TStream* outStream) {
  Bytef inBuffer[ZBufferSize];
  Bytef outBuffer[ZBufferSize];

  Integer count = inStream->Read(inBuffer, ZBufferSize);
  while (count > 0) {
    state.next_in = inBuffer;
    state.avail_in = static_cast<uInt>(count);
    Integer result;
    do {
      state.next_out = outBuffer;
      state.avail_out = ZBufferSize;
      result = CheckDeflateResult(deflate(&state, Z_NO_FLUSH));
      outStream->WriteBuffer(outBuffer, ZBufferSize - static_cast<Integer>(state.avail_out));
    } while (result != Z_STREAM_END && state.avail_in > 0);
    count = inStream->Read(inBuffer, ZBufferSize);
  }

  // Also for an empty input, which then gives just the empty final block.
  Integer result;
  do {
    state.next_out = outBuffer;
    state.avail_out = ZBufferSize;
    result = CheckDeflateResult(deflate(&state, Z_FINISH));
    outStream->WriteBuffer(outBuffer, ZBufferSize - static_cast<Integer>(state.avail_out));
  } while (result != Z_STREAM_END);

  CheckDeflateResult(deflateEnd(&state));
}

void InflateStreamLoop(z_stream& state, rtl::TStream* inStream, rtl::TStream* outStream) {
  Bytef inBuffer[ZBufferSize];
  Bytef outBuffer[ZBufferSize];

  Integer count = inStream->Read(inBuffer, ZBufferSize);
  Integer result = Z_OK;
  while (result != Z_STREAM_END && count > 0) {
    state.next_in = inBuffer;
    state.avail_in = static_cast<uInt>(count);
    do {
      state.next_out = outBuffer;
      state.avail_out = ZBufferSize;
      result = CheckInflateResult(inflate(&state, Z_NO_FLUSH), false);
      // Without the dictionary nothing more can be consumed; re-reading the same bytes
      // would loop for ever.
      if (result == Z_NEED_DICT) throw EZDecompressionError(result, String());
      outStream->WriteBuffer(outBuffer, ZBufferSize - static_cast<Integer>(state.avail_out));
    } while (result != Z_STREAM_END && state.avail_out == 0);
    // What follows the compressed data (a trailer, the next member) belongs to the caller.
    if (state.avail_in > 0) inStream->Seek(-static_cast<rtl::Int64>(state.avail_in), rtl::soCurrent);
    if (result != Z_STREAM_END) count = inStream->Read(inBuffer, ZBufferSize);
  }
  // Input that ends inside the compressed data is damaged, not a shorter success.
  if (result != Z_STREAM_END) throw EZDecompressionError(zeDataError, String());
}

void DeflateStreamEx(rtl::TStream* inStream, rtl::TStream* outStream, Integer level, Integer strategy, Integer memLevel,
                     Integer windowBits) {
  if (level < 0 || level >= ZLevelIndexCount || strategy < 0 || strategy >= ZStrategyIndexCount)
    throw EZCompressionError(zeStreamError, String());
  z_stream state{};
  CheckDeflateResult(deflateInit2(&state, ZLevels[level], Z_DEFLATED, windowBits, memLevel, strategy));
  try {
    DeflateStreamLoop(state, inStream, outStream);
  } catch (...) {
    // The loop ends the state only when it gets through; a failed write must not leak it.
    deflateEnd(&state);
    throw;
  }
}

void InflateStreamEx(rtl::TStream* inStream, rtl::TStream* outStream, Integer windowBits) {
  z_stream state{};
  CheckInflateResult(inflateInit2(&state, windowBits), true);
  try {
    InflateStreamLoop(state, inStream, outStream);
  } catch (...) {
    inflateEnd(&state);
    throw;
  }
  CheckInflateResult(inflateEnd(&state), true);
}

}  // namespace net
