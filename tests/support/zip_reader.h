/*
 * Takes the whole archive as a string of bytes and walks it from the back: the end record gives
 * the directory's place and entry count, each directory entry leads to its local header, and that
 * header leads to the compressed data. ReadZip drives the walk, using little-endian readers for
 * the fields and a raw inflate for the data. An entry joins the listing only after its content
 * passes the CRC-32 check, and the first failure returns at once with the entries read so far.
 */
#pragma once
// Reads back a zip archive our writer made, independently of it: the end record, each
// central directory entry, the local header it points to (which must agree with it), and
// the data inflated with zlib and checked against the CRC-32 and sizes. Any disagreement
// ends the reading with a message, so a test sees why an archive is broken.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

struct TZipReadEntry {
  std::string Name;
  unsigned Flags = 0;
  unsigned Method = 0;
  unsigned Time = 0;
  unsigned Date = 0;
  std::uint32_t Crc = 0;
  std::uint32_t CompressedSize = 0;
  // Where the local header starts, not the data behind it.
  std::uint32_t Offset = 0;
  std::string Content;
};

struct TZipListing {
  std::vector<TZipReadEntry> Entries;
  // Check this before trusting Entries, which may hold the entries that passed before the failure.
  std::string Error;  // empty when the archive reads back whole
};

namespace zip_reader_detail {

// Does no bounds check: the caller makes sure At + 1 is inside Bytes. The unsigned char casts keep
// bytes from 0x80 up from sign-extending into the high bits.
inline unsigned U16(const std::string& Bytes, std::size_t At) {
  return static_cast<unsigned char>(Bytes[At]) | static_cast<unsigned char>(Bytes[At + 1]) << 8;
}
inline std::uint32_t U32(const std::string& Bytes, std::size_t At) {
  return U16(Bytes, At) | static_cast<std::uint32_t>(U16(Bytes, At + 2)) << 16;
}

// Negative window bits mean raw deflate, with no zlib header or trailer, as zip stores it. Size
// must be exact: longer or shorter output fails, and so do input bytes left after the stream's
// end.
inline bool Inflate(const std::string& In, std::size_t Size, std::string& Out) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  Out.assign(Size, '\0');
  std::string input = In;
  char spare = 0;
  z.next_in = reinterpret_cast<Bytef*>(input.data());
  z.avail_in = static_cast<uInt>(input.size());
  // An empty entry still gets one byte of room; a stream that fills it fails the total_out check.
  z.next_out = reinterpret_cast<Bytef*>(Size != 0 ? Out.data() : &spare);
  z.avail_out = static_cast<uInt>(Size != 0 ? Size : 1);
  const int status = inflate(&z, Z_FINISH);
  const bool whole = status == Z_STREAM_END && z.avail_in == 0 && z.total_out == Size;
  inflateEnd(&z);
  return whole;
}

}  // namespace zip_reader_detail

inline TZipListing ReadZip(const std::string& Bytes) {
  using zip_reader_detail::U16;
  using zip_reader_detail::U32;
  TZipListing listing;
  // The size test comes first, so the subtraction cannot wrap. An archive comment would move the
  // record away from the last 22 bytes and is refused here.
  if (Bytes.size() < 22 || U32(Bytes, Bytes.size() - 22) != 0x06054b50) {
    listing.Error = "no end record at the end";
    return listing;
  }
  const std::size_t end = Bytes.size() - 22;
  const unsigned count = U16(Bytes, end + 10);
  const std::uint32_t directorySize = U32(Bytes, end + 12);
  std::size_t at = U32(Bytes, end + 16);
  // The directory must run right up to the end record: 100 bytes at offset 500 need end to be 600.
  if (U16(Bytes, end + 8) != count || at + directorySize != end) {
    listing.Error = "the end record disagrees with the directory";
    return listing;
  }
  for (unsigned i = 0; i < count; ++i) {
    if (at + 46 > end || U32(Bytes, at) != 0x02014b50) {
      listing.Error = "central entry " + std::to_string(i) + " is missing";
      return listing;
    }
    TZipReadEntry entry;
    entry.Flags = U16(Bytes, at + 8);
    entry.Method = U16(Bytes, at + 10);
    entry.Time = U16(Bytes, at + 12);
    entry.Date = U16(Bytes, at + 14);
    entry.Crc = U32(Bytes, at + 16);
    entry.CompressedSize = U32(Bytes, at + 20);
    const std::uint32_t size = U32(Bytes, at + 24);
    const unsigned nameLength = U16(Bytes, at + 28);
    const std::size_t extras = U16(Bytes, at + 30) + static_cast<std::size_t>(U16(Bytes, at + 32));
    entry.Offset = U32(Bytes, at + 42);
    entry.Name = Bytes.substr(at + 46, nameLength);
    at += 46 + nameLength + extras;

    const std::size_t local = entry.Offset;
    if (local + 30 > Bytes.size() || U32(Bytes, local) != 0x04034b50 || U16(Bytes, local + 6) != entry.Flags ||
        U16(Bytes, local + 8) != entry.Method || U16(Bytes, local + 10) != entry.Time ||
        U16(Bytes, local + 12) != entry.Date || U32(Bytes, local + 14) != entry.Crc ||
        U32(Bytes, local + 18) != entry.CompressedSize || U32(Bytes, local + 22) != size ||
        U16(Bytes, local + 26) != nameLength || Bytes.compare(local + 30, nameLength, entry.Name) != 0) {
      listing.Error = "the local header of " + entry.Name + " disagrees with its central entry";
      return listing;
    }
    // The extra field's length comes from the local header, since it may differ from the central
    // entry's.
    const std::size_t data = local + 30 + nameLength + U16(Bytes, local + 28);
    if (data + entry.CompressedSize > Bytes.size() ||
        !zip_reader_detail::Inflate(Bytes.substr(data, entry.CompressedSize), size, entry.Content)) {
      listing.Error = "the data of " + entry.Name + " does not inflate to its size";
      return listing;
    }
    if (crc32(0, reinterpret_cast<const Bytef*>(entry.Content.data()), static_cast<uInt>(entry.Content.size())) !=
        entry.Crc) {
      listing.Error = "the CRC-32 of " + entry.Name + " is wrong";
      return listing;
    }
    listing.Entries.push_back(std::move(entry));
  }
  return listing;
}
