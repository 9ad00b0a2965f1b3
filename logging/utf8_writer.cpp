#include "logging/utf8_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace logging {

namespace {

// Every entry's bytes fit here after the first few, so the buffer is sized once.
constexpr std::size_t Utf8WriterInitialRoom = 256;

bool IsHighSurrogate(char32_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(char32_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

char* Utf8WriterPut(char* P, char32_t C) {
  if (C < 0x80) {
    *P++ = static_cast<char>(C);
    return P;
  }
  if (C < 0x800) {
    *P++ = static_cast<char>(0xC0 | (C >> 6));
  } else if (C < 0x10000) {
    *P++ = static_cast<char>(0xE0 | (C >> 12));
    *P++ = static_cast<char>(0x80 | ((C >> 6) & 0x3F));
  } else {
    *P++ = static_cast<char>(0xF0 | (C >> 18));
    *P++ = static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    *P++ = static_cast<char>(0x80 | ((C >> 6) & 0x3F));
  }
  *P++ = static_cast<char>(0x80 | (C & 0x3F));
  return P;
}

}  // namespace

TLogUtf8Writer::TLogUtf8Writer(std::string& Out) : FOut(Out) {
  FOut.resize(std::max(FOut.capacity(), Utf8WriterInitialRoom));
}

void TLogUtf8Writer::Grow(std::size_t Count) { FOut.resize(std::max(FOut.size() * 2, FPos + Count)); }

void TLogUtf8Writer::append(const char16_t* Src, std::size_t N) {
  if (N == 0) return;
  // One UTF-16 unit never takes more than three bytes (a pair takes four for its two);
  // three more cover a waiting high surrogate.
  char* const Start = Room(N * 3 + 3);
  char* P = Start;
  std::size_t I = 0;
  if (FPending != 0) {
    if (IsLowSurrogate(Src[0])) {
      P = Utf8WriterPut(P, 0x10000 + ((char32_t(FPending) - 0xD800) << 10) + (Src[0] - 0xDC00));
      I = 1;
    } else {
      P = Utf8WriterPut(P, 0xFFFD);
    }
    FPending = 0;
  }
  while (I < N) {
    // A run of ASCII, the bulk of nearly every entry, goes eight units at a time while
    // no unit of the eight has a bit above the seventh, then in one tight loop.
    while (I + 8 <= N) {
#if defined(__SSE2__)
      // Eight units in one register, narrowed to eight bytes by one saturating pack.
      const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + I));
      const __m128i Beyond = _mm_and_si128(Units, _mm_set1_epi16(static_cast<short>(0xFF80)));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(Beyond, _mm_setzero_si128())) != 0xFFFF) break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(P), _mm_packus_epi16(Units, Units));
#else
      std::uint64_t Low;
      std::uint64_t High;
      std::memcpy(&Low, Src + I, sizeof Low);
      std::memcpy(&High, Src + I + 4, sizeof High);
      if (((Low | High) & 0xFF80FF80FF80FF80ull) != 0) break;
      for (std::size_t K = 0; K < 8; ++K) P[K] = static_cast<char>(Src[I + K]);
#endif
      P += 8;
      I += 8;
    }
    // Four units in one word: each unit's low byte moved next to the one before.
    if (I + 4 <= N) {
      std::uint64_t Word;
      std::memcpy(&Word, Src + I, sizeof Word);
      if ((Word & 0xFF80FF80FF80FF80ull) == 0) {
        Word = (Word | (Word >> 8)) & 0x0000FFFF0000FFFFull;
        const auto Bytes = static_cast<std::uint32_t>(Word | (Word >> 16));
        std::memcpy(P, &Bytes, sizeof Bytes);
        P += 4;
        I += 4;
      }
    }
    while (I < N && Src[I] < 0x80) *P++ = static_cast<char>(Src[I++]);
    if (I == N) break;
    char32_t C = Src[I++];
    if (IsHighSurrogate(C)) {
      if (I == N) {
        FPending = static_cast<char16_t>(C);
        break;
      }
      if (IsLowSurrogate(Src[I])) {
        C = 0x10000 + ((C - 0xD800) << 10) + (Src[I++] - 0xDC00);
      } else {
        C = 0xFFFD;
      }
    } else if (IsLowSurrogate(C)) {
      C = 0xFFFD;
    }
    P = Utf8WriterPut(P, C);
  }
  FPos += static_cast<std::size_t>(P - Start);
}

void TLogUtf8Writer::append(std::size_t Count, char16_t C) {
  if (Count == 0) return;
  if (C >= 0x80 || FPending != 0) {
    for (std::size_t I = 0; I < Count; ++I) append(&C, 1);
    return;
  }
  std::memset(Room(Count), static_cast<char>(C), Count);
  FPos += Count;
}

void TLogUtf8Writer::PutPendingAlone() {
  FPos = static_cast<std::size_t>(Utf8WriterPut(Room(3), 0xFFFD) - FOut.data());
  FPending = 0;
}

void TLogUtf8Writer::Finish() {
  if (FPending != 0) PutPendingAlone();
  FOut.resize(FPos);
}

void EncodeUtf8(const rtl::String& Text, std::string& Out) {
  TLogUtf8Writer Writer(Out);
  Writer.append(Text.data(), Text.size());
  Writer.Finish();
}

std::string AsciiBytesOf(const rtl::String& Text) {
  std::string Bytes;
  for (const rtl::Char C : Text) {
    if (C >= 0x80) return std::string();
    Bytes += static_cast<char>(C);
  }
  return Bytes;
}

}  // namespace logging
