#include "net/helpers.h"

namespace net {

std::string PackWordBE(Word Value) {
  std::string result(2, '\0');
  result[0] = static_cast<char>(Value >> 8);
  result[1] = static_cast<char>(Value & 0xFF);
  return result;
}

Word UnpackWordBE(const std::string& Value, Integer Index) {
  if (Index < 1) return 0;
  const auto len = static_cast<std::size_t>(Index);
  // The high byte is taken only when a low byte follows it, so a lone last byte gives 0.
  const Word high = Value.size() > len ? static_cast<unsigned char>(Value[len - 1]) : 0;
  const Word low = Value.size() >= len + 1 ? static_cast<unsigned char>(Value[len]) : 0;
  return static_cast<Word>(high << 8 | low);
}

std::string PackLongBE(Cardinal Value) {
  std::string result(4, '\0');
  for (int i = 3; i >= 0; --i) {
    result[static_cast<std::size_t>(i)] = static_cast<char>(Value & 0xFF);
    Value >>= 8;
  }
  return result;
}

Cardinal SwapLongBytes(Cardinal Value) { return __builtin_bswap32(Value); }

std::string ReadBytesFromStream(rtl::TStream* Stream, Integer Count) {
  if (Count <= 0) return {};
  std::string result(static_cast<std::size_t>(Count), '\0');
  Integer done = 0;
  // A stream over a pipe or socket may hand out less than asked before its end.
  while (done < Count) {
    const Integer n = Stream->Read(result.data() + done, Count - done);
    if (n <= 0) break;
    done += n;
  }
  result.resize(static_cast<std::size_t>(done));
  return result;
}

void WriteBytesToStream(rtl::TStream* Stream, const std::string& Value) {
  if (Value.empty()) return;
  Stream->WriteBuffer(Value.data(), static_cast<Integer>(Value.size()));
}

}  // namespace net
