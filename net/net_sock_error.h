#pragma once
// The exception the socket layer raises: on a socket error when the socket's RaiseExcept
// is on, and at start-up when the socket library cannot be loaded.

#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"

namespace net {

class ENetSockError : public rtl::Exception {
 public:
  ENetSockError() = default;
  ENetSockError(rtl::String Message, rtl::Integer ErrorCode, rtl::String ErrorMessage)
      : rtl::Exception(std::move(Message)), FErrorCode(ErrorCode), FErrorMessage(std::move(ErrorMessage)) {}

  rtl::Integer ErrorCode() const { return FErrorCode; }
  void SetErrorCode(rtl::Integer Value) { FErrorCode = Value; }
  const rtl::String& ErrorMessage() const { return FErrorMessage; }
  void SetErrorMessage(const rtl::String& Value) { FErrorMessage = Value; }

 private:
  rtl::Integer FErrorCode = 0;
  rtl::String FErrorMessage;
};

}  // namespace net
