#pragma once
// The error graphics raise on data they cannot read or a format they do not know.

#include "platform/rtl/exceptions.h"

namespace gfx {

class EInvalidGraphic : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

class EInvalidGraphicOperation : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

// The classic messages.
inline constexpr const char16_t* SInvalidImage = u"Invalid image";
inline constexpr const char16_t* SUnknownExtension = u"Unknown picture file extension (.%s)";
inline constexpr const char16_t* SUnknownClipboardFormat = u"Unsupported clipboard format";
inline constexpr const char16_t* SInvalidBitmap = u"Bitmap image is not valid";
inline constexpr const char16_t* SInvalidIcon = u"Icon image is not valid";

}  // namespace gfx
