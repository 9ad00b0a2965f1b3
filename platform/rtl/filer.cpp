/*
 * Joins components to the reader and writer, and holds the byte form of Extended numbers. The free
 * functions each build a short-lived TWriter or TReader on the given stream and run one whole
 * component through it. CollectionsEqual uses the writer too, comparing what two collections
 * stream to. EncodeExtended and DecodeExtended are a pair and must agree on bias, scaling and byte
 * order.
 */
#include "platform/rtl/filer.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/rtl/collection.h"

namespace rtl {

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kExtendedMaxExponent = 0x7FFF;

}  // namespace

// The reader calls ReadState after setting the loading states, and this hands control back to it
// for the properties and children.
void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }

void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

void WriteComponent(TStream* Stream, TComponent* Instance) {
  TWriter writer(Stream);
  writer.WriteRootComponent(Instance);
}

void WriteDescendent(TStream* Stream, TComponent* Instance, TComponent* Ancestor) {
  TWriter writer(Stream);
  writer.WriteDescendent(Instance, Ancestor);
}

// References are resolved before ReadRootComponent returns, so the reader can go at once. A
// component made here has no owner and is the caller's to free.
TComponent* ReadComponent(TStream* Stream, TComponent* Instance) {
  TReader reader(Stream);
  return reader.ReadRootComponent(Instance);
}

bool CollectionsEqual(TCollection* C1, TCollection* C2) {
  if (C1 == C2) return true;
  if (C1 == nullptr || C2 == nullptr || C1->Count() != C2->Count()) return false;
  TMemoryStream s1;
  TMemoryStream s2;
  TWriter(&s1).WriteCollection(C1);
  // Item order counts, since the bytes are compared in sequence.
  TWriter(&s2).WriteCollection(C2);
  return s1.Size() == s2.Size() && std::memcmp(s1.Memory(), s2.Memory(), static_cast<std::size_t>(s1.Size())) == 0;
}

namespace detail {

void EncodeExtended(Extended Value, Byte (&Bytes)[10]) {
  UInt64 mantissa = 0;
  int exponent = 0;
  const bool negative = std::signbit(Value);
  const Extended magnitude = std::fabs(Value);
  if (std::isnan(Value)) {
    exponent = kExtendedMaxExponent;
    // The second highest bit tells this from infinity: DecodeExtended shifts out the top bit and
    // takes a zero rest as infinity, anything else as NaN.
    mantissa = UInt64{0xC000000000000000};
  } else if (std::isinf(Value)) {
    exponent = kExtendedMaxExponent;
    mantissa = UInt64{0x8000000000000000};
  } else if (magnitude != 0) {
    int e = 0;
    const Extended fraction = std::frexp(magnitude, &e);  // magnitude = fraction * 2^e, fraction in [0.5, 1)
    // For 1.0 frexp gives 0.5 and e = 1, so the exponent is 16383 and the mantissa 0.5 * 2^64,
    // which is just the top bit.
    exponent = e - 1 + kExtendedBias;
    if (exponent >= kExtendedMaxExponent) {
      exponent = kExtendedMaxExponent;
      mantissa = UInt64{0x8000000000000000};
    } else if (exponent <= 0) {
      // Below the smallest normal number: the mantissa loses its leading one.
      exponent = 0;
      // Undoes the fixed scale 2^-16445 that DecodeExtended applies when the exponent is 0; bits
      // below that are cut off.
      mantissa = static_cast<UInt64>(std::ldexp(magnitude, kExtendedBias - 1 + 63));
    } else {
      mantissa = static_cast<UInt64>(std::ldexp(fraction, 64));
    }
  }
  for (int i = 0; i < 8; ++i) Bytes[i] = static_cast<Byte>(mantissa >> (8 * i));
  const unsigned sign_exponent = static_cast<unsigned>(exponent) | (negative ? 0x8000u : 0u);
  Bytes[8] = static_cast<Byte>(sign_exponent);
  Bytes[9] = static_cast<Byte>(sign_exponent >> 8);
}

Extended DecodeExtended(const Byte (&Bytes)[10]) {
  UInt64 mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= static_cast<UInt64>(Bytes[i]) << (8 * i);
  const unsigned sign_exponent = Bytes[8] | static_cast<unsigned>(Bytes[9]) << 8;
  const bool negative = (sign_exponent & 0x8000u) != 0;
  const int exponent = static_cast<int>(sign_exponent & 0x7FFFu);
  Extended value;
  if (exponent == kExtendedMaxExponent)
    value =
        (mantissa << 1) == 0 ? std::numeric_limits<Extended>::infinity() : std::numeric_limits<Extended>::quiet_NaN();
  else if (exponent == 0)
    value = std::ldexp(static_cast<Extended>(mantissa), 1 - kExtendedBias - 63);
  else
    value = std::ldexp(static_cast<Extended>(mantissa), exponent - kExtendedBias - 63);
  return negative ? -value : value;
}

}  // namespace detail

}  // namespace rtl
