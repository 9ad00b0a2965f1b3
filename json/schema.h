#pragma once
// Checking a value against a rule tree written in JSON. Every violation goes to an
// optional callback with an error code and the path of the offending value; the
// operations themselves are TJsonObject::Validate.

#include <functional>

#include "platform/rtl/types.h"

namespace json {

enum TJsonValidateError {
  veRuleMalformated,
  veFieldIsRequired,
  veInvalidDataType,
  veFieldNotFound,
  veUnexpectedField,
  veDuplicateEntry,
  veValueNotInEnum,
  veInvalidLength,
  veInvalidRange
};

// Called with the sender given to Validate, the error, and the path of the value ("" for
// the top value, ".name" for a member, "[i]" for an element).
using TJsonOnValidateError = std::function<void(void* sender, TJsonValidateError error, const rtl::String& objpath)>;

}  // namespace json
