/*
 * Builds the shared settings from the struct's defaults on first call.
 */
#include "platform/rtl/format_settings.h"

namespace rtl {

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

}  // namespace rtl
