#pragma once
// TUtf8Document: a text document kept as UTF-8 in one growing buffer, each appended piece
// encoded straight into it. A piece may end between the halves of a surrogate pair: the
// high half waits for the next piece, so the bytes are those of the whole text encoded
// at once.

#include <cstddef>
#include <memory>
#include <string_view>

namespace vd {

class TUtf8Document {
 public:
  void Clear();
  void Append(std::u16string_view Text);
  void Append(char16_t Unit) { Append(std::u16string_view(&Unit, 1)); }
  // The document's bytes; a high surrogate left waiting at the end counts as a lone one.
  std::string_view Bytes();

 private:
  void Reserve(std::size_t More);
  void Encode(std::u16string_view Text);

  std::unique_ptr<char[]> FBuffer;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
  char16_t FPendingHigh = 0;
};

}  // namespace vd
