#include "grids/addons/utf8_document.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/utf.h"

namespace vd {

namespace {

bool IsHighSurrogate(char16_t Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }

}  // namespace

void TUtf8Document::Clear() {
  FBuffer.reset();
  FSize = 0;
  FCapacity = 0;
  FPendingHigh = 0;
}

void TUtf8Document::Reserve(std::size_t More) {
  if (FCapacity - FSize >= More) return;
  const std::size_t capacity = std::max({FCapacity * 2, FSize + More, std::size_t{1} << 16});
  std::unique_ptr<char[]> buffer(new char[capacity]);
  if (FSize > 0) std::memcpy(buffer.get(), FBuffer.get(), FSize);
  FBuffer = std::move(buffer);
  FCapacity = capacity;
}

void TUtf8Document::Encode(std::u16string_view Text) {
  // A UTF-16 unit takes at most three bytes; a pair takes four for its two units.
  Reserve(3 * Text.size());
  FSize += rtl::Utf16ToUtf8(Text, FBuffer.get() + FSize);
}

void TUtf8Document::Append(std::u16string_view Text) {
  if (Text.empty()) return;
  if (FPendingHigh != 0) {
    const char16_t pair[2] = {FPendingHigh, Text.front()};
    FPendingHigh = 0;
    if (Text.front() >= 0xDC00 && Text.front() <= 0xDFFF) {
      Encode(std::u16string_view(pair, 2));
      Text.remove_prefix(1);
    } else {
      Encode(std::u16string_view(pair, 1));
    }
    if (Text.empty()) return;
  }
  if (IsHighSurrogate(Text.back())) {
    FPendingHigh = Text.back();
    Text.remove_suffix(1);
  }
  Encode(Text);
}

std::string_view TUtf8Document::Bytes() {
  if (FPendingHigh != 0) {
    const char16_t lone = FPendingHigh;
    FPendingHigh = 0;
    Encode(std::u16string_view(&lone, 1));
  }
  return {FBuffer.get(), FSize};
}

}  // namespace vd
