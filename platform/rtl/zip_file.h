#pragma once
// Writing zip archives: each entry deflated (method 8) into memory first, so its local
// header carries the real sizes and CRC-32, then the central directory and the end record
// on Close. No ZIP64: anything the 32- and 16-bit fields cannot hold is refused before a
// byte of it is written, so a refused entry leaves an archive that still closes whole.

#include <cstdint>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace rtl {

class TStream;

RTL_DECLARE_EXCEPTION(EZipException, Exception);

// What the format's fields can hold. Tests lower them to reach the refusals without
// writing gigabytes.
struct TZipLimits {
  // The largest size or offset a 32-bit field holds (all ones marks ZIP64 and is not used).
  UInt64 MaxBytes = 0xFFFFFFFEull;
  UInt64 MaxEntries = 0xFFFF;
};

class TZipFile : public TObject {
  RTL_CLASS(TZipFile, TObject)

 public:
  TZipFile() = default;
  explicit TZipFile(const TZipLimits& Limits) : FLimits(Limits) {}

  // Starts an empty archive at Stream's position (offsets count from the stream's start, as
  // after a prefix); the stream stays the caller's and must outlive Close. Raises EZipException when an archive is open
  // already.
  void Open(TStream* Stream);
  // Adds the whole content of Data (from its start) as the entry Name, deflated at zlib's
  // default level. "\" in the name becomes "/"; a name that is not ASCII goes as UTF-8
  // with the language-encoding flag. Stamped with the local time of the process clock.
  // Two entries may share a name. Raises EZipException when no archive is open and when
  // the entry would push a size, an offset or the entry count past the format's fields.
  void Add(TStream* Data, const String& Name);
  // Writes the central directory and the end record; the archive is complete. Nothing
  // when none is open.
  void Close();

  bool IsOpen() const { return FStream != nullptr; }
  Integer FileCount() const { return static_cast<Integer>(FEntries.size()); }

 private:
  struct TEntry {
    std::vector<Byte> Name;
    Word Flags = 0;
    Word Time = 0;
    Word Date = 0;
    std::uint32_t Crc = 0;
    UInt64 CompressedSize = 0;
    UInt64 Size = 0;
    UInt64 Offset = 0;  // of the local header in the stream
  };

  TZipLimits FLimits;
  TStream* FStream = nullptr;
  Int64 FStart = 0;       // the stream position the archive starts at
  UInt64 FWritten = 0;    // bytes of local headers and data so far
  UInt64 FDirectory = 0;  // bytes the central directory will take
  std::vector<TEntry> FEntries;
};

}  // namespace rtl
