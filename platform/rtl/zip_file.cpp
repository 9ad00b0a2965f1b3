#include "platform/rtl/zip_file.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"

namespace rtl {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr UInt64 kLocalHeaderSize = 30;
constexpr UInt64 kCentralHeaderSize = 46;
constexpr UInt64 kEndRecordSize = 22;
constexpr Word kDeflate = 8;
constexpr Word kVersionNeeded = 20;  // deflate
// Made on Unix, so readers take the permission bits of the external attributes.
constexpr Word kVersionMadeBy = 3 << 8 | 20;
constexpr std::uint32_t kRegularFile0644 = 0100644u << 16;
constexpr Word kUtf8NameFlag = 1 << 11;
constexpr Integer kChunk = 64 * 1024;

class TLittleEndian {
 public:
  void U16(unsigned Value) {
    FBytes.push_back(static_cast<Byte>(Value));
    FBytes.push_back(static_cast<Byte>(Value >> 8));
  }
  void U32(UInt64 Value) {
    U16(static_cast<unsigned>(Value & 0xFFFF));
    U16(static_cast<unsigned>(Value >> 16 & 0xFFFF));
  }
  void Bytes(const std::vector<Byte>& Value) { FBytes.insert(FBytes.end(), Value.begin(), Value.end()); }
  const std::vector<Byte>& Content() const { return FBytes; }

 private:
  std::vector<Byte> FBytes;
};

void WriteAll(TStream* Stream, const std::vector<Byte>& Bytes) {
  for (std::size_t done = 0; done < Bytes.size();) {
    const auto count = static_cast<Integer>(std::min<std::size_t>(Bytes.size() - done, 1u << 30));
    Stream->WriteBuffer(Bytes.data() + done, count);
    done += static_cast<std::size_t>(count);
  }
}

// DOS date and time of the local wall clock; outside the years DOS can hold, its nearest end.
void DosDateTime(Word& Date, Word& Time) {
  Word year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDateTime(CurrentClock().Now(), year, month, day, hour, minute, second, msec);
  if (year < 1980) {
    year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  } else if (year > 2107) {
    year = 2107, month = 12, day = 31, hour = 23, minute = 59, second = 58;
  }
  Date = static_cast<Word>((year - 1980) << 9 | month << 5 | day);
  Time = static_cast<Word>(hour << 11 | minute << 5 | second / 2);
}

std::string ShownName(const std::vector<Byte>& Name) { return std::string(Name.begin(), Name.end()); }

[[noreturn]] void TooLarge(const std::vector<Byte>& Name, const char* What) {
  throw EZipException(Utf8ToString("Cannot add \"" + ShownName(Name) + "\" to the zip archive: " + What +
                                   " would pass 4 GiB, which needs ZIP64"));
}

// Raw deflate into a buffer, with the CRC-32 and length of what went in.
class TDeflater {
 public:
  TDeflater(std::vector<Byte>& Out, UInt64 Expected) : FOut(Out) {
    if (deflateInit2(&FZ, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw EZipException(u"Cannot start the deflate compressor");
    // Room for the whole result at once when the source tells its size, as most do.
    FOut.assign(deflateBound(&FZ, static_cast<uLong>(Expected)), 0);
  }
  ~TDeflater() { deflateEnd(&FZ); }
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;

  void Feed(const Byte* Input, std::size_t Count) {
    FCrc = crc32(FCrc, Input, static_cast<uInt>(Count));
    FSize += Count;
    Pump(Input, Count, Z_NO_FLUSH);
  }
  void Finish() {
    Pump(nullptr, 0, Z_FINISH);
    FOut.resize(FProduced);
  }
  std::uint32_t Crc() const { return static_cast<std::uint32_t>(FCrc); }
  UInt64 Size() const { return FSize; }

 private:
  void Pump(const Byte* Input, std::size_t Count, int Flush) {
    FZ.next_in = const_cast<Byte*>(Input);
    FZ.avail_in = static_cast<uInt>(Count);
    for (;;) {
      if (FProduced == FOut.size()) FOut.resize(FOut.size() + std::max<std::size_t>(FOut.size() / 2, kChunk));
      const auto room = static_cast<uInt>(std::min<std::size_t>(FOut.size() - FProduced, 1u << 30));
      FZ.next_out = FOut.data() + FProduced;
      FZ.avail_out = room;
      const int status = deflate(&FZ, Flush);
      FProduced += room - FZ.avail_out;
      if (status == Z_STREAM_ERROR) throw EZipException(u"The deflate compressor failed");
      if (Flush == Z_FINISH ? status == Z_STREAM_END : FZ.avail_in == 0 && FZ.avail_out != 0) return;
    }
  }

  std::vector<Byte>& FOut;
  z_stream FZ{};
  std::size_t FProduced = 0;
  uLong FCrc = crc32(0, nullptr, 0);
  UInt64 FSize = 0;
};

// The whole of Data deflated raw into Out, with its CRC-32 and length. An entry too large
// for the format is refused as soon as that shows, from the announced size or while
// reading. A memory stream is read in place.
void Deflate(TStream* Data, UInt64 Limit, const std::vector<Byte>& Name, std::vector<Byte>& Out, std::uint32_t& Crc,
             UInt64& Size) {
  const Int64 announced = std::max<Int64>(Data->Size(), 0);
  if (static_cast<UInt64>(announced) > Limit) TooLarge(Name, "the entry");
  TDeflater deflater(Out, static_cast<UInt64>(announced));
  if (auto* memory = dynamic_cast<TCustomMemoryStream*>(Data)) {
    const auto* bytes = static_cast<const Byte*>(memory->Memory());
    for (std::size_t done = 0; done < static_cast<std::size_t>(announced);) {
      const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(announced) - done, 1u << 30);
      deflater.Feed(bytes + done, count);
      done += count;
    }
    memory->Seek(0, soEnd);
  } else {
    std::vector<Byte> input(kChunk);
    Data->SetPosition(0);
    for (Integer read; (read = Data->Read(input.data(), kChunk)) > 0;) {
      deflater.Feed(input.data(), static_cast<std::size_t>(read));
      if (deflater.Size() > Limit) TooLarge(Name, "the entry");
    }
  }
  deflater.Finish();
  Crc = deflater.Crc();
  Size = deflater.Size();
}

// The run of fields the local header and the directory entry both carry, in the same order,
// from the version needed to the name's length. A template, as the entry is the writer's own
// type.
template <class TEntryFields>
void SharedFields(TLittleEndian& Out, const TEntryFields& Entry) {
  Out.U16(kVersionNeeded);
  Out.U16(Entry.Flags);
  Out.U16(kDeflate);
  Out.U16(Entry.Time);
  Out.U16(Entry.Date);
  Out.U32(Entry.Crc);
  Out.U32(Entry.CompressedSize);
  Out.U32(Entry.Size);
  Out.U16(static_cast<unsigned>(Entry.Name.size()));
}

}  // namespace

void TZipFile::Open(TStream* Stream) {
  if (FStream != nullptr) throw EZipException(u"The zip archive is open already");
  FStream = Stream;
  FStart = Stream->Position();
  FWritten = 0;
  FDirectory = 0;
  FEntries.clear();
}

void TZipFile::Add(TStream* Data, const String& Name) {
  if (FStream == nullptr) throw EZipException(u"The zip archive is not open for writing");
  TEntry entry;
  String name = Name;
  std::replace(name.begin(), name.end(), u'\\', u'/');
  const std::string utf8 = StringToUtf8(name);
  entry.Name.assign(utf8.begin(), utf8.end());
  if (std::any_of(name.begin(), name.end(), [](Char c) { return c > 0x7F; })) entry.Flags |= kUtf8NameFlag;
  if (entry.Name.size() > 0xFFFF)
    throw EZipException(u"Cannot add an entry to the zip archive: its name is longer than 65,535 bytes");
  if (FEntries.size() + 1 > FLimits.MaxEntries)
    throw EZipException(Utf8ToString("Cannot add \"" + ShownName(entry.Name) + "\" to the zip archive: it holds " +
                                     std::to_string(FLimits.MaxEntries) + " entries already, the most without ZIP64"));

  std::vector<Byte> compressed;
  Deflate(Data, FLimits.MaxBytes, entry.Name, compressed, entry.Crc, entry.Size);
  entry.CompressedSize = compressed.size();
  // The entry, and with it the directory and the end record, must stay inside the 32-bit
  // offsets, or Close could not finish what this begins.
  const UInt64 local = kLocalHeaderSize + entry.Name.size() + entry.CompressedSize;
  const UInt64 central = kCentralHeaderSize + entry.Name.size();
  if (entry.CompressedSize > FLimits.MaxBytes) TooLarge(entry.Name, "the compressed entry");
  if (static_cast<UInt64>(FStart) + FWritten + local + FDirectory + central + kEndRecordSize > FLimits.MaxBytes)
    TooLarge(entry.Name, "the archive");
  DosDateTime(entry.Date, entry.Time);
  entry.Offset = static_cast<UInt64>(FStart) + FWritten;

  TLittleEndian header;
  header.U32(kLocalSignature);
  SharedFields(header, entry);
  header.U16(0);  // no extra field
  header.Bytes(entry.Name);
  FStream->SetPosition(FStart + static_cast<Int64>(FWritten));
  WriteAll(FStream, header.Content());
  WriteAll(FStream, compressed);
  FWritten += local;
  FDirectory += central;
  FEntries.push_back(std::move(entry));
}

void TZipFile::Close() {
  if (FStream == nullptr) return;
  TLittleEndian directory;
  for (const TEntry& entry : FEntries) {
    directory.U32(kCentralSignature);
    directory.U16(kVersionMadeBy);
    SharedFields(directory, entry);
    directory.U16(0);  // extra field
    directory.U16(0);  // comment
    directory.U16(0);  // disk number
    directory.U16(0);  // internal attributes
    directory.U32(kRegularFile0644);
    directory.U32(entry.Offset);
    directory.Bytes(entry.Name);
  }
  directory.U32(kEndSignature);
  directory.U16(0);  // this disk
  directory.U16(0);  // the disk the directory starts on
  directory.U16(static_cast<unsigned>(FEntries.size()));
  directory.U16(static_cast<unsigned>(FEntries.size()));
  directory.U32(FDirectory);
  directory.U32(static_cast<UInt64>(FStart) + FWritten);
  directory.U16(0);  // comment
  FStream->SetPosition(FStart + static_cast<Int64>(FWritten));
  // Forgotten first: a stream that fails here leaves no half-closed archive to close again.
  TStream* stream = FStream;
  FStream = nullptr;
  FEntries.clear();
  WriteAll(stream, directory.Content());
}

}  // namespace rtl
