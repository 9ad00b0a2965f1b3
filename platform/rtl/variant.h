#pragma once
// Variant: a value of any of the classic variant kinds (Empty, Null, the integer and float
// kinds, Currency, Date, Boolean, 8-bit and UTF-16 strings, arrays, custom kinds), with the
// classic conversions, comparison and arithmetic.
//
// A variant is a value: copying one copies its array or custom payload, so two variants
// never share storage. Unassigned (Empty) and Null are different values everywhere.
//
// Errors keep the classic split: a kind that cannot become the requested one raises
// EVariantTypeCastError; text that does not read as the requested number, boolean or date
// raises EConvertError; a value outside the target's range raises EVariantOverflowError.

#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/types.h"

namespace rtl {

class TObject;
class TVarArray;
class TCustomVariantType;

using TVarType = Word;

// The classic type codes.
constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varUInt64 = 0x0015;
constexpr TVarType varString = 0x0100;   // 8-bit text
constexpr TVarType varUString = 0x0102;  // UTF-16 text
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;
// Custom kinds are given codes from here up to varTypeMask.
constexpr TVarType CFirstUserType = 0x010F;

enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

// The operations a custom kind is asked to carry out.
enum TVarOp { opAdd, opSubtract, opMultiply, opDivide };

// The payload of a custom kind's value; each custom kind derives its own.
class TCustomVarData {
 public:
  virtual ~TCustomVarData() = default;
  virtual std::unique_ptr<TCustomVarData> Clone() const = 0;
};

// A value of any of the library's kinds (null, integer, float, currency, date, text, boolean,
// array), as a field's value is read and written.
class Variant {
 public:
  Variant() = default;
  Variant(const Variant& other) = default;
  Variant(Variant&& other) noexcept;
  Variant& operator=(const Variant& other) = default;
  Variant& operator=(Variant&& other) noexcept;
  ~Variant() = default;

  // Each C++ type gives its classic kind: int is varInteger, unsigned char varByte, long and
  // long long varInt64, float varSingle, UTF-16 text varUString and 8-bit text (std::string,
  // narrow literals) varString.
  Variant(bool value) : FVType(varBoolean), FData(value) {}
  Variant(signed char value) : FVType(varShortInt), FData(Int64{value}) {}
  Variant(unsigned char value) : FVType(varByte), FData(Int64{value}) {}
  Variant(short value) : FVType(varSmallint), FData(Int64{value}) {}
  Variant(unsigned short value) : FVType(varWord), FData(Int64{value}) {}
  Variant(int value) : FVType(varInteger), FData(Int64{value}) {}
  Variant(unsigned int value) : FVType(varLongWord), FData(Int64{value}) {}
  Variant(long value) : FVType(varInt64), FData(Int64{value}) {}
  Variant(long long value) : FVType(varInt64), FData(Int64{value}) {}
  Variant(unsigned long value) : FVType(varUInt64), FData(UInt64{value}) {}
  Variant(unsigned long long value) : FVType(varUInt64), FData(UInt64{value}) {}
  Variant(float value) : FVType(varSingle), FData(value) {}
  Variant(double value) : FVType(varDouble), FData(value) {}
  Variant(long double value) : FVType(varDouble), FData(static_cast<Double>(value)) {}
  Variant(Currency value) : FVType(varCurrency), FData(value.Raw()) {}
  Variant(String value) : FVType(varUString), FData(std::move(value)) {}
  Variant(const char16_t* value) : FVType(varUString), FData(String(value)) {}
  Variant(AnsiString value) : FVType(varString), FData(std::move(value)) {}
  Variant(const char* value) : FVType(varString), FData(AnsiString(value)) {}
  // Any other pointer would silently become a Boolean; objects go through FromObject.
  template <class T>
  Variant(T*) = delete;

  static Variant Null();
  static Variant Unassigned() { return Variant(); }
  // TDateTime is a double, so a date needs its own way in.
  static Variant FromDate(TDateTime value);
  // An object reference kept whole as a 64-bit integer (varInt64), so that it reads back
  // through AsInt64 and AsObject alike.
  static Variant FromObject(TObject* value);
  // A value of a registered custom kind; an unregistered code raises EVariantBadVarTypeError.
  static Variant FromCustom(TVarType customType, std::unique_ptr<TCustomVarData> data);
  // The classic error kind (varError) with its code.
  static Variant FromError(Integer code);

  TVarType VarType() const { return FVType; }
  void Clear();

  bool AsBoolean() const;
  Integer AsInteger() const;
  Int64 AsInt64() const;
  Double AsFloat() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;
  String AsString() const;
  AnsiString AsAnsiString() const;
  // The text a UTF-16 (an 8-bit) text variant holds, read in place without a copy; nullptr
  // for a variant of any other kind.
  const String* StringData() const { return FVType == varUString ? std::get_if<String>(&FData) : nullptr; }
  const AnsiString* AnsiStringData() const { return FVType == varString ? std::get_if<AnsiString>(&FData) : nullptr; }
  TObject* AsObject() const;
  // The payload of a custom kind's value; nullptr for any other kind.
  const TCustomVarData* CustomData() const;
  TCustomVarData* CustomData();

  // Array elements. Indices are given one per dimension; a single index serves
  // one-dimensional arrays. Writing converts the value to the array's element type.
  Variant GetElement(std::initializer_list<Integer> indices) const;
  Variant GetElement(Integer index) const { return GetElement({index}); }
  void SetElement(std::initializer_list<Integer> indices, const Variant& value);
  void SetElement(Integer index, const Variant& value) { SetElement({index}, value); }
  Variant operator[](Integer index) const { return GetElement({index}); }

 private:
  // Owns a variant array and copies it whole when the variant is copied.
  class TArrayRef {
   public:
    explicit TArrayRef(std::unique_ptr<TVarArray> array);
    TArrayRef(const TArrayRef& other);
    TArrayRef(TArrayRef&& other) noexcept;
    TArrayRef& operator=(const TArrayRef& other);
    TArrayRef& operator=(TArrayRef&& other) noexcept;
    ~TArrayRef();
    TVarArray* Get() const { return FArray.get(); }

   private:
    struct Deleter {
      void operator()(TVarArray* array) const;
    };
    std::unique_ptr<TVarArray, Deleter> FArray;
  };

  // Owns a custom kind's payload and clones it when the variant is copied.
  class TCustomRef {
   public:
    explicit TCustomRef(std::unique_ptr<TCustomVarData> data) : FData(std::move(data)) {}
    TCustomRef(const TCustomRef& other) : FData(other.FData ? other.FData->Clone() : nullptr) {}
    TCustomRef(TCustomRef&&) noexcept = default;
    TCustomRef& operator=(const TCustomRef& other);
    TCustomRef& operator=(TCustomRef&&) noexcept = default;
    TCustomVarData* Get() const { return FData.get(); }

   private:
    std::unique_ptr<TCustomVarData> FData;
  };

  // Int64 holds every integer kind that fits it, Currency's raw ten-thousandths and the
  // error code; Double holds double and date.
  using TData =
      std::variant<std::monostate, Int64, UInt64, Double, Single, bool, String, AnsiString, TArrayRef, TCustomRef>;

  Variant(TVarType type, TData data) : FVType(type), FData(std::move(data)) {}

  TVarArray* Array() const;

  TVarType FVType = varEmpty;
  TData FData;

  friend struct TVariantAccess;
};

// Registers a custom variant kind under a code of its own for as long as the object lives.
// The conversions, comparison and arithmetic of that kind's values are delegated to it.
class TCustomVariantType {
 public:
  // Takes the next free code from CFirstUserType up.
  TCustomVariantType();
  // Takes the code given; a code outside the custom range or already taken raises
  // EVariantError.
  explicit TCustomVariantType(TVarType requestedVarType);
  TCustomVariantType(const TCustomVariantType&) = delete;
  TCustomVariantType& operator=(const TCustomVariantType&) = delete;
  virtual ~TCustomVariantType();

  TVarType VarType() const { return FVarType; }
  // The name used in conversion error messages.
  virtual String Name() const;
  // Whether values of this kind count as numbers for VarIsNumeric.
  virtual bool IsNumeric() const { return false; }
  // Whether a value of this kind counts as clear for VarIsClear.
  virtual bool IsClear(const Variant& value) const;
  // Converts a value of this kind into the kind given; the default refuses.
  virtual Variant CastTo(const Variant& source, TVarType varType) const;
  // Converts a value of another kind into this kind; the default refuses.
  virtual Variant Cast(const Variant& source) const;
  // Compares two values of which at least one is of this kind; the default refuses.
  virtual TVariantRelationship Compare(const Variant& left, const Variant& right) const;
  // Carries out an operation of which at least one operand is of this kind; the default refuses.
  virtual Variant BinaryOp(const Variant& left, const Variant& right, TVarOp op) const;

 private:
  TVarType FVarType;
};

// The registered custom kind of a code, nullptr when there is none.
TCustomVariantType* FindCustomVariantType(TVarType varType);

// Kind tests.
TVarType VarType(const Variant& V);
bool VarIsNull(const Variant& V);
bool VarIsEmpty(const Variant& V);
// Empty, or a custom value that its kind calls clear.
bool VarIsClear(const Variant& V);
bool VarIsArray(const Variant& V);
// Small integer to date (2–7), short integer to 64-bit integer (16–20), and the custom
// kinds that call themselves numeric.
bool VarIsNumeric(const Variant& V);
// The integer kinds and Boolean.
bool VarIsOrdinal(const Variant& V);
// Single, double and currency.
bool VarIsFloat(const Variant& V);
bool VarIsStr(const Variant& V);
bool VarIsError(const Variant& V);
bool VarIsError(const Variant& V, Integer& AResult);

// Text of a variant; Null (and Empty) give the empty text instead of raising.
String VarToStr(const Variant& V);
String VarToStrDef(const Variant& V, const String& ADefault);
// The value converted to another kind. Empty converts to every simple kind; Null only to
// Null, Empty and varVariant.
Variant VarAsType(const Variant& V, TVarType AVarType);
// A variant of the given kind read from text.
Variant VarFromStrOfType(const String& Text, TVarType AVarType);
// The classic name of a type code: "Integer", "UnicodeString", "Array Variant".
String VarTypeAsText(TVarType AType);

// Arrays. Bounds come in (low, high) pairs, one pair per dimension; dimensions count from 1.
Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType AVarType);
Variant VarArrayCreate(const std::vector<Integer>& Bounds, TVarType AVarType);
// A one-dimensional varVariant array indexed from 0.
Variant VarArrayOf(std::initializer_list<Variant> Values);
Variant VarArrayOf(const std::vector<Variant>& Values);
Integer VarArrayDimCount(const Variant& A);
Integer VarArrayLowBound(const Variant& A, Integer Dim);
Integer VarArrayHighBound(const Variant& A, Integer Dim);
// Resizes the last dimension, keeping the elements that remain inside it.
void VarArrayRedim(Variant& A, Integer HighBound);

// Byte arrays (varArray | varByte, indexed from 0) and their 8-bit string form.
Variant VarArrayFromBytes(const TBytes& Bytes);
// The bytes of a byte array or of an 8-bit string variant.
TBytes VarArrayToBytes(const Variant& A);
Variant VarArrayFromAnsiString(const AnsiString& S);
AnsiString VarArrayToAnsiString(const Variant& A);

// Comparison. Null equals Null and orders before every other value; text meeting a number
// is read as a number; two texts compare by the locale, case-sensitively.
TVariantRelationship VarCompareValue(const Variant& A, const Variant& B);
bool operator==(const Variant& A, const Variant& B);
bool operator!=(const Variant& A, const Variant& B);
bool operator<(const Variant& A, const Variant& B);
bool operator>(const Variant& A, const Variant& B);
bool operator<=(const Variant& A, const Variant& B);
bool operator>=(const Variant& A, const Variant& B);

// Arithmetic with promotion. Null in, Null out; two texts added are joined; division
// always gives a double.
Variant operator+(const Variant& A, const Variant& B);
Variant operator-(const Variant& A, const Variant& B);
Variant operator*(const Variant& A, const Variant& B);
Variant operator/(const Variant& A, const Variant& B);
Variant operator-(const Variant& A);

// Lets GoogleTest print variants readably.
void PrintTo(const Variant& V, std::ostream* os);

}  // namespace rtl
