#pragma once
// Data as varied as a user's, for every benchmark table: texts that do not repeat (words
// drawn syllable by syllable from a hash of the record number, so that neighbouring records
// share neither a prefix nor a length), keys scattered over the records (a bijection of
// the record number, so that every key is still unique), and a scattered half of the
// records for filters that hide records. A figure taken only on repeating data or keys in
// record order flatters every cache and hash the code keeps; these are the tables the
// goals are taken on.

#include <cstdint>
#include <string>

#include "platform/rtl/types.h"

namespace bench::varied {

// A 64-bit mix with every input bit reaching every output bit (the finaliser of SplitMix64).
constexpr std::uint64_t Mix(std::uint64_t X) {
  X += 0x9E3779B97F4A7C15ull;
  X = (X ^ (X >> 30)) * 0xBF58476D1CE4E5B9ull;
  X = (X ^ (X >> 27)) * 0x94D049BB133111EBull;
  return X ^ (X >> 31);
}

// 64 syllables: six bits of the hash choose one, so a word of a few syllables is distinct
// for nearly every record of a million.
inline constexpr const char* kSyllables[64] = {
    "ka", "lo", "mi", "ne", "ru", "sa", "te", "vi", "zo", "be", "da", "fo", "gu", "hi", "jo", "ku",
    "la", "me", "no", "pi", "ra", "se", "to", "vu", "wa", "ye", "zi", "bra", "dri", "flo", "gre", "kla",
    "mor", "nel", "pas", "quin", "rol", "sten", "tar", "vel", "wen", "xan", "yor", "zel", "an", "el", "in", "on",
    "ur", "ost", "ard", "enk", "ilm", "orp", "uts", "chai", "shen", "thor", "phia", "stra", "blu", "cri", "dwa", "fen"};

// A word of 3 to 5 syllables made from Seed; Salt makes another field's words from the same
// record number differ.
inline std::string Word(std::uint64_t Seed, std::uint64_t Salt = 0) {
  std::uint64_t h = Mix(Seed * 0x100000001B3ull ^ Mix(Salt));
  const int syllables = 3 + static_cast<int>(h % 3);
  h /= 3;
  std::string word;
  for (int i = 0; i < syllables; ++i) {
    word += kSyllables[h & 63];
    h >>= 6;
  }
  word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

// A text of Words words for record Record: nearly every record's text is its own.
inline std::string Text(std::uint64_t Record, int Words, std::uint64_t Salt = 0) {
  std::string text;
  for (int i = 0; i < Words; ++i) {
    if (i != 0) text += ' ';
    text += Word(Record * 16 + static_cast<std::uint64_t>(i), Salt);
  }
  return text;
}

inline rtl::String Utf16(const std::string& Text) { return rtl::String(Text.begin(), Text.end()); }

// A key for record Record of Count records: each of 0..Count-1 once, scattered, so that
// neighbouring records' keys are far apart. Multiplying by an odd constant and masking is a
// bijection on a power of two; values past Count are stepped over by cycle walking.
inline std::uint64_t ScatteredKey(std::uint64_t Record, std::uint64_t Count) {
  std::uint64_t mask = 1;
  while (mask < Count) mask <<= 1;
  --mask;
  std::uint64_t x = Record;
  do {
    x = (x * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) & mask;
    x ^= x >> 7;
    x &= mask;
  } while (x >= Count);
  return x;
}

// Whether a filter that hides a scattered half of the records keeps Record.
inline bool KeptByHalfFilter(std::uint64_t Record) { return (Mix(Record ^ 0x5DEECE66Dull) & 1) != 0; }

}  // namespace bench::varied
