/*
 * Provides streams over memory, from plain reading of a given block to growing storage and encoded
 * text. A write that needs room goes through SetCapacity to the virtual Realloc, and SetPointer
 * records the block it returns; the byte-array stream changes where the block lives by overriding
 * Realloc. Size marks the end of the content and capacity the end of the block, which may be
 * longer. Reads and writes share FPosition.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

namespace rtl {

namespace {

constexpr Integer kMemoryDelta = 0x2000;  // a power of two

[[noreturn]] void RaiseOutOfMemory() { throw EStreamError(u"Out of memory while expanding memory stream"); }

}  // namespace

// TCustomMemoryStream

void TCustomMemoryStream::SetPointer(void* Ptr, Int64 Size) {
  FMemory = Ptr;
  FSize = Size;
}

Integer TCustomMemoryStream::Read(void* Buffer, Integer Count) {
  // Seek can leave the position negative or past the end; both read as nothing.
  if (FPosition < 0 || Count <= 0 || FPosition >= FSize) return 0;
  const auto n = static_cast<Integer>(std::min<Int64>(FSize - FPosition, Count));
  std::memcpy(Buffer, static_cast<const Byte*>(FMemory) + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

// The position is not clamped. From the end, a negative offset steps back: size 10 and offset -4
// give 6.
Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning:
      FPosition = Offset;
      break;
    case soCurrent:
      FPosition += Offset;
      break;
    case soEnd:
      FPosition = FSize + Offset;
      break;
  }
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  const auto* p = static_cast<const Byte*>(FMemory);
  Int64 left = FSize;
  while (left > 0) {
    // WriteBuffer takes an Integer count, so larger content goes out in pieces. FPosition plays no
    // part: the whole content is saved.
    const auto n = static_cast<Integer>(std::min<Int64>(left, MaxInt));
    Stream->WriteBuffer(p, n);
    p += n;
    left -= n;
  }
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

// TMemoryStream

TMemoryStream::~TMemoryStream() {
  // Reached without Destroy only when the stream was deleted directly; the block then
  // came from the C heap (see the header).
  if (Memory() != nullptr) std::free(Memory());
}

// Clearing here still reaches a descendant's Realloc, which a call from the base destructor would
// not, and leaves that destructor nothing to free.
void TMemoryStream::Destroy() {
  Clear();
  TCustomMemoryStream::Destroy();
}

// NewCapacity is also a result: it may come back rounded up, and SetCapacity stores that value. A
// request equal to Size is not rounded, so a block can be trimmed to its content.
void* TMemoryStream::Realloc(Integer& NewCapacity) {
  if (NewCapacity < 0) RaiseOutOfMemory();
  if (NewCapacity > 0 && NewCapacity != Size()) {
    // Checked first because the rounding below would overflow.
    if (NewCapacity > MaxInt - (kMemoryDelta - 1)) RaiseOutOfMemory();
    // The mask works only because kMemoryDelta is a power of two: 1 becomes 8192 and 8193 becomes
    // 16384.
    NewCapacity = (NewCapacity + (kMemoryDelta - 1)) & ~(kMemoryDelta - 1);
  }
  void* result = Memory();
  if (NewCapacity == FCapacity) return result;
  if (NewCapacity == 0) {
    std::free(result);
    return nullptr;
  }
  result = std::realloc(result, static_cast<std::size_t>(NewCapacity));
  // A failed realloc leaves the old block valid, and Memory() still points to it, so the stream
  // keeps its content after the exception.
  if (result == nullptr) RaiseOutOfMemory();
  return result;
}

void TMemoryStream::SetCapacity(Integer NewCapacity) {
  void* block = Realloc(NewCapacity);
  // A capacity below the size cuts the content, so nothing reads past the block.
  SetPointer(block, std::min<Int64>(Size(), NewCapacity));
  FCapacity = NewCapacity;
}

Integer TMemoryStream::Write(const void* Buffer, Integer Count) {
  if (FPosition < 0 || Count <= 0) return 0;
  // Computed in 64 bits so that the sum can pass MaxInt and be rejected below. With size 10,
  // position 15 and Count 5, end is 20, bytes 10 to 14 are zeroed and 15 to 19 written.
  const Int64 end = FPosition + Count;
  const Int64 oldSize = Size();
  if (end > oldSize) {
    if (end > FCapacity) {
      if (end > MaxInt) RaiseOutOfMemory();
      SetCapacity(static_cast<Integer>(end));
    }
    SetPointer(Memory(), end);
    // A write past the end leaves a gap; it reads as zeros, not as old heap contents.
    if (FPosition > oldSize)
      std::memset(static_cast<Byte*>(Memory()) + oldSize, 0, static_cast<std::size_t>(FPosition - oldSize));
  }
  std::memcpy(static_cast<Byte*>(Memory()) + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition = end;
  return Count;
}

void TMemoryStream::SetSize(Int64 NewSize) {
  if (NewSize < 0 || NewSize > MaxInt) RaiseOutOfMemory();
  const Int64 oldSize = Size();
  SetCapacity(static_cast<Integer>(NewSize));
  // SetCapacity only keeps or cuts the size, so growth is recorded here; the new bytes are then
  // zeroed, since realloc leaves them undefined.
  SetPointer(Memory(), NewSize);
  if (NewSize > oldSize)
    std::memset(static_cast<Byte*>(Memory()) + oldSize, 0, static_cast<std::size_t>(NewSize - oldSize));
  if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  SetPointer(nullptr, 0);
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  // The source is rewound, so all of it is loaded wherever it stood.
  Stream->SetPosition(0);
  const Int64 count = Stream->Size();
  // Comes before the read because it makes room and rejects a count above MaxInt, which the cast
  // to Integer relies on.
  SetSize(count);
  if (count != 0) Stream->ReadBuffer(Memory(), static_cast<Integer>(count));
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

// TBytesStream

TBytesStream::TBytesStream(const TBytes& ABytes) : FBytes(ABytes) {
  if (FBytes.size() > static_cast<std::size_t>(MaxInt)) RaiseOutOfMemory();
  SetPointer(FBytes.empty() ? nullptr : FBytes.data(), static_cast<Int64>(FBytes.size()));
  FCapacity = static_cast<Integer>(FBytes.size());
}

TBytesStream::~TBytesStream() {
  // The block is the array, not a C heap block: keep the base destructor off it.
  SetPointer(nullptr, 0);
  FCapacity = 0;
}

void* TBytesStream::Realloc(Integer& NewCapacity) {
  if (NewCapacity < 0) RaiseOutOfMemory();
  // Appending grows the array geometrically so that many small writes stay linear.
  if (NewCapacity > FCapacity && NewCapacity != Size()) {
    // Grows by half: at capacity 100 a request for 101 gives 150. An empty array gets just what
    // was asked for.
    const Int64 grown = static_cast<Int64>(FCapacity) + FCapacity / 2;
    NewCapacity = static_cast<Integer>(std::min<Int64>(MaxInt, std::max<Int64>(NewCapacity, grown)));
  }
  if (NewCapacity == 0) {
    // The swap releases the storage, which a resize to 0 would keep.
    TBytes().swap(FBytes);
    return nullptr;
  }
  if (NewCapacity != FCapacity) {
    try {
      FBytes.resize(static_cast<std::size_t>(NewCapacity));
    } catch (const std::bad_alloc&) {
      RaiseOutOfMemory();
    }
  }
  // The array is as long as the capacity, not the content, and resizing may have moved it, so its
  // address is taken afresh.
  return FBytes.data();
}

// TStringStream

TStringStream::TStringStream() : TStringStream(String()) {}

// The base is constructed before FEncoding is set, so the choice of encoding is repeated instead
// of read from the member.
TStringStream::TStringStream(const String& AString, TEncoding* AEncoding, bool AOwnsEncoding)
    : TBytesStream((AEncoding != nullptr ? AEncoding : TEncoding::Default())->GetBytes(AString)),
      FEncoding(AEncoding != nullptr ? AEncoding : TEncoding::Default()),
      // The shared standard encodings are never freed, whatever the caller says.
      FOwnsEncoding(AOwnsEncoding && !TEncoding::IsStandardEncoding(FEncoding)) {}

TStringStream::TStringStream(const TBytes& ABytes) : TBytesStream(ABytes), FEncoding(TEncoding::Default()) {}

TStringStream::~TStringStream() {
  if (FOwnsEncoding) Free(FEncoding);
}

String TStringStream::DataString() const {
  // Bounded by the content size, since the array may be longer after growth. The position is
  // neither used nor moved.
  return FEncoding->GetString(Bytes().data(), static_cast<Integer>(ContentSize()));
}

// Count is in bytes, not characters, so it should end on a character boundary of the encoding.
// With size 10 and position 7, a Count of 5 decodes 3 bytes.
String TStringStream::ReadString(Integer Count) {
  const Int64 available = Size() - FPosition;
  if (FPosition < 0 || Count <= 0 || available <= 0) return {};
  const auto n = static_cast<Integer>(std::min<Int64>(available, Count));
  String result = FEncoding->GetString(Bytes().data() + FPosition, n);
  FPosition += n;
  return result;
}

void TStringStream::WriteString(const String& AString) { WriteBuffer(FEncoding->GetBytes(AString)); }

}  // namespace rtl
