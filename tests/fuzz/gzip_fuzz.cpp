// Feeds arbitrary bytes to the inflate side of the gzip streams: one gzip member through
// GzipDecompressStreamEx, or raw deflate and zlib-wrapped data through InflateStreamEx.
// The first input byte chooses the form and the streams, the rest is the compressed data.
// The input stream may hand out a few bytes per read (the way a socket or a pipe does)
// and the output may be a stream that is not in memory, already holding bytes. Besides
// memory and undefined-behaviour faults it stops when the outcome differs from zlib's own
// inflate over the same bytes:
// - what zlib reads to its end we read too, to the same bytes, stopping at the same place
//   in the input (what follows stays unread);
// - what zlib refuses we refuse, with "Data error" (or the missing dictionary), except a
//   gzip header checksum, which we skip unread;
// - failures are EZDecompressionError and nothing else.

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/gzip_stream.h"
#include "net/net_unit.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"

namespace {

using rtl::Int64;
using rtl::Integer;

enum : std::uint8_t {
  kFormMask = 0x03,  // gzip, gzip, raw deflate, zlib
  kTrickleIn = 0x04,
  kPlainOut = 0x08,
  kOutHasBytes = 0x10,
};

constexpr std::string_view kOutPrefix = "before";
constexpr std::uint8_t kFlagHeaderCrc = 0x02;

[[noreturn]] void Fail(const char* What) {
  std::fprintf(stderr, "gzip_fuzz: %s\n", What);
  std::abort();
}

// Another stream seen through reads of at most Step bytes; not a memory stream, so the
// code under test cannot take its short cuts for those.
class TPieceStream : public rtl::TStream {
  RTL_CLASS(TPieceStream, rtl::TStream)

 public:
  TPieceStream(rtl::TStream* Inner, Integer Step) : FInner(Inner), FStep(Step) {}
  Integer Read(void* Buffer, Integer Count) override { return FInner->Read(Buffer, std::min(Count, FStep)); }
  Integer Write(const void* Buffer, Integer Count) override { return FInner->Write(Buffer, Count); }
  Int64 Seek(Int64 Offset, rtl::TSeekOrigin Origin) override { return FInner->Seek(Offset, Origin); }

 private:
  rtl::TStream* FInner;
  Integer FStep;
};

struct ZlibResult {
  bool Ok = false;
  std::string Out;
  std::size_t Consumed = 0;
};

ZlibResult ZlibInflate(std::string_view In, int WindowBits) {
  ZlibResult result;
  z_stream state{};
  if (inflateInit2(&state, WindowBits) != Z_OK) Fail("inflateInit2 failed");
  state.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(In.data()));
  state.avail_in = static_cast<uInt>(In.size());
  int code = Z_OK;
  unsigned char buffer[16384];
  do {
    state.next_out = buffer;
    state.avail_out = sizeof buffer;
    code = inflate(&state, Z_NO_FLUSH);
    result.Out.append(reinterpret_cast<char*>(buffer), sizeof buffer - state.avail_out);
  } while (code == Z_OK);
  result.Ok = code == Z_STREAM_END;
  result.Consumed = In.size() - state.avail_in;
  inflateEnd(&state);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, net::NetUnit});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return -1;
  const std::uint8_t mode = data[0];
  const std::string_view in(reinterpret_cast<const char*>(data + 1), size - 1);
  const int form = mode & kFormMask;
  const bool gzip = form < 2;
  const int windowBits = gzip ? 16 + MAX_WBITS : form == 2 ? -MAX_WBITS : MAX_WBITS;
  const ZlibResult expected = ZlibInflate(in, windowBits);

  rtl::Owned<rtl::TBytesStream> source(rtl::Create<rtl::TBytesStream>(rtl::TBytes(in.begin(), in.end())));
  rtl::Owned<rtl::TMemoryStream> target(rtl::Create<rtl::TMemoryStream>());
  if (mode & kOutHasBytes) target->WriteBuffer(kOutPrefix.data(), static_cast<Integer>(kOutPrefix.size()));
  // The trickle size comes from the mode's top bits: 1, 3, 5 or 7 bytes per read.
  rtl::Owned<TPieceStream> trickle(rtl::Create<TPieceStream>(source.get(), 1 + 2 * (mode >> 6)));
  rtl::Owned<TPieceStream> plain(rtl::Create<TPieceStream>(target.get(), rtl::MaxInt));
  rtl::TStream* inStream = (mode & kTrickleIn) ? static_cast<rtl::TStream*>(trickle.get()) : source.get();
  rtl::TStream* outStream = (mode & kPlainOut) ? static_cast<rtl::TStream*>(plain.get()) : target.get();

  bool ok = true;
  try {
    if (gzip) {
      std::string name, comment;
      rtl::TDateTime time = 0;
      net::GzipDecompressStreamEx(inStream, outStream, name, time, comment);
    } else {
      net::InflateStreamEx(inStream, outStream, windowBits);
    }
  } catch (const net::EZDecompressionError& e) {
    ok = false;
    if (e.ErrorCode() != Z_DATA_ERROR && !(form == 3 && e.ErrorCode() == Z_NEED_DICT))
      Fail("a failure other than a data error or a missing dictionary");
  }

  const bool headerCrc = gzip && in.size() > 3 && (static_cast<std::uint8_t>(in[3]) & kFlagHeaderCrc);
  if (expected.Ok && !ok) Fail("refused what zlib reads");
  if (!expected.Ok && ok && !headerCrc) Fail("read what zlib refuses");
  if (!ok || !expected.Ok) return 0;

  const std::size_t prefix = (mode & kOutHasBytes) ? kOutPrefix.size() : 0;
  const std::string_view out(static_cast<const char*>(target->Memory()), static_cast<std::size_t>(target->Size()));
  if (out.substr(0, prefix) != kOutPrefix.substr(0, prefix)) Fail("the bytes already in the output changed");
  if (out.substr(prefix) != expected.Out) Fail("the output differs from zlib's");
  if (source->Position() != static_cast<Int64>(expected.Consumed))
    Fail("the input is not left just after the compressed data");
  return 0;
}
