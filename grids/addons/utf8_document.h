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
  void Append(char16_t Unit) {
    // A separator between values: one byte where there is room, nothing waiting.
    if (Unit < 0x80 && FPendingHigh == 0 && FSize < FCapacity) {
      FBuffer.get()[FSize++] = static_cast<char>(Unit);
      return;
    }
    Append(std::u16string_view(&Unit, 1));
  }
  // Appends Quote, Text with every Quote in it doubled, and Quote again: the same bytes as
  // appending the pieces one by one, from one reservation, the runs between quotes
  // encoded whole.
  void AppendQuoted(std::u16string_view Text, char16_t Quote);
  // The document's bytes; a high surrogate left waiting at the end counts as a lone one.
  std::string_view Bytes();
  // The bytes encoded so far, a high surrogate still waiting for its other half left out:
  // what may go out before the document ends.
  [[nodiscard]] std::string_view Encoded() const { return {FBuffer.get(), FSize}; }
  // Forgets the encoded bytes, keeping the buffer and a waiting high surrogate.
  void DropEncoded() { FSize = 0; }

 private:
  void Reserve(std::size_t More);
  void Encode(std::u16string_view Text);

  struct TFree {
    void operator()(char* Block) const;
  };
  // Grown in place where the allocator can: a document of a million rows is not copied
  // at every doubling.
  std::unique_ptr<char, TFree> FBuffer;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
  char16_t FPendingHigh = 0;
};

}  // namespace vd
