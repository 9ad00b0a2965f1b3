#pragma once
// The platform's exception classes. All are thrown by value and caught by reference;
// the message is UTF-16 text as the user will read it.

#include <exception>
#include <string>

#include "platform/rtl/types.h"

namespace rtl {

// The base of the library's exceptions: a message in UTF-16 text.
class Exception : public std::exception {
 public:
  Exception() = default;
  explicit Exception(String message);
  const String& Message() const noexcept { return FMessage; }
  void SetMessage(String message);
  const char* what() const noexcept override { return FWhat.c_str(); }
  // The most derived class's own name ("EConvertError"), as the error reports print it.
  String ClassName() const;

 private:
  String FMessage;
  std::string FWhat;
};

// Base may be qualified (rtl::Exception) where the macro is used outside namespace rtl:
// the alias lets the constructors be inherited by a plain name.
#define RTL_DECLARE_EXCEPTION(Name, Base)           \
  class Name : public Base {                        \
    using TInheritedException = Base;               \
                                                    \
   public:                                          \
    using TInheritedException::TInheritedException; \
  }

RTL_DECLARE_EXCEPTION(EAbort, Exception);  // the silent abort: default handlers do not show it
RTL_DECLARE_EXCEPTION(EConvertError, Exception);
RTL_DECLARE_EXCEPTION(EVariantError, Exception);
RTL_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError);
RTL_DECLARE_EXCEPTION(EListError, Exception);
RTL_DECLARE_EXCEPTION(EStringListError, EListError);
RTL_DECLARE_EXCEPTION(EStreamError, Exception);
RTL_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
RTL_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);
RTL_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
RTL_DECLARE_EXCEPTION(EReadError, EStreamError);
RTL_DECLARE_EXCEPTION(EWriteError, EStreamError);
RTL_DECLARE_EXCEPTION(EInOutError, Exception);
RTL_DECLARE_EXCEPTION(EOutOfResources, Exception);
RTL_DECLARE_EXCEPTION(EResNotFound, Exception);
RTL_DECLARE_EXCEPTION(EInvalidCast, Exception);
RTL_DECLARE_EXCEPTION(EInvalidPointer, Exception);
RTL_DECLARE_EXCEPTION(EAbstractError, Exception);
RTL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
RTL_DECLARE_EXCEPTION(EArgumentException, Exception);
RTL_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
RTL_DECLARE_EXCEPTION(EClassNotFound, Exception);
RTL_DECLARE_EXCEPTION(EIntOverflow, Exception);
RTL_DECLARE_EXCEPTION(EZeroDivide, Exception);
RTL_DECLARE_EXCEPTION(EOSError, Exception);
RTL_DECLARE_EXCEPTION(ENotSupportedException, Exception);
RTL_DECLARE_EXCEPTION(EFilerError, EStreamError);  // class registration and component streaming
RTL_DECLARE_EXCEPTION(EComponentError, Exception);

// Variant errors beyond the type cast: bad type codes, array indices and bounds, range
// overflow in a conversion, and operations the operands' kinds do not support.
RTL_DECLARE_EXCEPTION(EVariantInvalidOpError, EVariantError);
RTL_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError);
RTL_DECLARE_EXCEPTION(EVariantBadVarTypeError, EVariantError);
RTL_DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError);
RTL_DECLARE_EXCEPTION(EVariantArrayCreateError, EVariantError);
RTL_DECLARE_EXCEPTION(EVariantNotAnArrayError, EVariantError);

// Floating-point and currency faults: NaN or an out-of-range value rounded to an integer
// (EInvalidOp), a currency result outside its range (EOverflow).
RTL_DECLARE_EXCEPTION(EMathError, Exception);
RTL_DECLARE_EXCEPTION(EInvalidOp, EMathError);
RTL_DECLARE_EXCEPTION(EOverflow, EMathError);

// Raises EAbort, the exception that ends an operation without a message to the user.
[[noreturn]] void Abort();

}  // namespace rtl
