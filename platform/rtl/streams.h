#pragma once
// Streams: the abstract byte stream and its memory, bytes, string, handle and file forms.

#include "platform/rtl/encoding.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace rtl {

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position: read, written, sized and moved in.
class TStream : public TObject {
  RTL_CLASS(TStream, TObject)

 public:
  // The number of bytes transferred; fewer than Count at the end or on failure.
  virtual Integer Read(void* Buffer, Integer Count) = 0;
  virtual Integer Write(const void* Buffer, Integer Count) = 0;
  // The new position from the start.
  virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

  Int64 Position() { return Seek(0, soCurrent); }
  void SetPosition(Int64 Value) { Seek(Value, soBeginning); }
  virtual Int64 Size();
  // Truncates or extends; a stream that cannot change its size ignores the call.
  virtual void SetSize(Int64 NewSize);

  // Transfer exactly Count bytes or raise EReadError "Stream read error" /
  // EWriteError "Stream write error". Partial transfers (pipes) are continued.
  void ReadBuffer(void* Buffer, Integer Count);
  void WriteBuffer(const void* Buffer, Integer Count);
  // Reads Count bytes into Buffer, which is resized to Count.
  void ReadBuffer(TBytes& Buffer, Integer Count);
  void WriteBuffer(const TBytes& Buffer);

  // Copies Count bytes from Source's position; Count <= 0 copies the whole of Source
  // from its start. Returns the number of bytes copied.
  Int64 CopyFrom(TStream* Source, Int64 Count);
};

// A stream over a block of memory it does not size itself.
class TCustomMemoryStream : public TStream {
  RTL_CLASS(TCustomMemoryStream, TStream)

 public:
  Integer Read(void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 Size() override { return FSize; }
  void* Memory() const { return FMemory; }
  void SaveToStream(TStream* Stream);
  void SaveToFile(const String& FileName);

 protected:
  void SetPointer(void* Ptr, Int64 Size);
  // Size() without the virtual call, for const readers.
  Int64 ContentSize() const { return FSize; }
  Int64 FPosition = 0;

 private:
  void* FMemory = nullptr;
  Int64 FSize = 0;
};

// A growable stream in memory. The block grows through Realloc, which descendants may
// override; the default grows in steps of 8 KiB and keeps a requested capacity equal to
// the current size exact. The block must come from the C heap (malloc/realloc): a
// stream deleted without Free releases it with free().
class TMemoryStream : public TCustomMemoryStream {
  RTL_CLASS(TMemoryStream, TCustomMemoryStream)

 public:
  TMemoryStream() = default;
  ~TMemoryStream() override;
  void Destroy() override;

  Integer Write(const void* Buffer, Integer Count) override;
  void SetSize(Int64 NewSize) override;
  void Clear();
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const String& FileName);
  Integer Capacity() const { return FCapacity; }
  void SetCapacity(Integer NewCapacity);

 protected:
  // Returns the block for NewCapacity bytes (and may round NewCapacity up): 0 frees
  // the block and returns nullptr, the current capacity keeps it, anything else
  // reallocates it. A failure raises EStreamError "Out of memory while expanding
  // memory stream".
  virtual void* Realloc(Integer& NewCapacity);
  Integer FCapacity = 0;
};

// A memory stream whose block is a TBytes; Bytes() is that array, as long as the
// capacity (the first Size() bytes are the content).
class TBytesStream : public TMemoryStream {
  RTL_CLASS(TBytesStream, TMemoryStream)

 public:
  explicit TBytesStream(const TBytes& ABytes = {});
  ~TBytesStream() override;
  const TBytes& Bytes() const { return FBytes; }

 protected:
  void* Realloc(Integer& NewCapacity) override;

 private:
  TBytes FBytes;
};

// Text held as bytes of an encoding (by default the 8-bit code page, UTF-8 without a
// signature; no signature is written for any encoding).
class TStringStream : public TBytesStream {
  RTL_CLASS(TStringStream, TBytesStream)

 public:
  TStringStream();
  explicit TStringStream(const String& AString, TEncoding* AEncoding = nullptr, bool AOwnsEncoding = false);
  explicit TStringStream(const TBytes& ABytes);
  ~TStringStream() override;

  // The whole content decoded.
  String DataString() const;
  TEncoding* Encoding() const { return FEncoding; }
  // Decodes up to Count bytes from the position and moves past them.
  String ReadString(Integer Count);
  void WriteString(const String& AString);

 private:
  TEncoding* FEncoding;
  bool FOwnsEncoding = false;
};

// A stream over an open file descriptor it does not own.
class THandleStream : public TStream {
  RTL_CLASS(THandleStream, TStream)

 public:
  explicit THandleStream(int AHandle) : FHandle(AHandle) {}
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  // Truncates or extends the file (an extension reads as zeros); the position stays,
  // or moves to the new end when it lay beyond it. Raises EStreamError on failure.
  void SetSize(Int64 NewSize) override;
  int Handle() const { return FHandle; }

 protected:
  int FHandle;
};

// Open modes: one access mode, or fmCreate, combined with one share mode.
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;
// Added to a write access or fmCreate: every write lands at the file's end as it is at that
// moment, in one step with the write, even while other opens write the file too (O_APPEND).
// Reads and seeks move the position as usual; a write ignores it.
constexpr Word fmAppend = 0x0008;

// A file opened or created by name and closed when the stream goes.
//
// Linux has no share modes; they are emulated with advisory flock locks, which hold
// between any two opens (in one process or several) that use this class:
//
//   share mode                 read-only access    write access (or fmCreate)
//   compat / deny-none         no lock             LOCK_SH
//   deny-write                 LOCK_SH             LOCK_EX
//   deny-read / exclusive      LOCK_EX             LOCK_EX
//
// So readers that deny writing coexist with each other and with plain readers, and are
// refused while a deny-write writer holds the file; shared writers coexist with each
// other and are refused while anyone denies writing with write access. Two cases are
// looser than the share modes they stand for: a deny-write reader does not keep out a
// shared writer (both hold LOCK_SH), and a plain reader (no lock) is not kept out by an
// exclusive holder. A lock that cannot be had raises the open (or create) error.
// fmCreate takes its lock before truncating, so a refused create leaves the file intact.
class TFileStream : public THandleStream {
  RTL_CLASS(TFileStream, THandleStream)

 public:
  // Raises EFOpenError "Cannot open file "{name}". {reason}" or, with fmCreate,
  // EFCreateError "Cannot create file "{name}". {reason}".
  TFileStream(const String& AFileName, Word Mode);
  // Rights are the permission bits of a created file (before the umask).
  TFileStream(const String& AFileName, Word Mode, Cardinal Rights);
  ~TFileStream() override;
  const String& FileName() const { return FFileName; }

 private:
  String FFileName;
};

}  // namespace rtl
