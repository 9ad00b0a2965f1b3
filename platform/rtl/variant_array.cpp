// Variant arrays: creation, bounds, element access, resizing and byte arrays.

#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"
#include "platform/rtl/variant_internal.h"

namespace rtl {

namespace {

// A safeguard against bounds whose product would not fit the element store.
constexpr std::size_t MaxElementCount = static_cast<std::size_t>(MaxInt);

// Turns the nullptr of a non-array into EVariantNotAnArrayError, so callers can use the reference
// without a test. It points into the variant and is valid only while that variant keeps its array.
TVarArray& ArrayOf(const Variant& A) {
  TVarArray* array = TVariantAccess::Array(A);
  if (array == nullptr) VarNotAnArrayError();
  return *array;
}

const TVarArray::TBound& BoundOf(const Variant& A, Integer Dim) {
  const TVarArray& array = ArrayOf(A);
  // Dim counts from 1. Values below 1 are refused before the cast, which would turn a negative
  // number into a huge one.
  if (Dim < 1 || static_cast<std::size_t>(Dim) > array.Bounds().size()) VarBadIndexError();
  return array.Bounds()[static_cast<std::size_t>(Dim - 1)];
}

Variant CreateArray(const Integer* bounds, std::size_t count, TVarType AVarType) {
  if (count == 0 || count % 2 != 0) VarArrayCreateError();
  if (!IsArrayElementType(AVarType)) VarBadTypeError();
  std::vector<TVarArray::TBound> dims;
  for (std::size_t i = 0; i < count; i += 2) {
    // Computed in 64 bits because extreme bounds would overflow Integer. The pair (1, 5) gives 5
    // elements, (0, -1) gives 0, a legal empty dimension, and (5, 1) gives -3 and is refused.
    const Int64 elementCount = Int64{bounds[i + 1]} - bounds[i] + 1;
    if (elementCount < 0 || elementCount > MaxInt) VarArrayCreateError();
    dims.push_back({bounds[i], static_cast<Integer>(elementCount)});
  }
  return TVariantAccess::MakeArray(AVarType, std::move(dims));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The array store

bool IsArrayElementType(TVarType type) {
  // 8-bit strings and custom kinds are not element types of their own; such values can be held in
  // a varVariant array.
  switch (type) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varOleStr:
    case varBoolean:
    case varVariant:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
    case varUString:
      return true;
    default:
      return false;
  }
}

Variant DefaultOfType(TVarType type) {
  switch (type) {
    case varSingle:
      return Variant(0.0f);
    case varDouble:
      return Variant(0.0);
    case varDate:
      return Variant::FromDate(0.0);
    case varCurrency:
      return Variant(Currency::FromRaw(0));
    case varBoolean:
      return Variant(false);
    // Needs its own case because its payload is the UInt64 alternative, not the Int64 that the
    // other integer kinds use.
    case varUInt64:
      return Variant(UInt64{0});
    case varOleStr:
      return TVariantAccess::MakeOleStr(String());
    case varUString:
      return Variant(String());
    case varString:
      return Variant(AnsiString());
    default:
      // MakeInt keeps the exact integer kind. A varVariant element ends here too and starts as
      // Empty.
      return IsIntegerType(type) ? TVariantAccess::MakeInt(type, 0) : Variant();
  }
}

TVarArray::TVarArray(TVarType elementType, std::vector<TBound> bounds)
    : FElementType(elementType), FBounds(std::move(bounds)) {
  // Count raises on an excessive product before anything is allocated. Afterwards just one store
  // is filled: FBytes for varByte, FItems for every other element type.
  const std::size_t count = Count();
  if (FElementType == varByte)
    FBytes.assign(count, 0);
  else
    FItems.assign(count, DefaultOfType(FElementType));
}

std::size_t TVarArray::Count() const {
  std::size_t count = 1;
  for (const TBound& bound : FBounds) {
    // Also keeps a zero out of the division below.
    if (bound.ElementCount == 0) return 0;
    // Dividing the limit avoids overflowing the product itself: for 65536 by 65536 the limit
    // divided by 65536 is 32767, which is less than 65536, so the array is refused.
    if (count > MaxElementCount / static_cast<std::size_t>(bound.ElementCount)) VarArrayCreateError();
    count *= static_cast<std::size_t>(bound.ElementCount);
  }
  return count;
}

// The first index varies fastest. With bounds (0, 2) and (1, 2), indices {2, 2} give 2 * 1 + 1 * 3
// = 5, the last of six elements. RedimLast depends on this order.
std::size_t TVarArray::Offset(std::initializer_list<Integer> indices) const {
  if (indices.size() != FBounds.size()) VarBadIndexError();
  std::size_t offset = 0;
  std::size_t stride = 1;
  auto bound = FBounds.begin();
  for (Integer index : indices) {
    const Int64 position = Int64{index} - bound->LowBound;
    // An empty dimension refuses every index, since no position is below a count of 0.
    if (position < 0 || position >= bound->ElementCount) VarBadIndexError();
    offset += static_cast<std::size_t>(position) * stride;
    stride *= static_cast<std::size_t>(bound->ElementCount);
    ++bound;
  }
  return offset;
}

// Gives a copy, so changing an array fetched from an element does not change the element. The
// offset is not checked here; it must come from Offset or be known to be in range.
Variant TVarArray::Get(std::size_t offset) const {
  if (FElementType == varByte) return Variant(FBytes[offset]);
  return FItems[offset];
}

void TVarArray::Put(std::size_t offset, const Variant& value) {
  if (FElementType == varByte) {
    // The conversion to varByte comes first, so the cast narrows a value already in byte range,
    // and a failed conversion leaves the old byte in place.
    FBytes[offset] = static_cast<Byte>(TVariantAccess::Int(VarAsType(value, varByte)));
    return;
  }
  // Converted (or copied) before the store, so a value that holds this very array is read
  // before its element changes.
  Variant stored = FElementType == varVariant ? value : VarAsType(value, FElementType);
  FItems[offset] = std::move(stored);
}

// Growing or shrinking the last dimension leaves the strides of all dimensions unchanged, so a
// plain resize keeps each remaining element at its offset: going from 3 by 2 to 3 by 4 keeps
// offsets 0 to 5 and adds 6 to 11.
void TVarArray::RedimLast(Integer elementCount) {
  FBounds.back().ElementCount = elementCount;
  const std::size_t count = Count();
  if (FElementType == varByte)
    FBytes.resize(count, 0);
  else
    FItems.resize(count, DefaultOfType(FElementType));
}

// Does not check the element type; CreateArray does that for types chosen by callers, and the
// other creators pass fixed ones.
Variant TVariantAccess::MakeArray(TVarType elementType, std::vector<TVarArray::TBound> bounds) {
  return Variant(varArray | elementType,
                 Variant::TData(Variant::TArrayRef(std::make_unique<TVarArray>(elementType, std::move(bounds)))));
}

// ---------------------------------------------------------------------------------------
// The owning reference inside a variant

Variant::TArrayRef::TArrayRef(std::unique_ptr<TVarArray> array) : FArray(array.release()) {}

// Copies the whole store, and elements that are themselves arrays are copied in turn through this
// same constructor.
Variant::TArrayRef::TArrayRef(const TArrayRef& other) : FArray(other.FArray ? new TVarArray(*other.FArray) : nullptr) {}

Variant::TArrayRef::TArrayRef(TArrayRef&& other) noexcept = default;

Variant::TArrayRef& Variant::TArrayRef::operator=(const TArrayRef& other) {
  // Copying first makes self-assignment harmless and keeps the old array if the copy throws.
  TArrayRef copy(other);
  FArray = std::move(copy.FArray);
  return *this;
}

Variant::TArrayRef& Variant::TArrayRef::operator=(TArrayRef&& other) noexcept = default;

Variant::TArrayRef::~TArrayRef() = default;

// Defined here because delete needs the complete TVarArray, which the public header only declares.
void Variant::TArrayRef::Deleter::operator()(TVarArray* array) const { delete array; }

// ---------------------------------------------------------------------------------------
// Element access

Variant Variant::GetElement(std::initializer_list<Integer> indices) const {
  const TVarArray& array = ArrayOf(*this);
  return array.Get(array.Offset(indices));
}

void Variant::SetElement(std::initializer_list<Integer> indices, const Variant& value) {
  TVarArray& array = ArrayOf(*this);
  // The indices are resolved before Put converts the value, so a bad index is reported ahead of a
  // bad value.
  array.Put(array.Offset(indices), value);
}

// ---------------------------------------------------------------------------------------
// Creation and bounds

Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType AVarType) {
  return CreateArray(Bounds.begin(), Bounds.size(), AVarType);
}

Variant VarArrayCreate(const std::vector<Integer>& Bounds, TVarType AVarType) {
  return CreateArray(Bounds.data(), Bounds.size(), AVarType);
}

Variant VarArrayOf(const std::vector<Variant>& Values) {
  // Has to precede the cast to Integer below, which could otherwise cut the size short.
  if (Values.size() > MaxElementCount) VarArrayCreateError();
  Variant result = TVariantAccess::MakeArray(varVariant, {{0, static_cast<Integer>(Values.size())}});
  TVarArray& array = ArrayOf(result);
  // With one dimension starting at 0, an index and its offset are the same number, so Offset is
  // not needed.
  for (std::size_t i = 0; i < Values.size(); ++i) array.Put(i, Values[i]);
  return result;
}

Variant VarArrayOf(std::initializer_list<Variant> Values) { return VarArrayOf(std::vector<Variant>(Values)); }

// Answers 0 for a non-array, where the bound functions raise; this makes it usable as a test on
// any variant.
Integer VarArrayDimCount(const Variant& A) {
  const TVarArray* array = TVariantAccess::Array(A);
  return array != nullptr ? static_cast<Integer>(array->Bounds().size()) : 0;
}

Integer VarArrayLowBound(const Variant& A, Integer Dim) { return BoundOf(A, Dim).LowBound; }

Integer VarArrayHighBound(const Variant& A, Integer Dim) {
  const TVarArray::TBound& bound = BoundOf(A, Dim);
  // Widened because the low bound plus the count can pass Integer's maximum before 1 is taken off.
  // An empty dimension from 0 gives -1.
  return static_cast<Integer>(Int64{bound.LowBound} + bound.ElementCount - 1);
}

void VarArrayRedim(Variant& A, Integer HighBound) {
  TVarArray& array = ArrayOf(A);
  // A HighBound one below the low bound empties the dimension; anything lower is refused.
  const Int64 elementCount = Int64{HighBound} - array.Bounds().back().LowBound + 1;
  if (elementCount < 0 || elementCount > MaxInt) VarArrayCreateError();
  array.RedimLast(static_cast<Integer>(elementCount));
}

// ---------------------------------------------------------------------------------------
// Byte arrays

Variant VarArrayFromBytes(const TBytes& Bytes) {
  if (Bytes.size() > MaxElementCount) VarArrayCreateError();
  Variant result = TVariantAccess::MakeArray(varByte, {{0, static_cast<Integer>(Bytes.size())}});
  // Replaces the zero-filled store whole; the new vector must have exactly as many bytes as the
  // bounds state, as it does here.
  ArrayOf(result).Bytes() = Bytes;
  return result;
}

TBytes VarArrayToBytes(const Variant& A) {
  if (A.VarType() == varString) {
    const AnsiString& s = TVariantAccess::Ansi(A);
    return TBytes(s.begin(), s.end());
  }
  // Just the dimension count matters, not the low bound: a byte array indexed 5 to 7 gives three
  // bytes. UTF-16 text is refused.
  if (A.VarType() != (varArray | varByte) || VarArrayDimCount(A) != 1) VarCastError(A.VarType(), varArray | varByte);
  return ArrayOf(A).Bytes();
}

Variant VarArrayFromAnsiString(const AnsiString& S) { return VarArrayFromBytes(TBytes(S.begin(), S.end())); }

AnsiString VarArrayToAnsiString(const Variant& A) {
  // Built from iterator ranges rather than a C string, so zero bytes inside the data survive in
  // both directions.
  const TBytes bytes = VarArrayToBytes(A);
  return AnsiString(bytes.begin(), bytes.end());
}

}  // namespace rtl
