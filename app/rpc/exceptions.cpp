/*
 * Builds the service and HTTP errors from a JSON error value or from ready parts. A JSON value
 * that is not an object is tolerated and gives an empty message, code 0 and empty data.
 */
#include "app/rpc/exceptions.h"

#include <utility>

#include "json/member_table.h"
#include "json/value.h"

namespace app {

namespace {

// The message of an error object, read before the base is built.
rtl::String ErrorMessage(const json::IJsonObject& error) {
  return json::ValueIsKind(error, json::stObject) ? error->AsObject()->GetS(u"message") : rtl::String();
}

}  // namespace

ExceptionRestTransportV2::ExceptionRestTransportV2(const json::IJsonObject& error)
    : rtl::Exception(ErrorMessage(error)) {
  // Repeats the test made in ErrorMessage, because AsObject is only used on an object; FCode and
  // FData otherwise keep their defaults.
  if (!json::ValueIsKind(error, json::stObject)) return;
  json::TJsonTableString* members = error->AsObject();
  FCode = static_cast<rtl::Integer>(members->GetI(u"code"));
  FData = members->GetS(u"data");
}

ExceptionRestTransportV2::ExceptionRestTransportV2(rtl::String message, rtl::Integer code, rtl::String data)
    : rtl::Exception(std::move(message)), FCode(code), FData(std::move(data)) {}

ExceptionHttpTransport::ExceptionHttpTransport(rtl::Integer code, rtl::String message)
    : rtl::Exception(std::move(message)), FCode(code) {}

}  // namespace app
