/*
 * Stores each message as UTF-16 and UTF-8 together, so what() needs no conversion.
 */
#include "platform/rtl/exceptions.h"

#include "platform/rtl/object.h"
#include "platform/rtl/utf.h"

namespace rtl {

// FWhat reads FMessage, not the moved-from parameter, so FMessage must stay declared first.
Exception::Exception(String message) : FMessage(std::move(message)), FWhat(StringToUtf8(FMessage)) {}

void Exception::SetMessage(String message) {
  FMessage = std::move(message);
  FWhat = StringToUtf8(FMessage);
}

String Exception::ClassName() const { return ClassNameOf(typeid(*this)); }

void Abort() { throw EAbort(u"Operation aborted"); }

}  // namespace rtl
