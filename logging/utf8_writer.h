#pragma once
// UTF-16 text written as UTF-8 into a byte string, piece by piece, with the bytes
// rtl::StringToUtf8 gives for the pieces joined: a surrogate pair split between two
// pieces still makes one character, a lone surrogate becomes U+FFFD. Entries are encoded
// this way straight from their parts, with no joined UTF-16 text in between.

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/rtl/types.h"

namespace logging {

class TLogUtf8Writer {
 public:
  // Out is emptied; its storage is reused.
  explicit TLogUtf8Writer(std::string& Out);
  TLogUtf8Writer(const TLogUtf8Writer&) = delete;
  TLogUtf8Writer& operator=(const TLogUtf8Writer&) = delete;

  void append(const char16_t* Text, std::size_t Length);
  void append(std::size_t Count, char16_t C);
  // Bytes known to be ASCII (pieces encoded beforehand), copied as they are.
  void appendAscii(const char* Bytes, std::size_t Length) {
    if (FPending != 0) PutPendingAlone();
    std::memcpy(Room(Length), Bytes, Length);
    FPos += Length;
  }
  TLogUtf8Writer& operator+=(const rtl::String& Text) {
    append(Text.data(), Text.size());
    return *this;
  }
  TLogUtf8Writer& operator+=(char16_t C) {
    append(&C, 1);
    return *this;
  }
  // Cuts Out to the bytes written; a high surrogate left waiting becomes U+FFFD.
  void Finish();

 private:
  // Room for Count more bytes at the write position.
  char* Room(std::size_t Count) {
    if (FPos + Count > FOut.size()) Grow(Count);
    return FOut.data() + FPos;
  }
  void Grow(std::size_t Count);
  // A waiting high surrogate whose low half did not come: U+FFFD.
  void PutPendingAlone();

  std::string& FOut;
  std::size_t FPos = 0;
  // A high surrogate that ended the last piece, waiting for its low half.
  char16_t FPending = 0;
};

// Text as UTF-8 into Out, reusing Out's storage.
void EncodeUtf8(const rtl::String& Text, std::string& Out);

// The bytes of Text when every unit of it is ASCII, else none: texts that are written
// often keep them, for appendAscii.
std::string AsciiBytesOf(const rtl::String& Text);

}  // namespace logging
