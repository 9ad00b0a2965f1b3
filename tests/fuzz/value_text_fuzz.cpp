// Feeds arbitrary text to the readers of the data layer's value kinds: ISO time stamps
// with and without an offset and BCD numbers. Besides memory and undefined-behaviour
// faults it stops on a broken promise: what a reader accepts is a valid value, the writer
// makes text of it, and that text reads back as the same value.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant_fmt_bcd.h"
#include "platform/rtl/variant_sql_timestamp.h"

namespace {

[[noreturn]] void Fail(const char* what, const rtl::String& text) {
  std::fprintf(stderr, "value_text_fuzz: %s <<%s>>\n", what, rtl::StringToUtf8(text).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtl::Units::Initialize({rtl::RtlUnit});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const rtl::String text = rtl::Utf8ToString(std::string_view(reinterpret_cast<const char*>(data), size));

  rtl::TSQLTimeStamp stamp;
  if (rtl::TryStrToSQLTimeStamp(text, stamp)) {
    if (!rtl::IsValidSQLTimeStamp(stamp)) Fail("an invalid time stamp was accepted", text);
    rtl::TSQLTimeStamp again;
    if (!rtl::TryStrToSQLTimeStamp(rtl::SQLTimeStampToStr(stamp), again) || !(again == stamp))
      Fail("a time stamp does not read back", text);
    // The variant kind carries it through a cast to text and back.
    if (!(rtl::VarToSQLTimeStamp(rtl::Variant(rtl::VarSQLTimeStampCreate(stamp).AsString())) == stamp))
      Fail("a time stamp variant does not read back", text);
  }

  rtl::TSQLTimeStampOffset offset;
  if (rtl::TryStrToSQLTimeStampOffset(text, offset)) {
    if (!rtl::IsValidSQLTimeStampOffset(offset)) Fail("an invalid offset time stamp was accepted", text);
    rtl::TSQLTimeStampOffset again;
    if (!rtl::TryStrToSQLTimeStampOffset(rtl::SQLTimeStampOffsetToStr(offset), again) || !(again == offset))
      Fail("an offset time stamp does not read back", text);
  }

  rtl::Currency bcd;
  if (rtl::TryStrToBcd(text, bcd)) {
    rtl::Currency again;
    if (!rtl::TryStrToBcd(rtl::BcdToStr(bcd), again) || !(again == bcd)) Fail("a BCD number does not read back", text);
  }
  return 0;
}
