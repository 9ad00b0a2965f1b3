/*
 * Default TStream operations built on the virtual Read, Write and Seek, so a descendant supplies
 * those and gets sizing, exact-count transfer and block-wise copying on top.
 */
#include "platform/rtl/streams.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace rtl {

Int64 TStream::Size() {
  // The position is noted first because measuring the size moves it to the end.
  const Int64 position = Seek(0, soCurrent);
  const Int64 size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::SetSize(Int64) {}

void TStream::ReadBuffer(void* Buffer, Integer Count) {
  auto* p = static_cast<Byte*>(Buffer);
  Integer done = 0;
  while (done < Count) {
    const Integer n = Read(p + done, Count - done);
    // Zero counts as failure too, or the loop would spin forever at the end.
    if (n <= 0) throw EReadError(u"Stream read error");
    done += n;
  }
}

void TStream::WriteBuffer(const void* Buffer, Integer Count) {
  const auto* p = static_cast<const Byte*>(Buffer);
  Integer done = 0;
  while (done < Count) {
    const Integer n = Write(p + done, Count - done);
    if (n <= 0) throw EWriteError(u"Stream write error");
    done += n;
  }
}

void TStream::ReadBuffer(TBytes& Buffer, Integer Count) {
  // A negative Count would turn into a huge size_t in the resize.
  if (Count < 0) throw EReadError(u"Stream read error");
  Buffer.resize(static_cast<std::size_t>(Count));
  ReadBuffer(Buffer.data(), Count);
}

void TStream::WriteBuffer(const TBytes& Buffer) {
  if (Buffer.size() > static_cast<std::size_t>(MaxInt)) throw EWriteError(u"Stream write error");
  WriteBuffer(Buffer.data(), static_cast<Integer>(Buffer.size()));
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
  if (Count <= 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  constexpr Int64 kMaxBuffer = 1 << 20;
  const Int64 result = Count;
  // An empty source still gets a one-byte buffer and copies nothing; 2,500,000 bytes go as two
  // blocks of 1,048,576 and one of 402,848.
  std::vector<Byte> buffer(static_cast<std::size_t>(std::clamp<Int64>(Count, 1, kMaxBuffer)));
  while (Count > 0) {
    const auto n = static_cast<Integer>(std::min<Int64>(Count, kMaxBuffer));
    Source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    Count -= n;
  }
  return result;
}

}  // namespace rtl
