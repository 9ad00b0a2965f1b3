#include "platform/rtl/clock.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/units.h"
#include "platform/rtl/variant_fmt_bcd.h"
#include "platform/rtl/variant_sql_timestamp.h"

namespace rtl {

void InitializeRtl() {
  SetClock(nullptr);
  LoadFormatSettingsFromEnvironment();
  // The data layer's value kinds take their codes before any other custom kind, so the
  // codes are the same in every run of the same program.
  RegisterSQLTimeStampVariantTypes();
  RegisterFMTBcdVariantType();
}

void FinalizeRtl() {
  UnregisterFMTBcdVariantType();
  UnregisterSQLTimeStampVariantTypes();
  SetClock(nullptr);
}

}  // namespace rtl
