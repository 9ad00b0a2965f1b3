// Variant comparison and arithmetic.
//
// Both bring two operands to a common kind first: Empty becomes the other side's zero
// ('' against text, False against a Boolean, 0 otherwise); text meeting a number is read as
// a number (bad text raises EConvertError); Booleans count -1 and 0; a float or date on
// either side makes the operation a float one, then Currency, then the integers. Null orders
// before every other value and equals only Null; in arithmetic it gives Null.

#include <cmath>
#include <limits>

#include "platform/rtl/currency.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"
#include "platform/rtl/variant_internal.h"

namespace rtl {

namespace {

using Access = TVariantAccess;
using Int128 = __int128;

// An operand brought to a number. Wide marks a 64-bit source, whose integer results stay
// 64-bit; Unsigned marks a UInt64 source, whose results may use the whole unsigned range.
struct TNumber {
  enum TKind { nkInteger, nkCurrency, nkFloat, nkDate } Kind = nkInteger;
  Int128 Int = 0;  // nkInteger: the value; nkCurrency: ten-thousandths
  Extended Float = 0;
  bool Wide = false;
  bool Unsigned = false;
};

TVariantRelationship RelationOf(int sign) { return sign < 0 ? vrLessThan : (sign > 0 ? vrGreaterThan : vrEqual); }

template <class T>
TVariantRelationship RelationOf(T a, T b) {
  if (a < b) return vrLessThan;
  if (b < a) return vrGreaterThan;
  if (a == b) return vrEqual;
  return vrNotEqual;  // NaN
}

bool IsUnsupported(TVarType type) {
  return (type & varArray) != 0 || type == varError || type == varDispatch || type == varUnknown;
}

const TCustomVariantType* CustomOf(const Variant& a, const Variant& b) {
  if (const TCustomVariantType* custom = FindCustomVariantType(a.VarType())) return custom;
  return FindCustomVariantType(b.VarType());
}

[[noreturn]] void ArithmeticOverflow() { throw EVariantOverflowError(u"Variant overflow"); }

TNumber TextToNumber(const String& text, bool asDate) {
  TNumber n;
  if (asDate) {
    n.Kind = TNumber::nkDate;
    n.Float = Variant(text).AsDateTime();
    return n;
  }
  Int64 value = 0;
  if (TryStrToInt64(text, value)) {
    n.Int = value;
    n.Wide = value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max();
    return n;
  }
  n.Kind = TNumber::nkFloat;
  n.Float = TextAsFloat(text);
  return n;
}

// The other operand tells how text reads: as a date next to a date, as a number otherwise.
TNumber ToNumber(const Variant& v, const Variant& other) {
  TNumber n;
  switch (v.VarType()) {
    case varEmpty:
      return n;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
      n.Int = Access::Int(v);
      return n;
    case varInt64:
      n.Int = Access::Int(v);
      n.Wide = true;
      return n;
    case varUInt64:
      n.Int = Access::UInt(v);
      n.Wide = true;
      n.Unsigned = true;
      return n;
    case varBoolean:
      n.Int = Access::Bool(v) ? -1 : 0;
      return n;
    case varCurrency:
      n.Kind = TNumber::nkCurrency;
      n.Int = Access::Int(v);
      return n;
    case varSingle:
      n.Kind = TNumber::nkFloat;
      n.Float = Access::Sgl(v);
      return n;
    case varDouble:
      n.Kind = TNumber::nkFloat;
      n.Float = Access::Dbl(v);
      return n;
    case varDate:
      n.Kind = TNumber::nkDate;
      n.Float = Access::Dbl(v);
      return n;
    case varOleStr:
    case varUString:
    case varString:
      return TextToNumber(TextOf(v), other.VarType() == varDate);
    default:
      VarInvalidOp();
  }
}

Extended FloatOf(const TNumber& n) {
  switch (n.Kind) {
    case TNumber::nkInteger:
      return static_cast<Extended>(n.Int);
    case TNumber::nkCurrency:
      return Currency::FromRaw(static_cast<Int64>(n.Int)).ToDouble();
    default:
      return n.Float;
  }
}

// Ten-thousandths of an integer or currency operand.
Int128 CurrencyRawOf(const TNumber& n) { return n.Kind == TNumber::nkCurrency ? n.Int : n.Int * 10000; }

bool IsFloatKind(const TNumber& n) { return n.Kind == TNumber::nkFloat || n.Kind == TNumber::nkDate; }

TVariantRelationship CompareNumbers(const TNumber& a, const TNumber& b) {
  if (IsFloatKind(a) || IsFloatKind(b)) return RelationOf(FloatOf(a), FloatOf(b));
  if (a.Kind == TNumber::nkCurrency || b.Kind == TNumber::nkCurrency)
    return RelationOf(CurrencyRawOf(a), CurrencyRawOf(b));
  return RelationOf(a.Int, b.Int);
}

// The relation of two operands neither of which is Null or of a custom kind.
TVariantRelationship CompareValues(const Variant& a, const Variant& b) {
  const TVarType ta = a.VarType();
  const TVarType tb = b.VarType();
  if (IsUnsupported(ta) || IsUnsupported(tb)) {
    if (ta == varError && tb == varError) return RelationOf(Access::Int(a), Access::Int(b));
    VarInvalidOp();
  }
  if (ta == varEmpty && tb == varEmpty) return vrEqual;
  const bool textA = IsStringType(ta) || (ta == varEmpty && IsStringType(tb));
  const bool textB = IsStringType(tb) || (tb == varEmpty && IsStringType(ta));
  if (textA && textB) {
    const String sa = ta == varEmpty ? String() : TextOf(a);
    const String sb = tb == varEmpty ? String() : TextOf(b);
    return RelationOf(AnsiCompareStr(sa, sb));
  }
  if (ta == varBoolean || tb == varBoolean) {
    const bool numberA = ta != varBoolean && ta != varEmpty && !IsStringType(ta);
    const bool numberB = tb != varBoolean && tb != varEmpty && !IsStringType(tb);
    // Two Booleans (or a Boolean and text or Empty) compare as truth values, False first.
    if (!numberA && !numberB) return RelationOf(a.AsBoolean(), b.AsBoolean());
  }
  return CompareNumbers(ToNumber(a, b), ToNumber(b, a));
}

// Null orders first whatever the other side is, custom kinds included.
TVariantRelationship Relation(const Variant& a, const Variant& b) {
  const bool nullA = VarIsNull(a);
  const bool nullB = VarIsNull(b);
  if (nullA || nullB) {
    if (nullA && nullB) return vrEqual;
    return nullA ? vrLessThan : vrGreaterThan;
  }
  if (const TCustomVariantType* custom = CustomOf(a, b)) return custom->Compare(a, b);
  return CompareValues(a, b);
}

// ---------------------------------------------------------------------------------------
// Arithmetic

// The narrowest of Integer, Int64 (UInt64 with an unsigned operand) and Double that holds
// the result, never narrower than a 64-bit operand.
Variant IntegerResult(Int128 value, bool wide, bool isUnsigned) {
  if (!wide && value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max())
    return Variant(static_cast<Integer>(value));
  if (value >= std::numeric_limits<Int64>::min() && value <= std::numeric_limits<Int64>::max())
    return Variant(static_cast<Int64>(value));
  if (isUnsigned && value >= 0 && value <= std::numeric_limits<UInt64>::max())
    return Variant(static_cast<UInt64>(value));
  return Variant(static_cast<Double>(static_cast<Extended>(value)));
}

Variant CurrencyResult(Int128 raw) {
  if (raw < std::numeric_limits<Int64>::min() || raw > std::numeric_limits<Int64>::max()) ArithmeticOverflow();
  return Variant(Currency::FromRaw(static_cast<Int64>(raw)));
}

Variant FloatResult(Extended value, TVarType type) {
  if (std::isinf(value) || std::fabs(value) > std::numeric_limits<Double>::max()) ArithmeticOverflow();
  return type == varDate ? Variant::FromDate(static_cast<Double>(value)) : Variant(static_cast<Double>(value));
}

Variant Divide(const TNumber& a, const TNumber& b) {
  const Extended divisor = FloatOf(b);
  if (divisor == 0) throw EZeroDivide(u"Floating point division by zero");
  return FloatResult(FloatOf(a) / divisor, varDouble);
}

Variant FloatOperation(const TNumber& a, const TNumber& b, TVarOp op) {
  const bool dateA = a.Kind == TNumber::nkDate;
  const bool dateB = b.Kind == TNumber::nkDate;
  const Extended x = FloatOf(a);
  const Extended y = FloatOf(b);
  switch (op) {
    case opAdd:
      return FloatResult(x + y, dateA || dateB ? varDate : varDouble);
    case opSubtract:
      // A date less a date is a span of days, not a date.
      return FloatResult(x - y, (dateA || dateB) && !(dateA && dateB) ? varDate : varDouble);
    default:
      return FloatResult(x * y, varDouble);
  }
}

Variant CurrencyOperation(const TNumber& a, const TNumber& b, TVarOp op) {
  const Int128 x = CurrencyRawOf(a);
  const Int128 y = CurrencyRawOf(b);
  switch (op) {
    case opAdd:
      return CurrencyResult(x + y);
    case opSubtract:
      return CurrencyResult(x - y);
    default: {
      // An integer factor scales exactly; two amounts need their product rescaled.
      if (a.Kind != TNumber::nkCurrency) return CurrencyResult(a.Int * y);
      if (b.Kind != TNumber::nkCurrency) return CurrencyResult(x * b.Int);
      Currency product;
      if (!Currency::TryMultiply(Currency::FromRaw(static_cast<Int64>(x)), Currency::FromRaw(static_cast<Int64>(y)),
                                 product))
        ArithmeticOverflow();
      return Variant(product);
    }
  }
}

Variant IntegerOperation(const TNumber& a, const TNumber& b, TVarOp op) {
  const bool wide = a.Wide || b.Wide;
  Int128 result = 0;
  bool overflow = false;
  switch (op) {
    case opAdd:
      overflow = __builtin_add_overflow(a.Int, b.Int, &result);
      break;
    case opSubtract:
      overflow = __builtin_sub_overflow(a.Int, b.Int, &result);
      break;
    default:
      overflow = __builtin_mul_overflow(a.Int, b.Int, &result);
      break;
  }
  if (overflow) return FloatOperation(a, b, op);
  return IntegerResult(result, wide, a.Unsigned || b.Unsigned);
}

Variant Arithmetic(const Variant& a, const Variant& b, TVarOp op) {
  const TVarType ta = a.VarType();
  const TVarType tb = b.VarType();
  if (IsUnsupported(ta) || IsUnsupported(tb)) VarInvalidOp();
  if (ta == varNull || tb == varNull) return Variant::Null();
  if (const TCustomVariantType* custom = CustomOf(a, b)) return custom->BinaryOp(a, b, op);
  if (op != opDivide && ta == varEmpty && tb == varEmpty) return Variant();
  if (op == opAdd && (IsStringType(ta) || ta == varEmpty) && (IsStringType(tb) || tb == varEmpty)) {
    if (ta != varUString && ta != varOleStr && tb != varUString && tb != varOleStr)
      return Variant(a.AsAnsiString() + b.AsAnsiString());
    return Variant(a.AsString() + b.AsString());
  }
  const TNumber x = ToNumber(a, b);
  const TNumber y = ToNumber(b, a);
  if (op == opDivide) return Divide(x, y);
  if (IsFloatKind(x) || IsFloatKind(y)) return FloatOperation(x, y, op);
  if (x.Kind == TNumber::nkCurrency || y.Kind == TNumber::nkCurrency) return CurrencyOperation(x, y, op);
  return IntegerOperation(x, y, op);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Comparison

TVariantRelationship VarCompareValue(const Variant& A, const Variant& B) {
  // Empty against a value other than Empty or Null has no order, as in the classic routine;
  // the operators below read it as that value's zero instead.
  const bool emptyA = VarIsEmpty(A);
  const bool emptyB = VarIsEmpty(B);
  if (emptyA != emptyB && !VarIsNull(A) && !VarIsNull(B) && CustomOf(A, B) == nullptr) return vrNotEqual;
  return Relation(A, B);
}

bool operator==(const Variant& A, const Variant& B) { return Relation(A, B) == vrEqual; }

bool operator!=(const Variant& A, const Variant& B) { return Relation(A, B) != vrEqual; }

bool operator<(const Variant& A, const Variant& B) { return Relation(A, B) == vrLessThan; }

bool operator>(const Variant& A, const Variant& B) { return Relation(A, B) == vrGreaterThan; }

bool operator<=(const Variant& A, const Variant& B) {
  const TVariantRelationship r = Relation(A, B);
  return r == vrLessThan || r == vrEqual;
}

bool operator>=(const Variant& A, const Variant& B) {
  const TVariantRelationship r = Relation(A, B);
  return r == vrGreaterThan || r == vrEqual;
}

// ---------------------------------------------------------------------------------------
// Arithmetic

Variant operator+(const Variant& A, const Variant& B) { return Arithmetic(A, B, opAdd); }

Variant operator-(const Variant& A, const Variant& B) { return Arithmetic(A, B, opSubtract); }

Variant operator*(const Variant& A, const Variant& B) { return Arithmetic(A, B, opMultiply); }

Variant operator/(const Variant& A, const Variant& B) { return Arithmetic(A, B, opDivide); }

Variant operator-(const Variant& A) {
  switch (A.VarType()) {
    case varEmpty:
    case varNull:
      return A;
    case varSingle:
      return Variant(-Access::Sgl(A));
    case varDouble:
      return Variant(-Access::Dbl(A));
    case varDate:
      return Variant::FromDate(-Access::Dbl(A));
    default:
      return Arithmetic(Variant(0), A, opSubtract);
  }
}

}  // namespace rtl
