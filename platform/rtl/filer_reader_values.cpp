// The reader's value level: tags, numbers, texts, identifiers, variants, binary blocks.

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/utf.h"

namespace rtl {

namespace {

bool IsIntegerTag(TValueType Value) {
  return Value == vaInt8 || Value == vaInt16 || Value == vaInt32 || Value == vaInt64;
}

}  // namespace

// A stream shorter than the signature fails the count test, so it is refused with the same error
// as a stream that starts with other bytes.
void TReader::ReadSignature() {
  Byte signature[sizeof(FilerSignature)] = {};
  const Integer count = FStream->Read(signature, sizeof(signature));
  if (count != static_cast<Integer>(sizeof(signature)) ||
      std::memcmp(signature, FilerSignature, sizeof(signature)) != 0)
    throw EReadError(u"Invalid stream format.");
}

TValueType TReader::ReadValue() {
  // Consumes the tag and leaves the stream at the payload. vaDouble is the upper bound of the
  // check below, so a tag numbered above it would be refused here before a switch could see it.
  Byte tag;
  ReadBuffer(&tag, 1);
  // Only known tags become enumeration values; any other byte is a damaged stream.
  if (tag > vaDouble) throw EReadError(u"Invalid property value");
  return static_cast<TValueType>(tag);
}

// Peeks by reading and stepping back one byte, so the stream must be seekable. An invalid tag
// throws before the step back and leaves the position behind the bad byte.
TValueType TReader::NextValue() {
  const TValueType tag = ReadValue();
  FStream->Seek(-1, soCurrent);
  return tag;
}

// Peeks like NextValue but without the range check, so it also suits a byte that need not be a
// tag.
Byte TReader::NextByte() {
  Byte value;
  ReadBuffer(&value, 1);
  FStream->Seek(-1, soCurrent);
  return value;
}

// Looks before it consumes: on a mismatch the tag is still in the stream, where PropValueError
// needs it.
void TReader::CheckValue(TValueType Expected) {
  if (NextValue() != Expected) PropValueError();
  ReadValue();
}

// Must be called with the value's tag still unread. It steps over the whole value before throwing,
// so a caller that catches the error can go on behind it. It never returns normally, and the
// default branches that call it rely on that.
void TReader::PropValueError() {
  SkipValue();
  throw EReadError(u"Invalid property value");
}

void TReader::SkipBytes(Int64 Count) {
  // A count beyond the end is a damaged stream: fail before allocating or seeking for it.
  if (Count < 0 || Count > FStream->Size() - FStream->Position()) throw EReadError(u"Stream read error");
  FStream->Seek(Count, soCurrent);
}

namespace {

// Reads N little-endian bytes as an unsigned number.
UInt64 ReadLittleEndian(TStream* Stream, int N) {
  // The buffer limits N to 8.
  Byte bytes[8];
  Stream->ReadBuffer(bytes, N);
  UInt64 value = 0;
  // Each byte is widened before the shift, because shifts of 32 and more would not fit an int. The
  // bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234.
  for (int i = 0; i < N; ++i) value |= static_cast<UInt64>(bytes[i]) << (8 * i);
  return value;
}

// Refuses a count whose data cannot fit in the rest of the stream, before a caller allocates for
// it. With units of 2 bytes, a count of 10 needs 20 remaining bytes. Callers pass counts read from
// at most four bytes, so the product stays within Int64.
Int64 CheckedCount(TStream* Stream, UInt64 Count, Int64 UnitSize) {
  if (static_cast<Int64>(Count) * UnitSize > Stream->Size() - Stream->Position())
    throw EReadError(u"Stream read error");
  return static_cast<Int64>(Count);
}

// Count is in bytes, not characters, and must already have passed CheckedCount.
String ReadUtf8(TStream* Stream, Int64 Count) {
  std::string bytes(static_cast<std::size_t>(Count), '\0');
  if (Count > 0) Stream->ReadBuffer(bytes.data(), static_cast<Integer>(Count));
  return Utf8ToString(bytes);
}

}  // namespace

// Accepts an integer of whichever width it was stored in. Each case consumes the tag only after it
// has matched, so the default branch still leaves it for PropValueError.
Int64 TReader::ReadInt64() {
  switch (NextValue()) {
    case vaInt8:
      ReadValue();
      // The cast to the stored width comes first so that the sign is extended: the byte FF becomes
      // -1, not 255.
      return static_cast<std::int8_t>(ReadLittleEndian(FStream, 1));
    case vaInt16:
      ReadValue();
      return static_cast<std::int16_t>(ReadLittleEndian(FStream, 2));
    case vaInt32:
      ReadValue();
      return static_cast<std::int32_t>(ReadLittleEndian(FStream, 4));
    case vaInt64:
      ReadValue();
      return static_cast<Int64>(ReadLittleEndian(FStream, 8));
    default:
      PropValueError();
  }
}

Integer TReader::ReadInteger() {
  const Int64 value = ReadInt64();
  // The value is fully consumed by now, so when this throws the stream already stands behind it.
  if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max())
    throw EReadError(u"Invalid property value");
  return static_cast<Integer>(value);
}

bool TReader::ReadBoolean() {
  const TValueType tag = NextValue();
  // The tag alone carries the value; no payload follows it.
  if (tag != vaTrue && tag != vaFalse) PropValueError();
  ReadValue();
  return tag == vaTrue;
}

// Takes any numeric tag. ReadSingle and ReadCurrency fall back to this method for foreign tags,
// and it calls them only for their own tag, so the mutual calls end after one step.
Extended TReader::ReadFloat() {
  const TValueType tag = NextValue();
  if (IsIntegerTag(tag)) return static_cast<Extended>(ReadInt64());
  switch (tag) {
    case vaExtended: {
      ReadValue();
      Byte bytes[10];
      ReadBuffer(bytes, 10);
      return detail::DecodeExtended(bytes);
    }
    case vaSingle:
      return ReadSingle();
    case vaDouble:
    // A date has the same eight payload bytes as a double; only the tag differs.
    case vaDate: {
      ReadValue();
      const UInt64 bits = ReadLittleEndian(FStream, 8);
      Double value;
      std::memcpy(&value, &bits, 8);
      return value;
    }
    case vaCurrency:
      return ReadCurrency().ToExtended();
    default:
      PropValueError();
  }
}

Single TReader::ReadSingle() {
  if (NextValue() != vaSingle) return static_cast<Single>(ReadFloat());
  ReadValue();
  const auto bits = static_cast<std::uint32_t>(ReadLittleEndian(FStream, 4));
  Single value;
  std::memcpy(&value, &bits, 4);
  return value;
}

Currency TReader::ReadCurrency() {
  if (NextValue() != vaCurrency) {
    const Extended value = ReadFloat();
    // A float no currency holds (out of range, not a number) is a value of the wrong kind.
    try {
      return Currency::FromDouble(value);
    } catch (const EMathError&) {
      throw EReadError(u"Invalid property value");
    }
  }
  ReadValue();
  // The raw 64-bit form is taken over as it is, so no rounding through a float occurs.
  return Currency::FromRaw(static_cast<Int64>(ReadLittleEndian(FStream, 8)));
}

// Going through ReadFloat means that a date stored as an integer or a plain float is accepted too.
TDateTime TReader::ReadDate() { return static_cast<TDateTime>(ReadFloat()); }

String TReader::ReadString() {
  switch (NextValue()) {
    case vaString: {
      ReadValue();
      const Int64 count = CheckedCount(FStream, ReadLittleEndian(FStream, 1), 1);
      return ReadUtf8(FStream, count);
    }
    case vaLString:
    case vaUTF8String: {
      ReadValue();
      const Int64 count = CheckedCount(FStream, ReadLittleEndian(FStream, 4), 1);
      return ReadUtf8(FStream, count);
    }
    case vaWString: {
      ReadValue();
      // The count is in 16-bit units, so the check uses two bytes for each.
      const Int64 count = CheckedCount(FStream, ReadLittleEndian(FStream, 4), 2);
      String result(static_cast<std::size_t>(count), u'\0');
      // Units are copied without conversion, which preserves the unpaired surrogates for which
      // WriteString chooses this form.
      for (Char& c : result) c = static_cast<Char>(ReadLittleEndian(FStream, 2));
      return result;
    }
    default:
      PropValueError();
  }
}

// Reads an untagged short string: one length byte, then that many bytes of UTF-8. Length 0 gives
// the empty string, which ends a set's list of names.
String TReader::ReadStr() {
  const Int64 count = static_cast<Int64>(ReadLittleEndian(FStream, 1));
  return ReadUtf8(FStream, CheckedCount(FStream, static_cast<UInt64>(count), 1));
}

// The counterpart of TWriter::WriteIdent: the four words that have tags of their own are turned
// back into text.
String TReader::ReadIdent() {
  switch (NextValue()) {
    case vaIdent:
      ReadValue();
      return ReadStr();
    case vaFalse:
      ReadValue();
      return u"False";
    case vaTrue:
      ReadValue();
      return u"True";
    case vaNil:
      ReadValue();
      return u"nil";
    case vaNull:
      ReadValue();
      return u"Null";
    default:
      PropValueError();
  }
}

namespace {

// A variant's float that is infinite or not a number (a float beyond a double's range, say)
// converts to nothing and writes nowhere: such a value in the stream is an invalid one.
template <class F>
F FiniteForVariant(F Value) {
  if (!std::isfinite(Value)) throw EReadError(u"Invalid property value");
  return Value;
}

}  // namespace

Variant TReader::ReadVariant() {
  const TValueType tag = NextValue();
  if (IsIntegerTag(tag)) {
    const Int64 value = ReadInt64();
    // The stored tag, not the size of the number, picks the variant's type: a 5 stored as vaInt64
    // stays a 64-bit variant.
    if (tag == vaInt64) return Variant(static_cast<long long>(value));
    return Variant(static_cast<int>(value));
  }
  switch (tag) {
    case vaNil:
      ReadValue();
      return Variant::Unassigned();
    case vaNull:
      ReadValue();
      return Variant::Null();
    case vaExtended:
    case vaDouble:
      // The narrowing to Double comes before the check, so an extended value that overflows to
      // infinity is caught.
      return Variant(FiniteForVariant(static_cast<Double>(ReadFloat())));
    case vaSingle:
      return Variant(FiniteForVariant(ReadSingle()));
    case vaCurrency:
      return Variant(ReadCurrency());
    case vaDate:
      return Variant::FromDate(FiniteForVariant(ReadDate()));
    case vaFalse:
    case vaTrue:
      return Variant(ReadBoolean());
    case vaString:
    case vaLString:
    case vaUTF8String:
    case vaWString:
      return Variant(ReadString());
    default:
      PropValueError();
  }
}

TBytes TReader::ReadBinary() {
  if (NextValue() != vaBinary) PropValueError();
  ReadValue();
  const Int64 count = CheckedCount(FStream, ReadLittleEndian(FStream, 4), 1);
  TBytes bytes(static_cast<std::size_t>(count));
  if (count > 0) ReadBuffer(bytes.data(), static_cast<Integer>(count));
  return bytes;
}

// Expects the vaSet tag to be consumed already. It stops at the empty name, which it consumes as
// well.
std::vector<String> TReader::ReadSetNames() {
  std::vector<String> names;
  for (String name = ReadStr(); !name.empty(); name = ReadStr()) names.push_back(name);
  return names;
}

void TReader::SkipSetNames() {
  while (!ReadStr().empty()) {
  }
}

// Steps over one value, tag included, recursing into lists and collections. Payload sizes here
// must agree with the reading methods, or everything behind a skipped value is misread. A tag
// without a case falls through to the throw at the end.
void TReader::SkipValue() {
  TNesting nesting(this);
  switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      return;
    case vaList:
      while (!EndOfList()) SkipValue();
      ReadValue();
      return;
    case vaInt8:
      SkipBytes(1);
      return;
    case vaInt16:
      SkipBytes(2);
      return;
    case vaInt32:
    case vaSingle:
      SkipBytes(4);
      return;
    case vaInt64:
    case vaDouble:
    case vaCurrency:
    case vaDate:
      SkipBytes(8);
      return;
    case vaExtended:
      SkipBytes(10);
      return;
    case vaString:
    case vaIdent:
      SkipBytes(static_cast<Int64>(ReadLittleEndian(FStream, 1)));
      return;
    case vaLString:
    case vaUTF8String:
    case vaBinary:
      SkipBytes(static_cast<Int64>(ReadLittleEndian(FStream, 4)));
      return;
    case vaWString:
      // The count is in two-byte units and is widened before doubling, so 3 units skip 6 bytes and
      // a large count does not wrap.
      SkipBytes(static_cast<Int64>(ReadLittleEndian(FStream, 4)) * 2);
      return;
    case vaSet:
      SkipSetNames();
      return;
    case vaCollection:
      while (!EndOfList()) {
        // An item may carry an integer in front of its list, so one is consumed if present.
        if (IsIntegerTag(NextValue())) ReadInt64();
        ReadListBegin();
        while (!EndOfList()) {
          // Inside an item, pairs follow each other: an untagged property name, then a tagged
          // value.
          ReadStr();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadValue();
      return;
  }
  throw EReadError(u"Invalid property value");
}

}  // namespace rtl
