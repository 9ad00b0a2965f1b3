#pragma once
// The two errors of a call to the clinic service: the service answered with a JSON-RPC
// error, or the exchange itself failed (no answer, or an HTTP status other than 2xx); and
// the call cancelled because the program is ending.

#include "json/value_fwd.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"

namespace app {

// The service's error answer: its message, its code and the text of its "data".
class ExceptionRestTransportV2 : public rtl::Exception {
 public:
  // From the answer's "error" object: "message", "code" and the text form of "data".
  explicit ExceptionRestTransportV2(const json::IJsonObject& error);
  // An error of our own making about an answer the service should not have given.
  ExceptionRestTransportV2(rtl::String message, rtl::Integer code, rtl::String data = {});

  rtl::Integer FCode = 0;
  rtl::String FData;
};

// The exchange failed: FCode is the HTTP status the client reports (500 when the service
// could not be reached, 0 when no status line arrived), the message its reason text.
class ExceptionHttpTransport : public rtl::Exception {
 public:
  ExceptionHttpTransport(rtl::Integer code, rtl::String message);

  rtl::Integer FCode = 0;
};

// The program is ending (a stop signal): the exchange was cut short or never sent. Not an
// error of the service, so nothing shows it in a box.
class ExceptionRpcCancelled : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

}  // namespace app
