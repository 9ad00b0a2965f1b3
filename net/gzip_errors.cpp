/*
 * Turns zlib result codes into exceptions: the check functions return a code of zero or more
 * unchanged and throw on a negative one, and the exception takes its message from the code.
 */
#include "net/gzip_stream.h"

namespace net {
namespace {

String ZLibErrorText(Integer code) {
  switch (code) {
    case 2:
      return u"Need dictionary";
    case 1:
      return u"Stream end";
    case 0:
      return u"OK";
    case -1:
      return u"File error";
    case -2:
      return u"Stream error";
    case -3:
      return u"Data error";
    case -4:
      return u"Insufficient memory";
    case -5:
      return u"Buffer error";
    case -6:
      return u"Incompatible version";
    default:
      return String();
  }
}

}  // namespace

EZLibError::EZLibError(Integer code, const String&) : rtl::Exception(ZLibErrorText(code)), FErrorCode(code) {}

// Relies on the order of TZError: zeError is 0 and gives -1, zeDataError is 2 and gives -3.
EZLibError::EZLibError(TZError error, const String& dummy) : EZLibError(-1 - static_cast<Integer>(error), dummy) {}

Integer CheckDeflateResult(Integer code) {
  if (code < 0) throw EZCompressionError(code, String());
  return code;
}

Integer CheckInflateResult(Integer code, bool RaiseBufferError) {
  if (code < 0 && (code != Z_BUF_ERROR || RaiseBufferError)) throw EZDecompressionError(code, String());
  return code;
}

}  // namespace net
