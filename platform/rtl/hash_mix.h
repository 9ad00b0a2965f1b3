#pragma once
// Hashes for tables whose keys differ in a few bits only (record ids, integral numbers,
// bookmark bytes): MixHash64 spreads every bit of a value over all bits of the result (the
// finaliser of the SplitMix64 generator).

#include <cstddef>
#include <cstdint>

namespace rtl {

constexpr std::uint64_t MixHash64(std::uint64_t X) {
  X ^= X >> 30;
  X *= 0xBF58476D1CE4E5B9ULL;
  X ^= X >> 27;
  X *= 0x94D049BB133111EBULL;
  X ^= X >> 31;
  return X;
}

// A hash of Size bytes: FNV-1a over them, then mixed.
inline std::uint64_t HashBytes64(const void* Bytes, std::size_t Size) {
  const auto* bytes = static_cast<const unsigned char*>(Bytes);
  std::uint64_t h = 0xCBF29CE484222325ULL;
  for (std::size_t i = 0; i < Size; ++i) h = (h ^ bytes[i]) * 0x100000001B3ULL;
  return MixHash64(h);
}

}  // namespace rtl
