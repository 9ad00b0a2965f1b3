// gzip members (RFC 1952): header, raw deflate data, CRC-32 and size trailer.

#include <cstring>

#include "net/gzip_stream.h"
#include "platform/rtl/datetime.h"

namespace net {
namespace {

constexpr unsigned char ID1 = 0x1F;
constexpr unsigned char ID2 = 0x8B;
constexpr unsigned char CMDeflate = 8;
constexpr unsigned char FlagHeaderCrc = 0x02;
constexpr unsigned char FlagExtra = 0x04;
constexpr unsigned char FlagName = 0x08;
constexpr unsigned char FlagComment = 0x10;
constexpr unsigned char FlagsReserved = 0xE0;
// Negative window bits make zlib leave out its own header and checksum; the gzip header and
// trailer written here take their place.
constexpr Integer RawDeflateWindowBits = -15;
constexpr Integer GzipMemLevel = 9;

[[noreturn]] void RaiseDataError() { throw EZDecompressionError(zeDataError, String()); }

// Reads until Count bytes or the end, so a stream that hands out pieces is read whole.
Integer ReadFully(rtl::TStream* Stream, void* Buffer, Integer Count) {
  auto* p = static_cast<unsigned char*>(Buffer);
  Integer done = 0;
  while (done < Count) {
    const Integer n = Stream->Read(p + done, Count - done);
    // Zero or a negative count ends the loop, so callers detect a short read by comparing the
    // result with Count.
    if (n <= 0) break;
    done += n;
  }
  return done;
}

void PutLE32(unsigned char* p, uLong Value) {
  // Shifting puts the low byte first whatever the host's byte order: 0x01020304 is stored as 04 03
  // 02 01.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(Value >> (8 * i));
}

uLong GetLE32(const unsigned char* p) { return uLong(p[0]) | uLong(p[1]) << 8 | uLong(p[2]) << 16 | uLong(p[3]) << 24; }

// Seconds since 1970 as MTIME; a time the field cannot hold is written as "no time" (0).
uLong MTimeOf(rtl::TDateTime DateTime) {
  if (DateTime == 0) return 0;
  const rtl::Int64 seconds = rtl::DateTimeToUnix(DateTime);
  // Dates before 1970 give a negative count and dates from February 2106 on need more than 32
  // bits; both become 0.
  return seconds >= 0 && seconds <= 0xFFFFFFFFLL ? static_cast<uLong>(seconds) : 0;
}

// The text up to its first zero byte: a zero inside would end the field early on reading
// and turn the rest of the header into garbage.
void WriteZeroTerminated(rtl::TStream* Stream, const std::string& Value) {
  const std::size_t len = std::strlen(Value.c_str());
  // The extra byte is the terminator that c_str() guarantees, so "ab" takes three bytes.
  Stream->WriteBuffer(Value.c_str(), static_cast<Integer>(len) + 1);
}

// The end of the stream ends the text just as a zero byte does, without an error.
std::string ReadZeroTerminated(rtl::TStream* Stream) {
  std::string result;
  char c;
  while (Stream->Read(&c, 1) == 1 && c != '\0') result += c;
  return result;
}

// Both paths leave the stream at End, whether the bytes were taken from memory or read back.
uLong CrcOfRange(rtl::TStream* Stream, rtl::Int64 Start, rtl::Int64 End) {
  uLong crc = crc32(0, Z_NULL, 0);
  if (auto* memory = dynamic_cast<rtl::TCustomMemoryStream*>(Stream); memory && End <= memory->Size()) {
    // The bytes are in memory already; no need to copy them out piece by piece.
    const auto* p = static_cast<const Bytef*>(memory->Memory()) + Start;
    for (rtl::Int64 left = End - Start; left > 0;) {
      // crc32 takes its length as uInt while the range is 64-bit, so the range is fed in pieces
      // that fit.
      const uInt n = static_cast<uInt>(left < ZBufferSize ? left : ZBufferSize);
      crc = crc32(crc, p, n);
      p += n;
      left -= n;
    }
    // Working through the pointer did not move the stream, so the position is set here.
    memory->SetPosition(End);
    return crc;
  }
  Bytef buffer[ZBufferSize];
  Stream->SetPosition(Start);
  for (rtl::Int64 left = End - Start; left > 0;) {
    const Integer want = static_cast<Integer>(left < ZBufferSize ? left : ZBufferSize);
    const Integer n = ReadFully(Stream, buffer, want);
    if (n <= 0) break;
    crc = crc32(crc, buffer, static_cast<uInt>(n));
    left -= n;
  }
  Stream->SetPosition(End);
  return crc;
}

}  // namespace

void GzipCompressStreamEx(rtl::TStream* inStream, rtl::TStream* outStream, const std::string& FileName,
                          const std::string& Comment, rtl::TDateTime DateTime) {
  // A text that starts with a zero byte would be written as an empty field, so it counts as absent
  // and its flag stays clear.
  const bool hasName = !FileName.empty() && FileName[0] != '\0';
  const bool hasComment = !Comment.empty() && Comment[0] != '\0';
  unsigned char header[10] = {ID1, ID2, CMDeflate, 0, 0, 0, 0, 0, 0, 0};
  header[3] = static_cast<unsigned char>((hasName ? FlagName : 0) | (hasComment ? FlagComment : 0));
  PutLE32(header + 4, MTimeOf(DateTime));

  // The input is read twice, once for the CRC and once for deflating, so it must be able to seek
  // back to start.
  const rtl::Int64 start = inStream->Position();
  uLong crc = crc32(0, Z_NULL, 0);
  {
    Bytef buffer[ZBufferSize];
    for (Integer n; (n = inStream->Read(buffer, ZBufferSize)) > 0;) crc = crc32(crc, buffer, static_cast<uInt>(n));
  }
  inStream->SetPosition(start);
  const rtl::Int64 size = inStream->Size() - start;

  outStream->WriteBuffer(header, sizeof header);
  if (hasName) WriteZeroTerminated(outStream, FileName);
  if (hasComment) WriteZeroTerminated(outStream, Comment);

  DeflateStreamEx(inStream, outStream, ZDefaultLevelIndex, ZDefaultStrategyIndex, GzipMemLevel, RawDeflateWindowBits);

  unsigned char trailer[8];
  PutLE32(trailer, crc);
  // The field holds the uncompressed size modulo 2^32: an input of 4294967301 bytes is recorded as
  // 5.
  PutLE32(trailer + 4, static_cast<uLong>(static_cast<rtl::UInt64>(size) & 0xFFFFFFFFu));
  outStream->WriteBuffer(trailer, sizeof trailer);
}

void GzipCompressStream(rtl::TStream* inStream, rtl::TStream* outStream) {
  GzipCompressStreamEx(inStream, outStream, std::string(), std::string(), 0);
}

// The optional fields have no index, so they must be consumed in exactly this order for inflating
// to start at the right byte. The checksum can only be compared after inflating, so on a mismatch
// the output has already been written, and the name, time and comment are already set.
void GzipDecompressStreamEx(rtl::TStream* inStream, rtl::TStream* outStream, std::string& FileName,
                            rtl::TDateTime& DateTime, std::string& Comment) {
  unsigned char header[10];
  if (ReadFully(inStream, header, sizeof header) != sizeof header || header[0] != ID1 || header[1] != ID2 ||
      header[2] != CMDeflate || (header[3] & FlagsReserved) != 0)
    RaiseDataError();
  const unsigned char flags = header[3];

  const uLong mtime = GetLE32(header + 4);
  DateTime = mtime != 0 ? rtl::UnixToDateTime(static_cast<rtl::Int64>(mtime)) : 0;

  if (flags & FlagExtra) {
    unsigned char len[2];
    if (ReadFully(inStream, len, 2) != 2) RaiseDataError();
    // The length is little-endian: bytes 04 01 mean 4 + 256 = 260 bytes to skip.
    inStream->Seek(len[0] | len[1] << 8, rtl::soCurrent);
  }
  FileName.clear();
  if (flags & FlagName) FileName = ReadZeroTerminated(inStream);
  Comment.clear();
  if (flags & FlagComment) Comment = ReadZeroTerminated(inStream);
  if (flags & FlagHeaderCrc) inStream->Seek(2, rtl::soCurrent);

  // Nothing is left to inflate, for example because a name without its zero byte ran to the end of
  // the input.
  if (inStream->Position() >= inStream->Size()) RaiseDataError();

  // The output may already hold earlier data; only what this member adds is checked.
  const rtl::Int64 outStart = outStream->Position();
  InflateStreamEx(inStream, outStream, RawDeflateWindowBits);
  const rtl::Int64 outEnd = outStream->Position();

  unsigned char trailer[8];
  if (ReadFully(inStream, trailer, sizeof trailer) != sizeof trailer) RaiseDataError();

  // The CRC is computed by going back over the output, so outStream must be readable and seekable,
  // not just writable.
  const uLong crc = CrcOfRange(outStream, outStart, outEnd);
  // Reduced modulo 2^32 like the stored size, so members of 4 GB and more still compare equal.
  const auto written = static_cast<uLong>(static_cast<rtl::UInt64>(outEnd - outStart) & 0xFFFFFFFFu);
  if (crc != GetLE32(trailer) || written != GetLE32(trailer + 4)) RaiseDataError();
}

void GzipDecompressStream(rtl::TStream* inStream, rtl::TStream* outStream) {
  std::string fileName, comment;
  rtl::TDateTime dateTime;
  GzipDecompressStreamEx(inStream, outStream, fileName, dateTime, comment);
}

}  // namespace net
