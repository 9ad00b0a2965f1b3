#include <time.h>

#include <cmath>

#include "json/value.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace json {

namespace {

// Seconds east of UTC of the local zone at the UTC instant t.
long LocalOffsetAt(time_t t) {
  struct tm local {};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

// A date-time read as local wall time, as milliseconds since 1970-01-01 00:00 UTC. The
// offset is taken at the instant itself, so dates across a daylight-saving change get
// their own offset.
rtl::Int64 LocalDateTimeToJavaMs(rtl::TDateTime value) {
  const rtl::Int64 wall_ms = rtl::DateTimeToJavaMs(value);
  const time_t wall_s = static_cast<time_t>(std::floor(static_cast<double>(wall_ms) / 1000.0));
  const long first = LocalOffsetAt(wall_s);
  const long offset = LocalOffsetAt(wall_s - first);
  return wall_ms - static_cast<rtl::Int64>(offset) * 1000;
}

}  // namespace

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
      return TJsonObject::Create(static_cast<double>(v.AsFloat()));
    case rtl::varCurrency:
      return TJsonObject::CreateCurrency(v.AsCurrency());
    case rtl::varDate:
      return TJsonObject::Create(LocalDateTimeToJavaMs(v.AsDateTime()));
    case rtl::varOleStr:
    case rtl::varString:
    case rtl::varUString:
      return TJsonObject::Create(v.AsString());
    case rtl::varBoolean:
      return TJsonObject::Create(v.AsBoolean());
    default:
      throw rtl::Exception(u"Unsuported variant data type: " + rtl::IntToStr(v.VarType()));
  }
}

}  // namespace json
