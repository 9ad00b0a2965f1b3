/*
 * Turns a variant into a JSON value by its type code: integer widths share one 64-bit path, both
 * float types become doubles, and a date becomes a number, as there is no date kind.
 */
#include "json/timezone.h"
#include "json/value.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace json {

IJsonObject JsonFromVariant(const rtl::Variant& v) {
  switch (v.VarType()) {
    case rtl::varEmpty:
    case rtl::varNull:
      return nullptr;
    case rtl::varSmallint:
    case rtl::varInteger:
    case rtl::varShortInt:
    case rtl::varByte:
    case rtl::varWord:
    case rtl::varLongWord:
    case rtl::varInt64:
      return TJsonObject::Create(v.AsInt64());
    case rtl::varSingle:
    case rtl::varDouble:
      // The cast settles on the double overload of Create, whatever type AsFloat answers.
      return TJsonObject::Create(static_cast<double>(v.AsFloat()));
    case rtl::varCurrency:
      return TJsonObject::CreateCurrency(v.AsCurrency());
    case rtl::varDate:
      // A variant date is local wall time of the local zone.
      return TJsonObject::Create(DateTimeToJavaMs(v.AsDateTime()));
    case rtl::varOleStr:
    case rtl::varString:
    case rtl::varUString:
      return TJsonObject::Create(v.AsString());
    case rtl::varBoolean:
      return TJsonObject::Create(v.AsBoolean());
    // Arrays and other types without a case end here, with the type code in the message.
    default:
      throw rtl::Exception(u"Unsuported variant data type: " + rtl::IntToStr(v.VarType()));
  }
}

}  // namespace json
