#pragma once
// What the variant sources share among themselves: the array store, raw access to a
// variant's payload and the error raisers. Not for use outside platform/rtl/variant*.cpp.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/rtl/variant.h"

namespace rtl {

// A variant array: its element type, its bounds and its elements. The first index runs
// fastest, so growing or shrinking the last dimension keeps every other element in place.
// Byte arrays keep their bytes packed (they carry whole blobs); other arrays keep one
// variant per element, already converted to the element type.
class TVarArray {
 public:
  struct TBound {
    Integer LowBound;
    Integer ElementCount;
  };

  TVarArray(TVarType elementType, std::vector<TBound> bounds);

  TVarType ElementType() const { return FElementType; }
  const std::vector<TBound>& Bounds() const { return FBounds; }
  std::size_t Count() const;
  // The position of an element; a wrong number of indices or an index outside its
  // dimension raises EVariantBadIndexError.
  std::size_t Offset(std::initializer_list<Integer> indices) const;
  Variant Get(std::size_t offset) const;
  void Put(std::size_t offset, const Variant& value);
  // Sets the element count of the last dimension, keeping the elements that stay.
  void RedimLast(Integer elementCount);

  TBytes& Bytes() { return FBytes; }
  const TBytes& Bytes() const { return FBytes; }

 private:
  TVarType FElementType;
  std::vector<TBound> FBounds;
  std::vector<Variant> FItems;
  TBytes FBytes;
};

// Raw access to a variant's payload for the variant sources.
struct TVariantAccess {
  static Int64 Int(const Variant& v) { return std::get<Int64>(v.FData); }
  static UInt64 UInt(const Variant& v) { return std::get<UInt64>(v.FData); }
  static Double Dbl(const Variant& v) { return std::get<Double>(v.FData); }
  static Single Sgl(const Variant& v) { return std::get<Single>(v.FData); }
  static bool Bool(const Variant& v) { return std::get<bool>(v.FData); }
  static const String& Str(const Variant& v) { return std::get<String>(v.FData); }
  static const AnsiString& Ansi(const Variant& v) { return std::get<AnsiString>(v.FData); }
  static TVarArray* Array(const Variant& v) { return v.Array(); }
  static Variant MakeInt(TVarType type, Int64 value) { return Variant(type, Variant::TData(value)); }
  static Variant MakeDouble(TVarType type, Double value) { return Variant(type, Variant::TData(value)); }
  static Variant MakeOleStr(String value) { return Variant(varOleStr, Variant::TData(std::move(value))); }
  static Variant MakeArray(TVarType elementType, std::vector<TVarArray::TBound> bounds);
};

bool IsStringType(TVarType type);
// The text of a variant of a string kind; a varString's 8-bit text is decoded.
String TextOf(const Variant& v);
// Text read by the float text rules; EConvertError "'text' is not a valid floating point
// value" when it does not read.
Extended TextAsFloat(const String& text);
bool IsIntegerType(TVarType type);  // the integer kinds, UInt64 included
// The value every element of a new array of this element type starts with.
Variant DefaultOfType(TVarType type);
// Whether arrays may have elements of this type.
bool IsArrayElementType(TVarType type);

[[noreturn]] void VarCastError(TVarType source, TVarType dest);
[[noreturn]] void VarOverflowError(TVarType source, TVarType dest);
[[noreturn]] void VarInvalidOp();
[[noreturn]] void VarBadTypeError();
[[noreturn]] void VarBadIndexError();
[[noreturn]] void VarArrayCreateError();
[[noreturn]] void VarNotAnArrayError();

}  // namespace rtl
